/*
 * Runs the delegation form from fetching the tags to sending the choice. A reply or the stored
 * copy fills `model_`, and `initTags` rebuilds the buttons and moves the input block from it. A
 * submission passes the model's check first, which leads to an alert, the sign-in screen or the
 * request. Signing in from there re-enters the same submission, and `submitting_` keeps a second
 * request from starting before the first is answered.
 */
#include "Assistant/Delegation/CommitDelegationViewController.h"

#include "AppShell/Style/Hud.h"
#include "Assistant/Delegation/SearchHouseDelegationVC.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Stores/ComUrlDicCoredataService.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Extension_geometry.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientHousekeeperEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Alert.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"
#include "kit/ui/TextMeasurer.h"
#include "AppShell/Style/PageWidth.h"

using kit::Value;
using Callback = QVHttpClientDlegate::Callback;

const QString CommitDelegationViewController::kTitle = QStringLiteral("提交找房委托");
const QString CommitDelegationViewController::kLoadingText = QStringLiteral("加载中...");
const QString CommitDelegationViewController::kSuccessText = QStringLiteral("提交成功");
const QString CommitDelegationViewController::kFailureText = QStringLiteral("加载失败");
const QString CommitDelegationViewController::kSignInPrompt =
    QStringLiteral("温馨提示：当前您尚未登录，提交找房委托后将无法接收找房报告，");

namespace {

constexpr double kResubmitDelay = 0.5;
// The heading's top once the sign-in box is gone, and the assumed top when there is no heading
// label.
constexpr double kSignedInHeadingY = 30;

}  // namespace

CommitDelegationViewController::CommitDelegationViewController() = default;

void CommitDelegationViewController::loadView()
{
    // The builder sets the outlets that `viewDidLoad` wires up, so it has to run first.
    buildCommitDelegationViewController(this);
}

void CommitDelegationViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    CustomTool::analyticsEvent(QStringLiteral("findhouse_zhaofang"));
    AppStyle::dressPushedScreen(this, kTitle);
    // The form stays hidden until tags arrive from the server or the store; after a refusal it is
    // not shown at all.
    if (scrollView)
        scrollView->setHidden(true);
    if (textView_input)
        textView_input->setDelegate(this);
    if (btn_submit)
        kit::onTap(btn_submit, this, &CommitDelegationViewController::commitSearchHouseDelegation);
    if (btn_login)
        kit::onTap(btn_login, this, &CommitDelegationViewController::skipLoginVC);
    requestTags();
}

void CommitDelegationViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // The test for a visible box lets this run once: afterwards the box is hidden and later
    // appearances skip it. The heading moves from 86 to 30, and `initTags` lets the buttons and
    // the input follow.
    if (UserDefaults::readBool(UserDefaultKey::islogin) && view_login && !view_login->isHidden()) {
        view_login->setHidden(true);
        if (label_show) {
            QRectF frame = label_show->frame();
            frame.moveTop(kSignedInHeadingY);
            label_show->setFrame(frame);
        }
        initTags();
    }
    // Still visible here means signed out, since the branch above has hidden the box otherwise.
    if (view_login && !view_login->isHidden())
        Extension_geometry::drawDashedBorderWithView(view_login);
}

// Tags.

void CommitDelegationViewController::requestTags()
{
    AppStyle::Hud::progress(kLoadingText);
    auto client = QVHttpClientWith<QVHttpClientHousekeeperEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(Callback::getSearchHouseDelegationTags, this,
                           [this](bool status, const Value& result) { getSearchHouseDelegationTags(status, result); });
    client->setDelegate(delegate);
    client->postSearchHouseDelegationTags();
}

void CommitDelegationViewController::getSearchHouseDelegationTags(bool status, const Value& result)
{
    // The check is told to leave refusals unannounced, as the branch below shows them itself.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.tell = QVReplyTell::ExceptRefusal});
    // Tested ahead of the general failure, so a refusal ends with its message and does not fall
    // back to stored tags.
    if (reply.verdict() == QVReplyCheck::Verdict::Refused) {
        // The server said why; the form has nothing to offer.
        AppStyle::Hud::failure(reply.failureText(kFailureText));
        return;
    }
    if (!reply) {
        showCachedTags();
        return;
    }
    model_.addTags(reply.data());
    if (scrollView)
        scrollView->setHidden(false);
    initTags();
}

