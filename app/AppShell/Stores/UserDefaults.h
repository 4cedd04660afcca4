#pragma once

#include "UserDefaultKeys.h"
#include "kit/foundation/Value.h"

#include <QString>

// The app's settings store: each value is archived before it is stored under its key in the
// standard user defaults and unarchived when read. A write of nothing (or under no key) never
// removes an entry. A written value is read back at once; the settings' writer thread puts it on
// disk soon after (and before the app quits), so screens may write on the main thread freely.
class UserDefaults {
public:
    // The stored value, or nothing for a key never written (or a null key).
    static kit::Value readUserDefaultObjectValueForKey(const QString& key);
    static void writeUserDefaultObjectValue(const kit::Value& value, const QString& withKey);
    static void clearUserDefaultWithKey(const QString& key);

    // Readers that turn nothing into the default every caller uses: false, 0, the empty text.
    static bool readBool(const QString& key);
    static qint64 readInteger(const QString& key);
    static QString readText(const QString& key);
};
