// The unit-type cells on their own: the figures, the strips of cards (rebuilt on every
// configure), the consultants strip and the two unit-type rows.
#include "UnitTypeTestSupport.h"

#include "House/ProjectUnitTypes/ApartmentPicCell.h"
#include "User/MyLists/MarksHouseHtypeCell.h"
#include "House/ProjectUnitTypes/ModeCell.h"
#include "House/ProjectPage/RecommendCounselorsCell.h"
#include "House/ProjectUnitTypes/RecommendHousesCell.h"
#include "AppShell/Widgets/UnitTypeStrip.h"
#include "User/MyLists/houseTypeCell.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/Label.h"

using namespace unittypetest;

namespace {

// Sorting by x lets the tests treat index 0 as the leftmost card, whatever order the strip added
// its subviews in. A null strip gives an empty list, so a size check fails instead of the test
// crashing.
std::vector<kit::View*> cards(kit::View* strip)
{
    std::vector<kit::View*> views = strip ? strip->subviews() : std::vector<kit::View*>();
    std::sort(views.begin(), views.end(), [](kit::View* a, kit::View* b) { return a->frame().x() < b->frame().x(); });
    return views;
}

// Looks at direct children only and keeps their subview order, so the expected lists below depend
// on the order in which a card adds its labels. A StartingPriceView gives its text at its own
// place in that order, and views of other kinds are skipped.
QStringList texts(kit::View* view)
{
    QStringList out;
    for (kit::View* child : view->subviews()) {
        if (auto* label = dynamic_cast<kit::Label*>(child))
            out << label->text();
        else if (auto* price = dynamic_cast<StartingPriceView*>(child))
            out << price->text();
    }
    return out;
}

// Gives cells a live screen to sit in, with a navigation stack that tests can check after a tap.
// Tests that only read label texts do without it and own their cell through a unique_ptr, while
// cells passed to place() are not deleted by the test.
class UnitTypeCells : public UnitTypeScreenTest {
protected:
    // A page that holds cells stacked, as a table would show them.
    kit::View* stage()
    {
        kit::View* root = navigation->topViewController()->view();
        return root;
    }
    template <class Cell>
    Cell* place(Cell* cell, double y)
    {
        // The width is forced to 320 but the height stays as the nib set it, so callers must
        // choose y values that leave room for the cells above.
        cell->setFrame(QRectF(0, y, 320, cell->frame().height()));
        stage()->addSubview(cell);
        return cell;
    }
};

// The same cell is loaded with one case after another, so a text or a hidden unit left over from
// the case before would make the next one fail.
TEST(ModeCellFigures, ShowTheTotalInItsUnitAndEachFigureOrNothing)
{
    const struct {
        Value data;
        QString total;
        bool unitShown;
        bool inTenThousands;
        QString sale;
        QString feature;
        // The switch to ten thousands comes above 10000, not at it: 10000 stays "10000" in 元,
        // while 10001 / 10000 gives "1.00" and 1234567 / 10000 gives 123.4567, shown as "123.46".
        // Numeric strings count as numbers, and a null or the text "<null>" gives 待定 with the unit
        // hidden. A discount that is present brings four spaces after it even when nothing
        // follows, hence the trailing blanks after 分期90%.
        QString area;
    } cases[] = {
        {Value::dictionary({{"totalprice", 1234567},
                            {"salenum", 12},
                            {"allfund", 95},
                            {"mortgage", 98},
                            {"staging", ""},
                            {"favorable", "送车位"},
                            {"buildarea", 89.5}}),
         "123.46", true, true, "可售房源12套", "全款95%    按揭98%    送车位", "面积89.5m²"},
        {Value::dictionary({{"totalprice", 10000}}), "10000", true, false, "可售房源", "", "面积"},
        {Value::dictionary({{"totalprice", "10001"}}), "1.00", true, true, "可售房源", "", "面积"},
        {Value::dictionary({{"totalprice", Value::null()},
                            {"salenum", Value::null()},
                            {"buildarea", Value::null()},
                            {"staging", 90}}),
         "待定", false, false, "可售房源", "分期90%    ", "面积"},
        {Value::dictionary({{"totalprice", "<null>"}, {"favorable", Value::null()}}), "待定", false, false, "可售房源",
         "", "面积"},
    };
    std::unique_ptr<ModeCell> cell(ModeCell::loadFromNib());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.toJson().toStdString());
        cell->loadDatas(c.data);
        EXPECT_EQ(cell->label_total_price->text(), c.total);
        EXPECT_EQ(!cell->label_unit->isHidden(), c.unitShown);
        // The unit's text matters only while the label is visible, so a hidden one is not
        // compared.
        if (c.unitShown) {
            EXPECT_EQ(cell->label_unit->text(), c.inTenThousands ? cell->layoutUnitText : QStringLiteral("元"));
        }
        EXPECT_EQ(cell->label_sale_count->text(), c.sale);
        EXPECT_EQ(cell->label_feature->text(), c.feature);
        EXPECT_EQ(cell->label_area->text(), c.area);
    }
    // A null or empty dictionary leaves what the row shows.
    cell->loadDatas(Value::null());
    // Both calls follow the last case, whose total was 待定, and neither may blank the label.
    cell->loadDatas(Value::dictionary());
    EXPECT_EQ(cell->label_total_price->text(), "待定");
}

