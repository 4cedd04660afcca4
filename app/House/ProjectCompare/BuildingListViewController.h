#pragma once

#include "House/ProjectCompare/BuildingListViewControllerModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WeakDelegate.h"

#include <QPointer>

#include <utility>

// Receives the two projects the user ticked in the compare list.
class BuildingListDelegate {
public:
    virtual ~BuildingListDelegate() = default;
    virtual void contrastHouseWithContrastArr(const kit::Value& contrastArr) = 0;
};

// One project of the compare list: picture, name, district and business circle, features, price
// and the tick mark.
class ChooseListTableViewCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "cell"
    static constexpr double kRowHeight = 90;

    // A cell from the layout "ChooseListTableViewCell".
    static ChooseListTableViewCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit ChooseListTableViewCell(const QString& reuseIdentifier);

    // Fills the row, with the tick when its project is ticked.
    void initViewWithDataDic(const kit::Value& dataDic, bool ticked);
    bool isTicked() const { return ticked_; }

    // Outlets of the layout.
    QPointer<kit::ImageView> imgView_head;
    QPointer<kit::Label> label_title;
    QPointer<kit::Label> label_address;
    QPointer<kit::Label> label_type;
    QPointer<kit::Label> label_price;
    QPointer<kit::ImageView> img_select;

private:
    bool ticked_ = false;
};

// The layout "ChooseListTableViewCell".
void buildChooseListTableViewCell(ChooseListTableViewCell* cell);

// "选择楼盘": the compare list, of which the user ticks two projects to compare. At most two
// ticks; a third drops the one ticked first. The add button searches for another project, which
// arrives ticked at the top of the list.
class BuildingListViewController : public kit::ViewController,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr double kLoadDelay = 0.4;
    static constexpr double kEmptyFadeDuration = 0.3;
    static inline const QString& kNoTickText = BuildingListViewControllerModel::kNoTickText;
    static inline const QString& kOneTickText = BuildingListViewControllerModel::kOneTickText;

    BuildingListViewController();

    // Held weakly: a screen that went hears nothing.
    void setDelegate(kit::WeakDelegate<BuildingListDelegate> delegate) { delegate_ = std::move(delegate); }
    void setHadContrastArr(const kit::Value& rows) { hadContrastArr_ = rows; }
    kit::Value hadContrastArr() const { return hadContrastArr_; }
    // 1: the comparison screen opened the chooser by itself, and the back button leaves it too.
    void setFlag(int value) { flag_ = value; }
    int flag() const { return flag_; }

    // The compare list's rows, newest first, and the ticked ones, oldest tick first.
    const kit::Value& dataSource() const { return model_.rows(); }
    const kit::Value& contrastArr() const { return model_.ticked(); }

    void loadView() override;
    void viewDidLoad() override;

    // Reads the compare list; the rows show when they arrive (showDataSource).
    void initDataSource();
    void showDataSource(const kit::Value& rows);
    // Ticks the row, or unticks it when a project of the same `hid` is ticked.
    void toggleTick(const kit::Value& row);
    void updateDataSource(const kit::Value& row);
    void leftBarBtnAction();
    void addbtnAction();
    void beginContrast();

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Outlets of the layout.
    QPointer<kit::TableView> _mainTab;
    QPointer<kit::Label> label_nodata;
    QPointer<kit::Button> btn_begin_contrast;
    QPointer<kit::Button> addButton;

private:
    void stopObserving();
    void alert(const QString& message);

    kit::WeakDelegate<BuildingListDelegate> delegate_;
    kit::Value hadContrastArr_ = kit::Value::array();
    int flag_ = 0;
    BuildingListViewControllerModel model_;
};

// The layout "BuildingListViewController": the list, the empty-list text and the start button.
void buildBuildingListViewController(BuildingListViewController* controller);
