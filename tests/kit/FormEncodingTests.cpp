/*
 * Pins the text form of request parameters: key order, escaping, nested keys, and the way back
 * through formDecode. Encoding is compared character for character, while decoding must also
 * return a dictionary for malformed bodies.
 */
#include "kit/net/FormEncoding.h"

#include <gtest/gtest.h>

using kit::formDecode;
using kit::formEncode;
using kit::Value;

TEST(FormEncoding, KeysSortIgnoringCase)
{
    const Value params = Value::dictionary({{"username", ""},
                                            {"password", "abc"},
                                            {"k", "KEY"},
                                            {"i", 123456},
                                            {"websitecode", "cd"},
                                            {"Apptype", "2"},
                                            {"Zeta", 1},
                                            {"alpha", 2}});
    // By byte order Apptype and Zeta would come first. Ignoring case, alpha precedes Apptype (l
    // before p) and Zeta goes last. An empty string keeps its equals sign.
    EXPECT_EQ(formEncode(params), "alpha=2&Apptype=2&i=123456&k=KEY&password=abc&username=&websitecode=cd&Zeta=1");
}

TEST(FormEncoding, EscapeSet)
{
    struct Case {
        QString text;
        QByteArray escaped;
    };
    // Brackets stay literal, which nested keys such as user[name] rely on. A space becomes %20 and
    // not a plus. Other characters are escaped byte by byte in UTF-8, so the emoji takes four
    // escapes. Each row must also unescape to its original text.
    const Case cases[] = {
        {"abcXYZ019", "abcXYZ019"},
        {"-_.~[]", "-_.~[]"},
        {":/?&=;+!@#$()',*", "%3A%2F%3F%26%3D%3B%2B%21%40%23%24%28%29%27%2C%2A"},
        {" \"%<>\\^`{|}", "%20%22%25%3C%3E%5C%5E%60%7B%7C%7D"},
        {QString::fromUtf8("成都"), "%E6%88%90%E9%83%BD"},
        {QString::fromUtf8("😀"), "%F0%9F%98%80"},
        {"\n\t", "%0A%09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(kit::percentEscape(c.text), c.escaped);
        EXPECT_EQ(kit::percentUnescape(c.escaped), c.text);
    }
}

TEST(FormEncoding, NumbersNestedKeysAndNull)
{
    const Value params = Value::dictionary({
        {"n", 5},
        {"d", 2.5},
        {"b", true},
        {"user", Value::dictionary({{"name", "a b"}, {"Age", 3}})},
        {"ids", Value::array({1, "x"})},
        {"none", Value::null()},
    });
    // Null is written as a bare key, which sets it apart from an empty string. Array items repeat
    // ids[] in their own order, while the keys of a nested dictionary are sorted like the outer
    // ones: Age before name.
    EXPECT_EQ(formEncode(params), "b=1&d=2.5&ids[]=1&ids[]=x&n=5&none&user[Age]=3&user[name]=a%20b");

    const Value back = formDecode(formEncode(params));
    EXPECT_EQ(back["user"]["name"].toString(), "a b");
    EXPECT_EQ(back["ids"].count(), 2);
    EXPECT_EQ(back["ids"].at(1).toString(), "x");
    EXPECT_TRUE(back["none"].isNull());
    EXPECT_EQ(back["d"].toString(), "2.5");
    // A null value and an empty dictionary both give an empty body.
    EXPECT_EQ(formEncode(Value()), "");
    EXPECT_EQ(formEncode(Value::dictionary()), "");
}

TEST(FormEncoding, DecodeSurvivesMalformedBodies)
{
    // Broken escapes, unbalanced brackets, empty keys, and a key used both as plain value and as
    // container. The loop only asks for a dictionary back; exact results are pinned below for the
    // cases that have one.
    const char* bodies[] = {
        "",        "&&&",  "=", "a=%", "a=%G1", "a[=1", "a]=1", "[]=1", "a[b]c=1", "a[][][]=1&a=2", "a[b]=1&a=2&a[c]=3",
        "%00=%00", "a=1=2"};
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        EXPECT_TRUE(formDecode(body).isDictionary());
    }
    // An escape without two hex digits stays as text.
    EXPECT_EQ(formDecode("a=%G1")["a"].toString(), "%G1");
    // The first equals sign splits key from value; later ones belong to the value.
    EXPECT_EQ(formDecode("a=1=2")["a"].toString(), "1=2");
    // A plus is read as a space, although the encoder itself writes %20.
    EXPECT_EQ(formDecode("q=a+b")["q"].toString(), "a b");
    EXPECT_EQ(formDecode("a[b][c]=1")["a"]["b"]["c"].toString(), "1");
}
