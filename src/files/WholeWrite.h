#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace WholeWrite {

// Writes all of `bytes` to `file` (open for writing, best unbuffered),
// going on after a short write. On failure `error` gets the system's own
// words for it ("No space left on device", "File too large"), which Qt's
// buffered writes and QSaveFile lose; a short write with no error at all
// would otherwise pass for a complete file.
bool write(QIODevice& file, const char* data, qint64 size, QString* error);
inline bool write(QIODevice& file, const QByteArray& bytes, QString* error)
{
    return write(file, bytes.constData(), bytes.size(), error);
}

} // namespace WholeWrite
