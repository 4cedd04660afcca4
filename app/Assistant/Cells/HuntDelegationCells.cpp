/*
 * Fills the three delegation cells from a message and passes their taps on as router events.
 * loadFromNib builds the layout and connects the taps, and it has to come before setModel, which
 * writes to the views the layout made. Each setModel begins with beginModel, which stores the
 * message the later helpers read, and then places the parts from the top down, each starting where
 * the last one ended. The row height is computed separately in HuntDelegationModel, so a change of
 * spacing here needs the matching change there.
 */
#include "Assistant/Cells/HuntDelegationCells.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Shell/QVNotifications.h"
#include "Assistant/Cells/HuntDelegationModel.h"
#include "AppShell/Widgets/MessageHead.h"
#include "kit/ui/Tap.h"
#include "AppShell/Style/PageWidth.h"

namespace {
double delegationScreenWidth()
{
    return AppStyle::Page::width();
}

// Being a template, it hands back the concrete cell type, so each loadFromNib can return its own
// class without a cast.
template <class Cell>
Cell* loaded(Cell* cell)
{
    buildHuntDelegationCell(cell);
    kit::onTap(cell->topBtn, static_cast<HuntDelegationCell*>(cell), &HuntDelegationCell::topBtnTouched);
    MessageHead::onPictureTap(cell->headImgV, cell, [cell] { cell->headBtnTouched(); });
    return cell;
}
}  // namespace

const QString HuntDelegSuccessCell::kReuseIdentifier = QStringLiteral("HuntDelegSuccessCell");
const QString HuntReportCell::kReuseIdentifier = QStringLiteral("HuntReportCell");
const QString HuntReportSendCell::kReuseIdentifier = QStringLiteral("HuntReportSendCell");

HuntDelegationCell::HuntDelegationCell(int type, const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier), type_(type)
{
    setSelectionStyle(SelectionStyle::None);
}

double HuntDelegationCell::heightAs(int type, const kit::Value& message)
{
    // The type is written into a copy so that the caller's message stays unchanged. A value that
    // is no dictionary is measured as an empty message.
    kit::Value typed = message.isDictionary() ? message.copy() : kit::Value::dictionary();
    typed.set(QStringLiteral("type"), type);
    return HuntDelegationModel::heightForModel(typed, delegationScreenWidth());
}

void HuntDelegationCell::topBtnTouched(kit::Button* sender)
{
    if (type_ == HuntReportCell::kType && sender)
        sender->setHighlighted(true);
    routerEventWithName(QVRouterEvent::PushToHuntDelegate, kit::Value());
}

void HuntDelegationCell::headBtnTouched()
{
    routerEventWithName(QVRouterEvent::PushToMyHuntAdviser, kit::Value());
}

void HuntDelegationCell::beginModel(const kit::Value& message)
{
    // The hidden flag is applied only here, so a change made with setHiddenTopBtn shows at the
    // next setModel.
    topBtn->setHidden(hiddenTopBtn_);
    modelDic_ = message;
    MessageHead::showTime(timeLabel, message["datetime"], frame().width());
}

void HuntDelegationCell::showAdviser()
{
    nameLabel->setText(CustomTool::getAdviserName(modelDic_["name"]));
    MessageHead::showAvatar(headImgV, modelDic_["avatar"]);
}

// Needs the adviser layout of types 2 and 3, since type 1 has no bubble or separator. On a screen
// 375 wide, a bubble 60 high covers 55 to 115, the line lies at 125, and 126 is returned as the
// top of the next part.
double HuntDelegationCell::showGreeting()
{
    const QString name = CustomTool::getAdviserName(modelDic_["name"]);
    const double width = delegationScreenWidth() - 40;
    bubbleV->setContentStr(HuntDelegationModel::greeting(type_, kit::Value(name)));
    const QRectF bubble(10, 55, width, HuntDelegationModel::greetingHeight(type_, modelDic_, delegationScreenWidth()));
    bubbleV->setFrame(bubble);
    separatorLineV->setFrame(QRectF(0, bubble.bottom() + 10, bubble.width() + 20, 1));
    return separatorLineV->frame().bottom();
}

