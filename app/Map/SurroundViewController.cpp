#include "SurroundViewController.h"

SurroundViewController::SurroundViewController() = default;

void SurroundViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setTitle(QStringLiteral("周边配套"));
}
