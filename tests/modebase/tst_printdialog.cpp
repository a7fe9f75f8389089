// The print dialog with no print server reachable: the printer-less form,
// the placement rule, the preview, PDF output read back with poppler-utils,
// and how failures of the PDF file are reported.
#include "modebase/PrintDialog.h"
#include "appframe/ModalPrompts.h"

#include "support/PdfReadback.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

// Runs PrintDialog inside the test process and checks its form, its settings record, its placement
// arithmetic and the PDF files it writes. The main() at the end points CUPS at a dead socket
// before the application exists, and initTestCase() confirms that no printer is listed, which the
// later tests build on. Tests that export install a responder which answers the file dialog in
// code, then read the result back from disk. The _data functions fill the rows that the test of
// the same name fetches. Declaring PrintInfo as a metatype lets it be a column in such a table.
Q_DECLARE_METATYPE(PrintInfo)

namespace {

// Answers the PDF file dialog with `path` (empty: cancels) and records
// every message shown.
struct Prompts
{
    // The responder's lambda holds `this`, so a Prompts has to stay where it was built. Left
    // without a path, it rejects the file dialog.
    explicit Prompts(QString pdfPath = QString())
        : path(std::move(pdfPath))
        , responder([this](const ModalPrompts::Request& request) {
            if (request.kind == ModalPrompts::Kind::Dialog) {
                ++fileDialogs;
                auto* dialog = qobject_cast<QFileDialog*>(request.dialog);
                // A dialog of another kind is rejected as well, so an unexpected prompt cannot
                // pass for a chosen path.
                if (!dialog || path.isEmpty())
                    return int(QDialog::Rejected);
                // Read before selectFile() replaces the selection: this is the file the dialog
                // itself proposed, or an empty string if it proposed none.
                startedAt = dialog->selectedFiles().value(0);
                dialog->selectFile(path);
                // Runs after the path is picked but before the file dialog returns, so it comes
                // ahead of the export's own writing.
                if (beforeWrite)
                    beforeWrite();
                return int(QDialog::Accepted);
            }
            // A request that is not a dialog is a message box. For a failed export it comes once
            // the write is over, so the hook can undo what beforeWrite set up.
            if (afterWrite)
                afterWrite();
            messages << request;
            return int(QMessageBox::Ok);
        })
    {
    }

    QString path;
    int fileDialogs = 0;
    QString startedAt;
    QList<ModalPrompts::Request> messages;
    std::function<void()> beforeWrite;
    std::function<void()> afterWrite;
    // Declared last, so it is built after the members its lambda uses and destroyed before them.
    ModalPrompts::ScopedResponder responder;
};

// Returns the SHA-256 of the content, or an empty array when the file cannot be opened. An empty
// file still gives a 32-byte hash, so isEmpty() on the result means unreadable, not empty.
QByteArray fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A printer whose page is simple to work with by hand: 300 x 450 points
// with 30-point margins. At 96 dpi (screen resolution here) one point is
// 96 / 72 = 4/3 pixels, so the paper is 400 x 600 pixels, the margins 40,
// and the printable area 320 x 520 pixels portrait, 520 x 320 landscape.
void makeTestPrinter(QPrinter& printer, bool landscape)
{
    // The PDF format makes the page layout independent of installed printers. ExactMatch keeps the
    // odd paper size instead of snapping it to a standard one nearby.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(300, 450), QPageSize::Point, QString(), QPageSize::ExactMatch),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(30, 30, 30, 30), QPageLayout::Point));
}

} // namespace

// Each test builds its own PrintDialog, so no dialog state carries over from one test to the next;
// only the temporary folder is shared.
class TestPrintDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noPrintServer();
    void form();
    void printInfoRoundTrip_data();
    void printInfoRoundTrip();
    void imagePrintRect_data();
    void imagePrintRect();
    void preview();
    void pdfPage_data();
    void pdfPage();
    void pdfPathStartsAtLastFile();
    void pdfDialogStartsInAnExistingFolder_data();
    void pdfDialogStartsInAnExistingFolder();
    void pdfCarriesTheDocumentName_data();
    void pdfCarriesTheDocumentName();
    void pdfNameEndsInPdf_data();
    void pdfNameEndsInPdf();
    void noImageClosesWithoutOutput();
    void cancelledPathDialogKeepsDialogOpen();
    void unwritablePathReportsError();
    void failedWriteKeepsExistingPdf();
    void screenshots_data();
    void screenshots();

