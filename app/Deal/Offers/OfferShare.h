#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <functional>

namespace kit {
class View;
class ViewController;
}  // namespace kit

// The share sheet of an offer page: `text` as the content and description, the opener's row's
// picture and title, and the detail's share link. Success says "分享成功"; a failure shows its
// code and description in an alert.
void shareOffer(kit::View* container, const QString& text, const kit::Value& row, const kit::Value& link);

// The share texts: a group purchase's last day, an offer's period (cut to 235 characters).
QString groupShareText(const kit::Value& endtime);
QString periodShareText(const kit::Value& starttime, const kit::Value& endtime);

// Puts the share button ("share_icon") on the right of a screen's bar, calling `share`.
void addOfferShareButton(kit::ViewController* screen, std::function<void()> share);
