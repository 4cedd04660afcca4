/*
 * Answers GET and HEAD requests for the pages under app/html. HtmlRoutes::answer tries three
 * sources in turn: the picture aliases news articles use, the pages listed in kFilledPages, and
 * then a plain file from the configured folders. A listed page is a template file whose
 * double-brace marks are replaced by values that a fill function reads from the database; a
 * refusal is a Fill with another status and becomes a message page. Text is escaped while a value
 * is built, because fillTemplate inserts values as they are. Until useData has been called, listed
 * pages are handled as plain files and picture aliases are not recognised.
 */
#include "HtmlRoutes.h"

#include "HousekeeperRoutes.h"

#include "PictureRoutes.h"
#include "ProjectRows.h"

#include "server/ApiRequest.h"
#include "server/ServerTime.h"
#include "server/SessionStore.h"
#include "server/Sql.h"
#include "server/data/PictureSeed.h"

#include "kit/foundation/HiddenText.h"
#include "kit/foundation/Log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace quvan::server {

namespace {

const QString kPrefix = QStringLiteral("app/html");

// The path's segments after "app/html", or nothing when it is not a page path. Empty segments
// are dropped, as clients that join addresses as text leave doubled slashes.
std::optional<QStringList> pageSegments(QStringView path)
{
    // The prefix is matched without regard to case, but the remaining segments keep their
    // spelling. "/App//HTML/news.html" gives ["news.html"]; "app/html" alone gives an empty list,
    // which is still a page path and not the same as nullopt.
    const auto segments = path.split(u'/', Qt::SkipEmptyParts);
    if (segments.size() < 2 || segments[0].compare(u"app", Qt::CaseInsensitive) != 0 ||
        segments[1].compare(u"html", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    QStringList rest;
    for (qsizetype i = 2; i < segments.size(); ++i)
        rest << segments[i].toString();
    return rest;
}

bool isSafeSegment(const QString& segment)
{
    // A leading dot covers ".", ".." and hidden files; the others cannot be in a file name we
    // serve and would mean something else to the file system.
    return !segment.startsWith(u'.') && !segment.contains(u'\\') && !segment.contains(QChar(u'\0'));
}

// The title goes into the page unescaped, so callers must pass fixed text and not anything taken
// from a request.
HttpAnswer htmlAnswer(int status, const QByteArray& title)
{
    HttpAnswer answer;
    answer.status = status;
    answer.contentType = "text/html; charset=utf-8";
    answer.body = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><h1>" +
        title + "</h1></body></html>\n";
    return answer;
}

using Values = std::map<QByteArray, QByteArray>;

// Shorthand for the fill functions. Each piece of text must pass through it exactly once: a second
// pass would escape the ampersands the first one wrote.
QByteArray esc(const QString& text)
{
    return HtmlRoutes::escape(text);
}

// One pass over the template: what a value brings in is never read for marks again.
QByteArray fillTemplate(const QByteArray& page, const Values& values)
{
    QByteArray out;
    out.reserve(page.size() + 4096);
    // Position just after the last mark handled; everything before it has already been copied to
    // out.
    qsizetype at = 0;
    while (true) {
        const qsizetype open = page.indexOf("{{", at);
        // An opening mark without a closing one ends the loop, and the rest of the page, braces
        // included, is copied unchanged after it.
        const qsizetype close = open < 0 ? -1 : page.indexOf("}}", open + 2);
        if (close < 0)
            break;
        out += page.mid(at, open - at);
        // Spaces inside the braces do not count, so a mark written with or without them finds the
        // same value. A name without a value leaves nothing on the page, which lets a fill
        // function omit values it does not need, as fillRedPacket does for shared pages.
        const auto value = values.find(page.mid(open + 2, close - open - 2).trimmed());
        if (value != values.end())
            out += value->second;
        at = close + 2;
    }
    out += page.mid(at);
    return out;
}

// The page for a request that names nothing to show, in the look of the other pages.
HttpAnswer messagePage(int status, const QString& title, const QString& message)
{
    HttpAnswer answer;
    answer.status = status;
    answer.contentType = "text/html; charset=utf-8";
    // The style is written into the page itself, so a refusal can be shown without reading a
    // template or a stylesheet.
    answer.body = "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                  "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
        esc(title) +
        "</title><style>body{margin:0;font-family:\"Noto Sans CJK SC\",sans-serif;background:#f6f6f6;color:#666;"
        "text-align:center}.box{margin:80px 24px 0;padding:36px 16px;background:#fff;border-radius:8px}"
        ".icon{width:56px;height:56px;margin:0 auto 14px;border-radius:50%;background:#ffe3df;color:#e8402f;"
        "font-size:32px;line-height:56px}h1{margin:0 0 8px;font-size:17px;color:#333}p{margin:0;font-size:13px}"
        "</style></head><body><div class=\"box\"><div class=\"icon\">!</div><h1>" +
        esc(title) + "</h1><p>" + esc(message) + "</p></div></body></html>\n";
    return answer;
}

// What a filler decides: the page's values, or a page saying why there is nothing to show.
struct Fill {
    // 200 means that values fill the template. With another status filledPage ignores values and
    // builds a message page from title and message.
    int status = 200;
    Values values;
    QString title;  // of the refusal
    QString message;

    static Fill refuse(int status, const QString& title, const QString& message)
    {
        Fill fill;
        fill.status = status;
        fill.title = title;
        fill.message = message;
        return fill;
    }
};

// For an id that is absent or not a positive number; `what` names the thing in the sentence shown.
// This answers 400, while a well-formed id that finds nothing answers 404 through missing.
Fill badLink(const QString& what)
{
    return Fill::refuse(400, QStringLiteral("链接有误"), QStringLiteral("%1的链接不完整，请返回重试。").arg(what));
}

Fill missing(const QString& title, const QString& message)
{
    return Fill::refuse(404, title, message);
}

// Sixteen characters are the length of "yyyy-MM-dd HH:mm", so the seconds are cut off.
QString minuteText(qint64 seconds)
{
    return ServerTime::format(seconds).left(16);
}

// Turns each line into an escaped paragraph. Lines that are blank after trimming are dropped, so
// callers can join optional parts with line breaks without leaving empty paragraphs behind.
QByteArray paragraphs(const QString& text)
{
    QByteArray out;
    for (const QString& line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            out += "<p>" + esc(trimmed) + "</p>\n";
    }
    return out;
}

// A picture address as the rows store it ("/upload/house/7.jpg"), when it is one.
std::optional<QString> uploadPath(const QString& stored)
{
    // Folder and name may hold only letters, digits, "_" and "-", so a stored value can bring in
    // neither further path steps nor a full address.
    static const QRegularExpression shape(QStringLiteral("^/?upload/([A-Za-z0-9_-]+)/([A-Za-z0-9_-]+)\\.(jpg|png)$"));
    const QRegularExpressionMatch match = shape.match(stored);
    if (!match.hasMatch())
        return std::nullopt;
    // Rebuilt from the captured parts, so the result has no leading slash whether or not the
    // stored value had one: "/upload/house/7.jpg" becomes "upload/house/7.jpg". sized,
    // neighbourPicture and pictureAlias depend on that form.
    return QStringLiteral("upload/%1/%2.%3").arg(match.captured(1), match.captured(2), match.captured(3));
}

// The address of a size of a stored picture, from the page's folder: "_small" and the like.
QByteArray sized(const QString& stored, QStringView suffix)
{
    const std::optional<QString> path = uploadPath(stored);
    // A value that is not a stored picture gives an empty address, and the caller's image tag is
    // then written with an empty source.
    if (!path)
        return QByteArray();
    const qsizetype dot = path->lastIndexOf(u'.');
    // The suffix goes before the extension: "/upload/house/7.jpg" with "_small" gives
    // "/upload/house/7_small.jpg".
    return esc(u'/' + path->left(dot) + suffix.toString() + path->mid(dot));
}

// Another seeded picture of what this one shows (PictureSeed::companion), so an article has a
// second one to show.
std::optional<QString> neighbourPicture(const QString& path)
{
    // Narrower than the pattern in uploadPath: the name must be a plain number and the extension
    // jpg, because the companion is worked out from the number. Other pictures get no neighbour.
    static const QRegularExpression shape(QStringLiteral("^upload/([A-Za-z0-9_-]+)/(\\d+)\\.jpg$"));
    const QRegularExpressionMatch match = shape.match(path);
    if (!match.hasMatch())
        return std::nullopt;
    // The kind is found by comparing folder names; a folder that belongs to none of the kinds
    // gives nothing.
    for (const PictureKind kind : PictureSeed::kKinds) {
        if (PictureSeed::folderName(kind) != match.captured(1))
            continue;
        const int number = match.captured(2).toInt();
        // The first character is dropped because articleFigure puts its own prefix in front and
        // expects a path without a leading slash.
        return PictureSeed::path(kind, PictureSeed::companion(kind, number)).mid(1);
    }
    return std::nullopt;
}

// Expects a path in uploadPath's form. The address is relative to the page, so from
// app/html/news.html the browser asks for app/html/images/thumbnail/upload/..., which pictureAlias
// recognises and answers with the "_small" size.
QByteArray articleFigure(const QString& path)
{
    return "<figure><img class=\"photo\" src=\"images/thumbnail/" + esc(path) + "\" alt=\"\"></figure>\n";
}

// The user the request's session is signed in as, read without touching the session.
std::optional<qint64> signedInUser(SQLite::Database& db, const ApiRequest& request)
{
    return SessionStore::signedInUser(db, request.sessionCodeCandidates());
}

// A query value as the page may show it again: bounded, and escaped by the caller.
QString echoed(const QString& query, const QString& key)
{
    // The cut comes before the caller's escaping; done afterwards, it could split an escaped
    // character in the middle.
    return HtmlRoutes::queryValue(query, key).value_or(QString()).left(64);
}

// A project's average price (kept in cents) as its pages word it.
QString averagePriceWords(const SQLite::Column& column)
{
    const kit::Money price = Sql::money(column);
    // An amount of zero or less is worded as a price yet to be set, not shown as a number.
    return price > kit::Money() ? QStringLiteral("均价%1元/㎡").arg(price.decimal()) : QStringLiteral("价格待定");
}

// Looks the id up among the articles first and among the project dynamics second, so an id present
// in both tables shows the article. Both branches fill the same four texts, and the rest of the
// function does not care which one ran.
Fill fillNews(SQLite::Database& db, const ApiRequest& request)
{
    const std::optional<qint64> id = HtmlRoutes::idValue(HtmlRoutes::queryValue(request.query, QStringLiteral("id")));
    if (!id)
        return badLink(QStringLiteral("资讯"));
    QString title;
    QString meta;
    QString content;
    QString picture;
    SQLite::Statement news(db, "SELECT title, content, source, author, imgurl, publishtime FROM news WHERE id = ?");
    news.bind(1, static_cast<int64_t>(*id));
    if (news.executeStep()) {
        title = Sql::text(news.getColumn(0));
        content = Sql::text(news.getColumn(1));
        // The three texts are passed to a single arg call, which replaces the places in one go.
        // With chained calls, a "%2" inside a source's name would be taken for a place to fill.
        meta = QStringLiteral("%1　%2　%3")
                   .arg(Sql::text(news.getColumn(2)), Sql::text(news.getColumn(3)),
                        minuteText(news.getColumn(5).getInt64()));
        picture = Sql::text(news.getColumn(4));
    } else {
        // Project dynamics are shown by the same page; their ids lie apart from the articles'.
        SQLite::Statement dynamic(db,
                                  "SELECT d.title, d.content, p.name, d.img, d.publishtime FROM project_dynamics d "
                                  "JOIN projects p ON p.hid = d.hid WHERE d.id = ?");
        // The inner join means that a dynamic whose project is gone is reported as missing too.
        dynamic.bind(1, static_cast<int64_t>(*id));
        if (!dynamic.executeStep())
            return missing(QStringLiteral("资讯不存在"), QStringLiteral("这篇资讯不存在或已下线。"));
        title = Sql::text(dynamic.getColumn(0));
        content = Sql::text(dynamic.getColumn(1));
        meta = QStringLiteral("%1　楼盘动态　%2")
                   .arg(Sql::text(dynamic.getColumn(2)), minuteText(dynamic.getColumn(4).getInt64()));
        picture = dynamic.getColumn(3).isNull() ? QString() : Sql::text(dynamic.getColumn(3));
    }
    QByteArray body;
    // Empty when the article has no picture or its address does not have the stored form; the page
    // then shows neither the first nor the second figure.
    const std::optional<QString> first = uploadPath(picture);
    if (first)
        body += articleFigure(*first);
    const QStringList lines = content.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        body += paragraphs(lines[i]);
        // The second figure follows the first line of text, and only if more lines come after it,
        // so a one-line article does not end in a picture.
        if (i == 0 && lines.size() > 1 && first) {
            if (const std::optional<QString> second = neighbourPicture(*first))
                body += articleFigure(*second);
        }
    }
    Fill fill;
    fill.values["title"] = esc(title);
    fill.values["meta"] = esc(meta);
    // Already HTML, built from pieces that paragraphs and articleFigure escaped; escaping it again
    // would show the tags as text.
    fill.values["body"] = body;
    fill.values["ios"] =
        HtmlRoutes::queryValue(request.query, QStringLiteral("ios")) == QStringLiteral("1") ? "1" : "0";
    return fill;
}

// Draws the project's buildings twice from one query: as blocks placed by percentages on a plan,
// and as rows of a list. Both carry the same link and the same mark for the chosen building.
Fill fillSandMap(SQLite::Database& db, const ApiRequest& request)
{
    const std::optional<qint64> hid = HtmlRoutes::idValue(HtmlRoutes::queryValue(request.query, QStringLiteral("hid")));
    if (!hid)
        return badLink(QStringLiteral("楼盘沙盘"));
    SQLite::Statement project(db, "SELECT name, htype FROM projects WHERE hid = ?");
    project.bind(1, static_cast<int64_t>(*hid));
    if (!project.executeStep())
        return missing(QStringLiteral("楼盘不存在"), QStringLiteral("这个楼盘不存在或已下线。"));
    const QString name = Sql::text(project.getColumn(0));
    // The room detail names its building as `id`, the floor choice as `bid`.
    std::optional<qint64> chosen = HtmlRoutes::idValue(HtmlRoutes::queryValue(request.query, QStringLiteral("bid")));
    // `bid` wins when both are given; `id` is read when `bid` is absent or not a valid id. A
    // building that is not in this project simply leaves nothing marked.
    if (!chosen)
        chosen = HtmlRoutes::idValue(HtmlRoutes::queryValue(request.query, QStringLiteral("id")));

    struct Building {
        qint64 id;
        QString name;
        int floors;
        int rooms;
        int onSale;
    };
    std::vector<Building> buildings;
    // The left join keeps buildings that have no rooms. For those COUNT(r.id) is 0 because the
    // joined id is null, and COALESCE turns the null sum into 0.
    SQLite::Statement query(db,
                            "SELECT b.id, b.name, b.floors, COUNT(r.id), COALESCE(SUM(r.sold = 0), 0) FROM buildings b "
                            "LEFT JOIN rooms r ON r.buildingid = b.id WHERE b.hid = ? GROUP BY b.id "
                            "ORDER BY b.sortorder, b.id");
    query.bind(1, static_cast<int64_t>(*hid));
    while (query.executeStep())
        buildings.push_back({query.getColumn(0).getInt64(), Sql::text(query.getColumn(1)), query.getColumn(2).getInt(),
                             query.getColumn(3).getInt(), query.getColumn(4).getInt()});

    QByteArray plan;
    QByteArray list;
    const int count = static_cast<int>(buildings.size());
    // Up to three buildings stand in one row. Beyond that the grid is about twice as wide as it is
    // high, with at most six columns: 5 buildings give ceil(sqrt(10)) = 4 columns, and 20 give 7,
    // cut to 6. The result is at least 1, since it is used as a divisor even when there are no
    // buildings.
    const int columns =
        count <= 3 ? std::max(count, 1) : std::min(6, static_cast<int>(std::ceil(std::sqrt(count * 2.0))));
    // Division rounded up: 5 buildings in 4 columns give (5 + 3) / 4 = 2 rows, and none give 0.
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        const Building& b = buildings[static_cast<size_t>(i)];
        // Buildings are numbered; the sign on the plan says what the number is.
        const bool numbered =
            !b.name.isEmpty() && std::all_of(b.name.begin(), b.name.end(), [](QChar c) { return c.isDigit(); });
        const QByteArray label = esc(numbered ? b.name + QStringLiteral("号楼") : b.name);
        // Measures are percentages of the plan. The grid covers 84 across and 70 down, starting 8
        // from the left and 16 from the top, so it ends at 92 and 86.
        const double cellWidth = 84.0 / columns;
        const double cellHeight = 70.0 / std::max(rows, 1);
        // A small offset per building, the same every time, so the blocks do not stand in ranks.
        const double shift = static_cast<double>((b.id * 37) % 9 - 4) / 40.0;
        // A block takes at most 0.6 of its cell's width and 0.55 of its height, which leaves at
        // least 0.2 of the cell free on either side. For a positive id the shift is at most 0.1 of
        // a cell, so blocks stay inside their cells and cannot overlap. The caps of 17 and 20 keep
        // blocks small when there are few buildings.
        const double width = std::min(cellWidth * 0.6, 17.0);
        const double height = std::min(cellHeight * 0.55, 20.0);
        const int row = i / columns, column = i % columns;
        // For the first of 5 buildings, with id 5: the cell is 21 wide and the block 12.6, 185 % 9
        // is 5, so the shift is 1 / 40 = 0.025, and left is 8 + 4.2 + 0.525, written as 12.7.
        const double left = 8.0 + cellWidth * column + (cellWidth - width) / 2 + shift * cellWidth;
        const double top = 16.0 + cellHeight * row + (cellHeight - height) / 2 + shift * cellHeight;
        const QByteArray link = "testapp:" + QByteArray::number(b.id);
        const QByteArray selected = chosen && *chosen == b.id ? " chosen" : "";
        // A building without any rooms counts as sold out as well, since its number on sale is 0.
        const QByteArray state = b.onSale > 0 ? "" : " soldout";
        plan += "<a class=\"bld" + selected + state + "\" href=\"" + link +
            "\" style=\"left:" + QByteArray::number(left, 'f', 1) + "%;top:" + QByteArray::number(top, 'f', 1) +
            "%;width:" + QByteArray::number(width, 'f', 1) + "%;height:" + QByteArray::number(height, 'f', 1) + "%\">" +
            label + "</a>\n";
        list += "<li><a class=\"row" + selected + "\" href=\"" + link + "\"><b>" + label + "</b><span>" +
            QByteArray::number(b.floors) + "层</span><span class=\"sale\">在售 " + QByteArray::number(b.onSale) +
            " / " + QByteArray::number(b.rooms) + " 套</span></a></li>\n";
    }
    Fill fill;
    fill.values["title"] = esc(name + QStringLiteral("沙盘图"));
    fill.values["name"] = esc(name);
    fill.values["plan"] = plan;
    fill.values["list"] = list;
    fill.values["summary"] =
        count == 0 ? esc(QStringLiteral("暂无楼栋信息")) : esc(QStringLiteral("共%1栋，点击楼栋查看房源").arg(count));
    fill.values["full"] =
        HtmlRoutes::queryValue(request.query, QStringLiteral("islink")) == QStringLiteral("ios") ? "full" : "";
    return fill;
}

// The report a delegation's third stage sent: the buyer's needs, the analyst, and the
// recommended projects with what speaks for each.
Fill fillReport(SQLite::Database& db, const ApiRequest& request, bool shared)
{
    // The flow is to check access first, then to build the tags, the analyst's card and the
    // projects, and last the summary text, which needs the number of projects and the first one's
    // details.
    const std::optional<qint64> id =
        HtmlRoutes::idValue(HtmlRoutes::queryValue(request.query, QStringLiteral("reportid")));
    if (!id)
        return badLink(QStringLiteral("找房报告"));
    // Only messages of type 3 match, so the id of an earlier stage of a delegation finds nothing.
    // The left join keeps a report whose analyst has no row; its card is then left out below.
    SQLite::Statement report(
        db,
        "SELECT d.tags, d.otherneeds, m.created_at, a.name, a.avatar, a.signature, d.userid FROM hunt_messages m "
        "JOIN hunt_delegations d ON d.id = m.delegationid LEFT JOIN advisers a ON a.id = d.adviserid "
        "WHERE m.id = ? AND m.type = 3");
    report.bind(1, static_cast<int64_t>(*id));
    // Report ids are small numbers: a report opens for its buyer's session, or with the code its
    // share link was given (the shared page only so). Anyone else hears what an unknown id hears.
    const bool codeFits = HtmlRoutes::queryValue(request.query, QStringLiteral("code")) ==
        std::optional<QString>(HousekeeperRoutes::reportShareCode(db, *id));
    const bool found = report.executeStep();
    // The order of the tests matters: column 6 may be read only after a row was found, and the
    // session is looked up only if the page is not the shared one and the code did not fit. A
    // request without a signed-in user holds nullopt and so never equals the buyer's id.
    const bool owner = found && !shared && !codeFits && signedInUser(db, request) == report.getColumn(6).getInt64();
    if (!found || !(codeFits || owner))
        return missing(QStringLiteral("报告不存在"), QStringLiteral("这份找房报告不存在或已被删除。"));
    // Links for the app only: a page opened elsewhere (the shared one) has nowhere to lead.
    const bool inApp = !shared && HtmlRoutes::queryValue(request.query, QStringLiteral("ios")) == QStringLiteral("1");

    // What the buyer wrote shows as written: a hidden character is written out, never obeyed.
    const QStringList needs = kit::HiddenText::visible(Sql::text(report.getColumn(0))).split(u',', Qt::SkipEmptyParts);
    QByteArray tags;
    for (const QString& need : needs)
        tags += "<span class=\"tag\">" + esc(need.trimmed()) + "</span>";
    const QString otherNeeds = kit::HiddenText::visible(Sql::text(report.getColumn(1))).trimmed();
    QByteArray adviser;
    if (!report.getColumn(3).isNull()) {
        const QByteArray card = "<img src=\"" + sized(Sql::text(report.getColumn(4)), u"_small") +
            "\" alt=\"\"><div><b>" + esc(Sql::text(report.getColumn(3))) + "</b><span>Quvan楼盘分析师</span><p>" +
            esc(Sql::text(report.getColumn(5))) + "</p></div>";
        // Inside the app the card is a link for asking the analyst; elsewhere the same card is
        // plain.
        adviser = inApp ? "<a class=\"adviser\" href=\"#adviseriosapp\">" + card + "<i>咨询TA</i></a>"
                        : "<div class=\"adviser\">" + card + "</div>";
    }

    QByteArray projects;
    QString analysis;
    SQLite::Statement query(
        db,
        "SELECT p.hid, p.htype, p.name, d.aname, p.averageprice_cents, p.imgurl, p.features, p.traffic "
        "FROM hunt_report_projects rp JOIN projects p ON p.hid = rp.hid LEFT JOIN districts d ON "
        "d.areaid = p.areaid WHERE rp.messageid = ? ORDER BY rp.sortorder");
    query.bind(1, static_cast<int64_t>(*id));
    int rank = 0;
    while (query.executeStep()) {
        // Counts the rows in the order of sortorder, so the numbers shown run 1, 2, 3 without gaps
        // even if the stored order has some. After the loop it is the number of projects, used in
        // the opening sentence and in "count".
        ++rank;
        const QString name = Sql::text(query.getColumn(2));
        const QString where = Sql::text(query.getColumn(3));
        const QString priceText = averagePriceWords(query.getColumn(4));
        // Features are stored separated by spaces and shown with the Chinese list comma. With no
        // features the reason is the traffic text alone, which avoids starting it with a bare full
        // stop.
        const QString features = Sql::text(query.getColumn(6)).split(u' ', Qt::SkipEmptyParts).join(u'、');
        const QString reason = features.isEmpty()
            ? Sql::text(query.getColumn(7))
            : QStringLiteral("%1。%2").arg(features, Sql::text(query.getColumn(7)));
        // Only the first project is praised in the summary. Without projects the analysis stays
        // empty, and paragraphs drops its line.
        if (rank == 1) {
            analysis = QStringLiteral("%1位于%2，%3，在价格和配套上与您的需求最为吻合，建议优先实地看房。")
                           .arg(name, where, priceText);
        }
        const QByteArray inner = "<img src=\"" + sized(Sql::text(query.getColumn(5)), u"_small") +
            "\" alt=\"\"><div><b><em>" + QByteArray::number(rank) + "</em>" + esc(name) + "</b><span>" + esc(where) +
            "　" + esc(priceText) + "</span><p>" + esc(reason) + "</p></div>";
        if (inApp) {
            // The link carries the project's id and kind as parameters:<hid>:<htype>; both are
            // numbers from the database and need no escaping.
            projects += "<a class=\"project\" href=\"parameters:" + QByteArray::number(query.getColumn(0).getInt64()) +
                ':' + QByteArray::number(query.getColumn(1).getInt()) + "\">" + inner + "</a>\n";
        } else {
            projects += "<div class=\"project\">" + inner + "</div>\n";
        }
    }
    QString opening =
        QStringLiteral("根据您提出的%1等需求").arg(needs.isEmpty() ? QStringLiteral("购房") : needs.first().trimmed());
    if (!otherNeeds.isEmpty()) {
        // Closing punctuation is removed because the words are quoted in the middle of a sentence:
        // "近学校。！" is quoted as "近学校". The buyer's full text still goes into "otherneeds".
        QString said = otherNeeds;
        while (!said.isEmpty() && QStringLiteral("。.！!；;，,").contains(said.back()))
            said.chop(1);
        opening += QStringLiteral("和“%1”的补充说明").arg(said);
    }
    // The number is filled into this new piece before it is appended. Calling arg on the whole
    // opening would also replace a "%1" that the buyer had typed.
    opening += QStringLiteral("，我们筛选了本月在售的新房项目，为您推荐以下%1个楼盘。").arg(rank);
    Fill fill;
    fill.values["title"] = esc(shared ? QStringLiteral("帮TA选房：购房分析报告") : QStringLiteral("购房分析报告"));
    fill.values["date"] = esc(ProjectRows::dateText(report.getColumn(2).getInt64()));
    fill.values["needs"] = tags;
    fill.values["otherneeds"] = esc(otherNeeds.isEmpty() ? QStringLiteral("无") : otherNeeds);
    fill.values["analysis"] =
        paragraphs(opening + u'\n' + analysis + u'\n' +
                   QStringLiteral("目前市场成交平稳，部分项目推出了认筹优惠，建议在开盘前完成购房资格审核，"
                                  "并提前准备好首付款。"));
    fill.values["adviser"] = adviser;
    fill.values["projects"] = projects.isEmpty() ? "<p class=\"none\">暂无推荐楼盘</p>" : projects;
    fill.values["count"] = QByteArray::number(rank);
    return fill;
}

// Serves four pages: `kind` is 1 for cash and 2 for house red packets, and `shared` selects the
// page for friends, which has no links into the app and does not look at the session.
Fill fillRedPacket(SQLite::Database& db, const ApiRequest& request, int kind, bool shared)
{
    const std::optional<qint64> id = HtmlRoutes::idValue(HtmlRoutes::queryValue(request.query, QStringLiteral("id")));
    if (!id)
        return badLink(QStringLiteral("红包活动"));
    // The type must match the page's kind, so the id of a cash activity opened on the house page
    // is reported as missing. The fourth column is the total less the red packets already given
    // out.
    SQLite::Statement activity(db,
                               "SELECT a.activetitle, a.price, a.total, a.total - (SELECT COUNT(*) FROM red_packets r "
                               "WHERE r.activityid = a.id), a.starts_at, a.ends_at, a.validity_days, a.hid "
                               "FROM red_packet_activities a WHERE a.id = ? AND a.type = ?");
    activity.bind(1, static_cast<int64_t>(*id));
    activity.bind(2, kind);
    if (!activity.executeStep())
        return missing(QStringLiteral("活动不存在"), QStringLiteral("这个红包活动不存在或已结束。"));
    const QString title = Sql::text(activity.getColumn(0));
    const int amount = activity.getColumn(1).getInt();
    const int total = activity.getColumn(2).getInt();
    // Held at 0 so that more red packets than the total do not show a negative rest; the number
    // given out is then shown as the total.
    const int remaining = std::max(activity.getColumn(3).getInt(), 0);
    const qint64 starts = activity.getColumn(4).getInt64();
    const qint64 ends = activity.getColumn(5).getInt64();
    const int validity = activity.getColumn(6).getInt();
    // The project a house red packet is for; 0 for none.
    const qint64 hid = activity.getColumn(7).isNull() ? 0 : activity.getColumn(7).getInt64();
    const qint64 now = ServerTime::now();
    const bool cash = kind == 1;

    Fill fill;
    fill.values["title"] = esc(title);
    fill.values["amount"] = QByteArray::number(amount);
    fill.values["unit"] = cash ? "元现金红包" : "元购房红包";
    fill.values["summary"] =
        esc(cash ? QStringLiteral(
                       "活动期间登录Quvan即可参与，每人限抢一次。抢到的现金红包%1天内有效，可在“我的红包”中兑换话费。")
                       .arg(validity)
                 : QStringLiteral(
                       "申请成功后，在活动楼盘认购时可直接抵扣房款，红包%1天内有效。每位用户限申请一个，名额有限。")
                       .arg(validity));
    fill.values["period"] =
        esc(QStringLiteral("%1 至 %2").arg(ProjectRows::dateText(starts), ProjectRows::dateText(ends)));
    fill.values["left"] = esc(QStringLiteral("已发放%1个，剩余%2个").arg(total - remaining).arg(remaining));
    // Share already given out, rounded down: 7 of 30 give 700 / 30 = 23. A total of 0 counts as
    // used up, which also avoids dividing by zero.
    fill.values["percent"] = QByteArray::number(total > 0 ? (total - remaining) * 100 / total : 100);

    QByteArray projects;
    if (hid > 0) {
        SQLite::Statement query(db,
                                "SELECT p.hid, p.htype, p.name, d.aname, p.averageprice_cents FROM projects p "
                                "LEFT JOIN districts d ON d.areaid = p.areaid WHERE p.hid = ?");
        query.bind(1, static_cast<int64_t>(hid));
        while (query.executeStep()) {
            const QByteArray inner = "<b>" + esc(Sql::text(query.getColumn(2))) + "</b><span>" +
                esc(Sql::text(query.getColumn(3))) + "　" + esc(averagePriceWords(query.getColumn(4))) + "</span>";
            // The app opens a project from a link of the form hid:<id>htype:<kind>.
            projects += shared ? "<li>" + inner + "</li>\n"
                               : "<li><a href=\"hid:" + QByteArray::number(query.getColumn(0).getInt64()) +
                    "htype:" + QByteArray::number(query.getColumn(1).getInt()) + "\">" + inner +
                    "<i>查看</i></a></li>\n";
        }
    }
    fill.values["projects"] = projects;
    // Despite its name this holds the word "hidden" when there is no project to list, and nothing
    // when there is one.
    fill.values["hasprojects"] = projects.isEmpty() ? "hidden" : "";

    // The shared page ends here. "links" and "notice" stay unset, and fillTemplate leaves their
    // marks empty.
    if (shared) {
        fill.values["action"] =
            "<p class=\"cta\">下载Quvan，" + QByteArray(cash ? "抢现金红包" : "领购房红包") + "</p>";
        return fill;
    }
    QByteArray action;
    QByteArray links;
    const std::optional<qint64> user = signedInUser(db, request);
    std::optional<int> owned;
    if (user) {
        // The amount comes from the user's own red packet and not from the activity, so the page
        // states what this user actually holds.
        SQLite::Statement mine(db, "SELECT price FROM red_packets WHERE userid = ? AND activityid = ?");
        mine.bind(1, static_cast<int64_t>(*user));
        mine.bind(2, static_cast<int64_t>(*id));
        if (mine.executeStep())
            owned = mine.getColumn(0).getInt();
    }
    // The first state that fits wins, so the order is part of the rules. Owning a red packet comes
    // first, so its holder still sees the amount after the activity has ended or run out. Signing
    // in is offered only while something can still be had, and the button appears when no other
    // state applies. The start and end seconds themselves both belong to the activity.
    if (owned) {
        action = "<span class=\"btn off\">" +
            esc(cash ? QStringLiteral("已抢到%1元").arg(*owned) : QStringLiteral("已申请%1元购房红包").arg(*owned)) +
            "</span>";
    } else if (now < starts) {
        action = "<span class=\"btn off\">活动尚未开始</span>";
    } else if (now > ends) {
        action = "<span class=\"btn off\">活动已结束</span>";
    } else if (remaining <= 0) {
        action = "<span class=\"btn off\">" + QByteArray(cash ? "红包已抢光" : "名额已领完") + "</span>";
    } else if (!user) {
        action = "<a class=\"btn\" href=\"applogin\">" + QByteArray(cash ? "登录后抢红包" : "登录后申请") + "</a>";
    } else {
        // The button carries what the page's script needs as data attributes. `attentionid` and
        // `position` come straight from the address, so they are shortened by echoed and escaped
        // here.
        action = "<button class=\"btn\" id=\"grab\" type=\"button\" data-id=\"" + QByteArray::number(*id) +
            "\" data-type=\"" + QByteArray::number(kind) + "\" data-attentionid=\"" +
            esc(echoed(request.query, QStringLiteral("attentionid"))) + "\" data-position=\"" +
            esc(echoed(request.query, QStringLiteral("position"))) + "\">" +
            QByteArray(cash ? "立即抢红包" : "立即申请") + "</button>";
    }
    if (user)
        links += "<a href=\"myredpackets\">我的红包</a>";
    if (!cash)
        links += "<a href=\"findhouse\">委托找房</a>";
    fill.values["action"] = action;
    fill.values["links"] = links;
    fill.values["notice"] = HtmlRoutes::queryValue(request.query, QStringLiteral("grab")) == QStringLiteral("success")
        ? esc(cash ? QStringLiteral("抢到啦！红包已放入“我的红包”") : QStringLiteral("申请成功！红包已放入“我的红包”"))
        : QByteArray();
    return fill;
}

// Serves both the activity page and its rules page from the same values; `rules` changes only the
// title, while "name" keeps the activity's own title.
Fill fillShare(SQLite::Database& db, const ApiRequest& request, bool rules)
{
    const std::optional<qint64> id = HtmlRoutes::idValue(HtmlRoutes::queryValue(request.query, QStringLiteral("id")));
    if (!id)
        return badLink(QStringLiteral("分享活动"));
    // The inner join makes an activity whose project is gone count as missing, while a project
    // without a district is still shown.
    SQLite::Statement share(db,
                            "SELECT s.title, s.award, s.content, s.imgrul, s.looknum, s.created_at, p.name, d.aname, "
                            "p.averageprice_cents, p.address FROM share_activities s JOIN projects p ON p.hid = s.hid "
                            "LEFT JOIN districts d ON d.areaid = p.areaid WHERE s.id = ?");
    share.bind(1, static_cast<int64_t>(*id));
    if (!share.executeStep())
        return missing(QStringLiteral("活动不存在"), QStringLiteral("这个分享活动不存在或已结束。"));
    Fill fill;
    const QString title = Sql::text(share.getColumn(0));
    fill.values["title"] = esc(rules ? QStringLiteral("活动规则") : title);
    fill.values["name"] = esc(title);
    fill.values["award"] = esc(Sql::text(share.getColumn(1)));
    fill.values["content"] = paragraphs(Sql::text(share.getColumn(2)));
    fill.values["picture"] = sized(Sql::text(share.getColumn(3)), u"_medium");
    fill.values["looknum"] = QByteArray::number(share.getColumn(4).getInt());
    fill.values["period"] =
        esc(QStringLiteral("%1 起，奖品送完即止").arg(ProjectRows::dateText(share.getColumn(5).getInt64())));
    fill.values["project"] = esc(Sql::text(share.getColumn(6)));
    fill.values["where"] = esc(
        QStringLiteral("%1　%2　%3")
            .arg(Sql::text(share.getColumn(7)), averagePriceWords(share.getColumn(8)), Sql::text(share.getColumn(9))));
    return fill;
}

// One row of the page table. `page` is the path below app/html and is compared with exact case.
// `make` is a plain function pointer, so a lambda used for it cannot capture anything; the
// variants of a page pass their fixed arguments inside the lambda.
struct FilledPage {
    const char16_t* page;
    const char16_t* templateFile;  // the page's own file when nullptr
    Fill (*make)(SQLite::Database&, const ApiRequest&);
};

// A template that has no row here is sent as a plain file with its marks unfilled, so a new filled
// page needs both the file and a row.
const FilledPage kFilledPages[] = {
    {u"news.html", nullptr, fillNews},
    {u"sand-map.html", nullptr, fillSandMap},
    {u"report-details.html", nullptr,
     [](SQLite::Database& db, const ApiRequest& r) { return fillReport(db, r, false); }},
    {u"report-details-share.html", nullptr,
     [](SQLite::Database& db, const ApiRequest& r) { return fillReport(db, r, true); }},
    {u"redpackets/redpackets-details.html", nullptr,
     [](SQLite::Database& db, const ApiRequest& r) { return fillRedPacket(db, r, 1, false); }},
    {u"redpackets/redpackets-details-house.html", nullptr,
     [](SQLite::Database& db, const ApiRequest& r) { return fillRedPacket(db, r, 2, false); }},
    {u"redpackets/redpackets-share.html", nullptr,
     [](SQLite::Database& db, const ApiRequest& r) { return fillRedPacket(db, r, 1, true); }},
    {u"redpackets/redpackets-share-house.html", nullptr,
     [](SQLite::Database& db, const ApiRequest& r) { return fillRedPacket(db, r, 2, true); }},
    {u"shares.html", nullptr, [](SQLite::Database& db, const ApiRequest& r) { return fillShare(db, r, false); }},
    // The link the prize-share activities give away to friends.
    {u"share.html", u"shares.html", [](SQLite::Database& db, const ApiRequest& r) { return fillShare(db, r, false); }},
    {u"share-rule.html", nullptr, [](SQLite::Database& db, const ApiRequest& r) { return fillShare(db, r, true); }},
};

}  // namespace

