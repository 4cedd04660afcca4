// The project row: what it shows for a project summary, whatever the summary lacks, and that a
// reused row keeps nothing of the project before.
#include "../AppTestSupport.h"
#include "AppShell/Widgets/HouseCell.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/testing/Interact.h"
#include "kit/ui/Font.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/TextMeasurer.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

using kit::Value;
namespace kt = kit::testing;

namespace {

// One row object serves a whole test, so loads made one after another in a test also check that
// the later summary replaces what the earlier one left.
class ProjectRow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The root is fixed here because the picture test compares a full URL built on it. No
        // request has to reach that address for the comparison to hold.
        setApiServerRoot(QStringLiteral("http://127.0.0.1:8711/"));
        cell.reset(HouseCell::loadFromNib());
    }
    void TearDown() override
    {
        // The row goes first, then the deletions Qt has put off are carried out by hand. No event
        // loop runs between tests, so objects released with deleteLater would otherwise live on
        // into the next one.
        cell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::unique_ptr<HouseCell> cell;
};

}  // namespace

TEST_F(ProjectRow, PriceShowsTheWholeYuanOrUndecided)
{
    // The fraction is cut, not rounded: 9800.6 shows 9800 rather than 9801, as a number or as
    // text. Zero, an empty value, null and text that is no number all show 待定 without the unit.
    struct Case {
        Value price;
        QString shown;
        bool unitShown;
    };
    const Case cases[] = {
        {Value(9800), "9800", true},    {Value("9800.6"), "9800", true}, {Value(9800.6), "9800", true},
        {Value(0), "待定", false},      {Value(), "待定", false},        {Value(""), "待定", false},
        {Value::null(), "待定", false}, {Value("面议"), "待定", false},
    };
    // The priced cases come first on the same row, so the first undecided one also proves that an
    // earlier price and its unit are cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price.description().toStdString());
        Value row = Value::dictionary({{"name", "锦城花园"}});
        row.set("averageprice", c.price);
        cell->loadDatas(row, 1);
        EXPECT_EQ(cell->priceLab->text(), c.shown);
        // The fixture does not show the row itself, so isVisible would be false even for a label
        // in use. isHidden reads the label's own state.
        EXPECT_EQ(cell->unitLabel->isHidden(), !c.unitShown);
    }
}

