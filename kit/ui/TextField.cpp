/*
 * Wraps a QLineEdit as a one-line input with borders, side views and a clear button. A person's
 * edit arrives as textEdited and goes to takeEdit(); the overridden hooks put questions to the
 * delegate and send the control events. Text set by code goes through setText(), which blocks the
 * editor's signals while it writes. The editing state, the text and the view modes decide what
 * shows beside the text, and layoutSubviews() places those views before it takes the editor's
 * rectangle from textRect(). Actions may destroy the field, so methods that go on after sending
 * one hold a QPointer to it.
 */
#include "TextField.h"

#include "Font.h"
#include "TextMeasurer.h"
#include "Window.h"
#include "kit/foundation/NotificationCenter.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleHints>

namespace kit {

namespace {

// Secure text shows the phone's small round dots rather than the desktop style's large ones.
class DotsStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return 0x2022;
        // Without a delay each character is masked as soon as it is typed, and no timer is needed
        // to hide the last one.
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* dotsStyle()
{
    // One style serves all fields: QWidget::setStyle() takes no ownership, so a field that goes
    // away leaves it to the others.
    static QStyle* style = new DotsStyle();  // lives as long as the process
    return style;
}

// The editor keeps every key it is given: on a phone nothing beyond a text input hears the
// keyboard, and a key passed up to the field would come back to it.
class FieldEditor final : public QLineEdit {
public:
    explicit FieldEditor(QWidget* parent) : QLineEdit(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        QLineEdit::keyPressEvent(event);
        // QLineEdit ignores keys it has no use for, so the accept has to follow the base call to
        // overrule that.
        event->accept();
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        QLineEdit::keyReleaseEvent(event);
        event->accept();
    }
};

// Painted once, on first use, then shared. The 38 pixels at scale 2.0 come to 19, the glyph size
// layoutSubviews() reckons with; disc and cross are both centred on (19, 19).
Image clearGlyph()
{
    static const Image glyph = [] {
        QImage img(38, 38, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(178, 178, 184));
        p.drawEllipse(QRectF(3, 3, 32, 32));
        p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(13, 13), QPointF(25, 25));
        p.drawLine(QPointF(25, 13), QPointF(13, 25));
        // The painter must let go of the image before the image is handed on.
        p.end();
        return Image(img, 2.0);
    }();
    return glyph;
}

}  // namespace

TextField::TextField(const QRectF& frame)
    : Control(frame),
      EditableText({TextDidBeginEditingNotification, TextDidChangeNotification, TextDidEndEditingNotification}),
      editor_(new FieldEditor(this)), clearButton_(new Button())
{
    attachEditor(editor_);
    font_ = Font::system(17);
    // The caret holds still: nothing in a text input runs on Qt's own timers, only on the
    // process clock.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    editor_->setFrame(false);
    editor_->setStyle(dotsStyle());
    editor_->setAttribute(Qt::WA_MacShowFocusRect, false);
    editor_->installEventFilter(this);
    editor_->setContextMenuPolicy(Qt::NoContextMenu);
    setFocusProxy(editor_);
    clearButton_->setImage(clearGlyph());
    clearButton_->setHidden(true);
    clearButton_->addTarget([this](Control&) { clearTapped(); }, TouchUpInside);
    addSubview(clearButton_);
    // textEdited comes from a person's edits alone, not from QLineEdit::setText(), so text set by
    // code never reaches takeEdit() this way.
    connect(editor_, &QLineEdit::textEdited, this, [this](const QString& proposed) {
        if (!reverting_)
            takeEdit(proposed, editor_->cursorPosition());
    });
    connect(editor_, &QLineEdit::returnPressed, this, [this] { returnPressed(); });
    restyle();
}

TextField::~TextField()
{
    // Reset before goingAway(): should that wind up an editing session, the questions find no
    // delegate and answer yes, and the reports are skipped.
    delegate_.reset();  // going, it calls nothing
    goingAway();
}

void TextField::restyle()
{
    dressEditor();
    editor_->setPlaceholderText(placeholder_);
    editor_->setAlignment(alignment_ | Qt::AlignVCenter);
    editor_->setAutoFillBackground(false);
    setNeedsLayout();
}

void TextField::setText(const QString& text)
{
    textSet(text);
    // An equal text is left alone, since QLineEdit::setText() would move the caret to the end and
    // drop the selection and the undo history.
    if (editor_->text() != text) {
        const QSignalBlocker block(editor_);
        editor_->setText(text);
    }
    // A field that is not being edited shows its text from the start, as the platform's does: the
    // editor would scroll to its caret at the end, and a text a little too long loses its head.
    if (!editing_)
        editor_->home(false);
    setNeedsLayout();
    Keyboard::reload(this);
}

