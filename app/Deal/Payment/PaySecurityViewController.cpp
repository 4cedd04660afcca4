/*
 * Shows a menu of pay password actions and opens the screen behind the tapped row. The controller
 * is the table's data source and delegate, but sections, titles, header heights and the action of
 * each row come from PaySecurityViewControllerModel. The layout's functions build the table and
 * its cells, and a tap goes through the model's opens to a push on the navigation controller.
 */
#include "Deal/Payment/PaySecurityViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "Deal/Payment/ForgetsecurityCodeViewController.h"
#include "Deal/Payment/ModifySecurityCodeViewController.h"
#include "Deal/Payment/SetSecurityCodeViewController.h"
#include "kit/ui/NavigationController.h"

PaySecurityViewController::PaySecurityViewController() = default;

// Fills mainTable, which viewDidLoad then connects; until that is done the table has no rows to
// ask for.
void PaySecurityViewController::loadView()
{
    buildPaySecurityViewController(this);
}

void PaySecurityViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("支付账户与安全"));
    if (mainTable) {
        mainTable->setDataSource(this);
        mainTable->setDelegate(this);
    }
}

int PaySecurityViewController::numberOfSections(kit::TableView&)
{
    return PaySecurityViewControllerModel::kSections;
}

int PaySecurityViewController::numberOfRowsInSection(kit::TableView&, int section)
{
    // Counted from the titles themselves, so the number of rows cannot drift from the texts
    // cellForRowAtIndexPath shows.
    return static_cast<int>(rowTitles(section).size());
}

kit::TableViewCell* PaySecurityViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                     const kit::IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("cell");
    kit::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = buildPaySecurityCell(identifier);
    const QStringList titles = rowTitles(indexPath.section);
    // Set on every call, since a reused cell still carries the title of its former row. A row past
    // the section's titles gets an empty text rather than an index out of range.
    cell->textLabel()->setText(indexPath.row < titles.size() ? titles.at(indexPath.row) : QString());
    return cell;
}

double PaySecurityViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return AppStyle::Metric::rowHeight;
}

double PaySecurityViewController::heightForHeaderInSection(kit::TableView&, int section)
{
    return PaySecurityViewControllerModel::headerHeight(section);
}

double PaySecurityViewController::heightForFooterInSection(kit::TableView&, int)
{
    // Leaves practically no footer, so the space between sections comes from headerHeight.
    return 0.1;
}

void PaySecurityViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // Comes before the checks below, so the row loses its highlight even when no screen opens.
    tableView.deselectRowAtIndexPath(indexPath, true);
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // Rows are matched by position, so a change to the order of the titles in the model must be
    // made in opens as well. Each push gets a new screen, so nothing typed on an earlier visit
    // carries over.
    switch (PaySecurityViewControllerModel::opens(indexPath.section, indexPath.row)) {
    case PaySecurityViewControllerModel::Opens::SetPassword:
        navigation->pushViewController(std::make_shared<SetSecurityCodeViewController>(), true);
        return;
    case PaySecurityViewControllerModel::Opens::ChangePassword:
        navigation->pushViewController(std::make_shared<ModifySecurityCodeViewController>(), true);
        return;
    case PaySecurityViewControllerModel::Opens::RecoverPassword:
        navigation->pushViewController(std::make_shared<ForgetsecurityCodeViewController>(), true);
        return;
    case PaySecurityViewControllerModel::Opens::Nothing: return;
    }
}
