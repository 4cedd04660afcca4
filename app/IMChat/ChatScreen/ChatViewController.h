#pragma once

#include "IMChat/ChatScreen/ChatViewControllerModel.h"
#include "IMChat/ChatScreen/FaceBoard.h"
#include "IMChat/IMreciveMessage.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QHash>
#include <QPointer>

// The one-to-one chat with a consultant (`toUser`, also the title): the stored conversation, a
// talk bar with a text field, the emoji board's button and "发送", and the emoji board as the
// field's other keyboard. A message sent goes out on the chat engine's stream and into the
// user's history; one the chat server did not take (the stream offline, or gone before the
// server answered the check that follows every message) is shown and stored as "未发送", and a
// strip over the conversation says why (the chat not connected, the account without chat, ...)
// until a message goes through. While
// the screen shows, it is the application delegate's receiver of incoming messages and takes
// those its peer sent; the others stay in the history for the conversation list. Every
// appearance reloads the history from the store and marks the peer's messages read.
class ChatViewController : public kit::ViewController,
                           public kit::TableViewDataSource,
                           public kit::TableViewDelegate,
                           public kit::TextFieldDelegate,
                           public FaceBoardDelegate,
                           public IMreciveMessage {
    Q_OBJECT

public:
    static const QString kPlaceholder;  // "请输入文字"
    static const QString kSendTitle;  // "发送"
    static const QString kPhotoResource;  // "QuvanIOS客户端"
    static constexpr double kBarHeight = 50;
    static constexpr double kNotSentStripHeight = 28;

    ChatViewController();
    ~ChatViewController() override;

    void setToUser(const QString& value) { toUser_ = value; }
    QString toUser() const { return toUser_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void sendChatMessage(kit::Button* sender);
    void faceBoardClick(kit::Button* sender);
    void endEdit();
    void inputKeyboardWillShow(const kit::Notification& notification);
    void inputKeyboardWillHide(const kit::Notification& notification);
    // The photo of a user's chat address, or "userhead".
    kit::Image getUserHeadImage(const QString& user);

    void reciveIMmessage(const IMmessage& message) override;
    bool showsIncoming(const IMmessage& message) const override { return model_.takesIncoming(message); }
    bool textFieldShouldReturn(kit::TextField& textField) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(kit::ScrollView& scrollView) override;

    // State, for tests.
    const ChatViewControllerModel& model() const { return model_; }
    bool isSystemBoardShow() const { return isSystemBoardShow_; }

    // Outlets of the layout.
    QPointer<kit::TableView> mainTable;
    QPointer<kit::View> talkBarView;
    QPointer<kit::TextField> txtField;
    QPointer<kit::Button> faceBtn;
    QPointer<kit::Button> sendBtn;
    QPointer<kit::Label> notSentReasonLab;
    QPointer<FaceBoard> faceBoard;

private:
    void send();
    void loadHistory();
    void markRead();
    void showRows(bool scrollToEnd);
    void sendingFailed(const IMmessage& record);
    // The strip over the conversation: why the last message did not go, or hidden.
    void showNotSentReason(const QString& reason);
    FaceBoard* makeFaceBoard();

    QString toUser_;
    ChatViewControllerModel model_;
    bool isSystemBoardShow_ = false;
    QHash<QString, kit::Image> photos_;
};

// The layout "ChatViewController": the conversation table and the talk bar under it.
void buildChatViewController(ChatViewController* controller);
