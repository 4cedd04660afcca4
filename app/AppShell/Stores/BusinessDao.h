#pragma once

#include "Business.h"
#include "kit/db/Sqlite.h"

#include <memory>
#include <vector>

// The business areas of the city database; each operation opens and closes the file.
class BusinessDao {
public:
    std::unique_ptr<kit::Sqlite> openDatabase();

    bool deleteBusinessAll();
    bool insertBusiness(const Business& business);
    std::vector<Business> selectBusinessAll();
};
