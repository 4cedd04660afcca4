#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <optional>

// What the housekeeper's message cells show, without widgets: the message time, the pictures'
// addresses and the price text.
namespace AssistantCellRules {

// The short time of a server `datetime` ("2015-06-01T09:05:00.000" or "2015-06-01 09:05:00"):
// "HH:mm" today, "MM-dd HH:mm" this year, else "yyyy-MM-dd HH:mm". Empty for a missing, null,
// short or unreadable time.
QString timeText(const kit::Value& datetime);

// A picture path joined to the server root (without its final "/"); empty for an empty path.
QString serverPicture(const kit::Value& path);
// Which texts count as a full address already: the project rows test for ".com", the news rows
// for "http".
enum class FullAddress { DotCom, Http };
QString picture(const kit::Value& pic, FullAddress rule);

// A project's price: "元" taken out, a unit after "/" dropped, "元/平" put behind; "待定" (and,
// where `zeroIsPending`, "0") stays as it is.
enum class Zero { Pending, AsIs };
QString priceText(const kit::Value& price, Zero zero);

// The follow flag of a project: `isAttention` when the dictionary has it, else `isattention`;
// nothing when it has neither.
std::optional<bool> followFlag(const kit::Value& project);
// The key the flag is written back under.
QString followKey(const kit::Value& project);
// The project's id for the follow requests: `hid`, else `houseid`.
QString projectId(const kit::Value& project);

}  // namespace AssistantCellRules