void TextField::setSecureTextEntry(bool secure)
{
    secure_ = secure;
    // Password mode masks only the display; text() still returns the real characters, so the
    // comparison in setText() holds.
    editor_->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::setBorderStyle(BorderStyle style)
{
    borderStyle_ = style;
    // The style sets the text's insets in textRect() as well as the border drawn, hence both a
    // layout and a repaint.
    setNeedsLayout();
    update();
}

void TextField::setClearButtonMode(ViewMode mode)
{
    clearButtonMode_ = mode;
    setNeedsLayout();
}

void TextField::setLeftView(View* view)
{
    // Setting the same view again must stop here, or the delete below would destroy the view being
    // set. A null view just removes the old one.
    if (leftView_ == view)
        return;
    delete leftView_;
    leftView_ = view;
    if (view)
        addSubview(view);
    setNeedsLayout();
}

void TextField::setLeftViewMode(ViewMode mode)
{
    leftViewMode_ = mode;
    setNeedsLayout();
}

void TextField::setRightView(View* view)
{
    if (rightView_ == view)
        return;
    // The field owns the old view. If it was destroyed elsewhere, the QPointer is null and the
    // delete does nothing.
    delete rightView_;
    rightView_ = view;
    if (view)
        addSubview(view);
    setNeedsLayout();
}

void TextField::setRightViewMode(ViewMode mode)
{
    rightViewMode_ = mode;
    setNeedsLayout();
}

bool TextField::showsFor(ViewMode mode) const
{
    switch (mode) {
    case ViewMode::Never: return false;
    case ViewMode::WhileEditing: return editing_;
    case ViewMode::UnlessEditing: return !editing_;
    case ViewMode::Always: return true;
    }
    return false;
}

bool TextField::shouldBeginEditing()
{
    const auto delegate = delegate_.lock();
    return !delegate || delegate->textFieldShouldBeginEditing(*this);
}

bool TextField::shouldEndEditing()
{
    const auto delegate = delegate_.lock();
    return !delegate || delegate->textFieldShouldEndEditing(*this);
}

// Without a delegate the edit is allowed. The clear button does not ask here; clearTapped() puts
// its own question, textFieldShouldClear.
bool TextField::shouldChangeText(TextRange range, const QString& replacement)
{
    const auto delegate = delegate_.lock();
    return !delegate || delegate->shouldChangeCharactersInRange(*this, range, replacement);
}

void TextField::editingWillBegin()
{
    // Clearing through setText() sends no EditingChanged and asks the delegate nothing.
    if (clearsOnBeginEditing && !text_.isEmpty())
        setText(QString());
    // Editing begins with the caret after the text; a tap that began it then puts the caret where it landed.
    editor_->end(false);
}

void TextField::editingBegan()
{
    QPointer<TextField> alive(this);
    // Views shown only while editing, or only when not, change now. The layout is requested before
    // the actions run, as one of them may destroy the field.
    setNeedsLayout();
    sendActionsForControlEvents(EditingDidBegin);
    if (!alive)
        return;
    if (const auto delegate = delegate_.lock())
        delegate->textFieldDidBeginEditing(*this);
}

void TextField::editorResigned()
{
    // Drops the selection and scrolls back to the start, the way setText() shows a field that is
    // not being edited.
    editor_->deselect();
    editor_->home(false);
}

void TextField::editingEnded()
{
    QPointer<TextField> alive(this);
    setNeedsLayout();
    sendActionsForControlEvents(EditingDidEnd);
    if (!alive)
        return;
    if (const auto delegate = delegate_.lock())
        delegate->textFieldDidEndEditing(*this);
}

void TextField::textChanged()
{
    setNeedsLayout();
    sendActionsForControlEvents(EditingChanged);
}

void TextField::revertEditor(TextRange range)
{
    reverting_ = true;
    {
        const QSignalBlocker block(editor_);
        editor_->setText(text_);
        // The caret goes to the end of the range that was to be replaced: with location 1 and
        // length 2 it lands at 3.
        editor_->setCursorPosition(static_cast<int>(range.location + range.length));
    }
    reverting_ = false;
}

void TextField::stateChanged()
{
    Control::stateChanged();
    if (!isEnabled() && editing_)
        endEditing(true);
}

// Return counts only while editing, and not on an empty text when enablesReturnKeyAutomatically()
// is set. The delegate can then refuse; otherwise EditingDidEndOnExit is sent. The method does not
// itself resign first responder.
void TextField::returnPressed()
{
    if (!editing_)
        return;
    if (enablesReturnKeyAutomatically() && text_.isEmpty())
        return;
    if (const auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldReturn(*this))
        return;
    sendActionsForControlEvents(EditingDidEndOnExit);
}

void TextField::clearTapped()
{
    // A tap on the button outside editing first has to begin it. That may already empty the text
    // (clearsOnBeginEditing), in which case nothing is reported below.
    if (!editing_ && !becomeFirstResponder())
        return;
    if (const auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldClear(*this))
        return;
    if (text_.isEmpty())
        return;
    QPointer<TextField> alive(this);
    setText(QString());
    // setText() is silent, so the action and the notification are sent by hand, the second only if
    // the action left the field alive.
    sendActionsForControlEvents(EditingChanged);
    if (alive)
        NotificationCenter::defaultCenter().post(TextDidChangeNotification, Value(), Value(), this);
}

void TextField::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap on the field's margins begins editing as well as one on its text.
    const bool wasTracking = isTracking();
    // The base class may run actions on release that destroy the field, so it is checked before
    // any member is used.
    QPointer<TextField> alive(this);
    Control::mouseReleaseEvent(event);
    if (alive && wasTracking && rect().contains(event->position().toPoint()) && !editing_)
        becomeFirstResponder();
}

