/*
 * Repeats QIODevice::write() until the whole buffer has gone out, and treats a step without
 * progress as a failure with a reason.
 */
#include "files/WholeWrite.h"

#include <QIODevice>

#include <cerrno>

bool WholeWrite::write(QIODevice& file, const char* data, qint64 size, QString* error)
{
    qint64 done = 0;
    while (done < size) {
        // Cleared first, as a value left by an earlier call would be reported as the cause.
        errno = 0;
        const qint64 step = file.write(data + done, size - done);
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
