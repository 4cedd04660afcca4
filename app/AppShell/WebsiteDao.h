#pragma once

#include "Website.h"
#include "kit/db/Sqlite.h"

#include <memory>
#include <optional>
#include <vector>

// The sites of the city database. Every operation opens the file, runs its statements and closes
// it before returning, so any thread may call it.
class WebsiteDao {
public:
    std::unique_ptr<kit::Sqlite> openDatabase();

    bool deleteWebsiteAll();
    bool insertWebsite(const Website& website);
    std::vector<Website> selectWebsiteAll();
    // The last matching row, or nothing.
    std::optional<Website> selectWebsiteWithAreaid(const QString& areaid);
};
