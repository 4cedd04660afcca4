#pragma once

#include "kit/foundation/Value.h"

#include <QString>

class QObject;

namespace SQLite {
class Database;
}

namespace quvan::server {

class PushRoutes;

// The housekeeper's analyst. A delegation submitted now is taken up one delay later (its report
// is being written, stage 2) and answered two delays later with a hunt report that recommends
// projects with the delegation's tags (stage 3); a question is answered a moment after it was
// asked. Each step is counted for the unread poll when it happens and pushed to every device the
// user registered (user/userinfoadd) and has not signed out of (user/loginout), with the
// `MessageType` of what it is about (2 the hunt delegation, 1 the buying assistant) and the
// user's `userid`, so that a device another account has signed in on since does not act on it.
//
// The steps run on the server's clock (ServerTime::after), so a test moves them forward with the
// test hooks' clock instead of waiting; `--analyst-delay S` sets the delay.
class Analyst {
public:
    static constexpr double kDefaultDelaySeconds = 30;
    static constexpr int kReportProjects = 3;

    Analyst(SQLite::Database& db, PushRoutes* push, QObject* context, double delaySeconds = kDefaultDelaySeconds);

    double delaySeconds() const { return delay_; }

    // The delegation's stages 2 and 3, one and two delays from now.
    void takeUp(qint64 user, qint64 delegationId);
    // The answer stored to appear `seconds` from now is counted and pushed then, under `title`
    // (which names the analyst who answers).
    void answerLater(qint64 user, double seconds, const QString& title, const QString& answer);

    // Pushes a notification about `messageType` to the user's devices; answers how many ids.
    int notify(qint64 user, int messageType, const QString& alert);

private:
    void writeStage(qint64 user, qint64 delegationId, int type);

    SQLite::Database& db_;
    PushRoutes* push_;
    QObject* context_;
    double delay_;
};

}  // namespace quvan::server
