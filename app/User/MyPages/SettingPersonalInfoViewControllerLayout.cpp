#include "User/MyPages/SettingPersonalInfoViewController.h"

#include "User/PageUnderBar.h"

void buildSettingPersonalInfoViewController(SettingPersonalInfoViewController* controller)
{
    controller->mainTable = PageUnderBar::groupedTable(controller);
}
