// The canvas inside a project file: writing and reading the "canvas"
// element.
#include "canvas/Canvas.h"

#include "canvas/AbstractContent.h"
#include "canvas/CanvasModeInfo.h"
#include "canvas/PictureContent.h"
#include "canvas/XmlFields.h"
#include "files/IQImageIO.h"

#include <QBuffer>
#include <QDomDocument>
#include <QDomElement>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <deque>
#include <memory>

namespace {

// The border panel's ranges; a file may hold anything.
constexpr int minBorderWidth = 20;
constexpr int maxBorderWidth = 200;

QDomElement textElement(QDomDocument& doc, const QString& name, int value)
{
    QDomElement element = doc.createElement(name);
    element.appendChild(doc.createTextNode(QString::number(value)));
    return element;
}

void writeColor(QDomDocument& doc, QDomElement& parent, const QColor& color)
{
    parent.appendChild(textElement(doc, QStringLiteral("red"), color.red()));
    parent.appendChild(textElement(doc, QStringLiteral("green"), color.green()));
    parent.appendChild(textElement(doc, QStringLiteral("blue"), color.blue()));
}

using XmlFields::readInt;

// Black for a missing element; invalid when a component leaves 0..255.
QColor readColor(const QDomElement& element)
{
    const int r = readInt(element.firstChildElement(QStringLiteral("red")).text());
    const int g = readInt(element.firstChildElement(QStringLiteral("green")).text());
    const int b = readInt(element.firstChildElement(QStringLiteral("blue")).text());
    const auto inRange = [](int v) { return v >= 0 && v <= 255; };
    if (inRange(r) && inRange(g) && inRange(b))
        return QColor(r, g, b);
    return QColor();
}

// An attribute as an int when it is present and a number; `fallback`
// otherwise.
int intAttribute(const QDomElement& element, const QString& name, int fallback)
{
    if (!element.hasAttribute(name))
        return fallback;
    bool ok = false;
    const int value = element.attribute(name).toInt(&ok);
    return ok ? value : fallback;
}

QDomElement borderElement(QDomDocument& doc, const CanvasBorder& border)
{
    QDomElement element = doc.createElement(QStringLiteral("border"));
    element.setAttribute(QStringLiteral("opacity"), border.opacity);
    element.setAttribute(QStringLiteral("width"), border.width);
    element.setAttribute(QStringLiteral("top"), border.top ? 1 : 0);
    element.setAttribute(QStringLiteral("left"), border.left ? 1 : 0);
    element.setAttribute(QStringLiteral("bottom"), border.bottom ? 1 : 0);
    element.setAttribute(QStringLiteral("right"), border.right ? 1 : 0);
    return element;
}

// Fields the element lacks, or holds no number for, stay as they were.
void readBorder(const QDomElement& element, CanvasBorder& border)
{
    border.opacity = qBound(0, intAttribute(element, QStringLiteral("opacity"), border.opacity), 255);
    border.width =
        qBound(minBorderWidth, intAttribute(element, QStringLiteral("width"), border.width), maxBorderWidth);
    border.top = intAttribute(element, QStringLiteral("top"), border.top ? 1 : 0) != 0;
    border.left = intAttribute(element, QStringLiteral("left"), border.left ? 1 : 0) != 0;
    border.bottom = intAttribute(element, QStringLiteral("bottom"), border.bottom ? 1 : 0) != 0;
    border.right = intAttribute(element, QStringLiteral("right"), border.right ? 1 : 0) != 0;
}

} // namespace

