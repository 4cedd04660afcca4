#include "Keyboard.h"

#include "Animation.h"

#include "Font.h"
#include "GestureRecognizer.h"
#include "ScrollView.h"
#include "Window.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Timer.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace kit {

namespace {

// The simulated keyboard: the phone's keys in the look the first responder asks for, or the host
// of its inputView. A tap on a key types into the first responder as the key would (letters,
// digits, punctuation, space, delete, return); it takes every other touch, as the real keyboard
// would. Text in other scripts comes through the desktop's input method, as from a phone's own.
class KeyboardPanel final : public View {
public:
    explicit KeyboardPanel(const QRectF& frame) : View(frame) { setBackgroundColor(QColor(209, 213, 219)); }

    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

private:
    int pressed_ = -1;  // the key under the press, in keys() order
};

struct KeyboardState {
    TextInput* responder = nullptr;
    QPointer<KeyboardPanel> panel;
    QPointer<View> hosted;  // the inputView shown in the panel
    QPointer<View> hostedOwner;  // where it goes back to
    QPointer<View> hostedBar;  // the inputAccessoryView shown on top of the panel
    QPointer<View> hostedBarOwner;
    bool visible = false;
    QRectF frame;
    bool handingOver = false;
    Ref<Timer> pendingDid;
    std::function<void()> postDid;
    // The letter keys' state: shift for the next letter, or the digits-and-punctuation page.
    bool shifted = false;
    bool symbols = false;
    // The scroll view the keyboard made room in below its content, and how much.
    QPointer<ScrollView> roomIn;
    double room = 0;
};

KeyboardState& keyboardState()
{
    static KeyboardState s;
    return s;
}

QString returnKeyTitle(ReturnKeyType type)
{
    switch (type) {
    case ReturnKeyType::Default: return QStringLiteral("换行");
    case ReturnKeyType::Go: return QStringLiteral("前往");
    case ReturnKeyType::Google:
    case ReturnKeyType::Yahoo:
    case ReturnKeyType::Search: return QStringLiteral("搜索");
    case ReturnKeyType::Join: return QStringLiteral("加入");
    case ReturnKeyType::Next: return QStringLiteral("下一项");
    case ReturnKeyType::Route: return QStringLiteral("路线");
    case ReturnKeyType::Send: return QStringLiteral("发送");
    case ReturnKeyType::Done: return QStringLiteral("完成");
    case ReturnKeyType::EmergencyCall: return QStringLiteral("紧急呼叫");
    }
    return QString();
}

bool isPad(KeyboardType type)
{
    return type == KeyboardType::NumberPad || type == KeyboardType::DecimalPad || type == KeyboardType::PhonePad;
}

// The keys of the keyboard the first responder asks for, laid out in `rect` (panel coordinates).
std::vector<KeyboardKey> layoutKeys(const QRectF& rect, TextInput* input)
{
    const KeyboardState& st = keyboardState();
    const KeyboardType type = input ? input->keyboardType() : KeyboardType::Default;
    std::vector<KeyboardKey> keys;
    if (isPad(type)) {
        const double rowH = rect.height() / 4, colW = rect.width() / 3;
        const QString extra = type == KeyboardType::DecimalPad ? QStringLiteral(".")
            : type == KeyboardType::PhonePad                   ? QStringLiteral("+")
                                                               : QString();
        for (int i = 0; i < 12; ++i) {
            const int row = i / 3, column = i % 3;
            const QRectF frame(rect.left() + column * colW, rect.top() + row * rowH, colW, rowH);
            if (i == 9) {
                if (!extra.isEmpty())
                    keys.push_back({frame, extra, KeyboardKey::Kind::Character, extra});
            } else if (i == 11) {
                keys.push_back({frame, QStringLiteral("⌫"), KeyboardKey::Kind::Backspace, {}});
            } else {
                const QString digit = QString::number(i == 10 ? 0 : i + 1);
                keys.push_back({frame, digit, KeyboardKey::Kind::Character, digit});
            }
        }
        return keys;
    }

    const double scale = rect.width() / 320.0;
    const double keyW = 26 * scale, gap = 6 * scale, keyH = 39, rowGap = 15, top = 12;
    const auto row = [&](const QStringList& labels, int r, double inset) {
        const double rowWidth = labels.size() * keyW + (labels.size() - 1) * gap;
        double x = rect.left() + (rect.width() - rowWidth) / 2 + inset;
        const double y = rect.top() + top + r * (keyH + rowGap);
        for (const QString& label : labels) {
            const bool letter = label.size() == 1 && label[0].isLetter();
            const QString text = letter && !st.shifted ? label.toLower() : label;
            keys.push_back({QRectF(x, y, keyW, keyH), text, KeyboardKey::Kind::Character, text});
            x += keyW + gap;
        }
    };
    if (st.symbols) {
        row(QString::fromUtf8("1 2 3 4 5 6 7 8 9 0").split(u' '), 0, 0);
        row(QString::fromUtf8("- / : ; ( ) ¥ @ \" &").split(u' '), 1, 0);
        row(QString::fromUtf8(". , ? ! ' #").split(u' '), 2, 0);
    } else {
        row(QString::fromUtf8("Q W E R T Y U I O P").split(u' '), 0, 0);
        row(QString::fromUtf8("A S D F G H J K L").split(u' '), 1, 0);
        row(QString::fromUtf8("Z X C V B N M").split(u' '), 2, 0);
    }
    const double y3 = rect.top() + top + 2 * (keyH + rowGap);
    if (!st.symbols)
        keys.push_back(
            {QRectF(rect.left() + 3 * scale, y3, 36 * scale, keyH), QStringLiteral("⇧"), KeyboardKey::Kind::Shift, {}});
    keys.push_back({QRectF(rect.right() - 39 * scale, y3, 36 * scale, keyH),
                    QStringLiteral("⌫"),
                    KeyboardKey::Kind::Backspace,
                    {}});

    const double y4 = rect.top() + top + 3 * (keyH + rowGap);
    const double returnW = 74 * scale;
    keys.push_back({QRectF(rect.left() + 3 * scale, y4, 44 * scale, keyH),
                    st.symbols ? QStringLiteral("ABC") : QStringLiteral("123"),
                    KeyboardKey::Kind::Symbols,
                    {}});
    const double spaceLeft = rect.left() + 53 * scale;
    keys.push_back({QRectF(spaceLeft, y4, rect.right() - 3 * scale - returnW - 6 * scale - spaceLeft, keyH),
                    QStringLiteral("空格"), KeyboardKey::Kind::Character, QStringLiteral(" ")});
    const ReturnKeyType returnType = input ? input->returnKeyType() : ReturnKeyType::Default;
    keys.push_back({QRectF(rect.right() - 3 * scale - returnW, y4, returnW, keyH),
                    returnKeyTitle(returnType),
                    KeyboardKey::Kind::Return,
                    {}});
    return keys;
}

void drawKey(QPainter& painter, const QRectF& key, const QString& label, const QColor& fill, const QColor& text,
             double fontSize)
{
    QPainterPath path;
    path.addRoundedRect(key, 5, 5);
    painter.fillPath(path.translated(0, 1), QColor(136, 138, 142));
    painter.fillPath(path, fill);
    if (label.isEmpty())
        return;
    painter.setPen(text);
    painter.setFont(Font::system(fontSize));
    painter.drawText(key, Qt::AlignCenter, label);
}

// Where the keys are in the panel: under the input's bar, if it has one.
QRectF keysRect(const View* panel)
{
    const View* bar = keyboardState().hostedBar;
    const double top = bar ? bar->frame().height() : 0;
    return panel->bounds().adjusted(0, top, 0, 0);
}

void KeyboardPanel::drawRect(QPainter& painter, const QRectF& rect)
{
    if (keyboardState().hosted)
        return;  // the inputView draws itself
    painter.setRenderHint(QPainter::Antialiasing);
    TextInput* input = keyboardState().responder;
    Q_UNUSED(rect);  // the keys are laid out in the whole panel, whatever part is redrawn
    const std::vector<KeyboardKey> keys = layoutKeys(keysRect(this), input);
    if (input && isPad(input->keyboardType())) {
        painter.setFont(Font::system(24));
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const KeyboardKey& key = keys[i];
            const bool side = key.kind != KeyboardKey::Kind::Character || key.text == u"." || key.text == u"+";
            const bool down = static_cast<int>(i) == pressed_;
            painter.fillRect(key.frame,
                             down       ? QColor(188, 192, 198)
                                 : side ? QColor(209, 213, 219)
                                        : QColor(252, 252, 254));
            painter.setPen(QColor(0, 0, 0));
            painter.drawText(key.frame, Qt::AlignCenter, key.label);
        }
        const QRectF all = keysRect(this);
        const double rowH = all.height() / 4, colW = all.width() / 3;
        painter.setPen(QPen(QColor(160, 164, 170), 0.5));
        for (int r = 0; r < 4; ++r)
            painter.drawLine(QPointF(all.left(), all.top() + r * rowH), QPointF(all.right(), all.top() + r * rowH));
        for (int c = 1; c < 3; ++c)
            painter.drawLine(QPointF(all.left() + c * colW, all.top()), QPointF(all.left() + c * colW, all.bottom()));
        return;
    }
    const QColor white(255, 255, 255), dark(172, 179, 188), ink(0, 0, 0), pressedFill(188, 192, 198);
    const bool live = !input || !input->enablesReturnKeyAutomatically() || input->hasText();
    const ReturnKeyType returnType = input ? input->returnKeyType() : ReturnKeyType::Default;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const KeyboardKey& key = keys[i];
        const bool down = static_cast<int>(i) == pressed_;
        switch (key.kind) {
        case KeyboardKey::Kind::Character:
            drawKey(painter, key.frame, key.label, down ? pressedFill : white, ink, key.text == u" " ? 15 : 20);
            break;
        case KeyboardKey::Kind::Shift:
            drawKey(painter, key.frame, key.label, keyboardState().shifted ? white : dark, ink, 18);
            break;
        case KeyboardKey::Kind::Backspace: drawKey(painter, key.frame, key.label, down ? white : dark, ink, 18); break;
        case KeyboardKey::Kind::Symbols: drawKey(painter, key.frame, key.label, dark, ink, 15); break;
        case KeyboardKey::Kind::Return: {
            const bool blue = returnType != ReturnKeyType::Default && live;
            drawKey(painter, key.frame, key.label, blue ? QColor(0, 122, 255) : dark,
                    blue ? white : (live ? ink : QColor(120, 120, 120)), 15);
            break;
        }
        }
    }
}

