/*
 * Turns a nested Value into a form body and reads such a body back. On the way out, collect
 * flattens dictionaries and arrays into pairs with bracketed keys such as "a[b][]", and formEncode
 * escapes both sides and joins them. On the way in, formDecode cuts the body at '&' and '=',
 * keyParts splits the bracketed key and place rebuilds the containers. Types are not carried: a
 * number comes back as its text, while null survives as a key without '='.
 */
#include "FormEncoding.h"

#include <algorithm>
#include <vector>

namespace kit {

namespace {

bool leaveUnescaped(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // Brackets stay as they are, so the nesting in a key such as "a[b]" is readable in the body.
    switch (c) {
    case '-':
    case '_':
    case '.':
    case '~':
    case '[':
    case ']': return true;
    default:
        // Everything else is escaped: the reserved and sub-delimiter characters of the escape
        // set, and what is never legal in a URL (space, controls, quotes, %, <, >, \, ^, `,
        // {, |, }, bytes of non-ASCII characters).
        return false;
    }
}

QString numberText(const Value& v)
{
    return v.description();
}

QString leafText(const Value& v)
{
    if (v.isString())
        return v.toString();
    if (v.isNumber())
        return numberText(v);
    return v.description();
}

bool keyLess(const QString& a, const QString& b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    if (c != 0)
        return c < 0;
    // Keys that differ only in case still get a fixed order ("A" before "a"), so equal
    // dictionaries give the same body.
    return a < b;
}

// Depth first: {"a": {"b": [1, 2]}} yields "a[b][]" twice, with 1 and then 2. An empty container
// yields no pair, so it leaves no trace in the body.
void collect(const QString& key, const Value& value, std::vector<std::pair<QString, Value>>& out)
{
    if (value.isDictionary()) {
        QStringList keys = value.keys();
        std::sort(keys.begin(), keys.end(), keyLess);
        for (const QString& inner : keys) {
            const QString nested = key.isEmpty() ? inner : key + u'[' + inner + u']';
            collect(nested, value[inner], out);
        }
        return;
    }
    if (value.isArray()) {
        for (const Value& item : value.elements())
            collect(key + QStringLiteral("[]"), item, out);
        return;
    }
    if (value.isAbsent())
        return;
    out.emplace_back(key, value);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

QByteArray percentEscape(const QString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3 / 2);
    for (const char ch : utf8) {
        // Unsigned, because a negative char would index outside the hex table; "é" is the bytes C3
        // A9 and becomes "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        if (leaveUnescaped(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

QByteArray formEncode(const Value& parameters)
{
    std::vector<std::pair<QString, Value>> pairs;
    collect(QString(), parameters, pairs);
    QByteArray body;
    bool first = true;
    for (const auto& [key, value] : pairs) {
        if (!first)
            body += '&';
        first = false;
        body += percentEscape(key);
        // Null is the bare key "a", which keeps it apart from the empty text, "a=".
        if (value.isNull())
            continue;
        body += '=';
        body += percentEscape(leafText(value));
    }
    return body;
}

// A '%' without two hex digits after it is kept as it stands, so "100%" stays "100%". Bytes are
// gathered first and decoded together, since one character may span several escapes.
QString percentUnescape(QByteArrayView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            bytes += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            bytes += c;
        }
    }
    return QString::fromUtf8(bytes);
}

namespace {

// Splits "a[b][]" into {"a", "b", ""}; a key without brackets is one part.
QStringList keyParts(const QString& key)
{
    QStringList parts;
    const qsizetype open = key.indexOf(u'[');
    if (open <= 0 || !key.endsWith(u']')) {
        parts << key;
        return parts;
    }
    parts << key.left(open);
    qsizetype i = open;
    while (i < key.size() && key[i] == u'[') {
        const qsizetype close = key.indexOf(u']', i);
        if (close < 0)
            break;
        parts << key.mid(i + 1, close - i - 1);
        i = close + 1;
    }
    // Text between or after the brackets, as in "a[b]c[d]", makes the whole key one plain name.
    if (i != key.size()) {
        parts.clear();
        parts << key;
    }
    return parts;
}

// The container is passed by value, but the copy shares its contents, so what is added here shows
// in the caller's result. The depth limit bounds the recursion that a key from the body can cause.
void place(Value container, const QStringList& parts, int index, const Value& leaf, int depth)
{
    if (depth > 32)
        return;
    const QString& part = parts[index];
    const bool last = index + 1 == parts.size();
    if (container.isArray()) {
        if (last) {
            container.append(leaf);
            return;
        }
        // "a[][b]": each new element starts a dictionary.
        Value child = parts[index + 1].isEmpty() ? Value::array() : Value::dictionary();
        // Always a new element: "a[][b]=1&a[][c]=2" gives two dictionaries, not one.
        container.append(child);
        place(child, parts, index + 1, leaf, depth + 1);
        return;
    }
    if (last) {
        container.set(part, leaf);
        return;
    }
    Value child = container[part];
    const bool wantArray = parts[index + 1].isEmpty();
    // A missing key reads as absent and gets its container here. An entry of another kind is
    // replaced: after "a=1", "a[b]=2" turns a into a dictionary.
    if (wantArray ? !child.isArray() : !child.isDictionary()) {
        child = wantArray ? Value::array() : Value::dictionary();
        container.set(part, child);
    }
    place(child, parts, index + 1, leaf, depth + 1);
}

}  // namespace

Value formDecode(QByteArrayView body)
{
    Value result = Value::dictionary();
    qsizetype start = 0;
    while (start <= body.size()) {
        qsizetype end = start;
        while (end < body.size() && body[end] != '&')
            ++end;
        // Cutting comes before unescaping, so an escaped "%26" or "%3D" stays part of its key or
        // value. Only the first '=' separates: "a=b=c" gives a the text "b=c".
        const QByteArrayView pair = body.sliced(start, end - start);
        if (!pair.isEmpty()) {
            const qsizetype eq = pair.indexOf('=');
            const QString key = percentUnescape(eq < 0 ? pair : pair.first(eq));
            const Value leaf = eq < 0 ? Value::null() : Value(percentUnescape(pair.sliced(eq + 1)));
            if (!key.isEmpty())
                place(result, keyParts(key), 0, leaf, 0);
        }
        start = end + 1;
    }
    return result;
}

}  // namespace kit
