#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

// Small fields of the canvas's XML, written and read alike by the project,
// its contents and its mode.
namespace XmlFields {

// Appends <tag>text</tag> to parent.
inline void appendText(QDomElement& parent, const QString& tag, const QString& text)
{
    QDomDocument doc = parent.ownerDocument();
    QDomElement element = doc.createElement(tag);
    element.appendChild(doc.createTextNode(text));
    parent.appendChild(element);
}

// A decimal int; 0 for a missing element or a text that is no int.
inline int readInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

} // namespace XmlFields
