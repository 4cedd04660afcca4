/*
 * Runs a text-entry bar whose height changes for two reasons: its text, through
 * willShowInputTextViewToHeight, and the keyboard, through willShowBottomHeight. Both move the top
 * edge, keep the bottom edge where it is and then tell the delegate the new height. Return and the
 * send button meet in sendCurrentText. The text view and the button are built on the first
 * ParentChange event that finds a parent; until then inputTextView_ and sendBtn_ are null.
 */
#include "BlackMessageToolBar.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Window.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace {

// Shared by the constructor and setFrame, so a frame can't get under the minimum by either way.
// The position stays, so a frame that is too low grows downwards.
QRectF atLeastDefaultHeight(QRectF frame)
{
    if (frame.height() < BlackMessageToolBar::kDefaultHeight)
        frame.setHeight(BlackMessageToolBar::kDefaultHeight);
    return frame;
}

// The input's font and insets make one empty line exactly as high as the 32-point text view.
constexpr double kInputFontSize = 15;
const kit::EdgeInsets kInputInsets{5, 0, 5, 0};

}  // namespace

BlackMessageToolBar::BlackMessageToolBar(const QRectF& frame) : kit::View(atLeastDefaultHeight(frame))
{
    const double w = bounds().width();

    backgroundImageView_ = new kit::ImageView(bounds());
    backgroundImageView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    backgroundImageView_->setBackgroundColor(AppStyle::Colour::clear);
    backgroundImageView_->setImage(
        kit::Image::named(QStringLiteral("messageToolbarBg")).stretchableImageWithLeftCapWidth(0, 10));
    addSubview(backgroundImageView_);

    toolbarView_ = new kit::View(QRectF(0, 0, w, kDefaultHeight));
    toolbarView_->setBackgroundColor(AppStyle::Colour::clear);
    toolbarView_->setAutoresizingMask(FlexibleWidth);

    toolbarBackgroundImageView_ = new kit::ImageView(toolbarView_->bounds());
    toolbarBackgroundImageView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    toolbarBackgroundImageView_->setBackgroundColor(AppStyle::Colour::toolbar);
    toolbarView_->addSubview(toolbarBackgroundImageView_);
    addSubview(toolbarView_);

    // Added after the tool bar so that it lies over the tool bar's background, which starts at the
    // same top edge.
    topLineView_ = new kit::View(QRectF(0, 0, w, 0.5));
    topLineView_->setAutoresizingMask(FlexibleWidth | FlexibleBottomMargin);
    topLineView_->setBackgroundColor(AppStyle::Colour::toolbarLine);
    addSubview(topLineView_);

    keyboardObserver_ = kit::NotificationCenter::defaultCenter().addObserver(
        this, kit::Keyboard::WillChangeFrameNotification,
        kit::guarded(this, [this](const kit::Notification& notification) { keyboardWillChangeFrame(notification); }));
}

BlackMessageToolBar::~BlackMessageToolBar()
{
    // The children go after this part of the object: nothing they do may reach back into it.
    kit::NotificationCenter::defaultCenter().removeObserver(keyboardObserver_);
    delegate_.reset();
}

void BlackMessageToolBar::setFrame(const QRectF& frame)
{
    kit::View::setFrame(atLeastDefaultHeight(frame));
}

// Qt also sends ParentChange when a widget loses its parent, hence the parent check. The test on
// inputTextView_ keeps a later move to another view from building the parts a second time.
bool BlackMessageToolBar::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange && parentWidget() && !inputTextView_)
        setupSubviews();
    return kit::View::event(event);
}

