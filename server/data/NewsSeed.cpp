/*
 * Fills the news table with composed articles for each served city, dated back from the moment of
 * seeding. A city's leading priced projects and its districts are read first, then a fixed plan of
 * article kinds is walked; each entry draws a publishing time and has a short-lived NewsWriter
 * build the text from templates, names and random figures. The cities share one random stream, so
 * adding, removing or moving a draw changes the articles after it. The tables read here must be
 * seeded earlier, and the news table must already exist.
 */
#include "NewsSeed.h"

#include "PictureSeed.h"

#include "server/ServerTime.h"
#include "server/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDateTime>

#include <algorithm>
#include <iterator>
#include <vector>

namespace quvan::server {

namespace {

// The `type` of a news row.
enum NewsKind { Guide = 1, Information = 2, Dynamics = 3, Review = 4 };

// What the seed writes, article by article.
enum class Plan { Dynamics, Guide, Market, Policy, Review };

// A project an article is about: one of the city's leading residential projects.
struct NewsProject {
    QString name;
    QString district;
    QString circle;
    int price;  // yuan per square metre
    QString feature;
    QString photo;  // its main picture: every article about it shows the same one
    int buildings = 1;  // its buildings are named 1 to this number
    int households = 0;  // the homes it has in all: an article counts no more of them
};

// What a city's articles name: its leading projects and its districts.
struct CityNews {
    // Projects may be empty, in which case seed leaves out the kinds of article that name one. The
    // districts come in the city's own sort order.
    qint64 cityid = 0;
    QString name;
    std::vector<NewsProject> projects;
    QStringList districts;
};

// What the articles say a project is, by its place in the city's ranking.
const char* const kFeatures[] = {
    "低密度洋房",       "地铁口精装大平层", "临河景观住宅",   "国际社区改善盘",   "新区刚需盘",   "公园旁品质住宅",
    "成熟生活区小高层", "江景高层",         "山景叠拼别墅",   "大学城旁花园洋房", "双地铁刚需盘", "小户型刚需盘",
    "临空经济区住宅",   "文化板块改善盘",   "商业综合体公寓", "交通枢纽旁住宅",
};
// Tied to the list above, so the query limit can never return more projects than there are
// descriptions: 16 now, and a new entry raises both.
constexpr int kProjectsPerCity = static_cast<int>(std::size(kFeatures));

// The served cities in their order, each with its leading priced residential projects.
std::vector<CityNews> citiesWithNews(SQLite::Database& db)
{
    std::vector<CityNews> cities;
    // A website code is what marks a city as served; cities without one get no news.
    SQLite::Statement served(db,
                             "SELECT areaid, cityname FROM cities WHERE websitecode IS NOT NULL ORDER BY sortorder, "
                             "areaid");
    // A project without a business circle uses its district's name as the circle. Projects without
    // a price are left out, because the articles quote prices around that figure. A missing facts
    // row or household count reads as 0, which homes() takes as unknown.
    SQLite::Statement projects(
        db,
        "SELECT p.name, d.aname, ifnull(b.name, d.aname), p.averageprice_cents, p.imgurl, (SELECT count(*) FROM "
        "buildings x WHERE x.hid = p.hid), (SELECT hnum FROM project_facts f WHERE f.hid = p.hid) FROM projects p JOIN "
        "districts d ON d.areaid = p.areaid LEFT JOIN business_circles b ON "
        "b.id = "
        "p.circleid WHERE p.cityid = ? AND p.htype = 1 AND p.averageprice_cents > 0 ORDER BY "
        "p.ranking LIMIT ?");
    SQLite::Statement districts(db, "SELECT aname FROM districts WHERE cityid = ? ORDER BY sortorder, areaid");
    while (served.executeStep()) {
        CityNews city;
        city.cityid = served.getColumn(0).getInt64();
        city.name = Sql::text(served.getColumn(1));
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so each
        // round begins with a reset.
        projects.reset();
        projects.bind(1, static_cast<int64_t>(city.cityid));
        projects.bind(2, kProjectsPerCity);
        while (projects.executeStep()) {
            // Taken before the push, so it is the project's place in the ranking: the first row
            // gets description 0.
            const auto index = static_cast<size_t>(city.projects.size());
            // A project without building rows counts as having one, which keeps the range 1 to
            // buildings valid when an article draws a building number.
            city.projects.push_back({Sql::text(projects.getColumn(0)), Sql::text(projects.getColumn(1)),
                                     Sql::text(projects.getColumn(2)),
                                     static_cast<int>(Sql::yuan(projects.getColumn(3))),
                                     QString::fromUtf8(kFeatures[index]), Sql::text(projects.getColumn(4)),
                                     std::max(1, projects.getColumn(5).getInt()), projects.getColumn(6).getInt()});
        }
        // Same reuse as for the projects: reset, bind the next city, read to the end.
        districts.reset();
        districts.bind(1, static_cast<int64_t>(city.cityid));
        while (districts.executeStep())
            city.districts << Sql::text(districts.getColumn(0));
        cities.push_back(std::move(city));
    }
    return cities;
}

// Kept as plain UTF-8 literals and turned into QString only when guide() builds an article.
struct GuideText {
    const char* title;
    const char* summary;
    const char* body;
};

// The position in this table matters: it is the index guide() receives and also selects the
// picture. The plan takes its number of guides from the table's size, so an added guide means one
// review fewer per city, because reviews fill the remainder.
const GuideText kGuides[] = {
    {"首次购房必看：从看房到收房的十个步骤",
     "第一次买房流程多、环节杂，本文按时间顺序梳理看房、认筹、签约、贷款到收房的全部步骤。",
     "买房前先算清首付和月供能力，一般月供不宜超过家庭月收入的一半。选定区域后多看几个同板块楼盘，对比价格、户型和交付"
     "标准。认筹和选房时带齐身份证、户口本和婚姻证明，签约前仔细核对合同附件。贷款审批通常需要两到四周，收房时按交付标"
     "准逐项验收。"},
    {"公积金贷款额度怎么算？一文读懂", "公积金贷款额度与缴存余额、缴存时间和还款能力有关，掌握计算方法能提前规划首付。",
     "公积金可贷额度一般取缴存余额的若干倍、个人还款能力和政策上限三者中的最低值。连续足额缴存时间越长，可贷额度越高；"
     "夫妻双方都缴存的，可以合并计算。申请前可以在公积金中心网站上先做试算，避免首付准备不足。"},
    {"买精装房验房时要注意哪些细节", "精装房交付时最容易忽视的是隐蔽工程和收口细节，验房要带好工具、按清单检查。",
     "验房时先看户内墙地面是否平整、有无空鼓开裂，再检查门窗开关是否顺畅、密封条是否完整。卫生间和阳台要做闭水试验，厨"
     "卫的给排水和燃气接口要逐一确认。对照购房合同附件中的装修标准，核对品牌和型号，发现问题当场拍照记录并要求书面整改"
     "。"},
    {"期房和现房怎么选？优缺点一次说清", "期房价格往往更有优势，现房所见即所得，选择时要结合资金安排和入住时间。",
     "期房一般比同区域现房便宜，付款节奏也更灵活，但存在交付延期和实物与宣传不符的风险。现房可以直接看到楼栋间距、采光"
     "和小区环境，入住快，但选择余地小、价格偏高。急于入住或对品质把握不准的家庭，更适合选择现房或准现房。"},
    {"等额本息还是等额本金？教你算清两笔账", "两种还款方式各有侧重：等额本息月供稳定，等额本金总利息更少。",
     "以贷款一百万元、期限三十年为例，等额本金前期月供更高，但随本金减少逐月递减，总利息明显低于等额本息。等额本息每月"
     "还款额相同，便于安排家庭开支。收入稳定且预期上涨的年轻家庭可以选择等额本息，手头宽裕、打算提前还款的则更适合等额"
     "本金。"},
    {"买房签约前，这些合同条款一定要看清",
     "商品房买卖合同是保障权益的关键文件，交付时间、面积误差和违约责任尤其要看清。",
     "签约前重点核对房屋坐落、面积、单价和总价是否与认购书一致。面积误差比在百分之三以内的一般据实结算，超过部分的处理"
     "方式要写明。交付日期、逾期交付的违约金比例、配套设施和装修标准都应写入合同附件，口头承诺一律以书面为准。"},
    {"楼层怎么选不后悔：高中低层的利与弊", "不同楼层在采光、噪音、价格上差别明显，适合自己的楼层才是好楼层。",
     "低楼层出行方便、价格较低，但采光和私密性较弱，家里有老人小孩的可以优先考虑。中间楼层兼顾视野和采光，是多数家庭的"
     "首选。高楼层视野开阔、噪音小，但依赖电梯，停电或检修时出行不便，同时要关注消防登高面的位置。"},
    {"买房定金、订金、诚意金有什么区别", "一字之差，法律效果完全不同，交钱前一定要看清收据上写的是什么。",
     "定金具有担保作用，买方违约无权要回，卖方违约需双倍返还。订金属于预付款，不具备担保性质，一般可以退还。诚意金多用"
     "于认筹阶段，选房前可以要求退回。交付任何款项都要索取写明用途和退还条件的收据。"},
    {"看懂户型图：得房率、公摊面积怎么算", "建筑面积不等于实际使用面积，学会看户型图才能算清每平方米真实的价格。",
     "得房率等于套内面积除以建筑面积，高层住宅一般在百分之七十五到八十之间，洋房可以达到百分之八十五以上。公摊面积包括"
     "电梯厅、楼梯间和设备用房等。看户型图时还要关注开间进深比、动静分区和南北通透，这些都会影响日常居住体验。"},
    {"新房契税、维修基金等费用清单", "除了房款，买新房还要准备契税、维修基金、物业费等费用，提前算清避免手忙脚乱。",
     "首套房面积在九十平方米以下的契税税率为百分之一，九十平方米以上的为百分之一点五。专项维修资金按建筑面积和单价的一"
     "定比例缴纳，办理贷款还会产生抵押登记费。收房时一般需要预交一年的物业费，部分楼盘还会收取车位管理费。"},
    {"如何判断一个楼盘的物业好不好", "物业服务决定了未来几十年的居住品质，看房时不妨多留意这几个细节。",
     "可以先了解物业公司的资质和在管项目，再到其服务的老小区走一走，看看绿化、保洁和门岗管理。售楼处和样板区的服务水平"
     "往往代表物业公司的最高标准。同时留意物业费标准与服务内容是否匹配，合同里有无明确的服务清单。"},
    {"学区房购买前需要确认的五件事", "学区政策每年都可能调整，买学区房前要向教育部门核实，不能只听销售介绍。",
     "首先确认楼盘所在地址对应的划片学校，并以当年教育部门公布的范围为准。其次了解入学对落户年限和实际居住的要求。还要"
     "关注学位是否紧张、是否存在多校划片。最后把开发商关于学校的承诺写进合同，避免纠纷。"},
    {"组合贷款怎么办理？流程与材料清单", "公积金额度不够时，可以用组合贷款补足，办理流程比纯商贷稍复杂。",
     "组合贷款由公积金贷款和商业贷款两部分组成，需要分别审批。准备材料包括身份证、户口本、婚姻证明、收入证明、银行流水"
     "和购房合同等。先由银行受理商贷部分，再提交公积金中心审核，两部分都获批后统一放款，整个周期一般比纯商贷长一到两周"
     "。"},
    {"收房时发现问题怎么办？维权指南", "收房发现质量问题不要慌，保留证据、书面沟通、依法维权是关键。",
     "对墙面开裂、渗水、门窗变形等问题，应当场拍照录像，并在收房单上如实记录。可以先签收钥匙并书面提出整改要求，约定整"
     "改期限。存在严重质量问题的，可以拒绝收房并向住建部门投诉，必要时委托第三方机构检测。"},
    {"看样板间的正确姿势：别被装修效果迷惑", "样板间往往经过精心设计，看房时要学会透过装修看结构。",
     "注意样板间是否拆除了非承重墙、是否使用了缩小尺寸的家具。留意层高、窗户大小和梁柱位置，这些在交付后无法改变。可以"
     "带上卷尺测量主要房间的开间和进深，再对照户型图确认面积。"},
    {"小户型如何挑选：采光、朝向与动线", "面积小更要精挑细选，好的小户型住起来并不局促。",
     "小户型优先选择朝南或东南的户型，保证客厅和主卧的采光。户型方正、没有过多走道的，空间利用率更高。厨房和卫生间最好"
     "有直接采光通风，阳台能兼顾晾晒和储物，后期家具布置也更灵活。"},
};
// clang-format on

const char* const kGuideAuthors[] = {"周雨桐", "陈思远", "刘佳"};
// Shared by market and policy articles, which both go through information().
const char* const kNewsAuthors[] = {"王振宇", "李晓雯", "赵可欣", "孙浩"};
const char* const kReviewAuthors[] = {"张静怡", "黄磊"};

// One finished row before it is bound. The policy flag ends up in the topic column, not in the
// type, and the content starts with the summary, so a reader of the full text needs no separate
// summary.
struct Article {
    int type = Information;
    bool policy = false;
    QString title;
    QString summary;
    QString content;
    QString source;
    QString author;
    QString imgurl;
};

// Returns a string so that a price can share one arg() call with names, an overload that takes
// only strings.
QString money(int yuan)
{
    return QString::number(yuan);
}

// Composes one article at a time. It holds references to the random stream and the city, so both
// must outlive it, and each call moves the shared stream forward.
class NewsWriter {
public:
    // The month is a full date in the month of publication; only lastMonth() looks at it.
    NewsWriter(SeedRandom& random, QDate month, const CityNews& city) : random_(random), month_(month), city_(city) {}

