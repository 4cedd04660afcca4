/*
 * Shows chat messages as bubbles, placing everything in a row from one measured text size. fill
 * drives the work: the message view turns the segments into a layout, the layout's size is kept in
 * contentSize_, and the free frame functions at the end compute the bubble, text and separator
 * places from it. Drawing later walks the stored pieces and measures nothing again.
 */
#include "IMChat/ChatScreen/ChatBubbleCells.h"

#include "AppShell/Style/AppStyle.h"

#include <QPainter>

#include <algorithm>

const QString ChatBubbleCell::kNotSentText = QStringLiteral("未发送");
const QString ChatMeCell::kReuseIdentifier = QStringLiteral("ChatMeCellIdentifier");
const QString ChatToCell::kReuseIdentifier = QStringLiteral("ChatToCellIdentifier");

MessageView::MessageView(const QRectF& frame) : kit::View(frame)
{
    setBackgroundColor(AppStyle::Colour::clear);
    setUserInteractionEnabled(false);
    // Scrolling shows the same bubbles again: each keeps its drawn text until the text changes.
    setKeepsDrawnPicture(true);
}

void MessageView::showMessage(const QStringList& segments, const kit::Value& faceTable)
{
    layout_ = ChatBubbleText::layout(segments, faceTable);
    setNeedsDisplay();
}

void MessageView::drawRect(QPainter& painter, const QRectF&)
{
    painter.setFont(ChatBubbleText::font());
    painter.setPen(AppStyle::Colour::black);
    for (const ChatBubbleText::Piece& piece : layout_.pieces) {
        if (!piece.faceKey.isEmpty())
            kit::Image::named(piece.faceKey).draw(painter, piece.rect);
        else
            painter.drawText(piece.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, piece.text);
    }
}

ChatBubbleCell::ChatBubbleCell(Side side, const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier), side_(side)
{
    // The layout asks side() where the head goes and which bubble picture to use, so side_ has to
    // be set before this call.
    buildChatBubbleCell(this);
}

void ChatBubbleCell::fill(const QString& content, const kit::Image& headImage, const QString& chatTime, bool notSent,
                          const kit::Value& faceTable)
{
    if (headImg)
        headImg->setImage(headImage);
    if (timeLab)
        timeLab->setText(ChatBubbleText::bubbleTime(chatTime));
    content_ = content;
    // A null message gives no segments, which still lay out as one line, 0 wide and 40 high: the
    // bubble is then its padding alone, 30 wide.
    messageList_ = content.isNull() ? QStringList() : ChatBubbleText::shownSegments(content);
    if (messageView)
        messageView->showMessage(messageList_, faceTable);
    // Has to follow showMessage, or a reused row would size its bubble for the message it showed
    // before.
    contentSize_ = messageView ? messageView->shownLayout().size : QSizeF();
    const double width = frame().width();
    if (messageView)
        messageView->setFrame(chatMessageFrame(side_, width, contentSize_));
    if (textBgView)
        textBgView->setFrame(chatBubbleFrame(side_, width, contentSize_));
    // Only the user's own rows have this label; in a peer's row the outlet stays null.
    if (notSentLab) {
        notSentLab->setHidden(!notSent);
        const QRectF bubble = chatBubbleFrame(side_, width, contentSize_);
        // 44 wide from 48 left of the bubble leaves a gap of 4. For a one-line bubble, 40 high,
        // the label's top is 34 + 10 = 44.
        notSentLab->setFrame(QRectF(bubble.left() - 48, bubble.top() + (bubble.height() - 20) / 2, 44, 20));
    }
    changeCellFrame();
}

void ChatBubbleCell::changeCellFrame()
{
    if (lineImage)
        lineImage->setFrame(chatLineFrame(frame().width(), contentSize_));
}

QRectF chatBubbleFrame(ChatBubbleCell::Side side, double width, const QSizeF& size)
{
    using namespace ChatBubbleText;
    const double bubbleWidth = size.width() + 2 * kBubblePadding;
    // The user's bubble grows leftwards from a fixed right edge: in a row of 320, text 40 wide
    // gives a bubble of 70 at x 182, ending at 252.
    const double x = side == ChatBubbleCell::Side::Me ? width - (bubbleWidth + kBubbleEdge) : kBubbleEdge;
    return QRectF(x, kBubbleTop, bubbleWidth, size.height());
}

QRectF chatMessageFrame(ChatBubbleCell::Side side, double width, const QSizeF& size)
{
    using namespace ChatBubbleText;
    // Has to stay one kBubblePadding inside chatBubbleFrame's x: the same 320 and 40 give 197,
    // which is 182 + 15.
    const double x = side == ChatBubbleCell::Side::Me ? width - (size.width() + kBubbleEdge + kBubblePadding)
                                                      : kBubbleEdge + kBubblePadding;
    return QRectF(x, kBubbleTop, size.width(), size.height());
}

QRectF chatLineFrame(double width, const QSizeF& size)
{
    using namespace ChatBubbleText;
    constexpr double kSeparatorHeight = 1;
    constexpr double kOneLineContent = 50;  // a taller content has more than one line
    constexpr double kUnderBubble = 8;
    // A reused row goes back to the layout's place when its new message has one line.
    if (size.height() <= kOneLineContent)
        return QRectF(0, kBubbleTop + kTopInset + kLineHeight + kBottomInset + kUnderBubble, width, kSeparatorHeight);
    const double underBubble = kBubbleTop + size.height() + kUnderBubble;
    // The row ends at the content's height + 40, so its last point wins here: two lines, 64 high,
    // put the separator at 103, not 106.
    return QRectF(0, std::min(underBubble, rowHeight(size.height()) - kSeparatorHeight), width, kSeparatorHeight);
}
