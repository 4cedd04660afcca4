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
// Runs fn on the decoding pool: two threads of kit's own for decoding pictures, apart from the
// shared pool, which Qt's own drawing waits on, so that however long pictures take to decode the
// screen is still drawn, and at most two are decoded (and held in memory while decoding) at a
// time. Made on first use; when the application ends, the work handed to it is done and its
// threads end, and work handed to it afterwards is dropped.
void decode(std::function<void()> fn);
// Whether work handed to decode() is running or waiting.
bool decoding();
// Runs fn on the main thread and waits for it; runs it inline when already on main.
void mainSync(const std::function<void()>& fn);

}  // namespace kit::dispatch
