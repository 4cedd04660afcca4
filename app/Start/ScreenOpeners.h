#pragma once

// Installs the real screens behind AppShell/Shell/Screens.h: the launch calls it before the
// first screen is made, and every app test binary before its first test.
namespace ScreenOpeners {
void install();
}
