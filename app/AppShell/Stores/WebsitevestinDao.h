#pragma once

#include "Websitevestin.h"
#include "kit/db/Sqlite.h"

#include <memory>
#include <vector>

// The area-to-site links of the city database; each operation opens and closes the file.
class WebsitevestinDao {
public:
    std::unique_ptr<kit::Sqlite> openDatabase();

    bool deleteWebsitevestinAll();
    bool insertWebsitevestin(const Websitevestin& websitevestin);
    std::vector<Websitevestin> selectWebsitevestinAll();
};
