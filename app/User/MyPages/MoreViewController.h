#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

class QVSwitch;

// "更多", the older settings page: a head of buttons (picture, sign in and register while signed
// out, chat and customer service while signed in) over a three-by-three menu: related apps, the
// mortgage calculator and the version check; the push and Wi-Fi picture switches and cache
// clearing; the QR scanner (on a device with a camera), feedback and the about page. The sign-in
// presents it on a stack of its own (see LoginViewController::backBarBtnAction); its back button
// then closes it.
class MoreViewController : public kit::ViewController, public kit::TableViewDataSource, public kit::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr int kUpdateAlertTag = 10;
    static constexpr int kServiceCallAlertTag = 11;

    MoreViewController();
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Head actions.
    void loginPressed();
    void toLoginViewVC();
    void RegistPressed();
    void toIMChat();
    void toCustomerService();

    void leftBarBtnAction();
    void pushSwitchChange();
    void imgSwitchChange();
    // The version check against the operator's release record ("app/version").
    void checkVersion();
    void getNewVersionWithStatus(bool status, const kit::Value& result);

    bool pushState() const { return pushState_; }
    const kit::Value& versionData() const { return VersionData_; }
    static QString menuTitle(int section, int row);

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Outlets of the layout, and the switches made on the first display of their rows.
    QPointer<kit::TableView> mainTable;
    QPointer<kit::Button> heardButton;
    QPointer<kit::ImageView> heardImage;  // the user's picture on the head button
    QPointer<kit::Button> loginButton;
    QPointer<kit::Button> registerButton;
    QPointer<kit::Button> chatButton;
    QPointer<kit::Button> toCusButton;
    QPointer<QVSwitch> imgSwitch;
    QPointer<QVSwitch> pushSwitch;

private:
    void push(const std::shared_ptr<kit::ViewController>& screen);

    bool pushState_ = false;
    kit::Value VersionData_ = kit::Value::dictionary();
};

// The layout "MoreViewController": the head of buttons and the menu under it.
void buildMoreViewController(MoreViewController* controller);
