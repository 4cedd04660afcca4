#pragma once

#include "Network/QVHttpClient.h"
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
                                public QVHttpClientDlegateOf<HouseNewsViewController>,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr int kPageSize = 10;

    HouseNewsViewController();
    ~HouseNewsViewController() override;

    void setInformationType(int value) { informationType_ = value; }
    int informationType() const { return informationType_; }
    int type() const { return type_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void headerRereshing();
    void footerRereshing();

    // The tab's rows: day groups on the daily tab, articles on the others.
    const kit::Value& rows() const;
    // The number of the last page that arrived for this tab (0 before the first).
    int pageIndex() const;

    // QVHttpClientDlegate
    void getReadTheDaily(bool status, const kit::Value& result) override;
    void getEvaluation(bool status, const kit::Value& result) override;
    void getShoppers(bool status, const kit::Value& result) override;
    void getInformation(bool status, const kit::Value& result) override;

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
    class Load;

    void initData();
    void loadTab(const kit::Value& object);
    void reply(int forType, bool status, const kit::Value& result);
    int& counter(int forType);
    kit::Value& list(int forType);
    kit::Value rowAt(const kit::IndexPath& indexPath) const;

    std::shared_ptr<QVHttpClient> client_;
    // The load whose reply counts: a reply to a load that a later one has replaced (a load-more
    // overtaken by a refresh) would put the wrong page's rows in, and is dropped.
    std::shared_ptr<Load> load_;
    int generation_ = 0;
    int informationType_ = 0;
    int type_ = 0;
    int rpageindex_ = 0;
    int spageindex_ = 0;
    int ipageinde_ = 0;
    // The page the last load asked for; the counter takes it only when that page arrives, so a
    // failed load-more asks for the same page again.
    int requestedPage_ = 0;
    kit::Value rdata_ = kit::Value::array();
    kit::Value edata_ = kit::Value::array();
    kit::Value sdata_ = kit::Value::array();
    kit::Value idata_ = kit::Value::array();
    bool loadHead_ = false;
    bool loadFoot_ = false;
};