private:
    // Shared by the tests for the whole run, so they use different file names in it. Tests that
    // compare a folder's full listing make a folder of their own.
    QTemporaryDir m_dir;
};

void TestPrintDialog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A listed printer would enable "Print" and hide the placeholder, so this stops the run early
    // instead of letting later tests fail for an unclear reason.
    QCOMPARE(QPrinterInfo::availablePrinterNames(), QStringList());
}

// Checks the printer-less form on screen, then that print() just closes it, then that the same
// dialog can be shown again and still export.
void TestPrintDialog::noPrintServer()
{
    PrintDialog dialog(PrintInfo{});
    dialog.setImage(PdfReadback::smoothPicture(120, 80));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto* placeholder = dialog.findChild<QLabel*>("printerListPlaceholder");
    QVERIFY(placeholder);
    // isVisible() is true only when the parents are shown too, so these checks have to follow
    // show().
    QVERIFY(placeholder->isVisible());
    QCOMPARE(placeholder->text(), QString("<No printers found>"));
    QVERIFY(!dialog.findChild<QComboBox*>("printerListComboBox")->isVisible());
    QVERIFY(!dialog.findChild<QPushButton*>("printButton")->isEnabled());
    // With "Print" disabled, the focus has to land on the PDF button, the output that still works.
    QCOMPARE(dialog.focusWidget(), dialog.findChild<QPushButton*>("exportPdfButton"));
    QVERIFY(!dialog.selectedPrinter());

    // "Print" is disabled; a call all the same only closes.
    dialog.print();
    QVERIFY(!dialog.isVisible());

    // PDF still works.
    dialog.show();
    const QString pdf = m_dir.filePath("no-server.pdf");
    Prompts prompts(pdf);
    dialog.findChild<QPushButton*>("exportPdfButton")->click();
    QVERIFY(prompts.messages.isEmpty());
    QVERIFY(!dialog.isVisible());
    QCOMPARE(PdfReadback::pageCount(pdf), 1);
}

void TestPrintDialog::form()
{
    PrintDialog dialog(PrintInfo{});
    QCOMPARE(dialog.windowTitle(), QString("Print"));
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.minimumSize(), QSize(480, 400));
    QCOMPARE(dialog.maximumSize(), QSize(627, 400));
    auto* preview = dialog.findChild<QLabel*>("previewLabel");
    QCOMPARE(preview->size(), QSize(180, 180));
    // Checked before showing: while another button has the focus, Qt lends
    // it the default.
    QVERIFY(dialog.findChild<QPushButton*>("printButton")->isDefault());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Measured again after showing, because the layout is applied then and could have stretched or
    // shrunk the label.
    QCOMPARE(preview->size(), QSize(180, 180));

    // Pairs of object name and displayed text. The names tie the test to the form: renaming a
    // widget there makes findChild() return null here.
    const QList<std::pair<const char*, const char*>> texts = {
        { "label", "Printer:" },
        { "label_3", "Page orientation:" },
        { "portrait", "Portrait" },
        { "landscape", "Landscape" },
        { "label_5", "Color mode:" },
        { "grayscale", "Grayscale" },
        { "color", "Color" },
        { "fitToPageCheckBox", "Fit to page" },
        { "exportPdfButton", "PDF" },
        { "printButton", "Print" },
        { "cancelButton", "Cancel" },
    };
    for (const auto& [name, text] : texts) {
        QWidget* widget = dialog.findChild<QWidget*>(name);
        QVERIFY2(widget, name);
        // Labels, radio buttons, check boxes and push buttons share no base class with text(), but
        // each has a "text" property, so one loop can read them all.
        QCOMPARE(widget->property("text").toString(), QString(text));
    }

    // The tab order ends Print, Cancel, printer list: the widgets Tab stops
    // at, in the focus chain from "Print" on.
    auto nextTabStop = [](QWidget* widget) {
        // Steps at least once, so the starting widget is not its own answer while another tab stop
        // exists. The chain is a ring, and the loop ends only because some widget in it accepts
        // Tab. Visibility and enabled state are not looked at, so the printer list counts although
        // it is hidden here.
        do
            widget = widget->nextInFocusChain();
        while (!(widget->focusPolicy() & Qt::TabFocus));
        return widget;
    };
    QWidget* print = dialog.findChild<QWidget*>("printButton");
    QCOMPARE(nextTabStop(print), dialog.findChild<QWidget*>("cancelButton"));
    QCOMPARE(nextTabStop(nextTabStop(print)), dialog.findChild<QWidget*>("printerListComboBox"));
}

