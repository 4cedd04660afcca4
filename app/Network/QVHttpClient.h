#pragma once

#include "QVEndpoint.h"
#include "QVEndpointFamily.h"
#include "QVHttpClientAccountEndpoints.h"
#include "QVHttpClientProjectEndpoints.h"
#include "QVHttpClientRoomAndCommentEndpoints.h"
#include "QVHttpClientOfferEndpoints.h"
#include "QVHttpClientRecordsEndpoints.h"
#include "QVHttpClientOrderEndpoints.h"
#include "QVHttpClientContentEndpoints.h"
#include "QVHttpClientReferralEndpoints.h"
#include "QVHttpClientDetailEndpoints.h"
#include "QVHttpClientScreeningEndpoints.h"
#include "QVHttpClientHousekeeperEndpoints.h"
#include "QVHttpClientBookingEndpoints.h"
#include "QVHttpClientDlegate.h"
#include "kit/foundation/Value.h"

#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

// The delegate-style client of the API server. A screen makes one (QVHttpClient::make()),
// sets itself as delegate and calls endpoint operations; each operation posts one form to
// ApiBaseUrl + its path with the request code `i` and the client key `k`, checks that the
// reply echoes the code, and reports once to its callback on the main thread. A request
// that cannot be built (a value it sends is missing) sends nothing and reports at once,
// inside the call.
//
// The delegate is held weakly, but every request in flight holds it (and the client)
// strongly until it has reported: a screen closed while it waits still hears its answer,
// and a screen that owns its client is not kept alive by it afterwards.
class QVHttpClient : public std::enable_shared_from_this<QVHttpClient>,
                     public QVHttpClientAccountEndpoints,
                     public QVHttpClientProjectEndpoints,
                     public QVHttpClientRoomAndCommentEndpoints,
                     public QVHttpClientOfferEndpoints,
                     public QVHttpClientRecordsEndpoints,
                     public QVHttpClientOrderEndpoints,
                     public QVHttpClientContentEndpoints,
                     public QVHttpClientReferralEndpoints,
                     public QVHttpClientDetailEndpoints,
                     public QVHttpClientScreeningEndpoints,
                     public QVHttpClientHousekeeperEndpoints,
                     public QVHttpClientBookingEndpoints {
public:
    using Callback = QVHttpClientDlegate::Callback;

    static std::shared_ptr<QVHttpClient> make();

    void setDelegate(const std::shared_ptr<QVHttpClientDlegate>& delegate);
    std::shared_ptr<QVHttpClientDlegate> delegate() const { return delegate_.lock(); }

    // The common parameters: `username`, `usercod`, `password` (empty texts unless signed in),
    // `websitecode` "", a fresh `i` and `k`.
    kit::Value generatePublicParameters() const;
    // A new {message: "请求超时"}.
    kit::Value getNetworkErrorMessageDic() const;
    QString localIPAddress() const;
    QString getVersion() const;
    QString cachedFileNameForUrlStr(const kit::Value& urlStr) const;
    void archiveDicWithUrlStr(const QString& urlStr, const kit::Value& model) const;
    kit::Value unArchiveDicWithUrlStr(const QString& urlStr) const;

    // Posts the caller's parameters (after adding `i` and `k` to them) to ApiBaseUrl + subUrl,
    // without a cookie.
    void postNomalRequestWithSubUrl(const kit::Value& subUrl, kit::Value parameters);
    // Posts only `p` to ApiBaseUrl + "test", with the cookie from `usercode`; no echo check.
    void postTest(const kit::Value& p, const kit::Value& usercode);

    // Application and city lists.
    void postSysVersionWithUsername(const kit::Value& username, const kit::Value& password, const kit::Value& apptype,
                                    const kit::Value& websitecode, const kit::Value& usercode);
    void postWebsiteListWithUsername(const kit::Value& username, const kit::Value& password,
                                     const kit::Value& websitecode, const kit::Value& usercode);
    void postCityListWithUsername(const kit::Value& username, const kit::Value& password,
                                  const kit::Value& websitecode, const kit::Value& usercode);
    void postUserLoginpWithUsername(const kit::Value& username, const kit::Value& password,
                                    const kit::Value& websitecode, const kit::Value& usercode);
    void postBusinessListWithUsername(const kit::Value& username, const kit::Value& password,
                                      const kit::Value& websitecode, const kit::Value& usercode);
    void postWebsitevestinListWithUsername(const kit::Value& username, const kit::Value& password,
                                           const kit::Value& websitecode, const kit::Value& usercode);
    // The districts of a city: sends the city's area id as `cityid` (when there is one).
    void postGetRegion(const kit::Value& regionId);

    // Activation statistics and the unread-message poll of the housekeeper.
    void postMyFirstOpenApp();
    void postMyUnreadMessageWithBeginTime(const kit::Value& beginTime);

    // Builds, sends and judges the request of one endpoint row.
    void send(const QVEndpoint& endpoint, const QVEndpoint::Args& args);
    // Every operation with sample arguments (all families and the operations above).
    static std::vector<QVEndpointSample> allSamples();

    // The reply of a body: the JSON object it holds, or nothing (not UTF-8, not JSON, not an object).
    static kit::Value parseReply(QByteArrayView body);
    // Whether the reply's `i`, read as a 32-bit integer (0 when missing), equals the code.
    static bool echoMatches(const kit::Value& reply, qint64 code);
    static QString sessionCookie(const kit::Value& code);

protected:
    void sendRow(const QVEndpoint& row, const QVEndpoint::Args& args) override { send(row, args); }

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
    };
    void perform(const Outgoing& request);
    void report(Callback callback, bool status, const kit::Value& result, qint64 type = 0) const;
    void cacheReply(QVEndpoint::Cache cache, Callback callback, qint64 page, const QString& url,
                    const QByteArray& body) const;
    void reportBuildFailure(Callback callback, unsigned variants, qint64 type) const;
    kit::Value messageDictionary(const QString& message) const;

    std::weak_ptr<QVHttpClientDlegate> delegate_;
};
