/*
 * Lays out the bill screen from both ends: the balance panel and the list's caption are placed
 * from the top, the withdraw button from the bottom, and the table takes the space between. The
 * outlets are filled along the way and the root is handed over last.
 */
#include "Wallet/Wallet/MyBillViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Wallet/WalletLayout.h"
#include "Wallet/Wallet/WalletStyle.h"

void buildMyBillViewController(MyBillViewController* controller)
{
    const QRectF page = AppStyle::Page::frame();
    const double width = page.width();
    const double top = page.top();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);

    // The balance on a red panel; before the first bill it reads nothing to take out.
    auto* panel = new kit::View(QRectF(0, top, width, 100));
    panel->setBackgroundColor(AppStyle::Colour::accent);
    root->addSubview(panel);
    AppStyle::label(panel, QRectF(15, 15, width - 30, 22), WalletStyle::balanceCaption(),
                    QStringLiteral("账户余额（元）"));
    controller->balance =
        AppStyle::label(panel, QRectF(15, 44, width - 30, 40), WalletStyle::balance(), QStringLiteral("￥0.00"));
    controller->bulanceBackView = panel;

    // The 41 is the caption's gap of 10, its height of 26 and 5 more before the list, so a change
    // to the caption's frame below has to be made here too.
    const double listTop = panel->frame().bottom() + 41;
    AppStyle::label(root, QRectF(15, panel->frame().bottom() + 10, width - 30, 26), WalletStyle::listHeading(),
                    QStringLiteral("佣金明细"));

    const QSizeF button = WalletLayout::redButtonSize();
    const double buttonTop = page.bottom() - 10 - button.height();
    controller->withdrawalBtn =
        WalletLayout::redButton(root, QRectF(10, buttonTop, button.width(), button.height()), QStringLiteral("提现"));

    // The height leaves 10 points above the button. With listTop at 205 and buttonTop at 514, the
    // table is 299 high and ends at 504.
    kit::TableView* table = WalletLayout::listTable(root, QRectF(0, listTop, width, buttonTop - 10 - listTop));
    controller->mainTable = table;

    // Stays outside the root: viewDidLoad wires its tap and puts it into the navigation item.
    controller->recordBtn =
        WalletLayout::barButton(QStringLiteral("提现记录"), QSizeF(70, 30), AppStyle::Colour::border, 3);
    controller->setView(root);
}
