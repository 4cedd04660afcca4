/*
 * Expands a printf-style format, with "%@" and positions such as "%2$@" added, into a string.
 * stringWithFormat() walks the format once; at a "%" that starts a conversion a SpecReader reads
 * up to the conversion character, then convert() turns one argument into text. Numbers go through
 * snprintf with a rebuilt format, while text is padded here. The argument counter and the index
 * into the format are shared with the reader, so a "*" takes its argument before the value does.
 */
#include "Format.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kit {

namespace {

// -1 for width or precision means none was given; cFormat() leaves out a negative one and pad()
// adds nothing for it.
struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    std::string length;
    char conversion = 0;
};

Value argValue(const FormatArg& arg)
{
    if (const Value* v = arg.value())
        return *v;
    if (const char* s = arg.cString())
        return Value(QString::fromUtf8(s));
    return Value(static_cast<unsigned long long>(reinterpret_cast<quintptr>(arg.pointer())));
}

// Rebuilds the conversion for snprintf. The length comes from the caller, not from spec, because
// it has to match the type convert() casts to: "%-8ld" becomes "%-8lld" with a long long.
std::string cFormat(const Spec& spec, const char* lengthOverride, char conversion)
{
    std::string f = "%" + spec.flags;
    if (spec.width >= 0)
        f += std::to_string(spec.width);
    if (spec.precision >= 0)
        f += "." + std::to_string(spec.precision);
    f += lengthOverride;
    f += conversion;
    return f;
}

template <typename T>
QString printOne(const std::string& format, T value)
{
    // snprintf returns the length it needs without the closing zero. Up to 127 bytes fit here; 128
    // or more are printed again into a buffer of that size plus one.
    char small[128];
    const int n = std::snprintf(small, sizeof small, format.c_str(), value);
    if (n < 0)
        return QString();
    if (static_cast<size_t>(n) < sizeof small)
        return QString::fromUtf8(small, n);
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::snprintf(big.data(), big.size(), format.c_str(), value);
    return QString::fromUtf8(big.data(), n);
}

// Pads with spaces, for conversions that do not go through snprintf; the width counts UTF-16
// units. "%-5@" with "ab" gives "ab" and three spaces.
QString pad(const QString& text, const Spec& spec)
{
    if (spec.width < 0 || text.size() >= spec.width)
        return text;
    const QString fill(spec.width - text.size(), u' ');
    return spec.flags.find('-') != std::string::npos ? text + fill : fill + text;
}

QString convert(const Spec& spec, const FormatArg* arg)
{
    const Value v = arg ? argValue(*arg) : Value();
    const bool longLong = spec.length == "ll" || spec.length == "l" || spec.length == "q" || spec.length == "j" ||
        spec.length == "z" || spec.length == "t";
    switch (spec.conversion) {
    case '@': return pad(v.description(), spec);
    case 'd':
    case 'i':
        if (longLong)
            return printOne(cFormat(spec, "ll", 'd'), static_cast<long long>(v.integerValue()));
        if (spec.length == "h")
            return printOne(cFormat(spec, "", 'd'), static_cast<int>(static_cast<short>(v.integerValue())));
        if (spec.length == "hh")
            return printOne(cFormat(spec, "", 'd'), static_cast<int>(static_cast<signed char>(v.integerValue())));
        // Without a length only the low 32 bits count, as for an int: 4294967297 prints 1.
        return printOne(cFormat(spec, "", 'd'), static_cast<int>(static_cast<quint32>(v.integerValue())));
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        if (longLong)
            return printOne(cFormat(spec, "ll", spec.conversion), static_cast<unsigned long long>(v.integerValue()));
        return printOne(cFormat(spec, "", spec.conversion), static_cast<unsigned>(v.integerValue()));
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A': return printOne(cFormat(spec, "", spec.conversion), v.doubleValue());
    case 'c': {
        const qint64 code = v.isString() ? (v.toString().isEmpty() ? 0 : v.toString()[0].unicode()) : v.integerValue();
        return pad(code > 0 && code <= 0x10FFFF ? QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1)
                                                : QString(),
                   spec);
    }
    case 'C': return pad(QString(QChar(char16_t(v.integerValue()))), spec);
    case 's':
    case 'S': {
        // Checked first because argValue() turns such an argument into its pointer as a number,
        // which would be printed instead.
        if (arg && arg->cString() == nullptr && arg->value() == nullptr)
            return pad(QStringLiteral("(null)"), spec);
        QString text = v.isAbsent() ? QStringLiteral("(null)") : v.description();
        // Cuts before padding, so "%5.3s" with "abcdef" gives two spaces and "abc".
        if (spec.precision >= 0)
            text.truncate(spec.precision);
        return pad(text, spec);
    }
    case 'p':
        // %p prints an integer argument as the address it names.
        return printOne(cFormat(spec, "", 'p'),
                        arg && arg->pointer() ? arg->pointer()
                                              // NOLINTNEXTLINE(performance-no-int-to-ptr)
                                              : reinterpret_cast<const void*>(static_cast<quintptr>(v.integerValue())));
    default: return QString();
    }
}

