// The platform services that reach outside: location (a scripted fix, the setting, an NMEA log),
// geocoding over the sample server's map service, push over its WebSocket channel, and the
// banner that shows a notification while the app is in front.
#include "KitTestSupport.h"
#include "kit/db/WriteQueue.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/services/Geocoder.h"
#include "kit/foundation/Paths.h"
#include "kit/services/Analytics.h"
#include "kit/services/PositionSource.h"
#include "kit/services/Push.h"
#include "kit/services/PushChannel.h"
#include "kit/services/QrScanner.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"
#include "kit/ui/Application.h"
#include "kit/ui/Font.h"
#include "kit/ui/Label.h"
#include "kit/ui/NotificationBanner.h"
#include "kit/ui/Window.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <future>
#include <memory>
#include <algorithm>
#include <thread>

using namespace kit;
namespace kt = kit::testing;
using kt::closedPort;
using kt::pumpUntil;
using kt::SampleServer;
using kt::settle;

namespace {

// ---- location

struct LocationRecorder : PositionSourceDelegate {
    struct Update {
        Location fix;
        Location previous;
        // Sampled inside the callback, because the thread a fix came in on cannot be told
        // afterwards.
        bool onMain;
    };
    std::vector<Update> updates;
    QStringList errors;

    void locationManagerDidUpdateToLocation(PositionSource&, const Location& fix, const Location& previous) override
    {
        updates.push_back({fix, previous, dispatch::isMainThread()});
    }
    void locationManagerDidFailWithError(PositionSource&, const QString& error) override { errors << error; }
};

// $QUVAN_LOCATION for the length of a test.
class LocationSetting {
public:
    // The old state is read in the initialisers, before the body overwrites the variable. had_ is
    // kept apart from old_ so that a variable that was set to nothing is put back as set, not
    // removed.
    explicit LocationSetting(const QByteArray& value) : had_(qEnvironmentVariableIsSet(kName)), old_(qgetenv(kName))
    {
        qputenv(kName, value);
    }
    ~LocationSetting()
    {
        if (had_)
            qputenv(kName, old_);
        else
            qunsetenv(kName);
    }

private:
    static constexpr const char* kName = "QUVAN_LOCATION";
    bool had_;
    QByteArray old_;
};

// Log lines seen while it lives.
class LogLines {
public:
    LogLines()
    {
        // The mutex lets one thread log a line while another reads the list in count(). The lambda
        // holds a bare this, so the destructor has to take the sink away before the members go.
        id_ = addLogSink([this](const QString& line) {
            QMutexLocker lock(&mutex_);
            lines_ << line;
        });
    }
    ~LogLines() { removeLogSink(id_); }
    int count(const QString& part) const
    {
        QMutexLocker lock(&mutex_);
        return static_cast<int>(lines_.filter(part).size());
    }

private:
    int id_ = 0;
    // Mutable so that count(), which changes nothing a caller sees, can still take the lock.
    mutable QMutex mutex_;
    QStringList lines_;
};

// One NMEA sentence with its checksum.
QByteArray nmea(const QByteArray& body)
{
    // The checksum is the XOR of the bytes between '$' and '*', written as two upper-case hex
    // digits. A sum of 10 becomes "a", then "A", then "0A"; without the padding, small sums would
    // give a one-digit field.
    quint8 sum = 0;
    for (const char c : body)
        sum ^= static_cast<quint8>(c);
    return '$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

// ---- geocoding

struct GeocodeAnswer {
    // Counted rather than flagged: a second completion would overwrite placemarks and error with
    // its own, and only this number would show it.
    int calls = 0;
    // Goes false with the first call off the main thread and stays false. It is also true before
    // any call, so it says something only once calls is above zero.
    bool onMain = true;
    std::vector<Placemark> placemarks;
    std::optional<Error> error;

    // The completion holds a bare pointer to this answer, so the answer has to outlive any request
    // that can still call back.
    Geocoder::Completion recorder()
    {
        return [this](const std::vector<Placemark>& p, const std::optional<Error>& e) {
            ++calls;
            onMain = onMain && dispatch::isMainThread();
            placemarks = p;
            error = e;
        };
    }
};

// ---- push

// The application delegate of the push tests: keeps what push hands it.
struct PushRecorder : ApplicationDelegate {
    std::vector<Value> payloads;
    // Sticky: one payload handed over off the main thread keeps it false, whatever comes later.
    bool allOnMain = true;
    void applicationDidReceiveRemoteNotification(Application&, const Value& payload) override
    {
        payloads.push_back(payload);
        allOnMain = allOnMain && dispatch::isMainThread();
    }
};

// The push component's notifications, in the order they were posted.
class PushEvents {
public:
    // One observer per name, all writing into the same vector, so seen gives the order across the
    // different names as well as within one.
    PushEvents()
    {
        for (const QString& name : {Push::kNetworkDidSetup, Push::kNetworkDidClose, Push::kNetworkDidRegister,
                                    Push::kNetworkDidLogin, Push::kNetworkDidReceiveMessage, Push::kServiceError}) {
            // The default center outlives this object. The observers hang on owner_, so they stop
            // being called once it is gone and the captured this is not used after that.
            NotificationCenter::defaultCenter().addObserver(std::weak_ptr<void>(owner_), name,
                                                            [this](const Notification& n) { seen.push_back(n); });
        }
    }
    int count(const QString& name) const
    {
        return static_cast<int>(
            std::count_if(seen.begin(), seen.end(), [&](const Notification& n) { return n.name == name; }));
    }
    // Searches from the back for the newest match. The pointer goes into seen, so the next
    // notification may make it dangle: use it before pumping again. Null when none of that name
    // was posted.
    const Notification* last(const QString& name) const
    {
        const auto found =
            std::find_if(seen.rbegin(), seen.rend(), [&](const Notification& n) { return n.name == name; });
        return found == seen.rend() ? nullptr : &*found;
    }
    std::vector<Notification> seen;

private:
    // Declared after seen and so destroyed before it: the observers are cut off while the vector
    // they write to still exists.
    std::shared_ptr<int> owner_ = std::make_shared<int>(0);
};

// The payload travels as JSON text inside the request's dictionary, not as a nested dictionary.
// The reply's "delivered" tells how many channels took it.
Value sendPush(const QString& id, const Value& payload)
{
    return SampleServer::shared().call(
        QStringLiteral("push/send"),
        Value::dictionary({{"rid", id}, {"payload", QString::fromUtf8(payload.toJson())}}));
}

// A stand-in push server of the test's own, for what the sample server would never send.
class RawPushServer {
public:
    // Port 0 lets the system choose a free one. A fixed port lets the server come up at an address
    // a client has already been trying in vain.
    explicit RawPushServer(quint16 port = 0) : server_(QStringLiteral("raw"), QWebSocketServer::NonSecureMode)
    {
        listening_ = server_.listen(QHostAddress::LocalHost, port);
        QObject::connect(&server_, &QWebSocketServer::newConnection, [this] {
            while (QWebSocket* socket = server_.nextPendingConnection())
                clients_.emplace_back(socket);
        });
    }
    bool isListening() const { return listening_; }
    QString root() const { return kt::localRoot(server_.serverPort()); }
    // Has to succeed before client() is used, which takes the back of the list and has nothing to
    // return while the list is empty.
    bool waitForClient()
    {
        return pumpUntil([this] { return !clients_.empty(); });
    }
    // The newest connection: after a reconnect this is the new socket, not the one that was
    // dropped.
    QWebSocket& client() { return *clients_.back(); }

private:
    QWebSocketServer server_;
    bool listening_ = false;
    // The sockets are also children of server_. Being declared after it, the list is destroyed
    // first, and each socket leaves its parent as it is deleted, so none is deleted twice.
    std::vector<std::unique_ptr<QWebSocket>> clients_;
};

// A server that takes the upgrade request and answers it badly, on every connection alike: not
// at all, with header lines trickled one at a time or sent as fast as the client takes them, or
// with a refusal whose body never ends.
class HostilePushServer {
public:
    // Silent reads the request and sends nothing. The two head manners send a 101 status line but
    // not the blank line that would end the head. EndlessBody sends a complete head with status
    // 200, then chunks without the zero-length one that would end the body.
    enum class Manner { Silent, TrickledHead, EndlessHead, EndlessBody };

    explicit HostilePushServer(Manner manner) : manner_(manner)
    {
        listening_ = server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections_;
                // The request is thrown away unparsed: its first bytes are enough to start the
                // answer. The "answering" property sits on the socket, so a request that comes in
                // several reads is answered once per connection.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    if (manner_ == Manner::Silent || socket->property("answering").toBool())
                        return;
                    socket->setProperty("answering", true);
                    socket->write(manner_ == Manner::EndlessBody
                                      ? "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                      : "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n");
                    if (manner_ == Manner::TrickledHead) {
                        // A child of the socket, so the timer goes when the socket does and cannot
                        // write to a deleted one.
                        auto* trickle = new QTimer(socket);
                        QObject::connect(trickle, &QTimer::timeout, socket,
                                         [socket] { socket->write("X-Wait: 1\r\n"); });
                        // One line every 20 ms makes about 25 lines in a handshake time-out of
                        // half a second. A client that started its deadline anew on each read
                        // would wait for ever.
                        trickle->start(20);
                        return;
                    }
                    feed(socket);
                });
                // Refills the queue whenever some of it has gone out. Silent connections are not
                // marked as answering, and trickled ones get their lines from the timer, so both
                // are left out.
                QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] {
                    if (socket->property("answering").toBool() && manner_ != Manner::TrickledHead)
                        feed(socket);
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    bool isListening() const { return listening_; }
    QString root() const { return kt::localRoot(server_.serverPort()); }
    int connections() const { return connections_; }

private:
    // Keeps some bytes in flight for as long as the client reads.
    void feed(QTcpSocket* socket)
    {
        // 4000 is the chunk's length in hex: 0x4000 is the 16384 bytes of filler that follow. With
        // its framing a chunk is 16392 bytes, so four of them take an empty queue past the 64 KiB
        // limit in the loop below.
        static const QByteArray chunk = "4000\r\n" + QByteArray(0x4000, 'x') + "\r\n";
        static const QByteArray header = "X-Padding: " + QByteArray(1000, 'y') + "\r\n";
        // The limit on queued bytes is what ends this loop. Writing only fills the socket's
        // buffer, so without it the loop would go on taking memory and never return to the event
        // loop that sends.
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 64 * 1024)
            socket->write(manner_ == Manner::EndlessBody ? chunk : header);
    }

    Manner manner_;
    QTcpServer server_;
    bool listening_ = false;
    int connections_ = 0;
};

// A server that answers the upgrade by hand and from there writes raw frames, for what a
// WebSocket server of Qt's would never send. `upgraded` runs once a connection is open; what the
// client sends after the upgrade is kept, unless the connection was told to stop reading.
class RawFrameServer {
public:
    // Set it before a client connects. It runs right after the answer to the upgrade was written,
    // so the frames it writes follow the head on the wire. It may be left empty.
    std::function<void(QTcpSocket*)> upgraded;

