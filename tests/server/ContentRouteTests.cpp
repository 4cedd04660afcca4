// Market news, search terms, the version check, the application list, advertisements, feedback
// and the offer endpoints that have nothing to offer yet.
#include "ServerTestSupport.h"

#include "server/ServerTime.h"
#include "server/data/PictureSeed.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QVersionNumber>

#include <algorithm>

#include <gtest/gtest.h>

using kit::Value;
using quvan::server::ServerTime;
using namespace servertest;
using namespace servertest::route;

namespace {

// Sends the same number and size under either spelling of the two keys, so a test can ask for one
// page both ways and compare the replies.
Value page(const QString& endpoint, qint64 number, qint64 size, bool camelCase = false)
{
    return api(endpoint,
               camelCase ? Value::dictionary({{"currentPage", number}, {"pageSize", size}})
                         : Value::dictionary({{"currentpage", number}, {"pagesize", size}}));
}

// Every row of a paged news list, page by page.
QList<Value> allRows(const QString& endpoint, const Value& extra = Value::dictionary())
{
    QList<Value> rows;
    // A page past the end is empty and ends the loop. The bound stops a list that does not end: 99
    // pages of 7 rows are 693 rows at most, so a longer list would be cut off there.
    for (qint64 number = 1; number < 100; ++number) {
        // Each page starts from a deep copy, so setting the paging keys leaves the caller's
        // dictionary as it was.
        Value params = extra.mutableDeepCopy();
        params.set(QStringLiteral("currentpage"), number);
        params.set(QStringLiteral("pagesize"), 7);
        const Value list = api(endpoint, params)["data"]["list"];
        if (list.count() == 0)
            break;
        for (const Value& row : list.elements())
            rows << row;
    }
    return rows;
}

}  // namespace

TEST(ContentRoutes, SeededNewsHoldTogether)
{
    // The server's own clock, not the test machine's, is the upper limit for the publishing times
    // and the start of the 91-day window checked below.
    const qint64 now = sharedServerNow();
    QList<Value> rows;
    for (qint64 number = 1; number < 20; ++number) {
        // Here "data" is itself the array of days, unlike the tabs, which put their rows under
        // "list" beside a "count".
        const Value days = page(QStringLiteral("new/list"), number, 10, true)["data"];
        ASSERT_TRUE(days.isArray());
        if (days.count() == 0)
            break;
        // A day may go on on the next page, but one page lists it once.
        QSet<QString> timespans;
        for (const Value& day : days.elements()) {
            const QString timespan = day["timespan"].toString();
            EXPECT_FALSE(timespans.contains(timespan)) << timespan.toStdString();
            timespans.insert(timespan);
            ASSERT_FALSE(day["list"].isEmpty()) << "a day is listed only with its news";
            for (const Value& row : day["list"].elements()) {
                // The publishing time begins with its date, so its first ten characters, as in
                // "2024-05-01", must be the day it is listed under.
                EXPECT_EQ(row["publishtime"].toString().left(10), timespan);
                rows << row;
            }
        }
    }
    // Fatal, because the last checks read the first row, and a short list would prove little about
    // the order and the kinds.
    ASSERT_GE(rows.size(), 60);
    QSet<qint64> ids;
    QSet<qint64> kinds;
    QMap<QString, QString> photoOfProject;
    // Starting from the server's time makes the first row prove that it is not in the future.
    // After that each row is held against the one before it; equal times are allowed.
    qint64 previous = now;
    for (const Value& row : rows) {
        SCOPED_TRACE(row.toJson().constData());
        ids.insert(row["id"].integerValue());
        EXPECT_EQ(row["nid"], row["id"]);
        kinds.insert(row["type"].integerValue());
        for (const char* key : {"title", "summary", "content", "source", "author", "imgurl", "typename"})
            EXPECT_FALSE(row[key].toString().isEmpty()) << key;
        // The summary has to be the opening words of the article, not a text of its own.
        EXPECT_TRUE(row["content"].toString().startsWith(row["summary"].toString()));
        // The picture shows the article's subject: the project's own photo for its dynamics and
        // reviews, a buying picture for a guide, a market or policy one for information.
        const QString picture = row["imgurl"].toString();
        const qint64 type = row["type"].integerValue();
        if (type == 3 || type == 4) {
            EXPECT_TRUE(picture.startsWith(QStringLiteral("/upload/house/")));
        } else {
            EXPECT_TRUE(picture.startsWith(QStringLiteral("/upload/article/")));
            // "/upload/article/12.jpg" gives "12.jpg" after the last slash, then "12" before the
            // first dot, then the number 12. A name that is not a number would give 0.
            const int number = picture.section(u'/', -1).section(u'.', 0, 0).toInt();
            // Compares two truths, so it holds in both directions: a guide (type 1) must have a
            // number up to kArticlesPerTopic, and information (type 2), the other type that
            // reaches this branch, must have a higher one.
            EXPECT_EQ(number <= quvan::server::PictureSeed::kArticlesPerTopic, type == 1) << number;
        }
        if (type == 3) {  // a project's dynamics are signed by its sales centre
            const QString project = row["author"].toString();
            // On a project's first appearance the default returned is the picture itself, so the
            // check passes and the picture is stored. Later rows of the same project must then
            // show that same picture.
            EXPECT_EQ(photoOfProject.value(project, picture), picture) << project.toStdString();
            photoOfProject[project] = picture;
        }
        const auto at = ServerTime::parse(row["publishtime"].toString());
        ASSERT_TRUE(at.has_value());
        EXPECT_LE(*at, previous) << "newest first";
        // The seeded news reach back less than 91 days, which is 91 * 24 * 3600 = 7862400 seconds.
        EXPECT_GT(*at, now - 91 * 24 * 3600);
        previous = *at;
    }
    // A set drops repeats, so equal sizes mean that no article came back on two pages, even where
    // a day runs on to the next one.
    EXPECT_EQ(ids.size(), rows.size());
    EXPECT_EQ(kinds, (QSet<qint64>{1, 2, 3, 4}));
    // The pictures the rows name are served.
    const HttpResult picture = request("GET", rows.front()["imgurl"].toString().mid(1));
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/jpeg");
}