    // Needs a city with at least one project, since the result indexes the list. The seed loop
    // skips dynamics, market and review articles for cities that have none.
    const NewsProject& project() { return city_.projects[random_.below(city_.projects.size())]; }
    // Both ends can come up: number(0, 1) serves as an even choice between two wordings.
    int number(qint64 low, qint64 high) { return static_cast<int>(random_.between(low, high)); }
    // A number of the project's homes, tens drawn from low..high, scaled down to what it has: an
    // article never sells, licenses or hands over more homes than there are.
    int homes(const NewsProject& p, qint64 lowTens, qint64 highTens)
    {
        // With 270 drawn from 6..30 tens and 200 homes, the result is 270 * 200 / 300 = 180. With
        // 64 homes it is 57, rounded down to 50.
        const int drawn = number(lowTens, highTens) * 10;
        // An unknown household count of 0 lets the draw stand as it is.
        if (p.households <= 0 || drawn <= p.households)
            return drawn;
        // The draw is at most highTens * 10, so the scaled number never exceeds the homes there
        // are. Widening to 64 bits before multiplying avoids overflow, and the lower bound of 1
        // covers tiny projects where the division gives 0.
        const int scaled = std::max(1, static_cast<int>(static_cast<qint64>(drawn) * p.households / (highTens * 10)));
        // Under ten, rounding down to tens would give 0, so the exact number is kept.
        return scaled >= 10 ? scaled / 10 * 10 : scaled;
    }
    // A percentage with one decimal.
    QString percent(int lowTenths, int highTenths)
    {
        // Working in whole tenths keeps the draw an integer: 57 becomes "5.7", and 60 becomes
        // "6.0" with its decimal kept.
        return QString::number(static_cast<double>(number(lowTenths, highTenths)) / 10.0, 'f', 1);
    }
    // The month a report covers is the one before publication; an article from January speaks of
    // month 12.
    int lastMonth() const { return month_.addMonths(-1).month(); }