void BlackMessageToolBar::setupSubviews()
{
    const double toolbarWidth = toolbarView_->bounds().width();

    // On a bar 320 points wide the button starts at 255 and the text view spans 10 to 245, which
    // leaves 10 points between them and 10 at the right edge.
    sendBtn_ = new kit::Button(QRectF(toolbarWidth - 10 - 55, 5, 55, 32), kit::Button::Type::Custom);
    // The flexible top margin keeps the button at the lower edge while the tool bar grows.
    sendBtn_->setAutoresizingMask(FlexibleLeftMargin | FlexibleTopMargin);
    sendBtn_->setBackgroundColor(AppStyle::Colour::send);
    sendBtn_->adjustsImageWhenHighlighted = false;
    sendBtn_->setTitle(QStringLiteral("发送"), kit::Control::Normal);
    sendBtn_->setCornerRadius(3);
    setSendEnabled(false);
    kit::onTap(sendBtn_, this, &BlackMessageToolBar::sendAction);

    inputTextView_ = new kit::TextView(QRectF(10, 5, bounds().width() - 85, 32));
    // The flexible height lets the text view grow with the tool bar, so the resizing code sets
    // only the tool bar's frame.
    inputTextView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    inputTextView_->setScrollEnabled(true);
    inputTextView_->setReturnKeyType(kit::ReturnKeyType::Send);
    inputTextView_->setEnablesReturnKeyAutomatically(true);
    inputTextView_->setPlaceholder(QStringLiteral("输入新消息"));
    inputTextView_->setFont(AppStyle::Font::body(kInputFontSize));
    inputTextView_->setTextContainerInset(kInputInsets);
    inputTextView_->setBackgroundColor(AppStyle::Colour::white);
    inputTextView_->setBorder(0.65, AppStyle::Colour::inputBorder());
    inputTextView_->setCornerRadius(2);
    inputTextView_->setDelegate(this);
    // Measured once the font and insets are set, because this is the height from which the first
    // change is counted.
    _previousTextViewContentHeight = getTextViewContentH();

    toolbarView_->addSubview(inputTextView_);
    toolbarView_->addSubview(sendBtn_);
}

void BlackMessageToolBar::setBackgroundImage(const kit::Image& image)
{
    backgroundImage_ = image;
    backgroundImageView_->setImage(image);
}

void BlackMessageToolBar::setToolbarBackgroundImage(const kit::Image& image)
{
    toolbarBackgroundImage_ = image;
    toolbarBackgroundImageView_->setImage(image);
}

// The new limit takes effect at the next text change; the present height isn't recalculated here.
void BlackMessageToolBar::setMaxTextInputViewHeight(double height)
{
    maxTextInputViewHeight_ = std::min(height, kMaxTextHeight);
}

bool BlackMessageToolBar::endEditing(bool force)
{
    return kit::Keyboard::endEditing(this, force);
}

// Measures at the text view's present width and rounds up to whole points, so that tiny
// differences don't count as a new height. Answers 0 before the text view is built.
double BlackMessageToolBar::getTextViewContentH() const
{
    if (!inputTextView_)
        return 0;
    return std::ceil(inputTextView_->sizeThatFits(inputTextView_->frame().size()).height());
}

// Needs sendBtn_ to exist, so setupSubviews calls it only after making the button.
void BlackMessageToolBar::setSendEnabled(bool enabled)
{
    sendBtn_->setEnabled(enabled);
    sendBtn_->setAlpha(enabled ? 1.0 : 0.5);
}

// False both when the delegate is gone and when it doesn't implement the callback, so callers need
// just this one test.
bool BlackMessageToolBar::delegateImplements(BlackMessageToolBarDelegate::Callback callback) const
{
    auto listener = delegate_.lock();
    return listener && listener->implements(callback);
}

// --- Editing

bool BlackMessageToolBar::textViewShouldBeginEditing(kit::TextView& textView)
{
    if (delegateImplements(BlackMessageToolBarDelegate::Callback::inputTextViewWillBeginEditing))
        delegate_.lock()->inputTextViewWillBeginEditing(&textView);
    return true;
}

void BlackMessageToolBar::textViewDidBeginEditing(kit::TextView& textView)
{
    textView.becomeFirstResponder();
    if (delegateImplements(BlackMessageToolBarDelegate::Callback::inputTextViewDidBeginEditing))
        delegate_.lock()->inputTextViewDidBeginEditing(&textView);
}

void BlackMessageToolBar::textViewDidEndEditing(kit::TextView& textView)
{
    textView.resignFirstResponder();
}

bool BlackMessageToolBar::shouldChangeTextInRange(kit::TextView&, kit::TextRange, const QString& replacementText)
{
    // Answering false keeps the line break out of the text. Only a replacement that is exactly one
    // line feed sends; pasted text with line breaks among other characters is inserted.
    if (replacementText == QStringLiteral("\n")) {
        sendCurrentText();
        return false;
    }
    return true;
}

void BlackMessageToolBar::textViewDidChange(kit::TextView& textView)
{
    setSendEnabled(!textView.text().isEmpty());
    willShowInputTextViewToHeight(getTextViewContentH());
}

