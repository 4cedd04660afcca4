/*
 * Builds a titled row with a sideways strip of five placeholder pictures. loadFromNib makes the
 * cell and runs buildModePhotosCell, which fills the outlets; the constructor alone leaves them
 * empty. The strip starts hidden beside the scroll view, and setPhotos, called afterwards, moves
 * it in and shows it.
 */
#include "House/ProjectPage/ModePhotosCell.h"
#include "AppShell/Style/Page.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/ImageView.h"

const QString ModePhotosCell::kReuseIdentifier = QStringLiteral("modePhotosCellIdentifier");

ModePhotosCell* ModePhotosCell::loadFromNib()
{
    auto* cell = new ModePhotosCell(kReuseIdentifier);
    buildModePhotosCell(cell);
    return cell;
}

ModePhotosCell::ModePhotosCell(const QString& reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier)
{
}

void ModePhotosCell::setPhotos()
{
    // A cell made by the constructor alone has neither view yet, so the call does nothing for it.
    if (!mScroll || !mView)
        return;
    mScroll->setContentSize(mView->frame().size());
    mScroll->addSubview(mView);
    mView->setHidden(false);
}

void buildModePhotosCell(ModePhotosCell* cell)
{
    const double width = AppStyle::Page::frame().width();
    cell->setFrame(QRectF(0, 0, width, 110));
    cell->setBackgroundColor(AppStyle::Colour::white);
    auto* title = new kit::Label(QRectF(15, 4, width - 30, 20));
    title->setText(QStringLiteral("户型图"));
    title->setFont(AppStyle::Font::heading());
    title->setTextColor(AppStyle::Colour::title);
    cell->contentView()->addSubview(title);
    cell->titleLab = title;
    auto* scroll = new kit::ScrollView(QRectF(0, 26, width, 80));
    scroll->showsHorizontalScrollIndicator = false;
    cell->contentView()->addSubview(scroll);
    cell->mScroll = scroll;
    // Held apart until setPhotos puts it into the strip.
    constexpr int kPictures = 5;
    // Pictures step 110 apart after a left margin of 15, so five need 15 + 550 = 565, and the last
    // one ends at 555.
    auto* strip = new kit::View(QRectF(0, 0, 15 + kPictures * 110, 80));
    for (int i = 0; i < kPictures; ++i) {
        auto* picture = new kit::ImageView(QRectF(15 + i * 110, 0, 100, 80));
        picture->setImage(kit::Image::named(QStringLiteral("default_img_220x180")));
        strip->addSubview(picture);
    }
    strip->setHidden(true);
    cell->contentView()->addSubview(strip);
    cell->mView = strip;
}
