#include "User/MyPages/SetViewController.h"

#include "User/PageUnderBar.h"

void buildSetViewController(SetViewController* controller)
{
    controller->itemTableView = PageUnderBar::groupedTable(controller);
}
