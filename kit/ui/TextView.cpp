/*
 * Keeps a view's own text and the document of a QTextEdit in step. A person's key, composed text
 * or paste changes the editor first; edited() then compares it with text_ and hands any difference
 * to takeEdit(), and revertEditor() puts text_ back into the editor. Text set from code goes the
 * other way, with quiet_ raised so that edited() does nothing. The insets are margins of the
 * document's root frame, which setPlainText() discards, so restyle() has to follow each such call.
 */
#include "TextView.h"

#include "Font.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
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

// The editor and the measuring in sizeThatFits() share this, so that both lay the text out by the
// same rules.
void formatDocument(QTextDocument& doc, const QFont& font, Qt::Alignment alignment, const EdgeInsets& inset)
{
    doc.setDefaultFont(font);
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(alignment);
    doc.setDefaultTextOption(option);
    // Has to come before the margins below: it sets all four margins of the root frame and would
    // wipe them out.
    doc.setDocumentMargin(0);
    QTextFrameFormat frame = doc.rootFrame()->frameFormat();
    frame.setTopMargin(inset.top);
    frame.setBottomMargin(inset.bottom);
    // With the default insets a line starts at 0 + 5 = 5 points, and a width of 200 leaves 190 for
    // the text.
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
        // This return is swallowed before the editor sees it, so edited() does not run and no
        // change is proposed.
        if (isReturn && owner_->enablesReturnKeyAutomatically() && owner_->text_.isEmpty()) {
            event->accept();
            return;
        }
        // Handling the key can run code that deletes the text view, and this editor with it, so
        // owner_ is used afterwards only if the view still lives.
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
        // Text still being composed is not part of toPlainText(), so edited() finds a change only
        // once the input method commits.
        if (alive)
            owner_->edited();
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        // A paste by key arrives here from inside keyPressEvent(), which calls edited() again;
        // that second call acts only if the editor still differs from text_.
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
        // The same insets and padding as in formatDocument(), so the placeholder starts where the
        // first typed character will.
        const QRectF area = QRectF(viewport()->rect())
                                .adjusted(in.left + TextView::kLineFragmentPadding, in.top,
                                          -(in.right + TextView::kLineFragmentPadding), -in.bottom);
        p.drawText(area, static_cast<int>(owner_->alignment_ | Qt::AlignTop | Qt::TextWordWrap), owner_->placeholder_);
    }

private:
    TextView* owner_;
};

TextView::TextView(const QRectF& frame)
    : View(frame),
      EditableText({TextDidBeginEditingNotification, TextDidChangeNotification, TextDidEndEditingNotification}),
      editor_(new TextViewEditor(this))
{
    attachEditor(editor_);
    font_ = Font::system(12);
    returnsAreText_ = true;
    // This setting belongs to the whole application: the carets of its other inputs stop blinking
    // too.
    QGuiApplication::styleHints()->setCursorFlashTime(0);  // no timers of Qt's own in text inputs
    setBackgroundColor(QColor(255, 255, 255));
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setAcceptRichText(false);
    // The hidden bars still hold the scroll position, which contentOffset() reads and
    // setContentOffset() sets.
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setContextMenuPolicy(Qt::NoContextMenu);
    editor_->setLineWrapMode(QTextEdit::WidgetWidth);
    editor_->setTabChangesFocus(true);
    editor_->viewport()->setAutoFillBackground(false);
    editor_->setAutoFillBackground(false);
    // Wheel and mouse events reach a scroll area's viewport, keys and focus changes the editor
    // itself, so both are watched.
    editor_->installEventFilter(this);
    editor_->viewport()->installEventFilter(this);
    setFocusProxy(editor_);
    restyle();
    setNeedsLayout();
}

TextView::~TextView()
{
    delegate_.reset();  // going, it calls nothing
    goingAway();
}

