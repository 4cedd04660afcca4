#pragma once

namespace kit {
class View;
}

// The dashed rounded border of the housekeeper's cards.
namespace Extension_geometry {

// Lays a dashed outline (2-point dashes and gaps, round caps, 1 point, RGB 255 231 174) along
// the view's rounded bounds, over everything in it; it follows the view's size.
void drawDashedBorderWithView(kit::View* view);

}  // namespace Extension_geometry