// Every city reads news of its own: 上海's home rows, daily highlights and tabs name 上海 and its
// districts and projects, never 成都's, and a request that names no city reads 成都's.
TEST(ContentRoutes, EachCityReadsItsOwnNews)
{
    // Each city is known by its site code, by the name its texts use, and by the number the
    // districts table and the "cityid" parameter use.
    struct City {
        const char* code;
        const char* name;
        qint64 areaid;
    };
    const City cities[] = {{"cd", "成都", 510100}, {"sh", "上海", 310100}, {"wh", "武汉", 420100}};
    // District names are read straight from the server's database, so the expected words do not
    // depend on the news endpoints under test.
    const auto districtsOf = [](qint64 areaid) {
        return dump(sharedDatabasePath(),
                    QStringLiteral("SELECT aname FROM districts WHERE cityid = %1").arg(areaid).toUtf8().constData());
    };
    // Every news row a city's reader sees: the home rows, the daily highlights and the tabs.
    const auto newsOf = [](const QString& code) {
        const Value site = Value::dictionary({{"websitecode", code}});
        QList<Value> rows;
        const Value home = api(QStringLiteral("index/new"), site)["data"];
        // Not fatal, because googletest's ASSERT macros cannot be used in a function that returns
        // a value, and this lambda returns the rows.
        EXPECT_EQ(home.count(), 12);
        for (const Value& row : home.elements())
            rows << row;
        Value daily = site.mutableDeepCopy();
        // Only the first page of the daily highlights is read, with a larger size than elsewhere.
        // The tabs below are read to their end by allRows(). An article may be in more than one of
        // these lists, so the rows can repeat.
        daily.set(QStringLiteral("pageSize"), 20);
        for (const Value& day : api(QStringLiteral("new/list"), daily)["data"].elements()) {
            for (const Value& row : day["list"].elements())
                rows << row;
        }
        for (const char* tab : {"new/guide", "new/info", "new/comment"})
            rows << allRows(QString::fromLatin1(tab), site);
        return rows;
    };
    // Sets absorb articles that newsOf() returns twice, and allow the cities to be compared after
    // the loop.
    QMap<QString, QSet<qint64>> idsOf;
    for (const City& city : cities) {
        SCOPED_TRACE(city.code);
        const QString code = QString::fromLatin1(city.code);
        const QString name = QString::fromUtf8(city.name);
        QStringList foreign;
        for (const City& other : cities) {
            // The foreign words for 上海 are 成都, 武汉 and the districts of both. The comparison is by
            // address, so the city's own entry is left out.
            if (&other != &city)
                foreign << QString::fromUtf8(other.name) << districtsOf(other.areaid);
        }
        const QStringList own = QStringList{name} + districtsOf(city.areaid);
        QStringList projects;
        // The names of the city's own projects, against which the signatures of the type 3 news
        // are checked.
        for (const Value& row :
             api(QStringLiteral("newhouse/list"),
                 Value::dictionary({{"htype", "1"}, {"websitecode", code}, {"pagesize", 100}}))["data"]["list"]
                 .elements())
            projects << row["name"].toString();

        const QList<Value> rows = newsOf(code);
        ASSERT_GT(rows.size(), 60);
        int namingOwnPlaces = 0;
        for (const Value& row : rows) {
            const QString text = row["title"].toString() + row["summary"].toString() + row["content"].toString();
            for (const QString& word : foreign)
                EXPECT_FALSE(text.contains(word)) << word.toStdString() << " in " << text.toStdString();
            // The bool adds 0 or 1, so a row counts once however many of the city's places it
            // names.
            namingOwnPlaces += std::any_of(own.begin(), own.end(), [&](const QString& w) { return text.contains(w); });
            if (row["type"].integerValue() == 3) {  // signed by the sales centre of one of the city's projects
                // The author is a project's name followed by four more characters. Cutting those
                // off must leave a name from the city's list, so an author of nine characters is
                // looked up by its first five.
                EXPECT_TRUE(projects.contains(row["author"].toString().chopped(4)))
                    << row["author"].toString().toStdString();
            }
            idsOf[code].insert(row["id"].integerValue());
        }
        // General articles need not name a place, so only a share is required. The division is
        // between integers: 61 rows give 20, so at least 21 must name the city or one of its
        // districts.
        EXPECT_GT(namingOwnPlaces, rows.size() / 3);
    }
    // The cities' articles are separate records, not one article shown to two cities.
    EXPECT_FALSE(idsOf["cd"].intersects(idsOf["sh"]));
    EXPECT_FALSE(idsOf["sh"].intersects(idsOf["wh"]));
    // Without a city the reader reads 成都's; a city without a site is refused.
    EXPECT_EQ(api(QStringLiteral("index/new"))["data"],
              api(QStringLiteral("index/new"), Value::dictionary({{"websitecode", "cd"}}))["data"]);
    // A city can also be given by its number: 310100 must lead to the same home rows as the site
    // code "sh".
    EXPECT_EQ(api(QStringLiteral("index/new"), Value::dictionary({{"cityid", "310100"}}))["data"],
              api(QStringLiteral("index/new"), Value::dictionary({{"websitecode", "sh"}}))["data"]);
    // The search word is there for "seach", which refuses a blank one with another message. With
    // it, the unknown city is the only reason left to refuse.
    for (const char* endpoint : {"index/new", "new/list", "new/info", "seach"})
        expectRefused(
            api(QString::fromLatin1(endpoint), Value::dictionary({{"websitecode", "zz"}, {"searchkey", "房"}})),
            "未找到该城市");
}

