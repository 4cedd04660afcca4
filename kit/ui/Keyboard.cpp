#include "Keyboard.h"

#include "Font.h"
#include "Window.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Timer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kit {

namespace {

// The simulated keyboard: a drawing of the phone's keys in the look the first responder asks for,
// or the host of its inputView. It swallows touches, as the real keyboard would.
class KeyboardPanel final : public View {
public:
    explicit KeyboardPanel(const QRectF& frame) : View(frame) { setBackgroundColor(QColor(209, 213, 219)); }

    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

private:
    void drawLetters(QPainter& painter, const QRectF& rect, TextInput* input);
    void drawNumbers(QPainter& painter, const QRectF& rect, KeyboardType type);
};

struct KeyboardState {
    TextInput* responder = nullptr;
    QPointer<KeyboardPanel> panel;
    QPointer<View> hosted;       // the inputView shown in the panel
    QPointer<View> hostedOwner;  // where it goes back to
    bool visible = false;
    QRectF frame;
    bool handingOver = false;
    Ref<Timer> pendingDid;
    std::function<void()> postDid;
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

void KeyboardPanel::drawRect(QPainter& painter, const QRectF& rect)
{
    if (keyboardState().hosted)
        return;  // the inputView draws itself
    painter.setRenderHint(QPainter::Antialiasing);
    TextInput* input = keyboardState().responder;
    const KeyboardType type = input ? input->keyboardType() : KeyboardType::Default;
    if (type == KeyboardType::NumberPad || type == KeyboardType::DecimalPad || type == KeyboardType::PhonePad)
        drawNumbers(painter, rect, type);
    else
        drawLetters(painter, rect, input);
}

void KeyboardPanel::drawLetters(QPainter& painter, const QRectF& rect, TextInput* input)
{
    const QColor white(255, 255, 255), dark(172, 179, 188), ink(0, 0, 0);
    const double scale = rect.width() / 320.0;
    const double keyW = 26 * scale, gap = 6 * scale, keyH = 39, rowGap = 15, top = 12;
    const QStringList rows = {QStringLiteral("QWERTYUIOP"), QStringLiteral("ASDFGHJKL"), QStringLiteral("ZXCVBNM")};
    for (int r = 0; r < 3; ++r) {
        const QString& row = rows[r];
        const double rowWidth = row.size() * keyW + (row.size() - 1) * gap;
        double x = rect.left() + (rect.width() - rowWidth) / 2;
        const double y = rect.top() + top + r * (keyH + rowGap);
        for (QChar c : row) {
            drawKey(painter, QRectF(x, y, keyW, keyH), QString(c), white, ink, 20);
            x += keyW + gap;
        }
    }
    const double y3 = rect.top() + top + 2 * (keyH + rowGap);
    drawKey(painter, QRectF(rect.left() + 3 * scale, y3, 36 * scale, keyH), QStringLiteral("⇧"), dark, ink, 18);
    drawKey(painter, QRectF(rect.right() - 39 * scale, y3, 36 * scale, keyH), QStringLiteral("⌫"), dark, ink, 18);

    const double y4 = rect.top() + top + 3 * (keyH + rowGap);
    const double returnW = 74 * scale;
    drawKey(painter, QRectF(rect.left() + 3 * scale, y4, 36 * scale, keyH), QStringLiteral("123"), dark, ink, 15);
    drawKey(painter, QRectF(rect.left() + 45 * scale, y4, 36 * scale, keyH), QStringLiteral("中"), dark, ink, 15);
    const QRectF space(rect.left() + 87 * scale, y4, rect.width() - 87 * scale - returnW - 9 * scale, keyH);
    drawKey(painter, space, QStringLiteral("空格"), white, ink, 15);
    const ReturnKeyType returnType = input ? input->returnKeyType() : ReturnKeyType::Default;
    const bool live = !input || !input->enablesReturnKeyAutomatically() || input->hasText();
    const bool blue = returnType != ReturnKeyType::Default && live;
    drawKey(painter, QRectF(rect.right() - 3 * scale - returnW, y4, returnW, keyH), returnKeyTitle(returnType),
            blue ? QColor(0, 122, 255) : dark, blue ? white : (live ? ink : QColor(120, 120, 120)), 15);
}

void KeyboardPanel::drawNumbers(QPainter& painter, const QRectF& rect, KeyboardType type)
{
    const double rowH = rect.height() / 4, colW = rect.width() / 3;
    const QString extra = type == KeyboardType::DecimalPad ? QStringLiteral(".")
                          : type == KeyboardType::PhonePad ? QStringLiteral("+*#")
                                                           : QString();
    const QStringList labels = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                                QStringLiteral("9"), extra, QStringLiteral("0"), QStringLiteral("⌫")};
    painter.setFont(Font::system(24));
    for (int i = 0; i < 12; ++i) {
        const QRectF key(rect.left() + (i % 3) * colW, rect.top() + (i / 3) * rowH, colW, rowH);
        const bool side = i == 9 || i == 11;
        painter.fillRect(key, side ? QColor(209, 213, 219) : QColor(252, 252, 254));
        painter.setPen(QColor(0, 0, 0));
        painter.drawText(key, Qt::AlignCenter, labels[i]);
    }
    painter.setPen(QPen(QColor(160, 164, 170), 0.5));
    for (int r = 0; r < 4; ++r)
        painter.drawLine(QPointF(rect.left(), rect.top() + r * rowH), QPointF(rect.right(), rect.top() + r * rowH));
    for (int c = 1; c < 3; ++c)
        painter.drawLine(QPointF(rect.left() + c * colW, rect.top()), QPointF(rect.left() + c * colW, rect.bottom()));
}

QSizeF screenOf(TextInput* input)
{
    View* v = input ? input->inputAsView() : nullptr;
    Window* w = v ? v->window() : nullptr;
    return w ? w->bounds().size() : Window::screenSize();
}

double heightFor(TextInput* input)
{
    View* custom = input ? input->inputView() : nullptr;
    if (custom && custom->frame().height() > 0)
        return custom->frame().height();
    return Keyboard::kHeight;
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
    s.pendingDid = Timer::scheduled(Keyboard::kAnimationDuration, false, [](Timer&) {
        KeyboardState& st = keyboardState();
        st.pendingDid.reset();
        if (auto p = std::move(st.postDid)) {
            st.postDid = nullptr;
            p();
        }
    });
}

void returnHostedView()
{
    KeyboardState& s = keyboardState();
    if (s.hosted) {
        View* hosted = s.hosted;
        if (s.hostedOwner)
            hosted->setParent(s.hostedOwner);  // hidden again, under its input
        else
            hosted->deleteLater();
    }
    s.hosted = nullptr;
    s.hostedOwner = nullptr;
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
    if (s.hosted != custom)
        returnHostedView();
    if (custom) {
        s.hosted = custom;
        s.hostedOwner = inputView;
        custom->setFrame(QRectF(0, 0, frame.width(), frame.height()));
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
    if (view) {
        view->setParent(inputAsView());  // kept hidden under the input until the keyboard shows
    }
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

Value Keyboard::valueWithRect(const QRectF& rect)
{
    return Value::dictionary(
        {{"x", rect.x()}, {"y", rect.y()}, {"width", rect.width()}, {"height", rect.height()}});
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
    keyboardState().responder = input;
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
    if (h == s.frame.height() && s.hosted == input->inputView()) {
        if (s.panel)
            s.panel->update();
        return;
    }
    show(input);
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
    if (s.responder != input)
        return;
    s.responder = nullptr;
    hide();
}

}  // namespace kit
