#pragma once

#include "kit/foundation/Value.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <vector>

// One message of the sample chat: its text, its time text ("HH:mm"), whose it is (0 the user's,
// anything else the other side's) and whether its row shows the time.
struct MessageModel {
    QString text;
    QString time;
    qint64 type = 0;
    bool showTime = false;

    // From a dictionary of the resource: "text", "time", "type"; showTime stays false.
    static MessageModel messageModelWithDict(const kit::Value& dict);
    bool isMine() const { return type == 0; }
};

// Where a sample message's time, icon and bubble go in a row of the screen's width, and the row's
// height. Setting the message computes them all.
class CellFrameModel {
public:
    static constexpr double kTimeHeight = 40;
    static constexpr double kIconSize = 40;
    static constexpr double kIconEdge = 10;
    static constexpr double kTextEdge = 60;
    static constexpr double kTextMaxWidth = 150;
    static constexpr double kTextPadding = 15;
    // The bubble's text: drawn by the row and measured here in this one font.
    static QFont textFont();

    CellFrameModel() = default;
    CellFrameModel(const MessageModel& message, double width) { setMessage(message, width); }
    void setMessage(const MessageModel& message, double width);

    const MessageModel& message() const { return message_; }
    QRectF timeFrame() const { return timeFrame_; }
    QRectF iconFrame() const { return iconFrame_; }
    QRectF textFrame() const { return textFrame_; }
    double cellHeght() const { return cellHeght_; }

private:
    MessageModel message_;
    QRectF timeFrame_;
    QRectF iconFrame_;
    QRectF textFrame_;
    double cellHeght_ = 0;
};

// The sample conversation: the resource's messages, each showing its time only when it differs
// from the one before; a message the user adds takes the time it is added at.
class SampleConversation {
public:
    explicit SampleConversation(double width) : width_(width) {}
    // The messages of the resource "messages.json", in order.
    static std::vector<MessageModel> resourceMessages();
    void append(MessageModel message);
    const std::vector<CellFrameModel>& frames() const { return frames_; }

private:
    double width_;
    std::vector<CellFrameModel> frames_;
};
