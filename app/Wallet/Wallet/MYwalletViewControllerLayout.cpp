/*
 * Copies the widgets of the shared wallet menu page into the controller's outlets, then hands over
 * the root, so the outlets are filled first.
 */
#include "Wallet/Wallet/MYwalletViewController.h"

#include "Wallet/WalletLayout.h"

void buildMYwalletViewController(MYwalletViewController* controller)
{
    const WalletLayout::MenuPage page =
        WalletLayout::menuPage(QStringLiteral("我的钱包"), MYwalletViewController::kHeaderHeight, 80);
    controller->mainTable = page.table;
    controller->heardView = page.header.view;
    controller->backBtn = page.header.back;
    controller->userNameLab = page.header.name;
    controller->setView(page.root);
}
