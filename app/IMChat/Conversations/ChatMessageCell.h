#pragma once

#include "IMChat/IMmessage.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// A row of the conversation list: the sender's picture, name, newest message (face codes as their
// text) and its day.
class ChatMessageCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "ChatMessageCellIdentifier"
    static constexpr double kRowHeight = 64;

    ChatMessageCell();
    void setChatMessageCell(const IMmessage& message);

    // Outlets of the layout.
    QPointer<kit::ImageView> headImageView;
    QPointer<kit::Label> nameLab;
    QPointer<kit::Label> contentLab;
    QPointer<kit::Label> timeLab;
};

// The layout "ChatMessageCell".
void buildChatMessageCell(ChatMessageCell* cell);
