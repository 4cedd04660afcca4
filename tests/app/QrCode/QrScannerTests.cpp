// kit's camera with QR recognition, on its virtual camera: what zxing-cpp reads back of
// libqrencode's codes, frames of a picture file on the process clock, and the states a test
// scripts (authorisation, the torch, no camera, a file that is not there, no camera module).
#include "QrCodeTestSupport.h"
#include "User/QrCode/QrScanningModel.h"
#include "kit/foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <thread>

using namespace qrtest;

namespace {

// Checks kit's QR scanner and the scanner screen's model through what they answer to pictures and
// texts made on the spot. The recognition test hands images straight to recognize, while the
// capture tests write a picture file, point the virtual camera at it, start a scanner and wait for
// its callbacks and counters. Camera, authorisation and torch settings are static, so a change
// reaches a scanner already running, and the fixture puts them back after each test. Where a test
// holds a virtual clock, time moves by advance, and settleWorkers then lets background work finish
// before counts are compared. The model tests need neither window nor camera.
class QrScanner : public QrScreenTest {};

}  // namespace

TEST_F(QrScanner, ReadsBackWhatTheGeneratorDrew)
{
    // Texts of every kind a code may carry: Chinese (UTF-8 in 8-bit mode), a long address, case.
    const QStringList texts = {QStringLiteral("demo"), QStringLiteral("张三 的 账号"),
                               QStringLiteral("https://example.com/app/html/news.html?id=42&from=qr"),
                               QStringLiteral("MiXeD case 123"), QString(300, QLatin1Char('x'))};
    for (const QString& text : texts) {
        const kit::Image code = QRCodeGenerator::qrImageForString(text, 300);
        ASSERT_FALSE(code.isNull()) << text.toStdString();
        // The generator's picture is transparent around the modules: read as printed on paper.
        EXPECT_EQ(kit::QrScanner::recognize(code.pixels()), QStringList{text}) << text.toStdString();
        // Here the 300 pixel code is stretched to 360 and sits inside a 400 pixel paper with 20
        // pixels of white on each side, so it must be found within a larger grey picture, not just
        // read edge to edge.
        EXPECT_EQ(kit::QrScanner::recognize(cameraFrameOf(code.pixels())), QStringList{text}) << text.toStdString();
    }
    EXPECT_TRUE(kit::QrScanner::recognize(QImage()).isEmpty());
    QImage blank(200, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_TRUE(kit::QrScanner::recognize(blank).isEmpty());
    // Noise, a sliver and a frame far larger than a camera's are read without harm.
    QImage noise(640, 480, QImage::Format_RGB32);
    // A fixed seed gives the same noise on each run, so a failure can be repeated. The unsigned
    // product wraps at 32 bits, and the shift by 8 leaves 24 bits for the colour while dropping
    // the low bits, which vary least in a generator of this kind.
    quint32 seed = 12345;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            noise.setPixel(x, y, seed >> 8);
        }
    }
    EXPECT_TRUE(kit::QrScanner::recognize(noise).isEmpty());
    // One pixel of width cannot hold a code whatever the pixels are, so the picture needs no
    // filling.
    EXPECT_TRUE(kit::QrScanner::recognize(QImage(1, 4000, QImage::Format_RGB32)).isEmpty());
    QImage large(4000, 3000, QImage::Format_RGB32);
    large.fill(Qt::white);
    {
        // The braces end the painter before the image is handed on for reading.
        QPainter painter(&large);
        painter.drawImage(QRect(1000, 500, 2000, 2000),
                          QRCodeGenerator::qrImageForString(QStringLiteral("big"), 500).pixels());
    }
    EXPECT_EQ(kit::QrScanner::recognize(large), QStringList{QStringLiteral("big")}) << "scaled down, still read";
}

