/*
 * Pins down how Value behaves as a loosely typed holder of numbers, texts, lists and dictionaries,
 * and as a JSON reader and writer. Reading never fails loudly: a wrong type, a missing key or a
 * bad index gives zero, false or an absent value, and a refused change returns false. Copying a
 * Value shares its container, so separate data needs copy() or mutableDeepCopy(). The JSON tests
 * lean on the same equality and absence rules as the others.
 */
#include "kit/foundation/Value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using kit::Value;

// Absent means there is no value, null is a value that says nothing, and an empty text is neither.
// The dictionary keeps the same line: "a" holds a null and is contained, "c" is not there and
// reads as absent.
TEST(Value, AbsentNullAndEmptyStayApart)
{
    const Value absent;
    const Value null = Value::null();
    const Value empty = Value(QStringLiteral(""));
    EXPECT_TRUE(absent.isAbsent());
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(empty.isNothing());
    EXPECT_EQ(absent.description(), "(null)");
    EXPECT_EQ(null.description(), "<null>");
    EXPECT_EQ(empty.description(), "");
    EXPECT_NE(absent, null);
    EXPECT_NE(null, empty);

    const Value dict = Value::fromJson(R"({"a": null, "b": ""})");
    EXPECT_TRUE(dict["a"].isNull());
    EXPECT_TRUE(dict["b"].isString());
    EXPECT_TRUE(dict["c"].isAbsent());
    EXPECT_TRUE(dict.contains("a"));
    EXPECT_FALSE(dict.contains("c"));
}

TEST(Value, CocoaNumberReadings)
{
    struct Case {
        Value value;
        int intValue;
        qint64 integerValue;
        double doubleValue;
        bool boolValue;
    };
    // Texts are read from the front as far as they form a number, so "  -17abc" gives -17. Integer
    // readings stop at the first character that is not a digit: "1e3" is 1, though its double is
    // 1000. Integers out of range stop at the nearest limit, as 99999999999 gives 2147483647.
    // Truth has its own rule for texts: ".5" is false although its double is 0.5, while the number
    // 0.25 is true.
    const Case cases[] = {
        {Value("42"), 42, 42, 42.0, true},
        {Value("  -17abc"), -17, -17, -17.0, true},
        {Value("+8"), 8, 8, 8.0, true},
        {Value("abc"), 0, 0, 0.0, false},
        {Value(""), 0, 0, 0.0, false},
        {Value("3.75"), 3, 3, 3.75, true},
        {Value(".5"), 0, 0, 0.5, false},
        {Value("1e3"), 1, 1, 1000.0, true},
        {Value("0001"), 1, 1, 1.0, true},
        {Value("yes"), 0, 0, 0.0, true},
        {Value("True"), 0, 0, 0.0, true},
        {Value("no"), 0, 0, 0.0, false},
        {Value("99999999999"), 2147483647, 99999999999LL, 99999999999.0, true},
        {Value("-99999999999999999999"), -2147483647 - 1, std::numeric_limits<qint64>::min(), -1e20, true},
        {Value(7), 7, 7, 7.0, true},
        {Value(0), 0, 0, 0.0, false},
        {Value(2.9), 2, 2, 2.9, true},
        {Value(-2.9), -2, -2, -2.9, true},
        {Value(0.25), 0, 0, 0.25, true},
        {Value(true), 1, 1, 1.0, true},
        {Value(false), 0, 0, 0.0, false},
        {Value(1e300), 2147483647, std::numeric_limits<qint64>::max(), 1e300, true},
        {Value(), 0, 0, 0.0, false},
        {Value::null(), 0, 0, 0.0, false},
        {Value::array({1}), 0, 0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.description().toStdString());
        EXPECT_EQ(c.value.intValue(), c.intValue);
        EXPECT_EQ(c.value.integerValue(), c.integerValue);
        EXPECT_DOUBLE_EQ(c.value.doubleValue(), c.doubleValue);
        EXPECT_EQ(c.value.boolValue(), c.boolValue);
    }
    EXPECT_FLOAT_EQ(Value("0.1").floatValue(), 0.1f);
    // Floating readings overflow to infinity, where the integer readings above stop at their
    // limits.
    EXPECT_TRUE(std::isinf(Value("1e999").doubleValue()));
    EXPECT_TRUE(std::isinf(Value(1e300).floatValue()));
}

