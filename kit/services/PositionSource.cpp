#include "PositionSource.h"

#include "kit/foundation/Clock.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Timer.h"
#include "kit/foundation/Format.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QFile>
#include <QMutex>
#include <QFileInfo>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>

#include <cmath>
#include <optional>
#include <utility>

namespace kit {

namespace {

// A consumer GPS's range error in metres. QtPositioning turns it and a log's dilution of
// precision into an accuracy (twice their product, a 95 % radius); without it replayed fixes
// would carry none.
constexpr double kUserEquivalentRangeError = 5.0;

std::optional<Location> fixedFix(const QString& setting)
{
    const QStringList parts = setting.split(u',');
    if (parts.size() != 2)
        return std::nullopt;
    bool okLat = false, okLng = false;
    Location fix;
    fix.latitude = parts[0].trimmed().toDouble(&okLat);
    fix.longitude = parts[1].trimmed().toDouble(&okLng);
    fix.horizontalAccuracy = 65;
    if (!okLat || !okLng || !std::isfinite(fix.latitude) || !std::isfinite(fix.longitude))
        return std::nullopt;
    return fix;
}

Location locationFrom(const QGeoPositionInfo& info)
{
    Location fix;
    fix.latitude = info.coordinate().latitude();
    fix.longitude = info.coordinate().longitude();
    if (info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy))
        fix.horizontalAccuracy = info.attribute(QGeoPositionInfo::HorizontalAccuracy);
    if (info.timestamp().isValid())
        fix.timestamp = static_cast<double>(info.timestamp().toMSecsSinceEpoch()) / 1000.0;
    return fix;
}

// The platform's error texts: 1 is a refusal, 0 "location unknown" (which it keeps trying after).
QString errorText(int code)
{
    return QStringLiteral("The operation couldn’t be completed. (kCLErrorDomain error %1.)").arg(code);
}

QString errorText(QGeoPositionInfoSource::Error error)
{
    return errorText(error == QGeoPositionInfoSource::AccessError ? 1 : 0);
}

// Whether the system bus carries the desktop's location service, or can start it. The calls
// block: never on the main thread.
bool systemLocationServiceExists()
{
    const QString service = QStringLiteral("org.freedesktop.GeoClue2");
    const QDBusConnection bus = QDBusConnection::systemBus();
    const QDBusConnectionInterface* busInterface = bus.isConnected() ? bus.interface() : nullptr;
    if (!busInterface)
        return false;
    const QDBusReply<bool> registered = busInterface->isServiceRegistered(service);
    if (registered.isValid() && registered.value())
        return true;
    const QDBusReply<QStringList> activatable = busInterface->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(service);
}

struct DefaultLocation {
    QMutex mutex;
    std::optional<Location> location;
};

DefaultLocation& defaultLocationStore()
{
    static DefaultLocation store;
    return store;
}

}  // namespace

Value Location::toValue() const
{
    return Value::dictionary({{"latitude", latitude},
                              {"longitude", longitude},
                              {"horizontalAccuracy", horizontalAccuracy},
                              {"timestamp", timestamp}});
}

Location Location::fromValue(const Value& value)
{
    Location l;
    l.latitude = value["latitude"].doubleValue();
    l.longitude = value["longitude"].doubleValue();
    l.horizontalAccuracy = value["horizontalAccuracy"].doubleValue();
    l.timestamp = value["timestamp"].doubleValue();
    return l;
}

void PositionSource::setDefaultLocation(const std::optional<Location>& location)
{
    QMutexLocker lock(&defaultLocationStore().mutex);
    defaultLocationStore().location = location;
}

std::optional<Location> PositionSource::defaultLocation()
{
    QMutexLocker lock(&defaultLocationStore().mutex);
    return defaultLocationStore().location;
}

std::shared_ptr<PositionSource> PositionSource::make()
{
    return std::make_shared<PositionSource>();
}

PositionSource::~PositionSource()
{
    // The source lives on the main thread; the last owner may let go elsewhere.
    if (source_)
        source_->deleteLater();
}

bool PositionSource::locationServicesEnabled()
{
    return qEnvironmentVariable("QUVAN_LOCATION").trimmed().compare(QStringLiteral("off"), Qt::CaseInsensitive) != 0;
}

