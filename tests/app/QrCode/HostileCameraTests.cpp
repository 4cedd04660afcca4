// The virtual camera against files made to hurt it: an animation of many frames on a huge canvas
// in a few kilobytes, a canvas past the memory a frame may take, and a named pipe that never
// delivers, which holds up neither the screen's end nor the app's quit. And the animated
// pictures a camera may honestly show, read frame by frame and looped.
#include "QrCodeTestSupport.h"
#include "User/QrCode/QrScanningViewController.h"
#include "kit/ui/Application.h"

#include "../../kit/PictureTestSupport.h"
#include "../AppShell/StoreTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qrtest;

namespace {

// A GIF of black-and-white frames drawn at the corner of a canvas of `canvas` pixels, each shown
// for `delay` hundredths of a second, looping. The pixels are written as codes of three bits with
// no compression (a clear code before every pair), which any reader takes. A frame of one pixel
// on a large canvas takes a few bytes, and every frame is decoded to the whole canvas.
QByteArray gif(const QSize& canvas, const std::vector<QImage>& frames, int delay)
{
    QByteArray bytes("GIF89a");
    const auto word = [&bytes](int value) {
        bytes += static_cast<char>(value & 0xff);
        bytes += static_cast<char>((value >> 8) & 0xff);
    };
    word(canvas.width());
    word(canvas.height());
    bytes += QByteArray("\x80\x00\x00\x00\x00\x00\xff\xff\xff", 9);  // black and white
    bytes += QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (const QImage& frame : frames) {
        bytes += QByteArray("\x21\xf9\x04\x00", 4);
        word(delay);
        bytes += QByteArray("\x00\x00\x2c\x00\x00\x00\x00", 7);
        word(frame.width());
        word(frame.height());
        bytes += '\x00';
        QByteArray codes;
        quint32 pending = 0;
        int bits = 0;
        const auto put = [&](quint32 code) {
            pending |= code << bits;
            for (bits += 3; bits >= 8; bits -= 8, pending >>= 8)
                codes += static_cast<char>(pending & 0xff);
        };
        int written = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                if (written++ % 2 == 0)
                    put(4);
                put(qGray(frame.pixel(x, y)) < 128 ? 0 : 1);
            }
        }
        put(5);
        if (bits > 0)
            codes += static_cast<char>(pending & 0xff);
        bytes += '\x02';
        for (qsizetype at = 0; at < codes.size(); at += 255) {
            const QByteArray block = codes.mid(at, 255);
            bytes += static_cast<char>(block.size());
            bytes += block;
        }
        bytes += '\x00';
    }
    return bytes + ';';
}

QImage dot()
{
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::black);
    return pixel;
}

// The code of `text` printed on white paper.
QImage printed(const QString& text)
{
    QImage paper(240, 240, QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(QRect(20, 20, 200, 200), QRCodeGenerator::qrImageForString(text, 200).pixels());
    return paper;
}

// Whether this process has the file open.
bool holdsOpen(const QString& path)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(descriptors.filePath(fd)) == file)
            return true;
    }
    return false;
}

// Waits until the capture's reader thread has the file open, without running the event loop: what
// that thread reads meanwhile is posted to the loop and cannot be shown before the caller goes on.
bool openedOffTheLoop(const QString& path)
{
    QElapsedTimer waited;
    waited.start();
    while (!holdsOpen(path)) {
        if (waited.elapsed() > kt::kHangGuardMs)
            return false;
        QThread::usleep(200);
    }
    return true;
}

