/*
 * Saves collage projects, reads them back and checks what the reader refuses, what it restores on
 * the canvas and what the user is told. Each test gets its own temporary folder and Canvas, writes
 * its fixtures there and compares the canvas, the file bytes and the list of recent projects
 * afterwards. An Answerer placed on the stack plays the user; it has to exist before the call that
 * may prompt, and its record of prompts is checked after it. The recent list, the remembered
 * folders and the application's name and version belong to the whole process, so tests reset or
 * restore them.
 */
#include "collage/CollageProjectFile.h"

#include "appframe/ModalPrompts.h"
#include "appframe/Settings.h"
#include "canvas/CPixmap.h"
#include "canvas/Canvas.h"
#include "canvas/CanvasBackColor.h"
#include "canvas/PictureContent.h"
#include "canvas/PictureEffect.h"
#include "files/IQImageIO.h"
#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDomDocument>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QImageWriter>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include <memory>

namespace {

// Answers every box with Ok (questions with `questionAnswer`) and writes
// down what it saw; dialogs go to `onDialog`.
struct Answerer
{
    // One prompt as the user would have met it. The values are copied out, so they can still be
    // compared when the box itself is gone; `details` is filled only for a QMessageBox object.
    struct Seen
    {
        ModalPrompts::Kind kind;
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QString details;
        bool parented;
    };
    QList<Seen> seen;
    QMessageBox::StandardButton questionAnswer = QMessageBox::Yes;
    // While this is unset, dialogs are rejected as if the user had cancelled them.
    std::function<int(QDialog*)> onDialog;
    // The lambda captures this and records into this object. It is declared last, so the fields it
    // uses are constructed before it and destroyed after it.
    ModalPrompts::ScopedResponder responder {[this](const ModalPrompts::Request& request) {
        Seen entry {request.kind, request.icon, request.title, request.text, QString(), bool(request.parent)};
        // For a QMessageBox passed as an object, the wording, the icon and the parent are read
        // from the box itself, including the detailed text, which the entry above starts without.
        if (auto* box = qobject_cast<QMessageBox*>(request.dialog)) {
            entry.icon = box->icon();
            entry.title = box->windowTitle();
            entry.text = box->text();
            entry.details = box->detailedText();
            entry.parented = box->parentWidget();
            seen << entry;
            return int(QDialog::Accepted);
        }
        // Recorded before onDialog runs. A question raised while a file dialog is being answered
        // therefore comes after it in `seen`: the dialog at index 0, the question at index 1.
        seen << entry;
        if (request.kind == ModalPrompts::Kind::Dialog)
            return onDialog ? onDialog(request.dialog) : int(QDialog::Rejected);
        if (request.kind == ModalPrompts::Kind::Question)
            return int(questionAnswer);
        return int(QMessageBox::Ok);
    }};
};

// Whether this build's canvas writes its own XML; tests of what goes
// through the canvas need it.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened yields empty bytes, so a comparison with expected content fails
    // with a plain message.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Encodes in memory, so the same bytes can be written to a file as a picture or stored as base64
// text inside a project.
QByteArray pngBytes(const QSize& size, const QColor& color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Puts the text at Collage/canvas/preview, the place embeddedPreview() reads. It goes in as it is,
// so a caller has to encode it first.
QByteArray projectWithPreview(const QByteArray& previewText)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Collage format=\"2\" version=\"1\">\n  <canvas>\n"
           "    <preview><![CDATA["
        + previewText + "]]></preview>\n  </canvas>\n</Collage>\n";
}

// A picture element as a project holds it, at `x` along the canvas.
QByteArray pictureElement(int x, const QString& files, bool background = false)
{
    // `files` holds ready-made XML, which lets a caller list several paths for one picture. The
    // rectangle is centred on the origin: 40 wide from -20 and 30 high from -15. %2 and %3 are
    // filled by a single arg() call, so a path that happened to contain "%3" would not be
    // expanded.
    return QStringLiteral("<picture><rect><x>-20</x><y>-15</y><w>40</w><h>30</h></rect>"
                          "<pos><x>%1</x><y>50</y></pos><zvalue>1</zvalue><visible>1</visible>%2"
                          "<effects><effect type=\"16\" param=\"20\" enable=\"1\"/></effects>%3</picture>")
        .arg(x)
        .arg(files, background ? QStringLiteral("<set-as-background/>") : QString())
        .toUtf8();
}

// The photo's pixels once its first render has landed, in one format.
QImage shownPixels(PictureContent* picture)
{
    // A placeholder has no photo and gives a null image. Two null images compare equal, so
    // placeholders can be compared through this function as well.
    if (!picture->photo())
        return QImage();
    picture->waitForRender();
    return picture->photo()->toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The canvas and the folder are new for each test. Tests that change the process's state, such as
// the current folder or the application version, put it back before their first check that could
// end them early.
class TestCollageProjectFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void writtenFrame();
    void readRoots_data();
    void readRoots();
    void readFailures_data();
    void readFailures();
    void textBound_data();
    void textBound();
    void saveUnderRegularFile();
    void saveFailingMidwayKeepsOldFile();
    void roundTrip();
    void projectFileFollowsReadAndSave();
    void relocatedProject();
    void readManyPicturesAsOneByOne();
    void unloadedPicturesAreTold_data();
    void unloadedPicturesAreTold();
    void embeddedPreview_data();
    void embeddedPreview();
    void embeddedPreviewOfSavedProject();
    void projectSuffix_data();
    void projectSuffix();
    void saveDialogAsksAboutFinalName_data();
    void saveDialogAsksAboutFinalName();
    void dialogsOfAFreshHome_data();
    void dialogsOfAFreshHome();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    void writePicture(const QString& name, const QSize& size, const QColor& color)
    {
        // A failing QVERIFY returns from this helper only. The test is marked as failed, but its
        // own body runs on.
        QVERIFY(TestSupport::writeFile(path(name), pngBytes(size, color)));
    }
    // A picture of the canvas, loaded from a file as the user adds one.
    PictureContent* addPicture(Canvas* canvas, const QString& file, const QPoint& pos)
    {
        PictureContent* picture = canvas->createPicture(pos, false);
        // Null tells the caller that the file did not load; tests wrap the result in QVERIFY so
        // that they stop there.
        if (!picture->loadFromFile(file, true, true, false))
            return nullptr;
        return picture;
    }
    QList<QUrl> recent() const { return Settings::defaultSettings()->recentTessoliaUrls(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Canvas> m_canvas;
};

void TestCollageProjectFile::initTestCase()
{
    // Both strings show up in results: the version as an attribute of the written root element,
    // the name in the text of the save error.
    QCoreApplication::setApplicationVersion(QStringLiteral("4.2.1"));
    QCoreApplication::setApplicationName(QStringLiteral("Vellumar"));
}

void TestCollageProjectFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_canvas = std::make_unique<Canvas>(72, 72, nullptr);
    // The recent list lives in the shared Settings and outlasts a test. recent() returns a copy,
    // so entries can be removed while looping over it.
    for (const QUrl& url : recent())
        Settings::defaultSettings()->removeRecentTessoliaUrl(url);
}

void TestCollageProjectFile::cleanup()
{
    m_canvas.reset();
}

void TestCollageProjectFile::writtenFrame()
{
    writePicture("red.png", QSize(40, 30), Qt::red);
    QVERIFY(addPicture(m_canvas.get(), path("red.png"), QPoint(50, 50)));
    QVERIFY(m_canvas->pendingChanges());

    Answerer answerer;
    const QString file = path("frame.pmp2");
    QVERIFY(CollageProjectFile::saveV2(file, m_canvas.get()));
    QVERIFY(answerer.seen.isEmpty());
    // Adding the picture set the mark checked above, and a successful save is what clears it.
    QVERIFY(!m_canvas->pendingChanges());
    // The newest project comes first. value(0) gives an empty URL on an empty list, so a save that
    // recorded nothing fails here as a plain mismatch.
    QCOMPARE(recent().value(0), QUrl(file, QUrl::TolerantMode));
    // Saving also moves the canvas's base folder to the folder of the project file; a failed save
    // must leave it, as saveUnderRegularFile() checks.
    QCOMPARE(m_canvas->baseDir().absolutePath(), m_dir->path());

    const QList<QByteArray> lines = fileBytes(file).split('\n');
    QCOMPARE(lines.value(0), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // The root on line 2, its one child indented by two spaces below it.
    QVERIFY(lines.value(1).startsWith("<Collage "));
    QVERIFY(lines.value(2).startsWith("  <canvas"));
    QDomDocument document;
    QVERIFY(document.setContent(fileBytes(file)));
    const QDomElement root = document.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("Collage"));
    QCOMPARE(root.attribute("format"), QStringLiteral("2"));
    QCOMPARE(root.attribute("version"), QStringLiteral("4.2.1"));
    // Exactly these two attributes and a single child, so anything added to the root is noticed
    // here as a change of the format.
    QCOMPARE(root.attributes().count(), 2);
    QCOMPARE(root.childNodes().count(), 1);
    QCOMPARE(root.firstChildElement().tagName(), QStringLiteral("canvas"));
    QVERIFY(!fileBytes(file).contains("<!DOCTYPE"));
}

void TestCollageProjectFile::readRoots_data()
{
    QTest::addColumn<QByteArray>("xml");
    // Each document holds a background of mode 1 (a solid colour) where the
    // canvas is expected to read it; a new canvas has mode 2.
    const QByteArray background = "<background><mode>1</mode></background>";
    QTest::newRow("Collage with canvas") << "<Collage format=\"2\"><canvas>" + background + "</canvas></Collage>";
    QTest::newRow("root canvas") << "<canvas>" + background + "</canvas>";
    QTest::newRow("Collage without canvas") << "<Collage format=\"2\">" + background + "</Collage>";
    // Neither the name of the root nor its format number decides whether a project can be read.
    QTest::newRow("other root and format") << "<Album format=\"7\">" + background + "</Album>";
    // The canvas may stand after other children, and the first one wins: reading the empty second
    // one would leave the new canvas at its own mode.
    QTest::newRow("canvas not first child")
        << "<Collage><notes/><canvas>" + background + "</canvas><canvas/></Collage>";
}

void TestCollageProjectFile::readRoots()
{
    QFETCH(QByteArray, xml);
    const QString file = path("roots.pmp2");
    QVERIFY(TestSupport::writeFile(file, xml));

    Answerer answerer;
    // The check before opening passes it, silently.
    QVERIFY(CollageProjectFile::check(file));
    QVERIFY(CollageProjectFile::read(file, m_canvas.get(), true));
    QVERIFY(answerer.seen.isEmpty());
    // read() was called with true as its last argument, and the project then heads the recent
    // list.
    QCOMPARE(recent().value(0), QUrl(file, QUrl::TolerantMode));
    QCOMPARE(m_canvas->baseDir().absolutePath(), m_dir->path());

    QCOMPARE(m_canvas->backColor().mode, 1);
}

void TestCollageProjectFile::readFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("error"); // the text after "The error was: "

    // The parser's wording is obtained from QDomDocument at run time, so the rows do not depend on
    // how the Qt in use phrases its errors.
    QString emptyError;
    QDomDocument().setContent(QByteArray(), false, &emptyError);
    QString brokenError;
    QDomDocument().setContent(QByteArray("<Collage><canvas></Collage>"), false, &brokenError);

    // The rows fall into two groups: the first four never yield bytes to parse and report "Loading
    // error", the others are loaded and then refused as "Parsing error", with the reason added.
    QTest::newRow("missing file") << "missing.pmp2" << "Loading error" << QString();
    QTest::newRow("folder") << "folder.pmp2" << "Loading error" << QString();
    QTest::newRow("fifo") << "fifo.pmp2" << "Loading error" << QString();
    QTest::newRow("above 64 MiB") << "huge.pmp2" << "Loading error" << QString();
    QTest::newRow("empty file") << "empty.pmp2" << "Parsing error" << emptyError;
    QTest::newRow("malformed") << "broken.pmp2" << "Parsing error" << brokenError;
    QTest::newRow("too deep") << "deep.pmp2" << "Parsing error"
                              << "The document is nested more than 64 levels deep.";
    QTest::newRow("too many elements") << "many.pmp2" << "Parsing error"
                                       << "The document holds more than 250000 elements.";
}

// Prepares a file that fails in the way the row names, then a canvas with unsaved work. A failed
// read must tell the user once and leave the contents, the pending mark, the base folder and the
// recent list as they were.
void TestCollageProjectFile::readFailures()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, error);
    const QString file = path(name);
    if (name == "folder.pmp2") {
        QVERIFY(QDir(m_dir->path()).mkdir(name));
    } else if (name == "fifo.pmp2") {
        // Opening a FIFO for reading blocks until a writer appears. The reader has to turn it down
        // by its type, or this row would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    } else if (name == "huge.pmp2") {
        // Sparse: one byte past the cap costs no disk.
        QFile huge(file);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.write("<canvas/>") > 0);
        QVERIFY(huge.resize(CollageProjectFile::maxFileBytes + 1));
    } else if (name == "empty.pmp2") {
        QVERIFY(TestSupport::writeFile(file, QByteArray()));
    } else if (name == "broken.pmp2") {
        QVERIFY(TestSupport::writeFile(file, "<Collage><canvas></Collage>"));
    } else if (name == "deep.pmp2") {
        // 65 levels: 64 would still do.
        QVERIFY(TestSupport::writeFile(file, QByteArray("<a>").repeated(65) + QByteArray("</a>").repeated(65)));
    } else if (name == "many.pmp2") {
        // The root counts too: 250000 children and the Collage element make 250001, one above the
        // limit.
        QVERIFY(TestSupport::writeFile(file, "<Collage>" + QByteArray("<b/>").repeated(250000) + "</Collage>"));
    }

    // What must survive a failed read.
    writePicture("red.png", QSize(40, 30), Qt::red);
    QVERIFY(addPicture(m_canvas.get(), path("red.png"), QPoint(50, 50)));
    const QDir base = m_canvas->baseDir();
    const QUrl earlier = QUrl(path("earlier.pmp2"), QUrl::TolerantMode);
    // With one known entry in the list, both an added entry for the failed file and a lost older
    // one would show.
    Settings::defaultSettings()->addRecentTessoliaUrl(earlier);

    Answerer answerer;
    QVERIFY(!CollageProjectFile::read(file, m_canvas.get(), true));
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().icon, QMessageBox::Critical);
    QCOMPARE(answerer.seen.first().title, title);
    // No parent window is passed to read(), so the box must come up without one.
    QVERIFY(!answerer.seen.first().parented);
    if (title == "Loading error")
        QCOMPARE(answerer.seen.first().text, "Unable to load the Collage file " + file);
    else
        QCOMPARE(answerer.seen.first().text, "Unable to parse the Collage file " + file + ". The error was: " + error);

    QCOMPARE(m_canvas->contents().size(), 1);
    QVERIFY(m_canvas->pendingChanges());
    QCOMPARE(m_canvas->baseDir(), base);
    QCOMPARE(recent(), QList<QUrl>{earlier});

    // The check before opening refuses it with the same words.
    const Answerer::Seen told = answerer.seen.first();
    // Cleared so that the next message counted is check()'s own. What read() said was copied into
    // `told` first, because clearing the list destroys the entry.
    answerer.seen.clear();
    QVERIFY(!CollageProjectFile::check(file));
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().title, told.title);
    QCOMPARE(answerer.seen.first().text, told.text);
    QCOMPARE(recent(), QList<QUrl>{earlier});
}

