#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace quvan::server {

// Follows where each request on a connection begins and ends, from the bytes as they arrive,
// before the HTTP layer reads them. The layer's parser settles ambiguous framing its own way (it
// takes the body's length from the first Content-Length line as one whole number, so reads a list
// such as "70, 70" as no length and would run that body as the next request; it takes chunked
// over a Content-Length), and anything in front of the server that settled it otherwise would see
// other requests than the server runs; so a request whose end is not plain from its head is
// refused instead, with all that follows it. Content-Length is read one way for both: one line
// holding decimal digits alone.
//
// Refused: a malformed request line or header line, a line not ended by CR LF, a header folded
// onto the next line, whitespace before a header's colon, a second empty line before a request,
// Content-Length that is not decimal digits or does not fit, a list of Content-Lengths (equal or
// not, with or without spaces), Content-Length on more than one line (even with equal values),
// Transfer-Encoding other than "chunked" alone, Transfer-Encoding beside Content-Length or in
// HTTP/1.0, a malformed chunk, CONNECT, and a head over kMaxHeadBytes.
class RequestFraming {
public:
    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;
    static constexpr qsizetype kMaxChunkLineBytes = 1024;

    enum class Phase {
        Idle,  // between requests
        Head,  // a request has begun, its head is not complete
        Body,  // its head is complete, its body is arriving
        Upgraded,  // an upgrade took the connection: what follows is not HTTP
        Refused,
    };

    // Takes the next bytes of the connection. Answers the phase after them.
    Phase feed(QByteArrayView bytes);
    Phase phase() const { return phase_; }
    // Refused: why, and the status to answer.
    QString error() const { return error_; }
    int errorStatus() const { return errorStatus_; }
    // Requests whose last byte has arrived.
    int completedRequests() const { return completed_; }

private:
    enum class BodyKind { Length, ChunkSize, ChunkData, ChunkDataEnd, Trailer };

    // What the head of the request being read has said so far.
    struct Head {
        qsizetype bytes = 0;  // with the trailer's, once the body is chunked
        bool sawEmptyLine = false;
        bool sawRequestLine = false;
        bool http10 = false;
        qint64 contentLength = -1;
        bool hasTransferEncoding = false;
        QByteArray transferEncoding;
        QByteArray upgrade;
        QByteArray connection;
    };

    Phase refuse(const QString& error, int status = 400);
    // A whole line, without its CR LF, when one has arrived; false while it has not (or refused).
    // `limit` bounds the whole line, the part already buffered from earlier reads included.
    bool takeLine(QByteArrayView* bytes, QByteArray* line, qsizetype limit, int status = 400);
    // What a head or trailer line may still hold: head_.bytes already counts the buffered part.
    qsizetype headRoom() const { return kMaxHeadBytes - head_.bytes + buffer_.size(); }
    // False when the head's reading stops here (refused or upgraded).
    bool readHeadLine(const QByteArray& line);
    void finishRequest();

    Phase phase_ = Phase::Idle;
    Head head_;
    QByteArray buffer_;  // a line so far
    BodyKind body_ = BodyKind::Length;
    qint64 remaining_ = 0;
    QString error_;
    int errorStatus_ = 400;
    int completed_ = 0;
};

}  // namespace quvan::server
