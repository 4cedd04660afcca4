// Chat: a conversation with one of the sample server's consultants (whose desk answers over the
// tour's own chat server) and the list of conversations. Without a chat server, or when the chat
// cannot get online, the screens are shown as they are offline and the list says so.
#include "Tour.h"

#include "IMChat/ChatScreen/ChatViewController.h"
#include "IMChat/Conversations/FirendsViewController.h"
#include "IMChat/QVXMPPManager.h"
#include "IMChat/Sample/QVChatViewController.h"
#include "SampleServerData.h"
#include "Tools/CallSaleViewController.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Button.h"
#include "kit/ui/TextField.h"
#include "server/data/UserSeed.h"

namespace kt = kit::testing;
using kit::Value;

namespace {

// Brings the signed-in buyer's chat online: the sample server makes the chat account when the
// buyer signs in, so a first attempt may come before it and is made again, a few times.
bool chatOnline(Tour& tour)
{
    QVXMPPManager& engine = QVXMPPManager::sharedInstance();
    for (int attempt = 0; attempt < 4 && !engine.xmppStream().isOnline(); ++attempt) {
        if (engine.xmppStream().isDisconnected())
            tour.app().chatDidSignIn();
        kt::pumpUntil([&] { return engine.xmppStream().isOnline() || engine.xmppStream().isDisconnected(); },
                      Tour::kLoadBudgetMs);
    }
    return engine.xmppStream().isOnline();
}

}  // namespace

void tourChat(Tour& tour, bool chatServer)
{
    const bool online = chatServer && chatOnline(tour);
    const QString offline = !chatServer ? QStringLiteral("offline: no chat server was given")
        : online                        ? QString()
                                        : QStringLiteral("offline: the chat did not get online");

    const kit::ValueArray advisers =
        apptest::serverRows(QStringLiteral("select username from users where isadviser = 1 order by userid"));
    const QString adviser = advisers.empty() ? QString::fromUtf8(quvan::server::UserSeed::kConsultant)
                                             : advisers.front()["username"].toString();
    auto consultants = std::make_shared<CallSaleViewController>();
    consultants->setDatas(Value::array({Value::dictionary({{"username", adviser}, {"headimg", ""}, {"tel", ""}})}));
    tour.open(Tour::Home, consultants);
    consultants->selectUserChat(adviser);
    auto* chat = tour.top<ChatViewController>();
    if (chat) {
        tour.waitFor([&] { return !chat->model().isLoading(); });
        const int before = chat->model().count();
        chat->txtField->setText(QStringLiteral("请问还有三居吗[微笑]"));
        chat->sendChatMessage(chat->sendBtn);
        // The consultant's desk answers a message it receives.
        if (online)
            tour.waitFor([&] { return chat->model().count() >= before + 2; });
        chat->endEdit();
    }
    tour.shoot(QStringLiteral("chat_one_consultant"), {}, offline);

    auto conversations = tour.open(Tour::Mine, std::make_shared<FirendsViewController>());
    tour.shoot(
        QStringLiteral("conversations_recent"), [&] { return !conversations->isLoading(); }, offline);

    tour.open(Tour::Home, std::make_shared<QVChatViewController>());
    tour.shootUnopened(QStringLiteral("sample_chat"));
}
