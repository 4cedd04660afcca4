#pragma once

#include <QString>

namespace kit {

// The log a module of kit's writes to: the loading program's, handed to the module's entry. A module
// links no kit library, which would put a second kit beside the one that loads it.
using ModuleLog = void (*)(const QString& line);

// The entry function `entry` of a module of kit's: a shared object named `fileName` in the folder
// of the library that holds `besideThis` (the address of anything of the caller's own library).
// Loaded with its own symbols kept to itself and never unloaded: what such modules hold (QtWebEngine,
// QtMultimedia) is not made to be unloaded. Null when it cannot be loaded, said in the log as
// `what` (e.g. "WebView: no web engine").
void* moduleEntry(const void* besideThis, const QString& fileName, const char* entry, const QString& what);

}  // namespace kit