// Covers the strip's geometry, its text fallbacks and the replacement of old cards. The data is
// always set first and the strip built by a separate call afterwards.
TEST_F(UnitTypeCells, TheProjectStripIsBuiltAnewOnEveryConfigure)
{
    auto* cell = place(RecommendHousesCell::loadFromNib(), 64);
    // The titles sit on both sides of the length limit: eleven characters are shown whole, twelve
    // are cut to the first nine plus three dots. A price of 0, or one that is not a number such as
    // 面议, becomes 待定. A null or absent address becomes an empty text, and htype comes both as a
    // number and as a string.
    const Value three = Value::array({
        Value::dictionary({{"hid", "11"},
                           {"htype", 1},
                           {"title", "十一个字的楼盘名称啊啊"},
                           {"price", 8500},
                           {"address", "锦江区一路"},
                           {"img", "upload/none.jpg"}}),
        Value::dictionary({{"hid", "12"},
                           {"htype", "2"},
                           {"title", "十二个字的楼盘名称啊啊啊"},
                           {"price", 0},
                           {"address", Value::null()},
                           {"img", Value::null()}}),
        Value::dictionary({{"hid", "13"}, {"htype", 1}, {"title", Value::null()}, {"price", "面议"}}),
    });
    cell->setEqualhouse(three);
    cell->recommendHousesCellSetPhotos();
    // Cards start 196 apart, at 0, 196 and 392, which leaves 578 - 392 = 186 for the last one. The
    // scroll view's content must have the same width, or the last card could not be scrolled fully
    // into view.
    EXPECT_EQ(cell->strip()->frame().width(), 578);
    EXPECT_EQ(cell->mScroll->contentSize().width(), 578);
    const auto shown = cards(cell->strip());
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0]->frame().x(), 0);
    EXPECT_EQ(shown[1]->frame().x(), 196);
    EXPECT_EQ(shown[2]->frame().x(), 392);
    EXPECT_EQ(texts(shown[0]), (QStringList{"十一个字的楼盘名称啊啊", "8500元/平起", "锦江区一路"}));
    EXPECT_EQ(texts(shown[1]), (QStringList{"十二个字的楼盘名称...", "待定", ""}));
    EXPECT_EQ(texts(shown[2]), (QStringList{"", "待定", ""}));

    // A second configure with other projects shows those, and a tap opens what is shown.
    cell->setEqualhouse(Value::array({Value::dictionary({{"hid", "21"}, {"title", "新楼盘"}, {"price", 9900}})}));
    cell->recommendHousesCellSetPhotos();
    kt::settle();
    // The strip is asked for again because the views in shown belong to the first build and must
    // not be used after the second.
    const auto again = cards(cell->strip());
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(texts(again[0]).front(), "新楼盘");
    // Exactly one subview proves that the old strip was taken out of the scroll view and not left
    // beneath the new one.
    EXPECT_EQ(cell->mScroll->subviews().size(), 1u);
    // No unit-type page hosts this cell: a tap does nothing.
    EXPECT_TRUE(kt::tap(cell->strip()->viewWithTag(RecommendHousesCell::kFirstCardTag)));
    // The tap above had to succeed, so a stack that still holds one screen means the cell found no
    // page to tell, not that the button was missed.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

