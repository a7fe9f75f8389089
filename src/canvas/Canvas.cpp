/*
 * Keeps a scene's contents in one list whose order is also their stacking order, and paints one of
 * them, hidden as an item, as the background. Contents enter through initContent(), which wires
 * their signals to the slots here. They leave through releaseContent(), discardContent() or the
 * replacing of the back content, and each path cuts those connections. Edits pass through
 * markChanged() or set m_changed directly; m_quietEdits holds back only the former while the
 * canvas itself moves things. Output goes from renderedImage() to renderVisible(), which waits for
 * the pictures' renders and turns on RenderOpts::HQRendering while the scene is painted.
 */
#include "canvas/Canvas.h"

#include "appframe/ModalPrompts.h"
#include "appframe/WindowSettle.h"
#include "canvas/AbstractContent.h"
#include "canvas/CanvasModeInfo.h"
#include "canvas/FrameFactory.h"
#include "canvas/PictureContent.h"
#include "canvas/RenderOpts.h"
#include "canvas/SelectionProperties.h"
#include "canvas/TextContent.h"
#include "files/IQImageLimits.h"
#include "platform/RandomSource.h"

#include <QDomElement>
#include <QGraphicsView>
#include <QLinearGradient>
#include <QMetaMethod>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Registered once so the border travels in queued signals.
const int borderTypeId = qRegisterMetaType<CanvasBorder>();

} // namespace

Canvas::Canvas(int dpiX, int dpiY, QObject* parent)
    : AbstractScene(parent)
    , m_baseDir(QString())
    , m_modeInfo(new CanvasModeInfo)
{
    Q_UNUSED(borderTypeId);
    m_modeInfo->setCanvasDpi(float(dpiX), float(dpiY));
    // Qt's tree index keeps each item in every cell it covers: contents
    // piled on one spot, or stretched over many cells, fill it with copies
    // of themselves that every paint collects again (a project of 2000
    // texts took 1.8 s and 300 MB to show). Contents are dragged, resized
    // and turned all the time, the case Qt leaves unindexed.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    connect(this, &QGraphicsScene::selectionChanged, this, &Canvas::slotSelectionChanged);

    // One tile of the checker: two dark squares on one diagonal over light gray. The pattern
    // repeats every 100 pixels, which the offset in drawBackground() relies on. The inner block
    // ends the painter before the pixmap is used elsewhere.
    m_checker = QPixmap(100, 100);
    m_checker.fill(Qt::lightGray);
    {
        QPainter painter(&m_checker);
        painter.fillRect(0, 0, 50, 50, Qt::darkGray);
        painter.fillRect(50, 50, 50, 50, Qt::darkGray);
    }
    // Reaches Canvas::resize() even for a derived class, which is not constructed yet at this
    // point. That method reads m_modeInfo, so the record has to exist before this call.
    resize(QSize(1, 1));
}

Canvas::~Canvas()
{
    // Nothing may answer the selection changes of the teardown.
    disconnect(this, &QGraphicsScene::selectionChanged, this, &Canvas::slotSelectionChanged);
    for (AbstractContent* content : std::as_const(m_contents))
        disconnect(content, nullptr, this, nullptr);
    // The list and the back content pointer are emptied before the items are deleted, so nothing
    // that runs during the teardown finds a freed content through them.
    m_contents.clear();
    m_backContent = nullptr;
    // Markers that are in this scene would be deleted by clear() as well. Deleting them first
    // takes them out of the scene, so none is freed twice.
    qDeleteAll(m_markers);
    m_markers.clear();
    // All items at once: clear() empties the scene's index before deleting
    // them, where deleting them one by one (and each its handles) would
    // look every one up in it, the square of their number.
    clear();
    delete m_modeInfo;
}

void Canvas::clearContent()
{
    disposeAllContents();
}