TEST(ContentRoutes, NewsTabsPageInBothSpellings)
{
    struct Case {
        const char* endpoint;
        qint64 type;
    };
    // Each type is reached through two endpoints. "policy/list" also returns type 2, but it is a
    // narrower list than "new/info", which the size comparison after the loop checks.
    const Case cases[] = {{"new/guide", 1},  {"new/info", 2},     {"new/comment", 4},
                          {"guide/list", 1}, {"comment/list", 4}, {"policy/list", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endpoint);
        const QString endpoint = QString::fromLatin1(c.endpoint);
        // Page 2 of size 3 differs from the defaults, so a spelling that was ignored would bring
        // back page 1 with ten rows and fail the comparison.
        const Value first = page(endpoint, 2, 3);
        EXPECT_EQ(first["data"], page(endpoint, 2, 3, true)["data"]);
        const QList<Value> rows = allRows(endpoint);
        // "count" is the total over all pages, not the three rows of the page just read, so it
        // must match what walking the pages collects.
        EXPECT_EQ(rows.size(), first["data"]["count"].integerValue());
        EXPECT_GT(rows.size(), 0);
        QSet<qint64> ids;
        for (const Value& row : rows) {
            EXPECT_EQ(row["type"].integerValue(), c.type);
            ids.insert(row["id"].integerValue());
        }
        EXPECT_EQ(ids.size(), rows.size()) << "pages do not overlap";
    }
    EXPECT_LT(allRows(QStringLiteral("policy/list")).size(), allRows(QStringLiteral("new/info")).size());
    // Nonsense paging falls back to the first page; sizes are capped.
    EXPECT_EQ(api(QStringLiteral("new/info"), Value::dictionary({{"currentpage", "abc"}, {"pagesize", "-3"}}))["data"],
              page(QStringLiteral("new/info"), 1, 10)["data"]);
    // The reply states the size it really used, so the cap of 100 can be read there. The next
    // check asks for a page far past the end and expects an empty list, the condition on which
    // allRows() stops.
    EXPECT_EQ(page(QStringLiteral("new/info"), 1, 100000)["data"]["pagesize"].integerValue(), 100);
    EXPECT_EQ(page(QStringLiteral("new/info"), 999999, 10)["data"]["list"].count(), 0);
}

