#pragma once

#include "AppShell/Shell/Screens.h"
#include "Assistant/Threads/AssistantThread.h"
#include "kit/foundation/Error.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/RefreshControl.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <memory>
#include <optional>

// What the assistant thread and the question thread share: the page of last time shown until the
// server answers, page 1 at the bottom, older pages by pulling down, the messages drawn by the
// housekeeper's message cells, and the taps of those cells that open projects, news, the new
// projects list and the adviser page. Each thread says which list it reads and adds what is its
// own.
class AssistantThreadScreen : public kit::ViewController,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate {
    Q_OBJECT

public:
    void setFromFlag(Screens::ThreadFrom from) { fromFlag_ = from; }
    Screens::ThreadFrom fromFlag() const { return fromFlag_; }

    void viewDidLoad() override;

    // Asks for page 1 again (a push about the thread, a question sent).
    void notificationRefreshList();
    void refreshTableView() { notificationRefreshList(); }

    const AssistantThread& thread() const { return thread_; }
    void routerEventWithName(const QString& name, const kit::Value& userInfo) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // A message's row as the threads show it, and its height.
    static kit::TableViewCell* threadCell(kit::TableView& tableView, const kit::Value& message);
    static double threadRowHeight(const kit::Value& message);

    // Scrolls the last row into view when the rows are taller than the table.
    void scrollViewToBottom(bool animated);

    // Outlets of the layouts.
    QPointer<kit::TableView> myTableView;
    QPointer<kit::RefreshControl> refreshControl;

protected:
    // 0: the assistant's thread ("buyingassistant/messagelist"), 1: the questions
    // ("buyingassistant/sendmessagelist").
    explicit AssistantThreadScreen(int listType);
    QString listUrlStr() const;
    // After a page landed (or the cached one): what the thread shows beside its rows.
    virtual void pageShown(bool firstPage) = 0;
    // Whether a first page ends scrolled to the bottom.
    virtual bool scrollsToBottom() const { return true; }
    // What a project message's tap carries decides between the project and the article (the
    // assistant thread); the question thread always opens the project.
    virtual bool readsBuildingFlag() const { return false; }
    void push(const std::shared_ptr<kit::ViewController>& screen);
    void requestPage(PagedList::Load load);
    // Back: to the root when opened from the sign-in, else one screen.
    void goBack();

    AssistantThread thread_;
    Screens::ThreadFrom fromFlag_ = Screens::ThreadFrom::Screen;

private:
    void pageArrived(quint64 ticket, PagedList::Load load, const kit::Value& reply,
                     const std::optional<kit::Error>& error);

    int listType_;
};

// The threads' table, from under the bar to `bottom` points above the screen's bottom, with its
// refresh control.
void buildAssistantThreadTable(AssistantThreadScreen* controller, kit::View* root, double bottom);
// The 44-point bar along the bottom with the red "咨询我的分析师" button (the assistant thread and
// the delegation list); answers the button, and the bar through `bar`.
kit::Button* buildConsultBar(kit::View* root, kit::View** bar);
