#include "AppShell/Style/AppStyle.h"
#include "Deal/Offers/OfferCells.h"
#include "kit/ui/Font.h"
#include "kit/ui/RecentPictures.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr double kOfferRowWidth = 320;
constexpr double kOfferMargin = 10;
constexpr double kOfferPictureHeight = 150;

// The white card each offer row is drawn on, over the list's grey ground.
template <class Card = kit::View>
Card* offerCard(kit::TableViewCell* cell, double height)
{
    cell->setFrame(QRectF(0, 0, kOfferRowWidth, height));
    cell->setBackgroundColor(AppStyle::Colour::page);
    cell->contentView()->setBackgroundColor(AppStyle::Colour::page);
    auto* card = new Card(QRectF(0, kOfferMargin, kOfferRowWidth, height - kOfferMargin));
    card->setBackgroundColor(AppStyle::Colour::white);
    // The card covers the row below its margin, so the row's grey is painted only in the margin.
    card->setOpaque(true);
    cell->contentView()->addSubview(card);
    return card;
}

// The row's photo, scaled and cut to the view once per photo, size and scale, then only copied at
// each paint: the photo is much larger than the view, and scaling it again at every paint of a
// row costs more than the rest of the row. The scaled photos are shared by every row, so the
// placeholder a new row shows first, and a photo that other rows show too, are scaled once.
// It paints the white under a photo that does not cover it itself, so that the card leaves the
// photo's place alone.
class OfferRowPicture : public kit::ImageView {
public:
    using kit::ImageView::ImageView;

    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        const kit::Image image = displayedImage();
        const QTransform device = painter.deviceTransform();
        if (image.isNull() || image.isStretchable() || device.type() > QTransform::TxScale || device.m11() <= 0 ||
            device.m22() <= 0) {
            painter.fillRect(rect, AppStyle::Colour::white);
            kit::ImageView::drawRect(painter, rect);
            return;
        }
        const QPointF origin = device.map(rect.topLeft());
        const QPointF whole(std::floor(origin.x()), std::floor(origin.y()));
        const Key key{
            image.pixels().cacheKey(), contentMode(), rect.size(), device.m11(), device.m22(), origin - whole};
        const QImage drawn = scaled(image, key, painter.renderHints());
        if (drawn.isNull() || drawn.hasAlphaChannel())
            painter.fillRect(rect, AppStyle::Colour::white);
        if (!drawn.isNull())
            kit::drawAtDevicePixel(painter, drawn, whole);
    }

private:
    using Key = kit::DevicePictureKey;

    // The photos the rows drew last, the latest first.
    static QImage scaled(const kit::Image& image, const Key& key, QPainter::RenderHints hints)
    {
        static kit::RecentPictures<8> recent;
        if (QImage kept = recent.find(key); !kept.isNull())
            return kept;
        const QSize pixels = key.pixels();
        if (pixels.isEmpty())
            return QImage();
        // An opaque photo that fills the view from a whole device pixel is kept opaque, so that
        // each paint copies it rather than blending every pixel.
        const bool covers = (key.mode == ContentMode::ScaleAspectFill || key.mode == ContentMode::ScaleToFill) &&
            key.phase.isNull() && !image.pixels().hasAlphaChannel();
        QImage out(pixels, covers ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        out.fill(covers ? Qt::white : Qt::transparent);
        QPainter into(&out);
        into.setRenderHints(hints);
        into.translate(key.phase);
        into.scale(key.scaleX, key.scaleY);
        const QRectF bounds(QPointF(0, 0), key.size);
        into.setClipRect(bounds);
        image.draw(into, placement(image.size(), bounds, key.mode));
        into.end();
        recent.keep(key, out);
        return out;
    }
};

kit::ImageView* offerPicture(kit::View* card)
{
    auto* picture =
        new OfferRowPicture(QRectF(kOfferMargin, kOfferMargin, kOfferRowWidth - 2 * kOfferMargin, kOfferPictureHeight));
    picture->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    card->addSubview(picture);
    return picture;
}

