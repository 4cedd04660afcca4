/*
 * Builds the form where a new password is typed twice, and stores the scroll view, both fields and
 * the button in the controller's outlets. The finished tree is handed over with setView at the
 * end.
 */
#include "Deal/ForgetSetSecurityCodeViewController.h"

#include "AppShell/AppStyle.h"
#include "Deal/SetSecurityCodeFormLayout.h"
#include "kit/ui/Window.h"

void buildForgetSetSecurityCodeViewController(ForgetSetSecurityCodeViewController* controller)
{
    namespace form = SetSecurityCodeFormLayout;
    const QSizeF screen = kit::Window::screenSize();
    auto* root = new kit::View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(AppStyle::Colour::page);

    const double top = AppStyle::Metric::navigationBarBottom;
    auto* scroll = new kit::ScrollView(QRectF(0, top, screen.width(), screen.height() - top));
    root->addSubview(scroll);
    controller->scrollView = scroll;
    auto* content = new kit::View(QRectF(0, 40, screen.width(), 413));
    scroll->addSubview(content);
    // The scrollable height is the 40-point gap above the block plus its 413 points, 453 in all;
    // it has to change along with the block's frame.
    scroll->setContentSize(QSizeF(screen.width(), 40 + 413));

    kit::View* first = form::row(content, 0, QStringLiteral("新密码"));
    controller->passwordField =
        form::field(first, QStringLiteral("请输入6～16位新密码"), kit::KeyboardType::Default, true);
    kit::View* second = form::row(content, form::kRowHeight, QStringLiteral("确认密码"));
    controller->repeatField = form::field(second, QStringLiteral("请再次输入新密码"), kit::KeyboardType::Default, true);
    // The two rows start at 0 and kRowHeight, so the button sits 30 points below the second one.
    controller->enterButton = form::actionButton(content, 2 * form::kRowHeight + 30, QStringLiteral("确定"));
    controller->setView(root);
}
