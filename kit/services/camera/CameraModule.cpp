// libkit_camera.so: the camera and QR recognition behind kit::QrScanner, loaded the first time the
// scanner wants them (see kit/services/CameraBridge.h).
#include "kit/services/CameraBridge.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <ZXing/ReadBarcode.h>

#include <exception>
#include <utility>

namespace kit {

namespace {

// One running source of frames: either a camera with its session or a player, the pointers of the
// other kind staying null. Destroying it ends the capture.
class Capture : public CameraCapture {
public:
    ~Capture() override
    {
        if (player)
            player->stop();
        if (camera) {
            // The torch goes off while the camera still runs, and only where the device supports
            // that mode.
            if (camera->isTorchModeSupported(QCamera::TorchOff))
                camera->setTorchMode(QCamera::TorchOff);
            camera->stop();
        }
        // The player and the session hold plain pointers to the sink, and the session one to the
        // camera, so they go first. Left to the members' own order, the reverse of their
        // declaration, the sink would be destroyed before its users.
        player.reset();
        session.reset();
        camera.reset();
        sink.reset();
    }

    bool hasTorch() const override { return camera && camera->isTorchModeSupported(QCamera::TorchOn); }

    void setTorchOn(bool on) override
    {
        if (camera)
            camera->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
    }

    // A sink whose frames reach `frameArrived` through `context`.
    void makeSink(QObject* context, CameraModule::FrameArrived frameArrived)
    {
        sink = std::make_unique<QVideoSink>();
        // With `context` as the receiver, the connection ends when that object is destroyed, and
        // frames delivered on another thread are queued to the context's thread, where the
        // conversion to an image then takes place.
        QObject::connect(
            sink.get(), &QVideoSink::videoFrameChanged, context,
            [frameArrived = std::move(frameArrived)](const QVideoFrame& frame) { frameArrived(frame.toImage()); });
    }

    std::unique_ptr<QMediaPlayer> player;
    std::unique_ptr<QCamera> camera;
    std::unique_ptr<QMediaCaptureSession> session;
    std::unique_ptr<QVideoSink> sink;
};

class Module final : public CameraModule {
public:
    explicit Module(ModuleLog log) : log_(log) {}

    bool hasCameras() override { return !QMediaDevices::videoInputs().isEmpty(); }

    bool hasDefaultCamera() override { return !QMediaDevices::defaultVideoInput().isNull(); }

    std::unique_ptr<CameraCapture> captureCamera(QObject* context, FrameArrived frameArrived) override
    {
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        // Null tells the caller that there is no camera to capture from; later failures reach only
        // the log.
        if (device.isNull())
            return nullptr;
        auto capture = std::make_unique<Capture>();
        capture->camera = std::make_unique<QCamera>(device);
        capture->session = std::make_unique<QMediaCaptureSession>();
        capture->makeSink(context, std::move(frameArrived));
        // Connected before the start, so that an error while starting is logged too. The handler
        // carries its own copy of the log and needs nothing of the module.
        QObject::connect(capture->camera.get(), &QCamera::errorOccurred, context,
                         [log = log_](QCamera::Error, const QString& message) {
                             log(QStringLiteral("QrScanner: the camera failed: %1").arg(message));
                         });
        capture->session->setCamera(capture->camera.get());
        capture->session->setVideoSink(capture->sink.get());
        capture->camera->start();
        return capture;
    }

    std::unique_ptr<CameraCapture> playVideo(const QString& path, QObject* context, FrameArrived frameArrived) override
    {
        // Never null, even for a file that cannot be played: that shows later, as a logged error
        // and no frames.
        auto capture = std::make_unique<Capture>();
        capture->makeSink(context, std::move(frameArrived));
        capture->player = std::make_unique<QMediaPlayer>();
        QObject::connect(capture->player.get(), &QMediaPlayer::errorOccurred, context,
                         [log = log_, path](QMediaPlayer::Error, const QString& message) {
                             log(QStringLiteral("QrScanner: the virtual camera cannot play %1: %2").arg(path, message));
                         });
        capture->player->setVideoSink(capture->sink.get());
        capture->player->setLoops(QMediaPlayer::Infinite);
        capture->player->setSource(QUrl::fromLocalFile(path));
        capture->player->play();
        return capture;
    }

    QStringList recognize(const QImage& grey) override
    {
        QStringList texts;
        // The view below takes one byte of brightness for each pixel, so a picture in another
        // format gives an empty list instead of being misread.
        if (grey.isNull() || grey.format() != QImage::Format_Grayscale8)
            return texts;
        try {
            // The view borrows the picture's pixels without copying them. The row length is passed
            // because QImage pads rows to four bytes: a grey picture 5 pixels wide has rows of 8
            // bytes, and reading it by width alone would skew every row after the first.
            const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                        static_cast<int>(grey.bytesPerLine()));
            ZXing::DecodeHints hints;
            hints.setFormats(ZXing::BarcodeFormat::QRCode);
            hints.setTryHarder(true);
            for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
                if (result.isValid())
                    texts.append(QString::fromStdString(result.text()));
            }
        } catch (const std::exception& error) {
            log_(QStringLiteral("QrScanner: a frame could not be read: %1").arg(QString::fromUtf8(error.what())));
            // A failed read counts as a frame without codes: texts gathered before the exception
            // are dropped, and the exception does not leave the module.
            texts.clear();
        }
        return texts;
    }

private:
    const ModuleLog log_;
};

}  // namespace

}  // namespace kit

// C linkage keeps the name unmangled, so that it can be looked up in the loaded library. The
// module is made on the first call and keeps that call's log, whatever later calls pass. The
// library owns it: the caller must not delete the pointer.
extern "C" Q_DECL_EXPORT kit::CameraModule* kitCameraModule(kit::ModuleLog log)
{
    static kit::Module module(log);
    return &module;
}
