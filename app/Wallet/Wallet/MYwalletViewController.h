#pragma once

#include "Wallet/WalletMenuViewController.h"

// The wallet menu: under a red header with the user's name, three rows open the bill, the share
// rewards and the pay account and security settings. The navigation bar hides while it shows;
// the header has its own back control.
class MYwalletViewController : public WalletMenuViewController {
    Q_OBJECT

public:
    static constexpr double kHeaderHeight = 220;

    MYwalletViewController();

    void loadView() override;
    void viewDidLoad() override;

    QString rowTitle(int section) const override;
    QString rowPicture(int section) const override;

    // Outlets of the layout.
    QPointer<kit::View> heardView;

protected:
    kit::View* menuHeaderView() override;
    double menuHeaderHeight() const override { return kHeaderHeight; }
    void openRow(kit::NavigationController& navigation, int section) override;
};

// The layout "MYwalletViewController": the table over the whole screen and its header (the back
// control, the title and the name).
void buildMYwalletViewController(MYwalletViewController* controller);
