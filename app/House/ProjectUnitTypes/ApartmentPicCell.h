#pragma once

#include "AppShell/Widgets/TileStrip.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// A horizontal strip of cards, one per other unit type of the project (picture, name, layout and
// area); a card opens that unit type's page. The strip is built anew on every setPhotos, so it
// always shows the unit types its taps open.
class ApartmentPicCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "ApartmentPicCellCellIdentifier"
    static constexpr double kRowHeight = 190;
    static constexpr double kCardWidth = 198;
    static constexpr double kCardHeight = 124;  // the picture; the captions lie below it
    static constexpr double kCardGap = 8;
    static constexpr double kCaptionBottom = 172;
    static constexpr int kFirstCardTag = 500;

    static ApartmentPicCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit ApartmentPicCell(const QString& reuseIdentifier);

    // A group of unit types: its `data` holds the rows {aid, name, apartmenttype, area, img}.
    void setHousetypeData(const kit::Value& value) { housetypeData_ = value; }
    kit::Value housetypeData() const { return housetypeData_; }
    // 1: the cell sits on a project page; anything else: on a unit-type page.
    void setFlag(int value) { flag_ = value; }
    int flag() const { return flag_; }

    // Rebuilds the strip from housetypeData.
    void setPhotos();
    // Fills the strip with a card per unit type and returns the cards' view.
    kit::View* createContentView();
    // A card's tap: opens the unit type of `row`.
    void selectHouseType(const kit::Value& row);

    static QString changeString(const kit::Value& value, const QString& AddString1, const QString& AddString2);
    static QString changeString_AddPrdfix_AddSuffix(const kit::Value& value, const QString& AddPrdfix,
                                                    const QString& AddSuffix);

    QPointer<TileStrip> mScroll;
    // The cards the last setPhotos built (its subviews, in order).
    kit::View* strip() const { return mScroll ? mScroll->tiles() : nullptr; }

private:
    kit::Value housetypeData_;
    int flag_ = 0;
};
