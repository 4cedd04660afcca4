#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace kit {

class Value;

// Orders keys as QString's operator< does (by UTF-16 code units), compared in place: a lookup
// compares a handful of keys, most of which differ in their first units, and rows are read key by
// key at every fill of a list.
struct ValueKeyOrder {
    bool operator()(const QString& a, const QString& b) const noexcept
    {
        const qsizetype n = a.size() < b.size() ? a.size() : b.size();
        const QChar* x = a.constData();
        const QChar* y = b.constData();
        for (qsizetype i = 0; i < n; ++i) {
            if (x[i] != y[i])
                return x[i] < y[i];
        }
        return a.size() < b.size();
    }
};

using ValueArray = std::vector<Value>;
using ValueDictionary = std::map<QString, Value, ValueKeyOrder>;

// The one dynamic value of the system: what a JSON reply, a parameter dictionary or a stored
// setting holds. It keeps apart what the app relies on telling apart: a value that is not
// there (absent), JSON null, booleans, integers, doubles and texts. Arrays and dictionaries
// are shared by reference: copying a Value copies the handle, not the container, so a change
// made through one copy is seen through every other, as with object pointers. copy() makes a
// new top-level container, mutableDeepCopy() new containers all the way down.
class Value {
public:
    enum class Type : std::uint8_t { Absent, Null, Bool, Integer, Double, String, Array, Dictionary };

    Value() = default;  // absent
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<qint64>(i)) {}
    Value(long i) : v_(static_cast<qint64>(i)) {}
    Value(long long i) : v_(static_cast<qint64>(i)) {}
    Value(unsigned i) : v_(static_cast<qint64>(i)) {}
    Value(unsigned long i);
    Value(unsigned long long i);
    Value(double d) : v_(d) {}
    Value(float f) : v_(static_cast<double>(f)) {}
    Value(const QString& s) : v_(s) {}
    Value(QString&& s) : v_(std::move(s)) {}
    Value(const char* utf8);
    Value(const char16_t* s) : v_(QString::fromUtf16(s)) {}
    Value(std::nullptr_t) = delete;  // say Value::null() or Value() instead

    static Value null();
    static Value array(std::initializer_list<Value> items = {});
    static Value array(ValueArray items);
    static Value dictionary(std::initializer_list<std::pair<const QString, Value>> items = {});
    static Value dictionary(ValueDictionary items);

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isAbsent() const { return type() == Type::Absent; }
    bool isNull() const { return type() == Type::Null; }
    // Absent, JSON null: what the null-safe helpers treat as "nothing".
    bool isNothing() const { return isAbsent() || isNull(); }
    bool isBool() const { return type() == Type::Bool; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isDouble() const { return type() == Type::Double; }
    bool isNumber() const { return isBool() || isInteger() || isDouble(); }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    bool isContainer() const { return isArray() || isDictionary(); }

    // Cocoa conversions. Texts read their leading number ("  42abc" is 42, "abc" 0); numbers
    // convert; everything else reads 0 / false.
    int intValue() const;
    qint64 integerValue() const;
    qint64 longLongValue() const { return integerValue(); }
    float floatValue() const;
    double doubleValue() const;
    bool boolValue() const;
    // "(null)" for absent, "<null>" for JSON null, numbers without a trailing ".0", texts as
    // they are, containers in the property-list style.
    QString description() const;
    // The text itself for a text, the empty text for anything else.
    QString toString() const;

    // Containers. Reading from a value that is not the right container gives absent / 0.
    qsizetype count() const;
    bool isEmpty() const { return count() == 0; }
    Value operator[](const QString& key) const;
    Value operator[](const char* key) const { return (*this)[QString::fromUtf8(key)]; }
    Value operator[](int) const = delete;  // arrays: use at()
    bool contains(const QString& key) const;
    Value at(qsizetype index) const;
    QStringList keys() const;
    // On a temporary Value these hand out a copy of the handles, so that
    // `for (auto& v : reply()["list"].elements())` does not outlive its container.
    const ValueArray& elements() const&;
    ValueArray elements() const&& { return elements(); }
    const ValueDictionary& entries() const&;
    ValueDictionary entries() const&& { return entries(); }

    // Mutation of the shared container. set() with an absent value does nothing and answers
    // false, as a dictionary refuses nil.
    bool set(const QString& key, const Value& value);
    // The value stored under the key, to read and change in place (the container is shared, as
    // with set()); null when this is no dictionary or has no such key. For a loop that changes one
    // field of many dictionaries: one lookup instead of a read and a set.
    Value* slot(const QString& key);
    void remove(const QString& key);
    bool append(const Value& value);
    bool insert(qsizetype index, const Value& value);
    void removeAt(qsizetype index);
    bool replace(qsizetype index, const Value& value);
    void clear();

    Value copy() const;
    Value mutableDeepCopy() const;
    // True when both values hold the very same container (pointer identity).
    bool sameContainer(const Value& other) const;

    // isEqual: semantics: numbers compare by value (true == 1), containers deeply.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    enum class JsonFragments { Refuse, Allow };
    // Parses UTF-8 JSON. Absent when the bytes are not UTF-8, not JSON, nested too deeply, or
    // (without fragments) not an object or array at the top.
    static Value fromJson(QByteArrayView utf8, JsonFragments fragments = JsonFragments::Refuse,
                          QString* error = nullptr);
    // Compact JSON. Doubles keep a fraction ("1.0") so the text reads back as the same type.
    QByteArray toJson() const;

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    using ArrayRef = std::shared_ptr<ValueArray>;
    using DictRef = std::shared_ptr<ValueDictionary>;
    std::variant<std::monostate, NullTag, bool, qint64, double, QString, ArrayRef, DictRef> v_;

    friend class JsonWriter;
    friend class DescriptionWriter;
};

}  // namespace kit