void Canvas::initContent(AbstractContent* content, const QPoint& pos)
{
    if (!content)
        return;
    connect(content, &AbstractContent::changeStack, this, &Canvas::slotStackContent);
    connect(content, &AbstractContent::requestProertyMenu, this, &Canvas::slotContextMenu);
    // Queued: a content asks from its own panel's handlers, which must
    // return before the frames they show are replaced.
    connect(content, &AbstractContent::changeFrame, this, &Canvas::slotApplyShape, Qt::QueuedConnection);
    connect(content, &AbstractContent::changeShapeAlpha, this, &Canvas::slotChangeShapeAlpha, Qt::QueuedConnection);
    connect(content, &AbstractContent::changeShapeMargin, this, &Canvas::slotChangeShapeMargin, Qt::QueuedConnection);
    connect(content, &AbstractContent::changeShapeColor, this, &Canvas::slotChangeShapeColor, Qt::QueuedConnection);
    // Queued: the content asks from its own handlers. The guard tells a
    // request of a content gone meanwhile, which then removes nothing.
    connect(
        content, &AbstractContent::requestRemoval, this,
        [this, guard = QPointer<AbstractContent>(content)] {
            // Both checks are needed: the pointer can be alive while the content is already off
            // the list and being disposed of. They also keep null away from deleteRequested(),
            // which would take it as a request to delete the selection.
            if (guard && m_contents.contains(guard.data()))
                deleteRequested(guard.data());
        },
        Qt::QueuedConnection);
    // A null point, (0, 0), means "not placed": the content keeps the position it has.
    if (!pos.isNull())
        content->setPos(pos);
    // One above the topmost content: after z values 1, 2 and 5 the new content gets 6. The value
    // has to be read before the append below, when last() is still the previous top.
    content->setZValue(m_contents.isEmpty() ? 1.0 : m_contents.last()->zValue() + 1.0);
    content->setVisible(true);
    // Connected after the placing: that is part of adding, marked below.
    connect(content, &AbstractContent::contentEdited, this, &Canvas::slotContentEdited);
    m_contents.append(content);
    // Set directly, so an added content counts as a change even while m_quietEdits is raised.
    // discardContent() takes this back when loading fails.
    m_changed = true;
}

void Canvas::addManualContent(AbstractContent* content, const QPoint& pos)
{
    initContent(content, pos);
}

PictureContent* Canvas::createPicture(const QPoint& pos, bool fadeIn)
{
    auto* picture = new PictureContent(fadeIn, this, int(FrameFactory::defaultFrameClass()));
    initContent(picture, pos);
    connect(picture, &PictureContent::flipHorizontally, this, &Canvas::slotFlipHorizontally);
    connect(picture, &PictureContent::flipVertically, this, &Canvas::slotFlipVertically);
    // Builds one handler for each fine-tune code. The handler does not look at which picture sent
    // the value: the effect goes to the selected pictures, so moving one picture's slider adjusts
    // the whole selection.
    const auto relay = [this](int code) {
        return [this, code](int value) { relayToSelectedPictures(PictureEffect(code, double(value), false)); };
    };
    connect(picture, &PictureContent::saturation, this, relay(PictureEffect::Saturation));
    connect(picture, &PictureContent::contrast, this, relay(PictureEffect::Contrast));
    connect(picture, &PictureContent::brightness, this, relay(PictureEffect::Brightness));
    connect(picture, &PictureContent::sharpness, this, relay(PictureEffect::Sharpness));
    connect(picture, &PictureContent::temperature, this, relay(PictureEffect::Temperature));
    connect(picture, &PictureContent::tint, this, relay(PictureEffect::Tint));
    connect(picture, &PictureContent::effect, this,
        [this](int effectId) { relayToSelectedPictures(PictureEffect(effectId, 0.0, false)); });
    return picture;
}

// The counterpart of initContent() for a content whose loading failed. The caller must have read
// `changedBefore` before creating the content, because initContent() sets the flag. The content is
// disconnected and taken off the list before it is deleted, so neither a late signal nor the list
// can lead back to it.
void Canvas::discardContent(AbstractContent* content, bool changedBefore)
{
    // An attempt that made nothing is no change.
    m_changed = changedBefore;
    disconnect(content, nullptr, this, nullptr);
    m_contents.removeAll(content);
    delete content;
}

