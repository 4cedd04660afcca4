// The web pages the app's web views show: each answers with its title and the seeded object,
// a bad or unknown id gets a page that says so, what a query carries never reaches the page
// unescaped, and the links are the ones the app's screens act on.
#include "ServerTestSupport.h"

#include "server/ApiRequest.h"
#include "server/routes/HousekeeperRoutes.h"
#include "server/routes/HtmlRoutes.h"
#include "server/routes/PictureRoutes.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDir>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <tuple>

#include <gtest/gtest.h>

using namespace quvan::server;
using namespace servertest;
using kit::Value;

namespace {

QString page(const QString& path, const QString& sessionCode = QString())
{
    Headers headers;
    if (!sessionCode.isEmpty())
        headers.append(qMakePair(QByteArray("Cookie"), "ASP.NET_SessionId=" + sessionCode.toUtf8()));
    const HttpResult result = request("GET", QStringLiteral("app/html/") + path, QByteArray(), headers);
    EXPECT_EQ(result.status, 200) << path.toStdString();
    EXPECT_EQ(result.contentType, "text/html; charset=utf-8") << path.toStdString();
    return QString::fromUtf8(result.body);
}

QString titleOf(const QString& html)
{
    static const QRegularExpression title(QStringLiteral("<title>([^<]*)</title>"));
    return title.match(html).captured(1);
}

QStringList linksOf(const QString& html)
{
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    QStringList links;
    for (const QRegularExpressionMatch& match : href.globalMatch(html))
        links << match.captured(1);
    // The style sheets are not places to go.
    links.removeIf([](const QString& link) { return link.endsWith(u".css"); });
    return links;
}

// The first ids from 1 up to `last` for which the page answers 200.
QList<int> servedIds(const QString& pathWithId, int last)
{
    QList<int> ids;
    for (int id = 1; id <= last; ++id) {
        if (request("GET", QStringLiteral("app/html/") + pathWithId.arg(id)).status == 200)
            ids << id;
    }
    return ids;
}

// The demo user's first sent report: its id and the code its share link carries.
std::pair<QString, QString> demoReport(const QString& root = QString())
{
    const Value list = api(QStringLiteral("housekeeper/findhouse_details"),
                           route::demo({{"currentPage", 1}, {"pageSize", 20}}), QString(), root)["data"]["list"];
    for (const Value& message : list.elements()) {
        if (message["type"].intValue() == 3)
            return {message["reportid"].toString(), message["sharecode"].toString()};
    }
    ADD_FAILURE() << "the demo user has no sent report";
    return {};
}

QString sharedReportPage()
{
    const auto [id, code] = demoReport();
    return QStringLiteral("report-details-share.html?reportid=%1&code=%2&deviceid=ABC-1").arg(id, code);
}
}  // namespace

