#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// What a prize-share activity's page loads and shares, without widgets.
namespace PrizeShareModel {

inline constexpr int kShareTextLimit = 235;

// The activity's page, and its rules page with "%@" where the rules screen puts the id.
QString pageAddress(const kit::Value& activity);
QString rulesAddressFormat();
// The activity's picture: the server root (without its final "/") and the path `imgrul`; empty
// for an activity without one.
QString pictureAddress(const kit::Value& activity);
// The link that is shared (`shareurl`; empty for none) and the text: `content` cut to its first
// 235 characters, then a blank and the link when there is one.
QString shareLink(const kit::Value& activity);
QString shareText(const kit::Value& activity);
// Whether the activity names a project to open.
bool hasProject(const kit::Value& activity);

}  // namespace PrizeShareModel