TEST(ContentRoutes, AnArticleIsCountedAndKept)
{
    const Value first = api(QStringLiteral("new/show"), Value::dictionary({{"id", 5}}));
    ASSERT_TRUE(first["result"].boolValue());
    EXPECT_EQ(first["data"]["pictures"].at(0), first["data"]["imgurl"]);
    const Value second = api(QStringLiteral("new/show"), Value::dictionary({{"id", 5}}));
    // Reading an article is what counts it, so the second reply must be exactly one higher. This
    // needs nobody else to read article 5 between the two requests.
    EXPECT_EQ(second["data"]["hits"].integerValue(), first["data"]["hits"].integerValue() + 1);
    // An id that is a number but unknown and an id that is not a number are told apart by their
    // messages.
    expectRefused(api(QStringLiteral("new/show"), Value::dictionary({{"id", 100000}})), "该资讯不存在");
    expectRefused(api(QStringLiteral("new/show"), Value::dictionary({{"id", "x"}})), "缺少资讯编号");

    expectRefused(api(QStringLiteral("new/collect"), Value::dictionary({{"id", 5}})), "请先登录");
    expectRefused(api(QStringLiteral("new/collect"), demo({{"id", 100000}})), "该资讯不存在");
    const Value kept = api(QStringLiteral("new/collect"), demo({{"id", 7}}));
    ASSERT_TRUE(kept["result"].boolValue());
    // Keeping an article twice is a success, not an error; only the message tells that it was
    // already kept. The first request is checked for success alone, so the test also passes when
    // article 7 had been kept earlier.
    const Value again = api(QStringLiteral("new/collect"), demo({{"id", 7}}));
    EXPECT_TRUE(again["result"].boolValue());
    EXPECT_EQ(again["message"].toString(), QStringLiteral("已收藏"));
}

