#pragma once

// The chat screens' tests: a shown stack, the application delegate that routes incoming messages
// to the screen on top, the chat engine against the prosody that ctest starts, and the sample
// server given that prosody, so that its consultants answer.
#include "ProsodyTestServer.h"

#include "../ScreenStackTest.h"
#include "Start/AppDelegate.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "IMChat/ChatScreen/ChatViewController.h"
#include "IMChat/IMmessageDao.h"
#include "IMChat/QVXMPPManager.h"
#include "kit/db/WriteQueue.h"
#include "kit/testing/ServerFixture.h"

#include <QApplication>
#include <QInputMethodEvent>

#include <gtest/gtest.h>

// Chinese typed as a desktop's input method hands it over: one commit into the focused editor.
inline void typeChinese(QWidget* view, const QString& text)
{
    view->setFocus(Qt::OtherFocusReason);
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : view;
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(target, &commit);
    QCoreApplication::processEvents();
}

class ChatScreenTest : public BlankOpenerTest {
protected:
    static constexpr const char* kPassword = "0f2b6a5e8c1d4e7fa9b3c2d1e0f9a8b7";  // a password hash, as stored

    static void SetUpTestSuite()
    {
        const xmpptest::ProsodyTestServer& prosody = xmpptest::ProsodyTestServer::shared();
        kit::testing::SampleServer::useChat(QStringLiteral("%1:%2").arg(prosody.host()).arg(prosody.port()),
                                            prosody.caFile());
    }

    void SetUp() override
    {
        BlankOpenerTest::SetUp();
        QVXMPPManager::teardownSharedInstance();
        const xmpptest::ProsodyTestServer& prosody = xmpptest::ProsodyTestServer::shared();
        qputenv("QUVAN_CHAT_HOST", prosody.host().toUtf8());
        qputenv("QUVAN_CHAT_PORT", QByteArray::number(prosody.port()));
        qputenv("QUVAN_CHAT_CA", prosody.caFile().toUtf8());
        app = std::make_shared<AppDelegate>();
        app->makeCurrent();
    }

    void TearDown() override
    {
        BlankOpenerTest::TearDown();
        QVXMPPManager::teardownSharedInstance();
        app.reset();
    }

    // A buyer of the chat server's own, signed in on the device, the chat online.
    QString buyerOnline()
    {
        QString user = xmpptest::ProsodyTestServer::uniqueUser(QStringLiteral("buyer"));
        EXPECT_TRUE(xmpptest::ProsodyTestServer::shared().registerAccount(user, kPassword));
        chatOnline(user, kPassword);
        return user;
    }

    // Signs `user` in on the device and waits for the chat to go online as that user.
    void chatOnline(const QString& user, const QString& password)
    {
        UserDefaults::writeUserDefaultObjectValue(user, UserDefaultKey::username);
        UserDefaults::writeUserDefaultObjectValue(password, UserDefaultKey::password);
        app->chatDidSignIn();
        QVXMPPManager& engine = QVXMPPManager::sharedInstance();
        EXPECT_TRUE(kit::testing::pumpUntil([&] { return engine.xmppStream().isOnline(); }));
    }

    // A consultant of the test's own, online.
    static std::unique_ptr<kit::xmpp::Client> consultant(const QString& name)
    {
        xmpptest::ProsodyTestServer& prosody = xmpptest::ProsodyTestServer::shared();
        EXPECT_TRUE(prosody.registerAccount(name, kPassword));
        auto client = xmpptest::onlineClient(prosody.config(name, kPassword, QStringLiteral("pc")));
        client->send(kit::xmpp::Element(QStringLiteral("presence"), kit::xmpp::ns::client));
        return client;
    }

    // Pushes the chat with `peer` and waits for its history; the test holds it after it is popped.
    std::shared_ptr<ChatViewController> openChat(const QString& peer)
    {
        auto chat = std::make_shared<ChatViewController>();
        chat->setToUser(peer);
        push(chat);
        EXPECT_TRUE(kit::testing::pumpUntil([&] { return !chat->model().isLoading(); }));
        return chat;
    }

    static QStringList shown(const std::shared_ptr<ChatViewController>& chat)
    {
        QStringList out;
        for (const IMmessage& m : chat->model().messages())
            out << m.content;
        return out;
    }

    std::shared_ptr<AppDelegate> app;
};
