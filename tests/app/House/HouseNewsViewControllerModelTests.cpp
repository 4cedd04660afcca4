// A market-news tab's rules without widgets: how pages join (days continuing across a page
// break on the daily tab), the table's shape over the rows, and what a row shows and hands on.
#include "House/HouseNewsViewControllerModel.h"

#include <gtest/gtest.h>

using kit::Value;

namespace {

Value day(const QString& timespan, std::initializer_list<QString> titles)
{
    Value list = Value::array();
    for (const QString& title : titles)
        list.append(Value::dictionary({{"title", title}}));
    return Value::dictionary({{"timespan", timespan}, {"list", list}});
}

QStringList titlesOf(const HouseNewsViewControllerModel& model, const Value& rows)
{
    QStringList out;
    for (int s = 0; s < model.sections(rows); ++s)
        for (int r = 0; r < model.rowsIn(rows, s); ++r)
            out << model.dayHeading(rows, s) + "/" + model.articleAt(rows, s, r)["title"].toString();
    return out;
}

}  // namespace

TEST(NewsTabModel, DailyPagesContinueTheDayTheyBrokeOffAndSkipEmptyDays)
{
    HouseNewsViewControllerModel model;
    model.setType(1);
    Value rows = Value::array();
    model.merge(rows, Value::array({day("12-01", {"a", "b"}), day("12-02", {"c"})}));
    // The second page starts with the rest of 12-02, then an empty day and a day without a list.
    model.merge(rows,
                Value::array({day("12-02", {"d"}), day("12-03", {}), Value::dictionary({{"timespan", "12-04"}}),
                              day("12-05", {"e"})}));
    ASSERT_EQ(model.sections(rows), 3);
    EXPECT_EQ(titlesOf(model, rows), (QStringList{"12-01/a", "12-01/b", "12-02/c", "12-02/d", "12-05/e"}));
    EXPECT_EQ(model.headerHeight(), 44);
    // Past the end: nothing, not a crash.
    EXPECT_TRUE(model.articleAt(rows, 7, 0).isAbsent());
    EXPECT_EQ(model.rowsIn(rows, 7), 0);
}

TEST(NewsTabModel, OtherTabsAppendArticlesInOneSectionWithoutHeadings)
{
    for (int type : {2, 3, 4, 9}) {
        HouseNewsViewControllerModel model;
        model.setType(type);
        Value rows = Value::array();
        // A day-shaped entry on these tabs is an article like any other.
        model.merge(rows, Value::array({Value::dictionary({{"title", "a"}}), day("12-01", {"x"})}));
        model.merge(rows, Value::array({Value::dictionary({{"title", "b"}})}));
        EXPECT_EQ(model.sections(rows), 1) << type;
        EXPECT_EQ(model.rowsIn(rows, 0), 3) << type;
        EXPECT_EQ(model.articleAt(rows, 0, 2)["title"].toString(), "b") << type;
        EXPECT_EQ(model.dayHeading(rows, 0), "") << type;
        EXPECT_LT(model.headerHeight(), 0.01) << type;
    }
}

TEST(NewsTabModel, ARowsPictureBadgeAndTappedInfo)
{
    const QString root = "http://host";
    EXPECT_EQ(HouseNewsViewControllerModel::pictureAddress(root, Value::dictionary({{"imgurl", "/p/1.jpg"}})),
              "http://host/p/1.jpg");
    for (const Value& none : {Value(), Value::null(), Value("")})
        EXPECT_EQ(HouseNewsViewControllerModel::pictureAddress(root, Value::dictionary({{"imgurl", none}})), "")
            << none.description().toStdString();

    EXPECT_EQ(HouseNewsViewControllerModel::badgeName(Value(1)), "news_daogou");
    EXPECT_EQ(HouseNewsViewControllerModel::badgeName(Value("4")), "news_ceping");
    for (const Value& unknown : {Value(0), Value(5), Value(), Value("x")})
        EXPECT_EQ(HouseNewsViewControllerModel::badgeName(unknown), "") << unknown.description().toStdString();

    // The tab number goes with the row, and a row's own "type" (its kind) wins over it.
    HouseNewsViewControllerModel model;
    model.setType(3);
    const Value info = model.detailsInfo(Value::dictionary({{"id", 7}, {"title", "t"}}));
    EXPECT_EQ(info["type"].toString(), "3");
    EXPECT_EQ(info["id"].intValue(), 7);
    EXPECT_EQ(model.detailsInfo(Value::dictionary({{"type", 2}}))["type"].intValue(), 2);
}
