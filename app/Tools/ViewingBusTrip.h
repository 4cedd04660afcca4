#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// Readings of one viewing-bus trip, the record the trip list and the user's sign-ups hand out and
// the trip detail answers with: what the list rows, the detail header and the route map show.
// A JSON null or a missing field counts as empty everywhere.
class ViewingBusTrip {
public:
    static const QString kNoPriceText;  // "售价待定"
    static const QString kNoAverageText;  // "待定"

    // A value as the rows show it ("%@"), with null, "<null>" and absent as the empty text.
    static QString text(const kit::Value& value);
    // The projects the trip visits (an empty list for null or anything not a list).
    static kit::Value projects(const kit::Value& trip);
    static int projectCount(const kit::Value& trip);

    // The trip's time as a row shows it, "12月20日09:00": the listing's `gathertime`, the user's
    // sign-ups' `time`. Fewer than 16 characters show nothing; "T", ":" and a blank all separate
    // the parts, so the server's "2026-12-20T09:00:00" and "2026-12-20 09:00:00" read the same.
    static QString tripTime(const kit::Value& trip, bool listing);
    // The gathering day of the detail header, "12月20日"; empty below 11 characters.
    static QString gatherDay(const kit::Value& detail);
    // The detail's average price, "9800元/平方", or "待定" when it reads as 0.
    static QString averageText(const kit::Value& detail);
    // A project row's price, "9800元/平", or "售价待定" when there is none (or it is 0).
    static QString priceText(const kit::Value& project);
    // A price as its amount reads ("9800"); what is no amount as the reply has it.
    static QString priceFigure(const kit::Value& price);
    // The address of the trip's picture (its first project's `img`); empty when there is none.
    static QString pictureAddress(const kit::Value& trip);
    // The places still free: `maxnumber` less `number` (never below 0).
    static int remainingPlaces(const kit::Value& trip);

    // Where a project's pin goes: `coord` is "longitude,latitude"; false when it reads as no place.
    static bool pinCoordinate(const kit::Value& project, double* latitude, double* longitude);
};
