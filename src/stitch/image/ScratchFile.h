#pragma once

#include <QString>

#include <functional>

class QIODevice;

// Writes a job's scratch file: aside, then renamed over its name, so a
// failed write never leaves half a file where a whole one was. Scratch
// lives and dies with its job, so unlike a user's file it is not forced to
// the disk first: that was a disk flush per warped photo, mask and seam.
// write returns false when it could not write all it had; false then, or
// when the file could not be made, flushed or renamed.
bool WriteScratchFile(const QString& path, const std::function<bool(QIODevice&)>& write);
