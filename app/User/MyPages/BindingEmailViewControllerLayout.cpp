/*
 * Builds the e-mail binding screen by hand: an address row, a code row, the main button, and a
 * failure pop-up kept outside the root view. The builder hands its views to the controller through
 * the outlets, which viewDidLoad then wires to actions and delegates. Positions run down from
 * `top`, and the controller's kButtonShift depends on the row height and gap chosen here.
 */
#include "User/MyPages/BindingEmailViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "User/MyPages/MyPagesStyle.h"
#include "kit/ui/Window.h"

namespace {

constexpr double kBindingMargin = 15;
constexpr double kBindingFieldHeight = 40;

// Both entry fields come from here, so they share font and Done key. The frame is in the
// coordinates of the parent row, which takes the new field as its subview.
kit::TextField* bindingField(kit::View* parent, const QRectF& frame, const QString& placeholder)
{
    auto* field = new kit::TextField(frame);
    field->setFont(MyPagesStyle::emailField().font);
    field->setPlaceholder(placeholder);
    field->setReturnKeyType(kit::ReturnKeyType::Done);
    parent->addSubview(field);
    return field;
}

}  // namespace

void buildBindingEmailViewController(BindingEmailViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    const double width = screen.width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page);

    const double top = AppStyle::Metric::navigationBarBottom + 15;
    auto* emailRow = new kit::View(QRectF(0, top, width, kBindingFieldHeight));
    emailRow->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(emailRow);
    controller->emailField =
        bindingField(emailRow, QRectF(kBindingMargin, 0, width - 2 * kBindingMargin, kBindingFieldHeight),
                     QStringLiteral("请输入邮箱地址"));
    controller->emailField->setClearButtonMode(kit::TextField::ViewMode::WhileEditing);

    // The row starts 50 below the address row's top: 40 for that row and 10 for the gap.
    // kButtonShift holds the same 50, so a change to either figure here has to be carried over to
    // it.
    auto* codeRow = new kit::View(QRectF(0, top + kBindingFieldHeight + 10, width, kBindingFieldHeight));
    codeRow->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(codeRow);
    controller->reCodeView = codeRow;
    controller->reEmailCodeField =
        bindingField(codeRow, QRectF(kBindingMargin, 0, 150, kBindingFieldHeight), QStringLiteral("请输入验证码"));
    // The controller limits the code's length by this tag; without it the field would accept any
    // number of characters.
    controller->reEmailCodeField->setTag(BindingEmailViewController::kCodeFieldTag);

    // On a width of 320 the button spans 205 to 305 and the seconds label 165 to 199, while the
    // code field ends at 165, so the three sit side by side without overlap.
    auto* send = new kit::Button(QRectF(width - kBindingMargin - 100, 6, 100, 28));
    send->setTitle(QStringLiteral("获取验证码"));
    AppStyle::buttonTitle(send, MyPagesStyle::emailCodeButton().font, MyPagesStyle::emailCodeButton().colour);
    send->setTitleColor(AppStyle::Colour::muted, kit::Control::Disabled);
    send->setCornerRadius(4);
    send->setBorder(0.4, AppStyle::Colour::muted);
    codeRow->addSubview(send);
    controller->sendEmailBtn = send;
    controller->limitLab =
        AppStyle::label(codeRow, QRectF(width - kBindingMargin - 140, 6, 34, 28), MyPagesStyle::emailSecondsLeft());

    // The button starts 120 below `top`, which is 30 under the code row. Moved up by 50 when the
    // form is locked, it lies 30 under the address row instead.
    auto* next =
        new kit::Button(QRectF(kBindingMargin, top + 2 * kBindingFieldHeight + 40, width - 2 * kBindingMargin, 42));
    next->setTitle(QStringLiteral("确认绑定"));
    AppStyle::buttonTitle(next, MyPagesStyle::emailNextButton().font, MyPagesStyle::emailNextButton().colour);
    next->setBackgroundImage(kit::Image::named(QStringLiteral("btn_red_n")));
    next->setBackgroundImage(kit::Image::named(QStringLiteral("btn_red_p")), kit::Control::Highlighted);
    root->addSubview(next);
    controller->nextBtn = next;

    // The failure pop-up: a dimmed veil over the whole window with a box in its middle. It lies
    // apart until the screen shows it on the window.
    auto* veil = new kit::View(QRectF(QPointF(0, 0), screen));
    // The veil gets no parent here, and the outlet is a QPointer, which does not own what it
    // points to. That is why the controller's destructor deletes it.
    veil->setBackgroundColor(AppStyle::Colour::popVeil);
    controller->popView = veil;
    constexpr double kBoxWidth = 260;
    constexpr double kBoxHeight = 150;
    // Halving the space left over centres the box: on a screen of 320 by 568 it starts at (30,
    // 209).
    auto* box =
        new kit::View(QRectF((width - kBoxWidth) / 2, (screen.height() - kBoxHeight) / 2, kBoxWidth, kBoxHeight));
    box->setBackgroundColor(AppStyle::Colour::white);
    veil->addSubview(box);
    controller->msgView = box;
    controller->titleLab = AppStyle::label(box, QRectF(0, 18, kBoxWidth, 24), MyPagesStyle::emailPopupTitle());
    controller->msgLab = AppStyle::label(box, QRectF(15, 50, kBoxWidth - 30, 36), MyPagesStyle::emailPopupMessage());
    // The button starts at 98 in the box of 150 and is 38 high, which leaves 14 beneath it.
    auto* again = new kit::Button(QRectF(20, kBoxHeight - 52, kBoxWidth - 40, 38));
    AppStyle::buttonTitle(again, MyPagesStyle::emailPopupButton().font, MyPagesStyle::emailPopupButton().colour);
    again->setBackgroundImage(kit::Image::named(QStringLiteral("btn_red_n")));
    again->setBackgroundImage(kit::Image::named(QStringLiteral("btn_red_p")), kit::Control::Highlighted);
    box->addSubview(again);
    controller->popClickBtn = again;

    controller->setView(root);
}
