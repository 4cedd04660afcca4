/*
 * Sets up the room-choosing screen's shell and title when its view loads.
 */
#include "HouseRoomVC.h"

#include "AppShell/AppStyle.h"

HouseRoomVC::HouseRoomVC() = default;

void HouseRoomVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("选房"));
}
