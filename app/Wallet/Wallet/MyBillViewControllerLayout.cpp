#include "Wallet/Wallet/MyBillViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Wallet/WalletLayout.h"
#include "kit/ui/Window.h"

void buildMyBillViewController(MyBillViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    const double width = screen.width();
    const double top = AppStyle::Metric::navigationBarBottom;
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);

    // The balance on a red panel; before the first bill it reads nothing to take out.
    auto* panel = new kit::View(QRectF(0, top, width, 100));
    panel->setBackgroundColor(AppStyle::Colour::accent);
    root->addSubview(panel);
    AppStyle::label(panel, QRectF(15, 15, width - 30, 22), AppStyle::text(15, AppStyle::Colour::white),
                    QStringLiteral("账户余额（元）"));
    controller->balance =
        AppStyle::label(panel, QRectF(15, 44, width - 30, 40),
                        {AppStyle::Font::figure(32), AppStyle::Colour::white, Qt::AlignLeft}, QStringLiteral("￥0.00"));
    controller->bulanceBackView = panel;

    const double listTop = panel->frame().bottom() + 41;
    AppStyle::label(root, QRectF(15, panel->frame().bottom() + 10, width - 30, 26),
                    AppStyle::text(14, AppStyle::Colour::muted), QStringLiteral("佣金明细"));

    const QSizeF button = WalletLayout::redButtonSize();
    const double buttonTop = screen.height() - 10 - button.height();
    controller->withdrawalBtn =
        WalletLayout::redButton(root, QRectF(10, buttonTop, button.width(), button.height()), QStringLiteral("提现"));

    kit::TableView* table = WalletLayout::listTable(root, QRectF(0, listTop, width, buttonTop - 10 - listTop));
    controller->mainTable = table;

    controller->recordBtn =
        WalletLayout::barButton(QStringLiteral("提现记录"), QSizeF(70, 30), AppStyle::Colour::border, 3);
    controller->setView(root);
}
