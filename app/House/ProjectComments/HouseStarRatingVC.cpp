#include "House/ProjectComments/HouseStarRatingVC.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Style/Hud.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientProjectEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Alert.h"
#include "kit/ui/NavigationController.h"

const QString HouseStarRatingVC::kNavigationTitle = QStringLiteral("我要打分");
const QString HouseStarRatingVC::kNoScoreTitle = QStringLiteral("请先打分！");
const QString HouseStarRatingVC::kSendingText = QStringLiteral("提交中...");
const QString HouseStarRatingVC::kFailureText = QStringLiteral("打分失败");
const QString HouseStarRatingVC::kSuccessText = QStringLiteral("打分成功！");

HouseStarRatingVC::HouseStarRatingVC() = default;

HouseStarRatingVC::~HouseStarRatingVC()
{
    for (const auto& control : starRatings) {
        if (control)
            control->onRatingChanged = nullptr;
    }
}

void HouseStarRatingVC::loadView()
{
    buildHouseStarRatingVC(this);
}

void HouseStarRatingVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    model_.reset();
    initCustomNavgationBar();

    for (const auto& control : starRatings) {
        if (!control)
            continue;
        control->onRatingChanged =
            kit::guarded(this, [this](kit::StarRating& sender, double rating) { newRating(sender, rating); });
    }
    if (commitButton) {
        kit::onTap(commitButton, this, &HouseStarRatingVC::commitSore);
    }
}

void HouseStarRatingVC::initCustomNavgationBar()
{
    AppStyle::dressPushedScreen(this, kNavigationTitle);
}

void HouseStarRatingVC::leftBarBtnAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void HouseStarRatingVC::newRating(kit::StarRating& control, double rating)
{
    model_.setRating(control.tag(), rating);
}

void HouseStarRatingVC::commitSore(kit::Button*)
{
    // One submission at a time, so the opener's block cannot run twice.
    if (submitting_)
        return;
    if (!model_.hasScore()) {
        auto* alert = new kit::Alert(kNoScoreTitle, QString(), nullptr, QStringLiteral("确定"));
        alert->show();
        return;
    }
    commitHttp();
}

void HouseStarRatingVC::commitHttp()
{
    // The block holds the screen: the opener's block must run once the server accepted, even when
    // the user left meanwhile, and the busy overlay must go.
    auto client = QVHttpClientWith<QVHttpClientProjectEndpoints>::make();
    const auto delegate = QVReplyBlock::make(QVHttpClientDlegate::Callback::getStarRatingWithStatus,
                                             [screen = kit::sharedFrom(this)](bool status, const kit::Value& result) {
                                                 screen->getStarRatingWithStatus(status, result);
                                             });
    client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
    submitting_ = true;
    AppStyle::Hud::progress(kSendingText);
    client->postStarRatingWithHid(hid_, htype_, model_.total(), model_.housetype(), model_.mating(), model_.traffic(),
                                  model_.environment());
}

void HouseStarRatingVC::getStarRatingWithStatus(bool status, const kit::Value& result)
{
    submitting_ = false;
    // The session code of an answer is stored on the reply path, whatever its result.
    if (!QVReplyCheck::take(status, result, {.failureText = kFailureText}))
        return;
    AppStyle::Hud::success(kSuccessText);
    if (commitStarRatingSuccess_) {
        // Taken out first: the block runs once even if it leads back here.
        const auto block = std::move(commitStarRatingSuccess_);
        commitStarRatingSuccess_ = nullptr;
        block();
    }
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