    // Writes news from one project, choosing evenly among six events. Title, summary and content
    // are about the same project, which also signs as the author.
    Article dynamics()
    {
        const NewsProject& p = project();
        Article a;
        a.type = Dynamics;
        a.source = QStringLiteral("项目供稿");
        a.author = p.name + QStringLiteral("营销中心");
        a.imgurl = p.photo;
        const QString name = p.name;
        const QString where = p.district + p.circle;
        // Up to 600 yuan either side of the project's average: 15000 with a draw of -4 gives
        // 14600. It is drawn before the event is chosen, so the stream moves by the same step even
        // for events that quote no price.
        const QString price = money(p.price + number(-6, 6) * 100);
        switch (random_.below(6)) {
        case 0: {
            // Held in a variable because title and summary must name the same building, and it
            // stays within the buildings the project has.
            const int building = number(1, p.buildings);
            a.title = QStringLiteral("%1%2号楼主体结构顺利封顶").arg(name).arg(building);
            // Each arg() call fills the lowest markers still open, so the two strings take %1 and
            // %2 and the number takes %3. The order of the calls must follow the numbering.
            a.summary = QStringLiteral("%1板块的%2迎来工程新节点，%3号楼主体结构日前顺利封顶，项目预计明年上半年交付。")
                            .arg(where, name)
                            .arg(building);
            a.content = a.summary +
                QStringLiteral("\n项目方表示，目前各楼栋施工进度均符合计划，外立面和园林工程将陆续展开。"
                               "\n%1主打%2，在售户型建筑面积约89至143平方米，参考均价%3元/㎡。")
                    .arg(name, p.feature, price);
            break;
        }
        case 1: {
            // Between 60 and 300 homes before scaling, drawn once so that title and summary agree.
            const int units = homes(p, 6, 30);
            a.title = QStringLiteral("%1加推%2套房源，均价约%3元/㎡").arg(name).arg(units).arg(price);
            a.summary = QStringLiteral("%1本周末加推%2套房源，户型涵盖两房至四房，参考均价%3元/㎡。")
                            .arg(name)
                            .arg(units)
                            .arg(price);
            a.content = a.summary +
                QStringLiteral("\n此次加推房源位于项目中心景观区，楼间距较大，采光条件较好。"
                               "\n已登记的客户可按登记顺序选房，未登记的客户可到售楼部咨询剩余房源。");
            break;
        }
        // The number of homes, 120 to 480 before scaling, appears once and so needs no variable.
        case 2:
            a.title = QStringLiteral("%1取得预售许可证，本周末开盘").arg(name);
            a.summary = QStringLiteral("%1日前取得预售许可证，共%2套房源，将于本周末正式开盘。")
                            .arg(name)
                            .arg(homes(p, 12, 48));
            a.content = a.summary +
                QStringLiteral("\n项目位于%1，%2，周边生活配套齐全。"
                               "\n开盘当天实行摇号选房，购房者需提前完成购房资格审核。")
                    .arg(where, p.feature);
            break;
        // Visitor groups, 150 to 600, are not homes and so are not held to the project's household
        // count.
        case 3:
            a.title = QStringLiteral("%1样板间正式开放，现场人气火爆").arg(name);
            a.summary = QStringLiteral("%1三套样板间正式对外开放，开放首日接待看房客户逾%2组。")
                            .arg(name)
                            .arg(number(15, 60) * 10);
            a.content = a.summary +
                QStringLiteral("\n此次开放的样板间包括约98平方米三房、118平方米三房和136平方米四房，"
                               "均为精装交付标准。\n现场还设置了工法展示区，展示墙体、防水和保温等施工工艺。");
            break;
        // The first phase hands over 300 to 900 homes before scaling, the largest range of the
        // three that use homes().
        case 4:
            a.title = QStringLiteral("%1一期交房仪式圆满举行").arg(name);
            a.summary = QStringLiteral("%1一期如期交付，%2余户业主顺利收房。").arg(name).arg(homes(p, 30, 90));
            a.content = a.summary +
                QStringLiteral("\n交房现场设置了验房指引和问题登记台，工程和物业人员全程陪同业主验房。"
                               "\n项目二期正在施工中，预计明年年底交付。");
            break;
        // The discount is written the Chinese way, as the share still paid: 95 means 95 percent of
        // the price. The deposit is in units of ten thousand yuan, so 2 to 5 means 20,000 to
        // 50,000.
        default:
            a.title = QStringLiteral("%1认筹启动，认筹客户可享%2折购房优惠").arg(name).arg(number(95, 99));
            a.summary = QStringLiteral("%1正式启动认筹，认筹金%2万元，开盘时可按认筹顺序优先选房。")
                            .arg(name)
                            .arg(number(2, 5));
            a.content = a.summary +
                QStringLiteral("\n项目参考均价%1元/㎡，首批推出房源以两房和三房为主。"
                               "\n认筹期间售楼部延长开放时间至晚上八点。")
                    .arg(price);
            break;
        }
        return a;
    }

