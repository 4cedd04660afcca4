#pragma once

#include "User/MyPages/APPDownViewCell.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// The recommended applications ("app/list"): one card per application, a button opening its
// address. It asks once, when its view loads; nothing shows until the reply.
class DownLoadViewController : public kit::ViewController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate,
                               public APPDownViewCellDelegate {
    Q_OBJECT

public:
    static const QString kLoadingText;  // "加载中..."
    static const QString kFailureText;  // "请求数据失败！"

    DownLoadViewController();
    void setViewTitile(const QString& value) { viewTitile_ = value; }
    QString viewTitile() const { return viewTitile_; }
    const kit::Value& datas() const { return datas_; }

    void loadView() override;
    void viewDidLoad() override;
    void getAppListWithStatus(bool status, const kit::Value& result);
    // Opens the address of the entry the button tagged `tag` stands for.
    void selectRow(int tag) override;

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Outlet of the layout.
    QPointer<kit::TableView> mainTable;

private:
    void requestList();

    QString viewTitile_;
    kit::Value datas_ = kit::Value::array();
};

// The layout "DownLoadViewController": the grouped list under the bar.
void buildDownLoadViewController(DownLoadViewController* controller);
