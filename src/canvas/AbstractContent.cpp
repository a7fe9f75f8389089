/*
 * Provides the common part of a canvas item: a content rectangle around the item's origin, an
 * owned frame that widens it to the bounding rectangle, and corner handles and buttons as child
 * items. Changes of size or frame first update the bounding rectangle and then call
 * layoutChildren, which reads it. The setters for look and perspective compare old and new values
 * and emit contentEdited on a real change. Painting draws the frame and then passes the content
 * area to drawContent, which toPixmap uses as well.
 */
#include "canvas/AbstractContent.h"

#include "appframe/AbstractScene.h"
#include "canvas/ButtonItem.h"
#include "canvas/ContentShadowEffect.h"
#include "canvas/CornerItem.h"
#include "canvas/FrameFactory.h"
#include "canvas/RenderOpts.h"
#include "canvas/StandardFrame.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QPen>
#include <QTimer>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Z values among the children: where a handle and a button overlap, the button lies on top and
// gets the mouse.
constexpr double handleZ = 2.0;
constexpr double buttonZ = 3.0;

// Read once: decoding it for every content made a project of many contents
// spend most of its loading time on this one icon. Left to the end of the
// program on purpose (an icon may not outlive the application object).
const QIcon& perspectiveIcon()
{
    static const QIcon* icon = new QIcon(QStringLiteral(":/data/action-perspective.png"));
    return *icon;
}

// Null both for no frame and for a frame of another class. The frame setters below then do
// nothing, and the getters return defaults.
StandardFrame* standardFrame(Frame* frame)
{
    return dynamic_cast<StandardFrame*>(frame);
}

} // namespace

// The starting rectangle lies around the origin, which is also the point the perspective turns
// about. The frame is made after the controls, so the controls are placed again once the frame has
// set the bounding rectangle.
AbstractContent::AbstractContent(
    QGraphicsScene* scene, bool fadeIn, bool noResize, int frameClassId, QGraphicsItem* parent)
    : AbstractDisposeable(fadeIn, parent)
    , m_selectionColor(QStringLiteral("#439cf3"))
    , m_contentRect(-100, -75, 200, 150)
    , m_shadowColor(Qt::black)
{
    // ItemSendsGeometryChanges is what makes Qt report moves to itemChange; it is off by default.
    setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable
        | QGraphicsItem::ItemSendsGeometryChanges);
    // Handles and buttons reach beyond the content's shape and must not be cut off there.
    setFlag(QGraphicsItem::ItemClipsChildrenToShape, false);
    setAcceptHoverEvents(true);

    createCorner(Qt::TopLeftCorner, noResize);
    createCorner(Qt::TopRightCorner, noResize);
    createCorner(Qt::BottomLeftCorner, noResize);
    createCorner(Qt::BottomRightCorner, noResize);

    auto* perspective = new ButtonItem(ButtonItem::Perspective, QBrush(m_selectionColor),
        perspectiveIcon(), this);
    perspective->setSelectsParent(true);
    perspective->setToolTip(tr("Drag around to change the perspective.\nDouble click to cancel the transformations."));
    connect(perspective, &ButtonItem::dragging, this, &AbstractContent::slotSetPerspective);
    connect(perspective, &ButtonItem::doubleClicked, this, &AbstractContent::slotClearPerspective);
    addButtonItem(perspective);

    m_frame = FrameFactory::createFrame(quint32(frameClassId));
    // Passes on the class of the frame actually made, or 0 if the factory returned none.
    FrameFactory::setDefaultFrameClass(frameClass());

    // The rectangle is the one already stored, so no contentEdited goes out; the call is here to
    // work out the bounding rectangle with the frame.
    resizeContents(m_contentRect, false);
    layoutChildren();
    update();
    scene->addItem(this);
    layoutChildren();

    // The fades are no edits; a change of the value by a panel or a file is.
    connect(this, &AbstractDisposeable::contentOpacityChanged, this, [this] {
        if (!isFading())
            emit contentEdited();
    });
}

// The child items are deleted here, while the lists are still valid, and not left to
// QGraphicsItem's destructor. The frame is not an item, so it needs its own delete.
AbstractContent::~AbstractContent()
{
    deleteColorPopup();
    qDeleteAll(m_cornerItems);
    m_cornerItems.clear();
    qDeleteAll(m_buttonItems);
    m_buttonItems.clear();
    delete m_frame;
}

