#include "Assistant/Cells/HDGridView.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/AppStyle.h"
#include "kit/ui/TextMeasurer.h"
#include "kit/ui/Window.h"

namespace {
// A tag's text: drawn and measured in this one font.
QFont tagFont()
{
    return AppStyle::Font::body(15);
}
constexpr double kOneLine = 30;
}  // namespace

ProgressCell::Size ProgressCell::boxSize(const QString& text, double screenWidth)
{
    const QSizeF measured = kit::TextMeasurer::boundingSize(text, tagFont(), screenWidth - 50);
    // A text of more than one line fills the row.
    const double width = measured.height() > kOneLine ? screenWidth - 40 : measured.width() + 10;
    return {QSizeF(width, measured.height() + 10), measured};
}

ProgressCell* ProgressCell::initWithTitleHiddenArrow(const kit::Value& title)
{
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
    const double screenWidth = kit::Window::screenSize().width();
    Size size = boxSize(text, screenWidth);
    if (fullWidth)
        size.box.setWidth(screenWidth - 40);
    setFrame(QRectF(QPointF(0, 0), size.box));
    setUserInteractionEnabled(false);
    auto* ground = new kit::View(QRectF(QPointF(0, 0), size.box));
    ground->setBackgroundColor(AppStyle::Colour::noteGround);
    ground->setCornerRadius(4);
    addSubview(ground);
    labelV = AppStyle::label(this, QRectF(QPointF(5, 5), size.text),
                             AppStyle::TextStyle{tagFont(), AppStyle::Colour::body}, text);
    labelV->setNumberOfLines(0);
}

HDGridView::HDGridView(const QRectF& frame, const QStringList& titleArray) : kit::View(frame)
{
    setUserInteractionEnabled(false);
    setBackgroundColor(AppStyle::Colour::clear);
    progressArray_ = titleArray;
    for (const QString& title : titleArray) {
        if (!title.isEmpty())
            addProgressLabelWithString(title);
    }
}

QRectF HDGridView::nextBox(const std::optional<QRectF>& last, const QSizeF& size, double width)
{
    if (!last)
        return QRectF(QPointF(10, 10), size);
    if (last->right() + size.width() > width - 20)
        return QRectF(QPointF(10, last->bottom() + 5), size);
    return QRectF(QPointF(last->right() + 10, last->top()), size);
}

void HDGridView::addProgressLabelWithString(const kit::Value& text)
{
    ProgressCell* box = ProgressCell::initWithTitleHiddenArrow(text);
    if (!box)
        return;
    std::optional<QRectF> last;
    if (!cellArray_.empty() && cellArray_.back())
        last = cellArray_.back()->frame();
    const QRectF placed = nextBox(last, box->frame().size(), frame().width());
    box->setFrame(placed);
    cellArray_.emplace_back(box);
    addSubview(box);
    setFrame(QRectF(frame().topLeft(), QSizeF(frame().width(), placed.bottom() + 10)));
}

HDGridView::Placement HDGridView::place(const QStringList& titles, double width, double startHeight, double screenWidth)
{
    std::vector<QSizeF> sizes;
    for (const QString& title : titles) {
        if (!title.isEmpty())
            sizes.push_back(ProgressCell::boxSize(title, screenWidth).box);
    }
    return placeSizes(sizes, width, startHeight);
}

HDGridView::Placement HDGridView::placeSizes(const std::vector<QSizeF>& sizes, double width, double startHeight)
{
    Placement placement;
    placement.height = startHeight;
    std::optional<QRectF> last;
    for (const QSizeF& size : sizes) {
        const QRectF box = nextBox(last, size, width);
        placement.boxes.push_back(box);
        placement.height = box.bottom() + 10;
        last = box;
    }
    return placement;
}

QStringList HDGridView::tagsOf(const kit::Value& tags)
{
    // A null is no tags, as a missing value is.
    if (CellText::isEmpty(tags))
        return {};
    return CellText::textOf(tags).split(QLatin1Char(','));
}
