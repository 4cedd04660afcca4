#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"

#include <QString>

#include <functional>

// The head every housekeeper message cell shows: its time on a pill centred over the row, the
// sender's picture, and a picture of the server loaded over a placeholder.
namespace MessageHead {

// The time pill: white 12-point text on grey, rounded, centred in `rowWidth` at `top`.
kit::Label* makeTimePill(kit::View* parent, double top);
// Shows the message's `datetime` and sizes the pill to it.
void showTime(kit::Label* pill, const kit::Value& datetime, double rowWidth);
// A round picture of a sender.
kit::ImageView* makeHeadPicture(kit::View* parent, const QRectF& frame);
// `address` over the placeholder, retrying an address that failed before; the placeholder alone
// for an empty address.
void showPicture(kit::ImageView* view, const QString& address, const QString& placeholder);
// The sender's `avatar` (a path on the server) over "my_head_img".
void showAvatar(kit::ImageView* view, const kit::Value& avatar);

// A single tap on a picture runs `action` while `owner` lives (the picture takes touches from then
// on, alone).
void onPictureTap(kit::ImageView* view, const QObject* owner, std::function<void()> action);

}  // namespace MessageHead