void TestPrintDialog::printInfoRoundTrip_data()
{
    QTest::addColumn<PrintInfo>("given");
    // The two click columns mean "change it", not "turn it on": the test clicks whichever
    // orientation is not set, and toggles the check box.
    QTest::addColumn<bool>("clickLandscape");
    QTest::addColumn<bool>("clickFit");

    QTest::newRow("initial, untouched") << PrintInfo{} << false << false;
    QTest::newRow("initial, landscape and fit off") << PrintInfo{} << true << true;
    // No printer of this name is listed, yet the name has to come back unchanged in the record.
    QTest::newRow("all flags turned, untouched") << PrintInfo{ "gone-printer", true, false, true, false } << false << false;
    QTest::newRow("all flags turned, back to portrait and fit on")
        << PrintInfo{ "gone-printer", true, false, true, false } << true << true;
}

// Hands a record to the dialog, checks that the widgets show it, clicks, and compares the record
// read back with one changed by the same steps.
void TestPrintDialog::printInfoRoundTrip()
{
    QFETCH(PrintInfo, given);
    QFETCH(bool, clickLandscape);
    QFETCH(bool, clickFit);

    PrintDialog dialog(given);
    dialog.setImage(PdfReadback::smoothPicture(40, 30));
    auto* grayscale = dialog.findChild<QRadioButton*>("grayscale");
    auto* color = dialog.findChild<QRadioButton*>("color");
    QCOMPARE(color->isChecked(), given.color);
    QCOMPARE(grayscale->isChecked(), !given.color);
    QCOMPARE(dialog.findChild<QRadioButton*>("landscape")->isChecked(), given.landscape);
    QCOMPARE(dialog.findChild<QRadioButton*>("portrait")->isChecked(), !given.landscape);
    QCOMPARE(dialog.findChild<QCheckBox*>("fitToPageCheckBox")->isChecked(), given.fitToPage);
    // Reading back without a click must change nothing, not even the name of a printer that is not
    // there.
    QCOMPARE(dialog.printInfo(), given);

    PrintInfo expected = given;
    if (clickLandscape) {
        // Clicks the opposite button, since a click on the radio button already checked would
        // change nothing.
        dialog.findChild<QRadioButton*>(given.landscape ? "portrait" : "landscape")->click();
        expected.landscape = !given.landscape;
    }
    if (clickFit) {
        dialog.findChild<QCheckBox*>("fitToPageCheckBox")->click();
        expected.fitToPage = !given.fitToPage;
    }
    // The colour choice is the dialog's; the record keeps the flag handed in.
    (given.color ? grayscale : color)->click();
    QCOMPARE(dialog.printInfo(), expected);
    // The orientation must reach the PDF printer as well as the record, because the export takes
    // its page from that printer.
    QCOMPARE(dialog.pdfPrinter()->pageLayout().orientation(),
        expected.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TestPrintDialog::imagePrintRect_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("fit");
    QTest::addColumn<bool>("landscape");
    // Relative to the printable area, not to the paper: (0, 0) is the corner inside the margins.
    QTest::addColumn<QRectF>("expected");

    // Printable area 320 x 520 (portrait) or 520 x 320 (landscape); the
    // picture at x = width / 2 - its width / 2, y = 0.
    QTest::newRow("no picture") << QSize() << true << false << QRectF(0, 0, 0, 0);
    // 160 - 50 = 110.
    QTest::newRow("small, portrait") << QSize(100, 50) << false << false << QRectF(110, 0, 100, 50);
    // 260 - 50 = 210.
    QTest::newRow("small, landscape") << QSize(100, 50) << false << true << QRectF(210, 0, 100, 50);
    // 2:1 into 320 x 520: the width binds, 320 x 160.
    QTest::newRow("small, fit, portrait") << QSize(100, 50) << true << false << QRectF(0, 0, 320, 160);
    // 2:1 into 520 x 320: the width binds, 520 x 260.
    QTest::newRow("small, fit, landscape") << QSize(100, 50) << true << true << QRectF(0, 0, 520, 260);
    // 1:4 into 520 x 320: the height binds, 80 x 320; 260 - 40 = 220.
    QTest::newRow("tall, fit, landscape") << QSize(100, 400) << true << true << QRectF(220, 0, 80, 320);
    // The boundary case: a picture as large as the area does not exceed it, so it keeps its size
    // even with fit off.
    QTest::newRow("exactly the area") << QSize(320, 520) << false << false << QRectF(0, 0, 320, 520);
    // Wider than 320: 640 x 100 becomes 320 x 50.
    QTest::newRow("wide, portrait") << QSize(640, 100) << false << false << QRectF(0, 0, 320, 50);
    // Fits in height (400 <= 520): kept; 160 - 50 = 110.
    QTest::newRow("tall but fits, portrait") << QSize(100, 400) << false << false << QRectF(110, 0, 100, 400);
    // Taller than 520 though narrow: 1:10.4 into 320 x 520 gives 50 x 520;
    // 160 - 25 = 135.
    QTest::newRow("too tall, portrait") << QSize(100, 1040) << false << false << QRectF(135, 0, 50, 520);
    // Taller than 320 in landscape: 80 x 320 at 220.
    QTest::newRow("too tall, landscape") << QSize(100, 400) << false << true << QRectF(220, 0, 80, 320);
}

void TestPrintDialog::imagePrintRect()
{
    QFETCH(QSize, picture);
    QFETCH(bool, fit);
    QFETCH(bool, landscape);
    QFETCH(QRectF, expected);

    QPrinter printer(QPrinter::ScreenResolution);
    makeTestPrinter(printer, landscape);
    // The pixel numbers in the table hold only at 96 dpi. On a screen with another resolution this
    // fails first and names the cause.
    QCOMPARE(printer.resolution(), 96);
    QCOMPARE(printer.pageRect(QPrinter::DevicePixel).size(), landscape ? QSizeF(520, 320) : QSizeF(320, 520));

    // Only the fit flag is set. The orientation is left at its default even for the landscape
    // rows, which shows that the rectangle follows the printer passed in and not the dialog's own
    // setting.
    PrintInfo info;
    info.fitToPage = fit;
    PrintDialog dialog(info);
    if (!picture.isEmpty())
        dialog.setImage(PdfReadback::smoothPicture(picture.width(), picture.height()));
    QCOMPARE(dialog.getImagePrintRect(&printer), expected);
    // Without a printer there is no area to place into, so the result is the zero rectangle even
    // when a picture is set.
    QCOMPARE(dialog.getImagePrintRect(nullptr), QRectF(0, 0, 0, 0));
}

void TestPrintDialog::preview()
{
    PrintDialog dialog(PrintInfo{});
    auto* label = dialog.findChild<QLabel*>("previewLabel");
    // The preview stays empty until a picture is given; no blank page is drawn in its place.
    QVERIFY(label->pixmap().isNull());

    // A2 is 420 x 594 mm: fitted into 180 x 180 the page is 180 high and
    // 180 * 420 / 594 = 127.3, so 127 wide.
    const QImage picture = PdfReadback::smoothPicture(300, 200);
    dialog.setImage(picture);
    QImage shown = label->pixmap().toImage();
    // The pixmap may hold more pixels than its size on screen. Dividing by the device pixel ratio
    // keeps the check valid on a high-density display.
    QCOMPARE(shown.size() / shown.devicePixelRatio(), QSize(127, 180));
    // The corner is paper; the picture sits top-centred inside the margin.
    QCOMPARE(QColor(shown.pixel(3, shown.height() - 3)), QColor(Qt::white));
    // Half way across and a tenth of the way down: 18 pixels below the top edge of a page 180
    // high.
    const QPoint middleTop(shown.width() / 2, shown.height() / 10);
    QVERIFY(QColor(shown.pixel(middleTop)) != QColor(Qt::white));
    QVERIFY(!PdfReadback::isGrey(shown.convertToFormat(QImage::Format_RGB32)));

    dialog.findChild<QRadioButton*>("landscape")->click();
    shown = label->pixmap().toImage();
    QCOMPARE(shown.size() / shown.devicePixelRatio(), QSize(180, 127));

    dialog.findChild<QRadioButton*>("grayscale")->click();
    QVERIFY(PdfReadback::isGrey(label->pixmap().toImage().convertToFormat(QImage::Format_RGB32)));
    // Colour has to come back, so the preview must be drawn anew from the picture; a pixmap
    // already turned grey could not regain it.
    dialog.findChild<QRadioButton*>("color")->click();
    QVERIFY(!PdfReadback::isGrey(label->pixmap().toImage().convertToFormat(QImage::Format_RGB32)));
}

void TestPrintDialog::pdfPage_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<bool>("color");

    QTest::newRow("portrait, colour") << false << true;
    QTest::newRow("landscape, colour") << true << true;
    QTest::newRow("portrait, grey") << false << false;
}

