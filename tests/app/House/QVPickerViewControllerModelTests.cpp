// The filter panel's rules without widgets: what a district, circle, price or tag row posts in
// either choice mode, the area tab's title, the keys a list takes from a posted choice, and the
// columns' heights and indicator.
#include "House/QVPickerViewControllerModel.h"

#include <gtest/gtest.h>

using kit::Value;
using PickerModel = QVPickerViewControllerModel;
using Post = PickerModel::Post;

namespace {

Value cityDistricts()
{
    return Value::array({
        Value::dictionary({{"areaid", "11"},
                           {"district_name", "武侯区"},
                           {"street_dict",
                            Value::array({Value::dictionary({{"sid", "1101"}, {"name", "桐梓林"}}),
                                          Value::dictionary({{"sid", 1102}, {"name", "玉林"}})})}}),
        Value::dictionary({{"areaid", 12}, {"district_name", "高新区"}, {"street_dict", Value::null()}}),
    });
}

}  // namespace

TEST(FilterPanelModel, AreaChoicesPostAndTitleTheTab)
{
    PickerModel model;
    model.setChooseType(1);
    EXPECT_FALSE(model.hasDistricts());
    model.setDistricts(cityDistricts());
    ASSERT_TRUE(model.hasDistricts());

    // A district posts nothing yet and opens its circles.
    PickerModel::DistrictChoice district = model.chooseDistrict("0");
    EXPECT_FALSE(district.post);
    EXPECT_FALSE(district.closesStreets);
    ASSERT_TRUE(district.streets);
    EXPECT_EQ(district.streets->count(), 2);

    // "不限" among its circles keeps the district and names it; a circle names itself.
    EXPECT_EQ(model.chooseStreet("不限"), (Post{PickerModel::kAreaChoiceNotification, "不限"}));
    EXPECT_EQ(model.areaTitle(), "武侯区");
    EXPECT_EQ(model.chooseStreet("1101-桐梓林"), (Post{PickerModel::kAreaChoiceNotification, "1101-桐梓林"}));
    EXPECT_EQ(model.areaTitle(), "桐梓林");

    // A district whose circles are missing opens an empty column, never a crash.
    district = model.chooseDistrict("1");
    ASSERT_TRUE(district.streets);
    EXPECT_TRUE(district.streets->isEmpty());
    district = model.chooseDistrict("7");
    ASSERT_TRUE(district.streets) << "an index past the list";
    EXPECT_TRUE(district.streets->isEmpty());

    // "不限" among the districts is the whole city: it posts at once and closes the circles.
    district = model.chooseDistrict("不限");
    EXPECT_EQ(district.post, (Post{PickerModel::kAreaChoiceNotification, "不限"}));
    EXPECT_TRUE(district.closesStreets);
    EXPECT_FALSE(district.streets);
    EXPECT_EQ(model.areaTitle(), "不限");
    model.chooseStreet("不限");
    EXPECT_EQ(model.areaTitle(), "不限") << "no district is chosen any more";

    // A reply that is no list is no district at all.
    model.setDistricts(Value("none"));
    EXPECT_TRUE(model.districts().isArray());
    EXPECT_TRUE(model.districts().isEmpty());
}

TEST(FilterPanelModel, ChoiceModeDecidesWhatIsPosted)
{
    PickerModel lists;
    lists.setChooseType(1);
    PickerModel referral;
    referral.setChooseType(2);
    referral.setRegionColumn(true);
    referral.setDistricts(cityDistricts());

    EXPECT_EQ(lists.choosePrice("6千-7千"), (Post{PickerModel::kPriceChoiceNotification, "6千-7千"}));
    EXPECT_FALSE(referral.choosePrice("6千-7千"));
    EXPECT_EQ(lists.chooseFeature("地铁房"), (Post{PickerModel::kFeatureChoiceNotification, "地铁房"}));
    EXPECT_EQ(referral.chooseFeature("住宅"), (Post{PickerModel::kTypeNotification, "住宅"}));
    EXPECT_EQ(referral.chooseStreet("1101-桐梓林"), (Post{PickerModel::kRegionNotification, "1101-桐梓林"}));

    // The referral's districts are choices in themselves, "不限" too.
    for (const QString& row : {QStringLiteral("0"), QStringLiteral("不限")}) {
        const PickerModel::DistrictChoice choice = referral.chooseDistrict(row);
        EXPECT_EQ(choice.post, (Post{PickerModel::kRegionNotification, row}));
        EXPECT_FALSE(choice.streets);
        EXPECT_FALSE(choice.closesStreets);
    }
}

