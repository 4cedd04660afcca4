/*
 * Builds a fixed, numbered list of floor plans and answers lookups in it by number, home size or
 * layout. makePlans() runs once, on the first call of FloorPlans::all(), and draws each area from
 * a generator with a constant seed, so every run gives the same list. The lookups hand out
 * pointers into that list, which stay valid because it is not changed after it is built. The room
 * rectangles are kept apart from the plans: FloorPlan::parts() selects them by kind and bedroom
 * count, so plans of one size differ in area but share one drawing.
 */
#include "FloorPlans.h"

#include "ProjectWords.h"
#include "SeedRandom.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quvan::server {

namespace {

// Like the pictures, the plans do not follow the data seed: a plan's number alone decides it.
constexpr std::uint64_t kPlanSeed = 0x9a1e'7b0c'5e2d'4f61ULL;

// One or two bedrooms have one hall, three or more have two. The result has to agree with the 客厅
// and 餐厅 entries in homeParts(), or the title would name halls the drawing lacks.
int halls(int rooms)
{
    return rooms >= 3 ? 2 : 1;
}

// Up to two bedrooms give 1, three give 2, four or more give 3, matching the number of 卫生间 entries
// in homeParts().
int bathrooms(int rooms)
{
    return rooms >= 4 ? 3 : (rooms >= 3 ? 2 : 1);
}

// Rooms in the unit square, by kind: homes of one to five bedrooms, a shop, an office.
const std::vector<FloorPlanRoom>& homeParts(int rooms)
{
    // The index is the bedroom count, so the empty first entry keeps sizes 1 to 5 in place.
    // Rectangles are x, y, width and height, and neighbours share edges: in the one-bedroom home
    // 主卧 starts at 0.1 and is 0.45 high, so 客厅 starts at 0.55. Resizing one room means moving
    // those next to it. Space beside the balcony belongs to no room.
    static const std::vector<std::vector<FloorPlanRoom>> all = {
        {},
        {{QStringLiteral("阳台"), {0.0, 0.0, 0.6, 0.1}},
         {QStringLiteral("主卧"), {0.0, 0.1, 0.6, 0.45}},
         {QStringLiteral("客厅"), {0.0, 0.55, 0.6, 0.45}},
         {QStringLiteral("厨房"), {0.6, 0.1, 0.4, 0.42}},
         {QStringLiteral("卫生间"), {0.6, 0.52, 0.4, 0.48}}},
        {{QStringLiteral("阳台"), {0.0, 0.0, 0.55, 0.1}},
         {QStringLiteral("主卧"), {0.0, 0.1, 0.55, 0.44}},
         {QStringLiteral("次卧"), {0.55, 0.1, 0.45, 0.44}},
         {QStringLiteral("客厅"), {0.0, 0.54, 0.6, 0.46}},
         {QStringLiteral("厨房"), {0.6, 0.54, 0.4, 0.23}},
         {QStringLiteral("卫生间"), {0.6, 0.77, 0.4, 0.23}}},
        {{QStringLiteral("阳台"), {0.36, 0.0, 0.40, 0.09}},
         {QStringLiteral("主卧"), {0.0, 0.09, 0.36, 0.36}},
         {QStringLiteral("卫生间"), {0.0, 0.45, 0.36, 0.17}},
         {QStringLiteral("次卧"), {0.0, 0.62, 0.36, 0.38}},
         {QStringLiteral("客厅"), {0.36, 0.09, 0.40, 0.47}},
         {QStringLiteral("卧室"), {0.76, 0.09, 0.24, 0.47}},
         {QStringLiteral("餐厅"), {0.36, 0.56, 0.29, 0.44}},
         {QStringLiteral("厨房"), {0.65, 0.56, 0.19, 0.44}},
         {QStringLiteral("卫生间"), {0.84, 0.56, 0.16, 0.44}}},
        {{QStringLiteral("阳台"), {0.3, 0.0, 0.45, 0.08}},
         {QStringLiteral("卧室"), {0.0, 0.08, 0.3, 0.42}},
         {QStringLiteral("客厅"), {0.3, 0.08, 0.45, 0.5}},
         {QStringLiteral("主卧"), {0.75, 0.08, 0.25, 0.36}},
         {QStringLiteral("卫生间"), {0.75, 0.44, 0.25, 0.14}},
         {QStringLiteral("卫生间"), {0.0, 0.5, 0.3, 0.16}},
         {QStringLiteral("卧室"), {0.0, 0.66, 0.3, 0.34}},
         {QStringLiteral("餐厅"), {0.3, 0.58, 0.25, 0.42}},
         {QStringLiteral("厨房"), {0.55, 0.58, 0.2, 0.42}},
         {QStringLiteral("卫生间"), {0.75, 0.58, 0.25, 0.18}},
         {QStringLiteral("书房"), {0.75, 0.76, 0.25, 0.24}}},
        {{QStringLiteral("阳台"), {0.25, 0.0, 0.5, 0.07}},
         {QStringLiteral("主卧"), {0.0, 0.07, 0.25, 0.36}},
         {QStringLiteral("卫生间"), {0.0, 0.43, 0.25, 0.14}},
         {QStringLiteral("次卧"), {0.0, 0.57, 0.25, 0.43}},
         {QStringLiteral("客厅"), {0.25, 0.07, 0.5, 0.45}},
         {QStringLiteral("卧室"), {0.75, 0.07, 0.25, 0.33}},
         {QStringLiteral("卧室"), {0.75, 0.4, 0.25, 0.3}},
         {QStringLiteral("餐厅"), {0.25, 0.52, 0.27, 0.48}},
         {QStringLiteral("厨房"), {0.52, 0.52, 0.23, 0.26}},
         {QStringLiteral("卫生间"), {0.52, 0.78, 0.23, 0.22}},
         {QStringLiteral("书房"), {0.75, 0.7, 0.25, 0.15}},
         {QStringLiteral("卫生间"), {0.75, 0.85, 0.25, 0.15}}},
    };
    // A count outside 1 to 5 falls to the nearest size: 0 gives the one-bedroom rooms, 7 the
    // five-bedroom ones.
    return all[static_cast<size_t>(std::clamp(rooms, 1, 5))];
}

const std::vector<FloorPlanRoom>& shopParts()
{
    // The rooms cover the whole square: widths 0.68 and 0.32 add up to 1, as do the heights 0.62
    // and 0.38 on the right.
    static const std::vector<FloorPlanRoom> parts = {{QStringLiteral("营业区"), {0.0, 0.0, 0.68, 1.0}},
                                                     {QStringLiteral("仓储"), {0.68, 0.0, 0.32, 0.62}},
                                                     {QStringLiteral("卫生间"), {0.68, 0.62, 0.32, 0.38}}};
    return parts;
}

const std::vector<FloorPlanRoom>& officeParts()
{
    // The right column stacks 0.42, 0.33 and 0.25, which add up to 1.
    static const std::vector<FloorPlanRoom> parts = {{QStringLiteral("办公区"), {0.0, 0.0, 0.64, 1.0}},
                                                     {QStringLiteral("会议室"), {0.64, 0.0, 0.36, 0.42}},
                                                     {QStringLiteral("经理室"), {0.64, 0.42, 0.36, 0.33}},
                                                     {QStringLiteral("茶水间"), {0.64, 0.75, 0.36, 0.25}}};
    return parts;
}

// The order of the add calls fixes the numbers: homes take 1 to 30, six for each size, and shops
// start at 31. Inserting a kind or changing a count renumbers the plans behind it and changes
// their areas.
std::vector<FloorPlan> makePlans()
{
    std::vector<FloorPlan> plans;
    SeedRandom random = SeedRandom(kPlanSeed).derive(QStringLiteral("housetype"));
    // Each plan of a kind takes its area from its own slice of the kind's range, so the areas
    // of a kind spread over all of it.
    const auto add = [&](int htype, int rooms, const QString& layout, int low, int high, int count) {
        const double slice = static_cast<double>(high - low) / count;
        for (int k = 0; k < count; ++k) {
            // Bounds are in tenths of a m², and `to` stops one tenth short of the next slice. For
            // one bedroom, 38 to 58 in six slices, the first runs from 38.0 to 41.2 and the second
            // starts at 41.3. Slices rise with k, which is what puts the plans of a layout in
            // ascending area.
            const auto from = static_cast<qint64>(std::lround((low + slice * k) * 10));
            const auto to = static_cast<qint64>(std::lround((low + slice * (k + 1)) * 10)) - 1;
            FloorPlan plan;
            // Read before push_back, so the number is the index plus one; numbered() depends on
            // that.
            plan.number = static_cast<int>(plans.size()) + 1;
            plan.htype = htype;
            plan.rooms = rooms;
            plan.layout = layout;
            plan.area = static_cast<double>(random.between(from, to)) / 10.0;
            plans.push_back(plan);
        }
    };
    // m² of a home by bedrooms.
    static const int low[] = {0, 38, 68, 92, 128, 165};
    // The upper bound itself is not reached: two bedrooms end at 91.9 and three begin at 92.0.
    // Index 0 is unused.
    static const int high[] = {0, 58, 92, 128, 165, 240};
    for (int rooms = 1; rooms <= 5; ++rooms)
        add(1, rooms, FloorPlans::homeLayout(rooms), low[rooms], high[rooms], FloorPlans::kPerHomeSize);
    // Two slices of 95 m² for each layout: 30.0 to 124.9 and 125.0 to 219.9.
    for (const QString& layout : ProjectWords::shopLayouts())
        add(2, 0, layout, 30, 220, FloorPlans::kPerCommercialLayout);
    for (const QString& layout : ProjectWords::officeLayouts())
        add(3, 0, layout, 45, 600, FloorPlans::kPerCommercialLayout);
    return plans;
}

}  // namespace