// Exports one page, renders it, and measures page size, position, picture size and colours in
// turn. Each step relies on the one before: the colours can be compared only once the picture is
// known to lie where expected.
void TestPrintDialog::pdfPage()
{
    QFETCH(bool, landscape);
    QFETCH(bool, color);

    PrintInfo info;
    // With fit off, the 400 x 240 picture keeps its size on the far larger A2 page, which is what
    // allows a comparison pixel by pixel.
    info.fitToPage = false;
    info.landscape = landscape;
    info.color = color;
    PrintDialog dialog(info);
    const QImage picture = PdfReadback::smoothPicture(400, 240);
    dialog.setImage(picture);
    // Both flags go into the name, so each row reads its own file: portrait in colour writes
    // page-0-1.pdf.
    const QString pdf = m_dir.filePath(QString("page-%1-%2.pdf").arg(landscape).arg(color));
    Prompts prompts(pdf);
    dialog.exportPdf();
    QVERIFY(prompts.messages.isEmpty());

    // A2, 420 x 594 mm, is 420 / 25.4 * 72 = 1190.55 by 594 / 25.4 * 72 =
    // 1683.78 points.
    const QSizeF page = PdfReadback::pageSizePoints(pdf);
    // Landscape swaps the two sides: 1683.78 wide by 1190.55 high.
    const QSizeF a2 = landscape ? QSizeF(1190.55, 1683.78).transposed() : QSizeF(1190.55, 1683.78);
    QVERIFY2(qAbs(page.width() - a2.width()) < 1 && qAbs(page.height() - a2.height()) < 1,
        qPrintable(QString("%1 x %2").arg(page.width()).arg(page.height())));

    // At 96 dpi, the printer's resolution, one picture pixel is one rendered
    // pixel. The picture's top left: the page's left margin plus half of what
    // the printable width leaves beside it, and the top margin.
    const QImage rendered = PdfReadback::render(pdf, 96);
    QVERIFY(!rendered.isNull());
    const QPageLayout layout = dialog.pdfPrinter()->pageLayout();
    const QRectF printable = layout.paintRectPixels(96);
    // The rendering shows the whole page, margins included, so the margin offsets are added. If
    // the printable area were 1500 pixels wide, the picture would start (1500 - 400) / 2 = 550
    // pixels right of the left margin.
    const QPointF topLeft(printable.left() + (printable.width() - picture.width()) / 2, printable.top());
    const QRect ink = PdfReadback::inkBox(rendered);
    // One pixel of slack, because the computed corner can be a fraction while the ink starts on a
    // whole pixel.
    QVERIFY2(qAbs(ink.left() - topLeft.x()) <= 1 && qAbs(ink.top() - topLeft.y()) <= 1,
        qPrintable(QString("ink at %1,%2, expected %3,%4").arg(ink.left()).arg(ink.top()).arg(topLeft.x()).arg(topLeft.y())));
    QVERIFY2(qAbs(ink.width() - picture.width()) <= 1 && qAbs(ink.height() - picture.height()) <= 1,
        qPrintable(QString("ink %1 x %2").arg(ink.width()).arg(ink.height())));

    // Both branches compare from the ink's own corner and not from the computed one, so the pixel
    // of slack allowed above does not show up as a colour difference.
    if (color) {
        // Qt embeds the picture as a JPEG of quality 94; on this smooth
        // picture that stays within 8 levels a channel.
        const int difference = PdfReadback::maxDifference(rendered, ink.topLeft(), picture);
        QVERIFY2(difference <= 8, qPrintable(QString("difference %1").arg(difference)));
    } else {
        QVERIFY(PdfReadback::isGrey(rendered));
        // Grey as Qt's PDF writer makes it: qGray, (11 R + 16 G + 5 B) / 32,
        // kept losslessly.
        const int difference = PdfReadback::maxDifference(rendered, ink.topLeft(), PdfReadback::qGrayPicture(picture));
        // As an example of the weights, a pure red of 255 becomes 11 * 255 / 32 = 87. With no JPEG
        // loss in between, the limit can be tighter than for colour.
        QVERIFY2(difference <= 2, qPrintable(QString("difference %1").arg(difference)));
    }
}

