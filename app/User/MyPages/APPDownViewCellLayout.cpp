/*
 * Places the card's icon, four labels and install button, and stores them in the cell's outlets.
 * The text column takes the width left between the icon and the button. configure writes through
 * these outlets, so the layout must be built first.
 */
#include "User/MyPages/APPDownViewCell.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"
#include "User/MyPages/MyPagesStyle.h"

void buildAPPDownViewCell(APPDownViewCell* cell)
{
    const double width = AppStyle::Page::width();
    cell->setFrame(QRectF(0, 0, width, APPDownViewCell::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::Default);
    kit::View* content = cell->contentView();

    cell->appico = new kit::ImageView(QRectF(10, 10, 50, 50));
    cell->appico->setCornerRadius(8);
    cell->appico->setClipsToBounds(true);
    content->addSubview(cell->appico);

    const double textX = 70;
    const double buttonWidth = 60;
    // The 20 is a gap of 10 before the button and 10 after it: at width 320 the text is 170 wide,
    // from 70 to 240, and the button runs from 250 to 310.
    const double textWidth = width - textX - buttonWidth - 20;
    cell->appName = AppStyle::label(content, QRectF(textX, 8, textWidth, 20),
                                    AppStyle::TextStyle{AppStyle::Font::strong(), AppStyle::Colour::title});
    cell->appType = AppStyle::label(content, QRectF(textX, 30, textWidth / 2, 16), MyPagesStyle::appFact());
    cell->appSize =
        AppStyle::label(content, QRectF(textX + textWidth / 2, 30, textWidth / 2, 16), MyPagesStyle::appFact());
    cell->appDownCount = AppStyle::label(content, QRectF(textX, 48, textWidth, 16), MyPagesStyle::appDownloads());

    // Top 21 and height 28 put the button's middle at 35, half of the row's 70.
    auto* button = new kit::Button(QRectF(width - buttonWidth - 10, 21, buttonWidth, 28));
    button->setTitle(QStringLiteral("安装"));
    AppStyle::buttonTitle(button, MyPagesStyle::installButton().font, MyPagesStyle::installButton().colour);
    button->setCornerRadius(3);
    button->setBorder(0.5, AppStyle::Colour::red);
    content->addSubview(button);
    cell->installationBtn = button;
}