void CommitDelegationViewController::showCachedTags()
{
    // The tags offered last time, if the app ever fetched them.
    ComUrlDicCoredataService::dicQueryByUserIdLater(
        UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)[QStringLiteral("userid")],
        ApiBaseUrl() + QStringLiteral("findhouse/gettags"), kit::guarded(this, [this](const Value& cached) {
            // A stored copy takes the same path as a fresh reply. If it holds no list, nothing is
            // added and the form still opens, without tag buttons.
            model_.addTags(cached[QStringLiteral("data")]);
            if (scrollView)
                scrollView->setHidden(false);
            initTags();
        }));
}

// Can be called repeatedly, and is: on replies and when the sign-in box goes. It starts over from
// the model and the heading's present position, so it also works before any tags are known.
void CommitDelegationViewController::initTags()
{
    if (!scrollView)
        return;
    for (const QPointer<kit::Button>& old : tagButtons_) {
        if (old) {
            old->removeFromSuperview();
            // Deletion waits for the event loop, so a button is not destroyed in the middle of
            // handling an event of its own.
            old->deleteLater();
        }
    }
    tagButtons_.clear();
    const double screenWidth = AppStyle::Page::width();
    const QFont font = delegationTagFont();
    std::vector<double> widths;
    for (const QString& tag : model_.tags())
        widths.push_back(CommitDelegationModel::buttonWidth(kit::TextMeasurer::width(tag, font)));
    // Read from the label rather than fixed, so buttons and input follow the heading after
    // `viewWillAppear` moves it.
    const double headingY = label_show ? label_show->frame().y() : kSignedInHeadingY;
    const std::vector<QRectF> frames = CommitDelegationModel::placeButtons(widths, headingY, screenWidth);
    // Widths, frames and tags share one order, which is what lets one index serve all of them.
    for (qsizetype i = 0; i < model_.tags().size(); ++i) {
        kit::Button* button = makeDelegationTagButton(model_.tags()[i], frames[static_cast<size_t>(i)]);
        // The new buttons know nothing of earlier taps; the choice survives a rebuild because the
        // model holds it.
        button->setSelected(model_.isChosen(model_.tags()[i]));
        kit::onTap(button, this, &CommitDelegationViewController::tagsAction);
        scrollView->addSubview(button);
        tagButtons_.emplace_back(button);
    }
    if (view_input) {
        QRectF frame = view_input->frame();
        frame.moveTop(CommitDelegationModel::inputTop(frames, headingY));
        view_input->setFrame(frame);
        // The content ends 20 points below the input block. With the heading at 30 and one row of
        // buttons, the block starts at 120 and is 214 high, giving 354.
        scrollView->setContentSize(QSizeF(screenWidth, frame.height() + frame.y() + 20));
    }
    if (label_show)
        label_show->setTextColor(AppStyle::Colour::formHint);
}

void CommitDelegationViewController::tagsAction(kit::Button* sender)
{
    // The title is the key into the model, so a button must carry its tag unaltered; a shortened
    // or decorated title would be chosen and sent as a different tag.
    const QString tag = sender->titleForState(kit::Control::Normal);
    switch (model_.toggle(tag)) {
    case CommitDelegationModel::Toggle::TooMany: alert(CommitDelegationModel::kTooManyTagsText); return;
    case CommitDelegationModel::Toggle::Chosen: sender->setSelected(true); return;
    case CommitDelegationModel::Toggle::Unchosen: sender->setSelected(false); return;
    }
}

// Other needs.

void CommitDelegationViewController::textViewDidBeginEditing(kit::TextView&)
{
    // Hidden as soon as editing starts, even with no text; ending the edit brings it back if the
    // field is still empty.
    if (label_default)
        label_default->setHidden(true);
}

void CommitDelegationViewController::textViewDidChange(kit::TextView& textView)
{
    if (label_default)
        label_default->setHidden(!textView.text().isEmpty());
}

bool CommitDelegationViewController::shouldChangeTextInRange(kit::TextView& textView, kit::TextRange,
                                                             const QString& replacementText)
{
    // The return key puts the keyboard away; it writes no line break the buyer cannot see.
    if (replacementText == QStringLiteral("\n")) {
        textView.resignFirstResponder();
        return false;
    }
    // Only a lone line break is stopped above. A pasted passage that contains one gets through,
    // and the model's check accepts it.
    return true;
}

