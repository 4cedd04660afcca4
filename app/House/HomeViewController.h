#pragma once

#include "kit/ui/ViewController.h"

// The home tab: the first screen of the app.
class HomeViewController : public kit::ViewController {
    Q_OBJECT

public:
    HomeViewController();
    void viewDidLoad() override;

    // The push component has signed in: keep its registration id for the sign-in upload.
    void networkDidLogin();
};
