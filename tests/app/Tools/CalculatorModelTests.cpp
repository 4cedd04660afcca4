// The calculator's rules without widgets: the six mortgage computations against the textbook
// formulas worked here, cases worked by hand to the last figure shown, the tax items and their fee
// bounds, the refusals, and the value lists with their shared highlight.
#include "Tools/FangDaiModel.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>

namespace {

// The textbook figures of one loan in 元, worked independently of the model.
struct Expected {
    // Principal plus interest over the whole term.
    double total;
    double interest;
    double monthly;  // equal instalments
    double first;  // equal principal
    double last;
};

// The instalment is P·m·q/(q − 1) with q = (1 + m)^n, and the total is that unrounded instalment
// times the number of months. Both the rate and the term must be above zero, since a zero rate
// makes q − 1 zero. First and last month repeat the instalment because it doesn't change.
Expected annuity(double principal, double percent, int months)
{
    // A yearly percentage becomes a monthly fraction: 6.15 / 1200 = 0.005125.
    const double m = percent / 1200;
    const double monthly = principal * m * std::pow(1 + m, months) / (std::pow(1 + m, months) - 1);
    return {monthly * months, monthly * months - principal, monthly, monthly, monthly};
}

// The principal is repaid in equal parts, so the interest falls with the balance and the months
// differ. There is no single monthly figure: that field stays 0 and is not compared for this
// method.
Expected equalPrincipal(double principal, double percent, int months)
{
    const double m = percent / 1200;
    const double interest = principal * m * (months + 1) / 2;  // on P, P − P/n, …, P/n
    // The first month pays P/n plus interest on the full principal; the last pays P/n plus
    // interest on the one part still owed, hence P/n · (1 + m).
    return {principal + interest, interest, 0, principal / months + principal * m, principal / months * (1 + m)};
}

// A combined loan is two loans repaid side by side, each at its own rate. Adding month to month
// and total to total is right because both shares run for the same term.
Expected sum(const Expected& a, const Expected& b)
{
    return {a.total + b.total, a.interest + b.interest, a.monthly + b.monthly, a.first + b.first, a.last + b.last};
}

// The amount in 元 a value text shows ("7251.12 元", "174.03 万元"), and that it is shown in its
// unit with its places.
double yuanIn(const QString& text, const QString& unit, int places)
{
    // The space before the unit tells the two units apart: "174.03 万元" ends with "元" but not with
    // " 元". These checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(text.endsWith(QLatin1Char(' ') + unit)) << text.toStdString();
    // Drops the unit and the space before it: "174.03 万元" loses three characters and leaves
    // "174.03".
    const QString number = text.chopped(unit.size() + 1);
    // The places are the characters after the point: "7251.12" has 7 characters with the point at
    // index 4, so 7 − 4 − 1 = 2.
    EXPECT_EQ(number.size() - number.indexOf(QLatin1Char('.')) - 1, places) << text.toStdString();
    // Brings both units to 元, so 174.03 万元 is compared as 1740300.
    return number.toDouble() * (unit == QStringLiteral("万元") ? 10000 : 1);
}

QString valueOf(const FangDaiModel::Result& result, const QString& caption)
{
    const qsizetype at = result.names.indexOf(caption);
    return at < 0 ? QStringLiteral("<none>") : result.values.at(at);
}

}  // namespace

