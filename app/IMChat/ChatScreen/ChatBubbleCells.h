#pragma once

#include "IMChat/ChatScreen/ChatBubbleText.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// Draws a message's text inside its bubble: faces as 20-point pictures, every other character on
// its own, where ChatBubbleText puts them.
class MessageView : public kit::View {
    Q_OBJECT

public:
    explicit MessageView(const QRectF& frame = QRectF());
    // Lays the segments out at the bubble's width and draws them from now on.
    void showMessage(const QStringList& segments, const kit::Value& faceTable);
    const ChatBubbleText::Layout& shownLayout() const { return layout_; }
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    ChatBubbleText::Layout layout_;
};

// One message of a conversation: the time above, the head picture beside the bubble on the
// sender's side, the text in the bubble. Each fill replaces everything the row showed before.
class ChatBubbleCell : public kit::TableViewCell {
    Q_OBJECT

public:
    enum class Side { Me, To };
    static const QString kNotSentText;  // "未发送"

    ChatBubbleCell(Side side, const QString& reuseIdentifier);
    Side side() const { return side_; }

    // The text, the head picture, the time "yyyy-MM-dd HH:mm:ss" and, for the user's own message,
    // whether it failed to go out.
    void fill(const QString& content, const kit::Image& headImage, const QString& chatTime, bool notSent,
              const kit::Value& faceTable);

    QString content() const { return content_; }
    const QStringList& messageList() const { return messageList_; }
    QSizeF contentSize() const { return contentSize_; }

    // Outlets of the layout.
    QPointer<kit::ImageView> headImg;
    QPointer<kit::Label> timeLab;
    QPointer<kit::Button> textBgView;
    QPointer<MessageView> messageView;
    QPointer<kit::Label> notSentLab;
    QPointer<kit::ImageView> lineImage;  // the row's separator

private:
    // Puts the separator under the bubble of a message of more than one line; a one-line
    // message's stays where the layout put it.
    void changeCellFrame();

    Side side_;
    QString content_;
    QStringList messageList_;
    QSizeF contentSize_;
};

// The user's own message, its bubble against the right edge.
class ChatMeCell : public ChatBubbleCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "ChatMeCellIdentifier"
    ChatMeCell() : ChatBubbleCell(Side::Me, kReuseIdentifier) {}
    void setChatMeCell(const QString& content, const kit::Image& meHeadImage, const QString& chatTime, bool notSent,
                       const kit::Value& faceTable)
    {
        fill(content, meHeadImage, chatTime, notSent, faceTable);
    }
};

// The peer's message, its bubble against the left edge.
class ChatToCell : public ChatBubbleCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "ChatToCellIdentifier"
    ChatToCell() : ChatBubbleCell(Side::To, kReuseIdentifier) {}
    void setChatToCell(const QString& content, const kit::Image& toHeadImage, const QString& chatTime,
                       const kit::Value& faceTable)
    {
        fill(content, toHeadImage, chatTime, false, faceTable);
    }
};

// The layouts "ChatMeCell" and "ChatToCell": the time, the head picture, the bubble and the text.
void buildChatBubbleCell(ChatBubbleCell* cell);
// Where the bubble and its text go in a row of `width` for content of `size`.
QRectF chatBubbleFrame(ChatBubbleCell::Side side, double width, const QSizeF& size);
QRectF chatMessageFrame(ChatBubbleCell::Side side, double width, const QSizeF& size);
// The separator of a row of `width` for content of `size`: the layout's place for one line, else
// 8 points under the bubble, but never below the row's last point (the row ends 6 under it).
QRectF chatLineFrame(double width, const QSizeF& size);
