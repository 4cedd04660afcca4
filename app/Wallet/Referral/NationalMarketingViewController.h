#pragma once

#include "Wallet/WalletMenuViewController.h"
#include "kit/ui/ImageView.h"

// "全民营销", the marketing menu: under a header with the user's head picture and name, customer
// referral, prize shares and old-brings-new. The navigation bar hides while it shows; the header
// has its own back control. The head picture follows the lists' picture rule (kept in the
// project pages' picture module; off Wi-Fi with pictures only on Wi-Fi, the layout's picture).
class NationalMarketingViewController : public WalletMenuViewController {
    Q_OBJECT

public:
    static constexpr double kHeaderHeight = 200;

    NationalMarketingViewController();

    void loadView() override;
    void viewDidLoad() override;

    QString rowTitle(int section) const override;
    QString rowPicture(int section) const override;
    // The head picture's address, empty without one.
    static QString avatarAddress();

    // Outlets of the layout.
    QPointer<kit::View> headerView;
    QPointer<kit::ImageView> avatarImage;

protected:
    kit::View* menuHeaderView() override { return headerView; }
    double menuHeaderHeight() const override { return kHeaderHeight; }
    void openRow(kit::NavigationController& navigation, int section) override;

private:
    void showAvatar();
};

// The layout "NationalMarketingViewController": the table over the whole screen and its header
// (back control, title, head picture, name).
void buildNationalMarketingViewController(NationalMarketingViewController* controller);
