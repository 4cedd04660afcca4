/*
 * Builds the sign-in form from top to bottom, placing each part by the bottom edge of the one
 * above it: the framed box, the button, the two links, then the height of the scroll content. Each
 * view goes into its controller outlet as it is made, and the finished tree is handed over last.
 */
#include "User/Account/LoginViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "User/Account/AccountFormLayout.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Label.h"
#include "User/Account/AccountStyle.h"

namespace {

constexpr double kLoginLinkHeight = 30;

kit::Button* loginLink(kit::View* parent, const QRectF& frame, const QString& title,
                       kit::Button::HorizontalAlignment alignment)
{
    auto* link = new kit::Button(frame);
    link->setTitle(title);
    AppStyle::buttonTitle(link, AccountStyle::signInLink().font, AccountStyle::signInLink().colour);
    link->contentHorizontalAlignment = alignment;
    parent->addSubview(link);
    return link;
}

}  // namespace

void buildLoginViewController(LoginViewController* controller)
{
    namespace F = AccountFormLayout;
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page);
    kit::ScrollView* scroll = AppStyle::Page::scroll(root);
    controller->mainScroll = scroll;

    const double width = AppStyle::Page::frame().width();
    auto* form = F::framedBox(scroll, 20, width, 2);
    controller->mainView = form;
    // Leaves 10 on each side of a row: in a box 300 wide a field runs from 10 to 290.
    const double inner = form->frame().width() - 20;
    // The tag matters: the controller treats a field with kNameTag as the name and any other as
    // the password.
    controller->userNameField = F::field(form, QRectF(10, F::rowTop(0), inner, F::kRowHeight),
                                         QStringLiteral("手机号/用户名"), LoginViewController::kNameTag);
    controller->label_line = F::rowLine(form, 0);
    controller->pwdField = F::field(form, QRectF(10, F::rowTop(1), inner, F::kRowHeight), QStringLiteral("密码"),
                                    LoginViewController::kPasswordTag, kit::KeyboardType::Default, true);

    const double buttonY = form->frame().bottom() + 20;
    auto* login = F::actionButton(scroll, buttonY, width, QStringLiteral("登录"));
    login->setBackgroundColor(AppStyle::Colour::actionOff);
    controller->btn_login = login;

    const double linkY = buttonY + F::kRowHeight + 10;
    // For example, a width of 320 and a margin of 10 give two links of 150, starting at 10 and
    // 160.
    const double half = (width - 2 * F::kMargin) / 2;
    controller->btn_forget = loginLink(scroll, QRectF(F::kMargin, linkY, half, kLoginLinkHeight),
                                       QStringLiteral("忘记密码？"), kit::Button::HorizontalAlignment::Left);
    controller->btn_register = loginLink(scroll, QRectF(F::kMargin + half, linkY, half, kLoginLinkHeight),
                                         QStringLiteral("注册新用户"), kit::Button::HorizontalAlignment::Right);

    // Ends 20 below the links, so they can be scrolled into view on a short screen.
    scroll->setContentSize(QSizeF(width, linkY + kLoginLinkHeight + 20));
    controller->setView(root);
}
