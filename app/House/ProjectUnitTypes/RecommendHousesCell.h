#pragma once

#include "AppShell/Widgets/TileStrip.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// An average price "8500元/平起": the figure in the price colour, the unit in grey, right aligned;
// "待定" alone when there is no figure.
class StartingPriceView : public kit::View {
    Q_OBJECT

public:
    explicit StartingPriceView(const QRectF& frame);
    void setPrice(const kit::Value& price);
    QString text() const;

    QPointer<kit::Label> figureLabel;
    QPointer<kit::Label> unitLabel;
};

// A horizontal strip of cards of projects in the same district (picture, name, starting price,
// address); a card opens that project's page. Each recommendHousesCellSetPhotos builds the strip
// anew, so the cards always show the projects their taps open.
class RecommendHousesCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "recommendHousesCellIdentifier"
    static constexpr double kRowHeight = 190;
    static constexpr double kCardWidth = 186;
    static constexpr double kCardHeight = 120;  // the picture; the captions lie below it
    static constexpr double kCardGap = 10;
    static constexpr double kCaptionBottom = 170;
    static constexpr int kFirstCardTag = 10;
    static constexpr int kStripTag = 101;
    // Titles this long or longer are cut to their first kTitleKept characters and "...".
    static constexpr int kLongTitle = 12;
    static constexpr int kTitleKept = 9;

    static RecommendHousesCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit RecommendHousesCell(const QString& reuseIdentifier);

    // Project rows {hid, htype, title, price, address, img}, each also the project's summary.
    void setEqualhouse(const kit::Value& value) { equalhouse_ = value; }
    kit::Value equalhouse() const { return equalhouse_; }
    void setFlag(int value) { flag_ = value; }
    int flag() const { return flag_; }

    void recommendHousesCellSetPhotos();
    // Fills the strip with a card per project and returns the cards' view.
    kit::View* createContentView();
    // A card's tap: opens the project of `row`.
    void selectHouse(const kit::Value& row);

    // The title as a card shows it.
    static QString shownTitle(const kit::Value& title);

    static QString changeString(const kit::Value& value, const QString& AddString1, const QString& AddString2);
    static QString changeString_AddPrdfix_AddSuffix(const kit::Value& value, const QString& AddPrdfix,
                                                    const QString& AddSuffix);

    QPointer<TileStrip> mScroll;
    kit::View* strip() const { return mScroll ? mScroll->tiles() : nullptr; }

private:
    kit::Value equalhouse_;
    int flag_ = 0;
};
