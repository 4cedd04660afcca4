// The layouts of the project page's rows: where each outlet sits and the captions that do not
// change with the project.
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "House/ProjectPage/ProjectPageStyle.h"

#include "House/ProjectPage/ProjectPageText.h"
#include "House/ProjectPage/UIHouseDetailCells.h"
#include "House/ProjectPage/UIHouseDetailPreferentialCell.h"
#include "kit/ui/Image.h"

namespace {

// The builders read this once per row, when its frames are computed.
double width()
{
    return AppStyle::Page::frame().width();
}

// Only places the button; title, colour, font and border are left to the caller.
kit::Button* button(kit::View* parent, const QRectF& frame)
{
    auto* view = new kit::Button(frame);
    parent->addSubview(view);
    return view;
}

// Has to come first in a builder: it turns the selection highlight off, and the rows that want one
// switch it back on afterwards. Called later, it would undo that.
void frame(kit::TableViewCell* cell, double height)
{
    cell->setFrame(QRectF(0, 0, width(), height));
    cell->setBackgroundColor(AppStyle::Colour::white);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
}

// A countdown box: hours, minutes or seconds.
kit::Label* countdownBox(kit::View* parent, double x)
{
    // All boxes share y 36 and a width of 22, so the caller's x alone decides the gaps between
    // them.
    kit::Label* view = AppStyle::label(parent, QRectF(x, 36, 22, 20), ProjectPageStyle::countdownDigit());
    view->setTextAlignment(Qt::AlignCenter);
    return view;
}

// The small square icon of the offer and queue rows.
kit::Label* icon(kit::View* parent)
{
    // Gets the offer colour by default; the queue row replaces it after the call.
    kit::Label* view = AppStyle::label(parent, QRectF(10, 12, 20, 20), ProjectPageStyle::rowIcon());
    view->setTextAlignment(Qt::AlignCenter);
    view->setBackgroundColor(AppStyle::Colour::offerCoupon);
    return view;
}

}  // namespace

// A table view hands out reused cells by these strings, so they must stay different from one
// another: two classes sharing one could receive each other's cells.
const QString UIHouseDetailBaseCell::kReuseIdentifier = QStringLiteral("house_detail_base_cell");
const QString UIHouseDetailMoreCell::kReuseIdentifier = QStringLiteral("detail_more_cell");
const QString UIHouseDetailArrangeCell::kReuseIdentifier = QStringLiteral("house_detail_arrange_cell");
const QString UIHouseDetailDynamicCell::kReuseIdentifier = QStringLiteral("house_detail_dynamic_cell");
const QString UIHouseDetailMapCell::kReuseIdentifier = QStringLiteral("house_detail_map_cell");
const QString UIHouseDetailWebViewCell::kReuseIdentifier = QStringLiteral("house_detail_webview_cell");
const QString UIHouseDetailScrollViewCell::kReuseIdentifier = QStringLiteral("house_detail_scrollview_cell");
const QString UIHouseDetailUnitTypesCell::kReuseIdentifier = QStringLiteral("house_detail_unit_types_cell");
const QString UIHouseDetailSameAreaCell::kReuseIdentifier = QStringLiteral("house_detail_same_area_cell");
const QString UIHouseDetailConsultantsCell::kReuseIdentifier = QStringLiteral("house_detail_consultants_cell");
const QString UIHouseDetailLinkCell::kReuseIdentifier = QStringLiteral("simple_cell");
const QString UIHouseDetailEmptyCell::kReuseIdentifier = QStringLiteral("favourableIdentifier");
const QString RecommentModesCell::kReuseIdentifier = QStringLiteral("RecommentModesCell");

namespace {

// A cell of the class, laid out by its builder.
template <class Cell>
Cell* built(const QString& reuseIdentifier, void (*build)(Cell*))
{
    // Cell is deduced from the builder's parameter, so the builder passed in decides which class
    // is created.
    auto* cell = new Cell(reuseIdentifier);
    build(cell);
    return cell;
}

}  // namespace

