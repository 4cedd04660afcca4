#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace kit::xmpp {

// One XML element of the stream: name, namespace, attributes in order, child elements and the
// element's own text. Stanzas are built and read as these trees; a lookup that finds nothing
// gives a null element (isNull), whose readings are all empty.
class Element {
public:
    Element() = default;
    explicit Element(const QString& name, const QString& xmlns = QString());

    bool isNull() const { return name_.isEmpty(); }
    const QString& name() const { return name_; }
    const QString& xmlns() const { return xmlns_; }
    void setXmlns(const QString& xmlns) { xmlns_ = xmlns; }

    // Attributes ("xml:lang" keeps its prefix in the name).
    bool hasAttribute(const QString& name) const;
    QString attribute(const QString& name) const;
    Element& setAttribute(const QString& name, const QString& value);
    void removeAttribute(const QString& name);
    const std::vector<std::pair<QString, QString>>& attributes() const { return attributes_; }

    // Children. An empty xmlns matches any namespace.
    const std::vector<Element>& children() const { return children_; }
    Element child(const QString& name, const QString& xmlns = QString()) const;
    const Element* findChild(const QString& name, const QString& xmlns = QString()) const;
    Element* findChild(const QString& name, const QString& xmlns = QString());
    std::vector<Element> childrenNamed(const QString& name, const QString& xmlns = QString()) const;
    Element& addChild(Element child);
    Element& addTextChild(const QString& name, const QString& text, const QString& xmlns = QString());
    void removeChildren(const QString& name, const QString& xmlns = QString());

    // The element's own text (character data directly inside it, joined).
    const QString& text() const { return text_; }
    void setText(const QString& text) { text_ = text; }
    void appendText(const QString& text) { text_ += text; }
    // The text of the first child of that name, empty when there is none.
    QString childText(const QString& name, const QString& xmlns = QString()) const;

    // Serialised XML. `parentXmlns` is the namespace in scope around it: the element writes an
    // xmlns attribute only when its own differs ("jabber:client" for a stanza on the stream).
    QString toXml(const QString& parentXmlns = QStringLiteral("jabber:client")) const;
    QString description() const { return toXml(); }

    static QString escape(const QString& text, bool attribute);

private:
    void write(QString& out, const QString& parentXmlns) const;

    QString name_;
    QString xmlns_;
    std::vector<std::pair<QString, QString>> attributes_;
    std::vector<Element> children_;
    QString text_;
};

}  // namespace kit::xmpp
