// The panorama photo list driven through its own controls: the form as the
// user sees it, the count line and Next, the style hint, the count warnings
// before anything starts, photos from the dialog and from the caller (with
// the same-file rule), and how each ending of a stitch is told.
#include "panorama/PanoramaAppliance.h"

#include "appframe/ApplianceTestSupport.h"
#include "appframe/ModalPrompts.h"
#include "appframe/Settings.h"
#include "appframe/Workflow.h"
#include "support/BusyShowSpy.h"
#include "app/DefaultWorkflowCreators.h"
#include "support/DialogDriver.h"
#include "panorama/PRetouchAppliance.h"
#include "panorama/engine/IQPanoramaEngine.h"
#include "SkyRow.h"
#include "SyntheticViews.h"
#include "canvas/Canvas.h"
#include "filebrowser/IQThumbsViewer.h"
#include "files/IQThumbnailItem.h"
#include "widgets/PixmapButton.h"
#include "widgets/PixmapTextButton.h"
#include "widgets/QWaitingDialog.h"

#include <QButtonGroup>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// The tests build PanoramaAppliance alone for its form, or reach it through a RealRoad, a real
// Workflow whose home is a fake, and then press its buttons or call its finish slot. listPhotos
// writes small photos into the temporary directory and starts the list with them. Message boxes
// are answered and recorded by a Boxes object, which has to exist before the action that brings
// the message. A real stitch ends some time after Next is pressed, so those tests wait until a box
// has been recorded and then check its text and the appliance the workflow stands on.
const QString lineStyleV = QStringLiteral("QFrame\n{\n\tborder:none;\n\tbackground-color:black;\n\tmax-width : 1px;\n}");
// Compared as a whole string with styleSheet(), so the tabs, line breaks and spaces around the
// colon count. It differs from the vertical one in limiting the height instead of the width.
const QString lineStyleH = QStringLiteral("QFrame\n{\n\tborder:none;\n\tbackground-color:black;\n\tmax-height : 1px;\n}");

// QImage::save takes the file format from the extension of `path`, so "b.jpg" becomes a JPEG and
// "p0.png" a PNG. False means the file was not written, and the callers stop there.
bool writePhoto(const QString& path, const QSize& size = QSize(60, 40), const QColor& color = Qt::darkCyan)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image.save(path);
}

// The tests hold no pointer to the busy dialog, so it is looked for among the application's
// top-level widgets. One that exists but is hidden does not count.
bool anyBusyDialogVisible()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QWaitingDialog*>(widget) && widget->isVisible())
            return true;
    }
    return false;
}

// Answers every message box with OK and notes what it said, whether a busy
// dialog was still up, and how many busy dialogs showed before.
struct Boxes
{
    // In the order the boxes came up, so first() is the earliest and the size tells how many there
    // were.
    QList<ModalPrompts::Request> seen;
    // Stays true once a single box has found a busy dialog visible; later boxes cannot clear it.
    bool busyUnderBox = false;
    // The lambda holds `this`, so a Boxes has to stay where it was built and must not be copied or
    // moved. Being the last member, the responder is built after the fields it writes to and
    // destroyed before them.
    ModalPrompts::ScopedResponder responder {[this](const ModalPrompts::Request& request) {
        seen << request;
        busyUnderBox = busyUnderBox || anyBusyDialogVisible();
        return int(QMessageBox::Ok);
    }};
    // Comparing this list with a list of one text checks two things at once: the wording, and that
    // no second box came up.
    QStringList texts() const
    {
        QStringList all;
        for (const ModalPrompts::Request& request : seen)
            all << request.text;
        return all;
    }
};

// A workflow with the program's own appliances behind it, so that moving from the photo list to
// the retouch step or back home takes the real way.
struct RealRoad
{
    std::unique_ptr<Workflow> workflow;
    RealRoad()
    {
        Workflow::Creators creators;
        registerDefaultWorkflowCreators(creators);
        // Set after the default creators are registered, so that the fake home is the one that
        // remains. The other way round, the registration could put its own home over it.
        creators.home = [] { return new FakeAppliance(QStringLiteral("home")); };
        workflow = std::make_unique<Workflow>(nullptr, nullptr, creators);
    }
    ~RealRoad() { workflow.reset(); }
};

