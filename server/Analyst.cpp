/*
 * Turns a submitted delegation into two timed steps and a question into one, each recorded in the
 * database and pushed to the user's devices. takeUp() schedules writeStage() twice; writeStage()
 * and answerLater() count the message through HousekeeperRoutes::notify and then call this class's
 * own notify() for the push. The timers capture `this` and run under `context_`, so the analyst
 * must live as long as they can fire.
 */
#include "Analyst.h"

#include "ServerTime.h"
#include "Sql.h"
#include "data/PictureSeed.h"
#include "routes/AssistantRoutes.h"
#include "routes/HousekeeperRoutes.h"
#include "routes/PushRoutes.h"

#include "kit/foundation/Log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <QObject>

namespace quvan::server {

using kit::Value;

namespace {

// The first two go out as `MessageType`, the last two are stored as hunt_messages.type. They are
// separate sets, although 2 occurs in both.
constexpr int kDelegationMessage = 2;
constexpr int kAssistantMessage = 1;
constexpr int kReportBeingWritten = 2;
constexpr int kReportSent = 3;

}  // namespace

// A delay of zero or less becomes the default, so the two stages cannot fall on the same moment.
Analyst::Analyst(SQLite::Database& db, PushRoutes* push, QObject* context, double delaySeconds)
    : db_(db), push_(push), context_(context), delay_(delaySeconds > 0 ? delaySeconds : kDefaultDelaySeconds)
{
}

void Analyst::takeUp(qint64 user, qint64 delegationId)
{
    // Both stages are scheduled at once, at 30 and 60 seconds with the default delay. The second
    // does not depend on the first: if writing stage 2 fails, stage 3 is still tried.
    ServerTime::after(delay_, context_,
                      [this, user, delegationId] { writeStage(user, delegationId, kReportBeingWritten); });
    ServerTime::after(2 * delay_, context_,
                      [this, user, delegationId] { writeStage(user, delegationId, kReportSent); });
}

void Analyst::writeStage(qint64 user, qint64 delegationId, int type)
{
    try {
        // All writes of the stage share this transaction. An early return or an exception before
        // commit() rolls them back, so no report stays without its projects.
        SQLite::Transaction transaction(db_);
        // Matching the user as well keeps a late stage from landing on another user's delegation
        // that has the same id.
        SQLite::Statement tags(db_, "SELECT tags FROM hunt_delegations WHERE id = ? AND userid = ?");
        tags.bind(1, static_cast<int64_t>(delegationId));
        tags.bind(2, static_cast<int64_t>(user));
        if (!tags.executeStep())
            return;  // the delegation is gone (a reset database)
        const QStringList chosen = Sql::text(tags.getColumn(0)).split(u',', Qt::SkipEmptyParts);
        SQLite::Statement stage(db_,
                                "INSERT INTO hunt_messages (delegationid, type, pic, created_at) VALUES (?, ?, ?, ?)");
        stage.bind(1, static_cast<int64_t>(delegationId));
        stage.bind(2, type);
        // The report's picture follows from the id, so delegation 7 takes number 47 each time; the
        // earlier stage binds NULL.
        if (type == kReportSent)
            Sql::bind(stage, 3, PictureSeed::pathFor(PictureKind::Banner, 40 + delegationId));
        else
            stage.bind(3);
        stage.bind(4, static_cast<int64_t>(ServerTime::now()));
        stage.exec();
        // Read before the inserts below, which would change the last row id.
        const qint64 message = db_.getLastInsertRowid();
        int order = 0;
        if (type == kReportSent) {
            SQLite::Statement project(db_,
                                      "INSERT INTO hunt_report_projects (messageid, hid, sortorder) VALUES (?, ?, ?)");
            // `order` numbers the projects from 1 and ends as their count, which the text below
            // quotes: three rows get 1, 2 and 3, and the message says 3. With no match it says 0.
            for (const qint64 hid : AssistantRoutes::projectsForTags(db_, chosen, kReportProjects)) {
                project.bind(1, static_cast<int64_t>(message));
                project.bind(2, static_cast<int64_t>(hid));
                project.bind(3, ++order);
                project.exec();
                // A stepped statement must be reset before it can take the next row's values.
                project.reset();
            }
        }
        const QString title =
            type == kReportSent ? QStringLiteral("您的找房报告已发送") : QStringLiteral("分析师正在为您撰写找房报告");
        const QString content = type == kReportSent
            ? QStringLiteral("分析师根据您的需求推荐了%1个楼盘，快去看看吧。").arg(order)
            : QStringLiteral("分析师已接手您的委托，正在实地走访筛选楼盘。");
        // Counted inside the transaction, so the unread message and the stage appear together or
        // not at all.
        HousekeeperRoutes::notify(db_, user, kDelegationMessage, title, content);
        transaction.commit();
        // Pushed only after the commit: a push cannot be rolled back, and the device must find the
        // stage when it asks.
        notify(user, kDelegationMessage, title);
    } catch (const SQLite::Exception& failure) {
        kit::logError(QStringLiteral("analyst: stage %1 of delegation %2 not written: %3")
                          .arg(type)
                          .arg(delegationId)
                          .arg(QString::fromUtf8(failure.what())));
    }
}

void Analyst::answerLater(qint64 user, double seconds, const QString& title, const QString& answer)
{
    ServerTime::after(seconds, context_, [this, user, title, answer] {
        try {
            // A failure to count is logged and the push still goes out, whereas a failed stage
            // pushes nothing.
            HousekeeperRoutes::notify(db_, user, kAssistantMessage, title, answer);
        } catch (const SQLite::Exception& failure) {
            kit::logError(QStringLiteral("analyst: answer not counted: %1").arg(QString::fromUtf8(failure.what())));
        }
        notify(user, kAssistantMessage, title);
    });
}

int Analyst::notify(qint64 user, int messageType, const QString& alert)
{
    // Without a push service, messages are still counted for the unread poll; only the push is
    // left out.
    if (!push_)
        return 0;
    SQLite::Statement ids(db_, "SELECT pushcode FROM push_registrations WHERE userid = ?");
    ids.bind(1, static_cast<int64_t>(user));
    const Value payload =
        Value::dictionary({{QStringLiteral("aps"),
                            Value::dictionary({{QStringLiteral("alert"), alert},
                                               {QStringLiteral("badge"), 1},
                                               {QStringLiteral("sound"), QStringLiteral("default")}})},
                           {QStringLiteral("MessageType"), messageType},
                           {QStringLiteral("userid"), user}});
    int sent = 0;
    while (ids.executeStep()) {
        const QString id = Sql::text(ids.getColumn(0));
        // A stored code that is not a registration id is skipped and left out of the returned
        // count.
        if (!PushRoutes::isRegistrationId(id))
            continue;
        push_->push(id, payload);
        ++sent;
    }
    return sent;
}

}  // namespace quvan::server
