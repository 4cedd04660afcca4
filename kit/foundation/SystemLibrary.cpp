/*
 * Opens a shared library by name and looks symbols up in it; a failed load or lookup is logged and
 * yields null.
 */
#include "SystemLibrary.h"

#include "Log.h"

#include <dlfcn.h>

#include <utility>

namespace kit {

SystemLibrary::SystemLibrary(const char* soname, QString what)
    : what_(std::move(what)), handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
{
    if (!handle_)
        logWarning(QStringLiteral("%1: cannot load %2: %3")
                       .arg(what_, QString::fromLocal8Bit(soname), QString::fromLocal8Bit(dlerror())));
}

void* SystemLibrary::address(const char* name) const
{
    // The constructor has already logged the failed load, so lookups after it stay quiet.
    if (!handle_)
        return nullptr;
    void* found = dlsym(handle_, name);
    if (!found)
        logWarning(QStringLiteral("%1: the library has no %2").arg(what_, QString::fromLatin1(name)));
    return found;
}

}  // namespace kit