// A packed bitmap of the stitching tests saved as a photo file.
namespace SkyRowFile {
bool save(const QByteArray& dib, const QString& path)
{
    const QImage image = IQPanoramaEngine::dib2Image(dib.constData());
    // A bitmap that cannot be converted gives a null image, which is caught before saving. False
    // therefore means that either the conversion or the writing failed.
    return !image.isNull() && image.save(path);
}
} // namespace SkyRowFile

} // namespace

// Qt Test runs the private slots as tests, apart from its hooks: initTestCase runs once at the
// start, init and cleanup around each test function and each data row. A slot ending in `_data`
// fills the table for the test of the same name.
class TestPanoramaAppliance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formAndStart();
    void countLine_data();
    void countLine();
    void styleHintAtOnce();
    void countWarnings_data();
    void countWarnings();
    void failureMessages_data();
    void failureMessages();
    void panoramaOpensRetouch();
    void unmatchedPhotosAreNamed();
    void leftOutPhotosAreTold();
    void photosFromTheDialog();
    void photosFromTheCaller();
    void backGoesHome();

private:
    // Null when a photo could not be written or when the workflow stands on some other appliance,
    // so callers check the result first. A count of 0 gives an empty list. The pointer comes from
    // the workflow in `road` and is used while `road` lives.
    PanoramaAppliance* listPhotos(RealRoad& road, int count);

    // Made anew by init and dropped by cleanup, which deletes the directory with its files. Names
    // such as p0.png can thus come back in the next test or row without meeting an old file.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPanoramaAppliance::initTestCase()
{
    // From here on QStandardPaths gives test locations for writable files instead of the user's
    // own.
    QStandardPaths::setTestModeEnabled(true);
    // A native file dialog need not be made of Qt widgets, and code in this process could then not
    // fill it in. photosFromTheDialog depends on Qt's own dialog.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // countWarnings and failureMessages expect this name as the title of the message boxes.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vellumar"));
}

void TestPanoramaAppliance::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestPanoramaAppliance::cleanup()
{
    m_dir.reset();
}

// The photo list of command 5 with `count` photos, all selected.
PanoramaAppliance* TestPanoramaAppliance::listPhotos(RealRoad& road, int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = m_dir->filePath(QStringLiteral("p%1.png").arg(i));
        if (!writePhoto(path))
            return nullptr;
        paths << path;
    }
    road.workflow->startPanorama(paths);
    runQueue();
    // The cast gives null if the workflow did not end up on the photo list.
    return dynamic_cast<PanoramaAppliance*>(road.workflow->currentAppliance());
}

