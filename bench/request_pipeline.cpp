// 2,000 API requests to the sample server through QVHttpClient (form building, session
// cookie, echo check, delegate callback), one at a time and 16 in flight, beside the same
// POSTs through a bare QNetworkAccessManager loop. Prints both and the ratio.
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClient.h"
#include "kit/foundation/Paths.h"
#include "kit/net/FormEncoding.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// Measures what QVHttpClient adds to a request by sending the same fixed number of POSTs through
// it and through a plain QNetworkAccessManager. Both loops work alike: a few requests are started
// by hand and each completion starts the next, so the number in flight stays level until the
// supply runs out. The main thread pumps the event loop until the done count reaches kRequests,
// and the elapsed milliseconds are returned. main points the API root at the sample server before
// either loop runs and prints the best time of each.
constexpr int kRequests = 2000;

const QVEndpoint& endpoint()
{
    // Static, so the row is built once and the returned reference stays valid. The session is a
    // literal that matches the Cookie header runBare writes, and p takes the first argument given
    // to send().
    static const QVEndpoint row{QStringLiteral("postTestWithCode:"),
                                QStringLiteral("test"),
                                QVHttpClientDlegate::Callback::getTestWithStatus,
                                QVSource::literal(QStringLiteral("bench-session")),
                                QVEndpoint::Usual,
                                {{QStringLiteral("p"), QVSource::arg(0)}}};
    return row;
}

// Counts replies and starts the following request from inside the callback. A failed reply also
// counts in done, so failures cannot keep a run from reaching its total.
class Counter : public QVHttpClientDlegateOf<Counter> {
public:
    int done = 0;
    int failed = 0;
    std::function<void()> next;
    void getTestWithStatus(bool status, const kit::Value&) override
    {
        ++done;
        if (!status)
            ++failed;
        // next is empty until runClient sets it and again after the run, and calling an empty
        // std::function throws.
        if (next)
            next();
    }
};

double runClient(int inFlight)
{
    auto counter = std::make_shared<Counter>();
    auto client = QVHttpClient::make();
    client->setDelegate(counter);
    int started = 0;
    // Does nothing once kRequests have been started. With 16 in flight, 16 go out up front and the
    // other 1,984 are each started by a reply.
    auto startOne = [&] {
        if (started < kRequests) {
            ++started;
            client->send(endpoint(), {kit::Value(QStringLiteral("payload"))});
        }
    };
    counter->next = startOne;
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < inFlight; ++n)
        startOne();
    kit::testing::pumpUntil([&] { return counter->done >= kRequests; }, 600000);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    // The stored function refers to started and client in this frame, so it must not outlive the
    // call.
    counter->next = nullptr;
    if (counter->failed)
        std::fprintf(stderr, "client: %d requests failed\n", counter->failed);
    return ms;
}

double runBare(int inFlight)
{
    QNetworkAccessManager nam;
    const QUrl url(ApiBaseUrl() + QStringLiteral("test"));
    int started = 0, done = 0, failed = 0;
    // A std::function rather than a plain lambda, because the finished handler below calls it by
    // name to start the next request.
    std::function<void()> startOne = [&] {
        if (started >= kRequests)
            return;
        ++started;
        QNetworkRequest request(url);
        request.setRawHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
        request.setRawHeader("Cookie", "ASP.NET_SessionId=bench-session");
        // A transfer stalled for 10 seconds is aborted and still emits finished, so it is counted
        // as failed instead of holding up the loop.
        request.setTransferTimeout(10000);
        const QByteArray body = kit::formEncode(
            kit::Value::dictionary({{"i", 123456}, {"k", ClientKey()}, {"p", QStringLiteral("payload")}}));
        QNetworkReply* reply = nam.post(request, body);
        // reply is captured by value because the local variable is gone when the signal fires; the
        // counters outlive the pumping and are captured by reference.
        QObject::connect(reply, &QNetworkReply::finished, [&, reply] {
            reply->readAll();
            if (reply->error() != QNetworkReply::NoError)
                ++failed;
            // Deferred, since the reply is the sender of the signal being handled.
            reply->deleteLater();
            ++done;
            startOne();
        });
    };
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < inFlight; ++n)
        startOne();
    kit::testing::pumpUntil([&] { return done >= kRequests; }, 600000);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (failed)
        std::fprintf(stderr, "bare: %d requests failed\n", failed);
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    // Paths are moved to a temporary home before the client is used, so the run leaves nothing in
    // the user's own settings.
    QTemporaryDir home;
    kit::Paths::setHome(home.path());
    QCoreApplication app(argc, argv);
    auto& server = kit::testing::SampleServer::shared();
    setApiServerRoot(server.root());

    // Warm both paths (connections, the server's first queries) before measuring.
    runClient(4);
    runBare(4);

    std::printf("request_pipeline: %d POSTs to the sample server\n", kRequests);
    std::printf("%-14s %14s %14s %8s\n", "mode", "QVHttpClient", "bare QNAM", "ratio");
    for (const int inFlight : {1, 16}) {
        // Interleave and keep the best of three, so a noisy moment does not decide the ratio.
        double client = 1e300, bare = 1e300;
        for (int round = 0; round < 3; ++round) {
            client = std::min(client, runClient(inFlight));
            bare = std::min(bare, runBare(inFlight));
        }
        // Above 1 the client is the slower side: 600 ms against 400 ms prints 1.50x.
        std::printf("%-14s %11.1f ms %11.1f ms %7.2fx\n", inFlight == 1 ? "one at a time" : "16 in flight", client,
                    bare, client / bare);
    }
    kit::testing::SampleServer::shutdownShared();
    return 0;
}
