/*
 * Drives one conversation: it loads the stored messages, shows them as bubbles, sends what is
 * typed and swaps the keyboard with the emoji board. Loading, sending and receiving change model_
 * first and then call showRows. Work on the history is queued under the signed-in user's name and
 * reports back in callbacks, so rows may have been added in between. A written message is followed
 * by a ping, whose answer or loss decides whether it is marked as not sent. The keyboard handlers
 * set the table's bottom and the reason strip its top, each keeping the other's edge.
 */
#include "IMChat/ChatScreen/ChatViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "IMChat/ChatConfig.h"
#include "IMChat/ChatScreen/ChatBubbleCells.h"
#include "IMChat/ChatScreen/ChatFaces.h"
#include "IMChat/IMmessageDao.h"
#include "IMChat/QVXMPPManager.h"
#include "kit/db/WriteQueue.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Dates.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Animation.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Window.h"
#include "IMChat/ChatScreen/ChatScreenStyle.h"

const QString ChatViewController::kPlaceholder = QStringLiteral("请输入文字");
const QString ChatViewController::kSendTitle = QStringLiteral("发送");
const QString ChatViewController::kPhotoResource = QStringLiteral("QuvanIOS客户端");

namespace {

const QString kPingNamespace = QStringLiteral("urn:xmpp:ping");

// Signed out there is nobody: the user name kept for the sign-in screen names no history here.
QString ownUserName()
{
    return QVXMPPManager::signedInUserName();
}

// Marks a sent message as not sent in its history, whether or not its screen is still there.
void storeNotSent(const QString& me, const IMmessage& record)
{
    IMmessageDao::queue(me).async([me, record] {
        return IMmessageDao().markNotSentWithDboName(me, record, ChatViewControllerModel::kNotSentMark);
    });
}

}  // namespace

ChatViewController::ChatViewController() = default;

ChatViewController::~ChatViewController()
{
    // viewWillDisappear already unregisters, but a screen destroyed without disappearing would
    // leave handlers that hold a dead `this`.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void ChatViewController::loadView()
{
    buildChatViewController(this);
}

void ChatViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    if (txtField) {
        txtField->setDelegate(this);
        txtField->setPlaceholder(kPlaceholder);
        txtField->setFont(ChatScreenStyle::messageField().font);
        txtField->setClearButtonMode(kit::TextField::ViewMode::WhileEditing);
        txtField->setEnablesReturnKeyAutomatically(true);
        auto* inset = new kit::View(QRectF(0, 0, 8, 1));
        inset->setBackgroundColor(AppStyle::Colour::clear);
        txtField->setLeftView(inset);
        txtField->setLeftViewMode(kit::TextField::ViewMode::Always);
        txtField->setKeyboardType(kit::KeyboardType::Default);
        txtField->setReturnKeyType(kit::ReturnKeyType::Send);
    }
    kit::onTap(sendBtn, this, &ChatViewController::sendChatMessage);
    kit::onTap(faceBtn, this, &ChatViewController::faceBoardClick);
    if (mainTable) {
        mainTable->setDataSource(this);
        mainTable->setDelegate(this);
        mainTable->addGestureRecognizer(std::make_shared<kit::TapGestureRecognizer>(
            kit::guarded(this, [this](kit::GestureRecognizer&) { endEdit(); })));
    }
    AppStyle::dressPushedScreen(this, toUser_);
    // toUser_ has to be set before the view loads: the title and the model's peer are taken from
    // it here, and takesIncoming compares senders with that peer.
    model_.setPeer(toUser_);
    model_.setMe(ownUserName());
    // The board publishes the face table the bubbles draw from.
    makeFaceBoard();
    // A consultant's photo, and the user's own, may arrive after the rows that show it.
    if (QVXMPPManager::hasSharedInstance()) {
        QVXMPPManager& engine = QVXMPPManager::sharedInstance();
        QObject::connect(&engine.xmppvCardAvatarModule(), &kit::xmpp::VCardAvatar::avatarChanged, this,
                         [this](const kit::xmpp::Jid& jid, const QByteArray&) {
                             // getUserHeadImage caches by user name, the fallback picture
                             // included, so the entry has to go before the reload or the old photo
                             // would be drawn again.
                             photos_.remove(jid.node());
                             if (mainTable)
                                 mainTable->reloadData();
                         });
        // The user's own picture is loaded as the other side's, from the vCard; asked for anew at
        // each chat, so that one set since the last is shown.
        const QString me = ownUserName();
        if (!me.isEmpty())
            engine.xmppvCardTempModule().fetchvCard(kit::xmpp::Jid(me, ChatConfig::chatHost(), kPhotoResource));
    }
}

