// The search page's rules without widgets: the stored history and its rows, the hot terms a reply
// gives the buttons, what may be typed, where a search leads and when the page builds again or
// offers the keyboard.
#include "House/SearchVCModel.h"
#include "AppShell/Stores/UserDefaults.h"
#include "kit/foundation/SettingsFile.h"
#include "kit/ui/Font.h"
#include "kit/ui/TextMeasurer.h"

#include <gtest/gtest.h>

using kit::Value;

namespace {

QStringList names(const Value& record)
{
    QStringList out;
    for (const Value& entry : record.elements())
        out << entry["name"].toString();
    return out;
}

}  // namespace

TEST(SearchPageModel, HistoryKeepsEachKeywordOnceNewestFirst)
{
    SearchVCModel::clearRecord();
    SearchVCModel model;
    model.readHistory();
    EXPECT_FALSE(model.hasHistory());
    EXPECT_EQ(model.rowCount(), 0) << "no clearing row without a history";

    for (const QString& keyword : {QStringLiteral("锦城"), QStringLiteral("花园"), QStringLiteral("锦城")})
        SearchVCModel::recordSearch(keyword);
    EXPECT_EQ(names(SearchVCModel::readRecord()), (QStringList{"锦城", "花园"}));

    model.readHistory();
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.rowText(0), "锦城");
    EXPECT_EQ(model.rowText(1), "花园");
    EXPECT_FALSE(model.isClearRow(1));
    EXPECT_TRUE(model.isClearRow(2));
    EXPECT_EQ(model.rowText(2), SearchVCModel::kClearHistoryText);

    SearchVCModel::clearRecord();
    EXPECT_TRUE(kit::SettingsFile::standard().objectForKey(UserDefaultKey::record).isAbsent());
    model.readHistory();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(SearchPageModel, HiddenCharactersAreWrittenOutAsTypedKeptAndShown)
{
    struct Case {
        QString text;
        qsizetype location, length;
        QString replacement;
        std::optional<QString> box;
    };
    const Case cases[] = {
        {"蓉辉", 2, 0, QStringLiteral("\u202E"), "蓉辉[U+202E]"},
        {"蓉辉熙园", 2, 0, QStringLiteral("\u202E"), "蓉辉[U+202E]熙园"},  // typed in the middle
        {"abc", 1, 1, QStringLiteral("\u200Bx\u2066"), "a[U+200B]x[U+2066]c"},  // pasted over a selection
        {"蓉辉", 2, 0, "熙园", std::nullopt},  // plain text goes in as typed
        {"", 0, 0, QStringLiteral("\U0001F468\u200D\U0001F469"), std::nullopt},  // the joiner of an emoji is text
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchVCModel::writtenOut(c.text, c.location, c.length, c.replacement), c.box)
            << c.text.toStdString() << " + " << c.replacement.toStdString();

    // A history kept before the box wrote such characters out shows them written out, and the same
    // keyword searched again is kept once.
    kit::SettingsFile::standard().setObject(
        Value::array(
            {Value::dictionary({{"name", QStringLiteral("蓉辉\u202E熙园")}}), Value::dictionary({{"name", "锦城"}})}),
        UserDefaultKey::record);
    SearchVCModel model;
    model.readHistory();
    EXPECT_EQ(model.rowText(0), "蓉辉[U+202E]熙园");
    SearchVCModel::recordSearch(QStringLiteral("锦城\u200F"));
    SearchVCModel::recordSearch(QStringLiteral("蓉辉\u202E熙园"));
    EXPECT_EQ(names(SearchVCModel::readRecord()), (QStringList{"蓉辉[U+202E]熙园", "锦城[U+200F]", "锦城"}));
    SearchVCModel::clearRecord();
}

TEST(SearchPageModel, AStoredHistoryOfAnotherShapeIsNoHistory)
{
    for (const Value& stored : {Value("锦城"), Value::dictionary({{"name", "锦城"}}), Value(3)}) {
        kit::SettingsFile::standard().setObject(stored, UserDefaultKey::record);
        EXPECT_TRUE(SearchVCModel::readRecord().isEmpty()) << stored.description().toStdString();
        SearchVCModel::recordSearch("花园");
        EXPECT_EQ(names(SearchVCModel::readRecord()), QStringList{"花园"});
    }
    // An entry without a name shows blank, and a search for "" is recorded once, like any other.
    kit::SettingsFile::standard().setObject(Value::array({Value::dictionary({{"name", Value::null()}})}),
                                            UserDefaultKey::record);
    SearchVCModel model;
    model.readHistory();
    EXPECT_EQ(model.rowText(0), "");
    SearchVCModel::recordSearch("");
    EXPECT_EQ(SearchVCModel::readRecord().count(), 1);
    SearchVCModel::clearRecord();
}

