#include "BuildingListViewController.h"

BuildingListViewController::BuildingListViewController() = default;

void BuildingListViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setTitle(QStringLiteral("对比列表"));
}
