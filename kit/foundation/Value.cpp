/*
 * Holds a dynamically typed value in one variant and converts, prints, edits and compares it.
 * Arrays and dictionaries sit behind shared pointers, so a copied Value shares its container and
 * an edit through one shows in the other; copy() and mutableDeepCopy() make separate containers.
 * Conversions switch on type(), and text goes through the leading-number parsers at the top.
 * Reading as the wrong type gives zero, empty or nothing, and the editing methods leave the value
 * unchanged when the type or index does not fit.
 */
#include "Value.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace kit {

namespace {

// A static object, so that elements() can return a reference even for a value that is not an
// array.
const ValueArray& emptyArray()
{
    static const ValueArray empty;
    return empty;
}

const ValueDictionary& emptyDictionary()
{
    static const ValueDictionary empty;
    return empty;
}

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

// The leading integer of a text as NSString reads it: white space, an optional sign, digits;
// anything else ends the number; no digits give 0; overflow clamps.
qint64 leadingInteger(const QString& s, qint64 lo, qint64 hi)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && isSpace(s[i]))
        ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    bool clamped = false;
    for (; i < n && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        const int digit = s[i].unicode() - u'0';
        if (!clamped) {
            // Tests before multiplying, so value never overflows. At 922337203685477580 a next
            // digit 7 still fits and gives the qint64 maximum, while 8 makes the limit
            // 922337203685477579 and clamps. Further digits are then skipped.
            if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
                clamped = true;
            else
                value = value * 10 + digit;
        }
    }
    // The qint64 minimum also comes through here: its digits are one above the maximum, so it
    // clamps, and lo is the exact answer.
    if (clamped)
        return negative ? lo : hi;
    value = negative ? -value : value;
    // Matters for ranges narrower than qint64: "3000000000" read for an int becomes 2147483647.
    return std::clamp(value, lo, hi);
}

// The leading decimal number of a text: [ws][sign]digits[.digits][(e|E)[sign]digits].
double leadingDouble(const QString& s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && isSpace(s[i]))
        ++i;
    // A cleaned copy of the number for from_chars, which accepts a leading minus but no plus, so a
    // plus is dropped here.
    std::string ascii;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        if (s[i] == u'-')
            ascii.push_back('-');
        ++i;
    }
    auto digits = [&] {
        qsizetype count = 0;
        while (i < n && s[i] >= u'0' && s[i] <= u'9') {
            ascii.push_back(char(s[i].unicode()));
            ++i;
            ++count;
        }
        return count;
    };
    qsizetype mantissa = digits();
    if (i < n && s[i] == u'.') {
        ascii.push_back('.');
        ++i;
        mantissa += digits();
    }
    // Digits on either side of the point are enough: ".5" and "5." are numbers, while "." and "-"
    // give 0.
    if (mantissa == 0)
        return 0.0;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        const qsizetype save = i;
        const size_t saveLen = ascii.size();
        ascii.push_back('e');
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) {
            ascii.push_back(char(s[i].unicode()));
            ++i;
        }
        // An exponent mark without digits is not part of the number: for "12em" the copy grows to
        // "12e" and is cut back to "12".
        if (digits() == 0) {
            i = save;
            ascii.resize(saveLen);
        }
    }
    double out = 0.0;
    const auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), out);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on overflow; strtod semantics give +-HUGE_VAL or 0.
        const bool neg = !ascii.empty() && ascii[0] == '-';
        // The exponent's sign tells which way the number left the range: "1e-999" becomes 0 and
        // "-1e999" becomes -HUGE_VAL.
        const bool tiny = ascii.find("e-") != std::string::npos;
        return tiny ? (neg ? -0.0 : 0.0) : (neg ? -HUGE_VAL : HUGE_VAL);
    }
    return out;
}