TEST_F(QrScanner, TheVirtualCameraShowsItsPictureOnTheClockAndStops)
{
    // Declared before the scanner, so the capture runs on this clock from its first frame and
    // outlives no part of it.
    kt::VirtualClock clock;
    kit::QrScanner::setVirtualCamera(codeFile(QStringLiteral("第一个"), QStringLiteral("first")));
    kit::QrScanner scanner;
    EXPECT_TRUE(kit::QrScanner::isCameraAvailable());
    EXPECT_TRUE(scanner.hasInput());
    QStringList codes;
    scanner.onCodes = [&](const QStringList& texts) { codes += texts; };
    int previews = 0;
    scanner.onFrame = [&](const QImage&) { ++previews; };
    scanner.startRunning();
    ASSERT_TRUE(kt::pumpUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes, QStringList{QStringLiteral("第一个")});
    EXPECT_EQ(scanner.lastFrame().size(), QSize(640, 1136));
    EXPECT_EQ(scanner.framesShown(), 1);

    // The same picture, frame after frame: shown on the clock, handed to the preview and read once.
    for (int frame = 0; frame < 20; ++frame) {
        // One interval at a time, with the workers settled in between, so that each step yields
        // one countable frame: the first frame and these 20 make the 21 expected below.
        clock.advance(kit::QrScanner::kStillFrameInterval);
        kt::settleWorkers();
    }
    EXPECT_EQ(scanner.framesShown(), 21);
    // Showing and delivering are counted apart: framesShown grows with each tick of the clock,
    // while onFrame and the reader are given an unchanged picture once.
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(scanner.framesRead(), 1);
    EXPECT_EQ(codes.size(), 1);

    // Turned to another code while capturing.
    kit::QrScanner::setVirtualCamera(codeFile(QStringLiteral("second"), QStringLiteral("second")));
    // The test does not advance the clock here: the change of camera is enough to bring the new
    // picture to the running scanner.
    ASSERT_TRUE(kt::pumpUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(codes.last(), QStringLiteral("second"));
    EXPECT_EQ(previews, 2);

    scanner.stopRunning();
    // Taken after the stop, so the comparison covers just what happens in the second that follows.
    const int shown = scanner.framesShown();
    clock.advance(1);
    kt::settleWorkers();
    EXPECT_EQ(scanner.framesShown(), shown);
    EXPECT_EQ(codes.size(), 2);
}

// A camera picture far larger than a code needs is scaled down once, as it is read from its file,
// and nothing is read while reading is paused; the newest frame is read once it resumes.
TEST_F(QrScanner, ALargePictureIsScaledOnceAndAPauseReadsNothing)
{
    kt::VirtualClock clock;
    QImage large(4096, 3072, QImage::Format_RGB32);
    large.fill(Qt::white);
    {
        QPainter painter(&large);
        painter.drawImage(QRect(1048, 536, 2000, 2000),
                          QRCodeGenerator::qrImageForString(QStringLiteral("大图"), 500).pixels());
    }
    // Saved directly and not through frameFile, which would draw the picture into a 640 x 1136
    // frame and lose the size this test is about.
    const QString largeFile = folder.filePath(QStringLiteral("large.png"));
    ASSERT_TRUE(large.save(largeFile));
    kit::QrScanner::setVirtualCamera(largeFile);
    kit::QrScanner scanner;
    QStringList codes;
    scanner.onCodes = [&](const QStringList& texts) { codes += texts; };
    scanner.startRunning();
    // The first read has to be over before the pause, or the count of one read expected during the
    // pause could not be told from a read still on its way.
    ASSERT_TRUE(kt::pumpUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes, QStringList{QStringLiteral("大图")});
    // Both sides shrink by 2.56, which keeps the 4:3 shape: 4096 / 2.56 = 1600 and 3072 / 2.56 =
    // 1200. The code, 2000 pixels wide in the file, is still about 781 wide.
    EXPECT_EQ(scanner.lastFrame().size(), QSize(1600, 1200));

    scanner.setReadingPaused(true);
    kit::QrScanner::setVirtualCamera(codeFile(QStringLiteral("paused"), QStringLiteral("paused")));
    // No code is told during a pause, so the arrival of the new picture is recognised by its size,
    // which differs from the 1600 x 1200 of the one before.
    ASSERT_TRUE(kt::pumpUntil([&] { return scanner.lastFrame().size() == QSize(640, 1136); }));
    for (int frame = 0; frame < 20; ++frame) {
        clock.advance(kit::QrScanner::kStillFrameInterval);
        kt::settleWorkers();
    }
    EXPECT_EQ(scanner.framesRead(), 1);
    EXPECT_EQ(codes.size(), 1);

    scanner.setReadingPaused(false);
    ASSERT_TRUE(kt::pumpUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(codes.last(), QStringLiteral("paused"));
    // One read for the large picture and one after the pause: the frames shown meanwhile were not
    // queued up for reading.
    EXPECT_EQ(scanner.framesRead(), 2);
}

TEST_F(QrScanner, CodesLeavingTheViewAreToldOnce)
{
    kt::VirtualClock clock;
    const QString code = codeFile(QStringLiteral("海报"), QStringLiteral("poster"));
    kit::QrScanner::setVirtualCamera(code);
    kit::QrScanner scanner;
    // The calls are kept one by one. Appending their texts to a single list, as other tests do,
    // would lose a call that brings an empty list, and that call is what this test waits for.
    std::vector<QStringList> reads;
    scanner.onCodes = [&](const QStringList& texts) { reads.push_back(texts); };
    scanner.startRunning();
    ASSERT_TRUE(kt::pumpUntil([&] { return reads.size() == 1; }));

    // Drawing a null image paints nothing, so this file shows the desk and the blank paper without
    // a code.
    kit::QrScanner::setVirtualCamera(frameFile(QImage(), QStringLiteral("desk")));
    ASSERT_TRUE(kt::pumpUntil([&] { return reads.back().isEmpty(); }));
    // The count is remembered and not assumed, since what matters is that further frames of the
    // same empty view add no call.
    const std::size_t told = reads.size();
    for (int frame = 0; frame < 5; ++frame) {
        clock.advance(kit::QrScanner::kStillFrameInterval);
        kt::settleWorkers();
    }
    EXPECT_EQ(reads.size(), told) << "an empty desk is told once";
    // The same file as at the start. Its code is told again because the empty view came in
    // between, so a code is new once it has left the view.
    kit::QrScanner::setVirtualCamera(code);
    ASSERT_TRUE(kt::pumpUntil([&] { return !reads.back().isEmpty(); }));
    EXPECT_EQ(reads.back(), QStringList{QStringLiteral("海报")});
}

TEST_F(QrScanner, WhatTheCameraCannotDo)
{
    kt::VirtualClock clock;
    const QString code = codeFile(QStringLiteral("seen"), QStringLiteral("seen"));
    // The two flags are separate answers: available is whether there is a camera at all, input is
    // whether a scanner can take pictures from it. A missing file leaves the camera available but
    // without input, whereas a file with unusable content still counts as input and fails later,
    // when it is decoded.
    struct Case {
        const char* name;
        QString camera;
        kit::QrScanner::Authorization authorization;
        bool available;
        bool input;
    };
    const Case cases[] = {
        {"not authorised", code, kit::QrScanner::Authorization::Denied, true, true},
        {"restricted", code, kit::QrScanner::Authorization::Restricted, true, true},
        {"no camera", QStringLiteral("none"), kit::QrScanner::Authorization::Authorized, false, false},
        {"a file that is not there", folder.filePath(QStringLiteral("missing.png")),
         kit::QrScanner::Authorization::Authorized, true, false},
        {"a file that is no picture", folder.filePath(QStringLiteral("QrScannerNotes.txt")),
         kit::QrScanner::Authorization::Authorized, true, true},
    };
    // The table above holds just the path, so the file has to be written before the loop reaches
    // its case, where hasInput is expected to be true.
    QFile notes(folder.filePath(QStringLiteral("QrScannerNotes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture, not a video");
    notes.close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::QrScanner::setAuthorizationStatus(c.authorization);
        kit::QrScanner::setVirtualCamera(c.camera);
        kit::QrScanner scanner;
        EXPECT_EQ(kit::QrScanner::isCameraAvailable(), c.available);
        EXPECT_EQ(scanner.hasInput(), c.input);
        QStringList codes;
        scanner.onCodes = [&](const QStringList& texts) { codes += texts; };
        scanner.startRunning();
        // Nothing is expected to happen, so there is no condition to wait for. Two rounds give
        // work that the first one merely set going the chance to show up before the counts are
        // checked.
        clock.advance(1);
        kt::settleWorkers();
        clock.advance(1);
        kt::settleWorkers();
        EXPECT_EQ(scanner.framesShown(), 0);
        EXPECT_TRUE(codes.isEmpty());
        EXPECT_FALSE(scanner.isTorchOn());
        scanner.stopRunning();
    }
}

namespace {

// Run in a process whose kit services come from a folder without the camera's module: no camera,
// no code read (the first attempt on a decoding thread), the picture still shown, one warning.
void scanWithoutTheCameraModule(const QString& code)
{
    // Atomic because the log line may come from the decoding thread started below.
    std::atomic<int> warnings = 0;
    kit::addLogSink([&warnings](const QString& line) {
        if (line.contains(QLatin1String("libkit_camera.so")))
            ++warnings;
    });
    // With neither the variable nor a virtual camera set, the scanner turns to the machine's own
    // camera, which is the case the first half examines.
    qunsetenv("QUVAN_CAMERA");
    kit::QrScanner::setVirtualCamera(QString());
    QStringList read;
    // The join makes it right to use the plain list from both threads: the assignment is over
    // before the next line appends to it. The second call must find no code either and must not
    // warn again.
    std::thread([&] { read = kit::QrScanner::recognize(QImage(code)); }).join();
    read += kit::QrScanner::recognize(QImage(code));
    const bool camera = kit::QrScanner::isCameraAvailable();
    kit::QrScanner scanner;
    const bool input = scanner.hasInput();
    scanner.startRunning();  // the machine's camera, which is not there
    scanner.stopRunning();
    kit::QrScanner::setVirtualCamera(code);
    scanner.onCodes = [&](const QStringList& texts) { read += texts; };
    scanner.startRunning();
    // A frame counts as read even if nothing could recognise it, so this wait ends without the
    // module and the empty result is a real outcome, not one that is still pending.
    const bool readOnce = kt::pumpUntil([&] { return scanner.framesRead() == 1; });
    kt::settleWorkers();
    kt::settle();
    // Written to stderr because that is the stream a death test matches its pattern against.
    std::fprintf(stderr, "camera %d input %d shown %d read %d codes %d warnings %d\n", camera, input,
                 scanner.framesShown() > 0, readOnce, static_cast<int>(read.size()), warnings.load());
    std::fflush(stderr);
    // Ends the process at once with the code the parent expects, running no destructors or exit
    // handlers. The log sink, which refers to a local of this function, therefore never outlives
    // it.
    std::_Exit(0);
}

}  // namespace

// A file that says it is a video and is not one goes to the media player, which says it cannot
// play it; the process goes on (Qt's GStreamer backend needs GStreamer's base plugins for that).
TEST_F(QrScanner, AVideoThatIsNoneIsReportedAndShowsNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cut.mp4"));
    QFile cut(path);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // The length is given because the text contains zero bytes, at which a plain string would end.
    // The literal is split after \x18 since the f that follows is a hexadecimal digit and would be
    // taken into the escape. The 24 bytes are 4 + 8 + 4 + 8, the same number the first four bytes
    // announce as the header's size.
    cut.write(QByteArray("\0\0\0\x18"
                         "ftypmp42\0\0\0\0"
                         "mp42isom",
                         24) +
              "and then nothing");
    cut.close();
    // Atomic since the player's message may be logged from another thread.
    std::atomic<bool> refused = false;
    const int sink = kit::addLogSink([&refused](const QString& line) {
        if (line.contains(QLatin1String("cannot play")))
            refused = true;
    });
    kit::QrScanner::setAuthorizationStatus(kit::QrScanner::Authorization::Authorized);
    kit::QrScanner::setVirtualCamera(path);
    {
        // The scanner lives in this block so that it is gone before the sink is removed and the
        // camera turned away from the file.
        kit::QrScanner scanner;
        EXPECT_TRUE(scanner.hasInput());
        scanner.startRunning();
        EXPECT_TRUE(kt::pumpUntil([&] { return refused.load(); }));
        EXPECT_EQ(scanner.framesShown(), 0);
        scanner.stopRunning();
    }
    // The sink refers to a local variable and has to go before the test returns.
    kit::removeLogSink(sink);
    kit::QrScanner::setVirtualCamera(QString());
}

TEST_F(QrScanner, WithoutItsModuleThereIsNoCameraAndNoCode)
{
    // This binary's kit, libkit_shared.so, copied alone to a folder the child process loads it from.
    Dl_info services{};
    // Asks the loader which library holds recognize; zero means it found none. The check on the
    // name that follows stops the test before a wrong file is copied, which would prove nothing.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&kit::QrScanner::recognize), &services), 0);
    ASSERT_TRUE(QString::fromLocal8Bit(services.dli_fname).endsWith(QLatin1String("/libkit_shared.so")));
    const QString alone = folder.filePath(QStringLiteral("alone"));
    ASSERT_TRUE(QDir().mkpath(alone));
    ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(services.dli_fname), alone + QStringLiteral("/libkit_shared.so")));
    const QString code = codeFile(QStringLiteral("unread"), QStringLiteral("unread"));

    // A copy of the value as it was, for putting it back below. It is null if the variable was not
    // set.
    const QByteArray libraryPath = qgetenv("LD_LIBRARY_PATH");
    qputenv("LD_LIBRARY_PATH", QFile::encodeName(alone));
    // The loader reads the library path when a process starts. In this style the child is the test
    // program started afresh, so it picks up the lone copy; a mere fork would keep the library
    // that is already loaded, with its module within reach. The child runs this test from the
    // beginning, fixture included, up to the statement below.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected line says: no camera and no input without the module, the virtual camera's
    // picture still shown and counted as read, no text from the two direct calls or the scanner,
    // and one warning for all those attempts.
    EXPECT_EXIT(scanWithoutTheCameraModule(code), testing::ExitedWithCode(0),
                "camera 0 input 0 shown 1 read 1 codes 0 warnings 1");
    // A variable that was unset is removed again, since writing back a null value would leave it
    // set but empty.
    if (libraryPath.isNull())
        qunsetenv("LD_LIBRARY_PATH");
    else
        qputenv("LD_LIBRARY_PATH", libraryPath);
    // (The child ends in the call above; only this process gets here.)
    EXPECT_EQ(kit::QrScanner::recognize(QImage(code)), QStringList{QStringLiteral("unread")}) << "read with the module";
}

TEST_F(QrScanner, AuthorisationAndTorchAreScripted)
{
    kit::QrScanner::setVirtualCamera(codeFile(QStringLiteral("torch"), QStringLiteral("torch")));
    kit::QrScanner::setAuthorizationStatus(kit::QrScanner::Authorization::NotDetermined);
    std::vector<bool> answers;
    // The answer comes through the event loop, so the list it refers to has to live until the wait
    // below has seen it. An undecided status turns into an authorised one on being asked; a denied
    // one, tried next, is answered with false.
    kit::QrScanner::requestAccess([&](bool granted) { answers.push_back(granted); });
    EXPECT_TRUE(answers.empty()) << "answered after the call";
    ASSERT_TRUE(kt::pumpUntil([&] { return answers.size() == 1; }));
    EXPECT_TRUE(answers.front());
    EXPECT_EQ(kit::QrScanner::authorizationStatus(), kit::QrScanner::Authorization::Authorized);
    kit::QrScanner::setAuthorizationStatus(kit::QrScanner::Authorization::Denied);
    kit::QrScanner::requestAccess([&](bool granted) { answers.push_back(granted); });
    ASSERT_TRUE(kt::pumpUntil([&] { return answers.size() == 2; }));
    EXPECT_FALSE(answers.back());

    kit::QrScanner::setAuthorizationStatus(kit::QrScanner::Authorization::Authorized);
    kit::QrScanner scanner;
    // The torch belongs to a running capture: switching it on succeeds after this call and is
    // refused once the capture has stopped.
    scanner.startRunning();
    EXPECT_TRUE(scanner.hasTorch());
    EXPECT_TRUE(scanner.setTorchOn(true));
    EXPECT_TRUE(scanner.isTorchOn());
    scanner.stopRunning();
    EXPECT_FALSE(scanner.isTorchOn()) << "the torch goes off with the capture";
    EXPECT_FALSE(scanner.setTorchOn(true)) << "and stays off without one";

    // Changed while the scanner is stopped; the same scanner reports the missing torch after its
    // next start.
    kit::QrScanner::setVirtualTorchAvailable(false);
    scanner.startRunning();
    EXPECT_FALSE(scanner.hasTorch());
    EXPECT_FALSE(scanner.setTorchOn(true));
    EXPECT_FALSE(scanner.isTorchOn());
}

TEST(QrScanningModel, OnlyWebAddressesAreOfferedAsLinks)
{
    // The scheme decides, in either case, and has to match whole: httpp fails though it begins
    // like http. Nothing is required after the colon, so a bare http: passes, but a space or line
    // break anywhere, even at the very end, rules the text out.
    const std::pair<const char*, bool> cases[] = {
        {"http://example.com", true},       {"https://example.com/a?b=1#c", true},
        {"HTTPS://EXAMPLE.COM/QR", true},   {"http:", true},
        {"httpp://example.com", false},     {"ftp://example.com", false},
        {"https://example.com/a b", false}, {" https://example.com", false},
        {"https://example.com\n", false},   {"see https://example.com", false},
        {"javascript:alert(1)", false},     {"", false},
    };
    for (const auto& [text, link] : cases)
        EXPECT_EQ(QrScanningModel::isLink(QString::fromUtf8(text)), link) << text;
}

TEST(QrScanningModel, HiddenCharactersAreWrittenOutAndNeverOfferedAsALink)
{
    // Every bidirectional control, the invisible spaces and marks (one beyond the BMP) and a
    // control character, inside an address that would otherwise be a link.
    const char32_t hidden[] = {0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068,  0x2069,
                               0x200E, 0x200F, 0x061C, 0x200B, 0x2060, 0xFEFF, 0x00AD, 0xE0001, 0x0007};
    // Each character goes through the whole chain: hidden, not a link, written out, and shown in a
    // plain text alert.
    for (const char32_t c : hidden) {
        // Not through QString::fromUcs4, which takes U+FEFF for a byte order mark and drops it.
        QString code = QStringLiteral("https://example.com/");
        // A character beyond the BMP becomes two units here, U+E0001 being DB40 DC01, so the model
        // has to put the pair together to see one hidden character.
        code += QStringView(QChar::fromUcs4(c));
        // After U+202E this ending would be displayed backwards, as exe.jpg, which is why the
        // character must be made visible.
        code += QStringLiteral("gpj.exe");
        // Four digits are the least, not the most: 0x0007 gives [U+0007] and 0xE0001 gives
        // [U+E0001]. The digits come out in lower case, hence toUpper.
        const QString written = QStringLiteral("[U+%1]").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
        SCOPED_TRACE(written.toStdString());
        EXPECT_TRUE(QrScanningModel::isHidden(c));
        EXPECT_FALSE(QrScanningModel::isLink(code));
        EXPECT_EQ(QrScanningModel::visible(code), QStringLiteral("https://example.com/") + written + "gpj.exe");
        // A fresh model for each character, because an alert that has not been answered would make
        // the next recognition return None.
        QrScanningModel model;
        const auto shown = model.recognised({code});
        EXPECT_EQ(shown.alert, QrScanningModel::Alert::PlainText);
        EXPECT_EQ(shown.text, QrScanningModel::visible(code));
        EXPECT_EQ(model.ScanResult(), code) << "the result itself is kept as read";
    }
    // What shows itself stays as it is: lines and tabs, Chinese, an emoji with its variation
    // selector, emoji joined into a family, a right-to-left script without controls.
    for (const QString& text : {QStringLiteral("第一行\n第二行\tend"), QStringLiteral("❤️ ok"),
                                QStringLiteral("👨\u200D👩\u200D👧"), QStringLiteral("שלום https://example.com")}) {
        EXPECT_EQ(QrScanningModel::visible(text), text) << text.toStdString();
    }
    // A joiner or a tag is no part of an address: shown as it is, but never offered as a link.
    for (const char32_t c : {char32_t{0x200D}, char32_t{0xE0041}}) {
        QString code = QStringLiteral("https://example.com/a");
        code += QStringView(QChar::fromUcs4(c));
        EXPECT_FALSE(QrScanningModel::isHidden(c));
        EXPECT_EQ(QrScanningModel::visible(code), code);
        EXPECT_FALSE(QrScanningModel::isLink(code)) << static_cast<uint>(c);
    }
    // Several hidden characters in one text are each replaced where they stand, and the letters
    // between them keep their order.
    const QString two = QStringLiteral("a\u202Eb\u202Cc\u200B");
    EXPECT_EQ(QrScanningModel::visible(two), QStringLiteral("a[U+202E]b[U+202C]c[U+200B]"));
    EXPECT_FALSE(QrScanningModel::isHidden(U'a'));
    EXPECT_FALSE(QrScanningModel::isHidden(U'\n'));
}

TEST(QrScanningModel, TheLineSweepsTheSquareTwoSecondsEachWay)
{
    QrScanningModel model;
    // The argument is the top edge of the square, where the line stands before the first tick.
    EXPECT_EQ(model.lineY(184), 184);
    for (int tick = 1; tick <= 100; ++tick)
        model.animation1();
    EXPECT_EQ(model.lineY(184), 384) << "the bottom edge after 100 ticks";
    EXPECT_TRUE(model.upOrdown());
    // The tick after the bottom already moves back, from 100 to 99, without resting there.
    model.animation1();
    EXPECT_EQ(model.num(), 99);
    // 99 ticks, since the one above was the first of the way back. With the 100 down that makes
    // 200 for a full round, and the next tick starts down again.
    for (int tick = 1; tick < 100; ++tick)
        model.animation1();
    EXPECT_EQ(model.num(), 0);
    EXPECT_FALSE(model.upOrdown());
    model.animation1();
    EXPECT_EQ(model.num(), 1);

    // The square is 200 wide and centred: (320 - 200) / 2 = 60 from the left, and 284 - 100 = 184
    // from the top. Its bottom at 384 is where the line turned above.
    EXPECT_EQ(QrScanningModel::scanMaskRect(QSizeF(320, 568), 284), QRectF(60, 184, 200, 200));
}

TEST(QrScanningModel, AnAlertShowsItsTextWhateverIsRecognisedMeanwhile)
{
    QrScanningModel model;
    EXPECT_EQ(model.recognised({}).alert, QrScanningModel::Alert::None);
    // The first text of several decides both the kind of alert and what it shows.
    const auto first = model.recognised({QStringLiteral("https://a.example/"), QStringLiteral("other")});
    EXPECT_EQ(first.alert, QrScanningModel::Alert::OpenLink);
    EXPECT_EQ(first.text, QStringLiteral("https://a.example/"));
    EXPECT_TRUE(model.isAlertShow());
    const auto second = model.recognised({QStringLiteral("https://b.example/")});
    EXPECT_EQ(second.alert, QrScanningModel::Alert::None) << "no second alert while one is up";
    // The stored result moves on even while the alert stays as it was, so the two can differ; the
    // alert's own text has to be taken from what recognised returned.
    EXPECT_EQ(model.ScanResult(), QStringLiteral("https://b.example/"));
    // Until this call the model keeps returning None, so whoever closes the alert has to report it
    // or no later code would be shown.
    model.alertAnswered();
    const auto third = model.recognised({QStringLiteral("纯文本")});
    EXPECT_EQ(third.alert, QrScanningModel::Alert::PlainText);
    EXPECT_EQ(third.text, QStringLiteral("纯文本"));
}
