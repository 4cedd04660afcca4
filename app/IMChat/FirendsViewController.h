#pragma once

#include "kit/ui/ViewController.h"

// The screen "消息". Callers create it and push it; its content is filled by its own subsystem.
class FirendsViewController : public kit::ViewController {
    Q_OBJECT

public:
    FirendsViewController();
    void viewDidLoad() override;
};
