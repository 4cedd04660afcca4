#include "House/FilterTabBar.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/TextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr QSizeF kArrowSize{10, 6};
constexpr double kArrowGap = 3;  // between the title and its arrow
constexpr double kSideMargin = 4;  // the least room left at either side of the tab
constexpr double kTitleInset = 2;  // above and below the title (two lines fit)

// Title and arrow as one group in the middle of the tab; a title too long for one line wraps
// inside the room the tab has.
void centreTitleAndArrow(kit::View* tab, kit::Label* label, kit::ImageView* arrow)
{
    const double width = tab->frame().width();
    const double height = tab->frame().height();
    const double room = std::max(0.0, width - 2 * kSideMargin - kArrowGap - kArrowSize.width());
    // A point more than the advance: the layout also counts the last glyph's overhang ("LOFT"'s
    // T), and would break a word that just fits.
    const double textWidth = std::min(std::ceil(kit::TextMeasurer::width(label->text(), label->font())) + 1, room);
    const double x = (width - (textWidth + kArrowGap + kArrowSize.width())) / 2;
    label->setFrame(QRectF(x, kTitleInset, textWidth, height - 2 * kTitleInset));
    arrow->setFrame(
        QRectF(x + textWidth + kArrowGap, (height - kArrowSize.height()) / 2, kArrowSize.width(), kArrowSize.height()));
}

// The button has an image view of its own; the arrow goes by its name.
const QString kArrowName = QStringLiteral("filterTabArrow");

kit::ImageView* arrowBeside(kit::Label* label)
{
    kit::View* tab = label->superview();
    return tab ? tab->findChild<kit::ImageView*>(kArrowName, Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

kit::Button* makeFilterTab(kit::View* bar, int index, const QString& title, kit::Label** label, kit::ImageView** arrow)
{
    const double width = bar->frame().width() / 3;
    const double height = bar->frame().height();
    auto* button = new kit::Button(QRectF(width * index, 0, width, height), kit::Button::Type::Custom);
    button->setBackgroundColor(AppStyle::Colour::white);
    *label = new kit::Label(QRectF(kSideMargin, kTitleInset, width - 2 * kSideMargin, height - 2 * kTitleInset));
    (*label)->setFont(AppStyle::Font::filterTab());
    (*label)->setTextColor(AppStyle::Colour::listText);
    (*label)->setTextAlignment(Qt::AlignCenter);
    (*label)->setText(title);
    // A chosen street or tag too long for one line takes a second.
    (*label)->setNumberOfLines(0);
    // Drawn with the list under it at every scroll step.
    (*label)->setCachesDrawnText(true);
    button->addSubview(*label);
    *arrow = new kit::ImageView(QRectF(QPointF(0, 0), kArrowSize));
    (*arrow)->setObjectName(kArrowName);
    (*arrow)->setImage(kit::Image::named(QStringLiteral("down_select_n.png")));
    button->addSubview(*arrow);
    centreTitleAndArrow(button, *label, *arrow);
    bar->addSubview(button);
    return button;
}

void setFilterTabTitle(kit::Label* label, const QString& title)
{
    if (!label)
        return;
    label->setText(title);
    kit::ImageView* arrow = arrowBeside(label);
    if (arrow && label->superview())
        centreTitleAndArrow(label->superview(), label, arrow);
}

void addFilterTabDividers(kit::View* bar)
{
    const double width = bar->frame().width() / 3;
    const double height = bar->frame().height();
    for (int index : {1, 2}) {
        auto* divider = new kit::View(QRectF(width * index - 0.5, height / 4, 1, height / 2));
        divider->setBackgroundColor(AppStyle::Colour::border);
        bar->addSubview(divider);
    }
}
