/*
 * Tests what an appliance built on CanvasAppliance does for a Canvas: showing it, adding pictures,
 * saving, printing and handing it back. Each test function gets a fresh temporary folder, canvas
 * and appliance, and works through the public slots or the operations that TestAppliance opens.
 * Modal steps block, so their answers are arranged first: DialogDriver answers the file dialog,
 * while an Answerer answers and records message boxes and the print dialog. Expected log messages
 * must likewise be announced before the call that emits them. The appliance does not own the
 * canvas, so a canvas has to be taken back before its appliance is destroyed.
 */
#include "modebase/CanvasAppliance.h"

#include "appframe/ApplianceTestSupport.h"
#include "appframe/ModalPrompts.h"
#include "appframe/SceneView.h"
#include "appframe/Settings.h"
#include "support/DialogDriver.h"
#include "modebase/PrintDialog.h"
#include "canvas/CPixmap.h"
#include "canvas/Canvas.h"
#include "canvas/CanvasModeInfo.h"
#include "canvas/PictureContent.h"
#include "platform/RandomSource.h"
#include "support/TestSupport.h"
#include "widgets/FloatingWidgetContainer.h"
#include "widgets/ZoomIndicatorOverlay.h"
#include "widgets/ZoomIndicatorOverlayProxy.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <memory>

