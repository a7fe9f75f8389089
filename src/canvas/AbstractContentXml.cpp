// The common XML form of a content: what every picture and text writes and
// reads besides its own data.
#include "canvas/AbstractContent.h"

#include "canvas/FrameFactory.h"
#include "canvas/StandardFrame.h"
#include "canvas/XmlFields.h"
#include "files/IQImageLimits.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Six significant digits, independent of the locale. 1234.5678 is written as 1234.57 and 1234567
// as 1.23457e+06, which reads back as 1234570; whole numbers up to 999999 stay exact.
QString g6(double value)
{
    return QString::number(value, 'g', 6);
}

// Opaque 0xAARRGGBB in lower-case hex without "#": "ff000000" for black.
QString hexColour(const QColor& colour)
{
    // The fixed top byte makes the text eight digits long in every case, so no leading zero is
    // lost: (255, 128, 0) gives ffff8000. The alpha of the colour is not stored.
    const quint32 packed = 0xFF000000u + quint32(colour.red()) * 65536u + quint32(colour.green()) * 256u
        + quint32(colour.blue());
    return QString::number(packed, 16);
}

// The opaque colour of the low 24 bits of a hex number; 0 (black) for text
// that is no hex number fitting 32 bits.
QColor colourFromHex(const QString& text)
{
    bool ok = false;
    // The mask drops the alpha byte, so ffff8000 and ff8000 give the same colour. A leading "#"
    // makes the conversion fail and yields black, which is why fromXml() handles that spelling
    // separately.
    const uint value = text.toUInt(&ok, 16);
    return QColor::fromRgb(ok ? (value & 0xFFFFFF) : 0u);
}

using XmlFields::appendText;

// A number of the file. Text that is no number reads as 0, as missing values
// of older files do. A number that is not finite or lies beyond the int
// range is refused (`usable` false) with a warning: no such value is ever
// written, and it would poison geometry, sorting or allocations.
struct Number
{
    bool usable;
    double value;
};

// Empty text gives a usable 0, "12.5" gives 12.5, and "3e9" is refused because it exceeds INT_MAX.
// Callers must look at `usable` first, as a refused number also carries the value 0.
Number readNumber(const QString& text, const char* what)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // An overflowing number such as 1e999 fails to convert but comes back as infinity. It must not
    // pass for plain non-numeric text, so it goes on to the refusal below.
    if (!ok && !std::isinf(value))
        return {true, 0.0};
    // Staying within the int range also keeps the later conversions to integer types well defined.
    if (!std::isfinite(value) || value < double(INT_MIN) || value > double(INT_MAX)) {
        qWarning("AbstractContent::fromXml: %s '%s' is out of range, left as it was", what, qPrintable(text));
        return {false, 0.0};
    }
    return {true, value};
}

// A missing parent or child needs no check of its own: a null element has empty text, which reads
// as 0.
Number childNumber(const QDomElement& parent, const QString& child, const char* what)
{
    return readNumber(parent.firstChildElement(child).text(), what);
}

using XmlFields::readInt;

} // namespace

void AbstractContent::toXml(QDomElement& contentElement, const QDir&) const
{
    contentElement.setTagName(QStringLiteral("abstract"));
    // New elements have to come from the document that contentElement belongs to.
    QDomDocument doc = contentElement.ownerDocument();

    QDomElement rect = doc.createElement(QStringLiteral("rect"));
    appendText(rect, QStringLiteral("x"), g6(m_contentRect.left()));
    appendText(rect, QStringLiteral("y"), g6(m_contentRect.top()));
    appendText(rect, QStringLiteral("w"), g6(m_contentRect.width()));
    appendText(rect, QStringLiteral("h"), g6(m_contentRect.height()));
    contentElement.appendChild(rect);

    QDomElement position = doc.createElement(QStringLiteral("pos"));
    appendText(position, QStringLiteral("x"), g6(pos().x()));
    appendText(position, QStringLiteral("y"), g6(pos().y()));
    contentElement.appendChild(position);

    appendText(contentElement, QStringLiteral("zvalue"), g6(zValue()));
    // Written in both cases, because fromXml() hides an item that has no such element.
    appendText(contentElement, QStringLiteral("visible"), isVisible() ? QStringLiteral("1") : QStringLiteral("0"));
    // Left out at full opacity; fromXml() then leaves the opacity as it is.
    if (contentOpacity() < 1.0)
        appendText(contentElement, QStringLiteral("opacity"), g6(contentOpacity()));

    QDomElement frame = doc.createElement(QStringLiteral("frame"));
    // A content without a frame writes 0 instead of leaving the element out, so that reading it
    // removes whatever frame the item was made with.
    frame.appendChild(doc.createTextNode(QString::number(frameClass())));
    if (frameClass() != 0) {
        // Only a StandardFrame has a colour and an alpha of its own; other frame classes are
        // stored as white and 255.
        const auto* standard = dynamic_cast<const StandardFrame*>(m_frame);
        frame.setAttribute(QStringLiteral("color"), hexColour(standard ? standard->topColor() : QColor(Qt::white)));
        frame.setAttribute(QStringLiteral("opacity"), standard ? standard->colorAlpha() : 255);
        frame.setAttribute(QStringLiteral("margin"), frameMargin());
    }
    contentElement.appendChild(frame);

    QDomElement shadow = doc.createElement(QStringLiteral("shadow"));
    shadow.setAttribute(QStringLiteral("blurRadius"), g6(m_shadowRadius));
    shadow.setAttribute(QStringLiteral("color"), hexColour(m_shadowColor));
    contentElement.appendChild(shadow);

    // Skipped for an item neither tilted nor turned. The rotation needs its own test, since it is
    // not part of transform().
    if (!transform().isIdentity() || rotation() != 0.0) {
        QDomElement transformation = doc.createElement(QStringLiteral("transformation"));
        transformation.setAttribute(QStringLiteral("xRot"), m_perspective.x());
        transformation.setAttribute(QStringLiteral("yRot"), m_perspective.y());
        transformation.setAttribute(QStringLiteral("zRot"), rotation());
        contentElement.appendChild(transformation);
    }
}

