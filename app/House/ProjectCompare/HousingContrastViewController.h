#pragma once

#include "AppShell/Widgets/TabStrip.h"
#include "House/ProjectCompare/BuildingListViewController.h"
#include "House/ProjectUnitTypes/HouseTypeImgView.h"
#include "House/ProjectCompare/HousingContrastViewControllerModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

#include <QPointer>
#include <QStringList>

#include <memory>

// "房屋对比": two projects of the compare list side by side. The chooser hands over two
// projects; each is asked for its comparison data, the first chosen fills the left column and the
// second the right, and the table shows the selected tab's rows (general facts, price with a
// half-year chart, progress, surroundings, scores, unit types with their picture pager).
//
// Each request knows its side and the comparison it belongs to: a reply of an earlier choice that
// arrives late is dropped, so the columns always show the pair the user chose last.
//
// Its rows are cells reused by the table (ContrastCells.h), and the price chart is the page a
// `ChartHost` keeps between screens: opening the comparison again starts no web page.
class ChartHost;

class HousingContrastViewController : public kit::ViewController,
                                      public kit::TableViewDataSource,
                                      public kit::TableViewDelegate,
                                      public BuildingListDelegate,
                                      public houseTypeDelegate {
    Q_OBJECT

public:
    static const QString kTitle;  // "房屋对比"
    static const QString kLoadingText;  // "加载中..."
    static const QString kFailureText;  // "加载失败"
    static constexpr double kSubTabBarHeight = 50;
    static const QString kChartPage;  // "price_trend.html"

    HousingContrastViewController();
    ~HousingContrastViewController() override;

    void setHid(const QString& value) { hid_ = value; }
    QString hid() const { return hid_; }
    void setHtype(int value) { htype_ = value; }
    int htype() const { return htype_; }
    void setFlag(int value) { model_.setFlag(value); }
    int flag() const { return model_.flag(); }
    void setHid2(const QString& value) { hid2_ = value; }
    QString hid2() const { return hid2_; }
    void setHtype2(int value) { htype2_ = value; }
    int htype2() const { return htype2_; }

    int contrastType() const { return model_.contrastType(); }
    const kit::Value& contrastDicFirst() const { return model_.side(0); }
    const kit::Value& contrastDicSecond() const { return model_.side(1); }
    const kit::Value& currentContrastArr() const { return model_.pair(); }
    const kit::Value& houseTypeArrFirst() const { return model_.unitTypes(0); }
    const kit::Value& houseTypeArrSecond() const { return model_.unitTypes(1); }
    QStringList totalHouseTypeArr() const { return totalHouseTypeArr_; }
    QStringList titleArray() const { return titleArray_; }
    qint64 loadFinish() const { return model_.arrived(); }
    // Replies of earlier choices that arrived after a new choice, and were dropped.
    int droppedReplies() const { return model_.droppedReplies(); }
    // The script the price chart last drew (empty until the chart's page has drawn the pair).
    QString lastChartScript() const { return lastChartScript_; }
    kit::WebView* chartView() const;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // BuildingListDelegate: the two ticked projects, left first.
    void contrastHouseWithContrastArr(const kit::Value& contrastArr) override;
    void loadHttpDatas(const kit::Value& rows);
    // The reply to the request of comparison `generation` for `side` (0 left, 1 right).
    void getHouseContrast(quint64 generation, int side, bool status, const kit::Value& result);
    void updateViewWithData();

    // houseTypeDelegate.
    void houseTypeImgAcitonWithCurrentDic(const kit::Value& current, const kit::Value& getDic, qint64 flag) override;

    // Actions.
    void addBuilding();
    void buildingContrasBtnPressed();
    void houseMouldContrasBtnBtnPressed();
    void mouthContrasBtnPressed();
    void statusBtnButtonPressed();
    void priceInfoBtnButtonPressed();
    void buildingProgressBtnButtonPressed();
    void surroundingBtnButtonPressed();
    void leftBarBtnAction();
    void houseTypeTapFirst(int section);
    void houseTypeTapSecond(int section);

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;

    // Outlets of the layout.
    QPointer<kit::View> _addBtnView;
    QPointer<kit::Button> _addBuilding_1;
    QPointer<kit::Button> _addBuilding_2;
    QPointer<kit::ImageView> _add1Back;
    QPointer<kit::ImageView> _add2Back;
    QPointer<kit::Label> _title1;
    QPointer<kit::Label> _title2;
    QPointer<TabStrip> _tabs;  // the projects, the unit types, the scores (HousingContrastViewControllerModel::Tab)
    QPointer<kit::View> _buildingInfoCTView;
    QPointer<kit::Button> _statusBtn;
    QPointer<kit::Button> _priceInfoBtn;
    QPointer<kit::Button> _buildingProgressBtn;
    QPointer<kit::Button> _surroundingBtn;
    QPointer<kit::TableView> _mainTabView;
    QPointer<kit::Label> label_vertical_first;
    QPointer<kit::Label> label_vertical_second;

private:
    void sendContrastRequest(int side, const kit::Value& row);
    void showAddLook(int side);
    void fillSlot(int side);
    void showTab(HousingContrastViewControllerModel::Tab tab);
    void showAspect(int aspect);
    void showChosen();
    void showAspects();
    void placeTable();
    void openPager(int side, int section);
    template <class Cell>
    Cell* dequeue(kit::TableView& table);
    void drawChart();
    double columnWidth() const;

    QString hid_{};
    int htype_{};
    QString hid2_{};
    int htype2_{};

    HousingContrastViewControllerModel model_;
    QStringList titleArray_;
    QStringList totalHouseTypeArr_;
    std::unique_ptr<ChartHost> chart_;
    QPointer<HouseTypeImgView> pager_;
    QString lastChartScript_;
    QString pendingChartScript_;
};

// The layout "HousingContrastViewController": the two project slots, the three tabs with their
// underline, the sub-tab bar of the project tab and the table.
void buildHousingContrastViewController(HousingContrastViewController* controller);
