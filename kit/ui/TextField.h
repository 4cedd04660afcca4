#pragma once

#include "Button.h"
#include "Control.h"
#include "Keyboard.h"

#include <QFont>
#include <QPointer>

class QLineEdit;

namespace kit {

class TextField;

// What a text field asks and tells. Every question answers yes unless overridden.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    // Asked before a person's edit replaces `range` of the text with `replacementString`
    // (empty for a deletion); answering false keeps the text as it was.
    virtual bool shouldChangeCharactersInRange(TextField&, TextRange /*range*/, const QString& /*replacementString*/)
    {
        return true;
    }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

// A one-line text input over a QLineEdit. Editing begins when it becomes first responder (a tap,
// or becomeFirstResponder()), which brings up the keyboard; typing sends EditingChanged, the
// return key EditingDidEndOnExit, and resigning EditingDidEnd. Only a person's edits are put to the
// delegate and reported; setText() is silent, as on the platform.
class TextField : public Control, public TextInput {
    Q_OBJECT

public:
    enum class BorderStyle { None, Line, Bezel, RoundedRect };
    enum class ViewMode { Never, WhileEditing, UnlessEditing, Always };

    inline static const QString TextDidBeginEditingNotification =
        QStringLiteral("UITextFieldTextDidBeginEditingNotification");
    inline static const QString TextDidChangeNotification = QStringLiteral("UITextFieldTextDidChangeNotification");
    inline static const QString TextDidEndEditingNotification =
        QStringLiteral("UITextFieldTextDidEndEditingNotification");

    explicit TextField(const QRectF& frame = QRectF());
    ~TextField() override;

    QString text() const { return text_; }
    void setText(const QString& text);
    QString placeholder() const { return placeholder_; }
    void setPlaceholder(const QString& placeholder);
    QColor placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(const QColor& color);
    QFont font() const { return font_; }
    void setFont(const QFont& font);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    Qt::Alignment textAlignment() const { return alignment_; }
    void setTextAlignment(Qt::Alignment alignment);
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure);
    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle style);
    ViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(ViewMode mode);
    bool clearsOnBeginEditing = false;

    // Views beside the text (owned by the field), shown according to their modes.
    View* leftView() const { return leftView_; }
    void setLeftView(View* view);
    ViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(ViewMode mode);
    View* rightView() const { return rightView_; }
    void setRightView(View* view);
    ViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(ViewMode mode);

    TextFieldDelegate* delegate() const { return delegate_; }
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }

    bool isEditing() const { return editing_; }
    bool isFirstResponder() const override { return editing_; }
    bool becomeFirstResponder() override;
    bool endEditing(bool force) override;
    using TextInput::resignFirstResponder;
    View* inputAsView() override { return this; }
    bool hasText() const override { return !text_.isEmpty(); }

    // The clear button (for taps in tests) and the editor inside.
    Button* clearButton() const { return clearButton_; }
    QLineEdit* editor() const { return editor_; }
    QRectF textRect() const;

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void stateChanged() override;

private:
    void edited(const QString& proposed);
    void returnPressed();
    void clearTapped();
    void applyPalette();
    bool showsFor(ViewMode mode) const;

    QLineEdit* editor_;
    Button* clearButton_;
    QPointer<View> leftView_;
    QPointer<View> rightView_;
    TextFieldDelegate* delegate_ = nullptr;
    QString text_;
    QString placeholder_;
    QColor placeholderColor_ = QColor(199, 199, 205);
    QFont font_;
    QColor textColor_ = QColor(0, 0, 0);
    Qt::Alignment alignment_ = Qt::AlignLeft;
    bool secure_ = false;
    BorderStyle borderStyle_ = BorderStyle::None;
    ViewMode clearButtonMode_ = ViewMode::Never;
    ViewMode leftViewMode_ = ViewMode::Never;
    ViewMode rightViewMode_ = ViewMode::Never;
    bool editing_ = false;
    bool forwarding_ = false;
    bool reverting_ = false;
    quint64 generation_ = 0;  // bumped by setText, so a delegate that rewrote the text is not undone
};

}  // namespace kit
