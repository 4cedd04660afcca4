/*
 * Expands one callback table into three switches over the same enum: one yields a callback's name,
 * one its parameter shape, and one calls the matching virtual method. Before each inclusion of the
 * table the three entry macros are given the body that switch needs, and they are undefined
 * afterwards so that the next inclusion can define them anew. A new table entry therefore reaches
 * the enum and all three switches together.
 */
#include "QVHttpClientDlegate.h"

// The case labels come from the callback table through macros, which the formatter would break.
// clang-format off
QString QVHttpClientDlegate::nameOf(Callback callback)
{
    switch (callback) {
#define QV_STATUS_RESULT(name)                                                                     \
    case Callback::name:                                                                           \
        return QStringLiteral(#name);
// The name does not depend on the shape, so the other two entry kinds reuse the first macro.
#define QV_RESULT_ONLY(name) QV_STATUS_RESULT(name)
#define QV_STATUS_RESULT_TYPE(name) QV_STATUS_RESULT(name)
#include "QVHttpClientDlegateTable.def"
#undef QV_STATUS_RESULT
#undef QV_RESULT_ONLY
#undef QV_STATUS_RESULT_TYPE
    // Count is an enumerator but no callback. Naming it here, without a default label, lets a
    // compiler that checks enum switches report a missing case.
    case Callback::Count:
        break;
    }
    // Count, or a number cast from outside the enum, gives a null string.
    return QString();
}

QVHttpClientDlegate::Shape QVHttpClientDlegate::shapeOf(Callback callback)
{
    switch (callback) {
#define QV_STATUS_RESULT(name)                                                                     \
    case Callback::name:                                                                           \
        return Shape::StatusResult;
#define QV_RESULT_ONLY(name)                                                                       \
    case Callback::name:                                                                           \
        return Shape::ResultOnly;
#define QV_STATUS_RESULT_TYPE(name)                                                                \
    case Callback::name:                                                                           \
        return Shape::StatusResultType;
#include "QVHttpClientDlegateTable.def"
#undef QV_STATUS_RESULT
#undef QV_RESULT_ONLY
#undef QV_STATUS_RESULT_TYPE
    case Callback::Count:
        break;
    }
    // The same fallback as an ordinary StatusResult entry, so a caller cannot recognise Count by
    // its shape.
    return Shape::StatusResult;
}

// clang-format on

void QVHttpClientDlegate::dispatch(Callback callback, bool status, const kit::Value& result, qint64 type)
{
    switch (callback) {
#define QV_STATUS_RESULT(name)                                                                                         \
    case Callback::name:                                                                                               \
        name(status, result);                                                                                          \
        return;
// Status and type are dropped here. If the method is not overridden, its base version derives a
// status again from whether the result is absent.
#define QV_RESULT_ONLY(name)                                                                                           \
    case Callback::name:                                                                                               \
        name(result);                                                                                                  \
        return;
#define QV_STATUS_RESULT_TYPE(name)                                                                                    \
    case Callback::name:                                                                                               \
        name(status, result, type);                                                                                    \
        return;
#include "QVHttpClientDlegateTable.def"
#undef QV_STATUS_RESULT
#undef QV_RESULT_ONLY
#undef QV_STATUS_RESULT_TYPE
    // Nothing is called for Count.
    case Callback::Count: break;
    }
}
