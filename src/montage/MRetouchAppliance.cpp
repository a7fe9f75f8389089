/*
 * Runs the step that shows a finished mosaic on the canvas and lets the user change its options
 * and mask, generate it again and export it. The constructor moves the form's boxes into the main
 * window's bars and connects the option controls to m_param, which the next run reads. A run
 * reports back to slotZorivuvFinished(), which puts the new mosaic on the canvas through
 * setCanvasPixmap(), as the constructor does with the first one. A new mosaic sets
 * m_pendingChanges, and a successful export from the step's own button clears it.
 */
#include "montage/MRetouchAppliance.h"

#include "appframe/ModalPrompts.h"
#include "appframe/SceneView.h"
#include "appframe/Settings.h"
#include "appframe/Workflow.h"
#include "montage/engine/IQZorivuvEngine.h"
#include "montage/MTileAppliance.h"
#include "canvas/Canvas.h"
#include "canvas/CanvasModeInfo.h"
#include "canvas/PictureContent.h"
#include "filebrowser/IQMenuIconSizeStyle.h"
#include "files/IQImageIO.h"
#include "widgets/PixmapButton.h"
#include "widgets/QDoubleSlider.h"
#include "widgets/QSliderWidget.h"
#include "widgets/QToolBoxWidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const generateStyle = "QPushButton {color:rgba(67, 156, 243,255); }";

// White where `image` is opaque: the form the canvas and the engine take.
QImage invertedAlphaMask(const QImage& image)
{
    // The mask has one bit per pixel, so half-transparent pixels turn either white or black, not
    // grey.
    QImage mask = image.createAlphaMask();
    mask.invertPixels();
    return mask;
}

// A pixmap reporting 0 dpi counts as 72, so the canvas is not given a resolution of zero. Any
// metric other than the horizontal one reads the vertical value.
float dpiOf(const QPixmap& pixmap, QPaintDevice::PaintDeviceMetric metric)
{
    const int dpi = metric == QPaintDevice::PdmPhysicalDpiX ? pixmap.physicalDpiX() : pixmap.physicalDpiY();
    return dpi == 0 ? 72.0f : float(dpi);
}

// The mask "Restore to original" brings back: the target's own, or the
// opaque first resource for a target without transparency.
QImage originalMask()
{
    const QImage& target = IQZorivuvEngine::globalInstance()->background;
    if (target.hasAlphaChannel())
        return invertedAlphaMask(target);
    return invertedAlphaMask(QImage(QStringLiteral(":/mask/mask_1.png")));
}

} // namespace

// The order matters: the defaults go into m_param first, the form is built before its pointers are
// used, and the controls get their values last, once their ranges and connections exist.
MRetouchAppliance::MRetouchAppliance(Canvas* canvas, const QPixmap& mosaic, QObject* parent)
    : CanvasAppliance(canvas, parent)
    , m_host(new QWidget)
{
    m_param.makeDefault();
    ui.setupUi(m_host);

    connectContentButtons(ui.bPicture, ui.bText, ui.bPrint);
    connect(ui.bBack, &QToolButton::clicked, this, [] {
        if (App::workflow)
            App::workflow->popCurrentAppliance();
    });
    connect(ui.bSaveImage, &QToolButton::clicked, this, &MRetouchAppliance::slotSaveAsImage);
    for (QToolButton* button : {ui.bBack, ui.bSaveImage, ui.bPrint, ui.bPicture, ui.bText})
        button->setStyleSheet(QLatin1String(kModeToolButtonStyle));

    if (m_canvas) {
        // Transparent, shown as the checkerboard: where a mask cuts the
        // mosaic away the user sees that the export will be transparent
        // there, not the view's own grey. Output never draws the checker.
        CanvasBackColor back;
        back.mode = 0;
        back.showGrid = true;
        m_canvas->setBackColor(back);
    }

    windowTitleSet(applianceName());
    bottomBarAddWidget(ui.bottomWidget, -1);
    auto* options = new QToolBoxWidget(nullptr, QToolBoxWidget::Flush);
    options->addWidget(tr("Options"), ui.zorivuvWidget, true);
    ui.scrollLayout->addWidget(options);
    // Takes up the spare height below, so the options stay at the top of the column.
    ui.scrollLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    topbarAddWidget(ui.addContentBox, false, -1);
    rightbarAddWidget(ui.propertiesBox, -1);
    rightbarAddWidget(ui.canvasPropertiesBox, -1);
    // The right box's label is a stand-in of the form, not a text for users.
    ui.label_4->hide();
    topbarAddWidget(ui.rightBox, true, -1);

    configureZoomBar(ui.scaleSlider, ui.fitinButn, ui.actualButn);
    configurePropertyPanels(ui.propertiesBox, ui.propLayout, ui.canvasPropertiesBox);
    // Connected before the first mosaic goes in, so a size change made by setCanvasPixmap() below
    // already updates the zoom range.
    if (m_canvas)
        connect(m_canvas, &AbstractScene::sceneSizeChanged, this, &MRetouchAppliance::updateZoomRange);

    const QImage& target = IQZorivuvEngine::globalInstance()->background;
    // A target without transparency gives a null mask. The fit is deferred until control returns
    // to the event loop, because the view need not have its final size while the constructor runs.
    setCanvasPixmap(mosaic, target.hasAlphaChannel() ? invertedAlphaMask(target) : QImage(), true);
    setPreviewImage(QPixmap::fromImage(target));

    buildMaskMenu();
    configureZorivuv();
    // The connections made in configureZorivuv() are live by now, so values set here may be
    // written back to m_param; they are the same values.
    ui.columnCountWidget->setValue(m_param.columns);
    // Tiles are square in this step, so the width stands for both sides.
    ui.tileSizeWidget->setValue(m_param.tile.width());
    if (m_param.layout == 0)
        ui.tileRadioButton->setChecked(true);
    else if (m_param.layout == 1)
        ui.interlaceRadioButn->setChecked(true);
    ui.matchColorCheckBox->setChecked(m_param.colourise);
}