// The presence of the pic key decides, not its value: an empty or null pic gives an empty path
// even when imgurl holds one. The literal text "<null>" counts as no path too.
TEST_F(ProjectRow, PicturePathPrefersPicAndNeverFallsBackFromAnEmptyOne)
{
    struct Case {
        Value row;
        QString path;
    };
    const Case cases[] = {
        {Value::dictionary({{"pic", "/upload/a.jpg"}, {"imgurl", "/upload/b.jpg"}}), "/upload/a.jpg"},
        {Value::dictionary({{"imgurl", "/upload/b.jpg"}}), "/upload/b.jpg"},
        {Value::dictionary({{"pic", ""}, {"imgurl", "/upload/b.jpg"}}), ""},
        {Value::dictionary({{"pic", Value::null()}, {"imgurl", "/upload/b.jpg"}}), ""},
        {Value::dictionary({{"imgurl", "<null>"}}), ""},
        {Value::dictionary(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.description().toStdString());
        EXPECT_EQ(HouseCell::picturePath(c.row), c.path);
    }
}

TEST_F(ProjectRow, LoadsTheSmallPictureOnceSlashedOrNotAndShowsTheDefaultWithoutOne)
{
    cell->loadDatas(Value::dictionary({{"imgurl", "/upload/house/1.jpg"}}), 1);
    // Kept before the second load, which sets the picture's URL anew. Both spellings must give one
    // URL, with _small put before the extension: 1.jpg becomes 1_small.jpg.
    const QUrl slashed = kit::imageURL(cell->picImage);
    cell->loadDatas(Value::dictionary({{"imgurl", "upload/house/1.jpg"}}), 1);
    EXPECT_EQ(kit::imageURL(cell->picImage), slashed);
    EXPECT_EQ(slashed.toString(), "http://127.0.0.1:8711/upload/house/1_small.jpg");

    for (const Value& row :
         {Value::dictionary(), Value::dictionary({{"imgurl", ""}}), Value::dictionary({{"pic", Value::null()}})}) {
        // The row still holds the URL of the load above when the loop starts, so an empty one
        // shows that the old picture was dropped.
        cell->loadDatas(row, 1);
        EXPECT_TRUE(kit::imageURL(cell->picImage).isEmpty()) << "no download for " << row.description().toStdString();
        EXPECT_EQ(cell->picImage->image().name(), kit::Image::named("defaultImg1").name());
    }
}

TEST_F(ProjectRow, TextsAndTheirFallbacks)
{
    cell->loadDatas(Value::dictionary({{"name", "锦城花园"},
                                       {"areaname", "武侯区"},
                                       {"business", "桐梓林"},
                                       {"submittedtime", "2026-12-20"},
                                       {"features", "地铁房 学区房"}}),
                    1);
    EXPECT_EQ(cell->nameLab->text(), "锦城花园");
    EXPECT_EQ(cell->addressLab->text(), "武侯区 桐梓林");
    EXPECT_EQ(cell->timeLab->text(), "2026-12-20");
    EXPECT_EQ(cell->featuresLab->text(), "地铁房 学区房");
    EXPECT_EQ(cell->featuresLab->textColor(), kit::rgb(255, 138, 0));
    EXPECT_EQ(cell->priceLab->textColor(), kit::rgb(237, 36, 44));

    // A summary without a circle shows the district and one blank; a null dictionary shows
    // every field empty.
    cell->loadDatas(Value::dictionary({{"areaname", "武侯区"}, {"name", Value::null()}}), 2);
    // The blank between district and circle is put in even when the circle is missing, so the text
    // ends with it.
    EXPECT_EQ(cell->addressLab->text(), "武侯区 ");
    EXPECT_EQ(cell->nameLab->text(), "");
    cell->loadDatas(Value::null(), 3);
    EXPECT_EQ(cell->nameLab->text(), "");
    EXPECT_EQ(cell->featuresLab->text(), "");
    EXPECT_EQ(cell->priceLab->text(), "待定");
}

TEST_F(ProjectRow, TagsFollowTheMeasuredNameAndEachOther)
{
    const double nameX = cell->nameLab->frame().x();
    // Measured with the font and width limit the row must use itself, since the tag positions
    // below are compared exactly. A change of the name's font in the row has to be made here too.
    const double shortWidth = kit::TextMeasurer::boundingSize("锦城", kit::Font::system(18), 300).width();

    // A flag may come as a boolean, a number or text. A hidden tag takes no room: with ce off,
    // label_favour moves into the first place, 5 points after the name, and label_rob follows 5
    // points after its right edge.
    cell->loadDatas(Value::dictionary({{"name", "锦城"}, {"ce", false}, {"hui", 1}, {"qiang", "1"}}), 1);
    EXPECT_TRUE(cell->label_test->isHidden());
    ASSERT_FALSE(cell->label_favour->isHidden());
    ASSERT_FALSE(cell->label_rob->isHidden());
    EXPECT_DOUBLE_EQ(cell->label_favour->frame().x(), nameX + shortWidth + 5);
    EXPECT_DOUBLE_EQ(cell->label_rob->frame().x(), cell->label_favour->frame().right() + 5);
    EXPECT_EQ(cell->label_favour->backgroundColor(), kit::rgb(255, 80, 80));

    // A very long name: the tags start at the cap, not further right.
    cell->loadDatas(Value::dictionary({{"name", "天府新区麓湖生态城云朵组团二期精装洋房"}, {"ce", true}}), 1);
    EXPECT_DOUBLE_EQ(cell->label_test->frame().x(), nameX + HouseCell::kNameWidthCap + 5);

    // The row reused for a stored history entry (no tag flags) shows no tags at all.
    cell->loadDatas(Value::dictionary({{"name", "锦城"}, {"hid", "1001"}}), 1);
    EXPECT_TRUE(cell->label_test->isHidden());
    EXPECT_TRUE(cell->label_favour->isHidden());
    EXPECT_TRUE(cell->label_rob->isHidden());
}

TEST_F(ProjectRow, RowScreenshot)
{
    // The size is set before the load and the drawing, as the pixel positions checked below depend
    // on the row's layout.
    cell->setFrame(QRectF(0, 0, 320, HouseCell::kRowHeight));
    cell->loadDatas(Value::dictionary({{"name", "锦城花园"},
                                       {"areaname", "武侯区"},
                                       {"business", "桐梓林"},
                                       {"submittedtime", "2026-12-20 交房"},
                                       {"features", "地铁房 学区房 品牌开发商"},
                                       {"averageprice", 13800},
                                       {"ce", 1},
                                       {"hui", 1},
                                       {"qiang", 1}}),
                    1);
    kt::screenshot(cell.get(), "project_row");

    // The picture's corners are rounded off to the row's white, its edges are the picture's
    // (the placeholder's light grey), drawn again the same from the copy the row keeps.
    for (int pass = 0; pass < 2; ++pass) {
        // At a ratio of 2 the image covers 320 by 113 points and pixel positions are doubled. The
        // picture's corner pixels (20, 28) and (219, 197) thus lie at points (10, 14) and (109.5,
        // 98.5).
        QImage drawn(640, 226, QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(2);
        // On black, a corner left unpainted would read near 0 and fail the check for 250 or more.
        drawn.fill(Qt::black);
        cell->render(&drawn);
        EXPECT_GE(qGray(drawn.pixel(20, 28)), 250) << "top left corner, pass " << pass;
        EXPECT_GE(qGray(drawn.pixel(219, 197)), 250) << "bottom right corner, pass " << pass;
        // Sampled on the edges but away from the rounded corners. 0xEE is 238, so 232 to 244
        // passes, and the row's white, at 250 or more, does not.
        EXPECT_NEAR(qGray(drawn.pixel(20, 60)), 0xEE, 6) << "left edge, pass " << pass;
        EXPECT_NEAR(qGray(drawn.pixel(120, 28)), 0xEE, 6) << "top edge, pass " << pass;
    }
}
