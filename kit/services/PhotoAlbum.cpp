#include "PhotoAlbum.h"

#include "kit/foundation/Clock.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Paths.h"
#include "kit/net/CacheFiles.h"

#include <QDateTime>

#include <atomic>

namespace kit::PhotoAlbum {

namespace {

// A name no other picture of the album has: the moment and a counter of the process.
QString newPictureName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("IMG_%1_%2.JPG")
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(counter.fetch_add(1), 4, 10, QLatin1Char('0'));
}

}  // namespace

QString folder()
{
    return Paths::home() + QStringLiteral("/Media/DCIM");
}

void save(const QImage& picture, std::function<void(bool saved)> done)
{
    const QString path = folder() + u'/' + newPictureName();
    const double storedAt = Clock::now();
    dispatch::background([picture, path, storedAt, done = std::move(done)] {
        const bool saved = cachefiles::writePictureDurably(path, picture, storedAt);
        dispatch::main([done, saved] {
            if (done)
                done(saved);
        });
    });
}

}  // namespace kit::PhotoAlbum
