/*
 * Lays out the section headers: a common box for all of them, and an add button that a header can
 * put in afterwards. Everything inside is placed relative to the box, whose height is the header's
 * less the grey strip.
 */
#include "Assistant/Keeper/KeeperHeadViews.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"
#include "kit/ui/ImageView.h"
#include "Assistant/Keeper/KeeperStyle.h"

namespace {

constexpr double kStripTop = 8;  // the grey strip above the box
constexpr double kSide = 10;
constexpr double kMarkSize = 24;
constexpr double kAddSize = 30;

}  // namespace

void buildKeeperHeadView(KeeperHeadView* header, double height, const QString& mark, const QString& title,
                         const QString& subtitle)
{
    const double width = AppStyle::Page::width();
    header->setFrame(QRectF(0, 0, width, height));
    header->setBackgroundColor(AppStyle::Colour::keeperGround);

    const double boxHeight = height - kStripTop;
    auto* box = new kit::View(QRectF(kSide, kStripTop, width - 2 * kSide, boxHeight));
    box->setBackgroundColor(AppStyle::Colour::white);
    header->addSubview(box);
    header->view_leftView = box;

    // Centred on the box, not the header: a header of 60 has a box of 52 and puts the mark at 14.
    auto* markView = new kit::ImageView(QRectF(12, (boxHeight - kMarkSize) / 2, kMarkSize, kMarkSize));
    markView->setImage(kit::Image::named(mark));
    box->addSubview(markView);

    const double textX = 12 + kMarkSize + 10;
    const double textWidth = box->frame().width() - textX - 2 * kAddSize;
    // Title and subtitle meet one point below the middle: in a box of 52 they take 7 to 27 and 27
    // to 44.
    header->label_title =
        AppStyle::label(box, QRectF(textX, boxHeight / 2 - 19, textWidth, 20),
                        AppStyle::TextStyle{AppStyle::Font::heading(), AppStyle::Colour::title}, title);
    AppStyle::label(box, QRectF(textX, boxHeight / 2 + 1, textWidth, 17), KeeperStyle::headSubtitle(), subtitle);

    // Under the add button and the count, so that a tap anywhere else in the box is the header's.
    header->btn_whole = new kit::Button(QRectF(0, 0, box->frame().width(), boxHeight));
    box->addSubview(header->btn_whole);

    const double size = KeeperHeadView::kCountSize;
    header->label_count = AppStyle::label(
        box, QRectF(box->frame().width() - 12 - size, (boxHeight - size) / 2, size, size), KeeperStyle::countBadge());
    header->label_count->setBackgroundColor(AppStyle::Colour::keeperCount);
    // Half the side turns the 18-point square into a circle.
    header->label_count->setCornerRadius(size / 2);
    header->label_count->setClipsToBounds(true);
    // Every header gets the count, hidden until someone shows it.
    header->label_count->setHidden(true);
}

kit::Button* buildKeeperAddButton(KeeperHeadView* header)
{
    // Needs buildKeeperHeadView to have run, since view_leftView is used unchecked.
    kit::View* box = header->view_leftView;
    const double boxHeight = box->frame().height();
    // Room for the count is kept even while it is hidden. In a box 355 wide the button spans 287
    // to 317, and the count starts 8 further on, at 325.
    auto* add = new kit::Button(QRectF(box->frame().width() - 12 - KeeperHeadView::kCountSize - 8 - kAddSize,
                                       (boxHeight - kAddSize) / 2, kAddSize, kAddSize));
    add->setImage(kit::Image::named(QStringLiteral("keeper_head_add")));
    box->addSubview(add);
    return add;
}