bool TextField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != editor_)
        return Control::eventFilter(watched, event);
    return filterEditorEvent(event);
}

// An empty result from forwardKey() leaves the event to Control; a held value, even false, is
// returned as the answer.
bool TextField::event(QEvent* event)
{
    // Keys sent to the field itself (its focus proxy is the editor) go to the editor.
    if (const std::optional<bool> taken = forwardKey(event))
        return *taken;
    return Control::event(event);
}

// Relies on the frames and the clear button's hidden flag that layoutSubviews() sets. In a
// RoundedRect field 200 wide the text runs from 7 to 193; a left view 30 wide moves the start to
// 30, and a clear button at 171 moves the end there. The width never falls below 0.
QRectF TextField::textRect() const
{
    const QRectF b = bounds();
    double left = 0, right = b.width();
    switch (borderStyle_) {
    case BorderStyle::None: break;
    case BorderStyle::Line:
    case BorderStyle::Bezel:
        left = 4;
        right -= 4;
        break;
    case BorderStyle::RoundedRect:
        left = 7;
        right -= 7;
        break;
    }
    if (leftView_ && showsFor(leftViewMode_))
        left = std::max(left, leftView_->frame().right());
    if (rightView_ && showsFor(rightViewMode_))
        right = std::min(right, rightView_->frame().left());
    if (!clearButton_->isHidden())
        right = std::min(right, clearButton_->frame().left());
    return QRectF(left, 0, std::max(0.0, right - left), b.height());
}

void TextField::layoutSubviews()
{
    const QRectF b = bounds();
    double rightEdge = b.width();
    if (leftView_) {
        const bool shows = showsFor(leftViewMode_);
        leftView_->setHidden(!shows);
        if (shows) {
            const QSizeF s = leftView_->frame().size();
            leftView_->setFrame(QRectF(0, (b.height() - s.height()) / 2, s.width(), s.height()));
        }
    }
    if (rightView_) {
        const bool shows = showsFor(rightViewMode_);
        rightView_->setHidden(!shows);
        if (shows) {
            const QSizeF s = rightView_->frame().size();
            rightView_->setFrame(QRectF(b.width() - s.width(), (b.height() - s.height()) / 2, s.width(), s.height()));
            rightEdge = b.width() - s.width();
        }
    }
    const bool clearShows = showsFor(clearButtonMode_) && !text_.isEmpty() && isEnabled();
    clearButton_->setHidden(!clearShows);
    if (clearShows) {
        const double size = 19, hit = 29;
        // With a border this is 5 - (29 - 19) / 2 = 0, so the touch box ends at rightEdge either
        // way. In a field 200 by 30 without a right view its frame is (171, 0.5, 29, 29).
        const double inset = borderStyle_ == BorderStyle::None ? 0 : 5 - (hit - size) / 2;
        clearButton_->setFrame(QRectF(rightEdge - hit - std::max(0.0, inset), (b.height() - hit) / 2, hit, hit));
    }
    // Has to come last: textRect() reads the frames and the hidden flag set above.
    editor_->setGeometry(alignedRect(textRect()));
}

QSizeF TextField::sizeThatFits(const QSizeF& size) const
{
    const double h = TextMeasurer::lineHeight(font_) + (borderStyle_ == BorderStyle::RoundedRect ? 12 : 4);
    // A positive width is taken as given. Otherwise it is the text's width plus 14, so 50 gives 64
    // and an empty text 14; the placeholder, side views and clear button are not counted.
    return QSizeF(size.width() > 0 ? size.width() : TextMeasurer::width(text_, font_) + 14, h);
}

void TextField::drawRect(QPainter& painter, const QRectF& rect)
{
    switch (borderStyle_) {
    case BorderStyle::None: break;
    case BorderStyle::Line:
        painter.setPen(QPen(QColor(0, 0, 0), 1));
        painter.setBrush(Qt::NoBrush);
        // A pen 1 wide straddles its path, so the half-unit inset keeps the whole stroke inside
        // the bounds.
        painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    case BorderStyle::Bezel:
        painter.setPen(QPen(QColor(120, 120, 120), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(QPen(QColor(200, 200, 200), 1));
        painter.drawLine(QPointF(1.5, 1.5), QPointF(rect.width() - 1.5, 1.5));
        break;
    case BorderStyle::RoundedRect: {
        QPainterPath path;
        path.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        // Filled before the outline is stroked, so that the fill does not cover the inner half of
        // the border.
        painter.fillPath(path, isEnabled() ? QColor(255, 255, 255) : QColor(247, 247, 247));
        painter.setPen(QPen(QColor(204, 204, 204), 1));
        painter.drawPath(path);
        break;
    }
    }
}

}  // namespace kit
