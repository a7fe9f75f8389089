// A project named on the command line, opened by the program's own start-up
// on a real X server under a window manager (openbox, started by the test
// run), with the main window maximised as a user has it: the manager lays
// the window out at its own size first and grows it afterwards, and none of
// the sizes on the way may move a content. Every content keeps its saved
// place within a pixel, a locked canvas larger than the view opens fitted,
// and the project saved again holds the places it was opened with.
//
// The start-up runs in a child (this program started again on the X
// display); the test itself stays on the offscreen platform.
#include "app/MainWindow.h"
#include "app/Startup.h"

#include "appframe/IQEnvironment.h"
#include "appframe/ModalPrompts.h"
#include "appframe/SceneView.h"
#include "appframe/Workflow.h"
#include "appframe/WindowSettle.h"
#include "canvas/AbstractContent.h"
#include "canvas/Canvas.h"
#include "collage/CollageAppliance.h"
#include "support/MemoryProbeMain.h"
#include "support/TestSupport.h"

#include <QDomDocument>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstdio>
#include <vector>

// One content of a project: a picture or a text, at its place.
struct Place
{
    bool picture;
    QPointF pos;
};
Q_DECLARE_METATYPE(std::vector<Place>)

namespace {

// Every place of a content element of the project's "content" element, in
// document order.
std::vector<QPointF> savedPlaces(const QString& path)
{
    std::vector<QPointF> places;
    QFile file(path);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return places;
    const QDomElement contents
        = document.documentElement().firstChildElement(QStringLiteral("canvas")).firstChildElement(QStringLiteral("content"));
    for (QDomElement element = contents.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        const QDomElement pos = element.firstChildElement(QStringLiteral("pos"));
        places.emplace_back(pos.firstChildElement(QStringLiteral("x")).text().toDouble(),
            pos.firstChildElement(QStringLiteral("y")).text().toDouble());
    }
    return places;
}

QString projectText(const QString& picturePath, QSize fixed, const std::vector<Place>& places)
{
    QString content;
    for (const Place& place : places) {
        const QString pos = QStringLiteral("<pos><x>%1</x><y>%2</y></pos>").arg(place.pos.x()).arg(place.pos.y());
        if (place.picture) {
            content += QStringLiteral("<picture><rect><x>-90</x><y>-60</y><w>180</w><h>120</h></rect>%1"
                                      "<zvalue>1</zvalue><visible>1</visible><fileUrl>%2</fileUrl></picture>")
                           .arg(pos, picturePath.toHtmlEscaped());
        } else {
            content += QStringLiteral("<text><rect><x>-50</x><y>-15</y><w>100</w><h>30</h></rect>%1"
                                      "<zvalue>2</zvalue><visible>1</visible>"
                                      "<html-text>&lt;p&gt;edge&lt;/p&gt;</html-text></text>")
                           .arg(pos);
        }
    }
    const QString mode = fixed.isValid()
        ? QStringLiteral("<mode><id>1</id><size><w>%1</w><h>%2</h></size></mode>").arg(fixed.width()).arg(fixed.height())
        : QString();
    return QStringLiteral("<Collage format=\"2\" version=\"1\"><canvas>%1<content>%2</content></canvas></Collage>")
        .arg(mode, content);
}

void say(const QString& line)
{
    std::fprintf(stdout, "%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

// The child: main()'s start-up with the project on the command line, then a
// report of what the user sees once the window has settled, and a save.
int startupChild(const QStringList& arguments)
{
    if (arguments.size() < 3)
        return 4;
    const QString project = arguments.at(1);
    const QString savedAgain = arguments.at(2);
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(IQEnvironment::applicationName());
    QByteArray program("vellumar");
    QByteArray projectBytes = project.toUtf8();
    char* argv[] = {program.data(), projectBytes.data()};
    storeCommandlineUrls(2, argv);
    QCoreApplication::processEvents();

    // A refusal of the project is told through the prompts' seam, noting
    // what the window was like when it was told.
    MainWindow* window = nullptr;
    QString told;
    ModalPrompts::ScopedResponder responder([&](const ModalPrompts::Request& request) {
        const QRect frame = window ? window->frameGeometry() : QRect();
        told = QStringLiteral("%1 %2 %3 %4")
                   .arg(window && WindowSettle::isSettled(window) ? 1 : 0)
                   .arg(frame.width())
                   .arg(frame.height())
                   .arg(request.title);
        return int(QMessageBox::Ok);
    });

    window = new MainWindow(nullptr);
    const auto collage = [] {
        return App::workflow ? dynamic_cast<CollageAppliance*>(App::workflow->currentAppliance()) : nullptr;
    };
    const auto home = [&collage] { return App::workflow && App::workflow->currentAppliance() && !collage(); };
    if (!MemoryProbe::waitUntil([&] { return (collage() || home()) && WindowSettle::isSettled(window); }, 30000)) {
        say(QStringLiteral("problem neither a collage nor the home screen on a settled window"));
        delete window;
        return 0;
    }
    if (home()) {
        say(QStringLiteral("home 1"));
        say(QStringLiteral("told %1").arg(told));
        const QRect available = window->screen()->availableGeometry();
        say(QStringLiteral("available %1 %2").arg(available.width()).arg(available.height()));
        delete window;
        return 0;
    }
    // Long enough for the view's own fit and any late move of the manager.
    QTest::qWait(1000);

    Canvas* canvas = collage()->canvas();
    const SceneView* view = collage()->sceneView();
    const QRect viewport = view->viewport()->contentsRect();
    const QRect frame = window->frameGeometry();
    const QRect available = window->screen()->availableGeometry();
    say(QStringLiteral("maximized %1").arg(window->isMaximized() ? 1 : 0));
    say(QStringLiteral("frame %1 %2").arg(frame.width()).arg(frame.height()));
    say(QStringLiteral("available %1 %2").arg(available.width()).arg(available.height()));
    say(QStringLiteral("viewport %1 %2").arg(viewport.width()).arg(viewport.height()));
    say(QStringLiteral("scene %1 %2").arg(canvas->sceneSize().width()).arg(canvas->sceneSize().height()));
    say(QStringLiteral("scale %1").arg(view->viewScale(), 0, 'g', 10));
    say(QStringLiteral("changed %1").arg(collage()->appliancePendingChanges() ? 1 : 0));
    const QList<AbstractContent*> contents = canvas->contents();
    say(QStringLiteral("count %1").arg(contents.size()));
    for (int i = 0; i < contents.size(); ++i)
        say(QStringLiteral("pos%1 %2 %3").arg(i).arg(contents.at(i)->pos().x()).arg(contents.at(i)->pos().y()));
    say(QStringLiteral("saved %1").arg(collage()->applianceSave(savedAgain) ? 1 : 0));
    delete window;
    return 0;
}

} // namespace

class TestCollageCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void contentsKeepTheirPlaces_data();
    void contentsKeepTheirPlaces();
    void refusalToldOverTheLaidOutWindow();

private:
    QTemporaryDir m_dir;
    QString m_display;
};

void TestCollageCommandLine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString stateFile = qEnvironmentVariable("VELLUMAR_X11_STATE") + QStringLiteral("/display");
    QFile file(stateFile);
    QVERIFY2(file.open(QIODevice::ReadOnly),
        qPrintable(QStringLiteral("no X server of the test run (%1); see scripts/x11-session").arg(stateFile)));
    m_display = QString::fromLatin1(file.readAll()).trimmed();
    QVERIFY(!m_display.isEmpty());

