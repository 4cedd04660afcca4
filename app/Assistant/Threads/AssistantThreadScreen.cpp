/*
 * Drives a message thread from cache to screen. On load it asks for the stored reply and for page
 * 1 at the same time, and whichever lands is put into the AssistantThread, after which the table
 * is reloaded and the subclass is told through pageShown(). A ticket ties each reply to its
 * request, so a superseded one leaves the rows alone. Taps in the cells come back through
 * routerEventWithName(), which opens the matching screen.
 */
#include "Assistant/Threads/AssistantThreadScreen.h"

#include "Assistant/Cells/MessageCells.h"
#include "Assistant/Threads/MyHuntAdviserTVC.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Stores/ComUrlDicCoredataService.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/AppStyle.h"
#include "House/HouseNewsDetailsVC.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ScreenHouesViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/BlackGlobalRequest.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;

AssistantThreadScreen::AssistantThreadScreen(int listType) : listType_(listType) {}

// Also the key under which page 1 is stored and later looked up, together with the user's id on
// reading. The two list types need different addresses, or one thread would show the other's
// cached rows.
QString AssistantThreadScreen::listUrlStr() const
{
    return ApiBaseUrl() +
        (listType_ == 1 ? QStringLiteral("buyingassistant/sendmessagelist")
                        : QStringLiteral("buyingassistant/messagelist"));
}

void AssistantThreadScreen::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    if (myTableView) {
        myTableView->setDataSource(this);
        myTableView->setDelegate(this);
    }
    // Pulling down loads older messages here; a reload of page 1 goes through
    // notificationRefreshList().
    if (refreshControl)
        kit::onValueChanged(refreshControl, this, [this] { requestPage(PagedList::Load::More); });
    // The thread of last time, until page 1 arrives.
    ComUrlDicCoredataService::dicQueryByUserIdLater(
        UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)[QStringLiteral("userid")],
        listUrlStr(), kit::guarded(this, [this](const Value& cached) {
            // The lookup answers later, so page 1 may already have landed; its rows must not give
            // way to older ones. The whole reply was stored, hence the step into `data`.
            if (!cached[QStringLiteral("data")].isDictionary() || thread_.currentPage() > 0)
                return;
            thread_.showCached(cached[QStringLiteral("data")]);
            if (myTableView)
                myTableView->reloadData();
            // False, because these rows do not come from the server: the subclass must not treat
            // the messages as freshly fetched, for instance by zeroing the unread count.
            pageShown(false);
            if (scrollsToBottom())
                kit::dispatch::main(kit::guarded(this, [this] { scrollViewToBottom(false); }));
        }));
    requestPage(PagedList::Load::First);
}

void AssistantThreadScreen::notificationRefreshList()
{
    requestPage(PagedList::Load::Refresh);
}

// begin() comes first because it yields the page number and the ticket. The callback carries the
// ticket and the kind of load back to pageArrived(), since another request may have started by
// then.
void AssistantThreadScreen::requestPage(PagedList::Load load)
{
    const PagedList::Request request = thread_.begin(load);
    const quint64 ticket = request.ticket;
    BlackGlobalRequest::postGetBuyHouseAssitantListWithCurrentPage(
        request.page, request.pageSize, listType_,
        kit::guarded(this, [this, ticket, load](const Value& reply, const std::optional<kit::Error>& error) {
            pageArrived(ticket, load, reply, error);
        }));
}

// Takes in the reply of a request: settles it with the thread, stores it if it is page 1, then
// redraws. The order matters, as the steps after arrived() rely on the rows being in place.
void AssistantThreadScreen::pageArrived(quint64 ticket, PagedList::Load load, const Value& reply,
                                        const std::optional<kit::Error>& error)
{
    // Done before the ticket is looked at, so the spinner stops even when the pull failed or was
    // overtaken by a reload.
    if (refreshControl && load == PagedList::Load::More)
        refreshControl->endRefreshing();
    // The request layer has told the user of a failure; the rows stay as they were.
    if (error) {
        thread_.failed(ticket);
        return;
    }
    // Worked out before arrived() is called, because that call settles the pending request this
    // test reads.
    const bool firstPage = thread_.pending() && thread_.pending()->ticket == ticket && thread_.pending()->page == 1;
    // A late reply or an older page with nothing new ends here: no caching, no redraw, no
    // pageShown().
    if (thread_.arrived(ticket, reply[QStringLiteral("data")]) != PagedList::Outcome::Applied)
        return;
    if (firstPage)
        ComUrlDicCoredataService::updateWithUrlStr_modelDic(listUrlStr(), reply);
    if (myTableView)
        myTableView->reloadData();
    pageShown(firstPage);
    // Older pages do not scroll, as the user is reading at the top. The scroll is queued on the
    // main loop so that it runs after the current call has finished.
    if (firstPage && scrollsToBottom())
        kit::dispatch::main(kit::guarded(this, [this] { scrollViewToBottom(false); }));
}

