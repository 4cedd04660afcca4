/*
 * Runs an editing session around a Qt editor and decides which of a person's edits stay.
 * becomeFirstResponder and endEditing open and close the session, with editing_ as the flag that
 * the event handling consults; takeEdit compares the editor's new text with text_ and keeps or
 * reverts it. Delegates and observers called on the way may destroy the input, so a QPointer to
 * the view is checked before members are used again. Style setters store a value and leave its use
 * to restyle().
 */
#include "EditableText.h"

#include "View.h"
#include "kit/foundation/NotificationCenter.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace kit {

EditableText::EditableText(Notifications notifications) : notifications_(std::move(notifications)) {}

// Both conditions are needed: endEditing clears editing_ before it tells the keyboard, so the flag
// alone does not show that the keyboard has let go.
void EditableText::goingAway()
{
    if (editing_ || Keyboard::firstResponder() == this)
        Keyboard::destroyed(this);
}

// Asks in order: the input's own conditions, the delegate, then the keyboard, any of which can
// refuse before something has changed. Once editing has begun the answer is true, even if a
// callback ended the session or destroyed the input.
bool EditableText::becomeFirstResponder()
{
    if (editing_)
        return true;
    View* view = inputAsView();
    if (!mayEdit() || !view->window())
        return false;
    if (!shouldBeginEditing())
        return false;
    if (!Keyboard::becoming(this))
        return false;
    const QPointer<View> alive(view);
    // Set before the focus moves: setFocus sends a FocusIn through filterEditorEvent, which would
    // otherwise treat it as a fresh request to edit.
    editing_ = true;
    editingWillBegin();
    editor_->setFocus(Qt::OtherFocusReason);
    editingBegan();
    if (!alive)
        return true;
    NotificationCenter::defaultCenter().post(notifications_.began, Value(), Value(), view);
    // An observer may have ended editing or destroyed the input during the post; the keyboard is
    // told it has a new responder only if the session still stands.
    if (alive && editing_)
        Keyboard::became(this);
    return true;
}

// Answers true when there is nothing to end. With force the delegate is not asked, so it cannot
// hold the session open.
bool EditableText::endEditing(bool force)
{
    if (!editing_)
        return true;
    if (!force && !shouldEndEditing())
        return false;
    View* view = inputAsView();
    const QPointer<View> alive(view);
    // Cleared first, so a nested call made while the focus leaves or a callback runs returns at
    // once and editing is not ended twice.
    editing_ = false;
    if (editor_->hasFocus())
        editor_->clearFocus();
    editorResigned();
    // The keyboard lets go before editingEnded, because that callback may destroy the input.
    Keyboard::resigned(this);
    editingEnded();
    if (!alive)
        return true;
    NotificationCenter::defaultCenter().post(notifications_.ended, Value(), Value(), view);
    return true;
}

// Updates just the stored text, not the editor. The counter moves even when the text is equal to
// the old one, since setting it is itself the answer that takeEdit looks for.
void EditableText::textSet(const QString& text)
{
    ++generation_;
    text_ = text;
}

void EditableText::takeEdit(const QString& proposed, qsizetype caret)
{
    QString replacement;
    const TextRange range = changedRange(text_, proposed, caret, &replacement);
    // Remembered before the delegate is asked: if it calls textSet while deciding, generation_
    // goes from, say, 4 to 5, and the edit is neither kept nor reverted. The check below tests
    // alive first, as generation_ belongs to an object that may be gone.
    const quint64 generation = generation_;
    View* view = inputAsView();
    const QPointer<View> alive(view);
    // Line breaks are dropped just for the keyboard's check. A pasted "12\n3" is tested as "123",
    // while the delegate sees it whole. If the keyboard refuses, the delegate is not asked.
    QString typed = replacement;
    if (returnsAreText_)
        typed.remove(u'\n');
    const bool accepted = keyboardAccepts(typed) && shouldChangeText(range, replacement);
    if (!alive || generation != generation_)
        return;  // gone, or the delegate set the text itself: that text stands
    if (!accepted) {
        revertEditor(range);
        return;
    }
    // The text is stored before anyone is told, so the keyboard, textChanged and the observers all
    // read the new one.
    text_ = proposed;
    Keyboard::reload(this);
    textChanged();
    if (alive)
        NotificationCenter::defaultCenter().post(notifications_.changed, Value(), Value(), view);
}

