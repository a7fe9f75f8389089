/*
 * Runs the Downloader window against a loopback HTTP server in the same process and checks its
 * form, its texts, the files it leaves on disk and the boxes it raises. init() builds a fresh
 * server, downloader and signal spy for a test or data row, and cleanup() drops them and empties
 * the one shared folder. A test typically sets answers on the server, starts the download, and
 * then judges it by the spy, the boxes BoxDriver recorded and the folder's contents. A BoxDriver
 * has to exist before the action that raises a box. The memory test is different: it starts this
 * program again as a child, which runs downloadChild() and reports in lines on stdout.
 */
#include "updates/Downloader.h"

#include "BoxDriver.h"
#include "LoopbackServer.h"
#include "support/MemoryProbeMain.h"
#include "StandInWindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QNetworkProxy>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <limits>
#include <memory>

#include <sys/resource.h>

namespace {

// The longest a wait may take, in milliseconds. qWaitFor() returns as soon as its condition holds,
// so a generous limit costs time only when a test fails.
constexpr int waitMs = 30000;
// Typed qint64 so that products such as 128 * MiB fit a qint64 data column: QTestData checks that
// a value has the type of its column.
constexpr qint64 MiB = 1024 * 1024;

// Seeded with the size, so equal sizes give equal bytes and a failure can be repeated. The array
// starts uninitialized because the loop writes every byte.
QByteArray package(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// A missing file gives a marker text, not an empty array, so that it cannot pass for a correctly
// saved body of 0 bytes.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The child of streamsWithFlatMemory: downloads `warm` (the network stack's
// first use), notes the peak resident size, downloads `url` into `folder`
// with the size cap `cap`, and reports.
int downloadChild(const QStringList& arguments)
{
    // The program's name and the four values streamsWithFlatMemory() passes: warm address, package
    // address, folder and cap. The exit codes 2, 3 and 4 tell apart wrong arguments, a failed
    // warm-up and a second download that never ended.
    if (arguments.size() != 5)
        return 2;
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    Downloader downloader;
    downloader.setDownloadDir(arguments.at(3));
    downloader.setUseCustomInstallProcedures(true);
    downloader.setMaximumDownloadSize(arguments.at(4).toLongLong());
    QSignalSpy finished(&downloader, &Downloader::downloadFinished);
    // One answer is enough: the warm download is expected to raise no box, and the second at most
    // its error box.
    BoxDriver driver({QMessageBox::Close});
    // Counts from the signals already seen, since the spy also holds the warm download's. A hidden
    // window ends the wait too, so true means "ended", not "saved"; the caller looks at the count
    // to tell which.
    const auto fetch = [&](const QString& url, const QString& name) {
        const qsizetype before = finished.count();
        downloader.setFileName(name);
        downloader.startDownload(QUrl(url));
        return MemoryProbe::waitUntil([&] { return finished.count() > before || !downloader.isVisible(); }, 600000);
    };
    // The warm file is removed at once because the parent expects an empty folder after the capped
    // download.
    if (!fetch(arguments.at(1), QStringLiteral("warm.bin")) || finished.count() != 1
        || !QFile::remove(downloader.savedFilePath()))
        return 3;
    // Made only after the warm download, so that what the network stack allocates on first use is
    // not counted as growth.
    const MemoryProbe::Peak peak;
    if (!fetch(arguments.at(2), QStringLiteral("package.bin")))
        return 4;
    QTextStream out(stdout);
    out << "grown " << peak.grownKiB() << "\n";
    // Two signals mean that the warm file and the package were both saved. A package stopped by
    // the cap leaves the count at 1 and writes no "saved" line.
    if (finished.count() == 2)
        out << "saved " << downloader.savedFilePath() << "\n";
    // The first word of each line is the key the parent asks for with report.value(), so these
    // words must match those in streamsWithFlatMemory().
    if (!driver.seen().isEmpty())
        out << "error " << driver.seen().constLast().informativeText << "\n";
    // Also 0 after a refused download: the parent judges the result by the lines, and the endless
    // row expects an error.
    return 0;
}

} // namespace

// Qt Test calls the private slots by name: initTestCase() and cleanupTestCase() once around the
// whole run, init() and cleanup() around each test function and each of its data rows. A slot
// ending in _data fills the table for the test of the same name.
class TestDownloader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void form();
    void sizeTexts_data();
    void sizeTexts();
    void sizeLabel();
    void timeTexts_data();
    void timeTexts();
    void roundsHalfAwayFromZero();
    void unknownLengthShowsBusy();
    void fileNames_data();
    void fileNames();

    void savesExactBytes_data();
    void savesExactBytes();
    void neverTouchesUsersFiles_data();
    void neverTouchesUsersFiles();
    void failedDownloadLeavesNothing_data();
    void failedDownloadLeavesNothing();
    void stalledDownloadStops_data();
    void stalledDownloadStops();
    void streamsWithFlatMemory_data();
    void streamsWithFlatMemory();
    void cancelRemovesPartFile();
    void mandatoryCancelAsksToSave();
    void openShowsFolderAndRunsNothing();
    void openWithoutFileSaysSo();

private:
    // Downloads `path` of the server; true when the download ended (with
    // the file or with an error box). Boxes are answered with `answers`.
    bool download(const QString& path, QList<QMessageBox::StandardButton> answers = {});