    // The index must lie within kGuides. Only the author is drawn, so each city carries the same
    // guides with the same pictures, possibly signed by someone else.
    Article guide(int index)
    {
        const GuideText& g = kGuides[index];
        Article a;
        a.type = Guide;
        a.title = QString::fromUtf8(g.title);
        a.summary = QString::fromUtf8(g.summary);
        // The table holds only the body, so the summary is put in front here, giving guides the
        // same shape as the other articles.
        a.content = a.summary + u'\n' + QString::fromUtf8(g.body);
        a.source = QStringLiteral("Quvan导购");
        a.author = QString::fromUtf8(kGuideAuthors[random_.below(std::size(kGuideAuthors))]);
        a.imgurl = PictureSeed::articlePath(ArticleTopic::Buying, index);
        return a;
    }

    // Market and policy news share one type; the flag decides the source, the picture topic, the
    // text and later the topic column.
    Article information(bool policy)
    {
        Article a;
        a.type = Information;
        a.policy = policy;
        a.source = policy ? QStringLiteral("Quvan资讯") : QStringLiteral("Quvan楼市研究中心");
        a.author = QString::fromUtf8(kNewsAuthors[random_.below(std::size(kNewsAuthors))]);
        // The picture number is drawn, unlike the guides, whose picture follows from their place
        // in the series.
        a.imgurl = PictureSeed::articlePath(policy ? ArticleTopic::Policy : ArticleTopic::Market, number(0, 999));
        // Both writers fill in title, summary and content of the article passed in and leave the
        // other fields alone.
        if (policy)
            policyNews(a);
        else
            marketNews(a);
        return a;
    }

