/*
 * Tables of inputs and expected results pin down the shared helpers for hashing, time spans, input
 * checks, colours, null-safe texts, JSON and dates. Most calls depend on their arguments alone.
 * Some tests first set state that the helpers read from elsewhere: the server root, the stored
 * picture setting, the reported network and a virtual clock. Where a helper can answer with an
 * empty text, a null or an absent value, the tests compare types as well, because callers can tell
 * these apart.
 */
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/ClockParts.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Helpers/DataTypeManipulation.h"
#include "AppShell/Helpers/GlobalMethods.h"
#include "AppShell/Helpers/MyMD5.h"
#include "AppShell/Helpers/QuvanExtention.h"
#include "../AppTestSupport.h"
#include "kit/foundation/Dates.h"
#include "kit/net/Reachability.h"
#include "kit/testing/Pump.h"

#include <set>

using kit::Value;

// Each pass hashes the 32-character hex text of the pass before, not its raw 16 bytes, so the
// letter case between passes affects the result.
TEST(SharedHelpers, PasswordHashIsThreeLowerCaseMd5Passes)
{
    EXPECT_EQ(MyMD5::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MyMD5::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    for (const QString& password : {QString(""), QString("123456"), QString::fromUtf8("密码 with space")}) {
        const QString hash = DataTypeManipulation::myThreedMD5(password);
        EXPECT_EQ(hash, MyMD5::md5(MyMD5::md5(MyMD5::md5(password))));
        EXPECT_EQ(hash.size(), 32);
        EXPECT_EQ(hash, hash.toLower());
    }
    // A fixed digest, because the comparison in the loop uses md5 on both sides and would not
    // notice a change in md5 itself.
    EXPECT_EQ(DataTypeManipulation::myThreedMD5("123456"), "c56d0e9a7ccec67b4ea131655038d604");
    // Bytes after an embedded zero are not hashed.
    EXPECT_EQ(MyMD5::md5(QString("ab") + QChar(0) + "cd"), MyMD5::md5("ab"));
}

// The first four parts add up to the span, while wholeHours counts the days in as well.
TEST(SharedHelpers, SecondsSplitIntoDaysHoursMinutesAndSeconds)
{
    struct Case {
        qint64 span;
        ClockParts::Parts parts;  // days, hours within the day, minutes, seconds, whole hours
    };
    // For 2 days, 3 hours, 4 minutes and 5 seconds the whole hours are 2 * 24 + 3 = 51. For -86461
    // the parts are -1 day, 0 hours, -1 minute and -1 second, and the whole hours are -24, where
    // rounding down would give -25.
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0}},
        {59, {0, 0, 0, 59, 0}},
        {60, {0, 0, 1, 0, 0}},
        {3599, {0, 0, 59, 59, 0}},
        {3600, {0, 1, 0, 0, 1}},
        {86399, {0, 23, 59, 59, 23}},
        {86400, {1, 0, 0, 0, 24}},
        {2 * 86400 + 3 * 3600 + 4 * 60 + 5, {2, 3, 4, 5, 51}},
        {2147483647, {24855, 3, 14, 7, 596523}},
        // A span past its end: every part truncated toward zero, so each keeps the sign.
        {-1, {0, 0, 0, -1, 0}},
        {-3661, {0, -1, -1, -1, -1}},
        {-(86400 + 61), {-1, 0, -1, -1, -24}},
    };
    for (const Case& c : cases) {
        const ClockParts::Parts got = ClockParts::split(c.span);
        EXPECT_EQ(got.days, c.parts.days) << c.span;
        EXPECT_EQ(got.hours, c.parts.hours) << c.span;
        EXPECT_EQ(got.minutes, c.parts.minutes) << c.span;
        EXPECT_EQ(got.seconds, c.parts.seconds) << c.span;
        EXPECT_EQ(got.wholeHours, c.parts.wholeHours) << c.span;
    }
    // Padding fills up to two characters and never cuts: 123 stays whole, and -5 already has two
    // characters with its sign.
    const std::pair<qint64, const char*> digits[] = {{0, "00"},  {7, "07"},  {9, "09"},    {10, "10"},
                                                     {59, "59"}, {60, "60"}, {123, "123"}, {-5, "-5"}};
    for (const auto& [part, text] : digits)
        EXPECT_EQ(ClockParts::twoDigits(part), QString::fromLatin1(text)) << part;
}

