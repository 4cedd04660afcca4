#include "Tools/FangDaiModel.h"

#include "kit/foundation/Money.h"

#include "kit/foundation/Format.h"
#include "kit/foundation/Value.h"

#include <algorithm>
#include <cmath>
#include <optional>

const QString FangDaiModel::kCommercial = QStringLiteral("商业贷款");
const QString FangDaiModel::kProvident = QStringLiteral("公积金贷款");
const QString FangDaiModel::kCombined = QStringLiteral("组合型贷款");
const QString FangDaiModel::kEqualInstalments = QStringLiteral("等额本息");
const QString FangDaiModel::kEqualPrincipal = QStringLiteral("等额本金");
const QString FangDaiModel::kProvidentRateText = QStringLiteral("4.25%");
const QString FangDaiModel::kDefaultTerm = QStringLiteral("20年(240期)");
const QString FangDaiModel::kDefaultRate = QStringLiteral("基准利率(6.15%)");

namespace {

const QString kTermTitle = QStringLiteral("按揭年数");
const QString kRateTitle = QStringLiteral("按揭利率");
const QString kAmountMissing = QStringLiteral("请输入贷款总额");
const QString kProvidentAmountMissing = QStringLiteral("请输入公积金贷款总额");
const QString kCommercialAmountMissing = QStringLiteral("请输入商业贷款总额");
const QString kAmountWrong = QStringLiteral("请输入正确的贷款总额");
const QString kAmountTooLarge = QStringLiteral("贷款总额不能超过10亿元");
const QString kPriceMissing = QStringLiteral("单价输入不能留空");
const QString kAreaMissing = QStringLiteral("面积输入不能留空");
const QString kPriceWrong = QStringLiteral("请输入正确的单价");
const QString kPriceTooLarge = QStringLiteral("单价不能超过100万元/平米");
const QString kAreaWrong = QStringLiteral("请输入正确的面积");
const QString kAreaTooLarge = QStringLiteral("面积不能超过100万平米");
const QString kFigureTooLarge = QStringLiteral("计算结果过大，无法显示");
constexpr double kWan = 10000;  // 元 in one 万元

// The most a field takes: a loan of 10 亿元, a unit price of 100 万元 a square metre, a million
// square metres. Past them a figure is a typing slip, not a home, and is refused as too large.
constexpr double kMostLoanWan = 100000;
constexpr double kMostUnitPrice = 1000000;
constexpr double kMostArea = 1000000;

// A field's number, or the alert its text gets. Only a plain decimal is a number: at least one
// digit, with at most one point ("100.", ".5"). Any other text (the keypad's lone point, a sign, an
// exponent, "nan", a second point, words) is `wrong`, so that only a number the user can read back
// is computed or shown; a number above `most` is `tooLarge`.
struct Reading {
    double value = 0;
    QString error;
};
Reading read(const QString& text, double most, const QString& wrong, const QString& tooLarge)
{
    int points = 0;
    int digits = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            ++points;
        else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Reading{0, wrong};
        else
            ++digits;
    }
    if (points > 1 || digits == 0)
        return Reading{0, wrong};
    const double value = kit::Value(text).doubleValue();
    if (!std::isfinite(value) || value > most)
        return Reading{0, tooLarge};
    return Reading{value, {}};
}

// A computed amount of 元 rounded to the cent by kit::Money's one rule; nothing when it is not
// finite or beyond what Money counts.
std::optional<kit::Money> moneyOf(double yuan)
{
    const double cents = std::round(yuan * 100);
    if (!std::isfinite(cents) || std::fabs(cents) > static_cast<double>(kit::Money::kMaxCents))
        return std::nullopt;
    return kit::Money::fromCents(static_cast<qint64>(cents));
}

// 10^places, for the few places a figure shows.
constexpr qint64 powerOfTen(int places)
{
    qint64 power = 1;
    for (int i = 0; i < places; ++i)
        power *= 10;
    return power;
}

}  // namespace

std::optional<QString> FangDaiModel::yuanText(double yuan, int places)
{
    if (places <= 2) {
        const std::optional<kit::Money> money = moneyOf(yuan);
        if (!money)
            return std::nullopt;
        return money->fixed(places) + QStringLiteral(" 元");
    }
    // A month's share of a loan is shown finer than the cent: rounded half away from zero to
    // `places` places, the way Money rounds to the cent.
    const double scaled = std::round(yuan * static_cast<double>(powerOfTen(places)));
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.0e15)
        return std::nullopt;
    const qint64 units = static_cast<qint64>(std::fabs(scaled));
    const QString fraction = QStringLiteral("%1").arg(units % powerOfTen(places), places, 10, QLatin1Char('0'));
    return QStringLiteral("%1%2.%3 元")
        .arg(scaled < 0 ? QStringLiteral("-") : QString())
        .arg(units / powerOfTen(places))
        .arg(fraction);
}

std::optional<QString> FangDaiModel::wanText(double yuan, int places)
{
    const std::optional<kit::Money> money = moneyOf(yuan);
    if (!money)
        return std::nullopt;
    return money->tenThousands(places) + QStringLiteral(" 万元");
}

