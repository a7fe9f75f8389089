/*
 * Runs an Updater against loopback servers and checks what it reports, which boxes it shows and
 * what it opens. Most tests serve a feed, set the updater up, then call check(), which starts one
 * check, lets a BoxDriver answer the boxes and waits for checkingFinished. Addresses the program
 * opens land in a UrlCatcher instead of a browser. Servers and updater are made anew around each
 * test, while certificates, application name and version and URL handlers are set once for the
 * whole run. The memory test does its checks in feedChild, reached through the table in main().
 */
#include "updates/Downloader.h"
#include "updates/QSimpleUpdater.h"
#include "updates/UpdateFeed.h"
#include "updates/Updater.h"

#include "BoxDriver.h"
#include "LoopbackServer.h"
#include "support/MemoryProbeMain.h"
#include "StandInWindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// Generous: a loaded two-core machine under sanitizers is slow.
constexpr int waitMs = 30000;

// Builds one feed entry as JSON text. `extra` is raw JSON for further members and is put in after
// a comma: passing "mandatory-update": true ends the entry with pkg.zip", "mandatory-update":
// true}. Nothing is escaped, so the arguments must not hold quotes or backslashes that would break
// the JSON. The download address is on the local machine, so a test that opened it by mistake
// would reach no outside host.
QByteArray entry(const QString& module, int channel, const QString& version, const QString& extra = QString())
{
    // Each arg() fills the lowest-numbered marker left, so the order of the calls decides what
    // goes where. The last call fills %3 and %4 in one pass, so a percent sign in the version is
    // not taken for a marker.
    return QStringLiteral("{\"module-name\": \"%1\", \"channel\": %2, \"latest-version\": \"%3\", "
                          "\"download-url\": \"https://127.0.0.1:1/pkg.zip\"%4}")
        .arg(module)
        .arg(channel)
        .arg(version, extra.isEmpty() ? QString() : QStringLiteral(", ") + extra)
        .toUtf8();
}

// Wraps the entries in an array under one platform key. An empty list gives {"linux": []}, a valid
// feed that offers nothing, which several tests use as the plainest successful answer.
QByteArray feedBody(const QList<QByteArray>& entries, const char* platform = "linux")
{
    QByteArray body = "{\"" + QByteArray(platform) + "\": [";
    // The comma goes before each entry but the first, since JSON allows none after the last.
    for (qsizetype i = 0; i < entries.size(); ++i)
        body += (i ? "," : "") + entries.at(i);
    return body + "]}";
}

// The child of endlessFeedKeepsMemoryFlat: checks `warm` (the network
// stack's first use), notes the peak resident size, checks `url` and
// reports.
int feedChild(const QStringList& arguments)
{
    // Only arguments 1 and 2 are read. Each way to fail has its own exit code: 2 for a wrong
    // argument count, 3 for the warm-up check, 4 when the measured check does not end in time.
    if (arguments.size() != 3)
        return 2;
    // Set here as well because this function does not pass through initTestCase().
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    Updater updater;
    // Notifying is on by default, and nobody is here to answer a box. As checkingFinished waits
    // for the answer, a box would hold the check up until the time limit.
    updater.setNotifyOnUpdate(false);
    // The spy is made anew for each check and before the check starts, so its count begins at 0
    // and no early signal is missed.
    const auto check = [&](const QString& url) {
        QSignalSpy finished(&updater, &Updater::checkingFinished);
        updater.setUrl(url);
        updater.checkForUpdates();
        return MemoryProbe::waitUntil([&] { return finished.count() > 0; }, 300000);
    };
    // The warm-up must succeed, not just end: a failed one might leave parts of the network stack
    // unused, and their first use would then count as growth in the measured check.
    if (!check(arguments.at(1)) || !updater.errorString().isEmpty())
        return 3;
    // The starting point for the growth. Taken before the warm-up, it would charge the one-time
    // cost of the network stack to the feed.
    const MemoryProbe::Peak peak;
    // An error is expected here, so only the end of the check is tested; the parent compares the
    // message itself.
    if (!check(arguments.at(2)))
        return 4;
    // One "name value" pair to a line; the parent looks the values up by these names. The stream
    // flushes when it goes out of scope at the return.
    QTextStream out(stdout);
    out << "grown " << peak.grownKiB() << "\n";
    out << "error " << updater.errorString() << "\n";
    return 0;
}

} // namespace

// QtTest runs the private slots as tests. It calls initTestCase() and cleanupTestCase() once,
// init() and cleanup() around each test and each data row, and takes the rows of a test from the
// slot of the same name ending in _data.
class TestUpdater : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void compare_data();
    void compare();
    void defaults();

    void feed_data();
    void feed();
    void customAppcast();
    void prompts_data();
    void prompts();
    void failedChecks_data();
    void failedChecks();
    void userAgentIsSent();
    void slowFeeds_data();
    void slowFeeds();
    void endlessFeedKeepsMemoryFlat();

    void acceptOpensWebPage();
    void acceptWithoutDownloaderOpensPackageAddress();
    void acceptDownloadsIntoFolder();
    void refusedMandatoryUpdateAsksToSave();
    void olderMandatoryVersionIsNotOffered();

    void facadeRegistersEachAddressOnce();
    void facadeGoesWithItsUpdatersAtOnce();

