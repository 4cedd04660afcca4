#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// The checks of the viewing-bus forms: the inline sign-up of the trip list, the bus application
// pop-up and the sign-up of the trip detail. Each answers the first problem of what was typed as
// the text to show (empty when the form may be sent); nothing here touches a widget.
//
// A sign-up is for one person or more, and never for more people than the trip has places left.
class ViewingBusSignUp {
public:
    static const QString kNoNameText;  // "请输入你的姓名！"
    static const QString kBadNameText;  // "姓名只能由字母，汉字，数字组成"
    static const QString kNoPhoneText;  // "请输入你的联系电话！"
    static const QString kBadPhoneText;  // "请输入正确的联系方式！"
    static const QString kSpecialCharacterText;  // "姓名中含有特殊字符请重新输入！"
    // A control character in the name, which the server refuses too (kit::TypedText).
    static const QString kUnreadableNameText;  // "姓名含有无效字符"
    static const QString kNoHeadCountText;  // "请输入报名人数！"
    static const QString kFullTitle;  // "超出报名人数范围！", the list's alert

    // A mainland mobile number: 13x, 15x but not 154, 18x, and eight more digits.
    static bool isValidateMobile(const QString& text);
    // Latin letters, digits and the common CJK ideographs only.
    static bool isValidateUserName(const QString& text);
    // Whether the name holds a character of the detail form's refused set (blanks, digits and
    // letters are allowed).
    static bool isIncludeSpecialCharact(const QString& text);
    // The number of people typed: its leading integer, 0 for none.
    static int headCount(const QString& text);

    // The inline form of the trip list. A too-large head count is not among these: the list
    // shows it in an alert (capacityMessage).
    static QString inlineProblem(const QString& name, const QString& tel, const QString& number);
    // The message of the list's alert when `number` people do not fit the trip; empty when they do.
    static QString capacityMessage(const QString& number, const kit::Value& trip);
    // The application for a bus of one's own: the name is judged without its outer blanks, holds
    // no control character and is a person's name.
    static QString applicationProblem(const QString& name, const QString& tel);
    // The sign-up of the trip detail, against the detail's places left; after the special
    // characters, a control character in the name; last, a name that is no person's name.
    static QString detailProblem(const QString& name, const QString& tel, const QString& number,
                                 const kit::Value& detail);
    // A name, without its outer blanks, that is no person's name (kit::TypedText::isPersonName),
    // which the server refuses: told in the server's words once every other check of a form has
    // passed (for the inline form, its capacity too), so that those keep their order. Empty when
    // the name is one, or empty, which the forms' own checks tell.
    static QString nameProblem(const QString& name);
};
