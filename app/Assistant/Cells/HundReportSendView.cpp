/*
 * Shows a sent report as a table of three fixed rows followed by one row for each recommended
 * project. The two setters replace the stored projects or message and reload the table, which asks
 * this same object for rows and heights. Row numbers and project indexes differ by
 * kFirstProjectRow throughout. Taps are not handled here but sent on as router events that carry
 * the message.
 */
#include "Assistant/Cells/HundReportSendView.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"
#include "Assistant/Cells/HuntDelegationModel.h"
#include "AppShell/Widgets/MessageHead.h"
#include "User/MyLists/RecomHouseCell.h"
#include "kit/foundation/Log.h"
#include "kit/ui/ImageView.h"
#include "Assistant/Cells/CellsStyle.h"

namespace {
const QString kFirstTitleCell = QStringLiteral("FirstTitleCell");
const QString kSecondImgCell = QStringLiteral("SecondImgCell");
const QString kThirdRecomTitleCell = QStringLiteral("ThirdRecomTitleCell");
// Lets a reused cell find the image view that was added when the cell was first made.
constexpr int kReportPictureTag = 10;

kit::View* selectedGround(const QRectF& bounds)
{
    auto* ground = new kit::View(bounds);
    ground->setBackgroundColor(AppStyle::Colour::selectedRow);
    return ground;
}
}  // namespace

HundReportSendView::HundReportSendView(const QRectF& frame) : kit::View(frame)
{
    setBackgroundColor(AppStyle::Colour::clear);
    auto* table = new kit::TableView(bounds(), kit::TableView::Style::Plain);
    // The table cannot scroll, so the view has to be as tall as its rows together;
    // heightForRecommendNum gives that height.
    table->setScrollEnabled(false);
    table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    table->setBackgroundColor(AppStyle::Colour::clear);
    table->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(table);
    myTableView = table;
    table->setDataSource(this);
    table->setDelegate(this);
}

void HundReportSendView::setFindHouseCollection(const kit::Value& projects)
{
    // Anything but an array is kept as an empty array, so the counting and indexing below can rely
    // on having one.
    findHouseCollection_ = projects.isArray() ? projects : kit::Value::array();
    myTableView->reloadData();
}

// The message and the projects may be set in either order: each setter reloads, so the table ends
// up showing both.
void HundReportSendView::setModel(const kit::Value& message)
{
    model_ = message;
    myTableView->reloadData();
}

double HundReportSendView::heightForRecommendNum(int count)
{
    return HuntDelegationModel::heightForRecommendNum(count);
}

// Answers the height for three projects, 98 * 3 + 220 = 514, whatever the collection holds.
// HuntReportSendCell does not depend on it and sizes the view from the real count.
QSizeF HundReportSendView::sizeThatFits(const QSizeF& size) const
{
    return {size.width(), heightForRecommendNum(3)};
}

int HundReportSendView::projectCount() const
{
    return static_cast<int>(findHouseCollection_.count());
}

// Two projects make five rows. Without projects there are still three, the heading row among them
// with no height.
int HundReportSendView::numberOfRowsInSection(kit::TableView&, int)
{
    return projectCount() + kFirstProjectRow;
}

