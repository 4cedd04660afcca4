#pragma once

#include "AppShell/Stores/ProjectSummary.h"
#include "House/SearchResultsVCModel.h"
#include "AppShell/Paging/PagedListTable.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <memory>
#include <optional>

// The results of a keyword search, 5 projects a page under a heading with the count. What a
// tapped row does depends on the source flag the opener set: 1 adds the project to the compare
// list and returns to it, 2 opens the room choice, anything else the project page.
class SearchResultsVC : public kit::ViewController, public kit::TableViewDataSource, public kit::TableViewDelegate {
    Q_OBJECT

public:
    static const QString kUpdateDataSourceNotification;  // "UPDATE_DATASOURCE_NOTIFICATION"
    static const QString kNoReplyText;  // "网络错误"
    static constexpr int kPageSize = 5;

    SearchResultsVC();

    QString conditions() const { return conditions_; }
    void setConditions(const QString& value)
    {
        conditions_ = value;
        model_.setConditions(value);
    }
    int htype() const { return htype_; }
    void setHtype(int value) { htype_ = value; }
    int sourceFlag() const { return sourceFlag_; }
    void setSourceFlag(int value) { sourceFlag_ = value; }

    void loadView() override;
    void viewDidLoad() override;

    void headerRereshing();
    void footerRereshing();
    void initdata();
    // The reply to the page request `ticket`.
    void getSearch(quint64 ticket, bool status, const kit::Value& result);

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    kit::View* viewForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const kit::Value& custData() const { return pager_.rows(); }
    int pageindex() const { return pager_.page(); }
    const PagedListTable& pager() const { return pager_; }
    std::optional<QString> headStr() const { return model_.heading(); }

    // Outlet of the layout.
    QPointer<kit::TableView> mainTable;

private:
    void load(const PagedList::Request& request);

    QString conditions_;
    int htype_ = 0;
    int sourceFlag_ = 0;
    PagedListTable pager_{kPageSize};
    kit::Value usercode_;
    kit::Value pwd_;
    SearchResultsVCModel model_;
};

// The layout "SearchResultsVC": the table under the bar.
void buildSearchResultsVC(SearchResultsVC* controller);
