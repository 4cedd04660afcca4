/*
 * Builds, searches and serialises a tree of XML elements in which a parent holds its children by
 * value. Lookups scan in insertion order and the first match wins. The namespace is kept apart
 * from the attribute list, and serialising carries the namespace in scope down the tree so that a
 * child repeats it only where it changes. Attribute values and text are escaped on output, so the
 * tree itself holds them raw.
 */
#include "Element.h"

#include <utility>

namespace kit::xmpp {

Element::Element(const QString& name, const QString& xmlns) : name_(name), xmlns_(xmlns) {}

bool Element::hasAttribute(const QString& name) const
{
    // The namespace is not in this list, so asking for "xmlns" answers false even when one is set,
    // although attribute() returns it.
    for (const auto& [key, value] : attributes_)
        if (key == name)
            return true;
    return false;
}

QString Element::attribute(const QString& name) const
{
    if (name == QLatin1String("xmlns"))
        return xmlns_;
    for (const auto& [key, value] : attributes_)
        if (key == name)
            return value;
    return QString();
}

Element& Element::setAttribute(const QString& name, const QString& value)
{
    // Kept out of attributes_, so write() has a single source for the namespace declaration.
    if (name == QLatin1String("xmlns")) {
        xmlns_ = value;
        return *this;
    }
    for (auto& [key, existing] : attributes_)
        if (key == name) {
            // Replacing in place keeps names unique and the attribute's position unchanged.
            existing = value;
            return *this;
        }
    attributes_.emplace_back(name, value);
    return *this;
}

void Element::removeAttribute(const QString& name)
{
    std::erase_if(attributes_, [&](const auto& a) { return a.first == name; });
}

const Element* Element::findChild(const QString& name, const QString& xmlns) const
{
    // The pointer returned leads into children_, so adding or removing children of this element
    // can leave it dangling.
    for (const Element& c : children_)
        if (c.name_ == name && (xmlns.isEmpty() || c.xmlns_ == xmlns))
            return &c;
    return nullptr;
}

Element* Element::findChild(const QString& name, const QString& xmlns)
{
    return const_cast<Element*>(std::as_const(*this).findChild(name, xmlns));
}

Element Element::child(const QString& name, const QString& xmlns) const
{
    const Element* c = findChild(name, xmlns);
    // A copy: changing it does not touch the tree. Use findChild() to edit a child in place.
    return c ? *c : Element();
}

std::vector<Element> Element::childrenNamed(const QString& name, const QString& xmlns) const
{
    std::vector<Element> out;
    for (const Element& c : children_)
        if (c.name_ == name && (xmlns.isEmpty() || c.xmlns_ == xmlns))
            out.push_back(c);
    return out;
}

Element& Element::addChild(Element child)
{
    // A child made without a namespace lives in its parent's.
    if (child.xmlns_.isEmpty())
        child.xmlns_ = xmlns_;
    // Only the child itself took the parent's namespace above; its own descendants are left as
    // they were. The reference returned holds until the next change to children_, since the vector
    // may move its elements.
    children_.push_back(std::move(child));
    return children_.back();
}

Element& Element::addTextChild(const QString& name, const QString& text, const QString& xmlns)
{
    Element c(name, xmlns);
    c.setText(text);
    return addChild(std::move(c));
}

void Element::removeChildren(const QString& name, const QString& xmlns)
{
    std::erase_if(children_,
                  [&](const Element& c) { return c.name_ == name && (xmlns.isEmpty() || c.xmlns_ == xmlns); });
}

QString Element::childText(const QString& name, const QString& xmlns) const
{
    const Element* c = findChild(name, xmlns);
    return c ? c->text_ : QString();
}

QString Element::escape(const QString& text, bool attribute)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        // Quotes matter only inside an attribute: a"b becomes a&quot;b there and stays as it is in
        // text.
        case '"': out += attribute ? QLatin1String("&quot;") : QLatin1String("\""); break;
        case '\'': out += attribute ? QLatin1String("&apos;") : QLatin1String("'"); break;
        case '\r': out += QLatin1String("&#13;"); break;  // a raw one would read back as a newline
        // XML parsers turn a raw newline or tab in an attribute value into a space, so there both
        // go out as character references.
        case '\n': out += attribute ? QLatin1String("&#10;") : QLatin1String("\n"); break;
        case '\t': out += attribute ? QLatin1String("&#9;") : QLatin1String("\t"); break;
        default:
            // Control characters other than tab, newline and return cannot appear in XML 1.0.
            if (ch.unicode() < 0x20 && ch != QLatin1Char('\t') && ch != QLatin1Char('\n') && ch != QLatin1Char('\r'))
                continue;
            // XML 1.0 excludes these two code units as well. Characters beyond the 16-bit range
            // arrive as two surrogates and pass through one after the other.
            if (ch.unicode() == 0xFFFE || ch.unicode() == 0xFFFF)
                continue;
            out += ch;
        }
    }
    return out;
}

QString Element::toXml(const QString& parentXmlns) const
{
    QString out;
    write(out, parentXmlns);
    return out;
}

void Element::write(QString& out, const QString& parentXmlns) const
{
    if (isNull())
        return;
    out += QLatin1Char('<');
    out += name_;
    // With "jabber:client" in scope, an iq of that namespace gets no xmlns, while a query of
    // "jabber:iq:roster" inside it declares its own.
    if (!xmlns_.isEmpty() && xmlns_ != parentXmlns) {
        out += QLatin1String(" xmlns=\"");
        out += escape(xmlns_, true);
        out += QLatin1Char('"');
    }
    for (const auto& [key, value] : attributes_) {
        if (key == QLatin1String("xmlns"))
            continue;
        out += QLatin1Char(' ');
        out += key;
        out += QLatin1String("=\"");
        out += escape(value, true);
        out += QLatin1Char('"');
    }
    if (children_.empty() && text_.isEmpty()) {
        out += QLatin1String("/>");
        return;
    }
    out += QLatin1Char('>');
    // The element's own text goes before its children, as its position among them is not stored.
    out += escape(text_, false);
    // An element without a namespace passes on the one around it, so its children are compared
    // with what is really in scope.
    const QString& scope = xmlns_.isEmpty() ? parentXmlns : xmlns_;
    for (const Element& c : children_)
        c.write(out, scope);
    out += QLatin1String("</");
    out += name_;
    out += QLatin1Char('>');
}

}  // namespace kit::xmpp
