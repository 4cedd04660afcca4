// The drawn parts of the delegation messages, measured without a window: the progress bar's
// steps, the tag grid's lines of boxes, the greeting bubble, and the row heights built on them.
#include "KeeperCellsTestSupport.h"

#include "Assistant/Cells/HABubbleV.h"
#include "Assistant/Cells/HDGridView.h"
#include "Assistant/Cells/HDProgressV.h"
#include "Assistant/Cells/HuntDelegationModel.h"
#include "kit/ui/Font.h"
#include "kit/ui/TextMeasurer.h"

using namespace keepercellstest;

namespace {

// Height of a single line at the given font size. The width of 1000 is far more than three
// characters need, so the text cannot wrap.
double oneLine(double size)
{
    return kit::TextMeasurer::boundingSize(QStringLiteral("东三环"), kit::Font::system(size), 1000).height();
}
}  // namespace

TEST(DelegationProgressBar, StepsSpreadOverTheWidthWithTheCurrentOneLarge)
{
    const auto steps = HDProgressV::steps(290, 3, 1);
    ASSERT_EQ(steps.size(), 3u);
    // The first and last centres lie 30 from the ends. The 230 between them is split into two gaps
    // of 115, giving 30, 145 and 260.
    const double centres[] = {30, 145, 260};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(steps[i].centre, QPointF(centres[i], 30));
        // Each title is as wide as one gap and centred on its step, so neighbours meet without
        // overlapping. The first one starts at 30 - 57.5 = -27.5, left of the bar's own edge.
        EXPECT_EQ(steps[i].titleRect, QRectF(centres[i] - 57.5, 46, 115, 15));
    }
    // A segment is the line after its step. With step 1 current, the line leading to it is done
    // and the one leaving it is still to come.
    EXPECT_EQ(steps[0].segmentColour, AppStyle::Colour::stepDone);
    EXPECT_EQ(steps[1].segmentColour, AppStyle::Colour::stepToCome);
    EXPECT_TRUE(steps[2].segment.isNull()) << "the last step has no line after it";
    // The current step is drawn with an outer radius of 11, the finished one before it with 9.
    EXPECT_EQ(steps[1].outerRadius, 11);
    EXPECT_EQ(steps[1].innerRadius, 7);
    EXPECT_EQ(steps[0].outerRadius, 9);
    EXPECT_EQ(steps[2].colour, AppStyle::Colour::stepToCome);
    EXPECT_EQ(steps[2].titleColour, AppStyle::Colour::stepToCome);
    EXPECT_EQ(steps[0].titleColour, AppStyle::Colour::black);
    EXPECT_TRUE(HDProgressV::steps(290, 1, 0).empty()) << "one title has no distance to spread over";
}

TEST(DelegationTagGrid, BoxesWrapAtTheGridsWidthLessTwenty)
{
    struct Case {
        std::vector<double> widths;
        std::vector<QPointF> origins;
    };
    // Boxes start at 10, stand 10 apart and may reach 290 in a grid of 300. In the first case the
    // third box ends at 280, so the fourth would start at 290 and wraps to 10 + 30 + 5 = 45. The
    // last two cases sit on the limit: 120 + 170 = 290 still fits, 120 + 171 = 291 does not.
    const Case cases[] = {
        {{60, 100, 90, 20}, {{10, 10}, {80, 10}, {190, 10}, {10, 45}}},
        {{270}, {{10, 10}}},
        {{100, 170}, {{10, 10}, {120, 10}}},
        {{100, 171}, {{10, 10}, {10, 45}}},
    };
    for (const Case& c : cases) {
        std::vector<QSizeF> sizes;
        for (double w : c.widths)
            sizes.emplace_back(w, 30);
        const auto placed = HDGridView::placeSizes(sizes, 300, 10);
        ASSERT_EQ(placed.boxes.size(), c.origins.size());
        for (size_t i = 0; i < c.origins.size(); ++i)
            EXPECT_EQ(placed.boxes[i].topLeft(), c.origins[i]) << "box " << i;
        EXPECT_EQ(placed.height, placed.boxes.back().bottom() + 10);
    }
    EXPECT_EQ(HDGridView::placeSizes({}, 300, 10).height, 10) << "a grid without boxes keeps its height";

    // Empty parts between commas and a tags value of null make no boxes.
    HDGridView grid(QRectF(0, 0, kScreenWidth - 20, 10), QStringList{QString()});
    EXPECT_TRUE(grid.cellArray().empty());
    EXPECT_EQ(grid.frame().height(), 10);
    EXPECT_EQ(HDGridView::tagsOf(Value::null()), QStringList());
    // Splitting keeps the empty part and placing drops it: three parts here, two boxes in the next
    // check. Code that pairs tags with boxes by index must allow for that.
    EXPECT_EQ(HDGridView::tagsOf(Value("东三环,,地铁房")), (QStringList{"东三环", "", "地铁房"}));
    EXPECT_EQ(HDGridView::place({"东三环", "", "地铁房"}, kScreenWidth - 20, 10, kScreenWidth).boxes.size(), 2u);
}

TEST(DelegationTagGrid, ABoxIsItsTextAndFivePointsRoundAWideTextFillsTheRow)
{
    const auto font = kit::Font::system(15);
    // Text may use the screen's width less 50. With 5 points on each side, the widest box is the
    // screen less 40.
    const QSizeF tag = kit::TextMeasurer::boundingSize("东三环", font, kScreenWidth - 50);
    EXPECT_EQ(ProgressCell::boxSize("东三环", kScreenWidth).box, QSizeF(tag.width() + 10, tag.height() + 10));
    const QString longText(60, QChar(u'房'));
    const QSizeF wrapped = kit::TextMeasurer::boundingSize(longText, font, kScreenWidth - 50);
    // This makes sure that the sample text really wraps; otherwise the next check would not reach
    // the case where the box takes the full width instead of the measured one.
    ASSERT_GT(wrapped.height(), 30);
    EXPECT_EQ(ProgressCell::boxSize(longText, kScreenWidth).box, QSizeF(kScreenWidth - 40, wrapped.height() + 10));
    // No cell is made for a null or empty title, so callers must be ready for a null pointer.
    EXPECT_EQ(ProgressCell::initWithTitleHiddenArrow(Value::null()), nullptr);
    EXPECT_EQ(ProgressCell::initWithTitleHiddenArrow(Value("")), nullptr);
}

