/*
 * Turns an offer's row and its detail into the texts, states and choices the page shows. Nothing
 * is cached: each answer is worked out from the stored row, detail and type when asked for, so a
 * newly set detail takes effect at the next call. The request id, the group heading and the
 * sign-up parameters come from the row and are ready before a detail arrives; the other offer
 * texts read the detail, which starts as an empty dictionary. The countdown and state answers take
 * the current time from the caller.
 */
#include "Deal/Offers/PreferentialInfoViewControllerModel.h"

#include "AppShell/Helpers/CellText.h"
#include "Deal/Offers/OfferCountdown.h"
#include "Deal/Offers/OfferShare.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Money.h"

using kit::Value;

namespace {

// Takes an amount in yuan and gives it in units of ten thousand, so 1250000 yuan counts as 125. An
// amount that cannot be read as money gives "--", and the old price then reads "原价:--".
QString wanText(const Value& yuan)
{
    const auto price = kit::Money::fromValue(yuan);
    return price ? QStringLiteral("%1万").arg(price->tenThousands(1)) : QStringLiteral("--");
}

}  // namespace

Value PreferentialInfoViewControllerModel::requestId() const
{
    // A type that was never set is 0 and falls to the coupon's side here, as it does in
    // screenTitle() and action().
    return type_ == FlashSale || type_ == GroupPurchase ? row_[QStringLiteral("id")] : row_[QStringLiteral("fid")];
}

QString PreferentialInfoViewControllerModel::screenTitle() const
{
    switch (type_) {
    case FlashSale: return QStringLiteral("秒杀详情");
    case GroupPurchase: return QStringLiteral("团购详情");
    default: return QStringLiteral("优惠券详情");
    }
}

QUrl PreferentialInfoViewControllerModel::pictureUrl() const
{
    QString root = ApiServerRoot();
    // One trailing slash is dropped because the picture's path is expected to bring its own: a
    // root ending in "/" and a path "/a.png" join with a single slash. No slash is added for a
    // path that lacks one.
    if (root.endsWith(u'/'))
        root.chop(1);
    return QUrl(root + CellText::changeString(detail_[QStringLiteral("image")]));
}

QString PreferentialInfoViewControllerModel::content() const
{
    return CellText::changeString(detail_[QStringLiteral("content")]);
}

QString PreferentialInfoViewControllerModel::shareText() const
{
    return periodShareText(detail_[QStringLiteral("starttime")], detail_[QStringLiteral("endtime")]);
}

QString PreferentialInfoViewControllerModel::projectText() const
{
    return CellText::changeString(detail_[QStringLiteral("hname")]);
}

QString PreferentialInfoViewControllerModel::roomText() const
{
    return QStringLiteral("房间号:%1").arg(CellText::changeString(detail_[QStringLiteral("roomname")]));
}

QString PreferentialInfoViewControllerModel::layoutText() const
{
    return QStringLiteral("居   室:%1").arg(CellText::changeString(detail_[QStringLiteral("housetype")]));
}

QString PreferentialInfoViewControllerModel::salePriceText() const
{
    return wanText(detail_[QStringLiteral("newprice")]);
}

QString PreferentialInfoViewControllerModel::oldPriceText() const
{
    return QStringLiteral("原价:%1").arg(wanText(detail_[QStringLiteral("oldprice")]));
}

// The state depends on the time passed in and is not kept here, so a caller that holds on to it
// must ask again once the start or the end has passed.
int PreferentialInfoViewControllerModel::flashSaleState(double now) const
{
    return OfferCountdown::flashSaleState(detail_, now);
}

// A fixed table that needs no detail. Only state 2 enables the button, and only state 1 counts
// down, so its status text is empty. The default takes state 0 as well as 3, so a state asked for
// before the detail looks ended.
PreferentialInfoViewControllerModel::FlashSaleLook PreferentialInfoViewControllerModel::flashSaleLook(int state)
{
    switch (state) {
    case 1: return {true, QString(), QStringLiteral("即将开始"), false};
    case 2: return {false, QStringLiteral("秒杀进行中..."), QStringLiteral("立即抢购"), true};
    default: return {false, QStringLiteral("秒杀结束"), QStringLiteral("秒杀结束"), false};
    }
}

