// Hostile project files built by hand, each loaded, shown and saved in a
// fresh process of its own, which must end within a wall time and a peak
// of memory: loaded, or refused with a message, never a crash or a hang.
#include "collage/CollageProjectFile.h"

#include "appframe/ModalPrompts.h"
#include "canvas/Canvas.h"
#include "canvas/HtmlNestingGuard.h"
#include "support/MemoryProbe.h"
#include "support/MemoryProbeMain.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Bounds for the child under AddressSanitizer, twice what a plain build
// needs: 10 s and 1 GiB.
constexpr int childTimeoutMs = 20000;
constexpr qint64 maxGrownKiB = 1024 * 1024;

// A project holding one text whose HTML is `html`, escaped for XML as a
// saved project stores it.
QByteArray projectWithHtml(const QByteArray& html)
{
    QByteArray stored = html;
    stored.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Collage format=\"2\" version=\"1\">\n  <canvas>\n"
           "    <content>\n      <text><rect><x>-100</x><y>-50</y><w>200</w><h>100</h></rect>"
           "<pos><x>200</x><y>150</y></pos><zvalue>1</zvalue><visible>1</visible><html-text>"
        + stored
        + "</html-text><default-font font-family=\"Sans\" font-size=\"20\"/><shape enabled=\"0\"/></text>\n"
          "    </content>\n  </canvas>\n</Collage>\n";
}

QByteArray nested(const QByteArray& open, const QByteArray& close, int levels)
{
    return open.repeated(levels) + "x" + close.repeated(levels);
}

// The child: loads the project named by the last-but-one argument into a
// canvas shown in a view, renders it, saves it to the last argument and
// reports each step.
int showChild(const QStringList& arguments)
{
    const QString file = arguments.value(arguments.size() - 2);
    const QString saveTo = arguments.value(arguments.size() - 1);
    ModalPrompts::ScopedResponder quiet([](const ModalPrompts::Request&) { return int(QMessageBox::Ok); });
    const MemoryProbe::Peak peak;
    QElapsedTimer clock;
    clock.start();
    Canvas canvas(72, 72, nullptr);
    QGraphicsView view(&canvas);
    view.resize(400, 300);
    view.show();
    const CollageProjectFile::LoadResult result = CollageProjectFile::load(file, &canvas);
    std::printf("status %d\n", int(result.status));
    std::printf("error %s\n", qUtf8Printable(result.error));
    if (result.status == CollageProjectFile::LoadStatus::Loaded) {
        QCoreApplication::processEvents();
        const QImage shown = canvas.renderedImage(QSize(400, 300));
        std::printf("rendered %d\n", shown.isNull() ? 0 : 1);
        std::printf("contents %d\n", int(canvas.contents().size()));
        std::printf("saved %d\n", CollageProjectFile::saveV2(saveTo, &canvas) ? 1 : 0);
    }
    std::printf("ms %lld\n", clock.elapsed());
    std::printf("grown %lld\n", peak.grownKiB());
    std::fflush(stdout);
    return 0;
}

} // namespace

class TestHostileProjectMarkup : public QObject
{
    Q_OBJECT

private slots:
    void loadShowSave_data();
    void loadShowSave();
};

