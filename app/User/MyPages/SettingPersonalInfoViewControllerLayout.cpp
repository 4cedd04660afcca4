/*
 * Builds the grouped list and keeps it in the controller's `mainTable` outlet.
 */
#include "User/MyPages/SettingPersonalInfoViewController.h"

#include "AppShell/Style/Page.h"

void buildSettingPersonalInfoViewController(SettingPersonalInfoViewController* controller)
{
    controller->mainTable = AppStyle::Page::groupedTable(controller);
}