namespace {

// The base is abstract; this names it and opens its protected operations.
class TestAppliance : public CanvasAppliance
{
public:
    using CanvasAppliance::CanvasAppliance;
    // The print tests rely on this text: a canvas without a project file is printed under the name
    // "test".
    QString applianceName() const override { return QStringLiteral("test"); }
    using CanvasAppliance::dialogParent;
    using CanvasAppliance::saveCanvas;
    using CanvasAppliance::saveCanvas2;
    using CanvasAppliance::selectBackContent;
};

// Answers every box with Ok and writes down what it saw; dialogs run by
// `onDialog` when given.
struct Answerer
{
    // Requests in the order they came. A file dialog answered by DialogDriver leaves no entry
    // here, so a successful save or load can be checked with an empty list.
    QList<ModalPrompts::Request> seen;
    // Runs in place of the dialog's own event loop; its return value becomes the dialog result.
    // Left unset, dialogs count as rejected.
    std::function<int(QDialog*)> onDialog;
    // Declared last, so the list and the callback exist before the responder can be called and
    // outlive it. The lambda holds this object's address, so an Answerer has to stay where it was
    // built.
    ModalPrompts::ScopedResponder responder {[this](const ModalPrompts::Request& request) {
        ModalPrompts::Request copy = request;
        seen << copy;
        if (request.kind == ModalPrompts::Kind::Dialog)
            return onDialog ? onDialog(request.dialog) : int(QDialog::Rejected);
        // The casts give each return the type int; a lambda without a declared return type needs
        // them all to agree.
        return int(QMessageBox::Ok);
    }};
};

// RGB32 has no alpha channel, so the picture is fully opaque and a pixel read back after a
// lossless save can be compared with the colour given here.
QImage solid(const QSize& size, const QColor& color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

// QtTest runs the private slots as tests. initTestCase() runs once, init() and cleanup() around
// each test function and again for each row of a _data function, so rows share nothing but static
// state and settings.
class TestCanvasAppliance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sceneArea();
    void takeCanvas();
    void pendingChangesFollowTheCanvas();
    void dialogParentIsTheAttachedContainer();
    void sceneAreaGoneFirst();
    void zoomIndicatorFollowsTheView();
    void addPicturesInChosenOrder();
    void addPictureCancelled();
    void unreadablePicturesAreNamed();
    void backPicture_data();
    void backPicture();
    void saveCanvasWritesSceneSize();
    void saveCanvas2_data();
    void saveCanvas2();
    void saveFailureIsReported();
    void renderTooLargeForMemory();
    void printCarriesChoicesOver();
    void printIsNamedAfterTheProject_data();
    void printIsNamedAfterTheProject();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // A failed save marks the running test as failed, but QVERIFY returns only from this helper
    // and the caller goes on.
    void writePicture(const QString& name, const QSize& size, const QColor& color)
    {
        QVERIFY(solid(size, color).save(path(name)));
    }

    // Members are destroyed in reverse order, so the appliance goes before the canvas it points
    // to, and the folder goes last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Canvas> m_canvas;
    std::unique_ptr<TestAppliance> m_appliance;
};

void TestCanvasAppliance::initTestCase()
{
    // Qt's own file dialogs, which the test can drive.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

// Builds the fixture. If a QVERIFY fails here, QtTest does not run the test function itself.
void TestCanvasAppliance::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_canvas = std::make_unique<Canvas>(72, 72, nullptr);
    m_appliance = std::make_unique<TestAppliance>(m_canvas.get());
    // Whatever a failing test left open goes away after a while.
    QTimer::singleShot(60000, this, [] {
        // Modal windows can be stacked, so the loop asks again after each one until none is left.
        // The timer also fires inside the nested event loop of a blocked dialog, which is what
        // lets a stuck test go on.
        while (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
            QCoreApplication::processEvents();
        }
    });
}

// The canvas is taken first because an appliance destroyed while holding one logs a warning.
// sceneAreaGoneFirst() has already destroyed the appliance by now, hence the null check.
void TestCanvasAppliance::cleanup()
{
    if (m_appliance)
        m_appliance->takeCanvas();
    m_appliance.reset();
    m_canvas.reset();
    // Undoes the fixed seed of addPicturesInChosenOrder(), so later tests do not depend on the
    // order they run in.
    RandomSource::reseedFromSystem();
    // Comes last because a failing QVERIFY returns at once and would skip any step after it.
    QVERIFY(!QApplication::activeModalWidget());
}

// The container has no parent yet, so a window can take it in. Its layout holds the view alone,
// with no margins or spacing, so the view fills the whole area.
void TestCanvasAppliance::sceneArea()
{
    FloatingWidgetContainer* container = m_appliance->sceneContainer();
    QVERIFY(container);
    QCOMPARE(m_appliance->sceneWidget(), container);
    QVERIFY(!container->parent());
    auto* layout = qobject_cast<QHBoxLayout*>(container->layout());
    QVERIFY(layout);
    QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(layout->spacing(), 0);
    QCOMPARE(layout->count(), 1);
    QCOMPARE(layout->itemAt(0)->widget(), m_appliance->sceneView());
    QCOMPARE(m_appliance->sceneView()->scene(), m_canvas.get());
    QCOMPARE(m_appliance->canvas(), m_canvas.get());
    QCOMPARE(m_appliance->applianceCommand(3), false);
}

// The lambda is connected with the appliance as its context object, so it counts as a connection
// to the appliance. After takeCanvas() the second signal must leave the count at 1. A second take
// returns null and does no harm, which cleanup() relies on.
void TestCanvasAppliance::takeCanvas()
{
    // A connection from the canvas to the appliance, as subclasses make.
    int heard = 0;
    connect(m_canvas.get(), &Canvas::backConfigChanged, m_appliance.get(), [&heard] { ++heard; });
    emit m_canvas->backConfigChanged();
    QCOMPARE(heard, 1);

    QCOMPARE(m_appliance->takeCanvas(), m_canvas.get());
    emit m_canvas->backConfigChanged();
    QCOMPARE(heard, 1);
    QVERIFY(!m_appliance->canvas());
    QVERIFY(!m_appliance->sceneView()->scene());
    QVERIFY(!m_appliance->takeCanvas());
    QVERIFY(!m_appliance->takeScene());

    // The workflow's generic door gives the same canvas.
    Canvas other(72, 72, nullptr);
    TestAppliance second(&other);
    QCOMPARE(second.takeScene(), &other);
}

// The appliance keeps no flag of its own that outlives the canvas: the answer follows the canvas
// while it is held, and is false once it is taken, even if the canvas is still marked as changed.
void TestCanvasAppliance::pendingChangesFollowTheCanvas()
{
    QVERIFY(!m_appliance->appliancePendingChanges());
    m_canvas->addPictureContent(QStringLiteral("red.png"), solid(QSize(40, 30), Qt::red), QPoint(50, 50));
    QVERIFY(m_canvas->pendingChanges());
    QVERIFY(m_appliance->appliancePendingChanges());
    m_canvas->slotResetChanges();
    QVERIFY(!m_appliance->appliancePendingChanges());
    m_canvas->slotMarkChanges();
    m_appliance->takeCanvas();
    QVERIFY(!m_appliance->appliancePendingChanges());

    // Destroyed while still holding a canvas: a warning, and the canvas lives.
    auto held = std::make_unique<TestAppliance>(m_canvas.get());
    QTest::ignoreMessage(QtWarningMsg,
        "CanvasAppliance::~CanvasAppliance: we still have a Canvas. take it before deleting this");
    held.reset();
    QCOMPARE(m_canvas->contents().size(), 1);
}

// The parent for dialogs is null before attaching, after detaching and also after the container is
// destroyed while still attached, so no dialog is given a dangling parent.
void TestCanvasAppliance::dialogParentIsTheAttachedContainer()
{
    QVERIFY(!m_appliance->dialogParent());
    auto container = std::make_unique<RecordingContainer>();
    m_appliance->addToApplianceContainer(container.get());
    QCOMPARE(m_appliance->dialogParent(), container.get());
    m_appliance->removeFromApplianceContainer();
    QVERIFY(!m_appliance->dialogParent());

    // Attached again and not detached this time: only the destruction of the container clears the
    // pointer.
    m_appliance->addToApplianceContainer(container.get());
    container.reset();
    QVERIFY(!m_appliance->dialogParent());
}

// Covers the reverse order of destruction. The scale change puts the zoom indicator to use before
// its view disappears. Afterwards both getters must return null, the canvas must still be there to
// take, and the appliance's destructor must cope without its view.
void TestCanvasAppliance::sceneAreaGoneFirst()
{
    // The window that showed the scene area took it down with it.
    m_appliance->sceneView()->setViewScale(2.0);
    delete m_appliance->sceneContainer();
    QVERIFY(!m_appliance->sceneContainer());
    QVERIFY(!m_appliance->sceneView());
    QCOMPARE(m_appliance->takeCanvas(), m_canvas.get());
    m_appliance.reset();
}

// The overlay is created by the first scale change, not with the appliance. The second change is
// checked through the same pointer, so the overlay is updated rather than replaced.
void TestCanvasAppliance::zoomIndicatorFollowsTheView()
{
    QVERIFY(!m_appliance->zoomIndicator()->overlay());
    m_appliance->sceneView()->setViewScale(1.5);
    ZoomIndicatorOverlay* overlay = m_appliance->zoomIndicator()->overlay();
    QVERIFY(overlay);
    QVERIFY(!overlay->isHidden());
    QCOMPARE(overlay->text(), QStringLiteral("150%"));
    // It stays 600 ms, then fades.
    QTimer* hideTimer = overlay->findChild<QTimer*>();
    QVERIFY(hideTimer);
    QVERIFY(hideTimer->isActive());
    QCOMPARE(hideTimer->interval(), 600);

    m_appliance->sceneView()->setViewScale(0.5);
    QCOMPARE(overlay->text(), QStringLiteral("50%"));

    // This appliance was never put on a container, so removing it logs a warning, yet the overlay
    // must be hidden all the same.
    QTest::ignoreMessage(QtWarningMsg, "AbstractAppliance::removeFromContainer: not on container");
    m_appliance->removeFromApplianceContainer();
    QVERIFY(overlay->isHidden());
}

// The files are chosen in reverse alphabetical order, so sorting them by name anywhere on the way
// would show up in the final order.
void TestCanvasAppliance::addPicturesInChosenOrder()
{
    writePicture("e.png", QSize(40, 30), Qt::red);
    writePicture("d.png", QSize(40, 30), Qt::green);
    QVERIFY(TestSupport::writeFile(path("c.png"), "not a picture"));
    writePicture("b.png", QSize(40, 30), Qt::blue);
    writePicture("a.png", QSize(40, 30), Qt::yellow);
    // Differs from the test folder, so the checks below can tell the folder the dialog opened in
    // (the stored one) from the folder stored afterwards (the chosen one).
    Settings::defaultSettings()->setCollagePicturesDir(QDir::homePath());

    // The jitter of each placement, by the canvas's rule: 2 - next() % 5 on
    // each axis, two draws per picture that loads.
    RandomSource::seed(1234);
    QList<QPoint> jitter;
    for (int i = 0; i < 4; ++i) {
        // A remainder of 0 gives 2 and a remainder of 4 gives -2. The x draw must come before the
        // y draw; separate statements fix that order, which one expression with two calls might
        // not.
        const int dx = 2 - int(RandomSource::next() % 5);
        const int dy = 2 - int(RandomSource::next() % 5);
        jitter << QPoint(dx, dy);
    }
    // The same seed again makes the canvas draw the very numbers computed above. Any other draw in
    // between would shift every later position.
    RandomSource::seed(1234);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^LoadImageThread::run: cannot read '.*c\\.png'"));
    DialogDriver::Seen seen;
    // Only arranges the answer; the dialog opens inside slotAddPicture(), which fills the record
    // then. So the record has to outlive that call.
    DialogDriver::answerFileDialog(m_dir->path(), {"e.png", "d.png", "c.png", "b.png", "a.png"}, &seen);
    Answerer answerer;
    m_appliance->slotAddPicture();
    // The one that did not load is named.
    QCOMPARE(answerer.seen.size(), 1);
    QVERIFY(answerer.seen.first().text.contains(QStringLiteral("\nc.png: ")));

    QVERIFY(seen.shown);
    QCOMPARE(seen.fileMode, int(QFileDialog::ExistingFiles));
    QCOMPARE(seen.directory, QDir::homePath());
    QCOMPARE(Settings::defaultSettings()->collagePicturesDir(), m_dir->path());

    SceneView* view = m_appliance->sceneView();
    const QRect r = view->viewport()->rect();
    // QRect::right() is left + width - 1, so a viewport 640 wide gives 639 / 2 = 319. Plain width
    // / 2 would give 320 and miss the expected position by a pixel.
    const QPoint centre = view->mapToScene(QPoint((r.right() - r.left()) / 2, (r.bottom() - r.top()) / 2)).toPoint();

    // Index 2 did not load: its place (60, 60) stays empty.
    const QList<int> indexes {0, 1, 3, 4};
    const QStringList names {"e.png", "d.png", "b.png", "a.png"};
    QCOMPARE(m_canvas->contents().size(), 4);
    for (int i = 0; i < 4; ++i) {
        auto* picture = qobject_cast<PictureContent*>(m_canvas->contents().at(i));
        QVERIFY(picture);
        QCOMPARE(QFileInfo(picture->filePaths().value(0)).fileName(), names.at(i));
        // The offset goes by the place in the selection, the jitter by the count of loaded
        // pictures. For b.png, i is 2 and its index 3: centre + jitter.at(2) + (90, 90).
        const QPoint expected = centre + jitter.at(i) + QPoint(30, 30) * indexes.at(i);
        QCOMPARE(picture->pos().toPoint(), expected);
    }
    QVERIFY(m_appliance->appliancePendingChanges());
}

// An empty list of names makes the driver cancel the dialog. Neither the canvas nor the remembered
// folder may change.
void TestCanvasAppliance::addPictureCancelled()
{
    const QString before = QDir::homePath();
    Settings::defaultSettings()->setCollagePicturesDir(before);
    DialogDriver::answerFileDialog(m_dir->path(), {});
    m_appliance->slotAddPicture();
    QVERIFY(m_canvas->contents().isEmpty());
    QCOMPARE(Settings::defaultSettings()->collagePicturesDir(), before);
}

// The good picture stands between two bad ones, so this also shows that a failure does not stop
// the files after it and that all failures end up in a single box.
void TestCanvasAppliance::unreadablePicturesAreNamed()
{
    // A photo cut short by a failed copy, and a text file named as a JPEG.
    writePicture("whole.jpg", QSize(160, 120), Qt::darkGreen);
    QFile whole(path("whole.jpg"));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    // The first half keeps the start of the JPEG, so the format is still recognised and only the
    // image data runs out. That gives a different reason from the text file's.
    QVERIFY(TestSupport::writeFile(path("cut.jpg"), whole.read(whole.size() / 2)));
    QVERIFY(TestSupport::writeFile(path("notes.jpg"), "shopping list\n"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^LoadImageThread::run: cannot read '.*cut\\.jpg'"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^LoadImageThread::run: cannot read '.*notes\\.jpg'"));

    Answerer answerer;
    DialogDriver::answerFileDialog(m_dir->path(), {"cut.jpg", "whole.jpg", "notes.jpg"});
    m_appliance->slotAddPicture();
    QCOMPARE(m_canvas->contents().size(), 1);
    QCOMPARE(answerer.seen.size(), 1);
    // A reference into the list; it is no longer valid once the list is cleared further down.
    const ModalPrompts::Request& box = answerer.seen.first();
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.title, QStringLiteral("Pictures not added"));
    const QStringList lines = box.text.split(QLatin1Char('\n'));
    // One heading plus one line for each failed file, in the order chosen; the picture that loaded
    // is not mentioned.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("These files could not be added:"));
    QCOMPARE(lines.at(1), QStringLiteral("cut.jpg: The file is damaged or incomplete."));
    // No image reader knows the text; Qt's reader says so.
    QCOMPARE(lines.at(2), QStringLiteral("notes.jpg: Unsupported image format"));
    QCOMPARE(box.parent.data(), m_appliance->dialogParent());