// A press that starts editing is still passed on, so the editor can place the caret where it
// landed.
bool EditableText::filterEditorEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A tap is how a person asks to edit; a refusal keeps the caret out. Where the input takes
        // no keyboard at all, the press selects text as usual.
        if (!editing_ && mayEdit() && !becomeFirstResponder())
            return true;
        break;
    case QEvent::FocusIn: {
        // This is the focus that becomeFirstResponder gave, and it goes through to the editor.
        if (editing_)
            break;
        // Qt hands focus to the first input when a window activates, and to an input as a press
        // lands on it; a phone does neither (the press itself asks, above, unless a scroll view
        // holds it back until it is known to be a tap). A begin the delegate refuses keeps the
        // caret out as well.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool asked =
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MouseFocusReason;
        if (asked && becomeFirstResponder())
            break;
        editor_->clearFocus();
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
        if (!editing_)
            return true;
        break;
    default: break;
    }
    return false;
}

std::optional<bool> EditableText::forwardKey(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
        if (!editing_ && event->type() == QEvent::KeyPress)
            becomeFirstResponder();
        // Qt offers a key the editor ignores to its parent, which brings it back here. Without
        // this check it would be sent to the editor again without end; instead the base class
        // takes it.
        if (forwarding_)
            return std::nullopt;
        if (editing_) {
            forwarding_ = true;
            QCoreApplication::sendEvent(editor_, event);
            forwarding_ = false;
            return true;
        }
        // Still marked as handled here, but ignored, so Qt can offer the key to the parent widget.
        event->ignore();
        return true;
    default: return std::nullopt;
    }
}

void EditableText::setPlaceholder(const QString& placeholder)
{
    placeholder_ = placeholder;
    restyle();
}

void EditableText::setPlaceholderColor(const QColor& color)
{
    placeholderColor_ = color;
    restyle();
}

void EditableText::setFont(const QFont& font)
{
    font_ = font;
    restyle();
}

void EditableText::setTextColor(const QColor& color)
{
    textColor_ = color;
    restyle();
}

void EditableText::setTextAlignment(Qt::Alignment alignment)
{
    // Vertical bits are masked off: AlignRight | AlignVCenter is kept as AlignRight.
    alignment_ = alignment & Qt::AlignHorizontal_Mask;
    restyle();
}

void EditableText::keyboardTypeChanged()
{
    // The type may be set before attachEditor has been called.
    if (!editor_)
        return;
    Qt::InputMethodHints type = Qt::ImhNone;
    switch (keyboardType()) {
    case KeyboardType::Default:
    case KeyboardType::NamePhonePad: break;
    case KeyboardType::ASCIICapable: type = Qt::ImhLatinOnly; break;
    case KeyboardType::NumbersAndPunctuation: type = Qt::ImhPreferNumbers; break;
    case KeyboardType::URL: type = Qt::ImhUrlCharactersOnly; break;
    case KeyboardType::NumberPad: type = Qt::ImhDigitsOnly; break;
    case KeyboardType::PhonePad: type = Qt::ImhDialableCharactersOnly; break;
    case KeyboardType::EmailAddress: type = Qt::ImhEmailCharactersOnly; break;
    case KeyboardType::DecimalPad: type = Qt::ImhFormattedNumbersOnly; break;
    }
    // What the editor says of itself (a secure entry's hidden text) stays.
    const Qt::InputMethodHints kinds = Qt::ImhLatinOnly | Qt::ImhPreferNumbers | Qt::ImhUrlCharactersOnly |
        Qt::ImhDigitsOnly | Qt::ImhDialableCharactersOnly | Qt::ImhEmailCharactersOnly | Qt::ImhFormattedNumbersOnly;
    // Going from PhonePad to NumberPad clears the dialable hint and sets the digits one. A hint
    // added to the switch must join `kinds` too, or it would linger after the next change.
    editor_->setInputMethodHints((editor_->inputMethodHints() & ~kinds) | type);
}

// Needs an attached editor. It starts from the editor's present palette, so roles not named here
// stay as they are; the highlight is translucent, which lets selected text keep its own colour.
void EditableText::dressEditor()
{
    QPalette pal = editor_->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Window, Qt::transparent);
    pal.setColor(QPalette::Text, textColor_);
    pal.setColor(QPalette::Disabled, QPalette::Text, textColor_);
    pal.setColor(QPalette::PlaceholderText, placeholderColor_);
    pal.setColor(QPalette::Disabled, QPalette::PlaceholderText, placeholderColor_);
    pal.setColor(QPalette::Highlight, QColor(0, 122, 255, 80));
    pal.setColor(QPalette::HighlightedText, textColor_);
    editor_->setPalette(pal);
    editor_->setFont(font_);
}

}  // namespace kit
