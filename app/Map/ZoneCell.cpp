/*
 * Builds a three-column grid of buttons from `dataArr`, with thin images as dividers between them.
 * The owner sets `dataArr` first and then calls initZoneCell, which reads the list only at that
 * moment, so a changed list needs another call. The height comes from the item count alone, so it
 * can be asked for before a cell exists.
 */
#include "Map/ZoneCell.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"
#include "Map/RadarFindHousesViewControllerModel.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"

ZoneCell::ZoneCell() : kit::TableViewCell(Style::Default, QStringLiteral("ZoneCell"))
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(AppStyle::Colour::page);
}

double ZoneCell::getHeightCell(const kit::Value& list)
{
    return RadarFindHousesViewControllerModel::gridHeight(list.count());
}

void ZoneCell::initZoneCell(int kind)
{
    // `grid_` holds the buttons as well as the dividers, so this loop reaches each view once and
    // `buttons_` only needs clearing. deleteLater leaves the deletion to the event loop.
    for (kit::View* view : grid_)
        view->deleteLater();
    grid_.clear();
    buttons_.clear();
    horizontalDividers_ = 0;
    const double width = AppStyle::Page::width();
    const double rowHeight = RadarFindHousesViewControllerModel::kGridRowHeight;
    const int count = dataArr.count();
    for (int i = 0; i < count; ++i) {
        const int column = i % 3;
        const int row = i / 3;
        const QRectF frame(column * width / 3, row * rowHeight, width / 3, rowHeight);
        auto* button = new kit::Button(frame);
        AppStyle::buttonTitle(button, AppStyle::Font::button(), AppStyle::Colour::muted);
        button->setTitle(kind == kDistricts ? dataArr.at(i)[QStringLiteral("aname")].toString()
                                            : dataArr.at(i).toString());
        button->setTag(i);
        contentView()->addSubview(button);
        buttons_.push_back(button);
        grid_.push_back(button);
        if (column < 2) {
            auto* line = new kit::ImageView(QRectF(frame.right(), frame.top(), 1, rowHeight));
            line->setImage(kit::Image::named(QStringLiteral("line_shu")));
            contentView()->addSubview(line);
            grid_.push_back(line);
        }
        // Asked at the start of a row: four or more items left means another row follows. With 7
        // items, i = 0 (7 left) and i = 3 (4 left) get a line and i = 6 (1 left) gets none.
        if (column == 0 && count - i >= 4) {
            auto* line = new kit::ImageView(QRectF(10, frame.bottom(), width - 20, 1));
            line->setImage(kit::Image::named(QStringLiteral("line_heng")));
            contentView()->addSubview(line);
            grid_.push_back(line);
            ++horizontalDividers_;
        }
    }
}
