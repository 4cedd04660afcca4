/*
 * Lays out the buyer's heading and block and stores the created widgets in the form's fields,
 * which `startBuyerInfo` then fills and connects. It sets no delegates and no login data itself.
 */
#include "Deal/Booking/BuyerInfoForm.h"
#include "Deal/DealLayout.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "AppShell/Widgets/QVSwitch.h"
#include "kit/ui/Button.h"

double buildBuyerInfoForm(BuyerInfoForm* form, kit::View* parent, double y)
{
    const double width = AppStyle::Page::frame().width();
    DealLayout::heading(parent, y, QStringLiteral("认购人信息"));
    y += 30;
    // The address takes two rows: it wraps, so a long one shows whole.
    kit::View* buyer = DealLayout::block(parent, y, 6);
    // The last argument of a field row is its tag. Tags 0 to 3 follow the order from top to
    // bottom, and `nextFieldTag` counts on that, so a new field needs a change in both places.
    form->nameField = DealLayout::fieldRow(buyer, 0, QStringLiteral("姓名"), QStringLiteral("请输入姓名"), 0);
    // Pulls the right edge in by 80 to make room for the sex switch, which starts 70 before the
    // page's right edge and ends 20 before it.
    form->nameField->setFrame(form->nameField->frame().adjusted(0, 0, -80, 0));
    form->sexSwitch = new QVSwitch(QRectF(width - 70, 8, 50, 24));
    form->sexSwitch->setIsRounded(true);
    form->sexSwitch->setInactiveColor(AppStyle::Colour::border);
    form->sexSwitch->setOnTitle(QStringLiteral("女"));
    form->sexSwitch->setOffTitle(QStringLiteral("男"));
    buyer->addSubview(form->sexSwitch);
    form->certificateButton = DealLayout::choiceRow(buyer, 1, QStringLiteral("证件类型"), QStringLiteral("身份证"));
    form->numberField = DealLayout::fieldRow(buyer, 2, QStringLiteral("证件号码"), QStringLiteral("请输入证件号码"), 1);
    form->phoneField = DealLayout::fieldRow(buyer, 3, QStringLiteral("手机号码"), QStringLiteral("请输入手机号码"), 2);
    form->phoneField->setKeyboardType(kit::KeyboardType::PhonePad);
    form->addressField =
        DealLayout::wrappingFieldRow(buyer, 4, 2, QStringLiteral("联系地址"), QStringLiteral("请输入联系地址"), 3);
    form->addressField->setReturnKeyType(kit::ReturnKeyType::Done);
    // `y` already includes the heading's 30, so the caller can place its next section directly at
    // the answer.
    return y + buyer->frame().height();
}
