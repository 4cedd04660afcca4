#pragma once

#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QStringList>

// The screen "路线详情": the instructions of a planned route, one row a step, as a timeline,
// their markup tags taken out.
class MapLinePlanTxtViewController : public kit::ViewController,
                                     public kit::TableViewDataSource,
                                     public kit::TableViewDelegate {
    Q_OBJECT

public:
    MapLinePlanTxtViewController();

    void setItemArr(const QStringList& items) { itemArr_ = items; }
    const QStringList& itemArr() const { return itemArr_; }

    // The text without its tags: what stands before the first "<", then of each "<" piece the
    // text between its first ">" and its second ">" (or its end); a piece without ">" gives
    // nothing.
    static QString subHtmlStr(const QString& text);

    void loadView() override;
    void viewDidLoad() override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    kit::TableView* tableView = nullptr;

private:
    QStringList itemArr_;
};
