/*
 * Creates the views of the unit-type page in code: a grouped table above a bottom bar with three
 * buttons, the header picture and the titled section headers. The main builder runs from the
 * controller's loadView and hands its views over through the outlets, where viewDidLoad attaches
 * the button taps. The other two makers are called later, for the first accepted reply and
 * whenever the table asks for a titled header. The header picture's tap is attached here, as the
 * picture does not exist yet in viewDidLoad.
 */
#include "House/ProjectUnitTypes/HouseModelDetailViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "House/ProjectUnitTypes/ProjectUnitTypesStyle.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/GestureRecognizer.h"

namespace {

kit::Button* unitTypeBarButton(kit::View* bar, const QRectF& frame, const QString& title, const QColor& ground,
                               const QColor& text)
{
    auto* button = new kit::Button(frame);
    button->setTitle(title);
    AppStyle::buttonTitle(button, AppStyle::Font::button(), text);
    // Seen on the call button, which initViewWithData disables when there is no phone number.
    button->setTitleColor(AppStyle::Colour::caption, kit::Control::Disabled);
    button->setBackgroundColor(ground);
    bar->addSubview(button);
    return button;
}

}  // namespace

void buildHouseModelDetailViewController(HouseModelDetailViewController* controller)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page);
    const QSizeF screen = root->frame().size();
    const double barTop = screen.height() - HouseModelDetailViewController::kBottomBarHeight;

    auto* table = new kit::TableView(AppStyle::Page::frameAbove(HouseModelDetailViewController::kBottomBarHeight),
                                     kit::TableView::Style::Grouped);
    table->setBackgroundColor(AppStyle::Colour::page);
    // The table grows in both directions while the bar below keeps its height and its distance
    // from the bottom edge, so the two still meet after a resize.
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    root->addSubview(table);

    auto* bar = new kit::View(QRectF(0, barTop, screen.width(), HouseModelDetailViewController::kBottomBarHeight));
    bar->setBackgroundColor(AppStyle::Colour::white);
    bar->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleTopMargin);
    auto* line = new kit::View(QRectF(0, 0, screen.width(), AppStyle::Metric::hairline));
    line->setBackgroundColor(AppStyle::Colour::hairline);
    line->setAutoresizingMask(kit::View::FlexibleWidth);
    bar->addSubview(line);
    // The offsets leave 8 at both edges and between the buttons. At a width of 375 a third is 125,
    // and the buttons run from 8 to 121, 129 to 246 and 254 to 367. The height is 49 - 12 = 37,
    // with 6 above and below.
    const double third = screen.width() / 3;
    const double top = 6;
    const double height = HouseModelDetailViewController::kBottomBarHeight - 12;
    controller->btn_collect = unitTypeBarButton(bar, QRectF(8, top, third - 12, height), QStringLiteral("收藏"),
                                                AppStyle::Colour::white, AppStyle::Colour::body);
    controller->btn_collect->setBorder(1, AppStyle::Colour::border);
    controller->btn_collect->setCornerRadius(4);
    controller->btn_consult =
        unitTypeBarButton(bar, QRectF(third + 4, top, third - 8, height), QStringLiteral("在线咨询"),
                          AppStyle::Colour::orange, AppStyle::Colour::white);
    controller->btn_consult->setCornerRadius(4);
    controller->btn_sallHouse =
        unitTypeBarButton(bar, QRectF(2 * third + 4, top, third - 12, height), QStringLiteral("电话咨询"),
                          AppStyle::Colour::price, AppStyle::Colour::white);
    controller->btn_sallHouse->setCornerRadius(4);
    root->addSubview(bar);

    controller->setView(root);
    // The outlets are QPointers and own nothing; they turn null if the views go, which is why the
    // controller tests them before use.
    controller->mainTable = table;
    controller->view_bottom = bar;
}

kit::ImageView* makeUnitTypeHeaderPicture(HouseModelDetailViewController* controller)
{
    const double width = AppStyle::Page::frame().width();
    // Keeps the proportion 320 to 170 at any screen width: 375 gives a height of about 199.
    auto* header = new kit::ImageView(QRectF(0, 0, width, width * 170 / 320));
    header->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    // Aspect fill lets a picture of another shape reach beyond the frame; without clipping it
    // would cover the rows below.
    header->setClipsToBounds(true);
    header->setUserInteractionEnabled(true);
    header->addGestureRecognizer(std::make_shared<kit::TapGestureRecognizer>(
        kit::guarded(controller, [controller](kit::GestureRecognizer&) { controller->topImgTap(); })));
    return header;
}

kit::View* makeUnitTypeSectionHeader(const QString& title)
{
    const double width = AppStyle::Page::frame().width();
    // Uses the constant that heightForHeaderInSection returns for titled sections, so the view
    // fills exactly the space the table reserves.
    auto* header = new kit::View(QRectF(0, 0, width, HouseModelDetailViewController::kTitledHeader));
    header->setBackgroundColor(AppStyle::Colour::clear);
    AppStyle::label(header, QRectF(10, 0, width - 20, HouseModelDetailViewController::kTitledHeader),
                    ProjectUnitTypesStyle::sectionTitle(), title)
        ->setBackgroundColor(AppStyle::Colour::clear);
    return header;
}
