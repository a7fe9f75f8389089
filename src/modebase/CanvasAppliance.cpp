/*
 * Hosts a Canvas in a scene view and supplies what an editing mode needs around it: zoom bar,
 * property panels, adding pictures and text, printing and saving. The canvas is only held, not
 * deleted, here; takeCanvas() has to be called before destruction, and since the canvas and the
 * view can be null, the methods test them first. Loading and saving take the same path: a file
 * dialog, a worker with its signals connected here, then runWorker(), during which the results
 * arrive. Printing and saving draw the scene through renderForOutput(), except where saveCanvas2()
 * can use the background picture's own pixels.
 */
#include "modebase/CanvasAppliance.h"

#include "appframe/Container.h"
#include "appframe/ModalPrompts.h"
#include "appframe/SceneView.h"
#include "appframe/Settings.h"
#include "modebase/ModeBusyRun.h"
#include "modebase/PrintDialog.h"
#include "canvas/CPixmap.h"
#include "canvas/Canvas.h"
#include "canvas/FinetuneWidget.h"
#include "canvas/PictureContent.h"
#include "filebrowser/IQFileController.h"
#include "files/IQCommon.h"
#include "files/LoadImageThread.h"
#include "files/SaveImageThread.h"
#include "widgets/FloatingWidgetContainer.h"
#include "widgets/PixmapButton.h"
#include "widgets/QDoubleSlider.h"
#include "widgets/QToolBoxWidget.h"
#include "widgets/ZoomIndicatorOverlay.h"
#include "widgets/ZoomIndicatorOverlayProxy.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLayoutItem>
#include <QTimer>

// Static, so the print choices outlive one appliance and are the starting point for the next in
// the same run of the program.
PrintInfo CanvasAppliance::s_PrintInfo;

CanvasAppliance::CanvasAppliance(Canvas* canvas, QObject* parent)
    : ModeAppliance(parent)
    , m_canvas(canvas)
{
    configureScene(canvas);
}

CanvasAppliance::~CanvasAppliance()
{
    if (m_canvas)
        qWarning("CanvasAppliance::~CanvasAppliance: we still have a Canvas. take it before deleting this");
    // The overlay lives in the container: let the proxy go first, while the
    // container is still there for it to look at.
    delete m_zoomIndicator;
    m_zoomIndicator = nullptr;
    // A canvas that was not taken is not deleted here, so the view lets go of it before the view
    // itself is destroyed.
    if (m_sceneView && m_canvas)
        m_sceneView->setScene(nullptr);
    // Takes the view along, which the layout made a child of the container. If the container went
    // earlier, the pointer is already null and the delete does nothing.
    delete m_sceneContainer;
    m_sceneContainer = nullptr;
    m_sceneView = nullptr;
}

