#pragma once

#include "Website.h"
#include "kit/db/Sqlite.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The sites of the city database. Every operation opens the file, runs its statements and closes
// it before returning, so any thread may call it; like WebsitemanagementDao, every opening first
// waits for the writes queued on the city database's worker before it.
class WebsiteDao {
public:
    std::unique_ptr<kit::Sqlite> openDatabase();

    bool deleteWebsiteAll();
    bool insertWebsite(const Website& website);
    // The whole site list in place of the stored one, on one connection in one transaction: a
    // reader sees the old list or the new one, never part of it. False, with the list as it was,
    // when a statement fails.
    bool replaceWebsiteAll(const std::vector<Website>& sites);
    // The same on the city database's worker, in order with its other background writes (so
    // WebsitemanagementDao::isWritingInBackground counts it); `done` runs on the main thread.
    static void replaceWebsiteAllInBackground(std::vector<Website> sites, std::function<void(bool ok)> done = {});
    std::vector<Website> selectWebsiteAll();
    // The last matching row, or nothing.
    std::optional<Website> selectWebsiteWithAreaid(const QString& areaid);
};
