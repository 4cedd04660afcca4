/*
 * Implements the client's half of the WebSocket protocol on byte buffers alone: it makes the
 * handshake key, judges the server's reply against it, parses server frames into messages and
 * builds masked client frames. The key text from newKey goes to readHandshakeReply, which compares
 * the server's answer with acceptFor of that key and reports where the head ends. Bytes after that
 * point are what FrameReader::feed expects, in arrival order and in pieces of whatever size. The
 * reader's state lives in its members between calls, and its first failure is final.
 */
#include "PushChannelWire.h"

#include <QCryptographicHash>
#include <QList>
#include <QRandomGenerator>

#include <algorithm>

namespace kit::pushwire {

namespace {

// What a log line may quote of a server's bytes: printable ASCII, and not much of it.
QString quoted(QByteArrayView bytes)
{
    QString text;
    // A byte of 0x80 or above fails one of the two tests whether char is signed (negative, so
    // below 0x20) or unsigned (not below 0x7f), and becomes a question mark like a control
    // character.
    for (const char c : bytes.first(std::min<qsizetype>(bytes.size(), 80)))
        text += (c >= 0x20 && c < 0x7f) ? QChar::fromLatin1(c) : QChar(u'?');
    return text;
}

HandshakeReply refused(const QString& error)
{
    HandshakeReply reply;
    reply.state = HandshakeReply::State::Refused;
    reply.error = error;
    return reply;
}

// Compares whole trimmed items without regard to case, so "keep-alive, Upgrade" contains "upgrade"
// but "upgrade-x" does not.
bool hasToken(const QByteArray& list, QByteArrayView token)
{
    const QList<QByteArray> items = list.split(',');
    return std::any_of(items.begin(), items.end(),
                       [&](const QByteArray& item) { return item.trimmed().compare(token, Qt::CaseInsensitive) == 0; });
}

bool isControl(Opcode opcode)
{
    // Bit 3 marks the control kinds: 0x8, 0x9 and 0xA have it, 0x0 to 0x2 do not.
    return (static_cast<quint8>(opcode) & 0x8) != 0;
}

// Must pass before a header's low four bits are cast to Opcode, so that the cast yields a named
// kind; 0x3 to 0x7 and 0xB to 0xF are refused.
bool isKnown(quint8 opcode)
{
    return opcode <= 0x2 || (opcode >= 0x8 && opcode <= 0xA);
}

// Codes an endpoint may put in a Close frame.
bool isSendableCloseCode(quint16 code)
{
    if (code >= 3000 && code <= 4999)
        return true;
    // 1005 and 1006 only describe a close locally and may not travel in a frame. That keeps the
    // 1005 which feed reports for a close without a code distinct from any code a server sent.
    return code >= 1000 && code <= 1014 && code != 1004 && code != 1005 && code != 1006;
}

}  // namespace

QByteArray newKey()
{
    // Sixteen bytes become 24 base64 characters; that text, not the raw bytes, is what acceptFor
    // hashes.
    QByteArray bytes(16, Qt::Uninitialized);
    for (char& c : bytes)
        c = static_cast<char>(QRandomGenerator::global()->bounded(256));
    return bytes.toBase64();
}

QByteArray acceptFor(QByteArrayView key)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(key);
    // The WebSocket standard's fixed string, hashed directly after the key; the 20-byte digest
    // becomes 28 base64 characters.
    hash.addData(QByteArrayView("258EAFA5-E914-47DA-95CA-C5AB0DC85B11"));
    return hash.result().toBase64();
}

