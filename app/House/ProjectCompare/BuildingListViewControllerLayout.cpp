/*
 * Builds the views of the project cell and of the list screen in code and stores them in the
 * outlets that the controller and the cell fill later. List, empty-list text and start button all
 * begin hidden, and `showDataSource` reveals the ones that fit once the rows are in. The add
 * button is not made here but in `viewDidLoad`, as it belongs to the navigation bar.
 */
#include "House/ProjectCompare/BuildingListViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "House/ProjectCompare/ProjectCompareStyle.h"
#include "kit/ui/ImageViewLoading.h"

void buildChooseListTableViewCell(ChooseListTableViewCell* cell)
{
    cell->setFrame(QRectF(0, 0, 320, ChooseListTableViewCell::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* content = cell->contentView();
    auto label = [&](const QRectF& frame, const AppStyle::TextStyle& style) {
        kit::Label* view = AppStyle::label(content, frame, style);
        view->setBackgroundColor(AppStyle::Colour::clear);
        return view;
    };
    // Centred in the 90-high row: 11 above, 68 of picture, 11 below.
    cell->imgView_head = new kit::ImageView(QRectF(10, 11, 83, 68));
    cell->imgView_head->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    // An aspect-fill picture can be larger than its frame; without clipping it would spill over
    // the texts beside it.
    cell->imgView_head->setClipsToBounds(true);
    kit::setDecodesForShownSize(cell->imgView_head, true);
    content->addSubview(cell->imgView_head);
    // The four texts share one column from x 103 to 278, which ends 8 before the tick at 286.
    // Longer texts have to fit those 175 units.
    cell->label_title = label(QRectF(103, 10, 175, 22), ProjectCompareStyle::projectName());
    cell->label_address = label(QRectF(103, 34, 175, 16), {AppStyle::Font::caption(), AppStyle::Colour::detail});
    cell->label_type = label(QRectF(103, 52, 175, 16), {AppStyle::Font::caption(), AppStyle::Colour::orange});
    cell->label_price = label(QRectF(103, 69, 175, 16), ProjectCompareStyle::projectPrice());
    cell->img_select = new kit::ImageView(QRectF(286, 34, 22, 22));
    content->addSubview(cell->img_select);
}

void buildBuildingListViewController(BuildingListViewController* controller)
{
    // The strip under the list is the button's 40 plus 8 above and 8 below. The button's frame
    // further down uses the same figures, so change them together.
    constexpr double buttonArea = 56;
    const QRectF page = AppStyle::Page::frameAbove(buttonArea);
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);

    auto* table = new kit::TableView(page);
    table->setBackgroundColor(AppStyle::Colour::page);
    table->setSeparatorInset(kit::EdgeInsets{0, 0, 0, 0});
    // Hidden until the first read returns, so that neither an empty table nor the empty-list text
    // flashes up while the rows are still on their way.
    table->setHidden(true);
    root->addSubview(table);
    controller->_mainTab = table;

    auto* empty = new kit::Label(QRectF(20, page.y() + 150, page.width() - 40, 44));
    empty->setText(QStringLiteral("对比列表还没有楼盘，点右上角的“+”添加"));
    empty->setTextColor(AppStyle::Colour::muted);
    empty->setFont(AppStyle::Font::body());
    empty->setTextAlignment(Qt::AlignCenter);
    // Zero lifts the line limit, so the sentence may wrap on a narrow page.
    empty->setNumberOfLines(0);
    empty->setHidden(true);
    root->addSubview(empty);
    controller->label_nodata = empty;

    // In the bar under the list.
    auto* begin = new kit::Button(QRectF(15, page.bottom() + 8, page.width() - 30, 40));
    begin->setTitle(QStringLiteral("开始对比"));
    begin->setTitleColor(AppStyle::Colour::white);
    begin->setBackgroundColor(AppStyle::Colour::accent);
    begin->setCornerRadius(4);
    begin->setHidden(true);
    root->addSubview(begin);
    controller->btn_begin_contrast = begin;

    controller->setView(root);
}