// The canvas has to be taken from the appliance before this runs; the destructor warns about one
// left behind and does not delete it. The lent boxes go before m_host, because a box still under
// m_host would be deleted with it and then a second time through the form's pointer.
MRetouchAppliance::~MRetouchAppliance()
{
    if (m_canvas)
        qWarning("MRetouchAppliance::~MRetouchAppliance: we still have a Canvas. take it before deleting this");
    // The main window adopted the bar widgets; without this each montage
    // road would leave them behind in it.
    StepFormParts::deleteLentBoxes(ui);
    delete m_host;
    // The button group and the menu were created without a parent, so nothing else deletes them.
    delete m_modeGroup;
    delete m_maskMenu;
}

bool MRetouchAppliance::appliancePendingChanges() const
{
    return m_pendingChanges;
}

QString MRetouchAppliance::applianceName() const
{
    return tr("Zorivuv");
}

bool MRetouchAppliance::applicanceSaveImage()
{
    return saveCanvas2();
}

bool MRetouchAppliance::applianceSave(const QString&)
{
    return saveCanvas2();
}

// Each control writes its value straight into m_param and starts nothing. The mosaic on the canvas
// stays the same until the generate button is clicked.
void MRetouchAppliance::configureZorivuv()
{
    m_modeGroup = new QButtonGroup;
    // The button ids are the values of m_param.layout, which lets the handler below store the id
    // unchanged.
    m_modeGroup->addButton(ui.tileRadioButton, 0);
    m_modeGroup->addButton(ui.interlaceRadioButn, 1);
    // Switching from the first button to the second reports both (0, false) and (1, true). Without
    // the test for `checked`, the id of the button just left could be stored.
    connect(m_modeGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            m_param.layout = id;
    });

    ui.columnCountWidget->setDesc(tr("Column Count:"));
    ui.columnCountWidget->setMinMaxValue(20, 200);
    ui.columnCountWidget->setPropertyName(QStringLiteral("Column Count"));
    connect(ui.columnCountWidget, &QSliderWidget::propertyValueChanged, this,
        [this](const QString&, int value) { m_param.columns = value; });

    ui.tileSizeWidget->setDesc(tr("Tile Size:"));
    ui.tileSizeWidget->setMinMaxValue(10, 140);
    ui.tileSizeWidget->setPropertyName(QStringLiteral("Tile Size"));
    // One slider sets both sides: 30 gives tiles of 30 x 30.
    connect(ui.tileSizeWidget, &QSliderWidget::propertyValueChanged, this,
        [this](const QString&, int value) { m_param.tile = QSize(value, value); });

    connect(ui.matchColorCheckBox, &QCheckBox::stateChanged, this,
        [this](int state) { m_param.colourise = state == Qt::Checked; });

    ui.generateButton->setStyleSheet(QLatin1String(generateStyle));
    connect(ui.generateButton, &QPushButton::clicked, this, &MRetouchAppliance::slotGenerateZorivuv);
}

// The longer side decides. 20000 x 500 gives 0.01, 12000 x 9000 gives 0.03 and 6000 x 4000 gives
// 0.05. A side of 20000 pixels can thus shrink to 200 on screen.
double MRetouchAppliance::zoomFloor(const QSize& size)
{
    const int w = size.width();
    const int h = size.height();
    if (w >= 20000 || h >= 20000)
        return 0.01;
    if (w >= 10000 || h >= 10000)
        return 0.03;
    return 0.05;
}

