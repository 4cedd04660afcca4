#pragma once

#include "House/ProjectPage/DynamicListViewControllerModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <memory>

// The latest dynamics of one project (the first page of 5) as a timeline; a row opens the
// dynamic's page, and a button calls the project's consultant.
class DynamicListViewController : public kit::ViewController,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate,
                                  public kit::AlertDelegate {
    Q_OBJECT

public:
    static constexpr int kPageSize = DynamicListViewControllerModel::kPageSize;
    static const QString kFailureText;  // "加载失败"
    static const QString kNoConsultantText;  // "当前置业顾问不在线！！！"

    DynamicListViewController();

    void setHid(const QString& value) { model_.setHid(value); }
    QString hid() const { return model_.hid(); }
    void setTitle1(const QString& value) { model_.setTitle1(value); }
    QString title1() const { return model_.title1(); }
    void setPhone(const QString& value) { model_.setPhone(value); }
    QString phone() const { return model_.phone(); }
    void setHtype(int value) { model_.setHtype(value); }
    int htype() const { return model_.htype(); }

    void loadView() override;
    void viewDidLoad() override;

    void callPhone(kit::Button* sender);
    void clickedButtonAtIndex(kit::Alert& alert, int buttonIndex) override;
    void getDynamicListWithStatus(bool status, const kit::Value& result);

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    kit::View* viewForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // The height of a row for one dynamic.
    static double rowHeight(const kit::Value& dynamic);

    const kit::Value& datasArray() const { return model_.dynamics(); }
    const DynamicListViewControllerModel& model() const { return model_; }

    QPointer<kit::TableView> mainTable;
    QPointer<kit::Button> callButton;

private:
    DynamicListViewControllerModel model_;
};

// The layout "DynamicListViewController": the timeline above the call button, and the gap over
// its rows.
void buildDynamicListViewController(DynamicListViewController* controller);
kit::View* makeDynamicListHeader();
