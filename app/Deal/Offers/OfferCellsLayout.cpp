#include "AppShell/Style/AppStyle.h"
#include "Deal/Offers/OfferCells.h"
#include "Deal/Offers/OfferSpareCells.h"
#include "kit/ui/RecentPictures.h"
#include "Deal/Offers/OffersStyle.h"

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
    // The row's grey shows through its content view, which paints nothing itself.
    cell->setBackgroundColor(AppStyle::Colour::page);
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

// A part of the flash-sale row: made as a view for its frame, style and content, and drawn by the
// row's card.
template <class Part>
Part* rowPart(kit::View* parent, Part* part, OfferRowPart* slot = nullptr, bool shown = true)
{
    part->setHidden(!shown);
    part->setDrawnBySuperview(true);
    parent->addSubview(part);
    if (slot)
        slot->view = part;
    return part;
}

kit::Label* rowText(kit::View* parent, OfferRowText& slot, const QRectF& frame, const AppStyle::TextStyle& style,
                    const QString& text = QString(), bool shown = true)
{
    return rowPart(parent, AppStyle::label(nullptr, frame, style, text), &slot, shown);
}

// One of the countdown's red boxes (hours, minutes, seconds) in the countdown's place, and its
// digits, which change every second: they are drawn over the card's kept picture.
void countBox(kit::View* time, OfferRowText& slot, double x)
{
    const QRectF frame(x, 0, 24, 20);
    auto* box = rowPart(time, new kit::View(frame));
    box->setBackgroundColor(AppStyle::Colour::price);
    // Its corners are its ground's own: it holds nothing to clip, and a clip to rounded corners
    // is a region, into which Qt draws many times slower than into a rectangle.
    box->setCornerRadius(2);
    kit::Label* digits = rowText(time, slot, frame, OffersStyle::rowCountDigits(), QString(), false);
    digits->setDrawnOverKeptPicture(true);
    // Its digits take a few dozen values, each drawn once for every row.
    digits->setCachesDrawnText(true);
}

void countColon(kit::View* time, double x)
{
    rowPart(time, AppStyle::label(nullptr, QRectF(x, 0, 8, 20), OffersStyle::rowCountColon(), QStringLiteral(":")))
        ->setCachesDrawnText(true);
}

// The flash-sale row's white card: the photo paints its own place (and the white under a picture
// that does not cover it) and the card below the photo its own, so this paints only the white
// around the photo. A view marked opaque inside another would cut the outer view's clip into a
// region, into which Qt copies pictures many times slower than into a rectangle.
class OfferRowCard : public kit::View {
public:
    using kit::View::View;

    QPointer<kit::View> photo;

    void drawRect(QPainter& painter, const QRectF&) override
    {
        const QRectF card = bounds();
        const QRectF p = photo ? photo->frame() : QRectF(card.left(), card.top(), card.width(), 0);
        // In whole points, without antialiasing, which would cost more than the fill.
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const QRectF& strip : {QRectF(card.left(), card.top(), card.width(), p.top() - card.top()),
                                    QRectF(card.left(), p.top(), p.left() - card.left(), p.height()),
                                    QRectF(p.right(), p.top(), card.right() - p.right(), p.height())}) {
            if (!strip.isEmpty())
                painter.fillRect(strip, AppStyle::Colour::white);
        }
    }
};

}  // namespace

void buildFavorableTableViewCell(FavorableTableViewCell* cell)
{
    kit::View* card = offerCard(cell, FavorableTableViewCell::kRowHeight);
    cell->img_content = offerPicture(card);
    const double y = kOfferMargin + kOfferPictureHeight;
    cell->label_title = AppStyle::label(card, QRectF(10, y + 6, 300, 18), OffersStyle::rowHeading());
    cell->label_name =
        AppStyle::label(card, QRectF(10, y + 26, 300, 22), {AppStyle::Font::heading(), AppStyle::Colour::title});
    AppStyle::label(card, QRectF(10, y + 56, 60, 20), OffersStyle::rowDeadline(), QStringLiteral("截止日期:"));
    cell->label_end_time = AppStyle::label(card, QRectF(66, y + 56, 120, 20), OffersStyle::rowDeadline());
    auto* buy = new kit::Button(QRectF(220, y + 50, 90, 30));
    AppStyle::buttonTitle(buy, OffersStyle::rowBuyButton().font, OffersStyle::rowBuyButton().colour);
    buy->setTitle(QStringLiteral("立即购买"));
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
    cell->label_title = AppStyle::label(card, QRectF(10, y + 34, 220, 20), OffersStyle::rowHeading());
    auto* deadline = new kit::Button(QRectF(10, y + 58, 120, 24));
    AppStyle::buttonTitle(deadline, OffersStyle::rowSignUpDeadline().font, OffersStyle::rowSignUpDeadline().colour);
    deadline->setBackgroundColor(AppStyle::Colour::page);
    deadline->setCornerRadius(3);
    deadline->setUserInteractionEnabled(false);
    card->addSubview(deadline);
    cell->label_end_time = deadline;
    cell->label_person_count = AppStyle::label(card, QRectF(10, y + 90, 300, 22), OffersStyle::rowPeople());
}

