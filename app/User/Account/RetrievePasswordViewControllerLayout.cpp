/*
 * Lays out the recovery form: number, code and new password rows on a shared page form, whose
 * action button becomes the controller's retrieve button. The tags given here matter, because the
 * controller picks each field's edit limit by them.
 */
#include "User/Account/RetrievePasswordViewController.h"

#include "User/Account/AccountFormLayout.h"

void buildRetrievePasswordViewController(RetrievePasswordViewController* controller)
{
    namespace F = AccountFormLayout;
    const F::PageForm page = F::pageForm(controller, 3, QStringLiteral("确定"));
    controller->retrieveButton = page.action;
    kit::View* form = page.box;
    // Leaves 10 points free on either side of the rows.
    const double inner = form->frame().width() - 20;
    controller->phoneNumber =
        F::field(form, QRectF(10, F::rowTop(0), inner, F::kRowHeight), QStringLiteral("输入手机号码"),
                 RetrievePasswordViewController::kNumberTag, kit::KeyboardType::NumberPad);
    F::rowLine(form, 0);
    // Narrower than the other rows by the width of the get-code button, which shares row 1 with
    // it.
    controller->inputCode =
        F::field(form, QRectF(10, F::rowTop(1), inner - F::kCodeButtonWidth, F::kRowHeight),
                 QStringLiteral("输入验证码"), RetrievePasswordViewController::kCodeTag, kit::KeyboardType::NumberPad);
    controller->toObtainCodeButton = F::codeButton(form, 1);
    F::rowLine(form, 1);
    controller->newpwd =
        F::field(form, QRectF(10, F::rowTop(2), inner, F::kRowHeight), QStringLiteral("输入6~16位新密码"),
                 RetrievePasswordViewController::kPasswordTag, kit::KeyboardType::Default, true);
}
