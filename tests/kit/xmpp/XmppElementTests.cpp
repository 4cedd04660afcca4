/*
 * Checks addresses, elements, the stream parser and the capabilities hash in memory, with no
 * server. The parser tests attach a Read to a StreamParser, feed it bytes and then look at what
 * the callbacks recorded; the callbacks run inside feed(), so no event loop is needed. The other
 * tests compare built values with fixed expected strings.
 */
#include "kit/xmpp/Capabilities.h"
#include "kit/xmpp/Element.h"
#include "kit/xmpp/Jid.h"
#include "kit/xmpp/StreamParser.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kit::xmpp::Element;
using kit::xmpp::Jid;
using kit::xmpp::StreamParser;

namespace {

// What a parser has reported so far. attach() hands out references to it, so it must live for as
// long as the parser is fed.
struct Read {
    std::vector<Element> stanzas;
    QString error;
    int starts = 0;
    bool ended = false;
};

// Sets all four callbacks. A test may replace one of them afterwards, as the reset test does with
// onStanza.
void attach(StreamParser& parser, Read& read)
{
    parser.onStreamStart = [&](const Element&) { ++read.starts; };
    parser.onStanza = [&](const Element& e) { read.stanzas.push_back(e); };
    parser.onStreamEnd = [&] { read.ended = true; };
    parser.onError = [&](const QString& m) { read.error = m; };
}

// Leaves the stream element open, so that whatever a test appends is read as its direct children,
// that is, as stanzas in the jabber:client namespace.
const QByteArray kHeader = "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                           "xmlns:stream='http://etherx.jabber.org/streams' from='localhost' version='1.0'>";

}  // namespace

