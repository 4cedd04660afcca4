#pragma once

#include "Deal/Offers/OfferDetailScreenModel.h"

// The group-purchase detail without widgets: its figures, the sign-up and the project link.
//
// - The average price is an amount a square metre ("12000.00元/㎡"); a project without a known
//   price shows what the server says instead ("待定").
// - One sign-up at a time: a second tap while the first is on its way sends nothing.
// - An accepted sign-up counts the buyer: the people signed up go up by one.
// - The project link opens the project only when the detail names one.
class GroupDetailViewControllerModel : public OfferDetailScreenModel {
public:
    GroupDetailViewControllerModel();

    // The offer the detail and sign-up requests name: the row's `id`.
    kit::Value offerId() const { return row_[QStringLiteral("id")]; }

    QString projectText() const;
    QString priceText() const;
    QString endTimeText() const;
    QString peopleText() const;
    // The share sheet's text: the last day to sign the contract.
    QString shareText() const;
    kit::Value shareLink() const { return detail_[QStringLiteral("shareurl")]; }

    // Whether a sign-up may go now; when it may, it counts as on its way until signUpEnded().
    bool beginSignUp();
    bool isSigningUp() const { return signingUp_; }
    // The sign-up's parameters: {id}.
    kit::Value signUpParameters() const;
    // The answer came: an accepted one counts the buyer.
    void signUpEnded(bool accepted);

    bool hasProject() const;
    QString projectId() const;
    int projectType() const;

private:
    bool signingUp_ = false;
};
