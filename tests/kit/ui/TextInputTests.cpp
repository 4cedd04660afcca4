#include "../KitTestSupport.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Button.h"
#include "kit/ui/Font.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Tap.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextView.h"
#include "kit/ui/Window.h"

#include <QApplication>
#include <QLineEdit>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

#include <optional>

#include <gtest/gtest.h>

using namespace kit;
namespace kt = kit::testing;

namespace {

struct Change {
    TextRange range;
    QString replacement;
    bool operator==(const Change&) const = default;
};

// Keeps at most `limit` characters, as the screens' delegates do, and records what it was asked.
class LimitDelegate : public TextFieldDelegate {
public:
    explicit LimitDelegate(int limit) : limit_(limit) {}
    std::vector<Change> asked;
    std::vector<QString> calls;
    bool allowBegin = true;
    bool allowEnd = true;
    bool allowReturn = true;
    bool allowClear = true;

    bool shouldChangeCharactersInRange(TextField& field, TextRange range, const QString& replacement) override
    {
        asked.push_back({range, replacement});
        return field.text().size() - range.length + replacement.size() <= limit_;
    }
    bool textFieldShouldBeginEditing(TextField&) override
    {
        calls.push_back("shouldBegin");
        return allowBegin;
    }
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("didBegin"); }
    bool textFieldShouldEndEditing(TextField&) override
    {
        calls.push_back("shouldEnd");
        return allowEnd;
    }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("didEnd"); }
    bool textFieldShouldReturn(TextField&) override
    {
        calls.push_back("shouldReturn");
        return allowReturn;
    }
    bool textFieldShouldClear(TextField&) override
    {
        calls.push_back("shouldClear");
        return allowClear;
    }

private:
    int limit_;
};

// Every keyboard notification, in order, with its frames.
struct KeyboardLog {
    struct Entry {
        QString name;
        QRectF begin;
        QRectF end;
        double duration;
        int curve;
    };
    QObject owner;
    std::vector<Entry> entries;

    KeyboardLog()
    {
        for (const QString& name : {Keyboard::WillShowNotification, Keyboard::DidShowNotification,
                                    Keyboard::WillHideNotification, Keyboard::DidHideNotification,
                                    Keyboard::WillChangeFrameNotification, Keyboard::DidChangeFrameNotification}) {
            NotificationCenter::defaultCenter().addObserver(&owner, name, [this](const Notification& n) {
                entries.push_back({n.name, Keyboard::rectFromValue(n.userInfo[Keyboard::FrameBeginUserInfoKey]),
                                   Keyboard::rectFromValue(n.userInfo[Keyboard::FrameEndUserInfoKey]),
                                   n.userInfo[Keyboard::AnimationDurationUserInfoKey].doubleValue(),
                                   n.userInfo[Keyboard::AnimationCurveUserInfoKey].intValue()});
            });
        }
    }
    std::vector<QString> names() const
    {
        std::vector<QString> out;
        for (const Entry& e : entries)
            out.push_back(e.name);
        return out;
    }
    std::vector<QString> take()
    {
        std::vector<QString> out = names();
        entries.clear();
        return out;
    }
};

// The stage's going runs out the keyboard's last "did" notifications.
struct InputStage : kittest::WindowStage {
    TextField* field(const QRectF& frame)
    {
        auto* f = new TextField(frame);
        f->setBorderStyle(TextField::BorderStyle::RoundedRect);
        window->addSubview(f);
        return f;
    }
};

const std::vector<QString> kShow = {Keyboard::WillChangeFrameNotification, Keyboard::WillShowNotification};
const std::vector<QString> kDidShow = {Keyboard::DidChangeFrameNotification, Keyboard::DidShowNotification};
const std::vector<QString> kHide = {Keyboard::WillChangeFrameNotification, Keyboard::WillHideNotification};
const std::vector<QString> kDidHide = {Keyboard::DidChangeFrameNotification, Keyboard::DidHideNotification};

}  // namespace

TEST(TextField, TypingGoesThroughTheDelegateWhichMayRefuse)
{
    LimitDelegate delegate(4);
    InputStage s;
    TextField* field = s.field(QRectF(20, 100, 280, 36));
    field->setDelegate(&delegate);
    int changed = 0, notified = 0;
    field->addTarget([&](Control&) { ++changed; }, Control::EditingChanged);
    QObject owner;
    NotificationCenter::defaultCenter().addObserver(&owner, TextField::TextDidChangeNotification,
                                                    [&](const Notification& n) {
                                                        EXPECT_EQ(n.sender, field);
                                                        ++notified;
                                                    });

    kt::typeText(field, "abcdef");
    EXPECT_EQ(field->text(), "abcd");
    EXPECT_EQ(field->editor()->text(), "abcd");  // the refused keys never show
    EXPECT_EQ(changed, 4);
    EXPECT_EQ(notified, 4);
    ASSERT_EQ(delegate.asked.size(), 6u);
    EXPECT_EQ(delegate.asked[0], (Change{{0, 0}, "a"}));
    EXPECT_EQ(delegate.asked[5], (Change{{4, 0}, "f"}));

    QTest::keyClick(field->editor(), Qt::Key_Left);
    QTest::keyClick(field->editor(), Qt::Key_Backspace);
    EXPECT_EQ(delegate.asked.back(), (Change{{2, 1}, ""}));
    EXPECT_EQ(field->text(), "abd");

    // Code sets text silently: no delegate question, no event.
    const size_t asked = delegate.asked.size();
    field->setText("from code, longer than four");
    EXPECT_EQ(delegate.asked.size(), asked);
    EXPECT_EQ(changed, 5);
}