private:
    // Runs one check of `updater` and waits for its end; the boxes it shows
    // are answered with `answers`.
    // False (with a warning) unless exactly one checkingFinished came, for
    // the updater's address. The boxes shown go to `seen`.
    bool check(Updater& updater, QList<QMessageBox::StandardButton> answers, QList<BoxDriver::Seen>* seen,
               int* finishedBeforeAnswer = nullptr);

    // Holds the files of the generated certificates and is removed along with this object.
    QTemporaryDir m_dir;
    // The two configurations differ in one point: only the certificate of the first is passed to
    // LoopbackServer::trust().
    QSslConfiguration m_trustedTls;
    QSslConfiguration m_untrustedTls;
    std::unique_ptr<LoopbackServer> m_http;
    std::unique_ptr<LoopbackServer> m_https;
    std::unique_ptr<LoopbackServer> m_untrusted;
    // The updater most tests use. defaults() makes its own, and the facade tests use those the
    // facade owns.
    std::unique_ptr<Updater> m_updater;
    // Stands in for the browser and file manager; `urls` lists what the program tried to open
    // since init().
    UrlCatcher m_catcher;
};

// Sets up what all tests share. The application name and version have to be in place before the
// first Updater is made, because it takes its module name, module version and user agent from
// them.
void TestUpdater::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Loopback traffic never goes through a proxy of the environment.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    // The feeds are built around these values: 2.0 counts as newer, 1.9.9 as the same and 1.0 as
    // older.
    QCoreApplication::setApplicationName(QStringLiteral("Vellumar"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.9.9"));

    QString error;
    // A null certificate is the sign of failure here, with the cause left in `error`.
    m_trustedTls = LoopbackServer::selfSigned(m_dir.path(), QStringLiteral("trusted"), &error);
    QVERIFY2(!m_trustedTls.localCertificate().isNull(), qPrintable(error));
    m_untrustedTls = LoopbackServer::selfSigned(m_dir.path(), QStringLiteral("untrusted"), &error);
    QVERIFY2(!m_untrustedTls.localCertificate().isNull(), qPrintable(error));
    LoopbackServer::trust(m_trustedTls.localCertificate());

    // The file scheme is caught too, so that a feed wrongly getting a file: address opened would
    // show up in `urls` and fail failedChecks().
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_catcher, "open");
}

// The handlers are global to the process and point at m_catcher, a member of this object, so they
// must be removed before it goes.
void TestUpdater::cleanupTestCase()
{
    for (const char* scheme : {"https", "http", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

// Gives each test and data row new servers and a new updater, so that served paths, recorded
// requests and updater settings do not carry over. The facade is not reset here; tests that use it
// delete it themselves.
void TestUpdater::init()
{
    m_http = std::make_unique<LoopbackServer>();
    m_https = std::make_unique<LoopbackServer>();
    m_untrusted = std::make_unique<LoopbackServer>();
    QVERIFY(m_http->listen());
    QVERIFY(m_https->listen(m_trustedTls));
    QVERIFY(m_untrusted->listen(m_untrustedTls));
    m_updater = std::make_unique<Updater>();
    // Prompting on an update is on by default. Turned off here, a test that expects a box has to
    // ask for it.
    m_updater->setNotifyOnUpdate(false);
    m_catcher.urls.clear();
}

// The updater goes first, so a request still running ends while the server it talks to exists.
void TestUpdater::cleanup()
{
    m_updater.reset();
    m_http.reset();
    m_https.reset();
    m_untrusted.reset();
}

// The caller should pass an answer for each box it expects and check `seen` afterwards.
// `finishedBeforeAnswer`, if given, receives how many checkingFinished signals had come when a box
// appeared; with no box it keeps the caller's value, which is why prompts() starts it at -1.
bool TestUpdater::check(Updater& updater, QList<QMessageBox::StandardButton> answers, QList<BoxDriver::Seen>* seen,
                        int* finishedBeforeAnswer)
{
    // Spy and driver both have to exist before the check starts. The driver stays alive until the
    // return, as a box can appear at any moment of the wait.
    QSignalSpy finished(&updater, &Updater::checkingFinished);
    BoxDriver driver(std::move(answers));
    if (finishedBeforeAnswer)
        driver.onBox = [&](QMessageBox*) { *finishedBeforeAnswer = int(finished.count()); };
    updater.checkForUpdates();
    // wait() counts only signals that come after it is called, so this relies on the check ending
    // later from the event loop and not within checkForUpdates(). On a timeout `seen` is left
    // untouched.
    if (!finished.wait(waitMs)) {
        qWarning("no checkingFinished");
        return false;
    }
    // A second signal would follow at once; give it a moment to show itself.
    QTest::qWait(50);
    *seen = driver.seen();
    if (finished.count() != 1) {
        qWarning("checkingFinished came %d times", int(finished.count()));
        return false;
    }
    // The signal carries the address the check was for, which is how a listener to several
    // updaters tells them apart.
    if (finished.at(0).at(0).toString() != updater.url()) {
        qWarning("checkingFinished names another address");
        return false;
    }
    return true;
}

// `newer` says whether x is strictly newer than y. Several pairs appear both ways round, so a
// comparison that merely noticed a difference would fail one of the two.
void TestUpdater::compare_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<bool>("newer");

    // Parts are integers, not text: 10 > 9.
    QTest::newRow("1.2.10 vs 1.2.9") << "1.2.10" << "1.2.9" << true;
    QTest::newRow("1.2.9 vs 1.2.10") << "1.2.9" << "1.2.10" << false;
    // Equal common parts: more parts wins.
    QTest::newRow("1.2.0 vs 1.2") << "1.2.0" << "1.2" << true;
    QTest::newRow("1.2 vs 1.2.0") << "1.2" << "1.2.0" << false;
    QTest::newRow("equal") << "1.2" << "1.2" << false;
    // The first differing part decides: 2 beats 1, whatever follows.
    QTest::newRow("2.0 vs 1.9.9") << "2.0" << "1.9.9" << true;
    // "" splits into one empty part, read as 0: never newer than 0 or more.
    QTest::newRow("empty vs 0") << "" << "0" << false;
    QTest::newRow("empty vs 1.0") << "" << "1.0" << false;
    QTest::newRow("1 vs empty") << "1" << "" << true;
    // Non-numbers and int overflow read as 0.
    QTest::newRow("letters read as 0") << "1.b" << "1.0" << false;
    QTest::newRow("overflow reads as 0") << "2147483648" << "1" << false;
    // The largest int is still read as a number; the row before is one above it and becomes 0.
    QTest::newRow("int maximum") << "2147483647" << "2147483646" << true;
    // "1..1" splits into 1, 0 and 1. The first two parts equal those of "1.0", so the third one
    // makes it newer. Were the empty part dropped, 1.1 would win for another reason.
    QTest::newRow("empty part kept") << "1..1" << "1.0" << true;
    // "02" and "2" are the same integer, so neither version is newer.
    QTest::newRow("leading zeros") << "1.02" << "1.2" << false;
}

void TestUpdater::compare()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(bool, newer);
    QCOMPARE(Updater::compare(x, y), newer);
}

void TestUpdater::defaults()
{
    // A separate updater, since init() has already changed a setting of m_updater.
    Updater updater;
    QCOMPARE(updater.url(), QString());
    QCOMPARE(updater.userAgentString(), QStringLiteral("Vellumar/1.9.9"));
    // The downloader exists from the start, before a check has given it a file name.
    QCOMPARE(updater.downloader()->fileName(), QString());
    QCOMPARE(updater.moduleName(), QStringLiteral("Vellumar"));
    QCOMPARE(updater.moduleVersion(), QStringLiteral("1.9.9"));
    // feedBody() writes its entries under this same key unless told otherwise, so the feed tests
    // depend on it.
    QCOMPARE(updater.platformKey(), QStringLiteral("linux"));
    QCOMPARE(updater.channel(), 0);
    QVERIFY(!updater.customAppcast());
    QVERIFY(updater.notifyOnUpdate());
    QVERIFY(!updater.notifyOnFinish());
    QVERIFY(!updater.updateAvailable());
    QVERIFY(updater.downloaderEnabled());
    QVERIFY(!updater.mandatoryUpdate());
    QVERIFY(!updater.useCustomInstallProcedures());
    QCOMPARE(updater.errorString(), QString());
    QCOMPARE(updater.downloader()->downloadDir(),
             QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).absolutePath());
}

