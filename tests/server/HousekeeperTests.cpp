// The unread poll counts housekeeper messages after a begin time.
#include "ServerTestSupport.h"

#include <QDateTime>

#include <gtest/gtest.h>

using kit::Value;
using namespace servertest;

namespace {

// Counts by type, or an empty map when the poll was refused.
std::map<int, qint64> counts(const QString& time, const Value& extra = Value::dictionary())
{
    Value params = extra.copy();
    params.set(QStringLiteral("time"), time);
    params.set(QStringLiteral("i"), 333333);
    const Value reply = api(QStringLiteral("housekeeper/statistics"), params);
    std::map<int, qint64> result;
    // A refused poll and an accepted one without rows both give an empty map, so a test that
    // expects success has to check for rows first.
    if (!reply["result"].boolValue())
        return result;
    for (const Value& row : reply["data"].elements())
        result[row["type"].intValue()] = row["count"].integerValue();
    return result;
}

// The text carries no offset: 20:00 UTC on 1 January becomes "01-02 04:00:00", and the server has
// to take it as UTC+8 for the counts to agree.
QString beijingText(const QDateTime& moment)
{
    return moment.toOffsetFromUtc(8 * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Converting to UTC first keeps the digits true to the fixed +0000 suffix.
QString utcText(const QDateTime& moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

}  // namespace

TEST(UnreadPoll, CountsMessagesAfterTheBeginTime)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto all = counts(QString());
    ASSERT_EQ(all.size(), 3u);
    for (const int type : {1, 2, 5})
        ASSERT_TRUE(all.count(type)) << type;

    EXPECT_EQ(counts(QStringLiteral("2000-01-01 00:00:00")), all);
    // The seeded messages must lie on both sides of this moment for each type, or one of the
    // strict comparisons below fails.
    const auto recent = counts(beijingText(now.addDays(-2)));
    for (const int type : {1, 2, 5}) {
        EXPECT_GT(all.at(type), 0) << type;
        EXPECT_GT(recent.at(type), 0) << type;
        EXPECT_LT(recent.at(type), all.at(type)) << type;
        // A begin time in the future still has to return a row per type with count 0, since at()
        // throws on a type that is left out.
        EXPECT_EQ(counts(beijingText(now.addDays(1))).at(type), 0) << type;
    }

    // A user's own messages count as well as those to everybody.
    const auto mine = counts(QString(), route::demo({{QStringLiteral("userid"), 10001}}));
    for (const int type : {1, 2, 5})
        EXPECT_GT(mine.at(type), all.at(type)) << type;
}

TEST(UnreadPoll, OneMomentInEachTextFormCountsTheSame)
{
    const QDateTime moment = QDateTime::currentDateTimeUtc().addSecs(-36 * 3600);
    const auto expected = counts(beijingText(moment));
    // Without this check, a server refusing all the forms would pass, as empty maps compare equal.
    ASSERT_FALSE(expected.empty());
    QString isoWithT = beijingText(moment);
    // The date fills indexes 0 to 9, so index 10 is the space before the time.
    isoWithT[10] = u'T';
    const QString withOffset = beijingText(moment) + QStringLiteral(" +0800");
    for (const QString& text : {utcText(moment), isoWithT, withOffset})
        EXPECT_EQ(counts(text), expected) << qPrintable(text);
}

TEST(UnreadPoll, RefusesWhatItCannotRead)
{
    // In turn: no date at all, month 13 with hour 25, a day February lacks, an offset of 99 hours,
    // and a date without a time.
    for (const char* time :
         {"yesterday", "2025-13-45 25:00:00", "2025-02-30 10:00:00", "2025-01-01 00:00:00 +9999", "2025-01-01"})
        EXPECT_TRUE(counts(QString::fromLatin1(time)).empty()) << time;
    // A `userid` that is not the caller's, with the caller's credentials or without any.
    for (const char* user : {"abc", "99999", "-1", "10002"}) {
        EXPECT_TRUE(counts(QString(), route::demo({{QStringLiteral("userid"), QString::fromLatin1(user)}})).empty())
            << user;
        EXPECT_TRUE(
            counts(QString(), Value::dictionary({{QStringLiteral("userid"), QString::fromLatin1(user)}})).empty())
            << user;
    }
}