TEST(HtmlPages, EveryPageAnswersWithItsTitle)
{
    struct Case {
        const char* path;
        const char* title;  // nullptr: the seeded object's own title, whatever it is
    };
    const Case cases[] = {
        {"favour-rule.html", "优惠券使用规则"},
        {"seckll-rule.html", "秒杀活动规则"},
        {"buy-rule.html", "在线认购须知"},
        {"wait-rule.html", "排号规则"},
        {"regist-rule.html", "注册服务协议"},
        {"recommend-rule.html?id=3", "推荐活动规则"},
        {"trains-rule.html", "看房车活动规则"},
        {"abouts.html", "关于Quvan"},
        {"housebus-rules.html", "看房车活动规则"},
        {"news.html?id=900001", nullptr},
        {"sand-map.html?hid=1001&htype=1&ios=1", nullptr},
        {"shares.html?id=1", nullptr},
        {"share.html?id=1", nullptr},
        {"share-rule.html?id=1", "活动规则"},
    };
    for (const Case& c : cases) {
        const QString html = page(QString::fromUtf8(c.path));
        const QString title = titleOf(html);
        if (c.title)
            EXPECT_EQ(title, QString::fromUtf8(c.title)) << c.path;
        else
            EXPECT_GE(title.size(), 4) << c.path;
    }

    // The pages of the objects the housekeeper and red-packet lists hand out.
    EXPECT_EQ(
        titleOf(page(QStringLiteral("report-details.html?reportid=%1&ios=1").arg(demoReport().first), signedIn())),
        u"购房分析报告");
    EXPECT_EQ(titleOf(page(sharedReportPage())), u"帮TA选房：购房分析报告");
    for (const QString& kind : {QStringLiteral("redpackets-details"), QStringLiteral("redpackets-details-house")}) {
        const QList<int> activities =
            servedIds(QStringLiteral("redpackets/") + kind + QStringLiteral(".html?id=%1&ios=1"), 20);
        ASSERT_FALSE(activities.isEmpty()) << kind.toStdString();
        const QString share = QString(kind).replace(QStringLiteral("details"), QStringLiteral("share"));
        const QString title =
            titleOf(page(QStringLiteral("redpackets/%1.html?id=%2&ios=1").arg(kind).arg(activities[0])));
        EXPECT_TRUE(title.contains(u"红包")) << title.toStdString();
        EXPECT_EQ(titleOf(page(QStringLiteral("redpackets/%1.html?id=%2").arg(share).arg(activities[0]))), title);
    }

    // The article is the one the API describes under the same id.
    const Value article = api(QStringLiteral("new/show"), Value::dictionary({{"id", "5"}}))["data"];
    ASSERT_TRUE(article["title"].isString());
    const QString html = page(QStringLiteral("news.html?id=5&ios=1"));
    EXPECT_EQ(titleOf(html), QString::fromUtf8(HtmlRoutes::escape(article["title"].toString())));
    EXPECT_TRUE(html.contains(QString::fromUtf8(HtmlRoutes::escape(article["source"].toString()))));

    // The share pictures the app hands to the share sheet.
    for (const char* picture : {"images/default/banner2-@3x.png", "images/redpackets/redbg.png"}) {
        const HttpResult png = request("GET", QStringLiteral("app/html/") + QString::fromUtf8(picture));
        EXPECT_EQ(png.status, 200) << picture;
        EXPECT_EQ(png.contentType, "image/png") << picture;
        EXPECT_TRUE(png.body.startsWith("\x89PNG")) << picture;
    }
}

TEST(HtmlPages, BadOrUnknownIdsGetAPageSayingSo)
{
    struct Case {
        const char* path;
        int status;
    };
    const Case cases[] = {
        {"news.html", 400},
        {"news.html?id=", 400},
        {"news.html?id=abc", 400},
        {"news.html?id=-1", 400},
        {"news.html?id=0", 400},
        {"news.html?id=1e3", 400},
        {"news.html?id=99999999999999999999", 400},
        {"news.html?id=..%2F..%2Fquvan.db", 400},
        {"news.html?id=99999", 404},
        {"sand-map.html?htype=1&ios=1", 400},
        {"sand-map.html?hid=1&htype=1&ios=1", 404},
        {"report-details.html?reportid=999999&ios=1", 404},
        {"share.html?id=999999", 404},
        {"report-details-share.html?reportid=&code=1&deviceid=2", 400},
        // A house activity asked for as a cash one, and the other way round.
        {"redpackets/redpackets-details.html?id=2&ios=1", 404},
        {"redpackets/redpackets-details-house.html?id=1&ios=1", 404},
        {"redpackets/redpackets-share.html?id=424242", 404},
        {"shares.html?id=424242", 404},
        {"share-rule.html", 400},
    };
    for (const Case& c : cases) {
        const HttpResult result = request("GET", QStringLiteral("app/html/") + QString::fromUtf8(c.path));
        EXPECT_EQ(result.status, c.status) << c.path;
        EXPECT_EQ(result.contentType, "text/html; charset=utf-8") << c.path;
        const QString title = titleOf(QString::fromUtf8(result.body));
        EXPECT_TRUE(title == u"链接有误" || title.endsWith(u"不存在")) << c.path << " " << title.toStdString();
    }
}

