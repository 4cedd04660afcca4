/*
 * Builds and runs one table row: a content view holding a picture and one or two labels,
 * surrounded by backgrounds, an accessory, an editing control, a delete button and hairlines.
 * Setters record state, create helper views when first needed and mostly just request a layout;
 * layoutSubviews then places everything from that state, including the swipe offset and editing
 * indent. The selected and highlighted flags meet in updateSelectionLook, which alone decides the
 * selection look. Presses and taps are reported to the table the cell belongs to, which decides
 * what they mean. Callbacks hold guarded pointers, since the cell or its table may be gone when
 * they run.
 */
#include "TableViewCell.h"

#include "Button.h"
#include "Control.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "TableView.h"
#include "TextMeasurer.h"
#include "kit/foundation/Dispatch.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

const QColor kCellTint(0, 122, 255);
const QColor kCellSelectionGrey(217, 217, 217);
const QColor kCellDeleteRed(255, 59, 48);
constexpr double kCellMargin = 15;
// Serves both as the width of the editing control and as the shift of the content beside it, so
// the two stay flush when it changes.
constexpr double kCellEditingIndent = 38;
constexpr double kValue2Column = 67;

// A hairline: half a point (one pixel of the 2x screen) at the bottom or top of its one-point view.
class SeparatorLine final : public View {
public:
    explicit SeparatorLine(bool atTop) : atTop_(atTop) { setUserInteractionEnabled(false); }
    void setColour(const QColor& colour)
    {
        // Repaints only on a real change, because the cell passes the colour again at every
        // setSeparatorLook.
        if (colour_ != colour) {
            colour_ = colour;
            update();
        }
    }
    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        painter.fillRect(QRectF(rect.left(), atTop_ ? rect.top() : rect.bottom() - 0.5, rect.width(), 0.5), colour_);
    }

private:
    bool atTop_;
    QColor colour_;
};

