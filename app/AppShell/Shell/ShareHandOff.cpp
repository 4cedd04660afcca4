/*
 * Packs a page's texts, picture and link into the sheet's content, then opens the sheet and turns
 * its final state into a message. The two functions share no state: the caller passes what the
 * first returns to the second. A success ends in the caller's own function or the status overlay,
 * a failure in an alert, and any other state passes silently.
 */
#include "AppShell/Shell/ShareHandOff.h"

#include "AppShell/Style/Hud.h"

#include "kit/ui/Alert.h"

namespace ShareHandOff {

kit::ShareSheet::Content content(const QString& text, const QUrl& image, const QString& title, const QString& link)
{
    kit::ShareSheet::Content content;
    content.content = text;
    content.image = image;
    content.title = title;
    if (!link.isEmpty())
        content.url = QUrl(link);
    content.description = text;
    content.mediaType = 2;
    return content;
}

void show(kit::View* anchor, const kit::ShareSheet::Content& content, const Replies& replies)
{
    kit::ShareSheet::Options options;
    options.title = QStringLiteral("Quvan分享");
    options.qqButtonHidden = true;
    options.weChatSessionButtonHidden = true;
    options.weChatTimelineButtonHidden = true;
    options.autoShowKeyboard = false;
    options.statusBarTips = true;
    using S = kit::ShareSheet::Service;
    // The callback keeps its own copy of `replies`, because the default argument is a temporary
    // that is gone once show() returns.
    kit::ShareSheet::show(
        anchor, content, {S::SinaWeibo, S::TencentWeibo, S::QZone, S::WeChatSession, S::WeChatTimeline}, options,
        [replies](S, kit::ShareSheet::State state, int code, const QString& description) {
            if (state == kit::ShareSheet::State::Success) {
                if (replies.onSuccess)
                    replies.onSuccess();
                else
                    AppStyle::Hud::success(replies.success);
            } else if (state == kit::ShareSheet::State::Fail) {
                if (!replies.failure.isEmpty())
                    AppStyle::Hud::failure(replies.failure);
                // Both values go in through one arg() call, so a "%1" inside the description stays
                // plain text.
                const QString message = replies.failureWithCode
                    ? QStringLiteral("分享失败,错误码:%1,错误描述:%2").arg(QString::number(code), description)
                    : description;
                auto* alert = new kit::Alert(QString(), message, nullptr, QStringLiteral("确定"));
                alert->show();
            }
        });
}

}  // namespace ShareHandOff
