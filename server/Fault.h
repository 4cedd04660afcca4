#pragma once

#include "HttpAnswer.h"
#include "ReplyEnvelope.h"

#include <QString>

#include <optional>

namespace quvan::server {

// A misbehaviour the server plays on purpose (test hooks only), so that clients' failure paths
// can be exercised against the real server.
struct Fault {
    enum class Kind {
        Delay,  // the normal answer, after `seconds`
        Status500,  // HTTP 500 with an envelope as body
        EchoMismatch,  // the normal answer with another request's `i`
        NotJson,  // HTTP 200 with an HTML page
        JsonList,  // HTTP 200 with a JSON list
        EmptyBody,  // HTTP 200 with nothing
        ResultFalse,  // a refusal envelope with `message`, the right echo and a session code
        CloseMidReply,  // the head with the full length, half the body, then the connection closes
        Reply,  // HTTP 200 with the envelope (echo, session code) and the keys of `reply` over it
    };

    Kind kind = Kind::Delay;
    int remaining = 1;  // requests still to play it on; 0: until the faults are reset
    double seconds = 12.0;
    QString message;
    kit::Value reply;  // Reply: the keys that replace the envelope's (`result`, `data`, ...)
    // Reply: that many blanks more under "padding", for a reply of the size a test chooses.
    qsizetype paddingBytes = 0;
    static constexpr qsizetype kMaxPaddingBytes = 64 * 1024 * 1024;

    static std::optional<Kind> kindNamed(const QString& name);
    static QString nameOf(Kind kind);
    static QString defaultMessage();

    // Whether the endpoint's handler still runs. Faults that stand for a failed server skip it,
    // so a failed sign-in, say, leaves nothing behind; the others change only how the normal
    // answer travels.
    bool runsHandler() const;
    HttpAnswer apply(const ReplyEnvelope& envelope, const HttpAnswer& normal) const;
};

}  // namespace quvan::server
