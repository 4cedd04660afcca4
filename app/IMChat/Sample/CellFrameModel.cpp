/*
 * Turns sample messages into ready row geometry: the resource is parsed into messages, and
 * append() settles whether each shows its time before a frame model computes its rectangles for
 * the conversation's width. That order matters, because the time strip pushes the icon and bubble
 * down.
 */
#include "IMChat/Sample/CellFrameModel.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/ui/TextMeasurer.h"

#include <algorithm>

QFont CellFrameModel::textFont()
{
    return AppStyle::Font::body();
}

MessageModel MessageModel::messageModelWithDict(const kit::Value& dict)
{
    MessageModel m;
    m.text = dict["text"].isString() ? dict["text"].toString() : QString();
    m.time = dict["time"].isString() ? dict["time"].toString() : QString();
    m.type = dict["type"].intValue();
    return m;
}

void CellFrameModel::setMessage(const MessageModel& message, double width)
{
    message_ = message;
    timeFrame_ = message.showTime ? QRectF(0, 0, width, kTimeHeight) : QRectF();
    // A hidden time leaves an empty rectangle whose bottom is 0, so the row starts at its top
    // edge.
    const double top = timeFrame_.bottom();
    iconFrame_ = QRectF(message.isMine() ? width - kIconEdge - kIconSize : kIconEdge, top, kIconSize, kIconSize);
    const QSizeF text = kit::TextMeasurer::boundingSize(message.text, textFont(), kTextMaxWidth);
    const QSizeF bubble(text.width() + 2 * kTextPadding, text.height() + 2 * kTextPadding);
    // At width 320, a text 100 wide makes a bubble 130 wide; the user's starts at 320 - (130 + 60)
    // = 130.
    textFrame_ = QRectF(message.isMine() ? width - (bubble.width() + kTextEdge) : kTextEdge, top, bubble.width(),
                        bubble.height());
    cellHeght_ = std::max(iconFrame_.bottom(), textFrame_.bottom()) + 10;
}

std::vector<MessageModel> SampleConversation::resourceMessages()
{
    // A small resource of the app, read once a screen like its pictures.
    const std::optional<QByteArray> contents = kit::Paths::readResource(QStringLiteral("messages.json"));
    std::vector<MessageModel> out;
    if (!contents) {
        kit::logWarning(QStringLiteral("Sample chat: no messages.json"));
        return out;
    }
    const kit::Value list = kit::Value::fromJson(*contents);
    for (qsizetype i = 0; list.isArray() && i < list.count(); ++i)
        if (list.at(i).isDictionary())
            out.push_back(MessageModel::messageModelWithDict(list.at(i)));
    return out;
}

void SampleConversation::append(MessageModel message)
{
    // Compared with the message just before, even if that one hid its time; the caller's showTime
    // is overwritten.
    message.showTime = frames_.empty() || frames_.back().message().time != message.time;
    frames_.emplace_back(message, width_);
}
