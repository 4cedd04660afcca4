#include "AppShell/Samples/MainViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Widgets/SelectionCell.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/Tap.h"

MainViewController::MainViewController() = default;

void MainViewController::loadView()
{
    buildMainViewController(this);
}

void MainViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("下拉列表"));
    isOpened_ = false;
    kit::onTap(openButton, this, &MainViewController::changeOpenStatus);
    tb->initTableViewDataSourceAndDelegate(
        [](kit::TableView&, int) { return kRows; },
        [](kit::TableView& table, const kit::IndexPath& indexPath) -> kit::TableViewCell* {
            auto* cell =
                dynamic_cast<SelectionCell*>(table.dequeueReusableCellWithIdentifier(SelectionCell::kReuseIdentifier));
            if (!cell) {
                cell = SelectionCell::loadFromNib();
                cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::Gray);
            }
            cell->lb()->setText(QStringLiteral("Select %1").arg(indexPath.row));
            return cell;
        },
        [this](kit::TableView& table, const kit::IndexPath& indexPath) {
            if (auto* cell = dynamic_cast<SelectionCell*>(table.cellForRowAtIndexPath(indexPath)))
                inputTextField->setText(cell->lb()->text());
            openButton->sendActionsForControlEvents(kit::Control::TouchUpInside);
        });
}

void MainViewController::changeOpenStatus(kit::Button*)
{
    const bool opening = !isOpened_;
    kit::animate(
        0.3,
        [&] {
            openButton->setImage(
                kit::Image::named(opening ? QStringLiteral("dropup.png") : QStringLiteral("dropdown.png")));
            QRectF frame = tb->frame();
            frame.setHeight(opening ? kOpenHeight : kClosedHeight);
            tb->setFrame(frame);
        },
        kit::guarded(this, [this, opening](bool) { isOpened_ = opening; }));
}
