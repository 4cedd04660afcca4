#pragma once

#include "server/HttpAnswer.h"

#include <QString>
#include <QStringView>

namespace quvan::server {

class ApiRequest;

// The pictures the seed drew: GET and HEAD "upload/<folder>/<name>.jpg", answered from the
// data folder's "pictures" folder as JPEG that clients may keep for a week. A name without a
// size suffix ("7.jpg") answers the largest size ("7_large.jpg"), for rows whose address is
// shown without choosing a size.
//
// Names are letters, digits, "-" and "_" with one extension, so no "." or ".." segment, escaped
// or not, ever reaches the file system; anything else, and a missing picture, answers 404.
// Other methods answer 405. A request that names the ETag it holds gets 304.
class PictureRoutes {
public:
    static constexpr const char* kCacheControl = "public, max-age=604800";

    explicit PictureRoutes(QString picturesFolder);

    // Whether the (percent-decoded) request path is a picture path.
    static bool handles(QStringView path);

    HttpAnswer answer(const ApiRequest& request) const;
    // The file a picture path names, or the empty text when it names none that may be served.
    QString fileFor(QStringView path) const;

private:
    QString folder_;
};

}  // namespace quvan::server
