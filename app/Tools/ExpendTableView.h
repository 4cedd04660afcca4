#pragma once

#include "kit/ui/TableView.h"
#include "kit/ui/WeakDelegate.h"

#include <QPointer>
#include <QStringList>

// Told when a row of a collapsible list is tapped.
class ExpendDelegate {
public:
    virtual ~ExpendDelegate() = default;
    // Sent with "点击".
    virtual void clooseTab(const QString& text) = 0;
};

// A collapsible list of captions and values: an inner grouped list 300 points wide at (10, 10),
// 38 points a row and 30 more, that does not scroll; a tap on any row tells the delegate.
class ExpendTableView : public kit::View, public kit::TableViewDataSource, public kit::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr double kRowHeight = 38;
    static const QString kTapText;  // "点击"

    explicit ExpendTableView(const QRectF& frame = QRectF());

    QStringList nameAry;
    QStringList dataAry;
    QPointer<kit::TableView> expendTab;
    kit::WeakDelegate<ExpendDelegate> expendDelegate;

    // Sizes the inner list to its rows and shows them.
    void reload();
    // The inner list's height for `rows` rows.
    static double listHeight(int rows) { return rows * kRowHeight + 30; }

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
};