HandshakeReply readHandshakeReply(QByteArrayView bytes, QByteArrayView key)
{
    const qsizetype end = bytes.indexOf(QByteArrayView("\r\n\r\n"));
    // The limit counts the blank line: with 16384 bytes allowed, a terminator found at 16380
    // passes and one at 16381 is refused. Without a terminator, the reply stays Incomplete until
    // more than 16384 bytes have come.
    if (end < 0 || end + 4 > kMaxHandshakeBytes) {
        if (bytes.size() <= kMaxHandshakeBytes && end < 0)
            return {};
        return refused(QStringLiteral("the handshake reply is over %1 bytes").arg(kMaxHandshakeBytes));
    }
    const QList<QByteArray> lines = bytes.first(end).toByteArray().split('\n');
    // Every line ends in CR LF; the split took the LFs.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].endsWith('\r'))
            return refused(QStringLiteral("a handshake reply line without CR LF"));
    }
    // The last line lost its CR with the terminator cut off above, and the status line is itself
    // the last when there are no headers, hence the conditional chop.
    const QByteArray status = lines[0].chopped(lines[0].endsWith('\r') ? 1 : 0);
    const QList<QByteArray> parts = status.split(' ');
    if (parts.size() < 2 || !parts[0].startsWith("HTTP/1."))
        return refused(QStringLiteral("not an HTTP reply: %1").arg(quoted(status)));
    if (parts[1] != "101")
        return refused(QStringLiteral("the server answered %1").arg(quoted(status)));

    QByteArray upgrade, connection, accept;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].chopped(lines[i].endsWith('\r') ? 1 : 0);
        const qsizetype colon = line.indexOf(':');
        // Refuses a missing colon (-1), an empty name (0) and whitespace around the name, which
        // also catches continuation lines that start with a space.
        if (colon <= 0 || line.first(colon).trimmed().size() != colon)
            return refused(QStringLiteral("a malformed handshake header: %1").arg(quoted(line)));
        const QByteArray name = line.first(colon).toLower();
        // Connection may come in several headers, so its values are joined with commas for
        // hasToken to search together.
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "upgrade")
            upgrade = value;
        else if (name == "connection")
            connection = connection.isEmpty() ? value : connection + ',' + value;
        else if (name == "sec-websocket-accept")
            accept = value;
        else if ((name == "sec-websocket-extensions" || name == "sec-websocket-protocol") && !value.isEmpty())
            return refused(QStringLiteral("the server chose %1, which was not offered").arg(quoted(name)));
    }
    if (upgrade.compare("websocket", Qt::CaseInsensitive) != 0 || !hasToken(connection, "upgrade"))
        return refused(QStringLiteral("the server did not upgrade the connection to a WebSocket"));
    // Compared exactly, since base64 is case-sensitive; a missing header leaves accept empty and
    // fails here too.
    if (accept != acceptFor(key))
        return refused(QStringLiteral("the server's Sec-WebSocket-Accept does not match the key"));
    HandshakeReply reply;
    reply.state = HandshakeReply::State::Accepted;
    reply.headBytes = end + 4;
    return reply;
}

// Returns false so that feed can return its result directly. The buffers are released, but
// messages already put in feed's output stay there.
bool FrameReader::fail(quint16 code, const QString& error)
{
    failed_ = true;
    failureCode_ = code;
    error_ = error;
    pending_.clear();
    fragments_.clear();
    payload_.clear();
    return false;
}

