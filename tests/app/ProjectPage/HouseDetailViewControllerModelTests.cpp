// The project page's rules without its widgets: what a detail reply leaves, the point read once,
// the favourite mark, the summary and compare entry it hands on, and what the taps send.
#include "House/ProjectPage/HouseDetailViewControllerModel.h"

#include "AppShell/Shell/AppConfig.h"

#include <gtest/gtest.h>

using kit::Value;
using PageModel = HouseDetailViewControllerModel;

namespace {

// Each call builds a fresh value, so a test can set or remove keys without disturbing another. The
// types are mixed on purpose: `hid` is text here but a number in `equalhouse`, and the pictures
// and unit types are spread over two groups each, so that joining the groups can be checked.
Value projectDetail()
{
    return Value::dictionary({
        {"hid", "1001"},
        {"title", "锦城湖岸"},
        {"areaname", "高新区"},
        {"averageprive", 12800.5},
        {"phone", "028 8666 8888转2"},
        {"address", "天府大道 1 号"},
        {"coordinate", "104.06, 30.54"},
        {"iscollect", true},
        {"grade", Value::dictionary({{"avg", 4}})},
        {"comment", Value::array({Value::dictionary({{"content", "好"}})})},
        {"picture",
         Value::array({Value::dictionary({{"imgurl", Value::array({"/a.jpg", "/b.jpg"})}}),
                       Value::dictionary({{"imgurl", Value::array({"/c.jpg"})}})})},
        {"housetype",
         Value::array({Value::dictionary({{"data", Value::array({Value::dictionary({{"aid", 7}})})}}),
                       Value::dictionary({{"data", Value::array({Value::dictionary({{"aid", 8}})})}})})},
        {"equalhouse", Value::array({Value::dictionary({{"hid", 1002}})})},
        {"lineuser", Value::array({Value::dictionary({{"username", "gw01"}})})},
        {"stnew", Value::dictionary({{"id", 55}})},
        {"rownumber", Value::dictionary({{"rtype", 2}})},
    });
}

}  // namespace

TEST(ProjectPageModel, ADetailReplacesThePageKeepingTheExpansionAndThePointIsReadOnce)
{
    PageModel model;
    model.setHid("1001");
    model.setHtype(1);
    EXPECT_TRUE(model.sections().residential()) << "the kind counts before the first reply";
    EXPECT_TRUE(model.buildingDic().isNothing()) << "no summary before the project has loaded";
    EXPECT_TRUE(model.compareEntry().isNothing());

    // The expansion is set before the first detail, so both replies in this test have to carry it
    // over.
    model.setExpanded(true);
    model.detailArrived(projectDetail());
    EXPECT_TRUE(model.sections().isShowExpandle);
    EXPECT_TRUE(model.isCollect());
    EXPECT_EQ(model.comments().count(), 1);
    EXPECT_TRUE(model.grade().isDictionary());
    // The groups are flattened in their order: two pictures from the first, then one from the
    // second.
    EXPECT_EQ(model.pictures(), (QStringList{"/a.jpg", "/b.jpg", "/c.jpg"}));
    ASSERT_TRUE(model.coordinate().has_value());
    // The text gives the longitude first, "104.06, 30.54", so its second number is the latitude.
    EXPECT_DOUBLE_EQ(model.coordinate()->latitude, 30.54);
    EXPECT_DOUBLE_EQ(model.coordinate()->longitude, 104.06);

    model.favouriteChanged(false);
    EXPECT_FALSE(model.isCollect());

    // A later detail: grade and comments of another type show as none, the point stays the first's.
    Value later = projectDetail();
    // A text where a dictionary belongs must not reach the rating row, which reads keys from it.
    later.set("grade", "4");
    later.set("comment", Value::null());
    // "0,0" is no point by pointOf. If the second detail were read for its coordinate, the point
    // would be gone and the check below would fail.
    later.set("coordinate", "0,0");
    later.set("iscollect", false);
    model.detailArrived(later);
    EXPECT_TRUE(model.grade().isNothing());
    EXPECT_TRUE(model.comments().isNothing());
    EXPECT_FALSE(model.isCollect());
    EXPECT_TRUE(model.coordinate().has_value());
    EXPECT_TRUE(model.sections().isShowExpandle);
}

