#include "Wallet/Referral/NationalMarketingViewController.h"

#include "Wallet/WalletLayout.h"

void buildNationalMarketingViewController(NationalMarketingViewController* controller)
{
    // The head picture at the middle, 64 points, 60 from the top; the name under it.
    const WalletLayout::MenuPage page =
        WalletLayout::menuPage(QStringLiteral("全民营销"), NationalMarketingViewController::kHeaderHeight, 60);
    controller->mainTable = page.table;
    controller->headerView = page.header.view;
    controller->backBtn = page.header.back;
    controller->avatarImage = page.header.avatar;
    controller->userNameLab = page.header.name;
    controller->setView(page.root);
}
