#pragma once

#include "Element.h"
#include "Jid.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace kit {
class Sqlite;
}

namespace kit::xmpp {

struct RosterItem {
    Jid jid;
    QString name;
    QString subscription;  // none, to, from, both
    QString ask;  // "subscribe" while our request waits
    QStringList groups;
};

// The contact lists of the accounts used on this device, one SQLite file, rows per owner.
class RosterStore {
public:
    explicit RosterStore(const QString& path);
    ~RosterStore();
    bool replaceAll(const Jid& owner, const std::vector<RosterItem>& items);
    bool put(const Jid& owner, const RosterItem& item);
    bool remove(const Jid& owner, const Jid& contact);
    std::vector<RosterItem> items(const Jid& owner) const;
    std::optional<RosterItem> item(const Jid& owner, const Jid& contact) const;

private:
    std::unique_ptr<Sqlite> db_;
};

// vCards of contacts (and the photo each carries, with its SHA-1), shared by every account.
class VCardStore {
public:
    explicit VCardStore(const QString& path);
    ~VCardStore();
    bool put(const Jid& jid, const QString& vcardXml, const QByteArray& photo, const QString& photoHash);
    std::optional<QString> vcard(const Jid& jid) const;
    QByteArray photo(const Jid& jid) const;
    QString photoHash(const Jid& jid) const;

private:
    std::unique_ptr<Sqlite> db_;
};

// Entity capabilities: the disco#info answer behind each verification string, and which
// string each full address advertised last.
class CapabilitiesStore {
public:
    explicit CapabilitiesStore(const QString& path);
    ~CapabilitiesStore();
    bool putCapabilities(const QString& ver, const QString& hash, const QString& queryXml);
    std::optional<QString> capabilities(const QString& ver) const;
    bool putJid(const Jid& jid, const QString& node, const QString& ver);
    QString verOfJid(const Jid& jid) const;

private:
    std::unique_ptr<Sqlite> db_;
};

}  // namespace kit::xmpp
