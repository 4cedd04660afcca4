/*
 * Reads the buyer's entries out of the login data and holds the certificate type, with the switch
 * rule and the certificate titles taken from `OrderFormModel`.
 */
#include "Deal/Booking/BuyerInfoFormModel.h"

#include "Deal/Booking/OrderFormModel.h"

BuyerInfoFormModel::Buyer BuyerInfoFormModel::fromLogin(const kit::Value& loginData)
{
    return {loginData[QStringLiteral("realname")].toString(), loginData[QStringLiteral("idnumber")].toString(),
            loginData[QStringLiteral("tel")].toString(), loginData[QStringLiteral("address")].toString()};
}

bool BuyerInfoFormModel::switchStartsOn(const kit::Value& loginData)
{
    return OrderFormModel::switchStartsOn(loginData[QStringLiteral("sex")]);
}

int BuyerInfoFormModel::nextFieldTag(int tag)
{
    // Tag 2 gives 3, while 3 gives -1, as does a tag from outside the block, such as 10.
    return tag >= 0 && tag < 3 ? tag + 1 : -1;
}

QString BuyerInfoFormModel::chooseCertificate(int row)
{
    // Rows count from 0 and types from 1, so row 1 becomes type 2, 护照. The order of the
    // certificate rows therefore decides the number sent.
    cardtype_ = row + 1;
    return OrderFormModel::certificateTitle(cardtype_);
}