const QStringList& FangDaiModel::array_2()
{
    static const QStringList terms = [] {
        QStringList list;
        for (int years = 1; years <= 30; ++years)
            list << QStringLiteral("%1年(%2期)").arg(years).arg(12 * years);
        return list;
    }();
    return terms;
}

const QStringList& FangDaiModel::array_6()
{
    static const QStringList years = [] {
        QStringList list;
        for (int n = 1; n <= 30; ++n)
            list << QString::number(n);
        return list;
    }();
    return years;
}

const QStringList& FangDaiModel::array_3()
{
    static const QStringList rates{QStringLiteral("5.56%"), QStringLiteral("6.15%"), QStringLiteral("7.20%")};
    return rates;
}

const QStringList& FangDaiModel::array_4()
{
    static const QStringList labels{QStringLiteral("首套房优惠(15%)利率"), QStringLiteral("基准利率(6.15%)"),
                                    QStringLiteral("第二套房上浮(10%)利率")};
    return labels;
}

namespace {

// The value lists: the tag of the row that opens each, whether it lists terms (else rates), the
// key it is known by, and the label a pick writes to.
struct ValueList {
    int tag;
    bool terms;
    const char* popType;
    QString FangDaiModel::*label;
};
const ValueList kValueLists[] = {
    {FangDaiModel::CommercialTerm, true, "商贷总价按揭成数", &FangDaiModel::shangZongNian},
    {FangDaiModel::CommercialRate, false, "商贷总价按揭利率", &FangDaiModel::label_2},
    {FangDaiModel::ProvidentTerm, true, "公积金总价按揭年数", &FangDaiModel::gongZongNian},
    {FangDaiModel::CombinedTerm, true, "组合型按揭年数", &FangDaiModel::zuHeNian},
    {FangDaiModel::CombinedRate, false, "组合型按揭利率", &FangDaiModel::label_6},
};

}  // namespace

bool FangDaiModel::openList(int tag)
{
    for (const ValueList& list : kValueLists) {
        if (list.tag != tag)
            continue;
        tabArray = list.terms ? array_2() : array_4();
        popType = QString::fromUtf8(list.popType);
        popTitle = list.terms ? kTermTitle : kRateTitle;
        return true;
    }
    return false;
}

void FangDaiModel::pick(int row)
{
    if (row < 0 || row >= tabArray.size())
        return;
    selectRow = row;
    xianString = tabArray.at(row);
    if (xianString.isEmpty())
        return;
    for (const ValueList& list : kValueLists) {
        if (popType == QString::fromUtf8(list.popType))
            this->*list.label = xianString;
    }
}

int FangDaiModel::monthsOf(const QString& termLabel)
{
    const qsizetype index = array_2().indexOf(termLabel);
    return index < 0 ? 0 : 12 * array_6().at(index).toInt();
}

double FangDaiModel::ratePercentOf(const QString& rateLabel)
{
    return kit::Value(rateTextOf(rateLabel)).doubleValue();
}

QString FangDaiModel::rateTextOf(const QString& rateLabel)
{
    const qsizetype index = array_4().indexOf(rateLabel);
    return index < 0 ? QString() : array_3().at(index);
}

FangDaiModel::Repayment FangDaiModel::equalInstalments(double principal, double yearlyPercent, int months)
{
    Repayment r;
    if (months <= 0)
        return r;
    const double m = yearlyPercent / 1200;
    r.monthly = m > 0 ? principal * m * std::pow(1 + m, months) / (std::pow(1 + m, months) - 1) : principal / months;
    r.total = r.monthly * months;
    r.interest = r.total - principal;
    r.firstMonth = r.lastMonth = r.monthly;
    return r;
}

FangDaiModel::Repayment FangDaiModel::equalPrincipal(double principal, double yearlyPercent, int months)
{
    Repayment r;
    if (months <= 0)
        return r;
    const double m = yearlyPercent / 1200;
    const double part = principal / months;
    for (int i = 0; i < months; ++i) {
        const double pay = part + (principal - part * i) * m;
        if (i == 0)
            r.firstMonth = pay;
        r.lastMonth = pay;
        r.total += pay;
    }
    r.interest = r.total - principal;
    return r;
}

FangDaiModel::Repayment FangDaiModel::combined(const Repayment& a, const Repayment& b)
{
    return Repayment{a.total + b.total, a.interest + b.interest, a.monthly + b.monthly, a.firstMonth + b.firstMonth,
                     a.lastMonth + b.lastMonth};
}

double FangDaiModel::transactionFee(double area)
{
    if (area > 5000)
        return 5000;
    if (area > 120)
        return 1500;
    return 500;
}

namespace {

// Texts of the figures of one result. A figure too large to show refuses the whole result with
// one alert, so that no field shows a placeholder beside the numbers of the others.
struct Figures {
    QStringList texts;
    bool unshowable = false;
    Figures& operator<<(const std::optional<QString>& text)
    {
        if (text)
            texts << *text;
        else
            unshowable = true;
        return *this;
    }
};

FangDaiModel::Result refused(const QString& message)
{
    return FangDaiModel::Result{message, {}, {}};
}

}  // namespace