kit::TableViewCell* HundReportSendView::cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath)
{
    const double width = frame().width();
    const double screenWidth = AppStyle::Page::width();
    switch (indexPath.row) {
    case 0: {
        auto* cell = tableView.dequeueReusableCellWithIdentifier(kFirstTitleCell);
        // Whatever is the same for each message is set once, when the cell is made; a reused title
        // cell needs no further work.
        if (!cell) {
            cell = new kit::TableViewCell(kit::TableViewCell::Style::Default, kFirstTitleCell);
            cell->setBackgroundColor(AppStyle::Colour::clear);
            cell->setFrame(QRectF(0, 0, width, 50));
            AppStyle::label(cell->contentView(), QRectF(10, 0, width, 50), CellsStyle::reportTitle(),
                            QStringLiteral("找房报告详情"));
            cell->setAccessoryType(kit::TableViewCell::AccessoryType::DisclosureIndicator);
            cell->setSelectedBackgroundView(selectedGround(cell->bounds()));
        }
        return cell;
    }
    case 1: {
        auto* cell = tableView.dequeueReusableCellWithIdentifier(kSecondImgCell);
        if (!cell) {
            cell = new kit::TableViewCell(kit::TableViewCell::Style::Default, kSecondImgCell);
            cell->setBackgroundColor(AppStyle::Colour::clear);
            cell->setFrame(QRectF(0, 0, width, 140));
            cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
            // The cell that shows this view makes it 20 narrower than the screen, so a picture 40
            // narrower, starting at 10, has a margin of 10 on both sides.
            auto* picture = new kit::ImageView(QRectF(10, 0, screenWidth - 40, 140));
            picture->setContentMode(kit::View::ContentMode::ScaleAspectFill);
            // Aspect fill scales the picture until it covers the frame, so the part that overflows
            // must be cut off.
            picture->setClipsToBounds(true);
            picture->setTag(kReportPictureTag);
            cell->contentView()->addSubview(picture);
        }
        // This runs for new and reused cells alike, because a reused one still holds the picture
        // it was given before.
        auto* picture = qobject_cast<kit::ImageView*>(cell->contentView()->viewWithTag(kReportPictureTag));
        MessageHead::showPicture(picture,
                                 CellText::isEmpty(model_["pic"]) ? QString() : CellText::textOf(model_["pic"]),
                                 QStringLiteral("buy_house_delegation_banner"));
        return cell;
    }
    case 2: {
        auto* cell = tableView.dequeueReusableCellWithIdentifier(kThirdRecomTitleCell);
        if (!cell) {
            cell = new kit::TableViewCell(kit::TableViewCell::Style::Default, kThirdRecomTitleCell);
            cell->setBackgroundColor(AppStyle::Colour::clear);
            cell->setFrame(QRectF(0, 0, width, 30));
            cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
            // Without projects this row is 0 high while its label stays 30 high; clipping keeps
            // the label from showing outside the row.
            cell->setClipsToBounds(true);
            AppStyle::label(cell->contentView(), QRectF(10, 0, width, 30), CellsStyle::recommendHeading(),
                            QStringLiteral("最适合您的楼盘推荐"));
        }
        return cell;
    }
    default: {
        // The cast is unchecked, so only RecomHouseCell objects may be registered or created under
        // this identifier.
        auto* cell =
            static_cast<RecomHouseCell*>(tableView.dequeueReusableCellWithIdentifier(RecomHouseCell::kReuseIdentifier));
        if (!cell) {
            cell = RecomHouseCell::loadFromNib();
            // The card's ground and border show around the rows.
            cell->setBackgroundColor(AppStyle::Colour::clear);
            cell->setSelectedBackgroundView(selectedGround(cell->bounds()));
        }
        kit::log(QStringLiteral("report = %1").arg(model_.description()));
        // The id belongs to the message and is the same for all project rows, while the model is
        // the row's own project: row 3 shows project 0.
        cell->setAttentionid(CellText::changeString(model_["attentionid"]));
        cell->setModel(findHouseCollection_.at(indexPath.row - kFirstProjectRow));
        return cell;
    }
    }
}

// These heights must add up to what heightForRecommendNum promises: 50 + 140 + 30 = 220 above the
// projects, or 190 when there are none and the heading collapses. Change them together.
double HundReportSendView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    switch (indexPath.row) {
    case 0: return 50;
    case 1: return 140;
    case 2: return projectCount() > 0 ? 30 : 0;
    default: return RecomHouseCell::kRowHeight;
    }
}

void HundReportSendView::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Row 2, the heading, matches neither branch, so tapping it sends nothing. The picture row
    // shows no selection but still opens the report.
    if (indexPath.row == 0 || indexPath.row == 1) {
        routerEventWithName(QVRouterEvent::PushToReportDetail,
                            kit::Value::dictionary({{QVRouterEvent::kMODELKEY, model_}}));
    } else if (indexPath.row >= kFirstProjectRow) {
        // The row sent is the table's, not the project's index: the first project goes out as row
        // 3, and a receiver has to subtract kFirstProjectRow.
        routerEventWithName(
            QVRouterEvent::PushToRecomBuild,
            kit::Value::dictionary({{QVRouterEvent::kMODELKEY, model_},
                                    {QVRouterEvent::kINDEX,
                                     kit::Value::dictionary({{QStringLiteral("section"), indexPath.section},
                                                             {QStringLiteral("row"), indexPath.row}})}}));
    }
}
