/*
 * Builds the registration form inside a scroll view and fills the controller's outlets. Everything
 * the user sees sits in one inner view, the controller's mainView, so moving that view for the
 * keyboard moves the whole form. Below the framed box each position is derived from the box's
 * bottom edge, so those parts follow if the box changes height.
 */
#include "User/Account/RegistViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "User/Account/AccountFormLayout.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Image.h"
#include "kit/ui/ScrollView.h"
#include "User/Account/AccountStyle.h"

void buildRegistViewController(RegistViewController* controller)
{
    namespace F = AccountFormLayout;
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page);
    kit::ScrollView* scroll = AppStyle::Page::scroll(root);

    const double width = AppStyle::Page::frame().width();
    // The height is fixed at 330 and also becomes the scroll height below, so a row added to the
    // form needs a larger value here.
    auto* main = new kit::View(QRectF(0, 0, width, 330));
    main->setBackgroundColor(AppStyle::Colour::page);
    scroll->addSubview(main);
    controller->mainView = main;

    auto* form = F::framedBox(main, 20, width, 3);
    const double inner = form->frame().width() - 20;
    controller->reUserNameField =
        F::field(form, QRectF(10, F::rowTop(0), inner, F::kRowHeight), QStringLiteral("输入手机号码"),
                 RegistViewController::kNumberTag, kit::KeyboardType::NumberPad);
    F::rowLine(form, 0);
    controller->reEmailCodeField =
        F::field(form, QRectF(10, F::rowTop(1), inner - F::kCodeButtonWidth, F::kRowHeight),
                 QStringLiteral("输入验证码"), RegistViewController::kCodeTag, kit::KeyboardType::NumberPad);
    controller->sendEmailBtn = F::codeButton(form, 1);
    F::rowLine(form, 1);
    controller->rePwdField =
        F::field(form, QRectF(10, F::rowTop(2), inner, F::kRowHeight), QStringLiteral("输入6~18位密码"),
                 RegistViewController::kPasswordTag, kit::KeyboardType::Default, true);

    const double formWidth = form->frame().width();
    // The controller hides this note in viewDidLoad.
    controller->limitLab =
        AppStyle::label(main, QRectF(F::kMargin, form->frame().bottom() + 4, formWidth, 20), AccountStyle::formNote(),
                        QStringLiteral("验证码已发送，60秒内请勿重复获取"));

    // The note starts 4 points under the box and is 20 high, so it ends at 24; starting the
    // agreement row at 28 leaves 4 points between them.
    const double agreeY = form->frame().bottom() + 28;
    auto* tick = new kit::Button(QRectF(F::kMargin, agreeY, 22, 22));
    tick->setImage(kit::Image::named(QStringLiteral("choose")));
    // The second image belongs to the selected state, so the controller's setSelected is enough to
    // switch the tick.
    tick->setImage(kit::Image::named(QStringLiteral("choosed")), kit::Control::Selected);
    main->addSubview(tick);
    controller->agreedButton = tick;
    AppStyle::label(main, QRectF(F::kMargin + 28, agreeY, 100, 22), AccountStyle::agreement(),
                    QStringLiteral("我已阅读并同意"));
    auto* link = new kit::Button(QRectF(F::kMargin + 126, agreeY, 160, 22));
    link->setTitle(QStringLiteral("《Quvan网络服务条例》"));
    AppStyle::buttonTitle(link, AccountStyle::agreementLink().font, AccountStyle::agreementLink().colour);
    link->contentHorizontalAlignment = kit::Button::HorizontalAlignment::Left;
    main->addSubview(link);
    controller->agreementLink = link;

    controller->registButton = F::actionButton(main, agreeY + 42, width, QStringLiteral("注册"));

    // The scroll view learns its content size from the inner view, not from its subviews.
    scroll->setContentSize(main->frame().size());
    controller->setView(root);
}