void Canvas::saveToXml(QDomElement& canvasElement) const
{
    QDomDocument doc = canvasElement.ownerDocument();

    QDomElement mode = doc.createElement(QStringLiteral("mode"));
    m_modeInfo->toXml(mode);
    canvasElement.appendChild(mode);

    QDomElement background = doc.createElement(QStringLiteral("background"));
    background.appendChild(textElement(doc, QStringLiteral("mode"), m_backColor.mode));
    QDomElement properties = doc.createElement(QStringLiteral("back-properties"));
    properties.setAttribute(QStringLiteral("ratio"), int(m_backContentRatio));
    background.appendChild(properties);
    QDomElement gradient = doc.createElement(QStringLiteral("background-Gradient-color"));
    QDomElement top = doc.createElement(QStringLiteral("top"));
    writeColor(doc, top, m_backColor.topColor);
    gradient.appendChild(top);
    QDomElement bottom = doc.createElement(QStringLiteral("bottom"));
    writeColor(doc, bottom, m_backColor.bottomColor);
    gradient.appendChild(bottom);
    background.appendChild(gradient);
    QDomElement color = doc.createElement(QStringLiteral("background-color"));
    writeColor(doc, color, m_backColor.color);
    background.appendChild(color);
    QDomElement foreground = doc.createElement(QStringLiteral("foreground-color"));
    writeColor(doc, foreground, m_border.color);
    background.appendChild(foreground);
    // Last, where readers that do not know it skip it.
    background.appendChild(borderElement(doc, m_border));
    canvasElement.appendChild(background);

    QDomElement contents = doc.createElement(QStringLiteral("content"));
    for (AbstractContent* content : m_contents) {
        QDomElement element = doc.createElement(QStringLiteral("dummy-renamed-element"));
        contents.appendChild(element);
        content->toXml(element, m_baseDir);
        if (content == m_backContent)
            element.appendChild(doc.createElement(QStringLiteral("set-as-background")));
    }
    canvasElement.appendChild(contents);

    // Rendering for output deselects and waits for pictures: the canvas
    // changes no document state by it.
    const QImage preview = const_cast<Canvas*>(this)->renderedImage(
        QSize(48, 48), Qt::KeepAspectRatio, true, QImage::Format_ARGB32);
    if (!preview.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::ReadWrite);
        if (preview.save(&buffer, "PNG")) {
            QDomElement element = doc.createElement(QStringLiteral("preview"));
            element.appendChild(doc.createCDATASection(QString::fromLatin1(png.toBase64())));
            canvasElement.appendChild(element);
        }
    }
}

void Canvas::loadFromXml(QDomElement& canvasElement)
{
    disposeAllContents();

    QDomElement mode = canvasElement.firstChildElement(QStringLiteral("mode"));
    if (mode.isNull())
        mode = canvasElement.firstChildElement(QStringLiteral("project")).firstChildElement(QStringLiteral("mode"));
    if (!mode.isNull())
        m_modeInfo->fromXml(mode);
    // A fixed size is the scene's before any content is placed: a content
    // keeps inside the scene's rectangle, and the one of the size before
    // would move what lies beyond it. (A fixed canvas takes its own size
    // whatever it is offered.)
    if (m_modeInfo->isFixedSize())
        resize(QSize());

    QDomElement background = canvasElement.firstChildElement(QStringLiteral("background"));
    if (background.isNull())
        background = canvasElement.firstChildElement(QStringLiteral("desk"));
    if (!background.isNull())
        readBackground(background);

    readContents(canvasElement.firstChildElement(QStringLiteral("content")));

    m_changed = false;
    update();
    adjustSceneSize();
}

void Canvas::readBackground(const QDomElement& background)
{
    const QDomElement mode = background.firstChildElement(QStringLiteral("mode"));
    if (!mode.isNull())
        m_backColor.mode = readInt(mode.text());

    const QDomElement properties = background.firstChildElement(QStringLiteral("back-properties"));
    if (!properties.isNull()) {
        const int ratio = readInt(properties.attribute(QStringLiteral("ratio")));
        // Outside Qt's three modes the value names no behaviour at all.
        if (ratio >= Qt::IgnoreAspectRatio && ratio <= Qt::KeepAspectRatioByExpanding)
            m_backContentRatio = Qt::AspectRatioMode(ratio);
        else
            qWarning("Canvas::fromXml: ratio %d refused", ratio);
    }

    const QDomElement gradient = background.firstChildElement(QStringLiteral("background-Gradient-color"));
    m_backColor.topColor = readColor(gradient.firstChildElement(QStringLiteral("top")));
    m_backColor.bottomColor = readColor(gradient.firstChildElement(QStringLiteral("bottom")));
    m_backColor.color = readColor(background.firstChildElement(QStringLiteral("background-color")));
    m_border.color = readColor(background.firstChildElement(QStringLiteral("foreground-color")));

    const QDomElement border = background.firstChildElement(QStringLiteral("border"));
    if (!border.isNull())
        readBorder(border, m_border);
}