TEST(ContentRoutes, NewsSearchMatchesTextLiterally)
{
    // The three tabs together are the reference for the counts below. They hold types 1, 2 and 4,
    // so the project dynamics of type 3 are not among them.
    const QList<Value> everything = allRows(QStringLiteral("new/info")) + allRows(QStringLiteral("new/guide")) +
        allRows(QStringLiteral("new/comment"));
    auto search = [](const QString& key) {
        return allRows(QStringLiteral("seach"), Value::dictionary({{"searchkey", key}}));
    };

    const QList<Value> reviews = search(QStringLiteral("测评"));
    EXPECT_FALSE(reviews.isEmpty());
    for (const Value& row : reviews) {
        EXPECT_TRUE(row["title"].toString().contains(QStringLiteral("测评")) ||
                    row["summary"].toString().contains(QStringLiteral("测评")));
    }
    // "%" and "_" are text, not patterns.
    qsizetype withPercent = 0;
    for (const Value& row : everything) {
        if (row["title"].toString().contains(u'%') || row["summary"].toString().contains(u'%'))
            ++withPercent;
    }
    const QList<Value> percent = search(QStringLiteral("%"));
    // As a pattern, "%" would match all the news, and rows without the sign would fail here.
    for (const Value& row : percent)
        EXPECT_TRUE(row["title"].toString().contains(u'%') || row["summary"].toString().contains(u'%'));
    // At least as many, not equally many: the search is free to return type 3 news, which the
    // reference lacks.
    EXPECT_GE(percent.size(), withPercent);
    // As a pattern, "_" would match any text with at least one character. An empty result shows
    // that it was looked for as itself.
    EXPECT_TRUE(search(QStringLiteral("_")).isEmpty());

    expectRefused(api(QStringLiteral("seach"), Value::dictionary({{"searchkey", "  "}})), "请输入搜索关键词");
    expectRefused(api(QStringLiteral("seach"), Value::dictionary({{"searchkey", QString(41, u'房')}})),
                  "搜索关键词过长");
}

TEST(ContentRoutes, HotTermsFollowSearches)
{
    const Value three = api(QStringLiteral("search/list"), Value::dictionary({{"number", "3"}}))["data"];
    ASSERT_EQ(three.count(), 3);
    EXPECT_GE(three.at(0)["hits"].integerValue(), three.at(1)["hits"].integerValue());
    EXPECT_GE(three.at(1)["hits"].integerValue(), three.at(2)["hits"].integerValue());
    // A number that cannot be read falls back to ten terms, while a huge one is cut down to 50 at
    // most, as the next request shows.
    EXPECT_EQ(api(QStringLiteral("search/list"), Value::dictionary({{"number", "abc"}}))["data"].count(), 10);
    const qsizetype most = api(QStringLiteral("search/list"), Value::dictionary({{"number", 100000}}))["data"].count();
    EXPECT_GE(most, 9);
    EXPECT_LE(most, 50);

    // Taken from the reply above, so its count before the search is known. One more search may
    // move the term up the list, so it is looked for by keyword below, not by position.
    const Value third = three.at(2);
    const Value counted =
        api(QStringLiteral("search/add"),
            Value::dictionary({{"keyword", third["keyword"]}, {"ip", "192.168.1.8"}, {"equipment", "iPhone"}}));
    ASSERT_TRUE(counted["result"].boolValue());
    bool found = false;
    for (const Value& term :
         api(QStringLiteral("search/list"), Value::dictionary({{"number", 50}}))["data"].elements()) {
        if (term["keyword"] == third["keyword"]) {
            found = true;
            EXPECT_EQ(term["hits"].integerValue(), third["hits"].integerValue() + 1);
        }
    }
    EXPECT_TRUE(found);
    // A term searched often that finds nothing in the city (another city's project) is not
    // offered there.
    QSet<QString> offered;
    // These are the terms offered when no city is named. The loop below takes the terms of the
    // site "my" and searches for each in the same way, without a city.
    for (const Value& term : api(QStringLiteral("search/list"), Value::dictionary({{"number", 50}}))["data"].elements())
        offered << term["keyword"].toString();
    int elsewhere = 0;
    for (const Value& term :
         api(QStringLiteral("search/list"), Value::dictionary({{"number", 50}, {"websitecode", "my"}}))["data"]
             .elements()) {
        const Value here = api(QStringLiteral("subhouse/seach"), Value::dictionary({{"searchkey", term["keyword"]}}));
        if (here["data"]["count"].integerValue() == 0) {
            // Counts the terms that find nothing here. Without the final check that there was at
            // least one, the loop could pass without testing anything.
            ++elsewhere;
            EXPECT_FALSE(offered.contains(term["keyword"].toString())) << term["keyword"].toString().toStdString();
        }
    }
    EXPECT_GT(elsewhere, 0);
    expectRefused(api(QStringLiteral("search/add"), Value::dictionary({{"keyword", " "}})), "搜索关键词不能为空");
    expectRefused(api(QStringLiteral("search/add"), Value::dictionary({{"keyword", QString(41, u'楼')}})),
                  "搜索关键词过长");
}

