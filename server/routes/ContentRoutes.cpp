/*
 * Answers the requests for news, search terms, app versions, apps and adverts, and takes in
 * feedback; install ties the handlers to their paths. News goes through a pair that must agree on
 * column order: newsQuery writes the SELECT and newsRow reads it by index. The filtered news lists
 * share newsPage, each with its own fixed condition. The search terms form a loop through the
 * database: countSearch raises the hits by which hotTerms later ranks them. No handler keeps state
 * in memory between calls.
 */
#include "ContentRoutes.h"

#include "ProjectRows.h"
#include "server/AccountAccess.h"
#include "server/ApiCall.h"
#include "server/CityLookup.h"
#include "server/Paging.h"
#include "server/Router.h"
#include "server/ServerTime.h"
#include "server/Sql.h"
#include "server/WriteLimits.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace quvan::server {

using kit::Value;

namespace {

// Compared with QString::size, so it counts UTF-16 code units. searchNews and countSearch both use
// it.
constexpr int kMaxKeywordLength = 40;
// The refusal in feedback spells this number out in its text, so the two must be changed together.
constexpr int kMaxFeedbackLength = 500;
constexpr int kHomeRows = 12;

// A number outside 1 to 4 gets an empty name, and the article is still sent.
QString typeName(qint64 type)
{
    switch (type) {
    case 1: return QStringLiteral("导购");
    case 2: return QStringLiteral("资讯");
    case 3: return QStringLiteral("动态");
    case 4: return QStringLiteral("测评");
    default: return QString();
    }
}

// Every news query: its columns in the order newsRow reads them, then `rest` (the conditions and
// order). Built by appending in place: GCC 12's optimiser takes the moves of a chain of `+` for an
// overflow of the short-string buffer.
std::string newsQuery(std::initializer_list<std::string_view> rest)
{
    // The parts are joined without a separator, so each must begin with its own space.
    std::string sql("SELECT id, type, title, summary, content, source, author, imgurl, publishtime, hits FROM news");
    for (const std::string_view part : rest)
        sql.append(part);
    return sql;
}

// The statement must come from newsQuery and stand on a row. The indexes follow that SELECT, from
// 0 for the id to 9 for the hits, so a column added in the middle shifts those after it, as well
// as the time that daily reads at index 8.
Value newsRow(SQLite::Statement& rows)
{
    const qint64 id = rows.getColumn(0).getInt64();
    const qint64 type = rows.getColumn(1).getInt64();
    return Value::dictionary({{QStringLiteral("id"), static_cast<long long>(id)},
                              {QStringLiteral("nid"), static_cast<long long>(id)},
                              {QStringLiteral("type"), static_cast<long long>(type)},
                              {QStringLiteral("typename"), typeName(type)},
                              {QStringLiteral("title"), Sql::value(rows.getColumn(2))},
                              {QStringLiteral("summary"), Sql::value(rows.getColumn(3))},
                              {QStringLiteral("content"), Sql::value(rows.getColumn(4))},
                              {QStringLiteral("source"), Sql::value(rows.getColumn(5))},
                              {QStringLiteral("author"), Sql::value(rows.getColumn(6))},
                              {QStringLiteral("imgurl"), Sql::value(rows.getColumn(7))},
                              {QStringLiteral("publishtime"), ServerTime::format(rows.getColumn(8).getInt64())},
                              {QStringLiteral("hits"), static_cast<long long>(rows.getColumn(9).getInt64())}});
}

// `%`, `_` and the escape itself match themselves in a LIKE pattern written with ESCAPE '\'.
QString likeText(const QString& text)
{
    QString escaped = text;
    // The backslash has to be first: escaped last, it would double the backslashes just put before
    // `%` and `_`. The key `50%` becomes `50\%` and, with the outer wildcards, `%50\%%`, which
    // finds texts containing a literal `50%`.
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'%', QStringLiteral("\\%"));
    escaped.replace(u'_', QStringLiteral("\\_"));
    return u'%' + escaped + u'%';
}

