#include "Deal/Offers/OfferCells.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Stores/ImageSaveManager.h"
#include "Deal/Offers/OfferCountdown.h"
#include "Deal/Offers/OfferText.h"
#include "Network/ApiConfig.h"
#include "kit/ui/Image.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <utility>

const QString FavorableTableViewCell::kReuseIdentifier = QStringLiteral("PreferentialCellIdentifier");
const QString GroupAndFavorableTableViewCell::kReuseIdentifier = QStringLiteral("GroupCellIdentifier");
const QString SecondKillCell::kReuseIdentifier = QStringLiteral("seckillCellIdentifier");

void showOfferPicture(kit::ImageView* view, const kit::Value& imgurl)
{
    if (!view)
        return;
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_640x320"));
    const QString path = CellText::changeString(imgurl);
    if (!CustomTool::shouldLoadPictures() || path.isEmpty()) {
        view->setImage(placeholder);
        return;
    }
    QString root = ApiServerRoot();
    if (root.endsWith(u'/'))
        root.chop(1);
    ImageSaveManager().showWithUrlPath(view, root + path, SAVE_IMAGE_MODULE_PREFERENTIAL, placeholder);
}

// --- Coupon ---------------------------------------------------------------------------------

FavorableTableViewCell::FavorableTableViewCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    buildFavorableTableViewCell(this);
}

void FavorableTableViewCell::initViewWithData()
{
    label_end_time->setText(OfferText::datePart(dataDic[QStringLiteral("endtime")]));
    label_title->setText(QStringLiteral("%1  已购数量: %2   剩余数量: %3")
                             .arg(CellText::changeString(dataDic[QStringLiteral("buildingname")]))
                             .arg(dataDic[QStringLiteral("salenumber")].intValue())
                             .arg(dataDic[QStringLiteral("maxnumber")].intValue()));
    label_name->setText(CellText::changeString(dataDic[QStringLiteral("title")]));
    showOfferPicture(img_content, dataDic[QStringLiteral("imgurl")]);
}

// --- Group purchase -------------------------------------------------------------------------

GroupAndFavorableTableViewCell::GroupAndFavorableTableViewCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    buildGroupAndFavorableTableViewCell(this);
}

void GroupAndFavorableTableViewCell::fill(const kit::Value& row)
{
    label_end_time->setTitle(OfferText::datePart(row[QStringLiteral("endtime")]));
    label_title->setText(QStringLiteral("%1   %2").arg(CellText::changeString(row[QStringLiteral("buildingname")]),
                                                       QStringLiteral("报名截止时间")));
    label_name->setText(CellText::changeString(row[QStringLiteral("title")]));
    label_person_count->setText(QStringLiteral("已有%1人参加").arg(row[QStringLiteral("joinnum")].intValue()));
    showOfferPicture(img_content, row[QStringLiteral("imgurl")]);
}

// --- Flash sale -----------------------------------------------------------------------------

void OfferRowCanvas::paintEvent(QPaintEvent* event)
{
    exposed_ = QRectF(event->rect());
    kit::View::paintEvent(event);
}

void OfferRowCanvas::drawRect(QPainter& painter, const QRectF&)
{
    if (paintParts)
        paintParts(painter, exposed_);
}

SecondKillCell::SecondKillCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    buildSecondKillCell(this);
    // The card paints its white itself: around the photo, and under the parts or in the picture
    // of them it keeps.
    content_view->setBackgroundColor(Qt::transparent);
    content_view->paintParts = [this](QPainter& painter, const QRectF& exposed) { paintParts(painter, exposed); };
}

QRectF SecondKillCell::rectOf(const OfferRowPart& part) const
{
    if (!part.view)
        return QRectF();
    QRectF rect = part.view->frame();
    if (isDigits(part.view) && view_time.view)
        rect.translate(view_time.view->frame().topLeft());
    return rect;
}

bool SecondKillCell::isDigits(const kit::View* view) const
{
    return view && (view == label_hour.view || view == label_minute.view || view == label_second.view);
}

QRectF SecondKillCell::stillRect() const
{
    const QRectF card = content_view->bounds();
    const double top = imgView_img ? imgView_img->frame().bottom() : card.top();
    return QRectF(card.left(), top, card.width(), card.bottom() - top);
}

void SecondKillCell::paintStill(QPainter& painter, const QRectF& exposed) const
{
    const auto draw = [&](const OfferRowPart& part) {
        if (!part.hidden && part.view && rectOf(part).intersects(exposed))
            drawOfferRowPart(painter, part.view, QPointF());
    };
    for (const OfferRowText* text :
         {&label_title, &label_name, &label_txt_show, &label_sale_price, &label_market_price})
        draw(*text);
    draw(img_time_icon);
    draw(label_day);
    if (!view_time.hidden && view_time.view && view_time.view->frame().intersects(exposed)) {
        // The boxes without their digits, and the colons, within the countdown's place.
        const QPointF origin = view_time.view->frame().topLeft();
        for (kit::View* box : view_time.view->subviews()) {
            if (box->frame().translated(origin).intersects(exposed))
                drawOfferRowPart(painter, box, origin, !isDigits(box));
        }
    }
    draw(label_endTime);
}

