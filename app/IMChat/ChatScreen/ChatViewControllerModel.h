#pragma once

#include "IMChat/ChatUnavailable.h"
#include "IMChat/IMmessage.h"
#include "kit/foundation/Value.h"

#include <QString>

#include <vector>

// What the chat screen shows of one conversation, without widgets: the messages oldest first,
// which of them are the user's own, which incoming messages belong here, the record of a message
// sent, whether a message went out, and the rows' heights.
class ChatViewControllerModel {
public:
    // What a sent message carries in `other1` when it did not reach the chat server.
    static const QString kNotSentMark;  // "unsent"
    static const QString kThread;  // "sdscF3"

    void setPeer(const QString& toUser) { toUser_ = toUser; }
    const QString& peer() const { return toUser_; }
    void setMe(const QString& myId) { myId_ = myId; }
    const QString& me() const { return myId_; }

    const std::vector<IMmessage>& messages() const { return messages_; }
    int count() const { return static_cast<int>(messages_.size()); }
    const IMmessage& at(int row) const { return messages_.at(static_cast<size_t>(row)); }

    // The stored conversation replaces the rows; what was sent or received while it was being
    // read (and so is not in it) stays after it.
    void beginLoading();
    void finishLoading(std::vector<IMmessage> stored);
    bool isLoading() const { return loading_; }

    // An incoming message belongs here only when the peer sent it to the user; another sender's
    // message stays in the history for the conversation list.
    bool takesIncoming(const IMmessage& message) const;
    void append(const IMmessage& message);
    // Takes a sent message out again (its history refused it); false when it is not shown.
    bool remove(const IMmessage& message);
    // Marks a shown sent message as not sent; false when it is not shown.
    bool markNotSent(const IMmessage& message);

    bool isOwn(const IMmessage& message) const { return message.msg_from == myId_; }
    static bool isNotSent(const IMmessage& message) { return message.other1 == kNotSentMark; }
    // The record of a message the user sends at `time` ("yyyy-MM-dd HH:mm:ss"), read by the user.
    static IMmessage sentRecord(const QString& text, const QString& me, const QString& toUser, const QString& time);

    // What the chat screen says when a message did not go, by why the chat could not take it;
    // `None` (the chat is back already) means the connection dropped while the message was on
    // its way.
    static QString notSentReason(ChatUnavailable why);

    // The height of a row with the faces of `faceTable`; remembered per message until the rows
    // or the table change.
    double rowHeight(int row, const kit::Value& faceTable);

private:
    int indexOf(const IMmessage& message) const;

    QString toUser_;
    QString myId_;
    std::vector<IMmessage> messages_;
    std::vector<IMmessage> sinceLoad_;
    std::vector<double> heights_;
    kit::Value heightsTable_;
    bool loading_ = false;
};
