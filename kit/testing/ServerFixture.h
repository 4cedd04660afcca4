#pragma once

#include "Pump.h"
#include "kit/foundation/Value.h"

#include <QString>

#include <memory>

class QProcess;
class QTemporaryDir;

namespace kit::testing {

// "http://127.0.0.1:PORT/": the root of a server of the test's own on this machine.
QString localRoot(quint16 port);
// A port of this machine that nothing listens on (one just given back), for a server that is down.
quint16 closedPort();

// The sample operator server of one test binary: started on first use on an ephemeral port,
// with fresh data in a temporary folder and its test hooks on, stopped when the binary ends.
class SampleServer {
public:
    static SampleServer& shared();
    // Gives the shared server the chat (its --chat and --chat-ca): it makes the users' chat
    // accounts there and keeps its consultants online. For a binary whose tests chat with them;
    // called before the first shared().
    static void useChat(const QString& hostAndPort, const QString& caFile);
    // Stops the shared server (the test main calls it at the end).
    static void shutdownShared();

    QString root() const;  // "http://127.0.0.1:PORT/"
    quint16 port() const { return port_; }
    QString dataDirectory() const { return dataDir_; }

    // Faults the server plays for the next `times` requests to an API path ("app/city/list";
    // 0 times: until reset()).
    enum class Fault {
        Delay,  // answer only after `seconds` (past the client's time-out by default)
        Status500,  // HTTP 500 with a JSON envelope as body
        EchoMismatch,  // a normal reply whose `i` is another code
        NotJson,  // HTTP 200 with an HTML body
        JsonList,  // HTTP 200 with a JSON list as body
        EmptyBody,  // HTTP 200 with nothing
        ResultFalse,  // the envelope with `result` false and a message
        CloseMidReply,  // headers and half the body, then the connection is closed
    };
    void injectFault(const QString& path, Fault fault, int times = 1, double seconds = 12.0,
                     const QString& message = QString());
    // The delay of an answer a test holds back and then releases with advanceClock(kHeldSeconds):
    // a minute, far longer than a test takes to get there on a busy machine (a real timer stands
    // behind the server's clock), and short enough that the clock, left that far ahead, keeps
    // the seeded offers and orders as the tests expect them. The request that waits for it is
    // sent under ClientTimeouts(Held), as its client would otherwise give up after ten seconds.
    static constexpr double kHeldSeconds = 60;
    // The next `times` requests to `path` are answered with a reply of the test's choosing: the
    // envelope the endpoint would send (its echo and session code) with the keys of `reply` over
    // it ({"result": "true", "data": [1]}); the endpoint itself does not run. The server decodes
    // the form that carries it up to 1 MB. `paddingBytes` blanks more under "padding" make a
    // reply of the size the test chooses (up to 64 MB).
    void injectReply(const QString& path, const Value& reply, int times = 1, qsizetype paddingBytes = 0);
    // Moves the server's clock ahead by `seconds` and returns once what became due has run: a
    // delayed answer is on its way, an analyst's answer is in the thread. The clock stays ahead
    // (reset() leaves it). Answers the server's time afterwards.
    double advanceClock(double seconds);
    // Clears faults and the request log.
    void reset();
    // Every request received since the last reset, oldest first: {method, path, headers{},
    // body (raw text), params{} (the decoded form), time}.
    Value requests() const;
    // The newest request whose path ends with `path`, or absent.
    Value lastRequest(const QString& path) const;
    // Sends a form POST to the server and waits for the JSON answer (absent on failure).
    Value call(const QString& path, const Value& params = Value()) const;

    ~SampleServer();

private:
    SampleServer();
    Value control(const QString& method, const QString& path, const Value& params) const;
    std::unique_ptr<QProcess> process_;
    std::unique_ptr<QTemporaryDir> data_;
    QString dataDir_;
    quint16 port_ = 0;
};

}  // namespace kit::testing