// The city whose news a request asks for (its `cityid` or `websitecode`, else the default city).
std::optional<qint64> newsCity(ApiCall& call)
{
    const auto city = CityLookup::asked(call.db, call.request);
    return city ? std::optional<qint64>(city->cityId) : std::nullopt;
}

ApiOutcome noSuchCity()
{
    return ApiOutcome::refuse(QStringLiteral("未找到该城市"));
}

// One page of the asked city's news matching `where` (a fixed condition with at most one text
// parameter, ?1).
ApiOutcome newsPage(ApiCall& call, const char* where, const QString& parameter = QString())
{
    // Settled before anything is queried: a city that cannot be found refuses the request and does
    // not widen the list to all cities.
    const auto city = newsCity(call);
    if (!city)
        return noSuchCity();
    const Paging paging = Paging::from(call.request);
    // `where` becomes part of the SQL, so it must be a literal from the code; user text goes in
    // through ?1. The parentheses matter because AND binds tighter than OR: without them, the
    // search condition would let in a summary match from any city.
    const std::string condition = std::string(" WHERE cityid = ?4 AND (") + where + ")";
    // The numbered parameters keep the city at 4 in both statements, whether or not the condition
    // uses ?1. This one has no ?2 or ?3, and SQLite accepts the gap.
    SQLite::Statement count(call.db, "SELECT count(*) FROM news" + condition);
    SQLite::Statement rows(call.db, newsQuery({condition, " ORDER BY publishtime DESC, id DESC LIMIT ?2 OFFSET ?3"}));
    // The default argument is a null string, which means the condition has no ?1. A pattern from
    // likeText is not null, as it holds at least its two wildcards.
    if (!parameter.isNull()) {
        Sql::bind(count, 1, parameter);
        Sql::bind(rows, 1, parameter);
    }
    count.bind(4, static_cast<int64_t>(*city));
    rows.bind(4, static_cast<int64_t>(*city));
    count.executeStep();
    const qint64 total = count.getColumn(0).getInt64();
    rows.bind(2, paging.size);
    rows.bind(3, static_cast<int64_t>(paging.offset()));
    Value list = Value::array();
    while (rows.executeStep())
        list.append(newsRow(rows));
    return ApiOutcome::ok(paging.wrap(list, total));
}

// Groups one page of the city's news by day. Paging counts articles and not days, so a day cut by
// a page edge appears on both pages with part of its articles on each. The answer is the bare
// array of days, without the totals that newsPage adds.
ApiOutcome daily(ApiCall& call)
{
    const auto city = newsCity(call);
    if (!city)
        return noSuchCity();
    const Paging paging = Paging::from(call.request);
    SQLite::Statement rows(call.db,
                           newsQuery({" WHERE cityid = ? ORDER BY publishtime DESC, id DESC LIMIT ? OFFSET ?"}));
    rows.bind(1, static_cast<int64_t>(*city));
    rows.bind(2, paging.size);
    rows.bind(3, static_cast<int64_t>(paging.offset()));
    Value days = Value::array();
    Value day;
    QString current;
    while (rows.executeStep()) {
        const QString date = ServerTime::format(rows.getColumn(8).getInt64()).left(10);
        // Comparing with the previous row is enough because the rows come sorted by time, which
        // puts articles of one day next to each other. `current` starts empty, so the first row
        // opens a group.
        if (date != current) {
            current = date;
            day = Value::dictionary({{QStringLiteral("timespan"), date}, {QStringLiteral("list"), Value::array()}});
            days.append(day);
        }
        day[QStringLiteral("list")].append(newsRow(rows));
    }
    return ApiOutcome::ok(days);
}