// Exports twice from one dialog and checks that the second file dialog proposes the file written
// first.
void TestPrintDialog::pdfPathStartsAtLastFile()
{
    PrintDialog dialog(PrintInfo{});
    dialog.setImage(PdfReadback::smoothPicture(20, 20));
    const QString first = m_dir.filePath("first.pdf");
    {
        // The inner block ends this responder before the next one is installed.
        Prompts prompts(first);
        dialog.exportPdf();
    }
    Prompts prompts(m_dir.filePath("second.pdf"));
    dialog.exportPdf();
    QCOMPARE(prompts.startedAt, first);

    dialog.setOutputPath(QString());
    // An empty path reaches the printer as a single blank. QPrinter takes an empty file name as
    // the end of printing to a file, and a blank does not trigger that.
    QCOMPARE(dialog.pdfPrinter()->outputFileName(), QString(" "));
}

void TestPrintDialog::pdfDialogStartsInAnExistingFolder_data()
{
    // The path handed in ("gone/..." lies in a folder that does not exist,
    // "project/..." in one that does, both below a temporary folder), the
    // document's name, the folders of a fresh home, and where the file
    // dialog must open: its folder ("~" is the home, "project" the
    // project's folder) and the name typed in.
    QTest::addColumn<QString>("outputPath");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("homeFolders");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("typed");

    // Neither path nor name is known, so the dialog opens in the home folder with nothing typed
    // in.
    QTest::newRow("nothing known, empty home") << QString() << QString() << QStringList() << "~" << QString();
    QTest::newRow("a name, empty home") << QString() << "Summer" << QStringList() << "~" << "Summer.pdf";
    QTest::newRow("a name, Documents") << QString() << "Summer" << QStringList {"Documents"} << "~/Documents"
                                       << "Summer.pdf";
    // With both folders present, Pictures is taken before Documents.
    QTest::newRow("a name, Pictures") << QString() << "Summer" << QStringList {"Documents", "Pictures"}
                                      << "~/Pictures" << "Summer.pdf";
    QTest::newRow("beside the project") << "project/Summer.pdf" << "Summer" << QStringList {"Documents"}
                                        << "project" << "Summer.pdf";
    // Only the folder part of the path is given up: the search falls back to the home folders as
    // if no path had been set, and the file name stays.
    QTest::newRow("project folder gone") << "gone/Summer.pdf" << "Summer" << QStringList {"Documents"}
                                         << "~/Documents" << "Summer.pdf";
}

