/*
 * Answers questions about the machine from Qt's system information and fixed text; only the vendor
 * identifier has state, a file under the library directory.
 */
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
    static QMutex mutex;
    // Held over both the read and the write, so that two threads on first use cannot each make and
    // save an identifier.
    QMutexLocker lock(&mutex);
    const QString path = Paths::library() + QStringLiteral("/identifierForVendor");
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QString text = QString::fromUtf8(file.readAll()).trimmed();
        if (!QUuid::fromString(text).isNull())
            return text;
    }
    QString fresh = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(fresh.toUtf8());
        out.commit();
    }
    return fresh;
}

}  // namespace kit::Device
