/*
 * Carries each caught signal's number as one byte through a process-wide socket pair, whose read
 * end wakes the event loop to emit received().
 */
#include "SignalWatcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quvan::server {

namespace {

// Global because a signal handler has no object to reach; a second watcher alive at the same time
// would overwrite these descriptors.
int g_pipe[2] = {-1, -1};

}  // namespace

SignalWatcher::SignalWatcher(std::initializer_list<int> signalNumbers, QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalWatcher::drain);
    // Installed last, when the pair and notifier are ready; if the pair cannot be made, signals
    // keep their previous handling.
    for (const int number : signalNumbers) {
        struct sigaction action {};
        action.sa_handler = &SignalWatcher::handle;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(number, &action, nullptr);
    }
}

SignalWatcher::~SignalWatcher()
{
    // The notifier goes before the descriptor it watches is closed.
    delete notifier_;
    for (int& fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void SignalWatcher::handle(int signalNumber)
{
    const char byte = static_cast<char>(signalNumber);
    if (g_pipe[1] >= 0) [[maybe_unused]]
        const auto written = ::write(g_pipe[1], &byte, 1);
}

void SignalWatcher::drain()
{
    char byte = 0;
    if (::read(g_pipe[0], &byte, 1) == 1)
        Q_EMIT received(static_cast<unsigned char>(byte));
}

}  // namespace quvan::server
