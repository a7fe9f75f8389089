#pragma once

// The bytes the colour profile fuzz target and the writer of its seeds
// both put around a profile: integers of either byte order, PNG chunks,
// the payload of a JPEG APP2 piece, and small files written by Qt.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <zlib.h>

namespace ColourWrapping {

// `value`'s low `bytes` bytes appended to `out`, least significant first
// when `little`.
inline void put(QByteArray& out, quint32 value, int bytes, bool little)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * (little ? i : bytes - 1 - i))) & 0xFF));
}

// A whole chunk: length, type, payload and the CRC over type and payload.
inline QByteArray pngChunk(const char* type, const QByteArray& payload)
{
    QByteArray chunk;
    put(chunk, quint32(payload.size()), 4, false);
    const QByteArray body = QByteArray(type, 4) + payload;
    chunk += body;
    put(chunk, quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))), 4, false);
    return chunk;
}

// Where chunks go in a PNG that Qt wrote: after the signature and the IHDR.
constexpr qsizetype afterPngHeader = 8 + 25;

// An APP2 payload (without marker and length): piece `sequence` (from 1)
// of `count`, holding `part` of the profile.
inline QByteArray iccPiece(const QByteArray& part, int sequence, int count)
{
    return QByteArray("ICC_PROFILE", 12) + char(sequence) + char(count) + part;
}

// `image` as Qt's writer of `format` writes it.
inline QByteArray writtenByQt(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

} // namespace ColourWrapping