void buildSecondKillCell(SecondKillCell* cell)
{
    auto* card = offerCard<OfferRowCard>(cell, SecondKillCell::kRowHeight);
    // The card paints its white itself, around the photo.
    card->setBackgroundColor(Qt::transparent);
    cell->content_view = card;
    cell->imgView_img = offerPicture(card);
    card->photo = cell->imgView_img;

    // Below the photo: every other part, kept as one picture while the row shows the same.
    const double top = kOfferMargin + kOfferPictureHeight;
    auto* still = rowPart(card, new kit::View(QRectF(0, top, kOfferRowWidth, card->frame().height() - top)));
    still->setBackgroundColor(AppStyle::Colour::white);
    still->setKeepsDrawnPicture(true);
    cell->still = still;

    rowText(still, cell->label_title, QRectF(10, 4, 300, 18), OffersStyle::rowHeading());
    rowText(still, cell->label_name, QRectF(10, 22, 300, 22), {AppStyle::Font::heading(), AppStyle::Colour::title});
    rowText(still, cell->label_txt_show, QRectF(10, 48, 44, 22), OffersStyle::rowHeading(), QStringLiteral("秒杀价"));
    rowText(still, cell->label_sale_price, QRectF(54, 46, 110, 24), OffersStyle::rowSalePrice());
    auto* old = rowPart(still, new StrikeThroughLabel(QRectF(170, 48, 140, 22)), &cell->label_market_price);
    old->setFont(OffersStyle::rowOldPrice().font);
    old->setTextColor(OffersStyle::rowOldPrice().colour);
    old->setTextAlignment(OffersStyle::rowOldPrice().alignment);
    old->setStrikeThroughEnabled(true);

    // The countdown's line: the clock, the days and the time, or the line saying the sale has
    // ended. None shows before the first second.
    const double row = 76;
    auto* clock = rowPart(still, new kit::ImageView(QRectF(0, row + 1, 18, 18)), &cell->img_time_icon, false);
    clock->setImage(kit::Image::named(QStringLiteral("miaosha_time_icon")));
    rowText(still, cell->label_day, QRectF(0, row, 30, 20), OffersStyle::rowCountNote(), QString(), false)
        ->setCornerRadius(2);
    auto* time = rowPart(still, new kit::View(QRectF(0, row, 88, 20)), &cell->view_time, false);
    countBox(time, cell->label_hour, 0);
    countColon(time, 24);
    countBox(time, cell->label_minute, 32);
    countColon(time, 56);
    countBox(time, cell->label_second, 64);
    rowText(still, cell->label_endTime, QRectF(10, row, 300, 20), OffersStyle::rowCountNote(),
            QStringLiteral("秒杀已结束"), false);

    // Every text of the row is drawn once and copied at each paint before the row keeps its
    // picture: Qt blends each glyph of a text several times slower than it copies a picture of
    // the whole text, and rows repeat their texts (the headings, a building's prices and room
    // numbers, the days).
    for (const OfferRowText* text : {&cell->label_title, &cell->label_txt_show, &cell->label_day, &cell->label_endTime,
                                     &cell->label_name, &cell->label_sale_price, &cell->label_market_price})
        text->label()->setCachesDrawnText(true);
}

void buildSpareOfferRow(kit::TableViewCell* cell, QPointer<kit::Label>& title, QPointer<kit::Label>& hh,
                        QPointer<kit::Label>& mm, QPointer<kit::Label>& ss)
{
    cell->setFrame(QRectF(0, 0, 320, NewfavorableCell::kRowHeight));
    kit::View* content = cell->contentView();
    title = AppStyle::label(content, QRectF(10, 0, 180, 44), OffersStyle::spareTitle());
    hh = AppStyle::label(content, QRectF(200, 10, 30, 24), OffersStyle::spareTime());
    mm = AppStyle::label(content, QRectF(240, 10, 30, 24), OffersStyle::spareTime());
    ss = AppStyle::label(content, QRectF(280, 10, 30, 24), OffersStyle::spareTime());
}