void CanvasAppliance::configureScene(Canvas* canvas)
{
    m_sceneContainer = new FloatingWidgetContainer;
    auto* layout = new QHBoxLayout(m_sceneContainer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_sceneView = new SceneView;
    layout->addWidget(m_sceneView);

    m_canvas = canvas;
    m_sceneView->setScene(canvas);
    sceneSet(m_sceneContainer, m_sceneView, canvas);

    // The container may go with the window it was attached to before the
    // appliance goes; then there is nothing left to delete.
    connect(m_sceneContainer, &QObject::destroyed, this, [this] {
        // Both are cleared together, as the view is the container's child and goes with it. The
        // methods that test m_sceneView then do nothing instead of using a dead view.
        m_sceneContainer = nullptr;
        m_sceneView = nullptr;
    });

    m_zoomIndicator = new ZoomIndicatorOverlayProxy(m_sceneContainer);
    connect(m_sceneView, &SceneView::viewScaleChanged, this, [this] {
        if (!m_zoomIndicator || !m_sceneView)
            return;
        m_zoomIndicator->setScale(m_sceneView->viewScale());
        m_zoomIndicator->show(zoomIndicatorMsecs);
    });
}

// Hands the canvas to the caller, who has to look after it from then on, and leaves this appliance
// without one. Its signals to this object are cut first, so a canvas that lives on no longer calls
// slots here, and the view stops showing it. A second call returns null.
Canvas* CanvasAppliance::takeCanvas()
{
    Canvas* canvas = m_canvas;
    if (canvas)
        disconnect(canvas, nullptr, this, nullptr);
    m_canvas = nullptr;
    if (m_sceneView)
        m_sceneView->setScene(nullptr);
    return canvas;
}

AbstractScene* CanvasAppliance::takeScene()
{
    return takeCanvas();
}

// The indicator is hidden as well, since it may still be showing from a recent zoom when the
// appliance is removed.
void CanvasAppliance::removeFromApplianceContainer()
{
    PlugGui::AbstractAppliance::removeFromApplianceContainer();
    if (m_zoomIndicator)
        m_zoomIndicator->hide();
}

// The slots that add pictures and text end with this, also after a cancelled dialog, so that key
// presses go to the scene again and not to the button just clicked.
void CanvasAppliance::setFocusToScene()
{
    if (m_sceneView)
        m_sceneView->setFocus(Qt::OtherFocusReason);
}

void CanvasAppliance::connectContentButtons(QAbstractButton* picture, QAbstractButton* text, QAbstractButton* print)
{
    connect(picture, &QAbstractButton::clicked, this, &CanvasAppliance::slotAddPicture);
    connect(text, &QAbstractButton::clicked, this, &CanvasAppliance::slotAddText);
    connect(print, &QAbstractButton::clicked, this, &CanvasAppliance::slotPrint);
}

void CanvasAppliance::setPlainBackColor()
{
    if (!m_canvas)
        return;
    CanvasBackColor back;
    back.mode = 0;
    back.color = Qt::white;
    back.topColor = QColor(192, 192, 192);
    back.bottomColor = QColor(80, 80, 80);
    back.showGrid = false;
    m_canvas->setBackColor(back);
}

// Appends a fine-tuning box and then a border box to `column`, and returns the fine-tuning widget.
// That widget stays disabled until resetFinetune() gives it its starting values for a picture.
FinetuneWidget* CanvasAppliance::addPictureOptionPanels(QBoxLayout* column, QWidget* border)
{
    auto* finetune = new FinetuneWidget;
    finetune->setContentsMargins(12, 12, 12, 12);
    finetune->setEnabled(false);
    auto* finetuneBox = new QToolBoxWidget(nullptr, QToolBoxWidget::Flush);
    finetuneBox->addWidget(tr("Fine-tuning"), finetune, true);
    column->addWidget(finetuneBox);
    auto* borderBox = new QToolBoxWidget(nullptr, QToolBoxWidget::Flush);
    borderBox->addWidget(tr("Border"), border, true);
    column->addWidget(borderBox);
    return finetune;
}

// Puts the controls back to their starting values and enables them. `size` decides whether changes
// are taken up continuously: below liveFinetuneLimit pixels they are, from the limit on they are
// not.
void CanvasAppliance::resetFinetune(FinetuneWidget* finetune, const QSize& size)
{
    finetune->setValue(FinetuneWidget::Saturation, 0, true);
    finetune->setValue(FinetuneWidget::Contrast, 0, true);
    finetune->setValue(FinetuneWidget::Brightness, 0, true);
    finetune->setValue(FinetuneWidget::Sharpness, 0, true);
    finetune->setValue(FinetuneWidget::Temperature, 5000, true);
    finetune->setValue(FinetuneWidget::Tint, 10, true);
    // In 64 bits: a gigapixel picture must not wrap round into live updates.
    const qint64 pixels = qint64(size.width()) * qint64(size.height());
    // For example, 40000 x 60000 is 2,400,000,000 pixels, more than the 2,147,483,647 an int can
    // hold; a product that wrapped round to a negative number would count as below the limit.
    finetune->setAcceptContinuesValue(pixels < liveFinetuneLimit);
    finetune->setEnabled(true);
}

bool CanvasAppliance::applianceCommand(int command)
{
    Q_UNUSED(command);
    return false;
}

// False without a canvas, so after takeCanvas() this appliance no longer reports changes; they
// belong to whoever has the canvas.
bool CanvasAppliance::appliancePendingChanges() const
{
    return m_canvas && m_canvas->pendingChanges();
}

// Draws the whole scene at its own size, one pixel to a scene unit, for printing and saving. The
// image is null without a canvas; the callers here rule that case out beforehand, so they report a
// null image as a lack of memory.
QImage CanvasAppliance::renderForOutput() const
{
    if (!m_canvas)
        return QImage();
    // Truncated toward zero: a scene of 1200.9 x 800.5 gives 1200 x 800.
    const QRectF scene = m_canvas->sceneRectangle();
    const QSize size(int(scene.width()), int(scene.height()));
    return m_canvas->renderedImage(size, Qt::KeepAspectRatio, true, QImage::Format_ARGB32);
}

// The callers connect lambdas that hold references to their own local variables, so this must not
// return before the worker's queued results have been handled.
void CanvasAppliance::runWorker(QThread* worker)
{
    ModeBusyRun(worker, dialogParent()).exec();
}

void CanvasAppliance::configureZoomBar(QDoubleSlider* slider, PixmapButton* fitIn, PixmapButton* actual)
{
    m_zoomSlider = slider;
    m_fitInButton = fitIn;
    m_actualButton = actual;
    // Set before the connection below, so that a value change caused by the new range does not
    // rescale the view.
    slider->setRange(zoomMinimum, zoomMaximum);
    connect(slider, qOverload<double>(&QDoubleSlider::valueChanged), this, [this](double scale) {
        if (m_sceneView)
            m_sceneView->setViewScale(scale);
    });
    // The opposite direction: a scale changed by other means than the slider moves the slider to
    // match.
    connect(m_sceneView, &SceneView::viewScaleChanged, this, &CanvasAppliance::syncZoomSlider);

    fitIn->setFixedSize(16, 16);
    fitIn->setPixmap(QPixmap(QStringLiteral(":/data/icon_fit_in.png")));
    fitIn->setToolTip(tr("Fit in"));
    connect(fitIn, &QAbstractButton::clicked, this, &CanvasAppliance::fitSceneInView);
    actual->setFixedSize(16, 16);
    actual->setPixmap(QPixmap(QStringLiteral(":/data/icon-actual_size.png")));
    actual->setToolTip(QStringLiteral("1:1"));
    connect(actual, &QAbstractButton::clicked, this, [this] {
        if (m_sceneView)
            m_sceneView->setViewScale(1.0);
        if (m_zoomSlider)
            m_zoomSlider->setValue(1.0, true);
    });
}

void CanvasAppliance::syncZoomSlider()
{
    if (m_sceneView && m_zoomSlider)
        m_zoomSlider->setValue(m_sceneView->viewScale(), true);
}

void CanvasAppliance::fitSceneInView()
{
    if (!m_sceneView)
        return;
    m_sceneView->fitIn();
    // Called here too, so the slider is right whether or not fitIn() announced a new scale.
    syncZoomSlider();
}

void CanvasAppliance::setZoomBarVisible(bool visible)
{
    // The three have different types, and a braced list in a range-for needs a single one, hence
    // the casts.
    for (QWidget* part : {static_cast<QWidget*>(m_zoomSlider), static_cast<QWidget*>(m_fitInButton),
             static_cast<QWidget*>(m_actualButton)}) {
        if (part)
            part->setVisible(visible);
    }
}

// Names the places that slotShowPropertiesWidget() works with: `panelBox`, hidden at first, and
// `canvasBox` take turns on the screen. Call it while the canvas is held, since without one the
// signal that asks for a panel is not connected.
void CanvasAppliance::configurePropertyPanels(QWidget* panelBox, QLayout* panelLayout, QWidget* canvasBox)
{
    m_panelBox = panelBox;
    m_panelLayout = panelLayout;
    m_canvasBox = canvasBox;
    panelBox->hide();
    if (m_canvas)
        connect(m_canvas, &Canvas::showPropertiesWidget, this, &CanvasAppliance::slotShowPropertiesWidget);
}

// Shows `panel` in place of the canvas box; null brings the canvas box back. The panel is taken
// over and deleted by the next call, so each call needs a newly made widget and the caller must
// not keep the old one.
void CanvasAppliance::slotShowPropertiesWidget(QWidget* panel)
{
    if (!m_panelBox || !m_panelLayout || !m_canvasBox)
        return;
    // One panel at a time: the one shown before goes.
    while (QLayoutItem* item = m_panelLayout->takeAt(0)) {
        // A layout item does not own its widget: deleting the item alone would leave the old panel
        // in the box, still visible.
        delete item->widget();
        delete item;
    }
    if (!panel) {
        m_panelBox->hide();
        m_canvasBox->show();
        return;
    }
    m_canvasBox->hide();
    panel->setParent(m_panelBox);
    m_panelLayout->addWidget(panel);
    panel->show();
    m_panelBox->show();
}

PictureContent* CanvasAppliance::backPicture() const
{
    return m_canvas ? m_canvas->backContent() : nullptr;
}

// Makes backPictureRendered() run after changes to the current background picture. Call it again
// whenever that picture may have been exchanged: for the same picture it returns at once, which
// prevents a second connection, and for a new one it first drops the connections to the old.
void CanvasAppliance::watchBackPicture()
{
    PictureContent* picture = backPicture();
    if (picture == m_watchedBackPicture)
        return;
    if (m_watchedBackPicture)
        disconnect(m_watchedBackPicture, nullptr, this, nullptr);
    m_watchedBackPicture = picture;
    if (!picture)
        return;
    // Renders land after the change that asked for them; the announcements
    // of one event-loop turn make one call.
    connect(picture, &AbstractContent::contentChanged, this, [this] {
        if (m_backPicturePending)
            return;
        m_backPicturePending = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the call, so that a change made inside backPictureRendered() can
            // schedule another one.
            m_backPicturePending = false;
            // The background may have been exchanged between the change and the timer; a picture
            // that is not the watched one gets no call.
            if (backPicture() == m_watchedBackPicture)
                backPictureRendered();
        });
    });
}