// Runs the three kinds of loan with both methods over different terms, rates and amounts, and
// holds the shown texts against the formulas above within the rounding of their last place.
TEST(CalculatorModel, EveryKindAndMethodMatchesTheTextbookFormulas)
{
    struct Case {
        QString kind;
        QString method;
        QString amount;  // 万元 (the combined loan: its commercial share)
        QString provident;  // the combined loan's provident share
        QString term;
        QString rate;
    };
    // Cases and results are told apart by comparing with these two method texts, so they come from
    // the model rather than being spelled again here.
    const QString ei = FangDaiModel::kEqualInstalments;
    const QString ep = FangDaiModel::kEqualPrincipal;
    // The rate labels stand in the same order as the percentages in array_3: rows 0, 1 and 2 are
    // 5.56 %, 6.15 % and 7.20 %.
    const QString first = FangDaiModel::array_4().at(0);
    const QString base = FangDaiModel::array_4().at(1);
    const QString second = FangDaiModel::array_4().at(2);
    const Case cases[] = {
        {FangDaiModel::kCommercial, ei, "100", "", "20年(240期)", base},
        {FangDaiModel::kCommercial, ei, "37.5", "", "1年(12期)", first},
        {FangDaiModel::kCommercial, ei, "250", "", "30年(360期)", second},
        {FangDaiModel::kCommercial, ep, "100", "", "20年(240期)", base},
        {FangDaiModel::kCommercial, ep, "12.34", "", "7年(84期)", first},
        {FangDaiModel::kCommercial, ep, "300", "", "30年(360期)", second},
        {FangDaiModel::kProvident, ei, "50", "", "20年(240期)", base},
        {FangDaiModel::kProvident, ei, "80", "", "5年(60期)", base},
        {FangDaiModel::kProvident, ep, "50", "", "20年(240期)", base},
        {FangDaiModel::kProvident, ep, "120", "", "30年(360期)", base},
        {FangDaiModel::kCombined, ei, "50", "50", "20年(240期)", base},
        {FangDaiModel::kCombined, ei, "20.3", "30.5", "15年(180期)", second},
        {FangDaiModel::kCombined, ep, "50", "50", "20年(240期)", base},
        {FangDaiModel::kCombined, ep, "90", "60", "10年(120期)", first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            (c.kind + c.method + " " + c.amount + "/" + c.provident + " " + c.term + " " + c.rate).toStdString());
        // A fresh model for each case, so no choice or highlight carries over from the one before.
        FangDaiModel model;
        model.jiSuanType = c.kind;
        model.huanKuanType = c.method;
        // The commercial, provident and combined forms each hold their own term, and the
        // commercial and combined forms their own rate. Setting them all lets one loop serve every
        // kind.
        model.shangZongNian = model.gongZongNian = model.zuHeNian = c.term;
        model.label_2 = model.label_6 = c.rate;
        // The first amount is read for a commercial or provident loan; the second and third are
        // the combined loan's provident and commercial shares. Passing the amount twice therefore
        // suits all kinds.
        const FangDaiModel::Result result = model.compute(c.amount, c.provident, c.amount);
        // A refused result has no rows to look at, so the test stops here instead of going on to
        // read them.
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        ASSERT_EQ(result.names.size(), result.values.size());

        // The term's row gives its length without asking the model's own monthsOf: "20年(240期)" is
        // row 19, and 19 · 12 + 12 = 240.
        const int months = FangDaiModel::array_2().indexOf(c.term) * 12 + 12;
        // Looks the label up in one list and takes the percentage at the same row of the other,
        // without its last character, the percent sign: "6.15%" gives 6.15. Provident cases work
        // it out too but don't use it.
        const double commercialPercent =
            FangDaiModel::array_3().at(FangDaiModel::array_4().indexOf(c.rate)).chopped(1).toDouble();
        // Takes an amount in 万元 and works in 元, so 37.5 becomes 375000. The term is shared by both
        // shares of a combined loan.
        const auto loan = [&](double wan, double percent) {
            return c.method == ei ? annuity(wan * 10000, percent, months)
                                  : equalPrincipal(wan * 10000, percent, months);
        };
        Expected expected{};
        // The provident rate is 4.25 % whatever rate the case has chosen; the chosen one applies
        // to the commercial loan or share.
        if (c.kind == FangDaiModel::kCombined)
            expected = sum(loan(c.amount.toDouble(), commercialPercent), loan(c.provident.toDouble(), 4.25));
        else
            expected = loan(c.amount.toDouble(), c.kind == FangDaiModel::kProvident ? 4.25 : commercialPercent);

        // Totals in 万元: two places for a commercial loan by equal instalments and a provident loan
        // by equal principal, four for the others; months in 元, to four places for the provident
        // and combined loans by equal principal.
        const bool provident = c.kind == FangDaiModel::kProvident;
        const bool combined = c.kind == FangDaiModel::kCombined;
        // The conditional applies to the whole condition before it. Commercial with equal
        // instalments gives false != true, and provident with equal principal true != false, so
        // both take two places; the other single loans compare equal and take four.
        const int totalPlaces = !combined && provident != (c.method == ei) ? 2 : 4;
        const int monthPlaces = c.method == ep && (provident || combined) ? 4 : 2;
        // Half of the last place shown, in 元, plus a little for floating point: 0.01 万元 is 100 元,
        // so rounding may move it by 50; 0.0001 万元 is 1 元, so by 0.5.
        const double wanTolerance = (totalPlaces == 2 ? 50 : 0.5) + 0.01;
        // The same rule for the months: half of 0.01 元 is 0.005 and half of 0.0001 元 is 0.00005,
        // each with a small margin.
        const double monthTolerance = monthPlaces == 2 ? 0.0051 : 0.000051;
        const QString wan = QStringLiteral("万元");
        const QString yuan = QStringLiteral("元");
        EXPECT_EQ(result.values.first(), c.method);
        EXPECT_EQ(valueOf(result, QStringLiteral("按揭年限")), c.term);
        EXPECT_NEAR(yuanIn(valueOf(result, QStringLiteral("还款总额")), wan, totalPlaces), expected.total,
                    wanTolerance);
        EXPECT_NEAR(yuanIn(valueOf(result, QStringLiteral("支付利息")), wan, totalPlaces), expected.interest,
                    wanTolerance);
        if (c.method == ei) {
            // A single loan has method, amount, rate, term, total, interest and instalment, which
            // makes seven rows; a combined loan adds the second rate.
            EXPECT_EQ(result.names.size(), combined ? 8 : 7);
            EXPECT_NEAR(yuanIn(valueOf(result, QStringLiteral("月均还款")), yuan, 2), expected.monthly, 0.0051);
        } else {
            // One row more than with equal instalments, because the first and last month replace
            // the single instalment.
            EXPECT_EQ(result.names.size(), combined ? 9 : 8);
            EXPECT_NEAR(yuanIn(valueOf(result, QStringLiteral("首月还款")), yuan, monthPlaces), expected.first,
                        monthTolerance);
            EXPECT_NEAR(yuanIn(valueOf(result, QStringLiteral("末月还款")), yuan, monthPlaces), expected.last,
                        monthTolerance);
        }
        if (c.kind == FangDaiModel::kCombined) {
            EXPECT_EQ(valueOf(result, QStringLiteral("商业贷款利率")), FangDaiModel::rateTextOf(c.rate));
            EXPECT_EQ(valueOf(result, QStringLiteral("公积金贷款利率")), QStringLiteral("4.25%"));
        } else if (c.kind == FangDaiModel::kProvident) {
            EXPECT_EQ(valueOf(result, QStringLiteral("公积金贷款利率")), QStringLiteral("4.25%"));
            EXPECT_EQ(valueOf(result, QStringLiteral("贷款总额")), c.amount + QStringLiteral(" 万元"));
        } else {
            EXPECT_EQ(valueOf(result, QStringLiteral("商业贷款利率")), FangDaiModel::rateTextOf(c.rate));
        }
    }
}

