#pragma once

namespace kit {
class ViewController;
}

// Gives the share screens (the share editor, the authorisation view) the app's look: white
// bar-button titles, a white bold title and the app's navigation-bar pictures for the device and
// the orientation. Systems older than version 7 are not supported, so their branch is gone.
class ShareViewDelegate {
public:
    enum class InterfaceOrientation {
        Portrait = 1,
        PortraitUpsideDown = 2,
        LandscapeRight = 3,
        LandscapeLeft = 4,
    };

    virtual ~ShareViewDelegate() = default;

    // The share screen is about to show: styles its bar items, title and bar picture.
    virtual void viewOnWillDisplay(kit::ViewController* viewController, int shareType);
    // The share screen turns: the bar picture for the new orientation.
    virtual void view(kit::ViewController* viewController, InterfaceOrientation autorotateToInterfaceOrientation,
                      int shareType);

    // What the sharing component tells about the device, from the screen's size: a tablet has a
    // shorter side of at least 768 points, a 4-inch phone a longer side of 568.
    static bool isPad();
    static bool isPhone4Inch();
    static bool isLandscape(InterfaceOrientation orientation);

private:
    static void setBarPicture(kit::ViewController* viewController, InterfaceOrientation orientation);
};