TEST(HtmlPages, WhatAQueryCarriesIsEscapedOrRefused)
{
    const QString session = signedIn();
    // A page that carries query values on into itself: a cash packet the demo user can grab.
    QString grabPage;
    for (int id = 1; id <= 20 && grabPage.isEmpty(); ++id) {
        const QString path = QStringLiteral("redpackets/redpackets-details.html?id=%1").arg(id);
        const HttpResult result = request("GET", QStringLiteral("app/html/") + path, QByteArray(),
                                          {qMakePair(QByteArray("Cookie"), "ASP.NET_SessionId=" + session.toUtf8())});
        if (result.body.contains("id=\"grab\""))
            grabPage = path;
    }
    ASSERT_FALSE(grabPage.isEmpty());
    const QString hostile[] = {
        QStringLiteral("\"><script>alert(1)</script>"),
        QStringLiteral("' onmouseover='alert(1)"),
        QStringLiteral("{{title}}<img src=x onerror=alert(1)>"),
        QStringLiteral("../../etc/passwd"),
        QString(20000, u'A'),
    };
    for (const QString& value : hostile) {
        const QString escaped = QString::fromUtf8(QUrl::toPercentEncoding(value));
        const QString html = page(grabPage + QStringLiteral("&attentionid=%1&position=%1&ios=1").arg(escaped), session);
        EXPECT_FALSE(html.contains(u"<script>alert")) << value.left(40).toStdString();
        EXPECT_FALSE(html.contains(u"<img src=x")) << value.left(40).toStdString();
        EXPECT_FALSE(html.contains(u"' onmouseover")) << value.left(40).toStdString();
        EXPECT_LT(html.size(), 12000) << "query values are cut short before they are shown";
        // A value is shown once, escaped, and the marks it brings are not filled in.
        if (value.startsWith(u"{{")) {
            EXPECT_TRUE(html.contains(u"data-attentionid=\"{{title}}&lt;img src=x"));
        }

        for (const QString& path :
             {QStringLiteral("news.html?id=%1&ios=1"), QStringLiteral("sand-map.html?hid=%1&ios=1"),
              QStringLiteral("report-details.html?reportid=%1"), QStringLiteral("shares.html?id=%1")}) {
            const HttpResult refused = request("GET", QStringLiteral("app/html/") + path.arg(escaped));
            EXPECT_EQ(refused.status, 400) << path.toStdString();
            EXPECT_FALSE(refused.body.contains("alert(1)")) << path.toStdString();
        }
    }
    // Picture aliases take picture names only.
    for (const char* path : {"images/thumbnail/upload/house/..%2F..%2Fquvan.db", "images/bmiddle/upload/../quvan.db",
                             "images/thumbnail/upload/house/7.exe", "images/thumbnail/etc/passwd"}) {
        const HttpResult result = request("GET", QStringLiteral("app/html/") + QString::fromUtf8(path));
        EXPECT_EQ(result.status, 404) << path;
        EXPECT_FALSE(result.body.contains("SQLite")) << path;
    }
    // The server goes on serving.
    EXPECT_EQ(request("GET", QStringLiteral("app/html/abouts.html")).status, 200);
}

TEST(HtmlPages, NewsPicturesOpenThePhotoBrowserInTheAppOnly)
{
    const QString inApp = page(QStringLiteral("news.html?id=1&ios=1"));
    EXPECT_TRUE(inApp.contains(u"data-ios=\"1\""));
    // The link's first "#" part holds "iosapp", then the pictures joined by "|", then the tapped one.
    EXPECT_TRUE(inApp.contains(u"'iosapp#' + all.join('|') + '#' + img.src"));
    static const QRegularExpression photo(QStringLiteral("<img class=\"photo\" src=\"(images/thumbnail/[^\"]+)\""));
    QStringList pictures;
    for (const QRegularExpressionMatch& match : photo.globalMatch(inApp))
        pictures << match.captured(1);
    ASSERT_GE(pictures.size(), 1);
    for (const QString& thumbnail : pictures) {
        // The photo browser asks for the "bmiddle" address in place of the "thumbnail" one.
        const HttpResult small = request("GET", QStringLiteral("app/html/") + thumbnail);
        const HttpResult large =
            request("GET",
                    QStringLiteral("app/html/") +
                        QString(thumbnail).replace(QStringLiteral("thumbnail"), QStringLiteral("bmiddle")));
        EXPECT_EQ(small.status, 200) << thumbnail.toStdString();
        EXPECT_EQ(large.status, 200) << thumbnail.toStdString();
        EXPECT_EQ(large.contentType, "image/jpeg");
        EXPECT_GT(large.body.size(), small.body.size()) << thumbnail.toStdString();
    }
    // The dynamic page (no "ios") and a browser get the article without the hook.
    EXPECT_TRUE(page(QStringLiteral("news.html?id=1")).contains(u"data-ios=\"0\""));
}