void TextView::restyle()
{
    dressEditor();
    formatDocument(*editor_->document(), font_, alignment_, inset_);
    // Existing blocks keep their own alignment unless told.
    QTextCursor all(editor_->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setAlignment(alignment_);
    // setText() and revertEditor() call this while already quiet; clearing the flag here instead
    // of restoring it would end their silence early.
    const bool wasQuiet = quiet_;
    quiet_ = true;
    all.mergeBlockFormat(block);
    quiet_ = wasQuiet;
    editor_->viewport()->update();
}

void TextView::setText(const QString& text)
{
    textSet(text);
    // An editor that already shows this text is left alone, which keeps its caret, selection and
    // undo history.
    if (editor_->toPlainText() != text) {
        quiet_ = true;
        editor_->setPlainText(text);
        restyle();
        editor_->moveCursor(QTextCursor::End);
        quiet_ = false;
    }
    Keyboard::reload(this);
}

void TextView::setEditable(bool editable)
{
    editable_ = editable;
    editor_->setReadOnly(!editable);
    editor_->setTextInteractionFlags(editable ? Qt::TextEditorInteraction : Qt::TextSelectableByMouse);
    if (!editable && editing_)
        endEditing(true);
}

// Holds back only the wheel, in eventFilter(); setContentOffset() and a moving caret still scroll
// the text.
void TextView::setScrollEnabled(bool enabled)
{
    scrollEnabled_ = enabled;
}

void TextView::setTextContainerInset(const EdgeInsets& inset)
{
    inset_ = inset;
    restyle();
}

// The height includes the top and bottom insets, being frame margins of the document, and is
// rounded up: 40.2 gives 41.
QSizeF TextView::contentSize() const
{
    const QSizeF doc = editor_->document()->size();
    return QSizeF(frame().width(), std::ceil(doc.height()));
}

QPointF TextView::contentOffset() const
{
    return QPointF(0, editor_->verticalScrollBar()->value());
}

// Jumps at once, whatever the second argument. The offset is rounded to a whole number, 12.5 to
// 13, and the scroll bar holds it within its range.
void TextView::setContentOffset(const QPointF& offset, bool)
{
    editor_->verticalScrollBar()->setValue(static_cast<int>(std::lround(offset.y())));
}

bool TextView::shouldBeginEditing()
{
    const auto delegate = delegate_.lock();
    // Without a delegate the answer is yes, the same as from one that overrides nothing.
    return !delegate || delegate->textViewShouldBeginEditing(*this);
}

bool TextView::shouldEndEditing()
{
    const auto delegate = delegate_.lock();
    return !delegate || delegate->textViewShouldEndEditing(*this);
}

bool TextView::shouldChangeText(TextRange range, const QString& replacement)
{
    const auto delegate = delegate_.lock();
    return !delegate || delegate->shouldChangeTextInRange(*this, range, replacement);
}

void TextView::editingBegan()
{
    if (const auto delegate = delegate_.lock())
        delegate->textViewDidBeginEditing(*this);
}

void TextView::editingEnded()
{
    if (const auto delegate = delegate_.lock())
        delegate->textViewDidEndEditing(*this);
}

void TextView::textChanged()
{
    if (const auto delegate = delegate_.lock())
        delegate->textViewDidChange(*this);
}

void TextView::revertEditor(TextRange range)
{
    // Read before setPlainText() resets it, and put back last, because setting the cursor may
    // scroll to show the caret.
    const int scroll = editor_->verticalScrollBar()->value();
    quiet_ = true;
    editor_->setPlainText(text_);
    restyle();
    QTextCursor c = editor_->textCursor();
    // The caret goes to the end of the range in the restored text, but not past it: a range at 4
    // of length 3 in a text of 5 gives 5, not 7.
    c.setPosition(static_cast<int>(std::min(range.location + range.length, text_.size())));
    editor_->setTextCursor(c);
    editor_->verticalScrollBar()->setValue(scroll);
    quiet_ = false;
}

void TextView::edited()
{
    if (quiet_)
        return;
    const QString proposed = editor_->toPlainText();
    if (proposed != text_)
        takeEdit(proposed, editor_->textCursor().position());
}

bool TextView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != editor_ && watched != editor_->viewport())
        return View::eventFilter(watched, event);
    if (event->type() == QEvent::Wheel && !scrollEnabled_)
        return true;
    return filterEditorEvent(event);
}

bool TextView::event(QEvent* event)
{
    // Keys sent to the view itself (its focus proxy is the editor) go to the editor.
    if (const std::optional<bool> taken = forwardKey(event))
        return *taken;
    return View::event(event);
}

QSizeF TextView::sizeThatFits(const QSizeF& size) const
{
    const double width = size.width() > 0 ? size.width() : frame().width();
    // A document of its own, so that measuring at another width leaves the editor's wrapping and
    // scroll position untouched.
    QTextDocument doc;
    formatDocument(doc, font_, alignment_, inset_);
    doc.setPlainText(text_);
    // Setting the text has cleared the root frame's margins, and without them the height would
    // lack the insets.
    formatDocument(doc, font_, alignment_, inset_);
    doc.setTextWidth(width);
    return QSizeF(width, std::ceil(doc.size().height()));
}

void TextView::layoutSubviews()
{
    // The editor fills the whole view; the insets are already inside its document.
    editor_->setGeometry(rect());
}

}  // namespace kit
