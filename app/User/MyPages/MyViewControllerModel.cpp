#include "User/MyPages/MyViewControllerModel.h"

#include "AppShell/Helpers/GlobalMethods.h"

namespace MyViewControllerModel {

const std::vector<Row>& rows()
{
    static const std::vector<Row> table = {
        {Entry::Head, QString(), QString(), true},
        {Entry::Attention, QStringLiteral("我的关注"), QStringLiteral("my_mark"), true},
        {Entry::Orders, QStringLiteral("我的订单"), QStringLiteral("my_order"), true},
        {Entry::History, QStringLiteral("浏览历史"), QStringLiteral("my_history"), false},
        {Entry::Compare, QStringLiteral("房屋对比"), QStringLiteral("house_contrast"), false},
        {Entry::Settings, QStringLiteral("设置"), QStringLiteral("my_set"), true},
    };
    return table;
}

const Row& rowAt(int section)
{
    const auto& table = rows();
    if (section < 0 || section >= static_cast<int>(table.size()))
        return table.front();
    return table[static_cast<size_t>(section)];
}

bool opens(int section, bool signedIn)
{
    if (section < 0 || section >= static_cast<int>(rows().size()))
        return false;
    return signedIn || !rowAt(section).needsSignIn;
}

QString nicknameText(const kit::Value& loginData)
{
    const kit::Value nickname = loginData["nickname"];
    if (nickname.isNull())
        return QString();
    QString text = nickname.isString() ? nickname.toString() : GlobalMethods::changgeStr(nickname).description();
    if (QString(text).remove(QLatin1Char(' ')).isEmpty())
        return QStringLiteral("请设置昵称");
    return text;
}

QString headPictureAddress(const kit::Value& loginData, const QString& serverRoot)
{
    const QString path = GlobalMethods::changgeStr(loginData["headimg"]).toString();
    if (path.isEmpty())
        return QString();
    QString root = serverRoot;
    if (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
}

}  // namespace MyViewControllerModel
