#pragma once

#include "kit/ui/ShareSheet.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace kit {
class View;
}  // namespace kit

// The app's share sheet as the project page, the unit-type page, a news article and the offer
// pages hand their content to it: titled "Quvan分享", on the five services (Sina and Tencent
// Weibo, QZone, WeChat chats and moments) with the QQ and WeChat buttons of the sheet's own row
// hidden, no keyboard at first and a status-bar tip while it sends. A share that went through
// says so in the status overlay; one that failed explains itself in an alert.
namespace ShareHandOff {

// How the end of a share is told.
struct Replies {
    QString success = QStringLiteral("分享成功");
    // The failure's alert: "分享失败,错误码:<code>,错误描述:<description>", or the description alone.
    bool failureWithCode = true;
    // When set, a failed share says this in the status overlay (as an error) before its alert.
    QString failure;
    // When set, a share that went through is handed here instead of saying `success` (a page that
    // reports the share to the server first, and says so once the server answered).
    std::function<void()> onSuccess;
};

// What a page shares: `text` as the content and its description, a picture, a title and the link
// (none when `link` is empty); shared as a web page (media type 2).
kit::ShareSheet::Content content(const QString& text, const QUrl& image, const QString& title, const QString& link);

// Shows the sheet over `anchor`'s window with `content`.
void show(kit::View* anchor, const kit::ShareSheet::Content& content, const Replies& replies = {});

}  // namespace ShareHandOff
