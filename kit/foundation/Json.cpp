// JSON reading and writing for kit::Value. Our own parser, so that null stays apart from absent,
// integers from doubles and booleans from numbers, and so that hostile input (deep nesting,
// broken UTF-8, huge numbers) is refused instead of crashing.
#include "Value.h"

#include <QSet>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace kit {

namespace {

// Bounds the recursion, and so the stack, of both parser and writer. The outermost value has depth
// 0, so 257 nested empty arrays are read and a 258th is refused.
constexpr int kMaxDepth = 256;

// Recursive descent over the bytes from p_ to end_, which the parser does not own. Each parse
// function leaves p_ just past what it read. The first failure sets failed_, and the callers then
// unwind without reading on.
class JsonParser {
public:
    JsonParser(const char* data, qsizetype size) : p_(data), end_(data + size) {}

    Value parse(bool allowFragments, QString* error)
    {
        // A UTF-8 byte order mark is skipped; it is not JSON white space, so the value would
        // otherwise fail to start.
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0)
            p_ += 3;
        skipSpace();
        // Empty input ends here too when fragments are not allowed; when they are, parseValue
        // reports "unexpected end".
        if (!allowFragments && (p_ >= end_ || (*p_ != '{' && *p_ != '[')))
            return fail(error, "top level is not an object or array");
        Value v = parseValue(0);
        // failed_ decides, not the value returned, since a failing function hands back a plain
        // Value().
        if (failed_)
            return fail(error, reason_);
        skipSpace();
        // One value must fill the whole input: "{} {}" is refused although its first object is
        // well formed.
        if (p_ != end_)
            return fail(error, "garbage after the value");
        return v;
    }

private:
    // A reply repeats the same few keys on every row: each is kept once and shared (QString is
    // shared on copy), so a list's memory follows its values, not its keys. Bounded, so that a
    // body of distinct keys costs no more than without it.
    static constexpr qsizetype kMaxSharedKeys = 1024;

    const char* p_;
    const char* end_;
    bool failed_ = false;
    const char* reason_ = "";
    QSet<QString> keys_;

    // Replaces a key just parsed with the equal one already kept, so its own buffer can go. Once
    // the set is full, new keys pass through unshared, while the known ones are still found.
    void share(QString& key)
    {
        const auto known = keys_.constFind(key);
        if (known != keys_.constEnd())
            key = *known;
        else if (keys_.size() < kMaxSharedKeys)
            keys_.insert(key);
    }

    // Ends the whole parse: it writes the reason for the caller, if one is wanted, and drops
    // whatever was built so far. Inside the descent setFailed is used instead, which only records.
    Value fail(QString* error, const char* why)
    {
        if (error)
            *error = QString::fromLatin1(why);
        return Value();
    }

    Value setFailed(const char* why)
    {
        // The first reason is the one nearest the fault; later calls must not overwrite it.
        if (!failed_) {
            failed_ = true;
            reason_ = why;
        }
        return Value();
    }

    void skipSpace()
    {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
            ++p_;
    }

    // Matches the bytes of `word` only and does not look at what follows: in "truex" it takes
    // "true", and the caller then trips over the "x".
    bool literal(const char* word)
    {
        const size_t n = std::strlen(word);
        // The length is compared first, so memcmp never reads past end_.
        if (static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0)
            return false;
        p_ += n;
        return true;
    }

    // The first character settles the kind of value. `depth` grows by one for each object or array
    // around the value, and is checked before anything is read.
    Value parseValue(int depth)
    {
        if (depth > kMaxDepth)
            return setFailed("nested too deeply");
        skipSpace();
        if (p_ >= end_)
            return setFailed("unexpected end");
        switch (*p_) {
        case '{': return parseObject(depth);
        case '[': return parseArray(depth);
        case '"': {
            QString s;
            // parseString has already recorded the reason, so an empty Value is enough here.
            if (!parseString(s))
                return Value();
            return Value(std::move(s));
        }
        case 't':
            if (literal("true"))
                return Value(true);
            return setFailed("bad literal");
        case 'f':
            if (literal("false"))
                return Value(false);
            return setFailed("bad literal");
        case 'n':
            if (literal("null"))
                return Value::null();
            return setFailed("bad literal");
        // Anything not recognised above lands here as well, so a stray "]" or letter is reported
        // as "bad number".
        default: return parseNumber();
        }
    }