// The constructor adds no views. A row gets its labels and buttons from the builder that
// loadFromNib runs, so create rows through loadFromNib; the same holds for the row classes below
// that have a builder.
UIHouseDetailBaseCell::UIHouseDetailBaseCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
}
UIHouseDetailBaseCell* UIHouseDetailBaseCell::loadFromNib(const QString& reuseIdentifier)
{
    return built(reuseIdentifier, buildUIHouseDetailBaseCell);
}

UIHouseDetailMoreCell::UIHouseDetailMoreCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
}
UIHouseDetailMoreCell* UIHouseDetailMoreCell::loadFromNib(const QString& reuseIdentifier)
{
    return built(reuseIdentifier, buildUIHouseDetailMoreCell);
}

UIHouseDetailArrangeCell::UIHouseDetailArrangeCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
}
UIHouseDetailArrangeCell* UIHouseDetailArrangeCell::loadFromNib(const QString& reuseIdentifier)
{
    return built(reuseIdentifier, buildUIHouseDetailArrangeCell);
}

UIHouseDetailDynamicCell::UIHouseDetailDynamicCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
}
UIHouseDetailDynamicCell* UIHouseDetailDynamicCell::loadFromNib(const QString& reuseIdentifier)
{
    return built(reuseIdentifier, buildUIHouseDetailDynamicCell);
}

UIHouseDetailMapCell::UIHouseDetailMapCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
}
UIHouseDetailMapCell* UIHouseDetailMapCell::loadFromNib(const QString& reuseIdentifier)
{
    return built(reuseIdentifier, buildUIHouseDetailMapCell);
}

UIHouseDetailWebViewCell::UIHouseDetailWebViewCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
}
UIHouseDetailWebViewCell* UIHouseDetailWebViewCell::loadFromNib(const QString& reuseIdentifier)
{
    return built(reuseIdentifier, buildUIHouseDetailWebViewCell);
}

UIHouseDetailScrollViewCell::UIHouseDetailScrollViewCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
}
UIHouseDetailScrollViewCell* UIHouseDetailScrollViewCell::loadFromNib(const QString& reuseIdentifier)
{
    return built(reuseIdentifier, buildUIHouseDetailScrollViewCell);
}

// Writes loadFromNib for the rows that share the scroll view layout. built() would not do here: it
// would deduce UIHouseDetailScrollViewCell from the builder and create that class instead. A class
// named here must derive from UIHouseDetailScrollViewCell and take the reuse identifier in its
// constructor.
#define QV_STRIP_CELL(Class)                                                                                           \
    Class* Class::loadFromNib(const QString& reuseIdentifier)                                                          \
    {                                                                                                                  \
        auto* cell = new Class(reuseIdentifier);                                                                       \
        buildUIHouseDetailScrollViewCell(cell);                                                                        \
        return cell;                                                                                                   \
    }
QV_STRIP_CELL(UIHouseDetailUnitTypesCell)
QV_STRIP_CELL(UIHouseDetailSameAreaCell)
QV_STRIP_CELL(UIHouseDetailConsultantsCell)
#undef QV_STRIP_CELL

UIHouseDetailLinkCell::UIHouseDetailLinkCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    // This row has no builder: it uses the cell's own text label, so styling it in the constructor
    // is enough.
    textLabel()->setFont(ProjectPageStyle::link().font);
    textLabel()->setTextColor(ProjectPageStyle::link().colour);
    textLabel()->setTextAlignment(Qt::AlignCenter);
}

UIHouseDetailLinkCell* UIHouseDetailLinkCell::loadFromNib(const QString& reuseIdentifier)
{
    return new UIHouseDetailLinkCell(reuseIdentifier);
}

