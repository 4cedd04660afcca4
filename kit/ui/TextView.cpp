#include "TextView.h"

#include "Font.h"
#include "kit/foundation/NotificationCenter.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>

#include <cmath>

namespace kit {

namespace {

void formatDocument(QTextDocument& doc, const QFont& font, Qt::Alignment alignment, const EdgeInsets& inset)
{
    doc.setDefaultFont(font);
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(alignment);
    doc.setDefaultTextOption(option);
    doc.setDocumentMargin(0);
    QTextFrameFormat frame = doc.rootFrame()->frameFormat();
    frame.setTopMargin(inset.top);
    frame.setBottomMargin(inset.bottom);
    frame.setLeftMargin(inset.left + TextView::kLineFragmentPadding);
    frame.setRightMargin(inset.right + TextView::kLineFragmentPadding);
    doc.rootFrame()->setFrameFormat(frame);
}

}  // namespace

// The editor inside: it puts every edit a person makes to the text view before it is kept, and
// draws the placeholder inside the text's insets.
class TextViewEditor final : public QTextEdit {
public:
    explicit TextViewEditor(TextView* owner) : QTextEdit(owner), owner_(owner) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (isReturn && owner_->enablesReturnKeyAutomatically() && owner_->text_.isEmpty()) {
            event->accept();
            return;
        }
        QPointer<TextView> alive(owner_);
        if (isReturn && event->modifiers() != Qt::NoModifier) {
            // Every return key makes a plain line feed, as a phone has only the one.
            QKeyEvent plain(event->type(), event->key(), Qt::NoModifier, QStringLiteral("\n"));
            QTextEdit::keyPressEvent(&plain);
        } else {
            QTextEdit::keyPressEvent(event);
        }
        // Nothing beyond a text input hears the keyboard, and a key passed up to the view would
        // come back to it.
        event->accept();
        if (alive)
            owner_->edited();
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        QTextEdit::keyReleaseEvent(event);
        event->accept();
    }
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        QPointer<TextView> alive(owner_);
        QTextEdit::inputMethodEvent(event);
        if (alive)
            owner_->edited();
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        QPointer<TextView> alive(owner_);
        QTextEdit::insertFromMimeData(source);
        if (alive)
            owner_->edited();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QTextEdit::paintEvent(event);
        if (!owner_->text_.isEmpty() || owner_->placeholder_.isEmpty() || !document()->isEmpty())
            return;
        QPainter p(viewport());
        p.setFont(owner_->font_);
        p.setPen(owner_->placeholderColor_);
        const EdgeInsets& in = owner_->inset_;
        const QRectF area = QRectF(viewport()->rect())
                                .adjusted(in.left + TextView::kLineFragmentPadding, in.top,
                                          -(in.right + TextView::kLineFragmentPadding), -in.bottom);
        p.drawText(area, static_cast<int>(owner_->alignment_ | Qt::AlignTop | Qt::TextWordWrap), owner_->placeholder_);
    }

private:
    TextView* owner_;
};

TextView::TextView(const QRectF& frame) : View(frame), editor_(new TextViewEditor(this)), font_(Font::system(12))
{
    QGuiApplication::styleHints()->setCursorFlashTime(0);  // no timers of Qt's own in text inputs
    setBackgroundColor(QColor(255, 255, 255));
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setAcceptRichText(false);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setContextMenuPolicy(Qt::NoContextMenu);
    editor_->setLineWrapMode(QTextEdit::WidgetWidth);
    editor_->setTabChangesFocus(true);
    editor_->viewport()->setAutoFillBackground(false);
    editor_->setAutoFillBackground(false);
    editor_->installEventFilter(this);
    editor_->viewport()->installEventFilter(this);
    setFocusProxy(editor_);
    applyFormat();
    setNeedsLayout();
}

TextView::~TextView()
{
    if (editing_ || Keyboard::firstResponder() == this)
        Keyboard::destroyed(this);
}

