#pragma once

#include <QString>

// One site of the city database (b2c_website): one per served city, some in hot cities.
struct Website {
    QString areaid;
    QString name;
    QString websitecode;
    QString wid;
    int ishot = 0;

    static Website initWebsiteWithAreaid(const QString& areaid, const QString& name, const QString& websitecode,
                                         const QString& wid, int ishot)
    {
        return Website{areaid, name, websitecode, wid, ishot};
    }
};
