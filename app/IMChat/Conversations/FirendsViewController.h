#pragma once

#include "IMChat/Conversations/FirendsViewControllerModel.h"
#include "IMChat/IMreciveMessage.h"
#include "kit/ui/Button.h"
#include "kit/ui/SegmentedControl.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// "消息": the people who wrote to the signed-in user, one row each with their newest message,
// read from the user's chat history. "最近" lists those who wrote since the start of today,
// "历史" everyone; the search bar above the rows finds senders by name; a swipe deletes the whole
// conversation with a sender (both directions); a tap opens the chat. While it shows, it is the
// receiver of incoming messages and reads its rows again for each.
class FirendsViewController : public kit::ViewController,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate,
                              public kit::TextFieldDelegate,
                              public IMreciveMessage {
    Q_OBJECT

public:
    static const QString kRecentTitle;  // "最近"
    static const QString kHistoryTitle;  // "历史"
    static const QString kSearchPlaceholder;  // "输入用户名"
    static const QString kCancelTitle;  // "取消"
    static const QString kDeleteTitle;  // "删除"
    static const QString kDeleteFailedText;  // "删除失败，请稍后重试!"
    static const QString kPushedFromLogin;  // "login"
    static constexpr double kSearchBarHeight = 40;

    FirendsViewController();
    ~FirendsViewController() override;

    void setPushViewe(const QString& value) { pushViewe_ = value; }
    QString pushViewe() const { return pushViewe_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Passes the editing state on to the table.
    void setEditing(bool editing, bool animated);

    void backBarBtnAction(kit::Button* sender);
    void segmentChanged();
    void searchTextChanged(const QString& text);
    void searchBarCancelButtonClicked(kit::Button* sender);
    void loadRows();

    void reciveIMmessage(const IMmessage& message) override;

    void textFieldDidBeginEditing(kit::TextField& textField) override;
    bool textFieldShouldReturn(kit::TextField& textField) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    void commitEditingStyle(kit::TableView& tableView, kit::TableViewCell::EditingStyle style,
                            const kit::IndexPath& indexPath) override;

    // State, for tests.
    const FirendsViewControllerModel& model() const { return model_; }
    // Answers once the rows asked for last have arrived.
    bool isLoading() const { return pendingLoads_ > 0; }

    // Outlets of the layout.
    QPointer<kit::TableView> cTable;
    QPointer<kit::View> searchbar;
    QPointer<kit::TextField> searchField;
    QPointer<kit::Button> cancelButton;
    QPointer<kit::SegmentedControl> segment;

private:
    void endSearchEditing();

    QString pushViewe_;
    FirendsViewControllerModel model_;
    int pendingLoads_ = 0;
    quint64 loadTicket_ = 0;
};

// The layout "FirendsViewController": the search bar over the table, and the segments for the bar.
void buildFirendsViewController(FirendsViewController* controller);