// Codes have exactly six digits, so none begins with a zero.
TEST(SharedHelpers, RandomCodesStayInRangeAndDifferWithinASecond)
{
    std::set<int> seen;
    for (int n = 0; n < 2000; ++n) {
        const int code = DataTypeManipulation::randomCode();
        EXPECT_GE(code, 100000);
        EXPECT_LE(code, 999999);
        seen.insert(code);
    }
    // Drawn well within one second: a generator reseeded with the time would give one value.
    EXPECT_GT(seen.size(), 1990u);
}

TEST(SharedHelpers, IdentityCardAndMobileChecks)
{
    struct Case {
        QString text;
        bool valid;
    };
    // Accepted are 15 digits, 18 digits, or 17 digits followed by X in either case. The text is
    // not trimmed, so a leading space is enough to refuse it.
    const Case cards[] = {{"110101199003071234", true},
                          {"11010119900307123X", true},
                          {"11010119900307123x", true},
                          {"110101900307123", true},
                          {"1101011990030712", false},
                          {"11010119900307123Y", false},
                          {"", false},
                          {" 110101199003071234", false}};
    for (const Case& c : cards)
        EXPECT_EQ(CustomTool::isValidateIdentityCard(c.text), c.valid) << c.text.toStdString();
    // Eleven digits are not enough, as the first three must be an accepted prefix: 147 passes and
    // 148 does not. The last case has eleven characters with a comma in third place, which catches
    // a pattern that lists prefix digits with commas between them.
    const Case phones[] = {{"13812345678", true},   {"14712345678", true},  {"15012345678", true},
                           {"18512345678", true},   {"18012345678", true},  {"15412345678", false},
                           {"17012345678", false},  {"14812345678", false}, {"1381234567", false},
                           {"138123456789", false}, {"18112345678", false}, {"15,12345678", false}};
    for (const Case& c : phones)
        EXPECT_EQ(CustomTool::isValidtePhone(c.text), c.valid) << c.text.toStdString();
}

TEST(SharedHelpers, ColoursFromHexText)
{
    struct Case {
        QString text;
        QColor colour;
    };
    // Surrounding white space and a leading # are dropped, then exactly six characters must
    // remain; any other length gives white. So "#00000000" is white, not black. With the right
    // length, a pair that is not hex counts as 0, which turns "GG0000" into black.
    const Case cases[] = {
        {"FF6600", QColor(255, 102, 0)},
        {"  #ff6600\n", QColor(255, 102, 0)},
        {"#00000000", QColor(Qt::white)},
        {"FFF", QColor(Qt::white)},
        {"", QColor(Qt::white)},
        {"GG0000", QColor(0, 0, 0)},
        {"#123456", QColor(0x12, 0x34, 0x56)},
    };
    // Comparing rgba() leaves out how a QColor was specified, which its own equality takes into
    // account.
    for (const Case& c : cases)
        EXPECT_EQ(CustomTool::colorWithHexString(c.text).rgba(), c.colour.rgba()) << c.text.toStdString();
}