// Unlike the project strip, this one takes a whole group, a dictionary whose rows lie under
// "data", and the cards are built from those rows.
TEST_F(UnitTypeCells, TheUnitTypeStripShowsItsFallbacksAndIsRebuilt)
{
    auto* cell = place(ApartmentPicCell::loadFromNib(), 64);
    cell->setHousetypeData(
        Value::dictionary({{"data",
                            Value::array({Value::dictionary({{"aid", "1"},
                                                             {"name", "A户型"},
                                                             {"apartmenttype", "两室一厅"},
                                                             {"area", 89.6},
                                                             {"img", "/upload/none.jpg"}}),
                                          Value::dictionary({{"aid", "2"}}), Value::dictionary({{"aid", "3"}})})}}));
    cell->setPhotos();
    auto shown = cards(cell->strip());
    ASSERT_EQ(shown.size(), 3u);
    // Three steps of 198 plus 16 make 610. The second card at 206 is one step of 198 after a start
    // of 8, so the 16 fits a margin of 8 at either end.
    EXPECT_EQ(cell->strip()->frame().width(), 3 * 198 + 16);
    EXPECT_EQ(shown[1]->frame().x(), 206);
    // The area loses its fraction instead of being rounded: 89.6 is shown as 89m². The second card
    // has nothing but an aid, so its three texts are the fallbacks for description, name and area.
    EXPECT_EQ(texts(shown[0]), (QStringList{"两室一厅", "A户型", "89m²"}));
    EXPECT_EQ(texts(shown[1]), (QStringList{"户型暂无描述", "未知", "0m²"}));

    cell->setHousetypeData(Value::dictionary({{"data", Value::array({Value::dictionary({{"name", "B户型"}})})}}));
    cell->setPhotos();
    kt::settle();
    shown = cards(cell->strip());
    ASSERT_EQ(shown.size(), 1u);
    // Index 1 is the name, since a card's texts come as apartment type, name and area.
    EXPECT_EQ(texts(shown[0])[1], "B户型");
    // A group without rows gives an empty strip.
    cell->setHousetypeData(Value::dictionary({{"tname", "x"}}));
    cell->setPhotos();
    EXPECT_TRUE(cards(cell->strip()).empty());
}

TEST(UnitTypePictures, APathWithOrWithoutItsSlashGivesTheSameAddress)
{
    EXPECT_EQ(UnitTypeStrip::pictureAddress(Value("upload/a.jpg")),
              UnitTypeStrip::pictureAddress(Value("/upload/a.jpg")));
    // Checking the port together with the path shows that exactly one slash joins root and path.
    // QUrl::port() returns -1 when the address names no port, so the API root must carry an
    // explicit one here.
    EXPECT_TRUE(UnitTypeStrip::pictureAddress(Value("upload/a.jpg"))
                    .endsWith(":" + QString::number(QUrl(ApiServerRoot()).port()) + "/upload/a.jpg"));
    EXPECT_TRUE(UnitTypeStrip::pictureAddress(Value::null()).isEmpty());
    EXPECT_TRUE(UnitTypeStrip::pictureAddress(Value("<null>")).isEmpty());
}