// A part of the flash-sale row: made as a view for its frame, style and text, kept hidden, and
// painted by the row's card (drawOfferRowPart).
template <class Part>
Part* rowPart(kit::View* parent, Part* part, OfferRowPart& slot, bool shown = true)
{
    if (part->parentWidget() != parent)
        parent->addSubview(part);
    part->setHidden(true);
    slot.view = part;
    slot.hidden = !shown;
    return part;
}

kit::Label* rowText(kit::View* parent, OfferRowText& slot, const QRectF& frame, const AppStyle::TextStyle& style,
                    const QString& text = QString(), bool shown = true)
{
    return rowPart(parent, AppStyle::label(parent, frame, style, text), slot, shown);
}

// One of the countdown's red boxes (hours, minutes, seconds) in the countdown's place.
kit::Label* countBox(kit::View* time, OfferRowText& slot, double x)
{
    kit::Label* box = rowText(time, slot, QRectF(x, 0, 24, 20),
                              AppStyle::text(13, AppStyle::Colour::white, Qt::AlignCenter), QString(), false);
    box->setBackgroundColor(AppStyle::Colour::price);
    box->setCornerRadius(2);
    box->setClipsToBounds(true);
    // Its digits take a few dozen values, each drawn once for every row.
    box->setCachesDrawnText(true);
    return box;
}

void countColon(kit::View* time, double x)
{
    kit::Label* colon = AppStyle::label(
        time, QRectF(x, 0, 8, 20), AppStyle::text(13, AppStyle::Colour::price, Qt::AlignCenter), QStringLiteral(":"));
    colon->setCachesDrawnText(true);
    colon->setHidden(true);
}

}  // namespace

void buildFavorableTableViewCell(FavorableTableViewCell* cell)
{
    kit::View* card = offerCard(cell, FavorableTableViewCell::kRowHeight);
    cell->img_content = offerPicture(card);
    const double y = kOfferMargin + kOfferPictureHeight;
    cell->label_title = AppStyle::label(card, QRectF(10, y + 6, 300, 18), AppStyle::text(12, AppStyle::Colour::faint));
    cell->label_name =
        AppStyle::label(card, QRectF(10, y + 26, 300, 22), {AppStyle::Font::heading(), AppStyle::Colour::title});
    AppStyle::label(card, QRectF(10, y + 56, 60, 20), AppStyle::text(12, AppStyle::Colour::detail),
                    QStringLiteral("截止日期:"));
    cell->label_end_time =
        AppStyle::label(card, QRectF(66, y + 56, 120, 20), AppStyle::text(12, AppStyle::Colour::detail));
    auto* buy = new kit::Button(QRectF(220, y + 50, 90, 30));
    buy->titleLabel()->setFont(kit::Font::system(14));
    buy->setTitle(QStringLiteral("立即购买"));
    buy->setTitleColor(AppStyle::Colour::white);
    buy->setBackgroundColor(AppStyle::Colour::offerButton);
    buy->setCornerRadius(4);
    card->addSubview(buy);
    cell->btn_buy = buy;
}

void buildGroupAndFavorableTableViewCell(GroupAndFavorableTableViewCell* cell)
{
    kit::View* card = offerCard(cell, GroupAndFavorableTableViewCell::kRowHeight);
    cell->img_content = offerPicture(card);
    const double y = kOfferMargin + kOfferPictureHeight;
    cell->label_name =
        AppStyle::label(card, QRectF(10, y + 6, 300, 22), {AppStyle::Font::heading(), AppStyle::Colour::title});
    cell->label_title = AppStyle::label(card, QRectF(10, y + 34, 220, 20), AppStyle::text(12, AppStyle::Colour::faint));
    auto* deadline = new kit::Button(QRectF(10, y + 58, 120, 24));
    deadline->titleLabel()->setFont(kit::Font::system(13));
    deadline->setTitleColor(AppStyle::Colour::body);
    deadline->setBackgroundColor(AppStyle::Colour::page);
    deadline->setCornerRadius(3);
    deadline->setUserInteractionEnabled(false);
    card->addSubview(deadline);
    cell->label_end_time = deadline;
    cell->label_person_count =
        AppStyle::label(card, QRectF(10, y + 90, 300, 22), AppStyle::text(14, AppStyle::Colour::price));
}

