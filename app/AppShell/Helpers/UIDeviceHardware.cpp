/*
 * Reads the machine identifier from uname and translates it through a fixed table of model names.
 * The member platformString() only feeds platform() into the static overload, which can also be
 * called with an identifier from elsewhere.
 */
#include "UIDeviceHardware.h"

#include <sys/utsname.h>

#include <array>
#include <utility>

QString UIDeviceHardware::platform() const
{
    struct utsname name {};
    // A failed call gives a null text, which matches no table entry and so passes through
    // platformString unchanged.
    if (uname(&name) != 0)
        return QString();
    return QString::fromUtf8(name.machine);
}

QString UIDeviceHardware::platformString() const
{
    return platformString(platform());
}

QString UIDeviceHardware::platformString(const QString& platform)
{
    // First match wins; other variants of a model are deliberately left unnamed.
    static const std::array<std::pair<const char*, const char*>, 17> names = {{
        {"iPhone1,1", "iPhone 1G"},
        {"iPhone1,2", "iPhone 3G"},
        {"iPhone2,1", "iPhone 3GS"},
        {"iPhone3,1", "iPhone 4"},
        {"iPhone4,1", "iPhone 4S"},
        {"iPod1,1", "iPod Touch 1G"},
        {"iPod2,1", "iPod Touch 2G"},
        {"iPod3,1", "iPod Touch 3G"},
        {"iPod4,1", "iPod Touch 4G"},
        {"iPhone5,2", "iPhone 5"},
        {"iPhone5,3", "iPhone 5C"},
        {"iPhone6,2", "iPhone 5S"},
        {"iPhone7,2", "iPhone 6"},
        {"iPhone7,1", "iPhone 6 Plus"},
        {"iPad1,1", "iPad"},
        {"i386", "iPhone Simulator"},
        {"x86_64", "iPhone Simulator"},
    }};
    for (const auto& [identifier, model] : names) {
        // "x86_64" is in the table and gives "iPhone Simulator", while "aarch64" is not and falls
        // through to the return below.
        if (platform == QLatin1String(identifier))
            return QString::fromLatin1(model);
    }
    return platform;
}