// Reads what stands between a "%" and its conversion character, from `j` on; leaves `j` at the
// conversion character (or the end). `fromArgument` answers a "*" width or precision.
class SpecReader {
public:
    SpecReader(const QString& format, qsizetype& j, std::function<int()> fromArgument)
        : format_(format), j_(j), fromArgument_(std::move(fromArgument))
    {
    }

    // The conversion (flags, width, precision, kind), and the argument it names by position ("%2$@"; 0 for the next
    // one).
    Spec read(size_t& position)
    {
        Spec spec;
        position = readPosition();
        while (at(u"-+ 0#'")) {
            if (format_[j_] != u'\'')
                spec.flags += char(format_[j_].unicode());
            ++j_;
        }
        spec.width = readCount(-1);
        if (j_ < format_.size() && format_[j_] == u'.') {
            ++j_;
            spec.precision = readCount(0);
        }
        while (at(u"hlqLjzt")) {
            spec.length += char(format_[j_].unicode());
            ++j_;
        }
        return spec;
    }

private:
    bool at(QStringView oneOf) const { return j_ < format_.size() && oneOf.contains(format_[j_]); }

    // Digits count as a position only when "$" follows; otherwise j_ stays put and read() takes
    // them again as flags and width. "%2$@" gives 2, while "%05d" gives 0 here, then the flag 0
    // and width 5.
    size_t readPosition()
    {
        qsizetype k = j_;
        size_t number = 0;
        while (k < format_.size() && format_[k].isDigit()) {
            number = number * 10 + size_t(format_[k].unicode() - u'0');
            ++k;
        }
        if (k > j_ && k < format_.size() && format_[k] == u'$') {
            j_ = k + 1;
            return number;
        }
        return 0;
    }

    // A width or a precision: "*" takes it from the arguments; digits give it (at most 4096);
    // `none` without either.
    int readCount(int none)
    {
        if (j_ < format_.size() && format_[j_] == u'*') {
            ++j_;
            return fromArgument_();
        }
        int count = none;
        while (j_ < format_.size() && format_[j_].isDigit()) {
            // Capping at each digit keeps a long run of digits from overflowing the int.
            count = std::min((count < 0 ? 0 : count) * 10 + (format_[j_].unicode() - u'0'), 4096);
            ++j_;
        }
        return count;
    }

    const QString& format_;
    qsizetype& j_;
    std::function<int()> fromArgument_;
};

}  // namespace

QString stringWithFormat(const QString& format, std::initializer_list<FormatArg> args)
{
    const std::vector<FormatArg> list(args);
    QString out;
    out.reserve(format.size() + 16);
    size_t nextArg = 0;
    // A "*" beyond the last argument counts as 0. "%*d" with 6 and 42 takes 6 as the width here,
    // then 42 as the value.
    auto countFromArgument = [&list, &nextArg] {
        const size_t index = nextArg++;
        return index < list.size() ? static_cast<int>(argValue(list[index]).integerValue()) : 0;
    };
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = format[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        if (i + 1 < n && format[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        size_t position = 0;
        Spec spec = SpecReader(format, j, countFromArgument).read(position);
        if (j >= n) {
            // A lone "%" at the end is dropped, as the platform does.
            break;
        }
        spec.conversion = char(format[j].unicode());
        // Tests the whole QChar, since char() keeps only the low byte and U+0164 would pass for
        // "d".
        if (!QStringView(u"@diuxXofFeEgGaAcCsSp").contains(format[j])) {
            // Unknown conversion: print it as it stands.
            out += format.mid(i, j - i + 1);
            // j stands on the conversion character, and the loop's ++i steps past it.
            i = j;
            continue;
        }
        // A position does not move nextArg, so in "%2$@ %@" the second conversion takes the first
        // argument. Past the end of the list, convert() gets a null pointer.
        const size_t index = position > 0 ? position - 1 : nextArg++;
        out += convert(spec, index < list.size() ? &list[index] : nullptr);
        i = j;
    }
    return out;
}

}  // namespace kit