    // One file alone is named as one.
    answerer.seen.clear();
    // Each ignoreMessage() covers one message, so the second attempt needs its own.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^LoadImageThread::run: cannot read '.*cut\\.jpg'"));
    DialogDriver::answerFileDialog(m_dir->path(), {"cut.jpg"});
    m_appliance->slotAddPicture();
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().text,
        QStringLiteral("This file could not be added:\ncut.jpg: The file is damaged or incomplete."));
}

void TestCanvasAppliance::backPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readable");
    QTest::newRow("picture") << "back.png" << true;
    QTest::newRow("damaged file") << "broken.png" << false;
}

// The callback runs only for a picture that loaded. For the damaged file nothing is delivered and
// one box appears instead.
void TestCanvasAppliance::backPicture()
{
    QFETCH(QString, name);
    QFETCH(bool, readable);
    if (readable)
        writePicture(name, QSize(64, 48), Qt::cyan);
    else
        QVERIFY(TestSupport::writeFile(path(name), "\x89PNG broken"));

    // A list rather than a single string, so a second delivery would be noticed.
    QList<QString> delivered;
    QSize size;
    Answerer answerer;
    if (!readable)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^LoadImageThread::run: cannot read"));
    DialogDriver::Seen seen;
    DialogDriver::answerFileDialog(m_dir->path(), {name}, &seen);
    m_appliance->selectBackContent([&](int index, const QString& file, const QImage& image) {
        QCOMPARE(index, 0);
        delivered << file;
        size = image.size();
    });

    QCOMPARE(seen.fileMode, int(QFileDialog::ExistingFile));
    // Checked for both rows: the folder is remembered even when the chosen file cannot be loaded.
    QCOMPARE(Settings::defaultSettings()->backContentDir(), m_dir->path());
    if (readable) {
        QCOMPARE(delivered, QList<QString>{path(name)});
        QCOMPARE(size, QSize(64, 48));
        QVERIFY(answerer.seen.isEmpty());
    } else {
        QVERIFY(delivered.isEmpty());
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen.first().icon, QMessageBox::Warning);
        QCOMPARE(answerer.seen.first().title, QStringLiteral("Error"));
        QCOMPARE(answerer.seen.first().text, QStringLiteral("Failed to load file."));
        QVERIFY(!answerer.seen.first().parent);
    }
}

