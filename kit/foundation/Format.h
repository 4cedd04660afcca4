#pragma once

#include "Value.h"

#include <QString>

#include <initializer_list>
#include <variant>

namespace kit {

// One argument of stringWithFormat: whatever a call site passes is captured as a Value, a
// C string or a pointer, and converted as the conversion in the format asks.
class FormatArg {
public:
    FormatArg(const Value& v) : v_(v) {}
    FormatArg(const QString& s) : v_(Value(s)) {}
    FormatArg(const char* cString) : v_(std::in_place_type<const char*>, cString) {}
    FormatArg(bool b) : v_(Value(b)) {}
    FormatArg(int i) : v_(Value(i)) {}
    FormatArg(long i) : v_(Value(i)) {}
    FormatArg(long long i) : v_(Value(i)) {}
    FormatArg(unsigned i) : v_(Value(i)) {}
    FormatArg(unsigned long i) : v_(Value(i)) {}
    FormatArg(unsigned long long i) : v_(Value(i)) {}
    FormatArg(double d) : v_(Value(d)) {}
    FormatArg(const void* p) : v_(std::in_place_type<const void*>, p) {}

    const Value* value() const { return std::get_if<Value>(&v_); }
    const char* cString() const
    {
        const auto* p = std::get_if<const char*>(&v_);
        return p ? *p : nullptr;
    }
    const void* pointer() const
    {
        const auto* p = std::get_if<const void*>(&v_);
        return p ? *p : nullptr;
    }

private:
    std::variant<Value, const char*, const void*> v_;
};

// Formats like the platform's string formatting: "%@" takes any value's description, the C
// conversions (%d %i %u %x %X %o %ld %lld %f %e %g %s %c %p %%) with flags, width and
// precision, and positional arguments ("%2$@"). %d and %i without a length read 32 bits.
QString stringWithFormat(const QString& format, std::initializer_list<FormatArg> args = {});

}  // namespace kit
