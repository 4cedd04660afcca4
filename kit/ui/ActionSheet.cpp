/*
 * Builds a sheet of choices at the foot of a window: one rounded group for the title and the
 * choices, a second for the cancel button. The constructor fixes the button order, and
 * ChoiceOverlay calls back here for each button's look and holder and for the stages of a tap.
 * layoutSubviews() places the groups from the bottom edge up and gives the title and hairlines to
 * the group that paints them.
 */
#include "ActionSheet.h"

#include "Button.h"
#include "Font.h"
#include "TextMeasurer.h"
#include "Window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace kit {

namespace {

constexpr double kSheetMargin = 8;
constexpr double kSheetRowHeight = 44;

QStringList sheetButtonTitles(const QString& destructive, const QStringList& others, const QString& cancel)
{
    // The order here decides the button indices. With "Delete", then "Copy" and "Share", then
    // "Close", they are 0, 1, 2 and 3; without "Delete" the others start at 0.
    QStringList titles;
    if (!destructive.isEmpty())
        titles.push_back(destructive);
    titles += others;
    if (!cancel.isEmpty())
        titles.push_back(cancel);
    return titles;
}

// A rounded group of rows with hairlines between them, and the title on top when there is one.
class SheetGroup final : public View {
public:
    QString title;
    std::vector<double> lines;  // y of each hairline
    QColor lineColour;
    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        if (!title.isEmpty()) {
            painter.setPen(QColor(143, 143, 143));
            painter.setFont(Font::system(13));
            const QRectF box(16, 0, rect.width() - 32, titleHeight);
            painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap,
                             TextMeasurer::shownPart(title, painter.font(), box.width(),
                                                     TextMeasurer::mostLinesIn(box.height(), painter.font())));
        }
        for (double y : lines)
            painter.fillRect(QRectF(0, y, rect.width(), 0.5), lineColour);
    }
    // Set by layoutSubviews() to the measured text plus 28. It is 0 without a title, so the rows
    // start at the top edge.
    double titleHeight = 0;
};

}  // namespace

ActionSheet::ActionSheet(const QString& title, ActionSheetDelegate* delegate, const QString& cancelButtonTitle,
                         const QString& destructiveButtonTitle, const QStringList& otherButtonTitles)
    : ChoiceOverlay(title, sheetButtonTitles(destructiveButtonTitle, otherButtonTitles, cancelButtonTitle)),
      delegate_(delegate)
{
    if (!destructiveButtonTitle.isEmpty())
        setDestructiveIndex(0);
    if (!cancelButtonTitle.isEmpty())
        setCancelButtonIndex(numberOfButtons() - 1);
    group_ = new SheetGroup();
    cancelGroup_ = new SheetGroup();
    for (View* g : {group_, cancelGroup_}) {
        static_cast<SheetGroup*>(g)->lineColour = hairlineColour();
        g->setBackgroundColor(QColor(247, 247, 247));
        g->setCornerRadius(4);
        addSubview(g);
    }
}

std::vector<ActionSheet*> ActionSheet::visibleActionSheets()
{
    std::vector<ActionSheet*> out;
    for (ChoiceOverlay* overlay : openOverlays()) {
        if (auto* sheet = qobject_cast<ActionSheet*>(overlay))
            out.push_back(sheet);
    }
    return out;
}

void ActionSheet::styleButton(Button& button, int index)
{
    button.setTitleColor(index == destructiveButtonIndex() ? destructiveColour() : tintColour());
    button.titleLabel()->setFont(index == cancelButtonIndex() ? Font::boldSystem(20) : Font::system(20));
}

View* ActionSheet::holderOfButton(int index)
{
    return index == cancelButtonIndex() ? cancelGroup_ : group_;
}

void ActionSheet::showInView(View* view)
{
    if (isVisible())
        return;
    Window* window = view ? view->window() : nullptr;
    // A null view, or one that is in no window, falls back to the key window.
    if (!window)
        window = Window::keyWindow();
    if (delegate_)
        delegate_->willPresentActionSheet(*this);
    setBackgroundColor(QColor(0, 0, 0, 102));
    present(window, QStringLiteral("ActionSheet"));
    layoutIfNeeded();
}

void ActionSheet::tellClicked(int index)
{
    // The delegate may delete the sheet during its call; the pointer is then null and the callback
    // member is not touched.
    QPointer<ActionSheet> alive(this);
    if (delegate_)
        delegate_->clickedButtonAtIndex(*this, index);
    if (alive && onClickedButton)
        onClickedButton(*this, index);
}

void ActionSheet::tellWillDismiss(int index)
{
    if (delegate_)
        delegate_->willDismissWithButtonIndex(*this, index);
}

void ActionSheet::tellDidDismiss(int index)
{
    QPointer<ActionSheet> alive(this);
    if (delegate_)
        delegate_->didDismissWithButtonIndex(*this, index);
    if (alive && onDismissed)
        onDismissed(*this, index);
}

void ActionSheet::layoutSubviews()
{
    const QRectF area = bounds();
    const double width = area.width() - 2 * kSheetMargin;
    auto* group = static_cast<SheetGroup*>(group_);
    auto* cancel = static_cast<SheetGroup*>(cancelGroup_);
    const int cancelIndex = cancelButtonIndex();
    group->title = title();
    // Measured with the font and width that drawRect() uses, 16 in from each side, so the two must
    // change together. The 28 leaves 14 above and below the centred text.
    group->titleHeight =
        title().isEmpty() ? 0 : TextMeasurer::boundingSize(title(), Font::system(13), width - 32).height() + 28;
    group->lines.clear();
    double y = group->titleHeight;
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i == cancelIndex)
            continue;
        // Without a title the first row gets no hairline: three choices give lines at 44 and 88. A
        // title adds one beneath itself.
        if (y > 0)
            group->lines.push_back(y);
        if (Button* b = buttonAtIndex(i))
            b->setFrame(QRectF(0, y, width, kSheetRowHeight));
        y += kSheetRowHeight;
    }
    const double groupH = y;
    const double cancelH = cancelIndex >= 0 ? kSheetRowHeight : 0;
    if (Button* b = buttonAtIndex(cancelIndex))
        b->setFrame(QRectF(0, 0, width, kSheetRowHeight));
    // The lower edge of the next group to place. In an area 320 by 568 with three untitled choices
    // and a cancel button, the cancel group runs from 516 to 560, this drops to 508, and the
    // choices run from 376 to 508.
    double bottom = area.height() - kSheetMargin;
    cancel->setHidden(cancelH == 0);
    if (cancelH > 0) {
        cancel->setFrame(QRectF(kSheetMargin, bottom - cancelH, width, cancelH));
        bottom -= cancelH + kSheetMargin;
    }
    group->setHidden(groupH == 0);
    group->setFrame(QRectF(kSheetMargin, bottom - groupH, width, groupH));
    group->update();
}

void ActionSheet::mousePressEvent(QMouseEvent* event)
{
    // Accepted so that Qt does not pass the press on to the parent widget. The flag makes a
    // release count only when its press began here.
    event->accept();
    pressedOutside_ = true;
}

void ActionSheet::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A tap on the dimmed screen is a cancel, when there is a cancel button.
    if (pressedOutside_ && cancelButtonIndex() >= 0)
        finish(cancelButtonIndex(), true);
    pressedOutside_ = false;
}

}  // namespace kit
