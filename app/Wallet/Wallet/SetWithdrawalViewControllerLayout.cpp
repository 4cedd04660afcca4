/*
 * Builds the form from top to bottom inside a scroll view: a white row with label and field, a
 * note of up to two lines, and the red button. The scroll view, field and button go to the
 * controller's outlets, which its viewDidLoad then uses. Widths follow the page frame.
 */
#include "Wallet/Wallet/SetWithdrawalViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Wallet/WalletLayout.h"
#include "kit/ui/Keyboard.h"
#include "Wallet/Wallet/WalletStyle.h"

void buildSetWithdrawalViewController(SetWithdrawalViewController* controller)
{
    const QRectF page = AppStyle::Page::frame();
    const double width = page.width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    kit::ScrollView* scroll = AppStyle::Page::scroll(root);
    scroll->setBackgroundColor(AppStyle::Colour::page);
    scroll->setContentSize(QSizeF(width, page.bottom() - 44));
    controller->mainScroll = scroll;

    auto* row = new kit::View(QRectF(0, 15, width, 44));
    row->setBackgroundColor(AppStyle::Colour::white);
    scroll->addSubview(row);
    AppStyle::label(row, QRectF(15, 0, 80, 44), WalletStyle::formLabel(), QStringLiteral("提现账号"));
    // Starts where the label ends (15 + 80) and leaves 15 at the right: on a page 320 wide it is
    // 210 wide and ends at 305. The 7 above centres its 30 in the row's 44.
    auto* field = new kit::TextField(QRectF(95, 7, width - 110, 30));
    field->setFont(WalletStyle::formLabel().font);
    field->setPlaceholder(QStringLiteral("手机号或邮箱"));
    field->setClearButtonMode(kit::TextField::ViewMode::WhileEditing);
    field->setReturnKeyType(kit::ReturnKeyType::Done);
    row->addSubview(field);
    controller->accountText = field;

    auto* note = AppStyle::label(scroll, QRectF(15, 65, width - 30, 40), WalletStyle::formNote(),
                                 QStringLiteral("提现将转入此支付宝账户，请填写支付宝绑定的手机号或邮箱"));
    note->setNumberOfLines(2);

    const QSizeF button = WalletLayout::redButtonSize();
    // Centred at the size of its picture, so the picture is not stretched.
    controller->enterBtn = WalletLayout::redButton(
        scroll, QRectF((width - button.width()) / 2, 120, button.width(), button.height()), QStringLiteral("确定"));
    controller->setView(root);
}
