#include "User/MyPages/UserFeedbackViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Stores/UserDefaults.h"
#include "Network/QVHttpClientContentEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "User/MyPages/UserFeedbackModel.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Tap.h"

const QString UserFeedbackViewController::kSendingText = QStringLiteral("数据提交中...");
const QString UserFeedbackViewController::kSentText = QStringLiteral("反馈已提交");
const QString UserFeedbackViewController::kFailureText = QStringLiteral("提交失败");

UserFeedbackViewController::UserFeedbackViewController() = default;

UserFeedbackViewController::~UserFeedbackViewController()
{
    if (enailTextfild)
        enailTextfild->setDelegate(nullptr);
    if (contentView)
        contentView->setDelegate(nullptr);
}

void UserFeedbackViewController::loadView()
{
    buildUserFeedbackViewController(this);
}

void UserFeedbackViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, viewTitile_);
    enailTextfild->setDelegate(this);
    contentView->setDelegate(this);
    kit::onTap(commitButton, this, &UserFeedbackViewController::commitPressed);
}

void UserFeedbackViewController::resignKeyboard()
{
    kit::Keyboard::endEditing(view(), true);
}

bool UserFeedbackViewController::textViewShouldBeginEditing(kit::TextView&)
{
    placeholderLable->setHidden(true);
    transform_ = true;
    return true;
}

void UserFeedbackViewController::textViewDidEndEditing(kit::TextView& textView)
{
    if (textView.text().isEmpty()) {
        placeholderLable->setHidden(false);
        transform_ = false;
    }
}

bool UserFeedbackViewController::textFieldShouldReturn(kit::TextField& textField)
{
    textField.resignFirstResponder();
    return true;
}

void UserFeedbackViewController::commitPressed()
{
    resignKeyboard();
    const QString contact = enailTextfild->text();
    const QString content = contentView->text();
    const UserFeedbackModel::Problem problem = UserFeedbackModel::check(contact, content);
    if (problem != UserFeedbackModel::Problem::None) {
        auto* alert = new kit::Alert(UserFeedbackModel::alertTitle(problem), UserFeedbackModel::alertMessage(problem),
                                     nullptr, QStringLiteral("确定"));
        alert->show();
        return;
    }
    auto client = QVHttpClientWith<QVHttpClientContentEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getFeedbackWithStatus, this,
                           [this](bool status, const kit::Value& result) { getFeedbackWithStatus(status, result); });
    client->setDelegate(delegate);
    client->postFeedbackWithUserName(UserDefaults::readText(UserDefaultKey::username),
                                     UserDefaults::readText(UserDefaultKey::password), QString(), content, QString(),
                                     UserDefaults::readText(UserDefaultKey::usercod), contact);
    kit::StatusHUD::showWithStatus(kSendingText);
}

// A failed or refused submission says so and keeps the texts, so the user can send again.
void UserFeedbackViewController::getFeedbackWithStatus(bool status, const kit::Value& result)
{
    if (!QVReplyCheck::take(status, result, {.failureText = kFailureText}))
        return;
    kit::StatusHUD::showSuccessWithStatus(kSentText);
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
