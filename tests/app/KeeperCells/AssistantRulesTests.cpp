// What the assistant's message cells show and how high their rows are, without a window: the
// project texts, prices and picture addresses, the times, the speech bubble's size and outline.
#include "KeeperCellsTestSupport.h"

#include "AppShell/Helpers/AssistantCellRules.h"
#include "Assistant/Cells/AssistantMessageModel.h"
#include "Assistant/Cells/BABubbleV.h"
#include "kit/ui/Font.h"
#include "kit/ui/TextMeasurer.h"

using namespace keepercellstest;
using namespace AssistantMessageModel;

// Each case stores the same word under a different key, so a match proves that the type chooses
// both the key that is read and the prefix put before it. Type 10 takes its title bare. Types 4
// and 10 are the two here that open no project.
TEST(AssistantMessageText, EachProjectTypeSaysItsOwnThing)
{
    struct Case {
        int type;
        const char* key;
        QString shown;
        bool opensProject;
    };
    const Case cases[] = {
        {2, "dynamic", "价格动态：降价", true},
        {3, "favourable", "优惠信息：降价", true},
        {4, "assessment", "楼盘测评：降价", false},
        {5, "lastopening", "最新开盘：降价", true},
        {10, "title", "降价", false},
    };
    for (const Case& c : cases) {
        const Value message = Value::dictionary({{"type", c.type}, {c.key, "降价"}});
        EXPECT_EQ(detailText(message), c.shown) << c.type;
        EXPECT_EQ(detailOpensProject(message), c.opensProject) << c.type;
    }
    // A null text leaves the prefix standing alone, so the row still says what kind of news it is
    // and shows nothing after the colon.
    EXPECT_EQ(detailText(Value::dictionary({{"type", 2}, {"dynamic", Value::null()}})), "价格动态：");
}

TEST(AssistantMessageText, PricesPicturesAndTimes)
{
    struct Price {
        Value price;
        QString pending;  // where "0" means no price yet
        QString asIs;  // the followed projects' rows
    };
    // The differing spellings of the unit all come out as 元/平: "12000/平" gains its 元, "/㎡" becomes
    // "/平", and the plain number 8500 gets the whole unit. "待定元" loses its 元 because no amount
    // stands before it. The two modes part over one input, the bare "0".
    const Price prices[] = {
        {Value("12000元/平"), "12000元/平", "12000元/平"},
        {Value("12000/平"), "12000元/平", "12000元/平"},
        {Value("12000元/㎡"), "12000元/平", "12000元/平"},
        {Value(8500), "8500元/平", "8500元/平"},
        {Value("待定元"), "待定", "待定"},
        {Value("0"), "待定", "0"},
        {Value("0元/平"), "0元/平", "0元/平"},  // only a bare "0" means no price yet
        {Value::null(), "待定", "待定"},
    };
    for (const Price& p : prices) {
        EXPECT_EQ(AssistantCellRules::priceText(p.price, AssistantCellRules::Zero::Pending), p.pending)
            << p.price.description().toStdString();
        EXPECT_EQ(AssistantCellRules::priceText(p.price, AssistantCellRules::Zero::AsIs), p.asIs);
    }

    // The root's last character is dropped because the relative path brings its own leading slash;
    // joining them whole would not give the address expected below.
    const QString root = ApiServerRoot().chopped(1);
    using AssistantCellRules::FullAddress;
    EXPECT_EQ(AssistantCellRules::picture("/upload/a.jpg", FullAddress::DotCom), root + "/upload/a.jpg");
    EXPECT_EQ(AssistantCellRules::picture("http://img.example.com/a.jpg", FullAddress::DotCom),
              "http://img.example.com/a.jpg");
    // This address holds no ".com", so it is checked with the Http mode. In both modes a full
    // address must come back unchanged, without the server root in front.
    EXPECT_EQ(AssistantCellRules::picture("http://127.0.0.1/a.jpg", FullAddress::Http), "http://127.0.0.1/a.jpg");
    EXPECT_EQ(AssistantCellRules::picture(Value::null(), FullAddress::Http), "");
    EXPECT_EQ(AssistantCellRules::serverPicture(Value::null()), "") << "a null avatar leaves the placeholder";

    // The expected dates are built from the clock so that the test does not age. A time of today
    // shows hours and minutes, one of this year adds month and day, and an older one adds the year
    // as well.
    const QString thisYear = QString::number(QDate::currentDate().year());
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    EXPECT_EQ(AssistantCellRules::timeText(today + "T09:05:00"), "09:05");
    EXPECT_EQ(AssistantCellRules::timeText("2015-06-01T09:05:00.000"), "2015-06-01 09:05");
    // On the first of January this date would be today and show "09:05" alone, so the check is
    // left out on that day.
    if (QDate::currentDate() != QDate(QDate::currentDate().year(), 1, 1)) {
        EXPECT_EQ(AssistantCellRules::timeText(thisYear + "-01-01 09:05:00"), "01-01 09:05");
    }
    // The last text is 20 characters long, more than the 19 of a full date and time, so length
    // alone must not make a value pass for a time.
    for (const Value& bad : {Value(), Value::null(), Value("2015-06-01"), Value("no time at all here!")})
        EXPECT_EQ(AssistantCellRules::timeText(bad), "");

    // The two spellings hold opposite values, so the result tells which one was read. With neither
    // key the flag has no value at all, which callers must keep apart from false.
    const Value both = Value::dictionary({{"isAttention", false}, {"isattention", true}});
    EXPECT_EQ(AssistantCellRules::followFlag(both), false) << "isAttention wins";
    EXPECT_FALSE(AssistantCellRules::followFlag(Value::dictionary({{"hid", "1"}})).has_value());
    // "hid" goes before "houseid" when both are there, and a number is turned into text: 3 gives
    // "3".
    EXPECT_EQ(AssistantCellRules::projectId(Value::dictionary({{"hid", 3}, {"houseid", "4"}})), "3");
    EXPECT_EQ(AssistantCellRules::projectId(Value::dictionary({{"houseid", "4"}})), "4");
}