    RawFrameServer()
    {
        listening_ = server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections_;
                // Starts over with each connection, so closeCodeReceived() speaks of the last one.
                received_.clear();
                // Gathers the request across reads, as it may arrive in pieces. The handler shares
                // ownership of it, so it lasts as long as the connection does.
                auto head = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
                    // Returns without reading, so the bytes stay where they are. Together with the
                    // read buffer of one byte set by stopReading() this is what makes the client's
                    // data back up.
                    if (socket->property("deaf").toBool())
                        return;
                    if (socket->property("open").toBool()) {
                        received_ += socket->readAll();
                        return;
                    }
                    *head += socket->readAll();
                    if (!head->contains("\r\n\r\n"))
                        return;
                    // Header names may come in any case, so the name is compared in lower case,
                    // but the key is cut from the line as it came, since base64 depends on case.
                    // The name with its colon is 18 characters long, and trimmed() also takes off
                    // the carriage return that splitting at the line feed leaves.
                    QByteArray key;
                    for (const QByteArray& line : head->split('\n')) {
                        if (line.toLower().startsWith("sec-websocket-key:"))
                            key = line.mid(18).trimmed();
                    }
                    // The proof a WebSocket client checks: SHA-1 over its key and the protocol's
                    // fixed GUID, in base64. With a wrong value the client would refuse the
                    // connection before any raw frame could be tried on it.
                    const QByteArray accept =
                        QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1)
                            .toBase64();
                    socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                  "Sec-WebSocket-Accept: " +
                                  accept + "\r\n\r\n");
                    // Set before the callback runs: from here on, what the client sends counts as
                    // frames and goes to received_ instead of the request's head.
                    socket->setProperty("open", true);
                    if (upgraded)
                        upgraded(socket);
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    bool isListening() const { return listening_; }
    QString root() const { return kt::localRoot(server_.serverPort()); }
    int connections() const { return connections_; }
    // The code of the close frame the client sent on the last connection, 0 before one came.
    int closeCodeReceived() const
    {
        // A client's frame is masked: opcode, length, four mask bytes, then the payload.
        if (received_.size() < 8 || (quint8(received_[0]) & 0x0f) != 0x8)
            return 0;
        // Undoes the mask for the first two payload bytes: mask byte i is at 2 + i and payload
        // byte i at 6 + i. For the code 1007 they come out as 0x03 and 0xEF, and 3 * 256 + 239 is
        // 1007. This holds when the close frame is the first thing sent after the upgrade.
        const auto byte = [this](int i) { return quint8(received_[6 + i] ^ received_[2 + i]); };
        return (byte(0) << 8) | byte(1);
    }

    // Stops reading for good: the client's bytes pile up in its own buffers.
    static void stopReading(QTcpSocket* socket)
    {
        // The property stops the handler from reading, and the buffer size stops Qt from taking
        // more than a byte off the system's socket by itself. With either one missing, bytes would
        // still be drained.
        socket->setProperty("deaf", true);
        socket->setReadBufferSize(1);
    }

private:
    QTcpServer server_;
    bool listening_ = false;
    int connections_ = 0;
    QByteArray received_;
};

// Has an "aps" dictionary, which makes it a notification for the application delegate rather than
// a message of the app's own. The badge of 5 is what the background test looks for on the icon.
const Value kDelegationPush = Value::dictionary(
    {{"aps", Value::dictionary({{"alert", "您委托的找房有新进展"}, {"badge", 5}, {"sound", "default"}})},
     {"MessageType", 2}});

}  // namespace

// ===== Location

TEST(PositionSource, PassesEachFixWithThePreviousOneAndNothingAfterStop)
{
    auto manager = PositionSource::make();
    auto recorder = std::make_shared<LocationRecorder>();
    manager->setDelegate(recorder);

    manager->deliver(Location{30.0, 104.0, 10, 0});  // not updating yet
    EXPECT_TRUE(recorder->updates.empty());

    manager->startUpdatingLocation();
    manager->deliver(Location{30.657, 104.066, 65, 1000});
    // A fix handed over on another thread reaches the delegate on the main thread.
    QThread* worker = QThread::create([manager] { manager->deliver(Location{30.658, 104.067, 30, 1001}); });
    worker->start();
    ASSERT_TRUE(pumpUntil([&] { return recorder->updates.size() == 2; }));
    // The fix can arrive while the thread is still finishing, and a QThread must not be deleted
    // while it runs.
    worker->wait();
    delete worker;

    ASSERT_EQ(recorder->updates.size(), 2u);
    EXPECT_EQ(recorder->updates[0].fix.latitude, 30.657);
    EXPECT_EQ(recorder->updates[0].previous.latitude, 0);  // nothing before the first
    EXPECT_EQ(recorder->updates[1].fix.latitude, 30.658);
    EXPECT_EQ(recorder->updates[1].previous.latitude, 30.657);
    EXPECT_TRUE(recorder->updates[0].onMain && recorder->updates[1].onMain);

    manager->stopUpdatingLocation();
    manager->deliver(Location{31.0, 105.0, 10, 1002});
    // Runs what is still queued for the main thread, so a fix wrongly let through would be in the
    // list before it is counted.
    ASSERT_TRUE(settle());
    EXPECT_EQ(recorder->updates.size(), 2u);
    // The fix handed over after the stop was not stored either: location() still gives the last
    // one that was passed on.
    EXPECT_EQ(manager->location().latitude, 30.658);

    // The previous fix survives a stop and start, as the system keeps it.
    manager->startUpdatingLocation();
    // On the main thread deliver() calls the delegate before it returns, which is why the count is
    // asserted here without pumping.
    manager->deliver(Location{30.7, 104.1, 10, 1003});
    ASSERT_EQ(recorder->updates.size(), 3u);
    EXPECT_EQ(recorder->updates[2].previous.latitude, 30.658);
}

