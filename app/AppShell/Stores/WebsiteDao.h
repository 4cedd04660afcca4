#pragma once

#include "Website.h"
#include "kit/db/Sqlite.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The sites of the city database. Every operation opens the file (after the jobs queued on the
// database's queue), runs its statements and closes it before returning: for jobs on that queue
// and tests, never the main thread, which uses the queued operation at the end.
class WebsiteDao {
public:
    std::unique_ptr<kit::Sqlite> openDatabase();

    bool deleteWebsiteAll();
    bool insertWebsite(const Website& website);
    std::vector<Website> selectWebsiteAll();
    // The last matching row, or nothing.
    std::optional<Website> selectWebsiteWithAreaid(const QString& areaid);

    // The delete and the inserts above for a whole list, on one connection in one transaction:
    // false, with the old sites kept, when a statement fails.
    bool replaceWebsiteAll(const std::vector<Website>& sites);
    // The same on the city database's queue; `done` hears the outcome on the main thread.
    static void replaceWebsiteAllInBackground(std::vector<Website> sites, std::function<void(bool ok)> done = {});
};
