#include "Deal/Payment/PaySecurityViewController.h"

#include "AppShell/Style/Page.h"

void buildPaySecurityViewController(PaySecurityViewController* controller)
{
    controller->mainTable = AppStyle::Page::groupedTable(controller);
}
