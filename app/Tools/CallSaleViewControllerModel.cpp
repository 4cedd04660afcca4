/*
 * Turns the consultants' raw records into the texts and addresses the screen uses. The list is its
 * only state; the rest are static functions of one record or value, where an empty string means
 * there is nothing to show or open.
 */
#include "Tools/CallSaleViewControllerModel.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/GlobalMethods.h"

using kit::Value;

const QString CallSaleViewControllerModel::kTitle = QStringLiteral("置业顾问列表");
const QString CallSaleViewControllerModel::kOfflineText = QStringLiteral("当前置业顾问不在线！！！");
const QString CallSaleViewControllerModel::kPlaceholder = QStringLiteral("defaultPerson.png");

QString CallSaleViewControllerModel::headerText() const
{
    return QStringLiteral("共%1个职业顾问(当前在线)").arg(datas_.count());
}

namespace {

// The value's text, or "" when it is absent, null, "<null>", "(null)" or empty.
QString shownText(const Value& value)
{
    return CellText::changeString(value, QString(), QString(), CellText::EmptyRule::AlsoNullWord);
}

}  // namespace

QString CallSaleViewControllerModel::nameText(const Value& record)
{
    return shownText(record[QStringLiteral("username")]);
}

QString CallSaleViewControllerModel::avatarAddress(const Value& record)
{
    const QString path = shownText(record[QStringLiteral("headimg")]);
    // Empty stays empty, so that the site's address is not put before a missing path and the cell
    // falls back to the placeholder.
    return path.isEmpty() ? QString() : GlobalMethods::imageUrlString(path);
}

QString CallSaleViewControllerModel::callAddress(const Value& tel)
{
    if (CellText::isEmpty(tel))
        return QString();
    return QStringLiteral("telprompt:") + CellText::textOf(tel);
}

QString CallSaleViewControllerModel::chatUser(const Value& username)
{
    // A name that is not a string, such as a number, counts as none, so no chat opens for it.
    return username.isString() ? username.toString() : QString();
}