namespace {

// The index of the character at the left edge of a field's line, as it is drawn.
int firstShownCharacter(TextField* field)
{
    QLineEdit* editor = field->editor();
    editor->grab();  // drawing is what scrolls the line to its caret
    return editor->cursorPositionAt(QPoint(editor->contentsRect().left() + 3, editor->height() / 2));
}

}  // namespace

TEST(TextField, ATextItIsNotEditingShowsFromItsStart)
{
    InputStage s;
    TextField* field = s.field(QRectF(20, 100, 120, 36));
    const QString address = "1700 Tianfu Avenue North, Wuhou, Chengdu";
    field->setText(address);
    EXPECT_EQ(firstShownCharacter(field), 0);

    // Typed to its end, the line follows the caret; once editing ends it shows the start again.
    field->setText(QString());
    kt::typeText(field, address);
    EXPECT_GT(firstShownCharacter(field), 0);
    ASSERT_TRUE(field->endEditing(true));
    EXPECT_EQ(firstShownCharacter(field), 0);

    // Editing begun again from code goes on at the end.
    ASSERT_TRUE(field->becomeFirstResponder());
    kt::typeText(field, "A");
    EXPECT_EQ(field->text(), address + "A");
    ASSERT_TRUE(field->endEditing(true));
}

TEST(TextField, ADelegateThatRewritesTheTextKeepsItsText)
{
    // Screens that format as the person types set the text themselves and answer no.
    class Upper : public TextFieldDelegate {
    public:
        bool shouldChangeCharactersInRange(TextField& f, TextRange range, const QString& replacement) override
        {
            f.setText(f.text().replace(range.location, range.length, replacement.toUpper()));
            return false;
        }
    } upper;
    InputStage s;
    TextField* field = s.field(QRectF(20, 100, 280, 36));
    field->setDelegate(&upper);
    kt::typeText(field, "ab");
    EXPECT_EQ(field->text(), "AB");
    EXPECT_EQ(field->editor()->text(), "AB");
}

TEST(TextField, KeyboardTypeLimitsWhatCanBeTyped)
{
    // The desktop's input method is told the same: what the editor hints it takes.
    struct Row {
        KeyboardType type;
        QString typed;
        QString kept;
        Qt::InputMethodHints hint;
    };
    const Row rows[] = {
        {KeyboardType::Default, "a1.b", "a1.b", Qt::ImhNone},
        {KeyboardType::NumberPad, "a1.b2", "12", Qt::ImhDigitsOnly},
        {KeyboardType::DecimalPad, "a1.b2", "1.2", Qt::ImhFormattedNumbersOnly},
        {KeyboardType::PhonePad, "+86 a138", "+86138", Qt::ImhDialableCharactersOnly},
    };
    InputStage s;
    for (const Row& row : rows) {
        TextField* field = s.field(QRectF(20, 100, 280, 36));
        field->setKeyboardType(row.type);
        EXPECT_EQ(field->editor()->inputMethodHints() &
                      (Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly | Qt::ImhDialableCharactersOnly),
                  row.hint)
            << static_cast<int>(row.type);
        kt::typeText(field, row.typed);
        EXPECT_EQ(field->text(), row.kept) << static_cast<int>(row.type);
        if (row.type == KeyboardType::NumberPad)
            kt::screenshot(s.window.get(), "textfield_number_pad");
        delete field;
    }
}