TEST(PositionSource, TheSettingGivesAFixOnceTheDelegateIsSet)
{
    LocationSetting setting("30.657, 104.066");
    auto manager = PositionSource::make();
    auto recorder = std::make_shared<LocationRecorder>();
    // As at launch: updates start first, the delegate follows.
    manager->startUpdatingLocation();
    manager->setDelegate(recorder);
    ASSERT_TRUE(pumpUntil([&] { return !recorder->updates.empty(); }));
    EXPECT_DOUBLE_EQ(recorder->updates[0].fix.latitude, 30.657);
    EXPECT_DOUBLE_EQ(recorder->updates[0].fix.longitude, 104.066);
    EXPECT_GT(recorder->updates[0].fix.timestamp, 0);

    // Stopped before the fix could arrive: it never does.
    auto stopped = PositionSource::make();
    auto quiet = std::make_shared<LocationRecorder>();
    stopped->setDelegate(quiet);
    stopped->startUpdatingLocation();
    stopped->stopUpdatingLocation();
    // Gives a fix that was already queued at the stop its chance to arrive; checking at once would
    // pass even if the stop did not hold it back.
    ASSERT_TRUE(settle());
    EXPECT_TRUE(quiet->updates.empty());
}

TEST(PositionSource, ReplaysAnNmeaLogAtItsOwnPace)
{
    // Three fixes one second apart, walking north-east through the middle of Chengdu.
    struct Fix {
        // The expected degrees are worked out from the sentence's degrees and minutes: "3039.4200"
        // is 30 degrees and 39.42 minutes, and 39.42 / 60 gives 30.657. "10403.9600" is 104 + 3.96
        // / 60, or 104.066. Changing one form means changing the other.
        const char* time;
        const char* lat;
        const char* lng;
        double latitude, longitude;
    };
    const Fix fixes[] = {
        {"080000.00", "3039.4200", "10403.9600", 30.6570, 104.0660},
        {"080001.00", "3039.4800", "10404.0200", 30.6580, 104.0670},
        {"080002.00", "3039.5400", "10404.0800", 30.6590, 104.0680},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("walk.nmea"));
    {
        // The inner block closes the file, and with that flushes it, before the replay opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const Fix& f : fixes) {
            // The two sentences of a second complete each other: GGA carries the dilution of
            // precision, 1.2, that the accuracy is checked against, and RMC carries the date,
            // 061225, without which the timestamp could not be checked.
            file.write(
                nmea(QByteArray("GPGGA,") + f.time + ',' + f.lat + ",N," + f.lng + ",E,1,08,1.2,500.0,M,0.0,M,,"));
            file.write(nmea(QByteArray("GPRMC,") + f.time + ",A," + f.lat + ",N," + f.lng + ",E,0.0,0.0,061225,,,A"));
        }
    }
    LocationSetting setting(path.toUtf8());
    auto manager = PositionSource::make();
    auto recorder = std::make_shared<LocationRecorder>();
    manager->setDelegate(recorder);
    QElapsedTimer elapsed;
    // Started before the updates, so it covers the whole replay. In the log the third fix comes
    // two seconds after the first, which leaves the limit of 1500 ms below half a second of slack.
    elapsed.start();
    manager->startUpdatingLocation();
    // Looks for the place among all updates instead of at a fixed index, so the test does not
    // depend on how many updates the two sentences of one second give. The tolerance takes up the
    // rounding of minutes into degrees.
    const auto reachedBy = [](const LocationRecorder& r, const Fix& f) {
        return std::any_of(r.updates.begin(), r.updates.end(), [&](const LocationRecorder::Update& u) {
            return std::fabs(u.fix.latitude - f.latitude) < 1e-6 && std::fabs(u.fix.longitude - f.longitude) < 1e-6;
        });
    };
    const auto reached = [&](const Fix& f) { return reachedBy(*recorder, f); };
    ASSERT_TRUE(pumpUntil([&] { return reached(fixes[2]); }));
    EXPECT_GE(elapsed.elapsed(), 1500);  // paced by the log's own times, not read in one go
    EXPECT_TRUE(reached(fixes[0]) && reached(fixes[1]));

    // A reference into the vector, so it is good only until the next update makes the vector grow.
    // It is not used after the second run starts.
    const LocationRecorder::Update& first = recorder->updates.front();
    EXPECT_NEAR(first.fix.latitude, fixes[0].latitude, 1e-6);
    EXPECT_DOUBLE_EQ(first.fix.timestamp, 1765008000.0);  // 2025-12-06 08:00:00 UTC
    // Twice the dilution of precision times a GPS's range error: the 95 % radius.
    EXPECT_NEAR(first.fix.horizontalAccuracy, 2 * 1.2 * 5.0, 1e-9);
    // Starts at 1, since the first update has nothing before it. Each previous fix must be the one
    // handed over just before, so a skipped or reordered update would break the chain.
    for (std::size_t i = 1; i < recorder->updates.size(); ++i) {
        EXPECT_GE(recorder->updates[i].fix.timestamp, recorder->updates[i - 1].fix.timestamp);
        EXPECT_EQ(recorder->updates[i].previous.latitude, recorder->updates[i - 1].fix.latitude);
        EXPECT_TRUE(recorder->updates[i].onMain);
    }

    // Stopped halfway through a second run: nothing more arrives.
    const std::size_t before = recorder->updates.size();
    manager->startUpdatingLocation();  // already updating: no second replay
    manager->stopUpdatingLocation();
    manager->startUpdatingLocation();
    // Waits for one more fix, so the stop below hits a replay that is under way and not one that
    // has yet to begin.
    ASSERT_TRUE(pumpUntil([&] { return recorder->updates.size() > before; }));
    manager->stopUpdatingLocation();
    const std::size_t atStop = recorder->updates.size();
    // A replay started now reaches the log's end after the stopped one would have.
    auto witness = PositionSource::make();
    auto witnessed = std::make_shared<LocationRecorder>();
    witness->setDelegate(witnessed);
    witness->startUpdatingLocation();
    ASSERT_TRUE(pumpUntil([&] { return reachedBy(*witnessed, fixes[2]); }));
    witness->stopUpdatingLocation();
    // By now the witness has played the same log to its last fix, so a replay that had survived
    // the stop would have added to the list.
    EXPECT_EQ(recorder->updates.size(), atStop);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(u'\n').toStdString();
}

TEST(PositionSource, WithoutASourceNothingArrivesAndTheLogSaysSoOnce)
{
    // Three ways to have no source: asked for none, a log file that does not exist, and a pair
    // whose second half is no number. None of them may give a fix.
    for (const QByteArray& value : {QByteArray("none"), QByteArray("/no/such/walk.nmea"), QByteArray("30.6,abc")}) {
        LogLines log;
        LocationSetting setting(value);
        auto manager = PositionSource::make();
        auto recorder = std::make_shared<LocationRecorder>();
        manager->setDelegate(recorder);
        // Two starts, yet one log line is expected. As each value makes its own source and expects
        // its own line, "once" cannot mean once per process.
        for (int start = 0; start < 2; ++start) {
            manager->startUpdatingLocation();
            ASSERT_TRUE(settle());
            // A source with nothing to deliver still counts as updating between start and stop.
            EXPECT_TRUE(manager->isUpdating());
            manager->stopUpdatingLocation();
        }
        EXPECT_TRUE(recorder->updates.empty()) << value.constData();
        EXPECT_EQ(log.count(QStringLiteral("no location fixes will arrive")), 1) << value.constData();
    }
}

// The three rows differ in the setting and in whether a default place is there. The last shows
// that a service switched off fails even with a default to fall back on, and with another code
// than a missing fix.
TEST(PositionSource, TheDefaultPlaceStandsInAndASwitchedOffServiceFails)
{
    const Location chengdu{30.657, 104.066, 1000, 0};
    const struct {
        const char* setting;
        std::optional<Location> defaultLocation;
        bool fix;
        const char* error;
    } rows[] = {
        {"default", chengdu, true, nullptr},
        {"default", std::nullopt, false, "kCLErrorDomain error 0.)"},  // nothing to stand in
        {"off", chengdu, false, "kCLErrorDomain error 1.)"},  // a refusal, whatever the default
    };
    for (const auto& row : rows) {
        LocationSetting setting(row.setting);
        // A static setting, shared by all sources, so it is given anew for each row before the
        // row's source is made.
        PositionSource::setDefaultLocation(row.defaultLocation);
        auto manager = PositionSource::make();
        auto recorder = std::make_shared<LocationRecorder>();
        manager->startUpdatingLocation();
        manager->setDelegate(recorder);  // as at launch: the answer waits for it
        // Ends at whichever comes first, a fix or an error. An answer of the wrong kind then fails
        // the checks below with its text instead of running into the pump's limit.
        ASSERT_TRUE(pumpUntil([&] { return !recorder->updates.empty() || !recorder->errors.isEmpty(); }))
            << row.setting;
        // A second answer, or an error behind the fix, would come in here and break the counts of
        // exactly one.
        ASSERT_TRUE(settle());
        if (row.fix) {
            ASSERT_EQ(recorder->updates.size(), 1u);
            EXPECT_DOUBLE_EQ(recorder->updates[0].fix.latitude, chengdu.latitude);
            EXPECT_DOUBLE_EQ(recorder->updates[0].fix.longitude, chengdu.longitude);
            EXPECT_TRUE(recorder->errors.isEmpty());
        } else {
            EXPECT_TRUE(recorder->updates.empty()) << row.setting;
            ASSERT_EQ(recorder->errors.size(), 1) << row.setting;
            // Compares the end of the text alone, so the wording before the domain and code is
            // free to change. The rows that expect a fix hold a null error, which this branch does
            // not reach.
            EXPECT_TRUE(recorder->errors[0].endsWith(QString::fromLatin1(row.error)))
                << qPrintable(recorder->errors[0]);
        }
        // Stopped before its answer: nothing comes.
        auto stopped = PositionSource::make();
        auto quiet = std::make_shared<LocationRecorder>();
        stopped->setDelegate(quiet);
        stopped->startUpdatingLocation();
        stopped->stopUpdatingLocation();
        ASSERT_TRUE(settle());
        EXPECT_TRUE(quiet->updates.empty() && quiet->errors.isEmpty()) << row.setting;
    }
    // Taken back so that the tests after this one do not inherit a place to fall back on.
    PositionSource::setDefaultLocation(std::nullopt);
}