// Converts with truncation toward zero, so -2.7 gives -2. NaN is handled first, because it fails
// both comparisons and would reach the cast, which is undefined for it.
qint64 clampDouble(double d, qint64 lo, qint64 hi)
{
    if (std::isnan(d))
        return 0;
    if (d <= static_cast<double>(lo))
        return lo;
    // The qint64 maximum has no exact double and rounds up to 2^63. Comparing with >= catches that
    // value, which the cast below could not represent.
    if (d >= static_cast<double>(hi))
        return hi;
    return static_cast<qint64>(d);
}

QString formatDouble(double d)
{
    if (std::isnan(d))
        return QStringLiteral("nan");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // The shortest text that reads back as the same number: 99.9 stays "99.9", where sixteen
    // fixed digits would show the binary fraction's tail ("99.90000000000001"). Written out in
    // full, as the platform does up to sixteen digits: 100000, never "1e+05".
    const double magnitude = std::fabs(d);
    // These bounds also keep the text short enough for the buffer: at most sixteen digits before
    // the point, or three zeros after it ahead of the significant ones. Outside them an exponent
    // appears, as in "1e+16" or "5e-05".
    if (magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e16)) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed);
        return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
    }
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

// Integers are held as qint64. A larger number is kept as a double, which preserves its size but
// not its last digits; a plain cast would turn it negative.
Value::Value(unsigned long i)
{
    if (i > static_cast<unsigned long>(std::numeric_limits<qint64>::max()))
        v_ = static_cast<double>(i);
    else
        v_ = static_cast<qint64>(i);
}

Value::Value(unsigned long long i)
{
    if (i > static_cast<unsigned long long>(std::numeric_limits<qint64>::max()))
        v_ = static_cast<double>(i);
    else
        v_ = static_cast<qint64>(i);
}

Value::Value(const char* utf8) : v_(QString::fromUtf8(utf8)) {}

// Null is a value that containers accept, unlike an absent Value, which set(), append(), insert()
// and replace() refuse.
Value Value::null()
{
    Value v;
    v.v_ = NullTag{};
    return v;
}

Value Value::array(std::initializer_list<Value> items)
{
    Value v;
    v.v_ = std::make_shared<ValueArray>(items);
    return v;
}

Value Value::array(ValueArray items)
{
    Value v;
    v.v_ = std::make_shared<ValueArray>(std::move(items));
    return v;
}

// Absent values are left out, so a caller can list optional entries without testing them first.
// When a key comes twice, the later present value wins.
Value Value::dictionary(std::initializer_list<std::pair<const QString, Value>> items)
{
    Value v;
    auto dict = std::make_shared<ValueDictionary>();
    for (const auto& [key, value] : items) {
        if (!value.isAbsent())
            (*dict)[key] = value;
    }
    v.v_ = std::move(dict);
    return v;
}

// Takes the map as it is, without the filtering of the list form above.
Value Value::dictionary(ValueDictionary items)
{
    Value v;
    v.v_ = std::make_shared<ValueDictionary>(std::move(items));
    return v;
}

// Out-of-range input depends on the type held: 3000000000 gives -1294967296 when stored as an
// integer, because the high bits are cut, but 2147483647 when stored as a double or text, because
// those clamp.
int Value::intValue() const
{
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer: {
        // NSNumber's intValue truncates to 32 bits.
        return static_cast<int>(static_cast<quint32>(static_cast<quint64>(std::get<qint64>(v_))));
    }
    case Type::Double: return static_cast<int>(clampDouble(std::get<double>(v_), INT_MIN, INT_MAX));
    case Type::String: return static_cast<int>(leadingInteger(std::get<QString>(v_), INT_MIN, INT_MAX));
    default: return 0;
    }
}

qint64 Value::integerValue() const
{
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer: return std::get<qint64>(v_);
    case Type::Double:
        return clampDouble(std::get<double>(v_), std::numeric_limits<qint64>::min(),
                           std::numeric_limits<qint64>::max());
    case Type::String:
        return leadingInteger(std::get<QString>(v_), std::numeric_limits<qint64>::min(),
                              std::numeric_limits<qint64>::max());
    default: return 0;
    }
}

