#include "Tools/CallSaleViewControllerModel.h"

#include "AppShell/Helpers/GlobalMethods.h"

using kit::Value;

const QString CallSaleViewControllerModel::kTitle = QStringLiteral("置业顾问列表");
const QString CallSaleViewControllerModel::kOfflineText = QStringLiteral("当前置业顾问不在线！！！");
const QString CallSaleViewControllerModel::kPlaceholder = QStringLiteral("defaultPerson.png");

QString CallSaleViewControllerModel::headerText() const
{
    return QStringLiteral("共%1个职业顾问(当前在线)").arg(datas_.count());
}

QString CallSaleViewControllerModel::changeString(const Value& value, const QString& prefix, const QString& fallback)
{
    const QString text = value.isString() ? value.toString() : value.description();
    if (value.isNothing() || text.isEmpty() || text == u"<null>" || text == u"(null)")
        return prefix + fallback;
    return prefix + text;
}

QString CallSaleViewControllerModel::nameText(const Value& record)
{
    return changeString(record[QStringLiteral("username")], QString(), QString());
}

QString CallSaleViewControllerModel::avatarAddress(const Value& record)
{
    const QString path = changeString(record[QStringLiteral("headimg")], QString(), QString());
    return path.isEmpty() ? QString() : GlobalMethods::imageUrlString(path);
}

QString CallSaleViewControllerModel::callAddress(const Value& tel)
{
    const Value phone = GlobalMethods::changgeStr(tel);
    const QString number = phone.isString() ? phone.toString() : phone.description();
    if (number.isEmpty() || number == u"<null>")
        return QString();
    return QStringLiteral("telprompt:") + number;
}

QString CallSaleViewControllerModel::chatUser(const Value& username)
{
    return username.isString() ? username.toString() : QString();
}