// The first five columns set the scene and the last three are the expected state afterwards. An
// empty `latest` means no entry matched, which is a successful check without an update rather than
// an error.
void TestUpdater::feed_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("mandatoryBefore");
    QTest::addColumn<int>("redirects");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<bool>("mandatory");

    QTest::newRow("newer version") << feedBody({entry("Vellumar", 0, "2.0")}) << 0 << false << 0 << false << true
                                   << "2.0" << false;
    // The feed's version is recorded even when it is not newer.
    QTest::newRow("same version") << feedBody({entry("Vellumar", 0, "1.9.9")}) << 0 << false << 0 << false << false
                                  << "1.9.9" << false;
    // The first entry of the module on the updater's channel, in feed order.
    QTest::newRow("channel 0 skips channel 1")
        << feedBody({entry("Vellumar", 1, "3.0"), entry("Vellumar", 0, "2.1")}) << 0 << false << 0 << false << true
        << "2.1" << false;
    // The same feed as the row before; only the updater's channel differs, and it picks 3.0
    // instead of 2.1.
    QTest::newRow("channel 1") << feedBody({entry("Vellumar", 1, "3.0"), entry("Vellumar", 0, "2.1")}) << 1 << false
                               << 0 << false << true << "3.0" << false;
    QTest::newRow("missing channel counts as 0")
        << QByteArray("{\"linux\": [{\"module-name\": \"Vellumar\", \"latest-version\": \"2.2\"}]}") << 0 << false << 0
        << false << true << "2.2" << false;
    // Module names must match exactly: "vellumar" is not "Vellumar", so the entry is passed over.
    QTest::newRow("letter case differs") << feedBody({entry("vellumar", 0, "2.0")}) << 0 << false << 0 << false
                                         << false << "" << false;
    QTest::newRow("macOS entries only") << feedBody({entry("Vellumar", 0, "2.0")}, "osx") << 0 << false << 0
                                        << false << false << "" << false;
    // `mandatoryBefore` is true and the entry says nothing, so the caller's setting stands. The
    // next two rows show that a value in the feed replaces it in either direction.
    QTest::newRow("mandatory kept when absent") << feedBody({entry("Vellumar", 0, "2.0")}) << 0 << true << 0
                                                << false << true << "2.0" << true;
    QTest::newRow("mandatory from feed") << feedBody({entry("Vellumar", 0, "2.0", "\"mandatory-update\": true")}) << 0
                                         << false << 0 << false << true << "2.0" << true;
    QTest::newRow("mandatory false from feed")
        << feedBody({entry("Vellumar", 0, "2.0", "\"mandatory-update\": false")}) << 0 << true << 0 << false << true
        << "2.0" << false;
    // Valid JSON, but not an object with platform keys: the check finds nothing and reports no
    // error. Text that is not JSON at all does fail, as failedChecks() shows.
    QTest::newRow("JSON array document") << QByteArray("[1, 2]") << 0 << false << 0 << false << false << ""
                                         << false;
    QTest::newRow("over https") << feedBody({entry("Vellumar", 0, "2.0")}) << 0 << false << 0 << true << true << "2.0"
                                << false;
    // Five is the longest chain that is followed; failedChecks() has the row with six.
    QTest::newRow("five redirects") << feedBody({entry("Vellumar", 0, "2.0")}) << 0 << false << 5 << false << true
                                    << "2.0" << false;
    QTest::newRow("https to https redirects") << feedBody({entry("Vellumar", 0, "2.0")}) << 0 << false << 2 << true
                                              << true << "2.0" << false;
}

