/*
 * Prepares a crash report path while the process is healthy, then hooks the signals in kSignals so
 * that a crash writes the signal number and stack to that path. Installation does the work that
 * needs memory or Qt and leaves its results in plain globals, which are all the handler reads.
 * After writing, the handler passes the signal to the earlier handler or to the default action.
 */
#include "CrashReporter.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"

#include <QByteArray>
#include <QDateTime>

#include <atomic>
#include <csignal>
#include <cstring>

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace kit {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// Indexed by signal number, not by position in kSignals, so a signal added there must be below 32.
struct sigaction previous[32];
char reportPath[1024];
std::atomic<bool> installed{false};

void writeText(int fd, const char* text)
{
    const ssize_t ignored = ::write(fd, text, std::strlen(text));
    (void)ignored;
}

// Only async-signal-safe calls from here on.
void onFatalSignal(int sig, siginfo_t* info, void* context)
{
    const int fd = ::open(reportPath, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
        writeText(fd, "Quvan crashed with signal ");
        char number[16];
        int n = sig, i = 15;
        number[i] = '\0';
        // Digits are filled in from the end: for 11, slots 14 and 13 each get '1' and the text
        // starts at number + 13.
        do {
            number[--i] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n > 0 && i > 0);
        writeText(fd, number + i);
        writeText(fd, "\n");
        void* frames[64];
        const int count = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    // Hand over to whoever handled the signal before us.
    const struct sigaction& old = previous[sig];
    // The flag tells which of the two handler fields is the valid one.
    if (old.sa_flags & SA_SIGINFO) {
        if (old.sa_sigaction) {
            old.sa_sigaction(sig, info, context);
            return;
        }
    } else if (old.sa_handler != SIG_IGN && old.sa_handler != SIG_DFL && old.sa_handler) {
        old.sa_handler(sig);
        return;
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

}  // namespace

QString CrashReporter::reportsDirectory()
{
    QString dir = Paths::caches() + QStringLiteral("/CrashReports");
    Paths::ensureDirectory(dir);
    return dir;
}

void CrashReporter::installWithAppId(const QString& appId)
{
    // A second install would save onFatalSignal as its own predecessor, and the handler would then
    // call itself without end.
    if (installed.exchange(true))
        return;
    const QByteArray path = (reportsDirectory() + QStringLiteral("/crash-") + appId + u'-' +
                             QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".txt"))
                                .toUtf8();
    // Copies at most 1023 bytes; the last byte of the static buffer stays zero, so a longer path
    // is cut but still terminated.
    std::strncpy(reportPath, path.constData(), sizeof reportPath - 1);
    for (const int sig : kSignals) {
        struct sigaction action {};
        action.sa_sigaction = onFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(sig, &action, &previous[sig]);
    }
}

void CrashReporter::enableLog(bool enabled)
{
    if (enabled)
        log(QStringLiteral("CrashReporter: reports go to %1").arg(reportsDirectory()));
}

}  // namespace kit
