#include "canvas/ContentShadowEffect.h"

#include "canvas/RenderOpts.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {

// Below this many pixels Qt's own picture of the item is cheap enough.
constexpr qint64 wholeItemPixels = 4LL * 1024 * 1024;

} // namespace

ContentShadowEffect::ContentShadowEffect(QObject* parent)
    : QGraphicsDropShadowEffect(parent)
{
}

ContentShadowEffect::~ContentShadowEffect() = default;

void ContentShadowEffect::draw(QPainter* painter)
{
    if (drawVisiblePart(painter))
        return;
    if (RenderOpts::HQRendering != m_outputPicture) {
        m_outputPicture = RenderOpts::HQRendering;
        // Qt keeps one picture, for one form of request: asking for another
        // form than the shadow's own replaces it, so the shadow's next
        // request draws the item afresh. Asked in device coordinates, as the
        // shadow itself asks, and only for items that drawVisiblePart() left
        // to Qt, so the picture is of the output's size.
        QPoint offset;
        sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    }
    QGraphicsDropShadowEffect::draw(painter);
}

bool ContentShadowEffect::drawVisiblePart(QPainter* painter)
{
    const QPaintDevice* device = painter->device();
    if (!device || (blurRadius() <= 0 && offset().isNull()))
        return false;
    // The blur reaches this far; the offset moves it.
    const int reach = int(std::ceil(blurRadius() * 2 + std::max(std::abs(xOffset()), std::abs(yOffset())))) + 2;
    const QRectF item = sourceBoundingRect(Qt::DeviceCoordinates);
    const QRectF padded = item.adjusted(-reach, -reach, reach, reach);
    if (padded.width() * padded.height() <= double(wholeItemPixels))
        return false;
    const QRect output(0, 0, device->width(), device->height());
    const QRect part = padded.toAlignedRect().intersected(output.adjusted(-reach, -reach, reach, reach));
    if (part.isEmpty())
        return true;

    // The part of the item, drawn as the item is drawn and moved so that
    // the part's corner is the pixmap's origin.
    QPixmap pixels(part.size());
    pixels.fill(Qt::transparent);
    {
        QPainter partPainter(&pixels);
        partPainter.setRenderHints(painter->renderHints());
        partPainter.setWorldTransform(painter->worldTransform() * QTransform::fromTranslate(-part.x(), -part.y()));
        drawSource(&partPainter);
    }

    if (!m_partScene) {
        m_partScene = std::make_unique<QGraphicsScene>();
        m_part = m_partScene->addPixmap(QPixmap());
        m_part->setGraphicsEffect(new QGraphicsDropShadowEffect);
    }
    auto* shadow = static_cast<QGraphicsDropShadowEffect*>(m_part->graphicsEffect());
    shadow->setColor(color());
    shadow->setBlurRadius(blurRadius());
    shadow->setOffset(offset());
    m_part->setPixmap(pixels);
    const QRectF whole(-reach, -reach, part.width() + 2.0 * reach, part.height() + 2.0 * reach);
    m_partScene->setSceneRect(whole);

    painter->save();
    painter->setWorldTransform(QTransform());
    m_partScene->render(painter, whole.translated(part.topLeft()), whole, Qt::IgnoreAspectRatio);
    painter->restore();
    // Not kept: the next paint may show another part.
    m_part->setPixmap(QPixmap());
    return true;
}