void TestUpdater::feed()
{
    QFETCH(QByteArray, body);
    QFETCH(int, channel);
    QFETCH(bool, mandatoryBefore);
    QFETCH(int, redirects);
    QFETCH(bool, tls);
    QFETCH(bool, available);
    QFETCH(QString, latest);
    QFETCH(bool, mandatory);

    LoopbackServer& server = tls ? *m_https : *m_http;
    server.serve(QStringLiteral("/feed.json"), body);
    // Builds the chain hop by hop. With two redirects, /r0 leads to /r1 and /r1 to /feed.json;
    // with none the loop does nothing and the check starts at the feed itself.
    for (int i = 0; i < redirects; ++i) {
        const QString next = i + 1 == redirects ? QStringLiteral("/feed.json") : QStringLiteral("/r%1").arg(i + 1);
        server.redirect(QStringLiteral("/r%1").arg(i), server.url(next));
    }
    const QString start = redirects ? QStringLiteral("/r0") : QStringLiteral("/feed.json");
    m_updater->setUrl(server.url(start));
    m_updater->setChannel(channel);
    m_updater->setMandatoryUpdate(mandatoryBefore);

    QList<BoxDriver::Seen> seen;
    // No answers are needed even for rows with an update: init() turned the update prompt off, and
    // the notice at the end of a check is off by default.
    QVERIFY(check(*m_updater, {}, &seen));
    QCOMPARE(seen.size(), 0);
    QCOMPARE(m_updater->errorString(), QString());
    QCOMPARE(m_updater->updateAvailable(), available);
    QCOMPARE(m_updater->latestVersion(), latest);
    QCOMPARE(m_updater->mandatoryUpdate(), mandatory);
    // The address stays the one the caller gave, redirects or not.
    QCOMPARE(m_updater->url(), server.url(start));
    // Each hop of the chain asked once, in order. The network stack may
    // resend a GET whose connection closed under it (seen under load), so
    // repeats of one hop are not a second request of the updater's.
    QStringList chain;
    for (int i = 0; i < redirects; ++i)
        chain << QStringLiteral("/r%1").arg(i);
    chain << QStringLiteral("/feed.json");
    QStringList asked = server.requestedPaths();
    // The first of each path is kept, so the comparison still tests the order of the hops.
    asked.removeDuplicates();
    QCOMPARE(asked, chain);
}

// With a custom appcast the body is handed on as it came, through appcastDownloaded. It is not
// parsed, so text that is not JSON causes no error, and no box appears although both notices are
// on.
void TestUpdater::customAppcast()
{
    const QByteArray body("<rss>not our feed format</rss>");
    m_http->serve(QStringLiteral("/appcast.xml"), body);
    m_updater->setUrl(m_http->url(QStringLiteral("/appcast.xml")));
    m_updater->setUseCustomAppcast(true);
    m_updater->setNotifyOnFinish(true);
    m_updater->setNotifyOnUpdate(true);
    // The flag of an earlier result stays as it was.
    {
        // Prompting is on at this point, so a driver stands by with an answer in case setting the
        // flag shows a box. The inner scope ends it before check() makes its own.
        BoxDriver driver({QMessageBox::No});
        m_updater->setUpdateAvailable(true);
    }

    QSignalSpy appcast(m_updater.get(), &Updater::appcastDownloaded);
    int appcastsBeforeFinish = -1;
    // Reads the count from inside checkingFinished, which proves the order: 1 means the appcast
    // had already been delivered, 0 that it came later, -1 that this never ran.
    connect(m_updater.get(), &Updater::checkingFinished, this,
            [&] { appcastsBeforeFinish = int(appcast.count()); });
    QList<BoxDriver::Seen> seen;
    QVERIFY(check(*m_updater, {}, &seen));
    QCOMPARE(seen.size(), 0);
    QCOMPARE(appcastsBeforeFinish, 1);
    QCOMPARE(appcast.count(), 1);
    QCOMPARE(appcast.at(0).at(0).toString(), m_updater->url());
    QCOMPARE(appcast.at(0).at(1).toByteArray(), body);
    QVERIFY(m_updater->updateAvailable());
}

// `newer` chooses whether the feed says 2.0 or 1.0. An empty `text` means that no box may appear.
void TestUpdater::prompts_data()
{
    QTest::addColumn<bool>("newer");
    QTest::addColumn<bool>("notifyOnUpdate");
    QTest::addColumn<bool>("notifyOnFinish");
    QTest::addColumn<bool>("mandatory");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("informative");

    const QString released("<h3>Version 2.0 of Vellumar has been released!</h3>");
    const QString ask("Would you like to download the update now?");
    // Either notice is enough for an update to be offered, as this row and the next show. That the
    // program is up to date is announced only with the notice on finish.
    QTest::newRow("update, notify on update") << true << true << false << false << released << ask;
    QTest::newRow("update, notify on finish") << true << false << true << false << released << ask;
    QTest::newRow("update, no notice") << true << false << false << false << QString() << QString();
    QTest::newRow("mandatory update")
        << true << true << false << true << released
        << "Would you like to download the update now? This is a mandatory update, exiting now will close the "
           "application.";
    QTest::newRow("latest, notify on update") << false << true << false << false << QString() << QString();
    QTest::newRow("latest, notify on finish")
        << false << true << true << false << "<h3>Congratulations! You are running the latest version of Vellumar</h3>"
        << "No updates are available for the moment";
}

