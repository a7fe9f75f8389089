#pragma once

#include <QGraphicsDropShadowEffect>

#include <memory>

class QGraphicsPixmapItem;
class QGraphicsScene;

// The drop shadow of a content. Qt keeps the picture of the item that the
// shadow is made from (handles and selection included) between paints, so
// an output render (RenderOpts::HQRendering) would show the handles of the
// last screen paint, and the screen then the bare picture of the output.
// This effect drops the kept picture whenever the mode changes.
//
// Qt makes that picture of the whole item at the output's scale, wherever
// the output ends: an item far larger than the output (a stretched picture
// in a small preview, a close zoom) would take gigabytes. Such an item is
// drawn only where the output shows it, with a margin for the blur, and
// the shadow made from that part. GUI thread only.
class ContentShadowEffect : public QGraphicsDropShadowEffect
{
    Q_OBJECT

public:
    explicit ContentShadowEffect(QObject* parent = nullptr);
    ~ContentShadowEffect() override;

protected:
    void draw(QPainter* painter) override;

private:
    // True when the shadow was drawn from the part of the item in `device`.
    bool drawVisiblePart(QPainter* painter);

    bool m_outputPicture = false;
    // Shadows the visible part, as Qt shadows a whole item.
    std::unique_ptr<QGraphicsScene> m_partScene;
    QGraphicsPixmapItem* m_part = nullptr;
};
