#include "FloorChooseHouseVC.h"

FloorChooseHouseVC::FloorChooseHouseVC() = default;

void FloorChooseHouseVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setTitle(QStringLiteral("在线选房"));
}
