#pragma once

#include "IMmessage.h"

#include <QString>

#include <memory>
#include <vector>

namespace kit {
class Sqlite;
class WriteQueue;
}  // namespace kit

// The chat history of one user: Documents/<name>.db, table im_msg_his. Holds nothing between
// calls: every operation opens the file, runs its statement and closes it. The database name is
// the user's own user name, escaped so that no name can reach outside the Documents folder.
//
// Each history has its own write queue: the main thread only queues (queueIncoming). The
// operations below are synchronous, for jobs of that queue and for code off the main thread;
// each first waits for the jobs queued before it, so it sees what they wrote.
class IMmessageDao {
public:
    // The queue of the history of a database name (one per file).
    static kit::WriteQueue& queue(const QString& dboName);
    // Queues storeIncoming: messages are kept in the order they were queued in, and the caller
    // goes on at once.
    static void queueIncoming(const IMmessage& message);

    // The file of a database name: Documents/<escaped name>.db; an empty text for an empty name.
    static QString databasePath(const QString& dboName);
    // "%", "/", "\" and control characters become %XX; a name of only dots gets its dots escaped.
    static QString escapedName(const QString& dboName);

    std::unique_ptr<kit::Sqlite> openDatabase(const QString& dboName) const;
    // False only when the table was missing and could not be made.
    bool isTableOK(const QString& tableName, const QString& dboName) const;

    bool insertIMmessageWithDboName(const QString& dboName, const IMmessage& message) const;
    // Stores an incoming message in the history of its recipient (`msg_to`). A history that
    // cannot take it is not reported per message: the first refusal is logged with the message
    // not kept, the later ones are counted and summed up once the history takes messages again.
    bool storeIncoming(const IMmessage& message) const;
    // Both directions between A and B, oldest first.
    std::vector<IMmessage> selectMsgsWithDboName(const QString& dboName, const QString& fromUser,
                                                 const QString& toUser) const;
    // One record per sender of messages to `toUser` later than `time`: the sender's newest.
    std::vector<IMmessage> selectNewGroupMsgsWithDboName(const QString& dboName, const QString& toUser,
                                                         const QString& time) const;
    // One record per sender of messages to `toUser`: the sender's newest.
    std::vector<IMmessage> selectHistoryGroupMsgsWithDboName(const QString& dboName, const QString& toUser) const;
    // One record (the newest) per sender whose name contains `fromUser` (LIKE: "%" and "_" are
    // wildcards, ASCII letters match either case).
    std::vector<IMmessage> selectMsgsLikedWithDboName(const QString& dboName, const QString& fromUser,
                                                      const QString& toUser) const;
    qint32 selectNoReadedMsgsWithDboName(const QString& dboName, const QString& toUser) const;
    bool updateMsgsReadedWithWithDboName(const QString& dboName, const QString& fromUser, const QString& toUser) const;
    // Marks the newest stored copy of a sent message as not sent (`other1`); true when one was.
    bool markNotSentWithDboName(const QString& dboName, const IMmessage& message, const QString& mark) const;
    bool deleteMsgsWithDboName(const QString& dboName, const QString& fromUser, const QString& toUser) const;
    bool deleteIMmessageAllWithDboName(const QString& dboName) const;

private:
    std::unique_ptr<kit::Sqlite> openDatabase(const QString& dboName, bool quiet) const;
    bool ensureTable(kit::Sqlite& db, const QString& tableName, bool quiet) const;
    bool insert(const QString& dboName, const IMmessage& message, bool quiet, QString* failure) const;
    std::vector<IMmessage> select(const QString& dboName, const QString& sql,
                                  const std::vector<QString>& arguments) const;
    bool write(const QString& dboName, const QString& sql, const std::vector<QString>& arguments) const;
};
