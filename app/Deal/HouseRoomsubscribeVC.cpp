/*
 * Dresses the screen as a titled shell once the base class has loaded.
 */
#include "HouseRoomsubscribeVC.h"

#include "AppShell/AppStyle.h"

HouseRoomsubscribeVC::HouseRoomsubscribeVC() = default;

void HouseRoomsubscribeVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("户型选房"));
}
