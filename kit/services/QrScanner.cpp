#include "QrScanner.h"

#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Timer.h"

#include <QCamera>
#include <QFileInfo>
#include <QImageReader>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMimeDatabase>
#include <QMutex>
#include <QPainter>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <exception>

namespace kit {

namespace {

// A frame is read at most this many pixels a side (larger ones are scaled down first), and a
// virtual camera's picture may have at most this many frames, each at most this large.
constexpr int kLargestReadSide = 1600;
constexpr int kMostStillFrames = 240;
constexpr int kLargestStillSide = 4096;
constexpr const char* kNoCamera = "none";

struct ScannerSettings {
    QMutex mutex;
    QrScanner::Authorization authorization = QrScanner::Authorization::Authorized;
    bool virtualTorch = true;
    QString virtualCamera;  // empty: QUVAN_CAMERA
};

ScannerSettings& scannerSettings()
{
    static ScannerSettings settings;
    return settings;
}

// The scanners alive, so that pointing the virtual camera elsewhere reaches those capturing.
// Scanners are made, switched and destroyed on the main thread (a debug build checks), so this is
// read and changed there only.
std::vector<QrScanner*>& liveScanners()
{
    static std::vector<QrScanner*> scanners;
    return scanners;
}

QString virtualCameraPath()
{
    {
        QMutexLocker lock(&scannerSettings().mutex);
        if (!scannerSettings().virtualCamera.isEmpty())
            return scannerSettings().virtualCamera;
    }
    return qEnvironmentVariable("QUVAN_CAMERA");
}

bool usesVirtualCamera()
{
    return !virtualCameraPath().isEmpty();
}

// What a virtual camera's picture file holds: its frames with how long each shows; empty when
// the file is not a picture Qt reads (then it is tried as a video).
std::vector<std::pair<QImage, double>> readStills(const QString& path)
{
    std::vector<std::pair<QImage, double>> frames;
    QImageReader reader(path);
    if (!reader.canRead())
        return frames;
    while (static_cast<int>(frames.size()) < kMostStillFrames) {
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        if (frame.width() > kLargestStillSide || frame.height() > kLargestStillSide) {
            logWarning(QStringLiteral("QrScanner: the virtual camera's picture %1 is larger than %2 pixels a side")
                           .arg(path)
                           .arg(kLargestStillSide));
            frames.clear();
            return frames;
        }
        const int delay = reader.nextImageDelay();
        frames.emplace_back(std::move(frame), delay > 0 ? delay / 1000.0 : QrScanner::kStillFrameInterval);
        if (!reader.supportsAnimation() || !reader.canRead())
            break;
    }
    return frames;
}

}  // namespace

struct QrScanner::Capture {
    std::vector<std::pair<QImage, double>> stills;
    size_t stillIndex = 0;
    Ref<Timer> stillTimer;
    std::unique_ptr<QMediaPlayer> player;
    std::unique_ptr<QCamera> camera;
    std::unique_ptr<QMediaCaptureSession> session;
    std::unique_ptr<QVideoSink> sink;
    bool virtualCamera = false;

