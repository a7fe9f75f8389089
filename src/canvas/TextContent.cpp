/*
 * Keeps a text item's document, its optional curve and the curve editor in step, and ties them to
 * the edit dialog, the context menu and mouse and key events. A new text or path is laid out by
 * updateTextConstraints() before contentEdited() is emitted. The curve editor reports back through
 * setShapePath(), so a change of its shape lays the text out again. The dialog and the menu run
 * event loops in which the item may be deleted, so code that follows them must check for that.
 */
#include "canvas/TextContent.h"

#include "appframe/ModalPrompts.h"
#include "canvas/BezierCubicItem.h"
#include "canvas/PE_AbstractButton.h"
#include "canvas/TextProperties.h"
#include "widgets/RichTextEditorDialog.h"

#include <QAction>
#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <limits>

TextContent::TextContent(bool fadeIn, QGraphicsScene* scene, int frameClass, QGraphicsItem* parent)
    : AbstractContent(scene, fadeIn, false, frameClass, parent)
{
    init(nullptr);
}

TextContent::TextContent(bool fadeIn, QGraphicsScene* scene, const QFont& font, int frameClass,
    QGraphicsItem* parent)
    : AbstractContent(scene, fadeIn, false, frameClass, parent)
{
    init(&font);
}

TextContent::TextContent(Blank, QGraphicsScene* scene)
    : AbstractContent(scene, false, false, 0, nullptr)
{
    init(nullptr, false);
}

TextContent* TextContent::createBlank(QGraphicsScene* scene)
{
    return new TextContent(Blank{}, scene);
}

// Shared by the constructors. The document has to exist before updateTextConstraints() runs,
// because the layout walks its blocks.
void TextContent::init(const QFont* font, bool startWords)
{
    // A text is made bare; a frame comes only when the user asks for one.
    setFrame(nullptr);
    m_document = new QTextDocument(this);
    m_textMargin = int(m_document->documentMargin());
    QFont defaultFont;
    defaultFont.setPointSize(32);
    m_document->setDefaultFont(defaultFont);
    // What setPlainText() makes of the words every new text starts with,
    // made once: for each text anew it took half the reading time of a
    // project of many texts.
    if (startWords) {
        static QString startText;
        static QString startHtml;
        const QString words = tr("Double click to edit...");
        // Empty HTML marks the first call; different words mean that the translation has changed,
        // and the cached HTML is made again.
        if (startHtml.isEmpty() || words != startText) {
            QTextDocument start;
            start.setDefaultFont(defaultFont);
            start.setPlainText(words);
            startText = words;
            startHtml = start.toHtml();
        }
        m_document->setHtml(startHtml);
    }
    updateTextConstraints();

    if (font)
        m_document->setDefaultFont(*font);
}

BezierCubicItem* TextContent::shapeEditor() const
{
    // The getter is const but creates the editor on first use, hence the mutable member and the
    // const_cast. Code that only wants to know whether an editor exists reads m_shapeEditor
    // instead.
    if (!m_shapeEditor) {
        auto* self = const_cast<TextContent*>(this);
        m_shapeEditor = new BezierCubicItem(self);
        m_shapeEditor->hide();
        m_shapeEditor->setControlPoints(
            {QPointF(-100, -50), QPointF(-10, 40), QPointF(100, -50), QPointF(100, 50)});
        // Connected only now, so the points just set give the text no curve.
        connect(m_shapeEditor, &BezierCubicItem::shapeChanged, self, &TextContent::setShapePath);
    }
    return m_shapeEditor;
}

TextContent::~TextContent()
{
    // Both objects are children of this item. Deleting a child takes it off its parent, so the
    // base destructors do not delete it a second time.
    delete m_shapeEditor;
    m_shapeEditor = nullptr;
    delete m_document;
    m_document = nullptr;
}

QString TextContent::toHtml() const
{
    return m_document->toHtml();
}

QFont TextContent::defaultFont() const
{
    return m_document->defaultFont();
}

