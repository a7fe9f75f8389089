/*
 * Checks Settings against real ini files: a test opens a path in a temporary folder, changes a
 * value through Settings and reads it back, often through a second reader on the same path. init()
 * supplies a new folder per test, so nothing stored under settingsFile() passes from one test to
 * the next. Two tests work in the application data folder instead, which main() redirects with
 * Qt's test mode. One of them starts this same executable as a child process, and an environment
 * variable tells main() which of the two roles to play.
 */
#include "appframe/Settings.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Getter = QString (Settings::*)();
using Setter = void (Settings::*)(QString);

// Ties an ini key to the getter and setter that must use it, so directories() can put every row
// through the same checks by way of member pointers.
struct DirectoryKey
{
    // Also names the data row, so a failure report shows which key broke.
    const char* key;
    Getter get;
    Setter set;
};

// Getter and setter names do not always mirror each other (saveCanvasDir goes with setCanvasDir),
// so the shared key decides the pairing. A row added here is tested without further change,
// because directories_data() takes the count from the array.
const DirectoryKey directoryKeys[] = {
    {"app/lastBackgroundDir", &Settings::backContentDir, &Settings::setBackContentDir},
    {"app/lastMaskDir", &Settings::maskDir, &Settings::setMaskDir},
    {"app/lastCanvasDir", &Settings::saveCanvasDir, &Settings::setCanvasDir},
    {"panorama/loadPicturesDir", &Settings::panoramaPicturesDir, &Settings::setPanoramaPicturesDir},
    {"zorivuv/loadPicturesDir", &Settings::zorivuvPicturesDir, &Settings::setZorivuvPicturesDir},
    {"collage/loadPicturesDir", &Settings::collagePicturesDir, &Settings::setCollagePicturesDir},
    {"collage/loadProjectDir", &Settings::collageProjectDir, &Settings::setCollageProjectDir},
    {"collage/saveProjectDir", &Settings::saveCollageProjectDir, &Settings::setSaveCollageProjectDir},
};

// Set in the child process of recentListSurvivesRestart.
const char childRecentVariable[] = "VELLUMAR_TEST_CHILD_RECENT_URL";

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void languageIsStoredInAppGroup();
    void directories_data();
    void directories();
    void fallbackIsAnExistingFolder_data();
    void fallbackIsAnExistingFolder();
    void recentListKeepsCapAndOrder();
    void recentListFromEditedFileShrinksOnAdd();
    void recentListDropsInvalidEntriesOnLoad();
    void recentListWrittenOnEveryChange();
    void recentListSurvivesRestart();
    void commandlineUrlsAreKeptInOrderAndNotStored();
    void defaultSettingsIsOneInstanceInDataFolder();

private:
    // Built from m_dir at each call, so it is usable only once init() has run.
    QString settingsFile() const { return m_dir->filePath(QStringLiteral("CollageSettings.ini")); }
    QString makeProject(int n) const;

    // Held by pointer so that init() can replace it; the assignment destroys the previous folder
    // together with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// QtTest calls this before each test function, and for data-driven tests before each row.
void TestSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The same n gives the same path within a test, so tests call it again to name an entry they
// expect. The file has to exist because loading the recent list drops entries whose file is gone.
QString TestSettings::makeProject(int n) const
{
    const QString path = m_dir->filePath(QStringLiteral("p%1.pmp2").arg(n));
    if (!QFile::exists(path))
        TestSupport::writeFile(path, "<Collage/>");
    return path;
}