    // Writes a review of one project under five headings. Walking time, distances, flat size and
    // usable share are draws, while the name, location and description come from the project.
    Article review()
    {
        const NewsProject& p = project();
        const QString name = p.name;
        const QString where = p.district + p.circle;
        Article a;
        a.type = Review;
        a.source = QStringLiteral("Quvan测评");
        a.author = QString::fromUtf8(kReviewAuthors[random_.below(std::size(kReviewAuthors))]);
        a.imgurl = p.photo;
        // Within 500 yuan of the average, a slightly narrower spread than in the project news.
        const QString price = money(p.price + number(-5, 5) * 100);
        static const QStringList angles = {QStringLiteral("值不值得买"), QStringLiteral("实地探盘"),
                                           QStringLiteral("优缺点全解析"), QStringLiteral("适合哪些人")};
        // Passing the strings in one call fills the four markers together, so a percent sign
        // inside a name cannot be taken for a marker.
        a.title = QStringLiteral("测评｜%1：%2%3，%4？").arg(name, where, p.feature, random_.pick(angles));
        a.summary = QStringLiteral("我们实地走访了%1，从区位、交通、配套、户型和价格五个方面为你解读这个%2。")
                        .arg(name, p.feature);
        // The location fills both places marked %1. The four numbers then take %2 to %5 in turn,
        // and the last call fills %6 and %7. The bare percent sign after %5 has no digit behind
        // it, so it stays as text.
        a.content = a.summary +
            QStringLiteral("\n区位：项目位于%1板块，距最近的地铁站步行约%2分钟，早晚高峰进出较为顺畅。"
                           "\n配套：周边%3公里内有两所小学和一所三甲医院，商业以社区商业为主。"
                           "\n户型：主力户型为%4平方米三房，南向面宽较大，得房率约%5%。"
                           "\n价格：参考均价%6元/㎡，与板块内在售竞品相比%7。"
                           "\n总结：适合在%1工作、注重通勤效率的首置和首改家庭。")
                .arg(where)
                .arg(number(5, 15))
                .arg(number(1, 3))
                .arg(number(89, 128))
                .arg(number(76, 86))
                .arg(price, number(0, 1) ? QStringLiteral("略有优势") : QStringLiteral("基本持平"));
        return a;
    }

private:
    // Needs a project even for citywide reports, because the district and sometimes the project
    // name come from it. The market figures are draws from fixed ranges, not sums over the seeded
    // projects.
    void marketNews(Article& a)
    {
        const NewsProject& p = project();
        const QString& district = p.district;
        const QString& cityName = city_.name;
        switch (random_.below(5)) {
        case 0: {
            // One draw decides the direction for both texts, so a title reporting a rise never
            // meets a summary reporting a fall.
            const bool up = random_.chance(60);
            // The change runs from 1.2 to 18.6 percent, and the final percent sign is literal, as
            // no digit follows it.
            a.title = QStringLiteral("%1月%2新房成交%3套，环比%4%5%")
                          .arg(lastMonth())
                          .arg(cityName)
                          .arg(number(90, 160) * 100)
                          .arg(up ? QStringLiteral("上涨") : QStringLiteral("下降"), percent(12, 186));
            a.summary = QStringLiteral("据Quvan楼市研究中心统计，%1月%2商品住宅成交量%3，成交均价约%4元/㎡。")
                            .arg(lastMonth())
                            .arg(cityName, up ? QStringLiteral("稳中有升") : QStringLiteral("小幅回落"))
                            .arg(number(120, 150) * 100);
            // The project's district is listed first and these two after it, so the three leading
            // districts differ whenever the city has enough of them.
            const QStringList others = otherDistricts(district);
            a.content = a.summary +
                QStringLiteral("\n从区域来看，%1、%2和%3成交量位居前三，改善型产品占比继续提高。"
                               "\n业内人士认为，随着新一批项目入市，下月供应量将有所增加，购房者可选择的房源更多。")
                    .arg(district, others.value(0), others.value(1));
            break;
        }
        // New supply is 300 to 900 homes, and the share sold runs from 52.0 to 93.0 percent.
        case 1:
            a.title = QStringLiteral("%1%2板块本周新增供应%3套，去化率达%4%")
                          .arg(district, p.circle)
                          .arg(number(3, 9) * 100)
                          .arg(percent(520, 930));
            a.summary =
                QStringLiteral("本周%1%2板块共有三个项目推新，以改善型三房和四房为主。").arg(district, p.circle);
            a.content = a.summary +
                QStringLiteral("\n其中%1推出的房源去化最快，开盘当天即售出八成以上。"
                               "\n板块内二手房挂牌价格保持稳定，新房与二手房价差仍在每平方米两千元左右。")
                    .arg(p.name);
            break;
        case 2: {
            // Gives 6000 to 14000 yuan in steps of 100.
            const int floorPrice = number(60, 140) * 100;
            a.title = QStringLiteral("%1一宗住宅用地成功出让，楼面价%2元/㎡").arg(district).arg(floorPrice);
            a.summary = QStringLiteral("%1%2附近一宗约%3亩住宅用地日前成功出让，经%4轮竞价后成交。")
                            .arg(district, p.circle)
                            .arg(number(40, 120))
                            .arg(number(10, 60));
            a.content = a.summary +
                QStringLiteral("\n该地块容积率不超过2.5，要求配建幼儿园和社区综合体，"
                               "竞得方须按不低于一定比例建设全装修住房。"
                               "\n业内人士分析，这一成交价将对周边在售新房价格形成支撑。");
            break;
        }
        // The average price lands between 10000 and 13000 yuan and the number of sales between
        // 15000 and 22000.
        case 3:
            a.title = QStringLiteral("%1月%2二手房成交均价%3元/㎡")
                          .arg(lastMonth())
                          .arg(cityName)
                          .arg(number(100, 130) * 100);
            a.summary = QStringLiteral("%1月%2二手住宅成交约%3套，中心城区成交占比超过六成。")
                            .arg(lastMonth())
                            .arg(cityName)
                            .arg(number(150, 220) * 100);
            a.content = a.summary +
                QStringLiteral("\n从成交结构看，总价两百万元以内的房源最受欢迎，占比接近七成。"
                               "\n不少购房者在新房和二手房之间比较后，选择了配套成熟的次新房。");
            break;
        default: {
            // Drawn once, since title and summary both name the line.
            const int line = number(6, 30);
            a.title = QStringLiteral("地铁%1号线延伸段开工，沿线楼盘受关注").arg(line);
            a.summary = QStringLiteral("地铁%1号线延伸段日前正式开工，预计三年后通车，将经过%2等板块。")
                            .arg(line)
                            .arg(district);
            a.content = a.summary +
                QStringLiteral("\n受此消息影响，沿线%1等在售楼盘的到访量明显增加。"
                               "\n专家提醒，规划中的轨道交通存在调整可能，购房者应理性看待地铁概念。")
                    .arg(p.name);
            break;
        }
        }
    }

