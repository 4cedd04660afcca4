#pragma once

// What the rating and comment screens' tests share: a window with a navigation controller over
// a plain opener page, the sample server, empty settings, and a way to sign in as the sign-in
// screen does.
#include "../ScreenStackTest.h"
#include "../SignInSupport.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/StatusHUD.h"

#include <memory>

namespace commentstest {

namespace kt = kit::testing;
using Fault = kit::testing::SampleServer::Fault;

class ScreenTest : public BlankOpenerTest {
protected:
    // Signs the demo user in through the client and stores the account as the sign-in screen does.
    static void signIn() { apptest::signInThroughClient(QStringLiteral("demo")); }
};

}  // namespace commentstest
