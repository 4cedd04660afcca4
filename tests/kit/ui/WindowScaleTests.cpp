// The scale the phone window is drawn at, fitted to the screen it opens on.
#include "kit/ui/WindowScale.h"

#include <gtest/gtest.h>

using namespace kit;

TEST(WindowScale, TwiceWhereTheWholeFramedWindowFitsElseTheLargestEighthThatDoes)
{
    const QSizeF phone(320, 568);
    struct Case {
        QSize available;
        QSizeF points;
        double scale;
    };
    const Case cases[] = {
        {{2560, 1600}, phone, 2.0},  // a large screen: twice, never more
        {{3840, 2160}, phone, 2.0},  // a 4K one too
        {{656, 1184}, phone, 2.0},  // exactly twice with the frame around it
        {{656, 1183}, phone, 1.875},  // a pixel short
        {{1920, 1080}, phone, 1.75},  // 1136 pixels and a title bar do not fit 1080
        {{1920, 1048}, phone, 1.75},  // the same less a desktop's top bar
        {{1280, 1024}, phone, 1.625},  // the laptop's tab bar was below the edge at twice
        {{1366, 768}, phone, 1.25},  // a small laptop
        {{800, 1600}, {414, 736}, 1.875},  // a wide phone on a narrow portrait screen: the width decides
        {{400, 300}, phone, 0.5},  // nothing sensible fits: the smallest scale
        {{0, 0}, phone, 0.5},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(WindowScale::fitting(c.available, c.points), c.scale)
            << c.available.width() << "x" << c.available.height() << " for " << c.points.width() << "x"
            << c.points.height();
    }
}