void TestPrintDialog::pdfDialogStartsInAnExistingFolder()
{
    QFETCH(QString, outputPath);
    QFETCH(QString, name);
    QFETCH(QStringList, homeFolders);
    QFETCH(QString, folder);
    QFETCH(QString, typed);

    QTemporaryDir places;
    // "project" is created and "gone" is not; this is all that separates the last two rows.
    QVERIFY(QDir(places.path()).mkdir("project"));
    TestSupport::TemporaryHome home;
    QVERIFY(home.isValid());
    for (const QString& made : homeFolders)
        home.makeFolder(made);
    // mid(1) drops the tilde and keeps the slash, so "~/Documents" becomes the home path followed
    // by "/Documents", and "~" alone the home path.
    const QString expectedFolder = folder.startsWith('~') ? home.path() + folder.mid(1) : places.filePath(folder);

    PrintDialog dialog(PrintInfo {});
    dialog.setImage(PdfReadback::smoothPicture(20, 20));
    dialog.setDocumentName(name);
    // Rows without a path skip the call, because joining an empty name would hand in the temporary
    // folder itself.
    if (!outputPath.isEmpty())
        dialog.setOutputPath(places.filePath(outputPath));

    QString openedIn;
    // A value no row expects. The first row expects an empty name, so starting from an empty
    // string would hide that no dialog had opened.
    QString typedName = QStringLiteral("(no dialog)");
    ModalPrompts::ScopedResponder responder([&](const ModalPrompts::Request& request) {
        if (auto* files = qobject_cast<QFileDialog*>(request.dialog)) {
            openedIn = files->directory().absolutePath();
            // The object name of the name field inside Qt's own file dialog. The field is read
            // directly because the typed text itself is being checked, not the path Qt makes of
            // it.
            auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            typedName = edit ? edit->text() : QStringLiteral("(no name field)");
        }
        return int(QDialog::Rejected);
    });
    // The dialog was rejected, so no path may come back, whatever name it proposed.
    QVERIFY(dialog.pdfPathDialog().isEmpty());

    QCOMPARE(openedIn, expectedFolder);
    QVERIFY(QFileInfo(openedIn).isDir());
    QCOMPARE(typedName, typed);
}