    // One folder for the whole run; it is cleanup() that keeps files of one case out of the next.
    QTemporaryDir m_dir;
    std::unique_ptr<LoopbackServer> m_http;
    std::unique_ptr<Downloader> m_downloader;
    // Watches m_downloader, so init() makes it after the downloader and cleanup() drops it before.
    std::unique_ptr<QSignalSpy> m_finished;
    // The boxes of the last download() call, copied because the driver that recorded them ends
    // with that call.
    QList<BoxDriver::Seen> m_seen;
    // Receives the file: addresses that would otherwise open on the desktop. It lives as long as
    // the test object, and its list is cleared in init().
    UrlCatcher m_catcher;
};

void TestDownloader::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A proxy from the environment must not come between the downloader and the server on
    // 127.0.0.1.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    // From here on QDesktopServices::openUrl() hands file: addresses to the catcher's "open" slot,
    // so no file manager starts and a test can compare what was asked for.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_catcher, "open");
}

void TestDownloader::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// Custom install procedures are switched on, so the tests that save a file can expect no install
// prompt; openShowsFolderAndRunsNothing() switches them off again to get it. The id "feed-id"
// comes back as the first argument of downloadFinished.
void TestDownloader::init()
{
    m_http = std::make_unique<LoopbackServer>();
    QVERIFY(m_http->listen());
    m_downloader = std::make_unique<Downloader>();
    m_downloader->setDownloadDir(m_dir.path());
    m_downloader->setUrlId(QStringLiteral("feed-id"));
    m_downloader->setUseCustomInstallProcedures(true);
    m_finished = std::make_unique<QSignalSpy>(m_downloader.get(), &Downloader::downloadFinished);
    m_seen.clear();
    m_catcher.urls.clear();
}

void TestDownloader::cleanup()
{
    // The reverse of the order in init(): the spy goes before the object it watches, and the
    // server last, so that it outlives a downloader still connected to it.
    m_finished.reset();
    m_downloader.reset();
    m_http.reset();
    // Each case starts from an empty folder.
    QDir dir(m_dir.path());
    // Hidden and System are listed as well, so that dot files do not survive into the next case.
    // Subfolders are not removed.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
}

// False only when waitMs runs out. The spy's count is compared with 0 and not reset here, so a
// second call in the same test, after a download that succeeded, would not wait for its own end.
bool TestDownloader::download(const QString& path, QList<QMessageBox::StandardButton> answers)
{
    BoxDriver driver(std::move(answers));
    // The window has to be visible when startDownload() returns from a successful start, or the
    // wait below would end at once.
    m_downloader->startDownload(QUrl(m_http->url(path)));
    // It ends with the signal, or hidden after an error box.
    const bool ended = QTest::qWaitFor([&] { return m_finished->count() > 0 || !m_downloader->isVisible(); },
                                       waitMs);
    // Keeps the event loop turning a little longer, so that a second signal or a late box shows up
    // in the counts the tests compare.
    QTest::qWait(50);
    m_seen = driver.seen();
    return ended;
}

// Checks the window as built, before any download. Object names count as part of the form here,
// since the other tests find the labels, buttons and bar by them.
void TestDownloader::form()
{
    Downloader& window = *m_downloader;
    QCOMPARE(window.objectName(), QStringLiteral("Downloader"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Updater"));
    QCOMPARE(window.windowModality(), Qt::ApplicationModal);
    QVERIFY(window.windowFlags().testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    auto* open = window.findChild<QPushButton*>(QStringLiteral("openButton"));
    auto* stop = window.findChild<QPushButton*>(QStringLiteral("stopButton"));
    // Ends the test before a missing button is dereferenced below.
    QVERIFY(open && stop);
    QCOMPARE(open->text(), QStringLiteral("Open"));
    QVERIFY(!open->isEnabled());
    // Open is both disabled and hidden until there is something to open;
    // openShowsFolderAndRunsNothing() checks the opposite state after a download.
    QVERIFY(open->isHidden());
    QCOMPARE(stop->text(), QStringLiteral("Stop"));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("downloadLabel"))->text(), QStringLiteral("Downloading updates"));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("timeLabel"))->text(), QStringLiteral("Time remaining: 0 minutes"));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("downloadLabel"))->font().weight(), QFont::Bold);
    QVERIFY(!window.findChild<QLabel*>(QStringLiteral("updater_icon"))->pixmap().isNull());
    QCOMPARE(window.findChild<QProgressBar*>(QStringLiteral("progressBar"))->value(), 0);
    // The default folder is the user's download location.
    QCOMPARE(Downloader().downloadDir(),
             QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).absolutePath());
}