int keyAt(const std::vector<KeyboardKey>& keys, const QPointF& point)
{
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].frame.contains(point))
            return static_cast<int>(i);
    }
    return -1;
}

void KeyboardPanel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (keyboardState().hosted || event->button() != Qt::LeftButton)
        return;
    pressed_ = keyAt(layoutKeys(keysRect(this), keyboardState().responder), event->position());
    update();
}

void KeyboardPanel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const int pressed = std::exchange(pressed_, -1);
    update();
    if (keyboardState().hosted || event->button() != Qt::LeftButton || pressed < 0)
        return;
    const std::vector<KeyboardKey> keys = layoutKeys(keysRect(this), keyboardState().responder);
    // A key types when the finger lifts on the key it went down on.
    if (keyAt(keys, event->position()) == pressed)
        Keyboard::pressKey(keys[static_cast<std::size_t>(pressed)]);
}

QSizeF screenOf(TextInput* input)
{
    View* v = input ? input->inputAsView() : nullptr;
    Window* w = v ? v->window() : nullptr;
    return w ? w->bounds().size() : Window::screenSize();
}

double barHeightFor(TextInput* input)
{
    View* bar = input ? input->inputAccessoryView() : nullptr;
    return bar ? std::max(0.0, bar->frame().height()) : 0.0;
}

