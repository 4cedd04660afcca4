#pragma once

#include <array>

// The five scores of a rating, apart from its widgets: overall, unit types, facilities, traffic
// and environment, each 0 to 5 whole stars, set by the tag of the control that reported.
class HouseStarRatingVCModel {
public:
    // The controls' tags, overall first.
    static constexpr int kTotalTag = 101;
    static constexpr int kHousetypeTag = 102;
    static constexpr int kMatingTag = 103;
    static constexpr int kTrafficTag = 104;
    static constexpr int kEnvironmentTag = 105;

    // A control's report: whole stars only, at most 5; a negative or broken value counts as no
    // star, and an unknown tag changes nothing.
    void setRating(int tag, double rating);
    void reset() { stars_ = {}; }

    int total() const { return stars_[0]; }
    int housetype() const { return stars_[1]; }
    int mating() const { return stars_[2]; }
    int traffic() const { return stars_[3]; }
    int environment() const { return stars_[4]; }
    // Whether any aspect has a star: with none the screen asks for a score instead of sending.
    bool hasScore() const;

private:
    std::array<int, 5> stars_{};
};
