/*
 * Fills cities, districts and business_circles from a table written out here. seed() walks it from
 * city to district to circle, inserting each parent row before its children and numbering each
 * level by its place in the list. Where a district has no circles of its own, districtStem() and
 * genericCircles() supply the material and the context's generator makes the choice. Reordering
 * the table therefore changes the stored sort orders, and can change site numbers and circle ids.
 */
#include "CitySeed.h"

#include "server/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <vector>

namespace quvan::server {

namespace {

// The areaid begins with the first four digits of its city's code, as 510104 does under 510100,
// and is also the front part of the circle ids.
struct DistrictData {
    int areaid;
    const char* name;
    // Position matters: the first name becomes circle 01, so a new name keeps the existing ids
    // intact only when it goes at the end.
    std::vector<const char*> circles;  // empty: generated
};

// pid is the areaid with its last four digits zeroed, so 440100 and 440300 share 440000. sort is
// the initial of the name in pinyin.
struct CityData {
    int areaid;
    int pid;
    const char* name;
    const char* sort;
    const char* code;  // nullptr: no site, the city is listed but not served
    bool hot;
    std::vector<DistrictData> districts;
};

// clang-format off
const std::vector<CityData>& seededCities()
{
    // Built once, on the first call, and then handed out by reference. The cities with a code take
    // their wid from this order: 成都 gets 1 and 绵阳 11, while 德阳 and 乐山 have none.
    static const std::vector<CityData> list = {
        {510100, 510000, "成都", "C", "cd", true,
         {{510104, "锦江区", {"春熙路", "盐市口", "东大街", "牛市口", "三圣乡", "川师"}},
          {510105, "青羊区", {"天府广场", "宽窄巷子", "光华", "草堂", "金沙", "清江路"}},
          {510106, "金牛区", {"火车北站", "营门口", "茶店子", "金府", "沙湾", "九里堤"}},
          {510107, "武侯区", {"红牌楼", "棕北", "玉林", "桐梓林", "高升桥", "双楠", "磨子桥"}},
          {510108, "成华区", {"建设路", "八里庄", "驷马桥", "猛追湾", "东客站", "龙潭寺"}},
          {510112, "龙泉驿区", {"龙泉城区", "大面", "十陵", "西河"}},
          {510113, "青白江区", {"大弯", "城厢"}},
          {510114, "新都区", {"新都城区", "大丰", "三河"}},
          {510115, "温江区", {"光华大道", "温江城区", "海科"}},
          {510116, "双流区", {"航空港", "东升", "华阳", "西航港"}},
          {510117, "郫都区", {"犀浦", "红光", "郫筒", "团结"}}}},
        {110100, 110000, "北京", "B", "bj", true,
         {{110101, "东城区", {"王府井", "东直门", "崇文门", "雍和宫"}},
          {110102, "西城区", {"西单", "金融街", "德胜门", "白纸坊"}},
          {110105, "朝阳区", {"国贸", "三里屯", "望京", "大望路", "亚运村"}},
          {110106, "丰台区", {"丽泽", "方庄", "科技园"}},
          {110107, "石景山区", {"鲁谷", "八角", "古城"}},
          {110108, "海淀区", {"中关村", "五道口", "公主坟", "上地"}},
          {110112, "通州区", {"通州北苑", "梨园", "果园"}},
          {110114, "昌平区", {"回龙观", "天通苑", "昌平城区"}},
          {110115, "大兴区", {"亦庄", "黄村", "旧宫"}}}},
        {310100, 310000, "上海", "S", "sh", true,
         {{310101, "黄浦区", {"人民广场", "外滩", "新天地", "打浦桥"}},
          {310104, "徐汇区", {"徐家汇", "田林", "漕河泾", "龙华"}},
          {310105, "长宁区", {"中山公园", "古北", "天山"}},
          {310106, "静安区", {"静安寺", "南京西路", "大宁"}},
          {310107, "普陀区", {"长寿路", "真如", "长风"}},
          {310109, "虹口区", {"四川北路", "北外滩", "凉城"}},
          {310110, "杨浦区", {"五角场", "控江路", "新江湾城"}},
          {310112, "闵行区", {"莘庄", "七宝", "春申", "虹桥"}},
          {310113, "宝山区", {"大华", "顾村", "淞宝"}},
          {310115, "浦东新区", {"陆家嘴", "张江", "世纪公园", "川沙", "金桥"}}}},
        {440100, 440000, "广州", "G", "gz", true,
         {{440103, "荔湾区", {"上下九", "芳村", "西关"}},
          {440104, "越秀区", {"北京路", "东山口", "环市东"}},
          {440105, "海珠区", {"江南西", "琶洲", "客村"}},
          {440106, "天河区", {"珠江新城", "天河北", "岗顶", "体育中心"}},
          {440111, "白云区", {"白云新城", "同和", "嘉禾"}},
          {440112, "黄埔区", {"科学城", "大沙地"}},
          {440113, "番禺区", {"市桥", "大学城", "华南板块"}},
          {440114, "花都区", {"新华", "狮岭"}}}},
        {440300, 440000, "深圳", "S", "sz", true,
         {{440303, "罗湖区", {"东门", "国贸", "笋岗"}},
          {440304, "福田区", {"华强北", "车公庙", "香蜜湖", "福田中心区"}},
          {440305, "南山区", {"科技园", "后海", "蛇口", "前海"}},
          {440306, "宝安区", {"宝安中心", "西乡", "沙井"}},
          {440307, "龙岗区", {"布吉", "龙岗中心城", "坂田"}},
          {440308, "盐田区", {"沙头角", "盐田港"}},
          {440309, "龙华区", {"龙华中心", "民治", "观澜"}}}},
        {500100, 500000, "重庆", "C", "cq", false,
         {{500103, "渝中区", {"解放碑", "大坪", "菜园坝"}},
          {500105, "江北区", {"观音桥", "江北嘴", "大石坝"}},
          {500106, "沙坪坝区", {"三峡广场", "大学城", "磁器口"}},
          {500107, "九龙坡区", {"杨家坪", "石桥铺", "谢家湾"}},
          {500108, "南岸区", {"南坪", "茶园", "弹子石"}},
          {500109, "北碚区", {}},
          {500112, "渝北区", {"龙头寺", "空港", "礼嘉"}},
          {500113, "巴南区", {"李家沱", "鱼洞"}}}},
        {330100, 330000, "杭州", "H", "hz", false,
         {{330102, "上城区", {}},
          {330105, "拱墅区", {}},
          {330106, "西湖区", {}},
          {330108, "滨江区", {}},
          {330109, "萧山区", {}},
          {330110, "余杭区", {}}}},
        {420100, 420000, "武汉", "W", "wh", false,
         {{420102, "江岸区", {}},
          {420103, "江汉区", {}},
          {420104, "硚口区", {}},
          {420105, "汉阳区", {}},
          {420106, "武昌区", {}},
          {420107, "青山区", {}},
          {420111, "洪山区", {}}}},
        {610100, 610000, "西安", "X", "xa", false,
         {{610102, "新城区", {}},
          {610103, "碑林区", {}},
          {610104, "莲湖区", {}},
          {610111, "灞桥区", {}},
          {610112, "未央区", {}},
          {610113, "雁塔区", {}},
          {610116, "长安区", {}}}},
        {320100, 320000, "南京", "N", "nj", false,
         {{320102, "玄武区", {}},
          {320104, "秦淮区", {}},
          {320105, "建邺区", {}},
          {320106, "鼓楼区", {}},
          {320113, "栖霞区", {}},
          {320114, "雨花台区", {}},
          {320115, "江宁区", {}}}},
        {510700, 510000, "绵阳", "M", "my", false,
         {{510703, "涪城区", {}}, {510704, "游仙区", {}}, {510705, "安州区", {}}}},
        {510600, 510000, "德阳", "D", nullptr, false, {{510603, "旌阳区", {}}, {510604, "罗江区", {}}}},
        {511100, 510000, "乐山", "L", nullptr, false,
         {{511102, "市中区", {}}, {511111, "沙湾区", {}}, {511112, "五通桥区", {}}}},
    };
    return list;
}
// clang-format on

// Names that a district of any Chinese city plausibly has a business circle by.
const QStringList& genericCircles()
{
    // The names are not tied to a district, so the same one can turn up in several; the circle
    // rows still differ by id and areaid.
    static const QStringList names = {
        QStringLiteral("中心广场"), QStringLiteral("时代城"),   QStringLiteral("商业天街"), QStringLiteral("新城汇"),
        QStringLiteral("火车站"),   QStringLiteral("高铁新城"), QStringLiteral("大学城"),   QStringLiteral("体育中心"),
        QStringLiteral("奥体中心"), QStringLiteral("中央公园"), QStringLiteral("会展中心"), QStringLiteral("滨江"),
        QStringLiteral("老城区"),   QStringLiteral("高新园区"), QStringLiteral("步行街"),   QStringLiteral("湖滨"),
    };
    return names;
}

// Cuts the administrative ending so that another word can follow: 西湖区 becomes 西湖. A name with
// neither ending comes back unchanged.
QString districtStem(const QString& district)
{
    QString stem = district;
    // The longer ending is tested first because 新区 also ends in 区; the other way round, 浦东新区 would
    // become 浦东新 instead of 浦东.
    if (stem.endsWith(QStringLiteral("新区")))
        stem.chop(2);
    else if (stem.endsWith(u'区'))
        stem.chop(1);
    return stem;
}

}  // namespace

void CitySeed::seed(SeedContext& context) const
{
    // The three statements are prepared once and reused for each row, so every exec() is followed
    // by reset(): SQLite refuses new bindings on a statement that has run and not been reset.
    SQLite::Statement city(context.db,
                           "INSERT INTO cities (areaid, pid, cityname, citysort, wid, sitename, websitecode, ishot, "
                           "sortorder) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SQLite::Statement district(context.db,
                               "INSERT INTO districts (areaid, cityid, aname, sortorder) VALUES (?, ?, ?, ?)");
    SQLite::Statement circle(context.db,
                             "INSERT INTO business_circles (id, areaid, name, sortorder) VALUES (?, ?, ?, ?)");

    // wid counts the cities with a code and cityOrder counts them all, so the two part at the
    // first city without one.
    int wid = 0;
    int cityOrder = 0;
    for (const CityData& c : seededCities()) {
        city.bind(1, c.areaid);
        city.bind(2, c.pid);
        city.bind(3, c.name);
        city.bind(4, c.sort);
        if (c.code) {
            city.bind(5, ++wid);
            Sql::bind(city, 6, QString::fromUtf8(c.name) + u'站');
            city.bind(7, c.code);
        } else {
            // bind() with just an index sets NULL. This must be explicit because reset() keeps the
            // old bindings: 德阳 would otherwise repeat the 11, 绵阳站 and "my" of the row before it.
            city.bind(5);
            city.bind(6);
            city.bind(7);
        }
        city.bind(8, c.hot ? 1 : 0);
        city.bind(9, ++cityOrder);
        city.exec();
        city.reset();

        // Restarts for each city, so sortorder ranks a district within its own city.
        int districtOrder = 0;
        for (const DistrictData& d : c.districts) {
            district.bind(1, d.areaid);
            // cityid holds the city's areaid, not its wid, which is NULL for an unserved city.
            district.bind(2, c.areaid);
            district.bind(3, d.name);
            district.bind(4, ++districtOrder);
            district.exec();
            district.reset();

            QStringList names;
            for (const char* name : d.circles)
                names << QString::fromUtf8(name);
            // Such a district gets its stem with one of two endings, as in 西湖中心 or 西湖新城, followed
            // by a sample of generic names. The generator is used in this branch alone, so giving
            // a district its own list also shifts the draws for the districts after it.
            if (names.isEmpty()) {
                const QString districtName = QString::fromUtf8(d.name);
                names << districtStem(districtName) +
                        (context.random.chance(50) ? QStringLiteral("中心") : QStringLiteral("新城"));
                names += context.random.sample(genericCircles(), static_cast<int>(context.random.between(1, 3)));
            }
            int circleOrder = 0;
            for (const QString& name : names) {
                ++circleOrder;
                // The order fills the two digits after the district code: the second circle of
                // 510104 is 51010402. That leaves room for 99 circles; a 101st would get 51010501,
                // the first id of 510105.
                circle.bind(1, static_cast<int64_t>(d.areaid) * 100 + circleOrder);
                circle.bind(2, d.areaid);
                Sql::bind(circle, 3, name);
                circle.bind(4, circleOrder);
                circle.exec();
                circle.reset();
            }
        }
    }
}

std::vector<TimeColumn> CitySeed::timeColumns() const
{
    // The rows hold codes, names, flags and orders but no times, so there is no column to list.
    return {};
}

}  // namespace quvan::server