void PositionSource::startUpdatingLocation()
{
    if (!dispatch::isMainThread()) {
        dispatch::main([weak = weak_from_this()] {
            if (auto self = weak.lock())
                self->startUpdatingLocation();
        });
        return;
    }
    if (updating_)
        return;
    updating_ = true;
    ++session_;
    gotFix_ = false;
    const QString setting = qEnvironmentVariable("QUVAN_LOCATION").trimmed();
    if (const std::optional<Location> fix = fixedFix(setting)) {
        // After the current event, as a system fix would come: the caller sets its delegate first.
        dispatch::main([weak = weak_from_this(), session = session_, fix = *fix] {
            auto self = weak.lock();
            if (self && self->session_ == session)
                self->deliver(fix);
        });
        return;
    }
    startSource(setting);
}

void PositionSource::sayNoSource(const QString& why, LogLevel level)
{
    // Once: a screen that starts and stops updates again and again need not say it each time.
    if (std::exchange(saidNoSource_, true))
        return;
    logAt(level, QStringLiteral("PositionSource: %1; no location fixes will arrive").arg(why));
}

void PositionSource::startSource(const QString& setting)
{
    if (setting.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0) {
        sayNoSource(QStringLiteral("QUVAN_LOCATION is \"none\""), LogLevel::Debug);
        return;
    }
    if (setting.compare(QStringLiteral("off"), Qt::CaseInsensitive) == 0) {
        sayNoSource(QStringLiteral("QUVAN_LOCATION is \"off\" (location switched off)"), LogLevel::Debug);
        failLater(errorText(1));
        return;
    }
    if (setting.compare(QStringLiteral("default"), Qt::CaseInsensitive) == 0) {
        standIn(QStringLiteral("QUVAN_LOCATION is \"default\""), errorText(0));
        return;
    }
    if (setting.isEmpty()) {
        startSystemSource();
        return;
    }
    if (!QFileInfo(setting).isFile()) {
        sayNoSource(QStringLiteral("QUVAN_LOCATION \"%1\" is neither \"lat,lng\" nor a file").arg(setting));
        return;
    }
    auto* nmea = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode);
    auto* file = new QFile(setting, nmea);
    if (!file->open(QIODevice::ReadOnly)) {
        sayNoSource(QStringLiteral("cannot read the NMEA log %1: %2").arg(setting, file->errorString()));
        delete nmea;
        return;
    }
    nmea->setDevice(file);
    nmea->setUserEquivalentRangeError(kUserEquivalentRangeError);
    source_ = nmea;
    // The source is on the main thread, so its signals arrive there.
    const std::weak_ptr<PositionSource> weak = weak_from_this();
    QObject::connect(source_, &QGeoPositionInfoSource::positionUpdated, source_, [weak](const QGeoPositionInfo& info) {
        if (auto self = weak.lock(); self && info.isValid())
            self->deliver(locationFrom(info));
    });
    QObject::connect(source_, &QGeoPositionInfoSource::errorOccurred, source_,
                     [weak](QGeoPositionInfoSource::Error error) {
                         if (auto self = weak.lock(); self && error != QGeoPositionInfoSource::NoError)
                             self->fail(errorText(error));
                     });
    source_->startUpdates();
}

void PositionSource::startSystemSource()
{
    // A desktop's source is geoclue2, a service on the system bus. Where the bus has no such
    // service (a container, a build machine) the plugin still loads and then never answers: the
    // bus is asked first, off the main thread (its calls block), and without the service the
    // default stands in at once.
    if (!QGeoPositionInfoSource::availableSources().contains(QStringLiteral("geoclue2"))) {
        openSystemSource();
        return;
    }
    dispatch::background([weak = weak_from_this(), session = session_] {
        const bool service = systemLocationServiceExists();
        dispatch::main([weak, session, service] {
            auto self = weak.lock();
            if (!self || self->session_ != session || !self->updating_)
                return;
            if (service)
                self->openSystemSource();
            else
                self->standIn(QStringLiteral("the system bus offers no location service"), errorText(0));
        });
    });
}