TEST(TextField, FirstResponderBringsTheKeyboardWithItsFrames)
{
    LimitDelegate delegate(100);
    InputStage s;
    KeyboardLog log;
    TextField* first = s.field(QRectF(20, 100, 280, 36));
    TextField* second = s.field(QRectF(20, 150, 280, 36));
    first->setDelegate(&delegate);
    std::vector<QString> events;
    first->addTarget([&](Control&) { events.push_back("begin"); }, Control::EditingDidBegin);
    first->addTarget([&](Control&) { events.push_back("end"); }, Control::EditingDidEnd);

    ASSERT_TRUE(first->becomeFirstResponder());
    EXPECT_TRUE(first->isFirstResponder());
    EXPECT_EQ(Keyboard::firstResponder(), first);
    EXPECT_EQ(delegate.calls, (std::vector<QString>{"shouldBegin", "didBegin"}));
    EXPECT_EQ(events, (std::vector<QString>{"begin"}));
    EXPECT_EQ(log.names(), kShow);
    for (const auto& e : log.entries) {
        EXPECT_EQ(e.begin, QRectF(0, 568, 320, 216));
        EXPECT_EQ(e.end, QRectF(0, 352, 320, 216));
        EXPECT_EQ(e.duration, 0.25);
        EXPECT_EQ(e.curve, 7);
    }
    log.entries.clear();
    s.clock.advance(0.24);
    EXPECT_TRUE(log.entries.empty());  // the "did" ones wait for the slide
    s.clock.advance(0.01);
    EXPECT_EQ(log.take(), kDidShow);
    EXPECT_TRUE(Keyboard::isVisible());
    EXPECT_EQ(Keyboard::frame(), QRectF(0, 352, 320, 216));
    kt::typeText(first, "hello");
    kt::screenshot(s.window.get(), "textfield_keyboard");

    // The keyboard passes to the next input without going down.
    ASSERT_TRUE(second->becomeFirstResponder());
    EXPECT_FALSE(first->isFirstResponder());
    EXPECT_EQ(events, (std::vector<QString>{"begin", "end"}));
    EXPECT_EQ(log.names(), kShow);
    EXPECT_EQ(log.entries[0].begin, log.entries[0].end);
    s.clock.advance(0.25);
    log.entries.clear();

    ASSERT_TRUE(second->resignFirstResponder());
    EXPECT_EQ(log.names(), kHide);
    EXPECT_EQ(log.entries[0].begin, QRectF(0, 352, 320, 216));
    EXPECT_EQ(log.entries[0].end, QRectF(0, 568, 320, 216));
    EXPECT_FALSE(Keyboard::isVisible());
    EXPECT_EQ(Keyboard::panel(), nullptr);
    log.entries.clear();
    s.clock.advance(0.25);
    EXPECT_EQ(log.take(), kDidHide);
}

TEST(TextField, DelegateCanRefuseToBeginOrToEnd)
{
    LimitDelegate delegate(100);
    InputStage s;
    KeyboardLog log;
    TextField* field = s.field(QRectF(20, 100, 280, 36));
    TextField* other = s.field(QRectF(20, 150, 280, 36));
    field->setDelegate(&delegate);

    delegate.allowBegin = false;
    kt::tap(field);
    EXPECT_FALSE(field->isFirstResponder());
    kt::typeText(field, "no");
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(log.entries.empty());

    delegate.allowBegin = true;
    kt::tap(field);
    EXPECT_TRUE(field->isFirstResponder());
    delegate.allowEnd = false;
    EXPECT_FALSE(field->resignFirstResponder());
    EXPECT_FALSE(other->becomeFirstResponder());  // the present one will not let go
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(Keyboard::endEditing(s.window.get(), true));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(Keyboard::isVisible());

    // A disabled field cannot be first responder; disabling one that is gives up the keyboard.
    delegate.allowEnd = true;
    ASSERT_TRUE(field->becomeFirstResponder());
    field->setEnabled(false);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(field->becomeFirstResponder());
}

TEST(TextField, ReturnAndClearButton)
{
    LimitDelegate delegate(100);
    InputStage s;
    TextField* field = s.field(QRectF(20, 100, 280, 36));
    field->setDelegate(&delegate);
    field->setClearButtonMode(TextField::ViewMode::WhileEditing);
    field->setEnablesReturnKeyAutomatically(true);
    int exits = 0, changes = 0;
    field->addTarget([&](Control&) { ++exits; }, Control::EditingDidEndOnExit);
    field->addTarget([&](Control&) { ++changes; }, Control::EditingChanged);

    ASSERT_TRUE(field->becomeFirstResponder());
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_EQ(exits, 0);  // no text: the return key is not live
    kt::typeText(field, "abc");
    field->layoutIfNeeded();
    EXPECT_FALSE(field->clearButton()->isHidden());
    delegate.calls.clear();
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_EQ(delegate.calls, (std::vector<QString>{"shouldReturn"}));
    EXPECT_EQ(exits, 1);
    delegate.allowReturn = false;
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_EQ(exits, 1);

    delegate.allowClear = false;
    changes = 0;
    kt::tap(field->clearButton());
    EXPECT_EQ(field->text(), "abc");
    delegate.allowClear = true;
    kt::tap(field->clearButton());
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(changes, 1);
    field->layoutIfNeeded();
    EXPECT_TRUE(field->clearButton()->isHidden());
}

namespace {

// Taps the on-screen key showing `label` with real mouse events.
bool tapKey(const QString& label)
{
    const std::optional<KeyboardKey> key = Keyboard::key(label);
    return key && kt::tapAt(Keyboard::panel(), key->frame.center());
}

}  // namespace

