#pragma once

#include "AppShell/Paging/PagedListTable.h"
#include "House/HouseNewsViewControllerModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <memory>

// The names that tie the market-news tabs to their list pages; the object is the tab number
// as text ("1" to "4").
namespace HouseNewsNotification {
inline const QString DAILY = QStringLiteral("DAILY_NOTIFICATION");
inline const QString EVALUATION = QStringLiteral("EVALUATION_NOTIFICATION");
inline const QString SHOP = QStringLiteral("SHOP_NOTIFICATION");
inline const QString INFO = QStringLiteral("INFO_NOTIFICATION");
// A tapped row: user info {type: the tab number} with the row's own entries on top.
inline const QString todetails = QStringLiteral("todetails");
// The tab notification of a tab number (4 for any number outside 1-3).
QString forType(int type);
}  // namespace HouseNewsNotification

// One tab of the market news: a paged list of articles (10 a page; the daily tab grouped by
// day), refreshed from its first page each time its tab is chosen. A tapped row is posted as
// `todetails` for the container to open.
class HouseNewsViewController : public kit::ViewController,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr int kPageSize = 10;

    HouseNewsViewController();
    ~HouseNewsViewController() override;

    void setInformationType(int value) { informationType_ = value; }
    int informationType() const { return informationType_; }
    int type() const { return model_.type(); }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void headerRereshing();
    void footerRereshing();

    // The tab's rows: day groups on the daily tab, articles on the others.
    const kit::Value& rows() const;
    // The number of the last page that arrived for this tab (0 before the first).
    int pageIndex() const;

    // The reply to the page request `ticket` of tab `forType`.
    void reply(quint64 ticket, int forType, bool status, const kit::Value& result);

    // The table.
    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    kit::View* viewForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Outlet of the layout.
    QPointer<kit::TableView> mainTable;

private:
    void initData(const PagedList::Request& request);
    void loadTab(const kit::Value& object);
    kit::Value rowAt(const kit::IndexPath& indexPath) const;

    int informationType_ = 0;
    HouseNewsViewControllerModel model_;
    // The tab's rows (day groups on the daily tab) and its page counter. A page instance serves
    // one tab, so one list is enough.
    PagedListTable pager_{kPageSize};
};

// The layout "HouseNewsViewController": the white list page under the tab strip.
void buildHouseNewsViewController(HouseNewsViewController* controller);
// A day group's heading on the daily tab.
kit::View* makeNewsDayHeading(double width, const QString& text);