    // Called with p_ on the opening brace. The empty object is handled before the loop, because
    // inside it a key is required: after the comma in {"a":1,} the brace is refused with "expected
    // a key".
    Value parseObject(int depth)
    {
        ++p_;  // {
        Value dict = Value::dictionary();
        skipSpace();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            return dict;
        }
        for (;;) {
            skipSpace();
            if (p_ >= end_ || *p_ != '"')
                return setFailed("expected a key");
            QString key;
            if (!parseString(key))
                return Value();
            share(key);
            skipSpace();
            if (p_ >= end_ || *p_ != ':')
                return setFailed("expected ':'");
            ++p_;
            Value item = parseValue(depth + 1);
            // Must come before set(), or the placeholder of a failed parse would be stored as the
            // item.
            if (failed_)
                return Value();
            dict.set(key, item);
            skipSpace();
            if (p_ < end_ && *p_ == ',') {
                ++p_;
                continue;
            }
            if (p_ < end_ && *p_ == '}') {
                ++p_;
                return dict;
            }
            return setFailed("expected ',' or '}'");
        }
    }

    // Built like parseObject. "[]" is taken before the loop; in "[1,]" the comma leads back to
    // parseValue, which finds "]" where a value should start and fails.
    Value parseArray(int depth)
    {
        ++p_;  // [
        Value array = Value::array();
        skipSpace();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            return array;
        }
        for (;;) {
            Value item = parseValue(depth + 1);
            if (failed_)
                return Value();
            array.append(item);
            skipSpace();
            if (p_ < end_ && *p_ == ',') {
                ++p_;
                continue;
            }
            if (p_ < end_ && *p_ == ']') {
                ++p_;
                return array;
            }
            return setFailed("expected ',' or ']'");
        }
    }

    // The value of a hex digit in either case, or -1 for any other character, which parseHex4
    // takes as a bad escape.
    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    bool parseHex4(char16_t& out)
    {
        if (end_ - p_ < 4) {
            setFailed("short \\u escape");
            return false;
        }
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const int d = hexDigit(p_[i]);
            if (d < 0) {
                setFailed("bad \\u escape");
                return false;
            }
            v = v * 16 + unsigned(d);
        }
        p_ += 4;
        out = char16_t(v);
        return true;
    }

    // Decodes one UTF-8 sequence starting at p_ into UTF-16; refuses overlong forms, surrogates
    // and code points past U+10FFFF.
    bool decodeUtf8(QString& out)
    {
        const auto b0 = static_cast<unsigned char>(*p_);
        int len = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            out += QChar(char16_t(b0));
            ++p_;
            return true;
        }
        // The high bits of the first byte give the length, and its low bits start the code point.
        // A continuation byte (0x80 to 0xBF) or 0xF8 and above cannot start a sequence.
        if ((b0 & 0xE0) == 0xC0) {
            len = 2;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4;
            cp = b0 & 0x07;
        } else {
            setFailed("invalid UTF-8");
            return false;
        }
        // Checked before the loop, which reads up to p_[len - 1].
        if (end_ - p_ < len) {
            setFailed("truncated UTF-8");
            return false;
        }
        // Each continuation byte adds six bits: E2 82 AC starts with 2, then gives 130, then 8364,
        // which is U+20AC.
        for (int i = 1; i < len; ++i) {
            const auto b = static_cast<unsigned char>(p_[i]);
            if ((b & 0xC0) != 0x80) {
                setFailed("invalid UTF-8");
                return false;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        // The smallest code point that needs each length, indexed by the length itself; entries 0
        // and 1 are never used. C0 80 decodes to 0, below the 0x80 that two bytes require, so it
        // is refused as overlong.
        static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            setFailed("invalid UTF-8");
            return false;
        }
        p_ += len;
        // Above U+FFFF UTF-16 needs a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
        // ten bits give D83D and lower ten DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += QChar(char16_t(0xD800 + (cp >> 10)));
            out += QChar(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out += QChar(char16_t(cp));
        }
        return true;
    }

    // Appends the decoded text to `out` and leaves p_ past the closing quote. Each turn of the
    // loop takes an escape, a run of ASCII or one multi-byte sequence. On false the reason is
    // already recorded, and `out` may hold part of the text.
    bool parseString(QString& out)
    {
        ++p_;  // opening quote
        for (;;) {
            if (p_ >= end_) {
                setFailed("unterminated string");
                return false;
            }
            const char c = *p_;
            if (c == '"') {
                ++p_;
                return true;
            }
            // JSON allows control characters only as escapes, so a raw line break inside a string
            // is refused.
            if (static_cast<unsigned char>(c) < 0x20) {
                setFailed("control character in string");
                return false;
            }
            if (c == '\\') {
                ++p_;
                if (p_ >= end_) {
                    setFailed("unterminated escape");
                    return false;
                }
                // p_ is now past the escape letter, which is where parseHex4 expects it.
                const char e = *p_++;
                switch (e) {
                case '"': out += u'"'; break;
                case '\\': out += u'\\'; break;
                case '/': out += u'/'; break;
                case 'b': out += u'\b'; break;
                case 'f': out += u'\f'; break;
                case 'n': out += u'\n'; break;
                case 'r': out += u'\r'; break;
                case 't': out += u'\t'; break;
                case 'u': {
                    char16_t unit = 0;
                    if (!parseHex4(unit))
                        return false;
                    // Units are appended one by one, so the two escapes of a surrogate pair join
                    // simply by standing next to each other. A lone surrogate is kept as it is,
                    // and writeString escapes it again.
                    out += QChar(unit);
                    break;
                }
                default: setFailed("bad escape"); return false;
                }
                continue;
            }
            // Fast path for runs of plain ASCII.
            const char* run = p_;
            // Stops at whatever needs a closer look: a quote, a backslash, a control character or
            // a byte of 0x80 and above. The run is then appended in one go.
            while (p_ < end_ && static_cast<unsigned char>(*p_) >= 0x20 && static_cast<unsigned char>(*p_) < 0x80 &&
                   *p_ != '"' && *p_ != '\\')
                ++p_;
            if (p_ != run) {
                out += QLatin1StringView(run, p_ - run);
                continue;
            }
            if (!decodeUtf8(out))
                return false;
        }
    }

    // Walks the JSON grammar first and converts afterwards, because from_chars alone would accept
    // forms that JSON forbids, such as "1." or "inf". The span from `start` to p_ is what gets
    // converted.
    Value parseNumber()
    {
        const char* start = p_;
        if (p_ < end_ && *p_ == '-')
            ++p_;
        if (p_ >= end_ || !(*p_ >= '0' && *p_ <= '9'))
            return setFailed("bad number");
        // A leading zero stands alone. In "012" the number ends after the 0, and the caller then
        // refuses the "1".
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9')
                ++p_;
        }
        // The spelling decides the type, not the value: "1" becomes an integer, while "1.0" and
        // "1e0" become doubles.
        bool isDouble = false;
        if (p_ < end_ && *p_ == '.') {
            isDouble = true;
            ++p_;
            if (p_ >= end_ || !(*p_ >= '0' && *p_ <= '9'))
                return setFailed("bad fraction");
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9')
                ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            isDouble = true;
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-'))
                ++p_;
            if (p_ >= end_ || !(*p_ >= '0' && *p_ <= '9'))
                return setFailed("bad exponent");
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9')
                ++p_;
        }
        if (!isDouble) {
            qint64 i = 0;
            // 9223372036854775807 still fits; one more is out of range here and goes on to the
            // double below, losing precision rather than failing.
            const auto res = std::from_chars(start, p_, i);
            if (res.ec == std::errc() && res.ptr == p_)
                return Value(static_cast<long long>(i));
            // Too large for 64 bits: keep it as a double, as a JSON reader of the platform does.
        }
        double d = 0;
        const auto res = std::from_chars(start, p_, d);
        // Refuses a number such as 1e400 instead of turning it into infinity, which could not be
        // written back as JSON.
        if (res.ec == std::errc::result_out_of_range) {
            return setFailed("number out of range");
        }
        if (res.ec != std::errc())
            return setFailed("bad number");
        return Value(d);
    }
};

}  // namespace

