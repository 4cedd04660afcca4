// The unit-type page's rules without its widgets: which sections a reply shows and in what order,
// a reload that replaces rather than adds, the favourite mark, and the phone the sales button calls.
#include "House/ProjectUnitTypes/HouseModelDetailViewControllerModel.h"

#include <gtest/gtest.h>

using kit::Value;
using UnitTypeModel = HouseModelDetailViewControllerModel;
using UnitTypeSection = UnitTypeModel::Section;

namespace {

// Replies are built by hand and given to the page's model through detailArrived, after which the
// tests ask it for sections, titles, phone and picture address, with no server or widget involved.
// The model keeps the latest reply as its state: a new one replaces it whole, and favouriteChanged
// alters the mark between replies. This helper fills the fields that decide on sections, while the
// tests about phone, picture and reload write smaller replies of their own.
Value unitType(const Value& description, const Value& others, const Value& sameArea)
{
    return Value::dictionary({{"tname", "A1"},
                              {"description", description},
                              {"ot_housetype", others},
                              {"equalhouse", sameArea},
                              {"iscollect", false}});
}

// With zero types the result is still an array with one group in it, whose list is empty. That
// separates a model that looks into the first group from one that merely counts groups.
Value oneGroup(int types)
{
    Value list = Value::array();
    for (int i = 0; i < types; ++i)
        list.append(Value::dictionary({{"aid", i + 1}}));
    return Value::array({Value::dictionary({{"data", list}})});
}

}  // namespace

TEST(UnitTypePageModel, TheSectionsFollowWhatTheReplyCarries)
{
    const Value sameArea = Value::array({Value::dictionary({{"hid", 4}})});
    // Figures and ChooseNow appear in each case, and the rest depends on content. Empty text,
    // null, a default value, an empty array and a text where an array belongs all count as nothing
    // to show.
    const struct {
        const char* name;
        Value reply;
        std::vector<UnitTypeSection> sections;
    } cases[] = {
        {"everything",
         unitType("南北通透", oneGroup(2), sameArea),
         {UnitTypeSection::Figures, UnitTypeSection::Analysis, UnitTypeSection::ChooseNow, UnitTypeSection::OtherTypes,
          UnitTypeSection::SameArea}},
        {"no description",
         unitType("", oneGroup(1), sameArea),
         {UnitTypeSection::Figures, UnitTypeSection::ChooseNow, UnitTypeSection::OtherTypes,
          UnitTypeSection::SameArea}},
        {"a first group without unit types",
         unitType("南北通透", oneGroup(0), sameArea),
         {UnitTypeSection::Figures, UnitTypeSection::Analysis, UnitTypeSection::ChooseNow, UnitTypeSection::SameArea}},
        {"nothing besides",
         unitType(Value::null(), Value::null(), "none"),
         {UnitTypeSection::Figures, UnitTypeSection::ChooseNow}},
        {"others only",
         unitType(Value(), oneGroup(3), Value::array()),
         {UnitTypeSection::Figures, UnitTypeSection::ChooseNow, UnitTypeSection::OtherTypes}},
    };
    for (const auto& c : cases) {
        UnitTypeModel model;
        // A fresh model per case keeps one reply from leaking into the next, and before a reply
        // there are no sections at all.
        EXPECT_EQ(model.sectionCount(), 0) << c.name;
        model.detailArrived(c.reply);
        std::vector<UnitTypeSection> shown;
        shown.reserve(static_cast<size_t>(model.sectionCount()));
        for (int s = 0; s < model.sectionCount(); ++s)
            shown.push_back(model.sectionKind(s));
        EXPECT_EQ(shown, c.sections) << c.name;
    }
    EXPECT_TRUE(UnitTypeModel::titled(UnitTypeSection::OtherTypes));
    EXPECT_FALSE(UnitTypeModel::titled(UnitTypeSection::ChooseNow));
    EXPECT_EQ(UnitTypeModel::sectionTitle(UnitTypeSection::SameArea), "同区域其他楼盘");
}

TEST(UnitTypePageModel, AReloadReplacesThePageAndTheFavouriteFollowsEachReplyThenEachChange)
{
    UnitTypeModel model;
    Value first = unitType("南北通透", oneGroup(2), Value::array({Value::dictionary({{"hid", 4}})}));
    first.set("iscollect", true);
    first.set("lineuse", Value::array({Value::dictionary({{"username", "u1"}})}));
    model.detailArrived(first);
    EXPECT_TRUE(model.iscollect());
    EXPECT_EQ(model.favouriteTitle(), "已收藏");
    EXPECT_EQ(model.consultants().count(), 1);

    // The mark changes without a reply here; the second reply, which says true, then overrides
    // this false.
    model.favouriteChanged(false);
    EXPECT_EQ(model.favouriteTitle(), "收藏");

    // The second reply has no description, other types or consultants: none of the first's stay.
    Value second = Value::dictionary({{"tname", "B2"}, {"iscollect", true}});
    model.detailArrived(second);
    EXPECT_TRUE(model.iscollect());
    // A missing description is no value at all, not an empty text.
    EXPECT_FALSE(model.description().has_value());
    EXPECT_TRUE(model.sameArea().isEmpty());
    EXPECT_TRUE(model.consultants().isEmpty());
    // Just Figures and ChooseNow are left.
    EXPECT_EQ(model.sectionCount(), 2);
    EXPECT_FALSE(model.detail().contains("lineuse"));
}

TEST(UnitTypePageModel, TheSalesPhoneIsDialledWithoutBlanksAndOnlyWhenThereIsOne)
{
    // Blanks go and the extension mark becomes a comma, giving "02886668888,12". Null still has
    // the text "<null>", so whether a call is possible must be asked of hasPhone, not judged by an
    // empty text. The last number is too large for a signed 32-bit int and must keep all its
    // digits.
    const struct {
        Value phone;
        QString text;
        bool callable;
    } cases[] = {
        {"028 8666 8888转 12", "02886668888,12", true},
        {"  ", "", false},
        {Value::null(), "<null>", false},
        {4008001234LL, "4008001234", true},
    };
    for (const auto& c : cases) {
        UnitTypeModel model;
        model.detailArrived(Value::dictionary({{"phone", c.phone}}));
        EXPECT_EQ(model.phoneText(), c.text) << c.phone.description().toStdString();
        EXPECT_EQ(model.hasPhone(), c.callable) << c.phone.description().toStdString();
    }
    // A reply without the key is a case apart from one that carries null, and must not offer a
    // call either.
    UnitTypeModel withoutPhone;
    withoutPhone.detailArrived(Value::dictionary({{"tname", "A1"}}));
    EXPECT_FALSE(withoutPhone.hasPhone());
}

TEST(UnitTypePageModel, TheHeaderPictureFollowsTheServerRootAndIsNoneWithoutAPath)
{
    UnitTypeModel model;
    model.detailArrived(Value::dictionary({{"timg", "/upload/a1.jpg"}}));
    // The path begins with a slash, so putting it after a root that ends in one would give
    // "//upload"; the join has to drop one of them.
    EXPECT_TRUE(model.headerImageAddress().endsWith("/upload/a1.jpg"));
    EXPECT_FALSE(model.headerImageAddress().contains("//upload"));
    // On the same model, a null path must clear the earlier picture and not leave the bare server
    // root as an address.
    model.detailArrived(Value::dictionary({{"timg", Value::null()}}));
    EXPECT_TRUE(model.headerImageAddress().isEmpty());
}