    // A photograph-like picture: what it shows does not matter here, only
    // that it is a real file the project points at.
    QImage picture(600, 400, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 600, 400);
    gradient.setColorAt(0, QColor(200, 60, 30));
    gradient.setColorAt(1, QColor(30, 90, 200));
    painter.fillRect(picture.rect(), gradient);
    painter.end();
    QVERIFY(picture.save(m_dir.filePath(QStringLiteral("photo.png"))));

    // The child's settings and folders live in the test's folder; it shows
    // on the test run's X server.
    qputenv("HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("home/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("home/.local/share")).toUtf8());
    qputenv("DISPLAY", m_display.toUtf8());
    // The X keyboard library copies a name with strndup from a buffer that
    // holds no terminating zero; the copy is bounded, but the sanitizer's
    // strict string checks call it an overflow before the program starts.
    const QByteArray sanitizer = qgetenv("ASAN_OPTIONS");
    if (!sanitizer.isEmpty())
        qputenv("ASAN_OPTIONS", sanitizer + ":strict_string_checks=0");
}

void TestCollageCommandLine::contentsKeepTheirPlaces_data()
{
    QTest::addColumn<QSize>("fixed");
    QTest::addColumn<std::vector<Place>>("places");

    // Near every edge and corner of a locked 2400 x 1600 canvas, larger than
    // any view of the 1600 x 1000 screen.
    QTest::newRow("locked 2400 x 1600") << QSize(2400, 1600)
                                        << std::vector<Place> {{true, {100, 70}}, {true, {2300, 70}},
                                               {true, {100, 1530}}, {true, {2300, 1530}}, {false, {1200, 16}},
                                               {false, {1200, 1584}}, {false, {52, 800}}, {false, {2348, 800}},
                                               {true, {1200, 800}}};
    // A free canvas takes the view's size: places inside the maximised
    // window's view (1360 x 873 under openbox) but beyond the view of the
    // window at its own size (two thirds of the screen: 826 x 558).
    QTest::newRow("free size") << QSize() << std::vector<Place> {{true, {1100, 690}}, {true, {1150, 300}},
                                                 {false, {600, 720}}, {true, {200, 150}}};
}