void AssistantThreadScreen::scrollViewToBottom(bool animated)
{
    if (!myTableView)
        return;
    // Lays the reloaded rows out first; otherwise the content height could still be that of the
    // old rows. With 900 points of content in a table 500 high the offset becomes 400, and content
    // that fits is left where it is.
    myTableView->layoutIfNeeded();
    const double contentHeight = myTableView->contentSize().height();
    const double height = myTableView->frame().height();
    if (contentHeight > height)
        myTableView->setContentOffset(QPointF(0, contentHeight - height), animated);
}

void AssistantThreadScreen::push(const std::shared_ptr<kit::ViewController>& screen)
{
    screen->hidesBottomBarWhenPushed = true;
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, true);
}

// Does nothing when the screen is not inside a navigation controller.
void AssistantThreadScreen::goBack()
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    if (fromFlag_ == Screens::ThreadFrom::SignIn)
        navigation->popToRootViewControllerAnimated(true);
    else
        navigation->popViewControllerAnimated(true);
}

// The end of the line for taps sent up by the cells. Subclasses handle their own names first and
// pass the remaining ones here.
void AssistantThreadScreen::routerEventWithName(const QString& name, const Value& userInfo)
{
    const Value model = userInfo[QVRouterEvent::kMODELKEY];
    if (name == QVRouterEvent::BottomFocusTouched) {
        auto list = std::make_shared<ScreenHouesViewController>();
        list->setIspoop(1);
        push(list);
    } else if (name == QVRouterEvent::PushToMyHuntAdviser) {
        push(std::make_shared<MyHuntAdviserTVC>());
    } else if (name == QVRouterEvent::PushToRecomBuild_BA) {
        // Only a thread that reads the flag can take this branch; elsewhere the same tap falls
        // through to the project page.
        if (readsBuildingFlag() && !userInfo[QVRouterEvent::IS_BUILDHOSUE].boolValue()) {
            // The article's id sits under `newid` in such a message. It is moved to `id` in a deep
            // copy, so the row the thread holds keeps its own id.
            Value article = model.mutableDeepCopy();
            article.set(QStringLiteral("id"), model[QStringLiteral("newid")]);
            auto news = std::make_shared<HouseNewsDetailsVC>();
            news->setInfoDic(article);
            push(news);
            return;
        }
        auto project = std::make_shared<HouseDetailViewController>();
        project->setHid(CellText::changeString(model[QStringLiteral("houseid")]));
        project->setHtype(model[QStringLiteral("htype")].intValue());
        if (readsBuildingFlag())
            project->setBuildingDic(model);
        push(project);
    } else if (name == QVRouterEvent::PushToBANewsVC) {
        auto news = std::make_shared<HouseNewsDetailsVC>();
        news->setInfoDic(model);
        news->setFromTag(model[QStringLiteral("ntype")].intValue() == 1 ? 10 : 11);
        push(news);
    }
    // Any other name stops here.
}

// Table.

int AssistantThreadScreen::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(thread_.rows().count());
}

// The assistant message cells are not in the app yet: until they are, a message takes an empty row
// (MessageCells::assistantCell and assistantHeight with Place::Thread go here).
kit::TableViewCell* AssistantThreadScreen::threadCell(kit::TableView& table, const Value& message)
{
    return MessageCells::assistantCell(table, message, MessageCells::Place::Thread);
}

// Must measure with the same Place as threadCell(), or the heights would not fit the cells drawn.
double AssistantThreadScreen::threadRowHeight(const Value& message)
{
    return MessageCells::assistantHeight(message, MessageCells::Place::Thread);
}

// Rows are read straight from the thread by index, so a change to them has to be followed by
// reloadData() before the table asks for cells again.
kit::TableViewCell* AssistantThreadScreen::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    return threadCell(table, thread_.rows().at(indexPath.row));
}

double AssistantThreadScreen::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    return threadRowHeight(thread_.rows().at(indexPath.row));
}