void SecondKillCell::paintDigits(QPainter& painter, const QRectF& exposed) const
{
    if (view_time.hidden || !view_time.view)
        return;
    const QPointF origin = view_time.view->frame().topLeft();
    for (const OfferRowText* box : {&label_hour, &label_minute, &label_second}) {
        if (box->view && box->view->frame().translated(origin).intersects(exposed)) {
            painter.save();
            painter.translate(origin + box->view->frame().topLeft());
            box->view->drawRect(painter, box->view->bounds());
            painter.restore();
        }
    }
}

void SecondKillCell::paintParts(QPainter& painter, const QRectF& exposed)
{
    const QRectF still = stillRect();
    // The white around the photo, in whole points (without antialiasing, which would cost more
    // than the fill); the photo paints its own place.
    const QRectF card = content_view->bounds();
    const QRectF photo = imgView_img ? imgView_img->frame() : QRectF();
    const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const QRectF& strip : {QRectF(card.left(), card.top(), card.width(), photo.top() - card.top()),
                                QRectF(card.left(), photo.top(), photo.left() - card.left(), photo.height()),
                                QRectF(photo.right(), photo.top(), card.right() - photo.right(), photo.height())}) {
        if (const QRectF shown = strip & exposed; !shown.isEmpty())
            painter.fillRect(shown.toAlignedRect(), AppStyle::Colour::white);
    }
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    const QTransform device = painter.deviceTransform();
    const bool scaleOnly = device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0;
    if (exposed.intersects(still)) {
        if (scaleOnly && stillPaints_ > 0) {
            // Kept opaque, at the fraction of a device pixel the card is drawn at.
            const QPointF origin = device.map(still.topLeft());
            const QPointF whole(std::floor(origin.x()), std::floor(origin.y()));
            const QPointF phase = origin - whole;
            const QTransform scale = QTransform::fromScale(device.m11(), device.m22());
            if (still_.isNull() || stillScale_ != scale || stillPhase_ != phase) {
                const QSize pixels(static_cast<int>(std::ceil(still.width() * device.m11() + phase.x())),
                                   static_cast<int>(std::ceil(still.height() * device.m22() + phase.y())));
                still_ = QImage(pixels, QImage::Format_RGB32);
                still_.fill(AppStyle::Colour::white);
                QPainter into(&still_);
                into.setRenderHints(painter.renderHints());
                into.translate(phase);
                into.scale(device.m11(), device.m22());
                into.translate(-still.topLeft());
                paintStill(into, still);
                into.end();
                stillInk_ = inkedBands(still_, QColor(AppStyle::Colour::white).rgb());
                stillScale_ = scale;
                stillPhase_ = phase;
            }
            drawStill(painter, whole);
        } else {
            painter.fillRect(exposed & still, AppStyle::Colour::white);
            paintStill(painter, exposed);
            if (scaleOnly)
                ++stillPaints_;
        }
    }
    paintDigits(painter, exposed);
}

namespace {

// Rows of a picture closer than this are kept in one band: a band costs a copy and the fills beside
// it, more than copying a few rows of white.
constexpr int kBandGap = 16;

}  // namespace

std::vector<QRect> SecondKillCell::inkedBands(const QImage& image, QRgb ground)
{
    std::vector<QRect> bands;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied)
        return {image.rect()};
    const int w = image.width();
    const int h = image.height();
    QRect band;
    int lastInked = -1;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < w && line[first] == ground)
            ++first;
        if (first == w)
            continue;
        int last = w - 1;
        while (last > first && line[last] == ground)
            --last;
        if (!band.isNull() && y - lastInked > kBandGap) {
            bands.push_back(band);
            band = QRect();
        }
        band = band.isNull() ? QRect(first, y, last - first + 1, 1) : band.united(QRect(first, y, last - first + 1, 1));
        lastInked = y;
    }
    if (!band.isNull())
        bands.push_back(band);
    return bands;
}

