/*
 * Gives tests their source folder, a way to write fixture files and a temporary home made by
 * swapping environment variables. The swap holds for the whole process, so TemporaryHome objects
 * that overlap must go in the reverse order of their making.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TestSupport {

QString sourceDir()
{
    return qEnvironmentVariable("VELLUMAR_SOURCE_DIR");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

TemporaryHome::TemporaryHome()
    : m_home(qgetenv("HOME"))
    , m_configHome(qgetenv("XDG_CONFIG_HOME"))
    , m_hadConfigHome(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
{
    // QTemporaryDir resolves its template against the temporary folder, not
    // against HOME, so the folder is made before HOME moves.
    qputenv("HOME", QFile::encodeName(m_dir.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/.config")));
}

TemporaryHome::~TemporaryHome()
{
    qputenv("HOME", m_home);
    // qgetenv() returns an empty array both for an unset and for an empty variable, so the flag
    // decides whether to set it back or remove it.
    if (m_hadConfigHome)
        qputenv("XDG_CONFIG_HOME", m_configHome);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

QString TemporaryHome::makeFolder(const QString& name) const
{
    const QString folder = m_dir.filePath(name);
    QDir().mkpath(folder);
    return folder;
}

} // namespace TestSupport
