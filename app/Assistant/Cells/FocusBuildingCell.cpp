/*
 * Shows the followed-projects card and lets a project be followed from its row. The card
 * deep-copies the message's projects and serves them to its inner table as that table's data
 * source and delegate. A row sends its own follow request and reports an accepted change up the
 * responder chain instead of editing the card's copy. Signed out, a tap goes through the sign-in
 * screen first, and the follow is sent when that screen calls back.
 */
#include "Assistant/Cells/FocusBuildingCell.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/QuvanExtention.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "Assistant/Keeper/BuyHouseKeeperVC.h"
#include "Assistant/Cells/AssistantMessageModel.h"
#include "Assistant/Cells/MessageCells.h"
#include "AppShell/Widgets/MessageHead.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientProjectEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/ui/Tap.h"

namespace {
// Walks up the responder chain, starting with `start` itself, to the first view controller; null
// when the chain ends without one.
kit::ViewController* nearestScreen(kit::Responder* start)
{
    for (kit::Responder* r = start; r; r = r->nextResponder())
        if (auto* screen = dynamic_cast<kit::ViewController*>(r))
            return screen;
    return nullptr;
}

// Tells a row that the sign-in it asked for is done, while the row lives.
class RowSignIn : public loginViewDelegate {
public:
    explicit RowSignIn(BARecomAttentionCell* row) : row_(row) {}
    void finishLoginAndBack() override
    {
        if (row_)
            row_->finishLoginAndBack();
    }

private:
    // Becomes null when the row is deleted, so a sign-in that outlasts its row calls nothing.
    QPointer<BARecomAttentionCell> row_;
};
}  // namespace

const QString BARecomAttentionCell::kReuseIdentifier = QStringLiteral("BARecomAttentionCell");
const QString FocusBuildingCell::kReuseIdentifier = QStringLiteral("FocusBuildingCell");

BARecomAttentionCell* BARecomAttentionCell::loadFromNib()
{
    auto* cell = new BARecomAttentionCell();
    buildProjectFollowRow(cell);
    kit::onTap(cell->focusBtn, cell, &BARecomAttentionCell::focusBtnTouched);
    return cell;
}

BARecomAttentionCell::BARecomAttentionCell() : ProjectFollowRow(kReuseIdentifier) {}

void BARecomAttentionCell::setModel(const kit::Value& project)
{
    // Has to come first: the flag is read from model_, and the title set below replaces the one
    // chosen here.
    showProject(project, AssistantCellRules::Zero::AsIs);
    // A project without a flag counts as not followed here.
    if (!AssistantCellRules::followFlag(model_))
        focusBtn->setTitle(kFollowTitle);
}

void BARecomAttentionCell::focusBtnTouched(kit::Button*)
{
    if (!UserDefaults::readBool(UserDefaultKey::islogin)) {
        // Stays set until a tap made while signed in clears it; answered() reads it when the reply
        // arrives, not when the request is sent.
        attentionIsFromLogin_ = true;
        kit::ViewController* screen = nearestScreen(this);
        // The cast also gives null when no screen was found, so both cases stop here.
        if (!dynamic_cast<BuyHouseKeeperVC*>(screen))
            return;
        // Kept in a member because the sign-in screen does not own it: a local pointer would
        // expire when this method returns.
        signIn_ = std::make_shared<RowSignIn>(this);
        LoginViewController::signInFirst(*screen, signIn_);
        return;
    }
    attentionIsFromLogin_ = false;
    toggleFollow();
}

void BARecomAttentionCell::finishLoginAndBack()
{
    // Checked again because the row may have left the screen during the sign-in.
    if (!dynamic_cast<BuyHouseKeeperVC*>(nearestScreen(this)))
        return;
    // Follows outright rather than toggling, so a project that is already followed does not get
    // unfollowed by signing in. Without a project id nothing is sent.
    const QString hid = AssistantCellRules::projectId(model_);
    if (!hid.isEmpty())
        sendFollow(hid, model_["htype"], true);
}

void BARecomAttentionCell::sendFollow(const QString& hid, const kit::Value& htype, bool follow)
{
    auto client = QVHttpClientWith<QVHttpClientProjectEndpoints>::make();
    // The callback has to match the request posted below. The lambda copies hid and follow, so the
    // reply is judged by what was asked even if the row shows another project by then.
    const auto delegate = QVReplyBlock::make(
        follow ? QVHttpClientDlegate::Callback::getFavoriteHouseWithStatus
               : QVHttpClientDlegate::Callback::getCancelCollectHouseTypeWithStatus,
        this, [this, hid, follow](bool status, const kit::Value& result) { answered(hid, follow, status, result); });
    client->setDelegate(delegate);
    if (follow)
        client->postFavoriteHouseWithHid(hid, htype.intValue(), 1);
    else
        client->posCancelCollectHouseTypeWithHid(hid, htype.intValue(), 1);
}

