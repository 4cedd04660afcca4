/*
 * Tracks request boundaries with a state machine that can stop and resume at any byte. feed()
 * loops over the bytes it is given: takeLine() gathers head, chunk-size and trailer lines across
 * calls in buffer_, readHeadLine() checks each head line and, at the empty one, picks how the body
 * is measured, and finishRequest() returns to Idle for the next request. Body bytes are counted,
 * not kept. Refused and Upgraded are final: nothing leads out of them, and later bytes go unread.
 */
#include "RequestFraming.h"

#include <QList>

#include <algorithm>
#include <cctype>
#include <utility>

namespace quvan::server {

namespace {

bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

bool hasToken(const QByteArray& list, QByteArrayView token)
{
    const QList<QByteArray> items = list.split(',');
    return std::any_of(items.begin(), items.end(),
                       [&](const QByteArray& item) { return item.trimmed().compare(token, Qt::CaseInsensitive) == 0; });
}

// Eighteen decimal digits always fit in a qint64; nobody sends a body that long.
constexpr qsizetype kMaxLengthDigits = 18;

}  // namespace

RequestFraming::Phase RequestFraming::refuse(const QString& error, int status)
{
    phase_ = Phase::Refused;
    error_ = error;
    errorStatus_ = status;
    buffer_.clear();
    return phase_;
}

bool RequestFraming::takeLine(QByteArrayView* bytes, QByteArray* line, qsizetype limit, int status)
{
    const qsizetype newline = bytes->indexOf('\n');
    const QByteArrayView part = newline < 0 ? *bytes : bytes->first(newline);
    // Checked before appending, so a line that never ends cannot grow the buffer past the limit.
    if (buffer_.size() + part.size() > limit) {
        refuse(QStringLiteral("a line or head over %1 bytes").arg(limit), status);
        return false;
    }
    buffer_.append(part);
    *bytes = newline < 0 ? QByteArrayView() : bytes->sliced(newline + 1);
    // What has arrived stays in buffer_, and the next call carries on from there.
    if (newline < 0)
        return false;
    // Only CR LF ends a line, and a CR means nothing anywhere else.
    if (!buffer_.endsWith('\r') || buffer_.first(buffer_.size() - 1).contains('\r')) {
        refuse(QStringLiteral("a line not ended by CR LF"));
        return false;
    }
    // Only the CR needs cutting, as the LF was never buffered; the exchange also leaves the buffer
    // empty for the next line.
    buffer_.chop(1);
    *line = std::exchange(buffer_, QByteArray());
    return true;
}

RequestFraming::Phase RequestFraming::feed(QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        switch (phase_) {
        case Phase::Refused:
        case Phase::Upgraded: return phase_;
        // Moves on without taking a byte, so the next pass reads this same byte as head. The old
        // head is forgotten here, when a new request really begins.
        case Phase::Idle:
            phase_ = Phase::Head;
            head_ = Head();
            break;
        case Phase::Head: {
            QByteArray line;
            // The head's lines count together against its limit.
            const qsizetype before = bytes.size();
            const bool complete = takeLine(&bytes, &line, headRoom(), 431);
            // Parts of a line count as they arrive, which is why headRoom() adds the buffered part
            // back. With 100 bytes counted, 30 of them buffered, the limit passed is 65536 - 100 +
            // 30 = 65466, and the 30 are not charged twice.
            head_.bytes += before - bytes.size();
            if (phase_ == Phase::Refused)
                return phase_;
            // False means refused or upgraded, and the bytes left over are not to be read as HTTP.
            if (complete && !readHeadLine(line))
                return phase_;
            break;
        }
        case Phase::Body:
            switch (body_) {
            case BodyKind::Length:
            case BodyKind::ChunkData: {
                // remaining_ is above zero here, since a zero length or chunk size does not lead
                // to these two kinds. The smaller of the two amounts stops exactly at the body's
                // end, leaving what follows for the next pass.
                const qint64 take = std::min<qint64>(remaining_, bytes.size());
                bytes = bytes.sliced(take);
                remaining_ -= take;
                if (remaining_ == 0) {
                    if (body_ == BodyKind::Length)
                        finishRequest();
                    else
                        body_ = BodyKind::ChunkDataEnd;
                }
                break;
            }
            case BodyKind::ChunkSize: {
                QByteArray line;
                // A false answer may mean an unfinished line or a refusal; the phase check after
                // the inner switch tells them apart.
                if (!takeLine(&bytes, &line, kMaxChunkLineBytes))
                    break;
                const qsizetype extension = line.indexOf(';');
                const QByteArray digits = extension < 0 ? line : line.first(extension);
                // Fifteen hex digits are at most 60 bits, so the size fits a qint64. Testing each
                // digit also keeps out the sign and "0x" that toLongLong would accept. "1A;x=1"
                // gives 26, its extension ignored.
                bool ok = !digits.isEmpty() && digits.size() <= 15 &&
                    std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(uchar(c)); });
                const qint64 size = ok ? digits.toLongLong(&ok, 16) : 0;
                if (!ok)
                    return refuse(QStringLiteral("a malformed chunk size"));
                remaining_ = size;
                body_ = size == 0 ? BodyKind::Trailer : BodyKind::ChunkData;
                break;
            }
            case BodyKind::ChunkDataEnd: {
                QByteArray line;
                // Only CR LF may follow a chunk's data. The limit of 2 lets one stray byte and a
                // CR through, to be refused below; anything longer is refused by takeLine().
                if (!takeLine(&bytes, &line, 2))
                    break;
                if (!line.isEmpty())
                    return refuse(QStringLiteral("a chunk longer than its size"));
                body_ = BodyKind::ChunkSize;
                break;
            }
            case BodyKind::Trailer: {
                QByteArray line;
                // Trailer lines go on adding to the head's count, so head and trailers share one
                // allowance.
                const qsizetype before = bytes.size();
                const bool complete = takeLine(&bytes, &line, headRoom(), 431);
                head_.bytes += before - bytes.size();
                if (!complete)
                    break;
                if (line.isEmpty()) {
                    finishRequest();
                    break;
                }
                // Trailers are checked for form and then dropped; none of them changes the
                // framing.
                const qsizetype colon = line.indexOf(':');
                if (colon <= 0 || !isToken(line.first(colon)))
                    return refuse(QStringLiteral("a malformed trailer line"));
                break;
            }
            }
            if (phase_ == Phase::Refused)
                return phase_;
            break;
        }
    }
    return phase_;
}

