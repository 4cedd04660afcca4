#pragma once

#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Image.h"
#include "kit/ui/TextView.h"

#include <QPointer>

#include <memory>
#include <type_traits>

namespace kit {
class Button;
class ImageView;
}  // namespace kit

// What a BlackMessageToolBar tells. didChangeFrameToHeight is required; the others are sent only
// to a delegate that implements them. Derive from BlackMessageToolBarDelegateOf<Itself> and
// override publicly, so that what is implemented is known without bookkeeping.
class BlackMessageToolBarDelegate {
public:
    enum class Callback {
        didChangeFrameToHeight,
        inputTextViewWillBeginEditing,
        inputTextViewDidBeginEditing,
        didSendText
    };

    virtual ~BlackMessageToolBarDelegate() = default;
    // "Responds to".
    virtual bool implements(Callback callback) const = 0;

    virtual void didChangeFrameToHeight(double toHeight, kit::TextView* inputTextView) = 0;
    virtual void inputTextViewWillBeginEditing(kit::TextView* /*inputTextView*/) {}
    virtual void inputTextViewDidBeginEditing(kit::TextView* /*inputTextView*/) {}
    virtual void didSendText(const QString& /*text*/) {}
};

template <class Derived>
class BlackMessageToolBarDelegateOf : public BlackMessageToolBarDelegate {
public:
    bool implements(Callback callback) const override
    {
        using Base = BlackMessageToolBarDelegate;
        switch (callback) {
        case Callback::didChangeFrameToHeight: return true;
        case Callback::inputTextViewWillBeginEditing:
            return !std::is_same_v<decltype(&Derived::inputTextViewWillBeginEditing),
                                   decltype(&Base::inputTextViewWillBeginEditing)>;
        case Callback::inputTextViewDidBeginEditing:
            return !std::is_same_v<decltype(&Derived::inputTextViewDidBeginEditing),
                                   decltype(&Base::inputTextViewDidBeginEditing)>;
        case Callback::didSendText:
            return !std::is_same_v<decltype(&Derived::didSendText), decltype(&Base::didSendText)>;
        }
        return false;
    }
};

// The text-entry bar at the bottom of a conversation: a text view with a placeholder and a send
// button on a 42-point tool bar. The tool bar grows upwards with the text (counted between 32
// and 50 points high) and the bar stretches upwards by the keyboard's height so that the tool
// bar rides on the keyboard. Return and the send button empty the text view and hand its text to
// the delegate, which puts back a text it does not send (restoreText). The bar is never lower
// than 42 points.
class BlackMessageToolBar : public kit::View, public kit::TextViewDelegate {
    Q_OBJECT

public:
    static constexpr double kDefaultHeight = 42;
    static constexpr double kMinTextHeight = 32;
    static constexpr double kMaxTextHeight = 50;

    static double defaultHeight() { return kDefaultHeight; }

    // Builds the fixed parts; the text view and the send button follow when the bar is first
    // put into a view.
    explicit BlackMessageToolBar(const QRectF& frame);
    ~BlackMessageToolBar() override;

    void setFrame(const QRectF& frame) override;

    // Not retained.
    std::shared_ptr<BlackMessageToolBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<BlackMessageToolBarDelegate>& delegate) { delegate_ = delegate; }

    kit::TextView* inputTextView() const { return inputTextView_; }
    kit::Button* sendBtn() const { return sendBtn_; }
    kit::View* toolbarView() const { return toolbarView_; }
    kit::ImageView* toolbarBackgroundImageView() const { return toolbarBackgroundImageView_; }
    kit::ImageView* backgroundImageView() const { return backgroundImageView_; }
    kit::View* topLineView() const { return topLineView_; }

    kit::Image backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(const kit::Image& image);
    kit::Image toolbarBackgroundImage() const { return toolbarBackgroundImage_; }
    void setToolbarBackgroundImage(const kit::Image& image);

    double maxTextInputViewHeight() const { return maxTextInputViewHeight_; }
    // Cut to 50.
    void setMaxTextInputViewHeight(double height);
    double previousTextViewContentHeight() const { return _previousTextViewContentHeight; }

    // Shows again a text handed to the delegate that was not sent (refused before or by the
    // server), ready to be corrected and sent, unless something new has been typed since.
    void restoreText(const QString& text);

    // Ends editing inside the bar (the keyboard goes away).
    bool endEditing(bool force);

    // The text view's delegate.
    bool textViewShouldBeginEditing(kit::TextView& textView) override;
    void textViewDidBeginEditing(kit::TextView& textView) override;
    void textViewDidEndEditing(kit::TextView& textView) override;
    bool shouldChangeTextInRange(kit::TextView& textView, kit::TextRange range,
                                 const QString& replacementText) override;
    void textViewDidChange(kit::TextView& textView) override;

protected:
    bool event(QEvent* event) override;

private:
    void setupSubviews();
    double getTextViewContentH() const;
    void setSendEnabled(bool enabled);
    void sendAction();
    // The return key's work: hands the text over, when the delegate takes it.
    void sendCurrentText();
    void showText(const QString& text);
    void keyboardWillChangeFrame(const kit::Notification& notification);
    void willShowInputTextViewToHeight(double toHeight);
    void willShowBottomHeight(double bottomHeight);
    bool delegateImplements(BlackMessageToolBarDelegate::Callback callback) const;

    std::weak_ptr<BlackMessageToolBarDelegate> delegate_;
    kit::TextView* inputTextView_ = nullptr;
    kit::Button* sendBtn_ = nullptr;
    kit::View* toolbarView_ = nullptr;
    kit::ImageView* toolbarBackgroundImageView_ = nullptr;
    kit::ImageView* backgroundImageView_ = nullptr;
    kit::View* topLineView_ = nullptr;
    kit::Image backgroundImage_;
    kit::Image toolbarBackgroundImage_;
    double maxTextInputViewHeight_ = kMaxTextHeight;
    double _previousTextViewContentHeight = 0;
    kit::NotificationCenter::ObserverId keyboardObserver_ = 0;
};