// The rows sit on both sides of each change of unit: 1023 is still bytes and 1024 is 1 KB, 1048575
// is still KB and 1048576 is 1 MB. The text cuts down to a whole number, and MB stays the unit for
// 5 GiB.
void TestDownloader::sizeTexts_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << qint64(0) << "0 bytes";
    QTest::newRow("900") << qint64(900) << "900 bytes";
    QTest::newRow("1023") << qint64(1023) << "1023 bytes";
    QTest::newRow("1024") << qint64(1024) << "1 KB";
    // 1536 / 1024 = 1 in integer division.
    QTest::newRow("1536") << qint64(1536) << "1 KB";
    // 1048575 / 1024 = 1023.999 -> 1023.
    QTest::newRow("1048575") << qint64(1048575) << "1023 KB";
    QTest::newRow("1048576") << qint64(1048576) << "1 MB";
    // 3,000,000 / 1,048,576 = 2.86 -> 2 before rounding.
    QTest::newRow("3000000") << qint64(3000000) << "2 MB";
    // 5 GiB: 5120 MB.
    QTest::newRow("5 GiB") << qint64(5) * 1024 * 1024 * 1024 << "5120 MB";
}

void TestDownloader::sizeTexts()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(Downloader::sizeText(bytes), text);
}

// Each of the two sizes picks its own unit: 900 of 1536 reads "900 bytes of 1 KB", not a fraction
// of a KB.
void TestDownloader::sizeLabel()
{
    auto* label = m_downloader->findChild<QLabel*>(QStringLiteral("downloadLabel"));
    m_downloader->calculateSizes(1536, 1536);
    QCOMPARE(label->text(), QStringLiteral("Downloading updates (1 KB of 1 KB)"));
    m_downloader->calculateSizes(900, 1536);
    QCOMPARE(label->text(), QStringLiteral("Downloading updates (900 bytes of 1 KB)"));
    m_downloader->calculateSizes(1048576, 3000000);
    QCOMPARE(label->text(), QStringLiteral("Downloading updates (1 MB of 2 MB)"));
}

// The limits belong to the smaller unit: 60 is still seconds and 7200 still minutes, int(7200 / 60
// + 0.5) = int(120.5) = 120. One second more changes the unit: 7201 gives int(2.0003 + 0.5) = 2
// hours. A count of 1 takes the singular.
void TestDownloader::timeTexts_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");

    // Up to 60: whole seconds, int(s + 0.5).
    QTest::newRow("1.2 s") << 1.2 << "1 second";
    QTest::newRow("1.6 s") << 1.6 << "2 seconds"; // int(2.1) = 2
    QTest::newRow("45 s") << 45.0 << "45 seconds";
    QTest::newRow("60 s") << 60.0 << "60 seconds";
    // Above 60: int(s / 60 + 0.5) minutes.
    QTest::newRow("61 s") << 61.0 << "1 minute"; // int(1.52) = 1
    QTest::newRow("90 s") << 90.0 << "2 minutes"; // int(2.0) = 2
    QTest::newRow("7200 s") << 7200.0 << "120 minutes";
    // Above 7200: int(s / 3600 + 0.5) hours.
    QTest::newRow("7201 s") << 7201.0 << "about 2 hours";
    QTest::newRow("3 h 30 min") << 12600.0 << "about 4 hours"; // int(4.0) = 4
    // Nothing received yet: the estimate is infinite, or 0/0.
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "unknown";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "unknown";
}

void TestDownloader::timeTexts()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(Downloader::timeRemainingText(seconds), text);
}

void TestDownloader::roundsHalfAwayFromZero()
{
    // 1.125 * 100 = 112.5 exactly: away from zero gives 113.
    QCOMPARE(Downloader::round(1.125), 1.13);
    // -1.125 * 100 = -112.5 has to go to -113; adding 0.5 and rounding down would give -112. 1.125
    // is exact in binary, so these two really are halves.
    QCOMPARE(Downloader::round(-1.125), -1.13);
    QCOMPARE(Downloader::round(2.0), 2.0);
    // 2.861 * 100 = 286.1, which rounds to 286 and so to 2.86.
    QCOMPARE(Downloader::round(2.861), 2.86);
}

// A total of -1 is what QNetworkReply reports when the server gives no length, as with chunked
// coding.
void TestDownloader::unknownLengthShowsBusy()
{
    m_downloader->updateProgress(5000, -1);
    auto* bar = m_downloader->findChild<QProgressBar*>(QStringLiteral("progressBar"));
    // A range of 0 to 0 makes QProgressBar show its busy indicator instead of a percentage.
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 0);
    // The capitals differ from the texts with a known length ("Downloading updates (", "Time
    // remaining: "), and the comparison is case-sensitive.
    QCOMPARE(m_downloader->findChild<QLabel*>(QStringLiteral("downloadLabel"))->text(),
             QStringLiteral("Downloading Updates..."));
    QCOMPARE(m_downloader->findChild<QLabel*>(QStringLiteral("timeLabel"))->text(),
             QStringLiteral("Time Remaining: Unknown"));
}