void TestSettings::languageIsStoredInAppGroup()
{
    {
        Settings settings(settingsFile(), QSettings::IniFormat);
        // With no ini file yet, the getter has to supply its default, 0.
        QCOMPARE(settings.language(), 0);
        settings.setLanguage(94);
        QCOMPARE(settings.language(), 94);

        // Written through at once: a second reader sees it while the first lives.
        QSettings fresh(settingsFile(), QSettings::IniFormat);
        QCOMPARE(fresh.value(QStringLiteral("app/language")).toInt(), 94);
    }
    // The scope above has ended, so the bytes on disk can be checked: "app/language" has to become
    // a key inside an [app] section.
    QFile file(settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY2(text.contains("[app]\nlanguage=94\n"), text.constData());
}

void TestSettings::directories_data()
{
    QTest::addColumn<int>("index");
    // The row carries only an index; directories() looks up the member pointers in the table
    // itself.
    for (int i = 0; i < int(std::size(directoryKeys)); ++i)
        QTest::newRow(directoryKeys[i].key) << i;
}

void TestSettings::directories()
{
    QFETCH(int, index);
    const DirectoryKey& key = directoryKeys[index];
    // Pictures is the first fallback, when it exists.
    TestSupport::TemporaryHome home;
    QVERIFY(home.isValid());
    const QString fallback = home.makeFolder(QStringLiteral("Pictures"));

    Settings settings(settingsFile(), QSettings::IniFormat);
    QCOMPARE((settings.*key.get)(), fallback);

    const QString existing = m_dir->filePath(QStringLiteral("existing"));
    QVERIFY(QDir().mkpath(existing));
    (settings.*key.set)(existing);
    QCOMPARE((settings.*key.get)(), existing);
    // Reading by the literal key catches a getter and setter that agree with each other on a wrong
    // one.
    QCOMPARE(QSettings(settingsFile(), QSettings::IniFormat).value(QLatin1String(key.key)).toString(), existing);

    // A folder deleted since: the stale value stays stored, the getter falls back.
    QVERIFY(QDir(existing).removeRecursively());
    QCOMPARE((settings.*key.get)(), fallback);
    QCOMPARE(QSettings(settingsFile(), QSettings::IniFormat).value(QLatin1String(key.key)).toString(), existing);

    (settings.*key.set)(QString());
    QCOMPARE(QSettings(settingsFile(), QSettings::IniFormat).value(QLatin1String(key.key)).toString(), QString());
    // An empty stored value is treated like a missing folder.
    QCOMPARE((settings.*key.get)(), fallback);
}

void TestSettings::fallbackIsAnExistingFolder_data()
{
    // Folders made in a fresh home, and the fallback expected, relative to
    // the home ("" is the home itself).
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("expected");

    QTest::newRow("neither: the home") << QStringList() << QString();
    QTest::newRow("Documents only") << QStringList {"Documents"} << "Documents";
    QTest::newRow("Pictures only") << QStringList {"Pictures"} << "Pictures";
    // Documents is listed, and so made, first, which shows that the preference for Pictures does
    // not depend on creation order.
    QTest::newRow("both: Pictures") << QStringList {"Documents", "Pictures"} << "Pictures";
    // A file where the folder would be is no folder either.
    QTest::newRow("a file named Pictures") << QStringList {"Documents", "Pictures.file"} << "Documents";
}

void TestSettings::fallbackIsAnExistingFolder()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, expected);

    TestSupport::TemporaryHome home;
    QVERIFY(home.isValid());
    for (const QString& folder : folders) {
        // The suffix marks an entry to be made as a plain file: "Pictures.file" loses its last 5
        // characters and becomes a file called "Pictures".
        if (folder.endsWith(QLatin1String(".file")))
            QVERIFY(TestSupport::writeFile(home.path() + QLatin1Char('/') + folder.chopped(5), "x"));
        else
            home.makeFolder(folder);
    }
    // Without the branch, an empty `expected` would leave a trailing slash on the home path and
    // the comparison would fail.
    const QString want = expected.isEmpty() ? home.path() : home.path() + QLatin1Char('/') + expected;
    QCOMPARE(Settings::fallbackDir(), want);

    // The getters hand it on.
    Settings settings(settingsFile(), QSettings::IniFormat);
    QCOMPARE(settings.saveCollageProjectDir(), want);
    QCOMPARE(settings.collageProjectDir(), want);
}

