#pragma once

#include "kit/foundation/Value.h"

#include <QByteArray>
#include <QList>
#include <QPair>

namespace quvan::server {

// One HTTP answer as the front writes it on the socket. The front writes the status line and
// headers itself so that it decides when (and how much of) a reply reaches the client.
struct HttpAnswer {
    int status = 200;
    QByteArray contentType = "application/json; charset=utf-8";
    QByteArray body;
    // API replies must never be reused; pictures may be.
    QByteArray cacheControl = "no-store";
    QList<QPair<QByteArray, QByteArray>> extraHeaders;
    // Write the full head and only half of the body, then hang up: a reply cut off mid-stream.
    bool cutMidBody = false;
    // Hold the answer back this long before writing it.
    int delayMs = 0;
    // The answer to a HEAD request: the head of the full answer, without the body.
    bool headOnly = false;

    static HttpAnswer json(int status, const kit::Value& value);
    static QByteArray reasonPhrase(int status);

    // Status line and headers, ending with the empty line.
    QByteArray head(bool keepAlive) const;
    // What goes on the wire: the head and the whole body, or half of it when cut (the head
    // alone for a HEAD request).
    QByteArray wireBytes(bool keepAlive) const;
};

}  // namespace quvan::server