void Canvas::readContents(const QDomElement& contents)
{
    // Every picture's file starts decoding on the render threads now; the
    // contents are still made one by one, here, in document order, each
    // waiting for its own file only.
    //
    // Pictures naming the same files are decoded once: the first of them
    // decodes, the others share its pixels. The pictures' decoded sizes
    // (as their files' headers state them) count against one budget, in
    // document order; the pictures past it stay placeholders, told why,
    // and none of their files is decoded.
    const auto isPicture = [](const QDomElement& element) { return element.tagName() == QLatin1String("picture"); };
    struct PictureRead
    {
        std::shared_ptr<PicturePrefetch> prefetch;
        bool overBudget = false;
    };
    std::deque<PictureRead> reads;
    auto decodes = std::make_shared<PictureDecodes>();
    QHash<QString, bool> keyOverBudget; // candidate list -> left out
    QHash<QString, int> namings;        // decoded path -> elements naming it
    const qint64 budget = PictureContent::decodeBudget();
    qint64 reserved = 0;
    for (QDomElement element = contents.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        if (!isPicture(element))
            continue;
        const QList<PicturePrefetch::Candidate> candidates = PictureContent::fileCandidates(element, m_baseDir);
        QStringList keyParts;
        QSet<QString> named;
        for (const PicturePrefetch::Candidate& candidate : candidates) {
            keyParts << candidate.checked << candidate.decoded;
            named.insert(candidate.decoded);
        }
        for (const QString& path : std::as_const(named))
            ++namings[path];
        const QString key = keyParts.join(QChar(0));
        PictureRead read;
        const auto seen = keyOverBudget.constFind(key);
        if (seen != keyOverBudget.cend()) {
            // Its files come from the first picture naming them.
            read.overBudget = *seen;
            reads.push_back(std::move(read));
            continue;
        }
        qint64 bytes = 0;
        for (const PicturePrefetch::Candidate& candidate : candidates) {
            if (!QFileInfo(candidate.checked).isFile())
                continue;
            const QSize size = IQImageIO::readSize(candidate.decoded);
            if (size.isValid())
                bytes = qint64(size.width()) * size.height() * 4;
            break;
        }
        read.overBudget = reserved + bytes > budget;
        if (read.overBudget)
            qWarning("Canvas::fromXml: a picture of %lld MB passes the budget of %lld MB for a project's pictures",
                bytes >> 20, budget >> 20);
        else
            reserved += bytes;
        keyOverBudget.insert(key, read.overBudget);
        if (!read.overBudget)
            read.prefetch = PictureContent::prefetch(element, m_baseDir);
        reads.push_back(std::move(read));
    }
    for (auto it = namings.cbegin(); it != namings.cend(); ++it) {
        if (it.value() > 1)
            decodes->repeated.insert(it.key());
    }

    for (QDomElement element = contents.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        const QString name = element.tagName();
        AbstractContent* content = nullptr;
        if (isPicture(element)) {
            PictureContent* picture = createPicture(QPoint(), false);
            PictureRead& read = reads.front();
            if (read.overBudget)
                picture->setLoadRefusal(PictureContent::overBudgetMessage());
            else
                picture->setPrefetch(std::move(read.prefetch));
            if (!decodes->repeated.isEmpty())
                picture->setSharedDecodes(decodes);
            reads.pop_front();
            content = picture;
        } else if (name == QLatin1String("text")) {
            content = createTextForXml();
        }
        if (!content) {
            qWarning("Canvas::fromXml: unknown content type '%s'", qUtf8Printable(name));
            continue;
        }

        // A picture whose files are missing stays as a placeholder: saving
        // again keeps it for when the files come back.
        bool kept = content->fromXml(element, m_baseDir);
        if (!kept) {
            auto* picture = qobject_cast<PictureContent*>(content);
            kept = picture && picture->isPlaceholder();
        }
        if (!kept) {
            qWarning("Canvas::fromXml: '%s' content could not be read, dropped", qUtf8Printable(name));
            discardContent(content, m_changed);
            continue;
        }
        if (element.firstChildElement(QStringLiteral("set-as-background")).isNull())
            continue;
        if (m_backContent)
            qWarning("Canvas::fromXml: only 1 element with <set-as-background/> allowed");
        else
            setBackContent(content);
    }
}
