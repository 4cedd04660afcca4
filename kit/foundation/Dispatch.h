#pragma once

#include <functional>

namespace kit::dispatch {

bool isMainThread();
// Runs fn on the main thread after the current event.
void main(std::function<void()> fn);
// Runs fn on the main thread after `seconds` on the process clock (kit::Clock).
void after(double seconds, std::function<void()> fn);
// Runs fn on the shared worker pool.
void background(std::function<void()> fn);
// Runs fn on the main thread and waits for it; runs it inline when already on main.
void mainSync(const std::function<void()>& fn);

}  // namespace kit::dispatch
