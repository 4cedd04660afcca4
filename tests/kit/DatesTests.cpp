/*
 * Checks date formatting and parsing against one fixed instant, mostly through tables of pattern
 * and text. The expected values assume a device zone of UTC+8 and Chinese day-period names, so the
 * tests depend on that environment.
 */
#include "kit/foundation/Dates.h"

#include <gtest/gtest.h>

using kit::Date;
namespace dates = kit::dates;

namespace {
// 2026-12-12 09:05:03.250 in Asia/Shanghai (01:05:03.250 UTC).
const Date kMoment{1797037503.25};
}  // namespace

TEST(Dates, FormatsInTheDeviceZone)
{
    struct Case {
        QString pattern;
        QString expected;
    };
    // Z writes the offset as +0800 and ZZZZZ as +08:00. A single letter drops the leading zero
    // (9:5:3), quoted text is copied as it stands, and a doubled quote inside it gives one
    // apostrophe.
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2026-12-12 09:05:03"},
        {"yyyy-MM-dd'T'HH:mm:ss.SSSZ", "2026-12-12T09:05:03.250+0800"},
        {"yyyy-MM-dd'T'HH:mm:ssZZZZZ", "2026-12-12T09:05:03+08:00"},
        {"MM-dd HH:mm", "12-12 09:05"},
        {"yy/M/d H:m:s", "26/12/12 9:5:3"},
        {"h:mm a", QString::fromUtf8("9:05 上午")},
        {"'It''s' HH", "It's 09"},
        {"yyyy年MM月dd日", QString::fromUtf8("2026年12月12日")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        EXPECT_EQ(dates::format(kMoment, c.pattern), c.expected);
    }
    // The description ignores the device zone: 09:05:03.250 at +0800 reads 01:05:03 +0000, with
    // the fraction dropped.
    EXPECT_EQ(kMoment.description(), "2026-12-12 01:05:03 +0000");
}

TEST(Dates, ParsesWholeTextsOnly)
{
    struct Case {
        QString text;
        QString pattern;
        std::optional<double> expected;
    };
    // The offset in the text decides the instant: 09:05 at +0800, 01:05 at Z and 02:05 at +01:00
    // give the same seconds. Out-of-range fields are refused and not rolled over, so February 30
    // does not become March 2.
    const Case cases[] = {
        {"2026-12-12 09:05:03", "yyyy-MM-dd HH:mm:ss", 1797037503.0},
        {"2026-12-12T09:05:03.250+0800", "yyyy-MM-dd'T'HH:mm:ss.SSSZ", 1797037503.25},
        {"2026-12-12T01:05:03.250Z", "yyyy-MM-dd'T'HH:mm:ss.SSSZ", 1797037503.25},
        {"2026-12-12T02:05:03.250+01:00", "yyyy-MM-dd'T'HH:mm:ss.SSSZ", 1797037503.25},
        {"20261212090503", "yyyyMMddHHmmss", 1797037503.0},
        {"2026-12-12 09:05:03 extra", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"2026-13-12 09:05:03", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"2026-02-30 09:05:03", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"2026-12-12 25:05:03", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"2026-12-12", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"", "yyyy-MM-dd", std::nullopt},
        {"abcd-ef-gh", "yyyy-MM-dd", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto parsed = dates::parse(c.text, c.pattern);
        // Stops the test on a mismatch, since the expected value is dereferenced below whenever
        // parsing succeeded.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_DOUBLE_EQ(parsed->secondsSince1970, *c.expected);
        }
    }
}
