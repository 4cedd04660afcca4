/*
 * Shows a project with a follow button and sends a tap to the server as one of three requests:
 * follow, end the follow, or end the project favourite. A tap goes from focusBtnTouched through
 * toggleFollow to sendFollow; the reply comes back to answered, which changes the row only on
 * success and then tells the screen. isFromFavorList_ and attentionid_ are read at tap time, so
 * they must be set before a tap.
 */
#include "User/MyLists/RecomHouseCell.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/AssistantCellRules.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientHousekeeperEndpoints.h"
#include "Network/QVHttpClientProjectEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Tap.h"
#include "kit/ui/ViewController.h"

const QString RecomHouseCell::kReuseIdentifier = QStringLiteral("RecomHouseCell");

RecomHouseCell* RecomHouseCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new RecomHouseCell(reuseIdentifier);
    buildProjectFollowRow(cell);
    kit::onTap(cell->focusBtn, cell, &RecomHouseCell::focusBtnTouched);
    return cell;
}

RecomHouseCell::RecomHouseCell(const QString& reuseIdentifier) : ProjectFollowRow(reuseIdentifier) {}

void RecomHouseCell::setModel(const kit::Value& model)
{
    showProject(model, AssistantCellRules::Zero::Pending);
    kit::log(QStringLiteral("attentionid = %1").arg(attentionid_));
}

void RecomHouseCell::focusBtnTouched(kit::Button*)
{
    kit::log(QStringLiteral("attentionid = %1").arg(attentionid_));
    toggleFollow();
}

void RecomHouseCell::sendFollow(const QString& hid, const kit::Value& htype, bool follow)
{
    if (follow) {
        auto client = QVHttpClientWith<QVHttpClientHousekeeperEndpoints>::make();
        // The callback keeps its own copy of hid, so that answered can compare the project asked
        // about with the one the row shows when the reply arrives.
        const auto delegate = QVReplyBlock::make(
            QVHttpClientDlegate::Callback::getAttentionBuildHouseResult, this,
            [this, hid](bool status, const kit::Value& result) { answered(hid, true, status, result); });
        client->setDelegate(delegate);
        client->postAttentionBuildHouseByHid(hid, CellText::textOf(htype), attentionid_);
        return;
    }
    if (isFromFavorList_) {
        // In the followed list the follow is the project favourite: ending it ends the favourite.
        auto client = QVHttpClientWith<QVHttpClientProjectEndpoints>::make();
        const auto delegate = QVReplyBlock::make(
            QVHttpClientDlegate::Callback::getCancelCollectHouseTypeWithStatus, this,
            [this, hid](bool status, const kit::Value& result) { answered(hid, false, status, result); });
        client->setDelegate(delegate);
        // Unlike the two housekeeper requests, this one carries no attentionid_.
        client->posCancelCollectHouseTypeWithHid(hid, htype.intValue(), 1);
        return;
    }
    auto client = QVHttpClientWith<QVHttpClientHousekeeperEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getCancelAttentionBuildHouseResult, this,
        [this, hid](bool status, const kit::Value& result) { answered(hid, false, status, result); });
    client->setDelegate(delegate);
    client->postCancelAttentionBuildHouseByHid(hid, CellText::textOf(htype), attentionid_);
}

void RecomHouseCell::answered(const QString& hid, bool following, bool status, const kit::Value& result)
{
    // A refusal shows the server's message, no answer "请求超时"; the row stays as it was.
    if (!QVReplyCheck::take(status, result, {.overlay = QVReplyOverlay::None}))
        return;
    if (!stillShows(hid))
        return;
    focusBtn->setTitle(following ? kUnfollowTitle : kFollowTitle);
    // The flag is written under the key followKey picks for this project, so that the next tap
    // reads the new state and asks for the opposite.
    model_.set(AssistantCellRules::followKey(model_), following ? 1 : 0);
    // Climbs the responder chain from the cell and stops at the nearest view controller. If that
    // one isn't a RecomHouseHost, or none is found, the second cast gives null and nobody is told.
    kit::ViewController* screen = nullptr;
    for (kit::Responder* r = this; r && !screen; r = r->nextResponder())
        screen = dynamic_cast<kit::ViewController*>(r);
    if (auto* host = dynamic_cast<RecomHouseHost*>(screen))
        host->recomHouseFollowChanged(model_.copy(), following);
}
