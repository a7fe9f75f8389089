/*
 * Turns a picture the user picks into the engine's montage target. The constructor builds the
 * form, lends its boxes to the bars and keeps Next disabled and the zoom bar hidden until
 * pictureLoaded() has put a picture on the canvas. Slider values and effect ids both end in
 * applyEffect(), which changes the canvas background and redraws the thumbnail from it. next()
 * renders the canvas, border included, and passes the result to the shared engine before it asks
 * the workflow for step 2.
 */
#include "montage/ZorivuvAppliance.h"

#include "appframe/SceneView.h"
#include "appframe/Workflow.h"
#include "modebase/ColorBorderWidget.h"
#include "montage/engine/IQZorivuvEngine.h"
#include "canvas/Canvas.h"
#include "canvas/CanvasModeInfo.h"
#include "canvas/PictureContent.h"
#include "canvas/PictureEffect.h"
#include "widgets/PixmapButton.h"
#include "widgets/QDoubleSlider.h"

#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The resolution a picture carries, or 72 when it has none. Qt's readers
// leave a file without a stored resolution at the default of a new QImage
// (the screen's), so that value counts as none too.
float dpiOf(const QImage& image, QPaintDevice::PaintDeviceMetric metric)
{
    // Compared in dots per metre, the unit QImage stores, so that rounding to whole dpi cannot
    // make two different values look equal.
    const QImage fresh(1, 1, QImage::Format_RGB32);
    const bool horizontal = metric == QPaintDevice::PdmPhysicalDpiX;
    const int dotsPerMeter = horizontal ? image.dotsPerMeterX() : image.dotsPerMeterY();
    if (dotsPerMeter == (horizontal ? fresh.dotsPerMeterX() : fresh.dotsPerMeterY()))
        return 72.0f;
    const int dpi = horizontal ? image.physicalDpiX() : image.physicalDpiY();
    // 11811 dots per metre come out as 300 dpi; a density too small to round up to 1 gives 0 and
    // falls back to 72 as well.
    return dpi == 0 ? 72.0f : float(dpi);
}

} // namespace

ZorivuvAppliance::ZorivuvAppliance(Canvas* canvas, QObject* parent)
    : CanvasAppliance(canvas, parent)
    , m_container(new QWidget)
{
    // Comes first because everything below reads pointers that setupUi() fills in.
    ui.setupUi(m_container);

    connect(ui.bHome, &QToolButton::clicked, this, [] {
        // Nothing to save here, so the workflow goes home without a question.
        if (App::workflow)
            App::workflow->scheduleCommand(Workflow::Command {Workflow::CloseDownTo, QVariant(0)});
    });

    setPlainBackColor();
    m_sceneView->setInteractive(false);

    windowTitleSet(applianceName());
    bottomBarAddWidget(ui.bottomWidget, -1);

    m_finetune = addPictureOptionPanels(ui.scrollLayout, ui.borderColorWidget);
    // A string-based connect is resolved at run time: renaming the slot or changing its argument
    // types still compiles, but leaves only a warning and sliders without effect.
    connect(m_finetune, SIGNAL(valueChanged(FinetuneWidget::FinetuneType,int)), this,
        SLOT(slotFinetuneChanged(FinetuneWidget::FinetuneType,int)));
    // Added after the panels, so that it takes the spare height below them and they stay at the
    // top.
    ui.scrollLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));

    for (QToolButton* button : {ui.bHome, ui.bPicture})
        button->setStyleSheet(QLatin1String(kModeToolButtonStyle));
    topbarAddWidget(ui.addContentBox, false, -1);

    connect(ui.bPicture, &QToolButton::clicked, this, &ZorivuvAppliance::slotSetBackground);

    rightbarAddWidget(ui.canvasPropertiesBox, -1);
    topbarAddWidget(ui.rightBox, true, -1);

    // The widget takes over the canvas's border before the signal is connected, so that showing it
    // does not write it back to the canvas.
    if (m_canvas)
        ui.borderColorWidget->setColorBorder(m_canvas->border());
    connect(ui.borderColorWidget, &ColorBorderWidget::borderChanged, this, [this](const CanvasBorder& border) {
        if (m_canvas)
            m_canvas->setBorder(border);
    });

    configureZoomBar(ui.scaleSlider, ui.fitinButn, ui.actualButn);
    setZoomBarVisible(false);

    ui.nextButton->setEnabled(false);
    connect(ui.nextButton, &QPushButton::clicked, this, &ZorivuvAppliance::next);

    if (m_canvas) {
        // The canvas outlives this appliance and may still signal after it has been taken back,
        // hence the second null check inside.
        connect(m_canvas, &AbstractScene::sceneSizeChanged, this, [this] {
            if (!m_canvas)
                return;
            const QSize size = m_canvas->sceneSize();
            ui.sizeLabel->setText(QStringLiteral("%1 x %2 Pix").arg(size.width()).arg(size.height()));
        });
    }
    ui.sizeLabel->setText(tr("No background yet."));
}

ZorivuvAppliance::~ZorivuvAppliance()
{
    // Only a warning: the workflow owns the canvas, so it is not deleted here.
    if (m_canvas)
        qWarning("ZorivuvAppliance::~ZorivuvAppliance: we still have a Canvas. take it before deleting this");
    // The main window adopted the bar widgets; without this each montage
    // road would leave them behind in it.
    StepFormParts::deleteLentBoxes(ui);
    // Deleted after the lent boxes: a box still inside the container would go with it and leave
    // its pointer in ui dangling.
    delete m_container;
    // Step 1 going ends the montage road: the engine forgets the target.
    IQZorivuvEngine::globalInstance()->setBackgroundImage(QImage());
}