ApiOutcome article(ApiCall& call)
{
    const auto id = call.request.integer(QStringLiteral("id"));
    if (!id)
        return ApiOutcome::refuse(QStringLiteral("缺少资讯编号"));
    // The update counts the reading and tests for existence in one step: zero changed rows means
    // there is no such article.
    SQLite::Statement read(call.db, "UPDATE news SET hits = hits + 1 WHERE id = ?");
    read.bind(1, static_cast<int64_t>(*id));
    if (read.exec() == 0)
        return ApiOutcome::refuse(QStringLiteral("该资讯不存在"));
    // Read after the update, so the answer includes this visit: an article stored with 41 hits is
    // returned with 42.
    SQLite::Statement row(call.db, newsQuery({" WHERE id = ?"}));
    row.bind(1, static_cast<int64_t>(*id));
    row.executeStep();
    Value news = newsRow(row);
    // The table holds one picture per article, so the array has `imgurl` as its single element.
    news.set(QStringLiteral("pictures"), Value::array({news[QStringLiteral("imgurl")]}));
    return ApiOutcome::ok(news);
}

ApiOutcome homeNews(ApiCall& call)
{
    const auto city = newsCity(call);
    if (!city)
        return noSuchCity();
    // Takes articles of all types, newest first, up to a fixed number; the request cannot page or
    // enlarge it.
    SQLite::Statement rows(call.db, newsQuery({" WHERE cityid = ? ORDER BY publishtime DESC, id DESC LIMIT ?"}));
    rows.bind(1, static_cast<int64_t>(*city));
    rows.bind(2, kHomeRows);
    Value list = Value::array();
    while (rows.executeStep())
        list.append(newsRow(rows));
    return ApiOutcome::ok(list);
}

ApiOutcome searchNews(ApiCall& call)
{
    const QString key = call.request.text(QStringLiteral("searchkey"));
    if (key.isEmpty())
        return ApiOutcome::refuse(QStringLiteral("请输入搜索关键词"));
    // Measured on the key as typed, before likeText adds its escapes and wildcards, so a key full
    // of `%` is not refused for the longer pattern it turns into.
    if (key.size() > kMaxKeywordLength)
        return ApiOutcome::refuse(QStringLiteral("搜索关键词过长"));
    // Both halves use ?1, so a single bind serves title and summary. The ESCAPE character must
    // remain the one likeText writes.
    return newsPage(call, "title LIKE ?1 ESCAPE '\\' OR summary LIKE ?1 ESCAPE '\\'", likeText(key));
}

ApiOutcome collectNews(ApiCall& call)
{
    const qint64 userid = call.caller();
    const auto id = call.request.integer(QStringLiteral("id"));
    if (!id)
        return ApiOutcome::refuse(QStringLiteral("缺少资讯编号"));
    // Looked up first so that no favourite is kept for an article that does not exist.
    SQLite::Statement exists(call.db, "SELECT 1 FROM news WHERE id = ?");
    exists.bind(1, static_cast<int64_t>(*id));
    if (!exists.executeStep())
        return ApiOutcome::refuse(QStringLiteral("该资讯不存在"));
    SQLite::Statement keep(call.db,
                           "INSERT OR IGNORE INTO news_favourites (userid, newsid, created_at) VALUES (?, ?, ?)");
    keep.bind(1, static_cast<int64_t>(userid));
    keep.bind(2, static_cast<int64_t>(*id));
    keep.bind(3, ServerTime::nowPrecise());
    // exec gives the number of rows inserted. It is 0 when the article was already kept, which is
    // still answered as a success.
    return ApiOutcome::ok(Value::dictionary(), keep.exec() ? QStringLiteral("收藏成功") : QStringLiteral("已收藏"));
}

