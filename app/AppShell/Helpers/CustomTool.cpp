/*
 * Small stateless checks and conversions over loosely typed values: null-safe text, form
 * validation, colour parsing, the Wi-Fi picture setting and analytics events. Input that does not
 * fit falls back to a default or false instead of raising an error. Both analytics calls end in
 * the overload that takes attributes.
 */
#include "CustomTool.h"

#include "CellText.h"

#include "AppShell/Style/AppStyle.h"

#include "AppShell/Stores/UserDefaults.h"
#include "kit/net/Reachability.h"
#include "kit/services/Analytics.h"

#include <QRegularExpression>

kit::Value CustomTool::getNotNullString(const kit::Value& value)
{
    return CellText::valueOr(value, QStringLiteral(""), CellText::EmptyRule::NothingOnly);
}

QString CustomTool::getAdviserName(const kit::Value& value)
{
    static const QString defaultName = QStringLiteral("趣小梵");
    QString text = value.isString() ? value.toString() : (value.isNumber() ? value.description() : QString());
    // The default name comes back without the suffix, and so does a value that is neither text nor
    // number, because its text is empty here.
    if (value.isNothing() || text.isEmpty() || text == defaultName)
        return defaultName;
    // Testing for the title first keeps it from being added twice to a name that already carries
    // it.
    if (!text.contains(QStringLiteral("楼盘分析师")))
        return text + QStringLiteral("(楼盘分析师)");
    return text;
}

bool CustomTool::IsEnableWIFI()
{
    return kit::Reachability::isReachableViaWiFi();
}

bool CustomTool::showImageAtWiFi()
{
    return UserDefaults::readBool(UserDefaultKey::SHOW_IMAGE_WIFI);
}

bool CustomTool::isValidateIdentityCard(const QString& text)
{
    // The two accepted lengths, 15 and 18, are 14 or 17 digits plus a last character that may be a
    // digit or an X in either case.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{14}|\\d{17})(\\d|[xX])$"));
    return pattern.match(text).hasMatch();
}

bool CustomTool::isValidtePhone(const QString& text)
{
    // Digits are ASCII digits: a number typed with full-width digits is not a phone number, nor
    // is one with a comma in it.
    static const QRegularExpression pattern(QStringLiteral("\\A((13[0-9])|(147)|(15[0-35-9])|(18[05-9]))[0-9]{8}\\z"));
    return pattern.match(text).hasMatch();
}

bool CustomTool::isValidateMobile(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("\\A((13[0-9])|(15[0-35-9])|(18[0-9]))[0-9]{8}\\z"));
    return pattern.match(text).hasMatch();
}

QColor CustomTool::colorWithHexString(const QString& text)
{
    QString s = text.trimmed().toUpper();
    if (s.size() < 6)
        return AppStyle::Colour::white;
    // The length is tested again after the "#" goes: "#12345" passes the first test with six
    // characters but has only five digits left, so it gives white.
    if (s.startsWith(u'#'))
        s.remove(0, 1);
    if (s.size() != 6)
        return AppStyle::Colour::white;
    auto component = [&](int at) {
        bool ok = false;
        const uint v = s.mid(at, 2).toUInt(&ok, 16);
        // A pair that is not hexadecimal counts as 0 and does not reject the colour: "#FF8000"
        // gives 255, 128, 0, while "GG0000" gives black.
        return ok ? static_cast<float>(v) / 255.0f : 0.0f;
    };
    return QColor::fromRgbF(component(0), component(2), component(4), 1.0f);
}

void CustomTool::analyticsEvent(const QString& eventId)
{
    analyticsEvent(eventId, kit::Value(), 1);
}

void CustomTool::analyticsEvent(const QString& eventId, const kit::Value& attributes, qint64 number)
{
    if (eventId.isEmpty())
        return;
    // The deep copy keeps the count out of the caller's dictionary. Attributes that are not a
    // dictionary are replaced by an empty one.
    kit::Value all = attributes.isDictionary() ? attributes.mutableDeepCopy() : kit::Value::dictionary();
    // Set last, so it replaces a "__ct__" the caller passed.
    all.set(QStringLiteral("__ct__"), QString::number(number));
    kit::Analytics::event(eventId, all);
}
