/*
 * Runs a withdrawal from the list of items to the accepted application. The items' reply fills
 * model_, showChoices redraws from it, and ticks in the cells come back through addMemoney.
 * Applying is a chain in which each reply starts the next step: password alert, verifyPassword,
 * getSafePassword, checkAccountAndApply, sendApplication, getApplyForAsingle. When no cash account
 * is stored, the account form is put in between and rejoins the chain at getSetPayAccountResult.
 * The choice and the pending application live in model_, so a step that follows a detour reads
 * them from there.
 */
#include "Wallet/Wallet/MyWithdrawalViewController.h"

#include "AppShell/Helpers/DataTypeManipulation.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "Deal/Payment/SetSecurityCodeViewController.h"
#include "Network/QVHttpClientAccountEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientRecordsEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Wallet/Wallet/BillItem.h"
#include "Wallet/Wallet/RecordViewController.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"
#include "kit/ui/TextField.h"

using kit::Value;
using Callback = QVHttpClientDlegate::Callback;

const QString MyWithdrawalViewController::kTitle = QStringLiteral("提现");

namespace {
const QString kWithdrawalLoadFailed = QStringLiteral("加载失败");
const QString kWithdrawalNetworkFailed = QStringLiteral("网络不佳");
const QString kWithdrawalLoading = QStringLiteral("加载中...");
}  // namespace

MyWithdrawalViewController::MyWithdrawalViewController() = default;

void MyWithdrawalViewController::loadView()
{
    buildMyWithdrawalViewController(this);
}

void MyWithdrawalViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    requestItems();
    mainTable->setDataSource(this);
    mainTable->setDelegate(this);
    kit::onTap(withdrawalBtn, this, &MyWithdrawalViewController::withdrawalBtnPressed);
    AppStyle::PushedBar bar;
    bar.titleWidth = 120;
    bar.backSize = QSizeF(13, 23);
    AppStyle::dressPushedScreen(this, kTitle, bar);
    kit::onTap(recordBtn, this, &MyWithdrawalViewController::rightButtonPressed);
    // The layout makes this button without a parent view; the bar item is what puts it on the
    // screen.
    navigationItem().setRightBarButtonItem(kit::BarButtonItem::withCustomView(recordBtn));
}

void MyWithdrawalViewController::requestItems()
{
    auto client = QVHttpClientWith<QVHttpClientRecordsEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(Callback::getBillApplyWithStatus, this,
                           [this](bool status, const Value& result) { getBillApply(status, result); });
    client->setDelegate(delegate);
    // One page is requested, and nothing in this class asks for a further one.
    client->postBillApplyWithCurrentpage(1, 10, 1);
    AppStyle::Hud::progress(kWithdrawalLoading);
}

void MyWithdrawalViewController::getBillApply(bool status, const Value& result)
{
    // A refused reply returns before the model is touched, so the list and the total stay as they
    // were.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.failureText = kWithdrawalLoadFailed});
    if (!reply)
        return;
    model_.setItems(BillItem::items(reply.data()));
    showChoices();
}

// Brings total, layout and rows in line with the model after its list has changed. The table does
// not scroll by itself, so its frame must be fitted to the new row count as well as its rows
// reloaded.
void MyWithdrawalViewController::showChoices()
{
    withdrawalMoney->setText(model_.totalText());
    placeMyWithdrawalRows(this, model_.count());
    mainTable->reloadData();
}

void MyWithdrawalViewController::rightButtonPressed(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(std::make_shared<RecordViewController>(), true);
}

// `tag` is used as the row index, and the id is ignored because the model reads it from its own
// item. The number of rows is unchanged, so only the total needs redrawing.
void MyWithdrawalViewController::addMemoney(bool isselected, const QString&, int tag)
{
    model_.setChosen(tag, isselected);
    withdrawalMoney->setText(model_.totalText());
}

// --- Applying

