#pragma once

#include "Geometry.h"
#include "Keyboard.h"
#include "View.h"

#include <QFont>

class QTextEdit;

namespace kit {

class TextView;

// What a text view asks and tells. Every question answers yes unless overridden.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    // Asked before a person's edit replaces `range` with `replacementText` (the return key asks
    // with "\n"); answering false keeps the text as it was.
    virtual bool shouldChangeTextInRange(TextView&, TextRange /*range*/, const QString& /*replacementText*/)
    {
        return true;
    }
    virtual void textViewDidChange(TextView&) {}
};

// A multi-line text editor over a QTextEdit that scrolls its text like the platform's text view:
// the text sits inside textContainerInset (8 points above and below) with 5 points of padding
// on each side, contentSize is the whole text's size and sizeThatFits() the height the text needs
// at a width (screens grow an input bar from it). Only a person's edits reach the delegate,
// EditingChanged-style callbacks and the TextDidChange notification; setText() is silent.
class TextView : public View, public TextInput {
    Q_OBJECT

public:
    inline static const QString TextDidBeginEditingNotification =
        QStringLiteral("UITextViewTextDidBeginEditingNotification");
    inline static const QString TextDidChangeNotification = QStringLiteral("UITextViewTextDidChangeNotification");
    inline static const QString TextDidEndEditingNotification =
        QStringLiteral("UITextViewTextDidEndEditingNotification");

    static constexpr double kLineFragmentPadding = 5;

    explicit TextView(const QRectF& frame = QRectF());
    ~TextView() override;

    QString text() const { return text_; }
    void setText(const QString& text);
    QFont font() const { return font_; }
    void setFont(const QFont& font);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    Qt::Alignment textAlignment() const { return alignment_; }
    void setTextAlignment(Qt::Alignment alignment);
    // Shown in the placeholder colour while the text is empty.
    QString placeholder() const { return placeholder_; }
    void setPlaceholder(const QString& placeholder);
    QColor placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(const QColor& color);

    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    EdgeInsets textContainerInset() const { return inset_; }
    void setTextContainerInset(const EdgeInsets& inset);

    QSizeF contentSize() const;
    QPointF contentOffset() const;
    void setContentOffset(const QPointF& offset, bool animated = false);
    void scrollRangeToVisible(TextRange range);
    TextRange selectedRange() const;
    void setSelectedRange(TextRange range);

    TextViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TextViewDelegate* delegate) { delegate_ = delegate; }

    bool isFirstResponder() const override { return editing_; }
    bool becomeFirstResponder() override;
    bool endEditing(bool force) override;
    using TextInput::resignFirstResponder;
    View* inputAsView() override { return this; }
    bool hasText() const override { return !text_.isEmpty(); }

    QTextEdit* editor() const { return editor_; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void edited();
    void applyFormat();

    QTextEdit* editor_;
    TextViewDelegate* delegate_ = nullptr;
    QString text_;
    QString placeholder_;
    QColor placeholderColor_ = QColor(199, 199, 205);
    QFont font_;
    QColor textColor_ = QColor(0, 0, 0);
    Qt::Alignment alignment_ = Qt::AlignLeft;
    bool editable_ = true;
    bool scrollEnabled_ = true;
    EdgeInsets inset_{8, 0, 8, 0};
    bool editing_ = false;
    bool forwarding_ = false;
    bool quiet_ = false;  // the text is being set from code
    quint64 generation_ = 0;  // bumped by setText, so a delegate that rewrote the text is not undone

    friend class TextViewEditor;
};

}  // namespace kit
