#pragma once

#include "kit/foundation/Clock.h"
#include "kit/foundation/Value.h"

#include <QByteArray>
#include <QString>

#include <optional>

class DataTypeManipulation {
public:
    // The JSON value of the text (a dictionary for every reply), or nothing when it is not JSON.
    static kit::Value jsonStringToDictionary(const QString& text);
    static QString dictionaryToJsonString(const kit::Value& dictionary);
    static QByteArray stringToData(const QString& text);
    // The text of UTF-8 bytes, or nothing (a null text) when they are not UTF-8.
    static QString dataToString(const QByteArray& data);
    static QByteArray charToData();
    static QString dateToString(kit::Date date, const QString& formatterStr);
    static std::optional<kit::Date> stringToDate(const QString& text, const QString& formatterStr);
    // The request code: 100000..999999 from a generator seeded once per process, so that two
    // requests started in the same second still carry different codes.
    static int randomCode();
    // The password hash: three MD5 passes, each over the previous pass's hex text.
    static QString myThreedMD5(const QString& text);
};
