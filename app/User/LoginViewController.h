#pragma once

#include "kit/ui/ViewController.h"

#include <memory>

// Told when the sign-in screen closes signed in, so the interrupted action can go on.
class loginViewDelegate {
public:
    virtual ~loginViewDelegate() = default;
    virtual void finishLoginAndBack() {}
};

// The sign-in screen every subsystem pushes when an action needs an account.
class LoginViewController : public kit::ViewController {
    Q_OBJECT

public:
    LoginViewController();
    void viewDidLoad() override;
    // Closing signed in with flag 1 or 4 tells the delegate, so the interrupted action can go on.
    void viewWillDisappear(bool animated) override;

    // 4: pushed by the project page; 5: open the assistant after signing in; 1: resume.
    void setFromFlag(int flag) { fromFlag_ = flag; }
    int fromFlag() const { return fromFlag_; }
    // Not retained.
    void setDelegate(const std::weak_ptr<loginViewDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<loginViewDelegate> delegate() const { return delegate_.lock(); }

private:
    int fromFlag_ = 0;
    std::weak_ptr<loginViewDelegate> delegate_;
};
