/*
 * Answers questions about the device by passing them on to kit::Device, and questions about the
 * application from a small dictionary keyed like a bundle's property list. The dictionary is built
 * anew on each call, so a name or version set on QCoreApplication later is picked up by the next
 * one.
 */
#include "AppBaseInfo.h"

#include "kit/foundation/Device.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Value.h"

#include <QCoreApplication>

#ifndef QUVAN_BUILD_NUMBER
// A build that defines this itself must give a quoted text, since QStringLiteral below accepts
// only a string literal.
#define QUVAN_BUILD_NUMBER "1"
#endif

AppBaseInfo& AppBaseInfo::sharedInstance()
{
    static AppBaseInfo instance;
    return instance;
}

QString AppBaseInfo::deviceName()
{
    return kit::Device::name();
}

QString AppBaseInfo::systemVersion()
{
    return kit::Device::systemVersion();
}

QString AppBaseInfo::model()
{
    return kit::Device::model();
}

QString AppBaseInfo::localizedModel()
{
    return kit::Device::localizedModel();
}

QString AppBaseInfo::bundleValue(const QString& key)
{
    const QString name =
        QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Quvan") : QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion().isEmpty() ? QStringLiteral("1.0")
                                                                             : QCoreApplication::applicationVersion();
    const kit::Value info = kit::Value::dictionary({
        {QStringLiteral("CFBundleDisplayName"), name},
        {QStringLiteral("CFBundleName"), name},
        {QStringLiteral("CFBundleShortVersionString"), version},
        {QStringLiteral("CFBundleVersion"), QStringLiteral(QUVAN_BUILD_NUMBER)},
    });
    // The whole dictionary is logged on each lookup, whichever key was asked for.
    kit::log(info.description());
    return info[key].toString();
}

QString AppBaseInfo::appName()
{
    return bundleValue(QStringLiteral("CFBundleDisplayName"));
}

QString AppBaseInfo::appVersion()
{
    return bundleValue(QStringLiteral("CFBundleShortVersionString"));
}

QString AppBaseInfo::appBuild()
{
    return bundleValue(QStringLiteral("CFBundleVersion"));
}