// The order of the folders matters: fileFor takes a page from the first folder that has it.
HtmlRoutes::HtmlRoutes(QStringList folders) : folders_(std::move(folders)) {}

// Keeps only the addresses, so the database and the picture routes must outlive this object.
void HtmlRoutes::useData(SQLite::Database& db, const PictureRoutes& pictures)
{
    db_ = &db;
    pictures_ = &pictures;
}

// Both kinds of quotes are replaced, so the result can stand in an attribute value as well as in
// text. Null characters are dropped.
QByteArray HtmlRoutes::escape(QStringView text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'"': out += u"&quot;"; break;
        case u'\'': out += u"&#39;"; break;
        case u'\0': break;
        default: out += c;  // surrogate pairs stay together: the text is encoded once, below
        }
    }
    return out.toUtf8();
}

std::optional<QString> HtmlRoutes::queryValue(const QString& query, const QString& key)
{
    // Keys and values as the page's address carries them, "+" staying a plus as browsers send it.
    const QUrlQuery items(query);
    // The first item wins when a key is repeated. A key present without a value gives an empty
    // string, which differs from the nullopt of an absent key.
    for (const auto& [name, value] : items.queryItems(QUrl::FullyDecoded)) {
        if (name == key)
            return value;
    }
    return std::nullopt;
}

