// Every app test binary opens a screen of a higher area as the app does from its launch: through
// the openers the start-up wiring installs, installed before the first test.
#include "Start/ScreenOpeners.h"

#include <gtest/gtest.h>

namespace {

class ScreenOpenersEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ScreenOpeners::install(); }
};

[[maybe_unused]] ::testing::Environment* const screenOpenersEnvironment =
    ::testing::AddGlobalTestEnvironment(new ScreenOpenersEnvironment);

}  // namespace