// Strips the content of its controls before the base class takes over. The flags go first, so an
// item that is still fading out can no longer be moved or selected. The emptied lists keep a later
// layoutChildren or setControlsVisible from touching deleted items.
void AbstractContent::dispose(bool animated)
{
    setFlags(QGraphicsItem::GraphicsItemFlags());
    setSelected(false);
    qDeleteAll(m_cornerItems);
    m_cornerItems.clear();
    qDeleteAll(m_buttonItems);
    m_buttonItems.clear();
    m_controlsVisible = false;
    deleteColorPopup();
    AbstractDisposeable::dispose(animated);
}

void AbstractContent::createCorner(Qt::Corner corner, bool noResize)
{
    auto* handle = new CornerItem(corner, m_selectionColor, noResize, this);
    handle->setVisible(m_controlsVisible);
    handle->setZValue(handleZ);
    handle->setToolTip(tr("Drag with Left or Right mouse button.\n - Hold down SHIFT for free resize\n - Hold down "
                          "CTRL to scale only\n - Hold down ALT to rotate only\n - Double click to restore rotation."));
    m_cornerItems.append(handle);
}

void AbstractContent::addButtonItem(ButtonItem* button)
{
    // Buttons of the bottom row are laid out in the order of this list, from right to left.
    m_buttonItems.append(button);
    button->setVisible(m_controlsVisible);
    button->setZValue(buttonZ);
    layoutChildren();
}

// Places the handles by the content rectangle and the buttons mostly by the bounding one. For the
// starting rectangle without a frame, left is -100, right 100, top -75 and bottom 75. The row then
// starts at 100 - 16 = 84: a first button 32 wide goes to x 68, rowX drops by 32 + 4 to 48, and an
// equal second one goes to x 32.
void AbstractContent::layoutChildren()
{
    for (CornerItem* corner : std::as_const(m_cornerItems))
        corner->relayout(m_contentRect);
    if (m_buttonItems.isEmpty())
        return;

    const int left = int(m_boundingRect.x());
    const int top = int(m_boundingRect.y());
    const int right = int(m_boundingRect.x() + m_boundingRect.width());
    const int bottom = int(m_boundingRect.y() + m_boundingRect.height());
    const int middleX = (left + right) / 2;
    const int middleY = (top + bottom) / 2;
    int rowX = right - 16;
    for (ButtonItem* button : std::as_const(m_buttonItems)) {
        switch (button->buttonType()) {
        case ButtonItem::TopCenter:
            button->setPos(middleX, top + button->height() / 2);
            break;
        case ButtonItem::RightEdge:
            button->setPos(right - button->width() / 2, middleY);
            break;
        case ButtonItem::Perspective:
            // Uses the content rectangle, so this button stays on the picture's right edge however
            // wide the frame is.
            button->setPos(m_contentRect.right(), (m_contentRect.top() + m_contentRect.bottom()) / 2);
            break;
        default:
            button->setPos(rowX - button->width() / 2, bottom - button->height() / 2);
            rowX -= button->width() + 4;
            break;
        }
    }
}

// Sets the content rectangle; one with no width or height is ignored. With keepRatio the width is
// kept, the height comes from contentHeightForWidth, and the rectangle is centred vertically on
// the origin, dropping the vertical position passed in. A height of 151 gives top -75 and bottom
// 151 - 75 - 1 = 75, which is 151 rows again. A computed height below 2 leaves the rectangle as
// passed.
void AbstractContent::resizeContents(const QRect& rect, bool keepRatio)
{
    if (rect.left() > rect.right() || rect.top() > rect.bottom())
        return;
    const QRect before = m_contentRect;
    // Must come before the bounding rectangle changes, or the scene's index would keep the old
    // area.
    prepareGeometryChange();
    m_contentRect = rect;
    if (keepRatio) {
        const int height = contentHeightForWidth(rect.width());
        if (height >= 2) {
            m_contentRect.setTop(-(height / 2));
            m_contentRect.setBottom(height - height / 2 - 1);
        }
    }
    updateBoundingRect();
    layoutChildren();
    update();
    // Compared after the ratio was applied, so a call that ends at the old rectangle is not an
    // edit.
    if (m_contentRect != before)
        emit contentEdited();
}

