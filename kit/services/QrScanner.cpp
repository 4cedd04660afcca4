#include "QrScanner.h"

#include "CameraBridge.h"

#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Module.h"
#include "kit/foundation/Timer.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QMutex>
#include <QPainter>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace kit {

namespace {

constexpr const char* kNoCamera = "none";

// A frame within what recognition reads: a larger one scaled down.
QImage withinReadSide(const QImage& frame)
{
    const int side = QrScanner::kLargestReadSide;
    if (frame.width() <= side && frame.height() <= side)
        return frame;
    return frame.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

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

// The camera's module, loaded the first time it is wanted, from the folder this library is in. The
// decoding pool's threads ask for it too: a static is made once, by the first thread to come to
// it, while any other waits. Nothing when it cannot be loaded (said once in the log): the scanner
// then has no camera and recognises nothing.
CameraModule* cameraModule()
{
    static CameraModule* const module = []() -> CameraModule* {
        static const char anchor = 0;
        void* entry = moduleEntry(&anchor, QStringLiteral("libkit_camera.so"), "kitCameraModule",
                                  QStringLiteral("QrScanner: no camera"));
        using Entry = decltype(&kitCameraModule);
        return entry ? reinterpret_cast<Entry>(entry)(&logWarning) : nullptr;
    }();
    return module;
}

}  // namespace

// What the reader of a virtual camera's file found: a frame of a picture, or what the file is
// when it holds no frame to show.
struct QrScanner::FileFrame {
    enum class Kind {
        Animated,  // a frame; the next one is read when asked for
        Still,  // the picture's only frame: nothing more is read
        Video,  // not a picture: a video file, for the player
        Nothing,  // neither, or a picture past the bounds
    };
    Kind kind = Kind::Nothing;
    QImage image;
    double delay = kStillFrameInterval;
    QString problem;  // for Nothing
};

// A virtual camera's file, read on a thread of its own a frame at a time: the first at once, each
// next one when the capture asks for it (the frame before has been shown for its time), so at
// most one frame is decoded ahead of the screen, never the whole animation. Each frame is bounded
// before its pixels are set aside: a size announced past kLargestStillSide is not read, and
// Qt's reader refuses to allocate more than such a frame takes (a GIF announces only the size of
// each frame's patch, not of the picture it is drawn on). At the end of an animation the file is
// opened again, so it loops.
//
// The thread is never joined: stop() only tells it, and a read that blocks (a named pipe without
// a writer, a disk that does not answer) keeps it until the read returns or the process ends,
// while the capture and the application go on or quit. It holds its reader by a shared pointer
// and reports nothing once stopped.
class QrScanner::FileReader {
public:
    using Deliver = std::function<void(FileFrame)>;

    static std::shared_ptr<FileReader> start(const QString& path, Deliver deliver)
    {
        auto reader = std::make_shared<FileReader>(path, std::move(deliver));
        try {
            std::thread([reader] { reader->run(); }).detach();
        } catch (const std::system_error& error) {
            logWarning(QStringLiteral("QrScanner: cannot read the virtual camera's file %1: %2")
                           .arg(path, QString::fromLocal8Bit(error.what())));
        }
        return reader;
    }

    FileReader(QString path, Deliver deliver) : path_(std::move(path)), deliver_(std::move(deliver)) {}

    void next()
    {
        const std::lock_guard lock(mutex_);
        wanted_ = true;
        wake_.notify_one();
    }

