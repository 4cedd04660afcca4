#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

namespace kit {
class Alert;
}

// "个人设置": the profile and the password change, and signing out. It also answers the pay
// security-password alerts: the password typed is checked by the server
// ("user/safepassword/verifysafepsd") before the profile, the e-mail binding or the withdrawal
// account opens, and the binding and the account carry it on; the alert for an account without one
// leads to setting it.
class PersonalSettingViewController : public kit::ViewController,
                                      public kit::TableViewDataSource,
                                      public kit::TableViewDelegate {
    Q_OBJECT

public:
    // The security-password alerts' tags.
    static constexpr int kNoSecurityPasswordTag = -1001;
    static constexpr int kProfileTag = 1001;
    static constexpr int kBindingEmailTag = 1002;
    static constexpr int kWithdrawalTag = 1003;

    PersonalSettingViewController();
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // Shows the security-password alert of `tag` (one text input; -1001 asks to set one).
    kit::Alert* showSecurityPasswordAlert(int tag);
    // An answer to one of those alerts; `text` is what its input held.
    void alertViewClickedButtonAtIndex(int tag, int buttonIndex, const QString& text);
    void securePush();
    void isLoginSelect();
    void leftBarBtnAction();
    void getSafePasswordWithStatus(bool status, const kit::Value& result);

    int pushType() const { return pushType_; }

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    kit::View* viewForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Outlet of the layout, and the sign-out button in the last footer.
    QPointer<kit::TableView> mainTable;
    QPointer<kit::Button> signOutButton;

private:
    void push(const std::shared_ptr<kit::ViewController>& screen);

    int pushType_ = 0;
    QString safePassword_;  // the app's hash of the pay password last sent to be checked
};

// The layout "PersonalSettingViewController": the grouped list on the grey ground.
void buildPersonalSettingViewController(PersonalSettingViewController* controller);
