#pragma once

#include "IMChat/Sample/CellFrameModel.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// A sample message row: the time over the row when it shows, the icon and the bubble on the
// sender's side.
class MessageCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "cell"
    MessageCell();
    void setCellFrame(const CellFrameModel& frame);

    QPointer<kit::Label> timeLabel;
    QPointer<kit::ImageView> iconView;
    QPointer<kit::Button> textView;
    QPointer<kit::Label> textLabel;
};

// "所有用户列表": a sample chat that shows the conversation of the resource "messages.json" as
// bubbles and adds what the user types; nothing is sent or kept. No screen of the app opens it.
class QVChatViewController : public kit::ViewController,
                             public kit::TableViewDataSource,
                             public kit::TableViewDelegate,
                             public kit::TextFieldDelegate {
    Q_OBJECT

public:
    static const QString kTitle;  // "所有用户列表"
    static constexpr double kBarHeight = 44;

    QVChatViewController();
    ~QVChatViewController() override;

    void loadView() override;
    void viewDidLoad() override;

    bool textFieldShouldReturn(kit::TextField& textField) override;
    void keyboardWillChangeFrame(const kit::Notification& notification);
    void endEditing();

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(kit::ScrollView& scrollView) override;

    const SampleConversation& conversation() const { return conversation_; }

    // Outlets of the layout.
    QPointer<kit::TableView> tableView;
    QPointer<kit::ImageView> inputBar;
    QPointer<kit::TextField> textField;
    QPointer<kit::Button> voiceButton;
    QPointer<kit::Button> upButton;
    QPointer<kit::Button> smileButton;

private:
    SampleConversation conversation_;
};

// The layouts "QVChatViewController" (the table and the input bar) and "MessageCell".
void buildQVChatViewController(QVChatViewController* controller);
void buildMessageCell(MessageCell* cell);
