#include "Device.h"

#include "Paths.h"

#include <QFile>
#include <QMutex>
#include <QSaveFile>
#include <QSysInfo>
#include <QUuid>

namespace kit::Device {

QString name()
{
    return QSysInfo::machineHostName();
}

QString model()
{
    return QStringLiteral("Linux");
}

QString localizedModel()
{
    return model();
}

QString systemVersion()
{
    return QSysInfo::productVersion();
}

QString identifierForVendor()
{
    // Read (or made) once per home folder: the file is the id's only source, so later calls need
    // not go to the disk again.
    static QMutex mutex;
    static QString readFrom;
    static QString known;
    QMutexLocker lock(&mutex);
    const QString path = Paths::library() + QStringLiteral("/identifierForVendor");
    if (path == readFrom && !known.isEmpty())
        return known;
    readFrom = path;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QString text = QString::fromUtf8(file.readAll()).trimmed();
        if (!QUuid::fromString(text).isNull())
            return known = text;
    }
    QString fresh = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(fresh.toUtf8());
        out.commit();
    }
    return known = fresh;
}

}  // namespace kit::Device
