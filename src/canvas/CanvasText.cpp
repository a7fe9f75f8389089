// Where the canvas makes its text contents: the "text" element of a project
// and pasted text.
#include "canvas/Canvas.h"
#include "canvas/TextContent.h"

AbstractContent* Canvas::createTextForXml()
{
    auto* text = TextContent::createBlank(this);
    initContent(text, QPoint());
    return text;
}

AbstractContent* Canvas::createPastedText(const QPoint& pos, const QString& text)
{
    TextContent* content = createText(pos, false);
    content->setPlainText(text);
    return content;
}