    // Uses nothing but the city's name, never a project, which is why policy news can also be
    // written for a city whose project list is empty. A template added here has to keep to that.
    void policyNews(Article& a)
    {
        switch (random_.below(6)) {
        case 0: {
            // The ceiling is a multiple of ten between 60 and 100, in units of ten thousand yuan.
            const int amount = number(6, 10) * 10;
            a.title = QStringLiteral("%1住房公积金贷款首套最高额度调整为%2万元").arg(city_.name).arg(amount);
            a.summary =
                QStringLiteral("%1住房公积金管理中心发布通知，缴存职工家庭首套住房公积金贷款最高额度调整为%2万元。")
                    .arg(city_.name)
                    .arg(amount);
            a.content = a.summary +
                QStringLiteral("\n新政策自发布之日起实施，已受理尚未审批的申请按新标准执行。"
                               "\n缴存职工可以通过公积金中心网站或手机客户端查询个人可贷额度。");
            break;
        }
        // The title quotes a monthly saving of 150 to 450 yuan; the summary speaks of hundreds in
        // general, so it needs no shared number.
        case 1:
            a.title = QStringLiteral("首套房商业贷款利率下调，月供平均减少约%1元").arg(number(15, 45) * 10);
            a.summary =
                QStringLiteral("多家银行下调首套房商业贷款利率，以贷款一百万元、期限三十年计算，月供减少数百元。");
            a.content = a.summary +
                QStringLiteral("\n存量房贷将在下一个利率调整日按新的报价利率重新定价。"
                               "\n银行人士提醒，购房者申请贷款前应保持良好的个人征信记录。");
            break;
        case 2:
            a.title = QStringLiteral("%1发布人才购房新政：符合条件者可优先选房").arg(city_.name);
            a.summary = QStringLiteral("符合条件的人才家庭在购买新建商品住房时，可在摇号中享受优先选房资格。");
            a.content = a.summary +
                QStringLiteral("\n人才身份需经人社部门认定，每户家庭限享受一次优先选房资格。"
                               "\n优先选房房源比例原则上不超过项目当批次房源的百分之二十。");
            break;
        case 3: {
            // Gives 50, 60 or 70 percent, the same in title and summary.
            const int share = number(5, 7) * 10;
            a.title = QStringLiteral("摇号新规：刚需家庭登记购房比例不低于%1%").arg(share);
            a.summary = QStringLiteral("新建商品住房摇号规则调整，刚需家庭的房源比例不低于%1%。").arg(share);
            a.content = a.summary +
                QStringLiteral("\n无房家庭在摇号中将被优先安排，已拥有住房的家庭参加普通摇号。"
                               "\n购房登记和资格审核均可在网上完成，购房者无需到现场排队。");
            break;
        }
        // This text and the one below have no drawn figures or names, so repeats are word for word
        // the same.
        case 4:
            a.title = QStringLiteral("二手房交易税费减免政策延续至年底");
            a.summary = QStringLiteral("个人销售住房增值税和个人所得税的相关减免政策将延续执行至今年年底。");
            a.content = a.summary +
                QStringLiteral("\n满两年的普通住宅免征增值税，家庭唯一且满五年的住房免征个人所得税。"
                               "\n业内人士预计，政策延续将进一步活跃二手房市场，带动置换需求。");
            break;
        default:
            a.title = QStringLiteral("商品房预售资金监管办法修订，保障购房者权益");
            a.summary = QStringLiteral("修订后的办法明确了预售资金的监管额度和拨付节点，防止资金被挪用。");
            a.content = a.summary +
                QStringLiteral("\n购房款须全部存入监管账户，开发企业按工程进度申请使用。"
                               "\n购房者可通过住建部门网站查询项目监管账户信息，付款前务必核对收款账户。");
            break;
        }
    }

