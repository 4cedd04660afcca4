#pragma once

#include "AppShell/Helpers/MyInfoModel.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <map>

// A personal page: the user's picture and name over a grid of eight entries (marketing, orders,
// favourites, the viewing bus, wallet, calculator, comments, history). A press shrinks the entry
// and springs it back, then opens its screen for a signed-in user, or shows a short sign-in notice.
// Signed out it offers sign-in and registration; signed in, chat and the online consultant (the
// service line). The picture leads to personal settings.
class MyInfoViewController : public kit::ViewController, public kit::AlertDelegate {
    Q_OBJECT

public:
    static const QString kTabTitle;  // "我的"
    static const QString kCallTitle;  // "是否呼叫"
    static constexpr int kCallAlertTag = 109;
    // Half of the press: shrinking to kPressScale, and again springing back.
    static constexpr double kPressHalf = 0.15;
    static constexpr double kPressScale = 0.85;

    MyInfoViewController();
    ~MyInfoViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void nationalMarketingAction(kit::Button* sender);
    void myOrdersAction(kit::Button* sender);
    void myMarksAction(kit::Button* sender);
    void myLookHouseCastingAction(kit::Button* sender);
    void myWalletAction(kit::Button* sender);
    void mortgageCalculatorAction(kit::Button* sender);
    void myCommentsAction(kit::Button* sender);
    void myBrowserHistoryAction(kit::Button* sender);
    void loginAction(kit::Button* sender);
    void registerAction(kit::Button* sender);
    // The picture: personal settings for a signed-in user, else the sign-in.
    void personalSettingClick(kit::Button* sender);
    // The conversations; signed out, the sign-in first (marked "chat").
    void toIMChat(kit::Button* sender);
    void callSeaverPhone(kit::Button* sender);

    void showPleaseLogin();
    void closePleaseLogin();

    void clickedButtonAtIndex(kit::Alert& alert, int buttonIndex) override;

    // State, for tests.
    bool islogin() const { return islogin_; }
    const MyInfoModel& model() const { return model_; }
    kit::Button* entryButton(MyInfoModel::Entry entry) const;

    // Outlets of the layout.
    QPointer<kit::ScrollView> mainScrollerView;
    QPointer<kit::View> loginSucView;
    QPointer<kit::Label> userName;
    QPointer<kit::Button> headimgBtn;
    QPointer<kit::ImageView> headImage;  // the picture inside headimgBtn
    QPointer<kit::Button> marketBtn;
    QPointer<kit::Button> orderBtn;
    QPointer<kit::Button> markBtn;
    QPointer<kit::Button> carBtn;
    QPointer<kit::Button> moneyBtn;
    QPointer<kit::Button> calculatorBtn;
    QPointer<kit::Button> commentBtn;
    QPointer<kit::Button> historyBtn;
    QPointer<kit::Label> label_login;
    QPointer<kit::Button> btn_login;
    QPointer<kit::Button> btn_register;
    QPointer<kit::Button> btn_chat;
    QPointer<kit::Button> btn_online;
    QPointer<kit::Button> btn_call;

private:
    void animationAction(MyInfoModel::Entry entry, kit::Button* sender);
    void animationDidStop(quint64 animation);
    void open(MyInfoModel::Entry entry);
    void pushHidingBar(const std::shared_ptr<kit::ViewController>& screen);
    static void addBtnTitle(kit::Button* button, const QString& title);

    MyInfoModel model_;
    bool islogin_ = false;
};

// The layout "MyInfoViewController": the head area, the grid of entries, the notice and the call
// button in a scrolling page.
void buildMyInfoViewController(MyInfoViewController* controller);
