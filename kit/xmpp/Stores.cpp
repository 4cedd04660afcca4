/*
 * Keeps roster, vCard and entity capability data in SQLite files. Each store opens its database
 * through openStore, giving the expected column names beside the statement that creates the table.
 * If opening yields no database, reads give nothing and writes return false. Writes replace whole
 * rows by primary key, and text() turns null strings into empty text before they are bound.
 * Nothing is cached, so each read is a query.
 */
#include "Stores.h"

#include "kit/db/Sqlite.h"
#include "kit/foundation/Paths.h"

#include <QFileInfo>

namespace kit::xmpp {

namespace {

// A file holding a table of another layout is set aside and made anew by the opening check, so
// the store never keeps failing every write.
std::unique_ptr<Sqlite> openStore(const QString& path, std::vector<SqliteTable> schema)
{
    // SQLite creates a missing file but not a missing directory.
    kit::Paths::ensureDirectory(QFileInfo(path).absolutePath());
    Sqlite::Options options;
    options.schema = std::move(schema);
    return Sqlite::open(path, options);
}

// Splits without trimming: "jid,node,ver" gives three names, while a blank after a comma would
// become part of a name. Each list repeats the columns of its CREATE TABLE statement, so the two
// must change together.
QStringList columns(const char* names)
{
    return QString::fromLatin1(names).split(u',');
}

Value text(const QString& s)
{
    return Value(s.isNull() ? QStringLiteral("") : s);
}

}  // namespace

RosterStore::RosterStore(const QString& path)
    : db_(openStore(
          path,
          {{QStringLiteral("roster"), columns("owner,jid,name,subscription,ask,groups"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS roster (owner TEXT NOT NULL, jid TEXT NOT NULL, name TEXT, "
                           "subscription TEXT, ask TEXT, groups TEXT, PRIMARY KEY (owner, jid))"),
            false}}))
{
}
// Defined here, where Sqlite is a complete type: the header only declares it, and unique_ptr needs
// the full type to delete it.
RosterStore::~RosterStore() = default;

// Deletes the owner's rows and inserts the given ones inside one transaction; a failed statement
// returns before commit(). An empty list just clears the owner. Of duplicate addresses the last
// one stays, since put() replaces.
bool RosterStore::replaceAll(const Jid& owner, const std::vector<RosterItem>& items)
{
    if (!db_)
        return false;
    SqliteTransaction transaction(*db_);
    if (!db_->update(QStringLiteral("DELETE FROM roster WHERE owner = ?"), {text(owner.bareString())}))
        return false;
    for (const RosterItem& item : items)
        if (!put(owner, item))
            return false;
    return transaction.commit();
}

// The whole row is replaced, so a field that is empty in `item` wipes the stored one. Groups share
// one column, joined by line feeds: "Friends" and "Work" become two lines of one text.
bool RosterStore::put(const Jid& owner, const RosterItem& item)
{
    return db_ &&
        db_->update(QStringLiteral("INSERT OR REPLACE INTO roster (owner, jid, name, subscription, ask, groups) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {text(owner.bareString()), text(item.jid.bareString()), text(item.name), text(item.subscription),
                     text(item.ask), text(item.groups.join(QLatin1Char('\n')))});
}

bool RosterStore::remove(const Jid& owner, const Jid& contact)
{
    return db_ &&
        db_->update(QStringLiteral("DELETE FROM roster WHERE owner = ? AND jid = ?"),
                    {text(owner.bareString()), text(contact.bareString())});
}

static RosterItem itemOfRow(const Value& row)
{
    RosterItem item;
    item.jid = Jid(row[QStringLiteral("jid")].toString());
    item.name = row[QStringLiteral("name")].toString();
    item.subscription = row[QStringLiteral("subscription")].toString();
    item.ask = row[QStringLiteral("ask")].toString();
    const QString groups = row[QStringLiteral("groups")].toString();
    // Splitting an empty string would give a list with one empty group instead of no groups.
    if (!groups.isEmpty())
        item.groups = groups.split(QLatin1Char('\n'));
    return item;
}

std::vector<RosterItem> RosterStore::items(const Jid& owner) const
{
    std::vector<RosterItem> out;
    if (!db_)
        return out;
    for (const Value& row :
         db_->query(QStringLiteral("SELECT * FROM roster WHERE owner = ? ORDER BY jid"), {text(owner.bareString())}))
        out.push_back(itemOfRow(row));
    return out;
}

std::optional<RosterItem> RosterStore::item(const Jid& owner, const Jid& contact) const
{
    if (!db_)
        return std::nullopt;
    const ValueArray rows = db_->query(QStringLiteral("SELECT * FROM roster WHERE owner = ? AND jid = ?"),
                                       {text(owner.bareString()), text(contact.bareString())});
    if (rows.empty())
        return std::nullopt;
    return itemOfRow(rows.front());
}

VCardStore::VCardStore(const QString& path)
    : db_(openStore(path,
                    {{QStringLiteral("vcard"), columns("jid,xml,photo,photo_hash"),
                      QStringLiteral("CREATE TABLE IF NOT EXISTS vcard (jid TEXT PRIMARY KEY, xml TEXT, photo TEXT, "
                                     "photo_hash TEXT)"),
                      false}}))
{
}
VCardStore::~VCardStore() = default;

// The photo bytes 01 02 03, for example, are stored as "AQID". The hash is stored as given, not
// worked out from the photo, so the caller must pass a matching pair.
bool VCardStore::put(const Jid& jid, const QString& vcardXml, const QByteArray& photo, const QString& photoHash)
{
    // Photos are kept as base64 text: the layer reads blobs back as text.
    return db_ &&
        db_->update(
            QStringLiteral("INSERT OR REPLACE INTO vcard (jid, xml, photo, photo_hash) VALUES (?, ?, ?, ?)"),
            {text(jid.bareString()), text(vcardXml), text(QString::fromLatin1(photo.toBase64())), text(photoHash)});
}

// No value means no row for the address; a row saved with empty XML gives an empty string.
std::optional<QString> VCardStore::vcard(const Jid& jid) const
{
    if (!db_)
        return std::nullopt;
    const ValueArray rows = db_->query(QStringLiteral("SELECT xml FROM vcard WHERE jid = ?"), {text(jid.bareString())});
    if (rows.empty())
        return std::nullopt;
    return rows.front()[QStringLiteral("xml")].toString();
}

// An unknown address and a contact stored without a photo both give an empty array.
QByteArray VCardStore::photo(const Jid& jid) const
{
    if (!db_)
        return QByteArray();
    const ValueArray rows =
        db_->query(QStringLiteral("SELECT photo FROM vcard WHERE jid = ?"), {text(jid.bareString())});
    return rows.empty() ? QByteArray()
                        : QByteArray::fromBase64(rows.front()[QStringLiteral("photo")].toString().toLatin1());
}

QString VCardStore::photoHash(const Jid& jid) const
{
    if (!db_)
        return QString();
    const ValueArray rows =
        db_->query(QStringLiteral("SELECT photo_hash FROM vcard WHERE jid = ?"), {text(jid.bareString())});
    return rows.empty() ? QString() : rows.front()[QStringLiteral("photo_hash")].toString();
}

// Two tables share the file: caps holds one answer per verification string, however many addresses
// advertise it, and caps_jid maps an address to its string. Finding what a contact supports takes
// verOfJid() first, then capabilities() with its result.
CapabilitiesStore::CapabilitiesStore(const QString& path)
    : db_(openStore(
          path,
          {{QStringLiteral("caps"), columns("ver,hash,xml"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS caps (ver TEXT PRIMARY KEY, hash TEXT, xml TEXT)"), false},
           {QStringLiteral("caps_jid"), columns("jid,node,ver"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS caps_jid (jid TEXT PRIMARY KEY, node TEXT, ver TEXT)"), false}}))
{
}
CapabilitiesStore::~CapabilitiesStore() = default;

bool CapabilitiesStore::putCapabilities(const QString& ver, const QString& hash, const QString& queryXml)
{
    return db_ &&
        db_->update(QStringLiteral("INSERT OR REPLACE INTO caps (ver, hash, xml) VALUES (?, ?, ?)"),
                    {text(ver), text(hash), text(queryXml)});
}

std::optional<QString> CapabilitiesStore::capabilities(const QString& ver) const
{
    if (!db_)
        return std::nullopt;
    const ValueArray rows = db_->query(QStringLiteral("SELECT xml FROM caps WHERE ver = ?"), {text(ver)});
    if (rows.empty())
        return std::nullopt;
    return rows.front()[QStringLiteral("xml")].toString();
}

// Keyed by the full address, unlike the roster and vCard rows, because two devices of one contact
// may run different clients.
bool CapabilitiesStore::putJid(const Jid& jid, const QString& node, const QString& ver)
{
    return db_ &&
        db_->update(QStringLiteral("INSERT OR REPLACE INTO caps_jid (jid, node, ver) VALUES (?, ?, ?)"),
                    {text(jid.full()), text(node), text(ver)});
}

// Empty when the address has no row. A string found here may still lack a row in caps, as the two
// tables are filled by separate calls.
QString CapabilitiesStore::verOfJid(const Jid& jid) const
{
    if (!db_)
        return QString();
    const ValueArray rows = db_->query(QStringLiteral("SELECT ver FROM caps_jid WHERE jid = ?"), {text(jid.full())});
    return rows.empty() ? QString() : rows.front()[QStringLiteral("ver")].toString();
}

}  // namespace kit::xmpp