TEST(ProjectPageModel, OnlyAPointOnTheMapIsOne)
{
    // Longitude comes first, so 181 is beyond its range. Latitude 86 is refused although it is
    // below 90. The texts "nan" and "inf" can be parsed as numbers, so a successful parse alone
    // does not make a point.
    const struct {
        const char* text;
        bool point;
    } cases[] = {
        {"104.06,30.54", true}, {" 104.06 , 30.54 ", true}, {"0,0", false},    {"104.06", false},    {"181,30", false},
        {"104,86", false},      {"nan,30", false},          {"inf,30", false}, {"东经,北纬", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(PageModel::pointOf(c.text).has_value(), c.point) << c.text;
}

TEST(ProjectPageModel, TheTapsSendWhatTheDetailSays)
{
    PageModel model;
    model.setHid("1001");
    model.setHtype(1);
    model.detailArrived(projectDetail());

    // Index 0 is `aid` 7 in the first group and index 1 is `aid` 8 in the second. Index 2 is past
    // the end and gives an absent value, as a negative one does.
    EXPECT_EQ(model.unitTypeAt(1)["aid"].intValue(), 8) << "the tiles run across the groups";
    EXPECT_TRUE(model.unitTypeAt(2).isAbsent());
    EXPECT_TRUE(model.unitTypeAt(-1).isAbsent());
    EXPECT_EQ(model.sameAreaHidAt(0), "1002");
    EXPECT_EQ(model.sameAreaHidAt(1), "");
    EXPECT_EQ(model.consultantAt(0), "gw01");
    EXPECT_EQ(model.newestDynamicId(), "55");
    EXPECT_TRUE(model.queueNotStarted());

    EXPECT_EQ(model.callMessage(PageModel::Call::Sale), "028 8666 8888转2");
    // The alert shows the phone as it was sent, while the address drops the spaces and turns 转
    // into a comma, which dials as a pause: "028 8666 8888转2" becomes "02886668888,2".
    EXPECT_EQ(model.callAddress(PageModel::Call::Sale), "tel:02886668888,2");
    EXPECT_EQ(model.callAddress(PageModel::Call::FreeCar), "tel:" + AppConfig::kServiceHotline + ",1");
    EXPECT_TRUE(model.canCall(PageModel::Call::Sale));
    // A project without a number to dial asks for no call: the page says so instead.
    for (const Value& phone : {Value(), Value::null(), Value(QStringLiteral(" ")), Value(QStringLiteral("转"))}) {
        Value detail = projectDetail();
        // The key is removed first because setting an absent value adds none. Without this the
        // fixture's own phone would stay in that case.
        detail.remove("phone");
        detail.set("phone", phone);  // an absent one stays away
        PageModel bare;
        bare.detailArrived(detail);
        EXPECT_FALSE(bare.canCall(PageModel::Call::Sale)) << phone.toJson().constData();
        // The viewing car uses the service hotline, so a project without a phone can still offer
        // that call.
        EXPECT_TRUE(bare.canCall(PageModel::Call::FreeCar));
    }
    // The route puts the latitude first, with six decimals, which is the reverse of the order in
    // the detail's `coordinate`.
    EXPECT_TRUE(model.routeQuery().startsWith("destination=latlng:30.540000,104.060000|name:天府大道 1 号"));

    const Value floor = model.floorChoiceFor("12");
    EXPECT_EQ(floor["bid"].toString(), "12");
    EXPECT_EQ(floor["hid"].toString(), "1001");
    EXPECT_EQ(floor["title"].toString(), "锦城湖岸");

    EXPECT_EQ(model.shareLink(), AppConfig::kWebsite) << "no link of its own";
    Value linked = projectDetail();
    linked.set("shareurl", "https://example.test/p/1001");
    model.detailArrived(linked);
    EXPECT_EQ(model.shareLink(), "https://example.test/p/1001");

    // An index is held within the pictures: 5 of 3 gives the last one, 2, a negative one gives 0,
    // and so does an empty list.
    EXPECT_EQ(PageModel::pictureIndex(5, 3), 2);
    EXPECT_EQ(PageModel::pictureIndex(-1, 3), 0);
    EXPECT_EQ(PageModel::pictureIndex(1, 0), 0);
}

TEST(ProjectPageModel, TheOffersKindPicksItsScreenAndTheOfferCarriesItsId)
{
    // A null `ftype` and an absent one are different cases: null is an offer without a type, while
    // absent counts as a coupon, like 1. The text "2" works as the number does.
    const struct {
        Value ftype;
        PageModel::OfferScreen screen;
    } cases[] = {{Value::null(), PageModel::OfferScreen::Untyped},
                 {Value(), PageModel::OfferScreen::Coupon},
                 {1, PageModel::OfferScreen::Coupon},
                 {"2", PageModel::OfferScreen::Group},
                 {3, PageModel::OfferScreen::Discount},
                 {4, PageModel::OfferScreen::Discount},
                 {5, PageModel::OfferScreen::Discount}};
    for (const auto& c : cases) {
        Value offer = Value::dictionary({{"fid", 31}, {"title", "98折"}});
        // For the absent case the key is left out altogether, which keeps it apart from the null
        // case.
        if (!c.ftype.isAbsent())
            offer.set("ftype", c.ftype);
        Value d = projectDetail();
        d.set("newfavorable", offer);
        PageModel model;
        model.detailArrived(d);
        EXPECT_EQ(model.offerScreen(), c.screen) << c.ftype.description().toStdString();
        // The offer's `fid` is handed on under the name `id`, which is the key the offer screens
        // read.
        EXPECT_EQ(model.offerDetails()["id"].intValue(), 31);
        EXPECT_EQ(model.offerDetails()["title"].toString(), "98折");
    }
}

TEST(ProjectPageModel, TheSummaryAndTheCompareEntryComeFromTheCallerOrTheDetail)
{
    PageModel model;
    model.setHid("1001");
    model.setHtype(1);
    model.detailArrived(projectDetail());
    const Value summary = model.buildingDic();
    EXPECT_EQ(summary["name"].toString(), "锦城湖岸");
    // The detail's key is spelled `averageprive` and the summary's `averageprice`. The number
    // becomes text on the way.
    EXPECT_EQ(summary["averageprice"].toString(), "12800.5");
    EXPECT_EQ(summary["business"].toString(), "") << "a missing key is an empty text";
    // The detail has no `htype`, so this is the kind given to setHtype.
    EXPECT_EQ(summary["htype"].toString(), "1");

    // A list row's summary under its own names: the compare list keeps them under its names.
    PageModel fromList;
    fromList.setHid("1003");
    fromList.setBuildingDic(Value::dictionary(
        {{"housename", "南湖"}, {"area", "双流"}, {"pic", "/p.jpg"}, {"price", "均价/9000"}, {"houseid", ""}}));
    // No detail has arrived here: the caller's summary is enough for an entry. Its price "均价/9000"
    // loses the part before the slash and gains the unit, and the result stands under both price
    // keys.
    const Value entry = fromList.compareEntry();
    EXPECT_EQ(entry["name"].toString(), "南湖");
    EXPECT_EQ(entry["areaname"].toString(), "双流");
    EXPECT_EQ(entry["imgurl"].toString(), "/p.jpg");
    EXPECT_EQ(entry["price"].toString(), "9000元/平");
    EXPECT_EQ(entry["averageprice"].toString(), "9000元/平");
    EXPECT_EQ(entry["hid"].toString(), "1003") << "an empty id is the page's";
}
