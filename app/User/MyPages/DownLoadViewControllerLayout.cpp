/*
 * Fills the screen's mainTable outlet with a grouped table from the shared style.
 */
#include "User/MyPages/DownLoadViewController.h"

#include "AppShell/Style/Page.h"

void buildDownLoadViewController(DownLoadViewController* controller)
{
    controller->mainTable = AppStyle::Page::groupedTable(controller);
}
