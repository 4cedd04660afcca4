#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <optional>

// The rules of a red-packet activity page, without widgets: the address it loads, what the
// links its page opens mean, and what it shares.
namespace RedPacketDetailModel {

// The words of a link the page opens that the app acts on, the first in this order that the
// link holds.
enum class LinkWord { None, AppLogin, FindHouse, MyRedPackets, Hid, Success };
LinkWord linkWord(const QString& decodedUrl);
// Whether the page may go on to the link (the app takes over the first three).
bool linkLoads(LinkWord word);

// A link's address with its percent escapes decoded (UTF-8).
QString decoded(const QString& url);

// A project link of the page's one form, "hid:<id>htype:<kind>", with a project id of digits
// and a known project kind; anything else that holds "hid" opens nothing.
struct ProjectLink {
    QString hid;
    int htype = 0;
};
std::optional<ProjectLink> projectLink(const QString& decodedUrl);

// The address the page loads: the opener's address with the kind's keys behind it, once
// whatever happened before ("&attentionid=..&position=yes&ios=1" for cash, "&attentionid=..&ios=1"
// for a house red packet, nothing for another kind).
QString pageAddress(const QString& urlStr, const kit::Value& model);

// What a share of the activity carries.
QString shareTitle(const kit::Value& model);
QString shareLink(const kit::Value& model);  // empty for a kind without a share page
QString sharePicture();

}  // namespace RedPacketDetailModel