// Keeps the usernames in the order they were reported, so a test can check which consultant each
// tap chose as well as how many reports came.
class Listener : public RecommendCounselorsCellDelegate {
public:
    void counselorsSelectPersonUsername(const QString& username) override { chosen << username; }
    QStringList chosen;
};

TEST_F(UnitTypeCells, TheConsultantsStripReportsTheTappedConsultant)
{
    auto* cell = place(RecommendCounselorsCell::loadFromNib(), 64);
    auto listener = std::make_shared<Listener>();
    cell->setDelegate(listener);
    cell->setDatas(Value::array());
    cell->counselorsCellSetPhotos();
    EXPECT_TRUE(cards(cell->strip()).empty());

    // The first consultant comes from the server and so has real data, while the second is made up
    // with a null nickname and portrait. One strip then shows the normal case beside the fallback.
    const Value consultants = call(QStringLiteral("newhouse/housetype/show"),
                                   Value::dictionary({{"id", richUnitType().aid}, {"htype", 1}}))["data"]["lineuse"];
    ASSERT_GE(consultants.count(), 1);
    Value list = Value::array(
        {consultants.at(0),
         Value::dictionary({{"username", "nobody"}, {"nickname", Value::null()}, {"headimg", Value::null()}})});
    cell->setDatas(list);
    cell->counselorsCellSetPhotos();
    kt::settle();
    const auto items = cards(cell->strip());
    ASSERT_EQ(items.size(), 2u);
    // The second item starts at 120 and the strip ends at 220, which leaves 100 for the last item.
    EXPECT_EQ(cell->strip()->frame().width(), 220);
    EXPECT_EQ(items[1]->frame().x(), 120);
    EXPECT_EQ(texts(items[0]), QStringList{textOf(consultants.at(0)["nickname"])});
    EXPECT_EQ(texts(items[1]), QStringList{""});
    // Without a portrait, the placeholder and no download.
    auto* portrait = dynamic_cast<kit::ImageView*>(items[1]->subviews().front());
    // The portrait is taken as the item's first subview, so an item that adds its label first
    // would fail here.
    ASSERT_NE(portrait, nullptr);
    EXPECT_TRUE(kit::imageURL(portrait).isEmpty());
    EXPECT_EQ(portrait->image().size(), kit::Image::named(QStringLiteral("my_head_img")).size());

    // The second item is tapped before the first, so the recorded order can match only if each
    // tag, kFirstItemTag plus the index, leads to its own consultant.
    ASSERT_TRUE(kt::tap(cell->strip()->viewWithTag(RecommendCounselorsCell::kFirstItemTag + 1)));
    ASSERT_TRUE(kt::tap(cell->strip()->viewWithTag(RecommendCounselorsCell::kFirstItemTag)));
    EXPECT_EQ(listener->chosen, (QStringList{"nobody", textOf(consultants.at(0)["username"])}));
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(cell); }));
    kt::screenshot(cell, "consultants_strip");
}

// Zero is treated differently from field to field: a buildingarea of 0 becomes 待定 with a leading
// space, as does the absent avgprice, but a mortgage of 0 is shown as a bare "0" without its label
// or percent sign. The text "(null)" counts as no text.
TEST(UnitTypeRows, TheCommentedUnitTypeShowsFiguresOrPending)
{
    std::unique_ptr<houseTypeCell> cell(houseTypeCell::loadFromNib());
    cell->loadDatas(Value::dictionary({{"name", "A户型"},
                                       {"apartmenttype", "(null)"},
                                       {"area", 89},
                                       {"buildingarea", 0},
                                       {"allfund", 98},
                                       {"mortgage", 0}}));
    EXPECT_EQ(cell->name->text(), "A户型");
    EXPECT_EQ(cell->apartmenttype->text(), "");
    EXPECT_EQ(cell->area->text(), "89m²");
    EXPECT_EQ(cell->buildingarea->text(), " 待定");
    EXPECT_EQ(cell->avgprice->text(), " 待定");
    EXPECT_EQ(cell->allfund->text(), "全款98%");
    EXPECT_EQ(cell->mortgage->text(), "0");
    // A null dictionary resets this row to its empty and pending texts, whereas ModeCell keeps
    // what it showed.
    cell->loadDatas(Value::null());
    EXPECT_EQ(cell->name->text(), "");
    EXPECT_EQ(cell->mortgage->text(), "");
    EXPECT_EQ(cell->area->text(), " 待定");
}