bool ZorivuvAppliance::appliancePendingChanges() const
{
    return false;
}

QString ZorivuvAppliance::applianceName() const
{
    return QStringLiteral("Zorivuv");
}

// Writes nothing and reports false; the step's result leaves through next() instead.
bool ZorivuvAppliance::applicanceSaveImage()
{
    return false;
}

void ZorivuvAppliance::slotSetBackground()
{
    selectBackContent([this](int, const QString& path, const QImage& image) { pictureLoaded(path, image); });
}

void ZorivuvAppliance::pictureLoaded(const QString& path, const QImage& image)
{
    // When the canvas refuses a picture, the preview, the alpha flag and the Next button stay as
    // they were.
    if (!m_canvas || !m_canvas->setBackgroundContent(path, image))
        return;
    setBackgroundImage(image);
    // Read again by renderTarget(): with alpha the target is ARGB32, from which the engine builds
    // a mask in mask mode 0; a BGR888 target gives none.
    m_hasAlpha = image.hasAlphaChannel();

    CanvasModeInfo* mode = m_canvas->modeInfo();
    mode->setCanvasDpi(dpiOf(image, QPaintDevice::PdmPhysicalDpiX), dpiOf(image, QPaintDevice::PdmPhysicalDpiY));
    mode->setFixedSize(QSizeF(image.width(), image.height()));
    mode->setProjectMode(CanvasModeInfo::ModeExactSize);
    // Runs once the mode has its size and before the view is fitted and the size is read, as both
    // need the final scene.
    m_canvas->adjustSceneSize();
    fitSceneInView();

    const QSize size = m_canvas->sceneSize();
    ui.sizeLabel->setText(QStringLiteral("%1 x %2 Pix").arg(size.width()).arg(size.height()));

    // A new picture starts neutral.
    resetFinetune(m_finetune, image.size());

    ui.nextButton->setEnabled(true);
    setZoomBarVisible(true);
    watchBackPicture();
    setFocusToScene();
}

void ZorivuvAppliance::slotClearBackground()
{
    if (m_canvas)
        m_canvas->clearBackgroundContent();
    setBackgroundImage(QImage());
}

void ZorivuvAppliance::slotFinetuneChanged(FinetuneWidget::FinetuneType type, int value)
{
    // The type is an offset from Saturation, so type 2 becomes code Saturation + 2. The order of
    // FinetuneType and that of the effect codes have to stay in step.
    applyEffect(PictureEffect::Saturation + int(type), double(value));
}

void ZorivuvAppliance::slotEffectSelected(uint effectId)
{
    // The id is already an effect code, so no offset is added, and it carries no strength.
    applyEffect(int(effectId), 0.0);
}

void ZorivuvAppliance::applyEffect(int code, double param)
{
    if (!m_canvas)
        return;
    m_canvas->applyBackgroundEffect(PictureEffect(code, param, false));
    // Shows what the content holds now; a render that ends later reaches the preview through
    // backPictureRendered().
    refreshPreview();
}

void ZorivuvAppliance::refreshPreview()
{
    PictureContent* picture = m_canvas ? m_canvas->backContent() : nullptr;
    if (picture)
        setBackgroundImage(picture->toPixmap(ui.imageThumbLabel->size(), Qt::KeepAspectRatio).toImage());
}

void ZorivuvAppliance::backPictureRendered()
{
    refreshPreview();
}

void ZorivuvAppliance::setBackgroundImage(const QImage& image)
{
    QLabel* label = ui.imageThumbLabel;
    label->setAlignment(Qt::AlignCenter);
    if (image.isNull()) {
        label->setPixmap(QPixmap());
        return;
    }
    const qreal ratio = label->devicePixelRatioF();
    // Counted in device pixels to stay sharp on dense screens. A 200 x 200 label at ratio 2 gives
    // a 380 x 380 target, into which a 4000 x 3000 picture fits as 380 x 285.
    const QSize target(int((label->width() - 10) * ratio), int((label->height() - 10) * ratio));
    QPixmap scaled = QPixmap::fromImage(image).scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Without the ratio those 380 pixels would count as logical ones and overflow the label; with
    // it they take up 190.
    scaled.setDevicePixelRatio(ratio);
    label->setPixmap(scaled);
}

QImage ZorivuvAppliance::renderTarget() const
{
    // The engine answers a null target with NoTarget.
    if (!m_canvas)
        return QImage();
    // Truncated toward zero; step 1 sets the scene to the picture's pixels.
    const QRectF scene = m_canvas->sceneRectangle();
    const QSize size(int(scene.width()), int(scene.height()));
    return m_canvas->renderedImage(size, Qt::KeepAspectRatio, true,
        m_hasAlpha ? QImage::Format_ARGB32 : QImage::Format_BGR888);
}

void ZorivuvAppliance::next()
{
    // The target is set before step 2 is requested. The destructor clears it again, so this
    // appliance has to stay alive for as long as the engine needs the target.
    IQZorivuvEngine::globalInstance()->setBackgroundImage(renderTarget());
    if (App::workflow)
        App::workflow->scheduleCommand(Workflow::Command {Workflow::OpenZorivuvTiles, QVariant()});
}
