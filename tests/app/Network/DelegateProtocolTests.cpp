/*
 * Checks the callback protocol of the network client from two sides: the static table of callbacks
 * with their names and shapes, and the delegate template that works out which callbacks a class
 * has overridden. The second test counts what implements() reports for a small local class, then
 * sends calls through dispatch() and compares the lines its overrides recorded.
 */
#include "../AppTestSupport.h"

using kit::Value;
using Callback = QVHttpClientDlegate::Callback;

TEST(DelegateProtocol, DeclaresEveryCallbackInOrder)
{
    EXPECT_EQ(QVHttpClientDlegate::kCallbackCount, 152);
    EXPECT_EQ(QVHttpClientDlegate::nameOf(Callback::getTestWithStatus), "getTestWithStatus");
    EXPECT_EQ(QVHttpClientDlegate::nameOf(static_cast<Callback>(QVHttpClientDlegate::kCallbackCount - 1)),
              "getNewVersionWithStatus");
    int statusResult = 0, resultOnly = 0, withType = 0;
    // The values are walked as the integers 0 to kCallbackCount - 1, so the enum has to stay
    // contiguous from zero. The tallies below must cover all of it: 149 + 2 + 1 = 152.
    for (int n = 0; n < QVHttpClientDlegate::kCallbackCount; ++n) {
        switch (QVHttpClientDlegate::shapeOf(static_cast<Callback>(n))) {
        case QVHttpClientDlegate::Shape::StatusResult: ++statusResult; break;
        case QVHttpClientDlegate::Shape::ResultOnly: ++resultOnly; break;
        case QVHttpClientDlegate::Shape::StatusResultType: ++withType; break;
        }
    }
    EXPECT_EQ(statusResult, 149);
    EXPECT_EQ(resultOnly, 2);
    EXPECT_EQ(withType, 1);
    EXPECT_EQ(QVHttpClientDlegate::shapeOf(Callback::getMyHuntHouseAdviserResult),
              QVHttpClientDlegate::Shape::ResultOnly);
}

TEST(DelegateProtocol, AnsweringRespondsToFromWhatTheClassOverrides)
{
    struct Base : QVHttpClientDlegateOf<Base> {
        void getLoginWithStatus(bool, const Value&) override {}
    };
    struct Screen : QVHttpClientDlegateOf<Screen> {
        std::vector<QString> heard;
        void getLoginWithStatus(bool status, const Value& result) override
        {
            heard.push_back(QStringLiteral("login %1 %2").arg(status).arg(result["n"].intValue()));
        }
        void getMyHuntHouseAdviserResult(const Value& result) override
        {
            heard.push_back(QStringLiteral("adviser %1").arg(result.isAbsent()));
        }
        void getAvailablefavs(bool status, const Value&, qint64 type) override
        {
            heard.push_back(QStringLiteral("favs %1 %2").arg(status).arg(type));
        }
    };
    Screen screen;
    int implemented = 0;
    for (int n = 0; n < QVHttpClientDlegate::kCallbackCount; ++n)
        implemented += screen.implements(static_cast<Callback>(n)) ? 1 : 0;
    EXPECT_EQ(implemented, 3);
    EXPECT_TRUE(screen.implements(Callback::getLoginWithStatus));
    EXPECT_FALSE(screen.implements(Callback::getRegistWithStatus));
    EXPECT_TRUE(Base().implements(Callback::getLoginWithStatus));

    screen.dispatch(Callback::getLoginWithStatus, true, Value::dictionary({{"n", 3}}));
    // A ResultOnly callback takes no status, so the false given here leaves no trace in what is
    // heard. The empty Value arrives as absent, and the true from isAbsent() is printed as 1.
    screen.dispatch(Callback::getMyHuntHouseAdviserResult, false, Value());
    screen.dispatch(Callback::getAvailablefavs, true, Value(), 2);
    screen.dispatch(Callback::getRegistWithStatus, true, Value());  // not implemented: harmless
    EXPECT_EQ(screen.heard, (std::vector<QString>{"login 1 3", "adviser 1", "favs 1 2"}));
}