void TestUpdater::prompts()
{
    QFETCH(bool, newer);
    QFETCH(bool, notifyOnUpdate);
    QFETCH(bool, notifyOnFinish);
    QFETCH(bool, mandatory);
    QFETCH(QString, text);
    QFETCH(QString, informative);

    // A refused mandatory update closes the windows; keep one that stays.
    UnsavedWindow window;
    window.show();

    m_http->serve(QStringLiteral("/feed.json"), feedBody({entry("Vellumar", 0, newer ? "2.0" : "1.0")}));
    m_updater->setUrl(m_http->url(QStringLiteral("/feed.json")));
    m_updater->setNotifyOnUpdate(notifyOnUpdate);
    m_updater->setNotifyOnFinish(notifyOnFinish);
    // The served entry has no mandatory member, so the flag set here is still in force when the
    // prompt is built.
    m_updater->setMandatoryUpdate(mandatory);

    int finishedBeforeAnswer = -1;
    QList<BoxDriver::Seen> seen;
    // No is given in every row. It refuses an offered update, and for a mandatory one that also
    // brings the request to close the windows.
    QVERIFY(check(*m_updater, {QMessageBox::No}, &seen, &finishedBeforeAnswer));
    QCOMPARE(m_updater->updateAvailable(), newer);
    // For rows without a box, the empty `seen` is all there is left to check.
    if (text.isEmpty()) {
        QCOMPARE(seen.size(), 0);
        return;
    }
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.at(0).text, text);
    QCOMPARE(seen.at(0).informativeText, informative);
    QCOMPARE(seen.at(0).icon, QMessageBox::Information);
    // The signal follows the user's answer.
    QCOMPARE(finishedBeforeAnswer, 0);
    QCOMPARE(window.closeRequests, mandatory ? 1 : 0);
}

// `setup` picks the branch in failedChecks() that prepares the failure. `reason` is a piece of
// text that must appear both in errorString() and in the box.
void TestUpdater::failedChecks_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("reason");

    QTest::newRow("404") << "404" << "Not Found";
    QTest::newRow("500") << "500" << "Internal Server Error";
    QTest::newRow("not JSON") << "not JSON" << "not readable";
    QTest::newRow("body over 1 MiB") << "oversized" << "larger than 1 MiB";
    // A chunked answer carries no length in its header, so the limit has to be kept by counting
    // the bytes that arrive. The endless row goes further: it can only end if the updater stops
    // reading by itself.
    QTest::newRow("chunked body over 1 MiB") << "oversized chunked" << "larger than 1 MiB";
    QTest::newRow("endless chunked body") << "endless" << "larger than 1 MiB";
    QTest::newRow("untrusted certificate") << "untrusted" << "self-signed";
    QTest::newRow("six redirects") << "six redirects" << "Too many redirects";
    QTest::newRow("https to http") << "https to http" << "Insecure redirect";
    QTest::newRow("file: download address") << "file download" << "file:///etc/passwd";
    QTest::newRow("file: web page") << "file page" << "file:///home";
    QTest::newRow("no server") << "no server" << "Connection refused";
}

// Whatever the cause, a failed check must end alike: one checkingFinished, one box with the
// reason, no update flag and nothing opened. Where a body is served, it mostly offers 2.0, so a
// check that overlooked the failure would report an update and be noticed.
void TestUpdater::failedChecks()
{
    QFETCH(QString, setup);
    QFETCH(QString, reason);

    const QByteArray good = feedBody({entry("Vellumar", 0, "2.0")});
    // The address for most setups; those that begin on another server or path replace it.
    QString address = m_http->url(QStringLiteral("/feed.json"));
    if (setup == "404") {
        // Nothing served at the path.
    } else if (setup == "500") {
        // The body is a good feed, so the status code alone must make the check fail.
        m_http->serve(QStringLiteral("/feed.json"), good, 500);
    } else if (setup == "not JSON") {
        m_http->serve(QStringLiteral("/feed.json"), "<html>maintenance</html>");
    } else if (setup.startsWith("oversized")) {
        // Valid JSON with a newer version, padded past 1 MiB with spaces.
        LoopbackServer::Response response;
        // The padding by itself is as long as the limit, so the body exceeds it by exactly the
        // length of `good`. Spaces after the value are legal JSON, which leaves the size as the
        // only fault.
        response.body = good + QByteArray(Updater::maximumFeedSize, ' ');
        response.framing = setup.endsWith("chunked") ? LoopbackServer::Chunked : LoopbackServer::Sized;
        m_http->serve(QStringLiteral("/feed.json"), response);
    } else if (setup == "endless") {
        LoopbackServer::Response response;
        response.framing = LoopbackServer::Endless;
        m_http->serve(QStringLiteral("/feed.json"), response);
    } else if (setup == "untrusted") {
        m_untrusted->serve(QStringLiteral("/feed.json"), good);
        address = m_untrusted->url(QStringLiteral("/feed.json"));
    } else if (setup == "six redirects") {
        m_http->serve(QStringLiteral("/feed.json"), good);
        // /r0 to /r5 make six hops, one more than the longest chain feed() expects to succeed.
        for (int i = 0; i < 6; ++i)
            m_http->redirect(QStringLiteral("/r%1").arg(i),
                             m_http->url(i == 5 ? QStringLiteral("/feed.json") : QStringLiteral("/r%1").arg(i + 1)));
        address = m_http->url(QStringLiteral("/r0"));
    } else if (setup == "https to http") {
        m_http->serve(QStringLiteral("/feed.json"), good);
        // The feed behind the redirect is good, so only the step from https down to http can be
        // the reason for refusing it.
        m_https->redirect(QStringLiteral("/feed.json"), m_http->url(QStringLiteral("/feed.json")));
        address = m_https->url(QStringLiteral("/feed.json"));
    } else if (setup == "file download") {
        // Written out by hand because entry() has a fixed download address. The missing channel
        // counts as 0, so the entry does match.
        m_http->serve(QStringLiteral("/feed.json"),
                      feedBody({"{\"module-name\": \"Vellumar\", \"latest-version\": \"2.0\", \"download-url\": \"file:///etc/passwd\"}"}));
    } else if (setup == "file page") {
        // The download address of this entry is an https one; the web page address alone must fail
        // the check.
        m_http->serve(QStringLiteral("/feed.json"),
                      feedBody({entry("Vellumar", 0, "2.0", "\"open-url\": \"file:///home\"")}));
    } else if (setup == "no server") {
        // Listening yields a real address on this machine. The server is destroyed at the end of
        // this branch, so by the time of the check nobody answers there and the connection is
        // refused.
        LoopbackServer gone;
        QVERIFY(gone.listen());
        address = gone.url(QStringLiteral("/feed.json"));
    }

    // An earlier result said "update"; a failed check must not keep it.
    m_updater->setNotifyOnUpdate(false);
    // Set after prompting was turned off, so that the flag alone changes and no box appears ahead
    // of the check.
    m_updater->setUpdateAvailable(true);
    m_updater->setNotifyOnFinish(true);
    m_updater->setUrl(address);

    QList<BoxDriver::Seen> seen;
    QVERIFY(check(*m_updater, {QMessageBox::Close}, &seen));
    QVERIFY(!m_updater->updateAvailable());
    QVERIFY(!m_updater->errorString().isEmpty());
    QVERIFY2(m_updater->errorString().contains(reason), qPrintable(m_updater->errorString()));
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.at(0).text, QStringLiteral("<h3>Could not check for updates of Vellumar</h3>"));
    QVERIFY2(seen.at(0).informativeText.contains(reason), qPrintable(seen.at(0).informativeText));
    QVERIFY(!seen.at(0).text.contains(QLatin1String("Congratulations")));
    // Nothing was offered, nothing opened.
    QVERIFY(m_catcher.urls.isEmpty());
    QVERIFY(!m_updater->downloader()->isVisible());
}