void TextView::applyFormat()
{
    QPalette pal = editor_->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Window, Qt::transparent);
    pal.setColor(QPalette::Text, textColor_);
    pal.setColor(QPalette::Disabled, QPalette::Text, textColor_);
    pal.setColor(QPalette::Highlight, QColor(0, 122, 255, 80));
    pal.setColor(QPalette::HighlightedText, textColor_);
    editor_->setPalette(pal);
    editor_->setFont(font_);
    formatDocument(*editor_->document(), font_, alignment_, inset_);
    // Existing blocks keep their own alignment unless told.
    QTextCursor all(editor_->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setAlignment(alignment_);
    const bool wasQuiet = quiet_;
    quiet_ = true;
    all.mergeBlockFormat(block);
    quiet_ = wasQuiet;
    editor_->viewport()->update();
}

void TextView::setText(const QString& text)
{
    ++generation_;
    text_ = text;
    if (editor_->toPlainText() != text) {
        quiet_ = true;
        editor_->setPlainText(text);
        applyFormat();
        editor_->moveCursor(QTextCursor::End);
        quiet_ = false;
    }
    Keyboard::reload(this);
}

void TextView::setFont(const QFont& font)
{
    font_ = font;
    applyFormat();
}

void TextView::setTextColor(const QColor& color)
{
    textColor_ = color;
    applyFormat();
}

void TextView::setTextAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment & Qt::AlignHorizontal_Mask;
    applyFormat();
}

void TextView::setPlaceholder(const QString& placeholder)
{
    placeholder_ = placeholder;
    editor_->viewport()->update();
}

void TextView::setPlaceholderColor(const QColor& color)
{
    placeholderColor_ = color;
    editor_->viewport()->update();
}

void TextView::setEditable(bool editable)
{
    editable_ = editable;
    editor_->setReadOnly(!editable);
    editor_->setTextInteractionFlags(editable ? Qt::TextEditorInteraction : Qt::TextSelectableByMouse);
    if (!editable && editing_)
        endEditing(true);
}

void TextView::setScrollEnabled(bool enabled)
{
    scrollEnabled_ = enabled;
}

void TextView::setTextContainerInset(const EdgeInsets& inset)
{
    inset_ = inset;
    applyFormat();
}

QSizeF TextView::contentSize() const
{
    const QSizeF doc = editor_->document()->size();
    return QSizeF(frame().width(), std::ceil(doc.height()));
}

QPointF TextView::contentOffset() const
{
    return QPointF(0, editor_->verticalScrollBar()->value());
}

void TextView::setContentOffset(const QPointF& offset, bool)
{
    editor_->verticalScrollBar()->setValue(static_cast<int>(std::lround(offset.y())));
}

void TextView::scrollRangeToVisible(TextRange range)
{
    QTextCursor cursor(editor_->document());
    cursor.setPosition(static_cast<int>(std::clamp<qsizetype>(range.location + range.length, 0, text_.size())));
    const QRect r = editor_->cursorRect(cursor);
    QScrollBar* bar = editor_->verticalScrollBar();
    if (r.bottom() > editor_->viewport()->height())
        bar->setValue(bar->value() + r.bottom() - editor_->viewport()->height() + static_cast<int>(inset_.bottom));
    else if (r.top() < 0)
        bar->setValue(bar->value() + r.top() - static_cast<int>(inset_.top));
}

TextRange TextView::selectedRange() const
{
    const QTextCursor c = editor_->textCursor();
    return TextRange{c.selectionStart(), c.selectionEnd() - c.selectionStart()};
}

void TextView::setSelectedRange(TextRange range)
{
    QTextCursor c = editor_->textCursor();
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, text_.size());
    const qsizetype end = std::clamp<qsizetype>(range.location + range.length, start, text_.size());
    c.setPosition(static_cast<int>(start));
    c.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
    editor_->setTextCursor(c);
}