// A name that is empty, starts with a dot or holds a separator is replaced as a whole, not cleaned
// up: "../pkg.zip" becomes QSU_Update.bin and not pkg.zip. The backslash counts as a separator on
// this platform too.
void TestDownloader::fileNames_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("used");

    QTest::newRow("plain") << "pkg.zip" << "pkg.zip";
    QTest::newRow("no suffix") << "setup" << "setup";
    QTest::newRow("empty") << "" << "QSU_Update.bin";
    QTest::newRow("dot") << "." << "QSU_Update.bin";
    QTest::newRow("dot dot") << ".." << "QSU_Update.bin";
    QTest::newRow("hidden") << ".bashrc" << "QSU_Update.bin";
    QTest::newRow("slash") << "../pkg.zip" << "QSU_Update.bin";
    QTest::newRow("backslash") << "..\\pkg.zip" << "QSU_Update.bin";
}

void TestDownloader::fileNames()
{
    QFETCH(QString, given);
    QFETCH(QString, used);
    m_downloader->setFileName(given);
    QCOMPARE(m_downloader->fileName(), used);
}

void TestDownloader::savesExactBytes_data()
{
    QTest::addColumn<int>("framing");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("redirects");

    // An empty body is still a complete download: it must give a file of 0 bytes and the signal.
    QTest::newRow("sized, 0 bytes") << int(LoopbackServer::Sized) << 0 << 0;
    QTest::newRow("sized, 1 byte") << int(LoopbackServer::Sized) << 1 << 0;
    QTest::newRow("sized, 700 KiB") << int(LoopbackServer::Sized) << 700 * 1024 << 0;
    QTest::newRow("chunked, 13 bytes") << int(LoopbackServer::Chunked) << 13 << 0;
    QTest::newRow("chunked, 700 KiB") << int(LoopbackServer::Chunked) << 700 * 1024 << 0;
    // Five redirects must be followed; failedDownloadLeavesNothing() has the other side of the
    // limit, where six are refused.
    QTest::newRow("five redirects") << int(LoopbackServer::Sized) << 4096 << 5;
}

void TestDownloader::savesExactBytes()
{
    QFETCH(int, framing);
    QFETCH(int, size);
    QFETCH(int, redirects);

    LoopbackServer::Response response;
    response.body = package(size);
    response.framing = LoopbackServer::Framing(framing);
    m_http->serve(QStringLiteral("/files/pkg.zip"), response);
    // Builds a chain that ends at the file. With redirects = 5, /r0 leads to /r1 and so on up to
    // /r4, where i + 1 == 5 selects /files/pkg.zip. With 0 the loop does nothing and the file is
    // asked for directly.
    for (int i = 0; i < redirects; ++i)
        m_http->redirect(QStringLiteral("/r%1").arg(i),
                         m_http->url(i + 1 == redirects ? QStringLiteral("/files/pkg.zip")
                                                        : QStringLiteral("/r%1").arg(i + 1)));
    m_downloader->setFileName(QStringLiteral("pkg.zip"));

    QVERIFY(download(redirects ? QStringLiteral("/r0") : QStringLiteral("/files/pkg.zip")));
    // No answers were given to download() because no box may appear, neither an error nor the
    // install prompt.
    QCOMPARE(m_seen.size(), 0);
    const QString saved = m_dir.filePath(QStringLiteral("pkg.zip"));
    QCOMPARE(m_finished->count(), 1);
    QCOMPARE(m_finished->at(0).at(0).toString(), QStringLiteral("feed-id"));
    QCOMPARE(m_finished->at(0).at(1).toString(), saved);
    QCOMPARE(m_downloader->savedFilePath(), saved);
    QVERIFY(readAll(saved) == response.body);
    // The body is written under the ".part" name first; once the download has ended only the final
    // name may remain.
    QVERIFY(!QFile::exists(saved + Downloader::partSuffix));
    QVERIFY(m_downloader->isHidden());
}

// The number goes before the suffix and rises until neither the name nor its ".part" exists. In
// the last row pkg.zip is taken by a file and pkg_1.zip by its ".part", which leaves pkg_2.zip.
void TestDownloader::neverTouchesUsersFiles_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");

    QTest::newRow("free") << QStringList{} << "pkg.zip";
    QTest::newRow("user's file") << QStringList{"pkg.zip"} << "pkg_1.zip";
    // A ".part" marks its name as taken: another download may own it.
    QTest::newRow("stray part file") << QStringList{"pkg.zip.part"} << "pkg_1.zip";
    QTest::newRow("file and part of _1") << QStringList{"pkg.zip", "pkg_1.zip.part"} << "pkg_2.zip";
}