// The text a project may carry, counted as the DOM will hold it before
// the DOM is built: character data (not the white space between elements)
// and CDATA, whatever comments split it, references expanded, in UTF-8
// bytes. Whatever a document type could expand or copy is refused, however
// it hides from a scan of the bytes; so is a text's HTML nested or sized
// beyond what QTextDocument reads in time.
void TestCollageProjectFile::textBound_data()
{
    // Each row is a whole document and the refusal expected for it. The sizes are chosen to hit a
    // limit exactly or pass it by the smallest step, so a miscount in either direction makes a row
    // fail.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("refusal"); // empty: read
    const qint64 bound = CollageProjectFile::maxTextBytes;
    // Pinned here because the refusal text below spells the number out as 4194304 and the rows are
    // sized from it.
    QCOMPARE(bound, 4LL * 1024 * 1024);
    const QByteArray open = "<Collage format=\"2\"><canvas><content><text><html-text>";
    const QByteArray close = "</html-text></text></content></canvas></Collage>";
    const QString tooMuch = QStringLiteral("The document holds more than 4194304 bytes of text.");
    const QString entities = QStringLiteral("The document declares entities, which no project holds.");
    // "&amp;" stores 5 bytes and stands for 1; "&#xe9;" 6 for the 2 of an
    // e acute in UTF-8.
    const QByteArray escaped = QByteArray("&amp;").repeated(bound);
    // Stored, this text takes 5 x 4194304 = 20971520 bytes, well under the 64 MiB allowed for a
    // file; expanded, it is exactly 4194304 bytes and still passes.
    QTest::newRow("at the bound, references expanded") << open + escaped + close << QString();
    QTest::newRow("one byte more") << open + escaped + "y" + close << tooMuch;
    // 2097152 references of 2 bytes each fill the bound exactly, and the one added after them goes
    // 2 bytes over.
    QTest::newRow("character references in UTF-8")
        << open + QByteArray("&#xe9;").repeated(bound / 2) + "&#xe9;" + close << tooMuch;
    // Neither text is too long alone: 2097152 and 2097153 bytes. Together they are one byte over,
    // so the count has to run across the whole document.
    QTest::newRow("in two texts") << open + QByteArray(bound / 2, 'a') + "</html-text></text><text><html-text>"
            + QByteArray(bound / 2 + 1, 'b') + close
                                  << tooMuch;
    // Two halves and the final "z" make one byte too many. The "<" characters in the CDATA section
    // count as text, while the comment between the halves adds nothing and must not restart the
    // count.
    QTest::newRow("split by comments and CDATA")
        << open + QByteArray(bound / 2, 'a') + "<!-- < > -->" + "<![CDATA[" + QByteArray(bound / 2, '<') + "]]>z" + close
        << tooMuch;
    // The ">" inside the quotes does not end the tag. The text is exactly at the bound, so the row
    // also shows that attribute values are not counted.
    QTest::newRow("attribute holding >") << "<Collage note=\"a > b\">" + QByteArray(bound, 'c') + "</Collage>" << QString();
    // Indentation between elements is no text.
    QTest::newRow("white space between elements")
        << "<Collage>" + QByteArray(bound, ' ') + "<canvas/>\n\t" + QByteArray(bound, '\n') + "</Collage>" << QString();
    QTest::newRow("entity declared") << QByteArray("<!DOCTYPE Collage [<!ENTITY a \"aaaa\">]><Collage>&a;&a;</Collage>")
                                     << entities;
    // The "]" inside the comment does not close the subset, so the declaration after it is still
    // in force. Nothing uses the entity; declaring it is enough to be refused.
    QTest::newRow("parameter entity declared")
        << QByteArray("<!DOCTYPE Collage [ <!-- ] --> <!ENTITY % p \"x\"> ]><Collage/>") << entities;
    // Comments in the subset that open a CDATA section and close the
    // subset as far as a byte scan can tell: the declarations between are
    // real all the same.
    QTest::newRow("declaration hidden by comments")
        << QByteArray("<!DOCTYPE Collage [ <!-- ]> <![CDATA[ --> <!ENTITY a \"aaaa\"> <!-- ]]> --> ]>"
                      "<Collage>&a;&a;</Collage>")
        << entities;
    // /dev/zero has no end, so the refusal has to come from the declaration alone, before anything
    // tries to read the entity's content.
    QTest::newRow("external entity declared")
        << QByteArray("<!DOCTYPE Collage [ <!ENTITY e SYSTEM \"/dev/zero\"> ]><Collage>&e;</Collage>") << entities;
    QTest::newRow("external document type")
        << QByteArray("<!DOCTYPE Collage SYSTEM \"collage.dtd\"><Collage>&e;</Collage>")
        << QStringLiteral("The document names an external document type, which no project holds.");
    // One default value is copied into every element it names.
    QTest::newRow("attribute default")
        << "<!DOCTYPE Collage [ <!ATTLIST b x CDATA \"" + QByteArray(1000, 'z') + "\"> ]><Collage>"
            + QByteArray("<b/>").repeated(3) + "</Collage>"
        << QStringLiteral("The document gives attributes default values, which no project holds.");
    // A document type with neither a subset nor an external name declares nothing and is accepted.
    QTest::newRow("document type alone") << QByteArray("<!DOCTYPE Collage><Collage/>") << QString();

    // A text's HTML: 256 elements open at once, 8 tables inside tables and
    // 20000 opening tags still read; one more does not. Escaped for XML,
    // as a project stores it.
    const auto html = [&](const QByteArray& markup) -> QByteArray {
        // "&" is replaced first. Done last, it would hit the "&" of the entities just written and
        // turn "&lt;" into "&amp;lt;".
        QByteArray stored = markup;
        stored.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
        return open + stored + close;
    };
    // 255 div elements and the paragraph inside them make 256 open at once; the next row adds one
    // div and is refused.
    QTest::newRow("HTML 256 deep") << html(QByteArray("<div>").repeated(255) + "<p>x</p>" + QByteArray("</div>").repeated(255))
                                   << QString();
    QTest::newRow("HTML 257 deep") << html(QByteArray("<div>").repeated(256) + "<p>x</p>" + QByteArray("</div>").repeated(256))
                                   << QStringLiteral("A text's HTML is nested more than 256 elements deep.");
    // Elements left open count as open.
    QTest::newRow("HTML left open") << html(QByteArray("<span>").repeated(257)) << QStringLiteral("A text's HTML is nested more than 256 elements deep.");
    // Line breaks hold nothing, however many.
    QTest::newRow("HTML line breaks") << html("<p>" + QByteArray("x<br>").repeated(300) + "</p>") << QString();
    // An end tag in a quoted value ends nothing.
    QTest::newRow("HTML end tags in a value")
        << html(QByteArray("<div title=\"</div></div>\">").repeated(257)) << QStringLiteral("A text's HTML is nested more than 256 elements deep.");
    QTest::newRow("HTML tables 8 deep")
        << html(QByteArray("<table><tr><td>").repeated(8) + "x" + QByteArray("</td></tr></table>").repeated(8)) << QString();
    // Nine tables with their rows and cells are only 27 elements deep, far from 256, so it is the
    // separate limit on tables that refuses this row.
    QTest::newRow("HTML tables 9 deep")
        << html(QByteArray("<table><tr><td>").repeated(9) + "x" + QByteArray("</td></tr></table>").repeated(9))
        << QStringLiteral("A text's HTML nests tables more than 8 deep.");
    // Twenty tables in all but never one inside another: the limit is on nesting, not on their
    // number.
    QTest::newRow("HTML tables side by side")
        << html(QByteArray("<table><tr><td>x</td></tr></table>").repeated(20)) << QString();
    // The elements are closed one after another, so the depth stays small and only the total
    // number of opening tags is tested here and in the next row.
    QTest::newRow("HTML 20000 elements") << html(QByteArray("<b>x</b>").repeated(20000)) << QString();
    QTest::newRow("HTML 20001 elements") << html(QByteArray("<b>x</b>").repeated(20001))
                                         << QStringLiteral("A text's HTML holds more than 20000 elements.");
    // The text reader joins all the text of "html-text", CDATA and comments
    // between included.
    QTest::newRow("HTML split by CDATA")
        << open + QByteArray("&lt;span&gt;").repeated(200) + "<!-- -->" + "<![CDATA[" + QByteArray("<span>").repeated(57) + "]]>" + close
        << QStringLiteral("A text's HTML is nested more than 256 elements deep.");
}

