#include "PreferentialViewController.h"

PreferentialViewController::PreferentialViewController() = default;

void PreferentialViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setTitle(QStringLiteral("淘优惠"));
}
