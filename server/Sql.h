#pragma once

#include "kit/foundation/Money.h"
#include "kit/foundation/Value.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

#include <QString>

#include <string>

namespace quvan::server {

// Small conversions between SQLiteCpp and the server's QString / Value world. Values are always
// bound, never spliced into statement text.
class Sql {
public:
    static std::string utf8(const QString& text) { return text.toStdString(); }
    static void bind(SQLite::Statement& statement, int index, const QString& text)
    {
        statement.bind(index, text.toStdString());
    }
    static QString text(const SQLite::Column& column) { return QString::fromUtf8(column.getText()); }
    // A column as the JSON value a reply carries: integers, doubles, texts, or null.
    static kit::Value value(const SQLite::Column& column)
    {
        if (column.isNull())
            return kit::Value::null();
        if (column.isInteger())
            return kit::Value(static_cast<long long>(column.getInt64()));
        if (column.isFloat())
            return kit::Value(column.getDouble());
        return kit::Value(text(column));
    }
    // An amount kept in whole cents, and bound so.
    static kit::Money money(const SQLite::Column& column) { return kit::Money::fromCents(column.getInt64()); }
    // An amount kept in whole cents, in whole yuan (cents dropped): for the seed's arithmetic on
    // the prices it wrote, which are whole yuan.
    static qint64 yuan(const SQLite::Column& column) { return money(column).cents() / 100; }
    static void bind(SQLite::Statement& statement, int index, kit::Money amount)
    {
        statement.bind(index, static_cast<int64_t>(amount.cents()));
    }
};

}  // namespace quvan::server