TEST(PositionSource, UnsetOnAMachineWithoutALocationServiceTheDefaultStandsInAtOnce)
{
    // A system bus with nothing on it: the desktop's source would load and never answer.
    const QByteArray hadBus = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    // The variable is changed for the whole process, so it has to be in place before the source
    // looks for a location service and must be restored at the end.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/quvan-test-system-bus");
    const Location chengdu{30.657, 104.066, 1000, 0};
    PositionSource::setDefaultLocation(chengdu);
    {
        LocationSetting setting("");
        // The clock stands still: no patience runs out, so a fix can come only from knowing at once.
        kit::testing::VirtualClock clock;
        auto manager = PositionSource::make();
        auto recorder = std::make_shared<LocationRecorder>();
        manager->startUpdatingLocation();
        manager->setDelegate(recorder);
        ASSERT_TRUE(pumpUntil([&] { return !recorder->updates.empty() || !recorder->errors.isEmpty(); }));
        ASSERT_EQ(recorder->updates.size(), 1u);
        EXPECT_DOUBLE_EQ(recorder->updates[0].fix.latitude, chengdu.latitude);
        EXPECT_DOUBLE_EQ(recorder->updates[0].fix.longitude, chengdu.longitude);
        EXPECT_TRUE(recorder->errors.isEmpty());

        // Stopped while the bus is asked: nothing comes.
        auto stopped = PositionSource::make();
        auto quiet = std::make_shared<LocationRecorder>();
        stopped->setDelegate(quiet);
        stopped->startUpdatingLocation();
        stopped->stopUpdatingLocation();
        // Workers first, then the main loop: what a worker still hands to the main thread is then
        // delivered before the check. The other way round it could arrive after it.
        ASSERT_TRUE(kit::testing::settleWorkers());
        ASSERT_TRUE(settle());
        EXPECT_TRUE(quiet->updates.empty() && quiet->errors.isEmpty());
    }
    PositionSource::setDefaultLocation(std::nullopt);
    // qgetenv() gives a null array for a variable that is not set, which tells that case from one
    // that was set to nothing.
    if (hadBus.isNull())
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    else
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", hadBus);
}

// ===== Analytics

TEST(Analytics, ItsLogGoesToItsOwnFileNeverToTheConsole)
{
    // Lets even debug lines through to the console, so their absence below is not just the level
    // holding them back.
    setConsoleLogLevel(LogLevel::Debug);
    QStringList console;
    // The writer captures a local by reference, so the previous one must be put back before the
    // test returns, or a later log line would write to a list that is gone.
    const ConsoleWriter previous =
        setConsoleWriter([&](const QByteArray& line) { console << QString::fromUtf8(line); });
    Analytics::setLogEnabled(true);
    Analytics::beginLogPageView(QStringLiteral("HomeViewController"));
    Analytics::event(QStringLiteral("quvanapp_map"));
    Analytics::setLogEnabled(false);
    setConsoleWriter(previous);
    setConsoleLogLevel(std::nullopt);
    // The records are written on a queue of their own. Without waiting for it, the file could be
    // read before they are in it.
    Analytics::flush();

    EXPECT_TRUE(console.filter(QStringLiteral("Analytics")).isEmpty()) << qPrintable(console.join(u'\n'));
    QFile file(Paths::caches() + QStringLiteral("/analytics.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(written.contains(QStringLiteral("HomeViewController")));
    EXPECT_TRUE(written.contains(QStringLiteral("quvanapp_map")));
}

// Two things are told apart here: making a record, which has to be done without touching the file,
// and writing it, which is left to the queue. Holding the queue back makes the first visible
// without the second.
TEST(Analytics, TheMainThreadOnlyQueuesAWriterAppendsInOrder)
{
    // Holds the writer until the records are made, so what the caller did alone shows.
    std::promise<void> release;
    // share() turns the future into one that can be copied, and with it the lambda. Until the
    // promise is kept, this job occupies the queue and the records made below wait behind it.
    WriteQueue::named(Analytics::kWriterQueue).async([gate = release.get_future().share()] {
        gate.wait();
        return true;
    });
    // Part of each id, so that lines an earlier run left in the same file are not taken for this
    // run's.
    const QString run = QString::number(Clock::now(), 'f', 3);
    QStringList ids;
    for (int i = 0; i < 200; ++i) {
        ids << QStringLiteral("queued_%1_%2").arg(run).arg(i);
        Analytics::event(ids.back(), Value::dictionary({{"n", i}}));
    }
    // A file that is not there yet gives an empty list, just as one without this run's ids does.
    // The empty piece behind the last line break has no matching name and drops out.
    const auto readIds = [&run] {
        QStringList found;
        QFile file(Paths::caches() + QStringLiteral("/analytics.jsonl"));
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                const QString name = Value::fromJson(line)["name"].toString();
                if (name.startsWith(QStringLiteral("queued_") + run))
                    found << name;
            }
        }
        return found;
    };
    EXPECT_EQ(Analytics::eventIds().back(), ids.back());  // kept at once
    EXPECT_TRUE(readIds().isEmpty());  // but not written by the caller

    // The order matters: flush() waits for the writer, and the writer is stuck on the gate until
    // the promise is kept, so flushing first would hang.
    release.set_value();
    Analytics::flush();
    // Comparing whole lists checks that none of the 200 is lost, doubled or out of order.
    EXPECT_EQ(readIds(), ids);
}

// ===== Geocoder

class GeocoderTest : public ::testing::Test {
protected:
    // The server is shared by the tests of this binary, so faults and recorded requests of an
    // earlier one are cleared first.
    void SetUp() override { SampleServer::shared().reset(); }
    static QString root() { return SampleServer::shared().root(); }
};

TEST_F(GeocoderTest, ReverseGeocodesAFixInChengdu)
{
    auto geocoder = Geocoder::make(root());
    GeocodeAnswer answer;
    geocoder->reverseGeocodeLocation(Location{30.657, 104.066, 65, 0}, answer.recorder());
    EXPECT_TRUE(geocoder->isGeocoding());
    EXPECT_EQ(answer.calls, 0);  // never inside the call
    ASSERT_TRUE(pumpUntil([&] { return answer.calls > 0; }));
    // Pumping stops at the first answer. Settling after it gives a second one time to arrive, so
    // that the count of 1 means something.
    ASSERT_TRUE(settle());
    EXPECT_EQ(answer.calls, 1);
    EXPECT_TRUE(answer.onMain);
    EXPECT_FALSE(answer.error);
    EXPECT_FALSE(geocoder->isGeocoding());
    ASSERT_EQ(answer.placemarks.size(), 1u);

    const Placemark& place = answer.placemarks[0];
    const Value address = place.addressDictionary;
    EXPECT_EQ(address["City"].toString(), u"成都市");
    EXPECT_EQ(address["State"].toString(), u"四川省");
    EXPECT_EQ(address["Country"].toString(), u"中国");
    EXPECT_EQ(address["CountryCode"].toString(), u"CN");
    // The district is checked by its last character, "区", since which one the fix falls in is up
    // to the server's data.
    EXPECT_TRUE(address["SubLocality"].toString().endsWith(u'区')) << address.description().toStdString();
    EXPECT_FALSE(address["Name"].toString().isEmpty());
    ASSERT_EQ(address["FormattedAddressLines"].count(), 1);
    EXPECT_TRUE(address["FormattedAddressLines"].at(0).toString().startsWith(u"中国四川省成都市"));
    EXPECT_EQ(place.locality(), u"成都市");
    EXPECT_DOUBLE_EQ(place.location.latitude, 30.657);
    EXPECT_DOUBLE_EQ(place.location.longitude, 104.066);

    // What the map service was asked.
    const Value asked = SampleServer::shared().lastRequest(QStringLiteral("map/reversegeocode"));
    EXPECT_EQ(asked["method"].toString(), u"POST");
    EXPECT_DOUBLE_EQ(asked["params"]["lat"].doubleValue(), 30.657);
}