TEST(Value, DescriptionOfNumbersAndContainers)
{
    // A whole double is described without a fraction; toJson() differs and writes 2.0, to keep the
    // type.
    EXPECT_EQ(Value(8000.0).description(), "8000");
    EXPECT_EQ(Value(0.1).description(), "0.1");
    // The digits are the fewest that read back as the same double, so 0.1 shows no rounding tail.
    EXPECT_EQ(Value(1.0 / 3).description(), "0.3333333333333333");
    EXPECT_EQ(Value(99.9).description(), "99.9");
    EXPECT_EQ(Value::fromJson("[125.35]").at(0).description(), "125.35");
    EXPECT_EQ(Value(1e21).description(), "1e+21");
    EXPECT_EQ(Value(-5).description(), "-5");
    EXPECT_EQ(Value(true).description(), "1");
    // A text with a blank in it is quoted in a container, a plain word such as v is not.
    EXPECT_EQ(Value::array({1, "a b"}).description(), "(\n    1,\n    \"a b\"\n)");
    EXPECT_EQ(Value::dictionary({{"k", "v"}}).description(), "{\n    k = v;\n}");
}

TEST(Value, ContainersAreSharedAndCopiesAreNot)
{
    Value inner = Value::dictionary({{"n", 1}});
    Value outer = Value::dictionary({{"inner", inner}, {"list", Value::array({1, 2})}});
    Value alias = outer;
    alias.set("added", "x");
    EXPECT_EQ(outer["added"].toString(), "x");  // same container
    Value* slot = alias.slot("added");
    ASSERT_TRUE(slot);
    *slot = Value("y");
    EXPECT_EQ(outer["added"].toString(), "y");  // changed in place, for every holder

    // Only the outermost container is new, so "only" stays out of outer while "inner" is still the
    // same object in both.
    Value shallow = outer.copy();
    shallow.set("only", 1);
    EXPECT_FALSE(outer.contains("only"));
    EXPECT_TRUE(shallow["inner"].sameContainer(inner));  // shallow: children still shared

    Value deep = outer.mutableDeepCopy();
    // Another handle on deep's own child, so the change below reaches deep. That inner still reads
    // 1 shows the children were copied too.
    Value deepInner = deep["inner"];
    deepInner.set("n", 2);
    Value deepList = deep["list"];
    deepList.append(3);
    EXPECT_EQ(inner["n"].intValue(), 1);
    EXPECT_EQ(outer["list"].count(), 2);
    // Equality goes by content: these are two separate containers.
    EXPECT_EQ(deep, deep.mutableDeepCopy());
    EXPECT_NE(deep, outer);
}

TEST(Value, MutationRefusesNothingAndWrongContainers)
{
    Value dict = Value::dictionary();
    // An absent value cannot be stored, so the key is not made either; a null can be.
    EXPECT_FALSE(dict.set("a", Value()));
    EXPECT_FALSE(dict.contains("a"));
    Value text("x");
    EXPECT_FALSE(text.set("a", 1));
    EXPECT_FALSE(text.append(1));
    Value list = Value::array();
    EXPECT_FALSE(list.insert(5, 1));
    // The list is empty, so even index 0 has nothing to replace.
    EXPECT_FALSE(list.replace(0, 1));
    list.removeAt(3);  // out of range: nothing happens
    EXPECT_TRUE(list.at(0).isAbsent());
    EXPECT_TRUE(list["key"].isAbsent());
    // Asking for a slot never creates the key; it is null for a missing key and for a value that
    // is no dictionary.
    EXPECT_EQ(dict.slot("a"), nullptr);
    EXPECT_EQ(list.slot("key"), nullptr);
    EXPECT_EQ(text.slot("a"), nullptr);
}

TEST(Value, EqualityFollowsIsEqual)
{
    // Numbers and booleans compare by value whatever their type, but a number never equals its
    // text.
    EXPECT_EQ(Value(1), Value(1.0));
    EXPECT_EQ(Value(true), Value(1));
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_EQ(Value::fromJson("[1,{\"a\":[null]}]"),
              Value::array({1, Value::dictionary({{"a", Value::array({Value::null()})}})}));
}

// A dictionary holds its keys in the order of their texts (UTF-16 units, as QString compares
// them), which is also the order it writes them in: a prefix before its longer texts, capitals
// before small letters, a character beyond the first plane by its surrogates.
TEST(Value, KeysKeepTheOrderOfTheirTexts)
{
    // The emoji is U+1F600, beyond U+FF01 as a code point, yet it sorts first because its leading
    // surrogate is 0xD83D. The set also has an empty key and chains of prefixes such as s, st,
    // stype.
    const QStringList keys = {
        QStringLiteral("stype"),      QStringLiteral("second_time"), QStringLiteral("s"),    QString(),
        QStringLiteral("Stype"),      QStringLiteral("st"),          QStringLiteral("秒杀"), QStringLiteral("价格"),
        QStringLiteral("\U0001F600"), QStringLiteral("\uFF01"),      QStringLiteral("s_"),   QStringLiteral("sz")};
    Value dictionary = Value::dictionary();
    // The value is the key's length, so a lookup that lands on a prefix shows: st for stype would
    // give 2 in place of 5.
    for (const QString& key : keys)
        dictionary.set(key, key.size());
    QStringList sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(dictionary.keys(), sorted);
    for (const QString& key : keys)
        EXPECT_EQ(dictionary[key].intValue(), key.size()) << key.toStdString();
    // Would sort directly after stype, so a search that stops at the nearest key would wrongly
    // find something.
    EXPECT_TRUE(dictionary[QStringLiteral("stypes")].isAbsent());
}

