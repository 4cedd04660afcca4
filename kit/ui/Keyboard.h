#pragma once

#include "View.h"
#include "kit/foundation/Value.h"

#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

namespace kit {

class ScrollView;

enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    DecimalPad,
};

enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };

// A stretch of text in UTF-16 code units, as the text-change questions of the delegates name it.
struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;
    bool operator==(const TextRange&) const = default;
};

// What a text input (TextField, TextView) shares with the keyboard: the traits that choose the
// keyboard's look, the view that may replace it, the bar that may ride on it, and first-responder
// status. The input owns its inputView and inputAccessoryView: each lives hidden under the input
// and moves into the keyboard while it is shown, the bar on top of the keys (the keyboard's frame
// in the notifications holds both).
class TextInput {
public:
    virtual ~TextInput();

    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type);
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type);
    // The return key is live only while there is text.
    bool enablesReturnKeyAutomatically() const { return enablesReturnKeyAutomatically_; }
    void setEnablesReturnKeyAutomatically(bool on);
    View* inputView() const { return inputView_; }
    void setInputView(View* view);
    // A bar over the keys (its own height, the window's width), such as one with a "完成" button.
    View* inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(View* view);
    // After changing the traits or the inputView of the first responder: shows the new keyboard.
    void reloadInputViews();

    virtual bool isFirstResponder() const = 0;
    virtual bool becomeFirstResponder() = 0;
    // Whether a press on the input would begin editing it now (it is not being edited and may be).
    // Inside a scroll view such a press waits until it is known to be a tap, not a drag.
    virtual bool pressBeginsEditing() const { return false; }
    // Gives up the keyboard; `force` overrides a delegate that wants to keep it.
    virtual bool endEditing(bool force) = 0;
    bool resignFirstResponder() { return endEditing(false); }
    // The input as a view (its window hosts the keyboard).
    virtual View* inputAsView() = 0;
    virtual bool hasText() const = 0;

    // Whether `replacement` can be typed on this input's keyboard (a number pad has no letters).
    bool keyboardAccepts(const QString& replacement) const;

    // The edit that turned `before` into `after`, with the caret at `caretAfter` afterwards: the
    // range of `before` it replaced and the text put there.
    static TextRange changedRange(const QString& before, const QString& after, qsizetype caretAfter,
                                  QString* replacement);

protected:
    // The keyboard type changed: an input tells the desktop's input method what it takes.
    virtual void keyboardTypeChanged() {}

private:
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    bool enablesReturnKeyAutomatically_ = false;
    QPointer<View> inputView_;
    QPointer<View> inputAccessoryView_;
};

// A key of the on-screen keyboard: where it is in the panel, what it shows, and what it does.
struct KeyboardKey {
    enum class Kind { Character, Shift, Symbols, Backspace, Return };
    QRectF frame;
    QString label;
    Kind kind = Kind::Character;
    QString text;  // what a Character key types
};

// The on-screen keyboard. A desktop has none, so this simulates what a phone's keyboard tells the
// app: when a text input becomes first responder a 216-point keyboard (or the input's inputView)
// slides up at the bottom of the window, and the platform's notifications are posted on the
// default NotificationCenter with the begin and end frames in window coordinates. The "will"
// notifications are posted at once, the "did" ones when the 0.25-second slide is over on the
// process clock. A keyboard panel is drawn over the bottom of the window while shown, and its keys
// type into the first responder as the desktop's keyboard does: letters (shift for one capital),
// digits and punctuation (the "123" page), space, delete and return. A number pad has digits and
// its one extra key. Chinese comes through the desktop's input method.
//
// As a phone's form would, the nearest scroll view around the input that becomes first responder
// scrolls it into view above the keyboard (with as much of the scroll view's formMainButton as
// fits), with room added below its content for the part of it the keyboard covers; the room goes
// when the keyboard does. Screens do not offset their own views.
class Keyboard {
public:
    inline static const QString WillShowNotification = QStringLiteral("UIKeyboardWillShowNotification");
    inline static const QString DidShowNotification = QStringLiteral("UIKeyboardDidShowNotification");
    inline static const QString WillHideNotification = QStringLiteral("UIKeyboardWillHideNotification");
    inline static const QString DidHideNotification = QStringLiteral("UIKeyboardDidHideNotification");
    inline static const QString WillChangeFrameNotification = QStringLiteral("UIKeyboardWillChangeFrameNotification");
    inline static const QString DidChangeFrameNotification = QStringLiteral("UIKeyboardDidChangeFrameNotification");

    // User info: frames as {x, y, width, height} dictionaries, the duration in seconds, the curve.
    inline static const QString FrameBeginUserInfoKey = QStringLiteral("UIKeyboardFrameBeginUserInfoKey");
    inline static const QString FrameEndUserInfoKey = QStringLiteral("UIKeyboardFrameEndUserInfoKey");
    inline static const QString AnimationDurationUserInfoKey = QStringLiteral("UIKeyboardAnimationDurationUserInfoKey");
    inline static const QString AnimationCurveUserInfoKey = QStringLiteral("UIKeyboardAnimationCurveUserInfoKey");

    static constexpr double kHeight = 216;
    static constexpr double kAnimationDuration = 0.25;
    static constexpr int kAnimationCurve = 7;
    // What the keyboard keeps in sight above and below an input it scrolls into view.
    static constexpr double kRevealClearance = 8;

    static bool isVisible();
    // Where the keyboard is, in window coordinates; empty while hidden.
    static QRectF frame();
    static TextInput* firstResponder();
    // The panel drawn at the bottom of the window while the keyboard is shown.
    static View* panel();
    // The keys the panel shows now, in the panel's coordinates (none while an inputView stands in).
    static std::vector<KeyboardKey> keys();
    // The first key showing `label` ("q", "空格", "⌫", the return key's title ...); null if none.
    static std::optional<KeyboardKey> key(const QString& label);
    // What tapping `key` does: types into the first responder or changes the keys shown.
    static void pressKey(const KeyboardKey& key);

    static Value valueWithRect(const QRectF& rect);
    static QRectF rectFromValue(const Value& value);

    // Ends editing of the first responder when it lies inside `view` (anywhere when null).
    static bool endEditing(View* view, bool force);
    // A tap on `view` (its ground, or anything inside that lets the tap through) ends the editing
    // of an input inside it: the usual "tap outside to put the keyboard away" of a form. The
    // recognizer belongs to the view, so it goes with it.
    static void endEditingOnTap(View* view);

    // For text inputs. becoming() asks the present first responder to resign and answers whether
    // it did; became() and resigned() show and hide the keyboard; destroyed() forgets the input.
    static bool becoming(TextInput* input);
    static void became(TextInput* input);
    static void resigned(TextInput* input);
    static void reload(TextInput* input);
    static void destroyed(TextInput* input);
    // For scroll views going: the room the keyboard made in one is forgotten, not handed back,
    // before the inputs inside it go with it.
    static void scrollViewGoing(const ScrollView* scroll);
};

}  // namespace kit
