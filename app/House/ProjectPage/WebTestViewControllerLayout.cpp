/*
 * Builds the view tree of the web page screen and hands it to the controller. One height constant
 * places both the web view and the button bar beneath it, so the two have to change together.
 */
#include "House/ProjectPage/WebTestViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"

namespace {

constexpr double kChooseBarHeight = 44;

}  // namespace

void buildWebTestViewController(WebTestViewController* controller)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::white, AppStyle::Page::Stretch::No);
    auto* web = new kit::WebView(AppStyle::Page::frameAbove(kChooseBarHeight));
    root->addSubview(web);
    const QRectF page = root->frame();
    // The bar sits at the bottom edge: on a page 600 high it starts at 556 and is 44 high.
    auto* choose = new kit::Button(QRectF(0, page.height() - kChooseBarHeight, page.width(), kChooseBarHeight));
    choose->setTitle(QStringLiteral("查看选中的楼栋"));
    choose->setTitleColor(AppStyle::Colour::white);
    choose->setBackgroundColor(AppStyle::Colour::price);
    root->addSubview(choose);
    controller->mainWebView = web;
    controller->chooseButton = choose;
    controller->setView(root);
}