FaceBoard* ChatViewController::makeFaceBoard()
{
    // The field owns the board while it stands in for the keys and drops it for them: a board is
    // made anew each time it is chosen.
    auto* board = new FaceBoard();
    board->setDelegate(this);
    board->setInputTextField(txtField);
    faceBoard = board;
    // Until the field takes the board as its input view, the screen's view owns it, so a board
    // that is never chosen goes with the screen.
    if (txtField && !txtField->inputView())
        board->setParent(view());
    board->setHidden(true);
    return board;
}

void ChatViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    IMreciveMessage::shown() = kit::sharedFrom(this);
    loadHistory();
    auto& center = kit::NotificationCenter::defaultCenter();
    // Cleared first, because a second appearance would otherwise register the same handlers again
    // and each notification would run them twice.
    center.removeObserver(this);
    center.addObserver(this, kit::Keyboard::WillShowNotification,
                       [this](const kit::Notification& n) { inputKeyboardWillShow(n); });
    center.addObserver(this, kit::Keyboard::WillHideNotification,
                       [this](const kit::Notification& n) { inputKeyboardWillHide(n); });
}

void ChatViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    // The screen that appears next may have taken the role already.
    if (IMreciveMessage::shown().lock().get() == static_cast<IMreciveMessage*>(this))
        IMreciveMessage::shown().reset();
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void ChatViewController::loadHistory()
{
    const QString me = ownUserName();
    const QString peer = toUser_;
    model_.setMe(me);
    // beginLoading comes before the read is queued, so a message sent or received meanwhile is set
    // aside by append and put back after the stored rows; called later, it would let finishLoading
    // drop that message.
    model_.beginLoading();
    IMmessageDao::queue(me).read([me, peer] { return IMmessageDao().selectMsgsWithDboName(me, me, peer); },
                                 kit::guarded(this, [this](std::vector<IMmessage> stored) {
                                     model_.finishLoading(std::move(stored));
                                     showRows(false);
                                     markRead();
                                 }));
}

void ChatViewController::markRead()
{
    // The update runs before the count, so the number that reaches the badge no longer includes
    // this peer's messages. -1 stands for a missing table or a failed update and leaves the badge
    // as it is; 0 is a real count and is passed on.
    const QString me = ownUserName();
    const QString peer = toUser_;
    // The badge keeps what is still unread elsewhere: the housekeeper's counters and other chats.
    IMmessageDao::queue(me).read(
        [me, peer]() -> int {
            IMmessageDao dao;
            // A history with nothing in it yet has nothing to mark.
            if (!dao.isTableOK(QStringLiteral("im_msg_his"), me) || !dao.updateMsgsReadedWithWithDboName(me, peer, me))
                return -1;
            return dao.selectNoReadedMsgsWithDboName(me, me);
        },
        [](int unread) {
            if (unread >= 0)
                QVXMPPManager::setBadgeAfterChatRead(unread);
        });
}

void ChatViewController::showRows(bool scrollToEnd)
{
    if (!mainTable)
        return;
    // The reload comes first, because the table must know the new last row before it can scroll
    // there. With 5 messages the target is row 4; with none there is nothing to scroll to.
    mainTable->reloadData();
    if (scrollToEnd && model_.count() > 0)
        mainTable->scrollToRowAtIndexPath(kit::IndexPath::forRow(model_.count() - 1, 0),
                                          kit::TableView::ScrollPosition::Bottom, true);
}

// Sending.

void ChatViewController::sendChatMessage(kit::Button*)
{
    send();
}

bool ChatViewController::textFieldShouldReturn(kit::TextField&)
{
    send();
    return true;
}