// Every row goes through check(). A refused one is then also given to load(), which must report
// the same reason as the box did and put nothing on the canvas.
void TestCollageProjectFile::textBound()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, refusal);
    const QString file = path("text.pmp2");
    QVERIFY(TestSupport::writeFile(file, xml));
    Answerer answerer;
    QCOMPARE(CollageProjectFile::check(file), refusal.isEmpty());
    if (refusal.isEmpty()) {
        QVERIFY(answerer.seen.isEmpty());
        // For a document that may be read, passing check() without a message is all that is tested
        // here.
        return;
    }
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().title, QStringLiteral("Parsing error"));
    QCOMPARE(answerer.seen.first().text, "Unable to parse the Collage file " + file + ". The error was: " + refusal);
    const CollageProjectFile::LoadResult result = CollageProjectFile::load(file, m_canvas.get());
    QCOMPARE(result.status, CollageProjectFile::LoadStatus::CannotParse);
    QCOMPARE(result.error, refusal);
    QVERIFY(m_canvas->contents().isEmpty());
}

void TestCollageProjectFile::saveUnderRegularFile()
{
    // A regular file holds the folder's name (permissions would not stop
    // root).
    QVERIFY(TestSupport::writeFile(path("blocker"), "x"));
    // The path leads through "blocker" as if it were a folder, which makes the system answer
    // ENOTDIR whoever runs the test.
    const QString file = path("blocker/album.pmp2");
    writePicture("red.png", QSize(40, 30), Qt::red);
    QVERIFY(addPicture(m_canvas.get(), path("red.png"), QPoint(50, 50)));
    const QDir base = m_canvas->baseDir();

    Answerer answerer;
    QVERIFY(!CollageProjectFile::saveV2(file, m_canvas.get()));
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().icon, QMessageBox::Warning);
    QCOMPARE(answerer.seen.first().title, QStringLiteral("File Error"));
    // With the system's reason: the folder is no folder.
    QCOMPARE(answerer.seen.first().text,
        "Error saving to the Vellumar file '" + file + "'\n" + QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    QVERIFY(!answerer.seen.first().parented);
    QVERIFY(m_canvas->pendingChanges());
    // The base folder moves only when a save succeeds, and the same goes for the recent list and
    // the project file checked below.
    QCOMPARE(m_canvas->baseDir(), base);
    QVERIFY(recent().isEmpty());
    // Still never saved.
    QCOMPARE(m_canvas->projectFile(), QString());
}

