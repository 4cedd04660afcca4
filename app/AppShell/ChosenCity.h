#pragma once

#include <QString>

// The city the project lists follow. Its area id (`region_id`) picks the districts and business
// circles of the filter panel; its site code (`websitecode`) picks the projects of the list,
// search and screening requests. Both are stored by one call, so the panel and the lists never
// follow two different cities.
namespace UserDefaultKey {
// The chosen city's site code (archived text); written only by ChosenCity::bind.
inline const QString websitecode = QStringLiteral("websitecode");
}  // namespace UserDefaultKey

namespace ChosenCity {

// Stores the city of this area id with the site code the site table gives it (the empty text
// for a city without a site, which the server answers with its default city). Opens the city
// database, so any thread may call it.
void bind(const QString& areaid);

// The chosen city's site code; the empty text while no city is chosen.
QString siteCode();

}  // namespace ChosenCity
