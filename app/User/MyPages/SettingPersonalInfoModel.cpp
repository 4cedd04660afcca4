/*
 * Holds an editable copy of the login data, describes the profile list's rows, and checks texts
 * before they enter the copy. `rowAt` gives a row its key and prompt tag; the tag then selects the
 * prompt's texts and, in `edit`, the key to write. The tags in `rowAt`, the two prompt functions
 * and `edit` must therefore stay in step.
 */
#include "User/MyPages/SettingPersonalInfoModel.h"

#include "AppShell/Helpers/CellText.h"

#include <QRegularExpression>

SettingPersonalInfoModel::SettingPersonalInfoModel(const kit::Value& loginData)
    : infoDic_(loginData.isDictionary() ? loginData.copy() : kit::Value::dictionary())
{
}

int SettingPersonalInfoModel::numberOfRowsInSection(int section)
{
    // Section 4 exists without rows, so only its header and footer take space.
    static const int rows[] = {2, 1, 2, 1, 0};
    return section >= 0 && section < 5 ? rows[section] : 0;
}

SettingPersonalInfoModel::Row SettingPersonalInfoModel::rowAt(const kit::IndexPath& indexPath)
{
    switch (indexPath.section) {
    case 0:
        return indexPath.row == 0 ? Row{QStringLiteral("昵  称"), QStringLiteral("nickname"), kNicknameTag}
                                  : Row{QStringLiteral("姓  名"), QStringLiteral("realname"), kRealnameTag};
    case 1: return Row{QStringLiteral("性别"), QStringLiteral("sex"), 0};
    case 2:
        return indexPath.row == 0 ? Row{QStringLiteral("手机号码"), QStringLiteral("tel"), 0}
                                  : Row{QStringLiteral("身份证号码"), QStringLiteral("idnumber"), kIdnumberTag};
    case 3: return Row{QStringLiteral("通讯地址"), QStringLiteral("address"), kAddressTag};
    // `Row{}` zeroes `promptTag`, so an unknown section opens no prompt.
    default: return Row{};
    }
}

QString SettingPersonalInfoModel::promptTitle(int tag)
{
    switch (tag) {
    case kNicknameTag: return QStringLiteral("昵称设置");
    case kRealnameTag: return QStringLiteral("姓名设置");
    case kIdnumberTag: return QStringLiteral("身份证号码设置");
    case kAddressTag: return QStringLiteral("通讯地址设置");
    default: return QString();
    }
}

QString SettingPersonalInfoModel::promptPlaceholder(int tag)
{
    switch (tag) {
    case kNicknameTag: return QStringLiteral("昵称");
    case kRealnameTag: return QStringLiteral("姓名");
    case kIdnumberTag: return QStringLiteral("身份证号码");
    case kAddressTag: return QStringLiteral("通讯地址");
    default: return QString();
    }
}

bool SettingPersonalInfoModel::validateIdentityCard(const QString& text)
{
    // Fourteen or seventeen digits plus a final digit or x make 15 or 18 characters; sixteen
    // digits fail because the anchored pattern must cover the whole text.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("(\\d{14}|\\d{17})(\\d|[xX])")));
    return !text.isEmpty() && pattern.match(text).hasMatch();
}

QString SettingPersonalInfoModel::detail(const QString& key) const
{
    return CellText::changeString(infoDic_[key]);
}

SettingPersonalInfoModel::Edit SettingPersonalInfoModel::edit(int tag, const QString& text)
{
    QString key;
    switch (tag) {
    case kNicknameTag:
        // size() counts UTF-16 units, so 30 passes, 31 fails, and a character outside the basic
        // plane counts twice.
        if (text.size() > kNicknameLimit)
            return Edit::TooLong;
        key = QStringLiteral("nickname");
        break;
    case kRealnameTag: key = QStringLiteral("realname"); break;
    case kIdnumberTag:
        // Tested before the pattern, which would report an empty text as a bad card number.
        if (text.isEmpty())
            return Edit::Unchanged;
        if (!validateIdentityCard(text))
            return Edit::BadIdentityCard;
        key = QStringLiteral("idnumber");
        break;
    case kAddressTag: key = QStringLiteral("address"); break;
    default: return Edit::Unchanged;
    }
    if (text.isEmpty())
        return Edit::Unchanged;
    infoDic_.set(key, text);
    return Edit::Changed;
}

bool SettingPersonalInfoModel::isFemale() const
{
    return infoDic_["sex"].intValue() != 1;
}

void SettingPersonalInfoModel::toggleSex()
{
    // Any value but 1 becomes 1, and 1 becomes 0: a stored 2 goes to 1, then to 0.
    infoDic_.set(QStringLiteral("sex"), infoDic_["sex"].intValue() != 1 ? 1 : 0);
}
