/*
 * Makes grey boxes around texts and wraps them into lines. Each box is placed from the frame of
 * the one before it, and the grid's height is then set to end below it. Measuring and placing are
 * left to AssistantMeasures, for the live boxes and for the static calculations alike, so computed
 * heights match what is drawn.
 */
#include "Assistant/Cells/HDGridView.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"

ProgressCell::Size ProgressCell::boxSize(const QString& text, double screenWidth)
{
    return AssistantMeasures::tagBoxSize(text, screenWidth);
}

ProgressCell* ProgressCell::initWithTitleHiddenArrow(const kit::Value& title)
{
    // The caller has to check for null; a box that is returned has no parent yet.
    if (CellText::isEmpty(title))
        return nullptr;
    return new ProgressCell(CellText::textOf(title), false);
}

ProgressCell* ProgressCell::initWithTitle(const kit::Value& title)
{
    if (CellText::isEmpty(title))
        return nullptr;
    return new ProgressCell(CellText::textOf(title), true);
}

ProgressCell::ProgressCell(const QString& text, bool fullWidth)
{
    const double screenWidth = AppStyle::Page::width();
    Size size = boxSize(text, screenWidth);
    // Only the box widens, to 335 on a screen of 375; the text keeps its measured size.
    if (fullWidth)
        size.box.setWidth(screenWidth - 40);
    setFrame(QRectF(QPointF(0, 0), size.box));
    setUserInteractionEnabled(false);
    auto* ground = new kit::View(QRectF(QPointF(0, 0), size.box));
    ground->setBackgroundColor(AppStyle::Colour::noteGround);
    ground->setCornerRadius(4);
    addSubview(ground);
    labelV = AppStyle::label(this, QRectF(QPointF(5, 5), size.text),
                             AppStyle::TextStyle{AssistantMeasures::tagFont(), AppStyle::Colour::body}, text);
    labelV->setNumberOfLines(0);
}

HDGridView::HDGridView(const QRectF& frame, const QStringList& titleArray) : kit::View(frame)
{
    setUserInteractionEnabled(false);
    setBackgroundColor(AppStyle::Colour::clear);
    // Holds the titles as given, empty ones included, so its indexes need not match cellArray_.
    // Boxes added later are not recorded here.
    progressArray_ = titleArray;
    for (const QString& title : titleArray) {
        if (!title.isEmpty())
            addProgressLabelWithString(title);
    }
}

void HDGridView::addProgressLabelWithString(const kit::Value& text)
{
    ProgressCell* box = ProgressCell::initWithTitleHiddenArrow(text);
    if (!box)
        return;
    // Stays empty for the first box, and also when the previous box has been deleted.
    std::optional<QRectF> last;
    if (!cellArray_.empty() && cellArray_.back())
        last = cellArray_.back()->frame();
    const QRectF placed = AssistantMeasures::nextTagBox(last, box->frame().size(), frame().width());
    box->setFrame(placed);
    cellArray_.emplace_back(box);
    addSubview(box);
    // Leaves 10 under the newest box: one placed at 40 with a height of 28 makes the grid 78 high.
    // Position and width stay as they were.
    setFrame(QRectF(frame().topLeft(), QSizeF(frame().width(), placed.bottom() + 10)));
}

HDGridView::Placement HDGridView::place(const QStringList& titles, double width, double startHeight, double screenWidth)
{
    return AssistantMeasures::placeTags(titles, width, startHeight, screenWidth);
}

HDGridView::Placement HDGridView::placeSizes(const std::vector<QSizeF>& sizes, double width, double startHeight)
{
    // For sizes that are already known, so no text is measured.
    return AssistantMeasures::placeTagSizes(sizes, width, startHeight);
}

QStringList HDGridView::tagsOf(const kit::Value& tags)
{
    return AssistantMeasures::tagsOf(tags);
}