double Value::doubleValue() const
{
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_) ? 1.0 : 0.0;
    // Beyond 2^53 a double cannot hold every integer: 9007199254740993 comes out as
    // 9007199254740992.
    case Type::Integer: return static_cast<double>(std::get<qint64>(v_));
    case Type::Double: return std::get<double>(v_);
    case Type::String: return leadingDouble(std::get<QString>(v_));
    default: return 0.0;
    }
}

float Value::floatValue() const
{
    const double d = doubleValue();
    // Casting a finite double beyond float's range is undefined, so 1e39 is turned into infinity
    // here. Infinities and NaN already in the double go straight to the cast.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

bool Value::boolValue() const
{
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_);
    case Type::Integer: return std::get<qint64>(v_) != 0;
    case Type::Double: return std::get<double>(v_) != 0.0;
    case Type::String: {
        // NSString: skip white space, a sign and leading zeros; then Y, y, T, t or 1-9 is true.
        const QString& s = std::get<QString>(v_);
        qsizetype i = 0;
        while (i < s.size() && isSpace(s[i]))
            ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        while (i < s.size() && s[i] == u'0')
            ++i;
        // Nothing is left of "", "000" or "-0", so they are false.
        if (i >= s.size())
            return false;
        // One character decides: "007" and "yes" are true, "on" and "0x1" are false.
        const QChar c = s[i];
        return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
    }
    default: return false;
    }
}

// Does not convert: a number gives a null string here, and description() is what turns it into
// text.
QString Value::toString() const
{
    if (const auto* s = std::get_if<QString>(&v_))
        return *s;
    return QString();
}

// Prints nested containers for description(), indented by four spaces a level. The caller has
// already written the indentation of a container's first line, so write() pads just the inner
// lines and the closing bracket.
class DescriptionWriter {
public:
    static QString quoteIfNeeded(const QString& s)
    {
        if (s.isEmpty())
            return QStringLiteral("\"\"");
        bool plain = true;
        for (QChar c : s) {
            // Letters, digits, these three signs and characters above 127 stay bare; anything else
            // puts the whole text in quotes. So 99.9 is printed as it is, while "a b" and "-1" get
            // quotes.
            if (!(c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'/' || c.unicode() > 127)) {
                plain = false;
                break;
            }
        }
        if (plain)
            return s;
        QString out = QStringLiteral("\"");
        for (QChar c : s) {
            if (c == u'"' || c == u'\\')
                out += u'\\';
            // A line break is written as two characters, which keeps a quoted text on one line of
            // the output.
            if (c == u'\n') {
                out += QStringLiteral("\\n");
                continue;
            }
            out += c;
        }
        out += u'"';
        return out;
    }

    static void write(const Value& v, int indent, QString& out, bool nested)
    {
        const QString pad(indent * 4, u' ');
        const QString inner((indent + 1) * 4, u' ');
        // Containers are shared, so one can be made to hold itself; the depth limit ends the
        // recursion that would follow.
        if (indent > 200) {
            out += QStringLiteral("...");
            return;
        }
        switch (v.type()) {
        case Value::Type::Array: {
            const auto& items = *std::get<Value::ArrayRef>(v.v_);
            if (items.empty()) {
                out += QStringLiteral("(\n") + pad + u')';
                return;
            }
            out += QStringLiteral("(\n");
            for (size_t i = 0; i < items.size(); ++i) {
                out += inner;
                write(items[i], indent + 1, out, true);
                // Commas go between array items, not after the last, whereas a dictionary ends
                // each entry with a semicolon.
                if (i + 1 < items.size())
                    out += u',';
                out += u'\n';
            }
            out += pad + u')';
            return;
        }
        case Value::Type::Dictionary: {
            const auto& items = *std::get<Value::DictRef>(v.v_);
            out += QStringLiteral("{\n");
            for (const auto& [key, value] : items) {
                out += inner + quoteIfNeeded(key) + QStringLiteral(" = ");
                write(value, indent + 1, out, true);
                out += QStringLiteral(";\n");
            }
            out += pad + u'}';
            return;
        }
        case Value::Type::String: out += nested ? quoteIfNeeded(v.toString()) : v.toString(); return;
        // Goes back to description(), which handles these types itself and calls write() for
        // containers alone, so the two do not loop.
        default: out += v.description(); return;
        }
    }
};