// --- Sending

void BlackMessageToolBar::sendAction()
{
    sendBtn_->setSelected(!sendBtn_->isSelected());
    sendCurrentText();
}

void BlackMessageToolBar::sendCurrentText()
{
    // With no one to take it, the text stays in the text view rather than being lost.
    if (!delegateImplements(BlackMessageToolBarDelegate::Callback::didSendText))
        return;
    // The text view is empty before the delegate hears of the text, so a delegate that does not
    // send it can put it back (restoreText).
    const QString text = inputTextView_->text();
    showText(QString());
    delegate_.lock()->didSendText(text);
}

// Before the parts are built this does nothing, and the text isn't kept for later.
void BlackMessageToolBar::restoreText(const QString& text)
{
    if (inputTextView_ && inputTextView_->text().isEmpty())
        showText(text);
}

// Does for text set by code what textViewDidChange does for typed text. Clearing after a send
// therefore also disables the button and brings the bar back to its one-line height.
void BlackMessageToolBar::showText(const QString& text)
{
    inputTextView_->setText(text);
    setSendEnabled(!text.isEmpty());
    willShowInputTextViewToHeight(getTextViewContentH());
}

// --- Growing

void BlackMessageToolBar::keyboardWillChangeFrame(const kit::Notification& notification)
{
    const kit::Value& info = notification.userInfo;
    const QRectF endFrame = kit::Keyboard::rectFromValue(info[kit::Keyboard::FrameEndUserInfoKey]);
    const double duration = info[kit::Keyboard::AnimationDurationUserInfoKey].doubleValue();
    // The keyboard's frames are in the window's coordinates, and the window is the screen.
    const double screenHeight = window() ? window()->bounds().height() : kit::Window::screenSize().height();
    // A keyboard whose end frame starts at the screen's bottom edge is leaving and counts as 0.
    // With a screen 568 high, y = 568 gives 0, while y = 315 with a height of 253 gives 253.
    const double bottomHeight = endFrame.y() == screenHeight ? 0 : endFrame.height();
    kit::animate(duration, [this, bottomHeight] { willShowBottomHeight(bottomHeight); });
}

// Applies only the difference from the last height, so the keyboard's share of the bar is left
// alone. Going from 32 to 40 points is a change of 8: a bar at y = 500, 42 high, becomes y = 492,
// 50 high, and its bottom stays at 542. Text needing 70 points is held at the limit of 50 and
// scrolls inside the text view.
void BlackMessageToolBar::willShowInputTextViewToHeight(double toHeight)
{
    const double height = std::min(std::max(toHeight, kMinTextHeight), maxTextInputViewHeight_);
    // Typing that doesn't alter the height ends here, without a call to the delegate.
    if (height == _previousTextViewContentHeight)
        return;
    const double change = height - _previousTextViewContentHeight;
    const QRectF bar = frame();
    setFrame(QRectF(bar.x(), bar.y() - change, bar.width(), bar.height() + change));
    const QRectF toolbar = toolbarView_->frame();
    toolbarView_->setFrame(QRectF(toolbar.x(), toolbar.y(), toolbar.width(), toolbar.height() + change));
    // Must be stored with each resize: the next change is counted from it, and an outdated value
    // would move the bar by the wrong amount.
    _previousTextViewContentHeight = height;
    if (auto listener = delegate_.lock())
        listener->didChangeFrameToHeight(frame().height(), inputTextView_);
}

// Sets the bar's height outright as tool bar plus keyboard, so repeated notifications don't add
// up. The tool bar stays at the bar's top and the added space lies beneath it.
void BlackMessageToolBar::willShowBottomHeight(double bottomHeight)
{
    const QRectF bar = frame();
    const double toolbarHeight = toolbarView_->frame().height();
    // The keyboard is gone and the bar already has no space below the tool bar, so there is
    // nothing to report.
    if (bottomHeight == 0 && bar.height() == toolbarHeight)
        return;
    const double height = toolbarHeight + bottomHeight;
    // QRectF's bottom is exactly y plus height. With the bottom at 568, a 42-point tool bar and a
    // 253-point keyboard give a height of 295 and a top at 273.
    setFrame(QRectF(bar.x(), bar.bottom() - height, bar.width(), height));
    if (auto listener = delegate_.lock())
        listener->didChangeFrameToHeight(frame().height(), inputTextView_);
}
