/*
 * Keeps the home tab's news rows and decides what each network reply does to them, without
 * touching a widget. The first start runs beginFirstRun and then one firstRunReply per request,
 * and the rows change when the countdown in pending_ reaches zero. Later refreshes go through
 * beginNewsRefresh, whose ticket must come back in newsReply so that an outdated answer is
 * dropped. The static functions hold no state and turn stored or server values into texts,
 * addresses and choices.
 */
#include "House/HomeViewControllerModel.h"

#include <QVersionNumber>

#include <algorithm>

namespace {

// Where the over-the-air install manifests live (the operator's download host).
const QString kDownloadHost = QStringLiteral("https://www.quvan.example/download/");

}  // namespace

HomeViewControllerModel::HomeViewControllerModel(const kit::Value& cached)
    : news_(cached.isArray() ? cached.mutableDeepCopy() : kit::Value::array())
{
}

int HomeViewControllerModel::newsRowCount() const
{
    // The explicit template argument lets the list's count and the int limit meet in one type.
    // Twelve stored rows give 8 here, three give 3.
    return static_cast<int>(std::min<qsizetype>(news_.count(), kMaxNewsRows));
}

kit::Value HomeViewControllerModel::newsRow(int row) const
{
    // The bound is the number of shown rows, not of stored ones: with twelve stored rows, index 9
    // gives an empty value although a row exists there.
    return row >= 0 && row < newsRowCount() ? news_.at(row) : kit::Value();
}

QString HomeViewControllerModel::newsTitle(int row) const
{
    const kit::Value title = newsRow(row)[QStringLiteral("title")];
    return title.isString() ? title.toString() : QString();
}

QString HomeViewControllerModel::newsBadge(int row) const
{
    switch (newsRow(row)[QStringLiteral("type")].intValue()) {
    case 1: return QStringLiteral("daogou");
    case 2: return QStringLiteral("zixun");
    case 3: return QStringLiteral("dongtai");
    case 4: return QStringLiteral("news_ceping");
    default: return QString();
    }
}

void HomeViewControllerModel::beginFirstRun()
{
    // One count for each Request kind, so firstRunReply has to be called once for News and once
    // for Sites, in either order and also for a failure.
    pending_ = 2;
    firstRunNews_ = kit::Value();
    sites_.clear();
}

bool HomeViewControllerModel::firstRunReply(Request request, const kit::Value& rows)
{
    if (request == Request::News)
        firstRunNews_ = rows;
    else if (rows.count() > 0)
        sites_ = siteRows(rows);
    // The first reply takes 2 to 1 and leaves here; the second reaches 0 and goes on to install
    // the news.
    if (--pending_ > 0)
        return false;
    pending_ = 0;
    // An accepted list replaces the cached rows, even an empty one; a failure keeps them.
    if (!firstRunNews_.isAbsent())
        news_ = firstRunNews_.mutableDeepCopy();
    return true;
}

int HomeViewControllerModel::beginNewsRefresh(bool cityChanged)
{
    // A city change leaves pending_ alone, so isSyncing does not turn true because of it.
    if (!cityChanged)
        pending_ = 1;
    return ++ticket_;
}

bool HomeViewControllerModel::newsReply(int ticket, bool cityChanged, const kit::Value& rows)
{
    if (!cityChanged)
        pending_ = 0;
    if (ticket != ticket_)
        return false;
    if (rows.isAbsent() || (rows.count() == 0 && !cityChanged))
        return false;
    news_ = rows.mutableDeepCopy();
    return true;
}

std::vector<Website> HomeViewControllerModel::siteRows(const kit::Value& list)
{
    std::vector<Website> rows;
    for (int i = 0; i < list.count(); ++i) {
        const kit::Value site = list.at(i);
        rows.push_back(Website::initWebsiteWithAreaid(
            QString::number(site[QStringLiteral("areaid")].intValue()), site[QStringLiteral("name")].toString(),
            site[QStringLiteral("websitecode")].toString(), QString::number(site[QStringLiteral("wid")].intValue()),
            static_cast<int>(site[QStringLiteral("ishot")].intValue())));
    }
    return rows;
}

QString HomeViewControllerModel::cityText(const kit::Value& address)
{
    const kit::Value stored = address[QStringLiteral("City")];
    QString city = stored.isString() ? stored.toString() : QString();
    city.remove(QStringLiteral("市"));
    return city.isEmpty() ? QStringLiteral("城市") : city;
}

bool HomeViewControllerModel::isNewerVersion(const QString& server, const QString& own)
{
    const QVersionNumber theirs = QVersionNumber::fromString(server.trimmed());
    // A text that does not start with a number parses to a null version and counts as no update.
    if (theirs.isNull())
        return false;
    // Normalizing drops trailing zeros; otherwise a server "1.2.0" would beat our "1.2" by its
    // extra part. Parts compare as numbers, so "1.10" is newer than "1.9".
    return QVersionNumber::compare(theirs.normalized(), QVersionNumber::fromString(own.trimmed()).normalized()) > 0;
}

QString HomeViewControllerModel::offeredVersion(const kit::Value& data, const QString& own)
{
    // Only a newer build is offered: an older server entry, or "1.2" against our "1.2.0", is no
    // update.
    const kit::Value version = data[QStringLiteral("version")];
    const QString named = version.isString() ? version.toString() : QString();
    return !named.isEmpty() && isNewerVersion(named, own) ? named : QString();
}

QString HomeViewControllerModel::installAddress(const QString& systemVersion)
{
    const QString manifest =
        systemVersion.startsWith(u'7') ? QStringLiteral("Quvan_ios7.plist") : QStringLiteral("Quvan.plist");
    return QStringLiteral("itms-services://?action=download-manifest&url=") + kDownloadHost + manifest;
}

HomeViewControllerModel::Adviser HomeViewControllerModel::adviserEntry(bool signedIn, const kit::Value& loginData)
{
    if (!signedIn)
        return Adviser::SignIn;
    return loginData[QStringLiteral("isadviser")].boolValue() ? Adviser::Questions : Adviser::Assistant;
}
