#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

// The screen "免费看房车". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class FreeCarViewController : public kit::ViewController {
    Q_OBJECT

public:
    FreeCarViewController();
    void viewDidLoad() override;
};
