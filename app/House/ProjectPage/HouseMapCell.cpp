#include "House/ProjectPage/HouseMapCell.h"

#include "AppShell/Style/AppStyle.h"

#include "Map/LIXAnnotation.h"
#include "kit/ui/Tap.h"
#include "kit/foundation/Paths.h"

const QString HouseMapCell::kReuseIdentifier = QStringLiteral("HouseMapCell");

namespace {

// The key a snapshot is stored under in its PNG: the place it shows.
const QString kPlaceKey = QStringLiteral("place");

// The snapshot of the newest place drawn: the file's picture once read, or one drawn since.
struct KeptSnapshot {
    QImage image;
    QString place;
    bool reading = false;
    bool read = false;
};

KeptSnapshot& kept()
{
    static KeptSnapshot snapshot;
    return snapshot;
}

// Reads the file once per run, off the main thread. A picture drawn meanwhile is newer than the
// file's, so it is written over it.
void readKeptSnapshot()
{
    KeptSnapshot& k = kept();
    if (k.read || k.reading)
        return;
    k.reading = true;
    kit::MapView::loadSnapshot(HouseMapCell::picPath(), [](const QImage& image) {
        KeptSnapshot& now = kept();
        if (!now.reading)
            return;  // forgotten meanwhile
        now.reading = false;
        now.read = true;
        if (!now.image.isNull()) {
            kit::MapView::saveSnapshot(now.image, HouseMapCell::picPath());
        } else if (!image.isNull()) {
            now.image = image;
            now.place = image.text(kPlaceKey);
        }
    });
}

}  // namespace

HouseMapCell* HouseMapCell::loadFromNib(const QString& reuseIdentifier)
{
    return new HouseMapCell(reuseIdentifier);
}

HouseMapCell::HouseMapCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    buildHouseMapCell(this);
}

void HouseMapCell::initCustomMap(kit::MapViewDelegate* mapDelegate, const QString& coord)
{
    readKeptSnapshot();
    if (!mapBgView)
        return;
    if (!mapView_) {
        mapView_ = new kit::MapView(QRectF(QPointF(0, 0), mapBgView->frame().size()));
        mapView_->setMapType(kit::MapView::MapType::Standard);
        mapView_->setZoomLevel(kZoomLevel);
        mapBgView->addSubview(mapView_);
        // Over the map, so that a tap anywhere on it is the cell's.
        clickButton_ = kit::Button::buttonWithType(kit::Button::Type::Custom);
        clickButton_->setFrame(mapView_->frame());
        kit::onTap(clickButton_, this, [this] {
            if (const auto receiver = delegate_.lock())
                receiver->cellClickEvent();
        });
        mapBgView->addSubview(clickButton_);
    }
    mapView_->setDelegate(mapDelegate);

    const QStringList parts = coord.split(u',');
    const double latitude = kit::Value(parts.last()).floatValue();
    const double longitude = kit::Value(parts.first()).floatValue();
    const kit::Coordinate place{latitude, longitude};
    place_ = QStringLiteral("%1,%2").arg(longitude, 0, 'f', 6).arg(latitude, 0, 'f', 6);
    mapView_->setCenterCoordinate(place);
    if (pin_) {
        mapView_->removeAnnotation(pin_);
        pin_.reset();
    }
    if (latitude != 0 && longitude != 0 && place.isValid()) {
        auto pin = std::make_shared<LIXAnnotation>();
        pin->setCoordinate(place);
        pin_ = pin;
        mapView_->addAnnotation(pin_);
    }
}

QString HouseMapCell::picPath()
{
    return kit::Paths::documents() + QStringLiteral("/mapPicShow.png");
}

QImage HouseMapCell::screenShot()
{
    readKeptSnapshot();
    KeptSnapshot& k = kept();
    // A snapshot stands only for the place it was taken of: another project's map is drawn anew.
    if ((!k.image.isNull() && k.place == place_) || !mapBgView || !mapView_)
        return k.place == place_ ? k.image : QImage();
    const QImage whole = mapBgView->renderToImage().convertToFormat(QImage::Format_RGB32);
    const double scale = whole.devicePixelRatio();
    const QRectF frame = mapView_->frame();
    QImage cropped = whole.copy(QRectF(frame.topLeft() * scale, frame.size() * scale).toAlignedRect());
    cropped.setDevicePixelRatio(scale);
    cropped.setText(kPlaceKey, place_);
    k.image = cropped;
    k.place = place_;
    if (k.read)
        kit::MapView::saveSnapshot(k.image, picPath());
    return k.image;
}

void HouseMapCell::forgetSnapshot()
{
    kept() = KeptSnapshot();
}

void buildHouseMapCell(HouseMapCell* cell)
{
    cell->setFrame(QRectF(0, 0, 320, HouseMapCell::kRowHeight));
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    cell->mapBgView = new kit::View(QRectF(10, 5, 300, HouseMapCell::kRowHeight - 10));
    cell->mapBgView->setBackgroundColor(AppStyle::Colour::mapGround);
    cell->mapBgView->setClipsToBounds(true);
    cell->contentView()->addSubview(cell->mapBgView);
}
