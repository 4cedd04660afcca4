/*
 * Builds the form's views from top to bottom and hands them to the controller's outlets. `y` is
 * the running top edge: each row is placed at it and then moves it on by one row height, so a new
 * row only needs the same two steps. The outlets are filled before the root becomes the
 * controller's view.
 */
#include "Deal/Payment/SetSecurityCodeViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Deal/Payment/SetSecurityCodeFormLayout.h"
#include "Deal/Payment/PaymentStyle.h"

void buildSetSecurityCodeViewController(SetSecurityCodeViewController* controller)
{
    namespace form = SetSecurityCodeFormLayout;
    const QRectF frame = AppStyle::Page::frame();
    // The content starts at 0 and is as high as the page frame.
    const form::Page page = form::page(0, frame.height());
    controller->scrollView = page.scroll;
    kit::View* content = page.content;

    double y = 20;
    controller->phoneField = form::shownRow(content, y, QStringLiteral("手机号码"), QStringLiteral("未绑定手机号"),
                                            kit::KeyboardType::NumberPad);
    y += form::kRowHeight;

    const form::CodeRow code = form::codeRow(content, y, QStringLiteral("短信验证码"));
    controller->codeField = code.field;
    controller->resendButton = code.button;
    controller->countdownLabel = code.countdown;
    y += form::kRowHeight;

    kit::View* password = form::row(content, y, QStringLiteral("安全密码"));
    controller->passwordField =
        form::field(password, QStringLiteral("请输入6～16位安全密码"), kit::KeyboardType::Default, true);
    y += form::kRowHeight;

    // After three rows `y` is 20 + 3 * 44 = 152, so the note spans 160 to 196 and the button
    // starts at 208, 12 points below it.
    AppStyle::label(content, QRectF(15, y + 8, frame.width() - 30, 36), PaymentStyle::formNote(),
                    QStringLiteral("安全密码用于提现等资金操作，请勿与登录密码相同"));
    controller->submitButton = form::actionButton(content, y + 56, QStringLiteral("确认设置"));

    controller->setView(page.root);
}
