#include "AppShell/AppStyle.h"
#include "Deal/OfferCells.h"
#include "kit/ui/Font.h"
#include "kit/ui/RecentPictures.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr double kOfferRowWidth = 320;
constexpr double kOfferMargin = 10;
constexpr double kOfferPictureHeight = 150;

// The white card each offer row is drawn on, over the list's grey ground.
kit::View* offerCard(kit::TableViewCell* cell, double height)
{
    cell->setFrame(QRectF(0, 0, kOfferRowWidth, height));
    cell->setBackgroundColor(AppStyle::Colour::page);
    cell->contentView()->setBackgroundColor(AppStyle::Colour::page);
    auto* card = new kit::View(QRectF(0, kOfferMargin, kOfferRowWidth, height - kOfferMargin));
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
class OfferRowPicture : public kit::ImageView {
public:
    using kit::ImageView::ImageView;

    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        const kit::Image image = displayedImage();
        const QTransform device = painter.deviceTransform();
        if (image.isNull() || image.isStretchable() || device.type() > QTransform::TxScale || device.m11() <= 0 ||
            device.m22() <= 0) {
            kit::ImageView::drawRect(painter, rect);
            return;
        }
        const QPointF origin = device.map(rect.topLeft());
        const QPointF whole(std::floor(origin.x()), std::floor(origin.y()));
        const Key key{
            image.pixels().cacheKey(), contentMode(), rect.size(), device.m11(), device.m22(), origin - whole};
        const QImage drawn = scaled(image, key, painter.renderHints());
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

kit::Label* countLabel(kit::View* parent, double x)
{
    kit::Label* label =
        AppStyle::label(parent, QRectF(x, 0, 24, 20), AppStyle::text(13, AppStyle::Colour::white, Qt::AlignCenter));
    label->setBackgroundColor(AppStyle::Colour::price);
    label->setCornerRadius(2);
    label->setClipsToBounds(true);
    label->setCachesDrawnText(true);
    return label;
}

void countColon(kit::View* parent, double x)
{
    AppStyle::label(parent, QRectF(x, 0, 8, 20), AppStyle::text(13, AppStyle::Colour::price, Qt::AlignCenter),
                    QStringLiteral(":"))
        ->setCachesDrawnText(true);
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

void buildSecondKillCell(SecondKillCell* cell)
{
    kit::View* card = offerCard(cell, SecondKillCell::kRowHeight);
    cell->content_view = card;
    cell->imgView_img = offerPicture(card);
    const double y = kOfferMargin + kOfferPictureHeight;
    cell->label_title = AppStyle::label(card, QRectF(10, y + 4, 300, 18), AppStyle::text(12, AppStyle::Colour::faint));
    cell->label_name =
        AppStyle::label(card, QRectF(10, y + 22, 300, 22), {AppStyle::Font::heading(), AppStyle::Colour::title});
    cell->label_txt_show = AppStyle::label(card, QRectF(10, y + 48, 44, 22),
                                           AppStyle::text(12, AppStyle::Colour::faint), QStringLiteral("秒杀价"));
    cell->label_sale_price =
        AppStyle::label(card, QRectF(54, y + 46, 110, 24), {kit::Font::boldSystem(17), AppStyle::Colour::price});
    auto* old = new StrikeThroughLabel(QRectF(170, y + 48, 140, 22));
    old->setFont(kit::Font::system(13));
    old->setTextColor(AppStyle::Colour::faint);
    old->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    card->addSubview(old);
    cell->label_market_price = old;

    // The row's texts are drawn once and copied at each paint until they change.
    for (kit::Label* label : {cell->label_title.data(), cell->label_name.data(), cell->label_txt_show.data(),
                              cell->label_sale_price.data()})
        label->setCachesDrawnText(true);

    const double row = y + 76;
    auto* clock = new kit::ImageView(QRectF(0, row + 1, 18, 18));
    clock->setImage(kit::Image::named(QStringLiteral("miaosha_time_icon")));
    card->addSubview(clock);
    cell->img_time_icon = clock;
    cell->label_day =
        AppStyle::label(card, QRectF(0, row, 30, 20), AppStyle::text(13, AppStyle::Colour::faint, Qt::AlignCenter));
    cell->label_day->setCornerRadius(2);
    auto* time = new kit::View(QRectF(0, row, 88, 20));
    card->addSubview(time);
    cell->view_time = time;
    cell->label_hour = countLabel(time, 0);
    countColon(time, 24);
    cell->label_minute = countLabel(time, 32);
    countColon(time, 56);
    cell->label_second = countLabel(time, 64);
    cell->label_endTime =
        AppStyle::label(card, QRectF(10, row, 300, 20), AppStyle::text(13, AppStyle::Colour::faint, Qt::AlignCenter),
                        QStringLiteral("秒杀已结束"));
    // The countdown's texts too: a tick changes the seconds, and the rest only now and then.
    for (kit::Label* label : {cell->label_day.data(), cell->label_endTime.data(),
                              static_cast<kit::Label*>(cell->label_market_price.data())})
        label->setCachesDrawnText(true);
    clock->setHidden(true);
    cell->label_day->setHidden(true);
    time->setHidden(true);
    cell->label_endTime->setHidden(true);
}
