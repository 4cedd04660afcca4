#include "User/MyPages/DownLoadViewController.h"

#include "User/PageUnderBar.h"

void buildDownLoadViewController(DownLoadViewController* controller)
{
    controller->mainTable = PageUnderBar::groupedTable(controller);
}