TEST(SearchPageModel, HotTermsTitleAtMostThreeButtons)
{
    const auto term = [](const Value& keyword) { return Value::dictionary({{"keyword", keyword}}); };
    struct Case {
        Value terms;
        bool hidden;
        QStringList titles;
    };
    const Case cases[] = {
        {Value::array(), true, {}},
        {Value::array({term("锦城")}), false, {"锦城"}},
        {Value::array({term("a"), term("b"), term("c"), term("d")}), false, {"a", "b", "c"}},
        {Value::array({term(Value::null()), term(12)}), false, {"", "12"}},
    };
    for (const Case& c : cases) {
        const SearchVCModel::HotTerms shown = SearchVCModel::hotTerms(c.terms);
        EXPECT_EQ(shown.hidden, c.hidden) << c.terms.description().toStdString();
        EXPECT_EQ(shown.titles, c.titles) << c.terms.description().toStdString();
    }
}

// The font of a hot term in its chip: the style's while the term and the padding fit, the
// largest smaller one that holds them, and the smallest allowed for a term that fits in none.
TEST(SearchPageModel, AHotTermsFontLeavesItsPaddingClear)
{
    const QFont styled = kit::Font::boldSystem(16);
    const double chip = 84;
    const double room = chip - 2 * SearchVCModel::kHotTermPadding;
    for (const QString& term : {QStringLiteral("锦城"), QStringLiteral("和府未来城"), QStringLiteral("南湖国际社区")}) {
        const QFont font = SearchVCModel::hotTermFont(term, styled, chip);
        EXPECT_LE(kit::TextMeasurer::width(term, font), room) << term.toStdString();
        if (font.pixelSize() < styled.pixelSize()) {
            QFont larger = font;
            larger.setPixelSize(font.pixelSize() + 1);
            EXPECT_GT(kit::TextMeasurer::width(term, larger), room) << term.toStdString() << " could be larger";
        }
        EXPECT_TRUE(font.bold()) << term.toStdString();
    }
    EXPECT_EQ(SearchVCModel::hotTermFont(QStringLiteral("锦城"), styled, chip).pixelSize(), 16);
    EXPECT_EQ(SearchVCModel::hotTermFont(QStringLiteral("天府新区国际金融中心"), styled, chip).pixelSize(),
              SearchVCModel::kSmallestHotTermSize);
}

TEST(SearchPageModel, ASearchOpensResultsOfThePagesKind)
{
    EXPECT_FALSE(SearchVCModel::accepts(" "));
    EXPECT_TRUE(SearchVCModel::accepts("a b"));
    EXPECT_TRUE(SearchVCModel::accepts(""));

    SearchVCModel model;
    model.setSourceFlag(2);
    SearchVCModel::Results results = model.search("锦城");
    EXPECT_EQ(results.conditions, "锦城");
    EXPECT_EQ(results.htype, 1) << "no kind means residential";
    EXPECT_EQ(results.sourceFlag, 2);
    EXPECT_EQ(model.htype(), 1) << "and the page keeps it";

    model.setHtype(2);
    EXPECT_EQ(model.search("写字楼").htype, 2);
}

TEST(SearchPageModel, BuiltAgainOnEveryLaterAppearanceAndKeyboardOfferedOnce)
{
    SearchVCModel model;
    model.loaded();
    EXPECT_FALSE(model.rebuildsOnAppear()) << "the load built it for its first appearance";
    EXPECT_TRUE(model.rebuildsOnAppear());
    EXPECT_TRUE(model.rebuildsOnAppear());

    EXPECT_TRUE(model.offersKeyboard());
    EXPECT_FALSE(model.offersKeyboard()) << "coming back leaves the keyboard down";

    // A search sent before the page had finished showing: no keyboard at all.
    SearchVCModel early;
    early.search("锦城");
    EXPECT_FALSE(early.offersKeyboard());
}
