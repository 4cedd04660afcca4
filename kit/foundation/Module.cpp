/*
 * Finds the folder of the caller's own library from an address inside it, loads the named shared
 * object from that folder and looks up one symbol in it; a failure at either step is logged and
 * answered with null.
 */
#include "Module.h"

#include "Log.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace kit {

void* moduleEntry(const void* besideThis, const QString& fileName, const char* entry, const QString& what)
{
    Dl_info beside{};
    if (dladdr(besideThis, &beside) == 0 || !beside.dli_fname) {
        logWarning(QStringLiteral("%1: cannot tell which folder %2 is in").arg(what, fileName));
        return nullptr;
    }
    const QString path = QFileInfo(QString::fromLocal8Bit(beside.dli_fname)).absolutePath() + u'/' + fileName;
    // RTLD_NOW makes an unresolved function fail here, where it can be logged, instead of at its
    // first call.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    void* found = handle ? dlsym(handle, entry) : nullptr;
    if (!found) {
        logWarning(
            QStringLiteral("%1 (%2): %3").arg(what, path, QString::fromLocal8Bit(handle ? "no entry" : dlerror())));
        return nullptr;
    }
    return found;
}

}  // namespace kit