// The pipe's writing end, opened without waiting: -1 while nobody reads from it.
int pipeWriter(const QByteArray& pipe)
{
    return ::open(pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
}

class HostileCamera : public QrScreenTest {
protected:
    QString written(const QString& name, const QByteArray& bytes)
    {
        QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QByteArray namedPipe(const QString& name)
    {
        QByteArray path = QFile::encodeName(folder.filePath(name));
        EXPECT_EQ(::mkfifo(path.constData(), 0600), 0);
        return path;
    }
};

}  // namespace

TEST_F(HostileCamera, AnAnimatedPictureShowsItsFramesInTurnAndLoops)
{
    kt::VirtualClock clock;
    kit::QrScanner::setVirtualCamera(
        written(QStringLiteral("two.gif"),
                gif(QSize(240, 240), {printed(QStringLiteral("一")), printed(QStringLiteral("二"))}, 50)));
    kit::QrScanner scanner;
    QStringList codes;
    scanner.onCodes = [&](const QStringList& texts) { codes += texts; };
    scanner.startRunning();
    ASSERT_TRUE(kt::pumpUntil([&] { return codes.size() == 1; }));
    for (const int seen : {2, 3}) {
        clock.advance(0.5);
        ASSERT_TRUE(kt::pumpUntil([&] { return codes.size() == seen; }));
    }
    EXPECT_EQ(codes, QStringList({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("一")}));
    EXPECT_EQ(scanner.framesShown(), 3);
}

// 240 frames of 512 x 512 pixels in 1.4 KB: 240 MB decoded, were they decoded ahead. Each frame
// is decoded when it is due, and none once the capture stops.
TEST_F(HostileCamera, AHugeAnimationIsDecodedAFrameAtATimeAndNoFurtherOnceStopped)
{
    kt::VirtualClock clock;
    const QString path = written(QStringLiteral("many.gif"), gif(QSize(512, 512), std::vector<QImage>(240, dot()), 10));
    kit::QrScanner::setVirtualCamera(path);
    kit::QrScanner scanner;
    constexpr qint64 kFrameBytes = 512 * 512 * 4;
    // A frame shown is decoded, drawn over the one before and read on white paper: a few blocks
    // of its size each.
    constexpr int kBlocksAFrame = 4;
    {
        picturetest::LargestAllocation frames(kFrameBytes);
        scanner.startRunning();
        ASSERT_TRUE(kt::pumpUntil([&] { return scanner.framesShown() == 1; }));
        for (int shown = 2; shown <= 4; ++shown) {
            clock.advance(0.1);
            ASSERT_TRUE(kt::pumpUntil([&] { return scanner.framesShown() == shown; }));
        }
        if (picturetest::LargestAllocation::available()) {
            EXPECT_LE(frames.counted(), 4 * kBlocksAFrame);
        }
        EXPECT_EQ(scanner.lastFrame().size(), QSize(512, 512));
    }
    scanner.stopRunning();
    ASSERT_TRUE(kt::pumpUntil([&] { return !holdsOpen(path); })) << "the file is let go with the capture";

    // Stopped while the first frame is read: that one is the last.
    picturetest::LargestAllocation frames(kFrameBytes);
    scanner.startRunning();
    ASSERT_TRUE(openedOffTheLoop(path));
    scanner.stopRunning();
    ASSERT_TRUE(kt::pumpUntil([&] { return !holdsOpen(path); }));
    if (picturetest::LargestAllocation::available()) {
        EXPECT_LE(frames.counted(), kBlocksAFrame);
    }
    clock.advance(1);
    kt::settleWorkers();
    EXPECT_EQ(scanner.framesShown(), 4);
}

// 5000 x 5000 pixels (100 MB a frame, within Qt's own limit) in a hundred bytes: refused before
// the canvas is set aside, though the file announces only one pixel a frame.
TEST_F(HostileCamera, APicturePastTheFrameBudgetIsRefusedBeforeItsPixelsAreSetAside)
{
    kt::VirtualClock clock;
    const QString path = written(QStringLiteral("canvas.gif"), gif(QSize(5000, 5000), {dot(), dot(), dot()}, 10));
    kit::QrScanner::setVirtualCamera(path);
    kit::QrScanner scanner;
    LogCapture log;
    picturetest::LargestAllocation largest;
    scanner.startRunning();
    ASSERT_TRUE(kt::pumpUntil([&] { return log.contains(path); }));
    if (picturetest::LargestAllocation::available()) {
        constexpr qint64 kLargestFrameBytes =
            qint64(kit::QrScanner::kLargestStillSide) * kit::QrScanner::kLargestStillSide * 4;
        EXPECT_LE(largest.bytes(), kLargestFrameBytes);
    }
    clock.advance(1);
    kt::settleWorkers();
    EXPECT_EQ(scanner.framesShown(), 0);
}

// A scanner screen left while its camera waits on a pipe goes at once; what comes through the pipe
// afterwards reaches nobody, and the next scanner reads its code.
TEST_F(HostileCamera, ANamedPipeHoldsUpNeitherTheScreensEndNorTheNextScanner)
{
    const QByteArray pipe = namedPipe(QStringLiteral("camera.pipe"));
    kit::QrScanner::setVirtualCamera(QFile::decodeName(pipe));
    std::weak_ptr<QrScanningViewController> left = push(std::make_shared<QrScanningViewController>());
    int writer = -1;
    ASSERT_TRUE(kt::pumpUntil([&] { return (writer = pipeWriter(pipe)) >= 0; }));
    navigation->popViewControllerAnimated(false);
    kt::settle();
    EXPECT_TRUE(left.expired());

    const QByteArray late = gif(QSize(240, 240), {printed(QStringLiteral("late"))}, 10);
    ASSERT_LT(late.size(), 64 * 1024) << "held by the pipe whole, read or not";
    ASSERT_EQ(::write(writer, late.constData(), static_cast<size_t>(late.size())), late.size());
    ::close(writer);
    ASSERT_TRUE(kt::pumpUntil([&] {
        const int probe = pipeWriter(pipe);
        if (probe >= 0)
            ::close(probe);
        return probe < 0;
    })) << "the reader lets go of the pipe once its read returns";

    kit::QrScanner::setVirtualCamera(codeFile(QStringLiteral("next"), QStringLiteral("next")));
    push(std::make_shared<QrScanningViewController>());
    ASSERT_TRUE(kt::pumpUntil([] { return alertShows(); }));
    ASSERT_TRUE(onlyAlert());
    EXPECT_EQ(onlyAlert()->message(), QStringLiteral("next"));
}

namespace {

// The app of the helper below: the scanner screen over the camera QUVAN_CAMERA names.
struct ScannerApp : kit::ApplicationDelegate {
    bool applicationDidFinishLaunchingWithOptions(kit::Application&, const kit::Value&) override
    {
        window = std::make_unique<kit::Window>();
        window->setRootViewController(
            std::make_shared<kit::NavigationController>(std::make_shared<QrScanningViewController>()));
        window->makeKeyAndVisible();
        return true;
    }
    std::unique_ptr<kit::Window> window;
};

}  // namespace

// The app quits on SIGTERM the normal way while its camera's read waits on a pipe that nobody
// writes to: the read is left behind, not waited for.
TEST(HostileCameraQuit, SigtermQuitsWhileTheCameraWaitsOnAPipe)
{
    QTemporaryDir folder;
    const QByteArray pipe = QFile::encodeName(folder.filePath(QStringLiteral("camera.pipe")));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUVAN_CAMERA"), QFile::decodeName(pipe));
    environment.insert(QStringLiteral("QUVAN_SCANNER_HELPER"), QStringLiteral("1"));
    helper.setProcessEnvironment(environment);
    helper.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=HostileCameraQuit.DISABLED_ScansUntilTold"),
                  QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(helper.waitForStarted(kt::kHangGuardMs));
    int writer = -1;
    ASSERT_TRUE(
        kt::pumpUntil([&] { return (writer = pipeWriter(pipe)) >= 0 || helper.state() == QProcess::NotRunning; }));
    ASSERT_GE(writer, 0) << helper.readAllStandardError().toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(helper.processId()), SIGTERM), 0);
    const bool ended = helper.waitForFinished(kt::kHangGuardMs);
    ::close(writer);
    ASSERT_TRUE(ended) << "the quit waited for the pipe";
    const QString errors = QString::fromLocal8Bit(helper.readAllStandardError());
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(helper.exitCode(), 0) << errors.toStdString();
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
        EXPECT_FALSE(errors.contains(QLatin1String(report))) << errors.toStdString();
    EXPECT_TRUE(helper.readAllStandardOutput().contains("LOOP ENDED 0"));
}

// Not a test: the app that the test above starts in a process of its own and signals.
TEST(HostileCameraQuit, DISABLED_ScansUntilTold)
{
    if (qEnvironmentVariableIsEmpty("QUVAN_SCANNER_HELPER"))
        GTEST_SKIP() << "started by the quit test only";
    const int code = kit::Application::shared().run(std::make_shared<ScannerApp>());
    kit::Application::shared().releaseDelegate();
    std::printf("LOOP ENDED %d\n", code);
    std::fflush(stdout);
}
