#pragma once

#include "kit/foundation/Value.h"

#include <QColor>
#include <QString>

#include <optional>

// Red packets arrive as plain dictionaries inside the server's replies: the messages of the
// red-packet list (and of the housekeeper feed's red-packet group), the activities inside an
// activity block, and the user's own red packets. This file names their codes and reads them
// the one way every cell and screen does.
namespace RedPacketRecords {

// `type` of an activity and of an owned red packet.
enum RedPacketKind { Cash = 1, House = 2 };

// `type` of a message.
enum RedPacketNoticeType {
    ActivityBlock = 1,  // red packets on offer
    UsageNotice = 2,
    ApplicationResult = 3,
    AboutToExpire = 4,
    Expired = 5,
    UsageWithProject = 6,
};

// `usestatus` of an owned red packet.
enum RedPacketUseStatus {
    Succeeded = 1,
    Processing = 2,
    NotPassed = 3,
    UseExpired = 4,
    Used = 5,
    Usable = 6,  // a cash red packet that can be exchanged now
    Exchanging = 7,
    Exchanged = 8,
};

// Keys of the records.
inline const QString kType = QStringLiteral("type");
inline const QString kId = QStringLiteral("id");
inline const QString kDatetime = QStringLiteral("datetime");
inline const QString kRedpacketslist = QStringLiteral("redpacketslist");
inline const QString kAttentionid = QStringLiteral("attentionid");
inline const QString kExpended = QStringLiteral("expended");
inline const QString kHiddenTimeLabel = QStringLiteral("hiddenTimeLabel");
inline const QString kDesc = QStringLiteral("desc");
inline const QString kActivetitle = QStringLiteral("activetitle");
inline const QString kHousename = QStringLiteral("housename");
inline const QString kPrice = QStringLiteral("price");
inline const QString kStatus = QStringLiteral("status");
inline const QString kUsestatus = QStringLiteral("usestatus");
inline const QString kDeadline = QStringLiteral("deadline");

// The caption of a notice message: "红包使用通知", "红包申请结果通知", ...; empty for an activity
// block and for a type this app does not know.
QString noticeCaption(int type);

// What the owned red packets' general row says of a use state, and in what colour; an unknown
// state says nothing (and keeps the row's colour: nullopt).
QString useStateText(int usestatus);
std::optional<QColor> useStateColour(int usestatus);

// An amount in yuan as the cells show it, "￥" and the amount as the server wrote it ("￥50",
// "￥99.5"); "￥--" for what is no amount (missing, null, words).
QString priceText(const kit::Value& price);

// A message's or a red packet's time as the cells show it (minutes today, the day this year, the
// whole date before); empty when the server sent none or no date.
QString timeText(const kit::Value& datetime);

// Whether `value` counts as true the way the server writes flags (true, 1, "1", "true").
bool isTrue(const kit::Value& value);

}  // namespace RedPacketRecords