// Cases worked by hand from the closed forms: the interest of equal principal is P·m·(n + 1)/2,
// its first month P/n + P·m and its last (P/n)(1 + m); the annuity P·m·q/(q − 1), q = (1 + m)^n,
// worked in 50-digit decimals. Each figure is the text the result screen shows; in single
// precision the first would have been 7251.08 元 and the combined total of 30.5 and 20.3 "51 万元".
TEST(CalculatorModel, CasesWorkedByHand)
{
    // The expected values are whole texts, so unit, places, rounding and row order are all
    // compared, which the tolerances of the test above cannot do.
    struct Case {
        QString kind;
        QString method;
        QString term;
        // An index rather than a label: 0 is 5.56 %, 1 is 6.15 % and 2 is 7.20 %. Provident cases
        // carry one as well, yet show 4.25 %.
        int rate;  // index of the commercial rate
        QString shang;  // the commercial (or provident) form's amount, the combined form's commercial share
        QString gong;  // the combined form's provident share
        QStringList values;
    };
    const QString ei = FangDaiModel::kEqualInstalments;
    const QString ep = FangDaiModel::kEqualPrincipal;
    const QString y20 = QStringLiteral("20年(240期)");
    const Case cases[] = {
        // 1 000 000 at 6.15 %, 240 months: m = 0.005125; interest 1e6 · m · 120.5 = 617562.5 exactly,
        // rounded half away to the 元 of the fourth place of 万元.
        {FangDaiModel::kCommercial,
         ei,
         y20,
         1,
         "100",
         "",
         {"等额本息", "100 万元", "6.15%", y20, "174.03 万元", "74.03 万元", "7251.12 元"}},
        {FangDaiModel::kCommercial,
         ep,
         y20,
         1,
         "100",
         "",
         {"等额本金", "100 万元", "6.15%", y20, "161.7563 万元", "61.7563 万元", "9291.67 元", "4188.02 元"}},
        // 500 000 at 4.25 %: m = 0.00354166…; 2083.3333 + 1770.8333 the first month.
        {FangDaiModel::kProvident,
         ei,
         y20,
         1,
         "50",
         "",
         {"等额本息", "50 万元", "4.25%", y20, "74.3081 万元", "24.3081 万元", "3096.17 元"}},
        {FangDaiModel::kProvident,
         ep,
         y20,
         1,
         "50",
         "",
         {"等额本金", "50 万元", "4.25%", y20, "71.34 万元", "21.34 万元", "3854.1667 元", "2090.7118 元"}},
        {FangDaiModel::kCombined,
         ei,
         y20,
         1,
         "50",
         "50",
         {"等额本息", "100 万元", "6.15%", "4.25%", y20, "161.3215 万元", "61.3215 万元", "6721.73 元"}},
        {FangDaiModel::kCombined,
         ep,
         y20,
         1,
         "50",
         "50",
         {"等额本金", "100 万元", "6.15%", "4.25%", y20, "152.2167 万元", "52.2167 万元", "8500.0000 元",
          "4184.7222 元"}},
        // 1 200 000 over 360 months: interest 1.2e6 · m · 180.5 = 767125 exactly.
        {FangDaiModel::kProvident,
         ep,
         "30年(360期)",
         1,
         "120",
         "",
         {"等额本金", "120 万元", "4.25%", "30年(360期)", "196.71 万元", "76.71 万元", "7583.3333 元", "3345.1389 元"}},
        // 900 000 at 5.56 % and 600 000 at 4.25 % over 120 months: interest 252285 + 128562.5; the
        // first month 7500 + 4170 + 5000 + 2125.
        {FangDaiModel::kCombined,
         ep,
         "10年(120期)",
         0,
         "90",
         "60",
         {"等额本金", "150 万元", "5.56%", "4.25%", "10年(120期)", "188.0848 万元", "38.0848 万元", "18795.0000 元",
          "12552.4583 元"}},
        // The combined total is shown in whole 万元, whatever places its amounts were typed with.
        {FangDaiModel::kCombined,
         ei,
         "15年(180期)",
         2,
         "20.3",
         "30.5",
         {"等额本息", "51 万元", "7.20%", "4.25%", "15年(180期)", "74.5532 万元", "23.7532 万元", "4141.84 元"}},
        {FangDaiModel::kCommercial,
         ei,
         "1年(12期)",
         0,
         "37.5",
         "",
         {"等额本息", "37.5 万元", "5.56%", "1年(12期)", "38.64 万元", "1.14 万元", "32199.12 元"}},
        // A single loan repeats its amount as typed; a loan of 0 computes zeros.
        {FangDaiModel::kCommercial,
         ei,
         y20,
         1,
         "100.",
         "",
         {"等额本息", "100. 万元", "6.15%", y20, "174.03 万元", "74.03 万元", "7251.12 元"}},
        {FangDaiModel::kProvident,
         ep,
         y20,
         1,
         "0",
         "",
         {"等额本金", "0 万元", "4.25%", y20, "0.00 万元", "0.00 万元", "0.0000 元", "0.0000 元"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.kind + c.method + " " + c.shang + "/" + c.gong).toStdString());
        FangDaiModel model;
        model.jiSuanType = c.kind;
        model.huanKuanType = c.method;
        model.shangZongNian = model.gongZongNian = model.zuHeNian = c.term;
        model.label_2 = model.label_6 = FangDaiModel::array_4().at(c.rate);
        // The same text goes in as the single form's amount and as the combined form's commercial
        // share; the chosen kind decides which is read.
        const FangDaiModel::Result result = model.compute(c.shang, c.gong, c.shang);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        // Comparing the list as a whole also catches a missing, extra or misplaced row.
        EXPECT_EQ(result.values, c.values);
    }

    // The loop compares values without their captions, so the combined captions are checked here.
    // Method, term and rate stay at the model's defaults, which give equal instalments, and the
    // empty first amount does no harm because this kind reads its two shares.
    FangDaiModel combined;
    combined.jiSuanType = FangDaiModel::kCombined;
    EXPECT_EQ(combined.compute(QString(), QStringLiteral("30.5"), QStringLiteral("20.3")).names,
              (QStringList{"还款方式", "贷款总额", "商业贷款利率", "公积金贷款利率", "按揭年限", "还款总额", "支付利息",
                           "月均还款"}));
}

