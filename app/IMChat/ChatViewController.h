#pragma once

#include "kit/ui/ViewController.h"

// The screen the consultant's name. Callers create it, set what it shows and push it; its content is
// filled by its own subsystem.
class ChatViewController : public kit::ViewController {
    Q_OBJECT

public:
    ChatViewController();
    void viewDidLoad() override;

    void setToUser(const QString& value) { toUser_ = value; }
    QString toUser() const { return toUser_; }

private:
    QString toUser_{};
};
