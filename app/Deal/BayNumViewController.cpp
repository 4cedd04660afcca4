/*
 * Dresses the screen with the title "排号" once its view has loaded.
 */
#include "BayNumViewController.h"

#include "AppShell/AppStyle.h"

BayNumViewController::BayNumViewController() = default;

void BayNumViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("排号"));
}
