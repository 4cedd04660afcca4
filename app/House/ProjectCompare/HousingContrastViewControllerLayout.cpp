/*
 * Builds the comparison screen's view tree in code and hands the finished widgets to the
 * controller by writing them into its fields. The header comes first; the slots and the tabs are
 * then added inside it, in its own coordinates, while the table and the two thin lines go into the
 * root, where y starts at the page's top. The view is set last, once the fields are filled. Frames
 * are worked out once from the page's size, and no touch is wired and no data loaded here.
 */
#include "House/ProjectCompare/HousingContrastViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "House/ProjectCompare/ProjectCompareStyle.h"
#include "AppShell/Style/Page.h"

namespace {

constexpr double kSlotsHeight = 104;
constexpr double kTabHeight = 40;
constexpr double kSlotMargin = 10;
constexpr double kSlotGap = 10;
constexpr double kNameHeight = 22;

// Stores the colours of both states, so that choosing a button later needs only its selected state
// changed. No button is selected here. The frame is in the parent's coordinates.
kit::Button* tabButton(kit::View* parent, const QRectF& frame, const QString& title, const QFont& font)
{
    auto* button = new kit::Button(frame);
    button->setTitle(title);
    button->setTitleColor(AppStyle::Colour::secondary, kit::Control::Normal);
    button->setTitleColor(AppStyle::Colour::accent, kit::Control::Selected);
    button->setBackgroundColor(AppStyle::Colour::white);
    AppStyle::buttonTitle(button, font);
    parent->addSubview(button);
    return button;
}

// The two project slots: the picture, the name over its foot, and the button on top that opens
// the chooser (grey with a plus while the slot is empty).
void buildSlots(HousingContrastViewController* controller, kit::View* header, double width)
{
    // Two equal slots share what the margins and the gap leave. For a width of 375 that is (375 -
    // 20 - 10) / 2 = 172.5: the slots start at 10 and 192.5, and the second ends at 365.
    const double slotWidth = (width - 2 * kSlotMargin - kSlotGap) * 0.5;
    const double slotHeight = kSlotsHeight - 2 * kSlotMargin;
    for (int side = 0; side < 2; ++side) {
        const QRectF frame(kSlotMargin + side * (slotWidth + kSlotGap), kSlotMargin, slotWidth, slotHeight);
        auto* picture = new kit::ImageView(frame);
        // Filling scales a picture past the slot when their proportions differ; the clipping cuts
        // off what would spill over the gap and the other slot.
        picture->setContentMode(kit::View::ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        header->addSubview(picture);
        kit::Label* name =
            AppStyle::label(header, QRectF(frame.x(), frame.bottom() - kNameHeight, frame.width(), kNameHeight),
                            ProjectCompareStyle::slotName());
        name->setBackgroundColor(AppStyle::Colour::captionGround);
        auto* button = new kit::Button(frame);
        button->setBackgroundColor(AppStyle::Colour::selectedRow);
        button->setImage(kit::Image::named(QStringLiteral("add_icon")), kit::Control::Normal);
        // Has to be added after the picture and the name: with the whole slot as its frame it then
        // lies over both and takes touches anywhere on the slot.
        header->addSubview(button);
        if (side == 0) {
            controller->_add1Back = picture;
            controller->_title1 = name;
            controller->_addBuilding_1 = button;
        } else {
            controller->_add2Back = picture;
            controller->_title2 = name;
            controller->_addBuilding_2 = button;
        }
    }
}

// The three comparisons under the slots, the line under the chosen one, and the four aspects of
// the project comparison below them.
void buildTabs(HousingContrastViewController* controller, kit::View* header, double width)
{
    auto* subTabs =
        new kit::View(QRectF(0, kSlotsHeight + kTabHeight, width, HousingContrastViewController::kSubTabBarHeight));
    subTabs->setBackgroundColor(AppStyle::Colour::page);
    header->addSubview(subTabs);
    controller->_buildingInfoCTView = subTabs;

    // Over the aspects' bar, so that the underline shows on its top edge.
    auto* tabs = new TabStrip(QRectF(0, kSlotsHeight, width, kTabHeight + 2),
                              {QStringLiteral("楼盘对比"), QStringLiteral("户型对比"), QStringLiteral("口碑对比")},
                              ProjectCompareStyle::compareTabs());
    // Has to follow the aspects' bar. The strip runs from 104 to 146 and the bar starts at 144, so
    // the strip's last 2 points show only if it is drawn later.
    header->addSubview(tabs);
    controller->_tabs = tabs;
    // Leaves 10 points free at both ends. At a width of 375 a quarter is 88.75 and a button, 3
    // points in on either side, 82.75; the first two start at 13 and 101.75, 6 points apart.
    const double quarter = (width - 20) / 4;
    const QFont subFont = AppStyle::Font::filterTab();
    auto sub = [&](int i, const QString& title) {
        kit::Button* button = tabButton(subTabs, QRectF(10 + i * quarter + 3, 10, quarter - 6, 30), title, subFont);
        // Half the button's height of 30, which rounds its ends fully.
        button->setCornerRadius(15);
        button->setBorder(AppStyle::Metric::hairline, AppStyle::Colour::border);
        return button;
    };
    controller->_statusBtn = sub(0, QStringLiteral("概况"));
    controller->_priceInfoBtn = sub(1, QStringLiteral("价格"));
    controller->_buildingProgressBtn = sub(2, QStringLiteral("进度"));
    controller->_surroundingBtn = sub(3, QStringLiteral("周边"));
}

}  // namespace

void buildHousingContrastViewController(HousingContrastViewController* controller)
{
    const QRectF page = AppStyle::Page::frame();
    const double S = page.width();
    const double top = page.y();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);

    // Counts the aspects' bar in, so the table starts below the bar's place.
    const double headerHeight = kSlotsHeight + kTabHeight + HousingContrastViewController::kSubTabBarHeight;
    auto* header = new kit::View(QRectF(0, top, S, headerHeight));
    header->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(header);
    controller->_addBtnView = header;
    buildSlots(controller, header, S);
    buildTabs(controller, header, S);

    // Under the header, 10 points apart, and 1 point short of the screen's bottom.
    auto* table = new kit::TableView(page.adjusted(0, headerHeight + 10, 0, -1));
    table->setBackgroundColor(AppStyle::Colour::white);
    table->setSeparatorInset(kit::EdgeInsets{0, 0, 0, 0});
    root->addSubview(table);
    controller->_mainTabView = table;

    // The two lines between the slots' columns, seen under the header while the table is empty.
    const double c = (S - 81 - 20) * 0.5;
    // At a width of 375, c is 137 and the lines start at 80 and 227, filling the 10 points between
    // the header and the table.
    auto* firstLine = new kit::Label(QRectF(80, top + headerHeight, 1, 10));
    auto* secondLine = new kit::Label(QRectF(c + 90, top + headerHeight, 0.5, 10));
    root->addSubview(firstLine);
    root->addSubview(secondLine);
    controller->label_vertical_first = firstLine;
    controller->label_vertical_second = secondLine;

    controller->setView(root);
}
