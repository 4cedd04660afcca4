// The chat screen against prosody: a chat opened from a unit type's consultants with the sample
// server's consultant, faces both ways, the history again in order; a second consultant's message
// while a chat is open; a message the chat server never got.
#include "ChatScreenSupport.h"
#include "ChatTestSupport.h"

#include "../SampleServerData.h"
#include "../SignInSupport.h"
#include "IMChat/ChatConfig.h"
#include "IMChat/ChatScreen/ChatBubbleCells.h"
#include "IMChat/ChatScreen/ChatFaces.h"
#include "Tools/CallSaleViewController.h"
#include "kit/testing/Interact.h"
#include "kit/ui/Application.h"

#include <map>

using kit::testing::pumpUntil;
using xmpptest::ProsodyTestServer;
namespace kt = kit::testing;

namespace {

// The rows of the table on screen of one kind.
template <class Cell>
std::vector<Cell*> visible(kit::TableView* table)
{
    std::vector<Cell*> out;
    for (kit::TableViewCell* cell : table->visibleCells())
        if (auto* c = qobject_cast<Cell*>(cell))
            out.push_back(c);
    return out;
}

int facesDrawn(const ChatBubbleCell* cell)
{
    int faces = 0;
    for (const ChatBubbleText::Piece& piece : cell->messageView->shownLayout().pieces)
        faces += piece.faceKey.isEmpty() ? 0 : 1;
    return faces;
}

// Waits until the sample server's chat has made the account (a sign-in tells it the password).
bool accountReady(const QString& user, const QString& password)
{
    kit::xmpp::Client probe;
    probe.setConfig(ProsodyTestServer::shared().config(user, password));
    return pumpUntil([&] {
        if (probe.isDisconnected() && probe.connectToServer())
            pumpUntil([&] { return probe.isOnline() || probe.isDisconnected(); });
        return probe.isOnline();
    });
}

}  // namespace

