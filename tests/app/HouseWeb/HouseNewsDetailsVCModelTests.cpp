// The article page's rules without widgets: which address the opener's row gives, what a picture
// link opens, and what a share sends.
#include "House/HouseNewsDetailsVCModel.h"

#include <gtest/gtest.h>

using kit::Value;

TEST(NewsArticleModel, AnIdIsEscapedIntoTheArticleAddress)
{
    HouseNewsDetailsVCModel model;
    model.setRow(Value::dictionary({{"id", "7&x=1#y"}}), 0, "http://h");
    EXPECT_EQ(model.sid(), "7&x=1#y");
    EXPECT_EQ(model.pageUrl(), "http://h/app/html/news.html?id=7%26x%3D1%23y&ios=1");
    // No id, or one of another shape: the page of no article.
    for (const Value& none : {Value(), Value::null(), Value::array({1}), Value::dictionary({{"id", 1}})}) {
        model.setRow(Value::dictionary({{"id", none}}), 0, "http://h");
        EXPECT_EQ(model.pageUrl(), "http://h/app/html/news.html?id=&ios=1") << none.description().toStdString();
    }
    // Tag 11 takes the whole address and has no article id.
    model.setRow(Value::dictionary({{"id", 3}, {"url", "http://h/x.html"}}), 11, "http://h");
    EXPECT_EQ(model.sid(), "");
    EXPECT_EQ(model.pageUrl(), "http://h/x.html");
}

TEST(NewsArticleModel, APictureLinkOpensItsPicturesAtTheTappedOne)
{
    struct Case {
        QString url;
        std::optional<QStringList> addresses;
        int index;
    };
    const Case cases[] = {
        {"iosapp:img#http://p/thumbnail/a.jpg|http://p/thumbnail/b.jpg#http://p/thumbnail/b.jpg",
         QStringList{"http://p/bmiddle/a.jpg", "http://p/bmiddle/b.jpg"}, 1},
        // Escaped as the page sends it.
        {"iosapp:img%23http://p/a.jpg%7Chttp://p/b.jpg%23http://p/a.jpg",
         QStringList{"http://p/a.jpg", "http://p/b.jpg"}, 0},
        // A tapped picture not among them opens the first.
        {"iosapp:img#http://p/a.jpg|http://p/b.jpg#http://p/c.jpg", QStringList{"http://p/a.jpg", "http://p/b.jpg"}, 0},
        {"iosapp:img#http://p/a.jpg", QStringList{"http://p/a.jpg"}, 0},
        // Links the page follows.
        {"http://h/app/html/news.html?id=7&ios=1", std::nullopt, 0},
        {"http://h/page#iosapp", std::nullopt, 0},
        {"iosapp:img", std::nullopt, 0},
        {"", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const auto pictures = HouseNewsDetailsVCModel::picturesOf(c.url);
        ASSERT_EQ(pictures.has_value(), c.addresses.has_value()) << c.url.toStdString();
        if (!pictures)
            continue;
        EXPECT_EQ(pictures->addresses, *c.addresses) << c.url.toStdString();
        EXPECT_EQ(pictures->index, c.index) << c.url.toStdString();
    }
}

TEST(NewsArticleModel, AShareCutsTheTextAndNamesThePage)
{
    HouseNewsDetailsVCModel model;
    const QString long236(236, u'字');
    model.setRow(Value::dictionary({{"id", 5}, {"content", long236}, {"imgurl", "/p.jpg"}, {"title", "标题"}}), 0,
                 "http://h");
    EXPECT_EQ(model.shareText(), QString(235, u'字') + " http://h/app/html/news.html?id=5&ios=1");
    EXPECT_EQ(model.sharePicture(), "http://h/p.jpg");
    EXPECT_EQ(model.shareTitle(), "标题");

    const QString fits(235, u'字');
    model.setRow(Value::dictionary({{"id", 5}, {"content", fits}}), 0, "http://h");
    EXPECT_TRUE(model.shareText().startsWith(fits + " http"));
    // A missing text or title shares as nothing, never as "(null)".
    model.setRow(Value::dictionary({{"id", 5}, {"content", Value::null()}}), 0, "http://h");
    EXPECT_EQ(model.shareText(), " http://h/app/html/news.html?id=5&ios=1");
    EXPECT_EQ(model.shareTitle(), "");
}
