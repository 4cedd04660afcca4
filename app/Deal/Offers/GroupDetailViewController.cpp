#include "Deal/Offers/GroupDetailViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Shell/Screens.h"
#include "Deal/Offers/OfferShare.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientOfferEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Money.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;

GroupDetailViewController::GroupDetailViewController() : OfferDetailScreen(QStringLiteral("imgurl")) {}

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
    addOfferShareButton(this, kit::guarded(this, [this] {
                            shareOffer(view(), groupShareText(datadetails_[QStringLiteral("endtime")]), detailsData_,
                                       datadetails_[QStringLiteral("shareurl")]);
                        }));
    requestDetail(QVHttpClientDlegate::Callback::getGrouppurchaseDetails, [this](DetailClient& client) {
        client.postGrouppurchaseDetails(detailsData_[QStringLiteral("id")]);
    });
}

void GroupDetailViewController::showDetail(const Value& data)
{
    label_name->setText(CellText::changeString(data[QStringLiteral("hname")]));
    // A project without a known price shows what the server says instead ("待定").
    const Value price = data[QStringLiteral("averageprice")];
    const auto perMetre = kit::Money::fromValue(price);
    label_price->setText(perMetre ? QStringLiteral("%1元/㎡").arg(perMetre->fixed(2)) : CellText::changeString(price));
    label_end_time->setText(CellText::changeString(data[QStringLiteral("endtime")]).replace(u'T', u' '));
    label_person_count->setText(QString::number(data[QStringLiteral("joinnum")].intValue()));
}

void GroupDetailViewController::nowApply()
{
    if (!UserDefaults::readBool(UserDefaultKey::islogin)) {
        navigationController()->pushViewController(Screens::opener().signIn(0, {}), true);
        return;
    }
    // One sign-up at a time: a second tap while the first is on its way sends nothing.
    if (signingUp_)
        return;
    signingUp_ = true;
    auto client = QVHttpClientWith<QVHttpClientOfferEndpoints>::make();
    const auto delegate = QVReplyBlock::make(QVHttpClientDlegate::Callback::getToSignUp, this,
                                             [this](bool status, const Value& result) { signUpReply(status, result); });
    client->setDelegate(delegate);
    client->postToSignUp(Value::dictionary({{QStringLiteral("id"), detailsData_[QStringLiteral("id")]}}));
    AppStyle::Hud::progress(QStringLiteral("报名中..."));
}

void GroupDetailViewController::signUpReply(bool status, const Value& result)
{
    signingUp_ = false;
    if (!QVReplyCheck::take(status, result))
        return;
    markSignedUp();
    // The server counts the buyer now; so does the page.
    if (datadetails_.isDictionary()) {
        datadetails_.set(QStringLiteral("joinnum"), datadetails_[QStringLiteral("joinnum")].integerValue() + 1);
        showDetail(datadetails_);
    }
}

void GroupDetailViewController::gotoHouseDetail()
{
    if (CellText::isEmpty(datadetails_[QStringLiteral("hid")]))
        return;
    auto page = Screens::opener().projectPage(CellText::changeString(datadetails_[QStringLiteral("hid")]),
                                              datadetails_[QStringLiteral("htype")].intValue(), datadetails_);
    navigationController()->pushViewController(page, true);
}
