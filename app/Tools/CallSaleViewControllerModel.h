#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// The online consultants of a unit type apart from their widgets: the records its page hands over
// whole (anything but a list is none), the header over them, what each row shows, and where its
// buttons lead: a call to a consultant with a phone (the platform asks before it dials), a chat
// with one with a name.
class CallSaleViewControllerModel {
public:
    static const QString kTitle;  // "置业顾问列表"
    static const QString kOfflineText;  // "当前置业顾问不在线！！！"
    static const QString kPlaceholder;  // "defaultPerson.png"

    void setDatas(const kit::Value& value) { datas_ = value.isArray() ? value : kit::Value::array(); }
    const kit::Value& datas() const { return datas_; }
    int count() const { return static_cast<int>(datas_.count()); }
    // The record of a row (nothing past the end).
    kit::Value row(int index) const { return datas_.at(index); }

    // "共%d个职业顾问(当前在线)".
    QString headerText() const;

    // A record's name as its row shows it ("" for none).
    static QString nameText(const kit::Value& record);
    // The address of a record's avatar (its path with or without the leading "/"); empty for none,
    // which shows the placeholder.
    static QString avatarAddress(const kit::Value& record);
    // The address a call opens ("telprompt:<tel>"), or empty when the consultant has no phone
    // (then `kOfflineText` is shown).
    static QString callAddress(const kit::Value& tel);
    // The consultant a chat opens with, or empty when the record has no name to chat with.
    static QString chatUser(const kit::Value& username);

private:
    kit::Value datas_ = kit::Value::array();
};
