#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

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
// A resource's whole contents (`name` relative to resources()); nothing when it cannot be read.
std::optional<QByteArray> readResource(const QString& name);
// Whether the resource is there.
bool resourceExists(const QString& name);

// Creates the folder (with parents) when missing; answers whether it exists afterwards.
bool ensureDirectory(const QString& path);

}  // namespace kit::Paths