void CommitDelegationViewController::textViewDidEndEditing(kit::TextView& textView)
{
    if (label_default)
        label_default->setHidden(!textView.text().isEmpty());
}

// Submitting.

void CommitDelegationViewController::commitSearchHouseDelegation(kit::Button*)
{
    // Counted before any test, so blocked presses, failed checks and the automatic resubmission
    // count too.
    CustomTool::analyticsEvent(QStringLiteral("findhouse_add"));
    if (submitting_)
        return;  // one delegation a press, whatever the finger does while it goes
    const QString needs = textView_input ? textView_input->text() : QString();
    const CommitDelegationModel::Check check = model_.check(needs, UserDefaults::readBool(UserDefaultKey::islogin));
    switch (check) {
    case CommitDelegationModel::Check::NoTag:
    case CommitDelegationModel::Check::NeedsTooLong:
    case CommitDelegationModel::Check::NeedsUnreadable: alert(CommitDelegationModel::checkText(check)); return;
    case CommitDelegationModel::Check::SignIn: {
        auto login = std::make_shared<LoginViewController>();
        // The flag and the delegate make the sign-in lead back to `finishLoginAndBack`.
        // `submitting_` is still false here, so the later resubmission is not blocked.
        login->setFromFlag(Screens::SignInThen::ResumeDelegationForm);
        login->setDelegate(kit::sharedFrom(this));
        login->hidesBottomBarWhenPushed = true;
        if (kit::NavigationController* navigation = navigationController())
            navigation->pushViewController(login, true);
        return;
    }
    case CommitDelegationModel::Check::Ready: break;
    }
    // Set only once every check has passed. From here on only the reply clears it, so a return
    // added between here and the request would leave the button dead.
    submitting_ = true;
    AppStyle::Hud::progress(kLoadingText);
    auto client = QVHttpClientWith<QVHttpClientHousekeeperEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(Callback::getSubmitHouseDelegationTags, this,
                           [this](bool status, const Value& result) { getSubmitHouseDelegationTags(status, result); });
    client->setDelegate(delegate);
    client->postSubmitHouseDelegationTags(Value(model_.joinedTags()), Value(needs));
}

void CommitDelegationViewController::finishLoginAndBack()
{
    // The whole submission runs again with all its checks, so a buyer who is still signed out is
    // sent to sign in once more.
    kit::dispatch::after(kResubmitDelay, kit::guarded(this, [this] { commitSearchHouseDelegation(btn_submit); }));
}

void CommitDelegationViewController::getSubmitHouseDelegationTags(bool status, const Value& result)
{
    // Cleared before the reply is judged, so a failed submission can be tried again.
    submitting_ = false;
    // The input stays as typed whatever went wrong.
    if (!QVReplyCheck::take(status, result, {.failureText = kFailureText}))
        return;
    AppStyle::Hud::success(kSuccessText);
    afterSubmitting();
}

void CommitDelegationViewController::afterSubmitting()
{
    kit::NavigationController* navigation = navigationController();
    if (fromFlag_ == Screens::DelegationThen::TellOpener) {
        // The opener is held weakly: if it is gone, nobody is told and the form just closes.
        if (const auto delegate = delegate_.lock())
            delegate->commitSearchHouseFinish();
        if (navigation)
            navigation->popViewControllerAnimated(true);
        return;
    }
    auto list = std::make_shared<SearchHouseDelegationVC>();
    list->setFromFlag(DelegationListFrom::DelegationForm);
    list->hidesBottomBarWhenPushed = true;
    if (navigation)
        navigation->pushViewController(list, true);
}

void CommitDelegationViewController::skipLoginVC(kit::Button*)
{
    // Unlike the sign-in opened by submitting, this one gets no flag or delegate, so coming back
    // sends nothing; `viewWillAppear` then removes the box.
    auto login = std::make_shared<LoginViewController>();
    login->hidesBottomBarWhenPushed = true;
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(login, true);
}

void CommitDelegationViewController::alert(const QString& message)
{
    auto* alert = new kit::Alert(QString(), message, nullptr, QStringLiteral("确定"));
    alert->show();
}
