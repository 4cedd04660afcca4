#pragma once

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
    static constexpr int kPageSize = 5;
    static const QString kFailureText;  // "加载失败"
    static const QString kNoConsultantText;  // "当前置业顾问不在线！！！"

    DynamicListViewController();

    void setHid(const QString& value) { hid_ = value; }
    QString hid() const { return hid_; }
    void setTitle1(const QString& value) { title1_ = value; }
    QString title1() const { return title1_; }
    void setPhone(const QString& value) { phone_ = value; }
    QString phone() const { return phone_; }
    void setHtype(int value) { htype_ = value; }
    int htype() const { return htype_; }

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

    const kit::Value& datasArray() const { return datasArray_; }

    QPointer<kit::TableView> mainTable;
    QPointer<kit::Button> callButton;

private:
    QString hid_{};
    QString title1_{};
    QString phone_{};
    int htype_ = 0;
    kit::Value dataDic_;
    kit::Value datasArray_ = kit::Value::array();
};
