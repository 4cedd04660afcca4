#pragma once

#include "kit/db/Sqlite.h"
#include "kit/db/WriteQueue.h"
#include "kit/foundation/Value.h"

#include <QString>

#include <memory>
#include <vector>

// The steps every data-access class of the city database shares: where the file lives, the
// template it starts from, the queue its work runs on, opening it, and reporting a failed write.
//
// The data-access classes are synchronous: they open the file, run their statements and close
// it. The app calls them only inside jobs of queue() (writes with async(), reads with read() and
// a completion on the main thread), never on the main thread itself.
namespace CityDatabase {

inline const QString fileName = QStringLiteral("quvan_b2c_city.db");

// Documents/quvan_b2c_city.db.
QString path();
// The template shipped with the app, in the resource folder.
QString templatePath();

// The city database's queue: every write of the app, and every read a screen waits for, runs
// there in the order asked for.
kit::WriteQueue& queue();

// The tables and columns the data-access classes use: a file without them (an empty one, one of
// another layout) is set aside at opening and the template copied in its place.
const std::vector<kit::SqliteTable>& schema();

// Opens the Documents copy, copying the template first when there is none (also after a damaged
// file was set aside), once the jobs queued on queue() before it are done (at once inside one of
// them). Nothing, with "Could not open db." on the console, when it cannot.
std::unique_ptr<kit::Sqlite> open();

// Runs one statement with its values bound; a failure is logged as "Err <code>: <message>".
bool write(kit::Sqlite& db, const QString& sql, const kit::ValueArray& arguments = {});

// A record's text as a bound value: a null text binds NULL, any other text (the empty one too)
// binds itself.
kit::Value bound(const QString& text);
// A column value as the records hold it: texts as they are, numbers in decimal, NULL as a null
// text.
QString text(const kit::Value& column);

}  // namespace CityDatabase
