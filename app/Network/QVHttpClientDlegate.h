#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <array>
#include <type_traits>

// The callbacks through which QVHttpClient reports the outcome of each endpoint operation.
// Every callback is optional: the client reports only to a delegate that implements it. A
// delegate class derives from QVHttpClientDlegateOf<Itself> and overrides (publicly) the
// callbacks it wants; which ones it implements is then known without further bookkeeping.
class QVHttpClientDlegate {
public:
    enum class Callback : int {
#define QV_STATUS_RESULT(name) name,
#define QV_RESULT_ONLY(name) name,
#define QV_STATUS_RESULT_TYPE(name) name,
#include "QVHttpClientDlegateTable.def"
#undef QV_STATUS_RESULT
#undef QV_RESULT_ONLY
#undef QV_STATUS_RESULT_TYPE
        Count
    };
    static constexpr int kCallbackCount = static_cast<int>(Callback::Count);
    enum class Shape { StatusResult, ResultOnly, StatusResultType };

    static QString nameOf(Callback callback);
    static Shape shapeOf(Callback callback);

    virtual ~QVHttpClientDlegate() = default;

    // "Responds to": whether this delegate implements the callback.
    virtual bool implements(Callback callback) const = 0;

    // Calls the named callback. `type` is used by the one callback that takes it.
    void dispatch(Callback callback, bool status, const kit::Value& result, qint64 type = 0);

#define QV_STATUS_RESULT(name)                                                                                         \
    virtual void name(bool status, const kit::Value& result)                                                           \
    {                                                                                                                  \
        unhandled(Callback::name, status, result, 0);                                                                  \
    }
#define QV_RESULT_ONLY(name)                                                                                           \
    virtual void name(const kit::Value& result)                                                                        \
    {                                                                                                                  \
        unhandled(Callback::name, !result.isAbsent(), result, 0);                                                      \
    }
#define QV_STATUS_RESULT_TYPE(name)                                                                                    \
    virtual void name(bool status, const kit::Value& result, qint64 type)                                              \
    {                                                                                                                  \
        unhandled(Callback::name, status, result, type);                                                               \
    }
#include "QVHttpClientDlegateTable.def"
#undef QV_STATUS_RESULT
#undef QV_RESULT_ONLY
#undef QV_STATUS_RESULT_TYPE

protected:
    // Where a callback the class does not override ends up: nowhere, unless a delegate wants
    // to see every callback in one place (a recorder, a logger).
    virtual void unhandled(Callback, bool, const kit::Value&, qint64) {}
};

template <class Derived>
class QVHttpClientDlegateOf : public QVHttpClientDlegate {
public:
    bool implements(Callback callback) const override
    {
        const int index = static_cast<int>(callback);
        return index >= 0 && index < kCallbackCount && overridden()[static_cast<size_t>(index)];
    }

private:
    static const std::array<bool, kCallbackCount>& overridden()
    {
        static const std::array<bool, kCallbackCount> table = [] {
            std::array<bool, kCallbackCount> t{};
#define QV_OVERRIDDEN(name)                                                                                            \
    t[static_cast<size_t>(Callback::name)] =                                                                           \
        !std::is_same_v<decltype(&Derived::name), decltype(&QVHttpClientDlegate::name)>;
#define QV_STATUS_RESULT(name) QV_OVERRIDDEN(name)
#define QV_RESULT_ONLY(name) QV_OVERRIDDEN(name)
#define QV_STATUS_RESULT_TYPE(name) QV_OVERRIDDEN(name)
#include "QVHttpClientDlegateTable.def"
#undef QV_STATUS_RESULT
#undef QV_RESULT_ONLY
#undef QV_STATUS_RESULT_TYPE
#undef QV_OVERRIDDEN
            return t;
        }();
        return table;
    }
};
