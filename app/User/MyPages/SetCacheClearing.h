#pragma once

class QObject;

// The picture cache clearing of the settings and the More page: "清理中..." while the folder
// Documents/SAVE_IMG is removed on a worker thread, then "清理完毕" two seconds later, or
// "当前没有缓存" at once when there is none. A removal that failed says "清理失败" instead of
// claiming the cache is gone. The answer is shown only while `owner` (the page) lives.
namespace SetCacheClearing {

inline constexpr double kClearedDelay = 2.0;

void run(const QObject* owner);

}  // namespace SetCacheClearing
