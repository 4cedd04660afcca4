/*
 * Builds the verification code step: a row showing where the code is sent, a row for typing it
 * with a resend button and countdown, and the button to go on. The controls are stored in the
 * controller's outlets, and the finished tree is handed over last.
 */
#include "Deal/ForgetsecurityCodeViewController.h"

#include "AppShell/AppStyle.h"
#include "Deal/SetSecurityCodeFormLayout.h"
#include "kit/ui/Window.h"

void buildForgetsecurityCodeViewController(ForgetsecurityCodeViewController* controller)
{
    namespace form = SetSecurityCodeFormLayout;
    const QSizeF screen = kit::Window::screenSize();
    auto* root = new kit::View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(AppStyle::Colour::page);

    const double top = AppStyle::Metric::navigationBarBottom;
    auto* scroll = new kit::ScrollView(QRectF(0, top, screen.width(), screen.height() - top));
    root->addSubview(scroll);
    controller->scrollView = scroll;
    auto* content = new kit::View(QRectF(0, 0, screen.width(), 421));
    scroll->addSubview(content);
    scroll->setContentSize(QSizeF(screen.width(), 421));
    controller->contentView = content;

    // y runs down the rows: they start at 20 and 20 + kRowHeight, and the button follows 30 points
    // below the second.
    double y = 20;
    kit::View* target = form::row(content, y, QStringLiteral("发送至"));
    controller->targetField = form::field(target, QString(), kit::KeyboardType::Default, false);
    // The destination is for display only, so the field takes no input and offers no clear button.
    controller->targetField->setEnabled(false);
    controller->targetField->setClearButtonMode(kit::TextField::ViewMode::Never);
    y += form::kRowHeight;

    kit::View* code = form::row(content, y, QStringLiteral("验证码"));
    controller->codeField = form::field(code, QStringLiteral("请输入验证码"), kit::KeyboardType::NumberPad, false, 134);
    controller->resendButton = form::codeButton(code);
    // The countdown label is built from the resend button, so the button has to exist first.
    controller->countdownLabel = form::countdownLabel(code, controller->resendButton);
    y += form::kRowHeight;

    controller->nextButton = form::actionButton(content, y + 30, QStringLiteral("下一步"));
    controller->setView(root);
}