void Canvas::addPictureContent(const QString& path, const QImage& image, QPoint pos)
{
    // Has to be read before createPicture(), which already marks the canvas as changed.
    const bool changedBefore = m_changed;
    PictureContent* picture = createPicture(pos, false);
    if (!picture->loadFromFile(path, image, true, true, false)) {
        discardContent(picture, changedBefore);
        return;
    }
    picture->setSelected(true);
    if (!m_modeInfo->isFixedSize())
        return;

    // On a fixed canvas of 1600 x 1200 the limits are 200 and 150. A content 100 wide from an 800
    // x 600 image becomes 200 wide and 600 * (200 / 800) = 150 high. An image of only 120 x 90
    // stops at its own 120 x 90. The height is tested only when the width is already sufficient,
    // so at most one side decides the new size.
    const QSizeF fixed = m_modeInfo->fixedSize();
    const int minW = int(std::lround(fixed.width())) / 8;
    const int minH = int(std::lround(fixed.height())) / 8;
    const QRect cr = picture->contentRect();
    const int iw = image.width();
    const int ih = image.height();
    int newW = 0;
    int newH = 0;
    // Single precision, as the size has always been worked out.
    if (cr.width() < minW) {
        newW = qMin(minW, iw);
        newH = int(float(ih) * (float(newW) / float(iw)));
    } else if (cr.height() < minH) {
        newH = qMin(minH, ih);
        newW = int(float(iw) * (float(newH) / float(ih)));
    } else {
        return;
    }
    // Keeps the middle where it was. QRect::right() is left + width - 1, so a rectangle at 10 with
    // width 100 gives (10 + 109) / 2 = 59, and a new width of 200 then starts at 59 - 100 = -41.
    const int cx = (cr.left() + cr.right()) / 2;
    const int cy = (cr.top() + cr.bottom()) / 2;
    const int left = cx - newW / 2;
    const int top = cy - newH / 2;
    picture->resizeContents(QRect(left, top, newW, newH), true);
}

TextContent* Canvas::createText(const QPoint& pos, bool fadeIn)
{
    auto* text = new TextContent(fadeIn, this, 0);
    initContent(text, pos);
    return text;
}

void Canvas::addTextContent()
{
    clearSelection();
    TextContent* text = createText(visibleCenter(), false);
    text->setSelected(true);
}

// Does not mark a change for an ordinary content; deleteRequested() does that itself after a
// deletion by the user. Only the loss of the back content is marked, in releaseContent(). The null
// check lets replaceBackContent() pass m_backContent without asking whether there is one.
void Canvas::deleteContent(AbstractContent* content)
{
    if (!content)
        return;
    m_contents.removeAll(content);
    releaseContent(content);
}

void Canvas::disposeAllContents()
{
    // All at once: taking them one by one off the front of the list would
    // cost the square of their number.
    const QList<AbstractContent*> all = std::exchange(m_contents, {});
    for (AbstractContent* content : all)
        releaseContent(content);
    // releaseContent() has already reset this when the back content was in the list; the line
    // covers a pointer that was not.
    m_backContent = nullptr;
}

void Canvas::releaseContent(AbstractContent* content)
{
    // Remembered now because m_backContent is reset below, while dispose() still needs to know:
    // the back content goes at once, others fade out.
    const bool isBack = content == m_backContent;
    if (isBack) {
        disconnect(content, &AbstractContent::contentChanged, this, &Canvas::slotBackContentChanged);
        m_backContent = nullptr;
        m_changed = true;
        // The back content is painted by drawBackground() and not as an item, so its going has to
        // be repainted from here.
        update();
    }
    disconnect(content, nullptr, this, nullptr);
    content->dispose(!isBack);
}

void Canvas::selectAllContent(bool selected)
{
    // Each content whose state really changes makes the scene emit selectionChanged, so
    // slotSelectionChanged() can run many times in this loop. Qt does not select invisible items,
    // which leaves the hidden back content out.
    for (AbstractContent* content : std::as_const(m_contents))
        content->setSelected(selected);
}