TEST(XmppJid, PartsArePreparedOrRefused)
{
    struct Case {
        const char* text;
        bool valid;
        const char* full;
    };
    // Node and domain are folded to lower case while the resource keeps its case, as "Res" shows.
    // A part that is announced by its separator but empty makes the whole address invalid, and an
    // invalid address has an empty full().
    const Case cases[] = {
        {"User@Example.COM/Res", true, "user@example.com/Res"},
        {"ＡＢ@localhost", true, "ab@localhost"},  // full-width letters fold by nodeprep
        {"localhost", true, "localhost"},
        {"a@b/c/d@e", true, "a@b/c/d@e"},  // the resource keeps slashes and at-signs
        {"@localhost", false, ""},
        {"a@", false, ""},
        {"a@b/", false, ""},
        {"a b@localhost", false, ""},  // space is prohibited in a node
        {"a\"b@localhost", false, ""},
        {"a'b:c@localhost", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        const Jid jid(QString::fromUtf8(c.text));
        EXPECT_EQ(jid.isValid(), c.valid) << c.text;
        EXPECT_EQ(jid.full(), QString::fromUtf8(c.full)) << c.text;
    }
    // One letter more than the 1023 bytes an address part may have.
    EXPECT_FALSE(Jid(QString(1024, QLatin1Char('a')) + QStringLiteral("@localhost")).isValid());
    // The resource must come through preparation unchanged, both the capitals and the Chinese
    // letters, because clients bind with such names.
    const Jid jid(QStringLiteral("buyer@localhost/IOS客户端"));
    EXPECT_EQ(jid.bare().full(), QStringLiteral("buyer@localhost"));
    EXPECT_EQ(jid.resource(), QStringLiteral("IOS客户端"));
}

TEST(XmppElement, SerialisesInOrderWithEscapesAndNamespaces)
{
    // The jabber:client namespace given here does not show up in the expected XML, whereas the
    // xmlns set as an attribute on the child does.
    Element message(QStringLiteral("message"), QStringLiteral("jabber:client"));
    message.setAttribute(QStringLiteral("type"), QStringLiteral("chat"))
        .setAttribute(QStringLiteral("to"), QStringLiteral("a&b"));
    // Three rules in one text: markup characters are escaped, double quotes stay as they are
    // outside attributes, and the control character, which XML 1.0 cannot carry, is dropped.
    message.addTextChild(QStringLiteral("body"), QStringLiteral("<hi> & \"bye\"\x01"));
    // addChild returns the child held inside the message, so the attribute set on the result ends
    // up in the message.
    message.addChild(Element(QStringLiteral("properties")))
        .setAttribute(QStringLiteral("xmlns"), QStringLiteral("urn:p"));
    EXPECT_EQ(message.toXml(),
              QStringLiteral("<message type=\"chat\" to=\"a&amp;b\"><body>&lt;hi&gt; &amp; \"bye\"</body>"
                             "<properties xmlns=\"urn:p\"/></message>"));
    // A missing child comes back as a null element, so lookups can be chained without a check in
    // between.
    EXPECT_TRUE(message.child(QStringLiteral("delay")).isNull());
    EXPECT_EQ(message.child(QStringLiteral("properties")).xmlns(), QStringLiteral("urn:p"));
}

TEST(XmppStreamParser, ReadsStanzasSplitAnywhere)
{
    // The attribute mixes named, decimal and hexadecimal references and must read as b&c&<A" in
    // the end. The blank and newline between the first two stanzas must not be reported as
    // anything.
    const QByteArray stream = kHeader +
        "<message type='chat' from='a@localhost/x' to='b&amp;c&#38;&lt;&#x41;&quot;'><body>1 &lt; 2 &#x4e2d;</body>"
        "<delay xmlns='urn:xmpp:delay' stamp='2026-01-01T00:00:00Z'/></message> \n"
        "<presence/><iq type='result' id='q1'><query xmlns='jabber:iq:roster'/></iq></stream:stream>";
    // With 1, every tag, name and reference is cut apart at each byte; with 100000 the whole
    // stream arrives in one call. The outcome must not depend on the chunk size, as a socket may
    // deliver any.
    for (int split : {1, 3, 7, 64, 100000}) {
        StreamParser parser;
        Read read;
        attach(parser, read);
        for (qsizetype i = 0; i < stream.size(); i += split)
            parser.feed(stream.mid(i, split));
        // An assertion rather than an expectation, since the lines below index into the list.
        ASSERT_EQ(read.stanzas.size(), 3u) << "split " << split << " " << read.error.toStdString();
        EXPECT_EQ(read.starts, 1);
        EXPECT_TRUE(read.ended);
        EXPECT_EQ(read.stanzas[0].childText(QStringLiteral("body")), QStringLiteral("1 < 2 中"));
        EXPECT_EQ(read.stanzas[0].attribute(QStringLiteral("to")), QStringLiteral("b&c&<A\""));
        EXPECT_EQ(read.stanzas[0].child(QStringLiteral("delay")).xmlns(), QStringLiteral("urn:xmpp:delay"));
        // A namespace declared on a child counts for that child in place of the jabber:client it
        // would inherit.
        EXPECT_EQ(read.stanzas[2].child(QStringLiteral("query")).xmlns(), QStringLiteral("jabber:iq:roster"));
    }
}

TEST(XmppStreamParser, RefusesHostileInputWithoutLoadingAnything)
{
    // The file really exists, so a parser that did resolve the external entity would bring its
    // text into a stanza, where the check below would find it.
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("secret.txt"));
    {
        // The inner block closes the file, so its content is on disk before any parser runs.
        QFile f(secret);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("TOPSECRET");
    }
    // Well formed, with 200 elements opened and closed again, so that the depth is the one thing
    // left to object to.
    const QByteArray deep =
        QByteArray("<message>") + QByteArray("<a>").repeated(200) + QByteArray("</a>").repeated(200) + "</message>";
    struct Case {
        const char* name;
        QByteArray input;
    };
    // The nested entities would expand to just 10 × 10 × 10 = 1000 characters, so it is not a huge
    // result that has to trip the parser. The two size cases hold 204800 bytes in an attribute and
    // 2097152 in a body; the limits themselves belong to the parser, and these inputs merely have
    // to lie beyond them.
    const Case cases[] = {
        {"external entity",
         "<?xml version='1.0'?><!DOCTYPE s [<!ENTITY x SYSTEM 'file://" + secret.toUtf8() +
             "'>]><stream:stream xmlns:stream='http://etherx.jabber.org/streams'><message><body>&x;</body></message>"},
        {"billion laughs",
         "<!DOCTYPE s [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
         "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'>]><s><message><body>&c;</body></message>"},
        {"undefined entity", kHeader + "<message><body>&nbsp;</body></message>"},
        {"deep nesting", kHeader + deep},
        {"huge attribute", kHeader + "<message to='" + QByteArray(200 * 1024, 'a') + "'/>"},
        {"huge stanza", kHeader + "<message><body>" + QByteArray(2 * 1024 * 1024, 'b') + "</body></message>"},
        {"mismatched tags", kHeader + "<message><body></message>"},
        {"processing instruction", kHeader + "<?evil x?><message/>"},
        {"broken UTF-8", kHeader + "<message><body>\xff\xfe</body></message>"},
    };
    for (const Case& c : cases) {
        StreamParser parser;
        Read read;
        attach(parser, read);
        parser.feed(c.input);
        // The failure has to show both ways, through the callback and in the parser's own state.
        EXPECT_FALSE(read.error.isEmpty()) << c.name;
        EXPECT_TRUE(parser.failed()) << c.name;
        for (const Element& s : read.stanzas)
            EXPECT_FALSE(s.toXml().contains(QLatin1String("TOPSECRET"))) << c.name;
        // Nothing more is read after a failure.
        parser.feed(QByteArray("<message/>"));
        // Also proves that no stanza was handed over before the failure, such as a message whose
        // body was cut off by the error.
        EXPECT_TRUE(read.stanzas.empty()) << c.name;
    }
}

