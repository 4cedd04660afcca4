#pragma once

#include "kit/foundation/Error.h"
#include "kit/foundation/Value.h"

#include <QString>

#include <functional>
#include <optional>

// The block-based way to call the API server: class operations with a completion that gets
// the reply and an error together. Every reply is judged in isSuccessWithCommonResult, through
// the reply check (QVReplyCheck), which also shows a failure to the user in the status overlay:
// "数据异常" for a reply that is not JSON or does not echo the request code, the server's message
// for a false `result` ("数据异常" when it sends none; both error code 998), "网络出错" for a
// transport failure (the transport's own error). A request
// that cannot be built completes at once with an error of code 998 and shows why.
class BlackGlobalRequest {
public:
    using CompleteBlock = std::function<void(const kit::Value& reply, const std::optional<kit::Error>& error)>;

    static inline const QString kJsonErrorDomain = QStringLiteral("=====Json解析失败=====");
    static inline const QString kResultErrorDomain = QStringLiteral("数字证书验证失败不返回数据");
    static inline const QString kIncompleteRequestDomain = QStringLiteral("请求参数不完整");
    static constexpr int kErrorCode = 998;

    static void postGetBuildingScreeningWithAreakey(const kit::Value& areakey, const kit::Value& priceKey,
                                                    const kit::Value& featureKey, qint64 pageIndex, qint64 pageSize,
                                                    const kit::Value& hType, const kit::Value& buildingDishScreening,
                                                    const kit::Value& isPoop, const CompleteBlock& completeBlock);
    static void postGetBuyHouseAssitantListWithCurrentPage(qint64 currentPage, qint64 pageSize, qint64 type,
                                                           const CompleteBlock& completeBlock);
    static void postGetBuyHouseAssitantWithCompleteBlock(const CompleteBlock& completeBlock);
    static void postSendBAMessageContent(const kit::Value& content, const CompleteBlock& completeBlock);
    static void postRedPacketMessageListWithPageIndex(qint64 pageIndex, qint64 pageSize,
                                                      const CompleteBlock& completeBlock);
    static void postApplyRedPacketWithType(qint64 type, const kit::Value& packetId, const CompleteBlock& completeBlock);
    static void postSelectAdviserId(const kit::Value& adviserId, const CompleteBlock& completeBlock);
    static void postGetRecommendNewHouseCompleteBlock(const CompleteBlock& completeBlock);
    static void postRequestWithPath(const QString& path, const kit::Value& parameters,
                                    const CompleteBlock& completeBlock);

    static bool isSuccessWithCommonResult(const kit::Value& reply, qint64 iCode, std::optional<kit::Error>* error);
    // The block layer's common parameters: the stored credentials (empty texts when absent,
    // signed in or not), `websitecode` "", a fresh `i` and `k`.
    static kit::Value generatePublicParameters();

private:
    // Sends `parameters` to ApiBaseUrl + path, unless one of them is missing.
    static void send(const QString& path, const kit::Value& parameters, const CompleteBlock& completeBlock);
    static void completeIncomplete(const QString& what, const CompleteBlock& completeBlock);
};