void MRetouchAppliance::updateZoomRange()
{
    if (!m_canvas)
        return;
    // Slider and mouse wheel get the same lower limit, so neither can zoom out further than the
    // other.
    const double floor = zoomFloor(m_canvas->sceneSize());
    ui.scaleSlider->setRange(floor, zoomMaximum);
    m_sceneView->setMinimumWheelScale(floor);
    showSize();
}

// Shows the size of the scene, for example "4000 x 3000 Pix". Without a canvas the label keeps its
// text.
void MRetouchAppliance::showSize()
{
    if (!m_canvas)
        return;
    const QSize size = m_canvas->sceneSize();
    ui.sizeLabel->setText(QStringLiteral("%1 x %2 Pix").arg(size.width()).arg(size.height()));
}

// Returns whether the canvas took the pixmap. A null pixmap never reaches the canvas. On refusal
// the size, resolution and mode stay untouched and the zoom bar is hidden, but the size label is
// refreshed and the scene gets the focus either way.
bool MRetouchAppliance::setCanvasPixmap(const QPixmap& pixmap, const QImage& mask, bool deferFit)
{
    if (!m_canvas)
        return false;
    const bool shown = !pixmap.isNull() && m_canvas->setBackgroundContent(QString(), pixmap, mask);
    if (shown) {
        CanvasModeInfo* mode = m_canvas->modeInfo();
        mode->setCanvasDpi(dpiOf(pixmap, QPaintDevice::PdmPhysicalDpiX), dpiOf(pixmap, QPaintDevice::PdmPhysicalDpiY));
        mode->setFixedSize(QSizeF(pixmap.width(), pixmap.height()));
        mode->setProjectMode(CanvasModeInfo::ModeExactSize);
        // Follows the fixed size and the mode set above, and comes before the fit, which needs the
        // new scene size.
        m_canvas->adjustSceneSize();
        // The canvas may have been taken away before a deferred fit runs, hence the second test.
        // Using `this` as the timer's context drops the call if the appliance is gone.
        auto fit = [this] {
            if (m_canvas)
                fitSceneInView();
        };
        if (deferFit)
            QTimer::singleShot(0, this, fit);
        else
            fit();
    }
    showSize();
    setZoomBarVisible(shown);
    setFocusToScene();
    return shown;
}

void MRetouchAppliance::setPreviewImage(const QPixmap& pixmap)
{
    QLabel* label = ui.imageThumbLabel;
    label->setAlignment(Qt::AlignCenter);
    if (pixmap.isNull()) {
        label->setPixmap(QPixmap());
        return;
    }
    const qreal ratio = label->devicePixelRatioF();
    const QRect inner = label->contentsRect();
    // The size is in device pixels, with 5 logical pixels free on each side. An inner area of 210
    // x 160 at ratio 2 gives 400 x 300; a picture of 4000 x 2000 then becomes 400 x 200.
    const QSize target(int((inner.width() - 10) * ratio), int((inner.height() - 10) * ratio));
    QPixmap scaled = pixmap.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Tells the label that these are device pixels. The 400 x 200 picture then takes up 200 x 100
    // logical pixels; without this it would be drawn twice as large on such a screen.
    scaled.setDevicePixelRatio(ratio);
    label->setPixmap(scaled);
    label->show();
}

void MRetouchAppliance::buildMaskMenu()
{
    m_maskMenu = new QMenu;
    m_maskMenu->setObjectName(QStringLiteral("maskMenu"));
    m_maskMenu->setMinimumWidth(200);
    QMenu* templates = m_maskMenu->addMenu(tr("Templates"));
    templates->setObjectName(QStringLiteral("templatesMenu"));
    templates->setMaximumWidth(50);
    auto* style = new IQMenuIconSizeStyle;
    // QWidget::setStyle() does not take ownership, so the style is parented to the menu in order
    // to be deleted with it.
    style->setParent(templates);
    templates->setStyle(style);
    // The id names both the small icon here and the full shape loaded by slotTemplateMask().
    // Number 1 is left out: it is the opaque mask used by originalMask().
    for (int id = 2; id <= 8; ++id) {
        QAction* action = templates->addAction(QIcon(QStringLiteral(":/mask/mask_%1_small.png").arg(id)), QString());
        action->setData(id);
        // The entry has no text, so its icon must show even where the platform hides icons in
        // menus.
        action->setIconVisibleInMenu(true);
        connect(action, &QAction::triggered, this, [this, id] { slotTemplateMask(id); });
    }
    QAction* local = m_maskMenu->addAction(tr("Local Mask") + QLatin1Char(' ') + tr("(PNG)"));
    connect(local, &QAction::triggered, this, &MRetouchAppliance::slotLocalMask);
    QAction* restore = m_maskMenu->addAction(tr("Restore to original"));
    connect(restore, &QAction::triggered, this, &MRetouchAppliance::slotRestoreMask);

    connect(ui.maskButton, &QPushButton::clicked, this, [this] {
        // Opens the menu at the button's lower left corner.
        ModalPrompts::execMenu(m_maskMenu, ui.maskButton->mapToGlobal(QPoint(0, ui.maskButton->height())));
    });
}

