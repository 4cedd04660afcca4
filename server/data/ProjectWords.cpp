/*
 * Supplies the Chinese phrases from which seeded names, addresses, surroundings, news and people
 * are put together. Most functions hand out a fixed list that is built on the first call and then
 * shared by reference for the rest of the run, so callers choose from it and cannot alter it.
 * Those that depend on the city look up a site code in a table and return a fresh list. The
 * functions taking a SeedRandom turn draws into finished texts, and they advance the caller's
 * generator, so the number and order of their draws are part of the result. Adding, removing or
 * reordering entries can therefore change what a given seed produces.
 */
#include "ProjectWords.h"

#include <QHash>

#include <algorithm>

namespace quvan::server {

namespace {

// Decodes the literals as UTF-8 explicitly, so the source must be stored and compiled as UTF-8. It
// builds a new list on each call, which is why the fixed lists keep its result in a static.
QStringList words(std::initializer_list<const char*> utf8)
{
    QStringList list;
    for (const char* w : utf8)
        list << QString::fromUtf8(w);
    return list;
}

}  // namespace

// No entry is the beginning of another, so brandOf() can match at most one. A longer brand that
// starts with an existing one would have to stand before it.
const QStringList& ProjectWords::brands()
{
    static const QStringList list =
        words({"锦川", "嘉禾", "泰和", "鼎元", "华宸", "天樾", "瑞景", "安澜", "恒景", "合悦",
               "清岚", "德昇", "云栖", "和府", "西蜀", "蓉辉", "启航", "润庭", "青禾", "临江"});
    return list;
}

const QStringList& ProjectWords::residentialBodies()
{
    static const QStringList list =
        words({"城市花园", "翡翠城", "天府公馆", "锦绣里", "滨江国际", "未来城",   "观澜府",   "云境",
               "御府",     "雅苑",   "悦府",     "春风里", "东湖湾",   "西岸",     "南山境",   "香颂",
               "玖珑湾",   "瑞府",   "星河湾",   "阳光城", "水岸名邸", "兰园",     "公园大道", "九里晴川",
               "金沙府",   "望江台", "云锦天章", "麓湖",   "熙园",     "紫宸",     "和鸣",     "青城山居",
               "江山樾",   "半岛",   "映月湖",   "听澜",   "璟园",     "锦城华府", "天鹅湖",   "枫丹"});
    return list;
}

const QStringList& ProjectWords::shopBodies()
{
    static const QStringList list =
        words({"中央广场", "商业街", "天街", "购物中心", "汇", "里", "荟", "风情街", "生活广场", "邻里中心"});
    return list;
}

const QStringList& ProjectWords::officeBodies()
{
    static const QStringList list =
        words({"国际中心", "大厦", "金融中心", "商务中心", "总部港", "环球中心", "财富中心", "创意园", "中心写字楼"});
    return list;
}

// Takes the first entry of brands() that the name starts with. A brand further inside the name
// does not count.
QString ProjectWords::brandOf(const QString& projectName)
{
    for (const QString& brand : brands()) {
        if (projectName.startsWith(brand))
            return brand;
    }
    return QString();
}

const QStringList& ProjectWords::streetStems()
{
    static const QStringList list =
        words({"人民", "建设", "天府", "锦华", "光华", "滨河", "科华", "创业", "迎宾", "长江",
               "学府", "东风", "和平", "新华", "解放", "中山", "文化", "振兴", "青年", "望江"});
    return list;
}

const QStringList& ProjectWords::streetSuffixes()
{
    static const QStringList list = words({"路", "大道", "街", "北路", "南路", "东路", "西路"});
    return list;
}

// The middle, last and extension numbers are drawn in separate statements, which fixes their order
// and so keeps the text the same for a seed. Draws of 812, 3456 and 7890 give "400-812-3456转7890".
QString ProjectWords::salesPhone(const QString& siteCode, SeedRandom& random)
{
    // The keys are the same site codes as in kCityWords. A newly served city needs a row in both
    // tables, or it gets the values of 成都 from whichever lacks it.
    static const QHash<QString, QString> areaCodes = {
        {QStringLiteral("cd"), QStringLiteral("028")},  {QStringLiteral("bj"), QStringLiteral("010")},
        {QStringLiteral("sh"), QStringLiteral("021")},  {QStringLiteral("gz"), QStringLiteral("020")},
        {QStringLiteral("sz"), QStringLiteral("0755")}, {QStringLiteral("cq"), QStringLiteral("023")},
        {QStringLiteral("hz"), QStringLiteral("0571")}, {QStringLiteral("wh"), QStringLiteral("027")},
        {QStringLiteral("xa"), QStringLiteral("029")},  {QStringLiteral("nj"), QStringLiteral("025")},
        {QStringLiteral("my"), QStringLiteral("0816")},
    };
    if (random.chance(30)) {
        const qint64 middle = random.between(800, 899);
        const qint64 last = random.between(1000, 9999);
        const qint64 extension = random.between(1000, 9999);
        return QStringLiteral("400-%1-%2转%3").arg(middle).arg(last).arg(extension);
    }
    const qint64 number = random.between(80000000, 89999999);
    // The lower bound of the draw keeps the number at eight digits without padding. An unknown
    // site code falls back to "028", in line with cityWords(), which falls back to the "cd" row.
    return areaCodes.value(siteCode, QStringLiteral("028")) + u'-' + QString::number(number);
}

const QStringList& ProjectWords::propertyCompanies()
{
    static const QStringList list =
        words({"嘉宝物业服务有限公司", "第一太平戴维斯物业管理有限公司", "长城物业集团有限公司",
               "彩生活物业服务有限公司", "仲量联行物业管理有限公司", "中航物业管理有限公司"});
    return list;
}

const QStringList& ProjectWords::offers()
{
    static const QStringList list = words({"购房享9.8折", "首付分期，零利息", "认筹5万抵10万", "老带新送一年物业费",
                                           "买房送车位使用权", "团购再减1万元"});
    return list;
}

// meritsFor() searches this list in order for a replacement and repeats the two-bathroom entry
// word for word, so a change to that entry must be made there too.
const QStringList& ProjectWords::layoutMerits()
{
    static const QStringList list =
        words({"南北通透", "动静分区", "客厅连接景观阳台", "主卧带独立衣帽间", "双卫干湿分离", "厨房U型操作台",
               "方正实用，得房率高", "全明设计，采光充足"});
    return list;
}

// Works on its own copy of the drawn merits and swaps in place, so their number and order stay as
// they were. For "两室一厅一卫" with 双卫干湿分离 and 南北通透 drawn, 南北通透 is passed over as already present and
// 动静分区 takes the first position. Layouts without "一卫", such as those of shops and offices, get
// their merits back unchanged.
QStringList ProjectWords::meritsFor(const QString& layout, QStringList drawn)
{
    const QString twoBathrooms = QStringLiteral("双卫干湿分离");
    if (!layout.contains(QStringLiteral("一卫")) || !drawn.contains(twoBathrooms))
        return drawn;
    for (const QString& other : layoutMerits()) {
        // Skipping merits already drawn keeps the replacement from appearing twice in the text.
        if (other != twoBathrooms && !drawn.contains(other)) {
            drawn.replace(drawn.indexOf(twoBathrooms), other);
            break;
        }
    }
    return drawn;
}

const QStringList& ProjectWords::shopLayouts()
{
    static const QStringList list = words({"一层临街", "一拖二", "两层通铺", "下沉式商铺", "转角铺"});
    return list;
}

const QStringList& ProjectWords::officeLayouts()
{
    static const QStringList list = words({"开间", "套间", "半层", "整层", "双面采光办公"});
    return list;
}

const QStringList& ProjectWords::commercialMerits()
{
    static const QStringList list =
        words({"层高5.4米可做夹层", "面宽大，展示面好", "人流量大", "可分割灵活使用", "近地铁出入口", "高区视野开阔"});
    return list;
}

const QStringList& ProjectWords::projectMerits()
{
    static const QStringList list = words({"周边配套成熟，生活便利", "紧邻城市公园，环境优美", "轨道交通直达，出行便捷",
                                           "名校环伺，教育资源丰富", "低密度社区，居住舒适", "板块价值持续提升"});
    return list;
}

const QStringList& ProjectWords::decorations()
{
    static const QStringList list = words({"毛坯", "精装修", "简装修"});
    return list;
}

const QStringList& ProjectWords::shopTrades()
{
    static const QStringList list = words({"餐饮", "零售", "休闲娱乐", "教育培训", "生活服务", "金融网点"});
    return list;
}

const QStringList& ProjectWords::shopTypes()
{
    static const QStringList list = words({"临街商铺", "社区底商", "购物中心商铺", "商业街商铺"});
    return list;
}

const QStringList& ProjectWords::officeTypes()
{
    static const QStringList list = words({"纯写字楼", "甲级写字楼", "商务公寓"});
    return list;
}

const QStringList& ProjectWords::officeLevels()
{
    static const QStringList list = words({"甲级", "5A甲级", "乙级"});
    return list;
}

const QStringList& ProjectWords::amenities()
{
    static const QStringList list = words(
        {"幼儿园", "社区商业", "健身会所", "游泳池", "地下车库", "中央景观", "儿童游乐区", "会议中心", "商务餐厅"});
    return list;
}

// Unlike the hospitals, banks and supermarkets, these names mention no city, so one list serves
// them all.
const QStringList& ProjectWords::schools()
{
    static const QStringList list = words({"实验小学", "第二中学", "外国语学校", "师范附属小学", "第七中学分校"});
    return list;
}

namespace {

// What is particular to a served city: its best-known hospitals, its own bank and its own
// supermarket chains.
struct CityWords {
    // Compared exactly, including case, and as Latin-1, so codes must be plain ASCII.
    const char* siteCode;
    // hospitals() reads both slots unconditionally, so a row has to fill both. The same holds for
    // the supermarkets below.
    const char* hospitals[2];
    const char* bank;
    const char* supermarkets[2];
};

// clang-format off
const CityWords kCityWords[] = {
    {"cd", {"华西医院分院", "四川省人民医院"}, "成都银行", {"红旗连锁", "伊藤洋华堂"}},
    {"bj", {"协和医院分院", "北京大学人民医院"}, "北京银行", {"物美超市", "超市发"}},
    {"sh", {"瑞金医院分院", "华山医院"}, "上海银行", {"联华超市", "世纪联华"}},
    {"gz", {"中山大学附属第一医院", "广东省人民医院"}, "广州银行", {"百佳超市", "华润万家"}},
    {"sz", {"北京大学深圳医院", "香港大学深圳医院"}, "平安银行", {"天虹超市", "华润万家"}},
    {"cq", {"重庆医科大学附属第一医院", "西南医院"}, "重庆银行", {"重百超市", "新世纪超市"}},
    {"hz", {"浙大一院分院", "浙江省人民医院"}, "杭州银行", {"世纪联华", "物美超市"}},
    {"wh", {"同济医院分院", "湖北省人民医院"}, "汉口银行", {"中百仓储", "武商量贩"}},
    {"xa", {"西京医院", "陕西省人民医院"}, "西安银行", {"人人乐超市", "华润万家"}},
    {"nj", {"鼓楼医院", "江苏省人民医院"}, "南京银行", {"苏果超市", "金鹰超市"}},
    {"my", {"绵阳市中心医院", "四〇四医院"}, "绵阳市商业银行", {"红旗连锁", "好又多"}},
};
// clang-format on

// The words of the site code's city (the first city's for a code no city has).
const CityWords& cityWords(const QString& siteCode)
{
    for (const CityWords& city : kCityWords) {
        if (siteCode == QLatin1String(city.siteCode))
            return city;
    }
    // The fallback goes by position, so the "cd" row must stay first to agree with the default
    // area code in salesPhone().
    return kCityWords[0];
}

}  // namespace

// The suffixes already begin with "市", so the city name is passed without it: "成都" gives
// "成都市第一人民医院". The last two entries come from the site code instead, so both arguments must mean
// the same city.
QStringList ProjectWords::hospitals(const QString& siteCode, const QString& cityName)
{
    const CityWords& city = cityWords(siteCode);
    return {cityName + QStringLiteral("市第一人民医院"), cityName + QStringLiteral("市中医医院"),
            cityName + QStringLiteral("市妇幼保健院"), QString::fromUtf8(city.hospitals[0]),
            QString::fromUtf8(city.hospitals[1])};
}

QStringList ProjectWords::banks(const QString& siteCode)
{
    // Not static, because the city's own bank is appended next. A shared list would grow with each
    // call and mix the cities.
    QStringList list = words({"中国银行", "工商银行", "建设银行", "招商银行", "农业银行"});
    list << QString::fromUtf8(cityWords(siteCode).bank);
    return list;
}

QStringList ProjectWords::supermarkets(const QString& siteCode)
{
    const CityWords& city = cityWords(siteCode);
    QStringList list = words({"家乐福", "沃尔玛", "永辉超市", "盒马鲜生"});
    list << QString::fromUtf8(city.supermarkets[0]) << QString::fromUtf8(city.supermarkets[1]);
    return list;
}

// An entry belongs with the one at the same index in dynamicContents(), and homesCounted() and
// kProgressDynamic refer to these positions as well. Reordering one means changing all of them.
const QStringList& ProjectWords::dynamicTitles()
{
    static const QStringList list =
        words({"%1%2号楼主体封顶", "%1样板间正式开放", "%1取得预售许可证", "%1加推%2号楼房源", "%1开盘当日热销",
               "%1园林景观示范区亮相", "%1工程进度播报", "%1周末暖场活动"});
    return list;
}

// %2 can differ in meaning from the title of the same index: at index 3 the title's is a building
// number and this text's a count of homes, so the two are filled with separate values.
const QStringList& ProjectWords::dynamicContents()
{
    static const QStringList list = words({
        "%1施工进展顺利，近日主体结构顺利封顶，项目预计按期交付。",
        "%1精装样板间已正式对外开放，欢迎到售楼部参观品鉴。",
        "%1近日取得预售许可证，本次获批房源共%2套。",
        "%1本周加推新房源%2套，户型面积多样，欢迎来电咨询。",
        "%1开盘当日到访客户众多，共成交%2套。",
        "%1园林景观示范区建成开放，呈现未来社区的生活场景。",
        "%1各楼栋施工有序推进，现场安全文明施工。",
        "%1本周末举办亲子手工活动，到访即送精美礼品，名额%2个。",
    });
    return list;
}

// Having a %2 is not enough to count homes. Index 0 puts a building number in its title and index
// 7 a number of places in its text, so both fall to None with the kinds that have no number.
ProjectWords::HomesCounted ProjectWords::homesCounted(qsizetype kind)
{
    switch (kind) {
    case 2: return HomesCounted::Licensed;  // "本次获批房源共%2套"
    case 3: return HomesCounted::AddedToBuilding;  // "%2号楼" in the title, "加推新房源%2套"
    case 4: return HomesCounted::Sold;  // "共成交%2套"
    default: return HomesCounted::None;
    }
}

// Scaling instead of capping at `left` keeps the counts varied when few homes remain. With 90
// left, a draw of 200 gives 200 * 90 / 300 = 60 and a draw of 300 gives 90, so a draw of up to 300
// never exceeds what is left.
int ProjectWords::dynamicCount(qint64 drawn, int left)
{
    if (drawn <= left)
        return static_cast<int>(drawn);
    // Multiplying first matters, as drawn / 300 alone would be 0 for nearly all draws. The lower
    // bound of 1 covers small products: a draw of 20 with 10 left gives 200 / 300 = 0, stated as
    // 1. That is why `left` must be at least 1.
    return std::max(1, static_cast<int>(drawn * left / 300));
}

const QStringList& ProjectWords::comments()
{
    static const QStringList list = words({
        "户型设计很合理，南北通透，采光很好。",
        "价格有点高，希望开盘有优惠。",
        "交通方便，离地铁站步行几分钟。",
        "周边配套还不够完善，期待后期发展。",
        "开发商口碑不错，物业服务也好。",
        "样板间看过了，精装标准挺高的。",
        "小区绿化做得好，适合带孩子住。",
        "学区不错，准备入手一套三居。",
        "楼间距有点小，低楼层采光一般。",
        "置业顾问很专业，讲解很耐心。",
    });
    return list;
}

const QStringList& ProjectWords::devices()
{
    static const QStringList list = words({"iPhone 6", "iPhone 6 Plus", "iPhone 5s", "iPhone 5c", "iPhone 5"});
    return list;
}

// Tries three forms in turn: a numbered 网友, a nickname, then a name with the surname.
ProjectWords::Commenter ProjectWords::commenter(const QString& cityName, QChar surname, SeedRandom& random)
{
    // A name without a surname comes without a picture: the avatar's disc shows a surname.
    if (random.chance(40))
        return {QStringLiteral("网友%1").arg(random.between(1000, 9999)), false};
    // Reached only when the first chance failed, so the 30 applies to the remaining commenters,
    // not to all of them.
    if (random.chance(30)) {
        const QStringList nicknames = {QStringLiteral("看房达人"),       QStringLiteral("购房小白"),
                                       QStringLiteral("刚需一族"),       cityName + QStringLiteral("置业"),
                                       QStringLiteral("理性买房"),       cityName + QStringLiteral("居民"),
                                       QStringLiteral("安家") + cityName};
        return {random.pick(nicknames), false};
    }
    // Each pattern contains %1, so the surname the avatar shows is sure to appear in the name.
    const QStringList named = {cityName + QStringLiteral("小%1"), QStringLiteral("%1先生"), QStringLiteral("%1女士"),
                               QStringLiteral("老%1"), QStringLiteral("%1同学")};
    return {random.pick(named).arg(surname), true};
}

const QStringList& ProjectWords::busFeatures()
{
    static const QStringList list =
        words({"免费专车接送，专业顾问全程讲解", "一天看遍热门新盘，午餐免费", "专车直达售楼部，现场专享优惠"});
    return list;
}

const QStringList& ProjectWords::busOffers()
{
    static const QStringList list = words({"看房团专享9.8折", "到场即送购物卡", "认筹额外优惠5000元"});
    return list;
}

QString ProjectWords::personName(SeedRandom& random)
{
    static const QStringList surnames = words({"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴"});
    static const QStringList given = words({"伟", "芳", "娜", "敏", "静", "磊", "洋", "勇", "艳", "杰", "涛", "明"});
    // Drawn in its own statement because C++ leaves open which operand of + is evaluated first.
    // Within one expression the given name could be drawn before the surname, and the same seed
    // could yield other names.
    const QString surname = random.pick(surnames);
    return surname + random.pick(given);
}

// Three digits of prefix and eight drawn ones make the eleven digits of a mainland mobile number.
QString ProjectWords::mobile(SeedRandom& random)
{
    static const QStringList prefixes = words({"138", "139", "186", "158", "189", "137"});
    const QString prefix = random.pick(prefixes);
    // Pads with zeros to eight digits, so a draw of 42 becomes 00000042 and the length stays
    // constant.
    return prefix + QStringLiteral("%1").arg(random.between(0, 99999999), 8, 10, QLatin1Char('0'));
}

}  // namespace quvan::server
