/*
 * Fills app_versions, apps, adverts and search_terms: the first three from the constant arrays
 * below, the last from project rows already in the database. seed() handles them in that order,
 * with one prepared insert per table that is bound, run and reset for each row. Release times
 * count back from context.epoch. Download and hit counts are drawn from context.random, so adding
 * a row or moving a block changes the numbers drawn after it. Where a city has no projects yet,
 * the last block finds no names for it.
 */
#include "ContentSeed.h"

#include "PictureSeed.h"

#include "server/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <vector>

namespace quvan::server {

namespace {

struct Version {
    int apptype;
    const char* version;
    const char* url;
    const char* size;
    // Counted back from context.epoch, so a larger number is an older release.
    int daysAgo;
};

const Version kVersions[] = {
    {1, "1.2.1", "https://www.quvan.example/download/quvan-1.2.1.apk", "18.4M", 9},
    {2, ContentSeed::kIosVersion, "https://www.quvan.example/download/ios", "32.6M", 12},
};

// One text of four lines, stored with the versions of both platforms.
const char* const kWhatIsNew = "1. 新增楼市资讯“每日看点”，按天浏览最新楼市动态\n"
                               "2. 地图找房支持按区域和价格筛选\n"
                               "3. 新增安全密码找回，可通过手机或邮箱验证\n"
                               "4. 修复部分机型上传头像失败的问题";

struct App {
    const char* name;
    const char* size;
    const char* version;
    const char* slug;
};

// The position in this array decides both the icon and the sort order: the third entry gets
// picture 9003 and sortorder 2. Appending keeps the icons of the others; inserting shifts those
// behind it.
const App kApps[] = {
    {"Quvan二手房", "21.3M", "2.3.0", "esf"},     {"Quvan租房", "16.8M", "1.8.2", "zufang"},
    {"Quvan家装", "25.1M", "1.5.0", "jiazhuang"}, {"Quvan经纪人", "19.7M", "3.0.1", "agent"},
    {"Quvan楼市通", "12.4M", "1.1.4", "loushi"},
};

struct Advert {
    int type;
    const char* title;
    const char* url;
};

const Advert kAdverts[] = {
    {1, "金秋购房节 首付分期 轻松安家", "app/html/news.html?id=1"},
    {1, "看房直通车 每周六免费接送", "app/html/news.html?id=2"},
    {1, "首套房贷利率下调 月供更轻松", "app/html/news.html?id=3"},
    {1, "新盘抢先看 认筹享额外优惠", "app/html/news.html?id=4"},
    {2, "Quvan 买新房 上Quvan", ""},
    {3, "精选学区房 开学前入住", "app/html/news.html?id=5"},
    {3, "地铁口刚需小户型 总价80万起", "app/html/news.html?id=6"},
};

}  // namespace

void ContentSeed::seed(SeedContext& context) const
{
    SQLite::Statement version(context.db,
                              "INSERT INTO app_versions (apptype, version, url, notes, size, released_at, forced) "
                              "VALUES (?, ?, ?, ?, ?, ?, 0)");
    for (const Version& v : kVersions) {
        version.bind(1, v.apptype);
        version.bind(2, v.version);
        version.bind(3, v.url);
        version.bind(4, kWhatIsNew);
        version.bind(5, v.size);
        version.bind(6, static_cast<int64_t>(context.epoch - v.daysAgo * kDay));
        version.exec();
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so every
        // row ends this way.
        version.reset();
    }

    SQLite::Statement app(context.db,
                          "INSERT INTO apps (apptype, name, icon, size, version, downloads, url, sortorder) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (int apptype : {1, 2}) {
        // Restarts for each platform, so an app keeps its icon and position under both apptypes,
        // while its download count is drawn anew.
        int order = 0;
        for (const App& a : kApps) {
            app.bind(1, apptype);
            app.bind(2, a.name);
            // Square pictures stand in for the icons.
            Sql::bind(app, 3, PictureSeed::pathFor(PictureKind::Avatar, 9001 + order));
            app.bind(4, a.size);
            app.bind(5, a.version);
            app.bind(6, static_cast<int64_t>(context.random.between(2000, 500000)));
            // The slug comes first, then the platform: "esf" gives esf/android for apptype 1 and
            // esf/ios for apptype 2.
            Sql::bind(app, 7,
                      QStringLiteral("https://www.quvan.example/download/%1/%2")
                          .arg(QString::fromLatin1(a.slug),
                               apptype == 2 ? QStringLiteral("ios") : QStringLiteral("android")));
            app.bind(8, order++);
            app.exec();
            app.reset();
        }
    }

    SQLite::Statement advert(context.db,
                             "INSERT INTO adverts (adverttype, title, imgurl, url, sortorder) VALUES (?, ?, ?, ?, ?)");
    // Runs on across the advert types: the type 2 advert gets sortorder 4 and picture 404, the two
    // of type 3 get 5 and 6.
    int order = 0;
    for (const Advert& a : kAdverts) {
        advert.bind(1, a.type);
        advert.bind(2, a.title);
        Sql::bind(advert, 3, PictureSeed::pathFor(PictureKind::Banner, 400 + order));
        advert.bind(4, a.url);
        advert.bind(5, order++);
        advert.exec();
        advert.reset();
    }

    // What people search in each served city: the names of its leading projects, more often
    // than its busiest districts and business circles. All of them are names the project search
    // finds, so a hot term never leads to an empty result.
    struct Term {
        // Takes the city id as its first parameter and the row limit as its second, and returns
        // the name in column 0.
        const char* query;
        int perCity;
        int lowHits;
        int highHits;
    };
    const Term kTerms[] = {
        {"SELECT p.name FROM projects p WHERE p.cityid = ? AND p.htype = 1 ORDER BY p.ranking LIMIT ?", 5, 300, 3000},
        {"SELECT d.aname FROM projects p JOIN districts d ON d.areaid = p.areaid WHERE p.cityid = ? AND p.htype = 1 "
         "GROUP BY d.areaid ORDER BY count(*) DESC, d.sortorder LIMIT ?",
         2, 120, 1200},
        {"SELECT b.name FROM projects p JOIN business_circles b ON b.id = p.circleid WHERE p.cityid = ? AND "
         "p.htype = 1 GROUP BY b.id ORDER BY count(*) DESC, b.sortorder LIMIT ?",
         2, 80, 900},
    };
    SQLite::Statement cities(context.db, "SELECT areaid FROM cities WHERE websitecode IS NOT NULL ORDER BY sortorder");
    std::vector<qint64> served;
    while (cities.executeStep())
        served.push_back(cities.getColumn(0).getInt64());
    // A name two cities share (a district, say) is one term.
    SQLite::Statement term(context.db, "INSERT OR IGNORE INTO search_terms (keyword, hits) VALUES (?, ?)");
    for (const qint64 city : served) {
        for (const Term& t : kTerms) {
            // Prepared inside the loop because each Term brings its own SQL. The limits of 5, 2
            // and 2 allow a city at most nine names.
            SQLite::Statement names(context.db, t.query);
            names.bind(1, static_cast<int64_t>(city));
            names.bind(2, t.perCity);
            while (names.executeStep()) {
                term.bind(1, names.getColumn(0).getString());
                // The draw happens even if the insert is then ignored as a duplicate; a name keeps
                // the hits it was first stored with.
                term.bind(2, static_cast<int64_t>(context.random.between(t.lowHits, t.highHits)));
                term.exec();
                term.reset();
            }
        }
    }
}

// Only the app_versions insert in seed() writes a time; the other three carry none.
std::vector<TimeColumn> ContentSeed::timeColumns() const
{
    return {
        {"app_versions", "released_at", TimeForm::Seconds},
    };
}

}  // namespace quvan::server
