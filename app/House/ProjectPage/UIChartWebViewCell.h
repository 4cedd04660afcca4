#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// The average-price row: the price and its trend over the page's own chart web view, which the
// page puts into `charWebView` (a holder, so that the one chart page lives as long as the page).
class UIChartWebViewCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "chart_cell"
    static UIChartWebViewCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit UIChartWebViewCell(const QString& reuseIdentifier);

    QPointer<kit::Label> priceLabel;
    QPointer<kit::Label> stateLabel;
    QPointer<kit::View> charWebView;

    // The detail's average price with the trend of its monthly `points` (oldest first, each an
    // `AveragePrice`), and the page's chart moved into the row.
    void configure(const kit::Value& averagePrice, const kit::Value& points, kit::View* chart);
    // The trend word: the last month's price against the month before it ("  上涨", "  下降"),
    // "  持平" when they are equal or there are not two months to compare.
    static QString stateText(const kit::Value& points);
};
