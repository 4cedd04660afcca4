#pragma once

#include "kit/ui/ViewController.h"

#include <QString>

#include <memory>

// The screens the my tab, the settings, the More page and personal settings open that live in
// other areas of the app. Each opener asks here instead of naming the class, so that a screen
// built elsewhere is wired in one place. A screen that is not part of the app yet is stood in
// for by a titled empty page (`MyTabPendingScreen`), so its row still leads somewhere visible.
namespace MyTabRoutes {

std::shared_ptr<kit::ViewController> registration();  // RegistViewController
std::shared_ptr<kit::ViewController> passwordChange();  // ModifyPasswordViewController
std::shared_ptr<kit::ViewController> followedProjects();  // MyAttentionViewController
std::shared_ptr<kit::ViewController> orders();  // MyOrdersViewController
std::shared_ptr<kit::ViewController> browsingHistory();  // MyBrowserHistoryViewController
std::shared_ptr<kit::ViewController> qrScanner(const QString& viewTitile);  // QrScanningViewController
std::shared_ptr<kit::ViewController> securityPasswordSetting();  // SetSecurityCodeViewController
std::shared_ptr<kit::ViewController> withdrawalAccount();  // SetWithdrawalViewController
std::shared_ptr<kit::ViewController> conversations();  // FirendsViewController

}  // namespace MyTabRoutes

// A titled empty page in place of a screen of another area.
class MyTabPendingScreen : public kit::ViewController {
    Q_OBJECT

public:
    // `screenName` is the class the page stands for, kept for tests and the log.
    MyTabPendingScreen(const QString& screenName, const QString& title);
    void viewDidLoad() override;

    QString screenName() const { return screenName_; }

private:
    QString screenName_;
    QString title_;
};