QGraphicsView* Canvas::mainGraphicsView() const
{
    const QList<QGraphicsView*> all = views();
    return all.isEmpty() ? nullptr : all.first();
}

QPoint Canvas::visibleCenter() const
{
    QPoint center;
    if (QGraphicsView* view = mainGraphicsView()) {
        const QRect r = view->viewport()->rect();
        // Half the viewport's span in view pixels; mapToScene() then takes scrolling and zoom into
        // account.
        const QPoint viewportCenter((r.right() - r.left()) / 2, (r.bottom() - r.top()) / 2);
        center = view->mapToScene(viewportCenter).toPoint();
    } else {
        center = sceneRectangle().center().toPoint();
    }
    // The remainder lies in 0..4, so a draw of 0 moves by +2, 2 by nothing and 4 by -2.
    const int dx = 2 - int(RandomSource::next() % 5);
    const int dy = 2 - int(RandomSource::next() % 5);
    return center + QPoint(dx, dy);
}

void Canvas::clearMarkers()
{
    // A deleted item removes itself from its scene, so no separate removeItem() is needed. The
    // list has to be emptied right after, as its pointers are then dangling.
    qDeleteAll(m_markers);
    m_markers.clear();
}

void Canvas::addMarker(QGraphicsItem* marker)
{
    if (!marker)
        return;
    // addItem() is skipped for a marker that is already here, since Qt warns about adding an item
    // twice. The marker should be handed over only once, because every list entry is deleted by
    // clearMarkers() and the destructor.
    if (marker->scene() != this)
        addItem(marker);
    m_markers.append(marker);
}

void Canvas::resize(const QSize& size)
{
    // The requested size is dropped without a signal in this mode. Otherwise adaptionSizeChanged()
    // is emitted before the base class takes the size, so directly connected receivers still see
    // the old scene size.
    if (m_modeInfo->isFixedSize()) {
        const QSizeF fixed = m_modeInfo->fixedSize();
        AbstractScene::resize(QSize(int(std::round(fixed.width())), int(std::round(fixed.height()))));
        return;
    }
    emit adaptionSizeChanged(size);
    AbstractScene::resize(size);
}

void Canvas::resizeEvent()
{
    // A view that is not on screen yet offers its provisional size (640 x 480
    // before any layout), and a window the window manager is still sizing
    // offers sizes on the way to its own; keeping contents inside those would
    // crowd a project just read into a corner for good. Only a size the user
    // sees counts.
    const QList<QGraphicsView*> shownIn = views();
    // One settled view is enough to go on, and a canvas shown in no view goes on as well.
    if (!shownIn.isEmpty()
        && std::none_of(shownIn.cbegin(), shownIn.cend(), [](QGraphicsView* view) { return WindowSettle::isSettled(view); }))
        return;
    // Keeping contents inside a smaller view is no edit of the user's.
    ++m_quietEdits;
    // Moves made here may come back as contentEdited, which reaches markChanged() while the
    // counter is raised and is ignored. This works because that connection is direct; a queued one
    // would arrive after the counter has dropped again.
    for (AbstractContent* content : std::as_const(m_contents))
        content->ensureVisible(sceneRectangle());
    --m_quietEdits;
}

bool Canvas::pendingChanges() const
{
    // An empty canvas never has pending changes, even when its last content was just deleted.
    return !m_contents.isEmpty() && m_changed;
}

void Canvas::markChanged()
{
    if (m_quietEdits == 0)
        m_changed = true;
}

void Canvas::slotContentEdited()
{
    markChanged();
}

void Canvas::slotMarkChanges()
{
    m_changed = true;
}

void Canvas::slotResetChanges()
{
    m_changed = false;
}

QWidget* Canvas::createContentPanel(AbstractContent* content)
{
    // The receiver owns the panel; with none listening it would be nobody's.
    if (!isSignalConnected(QMetaMethod::fromSignal(&Canvas::showPropertiesWidget)))
        return nullptr;
    return content->createPropertyWidget(content->contentName(), nullptr);
}

