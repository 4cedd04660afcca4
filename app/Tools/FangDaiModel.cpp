#include "Tools/FangDaiModel.h"

#include "kit/foundation/Money.h"

#include "kit/foundation/Format.h"
#include "kit/foundation/Value.h"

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
const QString kPriceMissing = QStringLiteral("单价输入不能留空");
const QString kAreaMissing = QStringLiteral("面积输入不能留空");
const QString kPriceWrong = QStringLiteral("请输入正确的单价");
const QString kAreaWrong = QStringLiteral("请输入正确的面积");
constexpr double kWan = 10000;  // 元 in one 万元

// The most a field takes: a loan of 10 亿元, a unit price of 100 万元 a square metre, a million
// square metres. Past them a figure is a typing slip, not a home.
constexpr double kMostLoanWan = 100000;
constexpr double kMostUnitPrice = 1000000;
constexpr double kMostArea = 1000000;

// An amount field's number: digits with at most one point ("100.", ".5"; the keypad's lone point
// is 0), no more than `most`. Nothing for any other text (a sign, an exponent, "nan", a second
// point, words), so that only a number the user can read back is computed or shown.
std::optional<double> amountOf(const QString& text, double most)
{
    int points = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            ++points;
        else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    if (points > 1)
        return std::nullopt;
    const double value = kit::Value(text).doubleValue();
    if (!std::isfinite(value) || value > most)
        return std::nullopt;
    return value;
}

// Rounds to whole hundredths, half away from zero; nothing when the amount is not finite or too
// large to count in hundredths.
std::optional<qint64> hundredths(double amount)
{
    const double scaled = std::round(amount * 100);
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.0e15)
        return std::nullopt;
    return static_cast<qint64>(scaled);
}

// A computed amount as money: rounded to the cent by kit::Money's one rule and written with two places.
QString twoDecimals(double amount)
{
    const std::optional<qint64> cents = hundredths(amount);
    if (!cents)
        return QStringLiteral("--");
    return kit::Money::fromCents(*cents).fixed(2);
}

}  // namespace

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

QString FangDaiModel::yuanText(double yuan)
{
    return twoDecimals(yuan) + QStringLiteral(" 元");
}

QString FangDaiModel::wanText(double wan)
{
    return twoDecimals(wan) + QStringLiteral(" 万元");
}

FangDaiModel::Result FangDaiModel::compute(const QString& amount, const QString& gongDai, const QString& shangDai)
{
    selectRow = 2;
    const bool equalInstalment = huanKuanType != kEqualPrincipal;
    const auto repay = [equalInstalment](double principal, double percent, int months) {
        return equalInstalment ? equalInstalments(principal, percent, months)
                               : equalPrincipal(principal, percent, months);
    };

    Result result;
    QString term;
    QString rateText;
    Repayment repayment;
    if (jiSuanType == kCombined) {
        if (gongDai.isEmpty())
            return Result{kProvidentAmountMissing, {}, {}};
        if (shangDai.isEmpty())
            return Result{kCommercialAmountMissing, {}, {}};
        const std::optional<double> g = amountOf(gongDai, kMostLoanWan);
        const std::optional<double> s = amountOf(shangDai, kMostLoanWan);
        if (!g || !s)
            return Result{kAmountWrong, {}, {}};
        term = zuHeNian;
        rateText = rateTextOf(label_6);
        const int months = monthsOf(term);
        repayment =
            combined(repay(*s * kWan, ratePercentOf(label_6), months), repay(*g * kWan, kProvidentRatePercent, months));
        result.names << QStringLiteral("还款方式") << QStringLiteral("贷款总额") << QStringLiteral("商业贷款利率")
                     << QStringLiteral("公积金贷款利率");
        result.values << huanKuanType << wanText(*g + *s) << rateText << kProvidentRateText;
    } else {
        const bool provident = jiSuanType == kProvident;
        if (amount.isEmpty())
            return Result{kAmountMissing, {}, {}};
        const std::optional<double> principal = amountOf(amount, kMostLoanWan);
        if (!principal)
            return Result{kAmountWrong, {}, {}};
        term = provident ? gongZongNian : shangZongNian;
        rateText = provident ? kProvidentRateText : rateTextOf(label_2);
        const double percent = provident ? kProvidentRatePercent : ratePercentOf(label_2);
        repayment = repay(*principal * kWan, percent, monthsOf(term));
        result.names << QStringLiteral("还款方式") << QStringLiteral("贷款总额")
                     << (provident ? QStringLiteral("公积金贷款利率") : QStringLiteral("商业贷款利率"));
        result.values << huanKuanType << kit::stringWithFormat(QStringLiteral("%@ 万元"), {amount}) << rateText;
    }

    result.names << QStringLiteral("按揭年限") << QStringLiteral("还款总额") << QStringLiteral("支付利息");
    result.values << term << yuanText(repayment.total) << yuanText(repayment.interest);
    if (equalInstalment) {
        result.names << QStringLiteral("月均还款");
        result.values << yuanText(repayment.monthly);
    } else {
        result.names << QStringLiteral("首月还款") << QStringLiteral("末月还款");
        result.values << yuanText(repayment.firstMonth) << yuanText(repayment.lastMonth);
    }
    return result;
}

FangDaiModel::Result FangDaiModel::tax(const QString& price, const QString& area)
{
    if (price.isEmpty())
        return Result{kPriceMissing, {}, {}};
    if (area.isEmpty())
        return Result{kAreaMissing, {}, {}};
    const std::optional<double> unitPrice = amountOf(price, kMostUnitPrice);
    if (!unitPrice)
        return Result{kPriceWrong, {}, {}};
    const std::optional<double> floorArea = amountOf(area, kMostArea);
    if (!floorArea)
        return Result{kAreaWrong, {}, {}};

    const double total = *unitPrice * *floorArea;
    Result result;
    result.names << QStringLiteral("房款总价 ") << QStringLiteral("印花税") << QStringLiteral("公证费")
                 << QStringLiteral("契税") << QStringLiteral("委托办理产权手续费费")
                 << QStringLiteral("房屋买卖手续费");
    result.values << yuanText(total) << yuanText(total * 0.0005) << yuanText(total * 0.003) << yuanText(total * 0.03)
                  << yuanText(total * 0.003) << yuanText(transactionFee(*floorArea));
    return result;
}