    void stop()
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        wake_.notify_one();
    }

private:
    void run()
    {
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return wanted_ || stopped_; });
                if (stopped_)
                    return;
                wanted_ = false;
            }
            FileFrame frame = read();
            const bool last = frame.kind != FileFrame::Kind::Animated;
            {
                // Reported under the lock: nothing reaches a capture that was stopped meanwhile.
                const std::lock_guard lock(mutex_);
                if (stopped_)
                    return;
                deliver_(std::move(frame));
            }
            if (last)
                return;
        }
    }

    FileFrame read()
    {
        FileFrame frame;
        const bool first = !opened_;
        if (!reader_) {
            reader_ = std::make_unique<QImageReader>(path_);
            reader_->setAllocationLimit(kLargestFrameMegabytes);
            readThisPass_ = 0;
            opened_ = true;
        }
        if (first && !reader_->canRead()) {
            reader_.reset();
            // A video only from a file on disk: the player is driven from the main thread, which
            // must not wait on a pipe.
            const bool video = QFileInfo(path_).isFile() &&
                QMimeDatabase().mimeTypeForFile(path_).name().startsWith(QLatin1String("video/"));
            frame.kind = video ? FileFrame::Kind::Video : FileFrame::Kind::Nothing;
            frame.problem = QStringLiteral("neither a picture nor a video");
            return frame;
        }
        // Checked before any pixel is set aside where the file tells the size (a GIF tells only the
        // size of each frame's patch: the allocation limit bounds the picture it is drawn on).
        const QSize announced = reader_->size();
        const auto fits = [](const QSize& size) {
            return size.width() <= kLargestStillSide && size.height() <= kLargestStillSide;
        };
        const QImage image = fits(announced) ? reader_->read() : QImage();
        if (image.isNull() || !fits(image.size())) {
            const QString why = !fits(announced) || !image.isNull()
                ? QStringLiteral("larger than %1 pixels a side").arg(kLargestStillSide)
                : reader_->errorString();
            reader_.reset();
            if (readThisPass_ > 0)
                return read();  // the end of the animation, however it ends: from the start again
            frame.problem = QStringLiteral("a picture that is not shown: %1").arg(why);
            return frame;
        }
        ++readThisPass_;
        const bool more = reader_->supportsAnimation() && reader_->canRead();
        // Scaled here, once, rather than on the main thread for the preview and again for each read.
        frame.image = withinReadSide(image);
        if (first && !more) {
            frame.kind = FileFrame::Kind::Still;
            reader_.reset();
            return frame;
        }
        const int delay = reader_->nextImageDelay();
        frame.kind = FileFrame::Kind::Animated;
        frame.delay = delay >= kShortestDelayMs ? delay / 1000.0 : kStillFrameInterval;
        if (!more)
            reader_.reset();
        return frame;
    }

    // The memory a frame of kLargestStillSide pixels a side takes, 4 bytes a pixel, in Qt's unit.
    static constexpr int kLargestFrameMegabytes = kLargestStillSide * kLargestStillSide * 4 / (1024 * 1024);
    // Browsers show frames said to last less than this for the still interval, as pictures made
    // for them expect.
    static constexpr int kShortestDelayMs = 20;

    const QString path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = true;  // the first frame at once
    bool stopped_ = false;
    Deliver deliver_;  // called under mutex_
    // The reading thread's own.
    std::unique_ptr<QImageReader> reader_;
    bool opened_ = false;
    int readThisPass_ = 0;
};

struct QrScanner::Capture {
    std::shared_ptr<FileReader> file;
    QImage still;
    Ref<Timer> frameTimer;
    std::unique_ptr<CameraCapture> media;  // the machine's camera or a video file
    bool virtualCamera = false;

    void stop()
    {
        if (frameTimer)
            frameTimer->invalidate();
        frameTimer.reset();
        if (file)
            file->stop();
        file.reset();
        still = QImage();
        media.reset();
    }
};