// Each kind must refuse empty, malformed, negative and excessive amounts with the message that
// fits. Emptiness is reported in a fixed order: with both shares of a combined loan missing, the
// provident one is named.
TEST(CalculatorModel, AMissingOrImpossibleAmountIsRefused)
{
    // The three amounts stand in the order of compute's arguments. Values in a field the kind
    // doesn't read, such as the "5" shares of the commercial case, must not stand in for the
    // missing one.
    struct Case {
        QString kind;
        QString amount;
        QString gong;
        QString shang;
        QString error;
    };
    const Case cases[] = {
        {FangDaiModel::kCommercial, "", "5", "5", "请输入贷款总额"},
        {FangDaiModel::kProvident, "", "5", "5", "请输入贷款总额"},
        {FangDaiModel::kCombined, "5", "", "5", "请输入公积金贷款总额"},
        {FangDaiModel::kCombined, "5", "5", "", "请输入商业贷款总额"},
        {FangDaiModel::kCombined, "5", "", "", "请输入公积金贷款总额"},
        {FangDaiModel::kCommercial, "-5", "", "", "请输入正确的贷款总额"},
        {FangDaiModel::kCommercial, "1e999", "", "", "请输入正确的贷款总额"},
        {FangDaiModel::kCombined, "", "1", "-1", "请输入正确的贷款总额"},
        // Only a plain decimal is computed or shown again.
        {FangDaiModel::kCommercial, "nan", "", "", "请输入正确的贷款总额"},
        {FangDaiModel::kCommercial, "inf", "", "", "请输入正确的贷款总额"},
        {FangDaiModel::kProvident, "1e-9", "", "", "请输入正确的贷款总额"},
        {FangDaiModel::kCommercial, "1.2.3", "", "", "请输入正确的贷款总额"},
        {FangDaiModel::kCommercial, "+5", "", "", "请输入正确的贷款总额"},
        {FangDaiModel::kCommercial, " 5", "", "", "请输入正确的贷款总额"},
        {FangDaiModel::kCommercial, "5万", "", "", "请输入正确的贷款总额"},
        {FangDaiModel::kCommercial, "0x10", "", "", "请输入正确的贷款总额"},
        {FangDaiModel::kCommercial, "１００", "", "", "请输入正确的贷款总额"},  // full-width digits
        // Above 10 亿元 an amount is too large, and says so.
        {FangDaiModel::kCommercial, "100000.01", "", "", "贷款总额不能超过10亿元"},
        {FangDaiModel::kProvident, "99999999999", "", "", "贷款总额不能超过10亿元"},
        {FangDaiModel::kCombined, "", "99999999999", "5", "贷款总额不能超过10亿元"},
        {FangDaiModel::kCombined, "", "5", "99999999999", "贷款总额不能超过10亿元"},
        {FangDaiModel::kCombined, "", "nan", "5", "请输入正确的贷款总额"},
        {FangDaiModel::kCombined, "", "5", "2.5.", "请输入正确的贷款总额"},
        // A point without a digit is no amount: it showed "贷款总额 . 万元" with every figure 0.
        {FangDaiModel::kCommercial, ".", "", "", "请输入正确的贷款总额"},
        {FangDaiModel::kProvident, ".", "", "", "请输入正确的贷款总额"},
        {FangDaiModel::kCombined, "", ".", "5", "请输入正确的贷款总额"},
        {FangDaiModel::kCombined, "", "5", ".", "请输入正确的贷款总额"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.kind + " [" + c.amount + "|" + c.gong + "|" + c.shang + "]").toStdString());
        FangDaiModel model;
        model.jiSuanType = c.kind;
        const FangDaiModel::Result result = model.compute(c.amount, c.gong, c.shang);
        EXPECT_EQ(result.error, c.error);
        // A refusal carries its message and no rows, so no partly computed figures can be shown
        // beside it.
        EXPECT_TRUE(result.names.isEmpty());
    }
    FangDaiModel model;
    // Amounts at the edge of what is accepted: exactly 100000 万元, which is the 10 亿元 limit itself,
    // no digit before the point, leading zeros, and no digit after the point. Each is shown again
    // as typed, not reformatted. The other two amounts are empty, which the default kind accepts.
    for (const char* plain : {"100000", ".5", "007", "100."}) {
        SCOPED_TRACE(plain);
        const FangDaiModel::Result result = model.compute(QString::fromLatin1(plain), {}, {});
        EXPECT_TRUE(result.ok());
        EXPECT_EQ(valueOf(result, QStringLiteral("贷款总额")), QString::fromLatin1(plain) + QStringLiteral(" 万元"));
    }
}