// The longer canvas side times a factor, held between the minimum and a quarter of the int range.
// Outside an AbstractScene the side counts as 0, which gives the minimum. The product is taken in
// 64 bits, so it cannot wrap before it is clamped.
int AbstractContent::storedSizeLimit() const
{
    qint64 canvasSide = 0;
    if (const auto* owner = dynamic_cast<const AbstractScene*>(scene()))
        canvasSide = std::max(owner->sceneSize().width(), owner->sceneSize().height());
    return int(std::clamp(canvasSide * canvasSizeMultiple, qint64(minStoredSizeLimit), qint64(INT_MAX / 4)));
}

// Shrinks an oversized rectangle in proportion and about its own centre; a limit below 1 or a
// rectangle that fits changes nothing. With a limit of 1000, 4000 x 2000 is scaled by 0.25 to 1000
// x 500. A side that would round to 0 is held at 1, since resizeContents ignores empty rectangles.
void AbstractContent::holdContentSize(qint64 limit)
{
    const QRect rect = m_contentRect;
    const qint64 longSide = std::max(rect.width(), rect.height());
    if (limit < 1 || longSide <= limit)
        return;
    const double scale = double(limit) / double(longSide);
    const int width = std::max(1, int(std::lround(rect.width() * scale)));
    const int height = std::max(1, int(std::lround(rect.height() * scale)));
    // Added in 64 bits, because the sum of two large coordinates can exceed an int.
    const QPoint centre(int((qint64(rect.left()) + rect.right()) / 2), int((qint64(rect.top()) + rect.bottom()) / 2));
    qWarning("AbstractContent::fromXml: rect of %d x %d held to %d x %d", rect.width(), rect.height(), width, height);
    // Without keepRatio, which would move the centre back to the origin's height.
    resizeContents(QRect(centre.x() - width / 2, centre.y() - height / 2, width, height), false);
}

void AbstractContent::resetContentsRatio()
{
    resizeContents(contentRect(), true);
}

// Callers must have called prepareGeometryChange first, as boundingRect returns the value stored
// here.
void AbstractContent::updateBoundingRect()
{
    m_boundingRect = QRectF(m_frame ? m_frame->frameRect(m_contentRect) : m_contentRect);
}

// Takes ownership of the new frame and deletes the old one; null leaves the content without a
// frame. Passing the current frame keeps it and just refreshes the geometry. It sends no
// contentEdited itself, which is what setFrame adds.
void AbstractContent::replaceFrame(Frame* frame)
{
    if (frame != m_frame)
        delete m_frame;
    m_frame = frame;
    FrameFactory::setDefaultFrameClass(frameClass());
    resizeContents(m_contentRect, false);
    layoutChildren();
    update();
}

void AbstractContent::setFrame(Frame* frame)
{
    const bool changed = frame != m_frame;
    replaceFrame(frame);
    if (changed)
        emit contentEdited();
}

quint32 AbstractContent::frameClass() const
{
    return m_frame ? m_frame->frameClass() : 0;
}

void AbstractContent::setFrameAlpha(int alpha)
{
    StandardFrame* frame = standardFrame(m_frame);
    if (!frame)
        return;
    // Both colours are looked at, since they can carry different alpha values while the call gives
    // them the same one.
    const bool changed = frame->topColor().alpha() != alpha || frame->bottomColor().alpha() != alpha;
    frame->setColorAlpha(alpha, alpha);
    update();
    if (changed)
        emit contentEdited();
}

int AbstractContent::frameAlpha() const
{
    const StandardFrame* frame = standardFrame(m_frame);
    return frame ? frame->colorAlpha() : 255;
}

void AbstractContent::setFrameColor(const QColor& color)
{
    StandardFrame* frame = standardFrame(m_frame);
    if (!frame)
        return;
    const QColor top = frame->topColor();
    const QColor bottom = frame->bottomColor();
    frame->setTopColor(color);
    update();
    // The bottom colour is compared too, so an edit is reported if setting the top colour changed
    // it as well.
    if (frame->topColor() != top || frame->bottomColor() != bottom)
        emit contentEdited();
}