// The second check uses the same updater, so a changed agent string must apply to the next request
// and not just to a new updater.
void TestUpdater::userAgentIsSent()
{
    m_http->serve(QStringLiteral("/feed.json"), feedBody({}));
    m_updater->setUrl(m_http->url(QStringLiteral("/feed.json")));
    QList<BoxDriver::Seen> seen;
    QVERIFY(check(*m_updater, {}, &seen));
    QCOMPARE(seen.size(), 0);
    QCOMPARE(m_http->lastUserAgent(), QByteArray("Vellumar/1.9.9"));

    m_updater->setUserAgentString(QStringLiteral("Tester/7"));
    QVERIFY(check(*m_updater, {}, &seen));
    QCOMPARE(seen.size(), 0);
    QCOMPARE(m_http->lastUserAgent(), QByteArray("Tester/7"));
}

// `framing` is a LoopbackServer::Framing carried as an int. `stallMs` limits the time without new
// data, `checkMs` the whole check, and an empty `reason` marks the row that must succeed.
void TestUpdater::slowFeeds_data()
{
    QTest::addColumn<int>("framing");
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<int>("stallMs");
    QTest::addColumn<int>("checkMs");
    QTest::addColumn<QString>("reason");

    const QString silent("The update server sent nothing for 2 seconds.");
    QTest::newRow("no answer") << int(LoopbackServer::Silent) << 0 << 2000 << 30000 << silent;
    QTest::newRow("half the feed, then nothing") << int(LoopbackServer::Hold) << 0 << 2000 << 30000 << silent;
    // Each byte restarts the stall clock; only the whole check's limit
    // ends a feed that trickles.
    QTest::newRow("a byte every 250 ms")
        << int(LoopbackServer::Trickle) << 250 << 2000 << 3000
        << "The update information did not arrive within 3 seconds.";
    // A short feed that way ends well within both limits (13 bytes, 1.3 s),
    // though its whole time is longer than the stall limit.
    QTest::newRow("short feed, a byte every 100 ms") << int(LoopbackServer::Trickle) << 100 << 1000 << 30000 << "";
}

void TestUpdater::slowFeeds()
{
    QFETCH(int, framing);
    QFETCH(int, intervalMs);
    QFETCH(int, stallMs);
    QFETCH(int, checkMs);
    QFETCH(QString, reason);

    LoopbackServer::Response response;
    response.framing = LoopbackServer::Framing(framing);
    // The row that must succeed gets the 13-byte feed without entries and so ends with the
    // up-to-date box. The others get a feed offering 2.0, so a check that wrongly completed would
    // set the update flag.
    response.body = reason.isEmpty() ? QByteArray("{\"linux\": []}") : feedBody({entry("Vellumar", 0, "2.0")});
    response.trickleIntervalMs = intervalMs;
    m_http->serve(QStringLiteral("/feed.json"), response);
    m_updater->setUrl(m_http->url(QStringLiteral("/feed.json")));
    m_updater->setNotifyOnFinish(true);
    m_updater->setStallTimeout(std::chrono::milliseconds(stallMs));
    m_updater->setCheckTimeout(std::chrono::milliseconds(checkMs));

    QElapsedTimer clock;
    clock.start();
    QList<BoxDriver::Seen> seen;
    QVERIFY(check(*m_updater, {QMessageBox::Close}, &seen));
    // Includes the short pause that check() adds after the signal, which the upper bound below
    // easily covers.
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(m_updater->errorString(), reason);
    if (reason.isEmpty()) {
        QVERIFY(seen.at(0).text.contains(QLatin1String("Congratulations")));
        return;
    }
    QCOMPARE(seen.at(0).informativeText, reason);
    QVERIFY(!m_updater->updateAvailable());
    // Ended by the clock that ran out: not before it (timers may fire 5 %
    // early), and soon after it.
    const int limit = framing == LoopbackServer::Trickle ? checkMs : stallMs;
    // A limit of 2000 ms accepts 1900 to 4000 ms, and one of 3000 ms accepts 2850 to 5000 ms. The
    // lower bound shows that the expected clock ended the check, the upper one that it was not
    // left to run on.
    QVERIFY2(elapsed >= limit * 95 / 100 && elapsed <= limit + 2000, qPrintable(QString::number(elapsed)));
    m_http->release();
}

