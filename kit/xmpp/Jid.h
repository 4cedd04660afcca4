#pragma once

#include <QString>

namespace kit::xmpp {

// An XMPP address, node@domain/resource, each part normalised by its stringprep profile
// (nodeprep, nameprep, resourceprep). A text that does not make a valid address gives an
// invalid Jid (isValid false, every part empty).
class Jid {
public:
    Jid() = default;
    explicit Jid(const QString& text);
    Jid(const QString& node, const QString& domain, const QString& resource = QString());

    bool isValid() const { return valid_; }
    const QString& node() const { return node_; }
    const QString& domain() const { return domain_; }
    const QString& resource() const { return resource_; }
    bool isBare() const { return resource_.isEmpty(); }

    Jid bare() const;
    QString full() const;  // "node@domain/resource" (parts that are empty left out)
    QString bareString() const;  // "node@domain"

    bool operator==(const Jid& other) const = default;

    // The profiles themselves, for parts that come on their own. Nothing (a null text) when the
    // part is not allowed (prohibited characters, bidi rules, longer than 1023 bytes).
    static QString nodeprep(const QString& part);
    static QString nameprep(const QString& part);
    static QString resourceprep(const QString& part);

private:
    void assign(const QString& node, const QString& domain, const QString& resource);

    QString node_;
    QString domain_;
    QString resource_;
    bool valid_ = false;
};

}  // namespace kit::xmpp
