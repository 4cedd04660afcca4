#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// "提现记录": the first twenty withdrawal records, each with its amount, state and date.
class RecordViewController : public kit::ViewController,
                             public kit::TableViewDataSource,
                             public kit::TableViewDelegate {
    Q_OBJECT

public:
    static const QString kTitle;  // "提现记录"
    static const QString kFailureText;  // "加载失败"

    RecordViewController();

    void loadView() override;
    void viewDidLoad() override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // The records shown.
    kit::Value records() const;

    // Outlet of the layout.
    QPointer<kit::TableView> mainTable;

private:
    void getBillRecord(bool status, const kit::Value& result);

    kit::Value billList_ = kit::Value::dictionary();
};

// The layout "RecordViewController": the table under the bar.
void buildRecordViewController(RecordViewController* controller);