TEST(CalculatorModel, TaxItemsAndTheFeeBounds)
{
    // Price per square metre times area gives 900000 元. From it follow 0.05 % (450), 0.3 % (2700)
    // and 3 % (27000); the last fee depends on the area alone.
    const FangDaiModel::Result flat = FangDaiModel::tax(QStringLiteral("10000"), QStringLiteral("90"));
    ASSERT_TRUE(flat.ok());
    // Captions are compared exactly, including the space that ends the first one.
    EXPECT_EQ(flat.names,
              (QStringList{"房款总价 ", "印花税", "公证费", "契税", "委托办理产权手续费费", "房屋买卖手续费"}));
    EXPECT_EQ(flat.values,
              (QStringList{"900000.00 元", "450.00 元", "2700.00 元", "27000.00 元", "2700.00 元", "500.00 元"}));

    // In single precision this total was 2895739.25.
    const FangDaiModel::Result exact = FangDaiModel::tax(QStringLiteral("23456.78"), QStringLiteral("123.45"));
    // 23456.78 · 123.45 = 2895739.491, and 3 % of that is 86872.18473, each shown to two places.
    EXPECT_EQ(exact.values.at(0), QStringLiteral("2895739.49 元"));
    EXPECT_EQ(exact.values.at(3), QStringLiteral("86872.18 元"));

    // Both limits belong to the lower step: 120 still costs 500 元 and 120.01 costs 1500, 5000
    // still costs 1500 and 5000.01 costs 5000. An area of 0 is accepted.
    const struct {
        const char* area;
        const char* fee;
    } bounds[] = {{"0", "500.00 元"},     {"120", "500.00 元"},      {"120.01", "1500.00 元"}, {"120.5", "1500.00 元"},
                  {"5000", "1500.00 元"}, {"5000.01", "5000.00 元"}, {"80000", "5000.00 元"}};
    for (const auto& bound : bounds) {
        SCOPED_TRACE(bound.area);
        // value(5) answers an empty text when the list is too short, so an unexpected refusal
        // shows up as a failed comparison instead of an index out of range.
        EXPECT_EQ(FangDaiModel::tax(QStringLiteral("8000"), QString::fromLatin1(bound.area)).values.value(5),
                  QString::fromUtf8(bound.fee));
    }

    // With both fields empty the price is reported first.
    EXPECT_EQ(FangDaiModel::tax(QString(), QString()).error, QStringLiteral("单价输入不能留空"));
    EXPECT_EQ(FangDaiModel::tax(QStringLiteral("8000"), QString()).error, QStringLiteral("面积输入不能留空"));
    EXPECT_EQ(FangDaiModel::tax(QStringLiteral("-1"), QStringLiteral("90")).error, QStringLiteral("请输入正确的单价"));
    EXPECT_EQ(FangDaiModel::tax(QStringLiteral("8000"), QStringLiteral("1e999")).error,
              QStringLiteral("请输入正确的面积"));
    // One field is wrong in each row and the other good, so the message proves which field was
    // refused and whether for its form or its size.
    const struct {
        const char* price;
        const char* area;
        const char* error;
    } wrong[] = {
        {"nan", "90", "请输入正确的单价"},
        {"1e4", "90", "请输入正确的单价"},
        {"8000", "inf", "请输入正确的面积"},
        {"8000", "9.0.", "请输入正确的面积"},
        {".", "90", "请输入正确的单价"},
        {"8000", ".", "请输入正确的面积"},
        {"1000000.5", "90", "单价不能超过100万元/平米"},
        {"8000", "2000000", "面积不能超过100万平米"},
    };
    for (const auto& w : wrong) {
        // The first operand has to be a std::string, as two C strings cannot be joined with +.
        SCOPED_TRACE(std::string(w.price) + " " + w.area);
        const FangDaiModel::Result result =
            FangDaiModel::tax(QString::fromLatin1(w.price), QString::fromLatin1(w.area));
        EXPECT_EQ(result.error, QString::fromUtf8(w.error));
        EXPECT_TRUE(result.values.isEmpty());
    }
}

