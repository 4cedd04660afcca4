#pragma once

#include "kit/ui/MapView.h"

// A pin of a planned route: `type` 0 start, 1 end, 2 bus stop, 3 rail station, 4 driving step,
// 5 waypoint; its picture is turned clockwise by `degree`.
class RouteAnnotation : public kit::PointAnnotation {
public:
    int type = 0;
    int degree = 0;
};
