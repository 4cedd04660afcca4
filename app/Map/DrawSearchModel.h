#pragma once

#include "kit/foundation/Value.h"
#include "kit/services/MapGeometry.h"

#include <QPainterPath>

#include <optional>
#include <vector>

// Which sample points draw-to-search pins: all of them, or with a drawn shape (a closed path in
// map points) those inside it by the non-zero winding rule, so both loops of a figure eight and
// the doubly wound middle of a star count. Points at latitude or longitude 0 are never pinned.
namespace DrawSearchModel {

// The 24 sample points of one district, in order: dictionaries of decimal texts under
// "latitude" and "longitude".
kit::Value samplePoints();
// The region the screens open on.
kit::CoordinateRegion initialRegion();
// The coordinates to pin, in order.
std::vector<kit::Coordinate> pinned(const kit::Value& dataSource, const std::optional<QPainterPath>& shape);
bool insideShape(const QPainterPath& shape, const kit::Coordinate& coordinate);

}  // namespace DrawSearchModel