UIHouseDetailEmptyCell::UIHouseDetailEmptyCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Value1, reuseIdentifier)
{
    textLabel()->setTextColor(AppStyle::Colour::caption);
    // Keeps the text from drawing over neighbouring rows when the table gives this row less height
    // than the text needs.
    setClipsToBounds(true);
    setSelectionStyle(SelectionStyle::None);
}

UIHouseDetailEmptyCell* UIHouseDetailEmptyCell::loadFromNib(const QString& reuseIdentifier)
{
    return new UIHouseDetailEmptyCell(reuseIdentifier);
}

RecommentModesCell::RecommentModesCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
}

RecommentModesCell* RecommentModesCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new RecommentModesCell(reuseIdentifier);
    buildRecommentModesCell(cell);
    return cell;
}

// The facts row stacks a headline (y 8), four caption and value lines (from 44), the offer line
// (152), two buttons (190) and the expand button (232 to 262), within 266 points. Moving one block
// means shifting those below it and the height.
void buildUIHouseDetailBaseCell(UIHouseDetailBaseCell* cell)
{
    frame(cell, 266);
    kit::View* c = cell->contentView();
    const double w = width();
    // The headline shares the width from the right edge inwards. At a width of 320 the name takes
    // 10 to 200, the price 200 to 270 and the unit 272 to 312.
    cell->nameLabel = AppStyle::label(c, QRectF(10, 8, w - 130, 30), ProjectPageStyle::projectName());
    // Takes only font and colour from the style, so that the price can be right-aligned and end
    // just before its unit, whatever its length.
    cell->priceLabel = AppStyle::label(c, QRectF(w - 120, 8, 70, 30),
                                       {ProjectPageStyle::averagePrice().font, ProjectPageStyle::averagePrice().colour,
                                        Qt::AlignRight | Qt::AlignVCenter});
    cell->unitLabel = AppStyle::label(c, QRectF(w - 48, 12, 40, 24), ProjectPageStyle::priceUnit());

    const QStringList captions{QStringLiteral("开盘时间:"), QStringLiteral("交房时间:"), QStringLiteral("楼盘地址:"),
                               QStringLiteral("交通状况:")};
    // Pointers to the cell's outlets, so that the loop fills the members themselves. The three
    // lists are matched by index: a new line needs an entry at the same place in each, and a
    // higher loop limit.
    QPointer<kit::Label>* captionLabels[] = {&cell->value1Label, &cell->value2Label, &cell->value3Label,
                                             &cell->value4Label};
    QPointer<kit::Label>* valueLabels[] = {&cell->startSellingLabel, &cell->houseLabel, &cell->addressLabel,
                                           &cell->trafficLabel};
    for (int n = 0; n < 4; ++n) {
        // Gives 44, 70, 96 and 122; the last line ends at 146, leaving 6 points before the offer
        // line at 152.
        const double y = 44 + n * 26;
        *captionLabels[n] = AppStyle::label(c, QRectF(10, y, 72, 24), ProjectPageStyle::caption(), captions[n]);
        *valueLabels[n] = AppStyle::label(c, QRectF(82, y, w - 92, 24), ProjectPageStyle::value());
    }
    // The caption is fixed, so no outlet is kept for it.
    AppStyle::label(c, QRectF(10, 152, 72, 24), ProjectPageStyle::caption(), QStringLiteral("优惠信息:"));
    cell->favorableLabel = AppStyle::label(c, QRectF(82, 152, w - 92, 24), ProjectPageStyle::favorable());

    // Two equal buttons with 10 points at each side and between them: at a width of 320 each is
    // 145 wide, from 10 to 155 and from 165 to 310.
    cell->compareBtn = button(c, QRectF(10, 190, (w - 30) / 2, 34));
    cell->compareBtn->setTitle(QStringLiteral("加入对比"));
    cell->compareBtn->setTitleColor(AppStyle::Colour::price);
    AppStyle::buttonTitle(cell->compareBtn, ProjectPageStyle::factsButton().font);
    cell->compareBtn->setBorder(AppStyle::Metric::hairline, AppStyle::Colour::price);
    cell->compareBtn->setCornerRadius(4);
    cell->caluateBtn = button(c, QRectF(20 + (w - 30) / 2, 190, (w - 30) / 2, 34));
    cell->caluateBtn->setTitle(QStringLiteral("房贷计算器"));
    cell->caluateBtn->setTitleColor(AppStyle::Colour::price);
    AppStyle::buttonTitle(cell->caluateBtn, ProjectPageStyle::factsButton().font);
    cell->caluateBtn->setBorder(AppStyle::Metric::hairline, AppStyle::Colour::price);
    cell->caluateBtn->setCornerRadius(4);

    cell->expandBtn = button(c, QRectF((w - 120) / 2, 232, 120, 30));
    cell->expandBtn->setImage(kit::Image::named(QStringLiteral("detail_more.png")));
}