TEST_F(GeocoderTest, GeocodesAnAddress)
{
    auto geocoder = Geocoder::make(root());
    GeocodeAnswer answer;
    geocoder->geocodeAddressString(QStringLiteral("四川省成都市锦江区红星路二段"), answer.recorder());
    ASSERT_TRUE(pumpUntil([&] { return answer.calls > 0; }));
    ASSERT_FALSE(answer.error);
    ASSERT_FALSE(answer.placemarks.empty());
    const Placemark& place = answer.placemarks[0];
    EXPECT_EQ(place.subLocality(), u"锦江区");
    EXPECT_EQ(place.locality(), u"成都市");
    EXPECT_EQ(place.administrativeArea(), u"四川省");
    // A tolerance of 0.02 degrees, about 2.2 km from north to south: enough for a place somewhere
    // in the right part of the city, not for the exact point.
    EXPECT_NEAR(place.location.latitude, 30.656, 0.02);
    EXPECT_NEAR(place.location.longitude, 104.083, 0.02);
}

TEST_F(GeocoderTest, EveryFailureCompletesOnceWithAnErrorAndNoPlacemarks)
{
    using Fault = SampleServer::Fault;
    const QString reverse = QStringLiteral("map/reversegeocode");
    // Each row takes one path: a non-null address is geocoded and where is ignored, otherwise
    // where is reverse geocoded. The codes split the failures in two: the service answered and
    // knows no such place, or no usable answer came.
    struct Case {
        const char* what;
        std::optional<Fault> fault;
        bool serverDown;
        Location where;
        const char16_t* address;  // non-null: geocode this text instead
        int code;
    };
    const Location chengdu{30.657, 104.066, 65, 0};
    const Case cases[] = {
        {"a fix in the sea", std::nullopt, false, Location{20.0, 125.0, 65, 0}, nullptr, Geocoder::kNoResult},
        {"a fix at 0,0", std::nullopt, false, Location{}, nullptr, Geocoder::kNoResult},
        {"an unknown address", std::nullopt, false, chengdu, u"火星基地一号", Geocoder::kNoResult},
        {"a blank address", std::nullopt, false, chengdu, u"   ", Geocoder::kNoResult},
        {"the server down", std::nullopt, true, chengdu, nullptr, Geocoder::kNetwork},
        {"a reply that is not JSON", Fault::NotJson, false, chengdu, nullptr, Geocoder::kNetwork},
        {"a JSON list", Fault::JsonList, false, chengdu, nullptr, Geocoder::kNetwork},
        {"an empty reply", Fault::EmptyBody, false, chengdu, nullptr, Geocoder::kNetwork},
        {"HTTP 500", Fault::Status500, false, chengdu, nullptr, Geocoder::kNetwork},
        {"a reply cut off", Fault::CloseMidReply, false, chengdu, nullptr, Geocoder::kNetwork},
        {"a server slower than the time-out", Fault::Delay, false, chengdu, nullptr, Geocoder::kNetwork},
    };
    for (const Case& c : cases) {
        // A delayed answer is held for ten minutes of the server's clock: only the geocoder's own
        // time-out of a second ends the request before the hang guard would.
        if (c.fault)
            SampleServer::shared().injectFault(reverse, *c.fault, 1, 600.0);
        // A port with nobody listening stands for the server being down, so the shared server can
        // go on running for the other rows.
        auto geocoder = Geocoder::make(c.serverDown ? kt::localRoot(closedPort()) : root());
        geocoder->setTimeoutInterval(1.0);
        GeocodeAnswer answer;
        // Tests for null, not for blank: the row with three spaces has to reach the geocoder as an
        // address.
        if (c.address)
            geocoder->geocodeAddressString(QString::fromUtf16(c.address), answer.recorder());
        else
            geocoder->reverseGeocodeLocation(c.where, answer.recorder());
        ASSERT_TRUE(pumpUntil([&] { return answer.calls > 0; })) << c.what;
        ASSERT_TRUE(settle());
        EXPECT_EQ(answer.calls, 1) << c.what;
        EXPECT_TRUE(answer.onMain) << c.what;
        EXPECT_TRUE(answer.placemarks.empty()) << c.what;
        ASSERT_TRUE(answer.error) << c.what;
        EXPECT_EQ(answer.error->domain, Geocoder::kErrorDomain) << c.what;
        EXPECT_EQ(answer.error->code, c.code) << c.what;
        // Clears the fault and the requests of this row. Should an assertion leave the loop early,
        // SetUp() does the same for the next test.
        SampleServer::shared().reset();
    }
}

