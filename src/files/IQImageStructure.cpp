#include "files/IQImageStructure.h"

#include "files/IQCommon.h"

#include <QFileInfo>

#include <cstring>

namespace {

quint32 littleEndian(const uchar* p, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

bool startsWith(const QByteArray& head, const char* magic, int length, int at = 0)
{
    return head.size() >= at + length && std::memcmp(head.constData() + at, magic, size_t(length)) == 0;
}

// Skips a chain of GIF data sub-blocks starting at `pos`; -1 when the data
// ends before the terminating empty block.
qint64 skipGifSubBlocks(const uchar* data, qint64 size, qint64 pos)
{
    while (pos < size) {
        const int length = data[pos];
        pos += 1 + length;
        if (length == 0)
            return pos;
    }
    return -1;
}

// Walks the blocks up to the end of the first frame's data, the one a
// still-image read decodes.
bool gifComplete(const uchar* data, qint64 size)
{
    if (size < 13)
        return false;
    qint64 pos = 13;
    const uchar screenFlags = data[10];
    if (screenFlags & 0x80)
        pos += 3 * (qint64(2) << (screenFlags & 7));
    while (true) {
        if (pos >= size)
            return false;
        const uchar block = data[pos];
        if (block == 0x21) { // extension: label, then sub-blocks
            pos = skipGifSubBlocks(data, size, pos + 2);
            if (pos < 0)
                return false;
        } else if (block == 0x2C) { // image descriptor
            if (pos + 10 > size)
                return false;
            const uchar flags = data[pos + 9];
            pos += 10;
            if (flags & 0x80)
                pos += 3 * (qint64(2) << (flags & 7));
            pos += 1; // LZW minimum code size
            return pos <= size && skipGifSubBlocks(data, size, pos) >= 0;
        } else {
            return true; // trailer before any frame, or garbage: the decoder's call
        }
    }
}

// Run-length coded rows: complete once the end-of-bitmap code or the last
// row's end is reached.
bool bmpRleComplete(const uchar* data, qint64 size, qint64 pos, qint64 height, bool fourBit)
{
    qint64 row = 0;
    while (pos + 2 <= size) {
        const uchar count = data[pos];
        const uchar code = data[pos + 1];
        pos += 2;
        if (count > 0)
            continue; // a run
        if (code == 0) {
            if (++row >= height)
                return true;
        } else if (code == 1) {
            return true;
        } else if (code == 2) {
            if (pos + 2 > size)
                return false;
            row += data[pos + 1];
            pos += 2;
            if (row >= height)
                return true;
        } else {
            const qint64 bytes = fourBit ? (code + 1) / 2 : code;
            pos += bytes + (bytes & 1); // absolute runs are padded to a word
        }
    }
    return false;
}

bool bmpComplete(const uchar* data, qint64 size)
{
    if (size < 26)
        return false;
    const qint64 pixelsAt = littleEndian(data + 10, 4);
    const quint32 headerSize = littleEndian(data + 14, 4);
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    quint32 compression = 0;
    if (headerSize == 12) { // OS/2 core header
        width = littleEndian(data + 18, 2);
        height = littleEndian(data + 20, 2);
        bits = int(littleEndian(data + 24, 2));
    } else {
        if (size < 34)
            return false;
        width = qint32(littleEndian(data + 18, 4));
        height = qint32(littleEndian(data + 22, 4));
        bits = int(littleEndian(data + 28, 2));
        compression = littleEndian(data + 30, 4);
    }
    height = qAbs(height); // negative: rows stored top-down
    if (width <= 0 || height <= 0 || bits <= 0)
        return true; // the decoder refuses it
    switch (compression) {
    case 0: // plain rows, padded to four bytes
    case 3: // bit fields
    case 6: { // bit fields with alpha
        // Some writers leave out the last row's padding: the pixels are all there.
        // Divided rather than multiplied: a forged header's rows times their
        // stride can pass 2^63.
        const qint64 stride = (width * bits + 31) / 32 * 4;
        const qint64 lastRow = (width * bits + 7) / 8;
        if (pixelsAt > size || lastRow > size - pixelsAt)
            return false;
        return height - 1 <= (size - pixelsAt - lastRow) / stride;
    }
    case 1:
    case 2:
        return bmpRleComplete(data, size, pixelsAt, height, compression == 2);
    default:
        return true;
    }
}

quint32 bigEndian16(const uchar* p)
{
    return (quint32(p[0]) << 8) | p[1];
}

struct JpegComponent
{
    int id = 0;
    int h = 1;
    int v = 1;
    qint64 dcScans = 0; // scans that code this component's DC values
};

// The blocks of one component over the frame, as a scan of that component
// alone codes them (a scan of several codes at least as many).
qint64 componentBlocks(const QSize& frame, const JpegComponent& c, int hMax, int vMax)
{
    const qint64 width = (qint64(frame.width()) * c.h + hMax - 1) / hMax;
    const qint64 height = (qint64(frame.height()) * c.v + vMax - 1) / vMax;
    return ((width + 7) / 8) * ((height + 7) / 8);
}

// Past the entropy-coded data that start at `pos`: the position of the
// next marker's 0xFF (a stuffed zero and the restart markers belong to the
// data), or `size`.
qint64 skipEntropyData(const uchar* data, qint64 size, qint64 pos)
{
    while (pos < size) {
        const void* found = std::memchr(data + pos, 0xFF, size_t(size - pos));
        if (!found)
            return size;
        pos = static_cast<const uchar*>(found) - data;
        qint64 next = pos + 1;
        while (next < size && data[next] == 0xFF) // fill bytes
            ++next;
        if (next >= size)
            return size;
        const uchar code = data[next];
        if (code != 0x00 && !(code >= 0xD0 && code <= 0xD7))
            return next - 1;
        pos = next + 1;
    }
    return size;
}

} // namespace

IQImageStructure::JpegScans IQImageStructure::jpegScans(const uchar* data, qint64 size)
{
    JpegScans out;
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return out;
    out.ranOut = true; // until the walk ends on its own
    JpegComponent components[10]; // the most a frame may have for libjpeg
    int componentCount = 0;
    int hMax = 1;
    int vMax = 1;
    bool haveFrame = false;
    qint64 pos = 2;
    while (pos + 1 < size) {
        if (data[pos] != 0xFF) {
            // Stray bytes between segments: the decoder skips to the next
            // marker, and so does the walk.
            const void* found = std::memchr(data + pos, 0xFF, size_t(size - pos));
            if (!found)
                break;
            pos = static_cast<const uchar*>(found) - data;
            continue;
        }
        const uchar code = data[pos + 1];
        if (code == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        pos += 2;
        if (code == 0xD9) {
            out.ranOut = false;
            break;
        }
        if (code == 0x01 || code == 0x00 || (code >= 0xD0 && code <= 0xD7))
            continue; // no length of its own
        if (pos + 2 > size)
            break;
        const qint64 length = bigEndian16(data + pos);
        if (length < 2 || pos + length > size)
            break;
        const uchar* segment = data + pos + 2;
        const qint64 segmentBytes = length - 2;
        const bool frameMarker = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
        if (frameMarker && !haveFrame) {
            if (segmentBytes < 6)
                break;
            componentCount = segment[5];
            if (componentCount < 1 || componentCount > 10 || segmentBytes < 6 + 3 * componentCount)
                break;
            out.frame = QSize(int(bigEndian16(segment + 3)), int(bigEndian16(segment + 1)));
            out.arithmetic = code >= 0xC9;
            out.progressive = code == 0xC2 || code == 0xC6 || code == 0xCA || code == 0xCE;
            for (int i = 0; i < componentCount; ++i) {
                const uchar* c = segment + 6 + 3 * i;
                components[i] = {c[0], qMax(1, c[1] >> 4), qMax(1, c[1] & 15), 0};
                hMax = qMax(hMax, components[i].h);
                vMax = qMax(vMax, components[i].v);
            }
            haveFrame = true;
        } else if (code == 0xDA) {
            ++out.scans;
            if (segmentBytes < 1)
                break;
            const int inScan = segment[0];
            if (inScan < 1 || inScan > 4 || segmentBytes < 1 + 2 * inScan + 3)
                break;
            const int spectralStart = segment[1 + 2 * inScan];
            if (haveFrame && (!out.progressive || spectralStart == 0)) {
                for (int i = 0; i < inScan; ++i) {
                    const int id = segment[1 + 2 * i];
                    for (int c = 0; c < componentCount; ++c) {
                        if (components[c].id == id) {
                            ++components[c].dcScans;
                            break;
                        }
                    }
                }
            }
            // A sequential file's scans cost the decoder no more than their
            // data: only a progressive one's are walked to the end.
            if (!out.progressive) {
                out.ranOut = false;
                break;
            }
            pos = skipEntropyData(data, size, pos + length);
            continue;
        }
        pos += length;
    }
    out.readable = haveFrame && out.scans > 0;
    if (out.readable && !out.arithmetic && !out.frame.isEmpty()) {
        // A component no scan codes the DC of still needs its first one: a
        // file without it is not a picture of the size it claims.
        qint64 leastBits = 0;
        for (int c = 0; c < componentCount; ++c)
            leastBits += componentBlocks(out.frame, components[c], hMax, vMax) * qMax<qint64>(1, components[c].dcScans);
        out.leastBytes = leastBits / 8;
    }
    return out;
}

IQImageStructure::Kind IQImageStructure::kind(const QByteArray& head, const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("svg") || suffix == QLatin1String("svgz"))
        return Kind::Vector;
    // Most camera RAW files are TIFF inside; a JPEG misnamed ".nef" is still a JPEG.
    const bool tiff = startsWith(head, "II*\0", 4) || startsWith(head, "MM\0*", 4);
    if (IQCommon::isSupportedRAWFile(path) && (tiff || !startsWith(head, "\xFF\xD8\xFF", 3)))
        return Kind::Raw;
    if (tiff)
        return Kind::Tiff;
    if (startsWith(head, "\xFF\xD8\xFF", 3))
        return Kind::Jpeg;
    if (startsWith(head, "\x89PNG\r\n\x1A\n", 8))
        return Kind::Png;
    if (startsWith(head, "GIF87a", 6) || startsWith(head, "GIF89a", 6))
        return Kind::Gif;
    if (startsWith(head, "BM", 2))
        return Kind::Bmp;
    if (startsWith(head, "RIFF", 4) && startsWith(head, "WEBP", 4, 8))
        return Kind::WebP;
    // An ISO base media file whose major brand is one of HEIF's still
    // images (the first box, "ftyp", names it).
    if (startsWith(head, "ftyp", 4, 4)) {
        for (const char* brand : {"heic", "heix", "heim", "heis", "hevc", "hevx", "hevm", "hevs", "mif1", "msf1"})
            if (startsWith(head, brand, 4, 8))
                return Kind::Heif;
    }
    return Kind::Unknown;
}

QSize IQImageStructure::claimedSize(Kind kind, const QByteArray& head, QSize readerSize)
{
    if (kind != Kind::Gif || head.size() < 10)
        return readerSize;
    const auto* bytes = reinterpret_cast<const uchar*>(head.constData());
    const QSize screen(int(littleEndian(bytes + 6, 2)), int(littleEndian(bytes + 8, 2)));
    return readerSize.isValid() ? screen.expandedTo(readerSize) : screen;
}

bool IQImageStructure::hasCompletenessCheck(Kind kind)
{
    return kind == Kind::Gif || kind == Kind::Bmp;
}

bool IQImageStructure::isComplete(Kind kind, const uchar* data, qint64 size)
{
    if (!data || size <= 0)
        return !hasCompletenessCheck(kind);
    switch (kind) {
    case Kind::Gif:
        return gifComplete(data, size);
    case Kind::Bmp:
        return bmpComplete(data, size);
    default:
        return true;
    }
}
