#pragma once

#include <QtGlobal>

// The facts the program takes from a JPEG's EXIF block: how the picture is
// to be turned, and whether the camera says its values are Adobe RGB. A block comes from whoever wrote the file, so every
// offset, count and length in it is checked against the block before it is
// followed; a block that is malformed in any way counts as no block, and
// the picture is shown as stored.
namespace IQExif {

// A TIFF structure (a TIFF file, or an EXIF block past its "Exif\0\0")
// read with bounds: every read says whether it stayed inside.
class TiffView
{
public:
    TiffView(const uchar* data, qint64 size);

    // Takes the byte order from the header and checks its 42; false for
    // anything else.
    bool order();
    // `bytes` (2 or 4) at `at` in the structure's byte order; false past
    // the end. Offsets are unsigned 32-bit values of the file, weighed as
    // 64-bit sums.
    bool number(qint64 at, int bytes, quint32* value) const;
    // The offset of the first directory; false when it cannot be read.
    bool firstDirectory(quint32* at) const;

    // An entry of a directory: its type, count and where its value field
    // lies (the value itself, or the offset of the values).
    struct Entry
    {
        quint32 type = 0;
        quint32 count = 0;
        qint64 value = 0;
    };
    // The entry of `tag` in the directory at `directory`. A directory that
    // claims more entries than the structure holds is read no further
    // than its end. False when it holds no such tag or cannot be read.
    bool entry(quint32 directory, quint16 tag, Entry* found) const;

    qint64 size() const { return m_size; }
    const uchar* data() const { return m_data; }

private:
    const uchar* m_data;
    qint64 m_size;
    bool m_little = true;
};

// The orientation (1 to 8) that the first directory of `block` states, or
// 1 (as stored) when it states none or the block cannot be read. `block` is
// an APP1 segment's payload: "Exif\0\0", then a TIFF structure of either
// byte order.
int orientation(const uchar* block, qint64 size);

// True when `block` says Adobe RGB the way cameras do (the DCF rule): the
// EXIF directory's ColorSpace is 65535 (uncalibrated) and the
// interoperability directory's index is "R03".
bool saysAdobeRgb(const uchar* block, qint64 size);

} // namespace IQExif
