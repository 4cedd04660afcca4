/*
 * Turns the bytes of an XMPP stream into a start event, whole stanzas, an end event or an error.
 * feed() pushes bytes through libxml2, whose callbacks in Context build elements on the open_
 * stack and queue events; the owner's handlers run only after libxml2 has returned. The stream's
 * root element is reported but never put on the stack, so an empty stack means the parser is
 * between stanzas. The first failure is final until reset() starts a new stream.
 */
#include "StreamParser.h"

#include "kit/foundation/SystemLibrary.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <cstring>

namespace kit::xmpp {

namespace {

QString utf8(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}
// For text that libxml2 hands over as a stretch of its buffer, without a closing zero.
QString utf8(const xmlChar* text, int length)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(text), length);
}

// The calls into libxml2, loaded with the first stream.
struct Libxml2 {
    decltype(&::xmlCreatePushParserCtxt) createPushParser = nullptr;
    decltype(&::xmlCtxtUseOptions) useOptions = nullptr;
    decltype(&::xmlParseChunk) parseChunk = nullptr;
    decltype(&::xmlStopParser) stopParser = nullptr;
    decltype(&::xmlGetPredefinedEntity) predefinedEntity = nullptr;
    decltype(&::xmlFreeDoc) freeDoc = nullptr;
    decltype(&::xmlFreeParserCtxt) freeParser = nullptr;
};

// Null when libxml2 cannot be loaded (said in the log): then every stream fails at once.
const Libxml2* libxml2()
{
    return SystemLibrary::table<Libxml2>(
        KIT_LIBXML2_SONAME, QStringLiteral("XMPP streams"), [](const SystemLibrary& file, Libxml2& xml) {
            return file.find("xmlCreatePushParserCtxt", xml.createPushParser) &&
                file.find("xmlCtxtUseOptions", xml.useOptions) && file.find("xmlParseChunk", xml.parseChunk) &&
                file.find("xmlStopParser", xml.stopParser) &&
                file.find("xmlGetPredefinedEntity", xml.predefinedEntity) && file.find("xmlFreeDoc", xml.freeDoc) &&
                file.find("xmlFreeParserCtxt", xml.freeParser);
        });
}

}  // namespace

struct StreamParser::Context {
    static void startElement(void* user, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri, int,
                             const xmlChar**, int attributeCount, int, const xmlChar** attributes)
    {
        auto* self = static_cast<StreamParser*>(user);
        if (self->failed_)
            return;
        if (attributeCount > self->limits_.maxAttributes)
            return self->fail(QStringLiteral("too many attributes"));
        QString name = utf8(localname);
        // The stream element itself keeps its prefix ("stream:stream").
        if (!self->started_ && prefix)
            name = utf8(prefix) + QLatin1Char(':') + name;
        Element element(name, utf8(uri));
        for (int i = 0; i < attributeCount; ++i) {
            // The attribute at index 2, for example, starts at slot 10; its value runs from a[3]
            // up to but not including a[4].
            const xmlChar** a = attributes + i * 5;  // localname, prefix, URI, value, end
            const int length = static_cast<int>(a[4] - a[3]);
            if (length > self->limits_.maxAttributeChars)
                return self->fail(QStringLiteral("attribute too long"));
            QString key = utf8(a[0]);
            if (a[1]) {
                // Only xml:lang and its kind matter on a stream; other prefixed attributes would
                // need their declarations carried along, so they are left out.
                if (std::strcmp(reinterpret_cast<const char*>(a[1]), "xml") != 0)
                    continue;
                key = QStringLiteral("xml:") + key;
            }
            // Without entity substitution libxml2 hands over every "&" of a value as "&#38;"
            // (other references come substituted), so that one is undone here.
            element.setAttribute(key, utf8(a[3], length).replace(QLatin1String("&#38;"), QLatin1String("&")));
            // Values add up over the whole stanza together with its text, counted in UTF-8 bytes.
            // The root's own attributes belong to no stanza and are left out.
            if (self->started_)
                self->stanzaChars_ += length;
        }
        if (!self->started_) {
            self->started_ = true;
            self->events_.push_back({Event::Start, element, QString()});
            return;
        }
        // Checked before pushing: with maxDepth at 3, a third nested element finds two open and
        // passes, while a fourth finds three and fails.
        if (static_cast<int>(self->open_.size()) >= self->limits_.maxDepth)
            return self->fail(QStringLiteral("elements nested too deep"));
        if (self->stanzaChars_ > self->limits_.maxStanzaChars)
            return self->fail(QStringLiteral("stanza too large"));
        self->open_.push_back(std::move(element));
    }

