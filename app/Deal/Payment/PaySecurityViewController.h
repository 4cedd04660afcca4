#pragma once

#include "Deal/Payment/PaySecurityViewControllerModel.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// "支付账户与安全": the pay security menu. Section 0 sets or changes the pay password, section 1
// recovers it; each row pushes its screen with nothing set. The wallet menu opens it.
class PaySecurityViewController : public kit::ViewController,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate {
    Q_OBJECT

public:
    PaySecurityViewController();

    void loadView() override;
    void viewDidLoad() override;

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // The rows' texts by section.
    static QStringList rowTitles(int section) { return PaySecurityViewControllerModel::rowTitles(section); }

    // Outlet of the layout.
    QPointer<kit::TableView> mainTable;
};

// The layout "PaySecurityViewController": a grouped table under the bar.
void buildPaySecurityViewController(PaySecurityViewController* controller);
// A row of the menu: its title in the form's row style, with a disclosure mark.
kit::TableViewCell* buildPaySecurityCell(const QString& identifier);
