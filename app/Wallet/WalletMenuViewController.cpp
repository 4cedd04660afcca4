/*
 * Runs a table in which a section stands for a menu row, so the section index alone picks the
 * title, the picture, the space above and the screen to open. The controller becomes the table's
 * data source and delegate once its view has loaded, and a subclass supplies the texts, the header
 * and the destinations through the virtual methods. Appearing and disappearing make paired calls
 * that hide the navigation bar and bring it back.
 */
#include "Wallet/WalletMenuViewController.h"

#include "Wallet/WalletLayout.h"
#include "kit/ui/Tap.h"

void WalletMenuViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    mainTable->setDataSource(this);
    mainTable->setDelegate(this);
    kit::onTap(backBtn, this, &WalletMenuViewController::leftBarBtnAction);
}

void WalletMenuViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    WalletLayout::hideBarWhileShown(this, true, animated);
}

void WalletMenuViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    WalletLayout::hideBarWhileShown(this, false, animated);
}

void WalletMenuViewController::leftBarBtnAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

int WalletMenuViewController::numberOfSections(kit::TableView&)
{
    return kRows;
}

int WalletMenuViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return 1;
}

kit::TableViewCell* WalletMenuViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                    const kit::IndexPath& indexPath)
{
    return WalletLayout::menuCell(tableView, rowTitle(indexPath.section), rowPicture(indexPath.section), kRowHeight);
}

double WalletMenuViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return kRowHeight;
}

// Must split the sections as viewForHeaderInSection does: section 0 gets the subclass's header,
// while sections 1 and 2 get a 10-point gap with no view.
double WalletMenuViewController::heightForHeaderInSection(kit::TableView&, int section)
{
    return section == 0 ? menuHeaderHeight() : 10;
}

double WalletMenuViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 0.1;
}

kit::View* WalletMenuViewController::viewForHeaderInSection(kit::TableView&, int section)
{
    return section == 0 ? menuHeaderView() : nullptr;
}

void WalletMenuViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Outside a navigation controller a tap only clears the selection.
    if (kit::NavigationController* navigation = navigationController())
        openRow(*navigation, indexPath.section);
}
