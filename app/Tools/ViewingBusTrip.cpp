/*
 * Turns the raw fields of a trip or project record into display text, a count or a map position.
 * Most readings go through text(), which folds null and absent values into an empty string, or
 * through kit::Money for prices; what can't be read ends as an empty text, a placeholder or false.
 * projects() is the one way to the `house` list, so the count and the picture agree on what counts
 * as a list.
 */
#include "Tools/ViewingBusTrip.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/GlobalMethods.h"
#include "kit/foundation/Money.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using kit::Value;

const QString ViewingBusTrip::kNoPriceText = QStringLiteral("售价待定");
const QString ViewingBusTrip::kNoAverageText = QStringLiteral("待定");

QString ViewingBusTrip::text(const Value& value)
{
    return CellText::changeString(value, QString(), QString(), CellText::EmptyRule::AlsoNullWord);
}

Value ViewingBusTrip::projects(const Value& trip)
{
    const Value house = trip[QStringLiteral("house")];
    return house.isArray() ? house : Value::array();
}

int ViewingBusTrip::projectCount(const Value& trip)
{
    return static_cast<int>(projects(trip).count());
}

QString ViewingBusTrip::tripTime(const Value& trip, bool listing)
{
    const QString time = text(trip[listing ? QStringLiteral("gathertime") : QStringLiteral("time")]);
    // 16 characters is the length of "2026-12-20 09:00", the shortest text that reaches the
    // minutes.
    if (time.size() < 16)
        return QString();
    static const QRegularExpression separators(QStringLiteral("[-T: ]"));
    const QStringList parts = time.split(separators);
    // "2026-12-20T09:00:00" splits into 2026, 12, 20, 09, 00, 00; parts 1 to 4 are used, so at
    // least five must exist.
    if (parts.size() < 5)
        return QString();
    return QStringLiteral("%1月%2日%3:%4").arg(parts[1], parts[2], parts[3], parts[4]);
}

QString ViewingBusTrip::gatherDay(const Value& detail)
{
    const QString time = text(detail[QStringLiteral("gathertime")]);
    if (time.size() < 11)
        return QString();
    // Cut by position, not by separator: in "2026-12-20 09:00" the month starts at 5 and the day
    // at 8.
    return QStringLiteral("%1月%2日").arg(time.mid(5, 2), time.mid(8, 2));
}

QString ViewingBusTrip::averageText(const Value& detail)
{
    // Under one yuan a square metre is no average yet.
    const std::optional<kit::Money> average = kit::Money::fromValue(detail[QStringLiteral("average")]);
    // Whole-yuan division: 99 cents gives 0 and shows the placeholder, 100 cents gives 1 and shows
    // the amount.
    if (!average || average->cents() / 100 == 0)
        return kNoAverageText;
    return average->decimal() + QStringLiteral("元/平方");
}

QString ViewingBusTrip::priceText(const Value& project)
{
    // A price of 0 is one not set yet, as the detail's average.
    const std::optional<kit::Money> price = kit::Money::fromValue(project[QStringLiteral("price")]);
    return !price || price->isZero() ? kNoPriceText : price->decimal() + QStringLiteral("元/平");
}

QString ViewingBusTrip::priceFigure(const Value& price)
{
    const std::optional<kit::Money> amount = kit::Money::fromValue(price);
    return amount ? amount->decimal() : text(price);
}

QString ViewingBusTrip::pictureAddress(const Value& trip)
{
    const Value all = projects(trip);
    // Must precede at(0), since a trip may have no projects.
    if (all.count() == 0)
        return QString();
    const QString path = text(all.at(0)[QStringLiteral("img")]);
    return path.isEmpty() ? QString() : GlobalMethods::imageUrlString(path);
}

int ViewingBusTrip::remainingPlaces(const Value& trip)
{
    // An overbooked trip, say 43 of 40, gives 0 and not -3, which the sign-up checks put in their
    // messages.
    return std::max(0, trip[QStringLiteral("maxnumber")].intValue() - trip[QStringLiteral("number")].intValue());
}

bool ViewingBusTrip::pinCoordinate(const Value& project, double* latitude, double* longitude)
{
    const QStringList parts = text(project[QStringLiteral("coord")]).split(u',');
    if (parts.size() < 2)
        return false;
    // Read at single precision, as the map component takes them.
    const float lat = Value(parts.last().trimmed()).floatValue();
    const float lng = Value(parts.first().trimmed()).floatValue();
    // Finiteness is tested first because a NaN compares false with 90 and 180 and would pass the
    // range tests. A zero in one coordinate alone is accepted; the outputs stay untouched on
    // false.
    if (!std::isfinite(lat) || !std::isfinite(lng) || std::abs(lat) > 90 || std::abs(lng) > 180 ||
        (lat == 0 && lng == 0))
        return false;
    *latitude = lat;
    *longitude = lng;
    return true;
}
