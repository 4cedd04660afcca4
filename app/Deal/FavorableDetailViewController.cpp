#include "FavorableDetailViewController.h"

#include "AppShell/AppStyle.h"

FavorableDetailViewController::FavorableDetailViewController() = default;

void FavorableDetailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("优惠详情"));
}