QString FloorPlan::title() const
{
    // QString::number drops a trailing zero, so an area of 92.0 reads 92 and 85.5 stays 85.5.
    return QStringLiteral("%1  %2约%3㎡")
        .arg(layout, htype == 1 ? QStringLiteral("建面") : QStringLiteral("面积"), QString::number(area));
}

const std::vector<FloorPlanRoom>& FloorPlan::parts() const
{
    // Any htype other than 2 and 3 is drawn as a home.
    switch (htype) {
    case 2: return shopParts();
    case 3: return officeParts();
    default: return homeParts(rooms);
    }
}

const std::vector<FloorPlan>& FloorPlans::all()
{
    static const std::vector<FloorPlan> plans = makePlans();
    return plans;
}

const FloorPlan* FloorPlans::numbered(int number)
{
    const std::vector<FloorPlan>& plans = all();
    if (number < 1 || number > static_cast<int>(plans.size()))
        return nullptr;
    // Plan 1 sits at index 0.
    return &plans[static_cast<size_t>(number - 1)];
}

// No sorting is needed, since the list already holds each size in ascending area. A size outside 1
// to 5 gives an empty result.
std::vector<const FloorPlan*> FloorPlans::ofHome(int rooms)
{
    std::vector<const FloorPlan*> found;
    for (const FloorPlan& plan : all()) {
        if (plan.htype == 1 && plan.rooms == rooms)
            found.push_back(&plan);
    }
    return found;
}

// Compares the layout text exactly; an unknown layout gives an empty result. The htype keeps a
// shop and an office apart should they share a layout name.
std::vector<const FloorPlan*> FloorPlans::ofLayout(int htype, const QString& layout)
{
    std::vector<const FloorPlan*> found;
    for (const FloorPlan& plan : all()) {
        if (plan.htype == htype && plan.layout == layout)
            found.push_back(&plan);
    }
    return found;
}

// Three bedrooms give 三室两厅两卫, one gives 一室一厅一卫.
QString FloorPlans::homeLayout(int rooms)
{
    return QStringLiteral("%1室%2厅%3卫")
        .arg(chineseNumber(rooms), chineseNumber(halls(rooms)), chineseNumber(bathrooms(rooms)));
}

QString FloorPlans::chineseNumber(int n)
{
    static const QStringList digits = {QStringLiteral("零"), QStringLiteral("一"), QStringLiteral("两"),
                                       QStringLiteral("三"), QStringLiteral("四"), QStringLiteral("五"),
                                       QStringLiteral("六")};
    // 2 gives 两, while 7 and -1 fall outside the list and come out as "7" and "-1".
    return n >= 0 && n < digits.size() ? digits[n] : QString::number(n);
}

}  // namespace quvan::server