// Accepts plain positive numbers only: " 42 " gives 42 and "007" gives 7, while "0", "-3", "+3"
// and "4a" give nothing. Passing nullopt through lets callers hand over queryValue's result
// directly.
std::optional<qint64> HtmlRoutes::idValue(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString digits = text->trimmed();
    // Fifteen digits always fit into 64 bits, so the conversion below cannot overflow.
    if (digits.isEmpty() || digits.size() > 15)
        return std::nullopt;
    // Compared by character and not with isDigit, which would also accept the digits of other
    // scripts.
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const qint64 id = digits.toLongLong();
    if (id <= 0)
        return std::nullopt;
    return id;
}

// Looks only at the shape of the path, so it is also true for pages that do not exist; answer then
// gives the 404.
bool HtmlRoutes::handles(QStringView path)
{
    return pageSegments(path).has_value();
}

QByteArray HtmlRoutes::contentTypeOf(QStringView fileName)
{
    struct Type {
        const char16_t* extension;
        const char* contentType;
    };
    static const Type kTypes[] = {
        {u"html", "text/html; charset=utf-8"},
        {u"htm", "text/html; charset=utf-8"},
        {u"css", "text/css; charset=utf-8"},
        {u"js", "text/javascript; charset=utf-8"},
        {u"json", "application/json; charset=utf-8"},
        {u"txt", "text/plain; charset=utf-8"},
        {u"svg", "image/svg+xml"},
        {u"png", "image/png"},
        {u"jpg", "image/jpeg"},
        {u"jpeg", "image/jpeg"},
        {u"gif", "image/gif"},
        {u"webp", "image/webp"},
        {u"ico", "image/x-icon"},
        {u"woff2", "font/woff2"},
    };
    // Only the part after the last dot counts, so "app.min.js" is a script. A name without a dot,
    // or with an extension not in the table, is sent as plain bytes.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot >= 0) {
        const QStringView extension = fileName.mid(dot + 1);
        for (const Type& type : kTypes) {
            if (extension.compare(QStringView(type.extension), Qt::CaseInsensitive) == 0)
                return type.contentType;
        }
    }
    return "application/octet-stream";
}

