#include "AppShell/Shell/Screens.h"

namespace Screens {

namespace {

Openers& installed()
{
    static Openers openers;
    return openers;
}

}  // namespace

void install(Openers openers)
{
    installed() = std::move(openers);
}

const Openers& opener()
{
    return installed();
}

}  // namespace Screens
