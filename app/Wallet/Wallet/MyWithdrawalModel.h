#pragma once

#include "kit/foundation/Money.h"
#include "kit/foundation/Value.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The withdrawal apart from its widgets: the items that may be taken out, which of them are
// chosen (in the order they were chosen), their exact total, and the checks before an
// application goes to the server.
//
// - The total is the exact sum of the chosen amounts: ￥0.50 and ￥99.50 count to the cent. An
//   item whose amount is not known (null, absent, not an amount) is never counted as zero: a
//   total with one is not known ("--"), and a choice of such items alone is refused as such.
// - An application carries the chosen ids joined by "," in the order they were chosen.
// - A passed pay-password check makes the pending application: the chosen ids and the pay
//   password that passed (its app form, `safepassword`), which the server wants again with the
//   application and with a cash account set on the way. A newer check replaces it; a refused one
//   leaves it as it was.
// - Once an application is accepted its items leave the list, the choice is empty and nothing is
//   pending, so the same items cannot be applied for twice (the server refuses that too).
class MyWithdrawalModel {
public:
    static const QString kNothingChosenText;  // "合计为0，无法提现"
    static const QString kAmountsUnknownText;  // "所选项目金额未知，无法提现"

    // The items of a reply's data (`detial`), none chosen.
    void setItems(const kit::Value& items);
    const kit::Value& items() const { return items_; }
    int count() const { return static_cast<int>(items_.count()); }

    bool isChosen(int row) const;
    // Chooses or unchooses the row's item; a row out of range changes nothing.
    void setChosen(int row, bool chosen);
    const QStringList& chosenIds() const { return chosenIds_; }
    // The sum of the chosen amounts; nothing when a chosen item has no amount to add.
    std::optional<kit::Money> total() const;
    // The total as the screen shows it under the list: "120.00"; "--" when it is not known.
    QString totalText() const;

    // Why nothing can be applied for yet (empty when something can): nothing chosen, a total of
    // zero, or only items whose amounts are not known. A total that is not known because some of
    // the chosen amounts are is the server's to judge.
    QString applyProblem() const;
    // The pay password `payPassword` (the app's hash) passed its check: the chosen items are
    // pending, to be applied for with it.
    void payPasswordPassed(const QString& payPassword);
    // The pending application's parameters: `id`, the chosen ids joined by ",", and `safepassword`.
    const std::optional<kit::Value>& pendingApplication() const { return pending_; }
    // The pay password of the pending application (empty when none is pending).
    QString pendingPayPassword() const;
    // The accepted application's items leave the list; the choice empties and nothing is pending.
    void applied();

    // Whether the login data holds a cash account: a text that is not blank.
    static bool hasCashAccount(const kit::Value& loginData);
    // Whether the login data says a pay password is set (`havesafepsd`).
    static bool hasSafePassword(const kit::Value& loginData);

private:
    kit::Value items_ = kit::Value::array();
    std::vector<bool> chosen_;
    QStringList chosenIds_;
    std::optional<kit::Value> pending_;
};

// The cash account form's check: a text may be an e-mail address or a mobile number.
namespace CashAccount {
inline const QString kEmptyText = QStringLiteral("请输入提现账号");
inline const QString kBadText = QStringLiteral("提现账号格式不正确");

bool isValidateEmail(const QString& text);
// The mainland mobile number of the shared pattern: 13x, 15x but 154, 18x, and eight digits.
bool isValidateMobile(const QString& text);
// The first problem of a typed account, empty when it may be sent.
QString problem(const QString& text);
}  // namespace CashAccount
