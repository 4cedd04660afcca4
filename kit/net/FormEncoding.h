#pragma once

#include "kit/foundation/Value.h"

#include <QByteArray>
#include <QString>

namespace kit {

// The form body of an API request: "key=value" pairs joined by "&", keys in ascending order
// compared without regard to case, each key and value percent-escaped in UTF-8. Besides the
// characters that are never legal in a URL, ":/?&=;+!@#$()',*" are escaped; "[", "]" and "."
// are left alone. Numbers are written as decimal text, booleans as 1 and 0. A value inside a
// nested dictionary gets the key "outer[inner]", an element of a list "outer[]"; a JSON null
// gives the bare key.
QByteArray formEncode(const Value& parameters);
QByteArray percentEscape(const QString& text);

// Reads such a body back into a dictionary ("a[b]=1" becomes {a: {b: "1"}}, "a[]=1&a[]=2" a
// list). Every leaf is a text. Malformed escapes are kept as they stand.
Value formDecode(QByteArrayView body);
QString percentUnescape(QByteArrayView text);

}  // namespace kit