QColor AbstractContent::frameColor() const
{
    const StandardFrame* frame = standardFrame(m_frame);
    if (!frame)
        return QColor(Qt::white);
    QColor color = frame->topColor();
    // Returned opaque: the transparency is read separately through frameAlpha.
    color.setAlpha(255);
    return color;
}

void AbstractContent::setFrameMargin(int margin)
{
    StandardFrame* frame = standardFrame(m_frame);
    if (!frame)
        return;
    const bool changed = frame->margin() != margin;
    frame->setMargin(margin);
    // Still in time after setMargin, because boundingRect returns the stored rectangle, which
    // updateBoundingRect replaces on the next line.
    prepareGeometryChange();
    updateBoundingRect();
    // The bottom-row and edge buttons stand on the frame's edge.
    layoutChildren();
    update();
    if (QGraphicsScene* owner = scene())
        owner->update(owner->sceneRect());
    if (changed)
        emit contentEdited();
}

int AbstractContent::frameMargin() const
{
    const StandardFrame* frame = standardFrame(m_frame);
    return frame ? frame->margin() : 0;
}

void AbstractContent::setPerspective(const QPointF& perspective)
{
    // QPointF's equality is Qt's fuzzy comparison.
    if (perspective == m_perspective)
        return;
    m_perspective = perspective;
    applyTransforms();
    emit perspectiveChanged();
    emit contentEdited();
}

// Turns the two angles, in degrees, into the item's transform: y tilts about the horizontal axis,
// x about the vertical one. The matrix is built anew and replaces the old one, so repeated calls
// do not add up.
void AbstractContent::applyTransforms()
{
    QTransform transform;
    transform.rotate(m_perspective.y(), Qt::XAxis);
    transform.rotate(m_perspective.x(), Qt::YAxis);
    setTransform(transform);
}

// Maps the drag distance straight to angles, so the same point gives the same tilt whatever came
// before. Dragging by (100, -50) without a modifier gives 20 and -10 degrees, with Shift 50 and
// -25, each then held within maxPerspective. Ctrl resets both angles to 0.
void AbstractContent::slotSetPerspective(const QPointF& sceneRelPoint, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ControlModifier) {
        setPerspective(QPointF(0, 0));
        return;
    }
    const double speed = modifiers == Qt::NoModifier ? 0.2 : 0.5;
    const double x = std::clamp(sceneRelPoint.x() * speed, -maxPerspective, maxPerspective);
    const double y = std::clamp(sceneRelPoint.y() * speed, -maxPerspective, maxPerspective);
    setPerspective(QPointF(x, y));
}

void AbstractContent::slotClearPerspective()
{
    setPerspective(QPointF(0, 0));
}

// Builds a new effect from the stored colour and radius; setGraphicsEffect takes ownership and
// deletes the previous one. A radius of 1 or less means no shadow, but the colour is kept for when
// the radius grows.
void AbstractContent::setShadowEffect()
{
    if (m_shadowRadius <= 1.0) {
        setGraphicsEffect(nullptr);
        return;
    }
    auto* shadow = new ContentShadowEffect;
    shadow->setColor(m_shadowColor);
    shadow->setBlurRadius(m_shadowRadius);
    shadow->setOffset(1.0, 1.0);
    setGraphicsEffect(shadow);
}

void AbstractContent::setShadowRadius(double radius)
{
    if (radius == m_shadowRadius)
        return;
    m_shadowRadius = radius;
    setShadowEffect();
    emit shadowRadiusChanged();
    emit contentEdited();
}

void AbstractContent::setShadowColor(const QColor& color)
{
    if (color == m_shadowColor)
        return;
    m_shadowColor = color;
    setShadowEffect();
    emit shadowColorChanged();
    emit contentEdited();
}

void AbstractContent::setSelected(bool selected)
{
    QGraphicsItem::setSelected(selected);
}

void AbstractContent::setControlsVisible(bool visible)
{
    // Remembered so that a button added later starts with the same visibility.
    m_controlsVisible = visible;
    for (CornerItem* corner : std::as_const(m_cornerItems))
        corner->setVisible(visible);
    for (ButtonItem* button : std::as_const(m_buttonItems))
        button->setVisible(visible);
}