void TestSettings::recentListKeepsCapAndOrder()
{
    Settings settings(settingsFile(), QSettings::IniFormat);
    for (int i = 1; i <= 8; ++i)
        settings.addRecentTessoliaUrl(QUrl(makeProject(i)));
    QList<QUrl> expected;
    // The newest entry comes first: after adding 1 to 8 the list reads 8, 7, ... 1.
    for (int i = 8; i >= 1; --i)
        expected << QUrl(makeProject(i));
    QCOMPARE(settings.recentTessoliaUrls(), expected);

    // A 9th distinct entry goes first and pushes out the oldest.
    settings.addRecentTessoliaUrl(QUrl(makeProject(9)));
    expected.prepend(QUrl(makeProject(9)));
    // The cap is 8: 9, 8, ... 1 loses its last entry and becomes 9, 8, ... 2.
    expected.removeLast();
    QCOMPARE(settings.recentTessoliaUrls(), expected);
    QVERIFY(!settings.recentTessoliaUrls().contains(QUrl(makeProject(1))));

    // Re-using the entry at position 5 moves it to the front; the length stays.
    const QUrl fifth = expected.at(4);
    // The list is 9, 8, 7, 6, 5, 4, 3, 2, so index 4 holds project 5. After the move it reads 5,
    // 9, 8, 7, 6, 4, 3, 2, with no second copy of 5.
    settings.addRecentTessoliaUrl(fifth);
    expected.move(4, 0);
    QCOMPARE(settings.recentTessoliaUrls(), expected);

    settings.removeRecentTessoliaUrl(fifth);
    expected.removeFirst();
    QCOMPARE(settings.recentTessoliaUrls(), expected);
}

void TestSettings::recentListFromEditedFileShrinksOnAdd()
{
    QStringList ten;
    for (int i = 1; i <= 10; ++i)
        ten << makeProject(i);
    {
        QSettings raw(settingsFile(), QSettings::IniFormat);
        // Written past Settings, since adding through it would stop at the cap. The scope ends the
        // raw writer before Settings opens the file.
        raw.setValue(QStringLiteral("Collage/RecentUrls"), ten);
    }
    Settings settings(settingsFile(), QSettings::IniFormat);
    QCOMPARE(settings.recentTessoliaUrls().size(), 10); // loading does not trim

    settings.addRecentTessoliaUrl(QUrl(makeProject(11)));
    QList<QUrl> expected{QUrl(makeProject(11))};
    // The new entry leaves room for seven old ones, taken from the front: 11, 1, 2, ... 7. Entries
    // 8, 9 and 10 go in one step.
    for (int i = 1; i <= 7; ++i)
        expected << QUrl(makeProject(i));
    QCOMPARE(settings.recentTessoliaUrls(), expected);
}

void TestSettings::recentListDropsInvalidEntriesOnLoad()
{
    const QString kept = makeProject(1);
    const QString picture = m_dir->filePath(QStringLiteral("photo.png"));
    QVERIFY(TestSupport::writeFile(picture, "x"));
    {
        QSettings raw(settingsFile(), QSettings::IniFormat);
        // One entry for each reason to be dropped: a remote address, a missing file and a file of
        // the wrong kind. Only the last one is valid.
        raw.setValue(QStringLiteral("Collage/RecentUrls"),
                     QStringList{QStringLiteral("http://host/remote.pmp2"), m_dir->filePath(QStringLiteral("gone.pmp2")),
                                 picture, kept});
    }
    // Has to be announced before the load. QtTest fails the test if the message does not arrive,
    // so this also proves that the remote entry was looked at and refused.
    QTest::ignoreMessage(QtWarningMsg, "App::validateCollageUrl: http or ftp urls not allowed for now");
    Settings settings(settingsFile(), QSettings::IniFormat);
    QCOMPARE(settings.recentTessoliaUrls(), QList<QUrl>{QUrl(kept)});

    settings.addRecentTessoliaUrl(QUrl(makeProject(2)));
    const QStringList stored = QSettings(settingsFile(), QSettings::IniFormat).value(QStringLiteral("Collage/RecentUrls")).toStringList();
    // The write made by the add stores the filtered list, so the dropped entries leave the file
    // too.
    QCOMPARE(stored, (QStringList{makeProject(2), kept}));
}