void HuntDelegationCell::rebuildTagsAndNeeds(double top)
{
    // A cell gets a new message each time it is reused, so the old grid must go before another is
    // added. The delete also clears the QPointer, and on the first call it is null and the delete
    // does nothing.
    delete gridView.data();
    auto* grid = new HDGridView(QRectF(0, 0, delegationScreenWidth() - 20, 10), HuntDelegationModel::tags(modelDic_));
    // Only the position is set here; the size is the one the grid has after construction.
    grid->setFrame(QRectF(QPointF(0, top), grid->frame().size()));
    bgView->addSubview(grid);
    gridView = grid;

    delete needsBox.data();
    // The box can be null, and needsBox then stays null because of the delete above.
    if (ProgressCell* box = ProgressCell::initWithTitleHiddenArrow(modelDic_["otherneeds"])) {
        box->setFrame(QRectF(QPointF(10, grid->frame().bottom()), box->frame().size()));
        bgView->addSubview(box);
        needsBox = box;
    }
}

HuntDelegSuccessCell* HuntDelegSuccessCell::loadFromNib()
{
    return loaded(new HuntDelegSuccessCell());
}

HuntDelegSuccessCell::HuntDelegSuccessCell(const QString& reuseIdentifier) : HuntDelegationCell(kType, reuseIdentifier)
{
}

double HuntDelegSuccessCell::heightForModel(const kit::Value& message)
{
    return heightAs(kType, message);
}

void HuntDelegSuccessCell::setModel(const kit::Value& message)
{
    beginModel(message);
    // The tags start under the fixed header of this layout: a 50-point title, a 1-point line and a
    // 29-point caption.
    rebuildTagsAndNeeds(80);
}

HuntReportCell* HuntReportCell::loadFromNib()
{
    return loaded(new HuntReportCell());
}

HuntReportCell::HuntReportCell(const QString& reuseIdentifier) : HuntDelegationCell(kType, reuseIdentifier) {}

double HuntReportCell::heightForModel(const kit::Value& message)
{
    return heightAs(kType, message);
}

QString HuntReportCell::getExplainModelStrWithName(const kit::Value& name)
{
    return HuntDelegationModel::greeting(kType, name);
}

void HuntReportCell::setModel(const kit::Value& message)
{
    beginModel(message);
    showAdviser();
    rebuildTagsAndNeeds(showGreeting());
}

HuntReportSendCell* HuntReportSendCell::loadFromNib()
{
    return loaded(new HuntReportSendCell());
}

HuntReportSendCell::HuntReportSendCell(const QString& reuseIdentifier) : HuntDelegationCell(kType, reuseIdentifier) {}

double HuntReportSendCell::heightForModel(const kit::Value& message)
{
    return heightAs(kType, message);
}

QString HuntReportSendCell::getExplainModelStrWithName(const kit::Value& name)
{
    return HuntDelegationModel::greeting(kType, name);
}

void HuntReportSendCell::setModel(const kit::Value& message)
{
    beginModel(message);
    showAdviser();
    const double top = showGreeting();
    // The first message removes the report view that the layout made, and later ones remove the
    // view of the message before.
    delete reportView.data();
    const int count = HuntDelegationModel::recommendCount(message);
    // The bubble is 40 narrower than the screen, so adding 20 gives the card's width. Two projects
    // make the view 98 * 2 + 220 = 416 high.
    auto* report = new HundReportSendView(
        QRectF(0, top, bubbleV->frame().width() + 20, HuntDelegationModel::heightForRecommendNum(count)));
    report->setFindHouseCollection(message["findhousecollection"]);
    report->setModel(message);
    bgView->addSubview(report);
    reportView = report;
}