// A form's field the keyboard would cover scrolls into view above it, in the scroll view around it,
// which has room below its content while the keyboard shows; a field in view stays where it is.
TEST(Keyboard, AFieldItWouldCoverScrollsIntoViewAboveIt)
{
    InputStage s;
    const QSizeF screen = s.window->bounds().size();
    auto* scroll = new ScrollView(QRectF(QPointF(0, 0), screen));
    scroll->setContentSize(QSizeF(screen.width(), screen.height() + 40));
    s.window->addSubview(scroll);
    auto* top = new TextField(QRectF(20, 100, 280, 36));
    auto* low = new TextField(QRectF(20, screen.height() - 60, 280, 36));
    auto* lowest = new TextField(QRectF(20, screen.height(), 280, 36));
    for (TextField* f : {top, low, lowest}) {
        f->setBorderStyle(TextField::BorderStyle::RoundedRect);
        scroll->addSubview(f);
    }
    s.window->layoutIfNeeded();

    ASSERT_TRUE(top->becomeFirstResponder());
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));
    const QRectF keyboard = Keyboard::frame();
    for (TextField* f : {low, lowest, top}) {
        ASSERT_TRUE(f->becomeFirstResponder());
        const QRectF shown(f->mapTo(s.window.get(), QPointF(0, 0)), f->size());
        EXPECT_LE(shown.bottom(), keyboard.top()) << shown.y();
        EXPECT_GE(shown.top(), 0) << shown.y();
        EXPECT_EQ(scroll->contentInset().bottom, Keyboard::kHeight);
    }
    ASSERT_TRUE(lowest->becomeFirstResponder());
    kt::screenshot(s.window.get(), "keyboard_field_scrolled_into_view");
    // The room goes with the keyboard, and the content rests within its own range again.
    ASSERT_TRUE(Keyboard::endEditing(nullptr, true));
    EXPECT_EQ(scroll->contentInset().bottom, 0);
    EXPECT_LE(scroll->contentOffset().y(), scroll->maximumContentOffset().y());
}

// A form (a scroll view told endsEditingOnTap and its formMainButton): the keyboard shows the
// input with the main button above it where both fit; a tap outside the input ends the editing
// (as the delegate allows) and still reaches what it lands on; a tap on another input hands the
// keyboard over without taking it down.
TEST(Keyboard, AFormShowsItsMainButtonAndATapOutsideEndsEditing)
{
    LimitDelegate delegate(100);
    InputStage s;
    KeyboardLog log;
    const QSizeF screen = s.window->bounds().size();
    auto* scroll = new ScrollView(QRectF(QPointF(0, 0), screen));
    scroll->setContentSize(QSizeF(screen.width(), 900));
    s.window->addSubview(scroll);
    auto* name = new TextField(QRectF(20, 100, 280, 36));
    auto* text = new TextView(QRectF(20, 300, 280, 120));
    auto* submit = new Button(QRectF(20, 440, 280, 40));
    submit->setBackgroundColor(QColor(230, 80, 60));
    submit->setTitle(QStringLiteral("提交"));
    int submits = 0;
    onTap(submit, submit, [&] { ++submits; });
    auto* low = new TextField(QRectF(20, 820, 280, 36));
    for (TextField* f : {name, low})
        f->setBorderStyle(TextField::BorderStyle::RoundedRect);
    text->setBorder(0.5, QColor(200, 200, 200));
    for (View* v : std::initializer_list<View*>{name, text, submit, low})
        scroll->addSubview(v);
    scroll->endsEditingOnTap = true;
    scroll->formMainButton = submit;
    const auto inWindow = [&](View* v) { return v->convertRectToView(v->bounds(), nullptr); };

    ASSERT_TRUE(kt::tap(text));
    ASSERT_TRUE(text->isFirstResponder());
    const double keys = Keyboard::frame().top();
    EXPECT_LE(inWindow(submit).bottom(), keys) << "the main button shows above the keyboard";
    EXPECT_GE(inWindow(text).top(), 0);
    kt::screenshot(s.window.get(), "keyboard_form_main_button");

    // A tap on the form's ground ends the editing.
    ASSERT_TRUE(kt::tapAt(scroll, QPointF(160, 60)));
    EXPECT_FALSE(text->isFirstResponder());
    EXPECT_FALSE(Keyboard::isVisible());

    // From one input to another the keyboard stays up.
    scroll->setContentOffset(QPointF(0, 0));
    ASSERT_TRUE(kt::tap(name));
    s.clock.advance(1);
    log.entries.clear();
    ASSERT_TRUE(kt::tapAt(text, QPointF(40, 15)));
    EXPECT_TRUE(text->isFirstResponder());
    EXPECT_EQ(log.names(), kShow);

    // A tap on the main button ends the editing and is the button's.
    ASSERT_TRUE(kt::tap(submit));
    EXPECT_EQ(submits, 1);
    EXPECT_FALSE(Keyboard::isVisible());

    // An input too far from the button to show both shows alone.
    scroll->setContentOffset(QPointF(0, 0));
    ASSERT_TRUE(kt::tap(name));
    ASSERT_TRUE(low->becomeFirstResponder());
    EXPECT_LE(inWindow(low).bottom(), Keyboard::frame().top());
    EXPECT_GE(inWindow(low).top(), 0);

    // A delegate that keeps the keyboard keeps it; a scroll view that is no form leaves it up.
    low->setDelegate(&delegate);
    delegate.allowEnd = false;
    ASSERT_TRUE(kt::tapAt(scroll, QPointF(160, 20)));
    EXPECT_TRUE(low->isFirstResponder());
    delegate.allowEnd = true;
    scroll->endsEditingOnTap = false;
    ASSERT_TRUE(kt::tapAt(scroll, QPointF(160, 20)));
    EXPECT_TRUE(low->isFirstResponder());
    ASSERT_TRUE(Keyboard::endEditing(nullptr, true));
    EXPECT_EQ(submits, 1);
}

