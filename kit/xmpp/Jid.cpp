/*
 * Turns text or separate parts into a normalised XMPP address. Both constructors end in assign(),
 * which runs each part through its libidn profile and fills the fields only when all of them pass,
 * so an address is either complete or left invalid with empty parts.
 */
#include "Jid.h"

#include "kit/foundation/SystemLibrary.h"

#include <stringprep.h>

#include <QByteArray>

namespace kit::xmpp {

namespace {

// Counted in UTF-8 bytes, not characters, and for each part separately.
constexpr int kMaxPartBytes = 1023;

// libidn's stringprep and the three profiles an address uses, loaded with the first address.
struct Stringprep {
    // decltype takes just the type from the header; the pointer itself is filled in at run time.
    decltype(&::stringprep) prepare = nullptr;
    const Stringprep_profile* nodeprep = nullptr;
    const Stringprep_profile* nameprep = nullptr;
    const Stringprep_profile* resourceprep = nullptr;
};

// Null when libidn cannot be loaded (said in the log): then no address is valid.
const Stringprep* stringprepLibrary()
{
    return SystemLibrary::table<Stringprep>(
        KIT_IDN_SONAME, QStringLiteral("XMPP addresses"), [](const SystemLibrary& file, Stringprep& idn) {
            return file.find("stringprep", idn.prepare) && file.find("stringprep_xmpp_nodeprep", idn.nodeprep) &&
                file.find("stringprep_nameprep", idn.nameprep) &&
                file.find("stringprep_xmpp_resourceprep", idn.resourceprep);
        });
}

// The profile is named by a member pointer because its address is known only once the library is
// loaded. A null result means the part was refused.
QString prep(const QString& part, const Stringprep_profile* Stringprep::*profile)
{
    const Stringprep* idn = stringprepLibrary();
    if (!idn)
        return QString();
    QByteArray utf8 = part.toUtf8();
    if (utf8.size() > kMaxPartBytes)
        return QString();
    // stringprep may lengthen the text (case folding and mappings); room for the worst case.
    QByteArray buffer(utf8.size() * 4 + 16, '\0');
    // stringprep rewrites the buffer in place and expects a zero-terminated string; the zero
    // filling supplies the end. A part of 10 bytes gets 56 bytes of room.
    std::copy(utf8.begin(), utf8.end(), buffer.begin());
    if (idn->prepare(buffer.data(), static_cast<size_t>(buffer.size()), Stringprep_profile_flags(0), idn->*profile) !=
        STRINGPREP_OK)
        return QString();
    const QByteArray out(buffer.constData());
    // Checked again because the mapping may have lengthened the part.
    if (out.size() > kMaxPartBytes)
        return QString();
    QString result = QString::fromUtf8(out);
    // Keeps an allowed but empty result distinct from the null that means refused.
    if (result.isNull())
        result = QLatin1String("");
    return result;
}

}  // namespace

QString Jid::nodeprep(const QString& part)
{
    return prep(part, &Stringprep::nodeprep);
}
QString Jid::nameprep(const QString& part)
{
    return prep(part, &Stringprep::nameprep);
}
QString Jid::resourceprep(const QString& part)
{
    return prep(part, &Stringprep::resourceprep);
}

Jid::Jid(const QString& text)
{
    // The resource is everything after the first "/"; the node is before the first "@" of what
    // is left (an "@" in a resource belongs to the resource).
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    const QString head = slash < 0 ? text : text.left(slash);
    const QString resource = slash < 0 ? QString() : text.mid(slash + 1);
    if (slash >= 0 && resource.isEmpty())
        return;
    const qsizetype at = head.indexOf(QLatin1Char('@'));
    const QString node = at < 0 ? QString() : head.left(at);
    if (at >= 0 && node.isEmpty())
        return;
    // For "a@b/c@d/e" the head is "a@b", giving node "a", domain "b" and resource "c@d/e".
    assign(node, at < 0 ? head : head.mid(at + 1), resource);
}

Jid::Jid(const QString& node, const QString& domain, const QString& resource)
{
    assign(node, domain, resource);
}

void Jid::assign(const QString& node, const QString& domain, const QString& resource)
{
    QString d = domain;
    // "example.org." and "example.org" become the same domain; just one dot is dropped.
    if (d.endsWith(QLatin1Char('.')))
        d.chop(1);
    // An absent node or resource skips its profile, so the test below can tell absent from
    // refused.
    const QString n = node.isEmpty() ? QString() : nodeprep(node);
    const QString dd = nameprep(d);
    const QString r = resource.isEmpty() ? QString() : resourceprep(resource);
    // The domain is mandatory. Its separators are looked for after nameprep, which can map a
    // full-width "@" or "/" to the plain one; "a@b@c" also fails here, with "b@c" as its domain.
    if ((!node.isEmpty() && n.isEmpty()) || dd.isEmpty() || (!resource.isEmpty() && r.isEmpty()) ||
        dd.contains(QLatin1Char('@')) || dd.contains(QLatin1Char('/')))
        return;
    node_ = n;
    domain_ = dd;
    resource_ = r;
    valid_ = true;
}

Jid Jid::bare() const
{
    Jid j = *this;
    // Validity is carried over, so the bare form of an invalid address is invalid too.
    j.resource_.clear();
    return j;
}

QString Jid::bareString() const
{
    if (!valid_)
        return QString();
    return node_.isEmpty() ? domain_ : node_ + QLatin1Char('@') + domain_;
}

QString Jid::full() const
{
    if (!valid_)
        return QString();
    return resource_.isEmpty() ? bareString() : bareString() + QLatin1Char('/') + resource_;
}

}  // namespace kit::xmpp
