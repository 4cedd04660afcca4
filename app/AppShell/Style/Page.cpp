/*
 * Builds the root view and main content view of a screen. Sizes are taken from the window's screen
 * size at the time of the call, and frame() supplies the area below the navigation bar to the
 * other functions. Views that carry kFollowsWindow adapt afterwards; the rest keep their first
 * size.
 */
#include "AppShell/Style/Page.h"
#include "AppShell/Style/PageWidth.h"

#include "AppStyle.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Window.h"

namespace AppStyle::Page {

namespace {

constexpr unsigned kFollowsWindow = kit::View::FlexibleWidth | kit::View::FlexibleHeight;

}  // namespace

kit::View* root(const QColor& ground, Stretch stretch)
{
    // The view is created without a parent, so the caller must hand it on, as the functions below
    // do with setView().
    auto* view = new kit::View(QRectF(QPointF(0, 0), kit::Window::screenSize()));
    view->setBackgroundColor(ground);
    if (stretch == Stretch::Yes)
        view->setAutoresizingMask(kFollowsWindow);
    return view;
}

QRectF frame()
{
    const QSizeF screen = kit::Window::screenSize();
    const double top = AppStyle::Metric::navigationBarBottom;
    // The top offset is also taken off the height, to end at the screen's bottom: with a bar
    // bottom of 64, a 375 by 667 screen gives (0, 64, 375, 603).
    return QRectF(0, top, screen.width(), screen.height() - top);
}

kit::TableView* groupedTable(kit::ViewController* screen)
{
    kit::View* page = root(AppStyle::Colour::page);
    auto* table = new kit::TableView(frame(), kit::TableView::Style::Grouped);
    table->setBackgroundColor(AppStyle::Colour::page);
    table->setAutoresizingMask(kFollowsWindow);
    page->addSubview(table);
    screen->setView(page);
    return table;
}

kit::TableView* plainList(kit::ViewController* screen)
{
    // Neither the root nor the table gets a resizing mask here, unlike in groupedTable().
    kit::View* page = root(AppStyle::Colour::page, Stretch::No);
    auto* table = new kit::TableView(frame());
    table->setBackgroundColor(AppStyle::Colour::page);
    table->setSeparatorInset(kit::EdgeInsets{0, 0, 0, 0});
    page->addSubview(table);
    screen->setView(page);
    return table;
}

kit::WebView* webPage(kit::ViewController* screen)
{
    kit::View* page = root(AppStyle::Colour::white);
    auto* web = new kit::WebView(frame());
    web->setAutoresizingMask(kFollowsWindow);
    web->setBackgroundColor(AppStyle::Colour::white);
    page->addSubview(web);
    screen->setView(page);
    return web;
}

kit::ScrollView* scroll(kit::View* root)
{
    auto* view = new kit::ScrollView(frame());
    view->setAutoresizingMask(kFollowsWindow);
    root->addSubview(view);
    return view;
}

QRectF frameAbove(double bottomBarHeight)
{
    QRectF page = frame();
    // Only the height shrinks and the top stays put: 603 less a bar of 50 leaves 553.
    page.setHeight(page.height() - bottomBarHeight);
    return page;
}

QRectF frameAboveTabBar()
{
    return frameAbove(kit::TabBar::kHeight);
}

double width()
{
    return kit::Window::screenSize().width();
}

}  // namespace AppStyle::Page
