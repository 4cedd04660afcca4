/*
 * Both steps of the wizard run on one page builder: loadView hands the screen to
 * buildCreateOrderViewController, which fills mainScroll, mainView and btn_next and takes the
 * caption from the virtual stepText, and viewDidLoad then dresses and wires those views. The
 * second step inherits this and overrides just the caption and what its button does.
 */
#include "Deal/Booking/CreateOrderViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Tap.h"

void buildCreateOrderViewController(CreateOrderViewController* c);

CreateOrderViewController::CreateOrderViewController() = default;

void CreateOrderViewController::loadView()
{
    buildCreateOrderViewController(this);
}

void CreateOrderViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::PushedBar bar = AppStyle::PushedBar::wordsBack();
    bar.back = [this](kit::Button* sender) { leftBarBtnAction(sender); };
    AppStyle::dressPushedScreen(this, QStringLiteral("选房认购"), bar);
    // The builder leaves mainView without a parent, so the step's content shows only once it is
    // added to the scroll view here.
    mainScroll->setContentSize(mainView->frame().size());
    mainScroll->addSubview(mainView);
    // The call through this member pointer is virtual, so a tap in the second step reaches its own
    // override instead of pushing another screen.
    kit::onTap(btn_next, this, &CreateOrderViewController::nextAction);
}

QString CreateOrderViewController::stepText() const
{
    return QStringLiteral("第一步：创建订单");
}

void CreateOrderViewController::nextAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(std::make_shared<ChoosePaymentViewController>(), true);
}

void CreateOrderViewController::leftBarBtnAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

QString ChoosePaymentViewController::stepText() const
{
    return QStringLiteral("第二步：选择支付方式");
}

void ChoosePaymentViewController::nextAction(kit::Button*) {}
