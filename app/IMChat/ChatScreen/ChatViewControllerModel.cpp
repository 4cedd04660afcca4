/*
 * Keeps the rows of one conversation in step with a history that is read in the background.
 * Between beginLoading and finishLoading, append also sets each new message aside in sinceLoad_,
 * and remove and markNotSent change both lists so that the reload does not undo them. Row heights
 * are measured on demand in a list parallel to the messages, where -1 means not measured yet.
 */
#include "IMChat/ChatScreen/ChatViewControllerModel.h"

#include "IMChat/ChatScreen/ChatBubbleText.h"

// This text is stored in histories and compared by isNotSent; with another value, messages stored
// earlier would lose their mark.
const QString ChatViewControllerModel::kNotSentMark = QStringLiteral("unsent");
const QString ChatViewControllerModel::kThread = QStringLiteral("sdscF3");

void ChatViewControllerModel::beginLoading()
{
    loading_ = true;
    sinceLoad_.clear();
}

void ChatViewControllerModel::finishLoading(std::vector<IMmessage> stored)
{
    // With A and B stored and C appended during the read, the rows end as A, B, C: C goes with the
    // old rows and comes back from sinceLoad_.
    messages_ = std::move(stored);
    if (loading_)
        for (const IMmessage& m : sinceLoad_)
            messages_.push_back(m);
    sinceLoad_.clear();
    loading_ = false;
    heights_.clear();
}

bool ChatViewControllerModel::takesIncoming(const IMmessage& message) const
{
    // While the user's own name is empty, the recipient is not compared.
    return message.msg_from == toUser_ && (myId_.isEmpty() || message.msg_to == myId_);
}

void ChatViewControllerModel::append(const IMmessage& message)
{
    messages_.push_back(message);
    // A complete height list grows by one unmeasured entry, so earlier rows keep theirs; an
    // incomplete one is left for rowHeight to refill.
    if (heights_.size() + 1 == messages_.size())
        heights_.push_back(-1);
    if (loading_)
        sinceLoad_.push_back(message);
}

int ChatViewControllerModel::indexOf(const IMmessage& message) const
{
    // The newest equal record: two same texts sent in the same second are one as the history sees them.
    for (int i = count() - 1; i >= 0; --i)
        if (messages_[static_cast<size_t>(i)] == message)
            return i;
    return -1;
}

bool ChatViewControllerModel::remove(const IMmessage& message)
{
    const int i = indexOf(message);
    if (i < 0)
        return false;
    // `message` may be the row itself: it is read before the row goes.
    std::erase(sinceLoad_, message);
    messages_.erase(messages_.begin() + i);
    // The rows after the removed one have moved up, so heights kept by index would belong to the
    // wrong messages.
    heights_.clear();
    return true;
}

bool ChatViewControllerModel::markNotSent(const IMmessage& message)
{
    const int i = indexOf(message);
    if (i < 0)
        return false;
    // The heights stay valid, because rowHeight measures the content and not the mark.
    messages_[static_cast<size_t>(i)].other1 = kNotSentMark;
    for (IMmessage& m : sinceLoad_)
        if (m == message)
            m.other1 = kNotSentMark;
    return true;
}

IMmessage ChatViewControllerModel::sentRecord(const QString& text, const QString& me, const QString& toUser,
                                              const QString& time)
{
    const QString empty = QStringLiteral("");
    return IMmessage(text, empty, empty, me, toUser, time, 3, 1, 0, empty, empty, empty, empty, empty);
}

QString ChatViewControllerModel::notSentReason(ChatUnavailable why)
{
    using Why = ChatUnavailable;
    switch (why) {
    case Why::SignedOut: return QStringLiteral("消息未发送：请先登录");
    case Why::Connecting: return QStringLiteral("消息未发送：聊天正在连接，请稍后再发");
    case Why::NoChatAccount: return QStringLiteral("消息未发送：您的账号暂未开通在线聊天");
    case Why::Unreachable: return QStringLiteral("消息未发送：聊天未连接，请检查网络后再发");
    case Why::UntrustedServer: return QStringLiteral("消息未发送：聊天服务器的身份无法确认");
    case Why::SignedInElsewhere: return QStringLiteral("消息未发送：您的账号已在其他设备上聊天");
    case Why::None: break;
    }
    return QStringLiteral("消息未发送：聊天连接中断，请稍后再发");
}

double ChatViewControllerModel::rowHeight(int row, const kit::Value& faceTable)
{
    if (row < 0 || row >= count())
        return 0;
    if (heightsTable_ != faceTable) {
        heightsTable_ = faceTable.copy();
        heights_.clear();
    }
    // After a reload or a removal the list is empty and gets one -1 per message; only the row
    // asked for is then measured.
    if (heights_.size() != messages_.size())
        heights_.assign(messages_.size(), -1);
    double& height = heights_[static_cast<size_t>(row)];
    if (height < 0)
        height = ChatBubbleText::rowHeightForText(at(row).content, faceTable);
    return height;
}
