/*
 * Lays out the average-price row: a 44-point line with caption, price and trend word, above a
 * 134-point holder for the chart, 178 points in all.
 */
#include "House/ProjectPage/UIChartWebViewCell.h"
#include "House/ProjectPage/ProjectPageStyle.h"

#include "AppShell/Style/AppStyle.h"

const QString UIChartWebViewCell::kReuseIdentifier = QStringLiteral("chart_cell");

UIChartWebViewCell* UIChartWebViewCell::loadFromNib(const QString& reuseIdentifier)
{
    return new UIChartWebViewCell(reuseIdentifier);
}

UIChartWebViewCell::UIChartWebViewCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    setFrame(QRectF(0, 0, 320, 178));
    setSelectionStyle(SelectionStyle::None);
    kit::View* content = contentView();
    AppStyle::label(content, QRectF(10, 0, 60, 44), ProjectPageStyle::rowDetail(), QStringLiteral("当前均价"));
    priceLabel =
        AppStyle::label(content, QRectF(70, 0, 150, 44), {AppStyle::Font::boldPrice(), AppStyle::Colour::price});
    stateLabel = AppStyle::label(content, QRectF(220, 0, 90, 44), ProjectPageStyle::chartTrend());
    // Starts empty, directly under the labels. Only its width follows the row; the label columns
    // (10, 70, 220) are fixed for 320 points.
    charWebView = new kit::View(QRectF(0, 44, 320, 134));
    charWebView->setAutoresizingMask(kit::View::FlexibleWidth);
    content->addSubview(charWebView);
}
