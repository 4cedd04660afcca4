#pragma once

#include "kit/foundation/Money.h"
#include "kit/foundation/Value.h"

#include <QString>

#include <optional>

// What the bill shows of an item of the commission account and of a withdrawal record, apart
// from the widgets. Every amount is read exactly (kit::Money) and shown to the cent with the
// full-width yen sign: 1234567.89 shows "￥1234567.89", never a cent off.
//
// A bill item (`detial` of "user/bill/list"): `ctype` (BillCustomerState), `username`, `business`,
// `incometime`, `incometype` (1 commission), `incomemoney`, `id`. A withdrawal record (`list` of
// "user/bill/record"): `incomemoney`, `state` (WithdrawalRecordState), `incometime`.
namespace BillItem {

// The amount of a reply value; null, absent and anything that is not an amount are an amount not
// known (never a zero: a row, the balance and a withdrawal's total show it as not known).
std::optional<kit::Money> amount(const kit::Value& value);
// "￥" and the amount with two places; "--" for an amount not known.
QString moneyText(const kit::Value& value);
QString moneyText(kit::Money money);

// BillCustomerState: 1 "新客户", 2 "已到访", 3 "已排号", 4 "已认购", 5 "已签约"; else empty.
QString customerStateText(const kit::Value& ctype);
// "佣金" for income kind 1, else empty.
QString incomeTypeText(const kit::Value& incometype);
// WithdrawalRecordState: 1 "待提现", 2 "申请中", 3 "待付款", 4 "已付款"; anything else "已驳回".
QString recordStateText(const kit::Value& state);

// The customer's name with the state in parentheses: "张三(已到访)", "(已到访)", "张三()".
QString nameLine(const kit::Value& item);
// The bill's date: MM-dd of a longer date-time text, a short text whole.
QString billDate(const kit::Value& incometime);
// The record's date: "yyyy.MM.dd HH:mm" of a long date-time text (a "T" read as a blank), a short
// text whole.
QString recordDate(const kit::Value& incometime);

// The items of a bill reply's data (`detial`), an empty array for anything else.
kit::Value items(const kit::Value& data);

}  // namespace BillItem