double heightFor(TextInput* input)
{
    View* custom = input ? input->inputView() : nullptr;
    const double keys = custom && custom->frame().height() > 0 ? custom->frame().height() : Keyboard::kHeight;
    return keys + barHeightFor(input);
}

Value userInfo(const QRectF& begin, const QRectF& end)
{
    return Value::dictionary({{Keyboard::FrameBeginUserInfoKey, Keyboard::valueWithRect(begin)},
                              {Keyboard::FrameEndUserInfoKey, Keyboard::valueWithRect(end)},
                              {Keyboard::AnimationDurationUserInfoKey, Keyboard::kAnimationDuration},
                              {Keyboard::AnimationCurveUserInfoKey, Keyboard::kAnimationCurve}});
}

// A "did" notification still waiting for its slide to end is posted before anything new happens,
// so observers always see will/did in pairs and in order.
void flushPendingDid()
{
    KeyboardState& s = keyboardState();
    if (s.pendingDid)
        s.pendingDid->invalidate();
    s.pendingDid.reset();
    if (auto post = std::move(s.postDid)) {
        s.postDid = nullptr;
        post();
    }
}

void scheduleDid(std::function<void()> post)
{
    KeyboardState& s = keyboardState();
    s.postDid = std::move(post);
    s.pendingDid = Timer::scheduled(motionSeconds(Keyboard::kAnimationDuration), false, [](Timer&) {
        KeyboardState& st = keyboardState();
        st.pendingDid.reset();
        if (auto p = std::move(st.postDid)) {
            st.postDid = nullptr;
            p();
        }
    });
}

