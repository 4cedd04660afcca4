#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

// The push channel's side of the WebSocket protocol, apart from any socket so that what a server
// sends can be read (and fuzzed) on its own: the reply to the opening handshake, and the frames
// after it. Every reader here holds a bounded number of bytes whatever it is fed.
namespace kit::pushwire {

// A reply to the opening handshake has no body, so its head is all there is to read; a server
// that keeps sending without ending the head is refused once it passes this.
inline constexpr qsizetype kMaxHandshakeBytes = 16 * 1024;

// A fresh Sec-WebSocket-Key (16 random bytes, base64).
QByteArray newKey();
// The Sec-WebSocket-Accept a server must answer for `key`.
QByteArray acceptFor(QByteArrayView key);

struct HandshakeReply {
    enum class State { Incomplete, Accepted, Refused };
    State state = State::Incomplete;
    qsizetype headBytes = 0;  // Accepted: where the frames begin
    QString error;  // Refused: why, for the log and the channel's error
};

// Reads the start of what the server sent after our upgrade request, `key` being the key sent.
// Incomplete means the head has not ended yet (and is still within kMaxHandshakeBytes).
HandshakeReply readHandshakeReply(QByteArrayView bytes, QByteArrayView key);

enum class Opcode : quint8 { Continuation = 0x0, Text = 0x1, Binary = 0x2, Close = 0x8, Ping = 0x9, Pong = 0xA };

struct Message {
    Opcode kind = Opcode::Text;  // Text, Binary, Close, Ping or Pong
    QByteArray payload;  // a Close's payload without its code
    quint16 closeCode = 0;  // Close: the code given, 1005 when none
};

// Reads a server's frames from bytes split anywhere, joining fragments into messages. A frame
// that breaks the protocol (masked, reserved bits, an unknown opcode, a fragmented or long
// control frame, a continuation out of place) or a message over the limit ends the reading: the
// reader answers false from then on, with the reason and the close code to send.
class FrameReader {
public:
    explicit FrameReader(qsizetype maxMessageBytes) : maxMessageBytes_(maxMessageBytes) {}

    bool feed(QByteArrayView bytes, std::vector<Message>* out);
    bool failed() const { return failed_; }
    QString error() const { return error_; }
    quint16 failureCloseCode() const { return failureCode_; }
    // Bytes kept between calls: a partial frame and the fragments of an unfinished message.
    qsizetype heldBytes() const { return pending_.size() + payload_.size() + fragments_.size(); }
    // A close frame was read: what follows it is ignored.
    bool closed() const { return closed_; }

private:
    bool fail(quint16 code, const QString& error);

    qsizetype maxMessageBytes_;
    QByteArray pending_;  // a frame header being read
    bool inFrame_ = false;  // its header read, its payload arriving
    Opcode frameOpcode_ = Opcode::Text;
    bool frameFin_ = false;
    qsizetype remaining_ = 0;
    QByteArray payload_;
    QByteArray fragments_;  // an unfinished message
    bool closed_ = false;
    bool inMessage_ = false;
    Opcode messageKind_ = Opcode::Text;
    bool failed_ = false;
    QString error_;
    quint16 failureCode_ = 0;
};

// A frame as a client sends it: final, masked with `mask` (four bytes).
QByteArray clientFrame(Opcode opcode, QByteArrayView payload, QByteArrayView mask);

}  // namespace kit::pushwire
