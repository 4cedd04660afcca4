#pragma once

#include "Website.h"

#include <QString>

#include <optional>

// The city the project lists follow. Its area id (`region_id`) picks the districts and business
// circles of the filter panel; its site code (`websitecode`) picks the projects of the list,
// search and screening requests. Both are stored by one call, so the panel and the lists never
// follow two different cities.
namespace UserDefaultKey {
// The chosen city's site code (archived text); written only by ChosenCity::bind.
inline const QString websitecode = QStringLiteral("websitecode");
}  // namespace UserDefaultKey

namespace ChosenCity {

// The site of this area id in the city database's site table, or nothing. Opens the file: for a
// job on the city database's queue (CityDatabase::queue), never the main thread.
std::optional<Website> siteOf(const QString& areaid);

// Stores the city of this area id with the site code of `site`, its row in the site table (the
// empty text for a city without a site, which the server answers with its default city). Opens
// no file: the caller has read the site beforehand (siteOf, or the site table it holds).
void bind(const QString& areaid, const std::optional<Website>& site);

// The chosen city's site code; the empty text while no city is chosen.
QString siteCode();

}  // namespace ChosenCity