// An input's inputView or bar waits under the input while the keyboard does not show it, hidden
// for good: showing the input (its screen pushed, say) must not show it inside the input.
void park(View* view, View* input)
{
    view->setParent(input);
    view->QWidget::hide();
}

// A view shown in the panel goes back, hidden, under its input (or away with it).
void returnToOwner(QPointer<View>& hosted, QPointer<View>& owner)
{
    if (hosted) {
        if (owner)
            park(hosted, owner);
        else
            hosted->deleteLater();
    }
    hosted = nullptr;
    owner = nullptr;
}

void returnHostedView()
{
    KeyboardState& s = keyboardState();
    returnToOwner(s.hosted, s.hostedOwner);
    returnToOwner(s.hostedBar, s.hostedBarOwner);
}

// Places the panel (and the inputView in it) at `frame` in the input's window.
void placePanel(TextInput* input, const QRectF& frame)
{
    KeyboardState& s = keyboardState();
    View* inputView = input->inputAsView();
    Window* window = inputView ? inputView->window() : nullptr;
    if (!window)
        return;
    if (!s.panel || s.panel->window() != window) {
        delete s.panel;
        s.panel = new KeyboardPanel(frame);
        window->addSubview(s.panel);
    }
    s.panel->setFrame(frame);
    s.panel->setHidden(false);
    s.panel->raise();
    View* custom = input->inputView();
    View* bar = input->inputAccessoryView();
    if (s.hosted != custom || s.hostedBar != bar)
        returnHostedView();
    const double barHeight = barHeightFor(input);
    if (bar) {
        s.hostedBar = bar;
        s.hostedBarOwner = inputView;
        bar->setFrame(QRectF(0, 0, frame.width(), barHeight));
        s.panel->addSubview(bar);
    }
    if (custom) {
        s.hosted = custom;
        s.hostedOwner = inputView;
        custom->setFrame(QRectF(0, barHeight, frame.width(), frame.height() - barHeight));
        s.panel->addSubview(custom);
    }
    s.panel->update();
}

void hidePanel()
{
    KeyboardState& s = keyboardState();
    returnHostedView();
    if (s.panel)
        s.panel->setHidden(true);
}

// Takes back the room the keyboard made under a scroll view's content.
void giveBackRoom()
{
    KeyboardState& s = keyboardState();
    if (ScrollView* scroll = s.roomIn) {
        EdgeInsets inset = scroll->contentInset();
        inset.bottom -= s.room;
        scroll->setContentInset(inset);
        const QPointF low = scroll->minimumContentOffset();
        const QPointF high = scroll->maximumContentOffset();
        const QPointF at = scroll->contentOffset();
        scroll->setContentOffset(QPointF(std::clamp(at.x(), low.x(), std::max(low.x(), high.x())),
                                         std::clamp(at.y(), low.y(), std::max(low.y(), high.y()))));
    }
    s.roomIn = nullptr;
    s.room = 0;
}

