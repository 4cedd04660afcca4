#pragma once

#include <QObject>

#include <initializer_list>

class QSocketNotifier;

namespace quvan::server {

// Turns process signals (SIGTERM, SIGINT) into a Qt signal on the main thread, so the server
// can leave its event loop and close the database properly. The handler itself only writes a
// byte to a pipe, which is all a signal handler may safely do.
class SignalWatcher final : public QObject {
    Q_OBJECT

public:
    explicit SignalWatcher(std::initializer_list<int> signalNumbers, QObject* parent = nullptr);
    ~SignalWatcher() override;

Q_SIGNALS:
    void received(int signalNumber);

private:
    static void handle(int signalNumber);
    void drain();
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace quvan::server
