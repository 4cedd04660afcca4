/*
 * Lays out the two rows of the adviser page at fixed positions, with widths taken from the page
 * width at the time a cell is built. The builders store the views that change later in the cell's
 * outlets. The head row's explanation starts without height and gets it from
 * MyHAHeadCell::setModel, so the numbers here and in MyHuntAdviserModel::headHeight have to change
 * together.
 */
#include "Assistant/Threads/MyHuntAdviserCells.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"
#include "Assistant/Threads/MyHuntAdviserModel.h"
#include "Assistant/Threads/ThreadsStyle.h"

namespace {

// The picture's side; half of it, 32, as corner radius turns the square into a circle.
constexpr double kPicture = 64;
// The explanation's top; the row ends 24 points below it (129 in all with the parts above).
constexpr double kExplainTop = 105;

}  // namespace

void buildMyHAHeadCell(MyHAHeadCell* cell)
{
    const double width = AppStyle::Page::width();
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* content = cell->contentView();

    auto* picture = new kit::ImageView(QRectF(15, 16, kPicture, kPicture));
    picture->setCornerRadius(kPicture / 2);
    picture->setClipsToBounds(true);
    picture->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    // The same picture serves as placeholder while setModel loads the avatar.
    picture->setImage(kit::Image::named(QStringLiteral("my_head_img")));
    content->addSubview(picture);
    cell->headImgV = picture;

    // 15 + 64 + 12 puts the texts at 91; on a page 375 wide they are 375 - 91 - 15 = 269 wide.
    const double textX = 15 + kPicture + 12;
    cell->nameLabel = AppStyle::label(content, QRectF(textX, 22, width - textX - 15, 22),
                                      AppStyle::TextStyle{AppStyle::Font::title(), AppStyle::Colour::title});
    cell->sigLabel = AppStyle::label(content, QRectF(textX, 50, width - textX - 15, 20), ThreadsStyle::signature());
    auto* line = new kit::View(QRectF(15, 92, width - 30, AppStyle::Metric::hairline));
    line->setBackgroundColor(AppStyle::Colour::border);
    content->addSubview(line);
    // Height 0 until setModel knows the text.
    auto* explain = AppStyle::label(content, QRectF(15, kExplainTop, width - 30, 0),
                                    AppStyle::TextStyle{MyHuntAdviserModel::explainFont(), AppStyle::Colour::body});
    explain->setNumberOfLines(0);
    // The same 10 is passed to the measurer in headHeight; a different value here would cut the
    // text off or leave a gap under it.
    explain->setLineSpacing(10);
    explain->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    cell->explainLabel = explain;
}

void buildHADetailCell(HADetailCell* cell)
{
    const double width = AppStyle::Page::width();
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(AppStyle::Colour::white);
    cell->setAccessoryType(kit::TableViewCell::AccessoryType::DisclosureIndicator);
    // The 46 equals the table's height for these rows. The width leaves 35 points free on the
    // right, on the indicator's side.
    cell->titleLabel = AppStyle::label(cell->contentView(), QRectF(15, 0, width - 50, 46), ThreadsStyle::detailRow());
}