QWidget* Canvas::createSelectionPanel(const QList<AbstractContent*>& contents)
{
    // Only a receiver of the signal takes a panel over; without one it
    // would be lost.
    if (!isSignalConnected(QMetaMethod::fromSignal(&Canvas::showPropertiesWidget)))
        return nullptr;
    auto* panel = new SelectionProperties(contents, nullptr);
    connect(panel, &SelectionProperties::collateSelection, this, &Canvas::slotCollateContent);
    // Queued: the deletion replaces this panel, whose click is still running.
    connect(panel, &SelectionProperties::deleteSelection, this, &Canvas::slotDeleteContent, Qt::QueuedConnection);
    return panel;
}

AbstractContent* Canvas::listedSender() const
{
    // Compared as a pointer only: a queued request may come from a content
    // already gone, which must not be touched.
    const QObject* from = QObject::sender();
    if (!from)
        return nullptr;
    for (AbstractContent* content : m_contents) {
        if (static_cast<const QObject*>(content) == from)
            return content;
    }
    return nullptr;
}

void Canvas::slotSelectionChanged()
{
    // Other items can be selected along with contents. Only a single selected content with nothing
    // else beside it gets its own panel; one content plus another item gets the selection panel.
    // Null is emitted too, so the receiver learns that there is nothing to show.
    const QList<QGraphicsItem*> selected = selectedItems();
    QList<AbstractContent*> contents;
    for (QGraphicsItem* item : selected) {
        if (auto* content = dynamic_cast<AbstractContent*>(item))
            contents.append(content);
    }
    if (selected.size() == 1 && contents.size() == 1) {
        emit showPropertiesWidget(createContentPanel(contents.first()));
        return;
    }
    emit showPropertiesWidget(contents.isEmpty() ? nullptr : createSelectionPanel(contents));
}

// Moves the sending content in the list: 1 to the top, 2 just over the next content above that it
// overlaps, 3 just under the next one below, 4 to the bottom. Without a listed sender, or with
// fewer than two contents, nothing happens.
void Canvas::slotStackContent(int op)
{
    AbstractContent* sender = listedSender();
    const int n = int(m_contents.size());
    const int idx = sender ? int(m_contents.indexOf(sender)) : -1;
    if (idx < 0 || n < 2)
        return;

    // The loop narrows these to the nearest overlapping neighbours. With six contents, the sender
    // at index 2 and overlaps at 0, 4 and 5, `above` becomes 4 and `below` stays 0. When nothing
    // overlaps on one side the start value remains, so the step goes all the way to that end.
    int above = n - 1;
    int below = 0;
    // The test takes the sender's bounding rectangle against the shapes of the others, so a
    // neighbour can count although the two shapes do not touch. Invisible items are not returned,
    // which leaves out the back content.
    const QList<QGraphicsItem*> overlapping =
        items(sender->sceneBoundingRect(), Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform());
    for (QGraphicsItem* item : overlapping) {
        auto* other = dynamic_cast<AbstractContent*>(item);
        if (!other || other == sender)
            continue;
        // A content no longer in the list gives -1, which meets neither condition below.
        const int j = int(m_contents.indexOf(other));
        if (idx < j && j < above)
            above = j;
        else if (below < j && j < idx)
            below = j;
    }

    // Kept for comparison at the end: an operation that leaves the order as it was, such as moving
    // the topmost content to the top, must not mark a change.
    const QList<AbstractContent*> before = m_contents;
    switch (op) {
    case 1:
        m_contents.move(idx, n - 1);
        break;
    case 2:
        if (idx >= n - 1)
            return;
        m_contents.move(idx, above);
        break;
    case 3:
        if (idx < 1)
            return;
        m_contents.move(idx, below);
        break;
    case 4:
        m_contents.move(idx, 0);
        break;
    default:
        break;
    }
    // Renumbering alone is no edit; a new order is.
    ++m_quietEdits;
    // Gives z values 1..n without gaps, matching the list order. initContent() depends on the last
    // entry having the highest value.
    for (int i = 0; i < n; ++i)
        m_contents.at(i)->setZValue(i + 1.0);
    --m_quietEdits;
    if (m_contents != before)
        markChanged();
}


