#pragma once

#include "kit/foundation/Value.h"

#include <QString>
#include <QStringList>

#include <vector>

// The referral's rules apart from the widgets: the fixed house-type and area lists a referral
// chooses from, the form's checks, the project list's filter keys, and a referred customer's
// progress.
namespace ReferralModel {

// "一居室" .. "四居室及四居室以上" and "40m²~60m²" .. "160m²以上", in the order the server counts them.
QStringList houseTypes();
QStringList areas();
// The area the form shows before one is chosen: "80m²~100m²".
constexpr int kPresetArea = 2;

// The list's title by referral kind: 1 "老带新", anything else "客户推荐".
QString title(int type);
// The project-kind key of a kind choice: nothing for "不限", "1" 住宅, "2" 商铺, else "3".
QString kindKey(const QString& chosen);

// A project row's price per square metre: an amount through kit::Money in the fewest places it
// needs, a word ("待定") as the server wrote it, followed by "元/平"; "--" before the unit when
// there is none.
QString priceText(const kit::Value& price);

// The form's first problem, empty when it may be sent: the name, then the phone and its pattern
// (13x, 147, 15x but 154, 180, 185-189; a comma is no digit), then a control character in the
// name, which the server refuses too (kit::TypedText).
inline const QString kNoNameText = QStringLiteral("请您输入推荐人姓名");
inline const QString kNoPhoneText = QStringLiteral("请你输入客户电话");
inline const QString kBadPhoneText = QStringLiteral("客户电话格式错误");
inline const QString kBadNameText = QStringLiteral("客户姓名含有无效字符");
QString formProblem(const QString& name, const QString& phone);
// The referral's parameters: `runame`, `rutel`, `area` and `housetype` (positions in the lists,
// as numbers) and `id` (the project row's referral id).
kit::Value parameters(const QString& name, const QString& phone, const QString& houseType, const QString& area,
                      const kit::Value& projectRow);

// A detail's house type and area from their positions: the last entry for a larger one, nothing
// for one below 0 or that is no number.
QString houseTypeAt(const kit::Value& room);
QString areaAt(const kit::Value& roareaom);

// The five steps of a customer's progress: whether each is reached, and its date (the part of
// `time` before the "T", or before the blank of "yyyy-MM-dd HH:mm:ss"). Steps past the list's end are not reached;
// entries after the fifth are ignored.
struct Step {
    bool reached = false;
    QString date;
};
std::vector<Step> progress(const kit::Value& states);
// The captions of the five steps.
QStringList stepTitles();

}  // namespace ReferralModel