void TestPrintDialog::pdfCarriesTheDocumentName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Summer party";
    // The dash and the Japanese characters have no Latin-1 code, so a title squeezed through
    // Latin-1 would not read back equal.
    QTest::newRow("beyond Latin-1") << QStringLiteral("Grüße – 夏祭り");
}

void TestPrintDialog::pdfCarriesTheDocumentName()
{
    QFETCH(QString, name);
    QTemporaryDir folder;
    PrintDialog dialog(PrintInfo {});
    dialog.setImage(PdfReadback::smoothPicture(20, 20));
    dialog.setDocumentName(name);
    QCOMPARE(dialog.documentName(), name);
    Prompts prompts(folder.filePath("out.pdf"));
    dialog.exportPdf();
    QVERIFY(prompts.messages.isEmpty());
    QCOMPARE(PdfReadback::pageCount(folder.filePath("out.pdf")), 1);
    QCOMPARE(PdfReadback::title(folder.filePath("out.pdf")), name);
}

// The suffix is recognised in capitals too and then left as typed. Any other ending is kept and
// ".pdf" added after it, so "album.v2" does not become "album.pdf".
void TestPrintDialog::pdfNameEndsInPdf_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("typed without") << "album" << "album.pdf";
    QTest::newRow("typed with") << "album.pdf" << "album.pdf";
    QTest::newRow("capitals") << "ALBUM.PDF" << "ALBUM.PDF";
    QTest::newRow("another suffix") << "album.v2" << "album.v2.pdf";
}

void TestPrintDialog::pdfNameEndsInPdf()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QTemporaryDir folder;
    PrintDialog dialog(PrintInfo{});
    dialog.setImage(PdfReadback::smoothPicture(20, 20));
    Prompts prompts(folder.filePath(typed));
    dialog.exportPdf();
    QVERIFY(prompts.messages.isEmpty());
    // The full listing shows that the finished name is the only file: nothing was left under the
    // name as typed.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(PdfReadback::pageCount(folder.filePath(written)), 1);
    // The printer keeps the completed name, so it is also where the next file dialog starts.
    QCOMPARE(dialog.pdfPrinter()->outputFileName(), folder.filePath(written));
}

void TestPrintDialog::noImageClosesWithoutOutput()
{
    PrintDialog dialog(PrintInfo{});
    dialog.show();
    Prompts prompts(m_dir.filePath("never.pdf"));
    dialog.exportPdf();
    QVERIFY(!dialog.isVisible());
    // The missing picture has to be noticed before the path is asked for, not after.
    QCOMPARE(prompts.fileDialogs, 0);
    QVERIFY(!QFile::exists(m_dir.filePath("never.pdf")));
}

void TestPrintDialog::cancelledPathDialogKeepsDialogOpen()
{
    PrintDialog dialog(PrintInfo{});
    dialog.setImage(PdfReadback::smoothPicture(20, 20));
    dialog.show();
    // No path given, so the file dialog is cancelled.
    Prompts prompts;
    dialog.exportPdf();
    QCOMPARE(prompts.fileDialogs, 1);
    QVERIFY(prompts.messages.isEmpty());
    QVERIFY(dialog.isVisible());
}

void TestPrintDialog::unwritablePathReportsError()
{
    const QString regularFile = m_dir.filePath("plain-file");
    QVERIFY(TestSupport::writeFile(regularFile, "not a folder"));
    // A path below a regular file cannot be created by any user, whereas a write-protected folder
    // would not stop a test run as root.
    const QString path = regularFile + "/out.pdf";

    PrintDialog dialog(PrintInfo{});
    dialog.setImage(PdfReadback::smoothPicture(20, 20));
    dialog.show();
    Prompts prompts(path);
    dialog.exportPdf();
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages.first().icon, QMessageBox::Warning);
    QCOMPARE(prompts.messages.first().title, QString("Error"));
    QCOMPARE(prompts.messages.first().text, "Failed to save file:" + path);
    // The dialog stays open after the error, so another path can be tried.
    QVERIFY(dialog.isVisible());
}

