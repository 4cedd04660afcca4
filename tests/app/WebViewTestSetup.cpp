// What the web view tests need before main runs.
#include "kit/ui/WebView.h"

// The link schemes are registered before the test main creates the application.
static const bool schemesRegistered = [] {
    kit::WebView::registerSchemes();
    return true;
}();

// The web engine's own code (libQt6WebEngineCore, not built with the sanitizers) frees some of
// its objects with a sized delete of a smaller type when a page closes. That is inside the
// engine; every other check stays on, for our code and for how it uses the engine. (The leaks
// it keeps to the end of the process are suppressed for every test binary, in the test main.)
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