void TestCollageProjectFile::saveFailingMidwayKeepsOldFile()
{
    const QString file = path("album.pmp2");
    const QByteArray old = "<Collage format=\"2\"><canvas/></Collage>\n";
    QVERIFY(TestSupport::writeFile(file, old));
    writePicture("red.png", QSize(40, 30), Qt::red);
    QVERIFY(addPicture(m_canvas.get(), path("red.png"), QPoint(50, 50)));
    const QUrl earlier = QUrl(path("earlier.pmp2"), QUrl::TolerantMode);
    Settings::defaultSettings()->addRecentTessoliaUrl(earlier);

    // The declaration and root alone pass 64 bytes with this version.
    QCoreApplication::setApplicationVersion(QString(200, QLatin1Char('9')));
    Answerer answerer;
    // Starts as true, so the check after the block can pass only if saveV2() itself reported the
    // failure.
    bool saved = true;
    {
        // The scope keeps the limit to the save alone, so it is lifted before anything else is
        // checked.
        const FileSizeLimit limit(64);
        saved = CollageProjectFile::saveV2(file, m_canvas.get());
    }
    // Put back before the first QVERIFY. A failing one would leave the test at once, and later
    // tests would run with a version of 200 nines.
    QCoreApplication::setApplicationVersion(QStringLiteral("4.2.1"));

    QVERIFY(!saved);
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().title, QStringLiteral("File Error"));
    // The size limit refuses the write as a full disk would: the user is
    // told so, not only that it failed.
    QCOMPARE(answerer.seen.first().text,
        "Error saving to the Vellumar file '" + file + "'\n" + QString::fromLocal8Bit(std::strerror(EFBIG)));
    // The old project is still there byte for byte, so the new content must not be written over it
    // before the whole of it is known to have been stored.
    QCOMPARE(fileBytes(file), old);
    // No half-written file left beside it either.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), (QStringList{"album.pmp2", "red.png"}));
    QVERIFY(m_canvas->pendingChanges());
    QCOMPARE(recent(), QList<QUrl>{earlier});
}