void MyWithdrawalViewController::withdrawalBtnPressed(kit::Button*)
{
    kit::Keyboard::endEditing(view(), true);
    // The choice is checked before the stored login data, so the user is asked for a password, or
    // to set one, only when there is something to apply for.
    const QString problem = model_.applyProblem();
    if (!problem.isEmpty()) {
        AppStyle::Hud::failure(problem);
        return;
    }
    const Value loginData = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    if (!MyWithdrawalModel::hasSafePassword(loginData)) {
        showAlert(kNoPasswordTag, QStringLiteral("此权限需要安全密码"), QStringLiteral("是否去设置安全密码"),
                  QStringLiteral("取消"), {QStringLiteral("去设置")});
        return;
    }
    kit::Alert* alert =
        showAlert(kPasswordTag, QStringLiteral("安全码"), QString(), QStringLiteral("取消"), {QStringLiteral("确定")});
    // The style is set after the alert has been shown; the click handler reads the style at the
    // time of the click and so finds the text field.
    alert->setAlertViewStyle(kit::Alert::Style::SecureTextInput);
}

// Gives every alert of this screen the same click handler, which passes the tag on so that
// alertViewClickedButtonAtIndex can tell them apart. The alert is returned for further setup by
// the caller.
kit::Alert* MyWithdrawalViewController::showAlert(int tag, const QString& title, const QString& message,
                                                  const QString& cancel, const QStringList& others)
{
    auto* alert = new kit::Alert(title, message, nullptr, cancel, others);
    alert->setTag(tag);
    alert->onClickedButton = kit::guarded(this, [this](kit::Alert& sender, int buttonIndex) {
        // A default alert is not asked for a text field; its clicks arrive with an empty text.
        kit::TextField* field =
            sender.alertViewStyle() == kit::Alert::Style::Default ? nullptr : sender.textFieldAtIndex(0);
        alertViewClickedButtonAtIndex(sender.tag(), buttonIndex, field ? field->text() : QString());
    });
    alert->show();
    return alert;
}

// Index 1 is the one entry these alerts pass in `others`. The success alert has only its closing
// button, so its case does not look at the index.
void MyWithdrawalViewController::alertViewClickedButtonAtIndex(int tag, int buttonIndex, const QString& text)
{
    kit::NavigationController* navigation = navigationController();
    switch (tag) {
    case kNoPasswordTag:
        if (buttonIndex == 1 && navigation)
            navigation->pushViewController(std::make_shared<SetSecurityCodeViewController>(), true);
        break;
    case kPasswordTag:
        // "取消" only closes the alert: nothing was applied for.
        if (buttonIndex == 1)
            verifyPassword(text);
        break;
    case kSuccessTag:
        // A pop removes whatever screen is on top, so it is done only while that is this one. If
        // another screen has been pushed over it, closing the alert leaves the stack alone.
        if (navigation && navigation->topViewController() == this)
            navigation->popViewControllerAnimated(true);
        break;
    default: break;
    }
}

void MyWithdrawalViewController::verifyPassword(const QString& text)
{
    // Hashed once and carried in the reply's lambda, so the value stored after the check is the
    // very one the server was asked about, and the typed text is not kept.
    const QString payPassword = DataTypeManipulation::myThreedMD5(text);
    auto client = QVHttpClientWith<QVHttpClientAccountEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        Callback::getSafePasswordWithStatus, this,
        [this, payPassword](bool status, const Value& result) { getSafePassword(status, result, payPassword); });
    client->setDelegate(delegate);
    client->postSafePasswordWithUserName(UserDefaults::readText(UserDefaultKey::username),
                                         UserDefaults::readText(UserDefaultKey::password), payPassword,
                                         UserDefaults::readText(UserDefaultKey::usercod));
}