void drawOfferRowPart(QPainter& painter, kit::View* view, const QPointF& origin, bool content)
{
    const QRectF frame = view->frame().translated(origin);
    const QRectF bounds = view->bounds();
    painter.save();
    painter.translate(frame.topLeft());
    // A view of its own is painted within its frame, and within its rounded corners when it
    // clips to them.
    if (const QRegion mask = view->mask(); !mask.isEmpty())
        painter.setClipRegion(mask, Qt::IntersectClip);
    else
        painter.setClipRect(bounds, Qt::IntersectClip);
    view->drawBackground(painter, bounds);
    if (content)
        view->drawRect(painter, bounds);
    painter.restore();
}

void buildSecondKillCell(SecondKillCell* cell)
{
    auto* card = offerCard<OfferRowCanvas>(cell, SecondKillCell::kRowHeight);
    cell->content_view = card;
    cell->imgView_img = offerPicture(card);
    const double y = kOfferMargin + kOfferPictureHeight;
    rowText(card, cell->label_title, QRectF(10, y + 4, 300, 18), AppStyle::text(12, AppStyle::Colour::faint));
    rowText(card, cell->label_name, QRectF(10, y + 22, 300, 22), {AppStyle::Font::heading(), AppStyle::Colour::title});
    rowText(card, cell->label_txt_show, QRectF(10, y + 48, 44, 22), AppStyle::text(12, AppStyle::Colour::faint),
            QStringLiteral("秒杀价"));
    rowText(card, cell->label_sale_price, QRectF(54, y + 46, 110, 24),
            {kit::Font::boldSystem(17), AppStyle::Colour::price});
    auto* old = rowPart(card, new StrikeThroughLabel(QRectF(170, y + 48, 140, 22)), cell->label_market_price);
    old->setFont(kit::Font::system(13));
    old->setTextColor(AppStyle::Colour::faint);
    old->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The countdown's line: the clock, the days and the time, or the line saying the sale has
    // ended. None shows before the first second.
    const double row = y + 76;
    auto* clock = rowPart(card, new kit::ImageView(QRectF(0, row + 1, 18, 18)), cell->img_time_icon, false);
    clock->setImage(kit::Image::named(QStringLiteral("miaosha_time_icon")));
    rowText(card, cell->label_day, QRectF(0, row, 30, 20), AppStyle::text(13, AppStyle::Colour::faint, Qt::AlignCenter),
            QString(), false)
        ->setCornerRadius(2);
    auto* time = rowPart(card, new kit::View(QRectF(0, row, 88, 20)), cell->view_time, false);
    countBox(time, cell->label_hour, 0);
    countColon(time, 24);
    countBox(time, cell->label_minute, 32);
    countColon(time, 56);
    countBox(time, cell->label_second, 64);
    rowText(card, cell->label_endTime, QRectF(10, row, 300, 20),
            AppStyle::text(13, AppStyle::Colour::faint, Qt::AlignCenter), QStringLiteral("秒杀已结束"), false);

    // The texts that every row shows alike are drawn once and copied at each paint. The offer's
    // own texts change with the row: drawn into a picture first, they would cost twice.
    for (const OfferRowText* text : {&cell->label_title, &cell->label_txt_show, &cell->label_day, &cell->label_endTime})
        text->label()->setCachesDrawnText(true);
}
