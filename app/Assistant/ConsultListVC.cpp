#include "ConsultListVC.h"

ConsultListVC::ConsultListVC() = default;

void ConsultListVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setTitle(QStringLiteral("问趣小梵"));
}