void Canvas::slotDeleteContent()
{
    // When the selection panel sends this, the sender is no content, so listedSender() gives null
    // and deleteRequested() takes the selection. A content sending it would be named as the
    // requester.
    deleteRequested(listedSender());
}

void Canvas::deleteRequested(AbstractContent* requester)
{
    // Guarded: events run during the question and may free a content.
    QList<QPointer<AbstractContent>> doomed;
    for (QGraphicsItem* item : selectedItems()) {
        if (auto* content = dynamic_cast<AbstractContent*>(item))
            doomed.append(content);
    }
    // A request from an unselected content concerns that content alone; the selection is left as
    // it is. With a selected requester the whole selection goes.
    if (requester && !doomed.contains(requester))
        doomed = {requester};
    if (doomed.isEmpty())
        return;

    if (doomed.size() >= 2) {
        const QMessageBox::StandardButton answer = ModalPrompts::question(nullptr, tr("Delete content"),
            tr("All the %1 selected content will be deleted, do you want to continue?").arg(doomed.size()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
        // Anything but an explicit Yes, closing the question included, keeps the contents.
        if (answer != QMessageBox::Yes)
            return;
    }
    bool deleted = false;
    for (const QPointer<AbstractContent>& content : std::as_const(doomed)) {
        // Checked again after the question. A content may have been freed meanwhile, or be off the
        // list but still alive while it is disposed of.
        if (content.isNull() || !m_contents.contains(content.data()))
            continue;
        deleteContent(content.data());
        deleted = true;
    }
    if (deleted)
        m_changed = true;
}

void Canvas::setBackColor(const CanvasBackColor& backColor)
{
    // Compared before the assignment, so setting the same colour again repaints but does not count
    // as an edit.
    if (backColor != m_backColor)
        markChanged();
    m_backColor = backColor;
    update();
}

void Canvas::setBorder(const CanvasBorder& border)
{
    if (border != m_border)
        markChanged();
    m_border = border;
    update();
}

void Canvas::setBackContent(AbstractContent* content)
{
    if (content == m_backContent)
        return;
    // Only a listed content can become the background, so call initContent() first. Null passes
    // and just removes the present back content.
    if (content && !m_contents.contains(content))
        return;
    // The old one would otherwise stay in the list, hidden for good.
    if (m_backContent) {
        AbstractContent* old = m_backContent;
        // Reset before the old content is disposed of, so code reached from there does not find it
        // as the back content any more.
        m_backContent = nullptr;
        disconnect(old, &AbstractContent::contentChanged, this, &Canvas::slotBackContentChanged);
        disconnect(old, nullptr, this, nullptr);
        m_contents.removeAll(old);
        old->dispose(false);
    }
    m_backContent = content;
    if (content) {
        // A hidden item causes no repaint of its own, so changes of the picture have to update the
        // scene through this connection.
        connect(content, &AbstractContent::contentChanged, this, &Canvas::slotBackContentChanged);
        content->setSelected(false);
        content->setVisible(false);
    }
    m_changed = true;
    update();
}

void Canvas::clearBackgroundContent()
{
    if (!m_backContent)
        return;
    AbstractContent* old = m_backContent;
    m_backContent = nullptr;
    disconnect(old, nullptr, this, nullptr);
    m_contents.removeAll(old);
    old->dispose(false);
    m_changed = true;
    update();
}

void Canvas::clearBackContent()
{
    if (!m_backContent)
        return;
    // Back among the ordinary contents: visible, selectable, its picture
    // changes no longer repaint the background.
    AbstractContent* old = m_backContent;
    m_backContent = nullptr;
    disconnect(old, &AbstractContent::contentChanged, this, &Canvas::slotBackContentChanged);
    old->setVisible(true);
    m_changed = true;
    update();
}

void Canvas::setBackContentRatio(Qt::AspectRatioMode ratio)
{
    if (ratio == m_backContentRatio)
        return;
    m_backContentRatio = ratio;
    markChanged();
    update();
}

bool Canvas::setBackgroundContent(const QString& path, const QImage& image)
{
    return replaceBackContent(
        [&](PictureContent* picture) { return picture->loadFromFile(path, image, true, true, false); });
}

bool Canvas::setBackgroundContent(const QString& path, const QPixmap& pixmap, const QImage& mask)
{
    return replaceBackContent(
        [&](PictureContent* picture) { return picture->loadFromFile(path, pixmap, mask, true, true, false); });
}

// The new picture is loaded before the old back content is touched, so a failed load leaves the
// old one in place. On success the old one is deleted first; setBackContent() then finds none to
// replace and only installs the new picture.
bool Canvas::replaceBackContent(const std::function<bool(PictureContent*)>& load)
{
    clearSelection();
    const bool changedBefore = m_changed;
    PictureContent* picture = createPicture(visibleCenter(), false);
    if (!load(picture)) {
        discardContent(picture, changedBefore);
        return false;
    }
    deleteContent(m_backContent);
    setBackContent(picture);
    return true;
}

PictureContent* Canvas::backContent() const
{
    return qobject_cast<PictureContent*>(m_backContent);
}

void Canvas::setBackgroundMask(const QImage& mask)
{
    clearSelection();
    if (PictureContent* picture = backContent()) {
        picture->setMask(mask);
        markChanged();
    }
    update();
}

void Canvas::applyBackgroundEffect(const PictureEffect& effect)
{
    PictureContent* picture = backContent();
    if (!picture)
        return;
    // The picture's pixels may land later than the update() below, which can therefore still paint
    // the earlier state; contentChanged brings the later repaint.
    picture->addEffect(effect);
    markChanged();
    update();
}

void Canvas::slotBackContentChanged()
{
    update();
}

void Canvas::slotBackgroundContent()
{
    // Meant to be reached by a content's signal. With any other sender, or none, the cast gives
    // null and setBackContent() removes the present back content.
    setBackContent(qobject_cast<AbstractContent*>(QObject::sender()));
}

void Canvas::slotTitleColorChanged()
{
    update(QRectF(0, 0, sceneRectangle().width(), 50));
}

void Canvas::slotForeColorChanged()
{
    update();
}

void Canvas::slotGradColorChanged()
{
    update();
}

void Canvas::drawBackground(QPainter* painter, const QRectF& exposed)
{
    const QRect scene = sceneRectangle().toAlignedRect();
    // Clipped to the canvas, so its colour or pattern does not spill into the area around it in a
    // larger view.
    const QRect paint = exposed.toAlignedRect().intersected(scene);

    // An opaque picture stretched over the whole scene hides the background, so painting that is
    // skipped. With any other aspect mode it is painted first.
    const bool covered =
        m_backContent && m_backContent->contentOpaque() && m_backContentRatio == Qt::IgnoreAspectRatio;
    if (!covered) {
        switch (m_backColor.mode) {
        case 2: {
            // The gradient spans the full scene height and not the exposed part, so partial
            // repaints join without a seam.
            QLinearGradient gradient(0, 0, 0, scene.height());
            gradient.setColorAt(0.0, m_backColor.topColor);
            gradient.setColorAt(1.0, m_backColor.bottomColor);
            const QPainter::CompositionMode previous = painter->compositionMode();
            // Translucent gradient colours replace what is there instead of blending with it. The
            // old mode is restored because the back content and the border are drawn with the same
            // painter.
            painter->setCompositionMode(QPainter::CompositionMode_Source);
            painter->fillRect(paint, gradient);
            painter->setCompositionMode(previous);
            break;
        }
        case 1:
            painter->fillRect(paint, m_backColor.color);
            break;
        case 0:
            // The checker is only an aid on screen; output rendering leaves the area transparent.
            // The offset ties the tiles to the scene: a repaint starting at x = 250 begins 50
            // pixels into the tile, as a full repaint would have it there.
            if (!RenderOpts::HQRendering && m_backColor.showGrid)
                painter->drawTiledPixmap(paint, m_checker, QPoint(paint.x() % 100, paint.y() % 100));
            else
                painter->fillRect(paint, Qt::transparent);
            break;
        default:
            break;
        }
    }
    if (m_backContent)
        m_backContent->drawContent(painter, scene, m_backContentRatio);
    // Comes last here, so the border lies over the back content; Qt draws the scene's items after
    // the background, so they lie over the border.
    drawBorder(painter, exposed);
}

void Canvas::drawForeground(QPainter* painter, const QRectF& exposed)
{
    Q_UNUSED(painter);
    Q_UNUSED(exposed);
}

void Canvas::drawBorder(QPainter* painter, const QRectF& exposed)
{
    Q_UNUSED(exposed);
    if (!m_border.top && !m_border.left && !m_border.bottom && !m_border.right)
        return;
    const int w = sceneSize().width();
    const int h = sceneSize().height();
    const int b = m_border.width;
    QColor color = m_border.color;
    // The border's opacity replaces any alpha its colour carries.
    color.setAlpha(m_border.opacity);

    // Inclusive corners; the side bands stop at the top and bottom bands so
    // no pixel is covered twice.
    const auto band = [&](int x1, int y1, int x2, int y2) {
        painter->fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), color);
    };
    if (m_border.top)
        band(0, 0, w - 1, b - 1);
    if (m_border.bottom)
        band(0, h - b, w - 1, h - 1);
    // For a scene 600 high with top and bottom bands of width 10, the side bands run from y = 10
    // to 600 - 10 - 1 = 589. Overlapping corners would show darker when the colour is translucent.
    const int y1 = m_border.top ? b : 0;
    const int y2 = m_border.bottom ? h - b - 1 : h - 1;
    if (m_border.left)
        band(0, y1, b - 1, y2);
    if (m_border.right)
        band(w - b, y1, w - 1, y2);
}

