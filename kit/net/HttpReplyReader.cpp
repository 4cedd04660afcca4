/*
 * Parses an HTTP/1.x reply incrementally, as a state machine that feed() drives over a buffer the
 * caller owns. phase_ says what the next bytes mean and status_ whether reading goes on, so a
 * reply can be cut at any byte and resumed by the next call. takeLine() cuts the lines of the
 * head, the chunk framing and the trailers; at the head's blank line headEnded() picks the phase
 * that delimits the body. Failures go through fail(), and a reply that has completed or failed
 * takes no further input. A body with neither length nor chunks completes only in finishAtClose().
 */
#include "HttpReplyReader.h"

#include <algorithm>

namespace kit {

namespace {

// A chunk's size line: a few hex digits and perhaps an extension.
constexpr qsizetype kMaximumChunkLineBytes = 4096;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Optional white space around a field's value.
QByteArray trimmed(QByteArrayView value)
{
    qsizetype begin = 0, end = value.size();
    while (begin < end && (value[begin] == ' ' || value[begin] == '\t'))
        ++begin;
    while (end > begin && (value[end - 1] == ' ' || value[end - 1] == '\t'))
        --end;
    return value.sliced(begin, end - begin).toByteArray();
}

// A field name is a token: no white space, separators or control characters.
bool isToken(QByteArrayView name)
{
    static constexpr QByteArrayView kSeparators = "()<>@,;:\\\"/[]?={} \t";
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7f && !kSeparators.contains(c);
    });
}

// Decimal digits only, at most 18 of them (well inside a qint64); -1 otherwise.
qint64 parseLength(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), isDigit))
        return -1;
    qint64 value = 0;
    for (const char c : text)
        value = value * 10 + (c - '0');
    return value;
}

