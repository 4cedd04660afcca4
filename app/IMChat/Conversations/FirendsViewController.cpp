/*
 * Runs the conversation list by passing user actions to the model and the model's rows to the
 * table. Segment changes, typed search text, incoming messages and the return to the screen all
 * end in loadRows, which queries the history through the user's queue and reloads the table when
 * the answer comes. The table callbacks read only from model_, so its rows and the table must
 * change together. While visible, the screen is registered in IMreciveMessage::shown() to get new
 * messages.
 */
#include "IMChat/Conversations/FirendsViewController.h"

#include "AppShell/Style/Hud.h"
#include "AppShell/Style/AppStyle.h"
#include "IMChat/ChatScreen/ChatViewController.h"
#include "IMChat/Conversations/ChatMessageCell.h"
#include "IMChat/IMmessageDao.h"
#include "IMChat/QVXMPPManager.h"
#include "kit/db/WriteQueue.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

const QString FirendsViewController::kRecentTitle = QStringLiteral("最近");
const QString FirendsViewController::kHistoryTitle = QStringLiteral("历史");
const QString FirendsViewController::kSearchPlaceholder = QStringLiteral("输入用户名");
const QString FirendsViewController::kCancelTitle = QStringLiteral("取消");
const QString FirendsViewController::kDeleteTitle = QStringLiteral("删除");
const QString FirendsViewController::kDeleteFailedText = QStringLiteral("删除失败，请稍后重试!");
const QString FirendsViewController::kPushedFromLogin = QStringLiteral("login");

FirendsViewController::FirendsViewController() = default;

FirendsViewController::~FirendsViewController()
{
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void FirendsViewController::loadView()
{
    buildFirendsViewController(this);
}

void FirendsViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // Matches the segment the layout preselects, so the first load lists what the control shows.
    model_.setListType(FirendsViewControllerModel::ListType::Recent);
    AppStyle::PushedBar bar;
    bar.titleView = segment;
    bar.back = [this](kit::Button* sender) { backBarBtnAction(sender); };
    AppStyle::dressPushedScreen(this, QStringLiteral("消息"), bar);
    kit::onValueChanged(segment, this, [this] { segmentChanged(); });
    if (cTable) {
        cTable->setDataSource(this);
        cTable->setDelegate(this);
    }
    if (searchField) {
        searchField->setDelegate(this);
        searchField->setPlaceholder(kSearchPlaceholder);
        searchField->setReturnKeyType(kit::ReturnKeyType::Search);
        // Observes only this screen's search field, so typing in other text fields starts no
        // search here. The destructor removes the observer, whose closure holds this.
        kit::NotificationCenter::defaultCenter().addObserver(
            this, kit::TextField::TextDidChangeNotification,
            [this](const kit::Notification&) {
                if (searchField)
                    searchTextChanged(searchField->text());
            },
            searchField.data());
    }
    kit::onTap(cancelButton, this, &FirendsViewController::searchBarCancelButtonClicked);
    loadRows();
}

void FirendsViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // From here on incoming messages reach reciveIMmessage, until viewWillDisappear takes the
    // registration back.
    IMreciveMessage::shown() = kit::sharedFrom(this);
    // Back from a chat: what was said there shows.
    if (isViewLoaded() && cTable)
        loadRows();
}

void FirendsViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    // Another screen may have registered itself by now, and its entry must stay. The cast makes
    // both sides pointers to the same base class.
    if (IMreciveMessage::shown().lock().get() == static_cast<IMreciveMessage*>(this))
        IMreciveMessage::shown().reset();
}

void FirendsViewController::setEditing(bool editing, bool animated)
{
    if (cTable)
        cTable->setEditing(editing, animated);
}

void FirendsViewController::backBarBtnAction(kit::Button*)
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // After a login the way back leads to the root and skips the screens in between.
    if (pushViewe_ == kPushedFromLogin)
        navigation->popToRootViewControllerAnimated(true);
    else
        navigation->popViewControllerAnimated(true);
}

void FirendsViewController::segmentChanged()
{
    if (!segment)
        return;
    // Index 1 is the history segment. Any other value, such as no selection, counts as recent.
    model_.setListType(segment->selectedSegmentIndex() == 1 ? FirendsViewControllerModel::ListType::History
                                                            : FirendsViewControllerModel::ListType::Recent);
    // While searching, the query ignores the segment, so the mode has to end for the new choice to
    // take effect.
    model_.setSearching(false);
    loadRows();
}