// One model goes through all the steps, and each builds on the picks before it, so their order
// matters.
TEST(CalculatorModel, ValueListsShareTheirHighlightAndFeedTheirOwnLabel)
{
    FangDaiModel model;
    // Opening a list fills its rows, title and highlight. The test stops if that fails, since the
    // rows are then read by index.
    ASSERT_TRUE(model.openList(FangDaiModel::CommercialTerm));
    EXPECT_EQ(model.tabArray.size(), 30);
    EXPECT_EQ(model.tabArray.at(0), QStringLiteral("1年(12期)"));
    EXPECT_EQ(model.tabArray.at(29), QStringLiteral("30年(360期)"));
    EXPECT_EQ(model.popTitle, QStringLiteral("按揭年数"));
    // Before any pick the third row is the highlighted one, not the term shown.
    EXPECT_EQ(model.selectRow, 2);

    ASSERT_TRUE(model.openList(FangDaiModel::CommercialRate));
    EXPECT_EQ(model.popTitle, QStringLiteral("按揭利率"));
    // A pick goes to the label of the list opened last, here the commercial rate.
    model.pick(0);
    EXPECT_EQ(model.label_2, QStringLiteral("首套房优惠(15%)利率"));
    EXPECT_EQ(model.label_6, FangDaiModel::kDefaultRate) << "the combined form keeps its own rate";
    // The combined rate has not been picked, yet its list opens on row 0: the highlight is a
    // single value shared by the lists, not derived from the label shown.
    ASSERT_TRUE(model.openList(FangDaiModel::CombinedRate));
    EXPECT_EQ(model.selectRow, 0) << "the highlight follows the last pick of any list";

    ASSERT_TRUE(model.openList(FangDaiModel::ProvidentTerm));
    // Row 9 is the tenth year, since rows count from 0, and so 120 months.
    model.pick(9);
    EXPECT_EQ(model.gongZongNian, QStringLiteral("10年(120期)"));
    EXPECT_EQ(model.shangZongNian, FangDaiModel::kDefaultTerm);
    EXPECT_EQ(FangDaiModel::monthsOf(model.gongZongNian), 120);
    // The list has rows 0 to 29, so these are the first index past its end and the one before its
    // start.
    model.pick(30);
    model.pick(-1);
    EXPECT_EQ(model.gongZongNian, QStringLiteral("10年(120期)")) << "a row outside the list changes nothing";
    // An index that belongs to no list is answered with false.
    EXPECT_FALSE(model.openList(6));

    // A computation sets the highlight back to the third row.
    model.compute(QStringLiteral("1"), {}, {});
    EXPECT_EQ(model.selectRow, 2);
}

