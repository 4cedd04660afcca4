#include "User/MyPages/PersonalSettingViewController.h"

#include "User/PageUnderBar.h"

void buildPersonalSettingViewController(PersonalSettingViewController* controller)
{
    controller->mainTable = PageUnderBar::groupedTable(controller);
}
