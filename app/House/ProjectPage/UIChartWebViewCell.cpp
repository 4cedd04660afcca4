#include "House/ProjectPage/UIChartWebViewCell.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Font.h"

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
    auto* caption = new kit::Label(QRectF(10, 0, 60, 44));
    caption->setFont(kit::Font::system(13));
    caption->setTextColor(AppStyle::Colour::detail);
    caption->setText(QStringLiteral("当前均价"));
    content->addSubview(caption);
    priceLabel = new kit::Label(QRectF(70, 0, 150, 44));
    priceLabel->setFont(kit::Font::boldSystem(15));
    priceLabel->setTextColor(AppStyle::Colour::price);
    content->addSubview(priceLabel);
    stateLabel = new kit::Label(QRectF(220, 0, 90, 44));
    stateLabel->setFont(kit::Font::system(13));
    stateLabel->setTextColor(AppStyle::Colour::detail);
    stateLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    content->addSubview(stateLabel);
    charWebView = new kit::View(QRectF(0, 44, 320, 134));
    charWebView->setAutoresizingMask(kit::View::FlexibleWidth);
    content->addSubview(charWebView);
}