// A drag of a form that puts the keyboard away on a drag ends the editing whole: the keyboard goes
// with the caret, and the next tap on the field brings both back. A form that keeps the keyboard
// through a drag keeps its field's caret too, so typing still reaches it.
TEST(Keyboard, ADragEndsTheEditingOrLeavesItWhole)
{
    for (const bool dismissOnDrag : {true, false}) {
        SCOPED_TRACE(dismissOnDrag ? "dismissed on a drag" : "kept through a drag");
        InputStage s;
        const QSizeF screen = s.window->bounds().size();
        auto* scroll = new ScrollView(QRectF(QPointF(0, 0), screen));
        scroll->setContentSize(QSizeF(screen.width(), 1200));
        scroll->endsEditingOnTap = true;
        if (dismissOnDrag)
            scroll->keyboardDismissMode = ScrollView::KeyboardDismissMode::OnDrag;
        s.window->addSubview(scroll);
        auto* name = new TextField(QRectF(20, 100, 280, 36));
        name->setBorderStyle(TextField::BorderStyle::RoundedRect);
        scroll->addSubview(name);

        ASSERT_TRUE(kt::tap(name));
        kt::typeText(name, QStringLiteral("ab"));
        ASSERT_TRUE(kt::drag(scroll, QPointF(160, 300), QPointF(160, 160)));
        s.clock.advance(1);
        EXPECT_GT(scroll->contentOffset().y(), 0);
        EXPECT_EQ(name->isFirstResponder(), !dismissOnDrag);
        EXPECT_EQ(Keyboard::isVisible(), !dismissOnDrag);
        EXPECT_EQ(Keyboard::firstResponder() != nullptr, !dismissOnDrag);
        // What is typed now goes to the field while it is edited, and nowhere once it is not.
        if (QWidget* focused = QApplication::focusWidget())
            QTest::keyClicks(focused, QStringLiteral("c"));
        EXPECT_EQ(name->text(), dismissOnDrag ? QStringLiteral("ab") : QStringLiteral("abc"));
        if (dismissOnDrag) {
            scroll->setContentOffset(QPointF(0, 0));
            ASSERT_TRUE(kt::tap(name));
            EXPECT_TRUE(Keyboard::isVisible());
            kt::typeText(name, QStringLiteral("d"));
            EXPECT_EQ(name->text(), QStringLiteral("abd"));
        }
        ASSERT_TRUE(Keyboard::endEditing(nullptr, true));
    }
}

// A scroll view that goes while a field inside it is being edited takes its room with it: the
// keyboard hands nothing back to a view that is half gone.
TEST(Keyboard, AScrollViewGoingWhileItsFieldIsEditedTakesTheRoomWithIt)
{
    InputStage s;
    const QSizeF screen = s.window->bounds().size();
    auto* scroll = new ScrollView(QRectF(QPointF(0, 0), screen));
    scroll->setContentSize(QSizeF(screen.width(), screen.height() + 40));
    s.window->addSubview(scroll);
    auto* low = new TextField(QRectF(20, screen.height() - 60, 280, 36));
    scroll->addSubview(low);
    s.window->layoutIfNeeded();
    ASSERT_TRUE(low->becomeFirstResponder());
    ASSERT_EQ(scroll->contentInset().bottom, Keyboard::kHeight);

    delete scroll;
    EXPECT_EQ(Keyboard::firstResponder(), nullptr);
    EXPECT_FALSE(Keyboard::isVisible());
}

// An input that leaves the window with the view around it (a bar's title view as the next screen
// is pushed, a page taken down) gives up the keyboard, even when its delegate would keep it: the
// keyboard does not stay over what comes next and take its taps.
TEST(Keyboard, AnInputLeavingTheWindowGivesUpTheKeyboard)
{
    LimitDelegate delegate(20);
    InputStage s;
    const QSizeF screen = s.window->bounds().size();
    auto* low = new Button(QRectF(20, screen.height() - 60, 280, 44), Button::Type::Custom);
    int taps = 0;
    low->addTarget([&](Control&) { ++taps; }, Control::TouchUpInside);
    s.window->addSubview(low);
    auto* box = new View(QRectF(0, 20, screen.width(), 44));
    auto* field = new TextField(QRectF(10, 4, 280, 36));
    field->setDelegate(&delegate);
    box->addSubview(field);
    s.window->addSubview(box);
    const QPointer<TextField> kept(field);

    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(kt::tap(low));
    EXPECT_EQ(taps, 0) << "the keyboard covers the button";
    delegate.allowEnd = false;
    box->removeFromSuperview();
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(Keyboard::firstResponder(), nullptr);
    EXPECT_FALSE(Keyboard::isVisible());
    ASSERT_TRUE(kt::tap(low));
    EXPECT_EQ(taps, 1);

    // Back in the window, it edits as before.
    delegate.allowEnd = true;
    s.window->addSubview(box);
    box->show();
    ASSERT_TRUE(kt::tap(field));
    EXPECT_TRUE(field->isFirstResponder());
    ASSERT_TRUE(Keyboard::endEditing(nullptr, true));
    delete box;
    EXPECT_FALSE(kept);
}