TEST(HtmlPages, SandMapLinksNameBuildings)
{
    for (const char* path : {"sand-map.html?hid=1001&htype=1&ios=1", "sand-map.html?hid=1001&ios=1&islink=ios&bid=",
                             "sand-map.html?hid=1001&ios=1&id=424242"}) {
        const QStringList links = linksOf(page(QString::fromUtf8(path)));
        ASSERT_FALSE(links.isEmpty()) << path;
        for (const QString& link : links) {
            // Both readers: split at ":", the first part is exactly "testapp" and the second the
            // building id, with no "&" after the first ":".
            const QStringList parts = link.split(u':');
            ASSERT_EQ(parts.size(), 2) << link.toStdString();
            EXPECT_EQ(parts[0], u"testapp");
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+$")).match(parts[1]).hasMatch()) << link.toStdString();
        }
    }
    // The building the caller names is marked, on the plan and in the list.
    const QString first = linksOf(page(QStringLiteral("sand-map.html?hid=1001&ios=1"))).first();
    const QString chosen = page(QStringLiteral("sand-map.html?hid=1001&ios=1&islink=ios&bid=") + first.mid(8));
    EXPECT_EQ(chosen.count(QStringLiteral(" chosen")), 2);
    EXPECT_TRUE(chosen.contains(u"<body class=\"full\">"));
}

TEST(HtmlPages, ReportLinksLeadToProjectsAndTheAdviserInTheAppOnly)
{
    const QString report = demoReport().first;
    ASSERT_FALSE(report.isEmpty());
    const QString session = signedIn();
    const QStringList links =
        linksOf(page(QStringLiteral("report-details.html?reportid=%1&ios=1").arg(report), session));
    int projects = 0;
    int adviser = 0;
    for (const QString& link : links) {
        const QStringList parts = link.split(u':');
        if (parts.last().endsWith(u"iosapp")) {
            ++adviser;
        } else {
            // parameters:<project id>:<project kind>
            ASSERT_EQ(parts.size(), 3) << link.toStdString();
            EXPECT_EQ(parts[0], u"parameters");
            EXPECT_GT(parts[1].toLongLong(), 0);
            EXPECT_EQ(parts[2], u"1");
            ++projects;
        }
    }
    EXPECT_GE(projects, 1);
    EXPECT_EQ(adviser, 1);

    // Friends reading the shared copy have no app to go to.
    for (const QString& path : {sharedReportPage(), QStringLiteral("report-details.html?reportid=%1").arg(report)}) {
        const QString html = page(path, session);
        EXPECT_TRUE(linksOf(html).isEmpty()) << path.toStdString();
        EXPECT_EQ(html.count(QStringLiteral("class=\"project\"")), projects) << path.toStdString();
    }
}