// What a phone does for every form: the focused input scrolls into view above the keyboard in
// the nearest scroll view around it (with the form's main button, where the scroll view names
// one: both where they fit, else as much of a button under the input as the room leaves), which gets room below its
// content for the part the keyboard covers while it shows. An input outside any scroll view is left where it is.
void revealAboveKeyboard(TextInput* input, const QRectF& keyboard)
{
    KeyboardState& s = keyboardState();
    View* field = input ? input->inputAsView() : nullptr;
    Window* window = field ? field->window() : nullptr;
    ScrollView* scroll = nullptr;
    for (QWidget* w = field ? field->parentWidget() : nullptr; w && !scroll; w = w->parentWidget())
        scroll = qobject_cast<ScrollView*>(w);
    if (scroll != s.roomIn)
        giveBackRoom();
    if (!window || !scroll)
        return;
    const QPointF scrollAt = scroll->mapTo(window, QPointF(0, 0));
    const double covered = std::clamp(scrollAt.y() + scroll->height() - keyboard.top(), 0.0, keyboard.height());
    EdgeInsets inset = scroll->contentInset();
    inset.bottom += covered - s.room;
    scroll->setContentInset(inset);
    s.roomIn = scroll;
    s.room = covered;
    constexpr double kClearance = Keyboard::kRevealClearance;
    const auto inContent = [scroll](const View* view) {
        const QRectF r(view->mapTo(scroll, QPointF(0, 0)) + scroll->contentOffset(), view->size());
        return r.adjusted(0, -kClearance, 0, kClearance);
    };
    QRectF shown = inContent(field);
    // The form's main button shows with the input when both fit above the keyboard. A button
    // under an input too far from it comes up as far as the input stays in sight, the input at the
    // top without its clearance (scrolling to a rectangle taller than the view shows its top).
    const View* button = scroll->formMainButton;
    if (button && scroll->isAncestorOf(button) && button->isVisibleTo(scroll)) {
        const QRectF both = shown.united(inContent(button));
        if (both.height() <= scroll->height() - inset.top - inset.bottom)
            shown = both;
        else if (both.top() == shown.top())
            shown = both.adjusted(0, kClearance, 0, 0);
    }
    scroll->scrollRectToVisible(shown, false);
}

void show(TextInput* input)
{
    KeyboardState& s = keyboardState();
    flushPendingDid();
    const QSizeF screen = screenOf(input);
    const double h = heightFor(input);
    const QRectF end(0, screen.height() - h, screen.width(), h);
    const QRectF begin = s.visible ? s.frame : QRectF(0, screen.height(), screen.width(), h);
    s.visible = true;
    s.frame = end;
    placePanel(input, end);
    const Value info = userInfo(begin, end);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.post(Keyboard::WillChangeFrameNotification, Value(), info);
    center.post(Keyboard::WillShowNotification, Value(), info);
    revealAboveKeyboard(input, end);
    scheduleDid([info] {
        NotificationCenter& c = NotificationCenter::defaultCenter();
        c.post(Keyboard::DidChangeFrameNotification, Value(), info);
        c.post(Keyboard::DidShowNotification, Value(), info);
    });
}

void hide()
{
    KeyboardState& s = keyboardState();
    flushPendingDid();
    if (!s.visible)
        return;
    const QRectF begin = s.frame;
    const QRectF end(begin.left(), begin.bottom(), begin.width(), begin.height());
    s.visible = false;
    s.frame = QRectF();
    hidePanel();
    giveBackRoom();
    const Value info = userInfo(begin, end);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.post(Keyboard::WillChangeFrameNotification, Value(), info);
    center.post(Keyboard::WillHideNotification, Value(), info);
    scheduleDid([info] {
        NotificationCenter& c = NotificationCenter::defaultCenter();
        c.post(Keyboard::DidChangeFrameNotification, Value(), info);
        c.post(Keyboard::DidHideNotification, Value(), info);
    });
}

}  // namespace

// --- TextInput

TextInput::~TextInput() = default;

void TextInput::setKeyboardType(KeyboardType type)
{
    keyboardType_ = type;
    keyboardTypeChanged();
    if (isFirstResponder() && keyboardState().panel)
        keyboardState().panel->update();
}

