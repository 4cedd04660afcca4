#include "Assistant/Threads/ConsultListVC.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Window.h"

void buildConsultListVC(ConsultListVC* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    const double barHeight = BlackMessageToolBar::defaultHeight();
    auto* root = new kit::View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(AppStyle::Colour::toolbar);
    root->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    buildAssistantThreadTable(controller, root, barHeight);
    auto* bar = new BlackMessageToolBar(QRectF(0, screen.height() - barHeight, screen.width(), barHeight));
    bar->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleTopMargin);
    root->addSubview(bar);
    controller->bottomToolBar = bar;
    controller->setView(root);
}
