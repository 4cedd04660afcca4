/*
 * Collects a contact and a feedback text, checks them and submits them. A tap on the commit button
 * closes the keyboard, runs the form check and either alerts or posts; the reply then leaves the
 * screen or lets the user try again. Apart from that, the text view's editing callbacks move the
 * whole view up and down through `editBeginEvent`, with `transform_` as the wish and `shifted_` as
 * the present position.
 */
#include "User/MyPages/UserFeedbackViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "Network/QVHttpClientContentEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "User/MyPages/UserFeedbackModel.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

const QString UserFeedbackViewController::kSendingText = QStringLiteral("数据提交中...");
const QString UserFeedbackViewController::kSentText = QStringLiteral("反馈已提交");
const QString UserFeedbackViewController::kFailureText = QStringLiteral("提交失败");

UserFeedbackViewController::UserFeedbackViewController() = default;

void UserFeedbackViewController::loadView()
{
    buildUserFeedbackViewController(this);
}

void UserFeedbackViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, viewTitile_);
    enailTextfild->setDelegate(this);
    contentView->setDelegate(this);
    kit::onTap(commitButton, this, &UserFeedbackViewController::commitPressed);
    kit::onTap(doneButton, this, &UserFeedbackViewController::resignKeyboard);
}

void UserFeedbackViewController::resignKeyboard()
{
    kit::Keyboard::endEditing(view(), true);
}

bool UserFeedbackViewController::textViewShouldBeginEditing(kit::TextView&)
{
    // Hidden as soon as editing is about to start, even while the text is empty;
    // `textViewDidEndEditing` brings it back if nothing was typed.
    placeholderLable->setHidden(true);
    transform_ = true;
    return true;
}

void UserFeedbackViewController::textViewDidBeginEditing(kit::TextView&)
{
    editBeginEvent();
}

void UserFeedbackViewController::textViewDidEndEditing(kit::TextView& textView)
{
    if (textView.text().isEmpty()) {
        placeholderLable->setHidden(false);
        transform_ = false;
    }
    // Needed for a text that is not empty too: `transform_` then stays true, and the lost focus is
    // what lowers the view.
    editBeginEvent();
}

// The state is read when the delay ends, not when the event happens. If focus is gained and lost
// within the delay, both calls find the view where it belongs and nothing moves.
void UserFeedbackViewController::editBeginEvent()
{
    kit::dispatch::after(kShiftDelay, kit::guarded(this, [this] {
                             // Up while the text is typed (its keyboard would cover the submit
                             // button), back once it is not.
                             const bool up = transform_ && contentView && contentView->isFirstResponder();
                             // The frame moves by a relative step, so a repeated event must stop
                             // here: two moves up would add up to 2 * kShift, and one move down
                             // would not undo them.
                             if (up == shifted_)
                                 return;
                             shifted_ = up;
                             view()->setFrame(view()->frame().translated(0, up ? -kShift : kShift));
                         }));
}

bool UserFeedbackViewController::textFieldShouldReturn(kit::TextField& textField)
{
    textField.resignFirstResponder();
    return true;
}

void UserFeedbackViewController::commitPressed()
{
    // One submission at a time: a second tap while the first is on its way would send it twice.
    if (sending_)
        return;
    // If the text view was being edited, this also starts the view's way back down through
    // `textViewDidEndEditing`.
    resignKeyboard();
    const QString contact = enailTextfild->text();
    const QString content = contentView->text();
    const UserFeedbackModel::Problem problem = UserFeedbackModel::check(contact, content);
    if (problem != UserFeedbackModel::Problem::None) {
        auto* alert = new kit::Alert(UserFeedbackModel::alertTitle(problem), UserFeedbackModel::alertMessage(problem),
                                     nullptr, QStringLiteral("确定"));
        alert->show();
        return;
    }
    auto client = QVHttpClientWith<QVHttpClientContentEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getFeedbackWithStatus, this,
                           [this](bool status, const kit::Value& result) { getFeedbackWithStatus(status, result); });
    client->setDelegate(delegate);
    // Set only once the form has passed, so a refused form can be corrected and sent at once.
    sending_ = true;
    client->postFeedbackWithUserName(UserDefaults::readText(UserDefaultKey::username),
                                     UserDefaults::readText(UserDefaultKey::password), QString(), content, QString(),
                                     UserDefaults::readText(UserDefaultKey::usercod), contact);
    AppStyle::Hud::progress(kSendingText);
}

// A failed or refused submission says so and keeps the texts, so the user can send again.
void UserFeedbackViewController::getFeedbackWithStatus(bool status, const kit::Value& result)
{
    if (!QVReplyCheck::take(status, result, {.failureText = kFailureText})) {
        sending_ = false;
        return;
    }
    // `sending_` stays set here, so a tap while the screen is being popped submits nothing.
    AppStyle::Hud::success(kSentText);
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
