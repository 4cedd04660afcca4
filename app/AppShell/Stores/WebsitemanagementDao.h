#pragma once

#include "Websitemanagement.h"
#include "kit/db/Sqlite.h"
#include "kit/foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The city list, the districts (b2c_area) and the business circles (b2c_BusinessCircle) of the
// city database. Every operation opens the file, runs its statements and closes it again; the
// two created tables come into being with their first write. Every opening first waits for the
// jobs queued on the database's queue before it (CityDatabase::open), so nothing reads or writes
// past a write that was asked for earlier. The synchronous operations are for jobs on that queue
// (and tests); the main thread uses the queued ones at the end.
class WebsitemanagementDao {
public:
    std::unique_ptr<kit::Sqlite> openDatabase();

    bool deleteWebsitemanagementAll();
    // Writes a city unless its area id is stored already (then true without change).
    bool insertWebsitemanagement(const Websitemanagement& websitemanagement);
    void initRegion(const Websitemanagement& websitemanagement);
    void initBusinessCircle(const Websitemanagement& websitemanagement);
    void deleteRegion();
    void deleteBusinessCircle();

    // The districts ordered by id: areaid, pid (the city id), cityname (the name), citysort "".
    std::vector<Websitemanagement> selectRegion();
    // The circles of a district: dictionaries {name, areaid (the district's), sid (the circle's own
    // id)}, all texts.
    kit::Value selectBusinessCircle(const kit::Value& areaid);
    // The districts ordered by id, each with its circles, read on one connection: dictionaries
    // {areaid, district_name, street_dict}, street_dict holding what selectBusinessCircle gives.
    kit::Value selectRegionsWithBusinessCircles();
    // The districts of a city: dictionaries {aname (text), areaid (number)}.
    kit::Value selectAreaWithPid(const kit::Value& pid);
    std::vector<Websitemanagement> selectSitysWithSite();
    std::vector<Websitemanagement> selectHotSitysWithSite();
    std::vector<Websitemanagement> selectWebsitemanagementAll();
    std::vector<Websitemanagement> selectWebsitemanagementWithAreaid(const QString& areaid);
    // The last matching row, or nothing.
    std::optional<Websitemanagement> selectWebsitemanagementWithCityname(const QString& cityname);

    // Whole-list replacements for the city-data chain: the delete and the writes of the
    // one-row operations above, with the same rules (the first of repeated city ids wins), on
    // one connection in one transaction. A sync of thousands of rows then costs one opening and
    // one commit instead of one per row, and a sync cut short leaves the old list rather than
    // part of the new one. The districts and circles go in a hundred rows to a statement, in the
    // records' order. False, with the table as it was, when a statement fails.
    bool replaceWebsitemanagementAll(const std::vector<Websitemanagement>& cities);
    bool replaceRegion(const std::vector<Websitemanagement>& districts);
    bool replaceBusinessCircle(const std::vector<Websitemanagement>& circles);

    // The same replacements off the main thread: queued on the city database's queue and run
    // there in the order asked for, each on a connection of its own. `done` runs on the main
    // thread with the outcome.
    static void replaceRegionInBackground(std::vector<Websitemanagement> districts,
                                          std::function<void(bool ok)> done = {});
    static void replaceBusinessCircleInBackground(std::vector<Websitemanagement> circles,
                                                  std::function<void(bool ok)> done = {});
    // selectRegionsWithBusinessCircles() on the queue, after the writes asked for before it; `done`
    // hears the districts on the main thread.
    static void readRegionsWithBusinessCircles(std::function<void(const kit::Value& districts)> done);
    // True while a job of the city database's queue is waiting or running.
    static bool isWritingInBackground();
};
