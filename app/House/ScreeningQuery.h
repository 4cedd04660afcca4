#pragma once

#include "kit/foundation/Value.h"

// The parameters, other than the page, of the screening request the project lists send
// (residential and commercial): the three filter keys, the kind of project (`htypes`), which list
// sent it (`marker`, "2" residential, "1" commercial) and whether only projects with remaining
// units are asked for (`ispoop`, "1").
struct ScreeningQuery {
    kit::Value areakey;
    kit::Value pricekey;
    kit::Value featurekey;
    kit::Value htypes;
    kit::Value marker;
    kit::Value ispoop;
};