// Each group of values is judged separately, so a refused rectangle does not keep the position,
// the shadow or the frame from being read.
bool AbstractContent::fromXml(QDomElement& contentElement, const QDir&)
{
    // Rectangle: applied only when at least 1 x 1, its right and bottom
    // edges fit an int and one ARGB image of it stays under the image cap
    // (the content draws into such images).
    const QDomElement rectElement = contentElement.firstChildElement(QStringLiteral("rect"));
    const Number x = childNumber(rectElement, QStringLiteral("x"), "rect x");
    const Number y = childNumber(rectElement, QStringLiteral("y"), "rect y");
    const Number w = childNumber(rectElement, QStringLiteral("w"), "rect w");
    const Number h = childNumber(rectElement, QStringLiteral("h"), "rect h");
    // One refused number rejects the whole rectangle, as a mix of old and new edges would fit
    // neither. A missing rect element reads as four zeros and drops out at the 1 x 1 test without
    // a warning.
    if (x.usable && y.usable && w.usable && h.usable) {
        // Fractions are cut towards zero. In 64 bits the edge sums below cannot overflow, even for
        // values near INT_MAX.
        const qint64 left = qint64(x.value);
        const qint64 top = qint64(y.value);
        const qint64 width = qint64(w.value);
        const qint64 height = qint64(h.value);
        // Computed in double, since two sides near INT_MAX at four bytes a pixel come to about
        // 1.8e19, beyond even a 64-bit signed integer.
        const double bytes = double(width) * double(height) * 4.0;
        const double cap = double(IQImageLimits::allocationLimitMB) * 1024.0 * 1024.0;
        if (width >= 1 && height >= 1) {
            // Edges far out would overflow the sums of two edges (plus a
            // margin) that the layout and the shapes take.
            constexpr qint64 edgeLimit = INT_MAX / 4;
            // The last column and row count as the edges: left 10 with width 200 ends at 209,
            // hence the -1.
            const bool edgesFit = left >= -edgeLimit && top >= -edgeLimit && left + width - 1 <= edgeLimit
                && top + height - 1 <= edgeLimit;
            if (!edgesFit || bytes > cap) {
                qWarning("AbstractContent::fromXml: rect of %lld x %lld at (%lld, %lld) is too large, left as it was",
                    width, height, left, top);
            } else {
                const QRect rect {int(left), int(top), int(width), int(height)};
                const bool changed = rect != m_contentRect;
                // Qt requires this call before the bounds change, because the scene must still
                // find the item under its old rectangle. The outer rectangle then follows the new
                // content rectangle, and the handles are placed last.
                prepareGeometryChange();
                m_contentRect = rect;
                updateBoundingRect();
                layoutChildren();
                update();
                if (changed)
                    emit contentEdited();
            }
        }
    }

    const QDomElement posElement = contentElement.firstChildElement(QStringLiteral("pos"));
    const Number posX = childNumber(posElement, QStringLiteral("x"), "pos x");
    const Number posY = childNumber(posElement, QStringLiteral("y"), "pos y");
    // Passes through itemChange(), so a stored position outside the canvas is pulled to its edge.
    // A refused coordinate keeps both old ones.
    if (posX.usable && posY.usable)
        setPos(posX.value, posY.value);

    const Number z = childNumber(contentElement, QStringLiteral("zvalue"), "zvalue");
    if (z.usable)
        setZValue(z.value);

    bool visibleOk = false;
    const int visible = contentElement.firstChildElement(QStringLiteral("visible")).text().toInt(&visibleOk);
    // Only a non-zero whole number shows the item; empty text or a word such as "true" hides it.
    setVisible(visibleOk && visible != 0);

    const Number opacity = childNumber(contentElement, QStringLiteral("opacity"), "opacity");
    // A missing element reads as 0 and fails this test, as 1 does, leaving the opacity unchanged.
    if (opacity.usable && opacity.value > 0.0 && opacity.value < 1.0)
        setContentOpacity(opacity.value);

    // The old values are kept so that the signals go out after both colour sources are read, and
    // only for a real difference.
    const QColor shadowColourBefore = m_shadowColor;
    const double shadowRadiusBefore = m_shadowRadius;
    const QDomElement shadow = contentElement.firstChildElement(QStringLiteral("shadow"));
    if (!shadow.isNull()) {
        // A missing radius reads as 0, which means no shadow; a stored 35 is held to 20.
        const Number radius = readNumber(shadow.attribute(QStringLiteral("blurRadius")), "shadow blurRadius");
        if (radius.usable)
            m_shadowRadius = std::clamp(radius.value, 0.0, maxShadowRadius);
        const QString colour = shadow.attribute(QStringLiteral("color"));
        // Two spellings are accepted: names starting with "#", and the bare hex that toXml()
        // writes.
        if (colour.startsWith(QLatin1Char('#'))) {
            const QColor named = QColor::fromString(colour);
            if (named.isValid())
                m_shadowColor = named;
            else
                qWarning("AbstractContent::fromXml: shadow color '%s' is no colour, left as it was", qPrintable(colour));
        } else {
            m_shadowColor = colourFromHex(colour);
        }
    }
    // A separate element read after the shadow's own attribute, so its colour wins where both are
    // present.
    const QDomElement oldShadowColour = contentElement.firstChildElement(QStringLiteral("shadowColor"));
    if (!oldShadowColour.isNull())
        m_shadowColor = colourFromHex(oldShadowColour.text());
    // The members were written directly, without their setters, so the effect has to be brought in
    // line here, once for all changes.
    setShadowEffect();
    if (m_shadowColor != shadowColourBefore)
        emit shadowColorChanged();
    if (m_shadowColor != shadowColourBefore || m_shadowRadius != shadowRadiusBefore)
        emit contentEdited();

    const QDomElement frameElement = contentElement.firstChildElement(QStringLiteral("frame"));
    if (!frameElement.isNull()) {
        bool ok = false;
        const quint32 classId = frameElement.text().toUInt(&ok);
        // A class of 0 or text that is no number removes the frame. setFrame() is not used, as it
        // would also make the class just read the factory's default.
        replaceFrame(ok && classId != 0 ? FrameFactory::createFrame(classId) : nullptr);
        emit contentEdited();
        // The cast comes after the replacement, so the attributes go to the new frame.
        // Out-of-range values are held to the limits: an opacity of 300 becomes 255, a margin of
        // 40 becomes 15.
        if (auto* frame = dynamic_cast<StandardFrame*>(m_frame)) {
            frame->setTopColor(colourFromHex(frameElement.attribute(QStringLiteral("color"))));
            const int alpha = std::clamp(readInt(frameElement.attribute(QStringLiteral("opacity"))), 0, 255);
            frame->setColorAlpha(alpha, alpha);
            // Set through the content, not on the frame directly, because the margin also decides
            // the item's outer rectangle.
            setFrameMargin(std::clamp(readInt(frameElement.attribute(QStringLiteral("margin"))), 0, maxFrameMargin));
        }
    }

    const QDomElement transformation = contentElement.firstChildElement(QStringLiteral("transformation"));
    // Without the element, tilt and rotation stay as they are; a refused angle likewise keeps just
    // its own old value.
    if (!transformation.isNull()) {
        const Number xRot = readNumber(transformation.attribute(QStringLiteral("xRot")), "transformation xRot");
        const Number yRot = readNumber(transformation.attribute(QStringLiteral("yRot")), "transformation yRot");
        const Number zRot = readNumber(transformation.attribute(QStringLiteral("zRot")), "transformation zRot");
        const QPointF before = m_perspective;
        if (xRot.usable)
            m_perspective.setX(std::clamp(xRot.value, -maxPerspective, maxPerspective));
        if (yRot.usable)
            m_perspective.setY(std::clamp(yRot.value, -maxPerspective, maxPerspective));
        if (zRot.usable)
            setRotation(zRot.value);
        // Called once, after both axes are known.
        applyTransforms();
        // Only the tilt is compared here, since setRotation() already announces its change through
        // itemChange().
        if (m_perspective != before)
            emit contentEdited();
    }
    return true;
}
