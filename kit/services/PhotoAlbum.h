#pragma once

#include <QImage>
#include <QString>

#include <functional>

// The phone's photo album: a folder of pictures under the app's home (Media/DCIM, as on the
// phone), which the user keeps and other apps read.
namespace kit::PhotoAlbum {

QString folder();

// Adds `picture` to the album as a JPEG file of its own at the best quality, written whole or not
// at all and on the disk before `done` is told (kit::cachefiles::writePictureDurably). Encoding and
// writing run on a worker thread; `done` runs on the main thread with the outcome: false for a
// null picture or an album that cannot be written (no folder can be made, the disk refuses).
void save(const QImage& picture, std::function<void(bool saved)> done);

}  // namespace kit::PhotoAlbum