void TextContent::setHtml(const QString& htmlCode)
{
    // Compares the document's own output before and after, not the argument, because the document
    // rewrites the HTML it takes in. The same text spelled differently therefore announces no
    // edit.
    const QString before = m_document->toHtml();
    applyHtml(htmlCode);
    if (m_document->toHtml() != before)
        emit contentEdited();
}

void TextContent::applyHtml(const QString& htmlCode)
{
    m_document->setHtml(htmlCode);
    // Comes before the layout, so that oversized fonts are never measured.
    boundFontSizes();
    updateTextConstraints();
}

void TextContent::setPlainText(const QString& plainText)
{
    const QString before = m_document->toHtml();
    m_document->setPlainText(plainText);
    // Through HTML once, so the default font is written into the text.
    m_document->setHtml(m_document->toHtml());
    updateTextConstraints();
    if (m_document->toHtml() != before)
        emit contentEdited();
}

void TextContent::boundFontSizes()
{
    // Giant glyphs cost memory and time on every paint; the edit dialog
    // offers nothing larger than maxPointSize, so nothing else may either.
    const double maxPoints = maxPointSize;
    // Points to pixels at 96 dpi, in whole numbers: 400 * 4 / 3 = 533.
    const int maxPixels = maxPointSize * 4 / 3;
    const auto tooLarge = [&](const QTextCharFormat& format) {
        // Written as a negated <= so that a size that is not a number counts as too large as well.
        return (format.hasProperty(QTextFormat::FontPointSize) && !(format.fontPointSize() <= maxPoints))
            || (format.hasProperty(QTextFormat::FontPixelSize) && format.intProperty(QTextFormat::FontPixelSize) > maxPixels)
            || (format.hasProperty(QTextFormat::FontStretch) && format.fontStretch() > 400);
    };
    // Lowers only what is over its limit. A property the format does not set stays unset, so the
    // text goes on inheriting it.
    const auto bounded = [&](QTextCharFormat format) {
        if (format.hasProperty(QTextFormat::FontPointSize) && !(format.fontPointSize() <= maxPoints))
            format.setFontPointSize(maxPoints);
        if (format.hasProperty(QTextFormat::FontPixelSize) && format.intProperty(QTextFormat::FontPixelSize) > maxPixels)
            format.setProperty(QTextFormat::FontPixelSize, maxPixels);
        if (format.hasProperty(QTextFormat::FontStretch) && format.fontStretch() > 400)
            format.setFontStretch(400);
        return format;
    };

    // Collected first: changing formats invalidates the fragment iterators.
    QList<QPair<int, int>> ranges;
    // Block formats are bounded separately from the fragments: an empty line has no fragment, and
    // the layout takes its height from the block's character format.
    QList<int> blocks;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        if (tooLarge(block.charFormat()))
            blocks.append(block.position());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && tooLarge(fragment.charFormat()))
                ranges.append({fragment.position(), fragment.length()});
        }
    }
    // Changing formats moves no characters, so the positions collected above stay right from one
    // range to the next.
    for (const QPair<int, int>& range : std::as_const(ranges)) {
        QTextCursor cursor(m_document);
        cursor.setPosition(range.first);
        cursor.setPosition(range.first + range.second, QTextCursor::KeepAnchor);
        // charFormat() reports the character before the cursor, here the last one of the selected
        // fragment. A fragment has a single format, so the bounded copy suits the whole range.
        cursor.setCharFormat(bounded(cursor.charFormat()));
    }
    for (int position : std::as_const(blocks)) {
        QTextCursor cursor(m_document->findBlock(position));
        cursor.setBlockCharFormat(bounded(cursor.blockCharFormat()));
    }
}

bool TextContent::isShapeEditing() const
{
    // Asks for visibility relative to this item, so editing still counts while the text itself is
    // hidden. The pointer is tested directly because shapeEditor() would create an editor just to
    // answer no.
    return m_shapeEditor && m_shapeEditor->isVisibleTo(this);
}

