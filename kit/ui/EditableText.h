#pragma once

#include "Keyboard.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QEvent;
class QWidget;

namespace kit {

// What TextField and TextView share: a Qt editor inside the input, editing that begins when the
// input becomes first responder and ends when it resigns (the delegate asked first, the keyboard
// brought up and taken down, a notification posted), keys sent to the input itself handed to the
// editor, and each edit a person makes put to the delegate before it is kept. setText() is silent:
// only a person's edits are put to the delegate and reported. Each input says what differs: when
// it may edit, its delegate's answers, and what else it tells as editing begins and ends and as
// the text changes.
class EditableText : public TextInput {
public:
    QString text() const { return text_; }
    // Shown in the placeholder colour while the text is empty.
    QString placeholder() const { return placeholder_; }
    void setPlaceholder(const QString& placeholder);
    QColor placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(const QColor& color);
    QFont font() const { return font_; }
    void setFont(const QFont& font);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    Qt::Alignment textAlignment() const { return alignment_; }
    // Horizontal alignment only.
    void setTextAlignment(Qt::Alignment alignment);
    bool isFirstResponder() const override { return editing_; }
    bool becomeFirstResponder() override;
    bool pressBeginsEditing() const override { return !editing_ && mayEdit(); }
    bool endEditing(bool force) override;
    bool hasText() const override { return !text_.isEmpty(); }

protected:
    struct Notifications {
        QString began;
        QString changed;
        QString ended;
    };
    explicit EditableText(Notifications notifications);
    // The Qt editor inside, given as the input is made.
    void attachEditor(QWidget* editor) { editor_ = editor; }

    // Whether the input takes the keyboard now (enabled, editable).
    virtual bool mayEdit() const = 0;
    // The delegate's answers; yes without a delegate.
    virtual bool shouldBeginEditing() = 0;
    virtual bool shouldEndEditing() = 0;
    virtual bool shouldChangeText(TextRange range, const QString& replacement) = 0;
    // Just before the editor takes the focus.
    virtual void editingWillBegin() {}
    // Editing began, ended, or a person's edit was kept: the input's own reports and its
    // delegate's. They may destroy the input.
    virtual void editingBegan() = 0;
    virtual void editingEnded() = 0;
    virtual void textChanged() = 0;
    // The editor has lost the focus as editing ends.
    virtual void editorResigned() {}
    // Puts text() back into the editor after a refused edit, the caret after `range`.
    virtual void revertEditor(TextRange range) = 0;
    // The look changed: the font, a colour, the alignment or the placeholder.
    virtual void restyle() = 0;

    // A person's edit turned the editor's text into `proposed`, the caret at `caret`: put to the
    // keyboard and the delegate, then kept or undone.
    void takeEdit(const QString& proposed, qsizetype caret);
    // The text set from code: kept as it is, and a delegate's answer to an earlier edit that is
    // still coming no longer undoes it.
    void textSet(const QString& text);
    // For the input's event filter on its editor: answers true where the event goes no further (a
    // press or a focus that would edit where editing is refused, keys while not editing).
    bool filterEditorEvent(QEvent* event);
    // For the input's event(): keys sent to the input itself go to the editor. Answers what
    // event() answers, or nothing where the input's base class takes the event.
    std::optional<bool> forwardKey(QEvent* event);
    // The editor's colours and font, on a transparent ground.
    void dressEditor();
    // The editor's input method hints follow the keyboard type (a phone pad takes dialable
    // characters, a number pad digits), so a desktop's input method offers what the keys would.
    void keyboardTypeChanged() override;
    // Called first thing by the input's destructor: the keyboard lets go of it.
    void goingAway();

    bool editing_ = false;
    // A return typed into the text is not a character the keyboard must have: a text view's
    // return key adds a line (every keyboard has one).
    bool returnsAreText_ = false;
    QString text_;
    QString placeholder_;
    QColor placeholderColor_ = QColor(199, 199, 205);
    QFont font_;
    QColor textColor_ = QColor(0, 0, 0);
    Qt::Alignment alignment_ = Qt::AlignLeft;

private:
    QWidget* editor_ = nullptr;
    Notifications notifications_;
    bool forwarding_ = false;
    quint64 generation_ = 0;  // bumped by textSet, so a delegate that rewrote the text is not undone
};

}  // namespace kit
