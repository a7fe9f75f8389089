/*
 * Collects photos, checks their number against the layout style and runs a stitch through the
 * engine controller. slotStitch creates an engine and a worker thread, connects the worker's
 * reports to member fields and stays in the busy run until it ends. slotStitchFinished reads those
 * fields to choose between opening the retouch step, showing a message, or silence after a cancel.
 * The flag m_releaseEngine links the two: the engine must outlive the worker, so its release waits
 * for the end of the run. The static text functions hold the wording and the count limits.
 */
#include "panorama/PanoramaAppliance.h"

#include "appframe/Container.h"
#include "appframe/ModalPrompts.h"
#include "appframe/Settings.h"
#include "appframe/Workflow.h"
#include "panorama/engine/IQPanoramaEngineController.h"
#include "panorama/engine/IQStitchThread.h"
#include "modebase/ModeBusyRun.h"
#include "filebrowser/IQThumbsViewer.h"
#include "files/IQThumbnailItem.h"
#include "widgets/PixmapTextButton.h"
#include "widgets/QToolBoxWidget.h"
#include "widgets/QWaitingDialog.h"

#include <algorithm>
#include <QButtonGroup>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const char* const listStyle = "QListView{background-color: transparent;border:1px solid black}";

} // namespace

PanoramaAppliance::PanoramaAppliance(QObject* parent)
    : ModePhotoListAppliance(parent)
    , m_host(new QWidget)
{
    ui.setupUi(m_host);

    connect(ui.bHome, &QAbstractButton::clicked, this, [] {
        // Nothing to save here: back to the home level.
        if (App::workflow)
            App::workflow->scheduleCommand(Workflow::Command {Workflow::CloseDownTo, QVariant(0)});
    });
    connect(ui.bPicture, &QAbstractButton::clicked, this, &PanoramaAppliance::slotAddPicture);

    auto* sizeBox = new QToolBoxWidget(nullptr, QToolBoxWidget::Flush);
    sizeBox->addWidget(tr("Size"), ui.sizeWidget, true);
    ui.scrollLayout->addWidget(sizeBox);
    auto* styleBox = new QToolBoxWidget(nullptr, QToolBoxWidget::Flush);
    styleBox->addWidget(tr("Style"), ui.styleWidget, true);
    ui.scrollLayout->addWidget(styleBox);
    ui.scrollLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_styleGroup = new QButtonGroup;
    const struct {
        PixmapTextButton* button;
        const char* pixmap;
    } styles[] = {
        {ui.horButton, ":/data/ico_Stitch_H.png"},
        {ui.verButton, ":/data/ico_Stitch_V.png"},
        {ui.fullButton, ":/data/ico_Stitch_360.png"},
        {ui.tileButton, ":/data/ico_Stitch_Tile.png"},
    };
    // The row number becomes the button id, which is also the Style value passed to the engine.
    // The rows must therefore keep the enum's order: row 3 is ui.tileButton and Tile is 3.
    for (int id = 0; id < 4; ++id) {
        PixmapTextButton* button = styles[id].button;
        button->setFixedSize(212, 40);
        button->setPixmap(QPixmap(QLatin1String(styles[id].pixmap)));
        button->setCheckable(true);
        m_styleGroup->addButton(button, id);
    }
    ui.horButton->setChecked(true);
    connect(m_styleGroup, &QButtonGroup::idToggled, this, &PanoramaAppliance::slotStitchToggled);
    // The first button was checked before the signal was connected, so no toggle arrives for it
    // and the hint text is set by hand.
    slotStitchToggled(Horizontal, true);

    m_sizeGroup = new QButtonGroup;
    // Ids 0, 1 and 2 for large, medium and small reach the engine as its output size, so
    // renumbering them changes what is stitched.
    m_sizeGroup->addButton(ui.largeChckButn, 0);
    m_sizeGroup->addButton(ui.mediumChckButn, 1);
    m_sizeGroup->addButton(ui.smallChckButn, 2);
    ui.largeChckButn->setChecked(true);
    connect(m_sizeGroup, &QButtonGroup::idToggled, this, &PanoramaAppliance::slotSizeToggled);

    ui.nextButton->setEnabled(false);
    connect(ui.nextButton, &QPushButton::clicked, this, &PanoramaAppliance::slotStitch);

    windowTitleSet(applianceName());
    ui.addContentBox->setProperty("@onTopbar", true);
    topbarAddWidget(ui.addContentBox, false, -1);
    rightbarAddWidget(ui.canvasPropertiesBox, -1);
    bottomBarAddWidget(ui.bottomWidget, -1);
    topbarAddWidget(ui.rightBox, true, -1);

    configurePhotoList("panoramaScene", listStyle, ui.countLabel);
}

PanoramaAppliance::~PanoramaAppliance()
{
    if (m_stitch) {
        // Its result has nowhere to go; the engine must not die under it.
        m_stitch->cancel();
        // Blocks until the worker's run function has returned, so the engine release below cannot
        // overlap it. m_stitch is a QPointer: a thread object that was already deleted reads as
        // null and this branch is skipped.
        m_stitch->wait();
    }
    // The engine's temporary folder goes with it.
    IQPanoramaEngineController::globalInstance()->releaseEngine();
    // The main window adopted the bars; without this each panorama road
    // would leave them behind in it.
    StepFormParts::deleteLentBoxes(ui);
    // Both groups were created without a parent, so they are deleted by hand.
    delete m_styleGroup;
    delete m_sizeGroup;
    delete m_host;
}

