/*
 * Conversions between text, bytes, JSON and dates, plus the request code and the password hash.
 * Failures are reported in the return value, as a null text, a nothing value or an empty optional,
 * so callers must test for them.
 */
#include "DataTypeManipulation.h"

#include "MyMD5.h"
#include "kit/foundation/Dates.h"

#include <QMutex>
#include <QStringDecoder>

#include <random>

kit::Value DataTypeManipulation::jsonStringToDictionary(const QString& text)
{
    return kit::Value::fromJson(text.toUtf8(), kit::Value::JsonFragments::Allow);
}

QString DataTypeManipulation::dictionaryToJsonString(const kit::Value& dictionary)
{
    // A bare number, text or nothing gives a null text, so not every value that
    // jsonStringToDictionary returns can be written back here.
    if (!dictionary.isContainer())
        return QString();
    return QString::fromUtf8(dictionary.toJson());
}

QByteArray DataTypeManipulation::stringToData(const QString& text)
{
    return text.toUtf8();
}

QString DataTypeManipulation::dataToString(const QByteArray& data)
{
    // Stateless makes a multi-byte character cut off at the end of the data an error; otherwise
    // the decoder would wait for the rest of it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(data);
    if (decoder.hasError())
        return QString();
    // Empty input must stay distinct from the null text that reports bad bytes.
    if (text.isNull())
        text = QStringLiteral("");
    return text;
}

QByteArray DataTypeManipulation::charToData()
{
    return QByteArray(16, '\0');
}

QString DataTypeManipulation::dateToString(kit::Date date, const QString& formatterStr)
{
    return kit::dates::format(date, formatterStr);
}

std::optional<kit::Date> DataTypeManipulation::stringToDate(const QString& text, const QString& formatterStr)
{
    return kit::dates::parse(text, formatterStr);
}

int DataTypeManipulation::randomCode()
{
    static QMutex mutex;
    static std::mt19937 generator{std::random_device{}()};
    static std::uniform_int_distribution<int> range(100000, 999999);
    // The generator changes its state on each draw, so concurrent callers must take turns.
    QMutexLocker lock(&mutex);
    return range(generator);
}

QString DataTypeManipulation::myThreedMD5(const QString& text)
{
    return MyMD5::md5(MyMD5::md5(MyMD5::md5(text)));
}
