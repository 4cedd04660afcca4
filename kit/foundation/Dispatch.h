#pragma once

#include <functional>
#include <limits>

namespace kit::dispatch {

bool isMainThread();
// Runs fn on the main thread after the current event.
void main(std::function<void()> fn);
// Runs fn on the main thread after `seconds` on the process clock (kit::Clock).
void after(double seconds, std::function<void()> fn);
// Runs fn on the shared worker pool.
void background(std::function<void()> fn);
// Runs fn on the decoding pools: threads of kit's own for decoding pictures, apart from the shared
// pool, which Qt's own drawing waits on, so that however long pictures take to decode the screen
// is still drawn. `pixels` is the most the work decodes to: at most two pictures larger than
// kSmallDecodePixels are decoded (and held in memory while decoding) at a time, while smaller
// ones (a list's rows: at most 16 MB each) run beside them on as many threads as the machine has
// cores, up to eight, so that a screenful of rows is not decoded two at a time. Their threads run at
// a lower priority than the rest of the process. Made
// on first use; when the application ends, the work handed to them is done and their threads end,
// and work handed to them afterwards is dropped.
constexpr qint64 kSmallDecodePixels = 2048 * 2048;
void decode(std::function<void()> fn, qint64 pixels = std::numeric_limits<qint64>::max());
// Whether work handed to decode() is running or waiting.
bool decoding();
// Runs fn on the main thread and waits for it; runs it inline when already on main.
void mainSync(const std::function<void()>& fn);

}  // namespace kit::dispatch