ApiOutcome hotTerms(ApiCall& call)
{
    const auto asked = call.request.integer(QStringLiteral("number"));
    // A missing, zero or negative number gives 10, and a large one is capped: 80 gives 50. The cap
    // is applied before the cast, so a huge value cannot overflow the int.
    const int number = asked && *asked >= 1 ? static_cast<int>(std::min<qint64>(*asked, 50)) : 10;
    const auto city = CityLookup::asked(call.db, call.request);
    if (!city)
        return noSuchCity();
    // A hot term is tapped to search the city's projects: one that finds none there (another
    // city's project, a word nobody's project carries) would lead to an empty page.
    ProjectFilter finds;
    // `finds` only supplies the text of the query. The values bound later come from each `term`,
    // so both filters must add the same clauses in the same order for the placeholders to line up.
    finds.add(QStringLiteral("p.cityid = ?"), {city->cityId});
    finds.add(QStringLiteral("p.htype = 1"));
    finds.addKeyword(QStringLiteral("?"));  // the shape of the keyword clause; its values are bound per term
    // Prepared once and run again for each term. LIMIT 1 suffices because only the existence of a
    // matching project is asked.
    SQLite::Statement found(
        call.db,
        (QStringLiteral("SELECT 1 FROM projects p ") + finds.where() + QStringLiteral(" LIMIT 1")).toStdString());
    // Has no LIMIT, since it is not known how many terms will be skipped before enough are found.
    // The keyword settles the order among equal hits.
    SQLite::Statement rows(call.db, "SELECT keyword, hits FROM search_terms ORDER BY hits DESC, keyword");
    Value list = Value::array();
    // The size is tested before the step, so reading stops as soon as the list is full. It may
    // also end shorter when the terms run out.
    while (list.count() < number && rows.executeStep()) {
        const QString keyword = Sql::text(rows.getColumn(0));
        ProjectFilter term;
        term.add(QStringLiteral("p.cityid = ?"), {city->cityId});
        term.add(QStringLiteral("p.htype = 1"));
        term.addKeyword(keyword);
        // Needed on each round: SQLite refuses new values on a statement that has been stepped and
        // not reset.
        found.reset();
        term.bind(found);
        // A stored blank term is dropped before the query is run, and one that matches no project
        // of the city does not use up a place in the list.
        if (keyword.trimmed().isEmpty() || !found.executeStep())
            continue;
        list.append(Value::dictionary({{QStringLiteral("keyword"), Sql::value(rows.getColumn(0))},
                                       {QStringLiteral("hits"), Sql::value(rows.getColumn(1))}}));
    }
    return ApiOutcome::ok(list);
}

ApiOutcome countSearch(ApiCall& call)
{
    // Trims the ends and collapses inner runs of white space, so " a  b " and "a b" count as the
    // same term.
    const QString keyword = call.storedText(QStringLiteral("keyword"), QStringLiteral("搜索关键词")).simplified();
    if (keyword.isEmpty())
        return ApiOutcome::refuse(QStringLiteral("搜索关键词不能为空"));
    if (keyword.size() > kMaxKeywordLength)
        return ApiOutcome::refuse(QStringLiteral("搜索关键词过长"));
    // Taken once, so the term's `last_at` and the log entry carry the same time.
    const double now = ServerTime::nowPrecise();
    // The first search of a term inserts it with 1 hit. Later ones run into the existing keyword
    // and raise its hits instead, so the three searches "a", "b", "a" leave 2 for "a" and 1 for
    // "b". This relies on `keyword` being unique in the table.
    SQLite::Statement count(call.db,
                            "INSERT INTO search_terms (keyword, hits, last_at) VALUES (?1, 1, ?2) "
                            "ON CONFLICT(keyword) DO UPDATE SET hits = hits + 1, last_at = ?2");
    Sql::bind(count, 1, keyword);
    count.bind(2, now);
    count.exec();
    // The log gets a row of its own for each search that reaches this point, whereas
    // `search_terms` keeps one row per keyword.
    SQLite::Statement log(call.db,
                          "INSERT INTO search_log (keyword, ip, equipment, userid, at) VALUES (?, ?, ?, ?, ?)");
    Sql::bind(log, 1, keyword);
    Sql::bind(log, 2, call.storedText(QStringLiteral("ip"), QStringLiteral("地址")).left(64));
    Sql::bind(log, 3, call.storedText(QStringLiteral("equipment"), QStringLiteral("设备信息")).left(64));
    // A search without a signed-in user is logged too, with NULL as its user.
    if (call.session.userId)
        log.bind(4, static_cast<int64_t>(*call.session.userId));
    else
        log.bind(4);
    log.bind(5, now);
    log.exec();
    return ApiOutcome::ok();
}

