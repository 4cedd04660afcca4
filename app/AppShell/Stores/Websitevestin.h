#pragma once

#include <QString>

// One link between an area id and a site id (b2c_websitevestin).
struct Websitevestin {
    QString aid;
    QString wid;

    static Websitevestin initWebsitevestinWithAid(const QString& aid, const QString& wid)
    {
        return Websitevestin{aid, wid};
    }
};
