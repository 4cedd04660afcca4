/*
 * Builds the question thread's view tree by hand: the shared thread table first, then the input
 * bar along the page's bottom edge, and the finished root goes to the controller at the end.
 */
#include "Assistant/Threads/ConsultListVC.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"

void buildConsultListVC(ConsultListVC* controller)
{
    const QRectF page = AppStyle::Page::frame();
    const double barHeight = BlackMessageToolBar::defaultHeight();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::toolbar);
    buildAssistantThreadTable(controller, root, barHeight);
    auto* bar = new BlackMessageToolBar(QRectF(0, page.bottom() - barHeight, page.width(), barHeight));
    // The flexible top margin keeps the bar at the bottom when the root changes height.
    bar->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleTopMargin);
    root->addSubview(bar);
    controller->bottomToolBar = bar;
    controller->setView(root);
}
