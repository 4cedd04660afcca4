#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <optional>

// The rules of the free viewing-car booking form, apart from its widgets: the checks of what was
// typed (in order, the first problem wins), the booking request, the sex switch's texts and the
// service call.
class FreeCarViewControllerModel {
public:
    // The field a problem empties, so that the buyer types it anew.
    enum class Field { None, Mobile, Name, Building, Start };
    struct Problem {
        QString message;
        Field cleared = Field::None;
    };
    struct Fields {
        QString mobile;
        QString name;
        QString building;
        QString start;
        bool dateChosen = false;
    };

    static const QString kSuccessText;  // "预约已提交，我们将为您安排看房车，请保持手机畅通"
    static const QString kRefusedText;  // "预约提交失败，您可以直接呼叫看房车"
    static const QString kTransportText;  // "请求服务失败"
    static const QString kLocateFailedText;  // "定位失败"
    static const QString kLocationOffTitle;  // "定位服务未开启"
    static const QString kLocationOffMessage;
    static const QString kNoDateText;  // "请选择看房时间"
    static const QString kDateFormat;  // "yyyy-MM-dd HH:mm"
    // Earliest pick-up: this long after the picker is raised.
    static constexpr double kEarliestPickUp = 1800;

    // The first problem of the form; nothing when it may be sent. Lengths count UTF-16 units; a
    // text of blanks counts as empty. After each text's own checks comes a control character in
    // it, which the server refuses too (kit::TypedText): told in the form's words ("贵姓",
    // "楼盘名称", "接送地点"), it leaves the text as typed, to be corrected.
    static std::optional<Problem> check(const Fields& fields);

    // The booking: one text per key; what is not stored (not signed in) is left out. `sexOn` is the
    // switch (on: 女, sent as "false").
    static kit::Value request(const Fields& fields, bool sexOn, const QString& dateText, float pointX, float pointY);

    // The switch's label: "女" while on, "男" while off.
    static QString sexText(bool on);
    // The call alert's message and the address it dials: the service line, extension 1.
    static QString callMessage();
    static QString callAddress();
};
