/*
 * Requests vCards over IQ stanzas, keeps each answer in the store with its decoded photo and the
 * photo's SHA-1 hash, and announces it by signal. The avatar part listens to presence, compares
 * the announced hash with the stored one and asks for the vCard when they differ. The signal of
 * that fetch then comes back to it and goes out again as an avatar change.
 */
#include "VCard.h"

#include "StreamParser.h"

#include <QCryptographicHash>

namespace kit::xmpp {

VCardTemp::VCardTemp(Client& client, VCardStore& store, QObject* parent)
    : QObject(parent), client_(client), store_(store)
{
    // An address left in the set blocks its later fetches, so a lost connection empties the set
    // instead of relying on answers to do it.
    connect(&client_, &Client::disconnected, this, [this] { fetching_.clear(); });
}

void VCardTemp::fetchvCard(const Jid& jid)
{
    const Jid bare = jid.bare();
    if (!bare.isValid() || fetching_.count(bare.bareString()))
        return;
    Element iq(QStringLiteral("iq"), ns::client);
    iq.setAttribute(QStringLiteral("type"), QStringLiteral("get"))
        .setAttribute(QStringLiteral("to"), bare.bareString());
    iq.addChild(Element(QStringLiteral("vCard"), ns::vcard));
    // Marked before sending, so that even an answer handled during the call finds its entry to
    // erase.
    fetching_.insert(bare.bareString());
    const bool sent = client_.sendIq(iq, [this, bare](const Element& answer) {
        // Erased ahead of the type check: an error answer must free the address for another try
        // too.
        fetching_.erase(bare.bareString());
        if (answer.attribute(QStringLiteral("type")) != QLatin1String("result"))
            return;
        const Element vcard = answer.child(QStringLiteral("vCard"), ns::vcard);
        const Element photo = vcard.child(QStringLiteral("PHOTO"));
        const QByteArray data = QByteArray::fromBase64(photo.childText(QStringLiteral("BINVAL")).toLatin1());
        // Without photo bytes the hash stays empty; the SHA-1 of zero bytes would look like a real
        // photo's.
        const QString hash = data.isEmpty()
            ? QString()
            : QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
        // Stored before the signal, because VCardAvatar's handler reads the photo back from the
        // store.
        store_.put(bare, vcard.toXml(QString()), data, hash);
        Q_EMIT vCardReceived(bare, vcard);
    });
    if (!sent)
        fetching_.erase(bare.bareString());
}

Element VCardTemp::vCardForJid(const Jid& jid, bool shouldFetch)
{
    // A stored card is answered even when `shouldFetch` is set. A fetch started below returns
    // nothing here; its card arrives with vCardReceived.
    const std::optional<QString> stored = store_.vcard(jid.bare());
    if (stored)
        return StreamParser::parseStored(*stored);
    if (shouldFetch)
        fetchvCard(jid);
    return Element();
}

void VCardTemp::updateMyvCard(const Element& vcard, const std::function<void(bool)>& done)
{
    Element iq(QStringLiteral("iq"), ns::client);
    iq.setAttribute(QStringLiteral("type"), QStringLiteral("set"));
    Element card = vcard;
    card.setXmlns(ns::vcard);
    iq.addChild(card);
    const bool sent = client_.sendIq(iq, [done](const Element& answer) {
        if (done)
            done(answer.attribute(QStringLiteral("type")) == QLatin1String("result"));
    });
    // `done` may thus run before this method returns, and callers must allow for that.
    if (!sent && done)
        done(false);
}

Element VCardTemp::photoVCard(const QString& fullName, const QByteArray& photo, const QString& type)
{
    Element vcard(QStringLiteral("vCard"), ns::vcard);
    vcard.addTextChild(QStringLiteral("FN"), fullName);
    Element& p = vcard.addChild(Element(QStringLiteral("PHOTO")));
    p.addTextChild(QStringLiteral("TYPE"), type);
    p.addTextChild(QStringLiteral("BINVAL"), QString::fromLatin1(photo.toBase64()));
    return vcard;
}

VCardAvatar::VCardAvatar(VCardTemp& vcards, QObject* parent) : QObject(parent), vcards_(vcards)
{
    connect(&vcards_.client(), &Client::presenceReceived, this, [this](const Element& presence) {
        const Element update = presence.child(QStringLiteral("x"), ns::vcardUpdate);
        // No `photo` element says nothing about the photo. An empty one goes on and counts as an
        // empty hash, so it differs from a stored photo's.
        if (update.isNull() || !update.findChild(QStringLiteral("photo")))
            return;
        const Jid from = Jid(presence.attribute(QStringLiteral("from"))).bare();
        // The stored hash is lower-case hex from toHex(); an announced "AB12" left as it is would
        // never equal "ab12" and would refetch at each presence.
        const QString hash = update.childText(QStringLiteral("photo")).trimmed().toLower();
        if (from.isValid() && hash != vcards_.store().photoHash(from))
            vcards_.fetchvCard(from);
    });
    connect(&vcards_, &VCardTemp::vCardReceived, this,
            [this](const Jid& jid, const Element&) { Q_EMIT avatarChanged(jid, vcards_.store().photo(jid)); });
}

QByteArray VCardAvatar::photoDataForJID(const Jid& jid)
{
    const Jid bare = jid.bare();
    // Tests for the card, not the photo: a contact whose stored card has no photo is not asked for
    // again on each call.
    if (!vcards_.store().vcard(bare)) {
        vcards_.fetchvCard(bare);
        return QByteArray();
    }
    return vcards_.store().photo(bare);
}

}  // namespace kit::xmpp