void TestCanvasAppliance::saveCanvasWritesSceneSize()
{
    m_canvas->modeInfo()->setFixedSize(QSizeF(321, 203));
    // The mode's fixed size wins over the size passed: the scene becomes 321 x 203, not 10 x 10.
    // The following tests set their scene size in the same two steps.
    m_canvas->resize(QSize(10, 10));
    QCOMPARE(m_canvas->sceneRectangle(), QRectF(0, 0, 321, 203));
    m_canvas->addPictureContent(QStringLiteral("red.png"), solid(QSize(40, 30), Qt::red), QPoint(100, 100));

    Answerer answerer;
    DialogDriver::answerFileDialog(m_dir->path(), {"out.png"});
    QVERIFY(m_appliance->saveCanvas());
    QVERIFY(answerer.seen.isEmpty());
    QImageReader reader(path("out.png"));
    QCOMPARE(reader.size(), QSize(321, 203));

    // Cancelled: nothing written, false.
    DialogDriver::answerFileDialog(m_dir->path(), {});
    QVERIFY(!m_appliance->saveCanvas());
}

void TestCanvasAppliance::saveCanvas2_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<QSize>("expected");
    // The back picture is 640 x 480; the scene 321 x 203.
    QTest::newRow("back picture alone: its own pixels") << "" << QSize(640, 480);
    QTest::newRow("a picture added: the scene") << "picture" << QSize(321, 203);
    QTest::newRow("a text added: the scene") << "text" << QSize(321, 203);
}