// Extends the facts with eight lines whose captions are filled in later, three with fixed
// captions, the licence picture and the collapse button, in 411 points.
void buildUIHouseDetailMoreCell(UIHouseDetailMoreCell* cell)
{
    frame(cell, 411);
    kit::View* c = cell->contentView();
    const double w = width();
    // captions and values are paired by index, and each pair shares a line. The captions get no
    // text here, so whoever fills the row sets both sides.
    QPointer<kit::Label>* captions[] = {&cell->value1Label, &cell->value2Label, &cell->value3Label, &cell->value4Label,
                                        &cell->value5Label, &cell->value6Label, &cell->value7Label, &cell->value8Label};
    QPointer<kit::Label>* values[] = {&cell->quyuLabel,       &cell->shopTypeLabel, &cell->destinationHType,
                                      &cell->decorationLable, &cell->squareLabel,   &cell->liftLabel,
                                      &cell->carLabel,        &cell->settingLabel};
    for (int n = 0; n < 8; ++n) {
        // Runs from 8 to 190 in steps of 26. The fixed lines go on at 216, which is 8 + 8 * 26,
        // and the licence caption at 294, which is 216 + 3 * 26, so a line added here moves
        // everything below it.
        const double y = 8 + n * 26;
        *captions[n] = AppStyle::label(c, QRectF(10, y, 80, 24), ProjectPageStyle::caption());
        *values[n] = AppStyle::label(c, QRectF(92, y, w - 102, 24), ProjectPageStyle::value());
    }
    const QStringList lower{QStringLiteral("开  发  商:"), QStringLiteral("物业公司:"), QStringLiteral("物  业  费:")};
    QPointer<kit::Label>* lowerValues[] = {&cell->developLabel, &cell->wuyeLabel, &cell->wuyeMoneyLabel};
    for (int n = 0; n < 3; ++n) {
        const double y = 216 + n * 26;
        AppStyle::label(c, QRectF(10, y, 80, 24), ProjectPageStyle::caption(), lower[n]);
        *lowerValues[n] = AppStyle::label(c, QRectF(92, y, w - 102, 24), ProjectPageStyle::value());
    }
    AppStyle::label(c, QRectF(10, 294, 80, 24), ProjectPageStyle::caption(), QStringLiteral("预售许可证:"));
    // The licence's scan, in the proportions of its placeholder (2:1).
    cell->cardImage = new kit::ImageView(QRectF(92, 298, 144, 72));
    cell->cardImage->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    // Aspect fill enlarges a scan of other proportions past the frame; clipping keeps it off the
    // lines around it.
    cell->cardImage->setClipsToBounds(true);
    c->addSubview(cell->cardImage);
    // These two have an empty frame: the outlets are set, but the labels take no room in the row
    // until they are given a frame.
    cell->liftTitleLabel = AppStyle::label(c, QRectF(0, 0, 0, 0), ProjectPageStyle::caption());
    cell->liftValueLabel = AppStyle::label(c, QRectF(0, 0, 0, 0), ProjectPageStyle::value());
    // Starts 6 points below the licence picture, which ends at 370.
    cell->arrowBtn = button(c, QRectF((w - 120) / 2, 376, 120, 30));
    cell->arrowBtn->setTitle(QStringLiteral("收起"));
    cell->arrowBtn->setTitleColor(AppStyle::Colour::faint);
    AppStyle::buttonTitle(cell->arrowBtn, ProjectPageStyle::actionButton().font);
}

