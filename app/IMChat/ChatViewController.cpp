/*
 * Dresses the screen with toUser_, so callers set it before the view loads.
 */
#include "ChatViewController.h"

#include "AppShell/Style/AppStyle.h"

ChatViewController::ChatViewController() = default;

void ChatViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, toUser_);
}