// The helpers replace missing values and leave others as they are: the number 5 comes back as a
// number, not as text.
TEST(SharedHelpers, NullSafeTextsAndAdviserName)
{
    EXPECT_EQ(GlobalMethods::changgeStr(Value()).toString(), "");
    EXPECT_TRUE(GlobalMethods::changgeStr(Value::null()).isString());
    EXPECT_EQ(GlobalMethods::changgeStr(Value("x")).toString(), "x");
    EXPECT_EQ(GlobalMethods::changgeStr(Value(5)).intValue(), 5);
    EXPECT_TRUE(CustomTool::getNotNullString(Value::null()).isString());
    EXPECT_EQ(CustomTool::getNotNullString(Value("")).toString(), "");

    // A missing or empty name gives the default name. Another name gets the title appended in
    // brackets, unless it already contains the title; the default name never gets it.
    EXPECT_EQ(CustomTool::getAdviserName(Value::null()), QString::fromUtf8("趣小梵"));
    EXPECT_EQ(CustomTool::getAdviserName(Value("")), QString::fromUtf8("趣小梵"));
    EXPECT_EQ(CustomTool::getAdviserName(Value(QString::fromUtf8("趣小梵"))), QString::fromUtf8("趣小梵"));
    EXPECT_EQ(CustomTool::getAdviserName(Value(QString::fromUtf8("王丽"))), QString::fromUtf8("王丽(楼盘分析师)"));
    EXPECT_EQ(CustomTool::getAdviserName(Value(QString::fromUtf8("王丽楼盘分析师"))),
              QString::fromUtf8("王丽楼盘分析师"));

    // The root ends in a slash, so a path with a leading slash and one without must both join with
    // a single slash. A null path leaves the bare root.
    setApiServerRoot("http://example.test/");
    EXPECT_EQ(GlobalMethods::imageUrlString(Value("/upload/a.jpg")), "http://example.test/upload/a.jpg");
    EXPECT_EQ(GlobalMethods::imageUrlString(Value("upload/a.jpg")), "http://example.test/upload/a.jpg");
    EXPECT_EQ(GlobalMethods::imageUrlString(Value::null()), "http://example.test/");
}

// Each null-safe name keeps its own idea of empty; "*" marks the value given back as it came.
TEST(SharedHelpers, NullSafeTextsEachKeepTheirEmptyRule)
{
    struct Case {
        Value value;
        const char* changgeStr;
        const char* getNotNullString;
        const char* changeString;  // changeString(value, "<", "?")
        const char* nullWordRow;  // the same under EmptyRule::AlsoNullWord
    };
    // The rules part at the null words. "<null>" is empty to changeString but passes through the
    // first two helpers; "(null)" is empty under AlsoNullWord alone. A single space is never
    // empty. The prefix "<" stays in front of the fallback, hence "<?".
    const Case cases[] = {
        {Value(), "", "", "<?", "<?"},
        {Value::null(), "", "", "<?", "<?"},
        {Value(""), "", "*", "<?", "<?"},
        {Value("<null>"), "*", "*", "<?", "<?"},
        {Value("(null)"), "*", "*", "<(null)", "<?"},
        {Value(" "), "*", "*", "< ", "< "},
        {Value("ab"), "*", "*", "<ab", "<ab"},
        {Value(0), "*", "*", "<0", "<0"},
        {Value(12.5), "*", "*", "<12.5", "<12.5"},
        {Value(false), "*", "*", "<0", "<0"},  // a boolean reads as the number it stands for
    };
    // Turns a table cell into the Value to expect: the input itself for "*", otherwise a string
    // Value, so "" stands for an empty text and not for null.
    const auto expected = [](const Value& value, const char* text) { return *text == '*' ? value : Value(text); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.description().toStdString());
        const Value safe = GlobalMethods::changgeStr(c.value);
        EXPECT_EQ(safe, expected(c.value, c.changgeStr));
        // The type is compared as well, so that a value handed through also keeps its kind.
        EXPECT_EQ(safe.type(), expected(c.value, c.changgeStr).type());
        const Value notNull = CustomTool::getNotNullString(c.value);
        EXPECT_EQ(notNull, expected(c.value, c.getNotNullString));
        EXPECT_EQ(notNull.type(), expected(c.value, c.getNotNullString).type());
        EXPECT_EQ(CellText::changeString(c.value, "<", "?"), c.changeString);
        EXPECT_EQ(CellText::changeString(c.value, "<", "?", CellText::EmptyRule::AlsoNullWord), c.nullWordRow);
    }
}

