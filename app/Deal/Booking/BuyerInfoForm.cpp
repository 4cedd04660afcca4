#include "Deal/Booking/BuyerInfoForm.h"

#include "AppShell/Widgets/QVSwitch.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "Deal/Booking/DealChoiceList.h"
#include "Deal/Booking/OrderFormModel.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ViewController.h"

bool BuyerInfoForm::textFieldShouldReturn(kit::TextField& field)
{
    kit::View* parent = field.superview();
    auto* next = parent ? dynamic_cast<kit::TextField*>(parent->viewWithTag(field.tag() + 1)) : nullptr;
    if (next && field.tag() < 3)
        next->becomeFirstResponder();
    else
        field.resignFirstResponder();
    return true;
}

int BuyerInfoForm::sex() const
{
    return OrderFormModel::sexOfSwitch(sexSwitch->isOn());
}

void BuyerInfoForm::fillFromLogin(kit::TextField* name, kit::TextField* number, kit::TextField* phone,
                                  kit::TextField* address)
{
    const kit::Value login = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    const std::pair<kit::TextField*, const char*> fields[] = {
        {name, "realname"}, {number, "idnumber"}, {phone, "tel"}, {address, "address"}};
    for (const auto& [field, key] : fields)
        if (field)
            field->setText(login[QString::fromLatin1(key)].toString());
}

void BuyerInfoForm::startBuyerInfo(NameFromLogin name)
{
    cardtype_ = 1;
    const kit::Value login = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    fillFromLogin(name == NameFromLogin::Yes ? nameField : nullptr, numberField, phoneField, addressField);
    for (kit::TextField* field : {nameField, numberField, phoneField, addressField})
        field->setDelegate(this);
    sexSwitch->setOn(OrderFormModel::switchStartsOn(login[QStringLiteral("sex")]));
}

void BuyerInfoForm::chooseCertificate(kit::ViewController* screen)
{
    DealChoiceList::show(screen->view(), QStringLiteral("证件类型"), OrderFormModel::certificateRows(),
                         kit::guarded(screen, [this](int row) {
                             cardtype_ = row + 1;
                             certificateButton->setTitle(OrderFormModel::certificateTitle(cardtype_));
                         }));
}