void FirendsViewController::loadRows()
{
    const QString me = QVXMPPManager::signedInUserName();
    // The queued read works on this copy, so later changes to the segment or the search text don't
    // affect a question already asked.
    const FirendsViewControllerModel query = model_;
    const kit::Date now = kit::Date::now();
    // Only the newest question's answer is shown.
    const quint64 ticket = ++loadTicket_;
    ++pendingLoads_;
    IMmessageDao::queue(me).read([query, me, now] { return query.query(me, now); },
                                 kit::guarded(this, [this, ticket](std::vector<IMmessage> rows) {
                                     // Counted down before the ticket check, since an outdated
                                     // answer also ends a pending load. Otherwise isLoading()
                                     // would stay true after quick typing.
                                     --pendingLoads_;
                                     // If loads 4 and 5 are both under way, answer 4 is dropped
                                     // whenever it comes, and only answer 5 fills the table.
                                     if (ticket != loadTicket_)
                                         return;
                                     // The table asks model_ for its row count and cells, so the
                                     // reload follows in the same callback. A table working from
                                     // the old count could ask at() for a row that is gone, and
                                     // at() throws.
                                     model_.setRows(std::move(rows));
                                     if (cTable)
                                         cTable->reloadData();
                                 }));
}

// The search bar.

void FirendsViewController::textFieldDidBeginEditing(kit::TextField&)
{
    if (cancelButton)
        cancelButton->setHidden(false);
    // Only the mode changes here. The listed rows stay until the text changes or something else
    // loads.
    model_.setSearching(true);
}

void FirendsViewController::searchTextChanged(const QString& text)
{
    model_.setSearchText(text);
    // Set again because the mode may have ended, by a segment change for example, while the field
    // still takes text.
    model_.setSearching(true);
    loadRows();
}

bool FirendsViewController::textFieldShouldReturn(kit::TextField&)
{
    endSearchEditing();
    return true;
}

void FirendsViewController::searchBarCancelButtonClicked(kit::Button*)
{
    endSearchEditing();
}

void FirendsViewController::endSearchEditing()
{
    // The rows stay as the search left them until the next segment change or message.
    if (cancelButton)
        cancelButton->setHidden(true);
    model_.setSearching(false);
    if (searchField)
        searchField->endEditing(true);
}

// New messages.

void FirendsViewController::reciveIMmessage(const IMmessage&)
{
    // The message is queued for the history ahead of this read, so the rows include it.
    model_.setSearching(cancelButton && !cancelButton->isHidden());
    // The cancel button's visibility has just set the mode, so a message that arrives during a
    // search repeats the search, and otherwise the chosen segment is read again.
    loadRows();
}

// The table.

int FirendsViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return model_.count();
}

double FirendsViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return ChatMessageCell::kRowHeight;
}

kit::TableViewCell* FirendsViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                 const kit::IndexPath& indexPath)
{
    auto* cell =
        qobject_cast<ChatMessageCell*>(tableView.dequeueReusableCellWithIdentifier(ChatMessageCell::kReuseIdentifier));
    // The table has no cell to reuse yet, as when the first rows appear.
    if (!cell)
        cell = new ChatMessageCell();
    cell->setChatMessageCell(model_.at(indexPath.row));
    return cell;
}

void FirendsViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // The tapped row may no longer exist if the rows were replaced in the meantime, and at() would
    // throw.
    if (!model_.hasRow(indexPath.row) || !navigationController())
        return;
    auto chat = std::make_shared<ChatViewController>();
    chat->setToUser(model_.at(indexPath.row).msg_from);
    navigationController()->pushViewController(chat, true);
}

bool FirendsViewController::canEditRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return true;
}

QString FirendsViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return kDeleteTitle;
}

void FirendsViewController::commitEditingStyle(kit::TableView&, kit::TableViewCell::EditingStyle style,
                                               const kit::IndexPath& indexPath)
{
    if (style != kit::TableViewCell::EditingStyle::Delete || !model_.hasRow(indexPath.row))
        return;
    const QString me = QVXMPPManager::signedInUserName();
    // A copy, because a reload can replace the model's rows before the deletion answers.
    const IMmessage row = model_.at(indexPath.row);
    // Deletes through the same user's queue that loadRows reads from. The row stays visible until
    // the store reports success, so a failure needs no undoing.
    IMmessageDao::queue(me).async(
        [me, sender = row.msg_from] { return IMmessageDao().deleteMsgsWithDboName(me, sender, me); },
        kit::guarded(this, [this, row](bool deleted) {
            if (!deleted) {
                AppStyle::Hud::failure(kDeleteFailedText);
                return;
            }
            // The row may have moved while the store worked: it goes by its sender.
            for (int r = 0; r < model_.count(); ++r) {
                // If the swiped row was 2 and a new sender has since been listed above it, the
                // match is found at 3. If a reload has already dropped the sender, nothing matches
                // and the table is left alone.
                if (model_.at(r).msg_from != row.msg_from)
                    continue;
                // The model goes first, so that with five rows the table already finds a count of
                // four when it removes its own.
                model_.removeRow(r);
                if (cTable)
                    cTable->deleteRowsAtIndexPaths({kit::IndexPath::forRow(r, 0)}, kit::TableView::RowAnimation::Top);
                // The list has one row per sender, so the first match is enough.
                break;
            }
        }));
}