void TextContent::storeShapePath(const QPainterPath& path)
{
    // With an empty text rectangle the layout starts from a ratio of 1 both ways, so stretching
    // measured against the old shape is not carried over to the new one.
    m_textRect = QRect();
    // Stays invalid if the layout rejects the path's bounds, and drawContent() then falls back to
    // straight lines.
    m_shapeRect = QRect();
    m_shapePath = path;
    updateTextConstraints();
    emit contentEdited();
}

void TextContent::setShapePath(const QPainterPath& path)
{
    // Without this, an editor reporting an unchanged curve would cause a new layout and a
    // contentEdited() for nothing.
    if (path == m_shapePath)
        return;
    // Read before the path is replaced, so that listeners hear only of a curve appearing or going,
    // not of each change to its form.
    const bool had = hasShape();
    storeShapePath(path);
    // Keeps an open panel's "Remove" button honest whatever set the path.
    if (hasShape() != had)
        emit notifyHasShape(hasShape());
}

void TextContent::clearShape()
{
    // Calls storeShapePath() rather than setShapePath(), which would emit notifyHasShape(false)
    // here and so a second time at the end.
    if (!m_shapePath.isEmpty())
        storeShapePath(QPainterPath());
    if (isShapeEditing()) {
        m_shapeEditor->hide();
        emit notifyShapeEditing(false);
    }
    emit notifyHasShape(false);
}

void TextContent::setShapeEditing(bool enabled)
{
    if (!enabled) {
        // Only a visible editor is hidden and announced, so turning editing off twice emits one
        // signal. The path is left alone.
        if (isShapeEditing()) {
            m_shapeEditor->hide();
            emit notifyShapeEditing(false);
        }
        return;
    }
    if (!isShapeEditing()) {
        shapeEditor()->show();
        updateTextConstraints();
        emit notifyShapeEditing(true);
    }
    // Also reached when the editor was already open. After clearShape() the editor still has its
    // points, so turning editing on again takes its curve back.
    if (m_shapePath.isEmpty()) {
        const QPainterPath path = shapeEditor()->shape();
        if (path != m_shapePath)
            storeShapePath(path);
        emit notifyHasShape(true);
    }
}

void TextContent::slotShakeMore()
{
    ++m_shakeRadius;
    updateTextConstraints();
}

void TextContent::slotShakeLess()
{
    // Keeps the radius from going below 0, the value at which drawBlocks() leaves the letters
    // unshaken.
    if (m_shakeRadius < 1)
        return;
    --m_shakeRadius;
    updateTextConstraints();
}

QString TextContent::contentName() const
{
    return tr("Text");
}

