#pragma once

#include "Deal/Booking/BuyerInfoFormModel.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextView.h"

class QVSwitch;
namespace kit {
class Button;
class View;
class ViewController;
}  // namespace kit

// The buyer's block of the order forms ("认购人信息"): the name with the sex switch, the certificate
// type, the certificate number, the phone and the address, which wraps so that a long one shows
// whole. It fills the fields from the stored login data, walks the return key through the four
// fields (tags 0 to 3), keeps the certificate type chosen from its list and reads the buyer into
// an order's form. A form screen inherits it, lays the block out with `buildBuyerInfoForm` and
// hands its certificate button's tap to `chooseCertificate`.
class BuyerInfoForm : public kit::TextFieldDelegate, public kit::TextViewDelegate {
public:
    // The next field of the block takes the keyboard; the last one gives it up.
    bool textFieldShouldReturn(kit::TextField& field) override;
    // The address is one line however it wraps: its return key gives the keyboard up, and a line
    // break is never typed into it.
    bool shouldChangeTextInRange(kit::TextView& textView, kit::TextRange range, const QString& replacement) override;

    // Fills a buyer's fields from the stored login data `loginData` ("realname", "idnumber",
    // "tel", "address"), as every order form starts; a null field is left alone. Answers the
    // buyer it read, for a field that is not a text field.
    static BuyerInfoFormModel::Buyer fillFromLogin(const kit::Value& loginData, kit::TextField* name,
                                                   kit::TextField* number, kit::TextField* phone,
                                                   kit::TextField* address);

    // The certificate type: 1 身份证, 2 护照, 3 营业执照.
    int cardtype() const { return buyerModel_.cardtype(); }
    // The sex the switch says (on: a woman): 2 on, 1 off.
    int sex() const;

    kit::TextField* nameField = nullptr;
    kit::TextField* numberField = nullptr;
    kit::TextField* phoneField = nullptr;
    kit::TextView* addressField = nullptr;
    QVSwitch* sexSwitch = nullptr;
    kit::Button* certificateButton = nullptr;

protected:
    enum class NameFromLogin { No, Yes };

    BuyerInfoForm() = default;
    ~BuyerInfoForm() override = default;

    // The block as a form starts: the certificate type 身份证, the address, certificate number and
    // phone from the stored login data (and the name from its "realname" when asked), the switch
    // on unless the login data says a man, and the block the fields' delegate.
    void startBuyerInfo(NameFromLogin name);
    // Opens the certificate list over `screen`; a choice sets the type and the button's title.
    void chooseCertificate(kit::ViewController* screen);

    // Copies the buyer into an order's form (its name, idnumber, tel, address, cardtype, sex).
    template <class Form>
    void readBuyer(Form& form) const
    {
        form.name = nameField->text();
        form.idnumber = numberField->text();
        form.tel = phoneField->text();
        form.address = addressField->text();
        form.cardtype = buyerModel_.cardtype();
        form.sex = sex();
    }

private:
    BuyerInfoFormModel buyerModel_;
};

// Lays the block out in `parent` at `y`: its grey heading, then five white rows. Answers the y
// under it.
double buildBuyerInfoForm(BuyerInfoForm* form, kit::View* parent, double y);
