/*
 * Builds the rows, fields and buttons of the pay password forms out of plain rectangles. Each
 * helper takes its width from the parent's frame, so a parent must have its final frame before
 * anything is put into it. `shownRow` and `codeRow` are composed from `row` and `field`, and the
 * code row's pieces share the width constants below so that they don't overlap. No state is kept:
 * callers hold on to the views they get back.
 */
#include "Deal/Payment/SetSecurityCodeFormLayout.h"
#include "Deal/Payment/PaymentStyle.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"

namespace SetSecurityCodeFormLayout {

namespace {

constexpr double kFormMargin = 15;
// The code button as wide as "获取验证码" with a margin, so the code field beside it keeps room
// for its whole placeholder ("请输入验证码") on the narrowest screen.
constexpr double kCodeButtonWidth = 84;
constexpr double kCodeButtonHeight = 30;
// The countdown left of the button, and the gaps on either side of it.
constexpr double kCountdownWidth = 30;
constexpr double kCountdownGap = 4;

}  // namespace

// The scroll area's content ends where the content view does: with `contentTop` 10 and
// `contentHeight` 500 it is 510 high. The root comes back unattached, and the caller has to make
// it a controller's view.
Page page(double contentTop, double contentHeight)
{
    const double width = AppStyle::Page::frame().width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    kit::ScrollView* scroll = AppStyle::Page::scroll(root);
    auto* content = new kit::View(QRectF(0, contentTop, width, contentHeight));
    scroll->addSubview(content);
    scroll->setContentSize(QSizeF(width, contentTop + contentHeight));
    return {root, scroll, content};
}

// Adds the row to `parent` and returns it, so that the caller can put a field or button into it.
// The hairline lies inside the row's 44 points, which lets rows be stacked at steps of exactly
// `kRowHeight`.
kit::View* row(kit::View* parent, double y, const QString& caption)
{
    const double width = parent->frame().width();
    auto* line = new kit::View(QRectF(0, y, width, kRowHeight));
    line->setBackgroundColor(AppStyle::Colour::white);
    parent->addSubview(line);
    auto* rule = new kit::View(QRectF(0, kRowHeight - AppStyle::Metric::hairline, width, AppStyle::Metric::hairline));
    rule->setBackgroundColor(AppStyle::Colour::border);
    line->addSubview(rule);
    // The caption starts at the 15-point margin and is 80 - 15 = 65 wide, so it ends at 80, just
    // where `field` begins.
    if (!caption.isEmpty())
        AppStyle::label(line, QRectF(kFormMargin, 0, kCaptionWidth - kFormMargin, kRowHeight), PaymentStyle::formRow(),
                        caption);
    return line;
}

kit::TextField* field(kit::View* row, const QString& placeholder, kit::KeyboardType keyboard, bool secure,
                      double rightInset)
{
    // The field starts at the caption column even when the row has no caption, which keeps the
    // fields of stacked rows aligned. In a row 320 wide with no inset it is 320 - 80 - 15 = 225
    // wide and 40 high.
    const double left = kCaptionWidth;
    auto* input =
        new kit::TextField(QRectF(left, 2, row->frame().width() - left - kFormMargin - rightInset, kRowHeight - 4));
    input->setFont(PaymentStyle::formRow().font);
    input->setPlaceholder(placeholder);
    input->setTextColor(AppStyle::Colour::title);
    input->setClearButtonMode(kit::TextField::ViewMode::WhileEditing);
    input->setKeyboardType(keyboard);
    input->setReturnKeyType(kit::ReturnKeyType::Done);
    input->setSecureTextEntry(secure);
    row->addSubview(input);
    return input;
}

// Starts from an ordinary field and then takes back what makes it editable, so the shown value
// lines up with the fields that are typed into.
kit::TextField* shownRow(kit::View* parent, double y, const QString& caption, const QString& placeholder,
                         kit::KeyboardType keyboard)
{
    kit::TextField* shown = field(row(parent, y, caption), placeholder, keyboard, false);
    shown->setEnabled(false);
    shown->setClearButtonMode(kit::TextField::ViewMode::Never);
    return shown;
}

CodeRow codeRow(kit::View* parent, double y, const QString& placeholder)
{
    kit::View* line = row(parent, y, QStringLiteral("验证码"));
    CodeRow code{};
    // The inset reserves the button, the countdown and both gaps: 84 + 4 + 30 + 4 = 122. In a row
    // 320 wide the field runs from 80 to 183, the countdown from 187 to 217 and the button from
    // 221 to 305.
    code.field = field(line, placeholder, kit::KeyboardType::NumberPad, false,
                       kCodeButtonWidth + kCountdownGap + kCountdownWidth + kCountdownGap);
    code.button = codeButton(line);
    // The button has to exist first, because the label is placed from its frame.
    code.countdown = countdownLabel(line, code.button);
    return code;
}

kit::Button* codeButton(kit::View* row)
{
    const double width = row->frame().width();
    // Centred in the row: (44 - 30) / 2 leaves 7 points above and below.
    auto* button = new kit::Button(QRectF(width - kFormMargin - kCodeButtonWidth, (kRowHeight - kCodeButtonHeight) / 2,
                                          kCodeButtonWidth, kCodeButtonHeight));
    AppStyle::buttonTitle(button, PaymentStyle::codeButton().font, PaymentStyle::codeButton().colour);
    button->setTitle(QStringLiteral("获取验证码"));
    // The disabled state gets its own grey, so the button looks idle when it can't be tapped.
    button->setTitleColor(AppStyle::Colour::muted, kit::Control::Disabled);
    button->setCornerRadius(4);
    button->setBorder(0.4, AppStyle::Colour::cellBorder);
    row->addSubview(button);
    return button;
}

// Takes its place from the button's frame, ending one gap to the left of it. Moving the button
// afterwards doesn't move the label.
kit::Label* countdownLabel(kit::View* row, const kit::Button* button)
{
    kit::Label* label = AppStyle::label(
        row, QRectF(button->frame().x() - kCountdownGap - kCountdownWidth, 0, kCountdownWidth, kRowHeight),
        PaymentStyle::codeSeconds());
    label->setHidden(true);
    return label;
}

kit::Button* actionButton(kit::View* parent, double y, const QString& title)
{
    auto* button = new kit::Button(QRectF(kFormMargin, y, parent->frame().width() - 2 * kFormMargin, 42));
    AppStyle::buttonTitle(button, PaymentStyle::submitButton().font, PaymentStyle::submitButton().colour);
    button->setTitle(title);
    button->setBackgroundColor(AppStyle::Colour::action);
    button->setCornerRadius(4);
    parent->addSubview(button);
    return button;
}

}  // namespace SetSecurityCodeFormLayout
