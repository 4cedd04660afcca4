#pragma once

#include "House/ScreeningQuery.h"

#include <QString>

#include <optional>

// What the residential list decides without its widgets, by its kind (`ispoop`: 1 new projects, 2
// projects with remaining units, anything else the plain list): the analytics event it opens with,
// whether it offers the map and which map, and the parameters of the screening request it sends
// for a page.
namespace ScreenHouesViewControllerModel {

QString openingEvent(int ispoop);
bool offersMap(int ispoop);
// The map search's `isNew` for the list's kind.
int mapIsNew(int ispoop);
// A district not chosen is sent as "0", a price or feature not chosen as empty; the list marks
// itself the residential one ("2") and asks for residential projects ("1").
ScreeningQuery query(const std::optional<QString>& areakey, const std::optional<QString>& pricekey,
                     const std::optional<QString>& featurekey, int ispoop);
// The marker the list's filter panel and requests carry.
QString listMarker();

}  // namespace ScreenHouesViewControllerModel
