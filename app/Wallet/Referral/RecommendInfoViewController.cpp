/*
 * Loads one referred customer's detail and shows it. The request goes out as the view loads; a
 * good reply is kept in detail_, from which initview fills the labels and steps, and from which
 * the two buttons later take the phone number and the project id. The customer id and the house
 * type come from the page's opener.
 */
#include "Wallet/Referral/RecommendInfoViewController.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientReferralEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Wallet/Referral/ReferralModel.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/Alert.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

#include <QUrl>

using kit::Value;

const QString RecommendInfoViewController::kTitle = QStringLiteral("详情");

RecommendInfoViewController::RecommendInfoViewController() = default;

void RecommendInfoViewController::loadView()
{
    buildRecommendInfoViewController(this);
}

// The customer id has to be set before the view loads, since the request is sent from here and not
// repeated later.
void RecommendInfoViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    auto client = QVHttpClientWith<QVHttpClientReferralEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getMyrecommendedD, this,
                           [this](bool status, const Value& result) { getMyrecommendedD(status, result); });
    // The reply handler is in place before the request is posted, so the answer has somewhere to
    // go.
    client->setDelegate(delegate);
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
    client->postpMyrecommendedD(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::username),
                                UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::password), QString(),
                                UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::usercod), cid_);
    kit::onTap(callBtn, this, &RecommendInfoViewController::callConsultantBtnPressed);
    AppStyle::dressPushedScreen(this, kTitle, 120);
    kit::onTap(projectBtn, this, &RecommendInfoViewController::rightButtonPressed);
    // Without a detail there is no project id, so the button starts disabled; initview decides
    // again when the reply is in.
    projectBtn->setEnabled(false);
    navigationItem().setRightBarButtonItem(kit::BarButtonItem::withCustomView(projectBtn));
}

// The marketing menu hides the navigation bar, and this page needs it for the title and the
// project button, so the bar is brought back on each appearance.
void RecommendInfoViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void RecommendInfoViewController::getMyrecommendedD(bool status, const Value& result)
{
    // A failure leaves the page blank.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.data = QVReplyShape::dictionary()});
    if (!reply)
        return;
    detail_ = reply.data();
    initview();
}

// Expects detail_ to be set. It writes over the labels but does not clear the dates or line
// colours of an earlier run.
void RecommendInfoViewController::initview()
{
    nameLabel->setText(CellText::changeString(detail_[QStringLiteral("cname")]));
    phoneLabel->setText(CellText::changeString(detail_[QStringLiteral("ctel")]));
    housenameLabel->setText(CellText::changeString(detail_[QStringLiteral("housename")]));
    roomLabel->setText(ReferralModel::houseTypeAt(detail_[QStringLiteral("room")]));
    areaLabel->setText(ReferralModel::areaAt(detail_[QStringLiteral("roareaom")]));
    adutelLabel->setText(CellText::changeString(detail_[QStringLiteral("adutel")]));
    const std::vector<ReferralModel::Step> steps = ReferralModel::progress(detail_[QStringLiteral("states")]);
    for (size_t i = 0; i < steps.size(); ++i) {
        stateBtns[i]->setSelected(steps[i].reached);
        if (!steps[i].reached)
            continue;
        // There is one line fewer than marks: the last step, index 4, has none after it.
        if (i < stateLines.size())
            stateLines[i]->setBackgroundColor(AppStyle::Colour::red);
        stateTimes[i]->setText(steps[i].date);
    }
    // The project page needs the project's id.
    projectBtn->setEnabled(!CellText::isEmpty(detail_[QStringLiteral("hid")]));
}

void RecommendInfoViewController::callConsultantBtnPressed(kit::Button*)
{
    // The number is taken from the detail, not from the label, so what the label shows does not
    // decide what is dialled.
    const QString phone = CellText::changeString(detail_[QStringLiteral("adutel")]);
    if (!phone.isEmpty()) {
        toCallPhone(phone);
        return;
    }
    auto* alert = new kit::Alert(QString(), QStringLiteral("暂无"), nullptr, QStringLiteral("确定"));
    alert->show();
}

void RecommendInfoViewController::toCallPhone(const QString& phone)
{
    // The telprompt scheme makes the system ask the user before it dials; a number 123 is opened
    // as telprompt:123.
    kit::UrlOpener::open(QUrl(QStringLiteral("telprompt:%1").arg(phone)));
}

void RecommendInfoViewController::rightButtonPressed(kit::Button*)
{
    const Value hid = detail_[QStringLiteral("hid")];
    // The same test that enables the button is made again, so a direct call without a project id
    // opens nothing.
    if (CellText::isEmpty(hid))
        return;
    auto page = std::make_shared<HouseDetailViewController>();
    page->setHid(CellText::textOf(hid));
    // The house type is the one the opener gave, while the id and the dictionary come from the
    // reply.
    page->setHtype(htype_.intValue());
    page->setBuildingDic(detail_);
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(page, true);
}
