#include "AppShell/Widgets/HouseCell.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Widgets/WidgetsStyle.h"
#include "kit/ui/RecentPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The row's picture with its corners rounded: drawn once per picture (or placeholder) and size
// with the corners cut, then only copied at each paint. Rounded through the view's mask, every
// paint of the picture would be clipped to a region of many pieces, which costs more than the
// rest of the row; a placeholder larger than the view would also be scaled at every paint.
class RowPicture : public kit::ImageView {
public:
    using kit::ImageView::ImageView;

    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        const kit::Image image = displayedImage();
        const QTransform device = painter.deviceTransform();
        if (image.isNull() || device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0) {
            drawn_ = QImage();
            QPainterPath corners;
            corners.addRoundedRect(rect, kCornerRadius, kCornerRadius);
            painter.setClipPath(corners, Qt::IntersectClip);
            kit::ImageView::drawRect(painter, rect);
            return;
        }
        const QPointF origin = device.map(rect.topLeft());
        const QPointF whole(std::floor(origin.x()), std::floor(origin.y()));
        const QPointF phase = origin - whole;
        const Key key{image.pixels().cacheKey(), contentMode(), rect.size(), device.m11(), device.m22(), phase};
        if (drawn_.isNull() || !(drawnKey_ == key)) {
            drawn_ = rounded(image, key);
            drawnKey_ = key;
            if (drawn_.isNull())
                return;
        }
        kit::drawAtDevicePixel(painter, drawn_, whole);
    }

    static constexpr double kCornerRadius = 3;

private:
    using Key = kit::DevicePictureKey;

    // The rounded pictures the rows drew last, shared by every row: the placeholder each new row
    // shows first, and a project's picture seen again, are then drawn once.
    static QImage rounded(const kit::Image& image, const Key& key)
    {
        static kit::RecentPictures<24> recent;
        if (QImage kept = recent.find(key); !kept.isNull())
            return kept;
        const QSize pixels = key.pixels();
        if (pixels.isEmpty())
            return QImage();
        QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
        out.fill(AppStyle::Colour::clear);
        QPainter into(&out);
        into.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        into.translate(key.phase);
        into.scale(key.scaleX, key.scaleY);
        const QRectF bounds(QPointF(0, 0), key.size);
        into.setClipRect(bounds);
        image.draw(into, placement(image.size(), bounds, key.mode));
        // The corners cleared afterwards: the picture itself is copied unclipped, and only the
        // four small pieces outside the rounded rectangle are filled.
        into.setCompositionMode(QPainter::CompositionMode_Clear);
        into.fillPath(corners(key.size), AppStyle::Colour::clear);
        into.end();
        recent.keep(key, out);
        return out;
    }

    // The pieces of a view of that size outside its rounded rectangle. Cutting one path out of
    // another costs as much as drawing the picture: done once per size.
    static const QPainterPath& corners(const QSizeF& size)
    {
        static QSizeF cutFor;
        static QPainterPath cut;
        if (cut.isEmpty() || cutFor != size) {
            const QRectF bounds(QPointF(0, 0), size);
            QPainterPath whole, rounded;
            whole.addRect(bounds);
            rounded.addRoundedRect(bounds, kCornerRadius, kCornerRadius);
            cut = whole.subtracted(rounded);
            cutFor = size;
        }
        return cut;
    }

    QImage drawn_;
    Key drawnKey_;
};

// The row's labels keep their drawn text: the row is drawn at every scroll step, its text once per
// project shown.
kit::Label* cachedLabel(kit::View* parent, const QRectF& frame, const AppStyle::TextStyle& style)
{
    kit::Label* view = AppStyle::label(parent, frame, style);
    view->setCachesDrawnText(true);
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

    cell->picImage = new RowPicture(QRectF(10, 14, 100, 85));
    cell->picImage->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    content->addSubview(cell->picImage);

    cell->nameLab = cachedLabel(content, QRectF(120, 10, HouseCell::kNameWidthCap, 24), WidgetsStyle::projectName());
    cell->addressLab = cachedLabel(content, QRectF(120, 38, 190, 18), WidgetsStyle::projectAddress());
    cell->timeLab =
        cachedLabel(content, QRectF(120, 58, 110, 18), {AppStyle::Font::caption(), AppStyle::Colour::detail});
    cell->featuresLab =
        cachedLabel(content, QRectF(120, 80, 190, 18), {AppStyle::Font::caption(), AppStyle::Colour::orange});

    cell->priceLab = cachedLabel(content, QRectF(214, 56, 66, 20), WidgetsStyle::projectPrice());
    cell->unitLabel = cachedLabel(content, QRectF(282, 59, 34, 16), WidgetsStyle::priceUnit());
    cell->unitLabel->setText(QStringLiteral("元/㎡"));

    cell->label_test = tag(content, QStringLiteral("house_tag_ce"));
    cell->label_favour = tag(content, QStringLiteral("house_tag_hui"));
    cell->label_rob = tag(content, QStringLiteral("house_tag_qiang"));
}