// Unlike saveCanvas(), the output size depends on the contents: a back picture alone is written at
// its own 640 x 480, while any of the added contents here brings the scene size back.
void TestCanvasAppliance::saveCanvas2()
{
    QFETCH(QString, second);
    QFETCH(QSize, expected);
    m_canvas->modeInfo()->setFixedSize(QSizeF(321, 203));
    m_canvas->resize(QSize(10, 10));
    PictureContent* back = m_canvas->createPicture(QPoint(10, 10), false);
    QVERIFY(back->loadFromFile(QStringLiteral("back.png"), solid(QSize(640, 480), Qt::darkGreen), true, true, false));
    m_canvas->setBackContent(back);
    if (second == "picture")
        m_canvas->addPictureContent(QStringLiteral("red.png"), solid(QSize(40, 30), Qt::red), QPoint(100, 100));
    if (second == "text") {
        m_canvas->addTextContent();
        // The back picture counts as a content too, so 2 means that the text was really added.
        QCOMPARE(m_canvas->contents().size(), 2);
    }

    DialogDriver::answerFileDialog(m_dir->path(), {"out.png"});
    QVERIFY(m_appliance->saveCanvas2());
    QImageReader reader(path("out.png"));
    QCOMPARE(reader.size(), expected);
    // (320, 240) is the middle of the 640 x 480 output. Its colour shows that the picture itself
    // was written, not just an image of the right size.
    if (second.isEmpty())
        QCOMPARE(reader.read().pixelColor(320, 240), QColor(Qt::darkGreen));
}

