/*
 * Gives the chat screen its title and shell styling when its view loads.
 */
#include "FirendsViewController.h"

#include "AppShell/Style/AppStyle.h"

FirendsViewController::FirendsViewController() = default;

void FirendsViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("消息"));
}