TEST(Keyboard, ItsKeysTypeIntoTheFirstResponderThroughItsDelegate)
{
    LimitDelegate delegate(12);
    InputStage s;
    TextField* field = s.field(QRectF(20, 100, 280, 36));
    field->setDelegate(&delegate);
    field->setReturnKeyType(ReturnKeyType::Search);
    int returned = 0;
    field->addTarget([&](Control&) { ++returned; }, Control::EditingDidEndOnExit);
    ASSERT_TRUE(kt::tap(field));
    ASSERT_TRUE(Keyboard::isVisible());

    // Lower case, shift for one capital (its keys show capitals), space, the digits page and back, delete.
    for (const char* label : {"c", "d", "⇧", "C", "空格", "123", "2", "0", "ABC", "x", "⌫"})
        ASSERT_TRUE(tapKey(QString::fromUtf8(label))) << label;
    EXPECT_EQ(field->text(), QStringLiteral("cdC 20"));
    EXPECT_EQ(delegate.asked.front(), (Change{{0, 0}, "c"}));
    EXPECT_EQ(delegate.asked.back(), (Change{{6, 1}, ""}));

    // The delegate's limit holds for the keys as for the desktop's keyboard.
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(tapKey(QStringLiteral("q")));
    EXPECT_EQ(field->text(), QStringLiteral("cdC 20qqqqqq"));

    // A finger that slides off its key types nothing; a press between the keys is the keyboard's.
    const KeyboardKey q = *Keyboard::key(QStringLiteral("q"));
    ASSERT_TRUE(kt::drag(Keyboard::panel(), q.frame.center(), q.frame.center() + QPointF(0, 60), 3));
    ASSERT_TRUE(kt::tapAt(Keyboard::panel(), QPointF(1, 1)));
    EXPECT_EQ(field->text(), QStringLiteral("cdC 20qqqqqq"));
    EXPECT_TRUE(field->isFirstResponder());

    // Return asks the delegate, then reports the end of the edit.
    ASSERT_TRUE(tapKey(QStringLiteral("搜索")));
    EXPECT_EQ(delegate.calls.back(), "shouldReturn");
    EXPECT_EQ(returned, 1);
    kt::screenshot(s.window.get(), "keyboard_letters");
}

TEST(Keyboard, ANumberPadTypesDigitsAndTheTextViewTakesKeysToo)
{
    InputStage s;
    TextField* phone = s.field(QRectF(20, 60, 280, 36));
    phone->setKeyboardType(KeyboardType::PhonePad);
    ASSERT_TRUE(kt::tap(phone));
    EXPECT_FALSE(Keyboard::key(QStringLiteral("q")));
    for (const char* label : {"+", "8", "6", "1", "⌫", "3"})
        ASSERT_TRUE(tapKey(QString::fromUtf8(label))) << label;
    EXPECT_EQ(phone->text(), QStringLiteral("+863"));
    kt::screenshot(s.window.get(), "keyboard_phone_pad");

    auto* text = new TextView(QRectF(20, 120, 280, 80));
    s.window->addSubview(text);
    ASSERT_TRUE(kt::tap(text));
    ASSERT_EQ(Keyboard::firstResponder(), static_cast<TextInput*>(text));
    ASSERT_TRUE(Keyboard::key(QStringLiteral("q")));  // a fresh input starts on the letters
    for (const char* label : {"h", "i", "换行", "o"})
        ASSERT_TRUE(tapKey(QString::fromUtf8(label))) << label;
    EXPECT_EQ(text->text(), QStringLiteral("hi\no"));
}

TEST(TextField, InputViewReplacesTheKeyboard)
{
    InputStage s;
    KeyboardLog log;
    TextField* field = s.field(QRectF(20, 100, 280, 36));
    auto* board = new View(QRectF(0, 0, 320, 180));
    board->setBackgroundColor(QColor(250, 240, 200));
    auto* face = new Label(QRectF(0, 0, 320, 180));
    face->setText("表情");
    face->setTextAlignment(Qt::AlignCenter);
    board->addSubview(face);
    field->setInputView(board);
    EXPECT_FALSE(board->isVisible());

    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_EQ(log.names(), kShow);
    EXPECT_EQ(log.entries[0].end, QRectF(0, 388, 320, 180));
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(board->window(), s.window.get());
    EXPECT_EQ(board->convertRectToView(board->bounds(), nullptr), QRectF(0, 388, 320, 180));
    kt::screenshot(s.window.get(), "textfield_input_view");
    s.clock.advance(0.25);

    // Back to the keyboard while editing: the frame changes from 180 to 216 points high.
    log.entries.clear();
    field->setInputView(nullptr);
    EXPECT_EQ(log.names(), kShow);
    EXPECT_EQ(log.entries[0].begin, QRectF(0, 388, 320, 180));
    EXPECT_EQ(log.entries[0].end, QRectF(0, 352, 320, 216));
    s.clock.advance(0.25);

    auto* second = new View(QRectF(0, 0, 320, 100));
    QPointer<View> watched(second);
    field->setInputView(second);
    EXPECT_TRUE(second->isVisible());
    s.clock.advance(0.25);
    log.entries.clear();
    delete field;  // gone while editing: the keyboard goes down and the inputView with it
    EXPECT_EQ(log.names(), kHide);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(Keyboard::firstResponder(), nullptr);
}

