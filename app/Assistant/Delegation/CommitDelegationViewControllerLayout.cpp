/*
 * Builds the form's view tree in code and hands its parts to the controller through the outlets.
 * Everything is placed for a signed-out buyer with no tags yet: sign-in box, heading, then the
 * input block. The controller later moves the heading and the block and adds buttons from
 * `makeDelegationTagButton`, whose widths it measures with `delegationTagFont`.
 */
#include "Assistant/Delegation/CommitDelegationViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Image.h"
#include "Assistant/Delegation/DelegationStyle.h"

namespace {

constexpr double kFormMargin = 10;
constexpr double kLoginBoxHeight = 62;
constexpr double kInputHeight = 214;
constexpr double kTextHeight = 120;

}  // namespace

QFont delegationTagFont()
{
    // The controller measures titles in this font and the buttons draw in it. With two different
    // fonts, the widths would no longer match the titles.
    return DelegationStyle::wishTag().font;
}

kit::Button* makeDelegationTagButton(const QString& tag, const QRectF& frame)
{
    auto* button = new kit::Button(frame);
    // The outer 5 points on each side keep their size while the middle stretches, so one image
    // fits buttons of any width.
    const kit::EdgeInsets caps{5, 5, 5, 5};
    button->setBackgroundImage(kit::Image::named(QStringLiteral("tag_back_normal")).resizableImageWithCapInsets(caps));
    const kit::Image pressed = kit::Image::named(QStringLiteral("tag_back_press")).resizableImageWithCapInsets(caps);
    button->setBackgroundImage(pressed, kit::Control::Selected);
    // Selected and highlighted together is a state of its own; giving it the same image keeps a
    // chosen tag looking chosen while it is pressed.
    button->setBackgroundImage(pressed, kit::Control::Selected | kit::Control::Highlighted);
    button->setTitleColor(AppStyle::Colour::detail);
    button->setTitleColor(AppStyle::Colour::orange, kit::Control::Selected);
    button->setTitleColor(AppStyle::Colour::orange, kit::Control::Selected | kit::Control::Highlighted);
    AppStyle::buttonTitle(button, delegationTagFont());
    button->setTitle(tag);
    return button;
}

void buildCommitDelegationViewController(CommitDelegationViewController* controller)
{
    const double width = AppStyle::Page::frame().width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page);

    kit::ScrollView* scroll = AppStyle::Page::scroll(root);
    scroll->showsHorizontalScrollIndicator = false;
    controller->scrollView = scroll;

    // The sign-in box: the prompt, and "立即登录" in red ending it.
    auto* login = new kit::View(QRectF(kFormMargin, kFormMargin, width - 2 * kFormMargin, kLoginBoxHeight));
    login->setBackgroundColor(AppStyle::Colour::white);
    login->setCornerRadius(4);
    scroll->addSubview(login);
    controller->view_login = login;
    auto* prompt = AppStyle::label(login, QRectF(8, 6, login->frame().width() - 16, 38),
                                   DelegationStyle::signInPrompt(), CommitDelegationViewController::kSignInPrompt);
    prompt->setNumberOfLines(2);
    prompt->setLineSpacing(2);
    controller->label_login = prompt;
    // The link starts 76 points from the box's right edge and is 68 wide, which leaves the 8
    // points the prompt has on its left.
    AppStyle::label(login, QRectF(login->frame().width() - 76, 40, 68, 20), DelegationStyle::signInLink(),
                    QStringLiteral("立即登录"));
    // The whole box takes the tap, not only its last words.
    auto* signIn = new kit::Button(login->bounds());
    signIn->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    // Added after the prompt and the link, so it lies over both and receives their taps.
    login->addSubview(signIn);
    controller->btn_login = signIn;

    // The top comes to 10 + 62 + 14 = 86, just below the box; the controller lowers this to 30
    // when the box is hidden.
    controller->label_show =
        AppStyle::label(scroll, QRectF(kFormMargin + 5, kFormMargin + kLoginBoxHeight + 14, width - 30, 20),
                        AppStyle::TextStyle{AppStyle::Font::heading(), AppStyle::Colour::body},
                        QStringLiteral("请选择您的购房意向（最多8个）"));

    // Other needs and the submit button; placed below the tags once they are known.
    auto* input = new kit::View(QRectF(0, controller->label_show->frame().y() + 40, width, kInputHeight));
    scroll->addSubview(input);
    // The block starts 40 below the heading, at 126, the same place `inputTop` gives when there
    // are no buttons.
    controller->view_input = input;
    AppStyle::label(input, QRectF(kFormMargin + 5, 0, width - 30, 20), DelegationStyle::otherNeeds(),
                    QStringLiteral("其他需求"));
    auto* text = new kit::TextView(QRectF(kFormMargin, 28, width - 2 * kFormMargin, kTextHeight));
    text->setFont(AppStyle::Font::body());
    text->setBackgroundColor(AppStyle::Colour::white);
    text->setBorder(0.5, AppStyle::Colour::hairline);
    text->setCornerRadius(5);
    input->addSubview(text);
    controller->textView_input = text;
    // The placeholder is a separate label laid over the text view, 6 points below its top, so the
    // controller has to hide and show it as the text changes.
    auto* placeholder =
        AppStyle::label(input, QRectF(kFormMargin + 6, 34, width - 2 * kFormMargin - 12, 20),
                        DelegationStyle::needsPlaceholder(), QStringLiteral("如：离地铁近，预算200万以内"));
    controller->label_default = placeholder;
    // The button's top is 28 + 120 + 16 = 164 and its bottom 204, leaving 10 points of the block's
    // 214. A taller text field needs a larger `kInputHeight` as well.
    auto* submit = new kit::Button(QRectF(kFormMargin, 28 + kTextHeight + 16, width - 2 * kFormMargin, 40));
    AppStyle::buttonTitle(submit, DelegationStyle::submitButton().font, DelegationStyle::submitButton().colour);
    submit->setTitle(QStringLiteral("提交委托"));
    submit->setBackgroundColor(AppStyle::Colour::action);
    submit->setCornerRadius(4);
    input->addSubview(submit);
    controller->btn_submit = submit;
    // A form: a tap beside the text ends its editing, and the keyboard leaves the button in sight.
    scroll->endsEditingOnTap = true;
    scroll->formMainButton = submit;

    // The root is handed over last, when the tree is complete and the outlets are set.
    controller->setView(root);
}