// Saves, reads into a second canvas and saves again. Anything that is lost, reordered or rounded
// on the way in shows up as a difference between the two files.
void TestCollageProjectFile::roundTrip()
{
    writePicture("back.png", QSize(200, 150), Qt::darkBlue);
    writePicture("red.png", QSize(40, 30), Qt::red);
    PictureContent* back = addPicture(m_canvas.get(), path("back.png"), QPoint(100, 100));
    QVERIFY(back);
    m_canvas->setBackContent(back);
    PictureContent* picture = addPicture(m_canvas.get(), path("red.png"), QPoint(60, 70));
    QVERIFY(picture);
    picture->addEffect(PictureEffect(PictureEffect::Brightness, 30, true));
    picture->addEffect(PictureEffect(PictureEffect::FlipHorizontally, 0, true));
    m_canvas->addTextContent();

    Answerer answerer;
    const QString first = path("first.pmp2");
    const QString second = path("second.pmp2");
    QVERIFY(CollageProjectFile::saveV2(first, m_canvas.get()));
    Canvas reread(72, 72, nullptr);
    QVERIFY(CollageProjectFile::read(first, &reread, false));
    QCOMPARE(reread.contents().size(), m_canvas->contents().size());
    QVERIFY(CollageProjectFile::saveV2(second, &reread));
    QVERIFY(answerer.seen.isEmpty());
    // Compared as strings so that a mismatch is printed readably. Both files lie in the same
    // folder, so relative picture paths come out the same in each.
    QCOMPARE(QString::fromUtf8(fileBytes(second)), QString::fromUtf8(fileBytes(first)));
}

void TestCollageProjectFile::projectFileFollowsReadAndSave()
{
    // Prints and PDFs are named after it.
    QCOMPARE(m_canvas->projectFile(), QString());
    Answerer answerer;
    QVERIFY(CollageProjectFile::saveV2(path("first.pmp2"), m_canvas.get()));
    QCOMPARE(m_canvas->projectFile(), path("first.pmp2"));
    QVERIFY(CollageProjectFile::saveV2(path("second.pmp2"), m_canvas.get()));
    // The second save takes over the name: the canvas belongs to the file it was written to last.
    QCOMPARE(m_canvas->projectFile(), path("second.pmp2"));

    // Read through a relative name: kept whole, wherever the program runs.
    const QString previousCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    Canvas reread(72, 72, nullptr);
    const bool read = CollageProjectFile::read(QStringLiteral("first.pmp2"), &reread, false);
    // The current folder belongs to the whole process. It is put back before `read` is checked,
    // because a failing check would end the test with the folder still changed.
    QVERIFY(QDir::setCurrent(previousCurrent));
    QVERIFY(read);
    QCOMPARE(reread.projectFile(), path("first.pmp2"));

    // A file that does not parse names nothing.
    QVERIFY(TestSupport::writeFile(path("broken.pmp2"), "<Collage"));
    QVERIFY(!CollageProjectFile::read(path("broken.pmp2"), &reread, false));
    // `reread` keeps the name from its last successful read, not an empty one.
    QCOMPARE(reread.projectFile(), path("first.pmp2"));
    QCOMPARE(answerer.seen.size(), 1);
}

void TestCollageProjectFile::relocatedProject()
{
    // The picture lies below the folder of the project, so its path relative to the project,
    // pics/a.png, still holds after the folder has been renamed.
    QVERIFY(QDir(m_dir->path()).mkpath("album/pics"));
    writePicture("album/pics/a.png", QSize(40, 30), Qt::green);
    PictureContent* picture = addPicture(m_canvas.get(), path("album/pics/a.png"), QPoint(60, 70));
    QVERIFY(picture);
    picture->addEffect(PictureEffect(PictureEffect::Contrast, 25, true));
    QVERIFY(CollageProjectFile::saveV2(path("album/p.pmp2"), m_canvas.get()));

    // Started elsewhere, folder moved: the picture is found beside the
    // project.
    const QString previousCurrent = QDir::currentPath();
    QVERIFY(QDir(m_dir->path()).mkdir("elsewhere"));
    // The current folder is neither the old nor the new place, so a relative path resolved against
    // it would find nothing.
    QVERIFY(QDir::setCurrent(path("elsewhere")));
    // From here on the absolute path under "album" is dead, and only the path relative to the
    // project can lead to the picture.
    QVERIFY(QDir(m_dir->path()).rename("album", "moved"));
    Answerer answerer;
    Canvas moved(72, 72, nullptr);
    const bool read = CollageProjectFile::read(path("moved/p.pmp2"), &moved, false);
    QDir::setCurrent(previousCurrent);
    QVERIFY(read);
    QVERIFY(answerer.seen.isEmpty());
    QCOMPARE(moved.contents().size(), 1);
    auto* found = qobject_cast<PictureContent*>(moved.contents().first());
    QVERIFY(found && !found->isPlaceholder());

    // Deleted: a placeholder, one message naming it, and a new save keeps
    // the picture's files and effects.
    QVERIFY(QFile::remove(path("moved/pics/a.png")));
    Canvas missing(72, 72, nullptr);
    QVERIFY(CollageProjectFile::read(path("moved/p.pmp2"), &missing, false));
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().title, QStringLiteral("Missing pictures"));
    QCOMPARE(answerer.seen.first().text,
        "Some pictures of the Collage file " + path("moved/p.pmp2")
            + " were not found. They keep their place and are saved with the project.");
    // The details are searched for this line and not compared as a whole, so further lines would
    // be allowed.
    QVERIFY(answerer.seen.first().details.split('\n').contains("Not found: " + path("moved/pics/a.png")));
    QVERIFY(!answerer.seen.first().parented);
    QCOMPARE(missing.contents().size(), 1);
    auto* placeholder = qobject_cast<PictureContent*>(missing.contents().first());
    QVERIFY(placeholder && placeholder->isPlaceholder());

    QVERIFY(CollageProjectFile::saveV2(path("moved/again.pmp2"), &missing));
    QDomDocument before;
    QDomDocument after;
    QVERIFY(before.setContent(fileBytes(path("moved/p.pmp2"))));
    QVERIFY(after.setContent(fileBytes(path("moved/again.pmp2"))));
    // Serialises only the first content element, which is enough to compare the picture's paths,
    // effects and geometry while leaving out whatever else differs between the two canvases.
    auto pictureXml = [](const QDomDocument& document) {
        QString text;
        QTextStream stream(&text);
        document.documentElement().firstChildElement("canvas").firstChildElement("content").firstChildElement().save(
            stream, 1);
        return text;
    };
    // The placeholder has no pixels, so everything it writes has to come from what it kept when it
    // was read.
    QCOMPARE(pictureXml(after), pictureXml(before));
}

