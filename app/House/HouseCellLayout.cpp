/*
 * Builds the subviews of a house list cell in code: the picture on the left, the text lines from x
 * 120 on, the price with its unit, and three tags. buildHouseCell makes the labels and tags
 * through two small helpers and stores each view in a field of the cell, so it has to run before
 * loadDatas works on those fields.
 */
#include "HouseCell.h"

#include "AppShell/AppStyle.h"
#include "kit/ui/Font.h"

namespace {

kit::Label* label(kit::View* parent, const QRectF& frame, const QFont& font)
{
    auto* view = new kit::Label(frame);
    view->setFont(font);
    view->setBackgroundColor(AppStyle::Colour::clear);
    parent->addSubview(view);
    return view;
}

kit::ImageView* tag(kit::View* parent, const QString& image)
{
    // On the name's line; loadDatas moves each shown tag along it.
    auto* view = new kit::ImageView(QRectF(0, 14, 16, 16));
    view->setImage(kit::Image::named(image));
    view->setHidden(true);
    parent->addSubview(view);
    return view;
}

}  // namespace

void buildHouseCell(HouseCell* cell)
{
    cell->setFrame(QRectF(0, 0, 320, HouseCell::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* content = cell->contentView();

    cell->picImage = new kit::ImageView(QRectF(10, 14, 100, 85));
    cell->picImage->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    // Aspect fill lets a picture of other proportions overflow its frame; clipping cuts it to the
    // 100 by 85 box.
    cell->picImage->setClipsToBounds(true);
    cell->picImage->setCornerRadius(3);
    content->addSubview(cell->picImage);

    cell->nameLab = label(content, QRectF(120, 10, HouseCell::kNameWidthCap, 24), kit::Font::system(17));
    cell->addressLab = label(content, QRectF(120, 38, 190, 18), kit::Font::system(13));
    cell->timeLab = label(content, QRectF(120, 58, 110, 18), kit::Font::system(12));
    cell->featuresLab = label(content, QRectF(120, 80, 190, 18), kit::Font::system(12));

    // Right-aligned and ending at x 280, so a price of any fitting length sits beside the unit at
    // 282.
    cell->priceLab = label(content, QRectF(214, 56, 66, 20), kit::Font::boldSystem(16));
    cell->priceLab->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cell->unitLabel = label(content, QRectF(282, 59, 34, 16), kit::Font::system(10));
    cell->unitLabel->setText(QStringLiteral("元/㎡"));
    cell->unitLabel->setTextColor(AppStyle::Colour::detail);

    cell->label_test = tag(content, QStringLiteral("house_tag_ce"));
    cell->label_favour = tag(content, QStringLiteral("house_tag_hui"));
    cell->label_rob = tag(content, QStringLiteral("house_tag_qiang"));
}