// Adds the chosen files as pictures, one by one as the worker delivers them. Failures are gathered
// and told in a single message after the worker is done, so one bad file neither stops the others
// nor opens a dialog of its own.
void CanvasAppliance::slotAddPicture()
{
    if (!m_canvas)
        return;
    Settings* settings = Settings::defaultSettings();
    QList<QString> files;
    const int result = IQFileController::openFileDialog(dialogParent(), files, IQCommon::ImageFilter,
        settings->collagePicturesDir(), QFileDialog::ExistingFiles);
    if (result == QDialog::Accepted && !files.isEmpty()) {
        m_canvas->clearSelection();
        settings->setCollagePicturesDir(QFileInfo(files.first()).path());

        auto* worker = new LoadImageThread(files);
        // Results are queued to this thread and all handled before
        // runWorker() returns, so the list outlives every use.
        QStringList refused;
        connect(worker, &LoadImageThread::failed, this, [&refused](int, QString path, QString error) {
            const QString name = QFileInfo(path).fileName();
            // Both values go into one arg() call, so a file name such as "50%2.png" is not itself
            // searched for placeholders, as it would be with two chained calls.
            refused << (error.isEmpty() ? name : QStringLiteral("%1: %2").arg(name, error));
        });
        connect(worker, &LoadImageThread::loaded, this, [this](int index, QString path, QImage image) {
            // An unreadable picture is skipped; the others keep the place
            // their index gives them.
            if (image.isNull() || !m_canvas)
                return;
            // Steps the pictures diagonally so that they do not lie exactly on top of each other:
            // index 0 sits at the centre of the visible part, index 3 is 3 * pictureStep to the
            // right and down.
            const QPoint offset(pictureStep * index, pictureStep * index);
            m_canvas->addPictureContent(path, image, m_canvas->visibleCenter() + offset);
        });
        runWorker(worker);
        if (!refused.isEmpty()) {
            const QString lead = refused.size() == 1 ? tr("This file could not be added:")
                                                     : tr("These files could not be added:");
            ModalPrompts::message(QMessageBox::Warning, dialogParent(), tr("Pictures not added"),
                lead + QLatin1Char('\n') + refused.join(QLatin1Char('\n')), QMessageBox::Ok);
        }
    }
    setFocusToScene();
}

