/*
 * Lays out a conversation row: the picture at the left, the name and time on the upper line, the
 * message below. Positions follow from the page width, so the labels stretch while the picture and
 * the time keep their size.
 */
#include "IMChat/Conversations/ChatMessageCell.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"
#include "kit/ui/Window.h"
#include "IMChat/Conversations/ConversationsStyle.h"

void buildChatMessageCell(ChatMessageCell* cell)
{
    const double width = AppStyle::Page::width();
    cell->setFrame(QRectF(0, 0, width, ChatMessageCell::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* content = cell->contentView();

    constexpr double kHead = 44;
    constexpr double kTextX = 10 + kHead + 10;
    constexpr double kTimeWidth = 70;
    auto* head = new kit::ImageView(QRectF(10, 10, kHead, kHead));
    head->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    head->setClipsToBounds(true);
    // Half the side length turns the square picture into a circle.
    head->setCornerRadius(kHead / 2);
    content->addSubview(head);
    cell->headImageView = head;

    // On a page 320 wide the name runs from 64 to 236 and the time starts at 240, which leaves a
    // gap of 4.
    cell->nameLab = AppStyle::label(content, QRectF(kTextX, 11, width - kTextX - kTimeWidth - 14, 22),
                                    ConversationsStyle::peerName());
    cell->timeLab =
        AppStyle::label(content, QRectF(width - kTimeWidth - 10, 11, kTimeWidth, 20), ConversationsStyle::lastTime());
    cell->contentLab =
        AppStyle::label(content, QRectF(kTextX, 35, width - kTextX - 10, 20), ConversationsStyle::lastMessage());
    cell->contentLab->setLineBreakMode(kit::Label::LineBreakMode::TruncateTail);
}
