#pragma once

#include "Button.h"
#include "Control.h"
#include "EditableText.h"
#include "WeakDelegate.h"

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
class TextField : public Control, public EditableText {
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

    void setText(const QString& text);
    // The text's font, not QWidget's.
    using EditableText::font;
    using EditableText::setFont;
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

    // Held weakly (see WeakDelegate): a delegate that has gone is not asked.
    TextFieldDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isEditing() const { return editing_; }
    using TextInput::resignFirstResponder;
    View* inputAsView() override { return this; }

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
    bool mayEdit() const override { return isEnabled(); }
    bool shouldBeginEditing() override;
    bool shouldEndEditing() override;
    bool shouldChangeText(TextRange range, const QString& replacement) override;
    void editingWillBegin() override;
    void editingBegan() override;
    void editingEnded() override;
    void textChanged() override;
    void editorResigned() override;
    void revertEditor(TextRange range) override;
    void restyle() override;

    void returnPressed();
    void clearTapped();
    bool showsFor(ViewMode mode) const;

    QLineEdit* editor_;
    Button* clearButton_;
    QPointer<View> leftView_;
    QPointer<View> rightView_;
    WeakDelegate<TextFieldDelegate> delegate_;
    bool secure_ = false;
    BorderStyle borderStyle_ = BorderStyle::None;
    ViewMode clearButtonMode_ = ViewMode::Never;
    ViewMode leftViewMode_ = ViewMode::Never;
    ViewMode rightViewMode_ = ViewMode::Never;
    bool reverting_ = false;
};

}  // namespace kit