void ChatViewController::send()
{
    // Only an empty text is refused; blanks are sent as typed.
    if (!txtField || txtField->text().isEmpty())
        return;
    const QString text = txtField->text();
    const QString me = ownUserName();
    const QString time = kit::dates::format(kit::Date::now(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QVXMPPManager& engine = QVXMPPManager::sharedInstance();
    kit::xmpp::Client& stream = engine.xmppStream();
    const bool written = stream.send(QVXMPPManager::chatMessageStanza(me, toUser_, text, time));
    // Cleared even when the stream did not take the message: the text stays visible as a row
    // marked not sent.
    txtField->setText(QString());

    IMmessage record = ChatViewControllerModel::sentRecord(text, me, toUser_, time);
    // Marked before the append and the insert, so the row and the history both start with the mark
    // and need no later update.
    if (!written)
        record.other1 = ChatViewControllerModel::kNotSentMark;
    // Shown at once, so that an answer that comes before the history has it lands below it.
    model_.append(record);
    showRows(true);
    IMmessageDao::queue(me).async([me, record] { return IMmessageDao().insertIMmessageWithDboName(me, record); },
                                  kit::guarded(this, [this, record](bool stored) {
                                      // Not in the history, not shown: the next appearance would lose it anyway.
                                      if (!stored && model_.remove(record))
                                          showRows(false);
                                  }));
    // A ping could be answered although this message was never written, which would clear the
    // reason just shown, so the method stops here.
    if (!written) {
        showNotSentReason(ChatViewControllerModel::notSentReason(engine.unavailable()));
        return;
    }
    // The server handles a stream's stanzas in order: its answer to a ping sent behind the
    // message says it has the message. A stream that ends first lost it.
    kit::xmpp::Element ping(QStringLiteral("iq"), kit::xmpp::ns::client);
    ping.setAttribute(QStringLiteral("type"), QStringLiteral("get"))
        .setAttribute(QStringLiteral("to"), ChatConfig::chatHost());
    ping.addChild(kit::xmpp::Element(QStringLiteral("ping"), kPingNamespace));
    // The reply handler holds these guarded callbacks instead of `this`, so storeNotSent still
    // runs for a screen that is gone.
    auto failed = kit::guarded(this, [this](const IMmessage& m) { sendingFailed(m); });
    auto delivered = kit::guarded(this, [this] { showNotSentReason(QString()); });
    const bool asked = stream.sendIq(ping, [me, record, failed, delivered](const kit::xmpp::Element& answer) {
        // Any answer counts, an error included, since it shows that the server got past the
        // message; a null element stands for no answer.
        if (!answer.isNull()) {
            delivered();
            return;
        }
        storeNotSent(me, record);
        failed(record);
    });
    // Without a ping on its way the message can't be confirmed, so it is treated as lost. The mark
    // is queued after the insert above because it needs the record in the history.
    if (!asked) {
        storeNotSent(me, record);
        sendingFailed(record);
    }
}

void ChatViewController::sendingFailed(const IMmessage& record)
{
    // The row may already be gone because the history refused it; then nothing is redrawn, but the
    // reason is still shown.
    if (model_.markNotSent(record))
        showRows(false);
    const auto why = QVXMPPManager::hasSharedInstance() ? QVXMPPManager::sharedInstance().unavailable()
                                                        : ChatUnavailable::Unreachable;
    showNotSentReason(ChatViewControllerModel::notSentReason(why));
}

void ChatViewController::showNotSentReason(const QString& reason)
{
    if (!notSentReasonLab || !mainTable)
        return;
    // Set before the early return, so a new reason replaces the old one while the strip is already
    // up.
    notSentReasonLab->setText(reason);
    const bool shown = !reason.isEmpty();
    if (shown == !notSentReasonLab->isHidden())
        return;
    notSentReasonLab->setHidden(!shown);
    // The conversation starts under the strip while it shows, so it hides no message.
    const QRectF table = mainTable->frame();
    // The table's top moves and its bottom stays where the keyboard handling put it. With the
    // strip at 64 and the table's bottom at 500, showing the strip gives a table from 92 that is
    // 408 high; hiding it gives 64 and 436.
    const double top = notSentReasonLab->frame().top() + (shown ? kNotSentStripHeight : 0);
    mainTable->setFrame(QRectF(table.left(), top, table.width(), table.bottom() - top));
    showRows(true);
}

// Receiving.

void ChatViewController::reciveIMmessage(const IMmessage& message)
{
    if (!model_.takesIncoming(message))
        return;
    model_.append(message);
    showRows(true);
    markRead();
}

// The keyboard and the emoji board.

void ChatViewController::faceBoardClick(kit::Button*)
{
    if (!txtField)
        return;
    // The flag tells which board came up last, as inputKeyboardWillShow recorded it. Before any
    // has come up it is false, so the first tap brings up the ordinary keys.
    if (isSystemBoardShow_) {
        txtField->resignFirstResponder();
        FaceBoard* board = faceBoard ? faceBoard.data() : makeFaceBoard();
        board->setHidden(false);
        txtField->setInputView(board);
    } else {
        txtField->setInputView(nullptr);
        txtField->resignFirstResponder();
    }
    txtField->becomeFirstResponder();
    // Chosen after becomeFirstResponder, whose show notification updates the flag: the button
    // pictures the board that the next tap switches to.
    if (faceBtn)
        faceBtn->setBackgroundImage(kit::Image::named(isSystemBoardShow_ ? QStringLiteral("chat_bar_emjo")
                                                                         : QStringLiteral("chat_bar_keybord")));
}

void ChatViewController::endEdit()
{
    kit::Keyboard::endEditing(view(), true);
}

void ChatViewController::scrollViewWillBeginDragging(kit::ScrollView&)
{
    endEdit();
}

void ChatViewController::inputKeyboardWillShow(const kit::Notification& notification)
{
    // The system keys are up unless the field's input view is the current emoji board; a missing
    // field or board also counts as system keys.
    isSystemBoardShow_ = !txtField || !faceBoard || txtField->inputView() != faceBoard.data();
    const QRectF keyboard = kit::Keyboard::rectFromValue(notification.userInfo[kit::Keyboard::FrameEndUserInfoKey]);
    const double duration = notification.userInfo[kit::Keyboard::AnimationDurationUserInfoKey].doubleValue();
    // The keyboard's frame is in the window's coordinates.
    const double viewTop = view()->mapTo(view()->window(), QPoint(0, 0)).y();
    // In the view's own coordinates the bar ends where the keyboard begins. A keyboard top of 400
    // with the view at 20 gives 400 - 20 - 50 = 330; a table starting at 64 then becomes 266 high.
    const double barTop = keyboard.top() - viewTop - kBarHeight;
    kit::animate(duration, kit::guarded(this, [this, barTop] {
                     if (talkBarView)
                         talkBarView->setOrigin(QPointF(0, barTop));
                 }));
    if (mainTable) {
        const double top = mainTable->frame().top();
        mainTable->setFrame(QRectF(0, top, view()->frame().width(), barTop - top));
    }
    showRows(true);
}

void ChatViewController::inputKeyboardWillHide(const kit::Notification&)
{
    // Back to the bottom edge: a view 600 high puts the bar at 550. isSystemBoardShow_ is left
    // alone, so the next tap on the face button still switches away from the board last shown.
    const double barTop = view()->frame().height() - kBarHeight;
    kit::animate(0.3, kit::guarded(this, [this, barTop] {
                     if (talkBarView)
                         talkBarView->setOrigin(QPointF(0, barTop));
                 }));
    if (mainTable) {
        const double top = mainTable->frame().top();
        mainTable->setFrame(QRectF(0, top, view()->frame().width(), barTop - top));
    }
    showRows(true);
}

// Photos.

kit::Image ChatViewController::getUserHeadImage(const QString& user)
{
    // Whatever is found is kept, the fallback too, so a user without a photo is not looked up
    // again for every row; only avatarChanged removes an entry.
    const auto it = photos_.constFind(user);
    if (it != photos_.constEnd())
        return *it;
    kit::Image photo;
    if (!user.isEmpty() && QVXMPPManager::hasSharedInstance()) {
        const QByteArray data = QVXMPPManager::sharedInstance().xmppvCardAvatarModule().photoDataForJID(
            kit::xmpp::Jid(user, ChatConfig::chatHost(), kPhotoResource));
        if (!data.isEmpty())
            photo = kit::Image::fromData(data);
    }
    if (photo.isNull())
        photo = kit::Image::named(QStringLiteral("userhead"));
    photos_.insert(user, photo);
    return photo;
}

// The table.

int ChatViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return model_.count();
}

double ChatViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // Measured with the same published face table that the cell is drawn with, so that row height
    // and bubble agree.
    return model_.rowHeight(indexPath.row, ChatFaces::publishedFaceMap());
}

kit::TableViewCell* ChatViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath)
{
    const IMmessage& message = model_.at(indexPath.row);
    const kit::Value faces = ChatFaces::publishedFaceMap();
    // Each bubble shows its sender's photo: the user's own on the user's messages.
    const kit::Image photo = getUserHeadImage(message.msg_from);
    if (model_.isOwn(message)) {
        auto* cell =
            qobject_cast<ChatMeCell*>(tableView.dequeueReusableCellWithIdentifier(ChatMeCell::kReuseIdentifier));
        // With nothing to reuse the cast gives null and a new cell is made. The content is set
        // either way, as a reused cell was filled for another row.
        if (!cell)
            cell = new ChatMeCell();
        cell->setChatMeCell(message.content, photo, message.msg_time, ChatViewControllerModel::isNotSent(message),
                            faces);
        return cell;
    }
    auto* cell = qobject_cast<ChatToCell*>(tableView.dequeueReusableCellWithIdentifier(ChatToCell::kReuseIdentifier));
    if (!cell)
        cell = new ChatToCell();
    cell->setChatToCell(message.content, photo, message.msg_time, faces);
    return cell;
}
