#pragma once

#include <QString>

// One business area of the city database (b2c_business).
struct Business {
    QString areaid;
    QString name;

    static Business initBusinessWithAreaid(const QString& areaid, const QString& name)
    {
        return Business{areaid, name};
    }
};