// Shows the mask on the present mosaic at once, without a new run, and records the choice for the
// next one. Both modes draw `mask` on the canvas.
void MRetouchAppliance::applyMask(const QImage& mask, int maskMode)
{
    if (m_canvas) {
        m_canvas->setBackgroundMask(mask);
        m_canvas->update();
    }
    m_param.maskMode = maskMode;
    // Mode 1 stores the mask itself. With mode 0 the parameter is emptied, so a mask chosen
    // earlier does not reach the next run.
    m_param.mask = maskMode == 1 ? mask : QImage();
}

void MRetouchAppliance::slotTemplateMask(int id)
{
    const QImage shape(QStringLiteral(":/mask/mask_%1.png").arg(id));
    // A shape that cannot be loaded leaves the current mask in place.
    if (shape.isNull())
        return;
    applyMask(invertedAlphaMask(shape), 1);
}

void MRetouchAppliance::slotLocalMask()
{
    Settings* settings = Settings::defaultSettings();
    QFileDialog dialog(dialogParent(), tr("Choose a png with mask"), settings->maskDir(), QStringLiteral("*.png"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (ModalPrompts::execDialog(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();

    // Through the program's one image road: a mask file claiming a huge
    // size, cut short or not a regular file is refused, not read.
    const QImage image = IQImageIO::readImage(path);
    const QString title = QGuiApplication::applicationDisplayName();
    if (image.isNull()) {
        ModalPrompts::message(QMessageBox::Warning, dialogParent(), title,
            tr("The selected photo is not supported or damaged."), QMessageBox::Ok);
        return;
    }
    // Remembered once the file has proved readable, even if it is then turned down for having no
    // alpha channel. The next dialog opens in the same folder.
    settings->setMaskDir(QFileInfo(path).path());
    if (!image.hasAlphaChannel()) {
        ModalPrompts::message(QMessageBox::Warning, dialogParent(), title, tr("The selected photo has no alpha layer."),
            QMessageBox::Ok);
        return;
    }
    applyMask(invertedAlphaMask(image), 1);
}

void MRetouchAppliance::slotRestoreMask()
{
    applyMask(originalMask(), 0);
}

void MRetouchAppliance::slotGenerateZorivuv()
{
    // The next effect run starts from the picture as it is now. No back
    // picture when the first mosaic could not be shown.
    if (m_canvas && m_canvas->backContent())
        m_canvas->backContent()->clearCache();

    // Kept from the start of the run, so that the message about pictures left out names the total
    // this run began with, even if the engine's list changes meanwhile.
    m_runTileCount = int(IQZorivuvEngine::globalInstance()->tilePaths.size());
    MTileAppliance::runMontage(&m_param, this, [this](QImage mosaic, QImage mask, int errorCode, int leftOut) {
        slotZorivuvFinished(std::move(mosaic), std::move(mask), errorCode, leftOut);
    });
}

// Success is tested before the mosaic is moved into adoptMosaic(), since the image must not be
// read after that. m_pendingChanges is set once the canvas has taken the mosaic, and the count of
// pictures left out is reported last.
void MRetouchAppliance::slotZorivuvFinished(QImage mosaic, QImage mask, int errorCode, int leftOut)
{
    // A cancelled or failed run leaves canvas and options as they were.
    if (!MTileAppliance::montageSucceeded(this, mosaic, errorCode))
        return;
    // A pixmap that cannot be made is a mosaic the canvas cannot take:
    // setCanvasPixmap then hides the zoom controls as for any other refusal.
    const QPixmap pixmap = MTileAppliance::adoptMosaic(std::move(mosaic));
    // Fits at once, not deferred as in the constructor, because the step is already on screen.
    if (!setCanvasPixmap(pixmap, mask, false)) {
        // The previous mosaic stays, and so does its pending state.
        reportLater(QMessageBox::Critical, tr("Not enough memory."));
        return;
    }
    m_pendingChanges = true;
    if (leftOut > 0)
        reportLater(QMessageBox::Information, MTileAppliance::leftOutText(leftOut, m_runTileCount));
}

// The flag is cleared here and not in applicanceSaveImage() or applianceSave(), so a save made
// directly through those leaves it set.
void MRetouchAppliance::slotSaveAsImage()
{
    // Only a written file clears the pending changes; a cancelled or failed
    // export leaves them as they were.
    if (applicanceSaveImage())
        m_pendingChanges = false;
}