// Holds the item's position, not its whole area, inside the rectangle, so parts may still stick
// out. In a rectangle of 800 x 600 at 0, 0, the position (900, -20) becomes (800, 0).
void AbstractContent::ensureVisible(const QRectF& rect)
{
    const QPointF position = pos();
    if (rect.contains(position))
        return;
    const double x = std::clamp(position.x(), rect.left(), rect.left() + rect.width());
    const double y = std::clamp(position.y(), rect.top(), rect.top() + rect.height());
    setPos(x, y);
}

void AbstractContent::delayedDirty(int msecs)
{
    m_beingTransformed = true;
    if (!m_dirtyTimer) {
        m_dirtyTimer = new QTimer(this);
        m_dirtyTimer->setSingleShot(true);
        connect(m_dirtyTimer, &QTimer::timeout, this, &AbstractContent::slotDirtyEnded);
    }
    // Starting a running timer restarts it, so during a series of calls slotDirtyEnded waits until
    // msecs after the last one.
    m_dirtyTimer->start(msecs);
}

void AbstractContent::slotDirtyEnded()
{
    m_beingTransformed = false;
    update();
    if (QGraphicsScene* owner = scene())
        owner->update(owner->sceneRect());
}

// Scales the source, which must not be null, and brings it to exactly the asked size by cropping
// or padding around the centre. For 400 x 200 into 100 x 100, expanding gives 200 x 100 and dx 50,
// so the middle 100 columns are cut out. Keeping the ratio gives 100 x 50 and dy -25, so it is
// drawn 25 rows down on a transparent ground.
QPixmap AbstractContent::ratioScaledPixmap(const QPixmap* source, const QSize& size, Qt::AspectRatioMode ratio) const
{
    const QPixmap scaled = source->scaled(size, ratio, Qt::SmoothTransformation);
    if (scaled.size() == size)
        return scaled;
    const int dx = (scaled.width() - size.width()) / 2;
    const int dy = (scaled.height() - size.height()) / 2;
    if (ratio == Qt::KeepAspectRatioByExpanding)
        return scaled.copy(dx, dy, size.width(), size.height());
    if (ratio == Qt::KeepAspectRatio) {
        QPixmap boxed(size);
        boxed.fill(Qt::transparent);
        QPainter painter(&boxed);
        painter.drawPixmap(-dx, -dy, scaled);
        return boxed;
    }
    return scaled;
}

// Draws the content alone, without frame, selection, shadow or perspective.
QPixmap AbstractContent::toPixmap(const QSize& size, Qt::AspectRatioMode ratio)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    drawContent(&painter, pixmap.rect(), ratio);
    return pixmap;
}

// The default makes keepRatio resizes square.
int AbstractContent::contentHeightForWidth(int width) const
{
    return width;
}

bool AbstractContent::contentOpaque() const
{
    return false;
}

QRectF AbstractContent::boundingRect() const
{
    return m_boundingRect;
}

// Works in item coordinates for the frame and its clip path, then moves the painter so that
// drawContent sees an area starting at 0, 0. High-quality rendering leaves out the selection
// marks.
void AbstractContent::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const bool selected = isSelected() && !RenderOpts::HQRendering;
    painter->save();
    const bool translucent = contentOpacity() < 1.0;
    if (translucent)
        painter->setOpacity(contentOpacity());

    if (m_frame) {
        // A framed item shows its selection through this flag; the outline further down is for
        // items without a frame.
        m_frame->drawFrame(painter, m_boundingRect.toRect(), selected, contentOpaque());
        if (m_frame->clipContents())
            painter->setClipPath(m_frame->contentsClipPath(m_contentRect));
    }

    painter->translate(m_contentRect.topLeft());
    drawContent(painter, QRect(QPoint(0, 0), m_contentRect.size()), Qt::IgnoreAspectRatio);
    // Back to full opacity, so the selection outline does not fade with the content.
    if (translucent)
        painter->setOpacity(1.0);

    if (selected && !m_frame) {
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QPen(QBrush(m_selectionColor), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter->setBrush(Qt::NoBrush);
        // Inset by 1 because the pen is 2 wide and centred on the line: at a width of 200 the
        // right edge is drawn at 199 and covers 198 to 200, still inside the content.
        painter->drawRect(QRect(1, 1, m_contentRect.width() - 2, m_contentRect.height() - 2));
    }
    painter->restore();
}
