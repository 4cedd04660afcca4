#pragma once

class QObject;

// The picture cache clearing of the settings and the More page: "清理中..." while the pictures
// are removed on worker threads (the image loader's memory and disk caches, and the folder
// Documents/SAVE_IMG), then "清理完毕" two seconds later, or "当前没有缓存" when neither holds any.
// A removal of the folder that failed says "清理失败" instead of claiming the cache is gone. The
// answer is shown only while `owner` (the page) lives.
namespace SetCacheClearing {

inline constexpr double kClearedDelay = 2.0;

void run(const QObject* owner);

}  // namespace SetCacheClearing