void Canvas::renderVisible(QPainter* painter, const QRectF& target, const QRectF& source, Qt::AspectRatioMode mode,
    bool hideTools)
{
    // Output shows what the panels show, not an earlier state in flight.
    for (AbstractContent* content : std::as_const(m_contents)) {
        if (auto* picture = qobject_cast<PictureContent*>(content))
            picture->waitForRender();
    }
    if (hideTools) {
        clearSelection();
        for (QGraphicsItem* marker : std::as_const(m_markers))
            marker->hide();
    }
    // A global switch that drawBackground() reads, so it is raised only around this render and
    // dropped again before the screen is painted.
    RenderOpts::HQRendering = true;
    render(painter, target, source, mode);
    RenderOpts::HQRendering = false;
    if (hideTools) {
        for (QGraphicsItem* marker : std::as_const(m_markers))
            marker->show();
    }
}

QImage Canvas::renderedImage(const QSize& size, Qt::AspectRatioMode mode, bool hideTools, QImage::Format format)
{
    // The limit is tested before the image is created, so an oversized request is refused without
    // trying to allocate it.
    if (size.isEmpty() || IQImageLimits::exceedsLimit(size, format)) {
        qWarning("Canvas::renderedImage: no image of %d x %d can be made", size.width(), size.height());
        return QImage();
    }
    QImage image(size, format);
    if (image.isNull()) {
        qWarning("Canvas::renderedImage: no image of %d x %d can be made", size.width(), size.height());
        return QImage();
    }
    // A new QImage has undefined pixels, and areas outside `target` are never painted below.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // A scene of 800 x 600 in a 400 x 400 image with KeepAspectRatio becomes 400 x 300, placed at
    // y = 50. With KeepAspectRatioByExpanding it becomes 533 x 400 at x = -66, and the sides are
    // cut off.
    const QSize scaled = sceneSize().scaled(size, mode);
    const QRect target((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled.width(),
        scaled.height());
    // `mode` is already worked into `target`, so the rendering itself only has to fill that
    // rectangle.
    renderVisible(&painter, target, sceneRectangle(), Qt::IgnoreAspectRatio, hideTools);
    painter.end();
    return image;
}