// The figures as the result shows them: totals in 万元, to two places for a commercial loan
// repaid by equal instalments and a provident loan repaid by equal principal, to four (the 元)
// for the others; the month of an equal instalment to the cent, the first and last months of
// equal principal to the cent for a commercial loan and to four places for the provident and
// combined loans. A combined loan's total is shown in whole 万元 (30.5 and 20.3 make "51 万元"),
// while a single loan repeats its amount as typed.
FangDaiModel::Result FangDaiModel::compute(const QString& amount, const QString& gongDai, const QString& shangDai)
{
    selectRow = 2;
    const bool equalInstalment = huanKuanType != kEqualPrincipal;
    const auto repay = [equalInstalment](double principal, double percent, int months) {
        return equalInstalment ? equalInstalments(principal, percent, months)
                               : equalPrincipal(principal, percent, months);
    };

    Result result;
    Figures figures;
    QString term;
    Repayment repayment;
    int totalPlaces = 4;
    int monthPlaces = 4;
    if (jiSuanType == kCombined) {
        if (gongDai.isEmpty())
            return refused(kProvidentAmountMissing);
        if (shangDai.isEmpty())
            return refused(kCommercialAmountMissing);
        const Reading g = read(gongDai, kMostLoanWan, kAmountWrong, kAmountTooLarge);
        const Reading s = read(shangDai, kMostLoanWan, kAmountWrong, kAmountTooLarge);
        if (!g.error.isEmpty() || !s.error.isEmpty())
            return refused(!g.error.isEmpty() ? g.error : s.error);
        term = zuHeNian;
        const int months = monthsOf(term);
        repayment = combined(repay(s.value * kWan, ratePercentOf(label_6), months),
                             repay(g.value * kWan, kProvidentRatePercent, months));
        result.names << QStringLiteral("还款方式") << QStringLiteral("贷款总额") << QStringLiteral("商业贷款利率")
                     << QStringLiteral("公积金贷款利率");
        figures << huanKuanType << wanText((g.value + s.value) * kWan, 0) << rateTextOf(label_6) << kProvidentRateText;
    } else {
        const bool provident = jiSuanType == kProvident;
        if (amount.isEmpty())
            return refused(kAmountMissing);
        const Reading principal = read(amount, kMostLoanWan, kAmountWrong, kAmountTooLarge);
        if (!principal.error.isEmpty())
            return refused(principal.error);
        term = provident ? gongZongNian : shangZongNian;
        const double percent = provident ? kProvidentRatePercent : ratePercentOf(label_2);
        repayment = repay(principal.value * kWan, percent, monthsOf(term));
        totalPlaces = provident != equalInstalment ? 2 : 4;
        monthPlaces = provident ? 4 : 2;
        result.names << QStringLiteral("还款方式") << QStringLiteral("贷款总额")
                     << (provident ? QStringLiteral("公积金贷款利率") : QStringLiteral("商业贷款利率"));
        figures << huanKuanType << kit::stringWithFormat(QStringLiteral("%@ 万元"), {amount})
                << (provident ? kProvidentRateText : rateTextOf(label_2));
    }

    result.names << QStringLiteral("按揭年限") << QStringLiteral("还款总额") << QStringLiteral("支付利息");
    figures << term << wanText(repayment.total, totalPlaces) << wanText(repayment.interest, totalPlaces);
    if (equalInstalment) {
        result.names << QStringLiteral("月均还款");
        figures << yuanText(repayment.monthly, 2);
    } else {
        result.names << QStringLiteral("首月还款") << QStringLiteral("末月还款");
        figures << yuanText(repayment.firstMonth, monthPlaces) << yuanText(repayment.lastMonth, monthPlaces);
    }
    if (figures.unshowable)
        return refused(kFigureTooLarge);
    result.values = figures.texts;
    return result;
}

FangDaiModel::Result FangDaiModel::tax(const QString& price, const QString& area)
{
    if (price.isEmpty())
        return refused(kPriceMissing);
    if (area.isEmpty())
        return refused(kAreaMissing);
    const Reading unitPrice = read(price, kMostUnitPrice, kPriceWrong, kPriceTooLarge);
    if (!unitPrice.error.isEmpty())
        return refused(unitPrice.error);
    const Reading floorArea = read(area, kMostArea, kAreaWrong, kAreaTooLarge);
    if (!floorArea.error.isEmpty())
        return refused(floorArea.error);

    const double total = unitPrice.value * floorArea.value;
    Figures figures;
    figures << yuanText(total, 2) << yuanText(total * 0.0005, 2) << yuanText(total * 0.003, 2)
            << yuanText(total * 0.03, 2) << yuanText(total * 0.003, 2) << yuanText(transactionFee(floorArea.value), 2);
    if (figures.unshowable)
        return refused(kFigureTooLarge);
    Result result;
    result.names << QStringLiteral("房款总价 ") << QStringLiteral("印花税") << QStringLiteral("公证费")
                 << QStringLiteral("契税") << QStringLiteral("委托办理产权手续费费")
                 << QStringLiteral("房屋买卖手续费");
    result.values = figures.texts;
    return result;
}
