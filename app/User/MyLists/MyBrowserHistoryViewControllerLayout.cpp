#include "User/MyLists/MyBrowserHistoryViewController.h"

#include "User/PageUnderBar.h"

void buildMyBrowserHistoryViewController(MyBrowserHistoryViewController* controller)
{
    controller->mainTable = PageUnderBar::plainList(controller);
}
