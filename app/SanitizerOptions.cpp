// Compiled into the app only in sanitizer builds (QUVAN_SANITIZE), so that a sanitized app can be
// used like the release one: the same settings the web view tests run with.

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
