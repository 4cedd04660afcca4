#pragma once

#include "kit/foundation/Module.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QObject;

namespace kit {

// The camera and recognition behind QrScanner. QtMultimedia (with PulseAudio, libsndfile and the
// codecs under it) and zxing-cpp are only wanted once a person opens the scanner, so they live in
// a module of their own, libkit_camera.so beside libkit_shared.so, that the first camera query,
// capture or recognition loads: a start that scans nothing does not wait for them.

// One capture, from the machine's camera or from a video file played in a loop. Its frames reach
// `frameArrived` on the thread of the context it was made with. Destroying it switches the torch
// off and stops it.
class CameraCapture {
public:
    virtual ~CameraCapture() = default;
    // Only a camera's capture may have a torch.
    virtual bool hasTorch() const = 0;
    virtual void setTorchOn(bool on) = 0;
};

// The module's one entry. What it hands out is used on the main thread, except `recognize`, which
// any thread may call.
class CameraModule {
public:
    using FrameArrived = std::function<void(const QImage&)>;

    // Whether the machine has a video input at all, and whether it has a default one.
    virtual bool hasCameras() = 0;
    virtual bool hasDefaultCamera() = 0;
    // The default camera, started; nothing without one. Its frames (and its failures, logged) are
    // delivered through `context`: none once that is gone.
    virtual std::unique_ptr<CameraCapture> captureCamera(QObject* context, FrameArrived frameArrived) = 0;
    // The video file, playing in a loop.
    virtual std::unique_ptr<CameraCapture> playVideo(const QString& path, QObject* context,
                                                     FrameArrived frameArrived) = 0;
    // The QR texts in a greyscale picture (Format_Grayscale8), in the order they are found.
    virtual QStringList recognize(const QImage& grey) = 0;

protected:
    ~CameraModule() = default;
};

}  // namespace kit

// Exported by libkit_camera.so: the module, writing what fails to `log`.
extern "C" kit::CameraModule* kitCameraModule(kit::ModuleLog log);