TEST(ContentRoutes, VersionApplicationsAndAdverts)
{
    const Value ios = api(QStringLiteral("app/version"), Value::dictionary({{"apptype", "2"}}));
    ASSERT_TRUE(ios["result"].boolValue());
    // Versions are compared number by number, so 1.10 is later than 1.9, which a comparison as
    // text would get wrong.
    EXPECT_GT(QVersionNumber::fromString(ios["data"]["version"].toString()), QVersionNumber(1, 0));
    EXPECT_TRUE(ios["data"]["url"].toString().startsWith(QStringLiteral("https://")));
    EXPECT_FALSE(ios["data"]["content"].toString().isEmpty());
    EXPECT_TRUE(api(QStringLiteral("app/version"), Value::dictionary({{"apptype", "1"}}))["result"].boolValue());
    expectRefused(api(QStringLiteral("app/version"), Value::dictionary()), "缺少应用类型");
    expectRefused(api(QStringLiteral("app/version"), Value::dictionary({{"apptype", "9"}})), "未知的应用类型");

    const Value apps = api(QStringLiteral("app/list"), Value::dictionary({{"apptype", "2"}}))["data"];
    ASSERT_GE(apps.count(), 3);
    for (const Value& app : apps.elements()) {
        SCOPED_TRACE(app.toJson().constData());
        for (const char* key : {"name", "size", "version", "url"})
            EXPECT_FALSE(app[key].toString().isEmpty()) << key;
        EXPECT_GT(app["number"].integerValue(), 0);
        // The icon is a whole address on the host the request was sent to.
        const QString icon = app["appico"].toString();
        // Fatal, because the next line cuts the root off by its length to get a path for
        // request(), which makes sense only if the address begins with it.
        ASSERT_TRUE(icon.startsWith(sharedRoot()));
        EXPECT_EQ(request("GET", icon.mid(sharedRoot().size())).status, 200);
    }

    EXPECT_GE(api(QStringLiteral("advert/list"), Value::dictionary({{"adverttype", 1}}))["data"].count(), 3);
    // A type that is a number but has no adverts gives an empty list; one that is not a number is
    // refused.
    EXPECT_EQ(api(QStringLiteral("advert/list"), Value::dictionary({{"adverttype", 99}}))["data"].count(), 0);
    expectRefused(api(QStringLiteral("advert/list"), Value::dictionary({{"adverttype", "banner"}})), "广告类型不正确");
}

