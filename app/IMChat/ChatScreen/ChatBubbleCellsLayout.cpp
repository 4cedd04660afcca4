/*
 * Builds the subviews of a chat row once, while its cell is being constructed, and hands them over
 * through the cell's outlets. The time and the head picture get their places here, and fill does
 * not move them; the bubble, the text and the failure note start with empty frames that fill sets
 * for each message.
 */
#include "IMChat/ChatScreen/ChatBubbleCells.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"
#include "kit/ui/Window.h"
#include "IMChat/ChatScreen/ChatScreenStyle.h"

namespace {

constexpr double kHeadSize = 40;
// The head ends at 14 + 40 = 54 from the row's edge, which leaves 14 before the bubble at
// kBubbleEdge, 68.
constexpr double kHeadEdge = 14;

}  // namespace

void buildChatBubbleCell(ChatBubbleCell* cell)
{
    const double width = AppStyle::Page::width();
    cell->setFrame(QRectF(0, 0, width, 90));
    cell->setBackgroundColor(AppStyle::Colour::clear);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    kit::View* content = cell->contentView();
    content->setBackgroundColor(AppStyle::Colour::clear);
    const bool me = cell->side() == ChatBubbleCell::Side::Me;

    // Rows of a long chat pass by many times: what they draw is kept rather than drawn again.
    cell->timeLab = AppStyle::label(content, QRectF(0, 8, width, 18), ChatScreenStyle::messageTime());
    cell->timeLab->setCachesDrawnText(true);

    auto* head = new kit::ImageView(
        QRectF(me ? width - kHeadEdge - kHeadSize : kHeadEdge, ChatBubbleText::kBubbleTop, kHeadSize, kHeadSize));
    // Filling lets a picture that is not square spill over the frame; clipping with a radius of
    // half the size cuts it to a circle.
    head->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    head->setClipsToBounds(true);
    head->setCornerRadius(kHeadSize / 2);
    head->setKeepsDrawnPicture(true);
    content->addSubview(head);
    cell->headImg = head;

    // The bubble is only its picture, stretched from its middle; the text lies over it.
    auto* bubble = new kit::Button(QRectF());
    const kit::Image picture =
        kit::Image::named(me ? QStringLiteral("chat_send_bg") : QStringLiteral("chat_recive_bg"));
    // Caps of half the picture keep its corners unstretched at larger sizes. The cast drops
    // fractions: a picture 45 wide gets a cap of 22.
    bubble->setBackgroundImage(picture.stretchableImageWithLeftCapWidth(static_cast<int>(picture.size().width() / 2),
                                                                        static_cast<int>(picture.size().height() / 2)));
    bubble->setUserInteractionEnabled(false);
    bubble->setKeepsDrawnPicture(true);
    content->addSubview(bubble);
    cell->textBgView = bubble;

    auto* text = new MessageView(QRectF());
    content->addSubview(text);
    cell->messageView = text;

    // An empty size counts as one line, so the separator starts at 82 in the row of 90.
    auto* line = new kit::ImageView(chatLineFrame(width, QSizeF()));
    line->setImage(kit::Image::named(QStringLiteral("chat_line")));
    content->addSubview(line);
    cell->lineImage = line;

    // Peer rows leave notSentLab null, which fill checks before using it.
    if (me) {
        cell->notSentLab = AppStyle::label(content, QRectF(), ChatScreenStyle::notSent(), ChatBubbleCell::kNotSentText);
        cell->notSentLab->setHidden(true);
    }
}
