/*
 * Turns the typed booking form into either a message for the buyer or a request for the server,
 * and keeps the screen's fixed texts. check looks at the raw fields first; once it finds nothing,
 * request packs the same untouched fields with the date text, the point and the stored sign-in
 * values. request repeats none of the checks, so it relies on check having passed. The sign-in
 * values are read from the user defaults on each call.
 */
#include "Tools/FreeCarViewControllerModel.h"

#include "AppShell/Shell/AppConfig.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "Tools/ViewingBusSignUp.h"

#include "kit/foundation/TypedText.h"

using kit::Value;

const QString FreeCarViewControllerModel::kSuccessText =
    QStringLiteral("预约已提交，我们将为您安排看房车，请保持手机畅通");
const QString FreeCarViewControllerModel::kRefusedText = QStringLiteral("预约提交失败，您可以直接呼叫看房车");
const QString FreeCarViewControllerModel::kTransportText = QStringLiteral("请求服务失败");
const QString FreeCarViewControllerModel::kLocateFailedText = QStringLiteral("定位失败");
const QString FreeCarViewControllerModel::kLocationOffTitle = QStringLiteral("定位服务未开启");
const QString FreeCarViewControllerModel::kLocationOffMessage =
    QStringLiteral("请打开系统设置中\"隐私>定位服务\"允许\"Quvan买房\"使用您的位置");
const QString FreeCarViewControllerModel::kNoDateText = QStringLiteral("请选择看房时间");
const QString FreeCarViewControllerModel::kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm");

std::optional<FreeCarViewControllerModel::Problem> FreeCarViewControllerModel::check(const Fields& f)
{
    const QString wrongMobile = QStringLiteral("您输入的手机号码有误，请重新输入");
    if (f.mobile.isEmpty())
        return Problem{QStringLiteral("请输入电话")};
    if (!f.mobile.startsWith(u'1') || f.mobile.size() != 11)
        return Problem{wrongMobile, Field::Mobile};
    // A number of the right shape, 11 long and starting with 1, that still fails the validator
    // stays in the field, whereas one of the wrong shape is emptied.
    if (!ViewingBusSignUp::isValidateMobile(f.mobile))
        return Problem{wrongMobile};
    // Trimming only serves this test: the length check and the request use the text with its
    // blanks, so a name with one blank on each side counts two more.
    if (f.name.trimmed().isEmpty())
        return Problem{QStringLiteral("请输入贵姓")};
    if (f.name.size() > 10)
        return Problem{QStringLiteral("贵姓的长度只能为1-10个字符"), Field::Name};
    if (kit::TypedText::hasControlCharacter(f.name))
        return Problem{QStringLiteral("贵姓含有无效字符")};
    if (!f.dateChosen)
        return Problem{kNoDateText};
    if (f.building.trimmed().isEmpty())
        return Problem{QStringLiteral("请输入所看楼盘")};
    // 29 units pass and 30 do not, unlike the name, whose limit of 10 is itself allowed.
    if (f.building.size() >= 30)
        return Problem{QStringLiteral("楼盘名称只能少于30个字，请重新输入"), Field::Building};
    if (kit::TypedText::hasControlCharacter(f.building))
        return Problem{QStringLiteral("楼盘名称含有无效字符")};
    if (f.start.trimmed().isEmpty())
        return Problem{QStringLiteral("请输入接送地点")};
    if (f.start.size() >= 30)
        return Problem{QStringLiteral("接送地点只能小于30个字，请重新输入"), Field::Start};
    if (kit::TypedText::hasControlCharacter(f.start))
        return Problem{QStringLiteral("接送地点含有无效字符")};
    return std::nullopt;
}

Value FreeCarViewControllerModel::request(const Fields& f, bool sexOn, const QString& dateText, float pointX,
                                          float pointY)
{
    // The point is written with six decimals, so 30.5 goes out as 30.500000.
    Value dic = Value::dictionary({
        {QStringLiteral("tel"), f.mobile},
        {QStringLiteral("reservationperson"), f.name},
        {QStringLiteral("sex"), sexOn ? QStringLiteral("false") : QStringLiteral("true")},
        {QStringLiteral("reservationtime"), dateText},
        {QStringLiteral("buildingsname"), f.building},
        {QStringLiteral("address"), f.start},
        {QStringLiteral("pointx"), QString::asprintf("%f", static_cast<double>(pointX))},
        {QStringLiteral("pointy"), QString::asprintf("%f", static_cast<double>(pointY))},
        {QStringLiteral("websitecode"), QString()},
    });
    // A stored value that is not there leaves its key out.
    auto stored = [&dic](const QString& key, const Value& value) {
        // Keeps every value in the booking a string: a stored value of another type goes in as its
        // description.
        if (!value.isAbsent() && !value.isNull())
            dic.set(key, value.isString() ? value : Value(value.description()));
    };
    stored(QStringLiteral("username"), UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::username));
    stored(QStringLiteral("password"), UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::password));
    // Read from inside the stored login data, while the other three values have keys of their own.
    stored(QStringLiteral("userid"),
           UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)[QStringLiteral("userid")]);
    stored(QStringLiteral("usercode"), UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::usercod));
    return dic;
}

QString FreeCarViewControllerModel::sexText(bool on)
{
    return on ? QStringLiteral("女") : QStringLiteral("男");
}

QString FreeCarViewControllerModel::callMessage()
{
    return AppConfig::kServiceHotline + QStringLiteral(" 转 1");
}

QString FreeCarViewControllerModel::callAddress()
{
    // In a dialled number the comma is a pause, after which 1 is sent as the extension;
    // callMessage shows the same choice in words, so change both together.
    return QStringLiteral("tel:") + AppConfig::kServiceHotline + QStringLiteral(",1");
}