TEST(FilterPanelModel, RowsHandBackTheCirclesOwnIdAndTheDistrictsId)
{
    struct Case {
        Value circle;
        QString posted;
    };
    const Case cases[] = {
        {Value::dictionary({{"sid", "1101"}, {"areaid", "11"}, {"name", "桐梓林"}}), "1101-桐梓林"},
        {Value::dictionary({{"sid", 1102}, {"areaid", "11"}, {"name", "玉林"}}), "1102-玉林"},
        {Value::dictionary({{"sid", Value::null()}, {"areaid", "11"}, {"name", "玉林"}}), "11-玉林"},
        {Value::dictionary({{"areaid", 12}, {"name", "A-B区"}}), "12-A-B区"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PickerModel::streetChoiceText(c.circle), c.posted) << c.posted.toStdString();

    EXPECT_EQ(PickerModel::regionPid(Value::dictionary({{"areaid", 12}})), Value("12"));
    EXPECT_EQ(PickerModel::regionPid(Value::dictionary({{"areaid", "11"}})), Value("11"));
}

TEST(FilterPanelModel, ListKeysFromPostedChoices)
{
    struct Case {
        QString choice;
        Value district;  // the stored region_pid
        QString anyKey;
        std::optional<QString> panelTitle;
        QString key;
        QString title;
    };
    const Case cases[] = {
        {"1101-桐梓林", Value("11"), "0", "桐梓林", "1101", "桐梓林"},
        // A circle's name may hold a dash: the tab shows the whole name.
        {"1101-A-B区", Value(), "0", "A-B区", "1101", "A-B区"},
        {"不限", Value("11"), "0", "武侯区", "11", "武侯区"},
        {"不限", Value(), "0", "不限", "0", "不限"},
        {"不限", Value::null(), "", std::nullopt, "", "不限"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice.toStdString());
        const PickerModel::AreaFilter filter = PickerModel::areaFilter(c.choice, c.district, c.anyKey, c.panelTitle);
        EXPECT_EQ(filter.key, c.key);
        EXPECT_EQ(filter.title, c.title);
    }
    EXPECT_EQ(PickerModel::featureKey("不限"), "");
    EXPECT_EQ(PickerModel::featureKey("地铁房"), "地铁房");
}

TEST(FilterPanelModel, ColumnsFitTheirRowsTheirCapAndTheRoom)
{
    struct Case {
        PickerModel::Column column;
        qsizetype entries;
        double room;
        double height;
    };
    const Case cases[] = {
        {PickerModel::Column::Area, 3, 500, 176},     {PickerModel::Column::Area, 20, 500, 300},
        {PickerModel::Column::Region, 20, 500, 300},  {PickerModel::Column::Kind, 3, 500, 176},
        {PickerModel::Column::Price, 8, 500, 396},    {PickerModel::Column::Feature, 12, 1000, 572},
        {PickerModel::Column::Feature, 12, 307, 307}, {PickerModel::Column::Area, 0, 500, 44},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(PickerModel::columnHeight(c.column, c.entries, c.room), c.height)
            << c.entries << " " << c.room;

    struct Place {
        PickerModel::Column column;
        int index;
        int count;
    };
    const Place places[] = {
        {PickerModel::Column::Area, 0, 3},   {PickerModel::Column::Price, 1, 3}, {PickerModel::Column::Feature, 2, 3},
        {PickerModel::Column::Region, 0, 2}, {PickerModel::Column::Kind, 1, 2},
    };
    for (const Place& p : places) {
        const PickerModel::TabPlace at = PickerModel::tabPlace(p.column);
        EXPECT_EQ(at.index, p.index);
        EXPECT_EQ(at.count, p.count);
    }
}