// Every picture's file is decoded ahead while the project is read; the
// canvas must come out as reading them one at a time gave: the same
// contents in document order, the same pixels (orientation applied), the
// same fallbacks from a damaged or missing file to the next, placeholders
// for missing, damaged and FIFO files, and one message naming them in
// document order.
void TestCollageProjectFile::readManyPicturesAsOneByOne()
{
    writePicture("red.png", QSize(40, 30), Qt::red);
    QVERIFY(QDir(m_dir->path()).mkdir("pics"));
    writePicture("pics/rel.png", QSize(16, 12), Qt::blue);
    {
        // Stored 40 x 20, orientation 6: shown 20 x 40.
        QImage stored(40, 20, QImage::Format_RGB32);
        stored.fill(Qt::yellow);
        QImageWriter writer(path("turned.jpg"));
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        QVERIFY(writer.write(stored));
        // A real JPEG cut in half.
        QImage noise(64, 48, QImage::Format_RGB32);
        // A busy pattern compresses badly, so most of the JPEG is pixel data and cutting the file
        // in half damages the picture itself.
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xff, (x * y) & 0xff, (x ^ y) * 4 & 0xff));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(noise.save(&buffer, "JPEG", 90));
        QVERIFY(TestSupport::writeFile(path("damaged.jpg"), jpeg.left(jpeg.size() / 2)));
        // Makes sure of the fixture: the cut file has to give no picture at all, not a partly
        // decoded one, or the rows that use it would prove nothing.
        QVERIFY(IQImageIO::readImage(path("damaged.jpg")).isNull());
    }
    // Nothing ever writes to this FIFO, so a decoder that simply opened it would wait for good.
    QCOMPARE(::mkfifo(QFile::encodeName(path("fifo.png")).constData(), 0600), 0);

    const auto url = [this](const char* name) -> QString { return "<fileUrl>" + path(name) + "</fileUrl>"; };
    // Ten elements in document order. Every picture has its own x, which identifies it in the
    // checks below; the text and the unknown "sticker" show whether the order holds around
    // elements that are no pictures.
    const QList<QByteArray> elements {
        pictureElement(30, url("red.png")),
        "<text><html-text>between</html-text></text>",
        pictureElement(60, url("gone.png")),
        pictureElement(90, url("damaged.jpg")),
        "<sticker/>",
        pictureElement(120, url("turned.jpg"), true),
        pictureElement(150, url("fifo.png") + "<relativeFilePath>gone2.png</relativeFilePath>"),
        pictureElement(180, url("gone3.png") + "<relativeFilePath>pics/rel.png</relativeFilePath>"),
        pictureElement(210, url("damaged.jpg") + url("red.png")),
        pictureElement(240, url("red.png")),
    };
    const QString file = path("many.pmp2");
    QVERIFY(TestSupport::writeFile(file,
        "<?xml version=\"1.0\"?>\n<Collage format=\"2\" version=\"1\"><canvas><content>" + elements.join()
            + "</content></canvas></Collage>"));

    Answerer answerer;
    // Must be registered before the read. It matches the exact text, and the test fails if the
    // warning never comes. The sticker creates no content, so ten elements lead to nine contents.
    QTest::ignoreMessage(QtWarningMsg, "Canvas::fromXml: unknown content type 'sticker'");
    QVERIFY(CollageProjectFile::read(file, m_canvas.get(), false));

    // Worked out by hand: what is shown, what stays a placeholder, which
    // files each picture records.
    struct Expected
    {
        int x; // 0: the text
        QSize size; // invalid: a placeholder
        QStringList files;
    };
    // At 180, gone3.png is not found, but the relative path leads to a 16 x 12 picture; both names
    // are kept. At 210 the damaged file gives way to red.png. At 150 the FIFO and the relative
    // gone2.png both fail, and only the absolute path is recorded.
    const QList<Expected> expected {
        {30, QSize(40, 30), {path("red.png")}},
        {0, QSize(), {}},
        {60, QSize(), {path("gone.png")}},
        {90, QSize(), {path("damaged.jpg")}},
        {120, QSize(20, 40), {path("turned.jpg")}},
        {150, QSize(), {path("fifo.png")}},
        {180, QSize(16, 12), {path("gone3.png"), path("pics/rel.png")}},
        {210, QSize(40, 30), {path("damaged.jpg"), path("red.png")}},
        {240, QSize(40, 30), {path("red.png")}},
    };
    const QList<AbstractContent*> contents = m_canvas->contents();
    QCOMPARE(contents.size(), expected.size());
    // Outlives the pictures made inside the loop, which are built on it.
    QGraphicsScene scene;
    // Runs through `elements` separately from `i`, because the sticker is an element without a
    // content and the two indexes drift apart after it.
    int pictureIndex = 0;
    for (int i = 0; i < contents.size(); ++i) {
        // Kept in a variable of its own: `row` points into these bytes for the rest of the round.
        const QByteArray rowName = "content " + QByteArray::number(i);
        const char* const row = rowName.constData();
        auto* picture = qobject_cast<PictureContent*>(contents.at(i));
        QVERIFY2((picture != nullptr) == (expected.at(i).x != 0), row);
        if (!picture)
            continue;
        QVERIFY2(picture->pos().x() == expected.at(i).x, row);
        QVERIFY2(picture->isPlaceholder() == !expected.at(i).size.isValid(), row);
        // A photo exists exactly when the picture is not a placeholder, so both are derived from
        // whether a size is expected.
        QVERIFY2(!picture->photo() == !expected.at(i).size.isValid(), row);
        if (picture->photo())
            QVERIFY2(picture->photo()->size() == expected.at(i).size, row);
        QVERIFY2(picture->filePaths() == expected.at(i).files, row);

        // The same element read alone, decoding on this thread.
        while (elements.at(pictureIndex).startsWith("<text") || elements.at(pictureIndex).startsWith("<sticker"))
            ++pictureIndex;
        QDomDocument one;
        QVERIFY(one.setContent(elements.at(pictureIndex++)));
        QDomElement element = one.documentElement();
        PictureContent alone(false, &scene, 0);
        // Read with the project's folder as the base, as the canvas does it, so that pics/rel.png
        // is found here too.
        alone.fromXml(element, QDir(m_dir->path()));
        QVERIFY2(alone.isPlaceholder() == picture->isPlaceholder(), row);
        QVERIFY2(alone.filePaths() == picture->filePaths(), row);
        QVERIFY2(alone.missingPaths() == picture->missingPaths(), row);
        QVERIFY2(alone.effects().size() == picture->effects().size(), row);
        QVERIFY2(alone.pendingEffects().size() == picture->pendingEffects().size(), row);
        // shownPixels() waits for the render on both sides, so effects applied later cannot make
        // the result depend on timing.
        QVERIFY2(shownPixels(&alone) == shownPixels(picture), row);
    }
    // Index 4 is the picture at x = 120, the one element that carries the background flag. The
    // contents are 30, the text, 60, 90 and then 120.
    QCOMPARE(m_canvas->backContent(), contents.at(4));

    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().title, QStringLiteral("Pictures not loaded"));
    QCOMPARE(answerer.seen.first().text,
        "Some pictures of the Collage file " + file
            + " were not found or could not be read. They keep their place and are saved with the project.");
    // Only files of pictures that ended up as placeholders are listed. gone3.png is left out,
    // because its picture was found another way, and damaged.jpg is named once, for x = 90 and not
    // for x = 210.
    QCOMPARE(answerer.seen.first().details,
        QStringList({"Not found: " + path("gone.png"),
                        "Cannot be read: " + path("damaged.jpg") + " (The file is damaged or incomplete.)",
                        "Cannot be read: " + path("fifo.png") + " (It is not a regular file.)",
                        "Not found: " + path("gone2.png")})
            .join('\n'));
    QVERIFY(!answerer.seen.first().parented);
}