bool FrameReader::feed(QByteArrayView bytes, std::vector<Message>* out)
{
    if (failed_)
        return false;
    while (!bytes.isEmpty() && !closed_) {
        if (!inFrame_) {
            // The header: two bytes, then the extended length. Taken a few bytes at a time so that
            // nothing past the header is held before the frame has been judged.
            if (pending_.size() < 2) {
                // The first two bytes are judged once, on the pass that completes them; a later
                // call that resumes at the extended length skips this block.
                const qsizetype take = std::min(2 - pending_.size(), bytes.size());
                pending_.append(bytes.first(take));
                bytes = bytes.sliced(take);
                if (pending_.size() < 2)
                    continue;
                const quint8 first = static_cast<quint8>(pending_[0]);
                const quint8 second = static_cast<quint8>(pending_[1]);
                if (first & 0x70)
                    return fail(1002, QStringLiteral("a frame with reserved bits set"));
                if (!isKnown(first & 0x0f))
                    return fail(1002, QStringLiteral("a frame of unknown kind %1").arg(first & 0x0f));
                if (second & 0x80)
                    return fail(1002, QStringLiteral("a masked frame from the server"));
            }
            const quint8 length7 = static_cast<quint8>(pending_[1]) & 0x7f;
            // For example, 0x81 0x7e 0x01 0x2c has a length field of 126, so four header bytes are
            // needed and the length is 0x012c, 300. A field of 127 needs ten.
            const qsizetype need = 2 + (length7 == 126 ? 2 : length7 == 127 ? 8 : 0);
            const qsizetype take = std::min(need - pending_.size(), bytes.size());
            pending_.append(bytes.first(take));
            bytes = bytes.sliced(take);
            if (pending_.size() < need)
                continue;
            const quint8 first = static_cast<quint8>(pending_[0]);
            const auto opcode = static_cast<Opcode>(first & 0x0f);
            const bool fin = (first & 0x80) != 0;
            quint64 length = static_cast<quint8>(pending_[1]) & 0x7f;
            if (length >= 126) {
                length = 0;
                for (qsizetype i = 2; i < pending_.size(); ++i)
                    length = (length << 8) | static_cast<quint8>(pending_[i]);
                if (pending_.size() == 10 && (static_cast<quint8>(pending_[2]) & 0x80))
                    return fail(1002, QStringLiteral("a frame length with its top bit set"));
            }
            pending_.clear();
            // Control frames may come between a message's fragments, so they are tested first and
            // leave inMessage_ and fragments_ alone.
            if (isControl(opcode)) {
                if (!fin || length > 125)
                    return fail(1002, QStringLiteral("a fragmented or long control frame"));
            } else if (opcode == Opcode::Continuation ? !inMessage_ : inMessage_) {
                return fail(1002, QStringLiteral("a message fragment out of place"));
            } else if (length > quint64(maxMessageBytes_ - fragments_.size())) {
                // Judged from the header, before the payload is stored: with a limit of 65536 and
                // 60000 bytes of fragments held, a frame announcing 5537 is refused.
                return fail(1009, QStringLiteral("a message over %1 bytes").arg(maxMessageBytes_));
            }
            inFrame_ = true;
            frameOpcode_ = opcode;
            frameFin_ = fin;
            remaining_ = static_cast<qsizetype>(length);
        }
        // An empty payload takes nothing and completes in this same pass, even when the header
        // used up the input.
        const qsizetype take = std::min(remaining_, bytes.size());
        payload_.append(bytes.first(take));
        bytes = bytes.sliced(take);
        remaining_ -= take;
        // The input is used up here; inFrame_ stays set, so the next call carries on with the
        // payload.
        if (remaining_ > 0)
            break;
        inFrame_ = false;
        QByteArray payload = std::exchange(payload_, QByteArray());
        switch (frameOpcode_) {
        case Opcode::Close: {
            Message message;
            message.kind = Opcode::Close;
            message.closeCode = 1005;
            if (payload.size() == 1)
                return fail(1002, QStringLiteral("a close frame of one byte"));
            if (payload.size() >= 2) {
                message.closeCode =
                    static_cast<quint16>((static_cast<quint8>(payload[0]) << 8) | static_cast<quint8>(payload[1]));
                if (!isSendableCloseCode(message.closeCode))
                    return fail(1002, QStringLiteral("a close frame with code %1").arg(message.closeCode));
                message.payload = payload.mid(2);
            }
            out->push_back(std::move(message));
            // Nothing after a close counts.
            closed_ = true;
            break;
        }
        case Opcode::Ping:
        case Opcode::Pong: out->push_back(Message{frameOpcode_, std::move(payload), 0}); break;
        case Opcode::Text:
        case Opcode::Binary:
        case Opcode::Continuation:
            if (frameOpcode_ != Opcode::Continuation)
                messageKind_ = frameOpcode_;
            // inMessage_ still tells of the frames before this one, so a final fragment is
            // appended as well, while an unfragmented message skips the copy.
            if (!frameFin_ || inMessage_) {
                fragments_.append(payload);
                payload = QByteArray();
                inMessage_ = !frameFin_;
            }
            if (frameFin_) {
                Message message;
                message.kind = messageKind_;
                // After fragments, payload was just emptied and the joined bytes are taken,
                // leaving fragments_ empty for the next message. An unfragmented empty message
                // finds both empty and is delivered empty.
                message.payload = payload.isEmpty() ? std::exchange(fragments_, QByteArray()) : std::move(payload);
                out->push_back(std::move(message));
            }
            break;
        }
    }
    return true;
}

QByteArray clientFrame(Opcode opcode, QByteArrayView payload, QByteArrayView mask)
{
    QByteArray frame;
    // Fourteen is the largest header: two bytes, eight of extended length and four of mask.
    frame.reserve(payload.size() + 14);
    frame.append(static_cast<char>(0x80 | static_cast<quint8>(opcode)));
    // Uses the shortest length form, high byte first: a text of 300 bytes starts 0x81 0xfe 0x01
    // 0x2c. The 125-byte limit on control payloads is not checked here, so it is the caller's to
    // keep.
    if (payload.size() < 126) {
        frame.append(static_cast<char>(0x80 | payload.size()));
    } else if (payload.size() <= 0xffff) {
        frame.append(static_cast<char>(0x80 | 126));
        frame.append(static_cast<char>(payload.size() >> 8));
        frame.append(static_cast<char>(payload.size() & 0xff));
    } else {
        frame.append(static_cast<char>(0x80 | 127));
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.append(static_cast<char>((quint64(payload.size()) >> shift) & 0xff));
    }
    // The mask must hold at least four bytes; it is written even for an empty payload, as the mask
    // bit is set in each length form.
    frame.append(mask.first(4));
    for (qsizetype i = 0; i < payload.size(); ++i)
        frame.append(static_cast<char>(payload[i] ^ mask[i % 4]));
    return frame;
}

}  // namespace kit::pushwire
