/*
 * Builds the view tree for a two-row form: a target row, a code row with its resend button and
 * countdown label, and a next button. Controls the controller needs later are stored on it as they
 * are made, and the page root becomes its view at the end. The tab switch is built by a separate
 * function.
 */
#include "Deal/Payment/ForgetsecurityCodeViewController.h"

#include "Deal/Payment/SetSecurityCodeFormLayout.h"

void buildForgetsecurityCodeViewController(ForgetsecurityCodeViewController* controller)
{
    namespace form = SetSecurityCodeFormLayout;
    const form::Page page = form::page(0, 421);
    controller->scrollView = page.scroll;
    kit::View* content = page.content;
    controller->contentView = content;

    // The running offset stacks the rows: the code row sits at 20 + kRowHeight, the button at 20 +
    // 2 * kRowHeight + 30.
    double y = 20;
    controller->targetField =
        form::shownRow(content, y, QStringLiteral("发送至"), QString(), kit::KeyboardType::Default);
    y += form::kRowHeight;

    const form::CodeRow code = form::codeRow(content, y, QStringLiteral("请输入验证码"));
    controller->codeField = code.field;
    controller->resendButton = code.button;
    controller->countdownLabel = code.countdown;
    y += form::kRowHeight;

    controller->nextButton = form::actionButton(content, y + 30, QStringLiteral("下一步"));
    controller->setView(page.root);
}

ButtonsView* buildForgetsecurityCodeTabs()
{
    // Nothing here adds the switch to a view; the caller has to place it.
    return new ButtonsView(QRectF(0, 0, 180, 27),
                           {ForgetsecurityCodeViewController::kByPhone, ForgetsecurityCodeViewController::kByEmail});
}