TEST(ValueJson, ReadsTypesFaithfully)
{
    const Value v = Value::fromJson(R"({"i":123456,"s":"123456","d":1.5,"e":2E2,"t":true,"n":null,
        "big":123456789012345678901234,"neg":-0,"u":"\u4e2d\ud83d\ude00","esc":"a\/b\n"})");
    ASSERT_TRUE(v.isDictionary());
    EXPECT_TRUE(v["i"].isInteger());
    EXPECT_TRUE(v["s"].isString());
    EXPECT_TRUE(v["d"].isDouble());
    // An exponent makes a double even when the value, 200, is whole.
    EXPECT_TRUE(v["e"].isDouble());
    EXPECT_TRUE(v["t"].isBool());
    EXPECT_TRUE(v["n"].isNull());
    // 24 digits do not fit 64 bits, so the integer is read as a double and loses precision rather
    // than being refused.
    EXPECT_TRUE(v["big"].isDouble());
    EXPECT_EQ(v["neg"].integerValue(), 0);
    EXPECT_EQ(v["u"].toString(), QString::fromUtf8("中😀"));
    EXPECT_EQ(v["esc"].toString(), "a/b\n");
}

TEST(ValueJson, RefusesWhatIsNotJson)
{
    // Among the byte cases, 0xFF never occurs in UTF-8, C0 80 is an overlong zero and ED A0 80 is
    // an encoded surrogate. 1e999 is well formed but too large for a double, and is refused here
    // though the text reading gives infinity.
    const char* bad[] = {
        "",
        "   ",
        "<html></html>",
        "{",
        "[1,]",
        "{\"a\":}",
        "{\"a\" 1}",
        "{'a':1}",
        "[01]",
        "[1.]",
        "[.5]",
        "[+1]",
        "[1e]",
        "[\"\\x\"]",
        "[\"a\nb\"]",
        "[tru]",
        "[nul]",
        "{\"a\":1}}",
        "[1] [2]",
        "[\"\\ud83d\"",
        "[\"\xff\"]",
        "[\"\xc0\x80\"]",
        "[\"\xed\xa0\x80\"]",
        "[1e999]",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Absent marks the failure, which keeps it apart from a null that was read.
        EXPECT_TRUE(Value::fromJson(text).isAbsent());
    }
    // Scalars are refused at the top unless fragments are allowed.
    EXPECT_TRUE(Value::fromJson("123").isAbsent());
    EXPECT_EQ(Value::fromJson("123", Value::JsonFragments::Allow).intValue(), 123);
    EXPECT_TRUE(Value::fromJson("\xEF\xBB\xBF{}").isDictionary());  // a byte-order mark is skipped
}

TEST(ValueJson, DeepNestingIsRefusedNotACrash)
{
    // The depth limit lies between these two sizes: 100 levels are read, 100000 are refused
    // whether or not they are closed.
    EXPECT_TRUE(Value::fromJson(QByteArray(100, '[').append(QByteArray(100, ']'))).isArray());
    EXPECT_TRUE(Value::fromJson(QByteArray(100000, '[').append(QByteArray(100000, ']'))).isAbsent());
    EXPECT_TRUE(Value::fromJson(QByteArray(100000, '[')).isAbsent());
}

TEST(ValueJson, WritesAndReadsBack)
{
    // Holds what is easily lost on the way: a control character, a surrogate without its partner,
    // an empty list, a whole double and a very small one.
    const Value v = Value::dictionary({{"text", QString::fromUtf8("成都 \"quoted\" \\ / \t\x01")},
                                       {"int", 42},
                                       {"double", 2.0},
                                       {"small", 1e-7},
                                       {"null", Value::null()},
                                       {"lone", QString(QChar(0xD800)).append(u'x')},
                                       {"list", Value::array({true, false, Value::array()})}});
    const QByteArray json = v.toJson();
    EXPECT_TRUE(json.contains("\"double\":2.0"));
    EXPECT_TRUE(json.contains("\\/"));
    const Value back = Value::fromJson(json);
    EXPECT_EQ(back, v);
    // Checked apart from the equality above, which would also accept an integer 2 for 2.0. The
    // written ".0" is what keeps the type.
    EXPECT_TRUE(back["double"].isDouble());
    EXPECT_TRUE(back["int"].isInteger());
    // JSON has no notation for NaN, so it goes out as null and does not read back as a number.
    EXPECT_EQ(Value(std::nan("")).toJson(), "null");
}
