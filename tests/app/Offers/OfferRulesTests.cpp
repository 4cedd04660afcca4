// The offers' arithmetic and checks, without widgets: the flash-sale rows' countdown, how a row
// shows it, the detail page's countdown parts and state, prices, and the order forms' checks.
#include "Deal/Offers/OfferCountdown.h"
#include "Deal/Offers/OfferText.h"
#include "kit/foundation/Dates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using kit::Value;
namespace oc = OfferCountdown;

// Puts the day and the three clock fields that a step writes into one string, such as "1
// 01:01:01", so a single comparison covers all four and a failure prints the whole display.
QString fieldsOf(const Value& row)
{
    return QStringLiteral("%1 %2:%3:%4")
        .arg(row["day_time"].toString(), row["hour_time"].toString(), row["minute_time"].toString(),
             row["second_time"].toString());
}

// With stype 2 the countdown runs from the first step, so the row needs neither a start nor an end
// time. A row to come (stype 1) needs both, because its length is worked out from them when it
// opens.
Value runningRow(const Value& surplustime)
{
    return Value::dictionary({{"stype", 2}, {"surplustime", surplustime}});
}

// The parse result is dereferenced without a check, so the text has to fit this exact pattern,
// with a space and whole seconds. The "T" and fraction forms are given to the code under test as
// text and do not go through here.
double at(const char* text)
{
    return kit::dates::parse(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"))->secondsSince1970;
}

TEST(OfferCountdown, FirstStepShowsWhatTheServerSaidThenOneSecondLess)
{
    // 90061 is 86400 + 3600 + 60 + 1, hence 1 day and 01:01:01. 0.9 loses its fraction, and null,
    // missing, negative or unreadable values count as 0 and stay there. 1e12 is held at
    // 2147483647, the largest 32-bit integer: 24855 days take 2147472000 s, and the 11647 s left
    // over are 03:14:07.
    const struct {
        Value surplustime;
        const char* first;
        const char* second;
    } cases[] = {
        {61, "0 00:01:01", "0 00:01:00"},      {90061, "1 01:01:01", "1 01:01:00"},
        {86400, "1 00:00:00", "0 23:59:59"},   {60, "0 00:01:00", "0 00:00:59"},
        {0.9, "0 00:00:00", "0 00:00:00"},     {Value::null(), "0 00:00:00", "0 00:00:00"},
        {Value(), "0 00:00:00", "0 00:00:00"}, {-5, "0 00:00:00", "0 00:00:00"},
        {"abc", "0 00:00:00", "0 00:00:00"},   {1e12, "24855 03:14:07", "24855 03:14:06"},
    };
    for (const auto& c : cases) {
        // The first step writes the fields without taking a second off; the step on its result is
        // the first to subtract. Every count further down is therefore one step longer than the
        // surplustime it starts from.
        const Value first = oc::step(runningRow(c.surplustime));
        EXPECT_EQ(fieldsOf(first), QString::fromLatin1(c.first)) << c.surplustime.description().toStdString();
        EXPECT_EQ(fieldsOf(oc::step(first)), QString::fromLatin1(c.second))
            << c.surplustime.description().toStdString();
    }
}

TEST(OfferCountdown, UpcomingSaleOpensForItsLengthThenEnds)
{
    // The surplustime of a sale to come runs to its start, not its end. From 10:00:00 to 11:00:05
    // is 3605 s, and that becomes the time left once the start is reached.
    Value row = Value::dictionary(
        {{"stype", 1}, {"surplustime", 2}, {"starttime", "2026-03-01 10:00:00"}, {"endtime", "2026-03-01 11:00:05"}});
    row = oc::step(row);  // 2 seconds to the start
    EXPECT_FALSE(oc::seckillLook(row).running);
    EXPECT_FALSE(oc::seckillLook(row).endLabel) << "a sale to come does not say it has ended";
    row = oc::step(row);  // 1
    // The step that reaches nought also moves stype to 2 and shows the full 01:00:05, so 00:00:00
    // is not seen between waiting and running.
    row = oc::step(row);  // 0: it opens
    EXPECT_EQ(row["stype"].intValue(), 2);
    EXPECT_EQ(fieldsOf(row), "0 01:00:05");
    EXPECT_TRUE(oc::seckillLook(row).running);
    // The opening step has already shown all 3605 s, so exactly 3605 more reach nought. The last
    // of them also sets stype to 3; no extra step is needed for the sale to end.
    for (int i = 0; i < 3605; ++i)
        row = oc::step(row);
    EXPECT_EQ(fieldsOf(row), "0 00:00:00");
    EXPECT_EQ(row["stype"].intValue(), 3);
    EXPECT_FALSE(oc::seckillLook(row).running);
    EXPECT_TRUE(oc::seckillLook(row).endLabel);
    EXPECT_EQ(fieldsOf(oc::step(row)), "0 00:00:00") << "an ended sale stays at nought";

    // A sale whose times cannot be read ends instead of running for ever.
    Value broken = oc::step(Value::dictionary({{"stype", 1}, {"surplustime", 1}, {"starttime", "soon"}}));
    // The first step shows the 1 s left and this one reaches the start. With "soon" as the start
    // and no end time there is no length to run, so stype goes from 1 straight to 3.
    broken = oc::step(broken);
    EXPECT_EQ(broken["stype"].intValue(), 3);
}

// A row shown after seconds off screen takes them at once; it must end where as many single
// seconds would have left it: through the opening of a sale to come, its end, and at rest.
TEST(OfferCountdown, ManySecondsAtOnceEndWhereSingleSecondsEnd)
{
    // The starting values are chosen to cross their turning points between the counts below. The
    // sale with 65 s to go opens at step 66 and lasts 125 s, so it ends at step 191: 66 and 67
    // fall on its opening, 125 inside it and 200 after it. The row of 3661 reaches nought at step
    // 3662. The array stands for a value that is no row at all, on which both ways still have to
    // agree.
    const Value rows[] = {
        runningRow(90061),
        runningRow(3661),
        runningRow(61),
        runningRow(Value::null()),
        Value::dictionary({{"stype", 1},
                           {"surplustime", 65},
                           {"starttime", "2026-03-01 10:00:00"},
                           {"endtime", "2026-03-01 10:02:05"}}),
        Value::dictionary({{"stype", 1}, {"surplustime", 3}, {"starttime", "soon"}}),
        Value::dictionary({{"stype", 3}, {"surplustime", Value::null()}}),
        Value::array(),
    };
    for (const Value& start : rows) {
        // One row taken second by second, and compared at each count with a copy taken at once.
        Value single = start.isDictionary() ? start.copy() : start;
        // Remembers whether any single step so far changed the row, since advanceBy answers once
        // for the whole stretch.
        bool singleChanged = false;
        qint64 taken = 0;
        // The counts must stay in ascending order: the single row is carried on from one count to
        // the next and cannot go back. A count of 0 checks that taking no time leaves the row
        // alone and reports no change.
        for (const qint64 seconds : {0, 1, 2, 59, 60, 61, 66, 67, 125, 200, 3600, 3662, 4000}) {
            // The call to advance stands on the left of the "or" on purpose. The other way round,
            // once a change had been seen the short circuit would skip the call and the row would
            // stop moving.
            for (; taken < seconds; ++taken)
                singleChanged = oc::advance(single) || singleChanged;
            // Each count starts again from the untouched row, so the jump is measured from the
            // beginning and not from the previous count.
            Value many = start.isDictionary() ? start.copy() : start;
            const bool manyChanged = oc::advanceBy(many, seconds);
            EXPECT_EQ(many, single) << start.description().toStdString() << " after " << seconds;
            EXPECT_EQ(manyChanged, singleChanged) << start.description().toStdString() << " after " << seconds;
        }
    }
}

TEST(OfferCountdown, RowLookFollowsStateAndTimeLeft)
{
    // A day shows when there is at least one whole day, so 86400 has it and 60 does not. The end
    // label goes by stype 3, whether surplustime is null or 0; a running row that starts at nought
    // shows neither countdown nor label.
    const struct {
        Value row;
        bool icon, day, time, end;
    } cases[] = {
        // Before the first tick nothing of the countdown shows.
        {Value::dictionary({{"stype", 2}, {"surplustime", 100}}), false, false, false, false},
        {oc::step(runningRow(86400)), true, true, true, false},
        {oc::step(runningRow(60)), true, false, true, false},
        {oc::step(runningRow(0)), false, false, false, false},
        {oc::step(Value::dictionary({{"stype", 3}, {"surplustime", Value::null()}})), false, false, false, true},
        {oc::step(Value::dictionary({{"stype", 3}, {"surplustime", 0}})), false, false, false, true},
        {oc::step(Value::dictionary({{"stype", 1}, {"surplustime", 30}})), false, false, false, false},
    };
    for (const auto& c : cases) {
        const oc::SeckillLook look = oc::seckillLook(c.row);
        EXPECT_EQ(look.timeIcon, c.icon) << fieldsOf(c.row).toStdString();
        EXPECT_EQ(look.day, c.day) << fieldsOf(c.row).toStdString();
        EXPECT_EQ(look.time, c.time) << fieldsOf(c.row).toStdString();
        EXPECT_EQ(look.endLabel, c.end) << fieldsOf(c.row).toStdString();
    }
}

TEST(OfferCountdown, DetailPartsToAServerTime)
{
    // From here to 11:01:01 the next day is 25 h 1 min 1 s, written "25:1:1": hours run on past a
    // day and nothing is padded. A target equal to now gives "0:0:0", while one a second earlier
    // gives no parts.
    const double now = at("2026-03-01 10:00:00");
    const struct {
        const char* target;
        const char* parts;  // "hh:mm:ss", or "" once passed
    } cases[] = {
        {"2026-03-02 11:01:01", "25:1:1"},
        {"2026-03-02T11:01:01", "25:1:1"},
        {"2026-03-01 10:00:00", "0:0:0"},
        {"2026-03-01 10:00:00.5", "0:0:0"},
        {"2026-03-01 09:59:59", ""},
        {"not a time", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const Value parts = oc::parts(QString::fromUtf8(c.target), now);
        // An empty result is told apart by its count, because a passed or unreadable target must
        // not look like "0:0:0", which means the target's own second.
        const QString shown = parts.count() == 0
            ? QString()
            : QStringLiteral("%1:%2:%3").arg(parts["hh"].toString(), parts["mm"].toString(), parts["ss"].toString());
        EXPECT_EQ(shown, QString::fromLatin1(c.parts)) << c.target;
    }
    // A fraction of the current second still counts as that second.
    EXPECT_EQ(oc::parts("2026-03-01 10:00:01", now + 0.7)["ss"].toString(), "1");
}

TEST(OfferCountdown, FlashSaleStateByStartAndEnd)
{
    // State 1 lasts through the start's second, 2 follows, and 3 comes after the end. This agrees
    // with the countdown parts, which still give "0:0:0" in the target's own second. A sale
    // without times counts as ended.
    const Value sale = Value::dictionary({{"starttime", "2026-03-01T10:00:00"}, {"endtime", "2026-03-01T12:00:00"}});
    EXPECT_EQ(oc::flashSaleState(sale, at("2026-03-01 09:00:00")), 1);
    EXPECT_EQ(oc::flashSaleState(sale, at("2026-03-01 10:00:00")), 1) << "the start's own second is still to come";
    EXPECT_EQ(oc::flashSaleState(sale, at("2026-03-01 10:00:01")), 2);
    EXPECT_EQ(oc::flashSaleState(sale, at("2026-03-01 12:00:01")), 3);
    EXPECT_EQ(oc::flashSaleState(Value::dictionary(), at("2026-03-01 12:00:01")), 3);
}

TEST(OfferText, PricesAndValues)
{
    EXPECT_EQ(OfferText::rowPrice(9999.9), "￥9999.9");
    // From 10000 on the amount is divided by 10000 and shown in 万, so 856000 becomes 85.6.
    EXPECT_EQ(OfferText::rowPrice(10000), "￥1.0万");
    EXPECT_EQ(OfferText::rowPrice(856000), "￥85.6万");
    EXPECT_EQ(OfferText::rowPrice(std::numeric_limits<double>::quiet_NaN()), "￥--");
    EXPECT_EQ(OfferText::rowPrice(Value()), "￥--");
    // The unit is chosen before rounding: 9999.96 is below 10000, so it stays in yuan even though
    // it then rounds up to 10000.0.
    EXPECT_EQ(OfferText::rowPrice(9999.96), "￥10000.0");  // one place, half away from zero
    EXPECT_EQ(OfferText::exactPrice(1999.9), "1999.9");
    EXPECT_EQ(OfferText::exactPrice(100000.0), "100000");
    // The first argument picks the kind: 1 is a percentage off the house price, 2 an amount of
    // cash.
    const auto share = OfferText::couponValue(1, 5);
    EXPECT_EQ(share.caption + share.amount, "抵房款:5.0%");
    const auto cash = OfferText::couponValue(2, 500);
    EXPECT_EQ(cash.caption + cash.amount, "抵现金:500.0元");
    EXPECT_EQ(OfferText::beforeT("2015-03-01T00:00:00"), "2015-03-01");
    EXPECT_EQ(OfferText::beforeT("2015-03-31 23:59:59"), "2015-03-31");
    EXPECT_EQ(OfferText::beforeT("待定"), "待定");
    EXPECT_EQ(OfferText::datePart("2015-05-01 18:00:00"), "2015-05-01");
    EXPECT_EQ(OfferText::datePart(Value::null()), "");
}

TEST(OfferText, UnitPriceHasAPlaceholderWithoutAnArea)
{
    // 1000000 / 100 gives 10000.00, to two places. Zero, missing, null, textual and negative areas
    // have no meaningful quotient, so they give the placeholder.
    EXPECT_EQ(OfferText::unitPrice(1000000, 100), "10000.00");
    for (const Value& area : {Value(0), Value(), Value::null(), Value("面积待定"), Value(-3)})
        EXPECT_EQ(OfferText::unitPrice(1000000, area), "--") << area.description().toStdString();
}

TEST(OfferText, CertificateCheckFollowsTheChosenType)
{
    // Type 1 takes 18 characters, the last of which may be X, or 15 digits; the refused number has
    // 16. The first two rows differ in their last place alone and both pass, so this is a check of
    // form, not of the check digit. "E12345678" is refused as type 1 and accepted as type 2, which
    // shows that the chosen type decides.
    const struct {
        int ctype;
        const char* number;
        bool valid;
    } cases[] = {
        {1, "11010519491231002X", true},
        {1, "110105194912310021", true},
        {1, "110105491231002", true},
        {1, "1101051949123100", false},
        {1, "E12345678", false},
        {2, "E12345678", true},
        {2, "", false},
        {3, "91510100MA61R2XK3P", true},
        {3, "营业执照号", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OfferText::validCertificate(c.ctype, QString::fromUtf8(c.number)), c.valid)
            << c.ctype << " " << c.number;
}

TEST(OfferText, MobileNumbers)
{
    for (const char* good : {"14712345678", "15012345678", "18912345678", "13800000000"})
        EXPECT_TRUE(OfferText::validMobile(QString::fromLatin1(good))) << good;
    // The first three have the right length and fail on their prefixes 154, 170 and 184; the
    // others have 10, 12 and no digits. A leading 1 and eleven digits are therefore not enough.
    for (const char* bad : {"15412345678", "17012345678", "18412345678", "1381234567", "138123456789", ""})
        EXPECT_FALSE(OfferText::validMobile(QString::fromLatin1(bad))) << bad;
}

}  // namespace