void TestSettings::recentListWrittenOnEveryChange()
{
    Settings settings(settingsFile(), QSettings::IniFormat);
    settings.addRecentTessoliaUrl(QUrl(makeProject(1)));
    settings.addRecentTessoliaUrl(QUrl(makeProject(2)));
    // Read while `settings` is alive: nothing waits for its destructor.
    QCOMPARE(Settings(settingsFile(), QSettings::IniFormat).recentTessoliaUrls(),
             (QList<QUrl>{QUrl(makeProject(2)), QUrl(makeProject(1))}));

    settings.removeRecentTessoliaUrl(QUrl(makeProject(2)));
    settings.removeRecentTessoliaUrl(QUrl(makeProject(1)));
    // Removing the last entry takes the key away instead of leaving an empty list behind.
    QVERIFY(!QSettings(settingsFile(), QSettings::IniFormat).contains(QStringLiteral("Collage/RecentUrls")));
}

void TestSettings::recentListSurvivesRestart()
{
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Test mode, turned on in main(), makes this a test location; without it this line would
    // delete the user's real application data. The removal clears lists left by earlier runs.
    QDir(dataDir).removeRecursively();
    const QString project = makeProject(1);

    // The child adds through the process-wide instance, which is never
    // destroyed, and exits.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variable does two jobs: its presence selects the child role in main(), and its value is
    // the project to add.
    env.insert(QLatin1String(childRecentVariable), project);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(30000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);

    // The child was another process, so only what it left on disk can show up here.
    Settings next(dataDir + QStringLiteral("/CollageSettings.ini"), QSettings::IniFormat);
    QCOMPARE(next.recentTessoliaUrls(), QList<QUrl>{QUrl(project)});
}

void TestSettings::commandlineUrlsAreKeptInOrderAndNotStored()
{
    {
        Settings settings(settingsFile(), QSettings::IniFormat);
        // The names are out of alphabetical order so that sorting would be noticed.
        settings.addCommandlineUrl(QStringLiteral("/b.jpg"));
        settings.addCommandlineUrl(QStringLiteral("/a.jpg"));
        settings.addCommandlineUrl(QStringLiteral("http://h/c.pmp2"));
        QCOMPARE(settings.commandlineUrls(),
                 (QStringList{QStringLiteral("/b.jpg"), QStringLiteral("/a.jpg"), QStringLiteral("http://h/c.pmp2")}));
        // Gives the file something to store, so that it exists and the checks for absent names
        // look at real content.
        settings.setLanguage(75);
    }
    QFile file(settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(!text.contains("a.jpg"));
    QVERIFY(!text.contains("c.pmp2"));
}

void TestSettings::defaultSettingsIsOneInstanceInDataFolder()
{
    // A fresh account: not even the parents of the data folder exist.
    QVERIFY(QDir(QDir::homePath() + QStringLiteral("/.qttest")).removeRecursively());
    // No other test calls defaultSettings() in this process. Keep it so: an instance made earlier
    // would have its folder removed beneath it by the line above.
    Settings* settings = Settings::defaultSettings();
    QVERIFY(settings);
    QCOMPARE(Settings::defaultSettings(), settings);
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCOMPARE(settings->fileName(), dataDir + QStringLiteral("/CollageSettings.ini"));
    // The folder is made with its parents on a fresh account.
    QVERIFY(QDir(dataDir).exists());
    // With atomic sync QSettings does not overwrite the file in place, so an interrupted write
    // cannot leave half a file.
    QVERIFY(settings->isAtomicSyncRequired());
}

// Repeats the set-up of main(): test mode must be on before defaultSettings() is called, or the
// child would write to a different folder from the one the parent reads.
static int childAddsRecentUrl(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    Settings::defaultSettings()->addRecentTessoliaUrl(QUrl(qEnvironmentVariable(childRecentVariable)));
    return 0;
}

int main(int argc, char** argv)
{
    // Has to come before the tests run; otherwise the child would run the whole suite and start
    // children of its own.
    if (qEnvironmentVariableIsSet(childRecentVariable))
        return childAddsRecentUrl(argc, argv);

    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    TestSettings test;
    // qExec() returns the number of failed tests, so any failure gives a non-zero exit code.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings.moc"
