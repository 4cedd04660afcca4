#pragma once

#include "kit/foundation/Value.h"

#include <QString>

namespace kit {

// A link of the responder chain: views pass to their superview (a controller's root view to
// its controller), controllers to their parent controller, the last to the application.
class Responder {
public:
    virtual ~Responder() = default;
    virtual Responder* nextResponder() const = 0;

    // A named event travelling up the chain from a cell to the screen that shows it. By default
    // a responder passes it on; at the end of the chain it is dropped. A screen that handles
    // router events overrides this, acts on the names it knows and drops the others.
    virtual void routerEventWithName(const QString& name, const Value& userInfo)
    {
        if (Responder* next = nextResponder())
            next->routerEventWithName(name, userInfo);
    }
};

}  // namespace kit