void PanoramaAppliance::listChanged()
{
    // Two is the lowest count that a style accepts; slotStitch applies the style's own range.
    // Three photos enable Next, but the 360-degree style then answers with its hint.
    ui.nextButton->setEnabled(thumbsViewer()->selectedCount() >= 2);
}

QString PanoramaAppliance::applianceName() const
{
    return QStringLiteral("Panorama");
}

bool PanoramaAppliance::appliancePendingChanges() const
{
    return false;
}

QString PanoramaAppliance::styleHint(int style)
{
    switch (style) {
    case Horizontal:
        return tr("For horizontal panoramas, you need to select 2 or more photos.");
    case Vertical:
        return tr("For vertical panoramas, you need to select 2 or more photos.");
    case Full360:
        return tr("For 360-degree panoramas, you need to select 6 or more photos.");
    case Tile:
        return tr("For tile panoramas, you need to select 4 to 16 photos.");
    default:
        return QString();
    }
}

QString PanoramaAppliance::countWarning(int style, int count)
{
    // An unknown style passes without a warning. The tile style has two refusals: 3 or 17 photos
    // get the range hint, 5 or 15 get the grid message. What remains is 4, 6, 8, 9, 10, 12, 14 and
    // 16. These limits must match the numbers in the hint texts.
    switch (style) {
    case Horizontal:
    case Vertical:
        return count < 2 ? styleHint(style) : QString();
    case Full360:
        return count < 6 ? styleHint(style) : QString();
    case Tile:
        if (count < 4 || count > 16)
            return styleHint(style);
        // A grid of two rows takes an even count, three rows 9; the library
        // refuses the others rather than leave a photo out.
        if (count == 5 || count == 7 || count == 11 || count == 13 || count == 15)
            return tr("The selected photos cannot fill a full tile grid. Select an even number of photos, or 9.");
        return QString();
    default:
        return QString();
    }
}

QString PanoramaAppliance::failureText(int code)
{
    // Code -1, a cancelled stitch, has no case here and would get the general message, so
    // slotStitchFinished filters it out first.
    switch (code) {
    case -8:
        return tr("The selected photos do not have the same pixel size and therefore cannot be stitched.");
    case -3:
        return tr("Some selected photos are not supported or damaged.");
    case -7:
        return tr("The selected photos are too small.");
    case -6:
        return tr("Some neighbouring photos do not overlap enough to be joined. Choose photos of one scene, each "
                  "sharing about a third of its view with the next.");
    case -9:
        return tr("Some neighbouring photos show too little detail where they overlap (sky, fog, calm water, a plain "
                  "wall) to find how they join.");
    default:
        return tr("Stitching failed.");
    }
}

