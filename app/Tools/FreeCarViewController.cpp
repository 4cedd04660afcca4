#include "FreeCarViewController.h"

FreeCarViewController::FreeCarViewController() = default;

void FreeCarViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setTitle(QStringLiteral("免费看房车"));
}