TEST(SharedHelpers, JsonTextHelpers)
{
    // A JSON null inside an array stays a null element. Text that does not parse gives an absent
    // value, which is something else.
    EXPECT_EQ(DataTypeManipulation::jsonStringToDictionary(R"({"a":[1,null]})")["a"].at(1), Value::null());
    EXPECT_TRUE(DataTypeManipulation::jsonStringToDictionary("<html>").isAbsent());
    EXPECT_EQ(DataTypeManipulation::dictionaryToJsonString(Value::dictionary({{"k", QString::fromUtf8("值")}})),
              QString::fromUtf8("{\"k\":\"值\"}"));
    // These two bytes are not valid UTF-8 and give a null QString, while empty data is valid and
    // gives an empty one.
    EXPECT_TRUE(DataTypeManipulation::dataToString(QByteArray("\xff\xfe")).isNull());
    EXPECT_EQ(DataTypeManipulation::dataToString(QByteArray()), "");
    EXPECT_EQ(DataTypeManipulation::charToData().size(), 16);
}

// The clock is fixed because the form of the answer depends on today's date: the time alone for
// today, month and day added within this year, the full date for other years.
TEST(SharedHelpers, ShortRelativeTimes)
{
    // Now: 2026-12-12 15:30:00 in Asia/Shanghai.
    kit::testing::VirtualClock clock(1797060600.0);
    struct Case {
        Value text;
        Value expected;
    };
    // A date without a time, a null and an absent value give an empty text. A long text that is no
    // date gives an absent value instead, which is why the loop compares types too.
    const Case cases[] = {
        {Value("2026-12-12T09:05:03.250+08:00"), Value("09:05")},
        {Value("2026-12-12 09:05:03"), Value("09:05")},  // the plain 19-character form is a date too
        {Value("2026-12-11 23:59:59"), Value("12-11 23:59")},
        {Value("2026-01-02T08:00:00"), Value("01-02 08:00")},
        {Value("2025-12-31 23:00:00"), Value("2025-12-31 23:00")},
        {Value("2026-12-12"), Value("")},
        {Value::null(), Value("")},
        {Value(), Value("")},
        {Value("not a date at all, long enough"), Value()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.description().toStdString());
        const Value got = QuvanExtention::getQVTimeStringFromDateStr(c.text);
        EXPECT_EQ(got.type(), c.expected.type());
        EXPECT_EQ(got, c.expected);
    }
    const auto yesterday = QuvanExtention::dateFromeString("2026-12-11 16:00:00");
    ASSERT_TRUE(yesterday);
    // Only 23.5 hours lie between this moment and the clock's 15:30, yet the day is shown: the
    // calendar date decides, not the time elapsed.
    EXPECT_EQ(QuvanExtention::minuteDescription(*yesterday), "12-11 16:00");
    // Local time is eight hours ahead of UTC, so 09:05:03 becomes 01:05:03; the next line goes the
    // other way.
    EXPECT_EQ(QuvanExtention::getUTCFormateLocalDate("2026-12-12 09:05:03"), "2026-12-12T01:05:03+0000");
    EXPECT_EQ(QuvanExtention::getLocalDateFormateUTCDate("2026-12-12T01:05:03.000Z"), "2026-12-12 09:05:03");
    EXPECT_TRUE(QuvanExtention::isThisYear(*yesterday));
}

// Pictures are held back when the Wi-Fi setting is on and the device is on mobile data. With the
// setting off, or on Wi-Fi, they load.
TEST(SharedHelpers, PicturesFollowTheWifiRule)
{
    kit::Reachability::setOverride(kit::Reachability::Status::ReachableViaWWAN);
    UserDefaults::writeUserDefaultObjectValue(true, UserDefaultKey::SHOW_IMAGE_WIFI);
    EXPECT_FALSE(CustomTool::shouldLoadPictures());
    UserDefaults::writeUserDefaultObjectValue(false, UserDefaultKey::SHOW_IMAGE_WIFI);
    EXPECT_TRUE(CustomTool::shouldLoadPictures());
    kit::Reachability::setOverride(kit::Reachability::Status::ReachableViaWiFi);
    UserDefaults::writeUserDefaultObjectValue(true, UserDefaultKey::SHOW_IMAGE_WIFI);
    EXPECT_TRUE(CustomTool::shouldLoadPictures());
    // The override would outlive this test and decide the network for later ones.
    kit::Reachability::clearOverride();
}
