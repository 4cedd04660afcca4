/*
 * Shows one message as a conversation row. The constructor builds the outlets once.
 * setChatMessageCell then rewrites every outlet, because a reused cell still holds the contents of
 * its former row.
 */
#include "IMChat/Conversations/ChatMessageCell.h"

#include "IMChat/ChatScreen/ChatBubbleText.h"
#include "IMChat/Conversations/FirendsViewControllerModel.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageViewLoading.h"

#include <QUrl>

const QString ChatMessageCell::kReuseIdentifier = QStringLiteral("ChatMessageCellIdentifier");

ChatMessageCell::ChatMessageCell() : kit::TableViewCell(Style::Default, kReuseIdentifier)
{
    buildChatMessageCell(this);
}

void ChatMessageCell::setChatMessageCell(const IMmessage& message)
{
    const kit::Image placeholder = kit::Image::named(FirendsViewControllerModel::kHeadPlaceholder);
    const QString address = FirendsViewControllerModel::headPictureAddress(message.headimg);
    if (headImageView) {
        if (address.isEmpty()) {
            // A picture requested for the cell's former row could otherwise arrive later and
            // replace the placeholder.
            kit::cancelCurrentImageLoad(headImageView);
            headImageView->setImage(placeholder);
        } else {
            // The placeholder stands in until the picture has loaded.
            kit::setImageWithURL(headImageView, QUrl(address), placeholder);
        }
    }
    if (nameLab)
        nameLab->setText(message.msg_from);
    if (contentLab)
        contentLab->setText(FirendsViewControllerModel::preview(message.content));
    if (timeLab)
        timeLab->setText(ChatBubbleText::listTime(message.msg_time));
}
