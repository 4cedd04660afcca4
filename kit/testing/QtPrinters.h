#pragma once

// Lets GoogleTest print Qt texts and kit values readably in failure messages. Included into
// every test source by the build.
#include "kit/foundation/Value.h"

#include <QByteArray>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QByteArray& b, std::ostream* os)
{
    *os << '"' << b.toStdString() << '"';
}

namespace kit {
inline void PrintTo(const Value& v, std::ostream* os)
{
    *os << v.toJson().toStdString();
}
}  // namespace kit
