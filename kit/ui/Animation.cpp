#include "Animation.h"

#include "kit/foundation/Dispatch.h"

namespace kit {

void animate(double duration, const std::function<void()>& changes, std::function<void(bool)> completion, double delay)
{
    auto run = [changes, completion = std::move(completion), duration]() mutable {
        if (changes)
            changes();
        if (!completion)
            return;
        if (duration <= 0) {
            completion(true);
            return;
        }
        dispatch::after(duration, [completion = std::move(completion)] { completion(true); });
    };
    if (delay > 0)
        dispatch::after(delay, std::move(run));
    else
        run();
}

}  // namespace kit
