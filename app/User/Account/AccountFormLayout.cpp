/*
 * Builds the shared pieces of the account forms and adds each to the parent it is given. Row
 * positions all come from rowTop, so box height, lines and code button stay in step when
 * kRowHeight changes. pageForm combines framedBox and actionButton into a whole page and leaves
 * the rows to its caller.
 */
#include "User/Account/AccountFormLayout.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Label.h"
#include "User/Account/AccountStyle.h"

namespace AccountFormLayout {

kit::View* framedBox(kit::View* parent, double y, double width, int rows)
{
    // Lines lie between rows, not after the last: 3 rows take 3 * 44 + 2 = 134 points.
    auto* box = new kit::View(QRectF(kMargin, y, width - 2 * kMargin, rows * kRowHeight + (rows - 1)));
    box->setBackgroundColor(AppStyle::Colour::white);
    box->setCornerRadius(4);
    box->setClipsToBounds(true);
    box->setBorder(1, AppStyle::Colour::hairline);
    parent->addSubview(box);
    return box;
}

double rowTop(int row)
{
    // Each row is followed by a 1-point line, so rows 0, 1 and 2 start at 0, 45 and 90.
    return row * (kRowHeight + 1);
}

kit::View* rowLine(kit::View* box, int row)
{
    // Under the last row the line would start at the box's bottom edge and be clipped, so it is
    // meant for the rows above it. Its width is read once from the box, which must have its final
    // width by now.
    auto* line = new kit::View(QRectF(0, rowTop(row) + kRowHeight, box->frame().width(), 1));
    line->setBackgroundColor(AppStyle::Colour::hairline);
    box->addSubview(line);
    return line;
}

kit::TextField* field(kit::View* parent, const QRectF& frame, const QString& placeholder, int tag,
                      kit::KeyboardType keyboard, bool secure)
{
    auto* input = new kit::TextField(frame);
    input->setPlaceholder(placeholder);
    input->setFont(AccountStyle::field().font);
    input->setTextColor(AccountStyle::field().colour);
    input->setPlaceholderColor(AppStyle::Colour::placeholderText);
    input->setClearButtonMode(kit::TextField::ViewMode::WhileEditing);
    input->setReturnKeyType(kit::ReturnKeyType::Done);
    input->setKeyboardType(keyboard);
    input->setSecureTextEntry(secure);
    input->setTag(tag);
    parent->addSubview(input);
    return input;
}

kit::Button* codeButton(kit::View* box, int row)
{
    const double width = box->frame().width();
    auto* button =
        new kit::Button(QRectF(width - kCodeButtonWidth - 6, rowTop(row) + 7, kCodeButtonWidth, kRowHeight - 14));
    // The 7 points above and the 14 taken off the height centre the button in its row: 30 points
    // high in 44. In a box 345 wide it starts at 239 and ends 6 short of the edge.
    button->setTitle(QStringLiteral("获取验证码"));
    AppStyle::buttonTitle(button, AccountStyle::codeButton().font, AccountStyle::codeButton().colour);
    button->setCornerRadius(4);
    button->setBorder(0.4, AppStyle::Colour::hairline);
    box->addSubview(button);
    return button;
}

kit::Button* actionButton(kit::View* parent, double y, double width, const QString& title)
{
    auto* button = new kit::Button(QRectF(kMargin, y, width - 2 * kMargin, kRowHeight));
    button->setTitle(title);
    AppStyle::buttonTitle(button, AccountStyle::actionButton().font, AccountStyle::actionButton().colour);
    button->setBackgroundColor(AppStyle::Colour::action);
    button->setCornerRadius(4);
    button->setClipsToBounds(true);
    parent->addSubview(button);
    return button;
}

PageForm pageForm(kit::ViewController* screen, int rows, const QString& title)
{
    const double width = AppStyle::Page::frame().width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page);
    PageForm form;
    form.box = framedBox(root, AppStyle::Page::frame().top() + 20, width, rows);
    // The box is a direct child of the root, so its bottom edge can serve as the button's y
    // without conversion.
    form.action = actionButton(root, form.box->frame().bottom() + 30, width, title);
    screen->setView(root);
    return form;
}

}  // namespace AccountFormLayout
