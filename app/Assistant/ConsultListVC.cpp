/*
 * Finishes the base class's loading, then has `AppStyle` dress the screen.
 */
#include "ConsultListVC.h"

#include "AppShell/Style/AppStyle.h"

ConsultListVC::ConsultListVC() = default;

void ConsultListVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("问趣小梵"));
}