// A file that is gone and one that is there but holds no picture are told
// apart, in the title, the text and each line of the details.
void TestCollageProjectFile::unloadedPicturesAreTold_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("title");
    // %1 and %2 are filled in by the test with the project file and its folder. QtTest runs this
    // function before init() has made the folder for the row, so the real paths are not known
    // here.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("details");
    const QString keep = QStringLiteral(" They keep their place and are saved with the project.");
    QTest::newRow("missing") << QStringList{"gone.png"} << "Missing pictures"
                             << "Some pictures of the Collage file %1 were not found." + keep
                             << QStringList{"Not found: %2/gone.png"};
    // notes.png exists but holds plain text, so the suffix alone does not make a file count as a
    // picture.
    QTest::newRow("no picture") << QStringList{"notes.png"} << "Pictures not loaded"
                                << "Some pictures of the Collage file %1 could not be read." + keep
                                << QStringList{"Cannot be read: %2/notes.png (Unsupported image format)"};
    // The lines follow the order of the pictures in the document, whatever the kind of failure.
    QTest::newRow("both") << QStringList{"notes.png", "gone.png"} << "Pictures not loaded"
                          << "Some pictures of the Collage file %1 were not found or could not be read." + keep
                          << QStringList{"Cannot be read: %2/notes.png (Unsupported image format)",
                                 "Not found: %2/gone.png"};
}

void TestCollageProjectFile::unloadedPicturesAreTold()
{
    QFETCH(QStringList, files);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QStringList, details);
    QVERIFY(TestSupport::writeFile(path("notes.png"), "a text, not a picture\n"));
    QByteArray elements;
    // Puts the pictures at x = 30, 60 and so on, one element for each file of the row.
    for (int i = 0; i < files.size(); ++i)
        elements += pictureElement(30 * (i + 1), "<fileUrl>" + path(files.at(i)) + "</fileUrl>");
    const QString file = path("p.pmp2");
    QVERIFY(TestSupport::writeFile(
        file, "<Collage format=\"2\" version=\"1\"><canvas><content>" + elements + "</content></canvas></Collage>"));

    Answerer answerer;
    // The read as a whole succeeds even though pictures did not load; the user is told in a
    // message and each picture keeps a content on the canvas.
    QVERIFY(CollageProjectFile::read(file, m_canvas.get(), false));
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().title, title);
    QCOMPARE(answerer.seen.first().text, text.arg(file));
    QCOMPARE(answerer.seen.first().details, details.join('\n').replace("%2", m_dir->path()));
    QCOMPARE(m_canvas->contents().size(), files.size());
}

void TestCollageProjectFile::embeddedPreview_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QSize>("expected"); // invalid: a null image

    const QByteArray small = pngBytes(QSize(48, 36), Qt::magenta).toBase64();
    QTest::newRow("stored preview") << projectWithPreview(small) << QSize(48, 36);
    // The limit applies to each side: 1024 passes, and the next two rows go one pixel over it,
    // first in width and then in height.
    QTest::newRow("largest allowed") << projectWithPreview(pngBytes(QSize(1024, 1), Qt::magenta).toBase64())
                                     << QSize(1024, 1);
    QTest::newRow("wider than 1024") << projectWithPreview(pngBytes(QSize(1025, 1), Qt::magenta).toBase64()) << QSize();
    QTest::newRow("taller than 1024") << projectWithPreview(pngBytes(QSize(1, 1025), Qt::magenta).toBase64()) << QSize();
    // The base64 decodes without trouble; it is the bytes inside that are no PNG.
    QTest::newRow("not a PNG") << projectWithPreview(QByteArray("GIF89a").toBase64()) << QSize();
    QTest::newRow("no preview") << QByteArray("<Collage><canvas><content/></canvas></Collage>") << QSize();
    QTest::newRow("preview outside canvas")
        << QByteArray("<Collage><preview>" + small + "</preview></Collage>") << QSize();
    // readRoots() shows that a project with canvas as its root can be read, but its preview is not
    // looked up: the path has to start at a Collage element.
    QTest::newRow("root canvas") << QByteArray("<canvas><preview>" + small + "</preview></canvas>") << QSize();
    QTest::newRow("malformed") << QByteArray("<Collage><canvas><preview>") << QSize();
    QTest::newRow("empty") << QByteArray() << QSize();
}

void TestCollageProjectFile::embeddedPreview()
{
    QFETCH(QByteArray, content);
    QFETCH(QSize, expected);
    const QString file = path("preview.pmp2");
    QVERIFY(TestSupport::writeFile(file, content));
    Answerer answerer;
    const QImage preview = CollageProjectFile::embeddedPreview(file);
    // Holds for every row, the malformed and the empty file included: a preview that cannot be had
    // is a null image and never a message.
    QVERIFY(answerer.seen.isEmpty());
    if (!expected.isValid()) {
        QVERIFY(preview.isNull());
        return;
    }
    QCOMPARE(preview.size(), expected);
    QCOMPARE(preview.pixelColor(0, 0), QColor(Qt::magenta));
}

void TestCollageProjectFile::embeddedPreviewOfSavedProject()
{
    QVERIFY(CollageProjectFile::embeddedPreview(path("missing.pmp2")).isNull());
    m_canvas->resize(QSize(480, 320));
    writePicture("red.png", QSize(40, 30), Qt::red);
    QVERIFY(addPicture(m_canvas.get(), path("red.png"), QPoint(50, 50)));
    QVERIFY(CollageProjectFile::saveV2(path("saved.pmp2"), m_canvas.get()));
    const QImage preview = CollageProjectFile::embeddedPreview(path("saved.pmp2"));
    // The preview is a square of 48 x 48 although the canvas is 480 x 320, so its shape does not
    // follow the canvas.
    QCOMPARE(preview.size(), QSize(48, 48));
}