bool TextView::becomeFirstResponder()
{
    if (editing_)
        return true;
    if (!editable_ || !window())
        return false;
    if (delegate_ && !delegate_->textViewShouldBeginEditing(*this))
        return false;
    if (!Keyboard::becoming(this))
        return false;
    QPointer<TextView> alive(this);
    editing_ = true;
    editor_->setFocus(Qt::OtherFocusReason);
    if (delegate_)
        delegate_->textViewDidBeginEditing(*this);
    if (!alive)
        return true;
    NotificationCenter::defaultCenter().post(TextDidBeginEditingNotification, Value(), Value(), this);
    if (alive && editing_)
        Keyboard::became(this);
    return true;
}

bool TextView::endEditing(bool force)
{
    if (!editing_)
        return true;
    if (!force && delegate_ && !delegate_->textViewShouldEndEditing(*this))
        return false;
    QPointer<TextView> alive(this);
    editing_ = false;
    if (editor_->hasFocus())
        editor_->clearFocus();
    Keyboard::resigned(this);
    if (delegate_)
        delegate_->textViewDidEndEditing(*this);
    if (!alive)
        return true;
    NotificationCenter::defaultCenter().post(TextDidEndEditingNotification, Value(), Value(), this);
    return true;
}

void TextView::edited()
{
    if (quiet_)
        return;
    const QString proposed = editor_->toPlainText();
    if (proposed == text_)
        return;
    QString replacement;
    const TextRange range = changedRange(text_, proposed, editor_->textCursor().position(), &replacement);
    const quint64 generation = generation_;
    QPointer<TextView> alive(this);
    QString typed = replacement;
    typed.remove(u'\n');  // even a number pad has a return key
    bool accepted = keyboardAccepts(typed);
    if (accepted && delegate_)
        accepted = delegate_->shouldChangeTextInRange(*this, range, replacement);
    if (!alive || generation != generation_)
        return;  // gone, or the delegate set the text itself: that text stands
    if (!accepted) {
        const int scroll = editor_->verticalScrollBar()->value();
        quiet_ = true;
        editor_->setPlainText(text_);
        applyFormat();
        QTextCursor c = editor_->textCursor();
        c.setPosition(static_cast<int>(std::min(range.location + range.length, text_.size())));
        editor_->setTextCursor(c);
        editor_->verticalScrollBar()->setValue(scroll);
        quiet_ = false;
        return;
    }
    text_ = proposed;
    Keyboard::reload(this);
    if (delegate_)
        delegate_->textViewDidChange(*this);
    if (!alive)
        return;
    NotificationCenter::defaultCenter().post(TextDidChangeNotification, Value(), Value(), this);
}

bool TextView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != editor_ && watched != editor_->viewport())
        return View::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (editable_ && !editing_ && !becomeFirstResponder())
            return true;
        break;
    case QEvent::FocusIn: {
        if (editing_)
            break;
        // Qt hands focus to the first input when a window activates; a phone never does. A begin
        // the delegate refuses keeps the caret out as well.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool asked = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (asked && editable_ && becomeFirstResponder())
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
    case QEvent::Wheel:
        if (!scrollEnabled_)
            return true;
        break;
    default: break;
    }
    return false;
}

bool TextView::event(QEvent* event)
{
    // Keys sent to the view itself (its focus proxy is the editor) go to the editor.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
        if (!editing_ && event->type() == QEvent::KeyPress)
            becomeFirstResponder();
        if (forwarding_)
            return View::event(event);
        if (editing_) {
            forwarding_ = true;
            QCoreApplication::sendEvent(editor_, event);
            forwarding_ = false;
            return true;
        }
        event->ignore();
        return true;
    default: break;
    }
    return View::event(event);
}

QSizeF TextView::sizeThatFits(const QSizeF& size) const
{
    const double width = size.width() > 0 ? size.width() : frame().width();
    QTextDocument doc;
    formatDocument(doc, font_, alignment_, inset_);
    doc.setPlainText(text_);
    formatDocument(doc, font_, alignment_, inset_);
    doc.setTextWidth(width);
    return QSizeF(width, std::ceil(doc.size().height()));
}

void TextView::layoutSubviews()
{
    editor_->setGeometry(rect());
}

}  // namespace kit
