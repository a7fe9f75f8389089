#include "files/WholeWrite.h"

#include <QFileDevice>

#include <cerrno>

bool WholeWrite::write(QFileDevice& file, const QByteArray& bytes, QString* error)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const qint64 step = file.write(bytes.constData() + done, bytes.size() - done);
        if (step <= 0) {
            const int code = errno;
            if (error)
                *error = code != 0 ? qt_error_string(code) : file.errorString();
            return false;
        }
        done += step;
    }
    return true;
}
