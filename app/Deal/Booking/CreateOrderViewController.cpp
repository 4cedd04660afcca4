#include "Deal/Booking/CreateOrderViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Deal/DealLayout.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Window.h"

CreateOrderViewController::CreateOrderViewController() = default;

void CreateOrderViewController::loadView()
{
    const QSizeF screen = kit::Window::screenSize();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    mainScroll = AppStyle::Page::scroll(root);
    mainView = new kit::View(QRectF(0, 0, screen.width(), 200));
    AppStyle::label(mainView, QRectF(20, 30, screen.width() - 40, 30),
                    AppStyle::text(16, AppStyle::Colour::title, Qt::AlignCenter), stepText());
    btn_next = DealLayout::actionButton(mainView, 100, QStringLiteral("下一步"));
    setView(root);
}

void CreateOrderViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::PushedBar bar = AppStyle::PushedBar::wordsBack();
    bar.back = [this](kit::Button* sender) { leftBarBtnAction(sender); };
    AppStyle::dressPushedScreen(this, QStringLiteral("选房认购"), bar);
    mainScroll->setContentSize(mainView->frame().size());
    mainScroll->addSubview(mainView);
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