    static void endElement(void* user, const xmlChar*, const xmlChar*, const xmlChar*)
    {
        auto* self = static_cast<StreamParser*>(user);
        if (self->failed_)
            return;
        if (self->open_.empty()) {
            self->ended_ = true;
            self->events_.push_back({Event::End, Element(), QString()});
            return;
        }
        // Popped first, so that back() is then the parent. When body closes inside message it
        // becomes message's child; when message closes the stack is empty, so it is queued as a
        // stanza and the size count starts again.
        Element done = std::move(self->open_.back());
        self->open_.pop_back();
        if (self->open_.empty()) {
            self->stanzaChars_ = 0;
            self->events_.push_back({Event::Stanza, std::move(done), QString()});
        } else {
            self->open_.back().addChild(std::move(done));
        }
    }

    static void characters(void* user, const xmlChar* text, int length)
    {
        auto* self = static_cast<StreamParser*>(user);
        if (self->failed_ || self->open_.empty())
            return;  // whitespace between stanzas (keep-alives)
        // Counted before appending, so an oversized stanza stops at the piece that crosses the
        // limit. libxml2 may deliver one text in several pieces.
        self->stanzaChars_ += length;
        if (self->stanzaChars_ > self->limits_.maxStanzaChars)
            return self->fail(QStringLiteral("stanza too large"));
        self->open_.back().appendText(utf8(text, length));
    }

    static void internalSubset(void* user, const xmlChar*, const xmlChar*, const xmlChar*)
    {
        // XMPP forbids document type declarations; refusing them refuses every entity trick.
        static_cast<StreamParser*>(user)->fail(QStringLiteral("document type declaration"));
    }

    static xmlEntityPtr getEntity(void* user, const xmlChar* name)
    {
        // Only the five predefined entities exist on a stream.
        xmlEntityPtr predefined = libxml2()->predefinedEntity(name);
        // libxml2 knows amp, lt, gt, quot and apos by itself; null means some other name.
        if (!predefined)
            static_cast<StreamParser*>(user)->fail(QStringLiteral("undefined entity"));
        return predefined;
    }

    static xmlParserInputPtr resolveEntity(void* user, const xmlChar*, const xmlChar*)
    {
        static_cast<StreamParser*>(user)->fail(QStringLiteral("external entity"));
        return nullptr;
    }

