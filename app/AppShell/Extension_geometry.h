#pragma once

#include <functional>

namespace kit {
class View;
}

// Every view as a tap target, and the dashed rounded border of the housekeeper's cards.
namespace Extension_geometry {

// A one-finger single tap on the view runs `action`; the view takes touches, exclusively.
void addTarget(kit::View* view, std::function<void()> action);

// Lays a dashed outline (2-point dashes and gaps, round caps, 1 point, RGB 255 231 174) along
// the view's rounded bounds, over everything in it; it follows the view's size.
void drawDashedBorderWithView(kit::View* view);

}  // namespace Extension_geometry
