/*
 * Lays out three password rows and the confirm button on a shared page form and stores them in the
 * controller's outlets.
 */
#include "User/Account/ModifyPasswordViewController.h"

#include "User/Account/AccountFormLayout.h"

void buildModifyPasswordViewController(ModifyPasswordViewController* controller)
{
    namespace F = AccountFormLayout;
    const F::PageForm page = F::pageForm(controller, 3, QStringLiteral("确认修改"));
    controller->enterButton = page.action;
    kit::View* form = page.box;
    const double inner = form->frame().width() - 20;
    // The field starts 10 points in and the width is 20 less than the box, leaving 10 on the
    // right: a 300-point box gives a 280-point field.
    const auto row = [&](int index, const QString& placeholder, int tag) {
        return F::field(form, QRectF(10, F::rowTop(index), inner, F::kRowHeight), placeholder, tag,
                        kit::KeyboardType::Default, true);
    };
    controller->oldField = row(0, QStringLiteral("请输入旧密码"), ModifyPasswordViewController::kOldTag);
    F::rowLine(form, 0);
    controller->newField = row(1, QStringLiteral("请输入新密码"), ModifyPasswordViewController::kNewTag);
    F::rowLine(form, 1);
    controller->confirmField = row(2, QStringLiteral("确认新密码"), ModifyPasswordViewController::kConfirmTag);
}
