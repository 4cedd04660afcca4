/*
 * Runs the comment bar: it builds the send button, placeholder and text view, limits the text's
 * length and moves with the keyboard. Text view callbacks arrive through the delegate, and
 * keyboard changes through two notifications observed for the bar's whole life. keyboardHeight_
 * records how far the bar is currently raised, so the show and hide handlers must both keep it up
 * to date. A tap on the button passes the text to the block set with setSendBlock.
 */
#include "House/ProjectComments/FFReplayTextView.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/AppStyle.h"
#include "House/ProjectComments/ProjectCommentsStyle.h"
#include "AppShell/Style/Hud.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Keyboard.h"

const QString FFReplayTextView::kPlaceholder = QStringLiteral(" 发表评论");
const QString FFReplayTextView::kTooLongText = QStringLiteral("评论内容最多输入300个字符");

namespace {
constexpr double kInset = 5;
constexpr double kReplyMargin = 10;
}  // namespace

FFReplayTextView::FFReplayTextView(const QRectF& frame) : kit::View(frame)
{
    const double width = frame.width();
    const double height = frame.height();
    setBackgroundColor(AppStyle::Colour::footer);

    auto* button = new kit::Button(QRectF(width - kReplyMargin - kSendWidth, kInset, kSendWidth, height - 2 * kInset));
    button->setTitle(QStringLiteral("发送"));
    AppStyle::buttonTitle(button, ProjectCommentsStyle::actionButton().font,
                          ProjectCommentsStyle::actionButton().colour);
    button->setTitleColor(AppStyle::Colour::muted, kit::Control::Highlighted);
    button->setBackgroundColor(AppStyle::Colour::red);
    button->setBorder(1, AppStyle::Colour::paleLine());
    button->setCornerRadius(5);
    kit::onTap(button, this, &FFReplayTextView::sendButton_);
    addSubview(button);
    sendButton = button;

    // Added before the text view, whose clear background lets the placeholder show through from
    // behind.
    auto* placeholder =
        new LIXCustomizeLabel(QRectF(kReplyMargin, kInset, width - (kSendWidth + 30), height - 2 * kInset),
                              kPlaceholder, ProjectCommentsStyle::commentPlaceholder().font);
    placeholder->setTextColor(ProjectCommentsStyle::commentPlaceholder().colour);
    placeholder->setBackgroundColor(AppStyle::Colour::white);
    addSubview(placeholder);
    placeLable = placeholder;

    // With a width of 320 this runs from 10 to 247, one point short of the button at 248 (320 - 10
    // - 62).
    auto* text = new kit::TextView(QRectF(kReplyMargin, kInset, width - (kSendWidth + 21), height - 2 * kInset));
    text->setFont(AppStyle::Font::body());
    text->setBackgroundColor(AppStyle::Colour::clear);
    text->setBorder(1, AppStyle::Colour::paleLine());
    text->setCornerRadius(5);
    text->setKeyboardType(kit::KeyboardType::Default);
    text->setReturnKeyType(kit::ReturnKeyType::Send);
    text->setDelegate(this);
    addSubview(text);
    textView = text;

    auto& center = kit::NotificationCenter::defaultCenter();
    center.addObserver(this, kit::Keyboard::WillShowNotification,
                       [this](const kit::Notification& n) { keyboardWillShow(n); });
    center.addObserver(this, kit::Keyboard::WillHideNotification,
                       [this](const kit::Notification& n) { keyboardWillHide(n); });
}

FFReplayTextView::~FFReplayTextView()
{
    // The observers capture a bare this, so a keyboard notification arriving after destruction
    // would otherwise call into a dead object.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void FFReplayTextView::clearText()
{
    if (textView)
        textView->setText(QString());
    showPlaceholderWhenEmpty();
}

void FFReplayTextView::showPlaceholderWhenEmpty()
{
    // Without a text view the placeholder is blanked too.
    if (placeLable)
        placeLable->setText(textView && textView->text().isEmpty() ? kPlaceholder : QString());
}

// Matches a change that is exactly one line break; returning false keeps it out of the text.
bool FFReplayTextView::shouldChangeTextInRange(kit::TextView& view, kit::TextRange, const QString& text)
{
    // The return key closes the keyboard; a comment is sent only with the button.
    if (text == QStringLiteral("\n")) {
        view.resignFirstResponder();
        return false;
    }
    return true;
}

// Runs after the change, so pasted text is counted as well. Exactly 300 characters pass; 301 close
// the keyboard, show the message and are cut to 300.
void FFReplayTextView::textViewDidChange(kit::TextView& view)
{
    const QString text = view.text();
    if (CellText::characterCount(text) <= kMaxCharacters)
        return;
    view.resignFirstResponder();
    AppStyle::Hud::failure(kTooLongText);
    view.setText(CellText::cutToCharacters(text, kMaxCharacters));
    showPlaceholderWhenEmpty();
}

void FFReplayTextView::sendButton_(kit::Button* sender)
{
    if (textView)
        textView->endEditing(true);
    // An empty std::function would throw when called, so a tap without a block just ends editing.
    // An empty text is passed on as it is.
    if (sendBlock_ && textView)
        sendBlock_(sender, textView->text());
}

void FFReplayTextView::keyboardWillShow(const kit::Notification& notification)
{
    // Blanked as soon as the keyboard comes up, before anything is typed, so that typed text
    // doesn't lie over it.
    if (placeLable)
        placeLable->setText(QString());
    const kit::Value& info = notification.userInfo;
    // Only the keyboard's height counts, the same in the window's coordinates and the screen's.
    const QRectF keyboard = kit::Keyboard::rectFromValue(info[kit::Keyboard::FrameEndUserInfoKey]);
    const double duration = info[kit::Keyboard::AnimationDurationUserInfoKey].doubleValue();
    // Moves by the difference from the current raise: a first height of 216 raises the bar 216, a
    // change to 252 adds 36, and a repeated 252 adds 0.
    const double raise = keyboard.height() - keyboardHeight_;
    keyboardHeight_ = keyboard.height();
    kit::animate(duration, [this, raise] { setOrigin(QPointF(frame().x(), frame().y() - raise)); });
}

void FFReplayTextView::keyboardWillHide(const kit::Notification& notification)
{
    showPlaceholderWhenEmpty();
    const double duration = notification.userInfo[kit::Keyboard::AnimationDurationUserInfoKey].doubleValue();
    // Copied before the reset because the animation needs the old height. With the field at 0, the
    // next show raises the bar by the full height, and a second hide in a row moves it by 0.
    const double lower = keyboardHeight_;
    keyboardHeight_ = 0;
    kit::animate(duration, [this, lower] { setOrigin(QPointF(frame().x(), frame().y() + lower)); });
}