QString Value::description() const
{
    switch (type()) {
    case Type::Absent: return QStringLiteral("(null)");
    case Type::Null: return QStringLiteral("<null>");
    case Type::Bool: return std::get<bool>(v_) ? QStringLiteral("1") : QStringLiteral("0");
    case Type::Integer: return QString::number(std::get<qint64>(v_));
    case Type::Double: return formatDouble(std::get<double>(v_));
    case Type::String: return std::get<QString>(v_);
    case Type::Array:
    case Type::Dictionary: {
        QString out;
        DescriptionWriter::write(*this, 0, out, false);
        return out;
    }
    }
    return QString();
}

// The number of items in a container; a text gives 0, not its length.
qsizetype Value::count() const
{
    if (const auto* a = std::get_if<ArrayRef>(&v_))
        return static_cast<qsizetype>((*a)->size());
    if (const auto* d = std::get_if<DictRef>(&v_))
        return static_cast<qsizetype>((*d)->size());
    return 0;
}

// A missing key and a value that is not a dictionary both give nothing; contains() tells whether
// the key is there. A container found this way is still the stored one, so editing the result
// edits the dictionary's content.
Value Value::operator[](const QString& key) const
{
    if (const auto* d = std::get_if<DictRef>(&v_)) {
        const auto it = (*d)->find(key);
        if (it != (*d)->end())
            return it->second;
    }
    return Value();
}

bool Value::contains(const QString& key) const
{
    if (const auto* d = std::get_if<DictRef>(&v_))
        return (*d)->count(key) > 0;
    return false;
}

// An index outside the array, negative ones included, gives nothing.
Value Value::at(qsizetype index) const
{
    if (const auto* a = std::get_if<ArrayRef>(&v_)) {
        if (index >= 0 && static_cast<size_t>(index) < (*a)->size())
            return (**a)[static_cast<size_t>(index)];
    }
    return Value();
}

QStringList Value::keys() const
{
    QStringList out;
    if (const auto* d = std::get_if<DictRef>(&v_)) {
        out.reserve(static_cast<qsizetype>((*d)->size()));
        for (const auto& entry : **d)
            out.append(entry.first);
    }
    return out;
}

// The reference points into the shared container and must not outlive it.
const ValueArray& Value::elements() const&
{
    if (const auto* a = std::get_if<ArrayRef>(&v_))
        return **a;
    return emptyArray();
}

const ValueDictionary& Value::entries() const&
{
    if (const auto* d = std::get_if<DictRef>(&v_))
        return **d;
    return emptyDictionary();
}

// Adds the key or overwrites it. An absent value is refused and leaves an existing entry in place;
// remove() is the way to delete one.
bool Value::set(const QString& key, const Value& value)
{
    auto* d = std::get_if<DictRef>(&v_);
    if (!d || value.isAbsent())
        return false;
    (**d)[key] = value;
    return true;
}

// Gives access to the stored value itself, so that a scalar can be changed in place too. The
// pointer is dead once the key is removed or the dictionary cleared; null means there is no such
// entry.
Value* Value::slot(const QString& key)
{
    auto* d = std::get_if<DictRef>(&v_);
    if (!d)
        return nullptr;
    const auto it = (*d)->find(key);
    return it == (*d)->end() ? nullptr : &it->second;
}

void Value::remove(const QString& key)
{
    if (auto* d = std::get_if<DictRef>(&v_))
        (*d)->erase(key);
}

bool Value::append(const Value& value)
{
    auto* a = std::get_if<ArrayRef>(&v_);
    if (!a || value.isAbsent())
        return false;
    (*a)->push_back(value);
    return true;
}

