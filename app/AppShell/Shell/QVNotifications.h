#pragma once

#include <QString>

// The app-wide notification names, the router event names and their user-info keys.
namespace QVNotification {

inline const QString SEARCH_HOUSE_MESSAGE_NOTIFICATION = QStringLiteral("SEARCH_HOUSE_MESSAGE_NOTIFICATION");
inline const QString BOTTOM_DOTIMAGE_NOTIFICATION = QStringLiteral("BOTTOM_DOTIMAGE_NOTIFICATION");
inline const QString UPDATE_PAY_STATE_NOTIFICATION = QStringLiteral("UPDATE_PAY_STATE_NOTIFICATION");
inline const QString UPDATE_DATASOURCE_NOTIFICATION = QStringLiteral("UPDATE_DATASOURCE_NOTIFICATION");
inline const QString todetails = QStringLiteral("todetails");
inline const QString DAILY_NOTIFICATION = QStringLiteral("DAILY_NOTIFICATION");
inline const QString EVALUATION_NOTIFICATION = QStringLiteral("EVALUATION_NOTIFICATION");
inline const QString SHOP_NOTIFICATION = QStringLiteral("SHOP_NOTIFICATION");
inline const QString INFO_NOTIFICATION = QStringLiteral("INFO_NOTIFICATION");
inline const QString selectorressChooseAction = QStringLiteral("selectorressChooseAction");
inline const QString selectorpriceChooseAction = QStringLiteral("selectorpriceChooseAction");
inline const QString selectorfeatureChooseAction = QStringLiteral("selectorfeatureChooseAction");
inline const QString selectRegion = QStringLiteral("selectRegion");
inline const QString selectType = QStringLiteral("selectType");
inline const QString ConsultListVCHasSentMessage = QStringLiteral("ConsultListVCHasSentMessage");
inline const QString CHOOSE_PRICE_SCREEN_NOTIFICATION = QStringLiteral("CHOOSE_PRICE_SCREEN_NOTIFICATION");
inline const QString refreshRegionName = QStringLiteral("refreshRegionName");
inline const QString FAVORABLE_ONLINE_PAY_SUCCESS = QStringLiteral("FAVORABLE_ONLINE_PAY_SUCCESS");
// The server has just taken an offer for the buyer (OfferTaken.h).
inline const QString OFFER_TAKEN_NOTIFICATION = QStringLiteral("OFFER_TAKEN_NOTIFICATION");

// User-info keys of "SEARCH_HOUSE_MESSAGE_NOTIFICATION" and the values of FROM.
inline const QString FROM = QStringLiteral("FROM");
inline const QString USERINFO = QStringLiteral("USERINFO");
enum KeeperNoticeOrigin { FromCountersChanged = 0, FromPushOpened = 1, FromSignInOrOut = 5 };

}  // namespace QVNotification

namespace QVRouterEvent {

inline const QString PushToMyHuntAdviser = QStringLiteral("QVRouterEventPushToMyHuntAdviser");
inline const QString PushToHuntDelegate = QStringLiteral("QVRouterEventPushToHuntDelegate");
inline const QString PushToReportDetail = QStringLiteral("QVRouterEventPushToReportDetail");
inline const QString PushToRecomBuild = QStringLiteral("QVRouterEventPushToRecomBuild");
inline const QString PushToRecomBuild_BA = QStringLiteral("QVRouterEventPushToRecomBuild_BA");
inline const QString PushToBANewsVC = QStringLiteral("QVRouterEventPushToBANewsVC");
inline const QString PushToBAlist = QStringLiteral("QVRouterEventPushToBAlist");
inline const QString SelectAdviser = QStringLiteral("QVRouterEventSelectAdviser");
inline const QString AttentionSuccessOrNot = QStringLiteral("QVRouterEventAttentionSuccessOrNot");
inline const QString BottomFocusTouched = QStringLiteral("QVRouterEventBottomFocusTouched");
inline const QString MorePacket_RP = QStringLiteral("QVRouterEventMorePacket_RP");
inline const QString GrabBtnTouched_RP = QStringLiteral("QVRouterEventGrabBtnTouched_RP");
inline const QString ApplyBtnTouched_RP = QStringLiteral("QVRouterEventApplyBtnTouched_RP");

// User-info keys.
inline const QString kMODELKEY = QStringLiteral("kMODELKEY");
inline const QString kINDEX = QStringLiteral("kINDEX");
inline const QString IS_BUILDHOSUE = QStringLiteral("IS_BUILDHOSUE");

}  // namespace QVRouterEvent