ApiOutcome version(ApiCall& call)
{
    const auto apptype = call.request.integer(QStringLiteral("apptype"));
    if (!apptype)
        return ApiOutcome::refuse(QStringLiteral("缺少应用类型"));
    SQLite::Statement row(call.db,
                          "SELECT version, url, notes, size, released_at, forced FROM app_versions WHERE apptype = ?");
    row.bind(1, static_cast<int64_t>(*apptype));
    // Only the first row is read, so the answer is a single version per app type.
    if (!row.executeStep())
        return ApiOutcome::refuse(QStringLiteral("未知的应用类型"));
    return ApiOutcome::ok(
        Value::dictionary({{QStringLiteral("version"), Sql::value(row.getColumn(0))},
                           {QStringLiteral("url"), Sql::value(row.getColumn(1))},
                           {QStringLiteral("content"), Sql::value(row.getColumn(2))},
                           {QStringLiteral("size"), Sql::value(row.getColumn(3))},
                           {QStringLiteral("releasetime"), ServerTime::format(row.getColumn(4).getInt64())},
                           {QStringLiteral("isforce"), row.getColumn(5).getInt() != 0}}));
}

ApiOutcome appList(ApiCall& call)
{
    const auto apptype = call.request.integer(QStringLiteral("apptype"));
    SQLite::Statement rows(call.db,
                           "SELECT id, name, icon, size, version, downloads, url FROM apps WHERE apptype = ? "
                           "ORDER BY sortorder");
    // Without `apptype` the list falls back to type 2, whereas version refuses such a request.
    rows.bind(1, static_cast<int64_t>(apptype.value_or(2)));
    // Icons are stored without the site's root, which is put in front of each here; `url` goes out
    // just as it is stored.
    const QString root = call.siteRoot();
    Value list = Value::array();
    while (rows.executeStep()) {
        list.append(Value::dictionary({{QStringLiteral("id"), Sql::value(rows.getColumn(0))},
                                       {QStringLiteral("name"), Sql::value(rows.getColumn(1))},
                                       {QStringLiteral("appico"), root + Sql::text(rows.getColumn(2))},
                                       {QStringLiteral("size"), Sql::value(rows.getColumn(3))},
                                       {QStringLiteral("version"), Sql::value(rows.getColumn(4))},
                                       {QStringLiteral("number"), Sql::value(rows.getColumn(5))},
                                       {QStringLiteral("url"), Sql::value(rows.getColumn(6))}}));
    }
    return ApiOutcome::ok(list);
}

ApiOutcome adverts(ApiCall& call)
{
    const auto type = call.request.integer(QStringLiteral("adverttype"));
    // Only a missing or unreadable type is refused. A number that no advert carries gives an empty
    // list.
    if (!type)
        return ApiOutcome::refuse(QStringLiteral("广告类型不正确"));
    SQLite::Statement rows(call.db,
                           "SELECT id, title, imgurl, url, adverttype FROM adverts WHERE adverttype = ? "
                           "ORDER BY sortorder");
    rows.bind(1, static_cast<int64_t>(*type));
    Value list = Value::array();
    while (rows.executeStep()) {
        list.append(Value::dictionary({{QStringLiteral("id"), Sql::value(rows.getColumn(0))},
                                       {QStringLiteral("title"), Sql::value(rows.getColumn(1))},
                                       {QStringLiteral("imgurl"), Sql::value(rows.getColumn(2))},
                                       {QStringLiteral("url"), Sql::value(rows.getColumn(3))},
                                       {QStringLiteral("adverttype"), Sql::value(rows.getColumn(4))}}));
    }
    return ApiOutcome::ok(list);
}