void PositionSource::openSystemSource()
{
    source_ = QGeoPositionInfoSource::createDefaultSource(nullptr);
    if (!source_) {
        standIn(QStringLiteral("the system offers no position source"), errorText(0));
        return;
    }
    const std::weak_ptr<PositionSource> weak = weak_from_this();
    const quint64 session = session_;
    QObject::connect(source_, &QGeoPositionInfoSource::positionUpdated, source_, [weak](const QGeoPositionInfo& info) {
        if (auto self = weak.lock(); self && info.isValid())
            self->deliver(locationFrom(info));
    });
    QObject::connect(
        source_, &QGeoPositionInfoSource::errorOccurred, source_, [weak, session](QGeoPositionInfoSource::Error error) {
            auto self = weak.lock();
            if (!self || error == QGeoPositionInfoSource::NoError || self->session_ != session)
                return;
            // A desktop's service that is missing or refuses us is no fix at all; before the
            // first fix the default stands in, after it the failure is the delegate's news.
            if (!self->gotFix_)
                self->standIn(QStringLiteral("the system's position source failed (%1)").arg(static_cast<int>(error)),
                              errorText(error));
            else
                self->fail(errorText(error));
        });
    // A service that exists but never answers (no network, no GPS) would leave the app locating forever.
    patience_ = Timer::scheduled(kSystemSourcePatience, false, [weak, session](Timer&) {
        auto self = weak.lock();
        if (self && self->session_ == session && self->updating_ && !self->gotFix_)
            self->standIn(
                QStringLiteral("no fix from the system's position source in %1 seconds").arg(kSystemSourcePatience),
                errorText(0));
    });
    source_->startUpdates();
}

void PositionSource::standIn(const QString& why, const QString& error)
{
    if (source_) {
        source_->stopUpdates();
        QObject::disconnect(source_, nullptr, nullptr, nullptr);
        source_->deleteLater();
        source_ = nullptr;
    }
    if (patience_) {
        patience_->invalidate();
        patience_.reset();
    }
    const std::optional<Location> fallback = defaultLocation();
    if (!fallback) {
        sayNoSource(why);
        failLater(error);
        return;
    }
    logDebug(stringWithFormat(QStringLiteral("PositionSource: %@; using the default location %f,%f"),
                              {why, fallback->latitude, fallback->longitude}));
    dispatch::main([weak = weak_from_this(), session = session_, fix = *fallback] {
        auto self = weak.lock();
        if (self && self->session_ == session)
            self->deliver(fix);
    });
}

void PositionSource::failLater(const QString& error)
{
    // As the system reports it: after the start that caused it, once the caller has set its delegate.
    dispatch::main([weak = weak_from_this(), session = session_, error] {
        auto self = weak.lock();
        if (self && self->session_ == session)
            self->fail(error);
    });
}

void PositionSource::stopUpdatingLocation()
{
    if (!dispatch::isMainThread()) {
        // Nothing may arrive once this returns, so the flag drops at once; the source follows.
        updating_ = false;
        dispatch::main([weak = weak_from_this()] {
            if (auto self = weak.lock(); self && !self->updating_)
                self->stopUpdatingLocation();
        });
        return;
    }
    updating_ = false;
    ++session_;
    if (patience_) {
        patience_->invalidate();
        patience_.reset();
    }
    if (source_) {
        source_->stopUpdates();
        QObject::disconnect(source_, nullptr, nullptr, nullptr);
        source_->deleteLater();
        source_ = nullptr;
    }
}

void PositionSource::deliver(const Location& location)
{
    if (!dispatch::isMainThread()) {
        dispatch::main([weak = weak_from_this(), location] {
            if (auto self = weak.lock())
                self->deliver(location);
        });
        return;
    }
    if (!updating_)
        return;
    Location fix = location;
    if (fix.timestamp == 0)
        fix.timestamp = Clock::now();
    const Location previous = last_;
    last_ = fix;
    gotFix_ = true;
    if (patience_) {
        patience_->invalidate();
        patience_.reset();
    }
    if (auto d = delegate_.lock())
        d->locationManagerDidUpdateToLocation(*this, fix, previous);
}

void PositionSource::fail(const QString& error)
{
    if (!updating_)
        return;
    logWarning(QStringLiteral("PositionSource: %1").arg(error));
    if (auto d = delegate_.lock())
        d->locationManagerDidFailWithError(*this, error);
}

}  // namespace kit