// The drawn accessories: the grey chevron, the blue checkmark.
class AccessoryGlyph final : public View {
public:
    explicit AccessoryGlyph(TableViewCell::AccessoryType type) : View(QRectF(QPointF(0, 0), sizeFor(type))), type_(type)
    {
        setUserInteractionEnabled(false);
    }
    // Static because the constructor needs the size for its base class, before type_ is set. Any
    // type but Checkmark gets the chevron's size.
    static QSizeF sizeFor(TableViewCell::AccessoryType type)
    {
        return type == TableViewCell::AccessoryType::Checkmark ? QSizeF(14, 11) : QSizeF(8, 13);
    }
    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        if (type_ == TableViewCell::AccessoryType::Checkmark) {
            path.moveTo(rect.left() + 1, rect.center().y());
            path.lineTo(rect.left() + 5, rect.bottom() - 1.5);
            path.lineTo(rect.right() - 1, rect.top() + 1);
            painter.setPen(QPen(kCellTint, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        } else {
            // The ends sit 1.5 inside the edges because the round pen is 2 wide and paints 1
            // beyond the path: in a width of 8 the path runs from 1.5 to 6.5 and the ink from 0.5
            // to 7.5.
            path.moveTo(rect.left() + 1.5, rect.top() + 1.5);
            path.lineTo(rect.right() - 1.5, rect.center().y());
            path.lineTo(rect.left() + 1.5, rect.bottom() - 1.5);
            painter.setPen(QPen(QColor(199, 199, 204), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
        painter.drawPath(path);
    }

private:
    TableViewCell::AccessoryType type_;
};

// The round "i" of the detail accessories, with the chevron after it for DetailDisclosureButton.
class DetailAccessory final : public Control {
public:
    // The width is the circle (22), a gap (15) and the chevron (8), 45 in all; drawRect starts the
    // chevron at the same 22 + 15. Both parts are one control, so a tap on the chevron counts as a
    // tap on the "i".
    explicit DetailAccessory(bool withChevron)
        : Control(QRectF(0, 0, withChevron ? 22 + 15 + 8 : 22, 22)), withChevron_(withChevron)
    {
    }
    void drawRect(QPainter& painter, const QRectF&) override
    {
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor colour = isHighlighted() ? kCellTint.lighter(160) : kCellTint;
        const QRectF circle(0.5, 0.5, 21, 21);
        painter.setPen(QPen(colour, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);
        painter.setFont(Font::boldSystem(14));
        painter.drawText(circle, Qt::AlignCenter, QStringLiteral("i"));
        if (withChevron_) {
            QPainterPath path;
            const double x = 22 + 15;
            path.moveTo(x + 1.5, 5 + 1.5);
            path.lineTo(x + 6.5, 11);
            path.lineTo(x + 1.5, 17 - 1.5);
            painter.setPen(QPen(QColor(199, 199, 204), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPath(path);
        }
    }

private:
    bool withChevron_;
};

// The round control on the left of a row in editing mode: red with a bar to delete, green with a
// plus to insert.
class EditingControl final : public Control {
public:
    EditingControl() : Control(QRectF(0, 0, kCellEditingIndent, 44)) {}
    void setStyle(TableViewCell::EditingStyle style)
    {
        style_ = style;
        update();
    }
    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        painter.setRenderHint(QPainter::Antialiasing);
        // Centred by height, as layoutSubviews stretches the control to the row's height.
        // Horizontally the circle covers 9 to 31 of the 38 wide control.
        const QRectF circle(9, rect.center().y() - 11, 22, 22);
        const bool insert = style_ == TableViewCell::EditingStyle::Insert;
        painter.setPen(Qt::NoPen);
        painter.setBrush(insert ? QColor(76, 217, 100) : kCellDeleteRed);
        painter.drawEllipse(circle);
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(circle.left() + 5, circle.center().y() - 1, 12, 2));
        // The white bar is drawn for both styles; this upright one turns the minus into a plus.
        if (insert)
            painter.drawRect(QRectF(circle.center().x() - 1, circle.top() + 5, 2, 12));
    }

private:
    TableViewCell::EditingStyle style_ = TableViewCell::EditingStyle::Delete;
};

}  // namespace

// Builds the views that every cell has. The detail label exists only for styles other than
// Default, so code that serves all styles must test detailTextLabel_ for null, while the branches
// of the other styles use it directly. The remaining helper views are created later, on demand.
TableViewCell::TableViewCell(Style style, const QString& reuseIdentifier)
    : View(QRectF(0, 0, 320, 44)), style_(style), reuseIdentifier_(reuseIdentifier)
{
    setBackgroundColor(QColor(255, 255, 255));
    contentView_ = new View(bounds());
    addSubview(contentView_);
    imageView_ = new ImageView();
    contentView_->addSubview(imageView_);
    textLabel_ = new Label();
    textLabel_->setBackgroundColor(QColor(0, 0, 0, 0));
    textLabel_->setHighlightedTextColor(QColor(0, 0, 0));
    contentView_->addSubview(textLabel_);
    if (style_ != Style::Default) {
        detailTextLabel_ = new Label();
        contentView_->addSubview(detailTextLabel_);
    }
    switch (style_) {
    case Style::Default: textLabel_->setFont(Font::system(17)); break;
    case Style::Subtitle:
        textLabel_->setFont(Font::system(17));
        detailTextLabel_->setFont(Font::system(12));
        break;
    case Style::Value1:
        textLabel_->setFont(Font::system(17));
        detailTextLabel_->setFont(Font::system(17));
        detailTextLabel_->setTextColor(QColor(142, 142, 147));
        detailTextLabel_->setTextAlignment(Qt::AlignRight);
        break;
    case Style::Value2:
        textLabel_->setFont(Font::boldSystem(12));
        textLabel_->setTextColor(kCellTint);
        textLabel_->setTextAlignment(Qt::AlignRight);
        detailTextLabel_->setFont(Font::system(15));
        break;
    }
    separator_ = new SeparatorLine(false);
    addSubview(separator_);
    // The hairline stays hidden until setSeparatorLook asks for a bottom line.
    separator_->setHidden(true);
}

TableViewCell::~TableViewCell() = default;

// The cell takes the view over: the previous one is deleted once control returns to the event
// loop, and null just removes it. The new view goes to the very bottom of the stack, and
// layoutSubviews keeps it at the size of the cell.
void TableViewCell::setBackgroundView(View* view)
{
    if (view == backgroundView_)
        return;
    if (backgroundView_)
        backgroundView_->deleteLater();
    backgroundView_ = view;
    if (view) {
        addSubview(view);
        view->lower();
    }
    setNeedsLayout();
}

void TableViewCell::setSelectedBackgroundView(View* view)
{
    if (view == selectedBackgroundView_)
        return;
    if (selectedBackgroundView_)
        selectedBackgroundView_->deleteLater();
    selectedBackgroundView_ = view;
    if (view) {
        addSubview(view);
        // The order from the bottom up is background, selected background, content. Placing the
        // view right under the content and then lowering the plain background again keeps that
        // order whichever of the two was set first.
        view->stackUnder(contentView_);
        if (backgroundView_)
            backgroundView_->lower();
    }
    updateSelectionLook();
    setNeedsLayout();
}

void TableViewCell::setAccessoryType(AccessoryType type)
{
    // The same type is skipped only if its glyph is there, or if none is needed.
    if (type == accessoryType_ && (accessoryGlyph_ || type == AccessoryType::None))
        return;
    accessoryType_ = type;
    if (accessoryGlyph_) {
        // Deletion is deferred because this may run inside the tap callback of the very button
        // being replaced. The old glyph would stay visible until then, hence the hide.
        accessoryGlyph_->deleteLater();
        accessoryGlyph_->hide();
        accessoryGlyph_ = nullptr;
    }
    switch (type) {
    case AccessoryType::None: break;
    case AccessoryType::DisclosureIndicator:
    case AccessoryType::Checkmark: accessoryGlyph_ = new AccessoryGlyph(type); break;
    case AccessoryType::DetailDisclosureButton:
    case AccessoryType::DetailButton: {
        auto* button = new DetailAccessory(type == AccessoryType::DetailDisclosureButton);
        QPointer<TableViewCell> self(this);
        button->addTarget(
            [self](Control&) {
                if (self && self->table_)
                    self->table_->accessoryButtonTapped(self);
            },
            Control::TouchUpInside);
        accessoryGlyph_ = button;
        break;
    }
    }
    if (accessoryGlyph_) {
        addSubview(accessoryGlyph_);
        // A custom accessory view takes precedence; the glyph is kept but hidden, and returns when
        // setAccessoryView gets null.
        accessoryGlyph_->setHidden(accessoryView_ != nullptr);
    }
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(View* view)
{
    if (view == accessoryView_)
        return;
    if (accessoryView_)
        accessoryView_->deleteLater();
    accessoryView_ = view;
    if (view)
        addSubview(view);
    if (accessoryGlyph_)
        accessoryGlyph_->setHidden(view != nullptr);
    setNeedsLayout();
}

// Tells the layout which accessory takes up room. In editing mode it is null, so the content gets
// that width back.
View* TableViewCell::accessoryShown() const
{
    if (editing_)
        return nullptr;
    return accessoryView_ ? accessoryView_ : accessoryGlyph_;
}

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    selectionStyle_ = style;
    updateSelectionLook();
}

void TableViewCell::setSelected(bool selected, bool)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    updateSelectionLook();
}

void TableViewCell::setHighlighted(bool highlighted, bool)
{
    if (highlighted_ == highlighted)
        return;
    highlighted_ = highlighted;
    updateSelectionLook();
}

// Derives the whole selection look from the selected and highlighted flags and the selection
// style, so setters change their field and call this. Either flag is enough; style None suppresses
// the look but leaves the flags as they are.
void TableViewCell::updateSelectionLook()
{
    const bool on = (selected_ || highlighted_) && selectionStyle_ != SelectionStyle::None;
    if (selectedBackgroundView_) {
        selectedBackgroundView_->setHidden(!on);
        // The grey default may have been created before a custom background was set, and must not
        // show along with it.
        if (defaultSelectedBackground_)
            defaultSelectedBackground_->setHidden(true);
    } else if (on || defaultSelectedBackground_) {
        // The grey view is created the first time a cell without its own selected background
        // lights up, so rows that are never touched don't carry one. Afterwards it is only shown
        // and hidden.
        if (!defaultSelectedBackground_) {
            defaultSelectedBackground_ = new View(bounds());
            defaultSelectedBackground_->setBackgroundColor(kCellSelectionGrey);
            defaultSelectedBackground_->setUserInteractionEnabled(false);
            addSubview(defaultSelectedBackground_);
            defaultSelectedBackground_->stackUnder(contentView_);
        }
        defaultSelectedBackground_->setFrame(bounds());
        defaultSelectedBackground_->setHidden(!on);
    }
    textLabel_->setHighlighted(on);
    if (detailTextLabel_)
        detailTextLabel_->setHighlighted(on);
    imageView_->setHighlighted(on);
}

void TableViewCell::setEditing(bool editing, bool)
{
    if (editing_ == editing)
        return;
    editing_ = editing;
    // Leaving editing mode also closes an open swipe, so the row doesn't stay shifted with its
    // delete button showing.
    if (!editing)
        resetSwipe();
    if (accessoryGlyph_)
        accessoryGlyph_->setHidden(editing || accessoryView_ != nullptr);
    if (accessoryView_)
        accessoryView_->setHidden(editing);
    if (editingControl_)
        editingControl_->setHidden(!editing || editingStyle_ == EditingStyle::None);
    setNeedsLayout();
    // Lays out at once, so the new indent and content width are in place when the call returns.
    layoutIfNeeded();
}

// Sets which control the row shows in editing mode; it may be called before or after setEditing,
// as both work out the visibility from the same two fields. The control is created at the first
// style other than None and then reused, hidden when not wanted.
void TableViewCell::setEditingStyleShown(EditingStyle style)
{
    editingStyle_ = style;
    if (style != EditingStyle::None && !editingControl_) {
        auto* control = new EditingControl();
        QPointer<TableViewCell> self(this);
        control->addTarget(
            [self](Control&) {
                if (self && self->table_)
                    self->table_->editingControlTapped(self);
            },
            Control::TouchUpInside);
        editingControl_ = control;
        addSubview(control);
    }
    if (editingControl_) {
        // The cast holds because editingControl_ is only ever given an EditingControl, a type
        // known to this file alone.
        static_cast<EditingControl*>(editingControl_)->setStyle(style);
        editingControl_->setHidden(!editing_ || style == EditingStyle::None);
    }
    setNeedsLayout();
}

void TableViewCell::setSeparatorInset(const EdgeInsets& inset)
{
    separatorInset_ = inset;
    setNeedsLayout();
}

void TableViewCell::setSeparatorLook(const SeparatorLook& look)
{
    separatorLook_ = look;
    static_cast<SeparatorLine*>(separator_)->setColour(look.colour);
    // Hidden being equal to wanted means the two disagree, so visibility is touched only when it
    // has to change.
    if (separator_->isHidden() == look.bottom)
        separator_->setHidden(!look.bottom);
    if (look.top && !topSeparator_) {
        topSeparator_ = new SeparatorLine(true);
        addSubview(topSeparator_);
    }
    if (topSeparator_) {
        static_cast<SeparatorLine*>(topSeparator_)->setColour(look.colour);
        topSeparator_->setHidden(!look.top);
    }
}

void TableViewCell::setTrailingMargin(double margin)
{
    if (trailingMargin_ != margin) {
        trailingMargin_ = margin;
        setNeedsLayout();
    }
}

// Adds 32 to the title's width, with a floor of 60: a title 48 wide gives 80, one 20 wide gives 60
// instead of 52. The font must match the one set on the button in showDeleteButton.
double TableViewCell::deleteButtonWidth() const
{
    return std::max(60.0, TextMeasurer::width(deleteTitle_, Font::system(16)) + 32);
}

// Creates the button or reuses it with a new title. Call it before setSwipeOffset: that function
// only shows a button that exists, and the layout gives it a frame only once the offset is above
// 0.
void TableViewCell::showDeleteButton(const QString& title)
{
    deleteTitle_ = title;
    if (!deleteButton_) {
        deleteButton_ = new Button();
        deleteButton_->setBackgroundColor(kCellDeleteRed);
        deleteButton_->setTitleColor(QColor(255, 255, 255));
        deleteButton_->titleLabel()->setFont(Font::system(16));
        QPointer<TableViewCell> self(this);
        deleteButton_->addTarget(
            [self](Control&) {
                if (self && self->table_)
                    self->table_->deleteButtonTapped(self);
            },
            Control::TouchUpInside);
        addSubview(deleteButton_);
    }
    deleteButton_->setTitle(title);
    deleteButton_->setHidden(false);
    deleteButton_->raise();
    // The button was just raised above everything; raising the hairline after it keeps the line
    // visible across the button.
    separator_->raise();
}

// Moves the row's content left by offset and lays it out at once, so it can follow a drag step by
// step. Negative offsets count as 0, and 0 hides the delete button.
void TableViewCell::setSwipeOffset(double offset)
{
    swipeOffset_ = std::max(0.0, offset);
    if (deleteButton_)
        deleteButton_->setHidden(swipeOffset_ <= 0);
    setNeedsLayout();
    layoutIfNeeded();
}

void TableViewCell::resetSwipe()
{
    // A cell that was not swiped is laid out as it is (a reused row asks at every reuse).
    if (swipeOffset_ == 0 && (!deleteButton_ || deleteButton_->isHidden()))
        return;
    swipeOffset_ = 0;
    if (deleteButton_)
        deleteButton_->setHidden(true);
    setNeedsLayout();
}

// Clears only what belongs to touch and selection; texts, picture, accessory and editing state
// stay until they are set again. With pressing_ cleared, a release still to come from an earlier
// press no longer counts as a tap.
void TableViewCell::prepareForReuse()
{
    pressing_ = false;
    setHighlighted(false);
    setSelected(false);
    resetSwipe();
}

// Sums up what the label placement depends on: both texts and the picture's presence and size. The
// separator character keeps "ab" with "c" apart from "a" with "bc". A picture swapped for another
// of equal size gives the same key, as nothing needs to move.
QString TableViewCell::layoutKey() const
{
    QString key = textLabel_->text();
    key += QChar(0x1F);
    if (detailTextLabel_)
        key += detailTextLabel_->text();
    key += imageView_->image().isNull() ? u'0' : u'1';
    const QSizeF s = imageView_->image().size();
    key += QString::number(s.width()) + u'x' + QString::number(s.height());
    return key;
}

void TableViewCell::layoutSubviews()
{
    const double w = frame().width();
    const double h = frame().height();
    const double swipe = swipeOffset_;
    const double indent = editing_ && editingStyle_ != EditingStyle::None ? kCellEditingIndent : 0;
    View* accessory = accessoryShown();
    const double right = trailingMargin_;
    // The swipe is not subtracted here: content, accessory and editing control all shift left by
    // it at full width, so the row slides rather than being squeezed.
    double contentWidth = w - indent - right;
    if (accessory) {
        const QSizeF a = accessory->frame().size();
        // Example: in a 320 by 44 row without trailing margin, an 8 by 13 chevron lands at x 297,
        // y 15.5, and the content keeps 320 - 8 - 15 - 10 = 287, the 10 being the gap before the
        // chevron.
        accessory->setFrame(
            QRectF(w - right - kCellMargin - a.width() - swipe, (h - a.height()) / 2.0, a.width(), a.height()));
        contentWidth -= a.width() + kCellMargin + 10;
    }
    contentView_->setFrame(QRectF(indent - swipe, 0, std::max(0.0, contentWidth), h));
    if (editingControl_)
        editingControl_->setFrame(QRectF(-swipe, 0, kCellEditingIndent, h));
    if (backgroundView_)
        backgroundView_->setFrame(bounds());
    if (selectedBackgroundView_)
        selectedBackgroundView_->setFrame(bounds());
    if (defaultSelectedBackground_)
        defaultSelectedBackground_->setFrame(bounds());
    if (deleteButton_ && swipe > 0) {
        const double bw = deleteButtonWidth();
        // The button enters from the right edge and is never narrower than its title needs. With a
        // width of 80 in a 320 row, a swipe of 30 puts it at x 290, still 80 wide and running past
        // the edge; a swipe of 120 stretches it to 120.
        deleteButton_->setFrame(QRectF(w - swipe, 0, std::max(bw, swipe), h));
    }
    // An inset set on the cell itself wins over the one in the separator look, but fullWidthBottom
    // overrides both. Negative insets count as 0.
    const EdgeInsets inset = separatorInset_.value_or(separatorLook_.inset);
    const double left = separatorLook_.fullWidthBottom ? 0 : std::max(0.0, inset.left);
    const double rightInset = separatorLook_.fullWidthBottom ? 0 : std::max(0.0, inset.right);
    separator_->setFrame(QRectF(left, h - 1, std::max(0.0, w - left - rightInset), 1));
    if (topSeparator_)
        topSeparator_->setFrame(QRectF(0, 0, w, 1));
    // Runs last because it works from the content view's new size.
    layoutStandardViews(contentView_->frame().size());
}

// Places picture and labels inside the content view according to the style. It first records the
// layout key, which drawRect compares to notice later changes.
void TableViewCell::layoutStandardViews(const QSizeF& size)
{
    laidOutKey_ = layoutKey();
    const double cw = size.width();
    const double h = size.height();
    // Running left edge: with margin 15, level 2 and an indentation width of 10 it starts at 35,
    // and moves past the picture if there is one.
    double x = kCellMargin + indentationLevel * indentationWidth;
    const Image image = imageView_->image();
    if (!image.isNull()) {
        QSizeF s = image.size();
        // Pictures taller than the row shrink in proportion and smaller ones keep their size: 88
        // by 88 in a row 44 high becomes 44 by 44, and text starts at 15 + 44 + 15 = 74.
        if (s.height() > h && s.height() > 0)
            s = QSizeF(s.width() * h / s.height(), h);
        imageView_->setFrame(QRectF(x, (h - s.height()) / 2.0, s.width(), s.height()));
        x += s.width() + kCellMargin;
    } else {
        imageView_->setFrame(QRectF(x, h / 2.0, 0, 0));
    }
    // With an accessory the content view already ends 10 before it, so no further margin is taken
    // off.
    const double rightPad = accessoryShown() ? 0 : kCellMargin;
    const double available = std::max(0.0, cw - x - rightPad);
    const QString detail = detailTextLabel_ ? detailTextLabel_->text() : QString();
    switch (style_) {
    case Style::Default: textLabel_->setFrame(QRectF(x, 0, available, h)); break;
    case Style::Subtitle: {
        // Without a detail text the title is centred over the full height, as in the Default
        // style, and the detail label collapses to no height.
        if (detail.isEmpty()) {
            textLabel_->setFrame(QRectF(x, 0, available, h));
            detailTextLabel_->setFrame(QRectF(x, h, available, 0));
            break;
        }
        const double th = TextMeasurer::lineHeight(textLabel_->font());
        const double dh = TextMeasurer::lineHeight(detailTextLabel_->font());
        // Centres both lines with a gap of 1 as one block, rounded down to a whole point. For h 44
        // and line heights 20 and 14, (44 - 35) / 2 = 4.5 gives 4, and the detail starts at 25.
        const double top = std::floor((h - th - dh - 1) / 2.0);
        textLabel_->setFrame(QRectF(x, top, available, th));
        detailTextLabel_->setFrame(QRectF(x, top + th + 1, available, dh));
        break;
    }
    case Style::Value1: {
        // The title is served first and the detail gets the rest: of 290 available, a title 100
        // wide leaves 182 after the gap of 8. An empty title takes no gap.
        const double textWidth = std::min(available, TextMeasurer::width(textLabel_->text(), textLabel_->font()));
        textLabel_->setFrame(QRectF(x, 0, textWidth, h));
        const double gap = textWidth > 0 ? 8 : 0;
        detailTextLabel_->setFrame(QRectF(x + textWidth + gap, 0, std::max(0.0, available - textWidth - gap), h));
        break;
    }
    case Style::Value2:
        textLabel_->setFrame(QRectF(x, 0, std::min(kValue2Column, available), h));
        // The detail starts at a fixed column, so it lines up from row to row whatever the title's
        // length: with x 15 it begins at 88.
        detailTextLabel_->setFrame(QRectF(x + kValue2Column + 6, 0, std::max(0.0, available - kValue2Column - 6), h));
        break;
    }
}

void TableViewCell::drawRect(QPainter&, const QRectF&)
{
    // Texts and pictures set on a cell that shows already: place the labels anew (the cell
    // repaints whenever a label of it does).
    if (laidOutKey_ != layoutKey())
        setNeedsLayout();
}

// The base class goes first, and a press it accepts is left to it. Otherwise only a left press in
// a cell with a table starts a tap; others are ignored so that Qt passes them on to the parent.
// The cell doesn't highlight itself here but leaves that to the table.
void TableViewCell::mousePressEvent(QMouseEvent* event)
{
    View::mousePressEvent(event);
    if (event->isAccepted())
        return;
    if (!table_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    pressing_ = true;
    table_->cellPressed(this);
}

// Qt reports the second press of a quick pair as a double click; treating it as a press lets both
// taps count.
void TableViewCell::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

void TableViewCell::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressing_) {
        View::mouseMoveEvent(event);
        return;
    }
    event->accept();
    // Leaving the cell drops the highlight but not the press: moving back in doesn't light it
    // again here, yet a release inside still counts as a tap.
    if (highlighted_ && !QRectF(rect()).contains(event->position()))
        setHighlighted(false);
}

void TableViewCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressing_) {
        View::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // The press ends before the position is tested, so a release outside resets the cell as well,
    // just without a tap.
    pressing_ = false;
    setHighlighted(false);
    if (!table_ || !QRectF(rect()).contains(event->position()))
        return;
    // The table hears of the tap after this event: a screen may close (and delete the table with
    // this cell) when a row is chosen.
    QPointer<TableView> table = table_;
    QPointer<TableViewCell> self(this);
    dispatch::main([table, self] {
        if (table && self)
            table->cellTapped(self);
    });
}

}  // namespace kit
