#pragma once

#include "EditableText.h"
#include "Geometry.h"
#include "View.h"
#include "WeakDelegate.h"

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
class TextView : public View, public EditableText {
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

    void setText(const QString& text);
    // The text's font, not QWidget's.
    using EditableText::font;
    using EditableText::setFont;

    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    EdgeInsets textContainerInset() const { return inset_; }
    void setTextContainerInset(const EdgeInsets& inset);

    QSizeF contentSize() const;
    QPointF contentOffset() const;
    void setContentOffset(const QPointF& offset, bool animated = false);

    // Held weakly (see WeakDelegate): a delegate that has gone is not asked.
    TextViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }

    using TextInput::resignFirstResponder;
    View* inputAsView() override { return this; }

    QTextEdit* editor() const { return editor_; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool mayEdit() const override { return editable_; }
    bool shouldBeginEditing() override;
    bool shouldEndEditing() override;
    bool shouldChangeText(TextRange range, const QString& replacement) override;
    void editingBegan() override;
    void editingEnded() override;
    void textChanged() override;
    void revertEditor(TextRange range) override;
    // The font, colours, alignment and insets onto the editor and its text.
    void restyle() override;

    void edited();

    QTextEdit* editor_;
    WeakDelegate<TextViewDelegate> delegate_;
    bool editable_ = true;
    bool scrollEnabled_ = true;
    EdgeInsets inset_{8, 0, 8, 0};
    bool quiet_ = false;  // the text is being set from code

    friend class TextViewEditor;
};

}  // namespace kit