void TestDownloader::neverTouchesUsersFiles()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);

    for (const QString& name : existing) {
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text holds the file's own name, so an overwritten file shows, and so does one
        // swapped with another. Each file is closed when its QFile goes out of scope, before the
        // download starts.
        file.write("the user's own " + name.toUtf8());
    }
    const QByteArray body = package(2048);
    m_http->serve(QStringLiteral("/pkg.zip"), body);
    m_downloader->setFileName(QStringLiteral("pkg.zip"));

    QVERIFY(download(QStringLiteral("/pkg.zip")));
    QCOMPARE(m_finished->count(), 1);
    QCOMPARE(m_finished->at(0).at(1).toString(), m_dir.filePath(expected));
    QVERIFY(readAll(m_dir.filePath(expected)) == body);
    for (const QString& name : existing)
        QCOMPARE(readAll(m_dir.filePath(name)), "the user's own " + name.toUtf8());
    // Exactly one file more than before: the package, with no ".part" of its own left over.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).size(), existing.size() + 1);
}

// `setup` picks the failure that the test arranges. An empty `reasonPart` is contained in any
// text, so those rows only require that some reason is given, whatever its wording.
void TestDownloader::failedDownloadLeavesNothing_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("reasonPart");

    QTest::newRow("closed mid-body") << "mid-body" << "";
    QTest::newRow("404") << "404" << "";
    QTest::newRow("six redirects") << "six redirects" << "";
    QTest::newRow("file: address") << "file" << "Only web addresses (http, https) can be downloaded.";
    QTest::newRow("folder cannot be made") << "folder" << "could not be made";
    // Writing stops at 64 KiB, as on a full disk.
    QTest::newRow("write fails") << "file size limit" << "could not be written";
    // 300 KiB against a cap of 256 KiB: refused on the length, or counted.
    const QString overCap("The download is larger than 256 KB, more than any update needs.");
    QTest::newRow("length over the cap") << "over the cap, sized" << overCap;
    QTest::newRow("chunked body over the cap") << "over the cap, chunked" << overCap;
}

// Starts the download itself instead of calling download(), because the file size limit has to be
// set just before the start and lifted right after the wait.
void TestDownloader::failedDownloadLeavesNothing()
{
    QFETCH(QString, setup);
    QFETCH(QString, reasonPart);

    LoopbackServer::Response response;
    response.body = package(300 * 1024);
    // Half of the 300 KiB, 153600 bytes, arrives before the connection closes, so there is already
    // data to clean up. The "over the cap" rows replace this framing below.
    response.framing = LoopbackServer::CloseMidBody;
    if (setup == "mid-body")
        m_http->serve(QStringLiteral("/pkg.zip"), response);
    if (setup == "file size limit")
        m_http->serve(QStringLiteral("/pkg.zip"), response.body);
    if (setup.startsWith("over the cap")) {
        response.framing = setup.endsWith("chunked") ? LoopbackServer::Chunked : LoopbackServer::Sized;
        m_http->serve(QStringLiteral("/pkg.zip"), response);
        m_downloader->setMaximumDownloadSize(256 * 1024);
    }
    // From /r0 it takes six redirects to reach /r6. The end of the chain does answer with a body,
    // so only the number of redirects can make that row fail. The other rows never ask for these
    // paths.
    for (int i = 0; i < 6; ++i)
        m_http->redirect(QStringLiteral("/r%1").arg(i), m_http->url(QStringLiteral("/r%1").arg(i + 1)));
    m_http->serve(QStringLiteral("/r6"), package(10));
    QString folder = m_dir.path();
    if (setup == "folder") {
        // A file stands where a parent folder would have to be.
        QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
        // A regular file cannot have children, so making blocker/downloads fails even for root,
        // whom missing permissions would not stop.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        folder = m_dir.filePath(QStringLiteral("blocker/downloads"));
    }
    m_downloader->setDownloadDir(folder);
    m_downloader->setFileName(QStringLiteral("pkg.zip"));

    // In place before startDownload(), since a refusal may raise its box before that call returns.
    BoxDriver driver({QMessageBox::Close});
    rlimit saved{};
    if (setup == "file size limit") {
        // Past the limit write() fails with EFBIG instead of raising SIGXFSZ.
        std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft one again without privileges.
        rlimit small = saved;
        small.rlim_cur = 64 * 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    if (setup == "file") {
        // Refused for its scheme, so it does not matter whether the file exists.
        m_downloader->startDownload(QUrl::fromLocalFile(QStringLiteral("/etc/hostname")));
    } else {
        const QString path = setup == "six redirects" ? QStringLiteral("/r0") : QStringLiteral("/pkg.zip");
        m_downloader->startDownload(QUrl(m_http->url(path)));
    }
    const bool ended = QTest::qWaitFor([&] { return !m_downloader->isVisible(); }, waitMs);
    // The limit holds for every file this process writes, so it is lifted before the first check
    // that could leave the function.
    if (setup == "file size limit")
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &saved), 0);
    QVERIFY(ended);
    QTest::qWait(50);

    const QList<BoxDriver::Seen> seen = driver.seen();
    // One failure, one box: an aborted transfer must not report a second time.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.at(0).title, QStringLiteral("Error"));
    QCOMPARE(seen.at(0).text, QStringLiteral("The update could not be downloaded."));
    QVERIFY(!seen.at(0).informativeText.isEmpty());
    QVERIFY2(seen.at(0).informativeText.contains(reasonPart), qPrintable(seen.at(0).informativeText));
    QCOMPARE(seen.at(0).icon, QMessageBox::Critical);
    QCOMPARE(m_finished->count(), 0);
    QCOMPARE(m_downloader->savedFilePath(), QString());
    // No package and no ".part" left behind.
    const QStringList left = QDir(m_dir.path()).entryList(QDir::Files);
    // "blocker" is the test's own file from the "folder" row.
    QVERIFY2(left == QStringList() || left == QStringList{"blocker"}, qPrintable(left.join(QLatin1Char(' '))));
}

