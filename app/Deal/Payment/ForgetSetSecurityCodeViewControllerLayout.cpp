/*
 * Builds the form for the new password from the shared form helpers, two password rows with a
 * confirm button below, and stores the widgets in the controller's outlets.
 */
#include "Deal/Payment/ForgetSetSecurityCodeViewController.h"

#include "Deal/Payment/SetSecurityCodeFormLayout.h"

void buildForgetSetSecurityCodeViewController(ForgetSetSecurityCodeViewController* controller)
{
    namespace form = SetSecurityCodeFormLayout;
    const form::Page page = form::page(40, 413);
    controller->scrollView = page.scroll;
    kit::View* content = page.content;

    kit::View* first = form::row(content, 0, QStringLiteral("新密码"));
    controller->passwordField =
        form::field(first, QStringLiteral("请输入6～16位新密码"), kit::KeyboardType::Default, true);
    kit::View* second = form::row(content, form::kRowHeight, QStringLiteral("确认密码"));
    controller->repeatField = form::field(second, QStringLiteral("请再次输入新密码"), kit::KeyboardType::Default, true);
    // The two rows take 2 * kRowHeight, so the button starts 30 points below the second one.
    controller->enterButton = form::actionButton(content, 2 * form::kRowHeight + 30, QStringLiteral("确定"));
    controller->setView(page.root);
}