    static void entityDecl(void* user, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
    {
        static_cast<StreamParser*>(user)->fail(QStringLiteral("entity declaration"));
    }

    static void processingInstruction(void* user, const xmlChar*, const xmlChar*)
    {
        static_cast<StreamParser*>(user)->fail(QStringLiteral("processing instruction"));
    }

    // Warnings are let through, while errors and fatal errors end the stream. The text is trimmed
    // because libxml2 closes its messages with a line break.
    static void structuredError(void* user, xmlErrorPtr error)
    {
        auto* self = static_cast<StreamParser*>(user);
        if (!error || error->level < XML_ERR_ERROR)
            return;
        self->fail(
            QStringLiteral("XML error %1: %2").arg(error->code).arg(QString::fromUtf8(error->message).trimmed()));
    }

    explicit Context(StreamParser* owner)
    {
        // libxml2 skips handlers left null, so comments, for instance, are dropped.
        std::memset(&sax, 0, sizeof sax);
        sax.initialized = XML_SAX2_MAGIC;
        sax.startElementNs = &Context::startElement;
        sax.endElementNs = &Context::endElement;
        sax.characters = &Context::characters;
        sax.cdataBlock = &Context::characters;
        sax.internalSubset = &Context::internalSubset;
        sax.getEntity = &Context::getEntity;
        sax.resolveEntity = &Context::resolveEntity;
        sax.entityDecl = &Context::entityDecl;
        sax.processingInstruction = &Context::processingInstruction;
        sax.serror = &Context::structuredError;
        // The initializer of xml has already run by now. Without the library, parser stays null
        // and reset() marks the stream as failed.
        if (!xml)
            return;
        parser = xml->createPushParser(&sax, owner, nullptr, 0, nullptr);
        if (parser)
            xml->useOptions(parser, XML_PARSE_NONET | XML_PARSE_NOCDATA);
    }
    ~Context()
    {
        if (parser) {
            // xmlFreeParserCtxt does not free a document attached to the context, so that goes
            // first, while the pointer can still be read.
            if (parser->myDoc)
                xml->freeDoc(parser->myDoc);
            xml->freeParser(parser);
        }
    }

    const Libxml2* xml = libxml2();

    xmlSAXHandler sax;
    xmlParserCtxtPtr parser = nullptr;
};

StreamParser::StreamParser() : StreamParser(Limits()) {}

StreamParser::StreamParser(const Limits& limits) : limits_(limits)
{
    reset();
}

StreamParser::~StreamParser() = default;

// The parser takes the first element as the stream root, so a made-up root is opened first and the
// stored element then arrives as a stanza. Text that fails before an element is complete gives a
// default Element; of several elements the last one wins.
Element StreamParser::parseStored(const QString& xml)
{
    Element result;
    StreamParser parser;
    parser.onStanza = [&](const Element& e) { result = e; };
    parser.feed(QByteArray("<s>"));
    parser.feed(xml.toUtf8());
    return result;
}

void StreamParser::reset()
{
    // Tells a feed() still delivering events that they belong to an older stream.
    ++generation_;
    context_.reset();
    context_ = std::make_unique<Context>(this);
    events_.clear();
    open_.clear();
    stanzaChars_ = 0;
    started_ = false;
    failed_ = !context_->parser;
    ended_ = false;
}

// Only the first failure is reported: stopping the parser makes libxml2 return an error of its
// own, which must not replace the cause. Half-built elements are dropped, while stanzas already
// queued are still delivered ahead of the error.
void StreamParser::fail(const QString& message)
{
    if (failed_)
        return;
    failed_ = true;
    open_.clear();
    events_.push_back({Event::Error, Element(), message});
    if (context_ && context_->parser)
        context_->xml->stopParser(context_->parser);
}

bool StreamParser::feed(const char* data, qsizetype size)
{
    // After a regular end further bytes are ignored and the result stays true; after a failure it
    // is false.
    if (failed_ || ended_)
        return !failed_;
    // libxml2 takes int-sized chunks.
    while (size > 0 && !failed_) {
        // 150000 bytes, for example, go in as 65536, 65536 and 18928.
        const int chunk = static_cast<int>(std::min<qsizetype>(size, 1 << 16));
        const int rc = context_->xml->parseChunk(context_->parser, data, chunk, 0);
        // A fallback for errors returned without structuredError having recorded one.
        if (rc != 0 && !failed_)
            fail(QStringLiteral("XML error %1").arg(rc));
        data += chunk;
        size -= chunk;
    }
    // Delivery waits until here because a handler may call reset(), which frees the parser; inside
    // parseChunk that would pull it from under libxml2. reset() also changes generation_, so this
    // loop stops and leaves newer events alone.
    const unsigned generation = generation_;
    while (!events_.empty() && generation == generation_) {
        // Moved out and popped first: the handler may empty the queue, and the element must
        // outlive that.
        Event event = std::move(events_.front());
        events_.pop_front();
        switch (event.kind) {
        case Event::Start:
            if (onStreamStart)
                onStreamStart(event.element);
            break;
        case Event::Stanza:
            if (onStanza)
                onStanza(event.element);
            break;
        case Event::End:
            if (onStreamEnd)
                onStreamEnd();
            break;
        case Event::Error:
            if (onError)
                onError(event.message);
            break;
        }
    }
    return !failed_;
}

}  // namespace kit::xmpp