ApiOutcome feedback(ApiCall& call)
{
    const QString contact = call.request.text(QStringLiteral("contactway"));
    const QString content =
        call.storedText(QStringLiteral("content"), QStringLiteral("反馈内容"), kit::TypedText::Lines::Many);
    // One of the two forms is enough: the contact is refused only when it is neither a mobile
    // number nor an e-mail address.
    if (!AccountAccess::isMobile(contact) && !AccountAccess::isEmail(contact))
        return ApiOutcome::refuse(QStringLiteral("请填写正确的手机号码或邮箱"));
    if (content.isEmpty())
        return ApiOutcome::refuse(QStringLiteral("请填写反馈内容"));
    // Counts UTF-16 code units, unlike the limit on project comments, which counts characters as a
    // reader does: an emoji outside the basic plane takes two of the 500 here.
    if (content.size() > kMaxFeedbackLength)
        return ApiOutcome::refuse(QStringLiteral("反馈内容不能超过500字"));
    // Feedback is welcome from anyone; it is filed under the account only when the request
    // proves one.
    const auto userid = call.provenCaller();
    SQLite::Statement insert(call.db,
                             "INSERT INTO feedback (userid, contactway, content, apptype, websitecode, created_at) "
                             "VALUES (?, ?, ?, ?, ?, ?)");
    // Feedback from someone without a proven account is stored with a NULL user, leaving
    // `contactway` as the way to reach them.
    if (userid)
        insert.bind(1, static_cast<int64_t>(*userid));
    else
        insert.bind(1);
    Sql::bind(insert, 2, contact);
    Sql::bind(insert, 3, content);
    // Both of these side fields are cut to length and not refused, so an odd value does not cost
    // the user their feedback.
    Sql::bind(insert, 4, call.storedText(QStringLiteral("apptype"), QStringLiteral("应用类型")).left(8));
    Sql::bind(insert, 5, call.storedText(QStringLiteral("websitecode"), QStringLiteral("城市")).left(16));
    insert.bind(6, ServerTime::nowPrecise());
    insert.exec();
    return ApiOutcome::ok(Value::dictionary(), QStringLiteral("感谢您的反馈，我们会尽快处理"));
}

}  // namespace

void ContentRoutes::install(Router& router)
{
    router.add(QStringLiteral("new/list"), daily);
    // This path gives the same list as "guide/list", and "new/comment" the same as "comment/list",
    // so a change to one condition has to be made in both places. Articles of type 3 have no
    // filtered path of their own; they turn up in the daily, home and search lists.
    router.add(QStringLiteral("new/guide"), [](ApiCall& call) { return newsPage(call, "type = 1"); });
    router.add(QStringLiteral("new/info"), [](ApiCall& call) { return newsPage(call, "type = 2"); });
    router.add(QStringLiteral("new/comment"), [](ApiCall& call) { return newsPage(call, "type = 4"); });
    router.add(QStringLiteral("guide/list"), [](ApiCall& call) { return newsPage(call, "type = 1"); });
    router.add(QStringLiteral("comment/list"), [](ApiCall& call) { return newsPage(call, "type = 4"); });
    // A subset of "new/info": the same type, narrowed by topic. newsPage puts the whole condition
    // in parentheses, so it can hold more than one test.
    router.add(QStringLiteral("policy/list"),
               [](ApiCall& call) { return newsPage(call, "type = 2 AND topic = 'policy'"); });
    router.add(QStringLiteral("seach"), searchNews);
    router.add(QStringLiteral("new/show"), article);
    router.add(QStringLiteral("index/new"), homeNews);
    router.add(QStringLiteral("new/collect"), collectNews);
    router.add(QStringLiteral("search/list"), hotTerms);
    // The hot terms count each caller's search of a term once a day; a person searches some dozens
    // of times on a busy day, an address that many people share a hundred in ten minutes.
    router.add(QStringLiteral("search/add"),
               WriteLimits::guard({.kind = QStringLiteral("search"),
                                   .perDay = 300,
                                   .perAddressWindow = 100,
                                   .refusal = QStringLiteral("今天的搜索次数已达上限，请明天再试")},
                                  countSearch));
    router.add(QStringLiteral("app/version"), version);
    router.add(QStringLiteral("app/list"), appList);
    router.add(QStringLiteral("advert/list"), adverts);
    // Feedback comes a few times in an app's life; ten in a day from one person, or in ten
    // minutes from one address, is a flood.
    router.add(QStringLiteral("feedback/add"),
               WriteLimits::guard({.kind = QStringLiteral("feedback"),
                                   .perDay = 10,
                                   .perAddressWindow = 10,
                                   .refusal = QStringLiteral("今天的反馈次数已达上限，请明天再试")},
                                  feedback));
}

}  // namespace quvan::server
