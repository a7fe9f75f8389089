/*
 * Keeps the program's lasting choices in one INI file: recent projects, the last folder used for
 * each purpose and the language. The recent list is read once at construction, lives in memory and
 * is written back whole after a change, while folders and language go straight through QSettings
 * and are synced at once. Folder getters check the stored path at every read and otherwise offer
 * an existing standard folder.
 */
#include "appframe/Settings.h"

#include "appframe/App.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <mutex>

namespace {

const QString recentUrlsKey = QStringLiteral("Collage/RecentUrls");
// Written with a leading slash; QSettings drops it, so the value shares the
// "app" group with the folders.
const QString languageKey = QStringLiteral("/app/language");

} // namespace

Settings* Settings::defaultSettings()
{
    static Settings* instance = nullptr;
    static std::once_flag once;
    // The first caller builds the instance while other threads calling at that moment wait for it.
    // This covers the creation only, not later use of the object.
    std::call_once(once, [] {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // The data folder's parents may not exist yet on a fresh account.
        QDir().mkpath(dir);
        instance = new Settings(dir + QStringLiteral("/CollageSettings.ini"), QSettings::IniFormat);
        // A sync replaces the file as a whole or fails, so an interrupted write does not leave
        // half a file.
        instance->setAtomicSyncRequired(true);
    });
    return instance;
}

Settings::Settings(const QString& fileName, QSettings::Format format, QObject* parent)
    : QSettings(fileName, format, parent)
{
    const QStringList stored = value(recentUrlsKey, QVariant()).toStringList();
    for (const QString& entry : stored) {
        // Entries that fail the test are left out of the list in memory; the stored value keeps
        // them until the next writeRecentUrls().
        if (App::validateCollageUrl(entry))
            m_recentUrls.append(QUrl(entry, QUrl::TolerantMode));
    }
}

Settings::~Settings()
{
    // Runs before the QSettings base is destroyed, so values can still be set here.
    writeRecentUrls();
}

void Settings::writeRecentUrls()
{
    if (m_recentUrls.isEmpty()) {
        // An empty list removes the key instead of storing an empty value; reading an absent key
        // gives an empty list again.
        remove(recentUrlsKey);
    } else {
        QStringList entries;
        entries.reserve(m_recentUrls.size());
        for (const QUrl& url : qAsConst(m_recentUrls))
            entries.append(url.toString());
        setValue(recentUrlsKey, entries);
    }
    sync();
}

void Settings::addRecentTessoliaUrl(const QUrl& url)
{
    // Taking the URL out first prevents duplicates and frees its place. In a full list, a known
    // URL just moves to the front and nothing is dropped, while a new one pushes out the last.
    m_recentUrls.removeAll(url);
    // Stops one below the limit, so the prepend brings the list to at most maxRecentUrls.
    while (m_recentUrls.size() >= maxRecentUrls)
        m_recentUrls.removeLast();
    m_recentUrls.prepend(url);
    // The instance is never destroyed, so the list goes to the disk now.
    writeRecentUrls();
}

void Settings::removeRecentTessoliaUrl(const QUrl& url)
{
    // The file is touched only when something was really removed.
    if (m_recentUrls.removeAll(url) > 0)
        writeRecentUrls();
}

void Settings::addCommandlineUrl(const QString& url)
{
    // Held in memory only; nothing here writes it to the settings file.
    m_commandlineUrls.append(url);
}

QString Settings::fallbackDir()
{
    // A folder that does not exist is no place to start a dialog in: a file
    // dialog would take its last part for a file name. A fresh account may
    // have neither Pictures nor Documents.
    QStringList candidates;
    for (const QStandardPaths::StandardLocation location : {QStandardPaths::PicturesLocation, QStandardPaths::DocumentsLocation}) {
        const QStringList paths = QStandardPaths::standardLocations(location);
        // Walked backwards, so the location Qt lists first, the writable one, is tried last of its
        // kind. With Pictures A, B and Documents C the order is B, A, C, then home.
        for (auto it = paths.crbegin(); it != paths.crend(); ++it)
            candidates << *it;
    }
    candidates << QDir::homePath();
    for (const QString& candidate : qAsConst(candidates)) {
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir())
            return candidate;
    }
    // Reached only when not even the home folder exists.
    return QDir::currentPath();
}

QString Settings::directory(const QString& key)
{
    const QString dir = value(key).toString();
    // A stored folder that is gone is passed over but not erased, so it is offered again once it
    // is back, as with a removable drive.
    if (!dir.isEmpty() && QDir(dir).exists())
        return dir;
    return fallbackDir();
}

void Settings::setDirectory(const QString& key, const QString& dir)
{
    // Stored without a check, because directory() tests the folder whenever it is read.
    setValue(key, dir);
    sync();
}

// Each getter and its setter repeat the same key text. Change both together, or the setter would
// store a folder the getter never looks up; changing a key also loses the folder users have stored
// under it.
QString Settings::backContentDir() { return directory(QStringLiteral("app/lastBackgroundDir")); }
void Settings::setBackContentDir(QString dir) { setDirectory(QStringLiteral("app/lastBackgroundDir"), dir); }
QString Settings::maskDir() { return directory(QStringLiteral("app/lastMaskDir")); }
void Settings::setMaskDir(QString dir) { setDirectory(QStringLiteral("app/lastMaskDir"), dir); }
QString Settings::saveCanvasDir() { return directory(QStringLiteral("app/lastCanvasDir")); }
void Settings::setCanvasDir(QString dir) { setDirectory(QStringLiteral("app/lastCanvasDir"), dir); }
QString Settings::panoramaPicturesDir() { return directory(QStringLiteral("panorama/loadPicturesDir")); }
void Settings::setPanoramaPicturesDir(QString dir) { setDirectory(QStringLiteral("panorama/loadPicturesDir"), dir); }
QString Settings::zorivuvPicturesDir() { return directory(QStringLiteral("zorivuv/loadPicturesDir")); }
void Settings::setZorivuvPicturesDir(QString dir) { setDirectory(QStringLiteral("zorivuv/loadPicturesDir"), dir); }
QString Settings::collagePicturesDir() { return directory(QStringLiteral("collage/loadPicturesDir")); }
void Settings::setCollagePicturesDir(QString dir) { setDirectory(QStringLiteral("collage/loadPicturesDir"), dir); }
QString Settings::collageProjectDir() { return directory(QStringLiteral("collage/loadProjectDir")); }
void Settings::setCollageProjectDir(QString dir) { setDirectory(QStringLiteral("collage/loadProjectDir"), dir); }
QString Settings::saveCollageProjectDir() { return directory(QStringLiteral("collage/saveProjectDir")); }
void Settings::setSaveCollageProjectDir(QString dir) { setDirectory(QStringLiteral("collage/saveProjectDir"), dir); }

int Settings::language()
{
    // Gives 0 when nothing is stored, and also when the stored text is not a number.
    return value(languageKey, 0).toInt();
}

void Settings::setLanguage(int language)
{
    setValue(languageKey, language);
    sync();
}