TEST(ContentRoutes, FeedbackIsKeptWithItsAccount)
{
    // The time in milliseconds makes each text different from run to run, so the query by content
    // below finds the row just sent and not one left by an earlier test.
    const QString anonymous =
        QStringLiteral("希望增加二手房的房源信息。") + QString::number(ServerTime::nowPrecise(), 'f', 3);
    const QString signedIn =
        QStringLiteral("地图找房的筛选很好用！") + QString::number(ServerTime::nowPrecise(), 'f', 3);
    ASSERT_TRUE(api(QStringLiteral("feedback/add"),
                    Value::dictionary(
                        {{"contactway", "reader@example.org"}, {"content", anonymous}, {"apptype", "2"}}))["result"]
                    .boolValue());
    ASSERT_TRUE(api(QStringLiteral("feedback/add"),
                    demo({{"contactway", "13812345678"},
                          {"content", signedIn},
                          {"apptype", "2"},
                          {"usercode", "10001"}}))["result"]
                    .boolValue());
    // A second, read-only connection to the file the server is using. It sees what was really
    // stored, since the reply only says that the request was accepted.
    SQLite::Database db(sharedDatabasePath().toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement row(db, "SELECT userid, contactway FROM feedback WHERE content = ?");
    row.bind(1, anonymous.toStdString());
    ASSERT_TRUE(row.executeStep());
    // Feedback without an account is stored with NULL, not with 0 or an empty text.
    EXPECT_TRUE(row.getColumn(0).isNull());
    EXPECT_EQ(row.getColumn(1).getString(), "reader@example.org");
    // SQLite refuses to bind a new value to a statement that has been stepped until it is reset.
    row.reset();
    row.bind(1, signedIn.toStdString());
    ASSERT_TRUE(row.executeStep());
    EXPECT_EQ(row.getColumn(0).getInt64(), 10001);

    struct Case {
        Value contact;
        Value content;
        const char* message;
    };
    // Each row breaks one field and leaves the other valid, so the message shows which check
    // refused it. The last text has 501 characters, one over the limit that the message names.
    const Case refused[] = {
        {"", "有问题", "请填写正确的手机号码或邮箱"},
        {"12345", "有问题", "请填写正确的手机号码或邮箱"},
        {"reader@example.org", " ", "请填写反馈内容"},
        {"reader@example.org", QString(501, u'字'), "反馈内容不能超过500字"},
    };
    for (const Case& c : refused) {
        expectRefused(
            api(QStringLiteral("feedback/add"), Value::dictionary({{"contactway", c.contact}, {"content", c.content}})),
            c.message);
    }
}

TEST(ContentRoutes, OffersThatDoNotExistAreRefused)
{
    for (const char* path : {"seckill/show", "grouppurchase/show", "coupon/show"}) {
        // An unknown id and a missing id have different messages, so the two cases stay
        // distinguishable to the client.
        expectRefused(api(QString::fromLatin1(path), Value::dictionary({{"id", 99999999}})), "该优惠不存在");
        expectRefused(api(QString::fromLatin1(path), Value::dictionary()), "缺少优惠编号");
    }
    const Value offers = page(QStringLiteral("favorable/list"), 1, 10);
    ASSERT_TRUE(offers["result"].boolValue());
    EXPECT_GT(offers["data"]["count"].integerValue(), 0);
    EXPECT_TRUE(offers["data"]["list"].isArray());
    // The request without a login gets the login message, so being signed in is required before an
    // offer can be claimed. With a login, the unknown id is what gets refused.
    expectRefused(api(QStringLiteral("favorablelist/add"), Value::dictionary({{"id", 1}})), "请先登录");
    expectRefused(api(QStringLiteral("favorablelist/add"), demo({{"id", 99999999}})), "该优惠不存在");
    expectRefused(api(QStringLiteral("user/websiteshare/share"), demo({{"id", 1}})), "该分享活动不存在");
}

// Every hot term of every city finds that city's projects on the results page.
TEST(ContentRoutes, EachCitysHotTermsFindItsProjects)
{
    const Value sites = api(QStringLiteral("app/website/list"))["data"];
    ASSERT_GT(sites.count(), 2);
    for (const Value& site : sites.elements()) {
        const QString code = site["websitecode"].toString();
        // Up to 50 terms are requested for each city, and the loop then searches for each one
        // within that same city. One project found is enough, which is why a page of five will do.
        const Value terms =
            api(QStringLiteral("search/list"), Value::dictionary({{"number", 50}, {"websitecode", code}}))["data"];
        ASSERT_GE(terms.count(), 3) << code.toStdString();
        for (const Value& term : terms.elements()) {
            const Value found = api(QStringLiteral("subhouse/seach"),
                                    Value::dictionary({{"searchkey", term["keyword"]},
                                                       {"websitecode", code},
                                                       {"htype", "1"},
                                                       {"currentpage", 1},
                                                       {"pagesize", 5}}));
            ASSERT_TRUE(found["result"].boolValue());
            EXPECT_GE(found["data"]["list"].count(), 1)
                << code.toStdString() << " " << term["keyword"].toString().toStdString();
        }
    }
    expectRefused(api(QStringLiteral("search/list"), Value::dictionary({{"websitecode", "zz"}})), "未找到该城市");
}

TEST(ContentRoutes, SameSeedSameContentWhenSeededApart)
{
    // Times are compared as distances from the moment of seeding, because the databases were
    // filled at different moments: an article published an hour before seeding gives -3600 in
    // both. Search terms are compared by keyword alone, since other tests raise their hit counts
    // in the shared database.
    const char* const tables[] = {
        "SELECT n.id, n.type, n.topic, n.title, n.summary, n.content, n.source, n.author, n.imgurl, "
        "n.publishtime - s.seeded_at FROM news n, seed_modules s WHERE s.name = 'news' ORDER BY n.id",
        "SELECT keyword FROM search_terms ORDER BY keyword",
        "SELECT * FROM apps ORDER BY id",
        "SELECT * FROM adverts ORDER BY id",
        "SELECT v.apptype, v.version, v.url, v.notes, v.released_at - s.seeded_at FROM app_versions v, seed_modules s "
        "WHERE s.name = 'content' ORDER BY v.apptype",
    };
    const QString samePath = route::seededApart().samePath;
    const QString otherPath = route::seededApart().otherPath;
    ASSERT_FALSE(samePath.isEmpty());
    for (const char* query : tables) {
        const QStringList rows = dump(sharedDatabasePath(), query);
        // Two empty lists would be equal, so a query that returns nothing has to fail by itself.
        EXPECT_FALSE(rows.isEmpty()) << query;
        EXPECT_EQ(rows, dump(samePath, query)) << query;
    }
    // Only the news are held against the database of another seed; this shows that the equality
    // above comes from the seed and not from fixed texts.
    EXPECT_NE(dump(sharedDatabasePath(), tables[0]), dump(otherPath, tables[0])) << "another seed writes other news";
}

TEST(ContentRoutes, HostileInputIsRefusedNotCrashed)
{
    const char* const paths[] = {"new/show",     "new/collect",       "seach",
                                 "search/add",   "app/version",       "advert/list",
                                 "feedback/add", "favorablelist/add", "seckill/show"};
    // 20000 characters of three UTF-8 bytes each make 60000 bytes, far above the length limits of
    // the text fields.
    const QString huge(20000, u'新');
    // Three sorts of input go to each endpoint: nothing at all, wrong types together with SQL
    // fragments, and oversized values. The long adverttype is made of digits only but does not fit
    // into 64 bits.
    const Value inputs[] = {
        Value::dictionary(),
        Value::dictionary({{"id", "1; DROP TABLE news"},
                           {"keyword", Value::dictionary({{"a", "b"}})},
                           {"searchkey", Value::array({"x"})},
                           {"apptype", "2' OR '1'='1"},
                           {"adverttype", "1.5"},
                           {"contactway", "a@b.cn' --"},
                           {"content", Value::array()}}),
        Value::dictionary({{"id", huge},
                           {"keyword", huge},
                           {"searchkey", huge},
                           {"apptype", huge},
                           {"adverttype", "99999999999999999999999"},
                           {"content", huge}}),
    };
    for (const char* path : paths) {
        for (const Value& params : inputs) {
            // Uses post() instead of api() so that the HTTP status can be seen: a refusal is an
            // ordinary 200 reply with "result" false and a message, not a server error.
            const HttpResult result = post(QString::fromLatin1(path), params);
            EXPECT_EQ(result.status, 200) << path;
            const Value reply = result.json();
            EXPECT_FALSE(reply["result"].boolValue()) << path << " " << params.toJson().left(120).constData();
            EXPECT_FALSE(reply["message"].toString().isEmpty()) << path;
        }
    }
    // One of the ids carried a DROP TABLE statement, so the news are read once more to show that
    // it was not run.
    EXPECT_GE(page(QStringLiteral("new/info"), 1, 10)["data"]["count"].integerValue(), 1) << "the news are all there";
}