void CanvasAppliance::slotAddText()
{
    if (m_canvas)
        m_canvas->addTextContent();
    setFocusToScene();
}

void CanvasAppliance::slotPrint()
{
    if (!m_canvas)
        return;
    // Rendered before the dialog opens, so a failure is told before the user has made any choices.
    const QImage image = renderForOutput();
    if (image.isNull()) {
        // The print dialog would otherwise print an empty page without a
        // word.
        ModalPrompts::message(QMessageBox::Critical, dialogParent(), QGuiApplication::applicationDisplayName(),
            tr("Not enough memory."), QMessageBox::Ok);
        return;
    }
    PrintDialog dialog(s_PrintInfo, dialogParent());
    dialog.setImage(image);
    const QString name = documentName();
    dialog.setDocumentName(name);
    // A saved project's PDF goes beside it unless the user says otherwise.
    const QString project = m_canvas->projectFile();
    if (!project.isEmpty())
        dialog.setOutputPath(QFileInfo(project).absoluteDir().filePath(name + QStringLiteral(".pdf")));
    ModalPrompts::execDialog(&dialog);
    // Accepted or not, the next print starts from these choices.
    s_PrintInfo = dialog.printInfo();
}

// The project's file name without its last suffix, so "trip.v2.abc" gives "trip.v2" and
// slotPrint() proposes "trip.v2.pdf". A canvas without a project file goes by the appliance's
// name.
QString CanvasAppliance::documentName() const
{
    if (m_canvas && !m_canvas->projectFile().isEmpty())
        return QFileInfo(m_canvas->projectFile()).completeBaseName();
    return applianceName();
}

