/*
 * Gives the buyer's block its behaviour once the layout has created the fields. `startBuyerInfo`
 * resets the certificate type, fills the fields from the stored login data and makes this object
 * their delegate, and from then on the return key and typed line breaks are handled here. The
 * rules themselves, such as which tag follows which, lie in `BuyerInfoFormModel` and
 * `OrderFormModel`, while this code applies their answers to the widgets.
 */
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
    const int tag = BuyerInfoFormModel::nextFieldTag(field.tag());
    // The next field is looked up by tag under the same superview, so the four fields must stay
    // siblings. The cast is to `TextInput` because the address is a `TextView` and the others are
    // `TextField`s. From the phone, tag 2, this finds tag 3, the address; with no match the
    // keyboard goes.
    auto* next = parent && tag >= 0 ? dynamic_cast<kit::TextInput*>(parent->viewWithTag(tag)) : nullptr;
    if (next)
        next->becomeFirstResponder();
    else
        field.resignFirstResponder();
    return true;
}

bool BuyerInfoForm::shouldChangeTextInRange(kit::TextView& textView, kit::TextRange, const QString& replacement)
{
    if (replacement == QStringLiteral("\n"))
        textView.resignFirstResponder();
    // A lone "\n" counts as the return key and has just closed the keyboard. A longer text holding
    // a break, such as a pasted "a\nb", is refused whole and leaves the keyboard up.
    return !replacement.contains(u'\n') && !replacement.contains(u'\r');
}

int BuyerInfoForm::sex() const
{
    return OrderFormModel::sexOfSwitch(sexSwitch->isOn());
}

BuyerInfoFormModel::Buyer BuyerInfoForm::fillFromLogin(const kit::Value& loginData, kit::TextField* name,
                                                       kit::TextField* number, kit::TextField* phone,
                                                       kit::TextField* address)
{
    BuyerInfoFormModel::Buyer buyer = BuyerInfoFormModel::fromLogin(loginData);
    const std::pair<kit::TextField*, QString> fields[] = {
        {name, buyer.name}, {number, buyer.idnumber}, {phone, buyer.tel}, {address, buyer.address}};
    for (const auto& [field, text] : fields)
        if (field)
            field->setText(text);
    return buyer;
}

void BuyerInfoForm::startBuyerInfo(NameFromLogin name)
{
    // `buildBuyerInfoForm` must have run before this, since the fields and the switch are used
    // below without a null check.
    buyerModel_.start();
    const kit::Value login = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    // The address is a `TextView`, which `fillFromLogin` can't take, so null is passed in its
    // place and the text comes from the buyer answered. A null name likewise leaves the name field
    // as it was.
    addressField->setText(
        fillFromLogin(login, name == NameFromLogin::Yes ? nameField : nullptr, numberField, phoneField, nullptr)
            .address);
    for (kit::TextField* field : {nameField, numberField, phoneField})
        field->setDelegate(this);
    addressField->setDelegate(this);
    sexSwitch->setOn(BuyerInfoFormModel::switchStartsOn(login));
}

void BuyerInfoForm::chooseCertificate(kit::ViewController* screen)
{
    // The callback captures this form but is tied to `screen`, so `screen` should be the
    // controller that inherits the form: the two then live equally long.
    DealChoiceList::show(
        screen->view(), QStringLiteral("证件类型"), OrderFormModel::certificateRows(),
        kit::guarded(screen, [this](int row) { certificateButton->setTitle(buyerModel_.chooseCertificate(row)); }));
}