// Shows that an endless body is dropped at the limit instead of being collected. The checks run in
// a child process and the servers stay in this one, so the memory spent on sending is not counted.
void TestUpdater::endlessFeedKeepsMemoryFlat()
{
    m_http->serve(QStringLiteral("/warm.json"), feedBody({}));
    LoopbackServer::Response endless;
    endless.framing = LoopbackServer::Endless;
    m_http->serve(QStringLiteral("/feed.json"), endless);

    // "feed" selects feedChild() through the table in main(). The order of the addresses matters:
    // the warm-up comes first, the endless feed second.
    const MemoryProbe::Report report = MemoryProbe::run(
        QStringLiteral("feed"), {m_http->url(QStringLiteral("/warm.json")), m_http->url(QStringLiteral("/feed.json"))},
        120000);
    QVERIFY2(report.ran, qPrintable(report.problem));
    const qint64 grownKiB = report.value(QStringLiteral("grown")).toLongLong();
    qInfo("peak resident size grew by %lld KiB", grownKiB);
    // A missing value would convert to 0 and pass as no growth, hence the test that it is there.
    // The bound is 16 MiB, well above the 1 MiB a feed may have, to leave room for buffers.
    QVERIFY2(!report.value(QStringLiteral("grown")).isEmpty() && grownKiB < 16 * 1024,
             qPrintable(report.lines.join(QLatin1Char('\n'))));
    QCOMPARE(report.value(QStringLiteral("error")), QStringLiteral("The update information is larger than 1 MiB."));
}

// When the feed names a web page, accepting opens that page and the downloader stays hidden.
// Nothing is served at the page's address, as the catcher only records it.
void TestUpdater::acceptOpensWebPage()
{
    const QString page = m_https->url(QStringLiteral("/news.html"));
    m_http->serve(QStringLiteral("/feed.json"),
                  feedBody({entry("Vellumar", 0, "2.0", QStringLiteral("\"open-url\": \"%1\"").arg(page))}));
    m_updater->setUrl(m_http->url(QStringLiteral("/feed.json")));
    m_updater->setNotifyOnUpdate(true);

    QList<BoxDriver::Seen> seen;
    QVERIFY(check(*m_updater, {QMessageBox::Yes}, &seen));
    QCOMPARE(seen.size(), 1);
    // Comparing the whole list also proves that nothing else was opened, such as the package
    // address.
    QCOMPARE(m_catcher.urls, QList<QUrl>{QUrl(page)});
    QVERIFY(!m_updater->downloader()->isVisible());
}

void TestUpdater::acceptWithoutDownloaderOpensPackageAddress()
{
    m_http->serve(QStringLiteral("/feed.json"), feedBody({entry("Vellumar", 0, "2.0")}));
    m_updater->setUrl(m_http->url(QStringLiteral("/feed.json")));
    m_updater->setNotifyOnUpdate(true);
    // With the downloader off and no web page in the entry, accepting hands the package address
    // itself to the system.
    m_updater->setDownloaderEnabled(false);

    QList<BoxDriver::Seen> seen;
    QVERIFY(check(*m_updater, {QMessageBox::Yes}, &seen));
    QCOMPARE(seen.size(), 1);
    QCOMPARE(m_catcher.urls, QList<QUrl>{QUrl(QStringLiteral("https://127.0.0.1:1/pkg.zip"))});
}

// Follows an accepted update to the saved file, through the facade: its settings must reach the
// updater for this address, and the downloader's end must come back as the facade's own signal.
void TestUpdater::acceptDownloadsIntoFolder()
{
    // A download address ending in "/" gives the downloader an empty name,
    // saved under the fallback name.
    const QByteArray package("package bytes");
    m_http->serve(QStringLiteral("/pkg/"), package);
    const QString downloadUrl = m_http->url(QStringLiteral("/pkg/"));
    m_http->serve(QStringLiteral("/feed.json"),
                  feedBody({QStringLiteral("{\"module-name\": \"Vellumar\", \"latest-version\": \"2.0\", \"download-url\": \"%1\"}")
                            .arg(downloadUrl)
                            .toUtf8()}));
    const QString address = m_http->url(QStringLiteral("/feed.json"));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());

    QSimpleUpdater* facade = QSimpleUpdater::getInstance();
    facade->setModuleChannel(address, 0);
    facade->setNotifyOnUpdate(address, true);
    facade->setDownloadDir(address, folder.path());
    facade->setUseCustomInstallProcedures(address, true);
    // Made before the check because the download starts on acceptance and can end while check() is
    // still running.
    QSignalSpy downloaded(facade, &QSimpleUpdater::downloadFinished);

    QList<BoxDriver::Seen> seen;
    QVERIFY(check(*facade->getUpdater(address), {QMessageBox::Yes}, &seen));
    QCOMPARE(seen.size(), 1);
    // wait() would miss a signal that has already come, so the count is looked at first.
    QVERIFY(downloaded.count() == 1 || downloaded.wait(waitMs));
    const QString saved = folder.filePath(Downloader::defaultFileName);
    QCOMPARE(downloaded.count(), 1);
    QCOMPARE(downloaded.at(0).at(0).toString(), address);
    QCOMPARE(downloaded.at(0).at(1).toString(), saved);
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), package);
    QVERIFY(facade->getUpdater(address)->downloader()->isHidden());
    // The facade is shared by the whole process. Deleting it drops the updaters registered here,
    // so the next test that asks for it gets a new one.
    delete facade;
}

// Unlike in prompts(), the mandatory flag comes from the feed here, so it must be read before the
// user's answer is acted on.
void TestUpdater::refusedMandatoryUpdateAsksToSave()
{
    UnsavedWindow window;
    window.show();
    m_http->serve(QStringLiteral("/feed.json"), feedBody({entry("Vellumar", 0, "2.0", "\"mandatory-update\": true")}));
    m_updater->setUrl(m_http->url(QStringLiteral("/feed.json")));
    m_updater->setNotifyOnUpdate(true);

    QList<BoxDriver::Seen> seen;
    QVERIFY(check(*m_updater, {QMessageBox::No}, &seen));
    QCOMPARE(seen.size(), 1);
    // The main window was asked to close (its save question); Cancel there
    // keeps the program running.
    QCOMPARE(window.closeRequests, 1);
    QVERIFY(window.isVisible());
}