// Writes a good PDF, makes the next export to the same path fail part way, and checks that the
// first file is unchanged byte for byte.
void TestPrintDialog::failedWriteKeepsExistingPdf()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("kept.pdf");
    PrintDialog dialog(PrintInfo{});
    dialog.setImage(PdfReadback::smoothPicture(40, 40));
    {
        Prompts prompts(path);
        dialog.exportPdf();
        QVERIFY(prompts.messages.isEmpty());
    }
    const QByteArray before = fileHash(path);
    // Without this, two failed reads would give equal empty hashes and the comparison at the end
    // would prove nothing.
    QVERIFY(!before.isEmpty());

    // A noisy picture makes a PDF far past the 4096-byte limit set while it
    // is written; the limit's signal is ignored so the write only fails.
    QImage noise(600, 400, QImage::Format_RGB32);
    // A fixed seed, so each run writes the same noise.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xff000000);
    dialog.setImage(noise);
    dialog.show();

    struct rlimit original {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &original), 0);
    // By default SIGXFSZ ends the process, which would take the whole test run with it.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    Prompts prompts(path);
    // The limit holds for the whole process, so it is set only once the path has been chosen, to
    // catch little besides the PDF.
    prompts.beforeWrite = [&] {
        struct rlimit limited = original;
        // Only the soft limit is lowered. The hard limit stays, and so the old value can be set
        // again without privileges.
        limited.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limited);
    };
    prompts.afterWrite = [&] { setrlimit(RLIMIT_FSIZE, &original); };
    dialog.exportPdf();
    // Repeated in case no message appeared and afterWrite did not run. It comes before the signal
    // handler is restored, because a large write under the limit would then end the process.
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);

    // The checks wait until limit and handler are back: a failing QCOMPARE returns at once and
    // would leave both in place for the tests that follow.
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages.first().text, "Failed to save file:" + path);
    QVERIFY(dialog.isVisible());
    QCOMPARE(fileHash(path), before);
    // No half-written file is left beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{ "kept.pdf" });
}

void TestPrintDialog::screenshots_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<bool>("color");

    // The row names become part of the file names, as in print-dialog-portrait-colour.png, so they
    // contain no blanks.
    QTest::newRow("portrait-colour") << false << true;
    QTest::newRow("landscape-colour") << true << true;
    QTest::newRow("portrait-grey") << false << false;
    QTest::newRow("landscape-grey") << true << false;
}

// Writes the dialog as it looks into VELLUMAR_SCREENSHOT_DIR, when set, for
// a person to look at (run under Xvfb with QT_QPA_PLATFORM=xcb).
void TestPrintDialog::screenshots()
{
    const QString folder = qEnvironmentVariable("VELLUMAR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("VELLUMAR_SCREENSHOT_DIR not set");
    QFETCH(bool, landscape);
    QFETCH(bool, color);
    PrintInfo info;
    info.landscape = landscape;
    info.color = color;
    PrintDialog dialog(info);
    dialog.setImage(PdfReadback::smoothPicture(1200, 800));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // An exposed window may still have painting to do; this runs the event loop for a moment
    // before the grab.
    QTest::qWait(200);
    QVERIFY(dialog.grab().save(QDir(folder).filePath(QString("print-dialog-%1.png").arg(QTest::currentDataTag()))));
}

int main(int argc, char** argv)
{
    // A socket nobody serves: no printer can be listed, whatever this
    // machine has installed.
    const QByteArray socket = QDir::temp().filePath(QString("vellumar-no-print-server-%1.sock").arg(QCoreApplication::applicationPid())).toLocal8Bit();
    // Has to be set before anything asks CUPS for printers, which is why main() is written out
    // here instead of using QTEST_MAIN. The process id in the name keeps runs at the same time
    // apart.
    qputenv("CUPS_SERVER", socket);
    QApplication app(argc, argv);
    TestPrintDialog test;
    // The number of failed tests becomes the exit code, so zero means that none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_printdialog.moc"
