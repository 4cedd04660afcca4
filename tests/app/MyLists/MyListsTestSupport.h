#pragma once

// What the personal lists' tests share: the list screens' window and server, a user signed in
// through the server's "user/login" as the sign-in screen leaves one, and the server's own rows
// looked up by what they hold.
#include "../House/ProjectRowTestSupport.h"
#include "../SampleServerData.h"
#include "../SignInSupport.h"
#include "kit/ui/AttachedHUD.h"

#include <QApplication>

namespace myliststest {

using namespace listtest;
using kit::Value;
using Fault = kit::testing::SampleServer::Fault;

// A server value as text, whether it came as a text or a number.
inline QString textOf(const Value& value)
{
    return value.isString() ? value.toString() : value.description();
}

class MyListsTest : public ListScreenTest {
protected:
    // A form POST to the sample server as the app makes it (echo code and client key added).
    static Value call(const QString& path, Value params) { return apptest::callAsApp(path, std::move(params)); }

    static QString passwordHash() { return apptest::seededPasswordHash(); }

    // Signs `name` in as the sign-in screen does: the reply's data, the credentials and the
    // session code stored. Answers the user's id.
    static QString signIn(const QString& name) { return apptest::signInOnServer(name)["data"]["userid"].description(); }

    // One operation through the app's own client, as the signed-in user's screens send it (the
    // stored credentials and session): the reply it reported, absent when it failed.
    static Value send(const std::function<void(QVHttpClient&)>& operation)
    {
        const auto report = apptest::callThroughClient(operation);
        return report && report->status ? report->result : Value();
    }

    // Rows of the server's own database.
    static kit::ValueArray query(const QString& sql) { return apptest::serverRows(sql); }

    template <class Screen>
    Screen* pushedOnTop()
    {
        Screen* screen = nullptr;
        kt::pumpUntil([&] { return (screen = dynamic_cast<Screen*>(navigation->topViewController())) != nullptr; });
        return screen;
    }

    template <class Screen>
    std::shared_ptr<Screen> pushScreen()
    {
        auto screen = std::make_shared<Screen>();
        navigation->pushViewController(screen, false);
        screen->view();
        kt::settle();
        return screen;
    }

    void popTo(kit::ViewController* screen)
    {
        navigation->popToViewController(screen, false);
        kt::settle();
    }

    // The status overlay gone, so that the next tap reaches the screen.
    static bool statusGone() { return kt::statusOverlayGone(); }

    // The status overlays faded out too (a fading one still draws), as a screenshot should show
    // the screen.
    static bool overlayFaded()
    {
        return statusGone() && kt::pumpUntil([] {
                   for (QWidget* widget : QApplication::allWidgets()) {
                       if (dynamic_cast<kit::AttachedHUD*>(widget) && widget->isVisible())
                           return false;
                   }
                   return true;
               });
    }
};

}  // namespace myliststest