TEST(HtmlPages, ASharedReportOpensOnlyWithItsShareCode)
{
    const auto [id, code] = demoReport();
    ASSERT_FALSE(code.isEmpty());
    // The code is the report's own: no session code, and another report's code opens nothing.
    const QString session = signedIn();
    EXPECT_NE(code, session);
    EXPECT_EQ(titleOf(page(QStringLiteral("report-details-share.html?reportid=%1&code=%2").arg(id, code))),
              u"帮TA选房：购房分析报告");
    for (const QString& wrong : {QString(), session, code.left(code.size() - 1), QStringLiteral("123456")}) {
        const HttpResult result =
            request("GET", QStringLiteral("app/html/report-details-share.html?reportid=%1&code=%2").arg(id, wrong));
        EXPECT_EQ(result.status, 404) << wrong.toStdString();
        EXPECT_TRUE(QString::fromUtf8(result.body).contains(u"报告不存在")) << wrong.toStdString();
    }
}

// A link the buyer handed to friends outlives the server that gave it: its code's key is kept with
// the data, not in the process.
TEST(HtmlPages, ASharedReportLinkStillOpensAfterARestart)
{
    QTemporaryDir folder;
    copySharedData(folder.path());
    QString id;
    QString code;
    {
        ServerProcess server(folder.path());
        ASSERT_TRUE(server.isRunning());
        std::tie(id, code) = demoReport(server.root());
    }
    ASSERT_FALSE(code.isEmpty());
    ServerProcess again(folder.path());
    ASSERT_TRUE(again.isRunning());
    const QString link = QStringLiteral("app/html/report-details-share.html?reportid=%1&code=%2");
    EXPECT_EQ(request("GET", link.arg(id, code), QByteArray(), Headers(), again.root()).status, 200);
    const QString wrong = code.left(code.size() - 1) + (code.endsWith(u'0') ? u'1' : u'0');
    EXPECT_EQ(request("GET", link.arg(id, wrong), QByteArray(), Headers(), again.root()).status, 404);
}

// Report ids are small numbers: a report opens for its buyer's session or with its share code,
// and anyone else hears exactly what an unknown id hears.
TEST(HtmlPages, AReportOpensForItsBuyerOrWithItsCodeAndForNobodyElse)
{
    const auto [id, code] = demoReport();
    ASSERT_FALSE(code.isEmpty());
    const QString buyer = signedIn();
    const QString other = signedIn(QStringLiteral("buyer01"));
    struct Case {
        const char* name;
        QString path;
        QString session;
        bool opens;
    };
    const QString own = QStringLiteral("report-details.html?reportid=%1&ios=1").arg(id);
    const Case cases[] = {
        {"its buyer", own, buyer, true},
        {"its buyer, a code of nothing", own + QStringLiteral("&code=123456"), buyer, true},
        {"its share code", own + QStringLiteral("&code=") + code, QString(), true},
        {"no session", own, QString(), false},
        {"another buyer", own, other, false},
        {"another buyer, a wrong code", own + QStringLiteral("&code=") + code.left(23), other, false},
        {"another buyer's share page with its session", QStringLiteral("report-details-share.html?reportid=") + id,
         buyer, false},
        {"an unknown id", QStringLiteral("report-details.html?reportid=999999&ios=1"), buyer, false},
        {"an unknown id with a code", QStringLiteral("report-details.html?reportid=999999&code=") + code, QString(),
         false},
    };
    QByteArray refusal;
    for (const Case& c : cases) {
        Headers headers;
        if (!c.session.isEmpty())
            headers.append(qMakePair(QByteArray("Cookie"), "ASP.NET_SessionId=" + c.session.toUtf8()));
        const HttpResult result = request("GET", QStringLiteral("app/html/") + c.path, QByteArray(), headers);
        if (c.opens) {
            EXPECT_EQ(result.status, 200) << c.name;
            EXPECT_TRUE(titleOf(QString::fromUtf8(result.body)).contains(u"购房分析报告")) << c.name;
            continue;
        }
        EXPECT_EQ(result.status, 404) << c.name;
        if (refusal.isEmpty())
            refusal = result.body;
        EXPECT_EQ(result.body, refusal) << c.name << ": a refusal tells nothing about the report";
    }
}