// Hex digits only, at most 15 of them; -1 otherwise.
qint64 parseChunkSize(QByteArrayView text)
{
    // The cap on digits keeps the value below 2^60, so the loop cannot overflow. "1a" gives 1,
    // then 1 * 16 + 10 = 26.
    if (text.isEmpty() || text.size() > 15)
        return -1;
    qint64 value = 0;
    for (const char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

HttpReplyReader::HttpReplyReader(qint64 maximumBodyBytes) : maximumBodyBytes_(maximumBodyBytes) {}

// The one way into Status::Failed. It also clears keepAlive_, because after a failure the position
// in the byte stream is unknown and the connection cannot carry another reply.
HttpReplyReader::Status HttpReplyReader::fail(HttpFetcher::Failure failure, const QString& text)
{
    failure_ = failure;
    errorString_ = text;
    keepAlive_ = false;
    status_ = Status::Failed;
    return status_;
}

// Cuts one line, without its LF or CRLF, and moves pos past it. False means either that the line
// is not whole yet or that the limit was passed; status_ tells the two apart. lineBytes_ adds up
// over calls until a caller resets it, so the limit covers a group of lines rather than one.
bool HttpReplyReader::takeLine(const QByteArray& input, qsizetype& pos, QByteArray& line, qsizetype limit)
{
    const qsizetype newline = input.indexOf('\n', pos);
    if (newline < 0) {
        // The unfinished part is tested but not added to lineBytes_: it stays in the input and is
        // counted again next time. The test stops an endless line without a newline from growing
        // the buffer.
        if (lineBytes_ + (input.size() - pos) > limit)
            fail(HttpFetcher::Failure::BadResponse, QStringLiteral("The server's reply has too long a head."));
        return false;
    }
    lineBytes_ += newline + 1 - pos;
    if (lineBytes_ > limit) {
        fail(HttpFetcher::Failure::BadResponse, QStringLiteral("The server's reply has too long a head."));
        return false;
    }
    qsizetype end = newline;
    if (end > pos && input[end - 1] == '\r')
        --end;
    line = input.sliced(pos, end - pos);
    pos = newline + 1;
    return true;
}

// The size is tested first because the other tests index up to line[11]; "HTTP/1.1 200" is exactly
// 12 bytes.
bool HttpReplyReader::readStatusLine(const QByteArray& line)
{
    // "HTTP/1.1 200 OK"; the reason may be missing.
    if (line.size() < 12 || !line.startsWith("HTTP/1.") || !isDigit(line[7]) || line[8] != ' ' || !isDigit(line[9]) ||
        !isDigit(line[10]) || !isDigit(line[11]) || (line.size() > 12 && line[12] != ' '))
        return false;
    http10_ = line[7] == '0';
    statusCode_ = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    return statusCode_ >= 100;
}

bool HttpReplyReader::readHeader(const QByteArray& line)
{
    // A folded line continues the one before: long deprecated, and a way to smuggle a field.
    const qsizetype colon = line.indexOf(':');
    // Catches a missing colon (-1) and an empty name (0). A folded line fails too, as its leading
    // blank is no token character, and so does a blank before the colon.
    if (colon <= 0 || !isToken(QByteArrayView(line).first(colon)))
        return false;
    const QByteArray name = line.first(colon).toLower();
    const QByteArray value = trimmed(QByteArrayView(line).sliced(colon + 1));
    if (name == "content-length") {
        const qint64 length = parseLength(value);
        // A repeated length is accepted only if it agrees: 5 and 5 pass, 5 and 6 fail.
        if (length < 0 || (contentLength_ >= 0 && contentLength_ != length))
            return false;
        contentLength_ = length;
    } else if (name == "transfer-encoding") {
        // Repeated fields are joined in order, "gzip" then "chunked" giving "gzip,chunked", so
        // that headEnded() can find the last coding.
        transferEncoding_ += (transferEncoding_.isEmpty() ? "" : ",") + value.toLower();
    } else if (name == "connection") {
        for (const QByteArray& token : value.toLower().split(',')) {
            const QByteArray option = trimmed(token);
            closeToken_ = closeToken_ || option == "close";
            keepAliveToken_ = keepAliveToken_ || option == "keep-alive";
        }
    } else if (name == "location") {
        location_ = value;
    }
    return true;
}

void HttpReplyReader::headEnded()
{
    // HTTP/1.0 closes unless keep-alive was asked for; later versions stay open unless told to
    // close. The branches below can only withdraw this.
    keepAlive_ = http10_ ? keepAliveToken_ && !closeToken_ : !closeToken_;
    if (!transferEncoding_.isEmpty()) {
        // Chunked last: read by chunks. Any other coding runs to the end of the connection.
        // Either way a length beside it cannot be trusted, nor the connection after it.
        if (contentLength_ >= 0)
            keepAlive_ = false;
        // Without a comma lastIndexOf() gives -1, so the slice starts at 0 and takes the whole
        // value.
        if (trimmed(transferEncoding_.sliced(transferEncoding_.lastIndexOf(',') + 1)) == "chunked") {
            phase_ = Phase::ChunkSize;
            lineBytes_ = 0;
        } else {
            keepAlive_ = false;
            phase_ = Phase::UntilClose;
        }
        return;
    }
    if (statusCode_ == 204 || statusCode_ == 304) {
        phase_ = Phase::Done;
        return;
    }
    if (contentLength_ < 0) {
        keepAlive_ = false;
        phase_ = Phase::UntilClose;
        return;
    }
    // Set before the limit is tested, so expected() reports the announced length even of a reply
    // refused as too large.
    expected_ = contentLength_;
    if (contentLength_ > maximumBodyBytes_) {
        fail(HttpFetcher::Failure::TooLarge, QStringLiteral("The response exceeds the maximum allowed size."));
        return;
    }
    // Reserves no more than 8 MiB on the server's word alone; a longer body grows as its bytes
    // arrive.
    body_.reserve(std::min<qint64>(contentLength_, 8 * 1024 * 1024));
    // An empty body must finish here: the Body phase waits for at least one byte before it
    // compares the counts.
    phase_ = contentLength_ == 0 ? Phase::Done : Phase::Body;
}

void HttpReplyReader::appendBody(const char* data, qsizetype size)
{
    body_.append(data, size);
    received_ += size;
}

// Consumes as many phases as the input allows, with pos marking how far it got. The bytes are
// removed once, at the end, and a failure leaves the input as it was.
HttpReplyReader::Status HttpReplyReader::feed(QByteArray& input)
{
    if (status_ != Status::NeedMore)
        return status_;
    started_ = started_ || !input.isEmpty();
    qsizetype pos = 0;
    QByteArray line;
    const auto bad = [this](const QString& text) { return fail(HttpFetcher::Failure::BadResponse, text); };
    while (status_ == Status::NeedMore && phase_ != Phase::Done) {
        const qsizetype available = input.size() - pos;
        if (phase_ == Phase::StatusLine || phase_ == Phase::Headers) {
            if (!takeLine(input, pos, line, HttpFetcher::kMaximumHeadBytes))
                break;
            if (phase_ == Phase::StatusLine) {
                // Empty lines before a reply are tolerated.
                if (line.isEmpty())
                    continue;
                if (!readStatusLine(line))
                    return bad(QStringLiteral("The server's reply is not HTTP."));
                phase_ = Phase::Headers;
            } else if (!line.isEmpty()) {
                if (!readHeader(line))
                    return bad(QStringLiteral("The server's reply has a malformed head."));
            } else if (statusCode_ < 200) {
                // An interim reply; the real one follows. A switch of protocols is not for a GET.
                if (statusCode_ == 101)
                    return bad(QStringLiteral("The server switched protocols."));
                // Its head counts towards the limit: endless interim replies are a head too long.
                const qsizetype headBytes = lineBytes_;
                *this = HttpReplyReader(maximumBodyBytes_);
                // The assignment above reset every field, phase_ included, so no header of the
                // interim reply carries over and a status line is expected next. Only these two
                // facts are put back.
                started_ = true;
                lineBytes_ = headBytes;
            } else {
                headEnded();
            }
        } else if (phase_ == Phase::Body) {
            if (available == 0)
                break;
            // Stops at the announced end: with 10 expected, 7 received and 5 available it takes 3
            // and leaves 2 for the next reply.
            const qsizetype take = static_cast<qsizetype>(std::min<qint64>(available, expected_ - received_));
            appendBody(input.constData() + pos, take);
            pos += take;
            if (received_ == expected_)
                phase_ = Phase::Done;
        } else if (phase_ == Phase::UntilClose) {
            if (available == 0)
                break;
            if (received_ + available > maximumBodyBytes_)
                return fail(HttpFetcher::Failure::TooLarge,
                            QStringLiteral("The response exceeds the maximum allowed size."));
            appendBody(input.constData() + pos, available);
            pos += available;
        } else if (phase_ == Phase::ChunkSize) {
            if (!takeLine(input, pos, line, kMaximumChunkLineBytes))
                break;
            // Gives each chunk line a limit of its own, and lets the trailers start counting from
            // zero.
            lineBytes_ = 0;
            const qsizetype extension = line.indexOf(';');
            // An extension is ignored: "1A;x=y" is read as "1A", 26 bytes.
            const qint64 size = parseChunkSize(trimmed(extension < 0 ? line : line.first(extension)));
            if (size < 0)
                return bad(QStringLiteral("The server's reply has a malformed chunk."));
            // Tested before the chunk's data is stored: with a limit of 100 and 90 received, a
            // chunk of 16 fails at its size line.
            if (received_ + size > maximumBodyBytes_)
                return fail(HttpFetcher::Failure::TooLarge,
                            QStringLiteral("The response exceeds the maximum allowed size."));
            chunkLeft_ = size;
            phase_ = size == 0 ? Phase::Trailers : Phase::ChunkData;
        } else if (phase_ == Phase::ChunkData) {
            if (available == 0)
                break;
            const qsizetype take = static_cast<qsizetype>(std::min<qint64>(available, chunkLeft_));
            appendBody(input.constData() + pos, take);
            pos += take;
            chunkLeft_ -= take;
            if (chunkLeft_ == 0)
                phase_ = Phase::ChunkEnd;
        } else if (phase_ == Phase::ChunkEnd) {
            if (!takeLine(input, pos, line, kMaximumChunkLineBytes))
                break;
            lineBytes_ = 0;
            // The line break after the data must follow at once; anything else means that the size
            // and the data disagree.
            if (!line.isEmpty())
                return bad(QStringLiteral("The server's reply has a malformed chunk."));
            phase_ = Phase::ChunkSize;
        } else if (phase_ == Phase::Trailers) {
            if (!takeLine(input, pos, line, HttpFetcher::kMaximumHeadBytes))
                break;
            // Trailer fields are dropped unparsed. lineBytes_ is not reset between them, so
            // together they share one head's limit.
            if (line.isEmpty())
                phase_ = Phase::Done;
        }
    }
    // Reached when takeLine() or headEnded() failed, since those end the loop without returning.
    if (status_ == Status::Failed)
        return status_;
    // An unfinished line stays in the input, so the caller must append new bytes to the same
    // buffer rather than replace it.
    input.remove(0, pos);
    if (phase_ == Phase::Done)
        status_ = Status::Complete;
    return status_;
}

HttpReplyReader::Status HttpReplyReader::finishAtClose()
{
    if (status_ != Status::NeedMore)
        return status_;
    if (phase_ == Phase::UntilClose) {
        phase_ = Phase::Done;
        status_ = Status::Complete;
        return status_;
    }
    // Also the outcome when no byte of a reply has come; hasStarted() tells that case from a reply
    // cut short.
    return fail(HttpFetcher::Failure::ConnectionLost, QStringLiteral("The network connection was lost."));
}

}  // namespace kit
