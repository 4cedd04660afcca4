#include "MyViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Window.h"
#include "User/MyPages/MyPagesStyle.h"

void buildMyViewController(MyViewController* controller)
{
    // The screen does not run under the bars: the list starts below the navigation bar and ends
    // on the tab bar, so its last row scrolls into sight above it.
    kit::TableView* table = AppStyle::Page::groupedTable(controller);
    table->setFrame(AppStyle::Page::frameAboveTabBar());
    table->setSeparatorInset(kit::EdgeInsets{0, 0, 0, 0});
    controller->itemTableView = table;

    const QSizeF screen = kit::Window::screenSize();  // the notice is centred on the screen
    auto* notice =
        AppStyle::label(controller->view(), QRectF((screen.width() - 160) / 2, screen.height() / 2 - 20, 160, 40),
                        MyPagesStyle::signInNotice(), QStringLiteral("请先登录"));
    notice->setBackgroundColor(AppStyle::Colour::veil);
    notice->setCornerRadius(5);
    notice->setClipsToBounds(true);
    notice->setAlpha(0);
    notice->setHidden(true);
    controller->label_login = notice;
}
