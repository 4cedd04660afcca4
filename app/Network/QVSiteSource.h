#pragma once

#include "QVEndpoint.h"

// The endpoint sources that follow the chosen city (AppShell/Stores/ChosenCity.h): what the project
// list, search, screening, recommended and hot-term requests send as `websitecode`, so that the
// server answers with the city the filter panel's districts belong to.
namespace QVSource {

// The chosen city's site code, the empty text while none is chosen.
QVEndpoint::Source chosenSiteCode();
// The argument when the caller names a site, else the chosen city's site code; a missing
// argument still stops the request.
QVEndpoint::Source siteCodeOrChosen(int index);

}  // namespace QVSource
