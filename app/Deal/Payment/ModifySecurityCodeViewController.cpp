/*
 * Runs a password change from three table rows to the server's reply. The table asks for its
 * cells, and each of the three rows gets a tagged text field; a tap on the confirm button reads
 * the fields back by those tags, checks them and posts the hashes. The reply comes back through a
 * callback that either leaves the form as it is or shows success and pops the screen. One flag,
 * sending_, spans the request and its reply so that a second tap can't post twice.
 */
#include "Deal/Payment/ModifySecurityCodeViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/DataTypeManipulation.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "Deal/Payment/SetSecurityCodeModel.h"
#include "Network/QVHttpClientAccountEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

#include <algorithm>

using kit::Value;

namespace {

// Indexed by row, so the order must follow the tags: old, new, confirmation.
const QString kModifyPlaceholders[] = {QStringLiteral("请输入旧密码"), QStringLiteral("请输入新密码"),
                                       QStringLiteral("确认新密码")};

}  // namespace

ModifySecurityCodeViewController::ModifySecurityCodeViewController() = default;

void ModifySecurityCodeViewController::loadView()
{
    buildModifySecurityCodeViewController(this);
}

void ModifySecurityCodeViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("修改安全密码"));
    if (mainTable) {
        mainTable->setDataSource(this);
        mainTable->setDelegate(this);
    }
    kit::onTap(enterButton, this, &ModifySecurityCodeViewController::enterBtnClick);
}

int ModifySecurityCodeViewController::numberOfRowsInSection(kit::TableView&, int)
{
    // Tied to the three tags, the three placeholders and the table height set in the layout; a
    // fourth row would need all of them changed.
    return 3;
}

kit::TableViewCell* ModifySecurityCodeViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                            const kit::IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("cell");
    kit::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Default, identifier);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    // Rows map straight to tags: row 0 gives 10, row 1 gives 11 and row 2 gives 12, which is how
    // the confirm action finds the texts.
    const int tag = kOldPasswordTag + indexPath.row;
    // A field keeps its text for as long as the screen lives: a row shown again finds its own
    // field instead of an empty one.
    auto* field = dynamic_cast<kit::TextField*>(cell->contentView()->viewWithTag(tag));
    // All rows share one reuse identifier, so a cell may come back holding another row's field.
    // That field is hidden rather than removed, which keeps its text, and this row's own field is
    // left alone.
    for (kit::View* view : cell->contentView()->subviews()) {
        if (view != field && dynamic_cast<kit::TextField*>(view))
            view->setHidden(true);
    }
    if (!field) {
        // The clamp keeps the index inside the three placeholders, whatever row is asked for.
        field = buildModifySecurityCodeField(tag, kModifyPlaceholders[std::clamp(indexPath.row, 0, 2)]);
        field->setDelegate(this);
        cell->contentView()->addSubview(field);
    }
    // The field may have been hidden while its cell served a different row, so it is shown again
    // here.
    field->setHidden(false);
    return cell;
}

double ModifySecurityCodeViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return AppStyle::Metric::rowHeight;
}

double ModifySecurityCodeViewController::heightForHeaderInSection(kit::TableView&, int)
{
    return 20;
}

bool ModifySecurityCodeViewController::shouldHighlightRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return false;
}

bool ModifySecurityCodeViewController::textFieldShouldReturn(kit::TextField& field)
{
    // The Done key only closes the keyboard; sending is left to the confirm button.
    field.resignFirstResponder();
    return true;
}

kit::TextField* ModifySecurityCodeViewController::fieldWithTag(int tag) const
{
    return mainTable ? dynamic_cast<kit::TextField*>(mainTable->viewWithTag(tag)) : nullptr;
}

QString ModifySecurityCodeViewController::textOf(int tag) const
{
    const kit::TextField* field = fieldWithTag(tag);
    // A row whose field was never built reads as empty text, so the check below gets a value in
    // any case.
    return field ? field->text() : QString();
}

void ModifySecurityCodeViewController::enterBtnClick(kit::Button*)
{
    // Editing ends before anything else, so the keyboard closes even when the tap is then ignored
    // or the input refused.
    kit::Keyboard::endEditing(view(), true);
    if (sending_)
        return;
    const QString oldPassword = textOf(kOldPasswordTag);
    const QString newPassword = textOf(kNewPasswordTag);
    // The check runs on the plain texts, before hashing, and an empty answer means the input may
    // be sent.
    const QString problem = SetSecurityCodeModel::checkChange(oldPassword, newPassword, textOf(kConfirmationTag));
    if (!problem.isEmpty()) {
        AppStyle::Hud::failure(problem);
        return;
    }
    auto client = QVHttpClientWith<QVHttpClientAccountEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getUpdateSafePsdWithStatus, this,
                           [this](bool status, const Value& result) { getUpdateSafePsdWithStatus(status, result); });
    client->setDelegate(delegate);
    // Set only once the input has passed, so a refused entry doesn't block the next tap.
    sending_ = true;
    // The new password's hash goes before the old one's, the reverse of the order on screen.
    // Swapping these two arguments would still compile.
    client->postUpdateSafePsdWithUserName(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::username),
                                          UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::password),
                                          DataTypeManipulation::myThreedMD5(newPassword),
                                          DataTypeManipulation::myThreedMD5(oldPassword),
                                          UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::usercod));
}

void ModifySecurityCodeViewController::getUpdateSafePsdWithStatus(bool status, const Value& result)
{
    // Cleared before the reply is judged, because the early return on failure would otherwise
    // leave the button dead for good.
    sending_ = false;
    const QVReplyCheck reply = QVReplyCheck::take(
        status, result, {.failureText = QStringLiteral("修改失败"), .overlay = QVReplyOverlay::None});
    if (!reply)
        return;
    AppStyle::Hud::success(reply.message());
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