// The same amount is put through both formatters with the same number of places, where ties, signs
// and binary noise are most likely to show.
TEST(CalculatorModel, FiguresAreRoundedHalfAwayFromZeroOrRefusedWhole)
{
    struct Case {
        double yuan;
        int places;
        const char* yuanText;
        const char* wanText;
    };
    // Ties go away from zero: 7251.125 gives 7251.13, and 1617562.5 元 is 161.75625 万元, shown as
    // 161.7563. A negative amount that rounds to zero loses its sign, as −2.5 元 does in 万元. The
    // amount just above 508000 must still read 50.8, and zero places show no point.
    const Case cases[] = {
        {0.125, 2, "0.13 元", "0.00 万元"},
        {7251.125, 2, "7251.13 元", "0.73 万元"},
        {-2.5, 2, "-2.50 元", "0.00 万元"},
        {3854.16666, 4, "3854.1667 元", "0.3854 万元"},
        {-0.00005, 4, "-0.0001 元", "0.0000 万元"},
        {1617562.5, 4, "1617562.5000 元", "161.7563 万元"},
        {508000.00000000006, 1, "508000.0 元", "50.8 万元"},
        {1000000, 0, "1000000 元", "100 万元"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yuanText);
        EXPECT_EQ(FangDaiModel::yuanText(c.yuan, c.places), QString::fromUtf8(c.yuanText));
        EXPECT_EQ(FangDaiModel::wanText(c.yuan, c.places), QString::fromUtf8(c.wanText));
    }
    // Finite amounts too large to show, infinity and not-a-number give a result that tests false,
    // so a caller must check it before using the text.
    for (const double unshowable : {1e300, -1e300, HUGE_VAL, std::nan("")}) {
        EXPECT_FALSE(FangDaiModel::yuanText(unshowable, 2));
        EXPECT_FALSE(FangDaiModel::yuanText(unshowable, 4));
        EXPECT_FALSE(FangDaiModel::wanText(unshowable, 4));
    }
}
