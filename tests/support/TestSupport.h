#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Small helpers shared by the test programs.
namespace TestSupport {

// The repository's root folder (tests find their fixtures below it).
QString sourceDir();

// Writes `bytes` to `path`, creating missing folders; fails the caller's
// test through QVERIFY-style checks when it cannot.
bool writeFile(const QString& path, const QByteArray& bytes = QByteArray());

// A fresh, empty home folder for the life of the object: HOME and the XDG
// configuration folder (where the user's folder names live) point into a
// temporary folder, restored to what they were when the object goes. It
// holds none of the usual folders (Pictures, Documents); create those a test
// needs. Only for the folders a file dialog starts in: the test mode of
// QStandardPaths keeps the settings file where it was.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    // `name` below the home folder, created with its parents.
    QString makeFolder(const QString& name) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_home;
    QByteArray m_configHome;
    bool m_hadConfigHome = false;
};

} // namespace TestSupport
