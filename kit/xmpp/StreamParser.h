#pragma once

#include "Element.h"

#include <QString>

#include <deque>
#include <functional>
#include <memory>

namespace kit::xmpp {

// The incremental reader of one XML stream, on libxml2's push parser. Bytes go in as they
// arrive, split anywhere; out come the stream header, each complete top-level element (a
// stanza) as a tree, the stream's end, or one error after which it reads nothing more.
//
// Hostile input is refused, never expanded: a document type declaration (and with it every
// entity declaration) is an error, no external entity or DTD is ever loaded, undefined entities
// are errors, and nesting, attribute and stanza sizes are bounded.
class StreamParser {
public:
    struct Limits {
        int maxDepth = 48;  // elements inside a stanza
        qsizetype maxStanzaChars = 1 << 20;  // text and attributes of one stanza
        qsizetype maxAttributeChars = 64 * 1024;  // one attribute value
        int maxAttributes = 64;  // on one element
    };

    StreamParser();
    explicit StreamParser(const Limits& limits);
    ~StreamParser();
    StreamParser(const StreamParser&) = delete;
    StreamParser& operator=(const StreamParser&) = delete;

    std::function<void(const Element& header)> onStreamStart;
    std::function<void(const Element& stanza)> onStanza;
    std::function<void()> onStreamEnd;
    std::function<void(const QString& message)> onError;

    // Reads more bytes. The handlers run after libxml2 is done with the chunk; a handler may call
    // reset() (a stream restart), which drops the events of the chunk not yet delivered.
    // False once the stream has failed.
    bool feed(const char* data, qsizetype size);
    bool feed(const QByteArray& data) { return feed(data.constData(), data.size()); }
    // Starts over for a new stream (after STARTTLS or authentication).
    void reset();
    bool failed() const { return failed_; }

    // Reads back one element as the stores keep it (a vCard, a capabilities answer); an empty
    // element when the text holds none.
    static Element parseStored(const QString& xml);

private:
    struct Event {
        enum Kind { Start, Stanza, End, Error } kind;
        Element element;
        QString message;
    };
    struct Context;
    friend struct Context;

    void fail(const QString& message);

    Limits limits_;
    std::unique_ptr<Context> context_;
    std::deque<Event> events_;
    std::vector<Element> open_;  // the stanza being built, outermost first
    qsizetype stanzaChars_ = 0;
    bool started_ = false;
    bool failed_ = false;
    bool ended_ = false;
    unsigned generation_ = 0;
};

}  // namespace kit::xmpp