// The answer is valid as far as it goes and does not end, so neither a parse error nor the end of
// the data can stop the client. What does is its limit on the size.
TEST_F(GeocoderTest, AnAnswerPastItsCapFailsWithoutBeingReadWhole)
{
    // A map service that answers a well-formed list of places, endlessly.
    QTcpServer endless;
    ASSERT_TRUE(endless.listen(QHostAddress::LocalHost));
    qint64 sent = 0;
    QObject::connect(&endless, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = endless.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &sent] {
            socket->readAll();
            // Opens the list and leaves it open; the places that follow each end in a comma.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n"
                          "{\"status\": 0, \"results\": [");
            auto more = [socket, &sent] {
                // Two limits: the queue of 1 MiB keeps sent close to what the client has taken,
                // and the total of 64 MiB ends the sending if the client reads on without a limit,
                // so that the test fails instead of running on.
                if (socket->state() == QAbstractSocket::ConnectedState && sent < 64 * 1024 * 1024 &&
                    socket->bytesToWrite() < 1024 * 1024) {
                    // Each place is 14 bytes, so one round writes 4096 * 14 = 57344 bytes.
                    QByteArray places;
                    for (int i = 0; i < 4096; ++i)
                        places += "{\"name\": \"x\"},";
                    socket->write(places);
                    sent += places.size();
                }
            };
            // The handler keeps its own copy of the lambda and calls it as bytes go out. The
            // direct call below starts the cycle, since nothing would otherwise have been queued
            // beyond the head.
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
        });
    });
    auto geocoder = Geocoder::make(QStringLiteral("http://127.0.0.1:%1/").arg(endless.serverPort()));
    GeocodeAnswer answer;
    geocoder->reverseGeocodeLocation(Location{30.657, 104.066, 65, 0}, answer.recorder());
    ASSERT_TRUE(pumpUntil([&] { return answer.calls > 0; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(answer.calls, 1);
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->code, Geocoder::kNetwork);
    // The number counts bytes queued, up to about 1 MiB of which may not have left, so the limit
    // is well above what the client has read and well below the 64 MiB that reading on would give.
    EXPECT_LT(sent, 16 * 1024 * 1024);
}

TEST_F(GeocoderTest, CancelledOrDestroyedItNeverCallsBack)
{
    SampleServer::shared().injectFault(QStringLiteral("map/reversegeocode"), SampleServer::Fault::Delay, 0,
                                       SampleServer::kHeldSeconds);
    GeocodeAnswer cancelled;
    auto geocoder = Geocoder::make(root());
    geocoder->reverseGeocodeLocation(Location{30.657, 104.066, 65, 0}, cancelled.recorder());
    // A second request on the same geocoder while the first is held: the cancel has to drop both,
    // as they share one answer whose count must stay at zero.
    geocoder->reverseGeocodeLocation(Location{39.904, 116.407, 65, 0}, cancelled.recorder());
    geocoder->cancelGeocode();
    EXPECT_FALSE(geocoder->isGeocoding());

    GeocodeAnswer destroyed;
    auto doomed = Geocoder::make(root());
    doomed->reverseGeocodeLocation(Location{30.657, 104.066, 65, 0}, destroyed.recorder());
    // Destroys the geocoder with its request still out. The answer stays alive, so a late call
    // would be counted instead of going unnoticed.
    doomed.reset();

    // Let go by its last owner on another thread.
    GeocodeAnswer elsewhere;
    auto handedOver = Geocoder::make(root());
    handedOver->reverseGeocodeLocation(Location{30.657, 104.066, 65, 0}, elsewhere.recorder());
    // The pointer is moved into the lambda, which leaves the worker holding the last reference;
    // reset() then runs the destructor off the main thread. The lambda is mutable because it
    // changes its capture.
    QThread* worker = QThread::create([g = std::move(handedOver)]() mutable { g.reset(); });
    worker->start();
    worker->wait();
    delete worker;

    // The held answers go out now; a request sent afterwards is answered behind them.
    SampleServer::shared().advanceClock(SampleServer::kHeldSeconds);
    // Takes the delay away after the held answers were let go; otherwise the request below would
    // be held as well.
    SampleServer::shared().reset();
    GeocodeAnswer after;
    geocoder->reverseGeocodeLocation(Location{30.657, 104.066, 65, 0}, after.recorder());
    ASSERT_TRUE(pumpUntil([&] { return after.calls > 0; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(cancelled.calls, 0);
    EXPECT_EQ(destroyed.calls, 0);
    EXPECT_EQ(elsewhere.calls, 0);
    // The geocoder that was cancelled still works.
    EXPECT_EQ(after.placemarks.size(), 1u);
}

// ===== Push

class PushTest : public ::testing::Test {
protected:
    // Push and the application are static and outlive a test, so what an earlier one left is shut
    // down before the delegate is put in place.
    void SetUp() override
    {
        SampleServer::shared().reset();
        Push::shutdown();
        Application::shared().launch(delegate);
    }
    // Push goes down first, so that nothing is handed to a delegate being let go. Settling comes
    // last and runs what is still queued while the fixture's members exist.
    void TearDown() override
    {
        Push::shutdown();
        Application::shared().releaseDelegate();
        settle();
    }
    // The count runs over the whole test, so waiting for 2 after a hang-up means waiting for one
    // new login.
    bool waitForLogins(int count)
    {
        return pumpUntil([&] { return events.count(Push::kNetworkDidLogin) >= count; });
    }

    std::shared_ptr<PushRecorder> delegate = std::make_shared<PushRecorder>();
    // Built with the fixture, before SetUp() and before push is set up, so it misses none of the
    // notifications a test causes.
    PushEvents events;
};

TEST_F(PushTest, HandsNotificationsToTheApplicationDelegate)
{
    Push::setupWithOption(Value(), SampleServer::shared().root());
    EXPECT_TRUE(Push::isSetUp());
    ASSERT_TRUE(waitForLogins(1));
    EXPECT_TRUE(Push::isConnected());
    // Set up, registered, signed in with the id, in this order.
    ASSERT_EQ(events.seen.size(), 3u);
    EXPECT_EQ(events.seen[0].name, Push::kNetworkDidSetup);
    EXPECT_EQ(events.seen[1].name, Push::kNetworkDidRegister);
    EXPECT_EQ(events.seen[2].userInfo, Value::dictionary({{"RegistrationID", Push::registrationID()}}));

    const QString id = Push::registrationID();
    // One channel was open under this id and took the message. The delegate hears of it later,
    // through the event loop.
    EXPECT_EQ(sendPush(id, kDelegationPush)["delivered"], Value(1));
    ASSERT_TRUE(pumpUntil([&] { return delegate->payloads.size() == 1; }));
    EXPECT_EQ(delegate->payloads[0], kDelegationPush);
    EXPECT_TRUE(delegate->allOnMain);
    // In front, the app decides about the badge itself.
    EXPECT_EQ(Application::shared().applicationIconBadgeNumber(), 0);

    // A message without "aps" is the app's own business, not a notification.
    const Value custom = Value::dictionary({{"content", "城市数据已更新"}, {"extras", Value::dictionary({{"v", 3}})}});
    sendPush(id, custom);
    ASSERT_TRUE(pumpUntil([&] { return events.count(Push::kNetworkDidReceiveMessage) == 1; }));
    EXPECT_EQ(events.last(Push::kNetworkDidReceiveMessage)->userInfo, custom);
    EXPECT_EQ(delegate->payloads.size(), 1u);
    // What a payload says reaches the app with its hidden characters written out.
    sendPush(id, Value::dictionary({{"content", QStringLiteral("新消息\u202Egpj.exe")}}));
    ASSERT_TRUE(pumpUntil([&] { return events.count(Push::kNetworkDidReceiveMessage) == 2; }));
    // U+202E makes what follows read from right to left, so "gpj.exe" would show as "exe.jpg".
    // Written out as "[U+202E]" it changes nothing in how the rest is shown.
    EXPECT_EQ(events.last(Push::kNetworkDidReceiveMessage)->userInfo["content"].toString(),
              QStringLiteral("新消息[U+202E]gpj.exe"));

    // In the background the payload's badge goes on the icon before the app hears of it.
    Application::shared().enterBackground();
    sendPush(id, kDelegationPush);
    ASSERT_TRUE(pumpUntil([&] { return delegate->payloads.size() == 2; }));
    // The same payload left the badge at 0 while the app was in front; the state of the app is the
    // one thing that differs.
    EXPECT_EQ(Application::shared().applicationIconBadgeNumber(), 5);
    // The application is shared, so it goes back to the front and loses its badge before the next
    // test.
    Application::shared().becomeActive();
    Application::shared().setApplicationIconBadgeNumber(0);
}

TEST(PushChannel, MessagesSentWhileAwayArriveWhenItOpens)
{
    // A fresh id of its own: nothing else of the binary ever listens on it.
    const QString id = QStringLiteral("kit-away-%1").arg(QCoreApplication::applicationPid());
    sendPush(id, Value::dictionary({{"n", 1}}));
    sendPush(id, Value::dictionary({{"n", 2}}));
    PushChannel channel(PushChannel::channelUrl(SampleServer::shared().root(), id));
    std::vector<Value> received;
    channel.onMessage = [&](const Value& payload) { received.push_back(payload); };
    channel.open();
    ASSERT_TRUE(pumpUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[0], Value::dictionary({{"n", 1}}));
    EXPECT_EQ(received[1], Value::dictionary({{"n", 2}}));
    // The list is declared after the channel and so destroyed before it. Closing here keeps a late
    // message from being written to a list that is gone.
    channel.close();
}

TEST_F(PushTest, ReconnectsAfterTheServerHangsUp)
{
    Push::setupWithOption(Value(), SampleServer::shared().root());
    ASSERT_TRUE(waitForLogins(1));
    const QString id = Push::registrationID();
    EXPECT_EQ(SampleServer::shared().call(QStringLiteral("push/close"), Value::dictionary({{"rid", id}}))["closed"],
              Value(1));
    ASSERT_TRUE(pumpUntil([&] { return events.count(Push::kNetworkDidClose) == 1; }));
    EXPECT_FALSE(Push::isConnected());

    ASSERT_TRUE(waitForLogins(2));
    // A hang-up by the server is reported as a close and not as an error.
    EXPECT_EQ(events.count(Push::kServiceError), 0);
    // Sent to the id from before the hang-up: the channel has to come back under the same one for
    // this to arrive.
    sendPush(id, kDelegationPush);
    ASSERT_TRUE(pumpUntil([&] { return delegate->payloads.size() == 1; }));
}

TEST_F(PushTest, ChannelOpensOnceTheServerComesUp)
{
    const quint16 port = closedPort();
    Push::setupWithOption(Value(), kt::localRoot(port));
    // At least one, not exactly one: the channel goes on trying while the port is closed and may
    // fail more than once.
    ASSERT_TRUE(pumpUntil([&] { return events.count(Push::kServiceError) >= 1; }));
    EXPECT_FALSE(events.last(Push::kServiceError)->userInfo["error"].toString().isEmpty());
    EXPECT_EQ(events.count(Push::kNetworkDidLogin), 0);

    // Takes the very port the channel has been failing on. Nothing tells push about it, so the
    // login below can come only from its own retries.
    RawPushServer server(port);
    ASSERT_TRUE(server.isListening());
    ASSERT_TRUE(server.waitForClient());
    ASSERT_TRUE(waitForLogins(1));
    EXPECT_EQ(server.client().requestUrl().query(), QStringLiteral("rid=") + Push::registrationID());
    EXPECT_EQ(server.client().requestUrl().path(), QStringLiteral("/push/channel"));
}

TEST_F(PushTest, MalformedMessagesAreDroppedAndTheChannelStaysUp)
{
    RawPushServer server;
    ASSERT_TRUE(server.isListening());
    Push::setupWithOption(Value(), server.root());
    ASSERT_TRUE(server.waitForClient());
    ASSERT_TRUE(waitForLogins(1));

    // Made after the login, so the lines counted at the end come from the messages below and not
    // from setting up.
    LogLines log;
    QWebSocket& client = server.client();
    for (const QString& garbage : {QStringLiteral("not json"), QStringLiteral("{\"aps\": "), QStringLiteral("[1, 2]"),
                                   QStringLiteral("\"text\""), QStringLiteral("{\"aps\": 5, \"MessageType\": 2}"),
                                   QStringLiteral("{\"aps\": [\"alert\"]}"), QString()})
        client.sendTextMessage(garbage);
    // The length is given because the data starts with a zero byte, which would end a plain string
    // at once.
    client.sendBinaryMessage(QByteArray("\x00\xff\x10", 3));
    client.sendTextMessage(QString::fromUtf8(kDelegationPush.toJson()));
    // The good message came last: once it is in, everything before it was read.
    ASSERT_TRUE(pumpUntil([&] { return !delegate->payloads.empty(); }));
    ASSERT_TRUE(settle());
    ASSERT_EQ(delegate->payloads.size(), 1u);
    EXPECT_EQ(delegate->payloads[0], kDelegationPush);
    // The messages with a malformed "aps" are not passed on as messages of the app's own either.
    EXPECT_EQ(events.count(Push::kNetworkDidReceiveMessage), 0);
    EXPECT_EQ(events.count(Push::kNetworkDidClose), 0);
    // Seven texts and one binary message, one line for each.
    EXPECT_EQ(log.count(QStringLiteral("dropped")), 8);
}

TEST(PushChannel, AHandshakeThatNeverEndsOrNeverComesFailsAndIsTriedAgain)
{
    struct Case {
        HostilePushServer::Manner manner;
        const char* error;
    };
    // A head longer than the read buffer is not read further: it waits there for the deadline.
    for (const Case& c : {Case{HostilePushServer::Manner::Silent, "no answer to the handshake within 0.5 s"},
                          Case{HostilePushServer::Manner::TrickledHead, "no answer to the handshake within 0.5 s"},
                          Case{HostilePushServer::Manner::EndlessHead, "no answer to the handshake within 0.5 s"},
                          Case{HostilePushServer::Manner::EndlessBody, "200 (OK)"}}) {
        SCOPED_TRACE(static_cast<int>(c.manner));
        HostilePushServer server(c.manner);
        ASSERT_TRUE(server.isListening());
        PushChannel channel(PushChannel::channelUrl(server.root(), QStringLiteral("hostile")));
        // Set before open(), so that the first attempt already runs under the short deadline.
        channel.setHandshakeTimeoutSeconds(0.5);
        std::vector<QString> errors;
        bool opened = false;
        channel.onError = [&](const QString& error) { errors.push_back(error); };
        channel.onOpen = [&] { opened = true; };
        channel.open();
        // The second error shows that the channel tried again by itself and that the new attempt
        // ended too. One alone would fit a channel that had given up.
        ASSERT_TRUE(pumpUntil([&] { return errors.size() >= 2; }));
        EXPECT_FALSE(opened);
        EXPECT_GE(server.connections(), 2);  // the back-off brought a second attempt
        // The refusal with the endless body is reported by its status, so the channel does not
        // wait for the body to end.
        EXPECT_TRUE(errors[0].contains(QLatin1String(c.error))) << errors[0].toStdString();
        channel.close();
    }
}

TEST(PushChannel, AMessageOverTheLimitDropsTheConnectionAndItComesBack)
{
    RawPushServer server;
    ASSERT_TRUE(server.isListening());
    PushChannel channel(PushChannel::channelUrl(server.root(), QStringLiteral("big")));
    int opens = 0;
    QString closedFor;
    double retryIn = -1;
    std::vector<Value> received;
    channel.onOpen = [&] { ++opens; };
    channel.onClose = [&](const QString& reason) {
        closedFor = reason;
        // Read inside the handler: the retry is already planned when onClose runs. Later the time
        // left would have shrunk, or the retry would be over.
        retryIn = channel.retryPendingSeconds();
    };
    channel.onMessage = [&](const Value& payload) { received.push_back(payload); };
    channel.open();
    ASSERT_TRUE(pumpUntil([&] { return opens == 1; }));
    // One frame of the largest size allowed still comes through.
    const QString largest = QStringLiteral("{\"a\": \"%1\"}").arg(QString(PushChannel::kMaxMessageBytes - 9, u'x'));
    // The 9 is what surrounds the filler: seven characters up to the opening quote of the value
    // and two after it. The text is plain ASCII, so its characters and its bytes in UTF-8 are the
    // same number.
    ASSERT_EQ(largest.size(), PushChannel::kMaxMessageBytes);
    server.client().sendTextMessage(largest);
    ASSERT_TRUE(pumpUntil([&] { return received.size() == 1; }));
    // The extra space keeps the JSON valid, so the message can be turned down for nothing but its
    // size, one byte over the limit.
    server.client().sendTextMessage(largest + u' ');
    ASSERT_TRUE(pumpUntil([&] { return opens == 2; }));
    EXPECT_TRUE(closedFor.contains(QLatin1String("1009"))) << closedFor.toStdString();
    // The first retry was planned after the first back-off (spread by a fifth either way), on a
    // coarse timer, which Qt lets run up to 5% long: a retry due at the longest back-off read a
    // millisecond over it on a loaded machine.
    EXPECT_GT(retryIn, 0);
    // The spread and the timer's lateness multiply: 1.2 * 1.05 allows 1.26 times the first
    // back-off.
    EXPECT_LE(retryIn, PushChannel::kFirstRetrySeconds * 1.2 * 1.05);
    EXPECT_EQ(received.size(), 1u);
    // The new connection works.
    server.client().sendTextMessage(QStringLiteral("{\"n\": 1}"));
    ASSERT_TRUE(pumpUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[1], Value::dictionary({{"n", 1}}));
    channel.close();
}

// The handler closes the channel while the channel is in the middle of handing over a message. It
// must get through that, pass on nothing further and not plan a retry.
TEST(PushChannel, AHandlerMayCloseItMidReadAndNothingMoreArrives)
{
    RawPushServer server;
    ASSERT_TRUE(server.isListening());
    PushChannel channel(PushChannel::channelUrl(server.root(), QStringLiteral("closer")));
    std::vector<Value> received;
    channel.onMessage = [&](const Value& payload) {
        received.push_back(payload);
        channel.close();
    };
    channel.open();
    ASSERT_TRUE(server.waitForClient());
    QWebSocket& client = server.client();
    ASSERT_TRUE(pumpUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    bool disconnected = false;
    QObject::connect(&client, &QWebSocket::disconnected, [&] { disconnected = true; });
    // The second, whether it comes in the same read or a later one, is never handed over.
    client.sendTextMessage(QStringLiteral("{\"n\": 1}"));
    client.sendTextMessage(QStringLiteral("{\"n\": 2}"));
    // Waits for the server's side to see the end of the connection, then settles, so the second
    // message has had its time to come through.
    ASSERT_TRUE(pumpUntil([&] { return disconnected; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(received.size(), 1u);
    EXPECT_FALSE(channel.isKeptOpen());
    // A negative value means that no retry is pending: a channel closed on purpose stays closed.
    EXPECT_LT(channel.retryPendingSeconds(), 0);
}

TEST(PushChannel, AServerThatPingsAndNeverReadsIsDroppedWithTheUnsentBytesUnderTheCap)
{
    RawFrameServer server;
    ASSERT_TRUE(server.isListening());
    // Empty pings, each one a pong to send back, and nothing read: first a burst larger than the
    // channel reads at once (all the pongs of one read are written before the channel can act),
    // then as fast as the client takes them.
    server.upgraded = [](QTcpSocket* socket) {
        RawFrameServer::stopReading(socket);
        // An empty ping is two bytes, so this block holds 8192 pings in 16 KiB.
        static const QByteArray pings = QByteArray("\x89\x00", 2).repeated(8192);
        const auto flood = [socket] {
            while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 64 * 1024)
                socket->write(pings);
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, flood);
        // The first burst is 128 KiB, or 65536 pings. A client's pong takes six bytes, two of
        // header and four of mask, so answering them all makes 393216 bytes. Sending the burst
        // also sets off the flood, which runs on bytesWritten.
        socket->write(pings.repeated(8));
    };
    PushChannel channel(PushChannel::channelUrl(server.root(), QStringLiteral("deaf")));
    int opens = 0;
    QString closedFor;
    channel.onOpen = [&] { ++opens; };
    channel.onClose = [&](const QString& reason) { closedFor = reason; };
    channel.open();
    ASSERT_TRUE(pumpUntil([&] { return !closedFor.isEmpty(); }));
    EXPECT_TRUE(closedFor.contains(QLatin1String("reads nothing"))) << closedFor.toStdString();
    // Checked from both sides: the upper limit is the rule, and the lower one shows that the pongs
    // really were held up, without which the first check would prove little.
    EXPECT_LE(channel.peakUnsentBytes(), PushChannel::kMaxUnsentBytes);
    EXPECT_GT(channel.peakUnsentBytes(), PushChannel::kMaxUnsentBytes / 8);  // it did pile up
    // Tried again after the back-off.
    ASSERT_TRUE(pumpUntil([&] { return opens == 2; }));
    EXPECT_EQ(server.connections(), 2);
    channel.close();
}

TEST(PushChannel, TextThatIsNotUtf8ClosesWith1007)
{
    RawFrameServer server;
    ASSERT_TRUE(server.isListening());
    server.upgraded = [](QTcpSocket* socket) {
        socket->write(QByteArray("\x81\x02\xc3\x28", 4));  // a text frame: a lead byte, then no follower
    };
    PushChannel channel(PushChannel::channelUrl(server.root(), QStringLiteral("utf8")));
    QString closedFor;
    bool received = false;
    channel.onClose = [&](const QString& reason) { closedFor = reason; };
    channel.onMessage = [&](const Value&) { received = true; };
    channel.open();
    // Waits for both ends, as the server may read the close frame before or after the channel
    // reports its close.
    ASSERT_TRUE(pumpUntil([&] { return server.closeCodeReceived() != 0 && !closedFor.isEmpty(); }));
    EXPECT_EQ(server.closeCodeReceived(), 1007);
    EXPECT_TRUE(closedFor.contains(QLatin1String("1007"))) << closedFor.toStdString();
    EXPECT_FALSE(received);
    channel.close();
}

TEST_F(PushTest, TheBadgeIsToldToTheServer)
{
    Push::setBadge(2);  // before set-up: kept, not sent
    Push::setupWithOption(Value(), SampleServer::shared().root());
    ASSERT_TRUE(waitForLogins(1));
    // Absent even after the login: the badge set before the set-up is not sent once the channel
    // opens either.
    EXPECT_TRUE(SampleServer::shared().lastRequest(QStringLiteral("push/badge")).isAbsent());
    Push::setBadge(4);
    EXPECT_EQ(Push::badge(), 4);
    Value sent;
    // The badge travels in a request of its own, so the server is asked again on each round until
    // it has seen one.
    ASSERT_TRUE(pumpUntil([&] {
        sent = SampleServer::shared().lastRequest(QStringLiteral("push/badge"));
        return !sent.isAbsent();
    }));
    // The number is sent as text, "4" and not 4.
    EXPECT_EQ(sent["params"], Value::dictionary({{"rid", Push::registrationID()}, {"badge", "4"}}));
    // The badge is kept in static state, so it is put back for the tests that follow.
    Push::setBadge(0);
}

// ===== The banner

namespace {

// A screen with something on it, for the banner to show over.
struct BannerStage : kittest::WindowStage {
    // Eight rows 60 apart, the first at 30 and the last at 450. The first lies near the top, where
    // the banner comes down, so there is text beneath it.
    BannerStage() : WindowStage(QColor(255, 255, 255))
    {
        for (int i = 0; i < 8; ++i) {
            auto* row = new Label(QRectF(15, 30 + i * 60, 290, 50));
            row->setText(QStringLiteral("嘉禾·金域蓝湾 %1 期   均价 %2 元/㎡").arg(i + 1).arg(11200 + i * 420));
            row->setFont(Font::system(14));
            window->addSubview(row);
        }
    }
    // Five seconds outlast a banner's stay of three and its way out. This body runs before the
    // base is torn down, so a banner still shown can leave while the clock and the window exist.
    ~BannerStage() { clock.advance(5); }
};

}  // namespace

TEST(NotificationBanner, ShowsTheNotificationAndGoesAfterThreeSeconds)
{
    BannerStage s;
    LocalNotification notification;
    notification.alertBody = QStringLiteral("来自Quvan消息: zhangwei\n\n您好，周六上午可以安排看房，请问几位到场？");
    NotificationBanner::showLocalNotification(notification);

    NotificationBanner* banner = NotificationBanner::current();
    ASSERT_NE(banner, nullptr);
    // Turns null when the banner is deleted, which the raw pointer could not tell. That is how the
    // end of the test knows it was destroyed and not just hidden.
    const QPointer<NotificationBanner> guard(banner);
    EXPECT_EQ(banner->title(), u"Quvan");
    // Line breaks would spend one of the two lines there is room for.
    EXPECT_EQ(banner->body(), u"来自Quvan消息: zhangwei 您好，周六上午可以安排看房，请问几位到场？");
    EXPECT_EQ(banner->window(), s.window.get());
    EXPECT_EQ(banner->frame().top(), NotificationBanner::kTop);
    EXPECT_EQ(banner->frame().width(), 304);
    s.clock.advance(NotificationBanner::kSlideSeconds);
    kt::screenshot(s.window.get(), "notification_banner");

    // With the slide before it this adds up to 0.05 s short of kShowSeconds; the 0.1 s that follow
    // go 0.05 s past it. The time on show is therefore counted from the start of the slide in.
    s.clock.advance(NotificationBanner::kShowSeconds - NotificationBanner::kSlideSeconds - 0.05);
    EXPECT_EQ(NotificationBanner::current(), banner);
    s.clock.advance(0.1);
    EXPECT_EQ(NotificationBanner::current(), nullptr);
    EXPECT_LE(banner->frame().bottom(), 0);  // slid up out of sight
    s.clock.advance(NotificationBanner::kSlideSeconds);
    // deleteLater() takes effect in an event loop, and the test runs none here, so the pending
    // deletions are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(NotificationBanner, ATapHidesItAndCallsBack)
{
    BannerStage s;
    int taps = 0;
    // The two callbacks add different amounts, so the total tells which ran: 10 means the second
    // alone, 1 the first, 11 both.
    NotificationBanner* first =
        NotificationBanner::show(QStringLiteral("Quvan"), QStringLiteral("第一条"), [&] { ++taps; });
    ASSERT_NE(first, nullptr);
    const QPointer<NotificationBanner> firstGuard(first);
    // A newer notification takes the place of the one shown.
    NotificationBanner* second =
        NotificationBanner::show(QStringLiteral("Quvan"), QStringLiteral("第二条"), [&] { taps += 10; });
    EXPECT_EQ(NotificationBanner::current(), second);
    // The clock has not moved, so the replaced banner is deleted without waiting for a slide out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstGuard.isNull());

    s.clock.advance(1.0);
    ASSERT_TRUE(kt::tap(second));
    EXPECT_EQ(taps, 10);
    EXPECT_EQ(NotificationBanner::current(), nullptr);
    // The pointer still holds: the banner is no longer current but is deleted only after its way
    // out, for which the clock has not yet advanced.
    kt::tap(second);  // on its way out: no second call
    EXPECT_EQ(taps, 10);
    // Goes past the time the banner would have left by itself, so a timer still running after the
    // tap would show as another call.
    s.clock.advance(5);
    EXPECT_EQ(taps, 10);
}

TEST(QrScanner, ItsSettingsTakeAnyThreadAndAScannerIsTheMainThreads)
{
    kt::VirtualClock clock;
    QTemporaryDir folder;
    // PNG keeps colours exactly, which lets the test compare a single pixel for equality.
    const auto picture = [&](const QString& name, const QColor& colour) {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(colour);
        QString path = folder.filePath(name + QStringLiteral(".png"));
        image.save(path);
        return path;
    };
    const QString red = picture(QStringLiteral("red"), Qt::red);
    const QString blue = picture(QStringLiteral("blue"), Qt::blue);
    QrScanner::setVirtualCamera(red);
    {
        QrScanner scanner;
        scanner.startRunning();
        // No frame is there until the camera has delivered one, so a null image counts as not
        // showing yet. The middle pixel is enough, as each picture has one colour.
        const auto showing = [&](const QColor& colour) {
            const QImage frame = scanner.lastFrame();
            return !frame.isNull() && frame.pixelColor(frame.width() / 2, frame.height() / 2) == colour;
        };
        ASSERT_TRUE(pumpUntil([&] { return showing(Qt::red); }));
        // Turned to another picture by a worker: the scanner switches on the main thread.
        std::thread([&] { QrScanner::setVirtualCamera(blue); }).join();
        // The setting reads back at once, while the running scanner shows the new picture only
        // after the main loop has run.
        EXPECT_EQ(QrScanner::virtualCamera(), blue);
        EXPECT_TRUE(pumpUntil([&] { return showing(Qt::blue); }));
    }
    // Static as well, and cleared after the inner block has destroyed the scanner, so no running
    // scanner sees the change.
    QrScanner::setVirtualCamera(QString());
#ifndef QT_NO_DEBUG
    // A scanner made on another thread is caught.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the threadsafe style the child process runs this test again from its start up to the
    // statement that is to die, so what stands above is repeated there. The scanner is made on a
    // plain thread, and the message must appear in the child's error output.
    const auto madeElsewhere = [] { std::thread([] { QrScanner scanner; }).join(); };
    EXPECT_DEATH(madeElsewhere(), "off the main thread");
#endif
}
