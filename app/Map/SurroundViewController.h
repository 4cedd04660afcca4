#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

// The screen "周边配套". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class SurroundViewController : public kit::ViewController {
    Q_OBJECT

public:
    SurroundViewController();
    void viewDidLoad() override;

    void setX(double value) { x_ = value; }
    double x() const { return x_; }
    void setY(double value) { y_ = value; }
    double y() const { return y_; }

private:
    double x_{};
    double y_{};
};
