#pragma once

#include "kit/ui/ViewController.h"

// The screen "规则". Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class TheRulesViewController : public kit::ViewController {
    Q_OBJECT

public:
    TheRulesViewController();
    void viewDidLoad() override;

    void setUrl(const QString& value) { url_ = value; }
    QString url() const { return url_; }
    void setHid(const QString& value) { hid_ = value; }
    QString hid() const { return hid_; }

private:
    QString url_{};
    QString hid_{};
};
