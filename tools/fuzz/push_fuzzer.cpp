// libFuzzer target: what a push server sends after our upgrade request. The input's first byte
// picks where its bytes are split; the handshake reply is read as the channel reads it (a byte
// past the limit at most), and once accepted the rest goes through the frame reader in pieces.
// Whatever comes in, the bytes held stay bounded and every message is within the limit.
#include "kit/foundation/Value.h"
#include "kit/services/PushChannel.h"
#include "kit/services/PushChannelWire.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace pw = kit::pushwire;

namespace {

const QByteArray kKey = "dGhlIHNhbXBsZSBub25jZQ==";

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "push_fuzzer: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype step = 1 + data[0] % 64;
    const QByteArray input(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    // Half the inputs start with a valid reply, so the frames get their share of the run.
    QByteArray stream = input;
    if (data[0] & 0x80)
        stream.prepend("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                       "Sec-WebSocket-Accept: " +
                       pw::acceptFor(kKey) + "\r\n\r\n");

    QByteArray head;
    qsizetype at = 0;
    pw::HandshakeReply reply;
    while (at < stream.size()) {
        const qsizetype take = std::min(step, pw::kMaxHandshakeBytes + 1 - head.size());
        head += stream.mid(at, take);
        at += take;
        reply = pw::readHandshakeReply(head, kKey);
        if (reply.state != pw::HandshakeReply::State::Incomplete)
            break;
    }
    check(head.size() <= pw::kMaxHandshakeBytes + 1, "the handshake head grew past its limit");
    if (reply.state != pw::HandshakeReply::State::Accepted)
        return 0;
    check(reply.headBytes <= head.size(), "the head ends past the bytes read");

    const qint64 limit = kit::PushChannel::kMaxMessageBytes;
    pw::FrameReader reader(limit);
    QByteArray rest = head.mid(reply.headBytes) + stream.mid(at);
    for (qsizetype i = 0; i < rest.size(); i += step) {
        std::vector<pw::Message> messages;
        const bool ok = reader.feed(QByteArrayView(rest).sliced(i, std::min(step, rest.size() - i)), &messages);
        check(reader.heldBytes() <= limit + 14, "the frame reader held more than a message and a header");
        for (const pw::Message& message : messages) {
            check(message.payload.size() <= limit, "a message over the limit");
            if (message.kind == pw::Opcode::Text)
                (void)kit::Value::fromJson(message.payload).isDictionary();
            if (message.kind == pw::Opcode::Ping || message.kind == pw::Opcode::Pong)
                check(message.payload.size() <= 125, "a long control frame");
        }
        if (!ok) {
            check(reader.failureCloseCode() == 1002 || reader.failureCloseCode() == 1009, "an odd close code");
            std::vector<pw::Message> after;
            check(!reader.feed("\x81\x00", &after) && after.empty(), "a failed reader read on");
            break;
        }
    }
    return 0;
}
