/*
 * Gives the history screen a plain list table as its whole layout.
 */
#include "User/MyLists/MyBrowserHistoryViewController.h"

#include "AppShell/Style/Page.h"

void buildMyBrowserHistoryViewController(MyBrowserHistoryViewController* controller)
{
    controller->mainTable = AppStyle::Page::plainList(controller);
}
