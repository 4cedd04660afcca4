#pragma once

#include "HttpFetcher.h"

#include <QByteArray>
#include <QString>

#include <utility>

namespace kit {

// Reads one HTTP/1.x reply to a GET from the bytes of a connection, in whatever pieces they
// arrive: the status line and head (interim 1xx replies skipped), then a body delimited by its
// length, by chunks or by the end of the connection. Anything it cannot read safely fails the
// reply: a head past HttpFetcher::kMaximumHeadBytes, a malformed line or length, conflicting
// lengths, a body past the limit. A reply whose length is both announced and chunked is read
// by its chunks, and its connection is not used again.
class HttpReplyReader {
public:
    enum class Status { NeedMore, Complete, Failed };

    explicit HttpReplyReader(qint64 maximumBodyBytes = 32 * 1024 * 1024);

    // Takes what belongs to the reply from the front of `input`; once the reply is complete,
    // whatever follows it stays in `input`.
    Status feed(QByteArray& input);
    // The connection ended: completes a body that runs to the end, fails any other reply.
    Status finishAtClose();

    Status status() const { return status_; }
    bool hasStarted() const { return started_; }
    int statusCode() const { return statusCode_; }
    // The connection may carry another request once the reply is complete.
    bool keepsConnection() const { return keepAlive_; }
    QByteArray location() const { return location_; }
    qint64 received() const { return received_; }
    qint64 expected() const { return expected_; }
    QByteArray takeBody() { return std::move(body_); }
    HttpFetcher::Failure failure() const { return failure_; }
    QString errorString() const { return errorString_; }

private:
    enum class Phase { StatusLine, Headers, Body, ChunkSize, ChunkData, ChunkEnd, Trailers, UntilClose, Done };

    bool takeLine(const QByteArray& input, qsizetype& pos, QByteArray& line, qsizetype limit);
    bool readStatusLine(const QByteArray& line);
    bool readHeader(const QByteArray& line);
    void headEnded();
    void appendBody(const char* data, qsizetype size);
    Status fail(HttpFetcher::Failure failure, const QString& text);

    qint64 maximumBodyBytes_;
    Phase phase_ = Phase::StatusLine;
    Status status_ = Status::NeedMore;
    bool started_ = false;
    qsizetype lineBytes_ = 0;  // of the head, or of the trailers, read so far
    int statusCode_ = 0;
    bool http10_ = false;
    bool closeToken_ = false;
    bool keepAliveToken_ = false;
    bool keepAlive_ = false;
    qint64 contentLength_ = -1;
    QByteArray transferEncoding_;
    QByteArray location_;
    qint64 expected_ = -1;
    qint64 received_ = 0;
    qint64 chunkLeft_ = 0;
    QByteArray body_;
    HttpFetcher::Failure failure_ = HttpFetcher::Failure::None;
    QString errorString_;
};

}  // namespace kit