// The feed names the running version, 1.9.9, which is not newer. The mandatory flag is still taken
// over, but without an update it must lead to no prompt and no request to close.
void TestUpdater::olderMandatoryVersionIsNotOffered()
{
    UnsavedWindow window;
    window.show();
    m_http->serve(QStringLiteral("/feed.json"), feedBody({entry("Vellumar", 0, "1.9.9", "\"mandatory-update\": true")}));
    m_updater->setUrl(m_http->url(QStringLiteral("/feed.json")));
    m_updater->setNotifyOnUpdate(true);

    QList<BoxDriver::Seen> seen;
    QVERIFY(check(*m_updater, {}, &seen));
    QCOMPARE(seen.size(), 0);
    QVERIFY(!m_updater->updateAvailable());
    QVERIFY(m_updater->mandatoryUpdate());
    QCOMPARE(window.closeRequests, 0);
}

// Walks through the facade: one updater for each address, settings kept apart by address, and
// results passed on. It uses no BoxDriver, so no step may show a box.
void TestUpdater::facadeRegistersEachAddressOnce()
{
    QSimpleUpdater* facade = QSimpleUpdater::getInstance();
    QCOMPARE(QSimpleUpdater::getInstance(), facade);
    // Having the application as parent means a facade nobody deletes goes when the application
    // does.
    QCOMPARE(facade->parent(), QCoreApplication::instance());

    const QString a = m_http->url(QStringLiteral("/a.json"));
    const QString upper = m_http->url(QStringLiteral("/A.json"));
    Updater* first = facade->getUpdater(a);
    QCOMPARE(facade->getUpdater(a), first);
    // Addresses are compared with letter case: /a.json and /A.json have separate updaters.
    QVERIFY(facade->getUpdater(upper) != first);
    QCOMPARE(first->url(), a);

    // Any operation on a new address registers it.
    const QString b = m_http->url(QStringLiteral("/b.json"));
    facade->setModuleName(b, QStringLiteral("Other"));
    QCOMPARE(facade->getUpdater(b)->moduleName(), QStringLiteral("Other"));
    QCOMPARE(facade->getModuleName(b), QStringLiteral("Other"));

    facade->setNotifyOnFinish(a, true);
    facade->setPlatformKey(a, QStringLiteral("osx"));
    facade->setModuleVersion(a, QStringLiteral("3.1"));
    facade->setDownloaderEnabled(a, false);
    facade->setUserAgentString(a, QStringLiteral("Agent/1"));
    facade->setUseCustomAppcast(a, true);
    facade->setUseCustomInstallProcedures(a, true);
    facade->setMandatoryUpdate(a, true);
    facade->setModuleChannel(a, 4);
    QVERIFY(facade->getNotifyOnFinish(a));
    QCOMPARE(facade->getPlatformKey(a), QStringLiteral("osx"));
    QCOMPARE(facade->getModuleVersion(a), QStringLiteral("3.1"));
    QVERIFY(!facade->getDownloaderEnabled(a));
    QCOMPARE(facade->getUserAgentString(a), QStringLiteral("Agent/1"));
    QVERIFY(facade->usesCustomAppcast(a));
    QVERIFY(facade->usesCustomInstallProcedures(a));
    // Read from the updater itself, to show that the facade's setters reach the object that
    // getUpdater() returned.
    QVERIFY(first->mandatoryUpdate());
    QCOMPARE(first->channel(), 4);
    // The other address keeps its defaults.
    QVERIFY(!facade->getNotifyOnFinish(upper));

    // The facade passes on the updaters' signals and the failure reason.
    facade->setUseCustomAppcast(a, false);
    // Nothing is served at this address, so the check fails, and with this notice left on it would
    // show a box that nobody answers.
    facade->setNotifyOnFinish(a, false);
    QSignalSpy finished(facade, &QSimpleUpdater::checkingFinished);
    facade->checkForUpdates(a);
    QVERIFY(finished.wait(waitMs));
    QCOMPARE(finished.at(0).at(0).toString(), a);
    QVERIFY(!facade->getUpdateAvailable(a));
    QVERIFY(!facade->getErrorString(a).isEmpty()); // 404
    delete facade;
}

// Deleting the facade must destroy its updaters and their downloaders at once. A QPointer turns
// null when its object is destroyed, and no event loop runs between the delete and the checks, so
// an object merely scheduled for deletion would be caught.
void TestUpdater::facadeGoesWithItsUpdatersAtOnce()
{
    QSimpleUpdater* facade = QSimpleUpdater::getInstance();
    QPointer<Updater> updater = facade->getUpdater(QStringLiteral("https://127.0.0.1:1/feed.json"));
    QPointer<Downloader> downloader = updater->downloader();
    delete facade;
    // No deferred delete: after the event loop it would never run.
    QVERIFY(updater.isNull());
    QVERIFY(downloader.isNull());
    // A new facade is made on the next call.
    QVERIFY(QSimpleUpdater::getInstance() != nullptr);
    // This facade is not deleted here; it is left to its parent, the application object.
    QVERIFY(QSimpleUpdater::getInstance()->getUpdater(QStringLiteral("x")) != nullptr);
}

// Ties the name "feed", which endlessFeedKeepsMemoryFlat() passes to MemoryProbe::run, to
// feedChild(). The two names must stay the same.
int main(int argc, char** argv)
{
    return MemoryProbe::testMain<QApplication, TestUpdater>(argc, argv, {{"feed", feedChild}});
}
#include "tst_updater.moc"