// An empty discount is left out of its own label and of the joined line, so 全款 is followed
// directly by 分期 with four spaces between them. A discount of 0 is a value and is shown as 按揭0%,
// while a tprice of 0 still means 待定.
TEST(UnitTypeRows, TheFavouriteUnitTypeShowsZeroDiscountsButNoEmptyOnes)
{
    std::unique_ptr<MarksHouseHtypeCell> cell(MarksHouseHtypeCell::loadFromNib());
    cell->loadDatas(Value::dictionary({{"title", "B户型"},
                                       {"tprice", 0},
                                       {"buildarea", Value::null()},
                                       {"area", 72},
                                       {"roomtype", "两室"},
                                       {"allfund", 95},
                                       {"mortgage", ""},
                                       {"staging", 98},
                                       {"favorable", "送车位"}}));
    EXPECT_EQ(cell->nameLab->text(), "B户型");
    EXPECT_EQ(cell->priceLab->text(), "待定");
    EXPECT_EQ(cell->built_areaLab->text(), "暂无统计");
    EXPECT_EQ(cell->get_areaLab->text(), "72m²");
    EXPECT_EQ(cell->spreadLab->text(), "两室");
    EXPECT_EQ(cell->mortgage_discountLab->text(), "");
    EXPECT_EQ(cell->full_payment_discountLab->text(), "全款95%");
    EXPECT_EQ(cell->money_discountLab->text(), "全款95%    分期98%    送车位");
    cell->loadDatas(Value::dictionary({{"tprice", "12000"}, {"mortgage", 0}}));
    EXPECT_EQ(cell->priceLab->text(), "12000元/m²");
    EXPECT_EQ(cell->mortgage_discountLab->text(), "按揭0%");
}

TEST_F(UnitTypeCells, TheRowsAndFiguresAsTheyLook)
{
    const Value detail = unitTypeDetail(richUnitType());
    auto* figures = place(ModeCell::loadFromNib(), 64);
    figures->loadDatas(detail);
    auto* commented = place(houseTypeCell::loadFromNib(), 180);
    // The two rows are given the same detail under different keys: buildarea goes in as
    // buildingarea here and as buildarea below, and timg as iamge here and as imgurl below.
    commented->loadDatas(Value::dictionary({{"name", detail["name"]},
                                            {"apartmenttype", detail["apartmenttype"]},
                                            {"area", detail["area"]},
                                            {"buildingarea", detail["buildarea"]},
                                            {"avgprice", 0},
                                            {"allfund", 98},
                                            {"mortgage", 99},
                                            {"iamge", detail["timg"]}}));
    auto* marked = place(MarksHouseHtypeCell::loadFromNib(), 290);
    marked->loadDatas(Value::dictionary({{"title", detail["name"]},
                                         {"tprice", 15800},
                                         {"buildarea", detail["buildarea"]},
                                         {"area", detail["area"]},
                                         {"roomtype", detail["apartmenttype"]},
                                         {"allfund", 95},
                                         {"mortgage", 98},
                                         {"staging", ""},
                                         {"favorable", "送车位"},
                                         {"imgurl", detail["timg"]}}));
    // Waiting on the whole stage covers the pictures of both rows, so the screenshot does not
    // catch one half loaded.
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(stage()); }));
    EXPECT_EQ(commented->allfund->text(), "全款98%");
    EXPECT_EQ(marked->priceLab->text(), "15800元/m²");
    kt::screenshot(window.get(), "unit_type_rows");
}

}  // namespace
