/*
 * Resolves the app's folders and resources from one process-wide state guarded by a mutex. The
 * named folders go through under(), which takes the root from home(), creates the folder and
 * remembers its path. The root is settled at the first call of home() unless setHome() gave one
 * earlier.
 */
#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QHash>
#include <QStandardPaths>

namespace kit::Paths {

namespace {

struct PathsState {
    QMutex mutex;
    QString home;
    QString resources;
    // The folders under home made (or found) already, by their place under home: the lists ask
    // for their picture folder at every row they fill, and looking on disk each time would be I/O
    // on the main thread.
    QHash<QString, QString> made;
};

PathsState& pathsState()
{
    static PathsState s;
    return s;
}

QString under(const QString& relative)
{
    PathsState& s = pathsState();
    {
        // Released before home() is called below, since home() locks the same non-recursive mutex.
        QMutexLocker lock(&s.mutex);
        if (const auto it = s.made.constFind(relative); it != s.made.cend())
            return *it;
    }
    const QString root = home();
    QString path = root + u'/' + relative;
    // A folder that could not be made is not remembered: the caller still gets its path, and the
    // next call tries again.
    if (ensureDirectory(path)) {
        QMutexLocker lock(&s.mutex);
        // Unless the home moved meanwhile.
        if (s.home == root)
            s.made.insert(relative, path);
    }
    return path;
}

}  // namespace

QString home()
{
    PathsState& s = pathsState();
    QMutexLocker lock(&s.mutex);
    // Also true after setHome() with an empty path, which brings the environment or the default
    // back.
    if (s.home.isEmpty()) {
        const QString env = qEnvironmentVariable("QUVAN_HOME");
        s.home = !env.isEmpty() ? env : QDir::homePath() + QStringLiteral("/.local/share/quvan");
        QDir().mkpath(s.home);
    }
    return s.home;
}

void setHome(const QString& path)
{
    PathsState& s = pathsState();
    QMutexLocker lock(&s.mutex);
    s.home = path;
    // The remembered paths lie under the old home and would otherwise still be handed out.
    s.made.clear();
    QDir().mkpath(path);
}

QString documents()
{
    return under(QStringLiteral("Documents"));
}
QString library()
{
    return under(QStringLiteral("Library"));
}
QString caches()
{
    return under(QStringLiteral("Library/Caches"));
}
QString preferences()
{
    return under(QStringLiteral("Library/Preferences"));
}
QString temporary()
{
    return under(QStringLiteral("tmp"));
}

QString resources()
{
    PathsState& s = pathsState();
    QMutexLocker lock(&s.mutex);
    // The variable is read only while no path is held, so one given to setResources() is returned
    // as it is.
    if (s.resources.isEmpty())
        s.resources = qEnvironmentVariable("QUVAN_RESOURCES");
    return s.resources;
}

void setResources(const QString& path)
{
    PathsState& s = pathsState();
    QMutexLocker lock(&s.mutex);
    s.resources = path;
}

std::optional<QByteArray> readResource(const QString& name)
{
    QFile file(resources() + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool resourceExists(const QString& name)
{
    return QFileInfo::exists(resources() + u'/' + name);
}

bool ensureDirectory(const QString& path)
{
    QDir dir(path);
    // "." is resolved against dir itself, so this makes the folder and its missing parents. A
    // plain file at the path gives false.
    return dir.exists() || dir.mkpath(QStringLiteral("."));
}

}  // namespace kit::Paths
