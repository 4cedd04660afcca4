/*
 * Puts the controller's grouped list into its `itemTableView` outlet.
 */
#include "User/MyPages/SetViewController.h"

#include "AppShell/Style/Page.h"

void buildSetViewController(SetViewController* controller)
{
    controller->itemTableView = AppStyle::Page::groupedTable(controller);
}