void TestHostileProjectMarkup::loadShowSave_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("special"); // a file that is no regular file, or empty
    QTest::addColumn<QString>("refusal"); // empty: loads with one text

    const QString tables = QStringLiteral("A text's HTML nests tables more than 8 deep.");
    const QString deep = QStringLiteral("A text's HTML is nested more than 256 elements deep.");
    const QString entities = QStringLiteral("The document declares entities, which no project holds.");
    const QByteArray table = "<table><tr><td>";
    const QByteArray tableEnd = "</td></tr></table>";

    // 99 KB: QTextDocument's reader ran out of the 8 MiB stack.
    QTest::newRow("3000 nested tables") << projectWithHtml(nested(table, tableEnd, 3000)) << QString() << tables;
    // No crash, but half a minute and more.
    QTest::newRow("100000 nested divs") << projectWithHtml(nested("<div>", "</div>", 100000)) << QString() << deep;
    QTest::newRow("20000 nested tables") << projectWithHtml(nested(table, tableEnd, 20000)) << QString() << tables;
    // What the bounds still let through reads in time.
    QTest::newRow("tables at the bound")
        << projectWithHtml(nested(table, tableEnd, HtmlNestingGuard::maxTableDepth)) << QString() << QString();
    QTest::newRow("divs at the bound")
        << projectWithHtml(nested("<div>", "</div>", HtmlNestingGuard::maxDepth - 1)) << QString() << QString();
    QTest::newRow("elements at the bound")
        << projectWithHtml("<p>" + QByteArray("<span style=\"color:#ff0000\">x</span>").repeated(HtmlNestingGuard::maxElements - 1)
               + "</p>")
        << QString() << QString();

    // One entity of 4000 characters referenced 200000 times in 600 KB,
    // its declaration hidden from a byte scan by comments in the subset.
    const QByteArray declared = "<!DOCTYPE Collage [ <!-- ]> <![CDATA[ --> <!ENTITY a \"" + QByteArray(4000, 'a')
        + "\"> <!-- ]]> --> ]>\n";
    QTest::newRow("entity hidden by comments")
        << declared + "<Collage><canvas><content><text><html-text>" + QByteArray("&a;").repeated(200000)
            + "</html-text></text></content></canvas></Collage>\n"
        << QString() << entities;
    // Ten levels of ten references each.
    QByteArray laughs = "<!DOCTYPE Collage [ <!ENTITY l0 \"lol\">";
    for (int i = 1; i < 10; ++i)
        laughs += QStringLiteral(" <!ENTITY l%1 \"%2\">")
                      .arg(i)
                      .arg(QStringLiteral("&l%1;").arg(i - 1).repeated(10))
                      .toUtf8();
    QTest::newRow("nested entities") << laughs + " ]><Collage>&l9;</Collage>" << QString() << entities;
    QTest::newRow("100000 deep XML") << QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000)
                                     << QString() << QStringLiteral("The document is nested more than 64 levels deep.");
    // Not regular files: refused unread, before any parser.
    QTest::newRow("symlink to /dev/zero") << QByteArray() << QStringLiteral("/dev/zero") << QStringLiteral("cannot open");
    QTest::newRow("device") << QByteArray() << QStringLiteral("/dev/urandom") << QStringLiteral("cannot open");
}

void TestHostileProjectMarkup::loadShowSave()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, special);
    QFETCH(QString, refusal);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString file = dir.filePath(QStringLiteral("hostile.pmp2"));
    if (special == QLatin1String("/dev/zero"))
        QVERIFY(QFile::link(special, file));
    else if (!special.isEmpty())
        file = special;
    else
        QVERIFY(TestSupport::writeFile(file, xml));
    const QString saveTo = dir.filePath(QStringLiteral("saved.pmp2"));

    const MemoryProbe::Report report =
        MemoryProbe::run(QStringLiteral("show"), {file, saveTo}, childTimeoutMs);
    QVERIFY2(report.ran, qPrintable(report.problem));
    qInfo("%s: %s ms, %s KiB grown", QTest::currentDataTag(), qPrintable(report.value(QStringLiteral("ms"))),
        qPrintable(report.value(QStringLiteral("grown"))));
    QVERIFY(report.value(QStringLiteral("grown")).toLongLong() <= maxGrownKiB);

    const auto status = CollageProjectFile::LoadStatus(report.value(QStringLiteral("status")).toInt());
    if (refusal == QLatin1String("cannot open")) {
        QCOMPARE(status, CollageProjectFile::LoadStatus::CannotOpen);
    } else if (!refusal.isEmpty()) {
        QCOMPARE(status, CollageProjectFile::LoadStatus::CannotParse);
        QCOMPARE(report.value(QStringLiteral("error")), refusal);
    } else {
        QCOMPARE(status, CollageProjectFile::LoadStatus::Loaded);
        QCOMPARE(report.value(QStringLiteral("contents")), QStringLiteral("1"));
        QCOMPARE(report.value(QStringLiteral("rendered")), QStringLiteral("1"));
        QCOMPARE(report.value(QStringLiteral("saved")), QStringLiteral("1"));
        QVERIFY(QFile::exists(saveTo));
    }
}

int main(int argc, char** argv)
{
    return MemoryProbe::testMain<QApplication, TestHostileProjectMarkup>(argc, argv, {{"show", showChild}});
}

#include "tst_hostileprojectmarkup.moc"