void buildUIHouseDetailPreferentialCell(UIHouseDetailPreferentialCell* cell)
{
    frame(cell, 66);
    // Undoes the None set by frame(), so that this row shows a highlight when tapped.
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::Default);
    kit::View* c = cell->contentView();
    const double w = width();
    cell->iconLabel = icon(c);
    cell->iconLabel->setText(QStringLiteral("优"));
    cell->titleLabel = AppStyle::label(c, QRectF(38, 8, w - 48, 28), ProjectPageStyle::cardTitle());
    cell->timeLabel = AppStyle::label(c, QRectF(38, 36, 150, 20), ProjectPageStyle::note());
    // The boxes are 30 points apart and 22 wide, which leaves gaps of 8. At a width of 320 they
    // start at 220, 250 and 280.
    cell->hourLabel = countdownBox(c, w - 100);
    cell->minuteLabel = countdownBox(c, w - 70);
    cell->secondLabel = countdownBox(c, w - 40);
    // One label draws both colons. It starts where the hours box ends (w - 100 + 22 = w - 78) and
    // reaches the end of the seconds box, and the blanks in its text push the second colon towards
    // the next gap. The blanks therefore depend on the countdown font and the 30-point spacing;
    // change them together.
    cell->dotLabel =
        AppStyle::label(c, QRectF(w - 78, 36, 60, 20), ProjectPageStyle::countdownColons(), QStringLiteral(":      :"));
}

void buildUIHouseDetailArrangeCell(UIHouseDetailArrangeCell* cell)
{
    frame(cell, 66);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::Default);
    kit::View* c = cell->contentView();
    const double w = width();
    cell->iconLabel = icon(c);
    cell->iconLabel->setText(QStringLiteral("号"));
    // Replaces the offer colour that icon() sets.
    cell->iconLabel->setBackgroundColor(AppStyle::Colour::queueIcon);
    cell->titleLabel = AppStyle::label(c, QRectF(38, 8, w - 48, 28), ProjectPageStyle::cardTitle());
    // The number has 50 points, from 38 to 88, and the note takes the rest of the line up to 10
    // points before the edge.
    cell->numberLabel = AppStyle::label(c, QRectF(38, 36, 50, 20), ProjectPageStyle::offerPrice());
    cell->startLabel = AppStyle::label(c, QRectF(88, 36, w - 98, 20), ProjectPageStyle::note());
}

void buildUIHouseDetailDynamicCell(UIHouseDetailDynamicCell* cell)
{
    frame(cell, 88);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::Default);
    kit::View* c = cell->contentView();
    const double w = width();
    // With 10 points above and below, the 68-point picture makes up the row's 88. The texts start
    // at 104, 10 points to its right, and end level with it at 78.
    cell->dynamicIcon = new kit::ImageView(QRectF(10, 10, 84, 68));
    cell->dynamicIcon->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    cell->dynamicIcon->setClipsToBounds(true);
    c->addSubview(cell->dynamicIcon);
    cell->titleLabel = AppStyle::label(c, QRectF(104, 10, w - 114, 22), ProjectPageStyle::cardTitle());
    cell->contentLabel = AppStyle::label(c, QRectF(104, 34, w - 114, 44), ProjectPageStyle::note());
    // The 44-point frame is meant for two lines; allowing more needs a taller label and row.
    cell->contentLabel->setNumberOfLines(2);
}

