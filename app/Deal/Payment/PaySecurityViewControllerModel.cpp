/*
 * Answers a menu's questions from section and row alone and keeps no state. The rows `opens` tests
 * must stay in step with the order of titles in `rowTitles`, since a row is known only by its
 * position.
 */
#include "Deal/Payment/PaySecurityViewControllerModel.h"

namespace PaySecurityViewControllerModel {

QStringList rowTitles(int section)
{
    if (section == 0)
        return {QStringLiteral("设置安全密码"), QStringLiteral("修改安全密码")};
    if (section == 1)
        return {QStringLiteral("忘记安全密码")};
    return {};
}

Opens opens(int section, int row)
{
    if (section == 0 && row == 0)
        return Opens::SetPassword;
    if (section == 0 && row == 1)
        return Opens::ChangePassword;
    // Section 1 has a single row, so (1, 1) falls through to `Nothing`, as does a section outside
    // 0 and 1.
    if (section == 1 && row == 0)
        return Opens::RecoverPassword;
    return Opens::Nothing;
}

double headerHeight(int section)
{
    return section == 0 ? 20 : 10;
}

}  // namespace PaySecurityViewControllerModel
