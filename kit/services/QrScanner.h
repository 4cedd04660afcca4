#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace kit {

// The phone's camera with QR recognition: frames from the default video input and the QR texts
// found in them. Frames come from the machine's camera through QtMultimedia, or, when the
// environment variable QUVAN_CAMERA names a file, from a virtual camera that shows that file: a
// picture (an animated one plays its frames, looped) or a video (looped). QUVAN_CAMERA=none is a
// machine without a camera. A picture is read on a thread of its own, one frame when it is due
// and none ahead, each within kLargestStillSide pixels a side and the memory that takes; a read
// that blocks (a pipe, a slow disk) holds up neither the scanner's end nor the application's: the
// thread is left to it and ends when the read does; a frame larger than recognition reads is
// scaled down there, once. Recognition is zxing-cpp's, on kit's decoding pool, one frame at a
// time and each picture once: a frame that shows the picture read last (a still picture shown
// again) is not read again, frames that arrive during a read are shown but not read, and the
// newest is read when the read ends. Texts reach `onCodes` on the main thread, only while the
// capture runs, and so does the news that the codes have left the view. While reading is paused
// (a screen asks the user about a code) frames are shown and none is read. QtMultimedia and
// zxing-cpp are in a module the scanner loads when it first wants them (CameraBridge.h); without
// it there is no camera and no code is read.
//
// There is no camera permission on a desktop, so authorisation is a setting that starts as
// authorised; tests script it, and the torch of the virtual camera, with the static setters, which
// any thread may call. A scanner itself is made, used and destroyed on the main thread.
class QrScanner : public QObject {
    Q_OBJECT

public:
    enum class Authorization { NotDetermined, Restricted, Denied, Authorized };

    // Whether the machine has a camera (or the virtual one).
    static bool isCameraAvailable();
    static Authorization authorizationStatus();
    // Asks for access: answers on the main thread, after the call; a status not yet determined
    // becomes authorised.
    static void requestAccess(std::function<void(bool granted)> done);

    // For tests and the run script.
    static void setAuthorizationStatus(Authorization status);
    // Whether the virtual camera has a torch (it has one until told otherwise).
    static void setVirtualTorchAvailable(bool available);
    // Points the virtual camera at another file (an empty text: back to QUVAN_CAMERA); scanners
    // that are capturing switch to it at once, as a camera turned to another code (said from
    // another thread, as soon as the main thread comes to it).
    static void setVirtualCamera(const QString& path);
    static QString virtualCamera();

    // The QR texts zxing-cpp reads in a picture, in the order it finds them. A picture with
    // transparency is read as if printed on white paper.
    static QStringList recognize(const QImage& image);

    // The virtual camera shows a still picture ten times a second, on the process clock, and an
    // animated one's frames for as long as each says (this long when it says less than 20 ms).
    static constexpr double kStillFrameInterval = 0.1;
    // A virtual camera's picture is at most this many pixels a side; a picture whose frames would
    // take more memory than a frame this large is not shown.
    static constexpr int kLargestStillSide = 4096;
    // A frame is read for codes at most this many pixels a side: a larger one is scaled down
    // first, and a virtual camera's frame is shown at that size.
    static constexpr int kLargestReadSide = 1600;

    explicit QrScanner(QObject* parent = nullptr);
    ~QrScanner() override;

    // Whether there is an input to capture from (a camera or a readable virtual file).
    bool hasInput() const;
    // Starts and stops the capture. Nothing is captured while the camera is not authorised.
    void startRunning();
    void stopRunning();
    bool isRunning() const { return running_; }

    bool hasTorch() const;
    // Switches the torch while the capture runs; false (and nothing changes) without a torch or
    // a capture. Stopping switches it off.
    bool setTorchOn(bool on);
    bool isTorchOn() const { return torchOn_; }

    // Pauses reading frames for codes, or resumes it: the newest frame shown is read at once if
    // it was not. Stopping and starting the capture leaves it as it is.
    void setReadingPaused(bool paused);
    bool isReadingPaused() const { return readingPaused_; }

    // Each new picture shown, on the main thread (the preview); a still picture shown again is
    // not handed over again.
    std::function<void(const QImage&)> onFrame;
    // The texts recognised in one frame, on the main thread; and once an empty list, for the
    // first frame read without a code after frames with codes: what was in view has left it.
    std::function<void(const QStringList&)> onCodes;

    QImage lastFrame() const { return lastFrame_; }
    int framesShown() const { return framesShown_; }
    // The frames handed to recognition so far.
    int framesRead() const { return framesRead_; }

private:
    struct Capture;
    struct FileFrame;
    class FileReader;

    void startVirtual(const QString& path);
    void fileFrameRead(quint64 run, const QString& path, FileFrame frame);
    void showStill(quint64 run);
    void startVideo(quint64 run, const QString& path);
    void startCamera();
    void frameArrived(const QImage& frame);
    // Reads the newest frame when nothing stops it and it was not read yet.
    void readNewest();
    void recognised(quint64 run, const QStringList& texts);
    void switchCamera();

    std::unique_ptr<Capture> capture_;
    bool running_ = false;
    bool torchOn_ = false;
    bool reading_ = false;
    bool readingPaused_ = false;
    bool codesInView_ = false;  // the last frame read held a code (kept from one run to the next)
    quint64 run_ = 0;  // bumped by every start and stop: work of an earlier run is dropped
    QImage lastFrame_;
    qint64 readKey_ = 0;  // the picture read last (QImage::cacheKey)
    int framesShown_ = 0;
    int framesRead_ = 0;
};

}  // namespace kit