// Lets the user pick one picture, loads it and hands it to `onLoaded` before returning. After a
// cancelled dialog or a failed load `onLoaded` is not called, so the caller's state stays as it
// was.
void CanvasAppliance::selectBackContent(std::function<void(int, const QString&, const QImage&)> onLoaded)
{
    Settings* settings = Settings::defaultSettings();
    QList<QString> files;
    const int result = IQFileController::openFileDialog(dialogParent(), files, IQCommon::ImageFilter,
        settings->backContentDir(), QFileDialog::ExistingFile);
    if (result != QDialog::Accepted || files.isEmpty())
        return;
    const QString file = files.first();
    // Remembered before the load, so the next dialog starts in this folder even if the file turns
    // out to be unreadable.
    settings->setBackContentDir(QFileInfo(file).path());

    auto* worker = new LoadImageThread(QList<QString>{file});
    // The callback is only reached while the busy dialog runs below, so a
    // reference to it is safe.
    connect(worker, &LoadImageThread::loaded, this, [&onLoaded](int index, QString path, QImage image) {
        if (image.isNull()) {
            ModalPrompts::message(QMessageBox::Warning, nullptr, tr("Error"), tr("Failed to load file."),
                QMessageBox::Ok);
            return;
        }
        if (onLoaded)
            onLoaded(index, path, image);
    });
    runWorker(worker);
}

bool CanvasAppliance::saveCanvas()
{
    return saveImage(false);
}

bool CanvasAppliance::saveCanvas2()
{
    return saveImage(true);
}

// Asks for a path, chooses the image and writes it in a worker. With `backPictureAlone` the
// background picture's own pixels are used where possible, otherwise the drawn scene. False comes
// back without a canvas, after a cancelled dialog, and when drawing or writing fails, so a false
// result does not always mean that the user saw an error.
bool CanvasAppliance::saveImage(bool backPictureAlone)
{
    if (!m_canvas)
        return false;
    QString path;
    if (IQFileController::saveImageDialog(dialogParent(), path, Settings::defaultSettings()->saveCanvasDir(),
            QString())
        != QDialog::Accepted)
        return false;

    QImage image;
    // Null when there is no background or it is not a picture; the scene is drawn then, even if
    // the picture alone was asked for.
    auto* back = qobject_cast<PictureContent*>(m_canvas->backContentItem());
    // With two or more contents the scene is drawn as well, since the background's own pixels
    // would not show the others.
    if (backPictureAlone && back && back->photo() && m_canvas->contents().size() < 2) {
        // The montage result alone: its own pixels, not the scene's scaled
        // copy of them.
        back->waitForRender();
        // Read only after waitForRender(), so that changes whose render was still under way are in
        // the saved pixels.
        image = back->photo()->toImage();
    } else {
        image = renderForOutput();
    }
    if (image.isNull()) {
        ModalPrompts::message(QMessageBox::Critical, dialogParent(), QGuiApplication::applicationDisplayName(),
            tr("Not enough memory."), QMessageBox::Ok);
        return false;
    }

    // Set by the handler below while runWorker() is running. It stays false if saved() does not
    // arrive, so a worker that ends without a result counts as a failed save.
    bool written = false;
    auto* worker = new SaveImageThread(image, path, !backPictureAlone);
    // `worker` is captured for its errorString(), which is read inside the handler and not after
    // runWorker(), when the worker may no longer exist.
    connect(worker, &SaveImageThread::saved, this, [&written, worker](QString imageFile, bool succeed) {
        written = succeed;
        if (!succeed) {
            // The reason too: a full disk must not pass for a bad picture.
            const QString reason = worker->errorString();
            ModalPrompts::message(QMessageBox::Warning, nullptr, tr("Error"),
                tr("Failed to save file:") + imageFile + (reason.isEmpty() ? QString() : QStringLiteral("\n") + reason),
                QMessageBox::Ok);
        }
    });
    runWorker(worker);
    // Callers hand this on as their save result, and the workflow closes a
    // node on success: only a written file counts.
    return written;
}