int TextContent::contentHeightForWidth(int width) const
{
    // Without a measured text there is no ratio to keep and no valid divisor, so the base class
    // decides.
    if (m_textRect.width() < 1 || m_textRect.height() < 1)
        return AbstractContent::contentHeightForWidth(width);
    // Keeps the text's proportions: a text of 300 x 100 at width 150 gets 100 * 150 / 300 = 50.
    // The product is taken in 64 bits because two large ints could overflow, and the result is
    // clamped back into int.
    const qint64 height = qint64(m_textRect.height()) * width / m_textRect.width();
    return int(std::clamp<qint64>(height, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QMap<QString, QWidget*> TextContent::createContentWidget()
{
    auto* panel = new TextProperties(nullptr);
    // The string names a Q_PROPERTY of this class. The compiler does not check it, so renaming the
    // property means changing it here too.
    new PE_AbstractButton(panel->editShapeButton(), this, "shapeEditing", panel);
    QPushButton* clear = panel->clearShapeButton();
    // Sets the starting state; the signal connected next only tells of later changes. Qt drops
    // these connections when either end is destroyed, so a click cannot reach a deleted item.
    clear->setVisible(hasShape());
    connect(this, &TextContent::notifyHasShape, clear, &QWidget::setVisible);
    connect(clear, &QPushButton::clicked, this, &TextContent::clearShape);
    QMap<QString, QWidget*> sections;
    sections.insert(tr("Curve"), panel);
    return sections;
}

void TextContent::selectionChanged(bool selected)
{
    // Hides the editor without touching the path, so the text keeps its curve when the selection
    // moves on.
    if (!selected && isShapeEditing()) {
        m_shapeEditor->hide();
        emit notifyShapeEditing(false);
    }
}

void TextContent::showTextDialog()
{
    RichTextEditorDialog dialog(nullptr);
    // Equal minimum and maximum fix the dialog at 600 x 300, whatever adjustSize() works out from
    // the text.
    dialog.setMinimumSize(600, 300);
    dialog.setMaximumSize(600, 300);
    dialog.setText(toHtml());
    dialog.adjustSize();
    dialog.focusEditor();
    // The dialog runs an event loop, in which the item may go.
    const QPointer<TextContent> self(this);
    const int result = ModalPrompts::execDialog(&dialog);
    // The item is tested first, as setHtml() works on its document. Accepting a text that comes to
    // the same HTML emits no contentEdited().
    if (self && result == QDialog::Accepted)
        setHtml(dialog.text(Qt::RichText));
}

void TextContent::showContextMenu()
{
    QMenu menu;
    const QKeySequence none;
    const auto add = [&menu, &none](const char* icon, const QString& text) {
        QAction* action = menu.addAction(QIcon(QString::fromLatin1(icon)), text);
        action->setShortcut(none);
        return action;
    };
    QAction* front = add(":/data/action-order-front24.png", tr("To Front"));
    QAction* raise = add(":/data/action-order-raise24.png", tr("Raise"));
    QAction* lower = add(":/data/action-order-lower24.png", tr("Lower"));
    QAction* back = add(":/data/action-order-back24.png", tr("To Back"));
    menu.addSeparator();
    QAction* edit = add(":/data/action-text.png", tr("Edit Text"));
    QAction* curve = add(":/data/action-text-shape.png", tr("Edit Text Curve"));
    // Stays null without a curve, which is why the dispatch below tests the pointer before
    // comparing it.
    QAction* removeShape = hasShape() ? add(":/data/restore.png", tr("Remove Text Shape")) : nullptr;
    menu.addSeparator();
    QAction* remove = add(":/data/action-delete.png", tr("Remove"));

    // Dispatched here rather than through triggered(), so that a chosen
    // action acts once whether the menu ran or a test answered for it.
    const QPointer<TextContent> self(this);
    QAction* chosen = ModalPrompts::execMenu(&menu, QCursor::pos());
    // `chosen` is null when no action was picked. If the item went while the menu was open, the
    // slots below would run on a deleted object.
    if (!self || !chosen)
        return;
    if (chosen == front)
        slotStackFront();
    else if (chosen == raise)
        slotStackRaise();
    else if (chosen == lower)
        slotStackLower();
    else if (chosen == back)
        slotStackBack();
    else if (chosen == edit)
        showTextDialog();
    else if (chosen == curve)
        setShapeEditing(!isShapeEditing());
    else if (removeShape && chosen == removeShape)
        clearShape();
    else if (chosen == remove)
        emit requestRemoval();
}

void TextContent::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // Other buttons are ignored, and the base class is not called for any of them.
    if (event->button() == Qt::LeftButton)
        showTextDialog();
}

void TextContent::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    // The handles would cover the curve's points while they are dragged.
    if (!isShapeEditing())
        AbstractContent::hoverEnterEvent(event);
}

void TextContent::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    if (!isShapeEditing())
        AbstractContent::hoverLeaveEvent(event);
}

void TextContent::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2) {
        event->accept();
        // The item may be gone when this returns, so the event is accepted beforehand and no
        // member is used afterwards.
        showTextDialog();
        return;
    }
    AbstractContent::keyPressEvent(event);
}

void TextContent::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    // Drops the rest of the selection first, so that this item ends up as the only one selected.
    // An item need not be in a scene, hence the test.
    if (scene())
        scene()->clearSelection();
    setSelected(true);
    event->accept();
    // Comes last because the menu's \"Remove\" or its event loop may end the item's life; nothing
    // here uses the item or the event after it.
    showContextMenu();
}