void TestCollageProjectFile::projectSuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no suffix") << "/p/party" << "/p/party.pmp2";
    QTest::newRow("suffix") << "/p/party.pmp2" << "/p/party.pmp2";
    // The suffix is recognised in any case and left as it was typed.
    QTest::newRow("capitals") << "/p/party.PMP2" << "/p/party.PMP2";
    QTest::newRow("mixed case") << "/p/party.pMp2" << "/p/party.pMp2";
    // ".pmp" does not count as the project suffix. It is kept and the full suffix is added after
    // it, not put in its place.
    QTest::newRow("shorter form") << "/p/party.pmp" << "/p/party.pmp.pmp2";
    QTest::newRow("other suffix") << "/p/party.xml" << "/p/party.xml.pmp2";
}

void TestCollageProjectFile::projectSuffix()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(CollageProjectFile::withProjectSuffix(name), expected);
}

void TestCollageProjectFile::saveDialogAsksAboutFinalName_data()
{
    QTest::addColumn<QString>("typed"); // empty: cancelled
    QTest::addColumn<int>("answer");    // to the overwrite question
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("expected");
    QTest::newRow("existing without suffix, replace")
        << "party" << int(QMessageBox::Yes) << true << "party.pmp2";
    QTest::newRow("existing without suffix, keep") << "party" << int(QMessageBox::No) << true << "";
    QTest::newRow("existing with suffix, replace")
        << "party.pmp2" << int(QMessageBox::Yes) << true << "party.pmp2";
    // The answer is set to No on purpose: if the question were asked for a name that is free, the
    // result would be empty and the row would fail.
    QTest::newRow("new name") << "fresh" << int(QMessageBox::No) << false << "fresh.pmp2";
    QTest::newRow("cancelled") << "" << int(QMessageBox::Yes) << false << "";
}

void TestCollageProjectFile::saveDialogAsksAboutFinalName()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(QString, expected);
    QVERIFY(TestSupport::writeFile(path("party.pmp2"), "<Collage/>"));
    QVERIFY(QDir(m_dir->path()).mkdir("projects"));
    Settings* settings = Settings::defaultSettings();
    // A folder other than the one the name is typed in, so the check at the end can tell a
    // remembered folder from an unchanged one.
    settings->setSaveCollageProjectDir(path("projects"));

    Answerer answerer;
    answerer.questionAnswer = QMessageBox::StandardButton(answer);
    QString title;
    QString startDir;
    QStringList filters;
    answerer.onDialog = [&](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        if (!files)
            return int(QDialog::Rejected);
        title = files->windowTitle();
        startDir = files->directory().absolutePath();
        filters = files->nameFilters();
        // An empty name stands for cancelling. The title, the folder and the filters have been
        // noted by then, so they are checked in that row too.
        if (typed.isEmpty())
            return int(QDialog::Rejected);
        files->selectFile(path(typed));
        // accept() is protected in QFileDialog and is reached by name through the meta-object
        // system. Its result is read back below because the dialog may turn the name down.
        QMetaObject::invokeMethod(files, "accept");
        return files->result();
    };
    const QString chosen = CollageProjectFile::getSaveCollageProjectFile();

    QCOMPARE(title, QStringLiteral("Select the Collage file"));
    QCOMPARE(startDir, path("projects"));
    QCOMPARE(filters, QStringList{"Collage (*.pmp2)"});
    QCOMPARE(chosen, expected.isEmpty() ? QString() : path(expected));
    // The file dialog itself is the first prompt recorded, so a second entry means that something
    // was asked after it.
    const bool questioned = answerer.seen.size() > 1;
    QCOMPARE(questioned, asked);
    if (asked) {
        QCOMPARE(answerer.seen.at(1).kind, ModalPrompts::Kind::Question);
        // The question names the final file with its suffix, even in the rows where only "party"
        // was typed.
        QCOMPARE(answerer.seen.at(1).text, QStringLiteral("party.pmp2 already exists.\nDo you want to replace it?"));
    }
    // The folder is remembered only when a name came back.
    QCOMPARE(settings->saveCollageProjectDir(), chosen.isEmpty() ? path("projects") : m_dir->path());
}

void TestCollageProjectFile::dialogsOfAFreshHome_data()
{
    // Which dialog, the folders the fresh home has, and the folder the
    // dialog must open in, relative to the home ("" is the home itself).
    QTest::addColumn<bool>("save");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("expected");

    for (const bool save : {false, true}) {
        const char* which = save ? "save" : "open";
        QTest::addRow("%s, empty home", which) << save << QStringList() << QString();
        QTest::addRow("%s, Documents only", which) << save << QStringList {"Documents"} << "Documents";
        // With both folders there, Pictures goes before Documents.
        QTest::addRow("%s, Pictures", which) << save << QStringList {"Documents", "Pictures"} << "Pictures";
    }
}

void TestCollageProjectFile::dialogsOfAFreshHome()
{
    QFETCH(bool, save);
    QFETCH(QStringList, folders);
    QFETCH(QString, expected);
    Settings* settings = Settings::defaultSettings();
    // Both remembered folders are emptied, so the dialog has to fall back on the home's own
    // folders.
    settings->setCollageProjectDir(QString());
    settings->setSaveCollageProjectDir(QString());

    TestSupport::TemporaryHome home;
    QVERIFY(home.isValid());
    for (const QString& folder : folders)
        home.makeFolder(folder);

    Answerer answerer;
    QString startDir;
    // Starts with text that no dialog would hold. If no dialog opens, or its name field is not
    // found, the comparison with an empty string at the end fails and does not pass by accident.
    QString typedName = QStringLiteral("(no dialog)");
    QStringList selected;
    answerer.onDialog = [&](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        if (!files)
            return int(QDialog::Rejected);
        startDir = files->directory().absolutePath();
        // "fileNameEdit" is the object name of the name field inside Qt's own file dialog.
        auto* nameEdit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        typedName = nameEdit ? nameEdit->text() : QStringLiteral("(no name field)");
        selected = files->selectedFiles();
        return int(QDialog::Rejected);
    };
    const QString chosen
        = save ? CollageProjectFile::getSaveCollageProjectFile() : CollageProjectFile::getLoadCollageProjectFile();

    QVERIFY(chosen.isEmpty());
    // An empty `expected` means the home itself, so no slash is added.
    const QString want = expected.isEmpty() ? home.path() : home.path() + QLatin1Char('/') + expected;
    QCOMPARE(startDir, want);
    QVERIFY(QFileInfo(startDir).isDir());
    // Nothing typed for the user: accepting at once must not write a file
    // named after a folder that is not there.
    QCOMPARE(typedName, QString());
    // With nothing picked, Qt's dialog can report its current folder as the selection, so folders
    // are accepted here and any other path is not.
    for (const QString& file : selected)
        QVERIFY2(QFileInfo(file).isDir(), qPrintable(file));
}

QTEST_MAIN(TestCollageProjectFile)
#include "tst_collageprojectfile.moc"
