/*
 * Runs stringWithFormat over a table of Cocoa-style formats, covering argument conversion,
 * padding, positions, and missing or unknown specifiers.
 */
#include "kit/foundation/Format.h"

#include <gtest/gtest.h>

using kit::stringWithFormat;
using kit::Value;

TEST(Format, CocoaConversions)
{
    struct Case {
        QString format;
        std::initializer_list<kit::FormatArg> args;
        QString expected;
    };
    const Value reply = Value::fromJson(R"({"n":5,"s":"x","null":null})");
    // An empty Value or a missing argument prints (null), while a JSON null prints <null>.
    // 4294967297 is 2^32 + 1, so %d keeps the low 32 bits and prints 1, and %ld prints it whole.
    // Numeric conversions accept numbers held as text. An unknown specifier is left in place, but
    // a lone percent sign at the end is dropped.
    const Case cases[] = {
        {"ASP.NET_SessionId=%@", {Value("abc")}, "ASP.NET_SessionId=abc"},
        {"ASP.NET_SessionId=%@", {Value()}, "ASP.NET_SessionId=(null)"},
        {"%@", {reply["null"]}, "<null>"},
        {"%@(楼盘分析师)", {QString::fromUtf8("张三")}, QString::fromUtf8("张三(楼盘分析师)")},
        {"%d-%i", {7, Value("12")}, "7-12"},
        {"%d", {4294967297LL}, "1"},
        {"%ld", {4294967297LL}, "4294967297"},
        {"%05d|%-4d|%+d", {42, 7, 3}, "00042|7   |+3"},
        {"%.2f", {3.14159}, "3.14"},
        {"%f", {Value("1.5")}, "1.500000"},
        {"%x %X %o", {255, 255, 8}, "ff FF 10"},
        {"%s", {"utf8 文字"}, QString::fromUtf8("utf8 文字")},
        {"100%% %@", {reply["n"]}, "100% 5"},
        {"%2$@ %1$@", {Value("a"), Value("b")}, "b a"},
        {"%@ %@", {Value("only")}, "only (null)"},
        {"%k", {}, "%k"},
        {"trailing %", {}, "trailing "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        EXPECT_EQ(stringWithFormat(c.format, c.args), c.expected);
    }
}
