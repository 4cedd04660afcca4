#pragma once

#include "LIXCustomizeLabel.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/View.h"

#include <QPointer>
#include <QStringList>

#include <memory>

// What the pop-up choice list tells the screen that opened it.
class PopTableViewDelegate {
public:
    virtual ~PopTableViewDelegate() = default;
    // The choice the user confirmed.
    virtual void selectDataString(const QString& string) = 0;
};

// A dimmed pop-up with a titled single-choice list and the buttons "取消" and "确定". The
// screen makes it with its own bounds, sets itself as the delegate and adds it to its view; the
// pop-up hides itself on cancel and on a confirmed choice, and stays in the screen's view.
class PopTableView : public kit::View, public kit::TableViewDataSource, public kit::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr double kBoxWidth = 260;
    static constexpr double kBoxHeight = 300;
    static const QString kCellIdentifier;
    static const QString kMarkerImage;

    // A plain empty view.
    explicit PopTableView(const QRectF& frame = QRectF());
    // The pop-up with its list, the first choice chosen.
    PopTableView(const QRectF& frame, const QStringList& tableData, const QString& tableTitle);
    ~PopTableView() override;

    // Not retained.
    std::weak_ptr<PopTableViewDelegate> delegate() const { return delegate_; }
    void setDelegate(const std::weak_ptr<PopTableViewDelegate>& delegate) { delegate_ = delegate; }

    kit::TableView* popTable() const { return popTable_; }
    const QStringList& tableData() const { return tableData_; }
    int selectIndex() const { return selectIndex_; }
    kit::View* box() const { return box_; }
    LIXCustomizeLabel* titleLabel() const { return titleLabel_; }
    kit::Button* cancelButton() const { return cancelButton_; }
    kit::Button* sureButton() const { return sureButton_; }

    // The cancel button's action.
    void fsalAction(kit::Button* sender);
    // The confirm button's action.
    void sureAction(kit::Button* sender);

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

private:
    void build(const QString& tableTitle);

    QPointer<kit::TableView> popTable_;
    QStringList tableData_;
    int selectIndex_ = 0;
    std::weak_ptr<PopTableViewDelegate> delegate_;
    kit::View* box_ = nullptr;
    LIXCustomizeLabel* titleLabel_ = nullptr;
    kit::Button* cancelButton_ = nullptr;
    kit::Button* sureButton_ = nullptr;
};
