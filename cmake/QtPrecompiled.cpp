// The translation unit that builds the shared precompiled header.
#include "QtPrecompiled.h"
