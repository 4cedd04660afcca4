#pragma once

#include <QString>

namespace kit::Paths {

// The application's home folder: $QUVAN_HOME, else ~/.local/share/quvan. Documents, caches and
// preferences live under it, laid out as on the phone; each folder is made the first time it is
// asked for (once per home).
QString home();
void setHome(const QString& path);
QString documents();  // home/Documents
QString library();  // home/Library
QString caches();  // home/Library/Caches
QString preferences();  // home/Library/Preferences
QString temporary();  // home/tmp

// Read-only resources shipped with the app (images, pages, database templates):
// $QUVAN_RESOURCES, else the folder set by the app at start.
QString resources();
void setResources(const QString& path);

// Creates the folder (with parents) when missing; answers whether it exists afterwards.
bool ensureDirectory(const QString& path);

}  // namespace kit::Paths