void TestDownloader::stalledDownloadStops_data()
{
    QTest::addColumn<int>("framing");

    QTest::newRow("no answer") << int(LoopbackServer::Silent);
    QTest::newRow("half the package, then nothing") << int(LoopbackServer::Hold);
}

// Both rows must end by the stall timer with the same reason, whether no byte came at all or half
// the package, 128 KiB, had already arrived.
void TestDownloader::stalledDownloadStops()
{
    QFETCH(int, framing);

    LoopbackServer::Response response;
    response.body = package(256 * 1024);
    response.framing = LoopbackServer::Framing(framing);
    m_http->serve(QStringLiteral("/pkg.zip"), response);
    m_downloader->setFileName(QStringLiteral("pkg.zip"));
    m_downloader->setStallTimeout(std::chrono::seconds(2));

    QElapsedTimer clock;
    clock.start();
    QVERIFY(download(QStringLiteral("/pkg.zip"), {QMessageBox::Close}));
    // Includes the 50 ms that download() waits at the end. 5 % of the 2000 ms timeout is 100 ms,
    // hence the lower bound of 1900.
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(m_seen.size(), 1);
    QCOMPARE(m_seen.at(0).text, QStringLiteral("The update could not be downloaded."));
    QCOMPARE(m_seen.at(0).informativeText, QStringLiteral("The server sent nothing for 2 seconds."));
    // Ended by the clock: not before it (timers may fire 5 % early), and
    // soon after it.
    QVERIFY2(elapsed >= 1900 && elapsed <= 4000, qPrintable(QString::number(elapsed)));
    QCOMPARE(m_finished->count(), 0);
    // Neither the package nor its ".part".
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList());
    m_http->release();
}

void TestDownloader::streamsWithFlatMemory_data()
{
    QTest::addColumn<int>("framing");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<qint64>("cap");

    // Four times the bound: a body held in memory shows at once. (2 GiB is
    // the benchmark's: under the sanitizers it costs some 15 CPU seconds.)
    QTest::newRow("256 MiB with its length")
        << int(LoopbackServer::Sized) << 256 * MiB << Downloader::defaultMaximumDownloadSize;
    // Chunked decoding runs ahead fastest; the cap ends it.
    QTest::newRow("endless chunked, stopped at 128 MiB") << int(LoopbackServer::Endless) << qint64(-1) << 128 * MiB;
}

// Measured in a child process because a process's peak resident size never falls: here, earlier
// tests and the server itself would count too. The server answers from this process, so its event
// loop must keep turning while run() waits for the child.
void TestDownloader::streamsWithFlatMemory()
{
    QFETCH(int, framing);
    QFETCH(qint64, length);
    QFETCH(qint64, cap);

    m_http->serve(QStringLiteral("/warm.bin"), package(4096));
    LoopbackServer::Response response;
    response.framing = LoopbackServer::Framing(framing);
    response.patternLength = length;
    m_http->serve(QStringLiteral("/package.bin"), response);

    const MemoryProbe::Report report =
        MemoryProbe::run(QStringLiteral("download"),
                         {m_http->url(QStringLiteral("/warm.bin")), m_http->url(QStringLiteral("/package.bin")),
                          m_dir.path(), QString::number(cap)},
                         300000);
    QVERIFY2(report.ran, qPrintable(report.problem));
    const qint64 grownKiB = report.value(QStringLiteral("grown")).toLongLong();
    qInfo("peak resident size grew by %lld KiB", grownKiB);
    // A missing "grown" line would convert to 0 and pass the bound, so it is ruled out first. The
    // bound is 64 * 1024 KiB, that is 64 MiB.
    QVERIFY2(!report.value(QStringLiteral("grown")).isEmpty() && grownKiB < 64 * 1024,
             qPrintable(report.lines.join(QLatin1Char('\n'))));

    // Only the endless row has a negative length. It can end only by the cap, so success here is
    // the error text and an empty folder.
    if (length < 0) {
        QCOMPARE(report.value(QStringLiteral("error")),
                 QStringLiteral("The download is larger than 128 MB, more than any update needs."));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList());
        return;
    }
    // The child's lines name what went wrong (a full disk, a short body).
    const QString saved = m_dir.filePath(QStringLiteral("package.bin"));
    QVERIFY2(report.value(QStringLiteral("saved")) == saved && report.value(QStringLiteral("error")).isEmpty(),
             qPrintable(report.lines.join(QLatin1Char('\n'))));
    QVERIFY(LoopbackServer::holdsPattern(saved, length));
}