void buildUIHouseDetailMapCell(UIHouseDetailMapCell* cell)
{
    frame(cell, 250);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::Default);
    kit::View* c = cell->contentView();
    const double w = width();
    // A holder for the map, which is put in later; until then its page-coloured background shows.
    cell->loadMapView = new kit::View(QRectF(10, 10, w - 20, 167));
    cell->loadMapView->setClipsToBounds(true);
    cell->loadMapView->setBackgroundColor(AppStyle::Colour::page);
    c->addSubview(cell->loadMapView);
    // Lies over the map's lower right corner, 10 points in from both edges (the map ends at w - 10
    // and 177). It is a sibling of the holder and added after it, so it is drawn on top and stays
    // when the holder's content is replaced.
    cell->gpsBtn = button(c, QRectF(w - 70, 137, 50, 30));
    cell->gpsBtn->setTitle(QStringLiteral("导航"));
    cell->gpsBtn->setTitleColor(AppStyle::Colour::white);
    AppStyle::buttonTitle(cell->gpsBtn, ProjectPageStyle::actionButton().font);
    cell->addressLabel = AppStyle::label(c, QRectF(10, 182, w - 20, 30), ProjectPageStyle::address());
    cell->coordinateLabel = AppStyle::label(c, QRectF(10, 212, w - 20, 30), ProjectPageStyle::note());
}

void buildUIHouseDetailWebViewCell(UIHouseDetailWebViewCell* cell)
{
    frame(cell, 180);
    // A plain view despite its name: it holds whatever web content is put into it, and fills the
    // row.
    cell->webView = new kit::View(QRectF(0, 0, width(), 180));
    cell->contentView()->addSubview(cell->webView);
}

void buildUIHouseDetailScrollViewCell(UIHouseDetailScrollViewCell* cell)
{
    frame(cell, 200);
    cell->scrollView = new kit::ScrollView(QRectF(0, 0, width(), 200));
    cell->scrollView->showsHorizontalScrollIndicator = false;
    cell->scrollView->showsVerticalScrollIndicator = false;
    cell->scrollView->alwaysBounceVertical = false;
    // The row may be given a height other than 200; the scroll view then follows it.
    cell->scrollView->setAutoresizingMask(kit::View::FlexibleHeight);
    cell->contentView()->addSubview(cell->scrollView);
}

// Prepares four tiles, each a picture over a caption, on a strip beside the scroll view, which
// itself stays empty here.
void buildRecommentModesCell(RecommentModesCell* cell)
{
    constexpr double kHeight = 150;
    constexpr double kTileWidth = 138;
    constexpr int kTiles = 4;
    frame(cell, kHeight);
    cell->mScroll = new kit::ScrollView(QRectF(0, 0, width(), kHeight));
    cell->mScroll->showsHorizontalScrollIndicator = false;
    cell->mScroll->alwaysBounceVertical = false;
    cell->contentView()->addSubview(cell->mScroll);
    // The strip of pictures, held apart until setPhotos puts it into the scroll view.
    auto* strip = new kit::View(QRectF(0, 0, kTiles * kTileWidth, kHeight));
    for (int i = 0; i < kTiles; ++i) {
        // Each tile is 138 wide with a margin of 10 on both sides, so the pictures are 118 wide
        // and start at 10, 148, 286 and 424 on a strip of 552.
        auto* picture = new kit::ImageView(QRectF(i * kTileWidth + 10, 10, kTileWidth - 20, 100));
        picture->setImage(kit::Image::named(QStringLiteral("default_img_166x136")));
        strip->addSubview(picture);
        // No outlet is kept for the pictures or captions; they are reached through mView.
        AppStyle::label(strip, QRectF(i * kTileWidth + 10, 115, kTileWidth - 20, 25), ProjectPageStyle::link());
    }
    // The strip is added after the scroll view and would cover it, so it stays hidden; it has to
    // be unhidden when it is put to use.
    strip->setHidden(true);
    cell->contentView()->addSubview(strip);
    cell->mView = strip;
}
