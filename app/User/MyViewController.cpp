/*
 * Gives the tab its bar item in the constructor, so the item is there before the view loads, and
 * dresses the page in viewDidLoad.
 */
#include "MyViewController.h"

#include "AppShell/AppStyle.h"

MyViewController::MyViewController()
{
    kit::TabBarItem item;
    item.title = QStringLiteral("我的");
    item.image = kit::Image::named(QStringLiteral("my_normal"));
    item.selectedImage = kit::Image::named(QStringLiteral("my_press"));
    item.tag = 3;
    setTabBarItem(item);
}

void MyViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressTabRoot(this, QStringLiteral("我的"));
}