void SecondKillCell::drawStill(QPainter& painter, const QPointF& corner) const
{
    // In device pixels from the picture's corner: the bands copied, the white beside and between
    // them filled, which costs less than copying it.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    kit::moveToDevicePixel(painter, corner);
    const QColor white = AppStyle::Colour::white;
    const int w = still_.width();
    int y = 0;
    for (const QRect& band : stillInk_) {
        if (band.top() > y)
            painter.fillRect(QRect(0, y, w, band.top() - y), white);
        if (band.left() > 0)
            painter.fillRect(QRect(0, band.top(), band.left(), band.height()), white);
        painter.drawImage(band.topLeft(), still_, band);
        if (band.right() + 1 < w)
            painter.fillRect(QRect(band.right() + 1, band.top(), w - band.right() - 1, band.height()), white);
        y = band.bottom() + 1;
    }
    if (y < still_.height())
        painter.fillRect(QRect(0, y, w, still_.height() - y), white);
    painter.restore();
}

void SecondKillCell::stillChanged()
{
    still_ = QImage();
    stillInk_.clear();
    stillPaints_ = 0;
}

void SecondKillCell::repaintPart(const OfferRowPart& part)
{
    if (content_view)
        content_view->update(rectOf(part).toAlignedRect());
}

void SecondKillCell::showPart(OfferRowText& part, const QString& text, bool shown)
{
    if (part.text() == text && part.hidden == !shown)
        return;
    if (!isDigits(part.view) || part.hidden == shown)
        stillChanged();
    // The part stays where it is: its place is painted again once.
    const bool wasHidden = part.hidden;
    if (!wasHidden)
        repaintPart(part);
    part.label()->setText(text);
    part.hidden = !shown;
    if (shown && wasHidden)
        repaintPart(part);
}

void SecondKillCell::showPart(OfferRowPart& part, bool shown)
{
    if (part.hidden == !shown)
        return;
    stillChanged();
    part.hidden = !shown;
    repaintPart(part);
}

void SecondKillCell::placePart(OfferRowPart& part, double x)
{
    const QRectF f = part.view->frame();
    if (f.x() == x)
        return;
    stillChanged();
    if (!part.hidden)
        repaintPart(part);
    part.view->setFrame(QRectF(x, f.y(), f.width(), f.height()));
    if (!part.hidden)
        repaintPart(part);
}

void SecondKillCell::initCellViewWithDic(const kit::Value& row)
{
    headingRow_ = kit::Value();
    dayShown_.reset();
    label_name.label()->setText(CellText::changeString(row[QStringLiteral("title")]));
    auto* old = static_cast<StrikeThroughLabel*>(label_market_price.label());
    old->setText(OfferText::rowPrice(row[QStringLiteral("oldprice")].floatValue()));
    old->setStrikeThroughEnabled(true);
    label_sale_price.label()->setText(OfferText::rowPrice(row[QStringLiteral("currentprice")].floatValue()));
    showOfferPicture(imgView_img, row[QStringLiteral("imgurl")]);
    updateCountdown(row);
    // Another offer: the whole card is painted again.
    stillChanged();
    content_view->setNeedsDisplay();
}

void SecondKillCell::updateCountdown(const kit::Value& row)
{
    const OfferCountdown::SeckillLook look = OfferCountdown::seckillLook(row);
    // The heading names the project from the first fill on, so a reused row never shows the
    // project of the offer it showed before. A second of the same sale (the very row the list
    // keeps) that leaves it running or not leaves the heading as it is, and the days likewise.
    if (!row.sameContainer(headingRow_) || look.running != headingRunning_) {
        showPart(label_title,
                 QStringLiteral("%1   %2").arg(CellText::changeString(row[QStringLiteral("buildingname")]),
                                               look.running ? QStringLiteral("秒杀倒计时") : QString()),
                 true);
        headingRow_ = row;
        headingRunning_ = look.running;
    }
    const bool fields = OfferCountdown::hasFields(row);
    QString day = label_day.text();
    if (const kit::Value days = row[QStringLiteral("day_time")]; fields && (!dayShown_ || !(days == *dayShown_))) {
        day = QStringLiteral("%1天").arg(days.toString());
        dayShown_ = days;
    }
    showPart(label_day, day, look.day);
    for (auto [box, key] :
         {std::pair{&label_hour, QStringLiteral("hour_time")}, std::pair{&label_minute, QStringLiteral("minute_time")},
          std::pair{&label_second, QStringLiteral("second_time")}})
        showPart(*box, fields ? row[key].toString() : box->text(), look.time);
    showPart(img_time_icon, look.timeIcon);
    showPart(view_time, look.time);
    showPart(label_endTime, label_endTime.text(), look.endLabel);

    // The clock, the days and the time centred as one group, 10 points apart.
    const double iconWidth = img_time_icon.view->frame().width();
    const double dayWidth = look.day ? 30 : 0;
    const double timeWidth = view_time.view->frame().width();
    const double gaps = look.day ? 20 : 10;
    double x = (frame().width() - (iconWidth + dayWidth + timeWidth + gaps)) / 2;
    placePart(img_time_icon, x);
    x += iconWidth + 10;
    if (look.day) {
        placePart(label_day, x);
        x += 30 + 10;
    }
    placePart(view_time, x);
}
