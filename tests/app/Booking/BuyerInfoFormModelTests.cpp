// The buyer's block of the order forms without widgets.
#include "Deal/Booking/BuyerInfoFormModel.h"

#include <gtest/gtest.h>

using kit::Value;

namespace {

// Reads the buyer and the switch from login data alone, with no form built.
TEST(BuyerBlockModel, WhatTheLoginDataFillsIn)
{
    const BuyerInfoFormModel::Buyer full = BuyerInfoFormModel::fromLogin(Value::dictionary(
        {{"realname", "张伟"}, {"idnumber", "11010519491231002X"}, {"tel", "13800138000"}, {"address", "成都"}}));
    EXPECT_EQ(full.name, QStringLiteral("张伟"));
    EXPECT_EQ(full.idnumber, QStringLiteral("11010519491231002X"));
    EXPECT_EQ(full.tel, QStringLiteral("13800138000"));
    EXPECT_EQ(full.address, QStringLiteral("成都"));
    // Missing or null entries, or no login data at all, fill in nothing (never "<null>").
    for (const Value& login : {Value(), Value::null(), Value::dictionary({{"realname", Value::null()}})}) {
        // Covers no value, a null value and a dictionary whose only entry is null. All four fields
        // must stay empty in each case.
        const BuyerInfoFormModel::Buyer none = BuyerInfoFormModel::fromLogin(login);
        EXPECT_TRUE(none.name.isEmpty() && none.idnumber.isEmpty() && none.tel.isEmpty() && none.address.isEmpty())
            << login.description().toStdString();
    }
    // Only a stored man starts the switch off.
    EXPECT_FALSE(BuyerInfoFormModel::switchStartsOn(Value::dictionary({{"sex", 1}})));
    // The number and its text form count alike, as the stored value may be either.
    EXPECT_FALSE(BuyerInfoFormModel::switchStartsOn(Value::dictionary({{"sex", "1"}})));
    EXPECT_TRUE(BuyerInfoFormModel::switchStartsOn(Value::dictionary({{"sex", 2}})));
    // With nothing stored the switch starts on, the same as for 2.
    EXPECT_TRUE(BuyerInfoFormModel::switchStartsOn(Value()));
}

TEST(BuyerBlockModel, TheReturnKeyAndTheCertificateType)
{
    // Pairs of a field's tag and the next one. Tag 3 is the last field, so it gives -1, and so
    // does a tag outside 0 to 3, such as 10.
    const std::pair<int, int> steps[] = {{0, 1}, {1, 2}, {2, 3}, {3, -1}, {-1, -1}, {10, -1}};
    for (const auto& [tag, next] : steps)
        EXPECT_EQ(BuyerInfoFormModel::nextFieldTag(tag), next) << tag;

    BuyerInfoFormModel model;
    EXPECT_EQ(model.cardtype(), 1);
    // The type is the chosen row plus one: row 1 gives 2 and row 2 gives 3.
    EXPECT_EQ(model.chooseCertificate(1), QStringLiteral("护照"));
    EXPECT_EQ(model.cardtype(), 2);
    EXPECT_EQ(model.chooseCertificate(2), QStringLiteral("营业执照"));
    EXPECT_EQ(model.cardtype(), 3);
    // Starting again drops the earlier choice and returns to type 1.
    model.start();
    EXPECT_EQ(model.cardtype(), 1);
}

}  // namespace
