/*
 * Builds the home page's view tree from fixed vertical offsets and the page width, and hands it to
 * the controller. The builder creates a root with one scroll view; four helpers then fill that
 * from top to bottom with the panels, the grid, the adviser banner and the news. Each helper wires
 * its taps to controller methods and stores the views that are needed later in the controller's
 * outlets. The sections share no layout state except the constants below, so a changed height
 * moves whatever is derived from it. The news table starts with no height and the spinner is not
 * started here; both are left to the controller.
 */
#include "House/HomeViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "House/HouseStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Label.h"

#include <cmath>

namespace {

constexpr double kPanelTop = 12;
constexpr double kPanelWidth = 57;  // four of them: 228 points, the gaps share the rest
constexpr double kPanelHeight = 78;
// Equals the height of the panel strip, 2 * 12 + 78 = 102, so the grid starts right where the
// strip ends. It is written as a number, so a change to kPanelTop or kPanelHeight has to be
// repeated here.
constexpr double kGridTop = 102;
constexpr double kGridRowHeight = 72;
// 102 + 2 * 72 + 10 = 256: ten points of page background show between grid and banner. The same
// gap puts the news heading at 256 + 54 + 10 = 320.
constexpr double kAdviserTop = kGridTop + 2 * kGridRowHeight + 10;
constexpr double kAdviserHeight = 54;
constexpr double kNewsHeaderTop = kAdviserTop + kAdviserHeight + 10;
constexpr double kNewsHeaderHeight = 38;

// A round entry: an icon over its caption, with a clear button over both taking the taps.
using HomeAction = void (HomeViewController::*)(kit::Control*);

// The returned view has no parent yet; the caller must add it to one. Its x is 0 for every panel,
// so the four lie on top of one another until their frames are spread through the outlets.
kit::View* panel(const QString& image, const QString& caption, int tag, HomeViewController* c, HomeAction action)
{
    auto* view = new kit::View(QRectF(0, kPanelTop, kPanelWidth, kPanelHeight));
    auto* icon = new kit::ImageView(QRectF(4.5, 4, 48, 48));
    icon->setImage(kit::Image::named(image));
    view->addSubview(icon);
    // Six points wider than the panel on either side, which gives a four-character caption more
    // room than the 57 points of the panel.
    AppStyle::label(view, QRectF(-6, 56, kPanelWidth + 12, 20), HouseStyle::entryCaption(), caption);
    // Added last so that it lies above the icon and the caption and receives the taps on both.
    auto* button = new kit::Button(QRectF(0, 0, kPanelWidth, kPanelHeight));
    button->setTag(tag);
    kit::onTap(button, c, action);
    view->addSubview(button);
    return view;
}

// A cell of the entry grid: icon, title and a grey line of explanation.
kit::Button* gridButton(const QRectF& frame, const QString& image, const QString& title, const QString& detail,
                        HomeViewController* c, HomeAction action)
{
    // Here the button itself is the cell and carries the icon and labels as subviews, unlike a
    // panel, where the button is a sibling laid over them.
    auto* button = new kit::Button(frame);
    button->setBackgroundColor(AppStyle::Colour::white);
    auto* icon = new kit::ImageView(QRectF((frame.width() - 30) / 2, 9, 30, 30));
    icon->setImage(kit::Image::named(image));
    button->addSubview(icon);
    AppStyle::label(button, QRectF(0, 41, frame.width(), 16), HouseStyle::entryCaption(), title);
    AppStyle::label(button, QRectF(0, 56, frame.width(), 13), HouseStyle::entryDetail(), detail);
    kit::onTap(button, c, action);
    return button;
}

kit::ImageView* hairline(const QRectF& frame)
{
    auto* line = new kit::ImageView(frame);
    line->setBackgroundColor(AppStyle::Colour::border);
    return line;
}

// The panels: residential (tag 1), remaining units (tag 2), commercial (tag 3) and offers.
void addPanels(HomeViewController* c, kit::ScrollView* scroll, double w)
{
    auto* panels = new kit::View(QRectF(0, 0, w, kPanelTop * 2 + kPanelHeight));
    panels->setBackgroundColor(AppStyle::Colour::white);
    scroll->addSubview(panels);
    // This panel and the next share one action; the tag on the tapped button is what tells the two
    // senders apart, so the tags must stay distinct.
    c->view_new_house =
        panel(QStringLiteral("home_new_house"), QStringLiteral("新房"), 1, c, &HomeViewController::searchNewHouse);
    c->view_last_house =
        panel(QStringLiteral("home_last_house"), QStringLiteral("尾盘"), 2, c, &HomeViewController::searchNewHouse);
    c->view_busniness =
        panel(QStringLiteral("home_business"), QStringLiteral("商业地产"), 3, c, &HomeViewController::CommercialHouse);
    c->view_preferential = panel(QStringLiteral("home_preferential"), QStringLiteral("淘优惠"), 4, c,
                                 &HomeViewController::findPreferential);
    for (kit::View* p :
         {c->view_new_house.data(), c->view_last_house.data(), c->view_busniness.data(), c->view_preferential.data()})
        panels->addSubview(p);
}

// The grid: two rows of three, with hairlines between the cells.
void addGrid(HomeViewController* c, kit::ScrollView* scroll, double w)
{
    // Whole points, so that the hairlines between the columns fall on pixels.
    const double cellWidth = std::floor(w / 3);
    // Cells count row by row, 0 to 2 above and 3 to 5 below. The last column takes what rounding
    // left over: at a width of 320 the columns are 106, 106 and 108, and cell 5 starts at x 212, y
    // 174.
    const auto cell = [&](int index) {
        const int row = index / 3, column = index % 3;
        const double width = column == 2 ? w - 2 * cellWidth : cellWidth;
        return QRectF(cellWidth * column, kGridTop + kGridRowHeight * row, width, kGridRowHeight);
    };
    c->btn_choose_house_buy =
        gridButton(cell(0), QStringLiteral("home_grid_subscribe"), QStringLiteral("选房认购"),
                   QStringLiteral("在线选房先人一步"), c, &HomeViewController::SelectRoomSubscribePressed);
    c->btn_house_contrast =
        gridButton(cell(1), QStringLiteral("home_grid_delegation"), QStringLiteral("委托找房"),
                   QStringLiteral("说出需求顾问帮找"), c, &HomeViewController::housingContrastAction);
    c->btn_free_car = gridButton(cell(2), QStringLiteral("home_grid_bus"), QStringLiteral("看房车"),
                                 QStringLiteral("免费专车接送"), c, &HomeViewController::casting);
    c->btn_house_calculate = gridButton(cell(3), QStringLiteral("home_grid_calculator"), QStringLiteral("房贷计算"),
                                        QStringLiteral("月供税费一算便知"), c, &HomeViewController::MortgageCalculator);
    c->btn_house_market_info = gridButton(cell(4), QStringLiteral("home_grid_news"), QStringLiteral("楼市资讯"),
                                          QStringLiteral("每日楼市看点"), c, &HomeViewController::houseNews);
    c->btn_map_house = gridButton(cell(5), QStringLiteral("home_grid_map"), QStringLiteral("地图找房"),
                                  QStringLiteral("按位置找楼盘"), c, &HomeViewController::mapFindHousesAction);
    for (kit::Button* b : {c->btn_choose_house_buy.data(), c->btn_house_contrast.data(), c->btn_free_car.data(),
                           c->btn_house_calculate.data(), c->btn_house_market_info.data(), c->btn_map_house.data()})
        scroll->addSubview(b);

    // The lines are added after the cells because the cells have an opaque white background that
    // would cover them.
    c->imageView_line1 = hairline(QRectF(0, kGridTop, w, 1));
    c->imageView_line2 = hairline(QRectF(0, kGridTop + kGridRowHeight, w, 1));
    // One point up, so that the line is the last point inside the grid (y 245) and not the first
    // of the gap below it.
    c->imageView_line3 = hairline(QRectF(0, kGridTop + 2 * kGridRowHeight - 1, w, 1));
    c->imageView_line4 = hairline(QRectF(cellWidth, kGridTop, 1, 2 * kGridRowHeight));
    c->imageView_line5 = hairline(QRectF(2 * cellWidth, kGridTop, 1, 2 * kGridRowHeight));
    for (kit::ImageView* line : {c->imageView_line1.data(), c->imageView_line2.data(), c->imageView_line3.data(),
                                 c->imageView_line4.data(), c->imageView_line5.data()})
        scroll->addSubview(line);
}

void addAdviserBanner(HomeViewController* c, kit::ScrollView* scroll, double w)
{
    auto* adviser = new kit::Button(QRectF(0, kAdviserTop, w, kAdviserHeight));
    adviser->setBackgroundColor(AppStyle::Colour::white);
    auto* face = new kit::ImageView(QRectF(14, 10, 34, 34));
    face->setImage(kit::Image::named(QStringLiteral("home_adviser")));
    adviser->addSubview(face);
    // The text runs from 58 to w - 42, which keeps 16 points clear before the arrow at w - 26.
    AppStyle::label(adviser, QRectF(58, 9, w - 100, 20), HouseStyle::adviserTitle(), QStringLiteral("我的置业顾问"));
    auto* adviserDetail = new kit::Label(QRectF(58, 29, w - 100, 16));
    adviserDetail->setText(QStringLiteral("专业顾问一对一，买房问题随时问"));
    adviserDetail->setFont(AppStyle::Font::caption());
    adviserDetail->setTextColor(AppStyle::Colour::summary);
    adviser->addSubview(adviserDetail);
    auto* chevron = new kit::ImageView(QRectF(w - 26, 19, 9, 16));
    chevron->setImage(kit::Image::named(QStringLiteral("home_more_arrow")));
    adviser->addSubview(chevron);
    kit::onTap(adviser, c, &HomeViewController::myHuntAdviser);
    scroll->addSubview(adviser);
    c->btn_my_adviser = adviser;
}

// The news: a heading, then the rows (sized to them once they are known) and the spinner of the
// first start.
void addNews(HomeViewController* c, kit::ScrollView* scroll, double w)
{
    auto* heading = new kit::View(QRectF(0, kNewsHeaderTop, w, kNewsHeaderHeight));
    heading->setBackgroundColor(AppStyle::Colour::white);
    auto* mark = new kit::View(QRectF(12, 11, 3, 16));
    mark->setBackgroundColor(AppStyle::Colour::accent);
    heading->addSubview(mark);
    auto* headingLabel = new kit::Label(QRectF(22, 0, 200, kNewsHeaderHeight));
    headingLabel->setText(QStringLiteral("楼市资讯"));
    headingLabel->setFont(AppStyle::Font::heading());
    headingLabel->setTextColor(AppStyle::Colour::title);
    heading->addSubview(headingLabel);
    // Ends 12 points from the right edge, matching the mark's inset on the left. It opens the same
    // action as the news cell of the grid.
    auto* more = new kit::Button(QRectF(w - 84, 0, 72, kNewsHeaderHeight));
    more->setTitle(QStringLiteral("更多 >"), kit::Control::Normal);
    AppStyle::buttonTitle(more, HouseStyle::moreButton().font, HouseStyle::moreButton().colour);
    kit::onTap(more, c, &HomeViewController::houseNews);
    heading->addSubview(more);
    auto* headingLine = hairline(QRectF(0, kNewsHeaderHeight - 0.5, w, 0.5));
    heading->addSubview(headingLine);
    scroll->addSubview(heading);

    // Height 0 until the rows are known; the top is 320 + 38 = 358.
    auto* table = new kit::TableView(QRectF(0, kNewsHeaderTop + kNewsHeaderHeight, w, 0));
    table->setBackgroundColor(AppStyle::Colour::white);
    table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    // The page around it does the scrolling. The table therefore has to be made as tall as all its
    // rows, or the lower ones could not be reached.
    table->setScrollEnabled(false);
    table->setDataSource(c);
    table->setDelegate(c);
    scroll->addSubview(table);
    c->newsTable = table;

    // Centred, 20 points below the table's top, and added after the table so that it shows above
    // it.
    auto* spinner = new kit::ActivityIndicator(kit::ActivityIndicator::Style::Gray);
    spinner->setFrame(QRectF((w - 20) / 2, kNewsHeaderTop + kNewsHeaderHeight + 20, 20, 20));
    spinner->setHidesWhenStopped(true);
    scroll->addSubview(spinner);
    c->activityIndicator = spinner;
}

}  // namespace

void buildHomeViewController(HomeViewController* c)
{
    // Read once: the frames below are computed from this width, and only the scroll view gets a
    // resizing mask here.
    const double w = AppStyle::Page::frame().width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page);

    auto* scroll = new kit::ScrollView(AppStyle::Page::frameAboveTabBar());
    scroll->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    scroll->alwaysBounceVertical = true;
    root->addSubview(scroll);
    c->mainScrollView = scroll;

    addPanels(c, scroll, w);
    addGrid(c, scroll, w);
    addAdviserBanner(c, scroll, w);
    addNews(c, scroll, w);

    // Set last, when the tree is complete and the outlets are filled.
    c->setView(root);
}
