#pragma once

#include <QString>

// One row of the city list, the districts or the business circles; the fields mean:
//
//   kind              areaid            pid               cityname          citysort
//   city              the city's id     its parent's id   the city name     the sort letter
//   district          the district id   the city id       the district name empty
//   business circle   its district's id the circle's id   the circle name   not used
struct Websitemanagement {
    QString areaid;
    QString pid;
    QString cityname;
    QString citysort;

    static Websitemanagement initWebsitemanagementWithAreaid(const QString& areaid, const QString& pid,
                                                             const QString& cityname, const QString& citysort)
    {
        return Websitemanagement{areaid, pid, cityname, citysort};
    }
};
