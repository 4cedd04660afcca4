/*
 * Builds four equal unit-type buttons to the right of a caption and recolours them when a choice
 * is made. The tag ties the two steps together: the constructor numbers the buttons in order, and
 * btnSelectWithTag finds the chosen one by that number. No tap handler is attached here.
 */
#include "Map/HouseTypeSizeCell.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"
#include "Map/RadarFindHousesViewControllerModel.h"
#include "Map/MapStyle.h"

HouseTypeSizeCell::HouseTypeSizeCell() : kit::TableViewCell(Style::Default, QStringLiteral("HouseTypeSizeCell"))
{
    setSelectionStyle(SelectionStyle::None);
    const double width = AppStyle::Page::width();
    AppStyle::label(contentView(), QRectF(15, 0, 60, 40), MapStyle::formCaption(), QStringLiteral("户型"));
    const QStringList titles = {QStringLiteral("一居"), QStringLiteral("二居"), QStringLiteral("三居"),
                                QStringLiteral("四居")};
    // The caption takes the first 75 points and the buttons share the rest. At a width of 375 each
    // is 75 wide, starting at 75, 150, 225 and 300.
    const double step = (width - 75) / 4;
    kit::Button** slots[] = {&btn_one, &btn_two, &btn_three, &btn_four};
    for (int i = 0; i < 4; ++i) {
        auto* button = new kit::Button(QRectF(75 + i * step, 0, step, 40));
        AppStyle::buttonTitle(button, AppStyle::Font::button(), AppStyle::Colour::black);
        button->setTitle(titles[i]);
        button->setTag(RadarFindHousesViewControllerModel::kFirstHouseTypeTag + i);
        contentView()->addSubview(button);
        *slots[i] = button;
    }
}

void HouseTypeSizeCell::btnSelectWithTag(int tag)
{
    const int first = RadarFindHousesViewControllerModel::kFirstHouseTypeTag;
    if (tag < first || tag > first + 3)
        return;
    // Sets the colour of all four, so the button chosen before goes back to black.
    for (kit::Button* button : buttons())
        button->setTitleColor(button->tag() == tag ? AppStyle::Colour::red : AppStyle::Colour::black);
}
