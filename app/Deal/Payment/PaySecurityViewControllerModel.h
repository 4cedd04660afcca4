#pragma once

#include <QString>
#include <QStringList>

// The pay security menu without widgets: its rows by section and the screen each row opens.
// Section 0 sets or changes the pay password, section 1 recovers it.
namespace PaySecurityViewControllerModel {

enum class Opens { SetPassword, ChangePassword, RecoverPassword, Nothing };

inline constexpr int kSections = 2;
QStringList rowTitles(int section);
Opens opens(int section, int row);
// The gap above a section: 20 points above the first, 10 above the second.
double headerHeight(int section);

}  // namespace PaySecurityViewControllerModel
