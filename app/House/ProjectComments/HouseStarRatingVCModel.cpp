/*
 * Turns a control's report into whole stars kept by tag, and tells whether any were given.
 */
#include "House/ProjectComments/HouseStarRatingVCModel.h"

#include <algorithm>
#include <cmath>

void HouseStarRatingVCModel::setRating(int tag, double rating)
{
    if (tag < kTotalTag || tag > kEnvironmentTag)
        return;
    // The cast truncates: 4.7 gives 4, while infinity gives 0, not 5.
    const int stars = std::isfinite(rating) && rating > 0 ? static_cast<int>(std::min(rating, 5.0)) : 0;
    stars_[static_cast<std::size_t>(tag - kTotalTag)] = stars;
}

bool HouseStarRatingVCModel::hasScore() const
{
    return std::any_of(stars_.begin(), stars_.end(), [](int stars) { return stars != 0; });
}