void TextInput::setReturnKeyType(ReturnKeyType type)
{
    returnKeyType_ = type;
    if (isFirstResponder() && keyboardState().panel)
        keyboardState().panel->update();
}

void TextInput::setEnablesReturnKeyAutomatically(bool on)
{
    enablesReturnKeyAutomatically_ = on;
    if (isFirstResponder() && keyboardState().panel)
        keyboardState().panel->update();
}

void TextInput::setInputView(View* view)
{
    if (inputView_ == view)
        return;
    View* old = inputView_;
    const bool shown = old && keyboardState().hosted == old;
    if (shown) {
        keyboardState().hosted = nullptr;
        keyboardState().hostedOwner = nullptr;
    }
    delete old;
    inputView_ = view;
    if (view)
        park(view, inputAsView());
    if (isFirstResponder())
        reloadInputViews();
}

void TextInput::setInputAccessoryView(View* view)
{
    if (inputAccessoryView_ == view)
        return;
    View* old = inputAccessoryView_;
    if (old && keyboardState().hostedBar == old) {
        keyboardState().hostedBar = nullptr;
        keyboardState().hostedBarOwner = nullptr;
    }
    delete old;
    inputAccessoryView_ = view;
    if (view)
        park(view, inputAsView());
    if (isFirstResponder())
        reloadInputViews();
}

void TextInput::reloadInputViews()
{
    if (isFirstResponder())
        Keyboard::reload(this);
}

bool TextInput::keyboardAccepts(const QString& replacement) const
{
    QString allowed;
    switch (keyboardType_) {
    case KeyboardType::NumberPad: allowed = QString(); break;
    case KeyboardType::DecimalPad: allowed = QStringLiteral("."); break;
    case KeyboardType::PhonePad: allowed = QStringLiteral("+*#,;"); break;
    default: return true;
    }
    for (QChar c : replacement) {
        if (!(c >= u'0' && c <= u'9') && !allowed.contains(c))
            return false;
    }
    return true;
}

