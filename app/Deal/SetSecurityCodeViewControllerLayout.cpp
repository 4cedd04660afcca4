/*
 * Builds the form's root, scroll area and content view by hand from the screen size, then stacks
 * three rows, a note and the submit button in it. `y` carries the top edge from one row to the
 * next. Every outlet is filled before the root becomes the controller's view.
 */
#include "Deal/SetSecurityCodeViewController.h"

#include "AppShell/AppStyle.h"
#include "Deal/SetSecurityCodeFormLayout.h"
#include "kit/ui/Window.h"

void buildSetSecurityCodeViewController(SetSecurityCodeViewController* controller)
{
    namespace form = SetSecurityCodeFormLayout;
    const QSizeF screen = kit::Window::screenSize();
    auto* root = new kit::View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(AppStyle::Colour::page);

    // The scroll area starts below the navigation bar, so its height and the content's are both
    // reduced by `top`. Positions inside the content count from the bar's lower edge.
    const double top = AppStyle::Metric::navigationBarBottom;
    auto* scroll = new kit::ScrollView(QRectF(0, top, screen.width(), screen.height() - top));
    scroll->setContentSize(QSizeF(screen.width(), screen.height() - top));
    root->addSubview(scroll);
    controller->scrollView = scroll;
    auto* content = new kit::View(QRectF(0, 0, screen.width(), screen.height() - top));
    scroll->addSubview(content);

    double y = 20;
    kit::View* phone = form::row(content, y, QStringLiteral("手机号码"));
    controller->phoneField = form::field(phone, QStringLiteral("未绑定手机号"), kit::KeyboardType::NumberPad, false);
    // The number is only displayed here, so the field can't be edited and offers no clear button.
    controller->phoneField->setEnabled(false);
    controller->phoneField->setClearButtonMode(kit::TextField::ViewMode::Never);
    y += form::kRowHeight;

    kit::View* code = form::row(content, y, QStringLiteral("验证码"));
    // The inset keeps the right part of the row free for the code button and the countdown.
    controller->codeField = form::field(code, QStringLiteral("短信验证码"), kit::KeyboardType::NumberPad, false, 134);
    controller->resendButton = form::codeButton(code);
    // Built after the button, which it is placed by.
    controller->countdownLabel = form::countdownLabel(code, controller->resendButton);
    y += form::kRowHeight;

    kit::View* password = form::row(content, y, QStringLiteral("安全密码"));
    controller->passwordField =
        form::field(password, QStringLiteral("请输入6～16位安全密码"), kit::KeyboardType::Default, true);
    y += form::kRowHeight;

    // `y` is now 20 + 3 * 44 = 152: the note spans 160 to 196 and the button starts at 208.
    AppStyle::label(content, QRectF(15, y + 8, screen.width() - 30, 36), AppStyle::text(12, AppStyle::Colour::muted),
                    QStringLiteral("安全密码用于提现等资金操作，请勿与登录密码相同"));
    controller->submitButton = form::actionButton(content, y + 56, QStringLiteral("确认设置"));

    controller->setView(root);
}
