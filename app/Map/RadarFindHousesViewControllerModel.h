#pragma once

#include "kit/foundation/Value.h"

#include <QString>
#include <QStringList>

#include <optional>

// The house-hunting wish form without widgets: where (the located place or a district), which
// unit type and which price band; which grid row is open in each section; and what is sent.
class RadarFindHousesViewControllerModel {
public:
    static const QString kAnyText;  // "不限"
    static const QString kLocatingText;  // "定位中..."
    static const QString kLocateFailedText;  // "定位失败，请再试"
    static const QString kWaitForFixText;  // the refusal while the place is still unknown
    static const QString kNoAddressText;  // the refusal after locating failed
    static constexpr int kFirstHouseTypeTag = 10;
    static constexpr double kRowHeight = 40;
    static constexpr double kGridRowHeight = 40;

    static const QStringList& priceArr();
    // A grid of `count` items, three to a row.
    static double gridHeight(int count)
    {
        const int rows = (count + 2) / 3;  // whole rows, the last one perhaps short
        return count <= 0 ? 0 : static_cast<double>(rows) * kGridRowHeight;
    }

    RadarFindHousesViewControllerModel();

    // Rows of a section: 2, or 3 while its grid is open.
    int rows(int section) const { return section == 0 ? topRow_ : bottomRow_; }
    bool gridOpen(int section) const { return rows(section) == 3; }
    // A tap on a row: the ticks of section 0 follow row 0 or 1; then, unless it is row 0 of a
    // closed section, the section's grid opens or closes. Answers whether the grid toggled.
    bool tapRow(int section, int row);
    // A grid choice: a price band (section 1) or a district by its index in `zones` (section 0),
    // which ticks the district row; the grid closes.
    void chooseGrid(int section, int index, const kit::Value& zones);

    // The located place: a fix, then its address (or the failure to find one).
    void located(double latitude, double longitude);
    void addressFound(const QString& address);
    void addressFailed();
    void relocating();
    bool refresh() const { return refresh_; }

    // Why the wish cannot go yet, or the empty text: a wish needs the place it was made at, so
    // nothing is sent before a fix and its address.
    QString commitProblem() const;
    // "lng,lat" with six decimals, longitude first.
    QString mappoint() const;

    bool handZone = false;
    QString handZoneStr;
    QString priceStr;
    int houseType = kFirstHouseTypeTag;
    QString houseTypeStr;
    QString currAddress;

private:
    int topRow_ = 2;
    int bottomRow_ = 2;
    std::optional<std::pair<double, double>> fix_;  // latitude, longitude
    bool addressKnown_ = false;
    bool refresh_ = false;
};