void TestCanvasAppliance::saveFailureIsReported()
{
    m_canvas->modeInfo()->setFixedSize(QSizeF(64, 64));
    m_canvas->resize(QSize(10, 10));
    // A folder in the way cannot be written: a regular file holds its name
    // (permissions would not stop root).
    QVERIFY(TestSupport::writeFile(path("blocker"), "x"));
    // The full path goes to the dialog as the file name. The system refuses it with ENOTDIR
    // because "blocker" is a file; the text is taken from strerror() since its wording depends on
    // the system.
    const QString target = path("blocker/out.png");

    Answerer answerer;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^SaveImageThread::run: cannot write"));
    DialogDriver::answerFileDialog(m_dir->path(), {target});
    QVERIFY(!m_appliance->saveCanvas());
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().icon, QMessageBox::Warning);
    QCOMPARE(answerer.seen.first().title, QStringLiteral("Error"));
    // With the system's reason: the folder is no folder.
    QCOMPARE(answerer.seen.first().text,
        QStringLiteral("Failed to save file:") + target + "\n" + QString::fromLocal8Bit(std::strerror(ENOTDIR)));
}

void TestCanvasAppliance::renderTooLargeForMemory()
{
    // No image of this size can be allocated: the render comes back null.
    m_canvas->modeInfo()->setFixedSize(QSizeF(200000, 200000));
    m_canvas->resize(QSize(10, 10));
    auto container = std::make_unique<RecordingContainer>();
    m_appliance->addToApplianceContainer(container.get());

    Answerer answerer;
    bool printDialogRan = false;
    answerer.onDialog = [&](QDialog*) {
        printDialogRan = true;
        return int(QDialog::Rejected);
    };
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Canvas::renderedImage: no image"));
    m_appliance->slotPrint();
    // Printing renders first, and without an image the print dialog must not open at all.
    QVERIFY(!printDialogRan);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Canvas::renderedImage: no image"));
    DialogDriver::answerFileDialog(m_dir->path(), {"out.png"});
    QVERIFY(!m_appliance->saveCanvas());
    QVERIFY(!QFileInfo::exists(path("out.png")));

    // One box from printing and one from saving, both with the attached container as parent.
    QCOMPARE(answerer.seen.size(), 2);
    for (const ModalPrompts::Request& request : std::as_const(answerer.seen)) {
        QCOMPARE(request.icon, QMessageBox::Critical);
        QCOMPARE(request.title, QGuiApplication::applicationDisplayName());
        QCOMPARE(request.text, QStringLiteral("Not enough memory."));
        QCOMPARE(request.parent.data(), container.get());
    }
    // Detaches while the container still exists; it is destroyed at the end of this function,
    // before cleanup() runs.
    m_appliance->removeFromApplianceContainer();
}

