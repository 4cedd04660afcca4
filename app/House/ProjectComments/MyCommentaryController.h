#pragma once

#include "AppShell/Paging/PagedListTable.h"
#include "House/ProjectComments/FFReplayTextView.h"
#include "House/ProjectComments/MyCommentaryControllerModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <functional>
#include <memory>

// "评论": the users' comments on one project, and the input bar to write a new one. The list is
// a growing PagedListTable: it always asks for page 1 and grows the page by 5 with every pull-up
// (5, 10, 15, ...), so it holds the first comments of the server's list, replaced whole by each
// answer; a pull-down asks again with the size reached. A pull waits a moment before it asks.
// Only the newest list request's answer counts. A comment is sent without asking for a sign-in;
// its text stays in the bar until the server has accepted it, and then the opener's block runs
// once and the screen pops. The two server paths are the opener's.
class MyCommentaryController : public kit::ViewController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate {
    Q_OBJECT

public:
    static const QString kNavigationTitle;  // "评论"
    static const QString kLoadingText;  // "加载中..."
    static const QString kLoadFailedText;  // "加载失败"
    static inline const QString& kEmptyCommentText = MyCommentaryControllerModel::kEmptyCommentText;
    static const QString kSendingText;  // "提交中..."
    static const QString kSendFailedText;  // "提交失败"
    static const QString kSentText;  // "评论发表成功！"
    static inline const QString& kNoCommentsText = MyCommentaryControllerModel::kNoCommentsText;
    static constexpr int kPageSizeStep = 5;
    static constexpr double kBarHeight = 54;
    static constexpr double kHeaderHeight = 80;
    // How long a pull waits before it asks.
    static constexpr double kRefreshDelay = 0.3;

    MyCommentaryController();

    void setHid(const QString& value) { hid_ = value; }
    QString hid() const { return hid_; }
    void setHtype(int value) { htype_ = value; }
    int htype() const { return htype_; }
    void setTitleStr(const QString& value) { titleStr_ = value; }
    QString titleStr() const { return titleStr_; }
    void setUrlstring(const QString& value) { urlstring_ = value; }
    QString urlstring() const { return urlstring_; }
    void setUrlCommit(const QString& value) { urlCommit_ = value; }
    QString urlCommit() const { return urlCommit_; }
    void setCommitNewCommentSuccess(std::function<void()> value) { commitNewCommentSuccess_ = std::move(value); }
    std::function<void()> commitNewCommentSuccess() const { return commitNewCommentSuccess_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void leftBarBtnAction(kit::Button* sender);
    void headerRereshing();
    void footerRereshing();
    void closeKeyBoad();
    // The send block of the input bar.
    void sendComment(const QString& text);

    // State, for the screen's tests.
    const kit::Value& datas() const { return pager_.rows(); }
    // The size of the last list that arrived.
    int pagesize() const { return pager_.list().pageSize(); }
    int counts() const { return model_.count(); }
    const MyCommentaryControllerModel& model() const { return model_; }
    QString countText() const { return countText_; }
    bool isSending() const { return sending_; }

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Outlets: the table of the layout, the list header (made anew with every list) and its two
    // labels, and the input bar (made when the screen first appears).
    QPointer<kit::TableView> mianTable;
    QPointer<kit::View> listHeader;
    QPointer<kit::Label> headerTitleLabel;
    QPointer<kit::Label> headerCountLabel;
    QPointer<FFReplayTextView> replayView;

private:
    void initCustomNavgationBar();
    void initUser();
    void initListData(const PagedList::Request& request);
    void sendListRequest(const PagedList::Request& request);
    void getHouseCommentListWithStatus(quint64 ticket, bool status, const kit::Value& result);
    void sendCommit();
    void getHouseCommentAddWithStatus(bool status, const kit::Value& result);
    kit::View* getTableViewHeaderView();

    QString hid_{};
    int htype_{};
    QString titleStr_{};
    QString urlstring_{};
    QString urlCommit_{};
    std::function<void()> commitNewCommentSuccess_{};
    PagedListTable pager_{PagedList::Growing{kPageSizeStep, kPageSizeStep}};
    MyCommentaryControllerModel model_;
    QString countText_;
    bool sending_ = false;
};

// The layout "MyCommentaryController": the comment table between the bar and the input bar.
void buildMyCommentaryController(MyCommentaryController* controller);
// The list's header: the project's name over the count line and a hairline. Fills the header
// outlets and returns the header.
kit::View* buildMyCommentaryControllerHeader(MyCommentaryController* controller);
