#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// The buyer's block of the order forms apart from its widgets: the certificate type chosen, what
// the stored login data fills in, and which field the return key moves to.
class BuyerInfoFormModel {
public:
    // The buyer's entries the stored login data gives ("realname", "idnumber", "tel", "address");
    // a missing or null one is empty.
    struct Buyer {
        QString name, idnumber, tel, address;
    };
    static Buyer fromLogin(const kit::Value& loginData);
    // Whether the sex switch starts on (a woman): unless the login data says a man.
    static bool switchStartsOn(const kit::Value& loginData);

    // The tag of the field after the one tagged `tag` (0 name, 1 number, 2 phone, 3 address), or
    // -1 after the last: the keyboard goes.
    static int nextFieldTag(int tag);

    // The certificate type: 1 身份证, 2 护照, 3 营业执照; a form starts on 身份证.
    void start() { cardtype_ = 1; }
    int cardtype() const { return cardtype_; }
    // Chooses the type of a row of OrderFormModel::certificateRows; answers its title.
    QString chooseCertificate(int row);

private:
    int cardtype_ = 1;
};