TEST(DelegationGreetingBubble, HeightIsTheTextAndTwentyFiveAndTheNotchPointsUp)
{
    EXPECT_EQ(HABubbleV::bubbleVHeightWithString("", 280), 0);
    // The text gets 260 of the 280, and the 25 added to its height covers the notch and the
    // margins. The last argument is the spacing between lines, which the comparison with oneLine
    // shows is not added to a single line.
    const double line = kit::TextMeasurer::boundingSize("您好", kit::Font::system(13), 260, 5).height();
    EXPECT_EQ(HABubbleV::bubbleVHeightWithString("您好", 280), line + 25);
    EXPECT_EQ(line, oneLine(13)) << "one line takes no line spacing";

    const QPainterPath path = HABubbleV::outline(200, 60);
    // The body starts at 5, and the notch rises from it between 15 and 25 to its tip at (20, 0).
    // The points are compared in drawing order. The path may have more than seven elements because
    // closing it can add one.
    const QPointF expected[] = {{0, 5}, {15, 5}, {20, 0}, {25, 5}, {200, 5}, {200, 60}, {0, 60}};
    ASSERT_GE(path.elementCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(QPointF(path.elementAt(i)), expected[i]) << "point " << i;
    // The text begins at 15, which is 10 below the body's top edge, and ends at 52, which leaves 8
    // under it.
    EXPECT_EQ(HABubbleV::textRect(200, 60), QRectF(10, 15, 180, 37));
}

TEST(DelegationRowHeights, EachStageAddsItsPartsToItsConstant)
{
    const Value tags = Value::dictionary({{"type", 1}, {"tags", "东三环,地铁房"}});
    // The grid's height is taken from the model, so the check isolates the constant 221 that a
    // delegated message adds to it.
    const double grid = HuntDelegationModel::gridHeight(tags, kScreenWidth);
    const auto placed = HDGridView::place({"东三环", "地铁房"}, kScreenWidth - 20, 10, kScreenWidth);
    ASSERT_EQ(placed.boxes.size(), 2u);
    EXPECT_EQ(placed.boxes[1].top(), placed.boxes[0].top()) << "two short tags share the first line";
    EXPECT_EQ(HuntDelegationModel::heightForModel(tags, kScreenWidth), grid + 221);

    Value needs = tags.copy();
    needs.set("otherneeds", "离地铁近");
    const double box = ProgressCell::boxSize("离地铁近", kScreenWidth).box.height();
    // Needs add their box and 5 more, so the constant grows from 221 to 226. With null tags the
    // grid part falls to its bare 10.
    EXPECT_EQ(HuntDelegationModel::heightForModel(needs, kScreenWidth), grid + box + 226);
    Value nullTags = needs.copy();
    nullTags.set("tags", Value::null());
    EXPECT_EQ(HuntDelegationModel::heightForModel(nullTags, kScreenWidth), 10 + box + 226) << "null tags count as none";

    Value writing = needs.copy();
    writing.set("type", 2);
    // The name is null, yet the height must match a greeting made with the default adviser's name,
    // so the model fills it in before it measures.
    writing.set("name", Value::null());
    const QString greeting = HuntDelegationModel::greeting(2, Value("趣小梵"));
    EXPECT_FALSE(greeting.contains("小梵梵"));
    EXPECT_TRUE(greeting.startsWith("嗨，我是您的楼盘分析师，"));
    EXPECT_EQ(HuntDelegationModel::heightForModel(writing, kScreenWidth),
              grid + box + HABubbleV::bubbleVHeightWithString(greeting, kScreenWidth - 40) + 216);

    const Value project = Value::dictionary({{"houseid", "1"}});
    Value sent =
        Value::dictionary({{"type", 3}, {"name", ""}, {"findhousecollection", Value::array({project, project})}});
    const double sentGreeting =
        HABubbleV::bubbleVHeightWithString(HuntDelegationModel::greeting(3, Value("趣小梵")), kScreenWidth - 40);
    EXPECT_GT(sentGreeting, 0) << "an empty name greets as the default adviser";
    EXPECT_EQ(HuntDelegationModel::heightForRecommendNum(2), 416);
    EXPECT_EQ(HuntDelegationModel::heightForModel(sent, kScreenWidth), sentGreeting + 416 + 204);
    // An absent, a null and an empty list all count as no projects and leave the report 190 high.
    // The absent one is stored as null, so the key is there in every round.
    for (const Value& none : {Value(), Value::null(), Value::array()}) {
        sent.set("findhousecollection", none.isAbsent() ? Value::null() : none);
        EXPECT_EQ(HuntDelegationModel::heightForModel(sent, kScreenWidth), sentGreeting + 190 + 204);
    }
    // greeting does not supply a name itself: null gives no text at all. The default comes from
    // heightForModel, as the heights above show, so a direct caller has to pass a name.
    EXPECT_EQ(HuntDelegationModel::greeting(3, Value::null()), "");
    // An unknown type is 0 high, so a list holding such a message shows no gap for it.
    EXPECT_EQ(HuntDelegationModel::heightForModel(Value::dictionary({{"type", 7}}), kScreenWidth), 0);
}