TEST(XmppStreamParser, ResetInsideAHandlerStartsANewStream)
{
    StreamParser parser;
    Read read;
    attach(parser, read);
    // Replaces the handler from attach(); the other three stay in place.
    parser.onStanza = [&](const Element& e) {
        read.stanzas.push_back(e);
        parser.reset();  // as after <proceed/>: what followed in the chunk belongs to no stream
    };
    // The reset happens in the middle of this call. If the rest of the chunk were still read, the
    // unclosed element would become part of the next stream.
    parser.feed(kHeader + "<proceed/><garbage>");
    // An XML declaration may stand only at the start of a document, so this chunk parses only if
    // the reset really began a new one.
    parser.feed(kHeader + "<features/>");
    ASSERT_EQ(read.stanzas.size(), 2u);
    EXPECT_EQ(read.stanzas[1].name(), QStringLiteral("features"));
    EXPECT_TRUE(read.error.isEmpty());
}

TEST(XmppCapabilities, VerificationStringOfTheProtocolsExamples)
{
    // The simple and the complex example of the entity-capabilities protocol.
    Element simple(QStringLiteral("query"), kit::xmpp::ns::discoInfo);
    // Without a language, that place stays empty in the hashed text, which begins
    // "client/pc//Exodus 0.9.1<".
    simple.addChild(Element(QStringLiteral("identity")))
        .setAttribute(QStringLiteral("category"), QStringLiteral("client"))
        .setAttribute(QStringLiteral("type"), QStringLiteral("pc"))
        .setAttribute(QStringLiteral("name"), QStringLiteral("Exodus 0.9.1"));
    for (const char* f : {"http://jabber.org/protocol/caps", "http://jabber.org/protocol/disco#info",
                          "http://jabber.org/protocol/disco#items", "http://jabber.org/protocol/muc"})
        simple.addChild(Element(QStringLiteral("feature"))).setAttribute(QStringLiteral("var"), QString::fromLatin1(f));
    // The string is the Base64 form of a SHA-1 over the identity followed by the sorted features,
    // each ended by "<". One changed byte anywhere gives a different string.
    EXPECT_EQ(kit::xmpp::Capabilities::verificationString(simple), QStringLiteral("QgayPKawpkPSDYmwT/WM94uAlu0="));

    // The identities are added with "en" before "el", but the hash needs them sorted, so
    // "client/pc/el/" comes first. This catches code that hashes in document order.
    Element complex(QStringLiteral("query"), kit::xmpp::ns::discoInfo);
    complex.addChild(Element(QStringLiteral("identity")))
        .setAttribute(QStringLiteral("xml:lang"), QStringLiteral("en"))
        .setAttribute(QStringLiteral("category"), QStringLiteral("client"))
        .setAttribute(QStringLiteral("name"), QStringLiteral("Psi 0.11"))
        .setAttribute(QStringLiteral("type"), QStringLiteral("pc"));
    complex.addChild(Element(QStringLiteral("identity")))
        .setAttribute(QStringLiteral("xml:lang"), QStringLiteral("el"))
        .setAttribute(QStringLiteral("category"), QStringLiteral("client"))
        .setAttribute(QStringLiteral("name"), QStringLiteral("Ψ 0.11"))
        .setAttribute(QStringLiteral("type"), QStringLiteral("pc"));
    for (const char* f : {"http://jabber.org/protocol/caps", "http://jabber.org/protocol/disco#info",
                          "http://jabber.org/protocol/disco#items", "http://jabber.org/protocol/muc"})
        complex.addChild(Element(QStringLiteral("feature")))
            .setAttribute(QStringLiteral("var"), QString::fromLatin1(f));
    // A reference into the query element, so the fields added through it below become part of what
    // is hashed.
    Element& form = complex.addChild(Element(QStringLiteral("x"), QStringLiteral("jabber:x:data")));
    form.setAttribute(QStringLiteral("type"), QStringLiteral("result"));
    // Adds one field with any number of values, in the order given.
    auto field = [&](const char* var, std::initializer_list<const char*> values) {
        Element& f = form.addChild(Element(QStringLiteral("field")));
        f.setAttribute(QStringLiteral("var"), QString::fromLatin1(var));
        for (const char* v : values)
            f.addTextChild(QStringLiteral("value"), QString::fromLatin1(v));
    };
    // The value of this field leads the form's part of the hashed text without its own name. The
    // other fields follow as name and then values, for example "ip_version<ipv4<ipv6<".
    field("FORM_TYPE", {"urn:xmpp:dataforms:softwareinfo"});
    field("ip_version", {"ipv4", "ipv6"});
    field("os", {"Mac"});
    field("os_version", {"10.5.1"});
    field("software", {"Psi"});
    field("software_version", {"0.11"});
    EXPECT_EQ(kit::xmpp::Capabilities::verificationString(complex), QStringLiteral("q07IKJEyjvHSyhy//CH0CxmKi8w="));
}
