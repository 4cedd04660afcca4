#pragma once

#include "QVEndpoint.h"
#include "QVEndpointFamily.h"
#include "QVHttpClientDlegate.h"
#include "kit/foundation/Value.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The delegate-style client of the API server, without its endpoint operations: the delegate,
// the common parameters and routines, and the one request builder the operations hand their rows
// to. Each operation posts one form to ApiBaseUrl + its path with the request code `i` and the
// client key `k`, checks that the reply echoes the code, and reports once to its callback on the
// main thread. A request that cannot be built (a value it sends is missing) sends nothing and
// reports at once, inside the call. Every reply passes QVReplyPath: a reply that answers the
// request stores its session code there, a failed request is logged there.
//
// The operations come in families (QVHttpClient...Endpoints.h). A screen includes the family it
// uses and owns a QVHttpClientWith<ThatFamily> (QVHttpClient has them all):
//
//     #include "Network/QVHttpClientScreeningEndpoints.h"
//     auto client = QVHttpClientWith<QVHttpClientScreeningEndpoints>::make();
//
// The delegate is held weakly, but every request in flight holds it (and the client)
// strongly until it has reported: a screen closed while it waits still hears its answer,
// and a screen that owns its client is not kept alive by it afterwards.
class QVHttpClientCore : public std::enable_shared_from_this<QVHttpClientCore> {
public:
    using Callback = QVHttpClientDlegate::Callback;

    virtual ~QVHttpClientCore() = default;

    void setDelegate(const std::shared_ptr<QVHttpClientDlegate>& delegate);
    std::shared_ptr<QVHttpClientDlegate> delegate() const { return delegate_.lock(); }

    // The common parameters: `username`, `usercod`, `password` (empty texts unless signed in),
    // `websitecode` "", a fresh `i` and `k`.
    kit::Value generatePublicParameters() const;
    // A new {message: "请求超时"}.
    kit::Value getNetworkErrorMessageDic() const;
    QString localIPAddress() const;
    QString getVersion() const;

    // The name of the file a reply for `urlStr` is kept in: the MD5 of the text's UTF-8 bytes as
    // 32 lowercase hexadecimal digits (of the empty text when there is none).
    QString cachedFileNameForUrlStr(const kit::Value& urlStr) const;
    // Keeps `model` in the caches folder, in the file named after `urlStr`, in place of what was
    // there. The file is written whole or not at all, on the clients' one disk worker; keeping
    // nothing writes nothing.
    void archiveDicWithUrlStr(const kit::Value& urlStr, const kit::Value& model) const;
    // What archiveDicWithUrlStr kept for `urlStr`, read on the same worker (so it sees every
    // write asked for before it) and handed to `done` on the main thread: nothing when there is
    // no such file or it cannot be read as one. `done` runs later: a screen guards it
    // (kit::guarded).
    void unArchiveDicWithUrlStr(const kit::Value& urlStr, std::function<void(const kit::Value&)> done) const;

    // Posts the caller's parameters (after adding `i` and `k` to them) to ApiBaseUrl + subUrl,
    // without a cookie.
    void postNomalRequestWithSubUrl(const kit::Value& subUrl, kit::Value parameters);
    // Posts only `p` to ApiBaseUrl + "test", with the cookie from `usercode`; no echo check.
    void postTest(const kit::Value& p, const kit::Value& usercode);

    // Builds, sends and judges the request of one endpoint row.
    void send(const QVEndpoint& endpoint, const QVEndpoint::Args& args);

    // The reply of a body: the JSON object it holds, its texts' hidden characters written out
    // (kit::HiddenText::writeOut), or nothing (not UTF-8, not JSON, not an object).
    static kit::Value parseReply(QByteArrayView body);
    // Whether the reply's `i`, read as a 32-bit integer (0 when missing), equals the code.
    static bool echoMatches(const kit::Value& reply, qint64 code);
    static QString sessionCookie(const kit::Value& code);

private:
    struct Outgoing {
        QString url;
        kit::Value params;
        std::optional<QString> cookie;
        Callback callback;
        unsigned variants;
        qint64 code;
        qint64 callbackType;
        QVEndpoint::Cache cache = QVEndpoint::Cache::None;
        qint64 page = 0;
        qint64 replyBytes = QVEndpoint::kOrdinaryReplyBytes;
    };
    void perform(const Outgoing& request);
    void report(Callback callback, bool status, const kit::Value& result, qint64 type = 0) const;
    void cacheReply(QVEndpoint::Cache cache, Callback callback, qint64 page, const QString& url,
                    const QByteArray& body) const;
    void reportBuildFailure(Callback callback, unsigned variants, qint64 type) const;
    kit::Value messageDictionary(const QString& message) const;

    std::weak_ptr<QVHttpClientDlegate> delegate_;
};

// A client with the families of endpoint operations a screen uses.
template <class... Families>
class QVHttpClientWith : public QVHttpClientCore, public Families... {
public:
    static std::shared_ptr<QVHttpClientWith> make() { return std::make_shared<QVHttpClientWith>(); }

protected:
    void sendRow(const QVEndpoint& row, const QVEndpoint::Args& args) override { send(row, args); }
};
