#include "Capabilities.h"

#include "StreamParser.h"

#include <QCryptographicHash>

#include <algorithm>

namespace kit::xmpp {

Capabilities::Capabilities(Client& client, CapabilitiesStore& store, QObject* parent)
    : QObject(parent), client_(client), store_(store)
{
    features = {ns::caps, ns::discoInfo, ns::vcardUpdate, QStringLiteral("urn:xmpp:delay")};
    connect(&client_, &Client::presenceReceived, this, &Capabilities::onPresence);
    connect(&client_, &Client::disconnected, this, [this] { asking_.clear(); });
    client_.addIqHandler([this](const Element& iq) { return answerDisco(iq); });
    client_.addOutgoingFilter([this](Element& stanza) {
        if (stanza.name() != QLatin1String("presence") || stanza.hasAttribute(QStringLiteral("type")) ||
            stanza.hasAttribute(QStringLiteral("to")))
            return;
        stanza.removeChildren(QStringLiteral("c"), ns::caps);
        Element& c = stanza.addChild(Element(QStringLiteral("c"), ns::caps));
        c.setAttribute(QStringLiteral("hash"), QStringLiteral("sha-1"))
            .setAttribute(QStringLiteral("node"), node)
            .setAttribute(QStringLiteral("ver"), ownVer());
    });
}

QString Capabilities::verificationString(const Element& query)
{
    QStringList identities;
    for (const Element& i : query.childrenNamed(QStringLiteral("identity")))
        identities << i.attribute(QStringLiteral("category")) + QLatin1Char('/') + i.attribute(QStringLiteral("type")) +
                QLatin1Char('/') + i.attribute(QStringLiteral("xml:lang")) + QLatin1Char('/') +
                i.attribute(QStringLiteral("name"));
    QStringList featureList;
    for (const Element& f : query.childrenNamed(QStringLiteral("feature")))
        featureList << f.attribute(QStringLiteral("var"));
    std::sort(identities.begin(), identities.end());
    std::sort(featureList.begin(), featureList.end());
    QString s;
    for (const QString& i : identities)
        s += i + QLatin1Char('<');
    for (const QString& f : featureList)
        s += f + QLatin1Char('<');
    // Extended information (data forms), sorted by FORM_TYPE, fields by var, values sorted.
    std::vector<std::pair<QString, QString>> forms;
    for (const Element& x : query.childrenNamed(QStringLiteral("x"), QStringLiteral("jabber:x:data"))) {
        QString formType;
        std::vector<std::pair<QString, QStringList>> fields;
        for (const Element& field : x.childrenNamed(QStringLiteral("field"))) {
            QStringList values;
            for (const Element& v : field.childrenNamed(QStringLiteral("value")))
                values << v.text();
            std::sort(values.begin(), values.end());
            if (field.attribute(QStringLiteral("var")) == QLatin1String("FORM_TYPE"))
                formType = values.value(0);
            else
                fields.emplace_back(field.attribute(QStringLiteral("var")), values);
        }
        std::sort(fields.begin(), fields.end());
        QString text = formType + QLatin1Char('<');
        for (const auto& [var, values] : fields) {
            text += var + QLatin1Char('<');
            for (const QString& v : values)
                text += v + QLatin1Char('<');
        }
        forms.emplace_back(formType, text);
    }
    std::sort(forms.begin(), forms.end());
    for (const auto& form : forms)
        s += form.second;
    return QString::fromLatin1(QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Sha1).toBase64());
}

Element Capabilities::ownInfo() const
{
    Element query(QStringLiteral("query"), ns::discoInfo);
    Element& identity = query.addChild(Element(QStringLiteral("identity")));
    identity.setAttribute(QStringLiteral("category"), identityCategory)
        .setAttribute(QStringLiteral("type"), identityType)
        .setAttribute(QStringLiteral("name"), identityName);
    QStringList sorted = features;
    sorted.sort();
    for (const QString& f : sorted)
        query.addChild(Element(QStringLiteral("feature"))).setAttribute(QStringLiteral("var"), f);
    return query;
}

QString Capabilities::ownVer() const
{
    return verificationString(ownInfo());
}

bool Capabilities::answerDisco(const Element& iq)
{
    const Element query = iq.child(QStringLiteral("query"), ns::discoInfo);
    if (query.isNull() || iq.attribute(QStringLiteral("type")) != QLatin1String("get"))
        return false;
    const QString asked = query.attribute(QStringLiteral("node"));
    if (!asked.isEmpty() && asked != node + QLatin1Char('#') + ownVer())
        return false;
    Element result(QStringLiteral("iq"), ns::client);
    result.setAttribute(QStringLiteral("type"), QStringLiteral("result"))
        .setAttribute(QStringLiteral("id"), iq.attribute(QStringLiteral("id")))
        .setAttribute(QStringLiteral("to"), iq.attribute(QStringLiteral("from")));
    Element info = ownInfo();
    if (!asked.isEmpty())
        info.setAttribute(QStringLiteral("node"), asked);
    result.addChild(info);
    client_.send(result);
    return true;
}

void Capabilities::onPresence(const Element& presence)
{
    const Element c = presence.child(QStringLiteral("c"), ns::caps);
    const Jid from(presence.attribute(QStringLiteral("from")));
    if (c.isNull() || !from.isValid() || presence.hasAttribute(QStringLiteral("type")))
        return;
    const QString hash = c.attribute(QStringLiteral("hash"));
    const QString ver = c.attribute(QStringLiteral("ver"));
    const QString capsNode = c.attribute(QStringLiteral("node"));
    if (ver.isEmpty())
        return;
    const bool hashed = hash == QLatin1String("sha-1");
    if (hashed ? !autoFetchHashedCapabilities : (!autoFetchNonHashedCapabilities || !hash.isEmpty()))
        return;
    if (const std::optional<QString> known = store_.capabilities(ver)) {
        store_.putJid(from, capsNode, ver);
        Q_EMIT capabilitiesReceived(from, StreamParser::parseStored(*known));
        return;
    }
    if (asking_.count(ver))
        return;
    asking_.insert(ver);
    Element iq(QStringLiteral("iq"), ns::client);
    iq.setAttribute(QStringLiteral("type"), QStringLiteral("get")).setAttribute(QStringLiteral("to"), from.full());
    iq.addChild(Element(QStringLiteral("query"), ns::discoInfo))
        .setAttribute(QStringLiteral("node"), capsNode + QLatin1Char('#') + ver);
    client_.sendIq(iq, [this, from, ver, hash, capsNode, hashed](const Element& answer) {
        asking_.erase(ver);
        const Element query = answer.child(QStringLiteral("query"), ns::discoInfo);
        if (answer.attribute(QStringLiteral("type")) != QLatin1String("result") || query.isNull())
            return;
        // A hashed answer must hash to what was advertised, or it could poison other contacts.
        if (hashed && verificationString(query) != ver)
            return;
        store_.putCapabilities(ver, hash, query.toXml(QString()));
        store_.putJid(from, capsNode, ver);
        Q_EMIT capabilitiesReceived(from, query);
    });
}

Element Capabilities::capabilitiesForJid(const Jid& jid) const
{
    const QString ver = store_.verOfJid(jid);
    if (ver.isEmpty())
        return Element();
    const std::optional<QString> xml = store_.capabilities(ver);
    return xml ? StreamParser::parseStored(*xml) : Element();
}

}  // namespace kit::xmpp
