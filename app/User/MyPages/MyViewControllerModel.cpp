/*
 * Answers the my tab's questions from fixed row tables and the stored login data, and keeps no
 * state that changes. A section number is an index into the list for one sign-in state, so the
 * section count, the row shown and the tap decision agree only while the caller passes the same
 * flag to each.
 */
#include "User/MyPages/MyViewControllerModel.h"

#include "AppShell/Helpers/GlobalMethods.h"

namespace MyViewControllerModel {

const std::vector<Row>& rows(bool signedIn)
{
    static const Row head{Entry::Head, QString(), QString(), true};
    static const Row attention{Entry::Attention, QStringLiteral("我的关注"), QStringLiteral("my_mark"), true};
    static const Row orders{Entry::Orders, QStringLiteral("我的订单"), QStringLiteral("my_order"), true};
    static const Row history{Entry::History, QStringLiteral("浏览历史"), QStringLiteral("my_history"), false};
    static const Row compare{Entry::Compare, QStringLiteral("房屋对比"), QStringLiteral("house_contrast"), false};
    static const Row settings{Entry::Settings, QStringLiteral("设置"), QStringLiteral("my_set"), true};
    static const std::vector<Row> signedOut = {head, attention, orders, history, compare, settings};
    static const std::vector<Row> signedInRows = {
        head,
        attention,
        orders,
        {Entry::Bill, QStringLiteral("我的账单"), QStringLiteral("my_bill"), true},
        {Entry::ShareRewards, QStringLiteral("我的分享奖励"), QStringLiteral("my_share_rewards"), true},
        history,
        compare,
        settings,
    };
    return signedIn ? signedInRows : signedOut;
}

const Row& rowAt(int section, bool signedIn)
{
    const auto& table = rows(signedIn);
    // Section 6 is the comparison when signed in, but past the end (0 to 5) when signed out, where
    // it gives the head.
    if (section < 0 || section >= static_cast<int>(table.size()))
        return table.front();
    return table[static_cast<size_t>(section)];
}

bool opens(int section, bool signedIn)
{
    // Checked here as well, because rowAt would answer an unknown section with the head and a
    // signed-in user could then open it.
    if (section < 0 || section >= static_cast<int>(rows(signedIn).size()))
        return false;
    return signedIn || !rowAt(section, signedIn).needsSignIn;
}

QString nicknameText(const kit::Value& loginData)
{
    const kit::Value nickname = loginData["nickname"];
    if (nickname.isNull())
        return QString();
    QString text = nickname.isString() ? nickname.toString() : GlobalMethods::changgeStr(nickname).description();
    // The blanks are removed from a copy used only for the test, so " ab " comes back with its
    // blanks.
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
    // "root/" with "/a.png" and "root" with "a.png" both give "root/a.png".
    if (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
}

}  // namespace MyViewControllerModel
