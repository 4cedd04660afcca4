#pragma once

// Told when the sign-in screen has left the screen signed in, so the interrupted action can go on.
class loginViewDelegate {
public:
    virtual ~loginViewDelegate() = default;
    virtual void finishLoginAndBack() {}
};