TEST(TextField, AnAccessoryBarRidesOnTheKeys)
{
    InputStage s;
    KeyboardLog log;
    TextField* field = s.field(QRectF(20, 100, 280, 36));
    auto* bar = new View(QRectF(0, 0, 320, 35));
    bar->setBackgroundColor(QColor(240, 240, 240));
    auto* done = new Button(QRectF(130, 0, 60, 35));
    done->setTitle(QStringLiteral("完成"));
    // A button's title is white unless told otherwise: on a light bar it is given a dark one.
    done->setTitleColor(QColor(64, 64, 64));
    bar->addSubview(done);
    int doneTaps = 0;
    onTap(done, done, [&] { ++doneTaps; });
    field->setInputAccessoryView(bar);
    EXPECT_FALSE(bar->isVisible());

    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_EQ(log.names(), kShow);
    EXPECT_EQ(log.entries[0].end, QRectF(0, 317, 320, 251)) << "the keys and the bar";
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->convertRectToView(bar->bounds(), nullptr), QRectF(0, 317, 320, 35));
    s.clock.advance(0.25);
    // The keys sit under the bar and still type; the bar's button takes its own taps.
    const std::optional<KeyboardKey> q = Keyboard::key(QStringLiteral("q"));
    ASSERT_TRUE(q);
    EXPECT_GE(q->frame.top(), 35);
    ASSERT_TRUE(tapKey(QStringLiteral("q")));
    EXPECT_EQ(field->text(), QStringLiteral("q"));
    ASSERT_TRUE(kt::tap(done));
    EXPECT_EQ(doneTaps, 1);
    EXPECT_EQ(field->text(), QStringLiteral("q"));
    EXPECT_GE(kt::drawnContrast(done, bar->backgroundColor()), 4.5) << "完成 reads on its bar";
    kt::screenshot(s.window.get(), "textfield_accessory_bar");

    // Editing ends: the bar goes back under its field, hidden.
    log.entries.clear();
    ASSERT_TRUE(field->resignFirstResponder());
    EXPECT_EQ(log.names(), kHide);
    EXPECT_FALSE(bar->isVisible());
    s.clock.advance(0.25);
}

// An input given its bar (or inputView) before it shows keeps the bar out of sight until the
// keyboard shows it: shown with its screen, the input must not show the bar inside itself, where
// it would cover the text and take the first tap.
TEST(TextView, ItsBarWaitsOutOfSightUntilTheKeyboardShowsIt)
{
    InputStage s;
    auto* page = new View(QRectF(QPointF(0, 0), s.window->bounds().size()));
    page->setHidden(true);
    s.window->addSubview(page);
    auto* text = new TextView(QRectF(20, 100, 280, 120));
    text->setPlaceholder(QStringLiteral("请输入您的意见或建议"));
    page->addSubview(text);
    auto* bar = new View(QRectF(0, 0, 320, 35));
    bar->setBackgroundColor(QColor(240, 240, 240));
    text->setInputAccessoryView(bar);
    auto* board = new View(QRectF(0, 0, 320, 180));
    auto* field = new TextField(QRectF(20, 240, 280, 36));
    field->setInputView(board);
    page->addSubview(field);

    page->setHidden(false);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(board->isVisible());
    kt::screenshot(s.window.get(), "textview_bar_out_of_sight");
    // The first tap, on the placeholder where the bar was drawn, begins editing.
    ASSERT_TRUE(kt::tapAt(text, QPointF(40, 15)));
    EXPECT_TRUE(text->isFirstResponder());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->convertRectToView(bar->bounds(), nullptr).bottom(), Keyboard::frame().top() + 35);

    // Back under its input once editing ends, it stays out of sight as its screen shows again.
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(board->isVisible());
    ASSERT_TRUE(Keyboard::endEditing(nullptr, true));
    page->setHidden(true);
    page->setHidden(false);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(board->isVisible());
}