TEST(AssistantRowHeights, InnerRowsAddTheirHeights)
{
    const Value item = Value::dictionary({{"title", "新盘"}});
    Value note = Value::dictionary({{"type", 6}, {"leaveamessagecontent", "看看这些"}});
    // The note is measured without inner rows first, so the check below sees just what the list
    // adds: 210 for three items, or 70 apiece.
    const double bare = typeTwoHeight(note, kScreenWidth);
    note.set("chainmessagelist", Value::array({item, item, item}));
    EXPECT_EQ(typeTwoHeight(note, kScreenWidth), bare + 210);
    EXPECT_EQ(noteBubbleHeight("", kScreenWidth), 0) << "a null note is an empty bubble";

    const Value project = Value::dictionary({{"hid", "1"}});
    Value followed = Value::dictionary({{"type", 1}});
    // A message without a "houselist" is itself the one followed project. A list of three
    // therefore adds two rows to this height, not three.
    const double alone = focusBuildingHeight(followed);
    followed.set("houselist", Value::array({project, project, project}));
    EXPECT_EQ(focusBuildingHeight(followed), alone + 2 * kFollowRow) << "the message alone is one row";
    EXPECT_EQ(followedRows(Value::dictionary({{"type", 1}})).count(), 1);
    // The flag is a string in exactly this spelling. With it set, the row is 35 lower, the room of
    // the time label.
    followed.set("hideTimeLabel", "ture");
    EXPECT_EQ(focusBuildingHeight(followed), alone + 2 * kFollowRow - 35);

    const Value project2 = Value::dictionary({{"type", 2}, {"dynamic", "均价下调"}});
    // The text is measured here with the cell's font and width instead of using a fixed number, so
    // the sum holds whatever the font's line height is. kInset counts twice, above and below the
    // content.
    const double line =
        kit::TextMeasurer::boundingSize("价格动态：均价下调", kit::Font::system(14), kScreenWidth - 90).height();
    EXPECT_EQ(typeOneHeight(project2, kScreenWidth), kCardTop + kInset + line + kDetailButton + kProjectRow + kInset);
}

TEST(AssistantSpeechBubble, SizeFollowsTheTextAndTheArrowPointsAtTheSender)
{
    EXPECT_EQ(BABubbleV::bubbleVSizeWithString("", 212), QSizeF(10, 40));
    // The text may use 192 points, the 212 allowed less 20. The bubble then adds 25 to the
    // measured width and 20 to the height.
    const QSizeF text = kit::TextMeasurer::boundingSize("好的", kit::Font::system(14), 192, 5);
    EXPECT_EQ(BABubbleV::bubbleVSizeWithString("好的", 212), QSizeF(text.width() + 25, text.height() + 20));

    const QPainterPath sent = BABubbleV::outline(BABubbleV::Right, 100, 60);
    const QPainterPath received = BABubbleV::outline(BABubbleV::Left, 100, 60);
    EXPECT_EQ(sent.boundingRect(), QRectF(0, 0, 100, 60));
    EXPECT_EQ(received.boundingRect(), QRectF(0, 0, 100, 60));
    // The tip 20 points down at the sender's side; the body stops 5 points short of it.
    EXPECT_TRUE(sent.contains(QPointF(99, 20)));
    // At height 40 the arrow is out of the way, so the sent body ends at 95: 97 is outside and 94
    // inside. The received bubble mirrors this, with its edge at 5.
    EXPECT_FALSE(sent.contains(QPointF(97, 40)));
    EXPECT_TRUE(sent.contains(QPointF(94, 40)));
    EXPECT_TRUE(received.contains(QPointF(1, 20)));
    EXPECT_FALSE(received.contains(QPointF(3, 40)));
    EXPECT_TRUE(received.contains(QPointF(6, 40)));
    EXPECT_TRUE(BABubbleV::outline(2, 100, 60).isEmpty()) << "another arrow draws nothing";
    // Text starts at 15 beside a left arrow and at 10 otherwise. A bubble 100 wide was measured
    // for text of 75, so the 77 here leaves two points to spare.
    EXPECT_EQ(BABubbleV::textRect(BABubbleV::Left, QSizeF(100, 60)), QRectF(15, 10, 77, 40));
    EXPECT_EQ(BABubbleV::textRect(BABubbleV::Right, QSizeF(100, 60)), QRectF(10, 10, 77, 40));
}