    void stop()
    {
        if (stillTimer)
            stillTimer->invalidate();
        stillTimer.reset();
        stills.clear();
        stillIndex = 0;
        if (player)
            player->stop();
        if (camera) {
            if (camera->isTorchModeSupported(QCamera::TorchOff))
                camera->setTorchMode(QCamera::TorchOff);
            camera->stop();
        }
        player.reset();
        session.reset();
        camera.reset();
        sink.reset();
    }
};

bool QrScanner::isCameraAvailable()
{
    const QString path = virtualCameraPath();
    if (path == QLatin1String(kNoCamera))
        return false;
    if (!path.isEmpty())
        return true;
    return !QMediaDevices::videoInputs().isEmpty();
}

QrScanner::Authorization QrScanner::authorizationStatus()
{
    QMutexLocker lock(&scannerSettings().mutex);
    return scannerSettings().authorization;
}

void QrScanner::setAuthorizationStatus(Authorization status)
{
    QMutexLocker lock(&scannerSettings().mutex);
    scannerSettings().authorization = status;
}

void QrScanner::requestAccess(std::function<void(bool)> done)
{
    bool granted = false;
    {
        QMutexLocker lock(&scannerSettings().mutex);
        if (scannerSettings().authorization == Authorization::NotDetermined)
            scannerSettings().authorization = Authorization::Authorized;
        granted = scannerSettings().authorization == Authorization::Authorized;
    }
    if (done)
        dispatch::main([done = std::move(done), granted] { done(granted); });
}

void QrScanner::setVirtualTorchAvailable(bool available)
{
    QMutexLocker lock(&scannerSettings().mutex);
    scannerSettings().virtualTorch = available;
}

void QrScanner::setVirtualCamera(const QString& path)
{
    {
        QMutexLocker lock(&scannerSettings().mutex);
        scannerSettings().virtualCamera = path;
    }
    // Said from another thread (a test's or a tool's), the scanners switch on the main thread.
    auto switchScanners = [] {
        for (QrScanner* scanner : std::vector<QrScanner*>(liveScanners()))
            scanner->switchCamera();
    };
    if (dispatch::isMainThread())
        switchScanners();
    else
        dispatch::main(switchScanners);
}

QString QrScanner::virtualCamera()
{
    return virtualCameraPath();
}

QStringList QrScanner::recognize(const QImage& image)
{
    QStringList texts;
    if (image.isNull())
        return texts;
    QImage frame = image;
    if (frame.width() > kLargestReadSide || frame.height() > kLargestReadSide)
        frame = frame.scaled(kLargestReadSide, kLargestReadSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (frame.hasAlphaChannel()) {
        QImage paper(frame.size(), QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter painter(&paper);
        painter.drawImage(0, 0, frame);
        painter.end();
        frame = paper;
    }
    const QImage grey = frame.convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        return texts;
    try {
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
        logWarning(QStringLiteral("QrScanner: a frame could not be read: %1").arg(QString::fromUtf8(error.what())));
        texts.clear();
    }
    return texts;
}

QrScanner::QrScanner(QObject* parent) : QObject(parent), capture_(std::make_unique<Capture>())
{
    Q_ASSERT_X(dispatch::isMainThread(), "QrScanner", "made off the main thread");
    liveScanners().push_back(this);
}

QrScanner::~QrScanner()
{
    Q_ASSERT_X(dispatch::isMainThread(), "~QrScanner", "destroyed off the main thread");
    auto& live = liveScanners();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    capture_->stop();
}

bool QrScanner::hasInput() const
{
    const QString path = virtualCameraPath();
    if (path == QLatin1String(kNoCamera))
        return false;
    if (!path.isEmpty())
        return QFileInfo(path).isReadable();
    return !QMediaDevices::defaultVideoInput().isNull();
}

void QrScanner::startRunning()
{
    if (running_)
        return;
    if (authorizationStatus() != Authorization::Authorized) {
        logWarning(QStringLiteral("QrScanner: the camera is not authorised; nothing is captured"));
        return;
    }
    running_ = true;
    ++run_;
    const QString path = virtualCameraPath();
    capture_->virtualCamera = !path.isEmpty();
    if (path == QLatin1String(kNoCamera))
        return;
    if (!path.isEmpty())
        startVirtual(path);
    else
        startCamera();
}

void QrScanner::stopRunning()
{
    if (!running_)
        return;
    running_ = false;
    torchOn_ = false;
    ++run_;
    capture_->stop();
}

void QrScanner::switchCamera()
{
    if (!running_)
        return;
    const bool torch = torchOn_;
    stopRunning();
    startRunning();
    if (torch)
        setTorchOn(true);
}

bool QrScanner::hasTorch() const
{
    if (usesVirtualCamera()) {
        if (!hasInput())
            return false;
        QMutexLocker lock(&scannerSettings().mutex);
        return scannerSettings().virtualTorch;
    }
    return capture_->camera && capture_->camera->isTorchModeSupported(QCamera::TorchOn);
}

bool QrScanner::setTorchOn(bool on)
{
    if (!running_ || !hasTorch())
        return false;
    if (capture_->camera)
        capture_->camera->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
    torchOn_ = on;
    return true;
}

// The virtual camera: the file is read off the main thread; a picture is shown frame by frame on
// the process clock, anything else is played as a video.
void QrScanner::startVirtual(const QString& path)
{
    const quint64 run = run_;
    auto shown = guarded(this, [this, run, path](std::vector<std::pair<QImage, double>> frames, bool video) {
        if (run != run_)
            return;
        if (!frames.empty())
            showStills(run, std::move(frames));
        else if (video)
            startVideo(run, path);
        else
            logWarning(
                QStringLiteral("QrScanner: the virtual camera's file %1 is neither a picture nor a video").arg(path));
    });
    dispatch::background([path, shown = std::move(shown)]() mutable {
        auto frames = readStills(path);
        const bool video = frames.empty() && QFileInfo(path).isReadable() &&
            QMimeDatabase().mimeTypeForFile(path).name().startsWith(QLatin1String("video/"));
        dispatch::main([frames = std::move(frames), video, shown = std::move(shown)]() mutable {
            shown(std::move(frames), video);
        });
    });
}

void QrScanner::showStills(quint64 run, std::vector<std::pair<QImage, double>> frames)
{
    if (run != run_)
        return;
    capture_->stills = std::move(frames);
    capture_->stillIndex = 0;
    nextStill();
}

void QrScanner::nextStill()
{
    if (!running_ || capture_->stills.empty())
        return;
    // Copies (the pixels are shared): the frame's reader may stop the capture, which lets the
    // stills go.
    const QImage frame = capture_->stills[capture_->stillIndex].first;
    const double delay = capture_->stills[capture_->stillIndex].second;
    capture_->stillIndex = (capture_->stillIndex + 1) % capture_->stills.size();
    frameArrived(frame);
    if (!running_)
        return;  // the frame's reader stopped the capture
    capture_->stillTimer = Timer::scheduled(delay, false, guarded(this, [this](Timer&) { nextStill(); }));
}

void QrScanner::startVideo(quint64 run, const QString& path)
{
    if (run != run_)
        return;
    capture_->sink = std::make_unique<QVideoSink>();
    capture_->player = std::make_unique<QMediaPlayer>();
    connect(capture_->sink.get(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (running_)
            frameArrived(frame.toImage());
    });
    connect(capture_->player.get(), &QMediaPlayer::errorOccurred, this,
            [path](QMediaPlayer::Error, const QString& message) {
                logWarning(QStringLiteral("QrScanner: the virtual camera cannot play %1: %2").arg(path, message));
            });
    capture_->player->setVideoSink(capture_->sink.get());
    capture_->player->setLoops(QMediaPlayer::Infinite);
    capture_->player->setSource(QUrl::fromLocalFile(path));
    capture_->player->play();
}

void QrScanner::startCamera()
{
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) {
        logInfo(QStringLiteral("QrScanner: no camera; the capture runs without input"));
        return;
    }
    capture_->camera = std::make_unique<QCamera>(device);
    capture_->session = std::make_unique<QMediaCaptureSession>();
    capture_->sink = std::make_unique<QVideoSink>();
    connect(capture_->sink.get(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (running_)
            frameArrived(frame.toImage());
    });
    connect(capture_->camera.get(), &QCamera::errorOccurred, this, [](QCamera::Error, const QString& message) {
        logWarning(QStringLiteral("QrScanner: the camera failed: %1").arg(message));
    });
    capture_->session->setCamera(capture_->camera.get());
    capture_->session->setVideoSink(capture_->sink.get());
    capture_->camera->start();
}

void QrScanner::frameArrived(const QImage& frame)
{
    if (frame.isNull())
        return;
    lastFrame_ = frame;
    ++framesShown_;
    if (onFrame)
        onFrame(frame);
    if (!running_ || reading_)
        return;
    reading_ = true;
    const quint64 run = run_;
    auto done = guarded(this, [this, run](const QStringList& texts) { recognised(run, texts); });
    dispatch::decode([frame, done = std::move(done)]() mutable {
        QStringList texts = recognize(frame);
        dispatch::main([texts = std::move(texts), done = std::move(done)]() mutable { done(texts); });
    });
}

void QrScanner::recognised(quint64 run, const QStringList& texts)
{
    reading_ = false;
    if (run != run_ || !running_ || texts.isEmpty() || !onCodes)
        return;
    onCodes(texts);
}

}  // namespace kit
