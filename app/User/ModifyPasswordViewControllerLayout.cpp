/*
 * Lays out the change-password form as a framed box of three entry rows with a confirm button
 * beneath it. Sizes follow from the screen width and the box's own frame, and the fields and
 * button are stored on the controller before the root becomes its view.
 */
#include "User/ModifyPasswordViewController.h"

#include "AppShell/AppStyle.h"
#include "User/PageUnderBar.h"
#include "User/AccountFormLayout.h"
#include "kit/ui/Window.h"

void buildModifyPasswordViewController(ModifyPasswordViewController* controller)
{
    namespace F = AccountFormLayout;
    const QSizeF screen = kit::Window::screenSize();
    kit::View* root = PageUnderBar::root(AppStyle::Colour::page);

    const double width = screen.width();
    // The box is made for three rows, matching indices 0 to 2 below; another row needs this count
    // raised too.
    auto* form = F::framedBox(root, AppStyle::Metric::navigationBarBottom + 20, width, 3);
    // Fields start at x 10, so taking 20 off leaves equal margins: a box 300 wide gets fields 280
    // wide.
    const double inner = form->frame().width() - 20;
    const auto row = [&](int index, const QString& placeholder, int tag) {
        return F::field(form, QRectF(10, F::rowTop(index), inner, F::kRowHeight), placeholder, tag,
                        kit::KeyboardType::Default, true);
    };
    controller->oldField = row(0, QStringLiteral("请输入旧密码"), ModifyPasswordViewController::kOldTag);
    F::rowLine(form, 0);
    controller->newField = row(1, QStringLiteral("请输入新密码"), ModifyPasswordViewController::kNewTag);
    F::rowLine(form, 1);
    controller->confirmField = row(2, QStringLiteral("确认新密码"), ModifyPasswordViewController::kConfirmTag);

    controller->enterButton = F::actionButton(root, form->frame().bottom() + 30, width, QStringLiteral("确认修改"));
    controller->setView(root);
}
