#pragma once

#include <QObject>

#include <memory>

class QVXMPPManager;

// Told of every incoming chat message (except a delayed group message).
class QVChatMesDelegate {
public:
    virtual ~QVChatMesDelegate() = default;
};

// The chat engine: one per process, made on first use. Signing in and the stream itself come
// with the chat client; for now the engine keeps its message delegate and its sign-in state.
class QVXMPPManager : public QObject {
    Q_OBJECT

public:
    static QVXMPPManager& sharedInstance();

    void login();
    void logout();
    bool isLoggedIn() const { return loggedIn_; }
    void setChatDelegate(const std::weak_ptr<QVChatMesDelegate>& delegate) { chatDelegate_ = delegate; }
    std::shared_ptr<QVChatMesDelegate> chatDelegate() const { return chatDelegate_.lock(); }

private:
    QVXMPPManager() = default;
    std::weak_ptr<QVChatMesDelegate> chatDelegate_;
    bool loggedIn_ = false;
};