bool Value::insert(qsizetype index, const Value& value)
{
    auto* a = std::get_if<ArrayRef>(&v_);
    // An index equal to the size is allowed and appends: an array of three accepts 0 to 3 here,
    // but 0 to 2 in replace().
    if (!a || value.isAbsent() || index < 0 || static_cast<size_t>(index) > (*a)->size())
        return false;
    (*a)->insert((*a)->begin() + index, value);
    return true;
}

void Value::removeAt(qsizetype index)
{
    auto* a = std::get_if<ArrayRef>(&v_);
    // An index out of range is ignored, since erasing past the end would be undefined.
    if (a && index >= 0 && static_cast<size_t>(index) < (*a)->size())
        (*a)->erase((*a)->begin() + index);
}

bool Value::replace(qsizetype index, const Value& value)
{
    auto* a = std::get_if<ArrayRef>(&v_);
    if (!a || value.isAbsent() || index < 0 || static_cast<size_t>(index) >= (*a)->size())
        return false;
    (**a)[static_cast<size_t>(index)] = value;
    return true;
}

// Empties the shared container itself, so other Values that share it become empty as well. The
// type stays: an array remains an array.
void Value::clear()
{
    if (auto* a = std::get_if<ArrayRef>(&v_))
        (*a)->clear();
    else if (auto* d = std::get_if<DictRef>(&v_))
        (*d)->clear();
}

// Copies one level: the new container can gain and lose items independently, but containers nested
// in it are still shared with the original.
Value Value::copy() const
{
    if (const auto* a = std::get_if<ArrayRef>(&v_))
        return Value::array(**a);
    if (const auto* d = std::get_if<DictRef>(&v_))
        return Value::dictionary(**d);
    return *this;
}

// Rebuilds containers at each depth, so the result shares none with the original. The recursion
// follows the nesting to its end, so a container must not hold itself.
Value Value::mutableDeepCopy() const
{
    if (const auto* a = std::get_if<ArrayRef>(&v_)) {
        ValueArray items;
        items.reserve((*a)->size());
        for (const Value& item : **a)
            items.push_back(item.mutableDeepCopy());
        return Value::array(std::move(items));
    }
    if (const auto* d = std::get_if<DictRef>(&v_)) {
        ValueDictionary items;
        for (const auto& [key, value] : **d)
            items.emplace(key, value.mutableDeepCopy());
        return Value::dictionary(std::move(items));
    }
    return *this;
}

// Compares identity, not content: two arrays built separately with equal items give false, and so
// do two scalars.
bool Value::sameContainer(const Value& other) const
{
    if (const auto* a = std::get_if<ArrayRef>(&v_)) {
        const auto* b = std::get_if<ArrayRef>(&other.v_);
        return b && *a == *b;
    }
    if (const auto* d = std::get_if<DictRef>(&v_)) {
        const auto* e = std::get_if<DictRef>(&other.v_);
        return e && *d == *e;
    }
    return false;
}

bool Value::operator==(const Value& other) const
{
    if (isNumber() && other.isNumber()) {
        // Two integers are compared as integers, because as doubles 9007199254740993 and
        // 9007199254740992 would be equal. With a double on either side both become doubles, so 1
        // equals 1.0.
        if ((isDouble() || other.isDouble()))
            return doubleValue() == other.doubleValue();
        return integerValue() == other.integerValue();
    }
    // No conversion happens between other types: the text "1" does not equal the number 1.
    if (type() != other.type())
        return false;
    switch (type()) {
    case Type::Absent:
    case Type::Null: return true;
    case Type::String: return std::get<QString>(v_) == std::get<QString>(other.v_);
    case Type::Array: {
        // Saves walking a shared container. It also decides for NaN, which is unequal to itself:
        // an array holding one equals another Value sharing it, but not its own deep copy.
        if (sameContainer(other))
            return true;
        return elements() == other.elements();
    }
    case Type::Dictionary: {
        if (sameContainer(other))
            return true;
        return entries() == other.entries();
    }
    default: return false;
    }
}

}  // namespace kit