void MyWithdrawalViewController::getSafePassword(bool status, const Value& result, const QString& payPassword)
{
    // A refusal keeps the screen and the pending application as they were.
    const QVReplyCheck reply =
        QVReplyCheck::take(status, result, {.failureText = kWithdrawalNetworkFailed, .overlay = QVReplyOverlay::None});
    if (!reply)
        return;
    // Must come before the next call: checkAccountAndApply takes the form's password from the
    // pending application, and sendApplication sends nothing without one.
    model_.payPasswordPassed(payPassword);
    checkAccountAndApply();
}

// Decides from the stored login data, read again at this point, whether the application can go at
// once or has to wait for the account form.
void MyWithdrawalViewController::checkAccountAndApply()
{
    const Value loginData = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    if (MyWithdrawalModel::hasCashAccount(loginData)) {
        sendApplication();
        return;
    }
    // No account (a blank one is none): the form sets it, then the application goes.
    auto form = std::make_shared<SetWithdrawalViewController>();
    form->setSourceFlag(1);
    form->setSafePassword(model_.pendingPayPassword());
    // The form reports back through getSetPayAccountResult, which resumes the application. Until
    // then it stays pending in the model.
    form->setDelegate(kit::sharedFrom(this));
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(form, true);
}

// The reply's content is not looked at: the call itself is the signal to go on, and what is sent
// comes from the model.
void MyWithdrawalViewController::getSetPayAccountResult(const Value&)
{
    sendApplication();
}

void MyWithdrawalViewController::sendApplication()
{
    const std::optional<Value>& pending = model_.pendingApplication();
    // Nothing is pending before a password has passed or after an application was accepted, so a
    // call at either time sends nothing.
    if (!pending)
        return;
    auto client = QVHttpClientWith<QVHttpClientRecordsEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(Callback::getApplyForAsingle, this,
                           [this](bool status, const Value& result) { getApplyForAsingle(status, result); });
    client->setDelegate(delegate);
    client->postApplyForAsingle(*pending);
    AppStyle::Hud::progress(kWithdrawalLoading);
}

void MyWithdrawalViewController::getApplyForAsingle(bool status, const Value& result)
{
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.failureText = kWithdrawalNetworkFailed});
    // A refusal leaves the list, the choice and the pending application in place.
    if (!reply)
        return;
    // The applied items are gone from what may be taken out: they cannot be chosen again.
    model_.applied();
    // Follows the model's change, so the table shrinks to the remaining rows and the total returns
    // to zero before the alert appears.
    showChoices();
    // The delegate is held weakly: if it no longer exists, the notice is skipped and the alert
    // still shows.
    if (const auto delegate = delegate_.lock())
        delegate->withdrawSuccess();
    showAlert(kSuccessTag, QStringLiteral("提现申请成功"), QString(), QStringLiteral("确定"), {});
}

// --- The list

int MyWithdrawalViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return model_.count();
}

kit::TableViewCell* MyWithdrawalViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                      const kit::IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("cell");
    // The cast relies on this method being the one that creates cells for the identifier, all of
    // them WithdrawalCell; another cell type needs its own identifier.
    auto* cell = static_cast<WithdrawalCell*>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = WithdrawalCell::loadFromNib(identifier);
    // Set on each pass, since a reused cell carries the state of its former row. The row number
    // goes along because addMemoney needs it to find the item.
    cell->setDelegate(kit::sharedFrom(this));
    cell->loadDatas(model_.items().at(indexPath.row), model_.isChosen(indexPath.row), indexPath.row);
    return cell;
}

double MyWithdrawalViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return WithdrawalCell::kRowHeight;
}

double MyWithdrawalViewController::heightForHeaderInSection(kit::TableView&, int)
{
    // placeMyWithdrawalRows counts these 10 points in the table's height; change both together, or
    // the last row no longer fits.
    return 10;
}

void MyWithdrawalViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // Tapping a row only clears its highlight; choosing goes through addMemoney.
    tableView.deselectRowAtIndexPath(indexPath, true);
}