namespace {

// One photo a line, as the file system writes its path.
QString photoLines(const QList<QString>& paths)
{
    QStringList lines;
    for (const QString& path : paths)
        lines << QDir::toNativeSeparators(path);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString PanoramaAppliance::unmatchedPhotosText(const QList<QString>& paths)
{
    return failureText(-9) + QLatin1Char(' ')
        + tr("Leave these photos out, or add photos that share more detail with them:") + QStringLiteral("\n\n")
        + photoLines(paths);
}

QString PanoramaAppliance::leftOutPhotosText(const QList<QString>& paths)
{
    return tr("These photos were left out of the panorama because each shows almost the same view as a neighbouring "
              "photo:")
        + QStringLiteral("\n\n") + photoLines(paths);
}

QString PanoramaAppliance::refusedPhotoText(const QString& path, const QString& reason)
{
    QString text = failureText(-3) + QStringLiteral("\n\n") + QDir::toNativeSeparators(path);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

void PanoramaAppliance::slotStitchToggled(int id, bool checked)
{
    // A change of style toggles two buttons, the old one off and the new one on; just the second
    // sets the hint. The range test keeps foreign ids from blanking the label.
    if (checked && id >= Horizontal && id <= Tile)
        ui.stitchingLabel->setText(styleHint(id));
}

void PanoramaAppliance::slotSizeToggled(int, bool)
{
    // The size is read when the next stitch starts.
}

void PanoramaAppliance::addPhotos(const QStringList& paths)
{
    // addThumbs processes events; the appliance may be gone after it.
    QPointer<PanoramaAppliance> self(this);
    appendPhotos(paths);
    // self is tested first, because thumbsViewer() would otherwise be called on a deleted object.
    // An empty list has nothing to select.
    if (self && thumbsViewer()->sourceCount() > 0)
        thumbsViewer()->selectAll();
}

void PanoramaAppliance::slotAddPicture()
{
    askForPhotos(&Settings::panoramaPicturesDir, &Settings::setPanoramaPicturesDir);
}

void PanoramaAppliance::slotStitch()
{
    const QStringList paths = pathsOf(thumbsViewer()->getSelectedThumbs());
    if (paths.isEmpty())
        return;

    const int style = m_styleGroup->checkedId();
    const QString warning = countWarning(style, int(paths.size()));
    if (!warning.isEmpty()) {
        ModalPrompts::message(QMessageBox::Warning, applianceContainer(), QGuiApplication::applicationDisplayName(),
            warning, QMessageBox::Ok);
        return;
    }

    const int size = m_sizeGroup->checkedId();
    IQPanoramaEngineController* controller = IQPanoramaEngineController::globalInstance();
    controller->releaseEngine();
    controller->createEngine(tagStitchStyle(style), tagStitchOutputSize(size));

    m_releaseEngine = false;
    auto* thread = new IQStitchThread(controller, paths);
    m_stitch = thread;
    // The reports are cleared before the worker is connected; otherwise a photo named by an
    // earlier stitch could turn up in this one's message.
    m_refusedPhoto.clear();
    m_refusedReason.clear();
    connect(thread, &IQStitchThread::photoRefused, this, [this](const QString& path, const QString& reason) {
        m_refusedPhoto = path;
        m_refusedReason = reason;
    });
    m_unmatchedPhotos.clear();
    m_leftOutPhotos.clear();
    // Named in the order the list shows them, whatever order the selection
    // handed them over in.
    const QStringList shown = pathsOf(thumbsViewer()->getAllThumbnails(true));
    const auto inShownOrder = [shown](QList<QString> named) {
        // indexOf gives -1 for a path that is not in the list, and the cast to quint64 turns that
        // into the largest value. With a, b, c shown, the names c, x, a get 2, the maximum and 0,
        // and come out as a, c, x. The sort is stable, so several unlisted paths keep their order.
        std::stable_sort(named.begin(), named.end(), [&shown](const QString& a, const QString& b) {
            return quint64(shown.indexOf(a)) < quint64(shown.indexOf(b)); // not shown: last
        });
        return named;
    };
    connect(thread, &IQStitchThread::photosUnmatched, this,
        [this, inShownOrder](const QList<QString>& paths) { m_unmatchedPhotos = inShownOrder(paths); });
    connect(thread, &IQStitchThread::photosLeftOut, this,
        [this, inShownOrder](const QList<QString>& paths) { m_leftOutPhotos = inShownOrder(paths); });
    // Signals emitted in the worker's thread are queued to this object in the order they were
    // sent. Reports sent before threadFinished have therefore filled the members by the time
    // slotStitchFinished reads them.
    connect(thread, &IQStitchThread::threadFinished, this, &PanoramaAppliance::slotStitchFinished);

    ModeBusyRun run(thread);
    run.showProgress([thread] { thread->cancel(); });
    QWaitingDialog* busy = run.dialog();
    busy->setProgress(0, 100);
    // The dialog is the receiver, so this connection ends with it and no late progress report
    // reaches a deleted dialog.
    connect(thread, &IQStitchThread::progressChanged, busy, [busy](int percent) { busy->setProgress(percent, 100); });
    // The result is handled before this; the engine is released only once
    // the worker no longer uses it.
    run.onEnded([this] {
        if (m_releaseEngine)
            IQPanoramaEngineController::globalInstance()->releaseEngine();
        m_releaseEngine = false;
    });
    run.exec();
}

void PanoramaAppliance::slotStitchFinished(QImage image, int errorCode)
{
    // The engine goes once the worker has ended, with its photos, files and
    // the whole panorama: the retouch step holds its own crop, and after a
    // failure the list and selection stay for another try.
    m_releaseEngine = true;
    // If the worker is already gone or finished, the release can happen at once, and clearing the
    // flag keeps the end handler from repeating it. Otherwise the flag stays set for that handler
    // to act on.
    if (!m_stitch || m_stitch->isFinished()) {
        IQPanoramaEngineController::globalInstance()->releaseEngine();
        m_releaseEngine = false;
    }
    // Success needs both a picture and code 0. A null image with code 0 falls through to the
    // general failure message.
    if (!image.isNull() && errorCode == 0) {
        // Said over the next step: the panorama is still the user's to keep.
        if (!m_leftOutPhotos.isEmpty())
            reportLater(QMessageBox::Information, leftOutPhotosText(m_leftOutPhotos));
        if (App::workflow)
            App::workflow->scheduleCommand(Workflow::Command {Workflow::OpenPanoramaRetouch, QVariant(image)});
        return;
    }
    if (errorCode == -1)
        return; // Cancelled by the user, who needs no message.
    // The detailed texts need a photo to name. With -3 or -9 but no name reported, failureText
    // still gives the plain message for that code.
    if (errorCode == -3 && !m_refusedPhoto.isEmpty())
        reportLater(QMessageBox::Warning, refusedPhotoText(m_refusedPhoto, m_refusedReason));
    else if (errorCode == -9 && !m_unmatchedPhotos.isEmpty())
        reportLater(QMessageBox::Warning, unmatchedPhotosText(m_unmatchedPhotos));
    else
        reportLater(QMessageBox::Warning, failureText(errorCode));
}