void TestCanvasAppliance::printCarriesChoicesOver()
{
    m_canvas->modeInfo()->setFixedSize(QSizeF(120, 80));
    m_canvas->resize(QSize(10, 10));
    // The print choices are static and shared by all canvas appliances, so they are reset here and
    // again at the end to keep other tests unaffected.
    CanvasAppliance::s_PrintInfo = PrintInfo();

    Answerer answerer;
    QList<PrintInfo> atStart;
    QList<PrintInfo> left;
    QList<QSize> images;
    answerer.onDialog = [&](QDialog* dialog) {
        auto* print = qobject_cast<PrintDialog*>(dialog);
        if (!print)
            return int(QDialog::Rejected);
        // Read before the changes below, so this is what the dialog was opened with; the second
        // reading is what the user leaves behind.
        atStart << print->printInfo();
        images << print->image().size();
        // The user turns the page and switches off fitting, then cancels.
        print->setLandscape(true);
        // Found by object name, so renaming the check box in the dialog means changing this line
        // too.
        print->findChild<QCheckBox*>(QStringLiteral("fitToPageCheckBox"))->setChecked(false);
        left << print->printInfo();
        return int(QDialog::Rejected);
    };
    m_appliance->slotPrint();

    // Another canvas appliance prints next and starts from those choices.
    Canvas other(72, 72, nullptr);
    other.modeInfo()->setFixedSize(QSizeF(50, 40));
    other.resize(QSize(10, 10));
    TestAppliance second(&other);
    second.slotPrint();
    // Taken by hand because cleanup() knows only the fixture's own appliance.
    second.takeCanvas();

    // The first dialog starts from the defaults (it may pick a printer of
    // the system); the second from what the first left.
    QCOMPARE(atStart.size(), 2);
    // Compared field by field, since the printer of the first dialog depends on the system.
    QVERIFY(!atStart.at(0).landscape);
    QVERIFY(atStart.at(0).fitToPage);
    QCOMPARE(atStart.at(1), left.at(0));
    QVERIFY(atStart.at(1).landscape);
    QVERIFY(!atStart.at(1).fitToPage);
    QVERIFY(atStart.at(1).color);
    // Each dialog gets the image of its own canvas at scene size; only the choices are shared.
    QCOMPARE(images, (QList<QSize>{QSize(120, 80), QSize(50, 40)}));
    QVERIFY(CanvasAppliance::s_PrintInfo.landscape);
    CanvasAppliance::s_PrintInfo = PrintInfo();
}

void TestCanvasAppliance::printIsNamedAfterTheProject_data()
{
    // The canvas's project file, below the test's folder (empty: never
    // saved), and the name the print and the PDF get.
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("name");
    QTest::newRow("never saved: the mode's name") << QString() << "test";
    QTest::newRow("saved") << "Summer party.pmp2" << "Summer party";
    // Only the last suffix is cut, so the dot inside the name stays.
    QTest::newRow("dots in the name") << "album.v2.pmp2" << "album.v2";
}

void TestCanvasAppliance::printIsNamedAfterTheProject()
{
    QFETCH(QString, project);
    QFETCH(QString, name);
    m_canvas->modeInfo()->setFixedSize(QSizeF(40, 30));
    m_canvas->resize(QSize(10, 10));
    // No project file is written to disk; the path alone decides the names.
    if (!project.isEmpty())
        m_canvas->setProjectFile(path(project));
    TestSupport::TemporaryHome home;
    QVERIFY(home.isValid());
    // The temporary home contains this folder, so the start path of an unsaved project is known
    // and the real home is not involved.
    const QString documents = home.makeFolder(QStringLiteral("Documents"));

    Answerer answerer;
    QString documentName;
    QString start;
    QString pdfTitle;
    answerer.onDialog = [&](QDialog* dialog) {
        // The values are copied out while the dialog is open. If no print dialog came, the strings
        // would stay empty and the comparisons below would fail.
        if (auto* print = qobject_cast<PrintDialog*>(dialog)) {
            documentName = print->documentName();
            start = print->pdfDialogStart();
            pdfTitle = print->pdfPrinter()->docName();
        }
        return int(QDialog::Rejected);
    };
    m_appliance->slotPrint();

    QCOMPARE(documentName, name);
    QCOMPARE(pdfTitle, name);
    // Beside a saved project, else in the first existing fallback folder.
    QCOMPARE(start, (project.isEmpty() ? documents : m_dir->path()) + QLatin1Char('/') + name + ".pdf");
    CanvasAppliance::s_PrintInfo = PrintInfo();
}

// Supplies main() with a QApplication, which widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestCanvasAppliance)
#include "tst_canvasappliance.moc"