// Built without a workflow and without photos, so what is checked is the starting state: nothing
// pending, Next disabled, original size, the horizontal style and its hint. Texts and sizes are
// compared exactly, so a change of wording in the form has to be made here too.
void TestPanoramaAppliance::formAndStart()
{
    PanoramaAppliance appliance;
    const Ui::PanoramaApplianceElements& ui = appliance.form();

    QCOMPARE(appliance.applianceName(), QStringLiteral("Panorama"));
    QCOMPARE(appliance.windowTitle(), QStringLiteral("Panorama"));
    QVERIFY(!appliance.appliancePendingChanges());
    QCOMPARE(ui.addContentBox->parentWidget()->objectName(), QStringLiteral("PanoramaApplianceElements"));
    QCOMPARE(ui.addContentBox->parentWidget()->size(), QSize(677, 1187));
    // A property that was not set reads as an invalid variant, which turns into false and fails
    // the check.
    QCOMPARE(ui.addContentBox->property("@onTopbar").toBool(), true);

    // Top bar: Back and Add Photos as picture buttons the bar's height.
    const struct {
        PixmapButton* button;
        const char* name;
        const char* tip;
    } bar[] = {{ui.bHome, "bHome", "Back"}, {ui.bPicture, "bPicture", "Add Photos"}};
    for (const auto& entry : bar) {
        QCOMPARE(entry.button->objectName(), QLatin1String(entry.name));
        QCOMPARE(entry.button->toolTip(), QLatin1String(entry.tip));
        QCOMPARE(entry.button->fixedSize(), QSize(32, 32));
        QCOMPARE(entry.button->size(), QSize(32, 32));
        // A picture that did not load would leave the size and tooltip checks above content, so
        // the pixmap is checked on its own.
        QVERIFY(!entry.button->pixmap().isNull());
    }
    QCOMPARE(ui.line_6->styleSheet(), lineStyleV);
    QCOMPARE(ui.line_6->maximumSize(), QSize(1, 32));
    QCOMPARE(ui.label->text(), QStringLiteral("This is the 'add content' Box"));
    QCOMPARE(ui.label_6->text(), QStringLiteral("Select a group of photos and suitable options."));
    QCOMPARE(ui.label_6->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(ui.rightBox->objectName(), QStringLiteral("rightBox"));

    // Right bar.
    QCOMPARE(ui.canvasPropertiesBox->minimumWidth(), 260);
    QCOMPARE(ui.canvasPropertiesBox->maximumWidth(), 260);
    for (QFrame* line : {ui.line_5, ui.line_3, ui.line_2})
        QCOMPARE(line->styleSheet(), lineStyleH);
    QCOMPARE(ui.label_5->text(), QStringLiteral("Options"));
    QCOMPARE(ui.label_5->styleSheet(), QStringLiteral("font-weight:bold;color:rgba(67, 156, 243,255)"));
    QCOMPARE(ui.label_5->minimumHeight(), 16);
    QCOMPARE(ui.widget->minimumSize(), QSize(16, 16));
    QCOMPARE(ui.scrollArea->frameShape(), QFrame::NoFrame);
    QCOMPARE(ui.scrollArea->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(ui.scrollArea->widgetResizable());
    QCOMPARE(ui.scrollFrame->minimumWidth(), 240);
    QCOMPARE(ui.nextButton->text(), QStringLiteral("Next"));
    QCOMPARE(ui.nextButton->minimumWidth(), 190);
    QCOMPARE(ui.nextButton->maximumWidth(), 190);
    QVERIFY(!ui.nextButton->isEnabled());

    // Size panel: original size to start with.
    QCOMPARE(ui.largeChckButn->text(), QStringLiteral("Original Size"));
    QCOMPARE(ui.mediumChckButn->text(), QStringLiteral("1/2 Size"));
    QCOMPARE(ui.smallChckButn->text(), QStringLiteral("1/4 Size"));
    QVERIFY(ui.largeChckButn->isChecked());
    QCOMPARE(appliance.sizeGroup()->checkedId(), 0);
    // id() gives -1 for a button that is not in the group, so this also shows that the button was
    // added to it.
    QCOMPARE(appliance.sizeGroup()->id(ui.smallChckButn), 2);
    QCOMPARE(ui.label_2->text(),
        QStringLiteral("For printing,  select original size.  \nFor digital display or web sharing,  select a small size."));
    QCOMPARE(ui.label_2->maximumWidth(), 220);
    QVERIFY(ui.label_2->wordWrap());

    // Style panel: four 212 x 40 checkable buttons with their icons and ids.
    const struct {
        PixmapTextButton* button;
        const char* text;
        int id;
    } styles[] = {{ui.horButton, "Horizontal", 0}, {ui.verButton, "Vertical", 1}, {ui.fullButton, "360", 2},
        {ui.tileButton, "Tile", 3}};
    for (const auto& style : styles) {
        QCOMPARE(style.button->text(), QLatin1String(style.text));
        QCOMPARE(style.button->size(), QSize(212, 40));
        QVERIFY(style.button->isCheckable());
        QVERIFY(!style.button->pixmap().isNull());
        QCOMPARE(style.button->font().weight(), QFont::Normal);
        // The ids are the style numbers the count warnings use: countWarnings presses a style
        // through button(id), so 3 has to be Tile and 2 has to be 360.
        QCOMPARE(appliance.styleGroup()->id(style.button), style.id);
    }
    QVERIFY(ui.horButton->isChecked());
    QCOMPARE(ui.stitchingLabel->text(), QStringLiteral("For horizontal panoramas, you need to select 2 or more photos."));
    QCOMPARE(ui.stitchingLabel->maximumWidth(), 220);
    QVERIFY(ui.stitchingLabel->wordWrap());

    QCOMPARE(ui.countLabel->text(), QStringLiteral("No files"));
    QCOMPARE(appliance.thumbsViewer()->styleSheet(),
        QStringLiteral("QListView{background-color: transparent;border:1px solid black}"));
}

// The rows cover the three wordings of the line (nothing listed, nothing selected, some selected)
// and both sides of the limit for Next: one selected photo of five leaves it disabled, two enable
// it.
void TestPanoramaAppliance::countLine_data()
{
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("next");
    // Next from two selected photos, whatever the style.
    QTest::newRow("empty") << 0 << 0 << "No files" << false;
    QTest::newRow("5 listed, none selected") << 5 << 0 << "5 file(s)" << false;
    QTest::newRow("5 listed, 1 selected") << 5 << 1 << "1 of 5 file(s) selected." << false;
    QTest::newRow("5 listed, 2 selected") << 5 << 2 << "2 of 5 file(s) selected." << true;
    QTest::newRow("3 listed, all selected") << 3 << 3 << "3 of 3 file(s) selected." << true;
}

void TestPanoramaAppliance::countLine()
{
    QFETCH(int, listed);
    QFETCH(int, selected);
    QFETCH(QString, text);
    QFETCH(bool, next);
    RealRoad road;
    PanoramaAppliance* list = listPhotos(road, listed);
    QVERIFY(list);
    IQThumbsViewer* viewer = list->thumbsViewer();
    QCOMPARE(viewer->sourceCount(), listed);
    // The photos arrive selected. Without clearing, the row with 5 listed and 1 selected would
    // still count 5.
    viewer->clearSelection();
    // Select adds a row to those selected before, so a `selected` of 2 ends with rows 0 and 1. The
    // count line and Next have to follow these changes made through the selection model.
    for (int row = 0; row < selected; ++row)
        viewer->selectionModel()->select(viewer->model()->index(row, 0), QItemSelectionModel::Select);
    QCOMPARE(viewer->selectedCount(), selected);
    QCOMPARE(list->form().countLabel->text(), text);
    QCOMPARE(list->form().nextButton->isEnabled(), next);
    // The style does not change when Next may be pressed.
    list->form().tileButton->click();
    // Two photos are too few for a tile panorama, yet Next stays enabled. The style's own limits
    // are told when Next is pressed, as countWarnings checks.
    QCOMPARE(list->form().nextButton->isEnabled(), next);
}

// The label is read right after each click with no event processing in between, so the hint has to
// change within the click itself.
void TestPanoramaAppliance::styleHintAtOnce()
{
    PanoramaAppliance appliance;
    const Ui::PanoramaApplianceElements& ui = appliance.form();
    const QString before = ui.stitchingLabel->text();
    ui.smallChckButn->click();
    // The size buttons form a group of their own, and pressing one must leave the style hint
    // alone.
    QCOMPARE(ui.stitchingLabel->text(), before);
    ui.tileButton->click();
    QCOMPARE(ui.stitchingLabel->text(), QStringLiteral("For tile panoramas, you need to select 4 to 16 photos."));
    ui.fullButton->click();
    QCOMPARE(ui.stitchingLabel->text(), QStringLiteral("For 360-degree panoramas, you need to select 6 or more photos."));
    ui.verButton->click();
    QCOMPARE(ui.stitchingLabel->text(), QStringLiteral("For vertical panoramas, you need to select 2 or more photos."));
    QCOMPARE(appliance.styleGroup()->checkedId(), 1);
}

// The counts sit at the edges of the rules: 5 is one short for 360, while 3 and 17 lie just
// outside 4 to 16. Both are odd as well, yet the range message is expected, so the range is judged
// before the grid. 5 is within the range but fills no grid; 4 does, as 2 x 2, and passes.
void TestPanoramaAppliance::countWarnings_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("warning"); // empty: the stitch starts
    const QString grid
        = QStringLiteral("The selected photos cannot fill a full tile grid. Select an even number of photos, or 9.");
    const QString tile = QStringLiteral("For tile panoramas, you need to select 4 to 16 photos.");
    QTest::newRow("360 with 5") << 2 << 5
                                << "For 360-degree panoramas, you need to select 6 or more photos.";
    QTest::newRow("tile with 3") << 3 << 3 << tile;
    QTest::newRow("tile with 17") << 3 << 17 << tile;
    QTest::newRow("tile with 5") << 3 << 5 << grid;
    QTest::newRow("tile with 4") << 3 << 4 << QString();
    QTest::newRow("horizontal with 2") << 0 << 2 << QString();
}

void TestPanoramaAppliance::countWarnings()
{
    QFETCH(int, style);
    QFETCH(int, count);
    QFETCH(QString, warning);
    RealRoad road;
    PanoramaAppliance* list = listPhotos(road, count);
    QVERIFY(list);
    list->styleGroup()->button(style)->click();
    // Choosing a style must not touch the selection, or the count judged by Next would not be the
    // one in the row.
    QCOMPARE(list->thumbsViewer()->selectedCount(), count);

    // Notes whether the busy dialog came up.
    BusyShowSpy busy;

    // Both this and the spy above are in place before the click, because a count warning comes up
    // and is answered inside click().
    Boxes boxes;
    list->form().nextButton->click();
    // No waiting in this case: when click() returns, the box has been answered, and the busy
    // dialog must not have opened at all.
    if (!warning.isEmpty()) {
        QCOMPARE(boxes.texts(), QStringList {warning});
        QCOMPARE(boxes.seen.first().icon, QMessageBox::Warning);
        QCOMPARE(boxes.seen.first().title, QStringLiteral("Vellumar"));
        QVERIFY(!busy.opened);
        return;
    }
    // The stitch ran under the busy dialog. The small photos end it with a
    // failure (too small, or the stitch failing as a whole), which is told
    // once the dialog has gone; never a count warning.
    QVERIFY(QTest::qWaitFor([&] { return !boxes.seen.isEmpty(); }, 10000));
    QVERIFY(busy.opened);
    // Noted at the moment the box came up, so it shows the order: the busy dialog went first, then
    // the message was told.
    QVERIFY(!boxes.busyUnderBox);
    QCOMPARE(boxes.seen.size(), 1);
    // In failureMessages the code -4 has the same text as -2 and as 0 without an image, so this
    // settles the wording and not the exact code.
    QVERIFY2(boxes.texts().first() == PanoramaAppliance::failureText(-7)
            || boxes.texts().first() == PanoramaAppliance::failureText(-4),
        qPrintable(boxes.texts().first()));
    // List and selection stay for another try.
    QCOMPARE(list->thumbsViewer()->sourceCount(), count);
    QCOMPARE(list->thumbsViewer()->selectedCount(), count);
}

// -8, -3 and -7 have texts of their own, while -4, -2 and 0 without an image share the general
// one. A cancelled stitch, -1, is to end in silence.
void TestPanoramaAppliance::failureMessages_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text"); // empty: nothing is said
    QTest::newRow("-8 sizes differ")
        << -8 << "The selected photos do not have the same pixel size and therefore cannot be stitched.";
    QTest::newRow("-3 unreadable") << -3 << "Some selected photos are not supported or damaged.";
    QTest::newRow("-7 too small") << -7 << "The selected photos are too small.";
    QTest::newRow("-4 grid") << -4 << "Stitching failed.";
    QTest::newRow("-2 memory") << -2 << "Stitching failed.";
    // The code alone does not make a success: 0 with a null image has to be told as a failure.
    QTest::newRow("0 without image") << 0 << "Stitching failed.";
    QTest::newRow("-1 cancelled") << -1 << QString();
}

