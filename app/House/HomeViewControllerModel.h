#pragma once

#include "AppShell/Stores/Website.h"
#include "kit/foundation/Value.h"

#include <QString>

#include <vector>

// The home tab apart from its widgets: the news rows it shows and how each reply changes them,
// the start-up sync, the bar's city text, the update offer and where the adviser entry leads.
//
// - A later start shows the cached rows at once and asks for the news again; a failed reply keeps
//   them, and so does an empty one for the same city, but another city's rows never stay under
//   the new city's name: after a city choice an empty list empties the table.
// - Only the latest news request counts: a reply for a city left since is dropped.
// - The first start of an installation asks for the news and the site list side by side and
//   shows the news once both have answered; a failed news reply shows the cached rows.
class HomeViewControllerModel {
public:
    static constexpr int kMaxNewsRows = 8;
    static constexpr double kNewsRowHeight = 44;

    // The requests of the home sync.
    enum class Request { News, Sites };

    // `cached`: the news rows stored by the last run (anything that is not a list shows none).
    explicit HomeViewControllerModel(const kit::Value& cached = kit::Value());

    // The news rows kept (all of them; at most kMaxNewsRows show).
    const kit::Value& newsArr() const { return news_; }
    int newsRowCount() const;
    double newsTableHeight() const { return kNewsRowHeight * newsRowCount(); }
    // A shown row, or nothing past the rows.
    kit::Value newsRow(int row) const;
    QString newsTitle(int row) const;
    // The picture of a row's kind badge (`type` 1..4); empty for any other kind.
    QString newsBadge(int row) const;
    // The line under a row shows except under the last row.
    bool hidesLineUnder(int row) const { return row + 1 == newsRowCount(); }

    // True while the requests of the start-up sync are under way.
    bool isSyncing() const { return pending_ > 0; }

    // The first-start sync: both requests go out; each answer (an accepted list, or absent)
    // is handed to `firstRunReply`, which says true once the last one has arrived. The news
    // rows are then in place, and `sitesToStore` holds the site rows when the list had any.
    void beginFirstRun();
    bool firstRunReply(Request request, const kit::Value& rows);
    const std::vector<Website>& sitesToStore() const { return sites_; }

    // A news refresh (at a later start, or after a city choice): `beginNewsRefresh` gives the
    // request's ticket; `newsReply` says whether its rows replaced the shown ones.
    int beginNewsRefresh(bool cityChanged);
    bool newsReply(int ticket, bool cityChanged, const kit::Value& rows);

    // The rows of a site-list reply as the city database keeps them.
    static std::vector<Website> siteRows(const kit::Value& list);

    // The city the bar shows for the stored address: its `City` without "市", or "城市".
    static QString cityText(const kit::Value& address);
    // The city button is wider for a name of three characters or more.
    static double cityButtonWidth(const QString& city) { return city.size() < 3 ? 30 : 45; }

    // Whether the server names a newer build than ours (dotted numbers compared part by part).
    static bool isNewerVersion(const QString& server, const QString& own);
    // The version to offer for the version reply's data: empty unless it names a newer build.
    static QString offeredVersion(const kit::Value& data, const QString& own);
    // The over-the-air install address the update alert opens, for a system version.
    static QString installAddress(const QString& systemVersion);

    // Where the adviser entry leads: the sign-in (OpenAssistantThread) while signed out, the
    // question thread for an adviser, the assistant thread for everyone else.
    enum class Adviser { SignIn, Questions, Assistant };
    static Adviser adviserEntry(bool signedIn, const kit::Value& loginData);

private:
    kit::Value news_;
    int pending_ = 0;
    int ticket_ = 0;
    kit::Value firstRunNews_;
    std::vector<Website> sites_;
};
