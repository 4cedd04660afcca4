/*
 * Fills the controller from the shared wallet list page: table as outlet, root as view.
 */
#include "Wallet/Wallet/RecordViewController.h"

#include "Wallet/WalletLayout.h"

void buildRecordViewController(RecordViewController* controller)
{
    const WalletLayout::ListPage page = WalletLayout::listPage();
    controller->mainTable = page.table;
    controller->setView(page.root);
}