// Gives the canonical path of the file to send, or an empty string if there is none. Both answer
// and filledPage rely on this one place for the checks on names and links.
QString HtmlRoutes::fileFor(QStringView path) const
{
    const std::optional<QStringList> segments = pageSegments(path);
    if (!segments || segments->isEmpty())
        return QString();
    for (const QString& segment : *segments) {
        if (!isSafeSegment(segment))
            return QString();
    }
    const QString relative = segments->join(u'/');
    for (const QString& folder : folders_) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        // The canonical path of a folder that does not exist is empty; such a folder is skipped
        // and the next one is tried.
        if (root.isEmpty())
            continue;
        const QFileInfo file(root + u'/' + relative);
        if (!file.exists())
            continue;
        // The canonical path settles symbolic links: a link that points outside the folder is
        // as good as missing.
        QString canonical = file.canonicalFilePath();
        // The slash after the root is needed: without it a root of /data/html would also accept
        // /data/html-old/a.html.
        if (file.isFile() && canonical.startsWith(root + u'/'))
            return canonical;
        // The first folder holding the name decides. If the entry there is a directory or leads
        // outside the root, later folders are not tried.
        return QString();
    }
    return QString();
}

// The order is fixed: aliases first, since they usually have no file of their own, then filled
// pages, whose template would otherwise be sent with its marks, and plain files last. A path
// outside app/html has no segments and ends as a 404.
HttpAnswer HtmlRoutes::answer(const ApiRequest& request) const
{
    if (request.method != u"GET" && request.method != u"HEAD") {
        HttpAnswer answer = htmlAnswer(405, "405 Method Not Allowed");
        answer.extraHeaders.append(qMakePair(QByteArray("Allow"), QByteArray("GET, HEAD")));
        return answer;
    }
    HttpAnswer answer;
    const std::optional<QStringList> segments = pageSegments(request.path);
    std::optional<HttpAnswer> special = segments ? pictureAlias(*segments, request) : std::nullopt;
    if (!special && segments)
        special = filledPage(segments->join(u'/'), request);
    if (special) {
        answer = *special;
    } else {
        const QString path = fileFor(request.path);
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            answer = htmlAnswer(404, "404 Not Found");
        } else {
            answer.contentType = contentTypeOf(path);
            answer.body = file.readAll();
        }
    }
    // Set at the end so that it holds for all three sources. The body is built for HEAD too, and
    // the flag marks it as not to be sent.
    answer.headOnly = request.method == u"HEAD";
    return answer;
}

