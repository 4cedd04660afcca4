/*
 * Drives the group-purchase page from one model. The detail request and the sign-up both name the
 * row's id, and showDetail() copies the model's texts into the labels. A sign-up runs from
 * nowApply() through beginSignUp() and the request to signUpReply(), which hands the outcome to
 * signUpEnded() and, if accepted, draws the labels again from the raised count.
 */
#include "Deal/Offers/GroupDetailViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Shell/OfferTaken.h"
#include "AppShell/Shell/Screens.h"
#include "Deal/Offers/OfferShare.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientOfferEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;

GroupDetailViewController::GroupDetailViewController() = default;

void GroupDetailViewController::loadView()
{
    buildGroupDetailViewController(this);
}

void GroupDetailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("团购详情"), 120);
    kit::onTap(btn_now_apply, this, &GroupDetailViewController::nowApply);
    kit::onTap(btn_house, this, &GroupDetailViewController::gotoHouseDetail);
    // The share text, row and link are read when the button is tapped, not here, where the detail
    // has yet to be requested.
    addOfferShareButton(
        this, kit::guarded(this, [this] { shareOffer(view(), model_.shareText(), model_.row(), model_.shareLink()); }));
    requestDetail(QVHttpClientDlegate::Callback::getGrouppurchaseDetails,
                  [this](DetailClient& client) { client.postGrouppurchaseDetails(model_.offerId()); });
}

void GroupDetailViewController::showDetail()
{
    label_name->setText(model_.projectText());
    label_price->setText(model_.priceText());
    label_end_time->setText(model_.endTimeText());
    label_person_count->setText(model_.peopleText());
}

void GroupDetailViewController::nowApply()
{
    // Checked before beginSignUp(): a user sent off to sign in must not leave the model marked as
    // signing up, or the next tap would be dropped.
    if (!UserDefaults::readBool(UserDefaultKey::islogin)) {
        navigationController()->pushViewController(Screens::opener().signIn(Screens::SignInThen::BackToOpener, {}),
                                                   true);
        return;
    }
    // From here on the model refuses further sign-ups until signUpReply() calls signUpEnded().
    if (!model_.beginSignUp())
        return;
    auto client = QVHttpClientWith<QVHttpClientOfferEndpoints>::make();
    const auto delegate = QVReplyBlock::make(QVHttpClientDlegate::Callback::getToSignUp, this,
                                             [this](bool status, const Value& result) { signUpReply(status, result); });
    // Set before the post, so that the reply has a receiver when it comes.
    client->setDelegate(delegate);
    client->postToSignUp(model_.signUpParameters());
    AppStyle::Hud::progress(QStringLiteral("报名中..."));
}

void GroupDetailViewController::signUpReply(bool status, const Value& result)
{
    const bool accepted = static_cast<bool>(QVReplyCheck::take(status, result));
    // Comes before the early return, so a refused or failed sign-up also frees the button for
    // another try.
    model_.signUpEnded(accepted);
    if (!accepted)
        return;
    markSignedUp();
    OfferTaken::tell();
    // The server counts the buyer now; so does the page.
    showDetail();
}

void GroupDetailViewController::gotoHouseDetail()
{
    // Without a project id there is no page to open, so the tap does nothing.
    if (!model_.hasProject())
        return;
    auto page = Screens::opener().projectPage(model_.projectId(), model_.projectType(), model_.detail());
    navigationController()->pushViewController(page, true);
}
