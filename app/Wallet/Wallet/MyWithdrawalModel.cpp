/*
 * Holds the choice in two forms that must change together: a flag for each row in chosen_, and the
 * ids in order of choosing in chosenIds_. setItems resets both and setChosen updates both; the
 * totals and checks read the flags, while the application is built from the ids. payPasswordPassed
 * freezes the ids into pending_, and applied drops the flagged rows and clears it.
 */
#include "Wallet/Wallet/MyWithdrawalModel.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/CustomTool.h"
#include "Wallet/Wallet/BillItem.h"

#include <QRegularExpression>

using kit::Value;

const QString MyWithdrawalModel::kNothingChosenText = QStringLiteral("合计为0，无法提现");
const QString MyWithdrawalModel::kAmountsUnknownText = QStringLiteral("所选项目金额未知，无法提现");

namespace {

std::optional<kit::Money> amountOf(const Value& item)
{
    return BillItem::amount(item[QStringLiteral("incomemoney")]);
}

}  // namespace

void MyWithdrawalModel::setItems(const Value& items)
{
    // Anything but an array becomes an empty list. The flags are sized to the new count so that
    // flag and item share an index; pending_ is not touched here.
    items_ = items.isArray() ? items.copy() : Value::array();
    chosen_.assign(static_cast<size_t>(items_.count()), false);
    chosenIds_.clear();
}

bool MyWithdrawalModel::isChosen(int row) const
{
    return row >= 0 && static_cast<size_t>(row) < chosen_.size() && chosen_[static_cast<size_t>(row)];
}

void MyWithdrawalModel::setChosen(int row, bool chosen)
{
    // An unchanged state is turned away too: choosing a row twice would list its id twice, and
    // unchoosing it once would leave one behind.
    if (row < 0 || static_cast<size_t>(row) >= chosen_.size() || isChosen(row) == chosen)
        return;
    chosen_[static_cast<size_t>(row)] = chosen;
    const QString id = CellText::changeString(items_.at(row)[QStringLiteral("id")]);
    if (chosen)
        chosenIds_.append(id);
    else
        chosenIds_.removeOne(id);
}

// With nothing chosen the sum is zero, not unknown; a single chosen item without an amount makes
// the whole total unknown.
std::optional<kit::Money> MyWithdrawalModel::total() const
{
    kit::Money sum;
    for (size_t row = 0; row < chosen_.size(); ++row) {
        if (!chosen_[row])
            continue;
        const auto amount = amountOf(items_.at(static_cast<qsizetype>(row)));
        if (!amount)
            return std::nullopt;
        sum += *amount;
    }
    return sum;
}

QString MyWithdrawalModel::totalText() const
{
    const auto sum = total();
    return sum ? sum->fixed(2) : QStringLiteral("--");
}

QString MyWithdrawalModel::applyProblem() const
{
    if (chosenIds_.isEmpty())
        return kNothingChosenText;
    if (const auto sum = total())
        return *sum <= kit::Money() ? kNothingChosenText : QString();
    // Reached only when a chosen amount is unknown. With 5.00 and an unknown one chosen, the 5.00
    // is found and the application may go; with only unknown ones the loop finds nothing.
    for (size_t row = 0; row < chosen_.size(); ++row) {
        if (chosen_[row] && amountOf(items_.at(static_cast<qsizetype>(row))))
            return QString();
    }
    return kAmountsUnknownText;
}

void MyWithdrawalModel::payPasswordPassed(const QString& payPassword)
{
    // The ids are joined now, so later changes to the choice do not alter the pending application.
    // Choosing 7 and then 3 gives "7,3".
    pending_ = Value::dictionary(
        {{QStringLiteral("id"), chosenIds_.join(u',')}, {QStringLiteral("safepassword"), payPassword}});
}

QString MyWithdrawalModel::pendingPayPassword() const
{
    return pending_ ? (*pending_)[QStringLiteral("safepassword")].toString() : QString();
}

void MyWithdrawalModel::applied()
{
    // The remaining rows are gathered before setItems runs, because it resets the flags that tell
    // them apart.
    Value left = Value::array();
    for (size_t row = 0; row < chosen_.size(); ++row) {
        if (!chosen_[row])
            left.append(items_.at(static_cast<qsizetype>(row)));
    }
    setItems(left);
    pending_.reset();
}

bool MyWithdrawalModel::hasCashAccount(const Value& loginData)
{
    const Value account = loginData[QStringLiteral("cashaccount")];
    return !CellText::isEmpty(account) && !CellText::textOf(account).trimmed().isEmpty();
}

bool MyWithdrawalModel::hasSafePassword(const Value& loginData)
{
    return loginData[QStringLiteral("havesafepsd")].boolValue();
}

namespace CashAccount {

bool isValidateEmail(const QString& text)
{
    static const QRegularExpression email(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}")));
    return email.match(text).hasMatch();
}

bool isValidateMobile(const QString& text)
{
    return CustomTool::isValidateMobile(text);
}

QString problem(const QString& text)
{
    if (text.isEmpty())
        return kEmptyText;
    if (!isValidateEmail(text) && !isValidateMobile(text))
        return kBadText;
    return QString();
}

}  // namespace CashAccount
