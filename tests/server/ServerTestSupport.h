#pragma once

#include "kit/foundation/Value.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QPair>
#include <QString>

#include <memory>

class QProcess;
class QTemporaryDir;

namespace servertest {

using Headers = QList<QPair<QByteArray, QByteArray>>;

struct HttpResult {
    int status = 0;  // 0: no HTTP answer at all
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray contentType;
    QByteArray body;
    Headers headers;
    qint64 elapsedMs = 0;

    kit::Value json() const { return kit::Value::fromJson(body, kit::Value::JsonFragments::Allow); }
    QByteArray header(const QByteArray& name) const;
};

// The shared sample server's root ("http://127.0.0.1:PORT/").
QString sharedRoot();

// One HTTP exchange on a fresh connection.
HttpResult request(const QByteArray& method, const QString& path, const QByteArray& body = QByteArray(),
                   const Headers& headers = Headers(), const QString& root = QString());
// A form POST to "app/v1/<endpoint>", with the session cookie when a code is given.
HttpResult post(const QString& endpoint, const kit::Value& params = kit::Value::dictionary(),
                const QString& sessionCode = QString(), const QString& root = QString());
// The parsed envelope of post().
kit::Value api(const QString& endpoint, const kit::Value& params = kit::Value::dictionary(),
               const QString& sessionCode = QString(), const QString& root = QString());

// Bytes written as they are on one connection to the shared server; everything read back until
// the server closes the connection or stays quiet for `quietMs`.
struct RawExchange {
    QByteArray received;
    bool closedByServer = false;
};
RawExchange raw(const QByteArray& bytes, int quietMs = 1500);

// The HTTP answers in a byte stream, split by their Content-Length.
struct RawAnswer {
    int status = 0;
    Headers headers;
    QByteArray body;
    qsizetype declaredLength = -1;  // Content-Length; body may be shorter when the stream ended early
};
QList<RawAnswer> splitAnswers(const QByteArray& stream);

// The app's password hash, computed here independently of the server.
QString appPasswordHash(const QString& password);

// A server of the test's own (not the shared one), on its own data folder.
class ServerProcess {
public:
    explicit ServerProcess(const QString& dataDirectory, const QStringList& extraArguments = QStringList());
    ~ServerProcess();
    bool isRunning() const;
    QString root() const;
    void stop();

private:
    std::unique_ptr<QProcess> process_;
    quint16 port_ = 0;
};

}  // namespace servertest
