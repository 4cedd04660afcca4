/*
 * Declares a tab's root page, set up in its constructor and viewDidLoad.
 */
#pragma once

#include "kit/ui/ViewController.h"

// The my-pages tab.
class MyViewController : public kit::ViewController {
    Q_OBJECT

public:
    MyViewController();
    void viewDidLoad() override;
};
