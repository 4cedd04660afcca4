#include "AppShell/AppStyle.h"
#include "Deal/OfferCells.h"
#include "kit/ui/Font.h"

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
    cell->contentView()->addSubview(card);
    return card;
}

kit::ImageView* offerPicture(kit::View* card)
{
    auto* picture =
        new kit::ImageView(QRectF(kOfferMargin, kOfferMargin, kOfferRowWidth - 2 * kOfferMargin, kOfferPictureHeight));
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
    return label;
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
    AppStyle::label(time, QRectF(24, 0, 8, 20), AppStyle::text(13, AppStyle::Colour::price, Qt::AlignCenter),
                    QStringLiteral(":"));
    cell->label_minute = countLabel(time, 32);
    AppStyle::label(time, QRectF(56, 0, 8, 20), AppStyle::text(13, AppStyle::Colour::price, Qt::AlignCenter),
                    QStringLiteral(":"));
    cell->label_second = countLabel(time, 64);
    cell->label_endTime =
        AppStyle::label(card, QRectF(10, row, 300, 20), AppStyle::text(13, AppStyle::Colour::faint, Qt::AlignCenter),
                        QStringLiteral("秒杀已结束"));
    clock->setHidden(true);
    cell->label_day->setHidden(true);
    time->setHidden(true);
    cell->label_endTime->setHidden(true);
}