TEST_F(ChatScreenTest, FacesReachTheServersConsultantAndTheAnswerAndTheHistoryComeBackInOrder)
{
    const QString adviser = apptest::serverRows("select username from users where isadviser = 1 order by userid")
                                .front()["username"]
                                .toString();
    const QString buyer = apptest::serverRows("select username from users where isadviser = 0 order by userid")
                              .front()["username"]
                              .toString();
    apptest::signInThroughClient(buyer);
    ASSERT_TRUE(accountReady(buyer, apptest::seededPasswordHash()));
    chatOnline(buyer, apptest::seededPasswordHash());
    // The sample server gives the buyer's account the buyer's picture as its vCard photo, once the
    // account is made.
    kit::xmpp::VCardTemp& vcards = QVXMPPManager::sharedInstance().xmppvCardTempModule();
    const kit::xmpp::Jid me(buyer, ChatConfig::chatHost());
    ASSERT_TRUE(pumpUntil([&] {
        if (vcards.store().photo(me).isEmpty())
            vcards.fetchvCard(me);
        return !vcards.store().photo(me).isEmpty();
    }));

    // From a unit type's consultants.
    auto list = std::make_shared<CallSaleViewController>();
    list->setDatas(kit::Value::array({kit::Value::dictionary({{"username", adviser}, {"headimg", ""}, {"tel", ""}})}));
    push(list);
    list->mainTable->layoutIfNeeded();
    auto* consultantRow =
        qobject_cast<CallSaleCell*>(list->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(consultantRow);
    ASSERT_TRUE(kt::tap(consultantRow->chatButton));
    ChatViewController* chatTop = waitForTop<ChatViewController>();
    ASSERT_NE(chatTop, nullptr);
    auto chat = kit::sharedFrom(chatTop);
    EXPECT_EQ(chat->toUser(), adviser);
    ASSERT_TRUE(pumpUntil([&] { return !chat->model().isLoading(); }));
    EXPECT_EQ(chat->mainTable->numberOfRowsInSection(0), 0);

    // Text on the keys, then two faces from the board.
    typeChinese(chat->txtField, QStringLiteral("请问还有三居吗"));
    ASSERT_TRUE(pumpUntil([&] { return kit::Keyboard::isVisible(); }));
    EXPECT_TRUE(chat->isSystemBoardShow());
    ASSERT_TRUE(kt::tap(chat->faceBtn));
    ASSERT_TRUE(pumpUntil([&] { return chat->faceBoard && chat->txtField->inputView() == chat->faceBoard.data(); }));
    EXPECT_FALSE(chat->isSystemBoardShow());
    FaceBoard* board = chat->faceBoard;
    ASSERT_TRUE(board);
    const std::vector<FaceButton*> faces = board->faceButtons();
    ASSERT_EQ(faces.size(), 26u);
    // Rows of 7, 7, 7 and 5 on one page.
    EXPECT_EQ(faces[6]->frame().topLeft(), QPointF(6 * 44 + 6, 8));
    EXPECT_EQ(faces[7]->frame().topLeft(), QPointF(6, 52));
    EXPECT_EQ(faces[25]->frame().topLeft(), QPointF(4 * 44 + 6, 3 * 44 + 8));
    EXPECT_EQ(board->facePageControl->numberOfPages(), 1);
    ASSERT_TRUE(kt::tap(faces[0]));
    ASSERT_TRUE(kt::tap(faces[3]));
    ASSERT_TRUE(kt::tap(faces[3]));
    ASSERT_TRUE(kt::tap(board->deleteButton));  // takes the last face back whole
    const QString typed = QStringLiteral("请问还有三居吗[微笑][爱心]");
    EXPECT_EQ(chat->txtField->text(), typed);
    kt::screenshot(window.get(), "chat_emoji_board");

    ASSERT_TRUE(kt::tap(chat->sendBtn));
    EXPECT_TRUE(chat->txtField->text().isEmpty());
    ASSERT_GE(chat->model().count(), 1);
    EXPECT_EQ(chat->model().at(0).content, typed);
    ASSERT_TRUE(pumpUntil([&] { return chat->model().count() == 2; }));
    const IMmessage answer = chat->model().at(1);
    EXPECT_EQ(answer.msg_from, adviser);
    EXPECT_TRUE(answer.content.contains(typed)) << answer.content.toStdString();
    EXPECT_FALSE(ChatViewControllerModel::isNotSent(chat->model().at(0)));

    chat->endEdit();
    ASSERT_TRUE(pumpUntil([&] { return !kit::Keyboard::isVisible(); }));
    chat->mainTable->layoutIfNeeded();
    const auto mine = visible<ChatMeCell>(chat->mainTable);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(facesDrawn(mine.front()), 2);
    EXPECT_LE(mine.front()->textBgView->frame().right(), 320 - ChatBubbleText::kBubbleEdge);
    EXPECT_FALSE(mine.front()->notSentLab->isVisible());
    // Each side shows its own sender's photo, the consultant's and the buyer's, from their vCards.
    ASSERT_TRUE(pumpUntil([&] {
        chat->mainTable->layoutIfNeeded();
        const auto theirs = visible<ChatToCell>(chat->mainTable);
        const auto ours = visible<ChatMeCell>(chat->mainTable);
        return theirs.size() == 1 && theirs.front()->headImg->image().name() != QStringLiteral("userhead") &&
            ours.size() == 1 && ours.front()->headImg->image().name() != QStringLiteral("userhead");
    }));
    const auto theirs = visible<ChatToCell>(chat->mainTable);
    EXPECT_EQ(facesDrawn(theirs.front()), 2);
    // The answer's lines break as Chinese text does: none starts with closing punctuation.
    std::map<double, QString> lines;
    for (const ChatBubbleText::Piece& piece : theirs.front()->messageView->shownLayout().pieces)
        lines[piece.rect.y()] += piece.faceKey.isEmpty() ? piece.text : QStringLiteral("@");
    ASSERT_GT(lines.size(), 2u);
    for (const auto& [y, line] : lines)
        EXPECT_FALSE(QStringLiteral("，。、；：？！」』）》”’").contains(line.front())) << line.toStdString();
    const kit::Image own = visible<ChatMeCell>(chat->mainTable).front()->headImg->image();
    EXPECT_EQ(own.pixels().convertToFormat(QImage::Format_ARGB32),
              QImage::fromData(vcards.store().photo(me)).convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(theirs.front()->timeLab->text(), ChatBubbleText::bubbleTime(answer.msg_time));
    ASSERT_TRUE(pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    kt::screenshot(window.get(), "chat_faces_both_sides");

    // Back and in again: the stored conversation, in order, and read.
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(pumpUntil([&] { return isTop(list.get()); }));
    ASSERT_TRUE(kt::tap(consultantRow->chatButton));
    ChatViewController* againTop = waitForTop<ChatViewController>();
    ASSERT_NE(againTop, nullptr);
    auto again = kit::sharedFrom(againTop);
    ASSERT_NE(again, chat);
    ASSERT_TRUE(pumpUntil([&] { return !again->model().isLoading(); }));
    EXPECT_EQ(shown(again), (QStringList{typed, answer.content}));
    EXPECT_EQ(again->mainTable->numberOfRowsInSection(0), 2);
    IMmessageDao::queue(buyer).waitForWrites();
    EXPECT_EQ(IMmessageDao().selectNoReadedMsgsWithDboName(buyer, buyer), 0);
    ASSERT_TRUE(pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    kt::screenshot(window.get(), "chat_history_reopened");
}

TEST_F(ChatScreenTest, ASecondConsultantsMessageStaysOutOfTheOpenChatWithABannerAndCountsOnTheBadge)
{
    const QString buyer = buyerOnline();
    const QString wangName = ProsodyTestServer::uniqueUser(QStringLiteral("wang"));
    const QString liName = ProsodyTestServer::uniqueUser(QStringLiteral("li"));
    auto wang = consultant(wangName);
    auto li = consultant(liName);
    auto chat = openChat(wangName);
    kit::Application& application = kit::Application::shared();
    application.becomeActive();
    application.setApplicationIconBadgeNumber(7);
    const size_t bannersBefore = application.presentedLocalNotifications().size();
    const auto bannersFrom = [&](const QString& sender) {
        int n = 0;
        const auto& all = application.presentedLocalNotifications();
        for (size_t i = bannersBefore; i < all.size(); ++i)
            n += all[i].alertBody.startsWith(QStringLiteral("来自Quvan消息: %1\n").arg(sender));
        return n;
    };

    li->send(QVXMPPManager::chatMessageStanza(liName, buyer, QStringLiteral("我是李顾问"),
                                              QStringLiteral("2026-03-01 10:00:00")));
    ASSERT_TRUE(xmpptest::roundTrip(*li));  // routed to the buyer ahead of what wang says next
    // A face and a line of characters: the last of the line once lost its end to the bubble's edge.
    const QString wangSays = QStringLiteral("[点赞]我是王顾问，稍后为您介绍户型");
    wang->send(QVXMPPManager::chatMessageStanza(wangName, buyer, wangSays, QStringLiteral("2026-03-01 10:00:01")));
    ASSERT_TRUE(pumpUntil([&] { return chat->model().count() == 1; }));
    ASSERT_TRUE(kt::settle());
    EXPECT_EQ(shown(chat), QStringList{wangSays});
    chat->mainTable->layoutIfNeeded();
    const auto theirs = visible<ChatToCell>(chat->mainTable);
    ASSERT_EQ(theirs.size(), 1u);
    const MessageView* text = theirs.front()->messageView;
    EXPECT_EQ(facesDrawn(theirs.front()), 1);
    for (const ChatBubbleText::Piece& piece : text->shownLayout().pieces)
        EXPECT_TRUE(text->bounds().contains(piece.rect)) << piece.text.toStdString();
    EXPECT_TRUE(theirs.front()->textBgView->frame().contains(text->frame()));
    // Li's message waits in the history, unread: it is what the badge counts once wang's is read.
    ASSERT_TRUE(pumpUntil([&] { return kit::Application::shared().applicationIconBadgeNumber() == 1; }));
    IMmessageDao::queue(buyer).waitForWrites();
    EXPECT_EQ(contents(IMmessageDao().selectMsgsWithDboName(buyer, buyer, liName)),
              QStringList{QStringLiteral("我是李顾问")});
    EXPECT_EQ(IMmessageDao().selectNoReadedMsgsWithDboName(buyer, buyer), 1);
    // A banner tells of li's message; wang's shows in the conversation itself, without one over it.
    EXPECT_EQ(bannersFrom(liName), 1);
    EXPECT_EQ(bannersFrom(wangName), 0);
    kt::screenshot(window.get(), "chat_one_consultant");

    // Once the chat has gone, messages reach it no longer; its next appearance reads them.
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(pumpUntil([&] { return isTop(opener.get()); }));
    wang->send(QVXMPPManager::chatMessageStanza(wangName, buyer, QStringLiteral("还在吗"),
                                                QStringLiteral("2026-03-01 10:00:02")));
    ASSERT_TRUE(pumpUntil([&] {
        IMmessageDao::queue(buyer).waitForWrites();
        return IMmessageDao().selectMsgsWithDboName(buyer, buyer, wangName).size() == 2;
    }));
    EXPECT_EQ(chat->model().count(), 1);
    auto again = openChat(wangName);
    EXPECT_EQ(shown(again), (QStringList{wangSays, QStringLiteral("还在吗")}));
}

// A consultant's message with a right-to-left override shows it written out, in the open chat and
// in the history it is read from again.
TEST_F(ChatScreenTest, AHiddenCharacterInAMessageShowsWrittenOut)
{
    const QString buyer = buyerOnline();
    const QString wangName = ProsodyTestServer::uniqueUser(QStringLiteral("wang"));
    auto wang = consultant(wangName);
    auto chat = openChat(wangName);
    wang->send(QVXMPPManager::chatMessageStanza(wangName, buyer, QStringLiteral("付款请点\u202Egpj.exe"),
                                                QStringLiteral("2026-03-01 10:00:00")));
    ASSERT_TRUE(pumpUntil([&] { return chat->model().count() == 1; }));
    ASSERT_TRUE(kt::settle());
    const QString written = QStringLiteral("付款请点[U+202E]gpj.exe");
    EXPECT_EQ(shown(chat), QStringList{written});
    kt::screenshot(window.get(), "chat_hidden_written_out");
    IMmessageDao::queue(buyer).waitForWrites();
    EXPECT_EQ(contents(IMmessageDao().selectMsgsWithDboName(buyer, buyer, wangName)), QStringList{written});
}

TEST_F(ChatScreenTest, AMessageTheChatServerNeverGotIsShownAndKeptAsNotSent)
{
    std::unique_ptr<ProsodyTestServer> server =
        ProsodyTestServer::own(static_cast<quint16>(ProsodyTestServer::shared().port() + 4));
    ASSERT_TRUE(server->isRunning());
    qputenv("QUVAN_CHAT_PORT", QByteArray::number(server->port()));
    qputenv("QUVAN_CHAT_CA", server->caFile().toUtf8());
    const QString buyer = ProsodyTestServer::uniqueUser(QStringLiteral("buyer"));
    ASSERT_TRUE(server->registerAccount(buyer, kPassword));
    chatOnline(buyer, kPassword);
    QVXMPPManager& engine = QVXMPPManager::sharedInstance();
    engine.xmppReconnect().setActive(false);  // the drop stays a drop while the test looks
    auto chat = openChat(QStringLiteral("wang"));

    // The server goes while the message is still on its way out: the event loop has not run
    // since it was written, so neither it nor the check behind it left this process.
    chat->txtField->setText(QStringLiteral("在吗"));
    chat->sendChatMessage(chat->sendBtn);
    ASSERT_TRUE(server->stop());
    ASSERT_TRUE(pumpUntil(
        [&] { return chat->model().count() == 1 && ChatViewControllerModel::isNotSent(chat->model().at(0)); }));

    // The screen says why: the chat lost its connection.
    const QString unreachable = ChatViewControllerModel::notSentReason(ChatUnavailable::Unreachable);
    ASSERT_TRUE(pumpUntil([&] { return chat->notSentReasonLab->isVisible(); }));
    EXPECT_TRUE(chat->notSentReasonLab->text().contains(QStringLiteral("聊天未连接")))
        << chat->notSentReasonLab->text().toStdString();
    EXPECT_GE(chat->mainTable->frame().top(), chat->notSentReasonLab->frame().bottom()) << "no row under the strip";

    // Offline: not sent at once, still shown and kept.
    ASSERT_TRUE(pumpUntil([&] { return engine.xmppStream().isDisconnected(); }));
    chat->txtField->setText(QStringLiteral("收到请回复"));
    ASSERT_TRUE(kt::tap(chat->sendBtn));
    ASSERT_EQ(chat->model().count(), 2);
    EXPECT_TRUE(ChatViewControllerModel::isNotSent(chat->model().at(1)));
    chat->mainTable->layoutIfNeeded();
    for (ChatMeCell* cell : visible<ChatMeCell>(chat->mainTable))
        EXPECT_TRUE(cell->notSentLab->isVisible());
    EXPECT_EQ(chat->notSentReasonLab->text(), unreachable);
    kt::screenshot(window.get(), "chat_not_sent");

    IMmessageDao::queue(buyer).waitForWrites();
    const std::vector<IMmessage> stored = IMmessageDao().selectMsgsWithDboName(buyer, buyer, QStringLiteral("wang"));
    ASSERT_EQ(stored.size(), 2u);
    for (const IMmessage& m : stored)
        EXPECT_EQ(m.other1, ChatViewControllerModel::kNotSentMark) << m.content.toStdString();
    navigation->popViewControllerAnimated(false);
    auto again = openChat(QStringLiteral("wang"));
    ASSERT_EQ(again->model().count(), 2);
    EXPECT_TRUE(ChatViewControllerModel::isNotSent(again->model().at(0)));
}

// A chat account the chat server refuses (none there, or another password): the message stays
// "未发送" and the screen says the account has no chat; once a message goes, the strip goes.
TEST_F(ChatScreenTest, AMessageFromAnAccountTheChatRefusesSaysWhyItDidNotGo)
{
    const QString buyer = ProsodyTestServer::uniqueUser(QStringLiteral("buyer"));
    ASSERT_TRUE(ProsodyTestServer::shared().registerAccount(buyer, kPassword));
    UserDefaults::writeUserDefaultObjectValue(buyer, UserDefaultKey::username);
    UserDefaults::writeUserDefaultObjectValue(QStringLiteral("not-the-chat-password"), UserDefaultKey::password);
    app->chatDidSignIn();
    QVXMPPManager& engine = QVXMPPManager::sharedInstance();
    ASSERT_TRUE(pumpUntil([&] { return engine.unavailable() == ChatUnavailable::NoChatAccount; }));
    auto chat = openChat(QStringLiteral("wang"));
    EXPECT_FALSE(chat->notSentReasonLab->isVisible());

    chat->txtField->setText(QStringLiteral("您好"));
    ASSERT_TRUE(kt::tap(chat->sendBtn));
    ASSERT_EQ(chat->model().count(), 1);
    EXPECT_TRUE(ChatViewControllerModel::isNotSent(chat->model().at(0)));
    EXPECT_TRUE(chat->notSentReasonLab->isVisible());
    EXPECT_EQ(chat->notSentReasonLab->text(), QStringLiteral("消息未发送：您的账号暂未开通在线聊天"));
    kt::screenshot(window.get(), "chat_not_sent_no_chat_account");

    // With the right password the chat goes online, and the next message clears the strip.
    UserDefaults::writeUserDefaultObjectValue(QString::fromLatin1(kPassword), UserDefaultKey::password);
    app->chatDidSignIn();
    ASSERT_TRUE(pumpUntil([&] { return engine.xmppStream().isOnline(); }));
    EXPECT_EQ(engine.unavailable(), ChatUnavailable::None);
    chat->txtField->setText(QStringLiteral("在吗"));
    ASSERT_TRUE(kt::tap(chat->sendBtn));
    ASSERT_TRUE(pumpUntil([&] { return !chat->notSentReasonLab->isVisible(); }));
    EXPECT_FALSE(ChatViewControllerModel::isNotSent(chat->model().at(1)));
    EXPECT_EQ(chat->mainTable->frame().top(), chat->notSentReasonLab->frame().top());
}

// A buyer who signs in with the phone number chats as the account: the chat server knows the
// account by its user name, which the sign-in's record carries.
TEST_F(ChatScreenTest, ABuyerSignedInByPhoneNumberChatsAsTheAccount)
{
    const kit::Value buyerRow =
        apptest::serverRows("select username, tel from users where isadviser = 0 order by userid").back();
    const QString buyer = buyerRow["username"].toString();
    const QString tel = buyerRow["tel"].toString();
    const QString adviser = apptest::serverRows("select username from users where isadviser = 1 order by userid")
                                .front()["username"]
                                .toString();
    ASSERT_TRUE(apptest::signInThroughClient(tel)["result"].boolValue());
    ASSERT_EQ(UserDefaults::readText(UserDefaultKey::username), tel) << "the sign-in keeps what was typed";
    ASSERT_TRUE(accountReady(buyer, apptest::seededPasswordHash()));
    EXPECT_EQ(QVXMPPManager::signedInUserName(), buyer);

    app->chatDidSignIn();
    QVXMPPManager& engine = QVXMPPManager::sharedInstance();
    ASSERT_TRUE(pumpUntil([&] { return engine.xmppStream().isOnline(); }))
        << "the chat server knows no " << tel.toStdString();
    EXPECT_EQ(engine.xmppStream().boundJid().node(), buyer);
    auto chat = openChat(adviser);
    chat->txtField->setText(QStringLiteral("请问有现房吗"));
    ASSERT_TRUE(kt::tap(chat->sendBtn));
    ASSERT_TRUE(pumpUntil([&] { return chat->model().count() == 2; }));
    EXPECT_FALSE(ChatViewControllerModel::isNotSent(chat->model().at(0)));
    EXPECT_EQ(chat->model().at(1).msg_from, adviser);
    EXPECT_FALSE(chat->notSentReasonLab->isVisible());
    IMmessageDao::queue(buyer).waitForWrites();
    EXPECT_EQ(IMmessageDao().selectMsgsWithDboName(buyer, buyer, adviser).size(), 2u);
}

TEST_F(ChatScreenTest, AMessageOfAQuarterMillionBracketsOpensCutAndTheHistoryKeepsItWhole)
{
    const QString buyer = buyerOnline();
    const QString wangName = ProsodyTestServer::uniqueUser(QStringLiteral("wang"));
    auto wang = consultant(wangName);
    const QString flood(250'000, QLatin1Char('['));
    wang->send(QVXMPPManager::chatMessageStanza(wangName, buyer, flood, QStringLiteral("2026-03-01 10:00:00")));
    ASSERT_TRUE(xmpptest::roundTrip(*wang));
    ASSERT_TRUE(pumpUntil([&] {
        IMmessageDao::queue(buyer).waitForWrites();
        return IMmessageDao().selectMsgsWithDboName(buyer, buyer, wangName).size() == 1;
    }));
    EXPECT_EQ(IMmessageDao().selectMsgsWithDboName(buyer, buyer, wangName).front().content, flood);

    auto chat = openChat(wangName);
    ASSERT_EQ(chat->model().count(), 1);
    EXPECT_EQ(chat->model().at(0).content, flood);
    chat->mainTable->layoutIfNeeded();
    const auto theirs = visible<ChatToCell>(chat->mainTable);
    ASSERT_EQ(theirs.size(), 1u);
    const ChatBubbleText::Layout& shown = theirs.front()->messageView->shownLayout();
    EXPECT_TRUE(shown.cut);
    EXPECT_EQ(shown.pieces.back().text, QString(QChar(0x2026)));
    EXPECT_LE(theirs.front()->textBgView->frame().height(),
              ChatBubbleText::kTopInset + ChatBubbleText::kMaxShownLines * ChatBubbleText::kLineHeight +
                  ChatBubbleText::kBottomInset);
    // The bubble's end, where the cut shows.
    chat->mainTable->setContentOffset(QPointF(0, chat->mainTable->maximumContentOffset().y()));
    chat->mainTable->layoutIfNeeded();
    ASSERT_TRUE(pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    kt::screenshot(window.get(), "chat_long_message_cut");
}

TEST(ChatBubbleCells, TheSeparatorLiesUnderTheBubbleInsideItsRow)
{
    // A row ends 6 points under its bubble; the separator, 8 under a bubble of more lines than
    // one, takes the row's last point instead of falling into the next row. A reused row puts it
    // back for a message of one line.
    const kit::Value table = ChatFaces::loadFaceTable();
    ChatToCell cell;
    const struct {
        QString text;
        double top;
    } cases[] = {
        {QStringLiteral("好的"), 82},
        {QString(11, QChar(0x5B57)), 103},  // two lines of "字": content 64, row 104
        {QStringLiteral("好的[微笑]"), 82},
    };
    for (const auto& c : cases) {
        cell.setChatToCell(c.text, kit::Image::named(QStringLiteral("userhead")), QStringLiteral("2026-03-01 10:00:00"),
                           table);
        const QRectF line = cell.lineImage->frame();
        EXPECT_DOUBLE_EQ(line.top(), c.top) << c.text.toStdString();
        EXPECT_GT(line.top(), cell.textBgView->frame().bottom()) << c.text.toStdString();
        EXPECT_LE(line.bottom(), ChatBubbleText::rowHeightForText(c.text, table)) << c.text.toStdString();
        EXPECT_EQ(line.left(), 0);
        EXPECT_EQ(line.width(), cell.frame().width());
    }
}
