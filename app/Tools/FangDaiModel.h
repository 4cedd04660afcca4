#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The calculator's rules without widgets: its tables (terms, commercial rates, the fixed
// provident-fund rate), the state of its mortgage form and of its value list, and the figures
// of the six mortgage computations and of the purchase taxes, as the caption and value lists the
// result screen shows.
//
// Everything is computed in double precision, so a figure matches what a bank quotes for the same
// loan: the monthly instalment of an annuity is P·m·(1+m)^n / ((1+m)^n − 1) with m the yearly rate
// / 1200, and an equal-principal month pays P/n plus the interest on what is still owed. Totals are
// shown in 万元, months in 元 (see `compute`).
class FangDaiModel {
public:
    // Loan kinds (`jiSuanType`) and repayment methods (`huanKuanType`), as the form shows them.
    static const QString kCommercial;  // "商业贷款"
    static const QString kProvident;  // "公积金贷款"
    static const QString kCombined;  // "组合型贷款"
    static const QString kEqualInstalments;  // "等额本息"
    static const QString kEqualPrincipal;  // "等额本金"

    // The tables: terms "1年(12期)" … "30年(360期)" (`array_2`) with their years "1" … "30"
    // (`array_6`); the commercial rate labels (`array_4`) and the rates they stand for (`array_3`).
    static const QStringList& array_2();
    static const QStringList& array_6();
    static const QStringList& array_3();
    static const QStringList& array_4();
    // The provident-fund rate: fixed, a year, in percent, and as the result shows it.
    static constexpr double kProvidentRatePercent = 4.25;
    static const QString kProvidentRateText;  // "4.25%"
    static const QString kDefaultTerm;  // "20年(240期)"
    static const QString kDefaultRate;  // "基准利率(6.15%)"

    // The tags of the rows that open a value list.
    enum Tag { CommercialTerm = 4, CommercialRate = 5, ProvidentTerm = 9, CombinedTerm = 11, CombinedRate = 12 };

    // Form state. The amounts stay in their fields; every other value of the three loan forms is
    // here, and each form keeps its own while the screen lives.
    QString jiSuanType = kCommercial;
    QString huanKuanType = kEqualInstalments;
    QString shangZongNian = kDefaultTerm;  // commercial term
    QString label_2 = kDefaultRate;  // commercial rate label
    QString gongZongNian = kDefaultTerm;  // provident term
    QString zuHeNian = kDefaultTerm;  // combined term
    QString label_6 = kDefaultRate;  // combined commercial rate label

    // The value list. `selectRow` is the row drawn highlighted and is shared by every list: it
    // starts at 2, follows each pick and goes back to 2 when a mortgage computation starts.
    QStringList tabArray;
    QString popType;
    QString popTitle;
    QString xianString;
    int selectRow = 2;

    // Fills the list for the row tagged `tag`; false (and nothing changed) for another tag.
    bool openList(int tag);
    // The entry at `row` of the open list is picked: it becomes highlighted and the label the
    // list feeds shows it. A row outside the list changes nothing.
    void pick(int row);

    // What a computation hands the result screen, or the alert that stops it.
    struct Result {
        QString error;  // the alert's message; the lists are empty when it is set
        QStringList names;
        QStringList values;
        bool ok() const { return error.isEmpty(); }
    };

    // The mortgage of the chosen kind and method. `amount` is the commercial or provident form's
    // amount field (万元), `gongDai` and `shangDai` the combined form's. An amount is computed
    // only when it is a plain decimal (digits with at most one point); any other text gets the
    // alert for a wrong amount, and one above 10 亿元 the alert that it is too large. Starts by
    // setting `selectRow` back to 2.
    Result compute(const QString& amount, const QString& gongDai, const QString& shangDai);
    // The purchase: the unit price (元 a square metre) and the floor area (square metres), each a
    // plain decimal of at most a million; every item in 元 to the cent.
    static Result tax(const QString& price, const QString& area);

    // One loan in 元: its total repaid, the interest, the monthly instalment (equal instalments)
    // or the first and last months (equal principal).
    struct Repayment {
        double total = 0;
        double interest = 0;
        double monthly = 0;
        double firstMonth = 0;
        double lastMonth = 0;
    };
    static Repayment equalInstalments(double principal, double yearlyPercent, int months);
    static Repayment equalPrincipal(double principal, double yearlyPercent, int months);
    // Two loans repaid side by side over the same months.
    static Repayment combined(const Repayment& a, const Repayment& b);

    // The number of months of a term label (0 when it is not one of the table's), and the rate of
    // a commercial rate label in percent (0 when it is none of the table's).
    static int monthsOf(const QString& termLabel);
    static double ratePercentOf(const QString& rateLabel);
    static QString rateTextOf(const QString& rateLabel);

    // The purchase fee ("房屋买卖手续费") for a floor area: 500 up to 120 m², 1500 up to 5000 m²,
    // 5000 above.
    static double transactionFee(double area);

    // The calculator's money texts, from an amount in 元: in 元 with `places` places ("7251.12 元",
    // "3854.1667 元") and in 万元 ("174.03 万元", "161.7563 万元"), rounded half away from zero: to
    // the cent through kit::Money, and finer than the cent only for the 元 with four places.
    // Nothing when the amount is too large to show.
    static std::optional<QString> yuanText(double yuan, int places);
    static std::optional<QString> wanText(double yuan, int places);
};
