#pragma once

#include <QString>

// The deployment's ids and keys for the outside components (compiled in).
namespace AppConfig {

inline const QString kCrashReportAppId = QStringLiteral("9c1b5e27d4a3f608");
inline const QString kAnalyticsAppKey = QStringLiteral("5f2a9c0e7b31d4e8a6c9f012");
inline const QString kMapKey = QStringLiteral("quvan-map-key");
inline const QString kWebsite = QStringLiteral("http://127.0.0.1:8711/");
// The operator's customer-service line, the app's one number; the viewing car, the unit-type page and the
// room page dial it with extension 1.
inline const QString kServiceHotline = QStringLiteral("400-028-0028");
inline const QString kSinaWeiboAppKey = QStringLiteral("3201194191");
inline const QString kSinaWeiboAppSecret = QStringLiteral("0334252914651e8f76bad63337b3b78f");
inline const QString kTencentWeiboAppKey = QStringLiteral("801307650");
inline const QString kTencentWeiboAppSecret = QStringLiteral("ae36f4ee3946e1cbb98d6965b0b2ff5c");
inline const QString kQZoneAppId = QStringLiteral("100371282");
inline const QString kQZoneAppKey = QStringLiteral("aed9b0303e3ed1e27bae87c33761161d");
inline const QString kWeChatAppId = QStringLiteral("wx4868b35061f87885");
inline const QString kWeChatAppSecret = QStringLiteral("64020361b8ec4c99936c0e3999a9f249");

}  // namespace AppConfig