// The finish slot is called directly with a null image, so any code can be tried without running a
// stitch that would end in it.
void TestPanoramaAppliance::failureMessages()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    RealRoad road;
    PanoramaAppliance* list = listPhotos(road, 3);
    QVERIFY(list);
    // Leaves 2 of 3 selected. With all three selected, a list that selected everything again after
    // the failure would go unnoticed at the end.
    list->thumbsViewer()->selectionModel()->select(
        list->thumbsViewer()->model()->index(1, 0), QItemSelectionModel::Deselect);
    Boxes boxes;
    list->slotStitchFinished(QImage(), code);
    // Said only after a pause, for the busy dialog to go first.
    QVERIFY(boxes.seen.isEmpty());
    // Three times the delay leaves room for a late timer. For a cancelled stitch it is the time in
    // which a box would have shown up.
    QTest::qWait(PanoramaAppliance::messageDelayMsecs * 3);
    if (text.isEmpty()) {
        QVERIFY(boxes.seen.isEmpty());
    } else {
        QCOMPARE(boxes.texts(), QStringList {text});
        QCOMPARE(boxes.seen.first().icon, QMessageBox::Warning);
        QCOMPARE(boxes.seen.first().title, QStringLiteral("Vellumar"));
        QCOMPARE(boxes.seen.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    QCOMPARE(road.workflow->currentAppliance(), list);
    QCOMPARE(list->thumbsViewer()->sourceCount(), 3);
    QCOMPARE(list->thumbsViewer()->selectedCount(), 2);
}

// Starts from a finished image and code 0, without a stitch, and follows the way from the list to
// the retouch step.
void TestPanoramaAppliance::panoramaOpensRetouch()
{
    RealRoad road;
    PanoramaAppliance* list = listPhotos(road, 2);
    QVERIFY(list);
    // The image the worker hands over is already cropped: it is shown as it is.
    QImage panorama(90, 30, QImage::Format_RGB32);
    panorama.fill(QColor(10, 200, 90));
    Boxes boxes;
    list->slotStitchFinished(panorama, 0);
    runQueue();
    auto* retouch = dynamic_cast<PRetouchAppliance*>(road.workflow->currentAppliance());
    QVERIFY(retouch);
    // The image went in as 90 x 30, so another crop or a scaling on the way would show as a
    // different size here.
    QCOMPARE(retouch->canvas()->sceneSize(), QSize(90, 30));
    QVERIFY(boxes.seen.isEmpty());
}

void TestPanoramaAppliance::unmatchedPhotosAreNamed()
{
    // A row of four camera photographs whose first two show only sky,
    // stitched from the photo list: the warning names the photos that could
    // not be joined, the two sky photos among them, and the list stays for another try.
    const QImage scene = SkyRow::scene();
    if (scene.isNull())
        QSKIP("mate-backgrounds is not installed (scripts/test installs it)");
    const SyntheticViews views = SkyRow::views(scene);
    QStringList paths;
    for (int i = 0; i < 4; ++i) {
        const QString path = m_dir->filePath(QStringLiteral("sky-%1.png").arg(i));
        QVERIFY(SkyRowFile::save(SkyRow::render(views, i), path));
        paths << path;
    }
    RealRoad road;
    road.workflow->startPanorama(paths);
    runQueue();
    auto* list = dynamic_cast<PanoramaAppliance*>(road.workflow->currentAppliance());
    QVERIFY(list);
    QCOMPARE(list->thumbsViewer()->selectedCount(), 4);
    Boxes boxes;
    list->form().nextButton->click();
    // A real stitch of four photographs runs here, hence the limit of two minutes. The wait ends
    // as soon as a box has been recorded.
    QVERIFY(QTest::qWaitFor([&] { return !boxes.seen.isEmpty(); }, 120000));
    QCOMPARE(boxes.seen.size(), 1);
    const QString text = boxes.texts().first();
    QCOMPARE(boxes.seen.first().icon, QMessageBox::Warning);
    // The message is the text for -9, then an empty line, then the paths. The section after the
    // first empty line is what gets split into lines below.
    QVERIFY2(text.startsWith(PanoramaAppliance::failureText(-9)), qPrintable(text));
    // One photo a line, each once: both sky photos, and only listed ones.
    const QStringList lines = text.section(QStringLiteral("\n\n"), 1).split(QLatin1Char('\n'));
    // The message writes paths with the platform's separators, so they are converted before being
    // compared with `paths`.
    QVERIFY2(lines.contains(QDir::toNativeSeparators(paths[0])) && lines.contains(QDir::toNativeSeparators(paths[1])),
        qPrintable(text));
    // How many photos are named is left open: the two sky photos have to be there, and the other
    // two may be.
    for (const QString& line : lines) {
        QCOMPARE(lines.count(line), 1);
        QVERIFY(paths.contains(QDir::fromNativeSeparators(line)));
    }
    // In the order the list shows them (by name here), not the selection's.
    for (qsizetype i = 1; i < lines.size(); ++i)
        QVERIFY2(paths.indexOf(QDir::fromNativeSeparators(lines[i - 1]))
                < paths.indexOf(QDir::fromNativeSeparators(lines[i])), qPrintable(text));
    // Building the message again from the lines found and comparing the whole settles the parts
    // the checks above do not look at.
    QCOMPARE(text, PanoramaAppliance::unmatchedPhotosText(QList<QString>(lines.begin(), lines.end())));
    QVERIFY(!boxes.busyUnderBox);
    QCOMPARE(road.workflow->currentAppliance(), list);
    QCOMPARE(list->thumbsViewer()->selectedCount(), 4);
}

void TestPanoramaAppliance::leftOutPhotosAreTold()
{
    // A row of five whose second photo lies 6 % of the width from the first
    // and from the third: the panorama goes without it, opens in the retouch
    // step, and the user is told which photo was left out and why.
    const QString photo = SyntheticViews::photoPath();
    if (photo.isEmpty())
        QSKIP("mate-backgrounds is not installed (scripts/test installs it)");
    // Half of the 320 pixel width over the tangent of 30 degrees, about 277 pixels, which gives
    // views 60 degrees across.
    const double focal = 160 / std::tan(30 * M_PI / 180);
    const SyntheticViews views(QImage(photo), SyntheticViews::Surface::Cylinder, 320, 240, focal);
    // 6 % of 320 is 19.2 pixels, and atan(19.2 / 277) is about 4 degrees.
    const double near = std::atan(0.06 * 320 / focal);
    // The full view angle of 60 degrees times 0.6 is 36 degrees, so the neighbours further along
    // share 40 % of their angle.
    const double step = 2 * std::atan(160 / focal) * 0.6;
    // The views stand at about 0, 4, 8, 44 and 80 degrees along the row. The third is 8 degrees
    // from the first, twice as far as the second, and remains in the panorama.
    const QList<SyntheticViews::Camera> cameras{{0, 0, 0}, {near, 0, 0}, {2 * near, 0, 0},
                                                {2 * near + step, 0, 0}, {2 * near + 2 * step, 0, 0}};
    QStringList paths;
    for (int i = 0; i < cameras.size(); ++i) {
        const QString path = m_dir->filePath(QStringLiteral("near-%1.png").arg(i));
        QVERIFY(SkyRowFile::save(views.render(cameras[i]), path));
        paths << path;
    }
    RealRoad road;
    road.workflow->startPanorama(paths);
    runQueue();
    auto* list = dynamic_cast<PanoramaAppliance*>(road.workflow->currentAppliance());
    QVERIFY(list);
    Boxes boxes;
    list->form().nextButton->click();
    QVERIFY(QTest::qWaitFor([&] { return !boxes.seen.isEmpty(); }, 120000));
    // The whole list of texts is compared, so the second photo has to be the one photo named and
    // this the one message shown.
    QCOMPARE(boxes.texts(), QStringList{PanoramaAppliance::leftOutPhotosText({paths[1]})});
    // An information and not a warning, since a panorama did come out. The warning icon goes with
    // the failures in the tests above.
    QCOMPARE(boxes.seen.first().icon, QMessageBox::Information);
    // Nothing runs the queue after the wait, so the retouch step has to be current by the time the
    // message has been recorded.
    QVERIFY(dynamic_cast<PRetouchAppliance*>(road.workflow->currentAppliance()));
}

void TestPanoramaAppliance::photosFromTheDialog()
{
    // Two names differing only in case are two photos here; the same photo
    // reached through a link is one; a text file is no photo.
    const QString upper = m_dir->filePath(QStringLiteral("IMG_1.png"));
    // This needs a file system that tells case apart. On one that does not, the second write would
    // replace the first photo, and both names would mean the same file.
    const QString lower = m_dir->filePath(QStringLiteral("img_1.png"));
    QVERIFY(writePhoto(upper, QSize(60, 40), Qt::red));
    QVERIFY(writePhoto(lower, QSize(60, 40), Qt::blue));
    QVERIFY(QFile::link(upper, m_dir->filePath(QStringLiteral("link.png"))));
    // Opening for writing creates the file, which stays empty. The temporary QFile closes it at
    // the end of the statement.
    QVERIFY(QFile(m_dir->filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly));

    PanoramaAppliance appliance;
    DialogDriver::Seen seen;
    // Set up before the click, because the dialog opens and is answered within it; `seen` is read
    // straight afterwards.
    DialogDriver::answerFileDialog(m_dir->path(), {QStringLiteral("IMG_1.png"), QStringLiteral("img_1.png")}, &seen);
    appliance.form().bPicture->click();
    QVERIFY(seen.shown);
    QCOMPARE(seen.fileMode, int(QFileDialog::ExistingFiles));
    QStringList listed;
    for (const auto& item : appliance.thumbsViewer()->getAllThumbnails(false))
        listed << QFileInfo(item->path()).fileName();
    QCOMPARE(listed, (QStringList {"IMG_1.png", "img_1.png"}));
    // The directory the photos were picked from has to be remembered in the settings. Both sides
    // are made canonical because the temporary directory may itself be reached through a link.
    QCOMPARE(QDir(Settings::defaultSettings()->panoramaPicturesDir()).canonicalPath(),
        QDir(m_dir->path()).canonicalPath());

    // Through the caller: the link and the "./" form name listed photos.
    appliance.addPhotos({m_dir->filePath(QStringLiteral("link.png")), m_dir->path() + QStringLiteral("/./img_1.png"),
        m_dir->filePath(QStringLiteral("notes.txt"))});
    // Still the two from the dialog: the link leads to IMG_1.png, the "./" path to img_1.png, and
    // notes.txt is refused.
    QCOMPARE(appliance.thumbsViewer()->sourceCount(), 2);
}

void TestPanoramaAppliance::photosFromTheCaller()
{
    const QString a = m_dir->filePath(QStringLiteral("a.png"));
    const QString b = m_dir->filePath(QStringLiteral("b.jpg"));
    QVERIFY(writePhoto(a));
    QVERIFY(writePhoto(b));
    PanoramaAppliance appliance;
    // Listed in order, each once, and all selected.
    appliance.addPhotos({a, b, a});
    QStringList listed;
    for (const auto& item : appliance.thumbsViewer()->getAllThumbnails(false))
        listed << item->path();
    // `a` was given twice. It keeps its first place, and the second mention adds nothing.
    QCOMPARE(listed, (QStringList {a, b}));
    QCOMPARE(appliance.thumbsViewer()->selectedCount(), 2);
    // Two selected photos are just enough for Next, so photos from the caller can be stitched with
    // no further click.
    QVERIFY(appliance.form().nextButton->isEnabled());
    QCOMPARE(appliance.form().countLabel->text(), QStringLiteral("2 of 2 file(s) selected."));
    // Nothing to list leaves the list as it was.
    appliance.addPhotos({});
    QCOMPARE(appliance.thumbsViewer()->sourceCount(), 2);
}

void TestPanoramaAppliance::backGoesHome()
{
    RealRoad road;
    PanoramaAppliance* list = listPhotos(road, 2);
    QVERIFY(list);
    // The home appliance and the photo list on top of it.
    QCOMPARE(road.workflow->nodeCount(), 2);
    Boxes boxes;
    list->form().bHome->click();
    runQueue();
    // Back takes the list off the workflow again, so `list` is not used after the click.
    QCOMPARE(road.workflow->nodeCount(), 1);
    QCOMPARE(road.workflow->applianceName(), QStringLiteral("home"));
    // Leaving asks nothing, although two photos are still listed and selected.
    QVERIFY(boxes.seen.isEmpty());
}

// Creates the application object before the tests run; the widgets built in them cannot exist
// without it.
QTEST_MAIN(TestPanoramaAppliance)
#include "tst_panoramaappliance.moc"