// Returning nullopt means "not handled here" and makes answer look for a plain file. Once the
// template has been opened, an answer always follows, be it the page or a refusal.
std::optional<HttpAnswer> HtmlRoutes::filledPage(const QString& page, const ApiRequest& request) const
{
    if (!db_)
        return std::nullopt;
    const FilledPage* found = nullptr;
    for (const FilledPage& candidate : kFilledPages) {
        if (page == QStringView(candidate.page))
            found = &candidate;
    }
    if (!found)
        return std::nullopt;
    // The template goes through fileFor like any other page, so the same folder order applies. It
    // is opened before the database is read, so a page without a template costs no queries.
    const QString path =
        fileFor(QStringLiteral("app/html/") + (found->templateFile ? QString::fromUtf16(found->templateFile) : page));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Fill made;
    // The exception's text goes to the log only; the visitor gets the general message with status
    // 404.
    try {
        made = found->make(*db_, request);
    } catch (const std::exception& e) {
        // A table of an older data folder, say: the page has nothing to show, the server goes on.
        kit::log(QStringLiteral("page %1: %2").arg(page, QString::fromUtf8(e.what())));
        made = missing(QStringLiteral("页面暂不可用"), QStringLiteral("内容暂时无法显示，请稍后再试。"));
    }
    // A refusal leaves the opened template unread.
    if (made.status != 200)
        return messagePage(made.status, made.title, made.message);
    HttpAnswer answer;
    answer.contentType = "text/html; charset=utf-8";
    answer.body = fillTemplate(file.readAll(), made.values);
    return answer;
}

