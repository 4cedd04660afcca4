/*
 * Guards the archived calls of the shared settings file with null checks. The typed readers all go
 * through the one object reader, so a missing or null key reaches them as an absent value.
 */
#include "UserDefaults.h"

#include "kit/foundation/SettingsFile.h"

kit::Value UserDefaults::readUserDefaultObjectValueForKey(const QString& key)
{
    if (key.isNull())
        return kit::Value();
    return kit::SettingsFile::standard().archivedObjectForKey(key);
}

void UserDefaults::writeUserDefaultObjectValue(const kit::Value& value, const QString& withKey)
{
    if (value.isAbsent() || withKey.isNull())
        return;
    kit::SettingsFile::standard().setArchivedObject(value, withKey);
}

void UserDefaults::clearUserDefaultWithKey(const QString& key)
{
    if (key.isNull())
        return;
    kit::SettingsFile::standard().removeObjectForKey(key);
}

bool UserDefaults::readBool(const QString& key)
{
    return readUserDefaultObjectValueForKey(key).boolValue();
}

qint64 UserDefaults::readInteger(const QString& key)
{
    return readUserDefaultObjectValueForKey(key).integerValue();
}

QString UserDefaults::readText(const QString& key)
{
    const kit::Value v = readUserDefaultObjectValueForKey(key);
    // A stored number is also accepted and given as its description; other kinds, such as a
    // dictionary, read as empty but not null text.
    return v.isString() ? v.toString() : (v.isNumber() ? v.description() : QString(""));
}