// What the buyer wrote shows as written: a bidirectional control or another hidden character is
// written out, as the scanner writes it, and never reorders the page.
TEST(HtmlPages, AReportShowsTheBuyersHiddenCharactersWrittenOut)
{
    const qint64 id = demoReport().first.toLongLong();
    ASSERT_GT(id, 0);
    QTemporaryDir dir;
    copySharedData(dir.path());
    SQLite::Database db(QDir(dir.path()).filePath(QStringLiteral("quvan.db")).toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Statement hide(db,
                           "UPDATE hunt_delegations SET tags = ?, otherneeds = ? WHERE id = (SELECT delegationid FROM "
                           "hunt_messages WHERE id = ?)");
    hide.bind(1, QStringLiteral("近地铁,\u202Egpj.exe学区房,a\u2066b").toStdString());
    hide.bind(2, QStringLiteral("希望\u202E带车位\u200B，不要\u0007顶楼").toStdString());
    hide.bind(3, static_cast<int64_t>(id));
    ASSERT_EQ(hide.exec(), 1);

    const PictureRoutes pictures(dir.path());
    HtmlRoutes routes({HtmlRoutes::builtInFolder()});
    routes.useData(db, pictures);
    const QString path = QStringLiteral("/app/html/report-details-share.html?reportid=%1&code=%2")
                             .arg(id)
                             .arg(HousekeeperRoutes::reportShareCode(db, id));
    const HttpAnswer answer = routes.answer(ApiRequest::make(QStringLiteral("GET"), path, QByteArray()));
    ASSERT_EQ(answer.status, 200);
    const QString html = QString::fromUtf8(answer.body);
    for (const char16_t hidden : {u'\u202E', u'\u2066', u'\u200B', u'\u0007'})
        EXPECT_FALSE(html.contains(QChar(hidden))) << static_cast<int>(hidden);
    for (const char* shown : {"[U+202E]gpj.exe学区房", "a[U+2066]b", "希望[U+202E]带车位[U+200B]，不要[U+0007]顶楼"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(shown))) << shown;
}

TEST(HtmlPages, RedPacketPagesUseTheWordsTheAppWatches)
{
    const QString session = signedIn();
    const QString cashPage =
        QStringLiteral("redpackets/redpackets-details.html?id=%1&attentionid=7&position=yes&ios=1");
    const QString housePage = QStringLiteral("redpackets/redpackets-details-house.html?id=%1&attentionid=7&ios=1");
    const QList<int> cash = servedIds(cashPage, 20);
    const QList<int> house = servedIds(housePage, 20);
    ASSERT_FALSE(cash.isEmpty());
    ASSERT_FALSE(house.isEmpty());

    // Signed out: sign in first (while there is something to grab); the house page also offers
    // a delegation. Signed in with the session cookie the app sets: the grab button, or what the
    // user already has, and my red packets.
    int grabbable = 0;
    int owned = 0;
    for (const int id : cash) {
        const QString out = page(cashPage.arg(id));
        const QString in = page(cashPage.arg(id), session);
        EXPECT_EQ(linksOf(in), QStringList({QStringLiteral("myredpackets")}));
        if (in.contains(u"id=\"grab\"")) {
            ++grabbable;
            EXPECT_EQ(linksOf(out), QStringList({QStringLiteral("applogin")}));
            EXPECT_TRUE(in.contains(u"data-position=\"yes\""));
            EXPECT_TRUE(in.contains(u"'&grab=success'"));
            EXPECT_TRUE(page(cashPage.arg(id) + QStringLiteral("&grab=success"), session).contains(u"抢到啦"));
        } else if (in.contains(u"已抢到")) {
            ++owned;
        }
    }
    EXPECT_GT(grabbable, 0);
    EXPECT_GT(owned, 0);

    // The project of a house red packet: hid:<id>htype:<kind>, split at ":" into "hid", the id
    // followed by "htype", and the kind. The first word the app finds must be the one meant.
    int projects = 0;
    for (const int id : house) {
        const QStringList links = linksOf(page(housePage.arg(id), session));
        EXPECT_TRUE(links.contains(u"findhouse"));
        for (const QString& link : links) {
            if (!link.contains(u"hid"))
                continue;
            const QStringList parts = link.split(u':');
            ASSERT_EQ(parts.size(), 3) << link.toStdString();
            EXPECT_EQ(parts[0], u"hid");
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+htype$")).match(parts[1]).hasMatch())
                << link.toStdString();
            EXPECT_EQ(parts[2], u"1");
            for (const char16_t* earlier : {u"applogin", u"findhouse", u"myredpackets"})
                EXPECT_FALSE(link.contains(QStringView(earlier)));
            ++projects;
        }
    }
    EXPECT_GT(projects, 0);

    // The shared pages lead nowhere in the app.
    EXPECT_TRUE(
        linksOf(page(QStringLiteral("redpackets/redpackets-share.html?id=%1").arg(cash[0]), session)).isEmpty());
    EXPECT_TRUE(
        linksOf(page(QStringLiteral("redpackets/redpackets-share-house.html?id=%1").arg(house[0]), session)).isEmpty());
}

TEST(HtmlPages, PagesWhoseRowsCannotBeReadSaySo)
{
    // A data folder from before a table existed: the page says it cannot show anything, the
    // plain pages are served as ever.
    QTemporaryDir dir;
    SQLite::Database db(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    const PictureRoutes pictures(dir.path());
    HtmlRoutes routes({HtmlRoutes::builtInFolder()});
    routes.useData(db, pictures);
    for (const char* path : {"/app/html/news.html?id=1&ios=1", "/app/html/report-details.html?reportid=3&ios=1",
                             "/app/html/redpackets/redpackets-details.html?id=1&ios=1"}) {
        const HttpAnswer answer =
            routes.answer(ApiRequest::make(QStringLiteral("GET"), QString::fromUtf8(path), QByteArray()));
        EXPECT_EQ(answer.status, 404) << path;
        EXPECT_EQ(titleOf(QString::fromUtf8(answer.body)), u"页面暂不可用") << path;
    }
    EXPECT_EQ(
        routes.answer(ApiRequest::make(QStringLiteral("GET"), QStringLiteral("/app/html/abouts.html"), QByteArray()))
            .status,
        200);
    // A missing picture behind an alias is a plain 404.
    EXPECT_EQ(
        routes
            .answer(ApiRequest::make(QStringLiteral("GET"),
                                     QStringLiteral("/app/html/images/thumbnail/upload/house/7.jpg"), QByteArray()))
            .status,
        404);
}

TEST(HtmlPages, QueryValuesAndIdsAreReadStrictly)
{
    EXPECT_EQ(HtmlRoutes::escape(u"<a href=\"x\">'&'</a>"),
              QByteArray("&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;"));
    EXPECT_EQ(HtmlRoutes::escape(u"成都 1号楼 😀<"), QByteArray("成都 1号楼 😀&lt;"));

    EXPECT_EQ(HtmlRoutes::queryValue(QStringLiteral("id=12&ios=1"), QStringLiteral("ios")), QStringLiteral("1"));
    EXPECT_EQ(HtmlRoutes::queryValue(QStringLiteral("reportid=3&code=a%2Bb%20c"), QStringLiteral("code")),
              QStringLiteral("a+b c"));
    EXPECT_EQ(HtmlRoutes::queryValue(QStringLiteral("id=&x=1"), QStringLiteral("id")), QString());
    EXPECT_EQ(HtmlRoutes::queryValue(QStringLiteral("idx=1"), QStringLiteral("id")), std::nullopt);

    const std::pair<const char*, std::optional<qint64>> ids[] = {
        {"12", 12},
        {" 7 ", 7},
        {"900001", 900001},
        {"0", std::nullopt},
        {"-3", std::nullopt},
        {"", std::nullopt},
        {"3a", std::nullopt},
        {"１２", std::nullopt},
        {"1234567890123456", std::nullopt},
    };
    for (const auto& [text, id] : ids)
        EXPECT_EQ(HtmlRoutes::idValue(QString::fromUtf8(text)), id) << text;
    EXPECT_EQ(HtmlRoutes::idValue(std::nullopt), std::nullopt);
}
