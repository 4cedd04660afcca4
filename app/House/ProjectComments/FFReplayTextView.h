#pragma once

#include "AppShell/Widgets/LIXCustomizeLabel.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/TextView.h"
#include "kit/ui/View.h"

#include <QPointer>

#include <functional>

// The comment input bar at the bottom of the comments screen: a text view over the placeholder
// " 发表评论" and the "发送" button. It rides on top of the keyboard: raised by the keyboard's
// height when it shows (by the difference when it changes height while shown) and lowered again
// when it hides. The return key closes the keyboard and never sends. A text longer than
// kMaxCharacters characters (as a reader counts them: an emoji or a letter with its accents is
// one) is cut back at a character boundary with "评论内容最多输入300个字符". Sending leaves the text
// in place; the screen empties it (clearText) once the server has accepted the comment.
class FFReplayTextView : public kit::View, public kit::TextViewDelegate {
    Q_OBJECT

public:
    using SendBlock = std::function<void(kit::Button* sender, const QString& text)>;

    static const QString kPlaceholder;  // " 发表评论"
    static const QString kTooLongText;  // "评论内容最多输入300个字符"
    static constexpr int kMaxCharacters = 300;
    static constexpr double kSendWidth = 62;

    explicit FFReplayTextView(const QRectF& frame);
    ~FFReplayTextView() override;

    void setSendBlock(SendBlock block) { sendBlock_ = std::move(block); }
    double keyboardHeight() const { return keyboardHeight_; }

    // Empties the text and shows the placeholder again.
    void clearText();

    bool shouldChangeTextInRange(kit::TextView& textView, kit::TextRange range, const QString& text) override;
    void textViewDidChange(kit::TextView& textView) override;

    QPointer<kit::TextView> textView;
    QPointer<kit::Button> sendButton;
    QPointer<LIXCustomizeLabel> placeLable;

private:
    void sendButton_(kit::Button* sender);
    void keyboardWillShow(const kit::Notification& notification);
    void keyboardWillHide(const kit::Notification& notification);
    void showPlaceholderWhenEmpty();

    SendBlock sendBlock_;
    double keyboardHeight_ = 0;
};
