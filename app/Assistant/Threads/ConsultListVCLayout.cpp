#include "Assistant/Threads/ConsultListVC.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Window.h"

void buildConsultListVC(ConsultListVC* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    const double barHeight = BlackMessageToolBar::defaultHeight();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::toolbar);
    buildAssistantThreadTable(controller, root, barHeight);
    auto* bar = new BlackMessageToolBar(QRectF(0, screen.height() - barHeight, screen.width(), barHeight));
    bar->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleTopMargin);
    root->addSubview(bar);
    controller->bottomToolBar = bar;
    controller->setView(root);
}