    // Two districts of the city other than `district`, in the city's order.
    QStringList otherDistricts(const QString& district) const
    {
        // In a city with 锦江区, 青羊区 and 武侯区, asking for others than 青羊区 gives 锦江区 and 武侯区.
        QStringList others;
        for (const QString& name : city_.districts) {
            if (name != district && others.size() < 2)
                others << name;
        }
        // Filled up with a general name for the central districts, so the caller finds two entries
        // even in a city with a single district.
        while (others.size() < 2)
            others << QStringLiteral("中心城区");
        return others;
    }

    SeedRandom& random_;
    QDate month_;
    const CityNews& city_;
};

}  // namespace

void NewsSeed::seed(SeedContext& context) const
{
    constexpr qint64 day = 24 * 3600;
    // Kinds in the proportions the operator publishes them; the guides are a fixed series.
    std::vector<Plan> plan;
    // Appends a kind count times; the plan is thus grouped by kind, and the random publishing
    // times are what mix the kinds by date.
    const auto add = [&plan](Plan kind, int count) { plan.insert(plan.end(), static_cast<size_t>(count), kind); };
    add(Plan::Dynamics, 22);
    add(Plan::Guide, static_cast<int>(std::size(kGuides)));
    add(Plan::Market, 14);
    add(Plan::Policy, 8);
    // Reviews fill what is left up to kArticles. The entries before them come to 22 + 16 + 14 + 8
    // = 60, so kArticles must not be lower: a negative count would turn into a huge size_t.
    add(Plan::Review, kArticles - static_cast<int>(plan.size()));

    // One prepared insert serves all the rows; the binding order below follows this column list.
    SQLite::Statement insert(context.db,
                             "INSERT INTO news (id, cityid, type, topic, title, summary, content, source, author, "
                             "imgurl, publishtime, hits) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Runs on across the cities, so ids do not start again with each one, and a skipped article
    // uses up no id.
    int id = 1;
    // Every served city has news of its own, one city after the other from one stream.
    for (const CityNews& city : citiesWithNews(context.db)) {
        // Starts again for each city, so each one gets the complete series, once and in table
        // order.
        int guideIndex = 0;
        // The plan is the same for each city. A skipped entry draws nothing from the stream.
        for (const Plan kind : plan) {
            // A city without priced projects has only the articles that name none.
            if (city.projects.empty() && kind != Plan::Guide && kind != Plan::Policy)
                continue;
            // Times are relative to the moment of seeding, so that a folder seeded later with
            // the same seed holds the same news at the same ages.
            const qint64 at =
                context.epoch - context.random.between(0, kDays - 1) * day - context.random.between(20 * 60, 12 * 3600);
            // The offset is added first and the result read as UTC, which gives the calendar date
            // in Beijing. At 20:00 UTC on 31 August it is already 1 September there, so the
            // article reports on August and not on July.
            const QDate month = QDateTime::fromSecsSinceEpoch(at + ServerTime::kBeijingOffsetSeconds, Qt::UTC).date();
            // Made anew for each article because the month follows from that article's own time.
            NewsWriter writer(context.random, month, city);
            Article a;
            switch (kind) {
            case Plan::Dynamics: a = writer.dynamics(); break;
            // The plan holds as many guide entries as the table has guides, so the index never
            // runs past its end.
            case Plan::Guide: a = writer.guide(guideIndex++); break;
            case Plan::Market: a = writer.information(false); break;
            case Plan::Policy: a = writer.information(true); break;
            case Plan::Review: a = writer.review(); break;
            }
            // Counts the parameters as they are bound, so a new column has to be inserted at the
            // same place here and in the SQL.
            int i = 1;
            insert.bind(i++, id++);
            insert.bind(i++, static_cast<int64_t>(city.cityid));
            insert.bind(i++, a.type);
            // The topic is set for policy news and null otherwise. The null is bound explicitly
            // because a reset would keep the value of the previous row.
            a.policy ? insert.bind(i++, "policy") : insert.bind(i++);
            Sql::bind(insert, i++, a.title);
            Sql::bind(insert, i++, a.summary);
            Sql::bind(insert, i++, a.content);
            Sql::bind(insert, i++, a.source);
            Sql::bind(insert, i++, a.author);
            Sql::bind(insert, i++, a.imgurl);
            insert.bind(i++, static_cast<int64_t>(at));
            // Drawn after the text, from the same stream, so it too depends on how many draws the
            // article made.
            insert.bind(i++, static_cast<int64_t>(context.random.between(120, 20000)));
            insert.exec();
            // Makes the statement ready for the next article; without it the next bind would fail.
            insert.reset();
        }
    }
}

// Reports publishtime in seconds, the unit in which seed() computes and binds it.
std::vector<TimeColumn> NewsSeed::timeColumns() const
{
    // Named in words, the month an article reports on ("9月...成交") stays as seeded.
    return {
        {"news", "publishtime", TimeForm::Seconds},
    };
}

}  // namespace quvan::server
