#include "kit/foundation/Value.h"
#include <gtest/gtest.h>
using kit::Value;
TEST(Value, Smoke) { EXPECT_EQ(Value("42abc").intValue(), 42); }
