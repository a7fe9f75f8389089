#include "stitch/image/ScratchFile.h"

#include <QFile>
#include <QTemporaryFile>

#include <cstdio>

bool WriteScratchFile(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    // Removed with the object unless it was renamed into place.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return false;
    // A buffered write that fails only at the flush (a full disk) must not
    // be renamed into place as a short file.
    if (!write(file) || !file.flush())
        return false;
    // Replaces an earlier file of the name in one step.
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    file.setAutoRemove(false);
    return true;
}