void TestCollageCommandLine::contentsKeepTheirPlaces()
{
    QFETCH(QSize, fixed);
    QFETCH(std::vector<Place>, places);
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    const QString project = m_dir.filePath(name + QStringLiteral(".pmp2"));
    const QString savedAgain = m_dir.filePath(name + QStringLiteral("-again.pmp2"));
    QVERIFY(TestSupport::writeFile(
        project, projectText(m_dir.filePath(QStringLiteral("photo.png")), fixed, places).toUtf8()));

    qputenv("QT_QPA_PLATFORM", "xcb");
    const MemoryProbe::Report report
        = MemoryProbe::run(QStringLiteral("startup"), {project, savedAgain}, 120000);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QVERIFY2(report.ran, qPrintable(report.problem));
    QVERIFY2(report.value(QStringLiteral("problem")).isEmpty(), qPrintable(report.value(QStringLiteral("problem"))));

    // The premise: the window is maximised as a user has it.
    QCOMPARE(report.value(QStringLiteral("maximized")), QStringLiteral("1"));
    const QStringList frame = report.value(QStringLiteral("frame")).split(QLatin1Char(' '));
    const QStringList available = report.value(QStringLiteral("available")).split(QLatin1Char(' '));
    QCOMPARE(frame.size(), 2);
    QCOMPARE(frame, available);

    QCOMPARE(report.value(QStringLiteral("count")).toInt(), int(places.size()));
    for (size_t i = 0; i < places.size(); ++i) {
        const QStringList xy = report.value(QStringLiteral("pos%1").arg(i)).split(QLatin1Char(' '));
        QCOMPARE(xy.size(), 2);
        const QPointF shown(xy.at(0).toDouble(), xy.at(1).toDouble());
        QVERIFY2(std::abs(shown.x() - places[i].pos.x()) <= 1 && std::abs(shown.y() - places[i].pos.y()) <= 1,
            qPrintable(QStringLiteral("content %1 saved at (%2, %3) shows at (%4, %5)")
                           .arg(i)
                           .arg(places[i].pos.x())
                           .arg(places[i].pos.y())
                           .arg(shown.x())
                           .arg(shown.y())));
    }
    QCOMPARE(report.value(QStringLiteral("changed")), QStringLiteral("0"));

    const QStringList viewport = report.value(QStringLiteral("viewport")).split(QLatin1Char(' '));
    QCOMPARE(viewport.size(), 2);
    const double scale = report.value(QStringLiteral("scale")).toDouble();
    if (fixed.isValid()) {
        QCOMPARE(report.value(QStringLiteral("scene")), QStringLiteral("%1 %2").arg(fixed.width()).arg(fixed.height()));
        // Fitted: the whole canvas in the view, touching it on one side.
        const double fit = std::min(viewport.at(0).toDouble() / fixed.width(), viewport.at(1).toDouble() / fixed.height());
        QVERIFY2(fit < 1.0, "the view is smaller than the canvas");
        QVERIFY2(std::abs(scale - fit) < 0.005,
            qPrintable(QStringLiteral("scale %1 where the fit is %2").arg(scale).arg(fit)));
    } else {
        QCOMPARE(scale, 1.0);
        QCOMPARE(report.value(QStringLiteral("scene")), viewport.join(QLatin1Char(' ')));
    }

    QCOMPARE(report.value(QStringLiteral("saved")), QStringLiteral("1"));
    const std::vector<QPointF> again = savedPlaces(savedAgain);
    QCOMPARE(again.size(), places.size());
    for (size_t i = 0; i < places.size(); ++i)
        QCOMPARE(again[i], places[i].pos);
}

// A project that cannot be read is refused over the window as the user
// sees it, maximised, and the program goes on to its home screen.
void TestCollageCommandLine::refusalToldOverTheLaidOutWindow()
{
    const QString project = m_dir.filePath(QStringLiteral("cut.pmp2"));
    QVERIFY(TestSupport::writeFile(project, "<Collage format=\"2\" version=\"1\"><canvas><content><text><pos><x>1"));
    qputenv("QT_QPA_PLATFORM", "xcb");
    const MemoryProbe::Report report = MemoryProbe::run(
        QStringLiteral("startup"), {project, m_dir.filePath(QStringLiteral("unused.pmp2"))}, 120000);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QVERIFY2(report.ran, qPrintable(report.problem));
    QCOMPARE(report.value(QStringLiteral("home")), QStringLiteral("1"));
    const QStringList told = report.value(QStringLiteral("told")).split(QLatin1Char(' '));
    QVERIFY2(told.size() >= 4, "the refusal was not told");
    QCOMPARE(told.at(0), QStringLiteral("1"));
    QCOMPARE(told.mid(1, 2).join(QLatin1Char(' ')), report.value(QStringLiteral("available")));
    QCOMPARE(told.mid(3).join(QLatin1Char(' ')), QStringLiteral("Parsing error"));
}

int main(int argc, char** argv)
{
    return MemoryProbe::testMain<QApplication, TestCollageCommandLine>(argc, argv, {{"startup", startupChild}});
}

#include "tst_collagecommandline.moc"
