/*
 * Turns positions in the settings list into items, and derives each row's text, height and arrow
 * from its item. `itemAt` must agree with the two count functions, since they decide which
 * positions are asked for. The remaining functions read or copy the login data and format the
 * service number; no state is kept between calls.
 */
#include "User/MyPages/SetViewControllerModel.h"

#include "AppShell/Helpers/GlobalMethods.h"

namespace SetViewControllerModel {

int numberOfSections(bool signedIn)
{
    return signedIn ? 7 : 4;
}

int numberOfRowsInSection(int section)
{
    return section >= 0 && section <= 2 ? 2 : 1;
}

Item itemAt(const kit::IndexPath& indexPath)
{
    const bool first = indexPath.row == 0;
    switch (indexPath.section) {
    case 0: return first ? Item::PicturesOnWiFi : Item::ClearCache;
    case 1: return first ? Item::AppList : Item::QrScanner;
    case 2: return first ? Item::ServiceCall : Item::Feedback;
    case 3: return Item::About;
    case 4: return Item::InvitationCode;
    case 5: return Item::PasswordChange;
    // Section 6 ends up here, and so would any section outside 0 to 6.
    default: return Item::SignOut;
    }
}

double heightForRow(const kit::IndexPath& indexPath)
{
    // Height 0 hides the row yet keeps its place, so the scanner stays at row 1 of section 1.
    return itemAt(indexPath) == Item::AppList ? 0 : 44;
}

QString title(Item item)
{
    switch (item) {
    case Item::PicturesOnWiFi: return QStringLiteral("仅WIFI下显示图片");
    case Item::ClearCache: return QStringLiteral("清理缓存");
    case Item::AppList: return QStringLiteral("精品应用");
    case Item::QrScanner: return QStringLiteral("扫一扫");
    case Item::ServiceCall: return QStringLiteral("Quvan客服");
    case Item::Feedback: return QStringLiteral("建议反馈");
    case Item::About: return QStringLiteral("关于Quvan");
    case Item::InvitationCode: return QStringLiteral("填写邀请码");
    case Item::PasswordChange: return QStringLiteral("修改登录密码");
    case Item::SignOut: return QString();
    }
    return QString();
}

bool showsArrow(Item item)
{
    return item != Item::PicturesOnWiFi && item != Item::ServiceCall && item != Item::InvitationCode &&
        item != Item::SignOut;
}

QString invitationCode(const kit::Value& loginData)
{
    const kit::Value code = GlobalMethods::changgeStr(loginData["invitees"]);
    return code.isString() ? code.toString() : code.description();
}

bool opensInvitationPrompt(const kit::Value& loginData)
{
    return invitationCode(loginData).isEmpty();
}

kit::Value withInvitationCode(const kit::Value& loginData, const QString& code)
{
    // The copy keeps the caller's dictionary unchanged; anything but a dictionary starts from an
    // empty one.
    kit::Value copy = loginData.isDictionary() ? loginData.copy() : kit::Value::dictionary();
    copy.set(QStringLiteral("invitees"), code);
    return copy;
}

QString serviceNumberPrompt(const QString& displayNumber)
{
    return QStringLiteral("是否呼叫") + displayNumber + QLatin1Char('?');
}

QString serviceNumberAddress(const QString& displayNumber)
{
    // Keeps the digits in their order: "12-34 5" becomes "telprompt:12345".
    QString digits;
    for (const QChar c : displayNumber) {
        if (c.isDigit())
            digits += c;
    }
    return QStringLiteral("telprompt:") + digits;
}

}  // namespace SetViewControllerModel