Value PreferentialInfoViewControllerModel::flashSaleParts(double now) const
{
    return OfferCountdown::parts(detail_[QStringLiteral("starttime")].toString(), now);
}

QString PreferentialInfoViewControllerModel::groupTitle() const
{
    // The title comes from the row, not from the detail, unlike title(), which serves the coupon.
    return QStringLiteral("%1团购火热报名中").arg(CellText::changeString(row_[QStringLiteral("title")]));
}

QString PreferentialInfoViewControllerModel::averagePriceText() const
{
    return QStringLiteral("均价:%1元/㎡").arg(CellText::changeString(detail_[QStringLiteral("averageprice")]));
}

QString PreferentialInfoViewControllerModel::signTimeText() const
{
    return OfferText::beforeT(detail_[QStringLiteral("signtime")]);
}

QString PreferentialInfoViewControllerModel::peopleText() const
{
    return CellText::changeString(detail_[QStringLiteral("joinnum")]);
}

bool PreferentialInfoViewControllerModel::isSignedUp() const
{
    return detail_[QStringLiteral("isenroll")].boolValue();
}

Value PreferentialInfoViewControllerModel::groupParts(double now) const
{
    // The end time may come with a "T" between day and time, and the countdown is given a space
    // there: "T18:30:00" becomes " 18:30:00". The replacement works on a local copy, so the stored
    // detail keeps its own form for the other texts.
    QString end = detail_[QStringLiteral("endtime")].toString();
    return OfferCountdown::parts(end.replace(u'T', u' '), now);
}

QString PreferentialInfoViewControllerModel::title() const
{
    return CellText::changeString(detail_[QStringLiteral("title")]);
}

QString PreferentialInfoViewControllerModel::periodText() const
{
    // Both dates go into one arg() call, which fills the two places in a single pass, so a "%"
    // sequence inside the first date could not be taken for a place to fill.
    return QStringLiteral("使用期限:%1至%2")
        .arg(OfferText::beforeT(detail_[QStringLiteral("starttime")]),
             OfferText::beforeT(detail_[QStringLiteral("endtime")]));
}

QString PreferentialInfoViewControllerModel::leftText() const
{
    return QStringLiteral("剩余数量:%1").arg(detail_[QStringLiteral("maxnumber")].intValue());
}

QString PreferentialInfoViewControllerModel::soldText() const
{
    return QStringLiteral("已购数量:%1").arg(detail_[QStringLiteral("salenumber")].intValue());
}

QString PreferentialInfoViewControllerModel::couponPriceText() const
{
    return QStringLiteral("%1元").arg(OfferText::exactPrice(detail_[QStringLiteral("price")]));
}

OfferText::CouponValue PreferentialInfoViewControllerModel::couponValue() const
{
    // The value means nothing without its type, so the two fields are passed on together.
    return OfferText::couponValue(detail_[QStringLiteral("valuetype")], detail_[QStringLiteral("value")]);
}

PreferentialInfoViewControllerModel::Action PreferentialInfoViewControllerModel::action() const
{
    switch (type_) {
    case GroupPurchase: return Action::SignUp;
    case FlashSale: return Action::FlashSaleForm;
    default: return Action::CouponForm;
    }
}

Value PreferentialInfoViewControllerModel::signUpParameters() const
{
    // The same row field that requestId() gives for a group purchase, so the sign-up names the
    // offer whose detail was asked for.
    return Value::dictionary({{QStringLiteral("id"), row_[QStringLiteral("id")]}});
}

QString PreferentialInfoViewControllerModel::rulesPage() const
{
    // The path has no leading slash, so whoever joins it to the server's root must supply one.
    // Group purchases and coupons share the second page.
    return type_ == FlashSale ? QStringLiteral("app/html/seckll-rule.html")
                              : QStringLiteral("app/html/favour-rule.html");
}

QString PreferentialInfoViewControllerModel::projectId() const
{
    return CellText::changeString(detail_[QStringLiteral("hid")]);
}

int PreferentialInfoViewControllerModel::projectType() const
{
    return detail_[QStringLiteral("htype")].intValue();
}