// Hold keeps the download half done until release(), so the labels, both answers to the question
// and the cleanup can be checked without racing the transfer.
void TestDownloader::cancelRemovesPartFile()
{
    LoopbackServer::Response response;
    response.body = package(512 * 1024);
    response.framing = LoopbackServer::Hold;
    m_http->serve(QStringLiteral("/pkg.zip"), response);
    m_downloader->setFileName(QStringLiteral("pkg.zip"));
    const QString part = m_dir.filePath(QStringLiteral("pkg.zip.part"));

    m_downloader->startDownload(QUrl(m_http->url(QStringLiteral("/pkg.zip"))));
    QVERIFY(m_downloader->isVisible());
    // Half the package arrives and is written as it comes.
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo(part).size() == response.body.size() / 2; }, waitMs));

    // Runs only when the variable names a file to save to; the checks do not depend on it.
    if (!qEnvironmentVariableIsEmpty("VELLUMAR_SCREENSHOT")) {
        // Under Xvfb (QT_QPA_PLATFORM=xcb) this is the real window on screen.
        QTest::qWait(300);
        const QPixmap shot = m_downloader->screen()->grabWindow(0);
        shot.save(qEnvironmentVariable("VELLUMAR_SCREENSHOT"));
        m_downloader->grab().save(qEnvironmentVariable("VELLUMAR_SCREENSHOT") + QStringLiteral(".window.png"));
    }
    auto* time = m_downloader->findChild<QLabel*>(QStringLiteral("timeLabel"));
    QVERIFY(time->text().startsWith(QLatin1String("Time remaining: ")));
    // Qt spaces its progress notices, so the last one may lag behind the
    // data: up to 256 KB of 512 KB, and up to 50 %.
    const QString sizes = m_downloader->findChild<QLabel*>(QStringLiteral("downloadLabel"))->text();
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Downloading updates \\((\\d+) (KB|bytes) of 512 KB\\)$")).match(sizes);
    QVERIFY2(match.hasMatch(), qPrintable(sizes));
    // Half of 512 KiB is 256 KB. A last notice from before the first full KB reads in bytes, where
    // the number may well be above 256.
    QVERIFY(match.captured(2) == QLatin1String("bytes") || match.captured(1).toInt() <= 256);
    const int percent = m_downloader->findChild<QProgressBar*>(QStringLiteral("progressBar"))->value();
    QVERIFY2(percent >= 0 && percent <= 50, qPrintable(QString::number(percent)));

    // "No" keeps the download running.
    {
        // The braces end this driver before the next one is made, so that only one answers at a
        // time.
        BoxDriver driver({QMessageBox::No});
        // click() runs the button's slot before it returns, and the question is asked in there.
        // The box is therefore already recorded on the next line.
        m_downloader->findChild<QPushButton*>(QStringLiteral("stopButton"))->click();
        QCOMPARE(driver.seen().size(), 1);
        QCOMPARE(driver.seen().at(0).text, QStringLiteral("Are you sure you want to cancel the download?"));
        QCOMPARE(driver.seen().at(0).title, QStringLiteral("Updater"));
    }
    QVERIFY(m_downloader->isVisible());
    QVERIFY(QFile::exists(part));

    BoxDriver driver({QMessageBox::Yes});
    m_downloader->findChild<QPushButton*>(QStringLiteral("stopButton"))->click();
    QCOMPARE(driver.seen().size(), 1);
    QVERIFY(m_downloader->isHidden());
    // Checked with no wait in between: the ".part" has to be gone by the time the click returns.
    QVERIFY(!QFile::exists(part));
    // The rest arriving now changes nothing.
    m_http->release();
    // Time for the released half to arrive, had anything still been listening; it must neither
    // finish the download nor bring a file back.
    QTest::qWait(200);
    QCOMPARE(m_finished->count(), 0);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList());
}

// Cancelling a mandatory update asks the windows to close instead of ending the process.
// UnsavedWindow counts the request and ignores it, as a user who cancels the save question would.
void TestDownloader::mandatoryCancelAsksToSave()
{
    UnsavedWindow window;
    window.show();
    LoopbackServer::Response response;
    response.body = package(64 * 1024);
    response.framing = LoopbackServer::Hold;
    m_http->serve(QStringLiteral("/pkg.zip"), response);
    m_downloader->setFileName(QStringLiteral("pkg.zip"));
    m_downloader->setMandatoryUpdate(true);

    m_downloader->startDownload(QUrl(m_http->url(QStringLiteral("/pkg.zip"))));
    // The existence of the ".part" shows that the download is under way; how much has arrived does
    // not matter here.
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(m_dir.filePath(QStringLiteral("pkg.zip.part"))); },
                            waitMs));
    BoxDriver driver({QMessageBox::Yes});
    m_downloader->findChild<QPushButton*>(QStringLiteral("stopButton"))->click();
    QCOMPARE(driver.seen().size(), 1);
    QCOMPARE(driver.seen().at(0).text, QStringLiteral("Are you sure you want to cancel the download? This is a "
                                                      "mandatory update, exiting now will close the application"));
    // Asked to close, the main window asks its save question; Cancel there
    // keeps the program.
    QCOMPARE(window.closeRequests, 1);
    QVERIFY(window.isVisible());
    // The part file goes even though the program stays open.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("pkg.zip.part"))));
    m_http->release();
}

