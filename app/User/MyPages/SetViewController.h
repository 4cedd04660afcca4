#pragma once

#include "User/Account/AccountSession.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

class QVSwitch;
namespace kit {
class Alert;
}

// "设置": the pictures-only-on-Wi-Fi switch and cache clearing, the QR scanner (once the camera
// is allowed), the service call and feedback, the about page and, while signed in, the
// invitation code, the password change and signing out. Two requests start here: the invitation
// code ("user/addinvitees") and the sign-out ("user/loginout"). Every display reads the stored
// settings again.
class SetViewController : public kit::ViewController, public kit::TableViewDataSource, public kit::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr int kInvitationAlertTag = 11;
    static constexpr int kServiceCallAlertTag = 12;
    static const QString kCameraDeniedMessage;  // where to allow the camera

    SetViewController();
    void loadView() override;
    void viewDidLoad() override;

    void imgSwitchChange();
    void isLoginSelect();
    void leftBarBtnAction();

    // Replies.
    void getUploadInvitationCodeWithStatus(bool status, const kit::Value& result, const QString& code);
    void getLoginoutWithStatus(AccountSession::SignOutOutcome outcome, const QString& message);

    // Table data source and delegate.
    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Outlets of the layout, and the switch made on the first display of its row.
    QPointer<kit::TableView> itemTableView;
    QPointer<QVSwitch> imgSwitch;

private:
    void askInvitationCode();
    void sendInvitationCode(const QString& code);
    void askServiceCall();
    // The scanner opens once the camera is authorised; a denied camera says where to allow it, an
    // undecided one is asked for (the next tap opens the scanner), a restricted one does nothing.
    void openScanner();
    void push(const std::shared_ptr<kit::ViewController>& screen, bool hidesBottomBar);
};

// The layout "SetViewController": the grouped list on the grey ground.
void buildSetViewController(SetViewController* controller);