bool RequestFraming::readHeadLine(const QByteArray& line)
{
    if (!head_.sawRequestLine) {
        if (line.isEmpty()) {
            // One empty line before a request is tolerated, as some clients end a body with one.
            if (head_.sawEmptyLine) {
                refuse(QStringLiteral("an empty request line"));
                return false;
            }
            head_.sawEmptyLine = true;
            return true;
        }
        // A doubled space makes an empty part, so "GET  / HTTP/1.1" splits into four and is
        // refused.
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 3 || !isToken(parts[0]) || parts[1].isEmpty() ||
            (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0")) {
            refuse(QStringLiteral("a malformed request line"));
            return false;
        }
        if (parts[0] == "CONNECT") {
            refuse(QStringLiteral("CONNECT is not served"));
            return false;
        }
        head_.sawRequestLine = true;
        head_.http10 = parts[2] == "HTTP/1.0";
        return true;
    }
    if (!line.isEmpty()) {
        if (line.startsWith(' ') || line.startsWith('\t')) {
            refuse(QStringLiteral("a header folded onto the next line"));
            return false;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || !isToken(line.first(colon))) {
            refuse(QStringLiteral("a malformed header line"));
            return false;
        }
        const QByteArray name = line.first(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            // One line with one length, the only form the HTTP layer reads as we do: it reads the
            // body's length from the first such line as a whole number, so a list ("70, 70") would
            // leave the request without a body and run the body as the next request.
            if (head_.contentLength >= 0) {
                refuse(QStringLiteral("Content-Length on more than one line"));
                return false;
            }
            if (value.contains(',')) {
                refuse(QStringLiteral("a list of Content-Lengths"));
                return false;
            }
            // The digit test matters beside toLongLong, which would take "+5" as a number.
            if (value.isEmpty() || value.size() > kMaxLengthDigits ||
                !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                refuse(QStringLiteral("a Content-Length that is not a length"));
                return false;
            }
            head_.contentLength = value.toLongLong();
        } else if (name == "transfer-encoding") {
            // Repeated lines are joined, so "chunked" sent twice becomes "chunked,chunked" and
            // fails the comparison below. The flag is set for an empty value too, so that an empty
            // header is refused rather than passed over.
            head_.transferEncoding += head_.transferEncoding.isEmpty() ? value : ',' + value;
            head_.hasTransferEncoding = true;
        } else if (name == "upgrade") {
            head_.upgrade = value;
        } else if (name == "connection") {
            // The leading comma only adds an empty item, which matches no token hasToken() is
            // asked for.
            head_.connection += ',' + value;
        }
        return true;
    }

    // The head is complete: where does this request end?
    if (head_.hasTransferEncoding) {
        if (head_.http10 || head_.contentLength >= 0 ||
            head_.transferEncoding.trimmed().compare("chunked", Qt::CaseInsensitive) != 0) {
            refuse(head_.contentLength >= 0 ? QStringLiteral("Transfer-Encoding beside Content-Length")
                                            : QStringLiteral("a Transfer-Encoding other than chunked"));
            return false;
        }
    }
    // An Upgrade header that Connection does not name is ignored, and the request is framed like
    // any other.
    if (!head_.upgrade.isEmpty() && hasToken(head_.connection, "upgrade")) {
        if (head_.upgrade.compare("websocket", Qt::CaseInsensitive) != 0 || head_.hasTransferEncoding ||
            head_.contentLength > 0) {
            refuse(QStringLiteral("an upgrade that is not served"));
            return false;
        }
        phase_ = Phase::Upgraded;
        ++completed_;
        return false;
    }
    phase_ = Phase::Body;
    if (head_.hasTransferEncoding) {
        body_ = BodyKind::ChunkSize;
    } else if (head_.contentLength > 0) {
        body_ = BodyKind::Length;
        remaining_ = head_.contentLength;
    } else {
        // With no body the request ends here. Left in Body, it would not count as completed until
        // more bytes came, because feed() acts only while it has some.
        finishRequest();
    }
    return true;
}

void RequestFraming::finishRequest()
{
    ++completed_;
    phase_ = Phase::Idle;
    remaining_ = 0;
    buffer_.clear();
}

}  // namespace quvan::server
