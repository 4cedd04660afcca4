/*
 * Builds the feedback form as a tree of views placed by fixed offsets in points, with widths taken
 * from the page. The root holds a scroll view, which holds one form view with the captions, the
 * contact field, the text view and the submit button. Views the controller needs later go into its
 * outlets, which are QPointers and so own nothing. No delegate or tap handler is connected here.
 */
#include "User/MyPages/UserFeedbackViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "User/MyPages/MyPagesStyle.h"

namespace {

// Taken off both sides: on a page 375 points wide the fields are 375 - 2 * 15 = 345 wide.
constexpr double kFeedbackMargin = 15;
constexpr double kFeedbackFieldHeight = 40;
constexpr double kFeedbackTextHeight = 120;
constexpr double kFeedbackDoneBarHeight = 35;
constexpr double kFeedbackDoneWidth = 60;

}  // namespace

void buildUserFeedbackViewController(UserFeedbackViewController* controller)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page);

    const QRectF page = AppStyle::Page::frame();
    auto* scroll = new kit::ScrollView(page);
    scroll->setBackgroundColor(AppStyle::Colour::page);
    root->addSubview(scroll);
    controller->mainScrollView = scroll;

    // The page moves up while the text is typed, so that the submit button shows above the
    // keyboard and its bar.
    const double width = page.width() - 2 * kFeedbackMargin;
    // The height must cover the lowest child: the submit button ends at 234 + 42 = 276, which
    // leaves 14 points under it. Moving a row down means raising this number too.
    auto* form = new kit::View(QRectF(0, 0, page.width(), 290));
    form->setBackgroundColor(AppStyle::Colour::page);
    scroll->addSubview(form);
    // The content is as tall as the form, so a change to the form's height carries over to the
    // scrolling range.
    scroll->setContentSize(QSizeF(page.width(), form->frame().height()));
    controller->mainView = form;

    AppStyle::label(form, QRectF(kFeedbackMargin, 10, width, 20), MyPagesStyle::feedbackCaption(),
                    QStringLiteral("联系方式"));
    // Rows are placed by hand: the caption ends at 30, this field runs from 34 to 74, and the next
    // caption starts at 80.
    auto* contact = new kit::TextField(QRectF(kFeedbackMargin, 34, width, kFeedbackFieldHeight));
    contact->setBackgroundColor(AppStyle::Colour::white);
    contact->setBorderStyle(kit::TextField::BorderStyle::RoundedRect);
    contact->setFont(MyPagesStyle::feedbackText().font);
    contact->setPlaceholder(QStringLiteral("请输入邮箱或手机号码"));
    contact->setClearButtonMode(kit::TextField::ViewMode::WhileEditing);
    contact->setReturnKeyType(kit::ReturnKeyType::Done);
    form->addSubview(contact);
    controller->enailTextfild = contact;

    AppStyle::label(form, QRectF(kFeedbackMargin, 80, width, 20), MyPagesStyle::feedbackCaption(),
                    QStringLiteral("反馈内容"));
    auto* text = new kit::TextView(QRectF(kFeedbackMargin, 102, width, kFeedbackTextHeight));
    text->setBackgroundColor(AppStyle::Colour::white);
    text->setBorder(AppStyle::Metric::hairline, AppStyle::Colour::border);
    text->setCornerRadius(4);
    text->setFont(MyPagesStyle::feedbackText().font);
    text->setReturnKeyType(kit::ReturnKeyType::Done);
    form->addSubview(text);
    controller->contentView = text;

    // The bar over the text's keyboard: "完成" between two flexible spaces ends the editing.
    auto* bar = new kit::View(QRectF(0, 0, page.width(), kFeedbackDoneBarHeight));
    bar->setBackgroundColor(AppStyle::Colour::toolbar);
    auto* done =
        new kit::Button(QRectF((page.width() - kFeedbackDoneWidth) / 2, 0, kFeedbackDoneWidth, kFeedbackDoneBarHeight));
    // The font before the title, so that the title is laid out in it.
    AppStyle::buttonTitle(done, MyPagesStyle::keyboardDone().font, MyPagesStyle::keyboardDone().colour);
    done->setTitle(QStringLiteral("完成"));
    bar->addSubview(done);
    // The bar goes to the text view as its accessory and not into the form, so it takes no room in
    // the form's layout.
    text->setInputAccessoryView(bar);
    controller->doneButton = done;
    // Created after the text view, on the same parent, so that it lies over it. It starts 6 points
    // in from the text view's left and top edges (102 + 6 = 108), and the 12 taken off the width
    // leave 6 on the right as well.
    controller->placeholderLable =
        AppStyle::label(form, QRectF(kFeedbackMargin + 6, 108, width - 12, 20), MyPagesStyle::feedbackPlaceholder(),
                        QStringLiteral("请输入您的意见或建议"));

    auto* commit = new kit::Button(QRectF(kFeedbackMargin, 234, width, 42));
    commit->setTitle(QStringLiteral("提交"));
    AppStyle::buttonTitle(commit, MyPagesStyle::submitButton().font, MyPagesStyle::submitButton().colour);
    commit->setBackgroundImage(kit::Image::named(QStringLiteral("btn_red_n")));
    commit->setBackgroundImage(kit::Image::named(QStringLiteral("btn_red_p")), kit::Button::Highlighted);
    form->addSubview(commit);
    controller->commitButton = commit;

    // Handed over last, when the tree is complete and the outlets are filled.
    controller->setView(root);
}