TEST(TextField, LooksLikeThePlatformsFields)
{
    InputStage s;
    auto* rounded = s.field(QRectF(20, 40, 280, 36));
    rounded->setPlaceholder("请输入手机号");
    auto* line = s.field(QRectF(20, 90, 280, 36));
    line->setBorderStyle(TextField::BorderStyle::Line);
    line->setText("线框 Line");
    auto* secure = s.field(QRectF(20, 140, 280, 36));
    secure->setSecureTextEntry(true);
    secure->setText("secret");
    auto* plain = s.field(QRectF(20, 190, 280, 36));
    plain->setBorderStyle(TextField::BorderStyle::None);
    plain->setBackgroundColor(Qt::white);
    plain->setPlaceholder("灰色占位文字");
    plain->setPlaceholderColor(QColor(170, 120, 120));
    auto* icon = new View(QRectF(0, 0, 30, 20));
    icon->setBackgroundColor(QColor(242, 82, 61));
    plain->setLeftView(icon);
    plain->setLeftViewMode(TextField::ViewMode::Always);
    auto* centred = s.field(QRectF(20, 240, 280, 36));
    centred->setTextAlignment(Qt::AlignHCenter);
    centred->setTextColor(QColor(0, 122, 255));
    centred->setClearButtonMode(TextField::ViewMode::Always);
    centred->setText("居中 蓝色");
    s.window->layoutIfNeeded();
    EXPECT_EQ(plain->textRect().left(), 30);
    EXPECT_EQ(secure->editor()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(centred->clearButton()->isHidden());
    kt::screenshot(s.window.get(), "textfield_styles");
    EXPECT_EQ(Keyboard::firstResponder(), nullptr);  // showing a window focuses no input
}

namespace {

// The message bar's use of a text view: return sends and never becomes a line break.
class SendingDelegate : public TextViewDelegate {
public:
    std::vector<Change> asked;
    std::vector<QString> sent;
    int changes = 0;
    bool sends = true;
    bool shouldChangeTextInRange(TextView& view, TextRange range, const QString& text) override
    {
        asked.push_back({range, text});
        if (text != "\n")
            return true;
        if (sends) {
            sent.push_back(view.text());
            view.setText(QString());
        }
        return false;
    }
    void textViewDidChange(TextView&) override { ++changes; }
};

}  // namespace

TEST(TextView, TypingGrowsTheContentAndReturnIsTheDelegates)
{
    SendingDelegate delegate;
    InputStage s;
    KeyboardLog log;
    auto* view = new TextView(QRectF(10, 200, 235, 32));
    view->setFont(Font::system(15));
    view->setPlaceholder("输入新消息");
    view->setReturnKeyType(ReturnKeyType::Send);
    view->setEnablesReturnKeyAutomatically(true);
    view->setBorder(0.65, QColor(204, 204, 204));
    s.window->addSubview(view);
    view->setDelegate(&delegate);
    int notified = 0;
    QObject owner;
    NotificationCenter::defaultCenter().addObserver(&owner, TextView::TextDidChangeNotification,
                                                    [&](const Notification&) { ++notified; });

    const double empty = view->sizeThatFits(QSizeF(235, 1000)).height();
    EXPECT_EQ(empty, std::ceil(QFontMetricsF(Font::system(15)).height()) + 16);
    kt::tap(view);
    EXPECT_TRUE(view->isFirstResponder());
    EXPECT_EQ(log.names(), kShow);
    kt::screenshot(s.window.get(), "textview_placeholder");

    kt::typeText(view, "hello");
    EXPECT_EQ(view->text(), "hello");
    EXPECT_EQ(delegate.changes, 5);
    EXPECT_EQ(notified, 5);
    EXPECT_EQ(view->sizeThatFits(QSizeF(235, 1000)).height(), empty);

    // Long text wraps: the fitting height and the content size grow line by line.
    delegate.sends = false;
    kt::typeText(view, " and a much longer line that has to wrap onto more lines in the box");
    const double grown = view->sizeThatFits(QSizeF(235, 1000)).height();
    EXPECT_GT(grown, empty * 2);
    EXPECT_GE(view->contentSize().height(), grown - 1);

    // Return asks with "\n" where the caret is, and is refused: no line break.
    const QString before = view->text();
    QTest::keyClick(view->editor(), Qt::Key_Return);
    EXPECT_EQ(delegate.asked.back(), (Change{{before.size(), 0}, "\n"}));
    EXPECT_EQ(view->text(), before);
    EXPECT_EQ(view->editor()->toPlainText(), before);

    // A delegate that sends empties the view in its answer; the empty text stands.
    delegate.sends = true;
    QTest::keyClick(view->editor(), Qt::Key_Return);
    EXPECT_EQ(delegate.sent, (std::vector<QString>{before}));
    EXPECT_EQ(view->text(), "");
    EXPECT_EQ(view->editor()->toPlainText(), "");
    EXPECT_EQ(view->sizeThatFits(QSizeF(235, 1000)).height(), empty);

    // With nothing typed the return key does nothing at all.
    const size_t asked = delegate.asked.size();
    QTest::keyClick(view->editor(), Qt::Key_Return);
    EXPECT_EQ(delegate.asked.size(), asked);

    // Chinese arrives from the input method as committed text.
    QInputMethodEvent commit;
    commit.setCommitString("第二条消息");
    QCoreApplication::sendEvent(view->editor(), &commit);
    EXPECT_EQ(view->text(), "第二条消息");
    EXPECT_EQ(delegate.asked.back(), (Change{{0, 0}, "第二条消息"}));
    kt::screenshot(s.window.get(), "textview_typing");
    s.clock.advance(0.25);
    log.entries.clear();
    EXPECT_TRUE(view->resignFirstResponder());
    EXPECT_EQ(log.names(), kHide);
}

TEST(TextView, NotEditableTakesNoKeyboard)
{
    InputStage s;
    auto* view = new TextView(QRectF(10, 100, 300, 100));
    view->setText("只读的文字");
    view->setEditable(false);
    s.window->addSubview(view);
    kt::tap(view);
    EXPECT_FALSE(view->isFirstResponder());
    EXPECT_FALSE(Keyboard::isVisible());
    kt::typeText(view, "x");
    EXPECT_EQ(view->text(), "只读的文字");
}