// The bytes are only read during this call, so the view need not outlive it. `error` may be null
// and is written only on failure.
Value Value::fromJson(QByteArrayView utf8, JsonFragments fragments, QString* error)
{
    JsonParser parser(utf8.data(), utf8.size());
    return parser.parse(fragments == JsonFragments::Allow, error);
}

// Appends JSON to a byte array shared by the whole recursion. It reads a Value's variant directly,
// after type() has said which alternative it holds.
class JsonWriter {
public:
    // Collects characters that need no escape into a run and converts it at once. An escape first
    // flushes the run before it, then starts the next one after itself: a"b goes out as a, then
    // \", then b.
    static void writeString(const QString& s, QByteArray& out)
    {
        out += '"';
        const qsizetype n = s.size();
        qsizetype runStart = 0;  // start of the pending run of characters written as UTF-8
        auto flush = [&](qsizetype end) {
            if (end > runStart)
                out += QStringView(s).mid(runStart, end - runStart).toUtf8();
        };
        auto escapeUnit = [&](char16_t c) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(c));
            out += buf;
        };
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = s[i].unicode();
            const char* escape = nullptr;
            switch (c) {
            case u'"': escape = "\\\""; break;
            case u'\\': escape = "\\\\"; break;
            // The slash is escaped too; parseString reads "\/" back as a plain "/".
            case u'/': escape = "\\/"; break;
            case u'\n': escape = "\\n"; break;
            case u'\r': escape = "\\r"; break;
            case u'\t': escape = "\\t"; break;
            case u'\b': escape = "\\b"; break;
            case u'\f': escape = "\\f"; break;
            default: break;
            }
            if (escape) {
                flush(i);
                out += escape;
                runStart = i + 1;
            } else if (c < 0x20) {
                flush(i);
                escapeUnit(c);
                runStart = i + 1;
            } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1].unicode())) {
                ++i;  // a pair: part of the run
            } else if (QChar::isSurrogate(c)) {
                // A lone surrogate has no UTF-8 form; escaping it keeps the text as it was.
                flush(i);
                escapeUnit(c);
                runStart = i + 1;
            }
        }
        // The last run has no escape after it to flush it.
        flush(n);
        out += '"';
    }

    // Cannot fail: what JSON has no form for is written as null.
    static void write(const Value& v, QByteArray& out, int depth)
    {
        // A container nested past the limit is cut off as null, so the output stays well formed
        // and the recursion ends.
        if (depth > kMaxDepth) {
            out += "null";
            return;
        }
        switch (v.type()) {
        // Absent becomes null at the top level and inside an array, where leaving it out would
        // shift the later items. A dictionary skips the entry instead.
        case Value::Type::Absent:
        case Value::Type::Null: out += "null"; return;
        case Value::Type::Bool: out += std::get<bool>(v.v_) ? "true" : "false"; return;
        case Value::Type::Integer: out += QByteArray::number(std::get<qint64>(v.v_)); return;
        case Value::Type::Double: {
            const double d = std::get<double>(v.v_);
            // JSON has no NaN and no infinity.
            if (!std::isfinite(d)) {
                out += "null";
                return;
            }
            char buf[64];
            // Without an exponent in the range where JavaScript's number writer uses none
            // (an amount of 100000.0 is "100000.0", not "1e+05"); the shortest digits either way.
            const double magnitude = std::fabs(d);
            const bool plain = magnitude == 0 || (magnitude >= 1e-7 && magnitude < 1e21);
            const auto res = plain ? std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed)
                                   : std::to_chars(buf, buf + sizeof buf, d);
            // to_chars writes no terminating zero, so the length comes from res.ptr.
            std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
            out += QByteArrayView(text.data(), static_cast<qsizetype>(text.size()));
            // 5.0 is written by to_chars as "5"; the added ".0" makes parseNumber read it back as
            // a double and not as an integer.
            if (text.find_first_of(".eE") == std::string_view::npos)
                out += ".0";
            return;
        }
        case Value::Type::String: writeString(std::get<QString>(v.v_), out); return;
        case Value::Type::Array: {
            out += '[';
            bool first = true;
            for (const Value& item : v.elements()) {
                if (!first)
                    out += ',';
                first = false;
                write(item, out, depth + 1);
            }
            out += ']';
            return;
        }
        case Value::Type::Dictionary: {
            out += '{';
            bool first = true;
            for (const auto& [key, item] : v.entries()) {
                // Writing null here would turn an absent entry into a null one when the text is
                // read again.
                if (item.isAbsent())
                    continue;
                if (!first)
                    out += ',';
                // Cleared only after the skip above, so that an absent first entry leaves no
                // leading comma.
                first = false;
                writeString(key, out);
                out += ':';
                write(item, out, depth + 1);
            }
            out += '}';
            return;
        }
        }
    }
};

QByteArray Value::toJson() const
{
    QByteArray out;
    JsonWriter::write(*this, out, 0);
    return out;
}

}  // namespace kit