TextRange TextInput::changedRange(const QString& before, const QString& after, qsizetype caretAfter,
                                  QString* replacement)
{
    // Typing "a" into "aa" is ambiguous from the texts alone; the caret after the edit sits at
    // the end of what was put in, which settles it.
    const qsizetype caret = std::clamp<qsizetype>(caretAfter, 0, after.size());
    qsizetype suffix = 0;
    const qsizetype maxSuffix = std::min(before.size(), after.size() - caret);
    while (suffix < maxSuffix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    qsizetype prefix = 0;
    const qsizetype maxPrefix = std::min(before.size(), after.size()) - suffix;
    while (prefix < maxPrefix && before[prefix] == after[prefix])
        ++prefix;
    if (replacement)
        *replacement = after.mid(prefix, after.size() - suffix - prefix);
    return TextRange{prefix, before.size() - suffix - prefix};
}

// --- Keyboard

bool Keyboard::isVisible()
{
    return keyboardState().visible;
}

QRectF Keyboard::frame()
{
    return keyboardState().frame;
}

TextInput* Keyboard::firstResponder()
{
    return keyboardState().responder;
}

View* Keyboard::panel()
{
    return keyboardState().visible ? keyboardState().panel.data() : nullptr;
}

std::vector<KeyboardKey> Keyboard::keys()
{
    const KeyboardState& s = keyboardState();
    if (!s.visible || !s.panel || s.hosted)
        return {};
    return layoutKeys(keysRect(s.panel), s.responder);
}

std::optional<KeyboardKey> Keyboard::key(const QString& label)
{
    for (const KeyboardKey& k : keys()) {
        if (k.label == label)
            return k;
    }
    return std::nullopt;
}

void Keyboard::pressKey(const KeyboardKey& key)
{
    KeyboardState& s = keyboardState();
    TextInput* input = s.responder;
    View* target = input ? input->inputAsView() : nullptr;
    if (!target)
        return;
    const auto redraw = [&s] {
        if (s.panel)
            s.panel->update();
    };
    int code = Qt::Key_unknown;
    QString text;
    switch (key.kind) {
    case KeyboardKey::Kind::Shift:
        s.shifted = !s.shifted;
        redraw();
        return;
    case KeyboardKey::Kind::Symbols:
        s.symbols = !s.symbols;
        s.shifted = false;
        redraw();
        return;
    case KeyboardKey::Kind::Backspace: code = Qt::Key_Backspace; break;
    case KeyboardKey::Kind::Return:
        code = Qt::Key_Return;
        text = QStringLiteral("\r");
        break;
    case KeyboardKey::Kind::Character:
        if (key.text.isEmpty())
            return;
        text = key.text;
        code = key.text.size() == 1 ? static_cast<int>(key.text[0].toUpper().unicode()) : Qt::Key_unknown;
        if (s.shifted && key.text[0].isLetter()) {
            s.shifted = false;  // one capital, as on the phone
            redraw();
        }
        break;
    }
    // The input hears the key as it hears the desktop's: the same delegate questions and events.
    // It may go away on the press (a return that closes its screen): the release is then not sent.
    const QPointer<View> alive(target);
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    if (!alive)
        return;
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

Value Keyboard::valueWithRect(const QRectF& rect)
{
    return Value::dictionary({{"x", rect.x()}, {"y", rect.y()}, {"width", rect.width()}, {"height", rect.height()}});
}

QRectF Keyboard::rectFromValue(const Value& value)
{
    return QRectF(value["x"].doubleValue(), value["y"].doubleValue(), value["width"].doubleValue(),
                  value["height"].doubleValue());
}

bool Keyboard::endEditing(View* view, bool force)
{
    TextInput* input = keyboardState().responder;
    if (!input)
        return true;
    View* v = input->inputAsView();
    if (view && (!v || !v->isDescendantOfView(view)))
        return true;
    return input->endEditing(force);
}

void Keyboard::endEditingOnTap(View* view)
{
    if (!view)
        return;
    QPointer<View> target(view);
    view->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([target](GestureRecognizer&) {
        if (target)
            endEditing(target, true);
    }));
}

bool Keyboard::becoming(TextInput* input)
{
    KeyboardState& s = keyboardState();
    if (!s.responder || s.responder == input)
        return true;
    // The keyboard stays up while it passes from one input to the next.
    s.handingOver = true;
    const bool resigned = s.responder->endEditing(false);
    s.handingOver = false;
    return resigned;
}

void Keyboard::became(TextInput* input)
{
    KeyboardState& s = keyboardState();
    // Each input starts on lower-case letters.
    s.shifted = false;
    s.symbols = false;
    s.responder = input;
    show(input);
}

void Keyboard::resigned(TextInput* input)
{
    KeyboardState& s = keyboardState();
    if (s.responder != input)
        return;
    s.responder = nullptr;
    if (s.handingOver) {
        returnHostedView();
        return;
    }
    hide();
}

void Keyboard::reload(TextInput* input)
{
    KeyboardState& s = keyboardState();
    if (s.responder != input || !s.visible)
        return;
    const double h = heightFor(input);
    if (h == s.frame.height() && s.hosted == input->inputView() && s.hostedBar == input->inputAccessoryView()) {
        if (s.panel)
            s.panel->update();
        return;
    }
    show(input);
}

void Keyboard::scrollViewGoing(const ScrollView* scroll)
{
    KeyboardState& s = keyboardState();
    if (s.roomIn == scroll) {
        s.roomIn = nullptr;
        s.room = 0;
    }
}

void Keyboard::destroyed(TextInput* input)
{
    KeyboardState& s = keyboardState();
    if (s.hostedOwner && s.hostedOwner == input->inputAsView()) {
        // The input is going: so is its inputView.
        delete s.hosted;
        s.hosted = nullptr;
        s.hostedOwner = nullptr;
    }
    if (s.hostedBarOwner && s.hostedBarOwner == input->inputAsView()) {
        delete s.hostedBar;
        s.hostedBar = nullptr;
        s.hostedBarOwner = nullptr;
    }
    if (s.responder != input)
        return;
    s.responder = nullptr;
    hide();
}

}  // namespace kit
