// Compiled into the app only in sanitizer builds (QUVAN_SANITIZE), so that a sanitized app can be
// used like the release one: the same settings the web view tests run with.
#include <QCoreApplication>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

// The web engine's own code (libQt6WebEngineCore, not built with the sanitizers) frees some of its
// objects with a sized delete of a smaller type when a page closes (popping the project page, say).
// That is inside the engine; every other check stays on.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}

// Allocations that libraries under Qt make once per process and never free (scripts/lsan.supp).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libQt6WebEngineCore.so\n";
}

namespace {

// Mesa's GL driver (dri/swrast_dri.so where there is no GPU) is loaded when the first GL surface
// is made on an X display (the web view's, on a project page) and unloaded when the display
// closes, as the application goes. Two small blocks its globals held then look leaked, in a
// module that LeakSanitizer can no longer name, so no suppression reaches them and the leak check
// fails the run. Kept loaded to the end of the process, the blocks are still held: nothing to
// report.
void keepGlDriversLoaded()
{
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
                static_cast<std::vector<std::string>*>(found)->emplace_back(info->dlpi_name);
            return 0;
        },
        &drivers);
    // A handle never closed, on a driver marked never to be unloaded.
    for (const std::string& driver : drivers)
        dlopen(driver.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

// Run as the application object goes, before the display is closed.
void keepGlDriversLoadedAtTheEnd()
{
    qAddPostRoutine(keepGlDriversLoaded);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(keepGlDriversLoadedAtTheEnd)