// Returning nullopt leaves other paths under images to the plain files, while a path of the right
// form with a bad picture name is answered with 404 here.
std::optional<HttpAnswer> HtmlRoutes::pictureAlias(const QStringList& segments, const ApiRequest& request) const
{
    // images/thumbnail/upload/<folder>/<name> and images/bmiddle/...: the sizes a news article
    // shows in its text and in the photo browser.
    if (!pictures_ || segments.size() < 5 || segments[0] != u"images" || segments[2] != u"upload")
        return std::nullopt;
    QStringView suffix;
    if (segments[1] == u"thumbnail")
        suffix = u"_small";
    else if (segments[1] == u"bmiddle")
        suffix = u"_large";
    else
        return std::nullopt;
    // From "images/thumbnail/upload/house/7.jpg" this keeps "upload/house/7.jpg". A path with more
    // segments also gets this far, but uploadPath does not match it.
    const QString stored = segments.mid(2).join(u'/');
    const std::optional<QString> path = uploadPath(stored);
    if (!path)
        return htmlAnswer(404, "404 Not Found");
    const qsizetype dot = path->lastIndexOf(u'.');
    // A copy of the request with only the path changed, so the method and the rest reach the
    // picture routes as they came. The example above becomes "/upload/house/7_small.jpg", or
    // "_large" for bmiddle.
    ApiRequest picture = request;
    picture.path = u'/' + path->left(dot) + suffix.toString() + path->mid(dot);
    return pictures_->answer(picture);
}

}  // namespace quvan::server