// Handles the reply in a fixed order: no answer, refusal, stale row, then success. A refusal is
// therefore shown even when the row has moved on. If a follow of A is accepted after the row was
// given B, neither the event nor the success message appears.
void BARecomAttentionCell::answered(const QString& hid, bool following, bool status, const kit::Value& result)
{
    const QVReplyCheck reply = QVReplyCheck::judge(status, result);
    if (reply.verdict() == QVReplyCheck::Verdict::NoAnswer) {
        // A follow that got no answer stays quiet; an unfollow says so.
        if (!following)
            QVReplyCheck::take(status, result, {.overlay = QVReplyOverlay::None});
        return;
    }
    if (!reply) {
        AppStyle::Hud::failure(reply.failureText());
        return;
    }
    // The event below carries model_, which by now could be another project's.
    if (!stillShows(hid))
        return;
    // An unfollow is always reported to the screen; a follow is reported only when it did not come
    // from a sign-in. The server's message is shown in both cases.
    if (!following || !attentionIsFromLogin_)
        routerEventWithName(QVRouterEvent::AttentionSuccessOrNot,
                            kit::Value::dictionary({{QVRouterEvent::kMODELKEY, model_}}));
    if (!reply.message().isEmpty())
        AppStyle::Hud::success(reply.message());
}

FocusBuildingCell* FocusBuildingCell::loadFromNib()
{
    auto* cell = new FocusBuildingCell();
    // Creates the buttons and the table that the lines below connect.
    buildFocusBuildingCell(cell);
    kit::onTap(cell->focusBtn, cell, &FocusBuildingCell::focusBtnTouched);
    kit::onTap(cell->bgBtn, cell, &FocusBuildingCell::bgBtnTouched);
    cell->cellTableView->setDataSource(cell);
    cell->cellTableView->setDelegate(cell);
    return cell;
}

FocusBuildingCell::FocusBuildingCell() : kit::TableViewCell(Style::Default, kReuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
}

double FocusBuildingCell::getCellHeightWithModel(const kit::Value& message)
{
    return AssistantMessageModel::focusBuildingHeight(message);
}

void FocusBuildingCell::setModel(const kit::Value& message)
{
    using namespace AssistantMessageModel;
    model_ = message;
    const bool hideTime = hidesTime(message);
    // Without the time the card moves up from 50 to 15. Its height is what remains of the row's
    // height after the top and the bottom inset, so this has to agree with focusBuildingHeight.
    const double top = hideTime ? 15 : 50;
    cardV->setFrame(
        QRectF(cardV->frame().x(), top, cardV->frame().width(), focusBuildingHeight(message) - top - kInset));
    timeLabel->setHidden(hideTime);
    dataSource_ = followedRows(message).mutableDeepCopy();
    // Tall enough for all rows, so three projects give three times kFollowRow and no project gives
    // a height of 0. The rows are replaced before the reload, which reads them.
    cellTableView->setFrame(
        QRectF(0, kFollowHead, cardV->frame().width(), kFollowRow * static_cast<double>(dataSource_.count())));
    cellTableView->reloadData();
    // The hidden label keeps its old text until a message that shows its time comes in.
    if (hideTime)
        return;
    // The raw value is shown when it cannot be turned into a local date.
    kit::Value shown = message["datetime"];
    const QString local = QuvanExtention::getLocalDateFormateUTCDate(CellText::textOf(shown));
    if (!local.isEmpty())
        shown = kit::Value(local);
    MessageHead::showTime(timeLabel, shown, frame().width());
}

void FocusBuildingCell::focusBtnTouched()
{
    routerEventWithName(QVRouterEvent::BottomFocusTouched,
                        kit::Value::dictionary({{QVRouterEvent::kMODELKEY, QString()}}));
}

void FocusBuildingCell::bgBtnTouched()
{
    routerEventWithName(QVRouterEvent::PushToBAlist, kit::Value::dictionary({{QVRouterEvent::kMODELKEY, QString()}}));
}

int FocusBuildingCell::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(dataSource_.count());
}

kit::TableViewCell* FocusBuildingCell::cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    auto* cell = MessageCells::dequeue<BARecomAttentionCell>(tableView);
    // The card's ground and border show around the rows.
    cell->setBackgroundColor(AppStyle::Colour::clear);
    cell->setModel(dataSource_.at(indexPath.row));
    return cell;
}

double FocusBuildingCell::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    // The same constant sizes the table in setModel; a different height here would cut rows off or
    // leave a gap.
    return AssistantMessageModel::kFollowRow;
}

void FocusBuildingCell::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    routerEventWithName(QVRouterEvent::PushToRecomBuild_BA,
                        kit::Value::dictionary({{QVRouterEvent::kMODELKEY, dataSource_.at(indexPath.row)}}));
}
