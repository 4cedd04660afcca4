#pragma once

#include "kit/foundation/Value.h"

#include <QColor>
#include <QString>

class CustomTool {
public:
    // The empty text for nothing or a JSON null; the value itself otherwise.
    static kit::Value getNotNullString(const kit::Value& value);
    // The adviser's display name: "趣小梵" by default, else the name with "(楼盘分析师)".
    static QString getAdviserName(const kit::Value& value);
    static bool IsEnableWIFI();
    static bool showImageAtWiFi();
    // The picture rule of the lists: load pictures on Wi-Fi or when Wi-Fi-only is off.
    static bool shouldLoadPictures() { return IsEnableWIFI() || !showImageAtWiFi(); }
    static bool isValidateIdentityCard(const QString& text);
    // The referral's and the order forms' mobile number: 13x, 147, 15x but 154, 180, 185-189.
    static bool isValidtePhone(const QString& text);
    // The mobile number of the cash account and the viewing-bus forms: 13x, 15x but 154, 18x.
    static bool isValidateMobile(const QString& text);
    static QColor colorWithHexString(const QString& text);

    // Sends an analytics event with the attribute "__ct__" = "1"; an empty id sends nothing.
    static void analyticsEvent(const QString& eventId);
    static void analyticsEvent(const QString& eventId, const kit::Value& attributes, qint64 number);
};
