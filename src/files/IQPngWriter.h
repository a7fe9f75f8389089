#pragma once

#include <QImage>
#include <QString>

class CpuExecutor;
class QIODevice;

// The PNG encoder of the program's own saves: the rows are cut into bands
// that are filtered and deflated at once on the CPU executor's threads, and
// the pieces are joined into the one zlib stream a PNG holds (each band
// deflated with the 32 KB of filtered data before it as its dictionary and
// ended on a byte boundary, the Adler-32 checksums combined).
//
// The file holds what Qt's PNG writer would read back as the same pixels,
// at about its size: rows filtered adaptively as libpng does by default,
// deflated at zlib's default level. What differs on purpose:
// - a picture with no transparency at all (every alpha at its full value)
//   is written without an alpha channel, whatever its format;
// - a picture tagged sRGB says so with an sRGB chunk (with the gAMA and
//   cHRM that older readers understand) instead of a copy of a profile;
//   another colour space is stored as its ICC profile, as Qt stores it.
// Premultiplied pixels are un-premultiplied as Qt's conversions do; deep
// formats (RGBA64 and its kin, Grayscale16) keep 16 bits, the others
// (30-bit and floating-point included) are written at 8 bits, as Qt does.
// Indices (Indexed8, Mono) keep their palette and are not filtered, as
// libpng does; an index past the colour table stands for opaque black. One
// kind of picture goes to Qt's writer as it is: straight (not
// premultiplied) floating-point pixels with transparency, whose values
// beyond 0..1 Qt's writer clamps in a way its conversions do not.
class IQPngWriter
{
public:
    IQPngWriter() = delete;

    struct Settings
    {
        // The threads; null is CpuExecutor::shared(). One thread writes one
        // band.
        CpuExecutor* executor = nullptr;
        // The least filtered bytes in a band; 0 lets the writer choose
        // (at least 256 KB, so that a small picture is one band).
        qint64 bandBytes = 0;
    };

    // True when any pixel of `image` is less than fully opaque (at its
    // format's own depth). Rows are looked at on the CPU executor's
    // threads; the first such pixel ends the search.
    static bool hasTransparency(const QImage& image);

    // Writes `image` as a complete PNG file to `device`, open for writing.
    // On failure (no image, a device that refuses the bytes, memory) returns
    // false and, when `error` is not null, the reason (the device's, with
    // the system's words for a full disk).
    static bool write(const QImage& image, QIODevice* device, QString* error, const Settings& settings);
    static bool write(const QImage& image, QIODevice* device, QString* error = nullptr)
    {
        return write(image, device, error, Settings {});
    }
};
