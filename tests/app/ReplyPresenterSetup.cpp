// Every app test binary tells a reply's failure as the app does from its launch: in the status
// overlay, through the screen layer's presenter, installed before the first test.
#include "Start/HUDReplyPresenter.h"

#include <gtest/gtest.h>

namespace {

class ReplyPresenterEnvironment : public ::testing::Environment {
public:
    void SetUp() override { HUDReplyPresenter::install(); }
};

[[maybe_unused]] ::testing::Environment* const replyPresenterEnvironment =
    ::testing::AddGlobalTestEnvironment(new ReplyPresenterEnvironment);

}  // namespace