void TestDownloader::openShowsFolderAndRunsNothing()
{
    UnsavedWindow window;
    window.show();
    // A package that would leave a mark if it were run.
    const QString mark = m_dir.filePath(QStringLiteral("ran"));
    // The mark would appear in the test folder if anything ran the script, now or when "Open" is
    // clicked.
    const QByteArray script = "#!/bin/sh\ntouch '" + mark.toUtf8() + "'\n";
    m_http->serve(QStringLiteral("/setup.sh"), script);
    m_downloader->setFileName(QStringLiteral("setup.sh"));
    // With this off, a finished download leads to the install prompt instead of just hiding the
    // window.
    m_downloader->setUseCustomInstallProcedures(false);

    // The install prompt, answered Cancel: the window stays and offers Open.
    QVERIFY(download(QStringLiteral("/setup.sh"), {QMessageBox::Cancel}));
    QCOMPARE(m_seen.size(), 1);
    QCOMPARE(m_seen.at(0).text,
             QStringLiteral("<h3>In order to install the update, you may need to quit the application.</h3>"));
    QCOMPARE(m_seen.at(0).informativeText, QStringLiteral("Click \"OK\" to begin installing the update"));
    QCOMPARE(m_finished->count(), 1);
    QVERIFY(m_downloader->isVisible());
    auto* open = m_downloader->findChild<QPushButton*>(QStringLiteral("openButton"));
    QVERIFY(open->isVisible() && open->isEnabled());
    QCOMPARE(m_downloader->findChild<QPushButton*>(QStringLiteral("stopButton"))->text(), QStringLiteral("Close"));
    QCOMPARE(m_downloader->findChild<QLabel*>(QStringLiteral("timeLabel"))->text(),
             QStringLiteral("Click the \"Open\" button to apply the update"));
    // Cancel at the prompt must not ask any window to close.
    QCOMPARE(window.closeRequests, 0);

    // "Open", then OK: the folder goes to the desktop's handler, and the
    // windows are asked to close (the main window's save question).
    BoxDriver driver({QMessageBox::Ok});
    open->click();
    QCOMPARE(driver.seen().size(), 1);
    // The address is that of the folder, not of setup.sh: the desktop must never be handed the
    // package itself.
    QCOMPARE(m_catcher.urls, QList<QUrl>{QUrl::fromLocalFile(m_dir.path())});
    QCOMPARE(window.closeRequests, 1);
    // Gives a script that had been started the time to leave its mark, since a new process would
    // run alongside this one.
    QTest::qWait(200);
    QVERIFY(!QFile::exists(mark));
    QVERIFY(readAll(m_dir.filePath(QStringLiteral("setup.sh"))) == script);
    // Saved without the owner's execute bit, so the script cannot be started directly by its path
    // either.
    QVERIFY(!(QFileInfo(m_dir.filePath(QStringLiteral("setup.sh"))).permissions() & QFileDevice::ExeOwner));
}

void TestDownloader::openWithoutFileSaysSo()
{
    m_http->serve(QStringLiteral("/pkg.zip"), package(100));
    m_downloader->setFileName(QStringLiteral("pkg.zip"));
    QVERIFY(download(QStringLiteral("/pkg.zip")));
    // Removed behind the downloader's back: openDownload() has to look at the disk and not rely on
    // the download having succeeded.
    QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("pkg.zip"))));

    {
        BoxDriver driver;
        QVERIFY(!m_downloader->openDownload());
        QCOMPARE(driver.seen().size(), 1);
        QCOMPARE(driver.seen().at(0).text, QStringLiteral("Cannot find downloaded update!"));
        QCOMPARE(driver.seen().at(0).title, QStringLiteral("Error"));
    }
    // Nothing may go to the desktop when the file is gone, not even its folder.
    QVERIFY(m_catcher.urls.isEmpty());

    // Nothing downloaded at all.
    Downloader fresh;
    // Made only after the block above has ended its own driver.
    BoxDriver driver;
    QVERIFY(!fresh.openDownload());
    QCOMPARE(driver.seen().size(), 1);
    QVERIFY(m_catcher.urls.isEmpty());
}

int main(int argc, char** argv)
{
    // "download" must be the name streamsWithFlatMemory() gives to MemoryProbe::run(), which
    // starts this same program as the child.
    return MemoryProbe::testMain<QApplication, TestDownloader>(argc, argv, {{"download", downloadChild}});
}
#include "tst_downloader.moc"
