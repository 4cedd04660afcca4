/*
 * Creates the settings page's grouped table and stores it in mainTable.
 */
#include "User/MyPages/PersonalSettingViewController.h"

#include "AppShell/Style/Page.h"

void buildPersonalSettingViewController(PersonalSettingViewController* controller)
{
    controller->mainTable = AppStyle::Page::groupedTable(controller);
}
