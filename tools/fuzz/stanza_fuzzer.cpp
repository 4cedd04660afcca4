// libFuzzer target: bytes from a server read by the XMPP stream parser, split at a point the
// input picks, and what comes out handled as the client handles stanzas. Every stanza read must
// serialise into XML that reads back as the same stanza.
#include "kit/xmpp/Capabilities.h"
#include "kit/xmpp/Element.h"
#include "kit/xmpp/Jid.h"
#include "kit/xmpp/StreamParser.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <vector>

using kit::xmpp::Element;
using kit::xmpp::Jid;
using kit::xmpp::StreamParser;

namespace {

const QByteArray kHeader = "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                           "xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>";

void handle(const Element& stanza)
{
    (void)Jid(stanza.attribute(QStringLiteral("from"))).bare().full();
    (void)Jid(stanza.attribute(QStringLiteral("to"))).node();
    (void)stanza.child(QStringLiteral("delay")).isNull();
    (void)stanza.childText(QStringLiteral("body"));
    const Element query = stanza.child(QStringLiteral("query"));
    if (!query.isNull())
        (void)kit::xmpp::Capabilities::verificationString(query);

    // Round trip: what we would write reads back as the same tree.
    const QString xml = stanza.toXml();
    StreamParser again;
    std::vector<Element> read;
    again.onStanza = [&](const Element& e) { read.push_back(e); };
    again.feed(kHeader);
    again.feed(xml.toUtf8());
    if (read.size() != 1 || read.front().toXml() != xml) {
        std::fprintf(stderr, "round trip changed the stanza:\n%s\n", xml.toUtf8().constData());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    // The first byte chooses where the chunk boundary falls and whether a header comes first.
    const qsizetype split = input.isEmpty() ? 0 : data[0] % (input.size() + 1);
    StreamParser parser;
    parser.onStanza = handle;
    if (data[0] & 0x80)
        parser.feed(kHeader);
    parser.feed(input.left(split));
    parser.feed(input.mid(split));
    return 0;
}