bool QrScanner::isCameraAvailable()
{
    const QString path = virtualCameraPath();
    if (path == QLatin1String(kNoCamera))
        return false;
    if (!path.isEmpty())
        return true;
    CameraModule* module = cameraModule();
    return module && module->hasCameras();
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
    QImage frame = withinReadSide(image);
    if (frame.hasAlphaChannel()) {
        QImage paper(frame.size(), QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter painter(&paper);
        painter.drawImage(0, 0, frame);
        painter.end();
        frame = paper;
    }
    const QImage grey = frame.convertToFormat(QImage::Format_Grayscale8);
    CameraModule* module = cameraModule();
    if (grey.isNull() || !module)
        return texts;
    return module->recognize(grey);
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
    CameraModule* module = cameraModule();
    return module && module->hasDefaultCamera();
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
    return capture_->media && capture_->media->hasTorch();
}

bool QrScanner::setTorchOn(bool on)
{
    if (!running_ || !hasTorch())
        return false;
    if (capture_->media)
        capture_->media->setTorchOn(on);
    torchOn_ = on;
    return true;
}

// The virtual camera: a picture is shown frame by frame on the process clock, anything else is
// played as a video.
void QrScanner::startVirtual(const QString& path)
{
    const quint64 run = run_;
    auto read = guarded(this, [this, run, path](FileFrame frame) { fileFrameRead(run, path, std::move(frame)); });
    capture_->file = FileReader::start(path, [read = std::move(read)](FileFrame frame) {
        dispatch::main([read, frame = std::move(frame)]() mutable { read(std::move(frame)); });
    });
}

void QrScanner::fileFrameRead(quint64 run, const QString& path, FileFrame frame)
{
    if (run != run_ || !running_)
        return;
    switch (frame.kind) {
    case FileFrame::Kind::Still:
        capture_->still = std::move(frame.image);
        capture_->file.reset();
        showStill(run);
        return;
    case FileFrame::Kind::Animated: {
        frameArrived(frame.image);
        if (run != run_)
            return;  // the frame's reader stopped the capture
        // The next frame is read once this one has had its time.
        capture_->frameTimer = Timer::scheduled(frame.delay, false, guarded(this, [this, run](Timer&) {
                                                    if (run == run_ && capture_->file)
                                                        capture_->file->next();
                                                }));
        return;
    }
    case FileFrame::Kind::Video:
        capture_->file.reset();
        startVideo(run, path);
        return;
    case FileFrame::Kind::Nothing:
        capture_->file.reset();
        logWarning(QStringLiteral("QrScanner: the virtual camera's file %1 is %2").arg(path, frame.problem));
        return;
    }
}

void QrScanner::showStill(quint64 run)
{
    if (run != run_ || capture_->still.isNull())
        return;
    // A copy (the pixels are shared): the frame's reader may stop the capture, which lets the
    // still go.
    const QImage frame = capture_->still;
    frameArrived(frame);
    if (run != run_)
        return;  // the frame's reader stopped the capture
    capture_->frameTimer =
        Timer::scheduled(kStillFrameInterval, false, guarded(this, [this, run](Timer&) { showStill(run); }));
}

void QrScanner::startVideo(quint64 run, const QString& path)
{
    if (run != run_)
        return;
    CameraModule* module = cameraModule();
    if (!module)
        return;
    capture_->media = module->playVideo(path, this, [this](const QImage& frame) {
        if (running_)
            frameArrived(frame);
    });
}

void QrScanner::startCamera()
{
    CameraModule* module = cameraModule();
    if (!module)
        return;
    capture_->media = module->captureCamera(this, [this](const QImage& frame) {
        if (running_)
            frameArrived(frame);
    });
    if (!capture_->media)
        logInfo(QStringLiteral("QrScanner: no camera; the capture runs without input"));
}

void QrScanner::setReadingPaused(bool paused)
{
    readingPaused_ = paused;
    readNewest();
}

void QrScanner::frameArrived(const QImage& frame)
{
    if (frame.isNull())
        return;
    const bool changed = frame.cacheKey() != lastFrame_.cacheKey();
    lastFrame_ = frame;
    ++framesShown_;
    if (changed && onFrame)
        onFrame(frame);
    readNewest();
}

void QrScanner::readNewest()
{
    // A still picture is shown again and again: the codes it holds were told when it was read.
    if (!running_ || reading_ || readingPaused_ || lastFrame_.isNull() || lastFrame_.cacheKey() == readKey_)
        return;
    reading_ = true;
    readKey_ = lastFrame_.cacheKey();
    ++framesRead_;
    const quint64 run = run_;
    auto done = guarded(this, [this, run](const QStringList& texts) { recognised(run, texts); });
    dispatch::decode([frame = lastFrame_, done = std::move(done)]() mutable {
        QStringList texts = recognize(frame);
        dispatch::main([texts = std::move(texts), done = std::move(done)]() mutable { done(texts); });
    });
}

void QrScanner::recognised(quint64 run, const QStringList& texts)
{
    reading_ = false;
    // Nothing read after something read: the codes have gone out of view (said once).
    if (run == run_ && running_ && (!texts.isEmpty() || std::exchange(codesInView_, false))) {
        codesInView_ = !texts.isEmpty();
        if (onCodes)
            onCodes(texts);
    }
    // A frame that came during the read, unless what was told paused reading.
    readNewest();
}

}  // namespace kit
