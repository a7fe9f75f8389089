// Writes the seeds of the fuzz targets that reach the decoders' own parsing
// (image_jpeg, image_png_rows, image_tiff_rows, exif) and the saved crash
// inputs they replay:
//   make_decoder_corpus <folder>     the folder of this file
// Each <target>/corpus folder is emptied and written again; the files come
// out the same on every run with the same libraries.
//
// The pictures are small (a few dozen pixels a side, a few KB at most) and
// made with the formats' own libraries, so that every layout the decoders
// take apart is there for the fuzzer to mutate: sampling factors,
// progressive and arithmetic scans, restart markers, EXIF blocks in both
// byte orders, colour profiles; PNG depths, palettes, transparency,
// interlacing and ancillary chunks; TIFF depths, colour models, codecs,
// tiles, planes, pages and byte orders. Hand-made files break the
// structures on purpose where a library would refuse to write them.
//
// The three image targets take their first byte as the choice of reduced
// size and road (FuzzDecoderRoad.h); every image seed here starts with one,
// the seeds taking the choices in turn.
#include <QByteArray>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

namespace {

using Seeds = QList<QPair<QString, QByteArray>>;

// --- bytes ---------------------------------------------------------------

void put(QByteArray& out, quint32 value, int bytes, bool little)
{
    // Byte i takes bits 8*i upward when little, and the mirrored position otherwise: 0x0102 in two
    // bytes becomes 02 01 little and 01 02 big. Bits above `bytes` * 8 are dropped without notice,
    // so the caller picks a width that holds the value.
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * (little ? i : bytes - 1 - i))) & 0xFF));
}

// Overwrites a field that was already written. The replacement is as long as what it replaces, so
// nothing behind it moves and the offsets handed out earlier stay valid. The field must lie wholly
// inside `out`.
void patch(QByteArray& out, qsizetype at, quint32 value, int bytes, bool little)
{
    QByteArray field;
    put(field, value, bytes, little);
    out.replace(at, bytes, field);
}

// The test picture: ramps with a fine pattern laid over them, so that every
// codec has detail to code and neighbouring rows and columns differ.
int sample(int x, int y, int channel)
{
    // Channel 0 climbs along x, channel 1 along y, and any higher channel along both. Channels 2
    // and 3 therefore share a ramp and differ only in their pattern.
    const int ramp = channel == 0 ? x * 9 : channel == 1 ? y * 13 : (x + y) * 5;
    // The pattern steps by 40 every three columns and every two rows. For x=3, y=2, channel 0 the
    // ramp is 27 and the pattern ((1 + 1 + 0) % 3) * 40 = 80, which makes the sample 107. Larger
    // sums wrap at 256.
    const int pattern = ((x / 3 + y / 2 + channel) % 3) * 40;
    return (ramp + pattern) & 0xFF;
}

// A sample at `bits` (1 to 16) of the picture.
quint32 sampleAt(int x, int y, int channel, int bits)
{
    const quint32 byte = quint32(sample(x, y, channel));
    // The low byte gets a formula of its own. With zeros or a copy of the high byte there, a
    // decoder that swaps or drops a byte would be harder to notice.
    if (bits == 16)
        return (byte << 8) | quint32((x * 37 + y * 11 + channel * 5) & 0xFF);
    // Keeps the top bits, so 107 (0x6B) becomes 1 at two bits. The shift needs `bits` between 1
    // and 8.
    return byte >> (8 - bits);
}

// Samples of `bits` each, packed from the most significant bit as PNG and
// TIFF store them; 16-bit samples in `little` or big-endian order.
QByteArray packRow(const std::vector<quint32>& samples, int bits, bool little)
{
    QByteArray row;
    if (bits == 16) {
        // Each value takes two bytes, so the row is twice as many bytes as there are samples. PNG
        // rows ask for big-endian here, TIFF rows for the machine's order.
        for (quint32 s : samples)
            put(row, s, 2, little);
        return row;
    }
    if (bits == 8) {
        for (quint32 s : samples)
            row.append(char(s));
        return row;
    }
    // Rounds up to whole bytes: 13 one-bit samples need (13 + 7) / 8 = 2 bytes. The zero fill
    // matters because the loop below only sets bits, and it leaves the unused bits at the end of
    // the row at 0.
    row.fill('\0', (qsizetype(samples.size()) * bits + 7) / 8);
    for (size_t i = 0; i < samples.size(); ++i) {
        // At 1, 2 and 4 bits a sample never straddles two bytes, so one shift and one OR place it.
        // Sample 5 at two bits starts at bit 10: byte 1, shifted left by 8 - 2 - 2 = 4.
        const size_t bit = i * size_t(bits);
        // The sample is not masked, so a value wider than `bits` would spill into its neighbour.
        // sampleAt() and the modulo on palette indexes keep the values in range.
        row[qsizetype(bit / 8)] = char(uchar(row[qsizetype(bit / 8)]) | (samples[i] << (8 - bits - bit % 8)));
    }
    return row;
}

// --- hand-made TIFF structures (EXIF blocks, broken TIFF files) ----------

enum Type : quint16 { Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5, Undefined = 7 };

// One directory entry, twelve bytes in the file. HandTiff::directory() writes the fields one by
// one in the chosen byte order, so the layout of this struct in memory does not matter.
struct Entry
{
    quint16 tag;
    // A plain number instead of the enum, so that a seed can carry a type that TIFF does not
    // define, such as 99.
    quint16 type;
    // Counts values, not bytes: a text of six letters and its closing zero has a count of 7, one
    // RATIONAL of eight bytes has a count of 1.
    quint32 count;
    quint32 value; // the value itself when it fits the field, else its offset
};

// A TIFF structure laid out by hand: data and directories appended where
// the caller wants them, offsets patched afterwards.
class HandTiff
{
public:
    // Starts with the eight bytes of a TIFF header, so whatever is appended first lands at offset
    // 8. When that is data and not the first directory, setFirst() has to be called before the
    // bytes are used.
    explicit HandTiff(bool little)
        : m_little(little)
    {
        m_bytes = QByteArray(little ? "II" : "MM", 2);
        // TIFF's magic number. It follows the byte order just announced, so it also tells a reader
        // whether the order was understood.
        put(m_bytes, 42, 2, little);
        put(m_bytes, 8, 4, little); // the first directory right after, unless set
    }

    // Offsets count from the byte-order mark. In an EXIF block the six bytes of exifHeader() come
    // before it and are not part of any offset.
    quint32 size() const { return quint32(m_bytes.size()); }

    // `bytes` appended (at an even offset); their offset.
    quint32 data(const QByteArray& bytes)
    {
        // TIFF wants offsets to be even. The padding goes in before the offset is taken, so the
        // value returned points at the data and not at the pad byte.
        if (m_bytes.size() & 1)
            m_bytes.append('\0');
        const quint32 at = size();
        m_bytes += bytes;
        // This is what goes into Entry::value when the data is too large for the entry, so data
        // has to be appended before the directory that refers to it.
        return at;
    }

    // A directory appended; its offset.
    quint32 directory(const QList<Entry>& entries, quint32 next = 0, quint32 claimedCount = 0)
    {
        // Directories start at even offsets too, which matters when the data before them has an
        // odd length.
        if (m_bytes.size() & 1)
            m_bytes.append('\0');
        const quint32 at = size();
        // A claimed count replaces only the number that is written; the entries that follow are
        // still the real ones. 0 stands for the true count, so a directory with entries cannot be
        // made to claim none.
        put(m_bytes, claimedCount ? claimedCount : quint32(entries.size()), 2, m_little);
        for (const Entry& e : entries) {
            put(m_bytes, e.tag, 2, m_little);
            put(m_bytes, e.type, 2, m_little);
            put(m_bytes, e.count, 4, m_little);
            // A single SHORT sits in the first half of the value field.
            if (e.type == Short && e.count == 1) {
                // TIFF keeps short values at the start of the four-byte field. Big-endian, a SHORT
                // of 6 has to read 00 06 00 00; written as a four-byte number it would be 00 00 00
                // 06, and a reader would take 0 from the first half.
                put(m_bytes, e.value, 2, m_little);
                put(m_bytes, 0, 2, m_little);
            } else {
                // Offsets and LONGs go here, and also SHORTs with a count other than 1. Two SHORTs
                // packed into one value therefore come out in opposite orders in the two byte
                // orders.
                put(m_bytes, e.value, 4, m_little);
            }
        }
        // The offset of the following directory; 0 ends the chain. It is often not known yet at
        // this point and is then filled in by link().
        put(m_bytes, next, 4, m_little);
        return at;
    }

    // The offset of the first directory sits at byte 4, after the order mark and the magic number.
    // No check is made, so offsets outside the data can be set on purpose.
    void setFirst(quint32 offset) { patch(m_bytes, 4, offset, 4, m_little); }
    // Points the directory at `directory` (of `entries` entries) to `next`.
    void link(quint32 directory, int entries, quint32 next)
    {
        // The link follows the two-byte count and twelve bytes per entry. For a directory at 8
        // with two entries that is 8 + 2 + 24 = 34. `entries` has to be the number really written,
        // not a claimed one, or the patch lands elsewhere.
        patch(m_bytes, directory + 2 + 12 * entries, next, 4, m_little);
    }

    // Only encodes the values in the structure's byte order and appends nothing. The result has to
    // be handed to data(), which gives the offset for the entry.
    QByteArray shorts(const QList<quint32>& values) const
    {
        QByteArray out;
        for (quint32 v : values)
            put(out, v, 2, m_little);
        return out;
    }
    // Eight bytes, numerator first, which is more than an entry's value field holds. A RATIONAL is
    // therefore always passed through data() and referred to by its offset.
    QByteArray rational(quint32 numerator, quint32 denominator) const
    {
        QByteArray out;
        put(out, numerator, 4, m_little);
        put(out, denominator, 4, m_little);
        return out;
    }

    // Refers to the object's own buffer. The callers copy it or join it to other bytes before the
    // HandTiff goes away.
    const QByteArray& bytes() const { return m_bytes; }

private:
    // Set once by the constructor. Every number of the structure has to be written in the order
    // that its first two bytes announce.
    bool m_little;
    QByteArray m_bytes;
};

constexpr quint16 orientationTag = 0x0112;

const QByteArray& exifHeader()
{
    // The length is given because the text contains zeros; without it the array would end after
    // "Exif" and lose the two bytes that complete the identifier.
    static const QByteArray header("Exif\0\0", 6);
    return header;
}

// The plainest block: one directory of one entry, the orientation.
QByteArray exifOrientation(bool little, int orientation)
{
    // The directory comes straight after the header, where the constructor already points, so
    // setFirst() is not needed. The block is 6 + 8 + 2 + 12 + 4 = 32 bytes long, with the
    // orientation at bytes 24 and 25.
    HandTiff tiff(little);
    tiff.directory({{orientationTag, Short, 1, quint32(orientation)}});
    return exifHeader() + tiff.bytes();
}

// A block as a camera writes it: values stored outside the first
// directory, the orientation among other entries, an EXIF sub-directory,
// and a second directory (the thumbnail's) with an orientation of its own,
// which does not count.
QByteArray exifCamera(bool little, int orientation, int thumbnailOrientation)
{
    // Everything is laid out before the thing that refers to it: first the values, then the EXIF
    // sub-directory, then the first directory. The thumbnail and its directory come last and are
    // linked in afterwards.
    HandTiff tiff(little);
    // Lands at offset 8. Its seven bytes end at 15, so data() pads and the next text starts at 16.
    const quint32 make = tiff.data(QByteArray("Vellum\0", 7));
    const quint32 model = tiff.data(QByteArray("Seed 1\0", 7));
    const quint32 xResolution = tiff.data(tiff.rational(72, 1));
    const quint32 yResolution = tiff.data(tiff.rational(72, 1));
    const quint32 date = tiff.data(QByteArray("2024:05:06 07:08:09\0", 20));
    const quint32 exposure = tiff.data(tiff.rational(1, 125));
    // An UNDEFINED value of four bytes is raw data, but directory() writes it as a number in the
    // block's byte order. Two different constants are needed so that the file holds the same four
    // characters in both orders.
    const quint32 exif = tiff.directory({
        {0x829A, Rational, 1, exposure},    // exposure time
        {0x8827, Short, 1, 200},            // ISO speed
        {0x9003, Ascii, 20, date},          // taken
        {0x9000, Undefined, 4, little ? 0x30333230u : 0x30323330u}, // the bytes "0230"
    });
    // Held in a variable because link() needs the number of entries later to find the end of this
    // directory.
    const QList<Entry> first = {
        {0x010F, Ascii, 7, make},
        {0x0110, Ascii, 7, model},
        {orientationTag, Short, 1, quint32(orientation)},
        {0x011A, Rational, 1, xResolution},
        {0x011B, Rational, 1, yResolution},
        {0x0128, Short, 1, 2}, // inches
        {0x8769, Long, 1, exif},
    };
    const quint32 ifd0 = tiff.directory(first);
    // Needed here because offset 8, where the header points by default, holds the maker's text and
    // not a directory.
    tiff.setFirst(ifd0);
    // An empty JPEG, just the start and end markers. The second directory gives its offset and its
    // length of 4.
    const quint32 thumbnail = tiff.data(QByteArray("\xFF\xD8\xFF\xD9", 4));
    const quint32 ifd1 = tiff.directory({
        {0x0103, Short, 1, 6},
        {orientationTag, Short, 1, quint32(thumbnailOrientation)},
        {0x0201, Long, 1, thumbnail},
        {0x0202, Long, 1, 4},
    });
    // Has to wait until the second directory exists, since its offset is not known while the first
    // one is being written.
    tiff.link(ifd0, int(first.size()), ifd1);
    return exifHeader() + tiff.bytes();
}

// The EXIF blocks: each orientation in both byte orders, then blocks that
// break the structure at every place a reader follows a number.
Seeds exifSeeds()
{
    Seeds seeds;
    for (bool little : {true, false}) {
        const QString order = little ? QStringLiteral("le") : QStringLiteral("be");
        // The names carry order and number, such as le-orientation-6, which also become the file
        // names in the corpus folder.
        for (int o = 1; o <= 8; ++o)
            seeds.append({order + QStringLiteral("-orientation-%1").arg(o), exifOrientation(little, o)});
        // The two orientations differ, so a reader that takes the thumbnail's by mistake gives
        // another result than one that stops at the first directory.
        seeds.append({order + QStringLiteral("-camera-6-thumbnail-3"), exifCamera(little, 6, 3)});

        // Builds a block whose only directory sits at offset 8. A nonzero `claimedCount` makes the
        // directory lie about its length while the entries stay as given.
        const auto block = [little](const QList<Entry>& entries, quint32 claimedCount = 0) -> QByteArray {
            HandTiff tiff(little);
            tiff.directory(entries, 0, claimedCount);
            return exifHeader() + tiff.bytes();
        };
        // Orientation only in the second directory: the first states none.
        {
            HandTiff tiff(little);
            // Two entries put the link field at 8 + 2 + 24 = 34, and the second directory starts
            // behind it at 38.
            const quint32 ifd0 = tiff.directory({{0x0100, Long, 1, 640}, {0x0101, Long, 1, 480}});
            const quint32 ifd1 = tiff.directory({{orientationTag, Short, 1, 8}});
            tiff.link(ifd0, 2, ifd1);
            seeds.append({order + QStringLiteral("-orientation-in-second-directory"), exifHeader() + tiff.bytes()});
        }
        // Orientation stored twice, and after entries of other tags.
        seeds.append({order + QStringLiteral("-orientation-twice"),
                      block({{0x0100, Long, 1, 64}, {orientationTag, Short, 1, 3}, {orientationTag, Short, 1, 6}})});
        // Values a reader must not take: wrong type, no values, out of range.
        seeds.append({order + QStringLiteral("-orientation-as-long"), block({{orientationTag, Long, 1, 6}})});
        // A count of 0 takes the four-byte path in directory(), so the 6 is present in the field
        // although the entry says it has no value.
        seeds.append({order + QStringLiteral("-orientation-count-0"), block({{orientationTag, Short, 0, 6}})});
        // Two SHORTs still fit the field and need no offset. The number is written in the block's
        // order: little-endian it reads as 3 then 6, big-endian as 6 then 3.
        seeds.append({order + QStringLiteral("-orientation-count-2"), block({{orientationTag, Short, 2, 0x00060003}})});
        // Orientations run from 1 to 8. This seed and the next one sit just outside either end,
        // and 65535 turns into -1 for a reader that keeps it in a signed 16-bit number.
        seeds.append({order + QStringLiteral("-orientation-0"), block({{orientationTag, Short, 1, 0}})});
        seeds.append({order + QStringLiteral("-orientation-9"), block({{orientationTag, Short, 1, 9}})});
        seeds.append({order + QStringLiteral("-orientation-65535"), block({{orientationTag, Short, 1, 0xFFFF}})});
        // A count far beyond the entries there are: the real entries first,
        // then the end of the block.
        seeds.append({order + QStringLiteral("-count-65535-orientation-second"),
                      block({{0x0100, Long, 1, 64}, {orientationTag, Short, 1, 5}}, 0xFFFF)});
        // After the count there are only the four zero bytes of the link, so even the first
        // claimed entry cannot be read whole.
        seeds.append({order + QStringLiteral("-count-65535-no-entry"), block({}, 0xFFFF)});
        // Directory offsets at and past the end.
        for (const int delta : {-2, -1, 0, 1}) {
            // Eight bytes of header and two of count give a size of 10. The offsets tried are 8
            // (the count with nothing behind it), 9 (half a count), 10 (the very end) and 11 (past
            // it).
            QByteArray tiff = HandTiff(little).bytes();
            put(tiff, 1, 2, little); // a count of one, and no entry after it
            // The header's offset is patched directly because the array is a copy and no longer
            // belongs to a HandTiff.
            patch(tiff, 4, quint32(tiff.size() + delta), 4, little);
            // A delta of 0 is named "plus-0". The sign is spelled out so that the file names stay
            // plain.
            const QString where = delta < 0 ? QStringLiteral("minus-%1").arg(-delta) : QStringLiteral("plus-%1").arg(delta);
            seeds.append({order + QStringLiteral("-directory-at-end-") + where, exifHeader() + tiff});
        }
        // 0 and 1 point back into the header, and 9 one byte into the real directory at 8. The
        // large ones test the arithmetic: 0xFFFFFFFF plus 1 is 0 in 32 bits, and 0x7FFFFFFF is the
        // largest signed value.
        for (const quint32 offset : {0u, 1u, 9u, 0x7FFFFFFFu, 0xFFFFFFF7u, 0xFFFFFFFFu}) {
            HandTiff tiff(little);
            tiff.directory({{orientationTag, Short, 1, 6}});
            tiff.setFirst(offset);
            seeds.append({order + QStringLiteral("-directory-offset-%1").arg(offset, 8, 16, QLatin1Char('0')),
                          exifHeader() + tiff.bytes()});
        }
        // Cut at every field of a block of three entries.
        {
            // 56 bytes in all: 6 of EXIF header, 8 of TIFF header, 2 of count, three entries of 12
            // starting at 16, 28 and 40, and 4 for the link.
            const QByteArray whole =
                block({{0x0100, Long, 1, 64}, {0x0101, Long, 1, 48}, {orientationTag, Short, 1, 7}});
            // The lengths fall on or beside the field borders: 14 ends the TIFF header, 16 the
            // count, 28 and 40 the first two entries. 45 stops inside the third entry's count, 48
            // just before its value, 49 halfway through it, and 50 right after its two bytes.
            for (const int length : {5, 6, 7, 8, 10, 13, 14, 15, 16, 17, 20, 27, 28, 39, 40, 45, 48, 49, 50})
                seeds.append({order + QStringLiteral("-cut-%1").arg(length, 2, 10, QLatin1Char('0')), whole.left(length)});
        }
    }
    // Headers that are not EXIF's or TIFF's.
    QByteArray bigTiff = exifOrientation(true, 6);
    // Index 8 is the first byte of the magic number, behind six bytes of EXIF header and two of
    // byte order. It is the low byte only because this block is little-endian.
    bigTiff[8] = '+'; // 43: BigTIFF, which EXIF never is
    seeds.append({QStringLiteral("bigtiff-magic"), bigTiff});
    QByteArray mixed = exifOrientation(true, 6);
    mixed[7] = 'M'; // "IM"
    seeds.append({QStringLiteral("mixed-byte-order"), mixed});
    QByteArray header = exifOrientation(false, 6);
    // Index 5 is the second of the two zeros that close the EXIF identifier.
    header[5] = '\xFF';
    seeds.append({QStringLiteral("exif-header-not-zero"), header});
    seeds.append({QStringLiteral("header-only"), exifHeader()});
    // Written as a file of zero bytes, since this corpus gets no selector byte in front.
    seeds.append({QStringLiteral("empty"), QByteArray()});
    return seeds;
}

// The block the JPEG decoder once read past its end: a directory claiming
// 65535 entries with one byte left after the count.
QByteArray exifCountPastBlock()
{
    // The seventeen bytes are 6 of EXIF header, 8 of TIFF header with the directory at 8, 2 of
    // count, and the one left over. The length is explicit because the literal is full of zeros.
    return QByteArray("Exif\0\0II*\0\x08\0\0\0\xFF\xFF\0", 17);
}

// --- JPEG ----------------------------------------------------------------

struct JpegError
{
    // Must stay the first member: libjpeg only knows a pointer to the manager, and jpegFailed()
    // casts it back to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg expects its error_exit never to return. This one jumps back into compressJpeg(), where
// setjmp then returns 1 and the function reports failure.
[[noreturn]] void jpegFailed(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// The defaults describe a plain baseline picture, 32x24 with chroma halved both ways. A seed
// changes just the fields it is about.
struct JpegRecipe
{
    int width = 32;
    int height = 24;
    int components = 3; // 1 grey, 3 RGB, 4 CMYK
    // Stores CMYK input as YCCK, so it belongs with four components.
    bool ycck = false;
    // The chroma components stay at 1x1, so 2x2 here means one chroma sample for four luma samples
    // and an MCU of 16x16 pixels. The factors are applied to RGB and YCCK pictures only.
    int lumaH = 2; // the sampling factors of the first component
    int lumaV = 2;
    int quality = 75;
    bool progressive = false;
    bool optimize = false;
    bool arithmetic = false;
    int restartInterval = 0; // in MCUs
    // When it is above 0, libjpeg works out the restart interval from the rows of MCUs, and
    // `restartInterval` has no effect.
    int restartRows = 0;
    // Ignored for four components, which JFIF does not cover.
    bool jfif = true;
    // 0 means that the two densities only give the shape of a pixel, 1 is dots per inch, 2 dots
    // per centimetre.
    int densityUnit = 0;
    int xDensity = 1;
    int yDensity = 1;
    // Written by libjpeg itself, which splits and numbers the APP2 segments correctly. Seeds that
    // need wrong numbering put iccChunk() data into `markers` instead.
    QByteArray icc;
    QList<QPair<int, QByteArray>> markers; // APPn and COM segments, in order
};

// All that a compression changes, outside the function that calls setjmp.
struct JpegState
{
    // Zeroed, so that jpeg_destroy_compress() can be called even when creating the compressor
    // failed. The state as a whole lives outside compressJpeg() because locals changed after
    // setjmp have no dependable value once longjmp returns there.
    jpeg_compress_struct info{};
    JpegError error{};
    // Allocated by jpeg_mem_dest() with malloc and owned by the caller, so jpeg() releases it with
    // free, whether or not the compression succeeded.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Kept here so that a jump out of libjpeg does not skip the destructor of a vector local to
    // compressJpeg().
    std::vector<JSAMPLE> row;
};

// Returns false when libjpeg reports an error at any step. Cleaning up is left to jpeg(), which
// has to do it on both ways out.
bool compressJpeg(JpegState& s, const JpegRecipe& recipe)
{
    // Returns 0 when called directly and 1 when jpegFailed() jumps here. It has to come before the
    // first call that can fail.
    if (setjmp(s.error.jump))
        return false;
    jpeg_create_compress(&s.info);
    jpeg_mem_dest(&s.info, &s.out, &s.size);
    s.info.image_width = JDIMENSION(recipe.width);
    s.info.image_height = JDIMENSION(recipe.height);
    s.info.input_components = recipe.components;
    // jpeg_set_defaults() reads the input colour space to choose that of the file, so this must be
    // set first.
    s.info.in_color_space = recipe.components == 1 ? JCS_GRAYSCALE : recipe.components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&s.info);
    // Sets up the components anew, including their sampling factors, and therefore has to run
    // before the factors are changed below.
    if (recipe.ycck)
        jpeg_set_colorspace(&s.info, JCS_YCCK);
    // TRUE keeps the quantization values within 255, which baseline files require even at the
    // lowest quality.
    jpeg_set_quality(&s.info, recipe.quality, TRUE);
    // Only the first component is changed. Grey and plain CMYK pictures keep the factors that the
    // library gave them.
    if (recipe.components == 3 || recipe.ycck) {
        s.info.comp_info[0].h_samp_factor = recipe.lumaH;
        s.info.comp_info[0].v_samp_factor = recipe.lumaV;
    }
    s.info.optimize_coding = recipe.optimize;
    s.info.arith_code = recipe.arithmetic;
    s.info.restart_interval = unsigned(recipe.restartInterval);
    s.info.restart_in_rows = recipe.restartRows;
    s.info.write_JFIF_header = recipe.jfif && recipe.components != 4;
    s.info.density_unit = UINT8(recipe.densityUnit);
    s.info.X_density = UINT16(recipe.xDensity);
    s.info.Y_density = UINT16(recipe.yDensity);
    // The script of scans depends on the number of components and the colour space of the file, so
    // it is made after both are settled.
    if (recipe.progressive)
        jpeg_simple_progression(&s.info);
    jpeg_start_compress(&s.info, TRUE);
    // Extra segments may only be written between jpeg_start_compress() and the first row. The file
    // then has libjpeg's own headers first, next the profile, then the recipe's markers in their
    // order.
    if (!recipe.icc.isEmpty())
        jpeg_write_icc_profile(&s.info, reinterpret_cast<const JOCTET*>(recipe.icc.constData()),
                               unsigned(recipe.icc.size()));
    for (const auto& [code, payload] : recipe.markers)
        jpeg_write_marker(&s.info, code, reinterpret_cast<const JOCTET*>(payload.constData()),
                          unsigned(payload.size()));
    // One row of interleaved samples, reused for each scanline. It can change after every call
    // because libjpeg takes what it needs before returning.
    s.row.resize(size_t(recipe.width) * size_t(recipe.components));
    // libjpeg advances next_scanline itself as rows are handed over, so the loop needs no counter
    // of its own.
    while (s.info.next_scanline < s.info.image_height) {
        const int y = int(s.info.next_scanline);
        for (int x = 0; x < recipe.width; ++x)
            for (int c = 0; c < recipe.components; ++c)
                s.row[size_t(x * recipe.components + c)] = JSAMPLE(sample(x, y, c));
        JSAMPROW rows[1] = {s.row.data()};
        jpeg_write_scanlines(&s.info, rows, 1);
    }
    // Writes what is still buffered and the end marker, and sets the final address and size of the
    // output. Both are ready to use only after this call.
    jpeg_finish_compress(&s.info);
    return true;
}

// Runs one recipe and gives the file, or an empty array when libjpeg refused it. jpegSeeds()
// leaves empty results out.
QByteArray jpeg(const JpegRecipe& recipe)
{
    auto s = std::make_unique<JpegState>();
    // The error manager has to be in place before the compressor is created, since creating it can
    // already fail. jpeg_std_error() fills in every handler, so the own one is set after it.
    s->info.err = jpeg_std_error(&s->error.manager);
    s->error.manager.error_exit = jpegFailed;
    const bool ok = compressJpeg(*s, recipe);
    // Copies the bytes, because the library's buffer is freed a few lines below.
    QByteArray bytes = ok ? QByteArray(reinterpret_cast<const char*>(s->out), qsizetype(s->size)) : QByteArray();
    jpeg_destroy_compress(&s->info);
    std::free(s->out);
    if (!ok)
        std::fprintf(stderr, "make_decoder_corpus: a JPEG seed could not be written\n");
    return bytes;
}

// Where the entropy-coded data of the `n`th scan (from 0) end: the first
// marker after its header that is neither a stuffed zero nor a restart
// marker. -1 when there is no such scan.
qsizetype scanEnd(const QByteArray& bytes, int n)
{
    qsizetype sos = -1;
    // Each round looks one byte further than the last hit. Inside coded data 0xFF is followed by a
    // zero or a restart code, so the pair FF DA does not turn up there by accident.
    for (int i = 0; i <= n; ++i) {
        sos = bytes.indexOf(QByteArray("\xFF\xDA", 2), sos + 1);
        if (sos < 0)
            return -1;
    }
    // The length counts its own two bytes but not the marker. With a length of 12 the coded data
    // start at sos + 14.
    const int length = (uchar(bytes[sos + 2]) << 8) | uchar(bytes[sos + 3]);
    // Looks at pairs of bytes, so it stops one short of the end. A file without a further marker
    // gives -1.
    for (qsizetype i = sos + 2 + length; i + 1 < bytes.size(); ++i) {
        const uchar next = uchar(bytes[i + 1]);
        if (uchar(bytes[i]) == 0xFF && next != 0 && (next < 0xD0 || next > 0xD7))
            return i;
    }
    return -1;
}

// An APP2 payload: an identifier of eleven letters and a zero, the number of the segment from 1,
// the number of segments, then the data. The numbers are not checked against each other, so wrong
// ones can be written.
QByteArray iccChunk(int sequence, int count, const QByteArray& data)
{
    return QByteArray("ICC_PROFILE\0", 12) + char(sequence) + char(count) + data;
}

Seeds jpegSeeds(const QByteArray& icc)
{
    Seeds seeds;
    // Drops seeds that could not be made. jpeg() has already reported them by then.
    const auto add = [&seeds](const char* name, const QByteArray& bytes) {
        if (!bytes.isEmpty())
            seeds.append({QString::fromLatin1(name), bytes});
    };
    // Starts from a default recipe and lets the lambda change it, so every seed names only what
    // sets it apart.
    const auto with = [](auto change) {
        JpegRecipe recipe;
        change(recipe);
        return recipe;
    };

    // Sampling factors of the luma component: 4:2:0, 4:4:4, 4:2:2, 4:4:0, 4:1:1.
    add("baseline-420", jpeg(JpegRecipe()));
    add("baseline-444", jpeg(with([](JpegRecipe& s) { s.lumaH = s.lumaV = 1; })));
    add("baseline-422", jpeg(with([](JpegRecipe& s) { s.lumaV = 1; })));
    add("baseline-440", jpeg(with([](JpegRecipe& s) { s.lumaH = 1; })));
    add("baseline-411", jpeg(with([](JpegRecipe& s) { s.lumaH = 4, s.lumaV = 1; })));
    // With MCUs of 16x16 this takes 3x2 of them; the last column and the last row of MCUs hold a
    // single pixel column and row of the picture, and the rest is padding.
    add("baseline-odd-33x17", jpeg(with([](JpegRecipe& s) { s.width = 33, s.height = 17; })));
    add("baseline-1x1", jpeg(with([](JpegRecipe& s) { s.width = s.height = 1; })));
    add("baseline-quality-100", jpeg(with([](JpegRecipe& s) { s.quality = 100; })));
    add("baseline-quality-5", jpeg(with([](JpegRecipe& s) { s.quality = 5; })));
    add("optimized-huffman", jpeg(with([](JpegRecipe& s) { s.optimize = true; })));
    add("large-200x150", jpeg(with([](JpegRecipe& s) { s.width = 200, s.height = 150, s.quality = 30; })));
    add("progressive", jpeg(with([](JpegRecipe& s) { s.progressive = true; })));
    add("progressive-grey", jpeg(with([](JpegRecipe& s) { s.progressive = true, s.components = 1; })));
    add("progressive-444", jpeg(with([](JpegRecipe& s) { s.progressive = true, s.lumaH = s.lumaV = 1; })));
    add("arithmetic", jpeg(with([](JpegRecipe& s) { s.arithmetic = true; })));
    add("arithmetic-progressive", jpeg(with([](JpegRecipe& s) { s.arithmetic = s.progressive = true; })));
    // 32x24 pixels in MCUs of 16x16 make 2x2 = 4 MCUs, so three restart markers stand between
    // them.
    add("restart-every-mcu", jpeg(with([](JpegRecipe& s) { s.restartInterval = 1; })));
    // One row is two MCUs here, which leaves a single restart marker in the middle of the scan.
    add("restart-every-row", jpeg(with([](JpegRecipe& s) { s.restartRows = 1; })));
    add("restart-progressive", jpeg(with([](JpegRecipe& s) { s.restartInterval = 2, s.progressive = true; })));
    add("restart-arithmetic", jpeg(with([](JpegRecipe& s) { s.restartInterval = 3, s.arithmetic = true; })));
    add("grey", jpeg(with([](JpegRecipe& s) { s.components = 1; })));
    add("grey-restart", jpeg(with([](JpegRecipe& s) { s.components = 1, s.restartInterval = 2; })));
    add("cmyk-adobe", jpeg(with([](JpegRecipe& s) { s.components = 4; })));
    add("ycck-adobe", jpeg(with([](JpegRecipe& s) { s.components = 4, s.ycck = true; })));
    add("cmyk-progressive", jpeg(with([](JpegRecipe& s) { s.components = 4, s.progressive = true; })));
    add("jfif-300-dpi", jpeg(with([](JpegRecipe& s) { s.densityUnit = 1, s.xDensity = s.yDensity = 300; })));
    // Dots per centimetre, about 300 and 150 per inch. The uneven pair shows whether a decoder
    // keeps the two directions apart.
    add("jfif-118-dpcm-uneven", jpeg(with([](JpegRecipe& s) { s.densityUnit = 2, s.xDensity = 118, s.yDensity = 59; })));
    add("no-jfif", jpeg(with([](JpegRecipe& s) { s.jfif = false; })));
    add("comment", jpeg(with([](JpegRecipe& s) { s.markers = {{JPEG_COM, QByteArray("made for the fuzzer")}}; })));

    // EXIF: each orientation in both byte orders, on a picture that is
    // not square so that a quarter turn shows in its size.
    for (bool little : {true, false}) {
        for (int o = 1; o <= 8; ++o) {
            // Kept in a variable, because the pointer passed to add() has to stay valid until the
            // name has been copied.
            const QByteArray name = QByteArray(little ? "exif-le-orientation-" : "exif-be-orientation-")
                                    + QByteArray::number(o);
            add(name.constData(), jpeg(with([&](JpegRecipe& s) {
                    // Without the JFIF segment the EXIF block comes directly after the start
                    // marker. 24x8 becomes 8x24 for the orientations that swap the sides.
                    s.width = 24, s.height = 8, s.jfif = false;
                    s.markers = {{JPEG_APP0 + 1, exifOrientation(little, o)}};
                })));
        }
    }
    // Keeps the JFIF segment, so here the EXIF block is the second segment of the file, unlike in
    // the orientation seeds above.
    const auto exifJpeg = [&](const QByteArray& block) {
        return jpeg(with([&](JpegRecipe& s) {
            s.width = 24, s.height = 8;
            s.markers = {{JPEG_APP0 + 1, block}};
        }));
    };
    add("exif-le-camera-with-thumbnail-directory", exifJpeg(exifCamera(true, 6, 3)));
    add("exif-be-camera-with-thumbnail-directory", exifJpeg(exifCamera(false, 8, 1)));
    {
        HandTiff tiff(true);
        tiff.directory({{orientationTag, Short, 1, 6}});
        // 4096 is far beyond the 26 bytes of this structure, and in a JPEG it may still lie inside
        // the file, outside the segment.
        tiff.setFirst(0x1000);
        add("exif-directory-past-block", exifJpeg(exifHeader() + tiff.bytes()));
    }
    {
        HandTiff tiff(false);
        const quint32 ifd0 = tiff.directory({{0x0100, Long, 1, 24}});
        const quint32 ifd1 = tiff.directory({{orientationTag, Short, 1, 6}});
        tiff.link(ifd0, 1, ifd1);
        add("exif-orientation-in-second-directory", exifJpeg(exifHeader() + tiff.bytes()));
    }
    {
        HandTiff tiff(true);
        // The two real entries come first and can be read; the other 65533 claimed ones run past
        // the end of the segment.
        tiff.directory({{0x0100, Long, 1, 24}, {orientationTag, Short, 1, 6}}, 0, 0xFFFF);
        add("exif-count-65535", exifJpeg(exifHeader() + tiff.bytes()));
    }
    // 22 bytes are 6 + 8 + 2 and then six of the entry: tag, type and half of its count.
    add("exif-cut-in-entry", exifJpeg(exifOrientation(false, 6).left(22)));
    // XMP also uses APP1. A reader has to look at the identifier and go on to the next segment,
    // not give up at the first APP1 it meets.
    add("exif-after-xmp", jpeg(with([](JpegRecipe& s) {
            s.width = 24, s.height = 8, s.jfif = false;
            s.markers = {{JPEG_APP0 + 1, QByteArray("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 41)},
                         {JPEG_APP0 + 1, exifOrientation(true, 8)}};
        })));
    // The two blocks disagree, 3 and then 6, and differ in byte order, so it shows which of them a
    // reader believes.
    add("exif-two-blocks", jpeg(with([](JpegRecipe& s) {
            s.width = 24, s.height = 8;
            s.markers = {{JPEG_APP0 + 1, exifOrientation(false, 3)}, {JPEG_APP0 + 1, exifOrientation(true, 6)}};
        })));

    // Colour profiles in APP2: whole, split over two segments, numbered
    // wrongly, and a profile whose own header lies.
    add("icc-profile", jpeg(with([&](JpegRecipe& s) { s.icc = icc; })));
    add("icc-profile-grey-progressive", jpeg(with([&](JpegRecipe& s) {
            s.icc = icc, s.components = 1, s.progressive = true;
        })));
    // Rounds down for an odd size. left(half) and mid(half) still join to the whole profile, as
    // mid() takes all that remains.
    const qsizetype half = icc.size() / 2;
    add("icc-two-chunks", jpeg(with([&](JpegRecipe& s) {
            s.markers = {{JPEG_APP0 + 2, iccChunk(1, 2, icc.left(half))},
                         {JPEG_APP0 + 2, iccChunk(2, 2, icc.mid(half))}};
        })));
    // The numbers are right and only the order in the file is turned, so a reader has to sort the
    // parts by number.
    add("icc-two-chunks-reversed", jpeg(with([&](JpegRecipe& s) {
            s.markers = {{JPEG_APP0 + 2, iccChunk(2, 2, icc.mid(half))},
                         {JPEG_APP0 + 2, iccChunk(1, 2, icc.left(half))}};
        })));
    add("icc-chunk-2-of-1", jpeg(with([&](JpegRecipe& s) {
            s.markers = {{JPEG_APP0 + 2, iccChunk(2, 1, icc)}};
        })));
    // Announces three parts and brings one, so the profile cannot be put together.
    add("icc-chunk-missing", jpeg(with([&](JpegRecipe& s) {
            s.markers = {{JPEG_APP0 + 2, iccChunk(1, 3, icc.left(half))}};
        })));
    // A profile begins with a header of 128 bytes and the four-byte number of tags. Both patches
    // below need those 132 bytes to be there.
    if (icc.size() > 132) {
        QByteArray lying = icc;
        // Claims 1 MiB, while the segments still carry only the real profile. Numbers in a profile
        // are big-endian, whatever the machine.
        patch(lying, 0, 0x00100000, 4, false);   // the profile's size
        patch(lying, 128, 0x0FFFFFFF, 4, false); // its number of tags
        add("icc-profile-lying-header", jpeg(with([&](JpegRecipe& s) { s.icc = lying; })));
        // 140 bytes are the header, the number of tags and the first eight bytes of the first
        // tag's twelve-byte entry.
        add("icc-profile-cut", jpeg(with([&](JpegRecipe& s) { s.icc = icc.left(140); })));
    }

    // Bytes where a decoder does not expect them, frames it does not
    // decode, and files cut short.
    const QByteArray plain = jpeg(JpegRecipe());
    if (!plain.isEmpty()) {
        QByteArray stray = plain;
        // The end marker is the last two bytes of what libjpeg wrote, so size - 2 is the place
        // just before it.
        stray.insert(stray.size() - 2, QByteArray("\x12\x34\x56\x00\x07", 5));
        add("stray-bytes-before-eoi", stray);
        // The added bytes end with the beginning of another start marker, which may tempt a reader
        // to look for a second picture.
        add("bytes-after-eoi", plain + QByteArray("trailing bytes\xFF\xD8\xFF", 17));
        add("no-eoi", plain.left(plain.size() - 2));
        add("cut-in-scan", plain.left(plain.size() * 3 / 5));
        // Nine bytes from the marker on: the marker, the length, the table's class and number, and
        // four of its sixteen code counts.
        add("cut-in-headers", plain.left(plain.indexOf(QByteArray("\xFF\xC4", 2)) + 9));
        QByteArray extended = plain;
        // Found in `extended` but also used for the copies below, which is possible because all of
        // them start out with the same bytes as `plain`.
        const qsizetype sof = extended.indexOf(QByteArray("\xFF\xC0", 2));
        extended[sof + 1] = '\xC1'; // extended sequential: decoded like baseline
        add("sof1-extended", extended);
        QByteArray lossless = plain;
        lossless[sof + 1] = '\xC3'; // lossless: refused
        add("sof3-lossless", lossless);
        QByteArray noFrame = plain;
        // Removes the marker's two bytes and the segment, whose length field counts itself but not
        // the marker.
        noFrame.remove(sof, 2 + ((uchar(plain[sof + 2]) << 8) | uchar(plain[sof + 3])));
        add("no-frame-header", noFrame);
        QByteArray noTables = plain;
        const qsizetype dht = noTables.indexOf(QByteArray("\xFF\xC4", 2));
        // Takes out the first segment of tables only. The scan still names the table that was in
        // it.
        noTables.remove(dht, 2 + ((uchar(plain[dht + 2]) << 8) | uchar(plain[dht + 3])));
        add("huffman-table-missing", noTables);
    }
    const QByteArray progressive = jpeg(with([](JpegRecipe& s) { s.progressive = true; }));
    // The end of the first scan is where the next marker begins, so the inserted bytes sit between
    // two scans. -1 means that no scan was found, and both seeds are left out.
    if (const qsizetype end = scanEnd(progressive, 0); end > 0) {
        QByteArray stray = progressive;
        stray.insert(end, QByteArray("\x01\x02\x03", 3));
        add("stray-bytes-between-scans", stray);
        add("progressive-cut-after-first-scan", progressive.left(end));
    }
    // Four MCUs with an interval of 1 give the markers FF D0, FF D1 and FF D2. The two seeds below
    // change the last and the middle one.
    const QByteArray restarts = jpeg(with([](JpegRecipe& s) { s.restartInterval = 1; }));
    if (const qsizetype end = scanEnd(restarts, 0); end > 0) {
        QByteArray missing = restarts;
        const qsizetype rst = missing.indexOf(QByteArray("\xFF\xD2", 2));
        // The marker has to lie inside the scan. The same two bytes behind it would belong to
        // something else.
        if (rst > 0 && rst < end)
            missing.remove(rst, 2);
        add("restart-marker-missing", missing);
        QByteArray wrong = restarts;
        const qsizetype first = wrong.indexOf(QByteArray("\xFF\xD1", 2));
        // The markers count up from D0 and start again after D7. D5 where D1 is due makes a
        // decoder believe that four intervals were lost.
        if (first > 0 && first < end)
            wrong[first + 1] = '\xD5';
        add("restart-marker-out-of-order", wrong);
    }
    return seeds;
}

// --- PNG -----------------------------------------------------------------

struct PngText
{
    int compression; // PNG_TEXT_COMPRESSION_NONE, _zTXt, PNG_ITXT_COMPRESSION_NONE, _zTXt
    // Plain pointers: the recipes use string literals, which stay valid for as long as libpng may
    // look at them.
    const char* key;
    const char* text;
};

// The default is an RGB picture of 24x16 with 8 bits a sample and none of the optional chunks.
struct PngRecipe
{
    int width = 24;
    int height = 16;
    int depth = 8;
    int colourType = PNG_COLOR_TYPE_RGB;
    bool interlaced = false;
    int paletteSize = 0;  // entries of PLTE; 0: as many as the depth allows
    // -1 writes no tRNS chunk. For a palette the value is the number of alphas; for other colour
    // types 0 is enough to ask for a colour key.
    int transparent = -1; // tRNS: palette entries given an alpha, or 0 for a colour key
    QList<PngText> texts;
    QByteArray icc;
    bool srgb = false;
    bool gamma = false;
    bool chromaticities = false;
    bool physical = false;
    bool extras = false; // bKGD, sBIT, tIME, hIST
    // Only the TIFF structure: the eXIf chunk does not have the six bytes of identifier that a
    // JPEG segment starts with.
    QByteArray exif;
    int filters = PNG_ALL_FILTERS;
    int compressionBuffer = 0; // the IDAT size; 0: libpng's default
};

// Holds everything that compressPng() changes, because libpng reports errors with a jump that
// would skip the destructors of locals and leave changed ones undefined.
struct PngState
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    QByteArray out;
    // `rowPointers` points into these arrays and libpng stores only the pointers, so the rows must
    // stay untouched until the picture is written.
    std::vector<QByteArray> rows;
    std::vector<png_bytep> rowPointers;
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    std::vector<png_text> texts;
    std::vector<png_uint_16> histogram;
};

// libpng hands over the file piece by piece. The pointer registered with png_set_write_fn() leads
// back to the state that collects it.
void pngWrite(png_structp png, png_bytep data, size_t length)
{
    static_cast<PngState*>(png_get_io_ptr(png))->out.append(reinterpret_cast<const char*>(data), qsizetype(length));
}

// Nothing to do for memory, but still needed: given no flush function, libpng would use its
// default, which treats the registered pointer as a FILE.
void pngFlush(png_structp) {}

// libpng does not allow its error function to return. The jump leads to the setjmp in
// compressPng(), which then returns false.
[[noreturn]] void pngFailed(png_structp png, png_const_charp message)
{
    std::fprintf(stderr, "make_decoder_corpus: %s\n", message);
    png_longjmp(png, 1);
}

void pngWarned(png_structp, png_const_charp) {}

int pngChannels(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    // Grey and palette pictures, one value for each pixel.
    default:
        return 1;
    }
}

bool compressPng(PngState& s, const PngRecipe& recipe)
{
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    // Passes the state as libpng's own pointer, which pngWrite() gets back with every piece.
    png_set_write_fn(s.png, &s, pngWrite, pngFlush);
    png_set_IHDR(s.png, s.info, png_uint_32(recipe.width), png_uint_32(recipe.height), recipe.depth, recipe.colourType,
                 recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const bool palette = recipe.colourType == PNG_COLOR_TYPE_PALETTE;
    // With 0 in the recipe the palette is as large as the depth allows, for example 1 << 4 = 16
    // entries.
    const int paletteSize = recipe.paletteSize ? recipe.paletteSize : 1 << recipe.depth;
    if (palette) {
        // Red climbs from 0 to 255 while blue falls, and green jumps by 77. Three entries get red
        // 0, 127, 255 and blue 255, 128, 0. qMax avoids a division by zero for a palette of one
        // entry.
        for (int i = 0; i < paletteSize; ++i)
            s.palette.push_back({png_byte(i * 255 / qMax(paletteSize - 1, 1)), png_byte((i * 77) & 0xFF),
                                 png_byte(255 - i * 255 / qMax(paletteSize - 1, 1))});
        png_set_PLTE(s.png, s.info, s.palette.data(), paletteSize);
    }
    if (recipe.transparent >= 0) {
        if (palette) {
            // The alphas run from clear to opaque: five entries get 0, 63, 127, 191 and 255.
            // Palette entries beyond them count as opaque.
            for (int i = 0; i < recipe.transparent; ++i)
                s.alphas.push_back(png_byte(i * 255 / qMax(recipe.transparent - 1, 1)));
            png_set_tRNS(s.png, s.info, s.alphas.data(), recipe.transparent, nullptr);
        } else {
            // The key is the colour of the top left pixel at the picture's own depth, so at least
            // that pixel matches it. Grey and RGB members are all filled, and libpng uses those
            // that suit the colour type.
            png_color_16 key{};
            key.gray = png_uint_16(sampleAt(0, 0, 0, recipe.depth));
            key.red = png_uint_16(sampleAt(0, 0, 0, recipe.depth));
            key.green = png_uint_16(sampleAt(0, 0, 1, recipe.depth));
            key.blue = png_uint_16(sampleAt(0, 0, 2, recipe.depth));
            png_set_tRNS(s.png, s.info, nullptr, 0, &key);
        }
    }
    for (const PngText& t : recipe.texts) {
        png_text text{};
        text.compression = t.compression;
        text.key = const_cast<png_charp>(t.key);
        text.text = const_cast<png_charp>(t.text);
        text.text_length = std::strlen(t.text);
        // Only the international kinds have a language and a translated keyword; for the others
        // the two members stay null.
        if (t.compression == PNG_ITXT_COMPRESSION_NONE || t.compression == PNG_ITXT_COMPRESSION_zTXt) {
            text.lang = const_cast<png_charp>("en");
            text.lang_key = const_cast<png_charp>("Key");
        }
        s.texts.push_back(text);
    }
    if (!s.texts.empty())
        png_set_text(s.png, s.info, s.texts.data(), int(s.texts.size()));
    if (!recipe.icc.isEmpty())
        png_set_iCCP(s.png, s.info, "sRGB seed", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(recipe.icc.constData()), png_uint_32(recipe.icc.size()));
    if (recipe.srgb)
        png_set_sRGB_gAMA_and_cHRM(s.png, s.info, PNG_sRGB_INTENT_PERCEPTUAL);
    // The chunk holds the exponent of the file, here about 0.556, which libpng stores as a whole
    // number of hundred-thousandths.
    if (recipe.gamma)
        png_set_gAMA(s.png, s.info, 1.0 / 1.8);
    // White point first, then red, green and blue, each as x and y.
    if (recipe.chromaticities)
        png_set_cHRM(s.png, s.info, 0.3127, 0.329, 0.64, 0.33, 0.3, 0.6, 0.15, 0.06);
    // Dots per metre: about 96 per inch across and 72 down.
    if (recipe.physical)
        png_set_pHYs(s.png, s.info, 3780, 2835, PNG_RESOLUTION_METER);
    if (recipe.extras) {
        png_color_16 background{};
        background.index = 1;
        background.gray = 1;
        background.red = background.green = background.blue = 1;
        png_set_bKGD(s.png, s.info, &background);
        png_color_8 significant{};
        // For a palette the chunk speaks of the colours in PLTE, which have 8 bits whatever the
        // depth of the indexes is.
        const int bits = palette ? 8 : recipe.depth;
        significant.gray = significant.red = significant.green = significant.blue = significant.alpha =
            png_byte(qMax(bits - 1, 1));
        png_set_sBIT(s.png, s.info, &significant);
        png_time time{2024, 5, 6, 7, 8, 9};
        png_set_tIME(s.png, s.info, &time);
        if (palette) {
            // libpng reads one number for each palette entry without being told how many there
            // are, so the array must match the palette and PLTE must be set before.
            s.histogram.assign(size_t(paletteSize), 3);
            png_set_hIST(s.png, s.info, s.histogram.data());
        }
    }
    if (!recipe.exif.isEmpty())
        png_set_eXIf_1(s.png, s.info, png_uint_32(recipe.exif.size()),
                       reinterpret_cast<png_bytep>(const_cast<char*>(recipe.exif.constData())));
    png_set_filter(s.png, PNG_FILTER_TYPE_BASE, recipe.filters);
    // libpng writes an IDAT chunk each time this buffer is full, so its size limits the size of
    // the chunks.
    if (recipe.compressionBuffer)
        png_set_compression_buffer_size(s.png, size_t(recipe.compressionBuffer));

    const int channels = pngChannels(recipe.colourType);
    for (int y = 0; y < recipe.height; ++y) {
        std::vector<quint32> samples;
        for (int x = 0; x < recipe.width; ++x) {
            if (palette) {
                // The modulo keeps every index below the number of entries, also for palettes
                // shorter than the depth allows.
                samples.push_back(quint32((x + y * 3 + sample(x, y, 0)) % paletteSize));
                continue;
            }
            for (int c = 0; c < channels; ++c) {
                // The last channel is alpha when there are two or four of them. Grey with alpha
                // takes its grey from channel 0 in every case.
                const bool alpha = (channels == 2 && c == 1) || (channels == 4 && c == 3);
                // Alpha over the whole range: opaque, clear and between.
                samples.push_back(alpha ? sampleAt((x * 7 + y) % recipe.width, y, 2, recipe.depth)
                                        : sampleAt(x, y, channels == 2 ? 0 : c, recipe.depth));
            }
        }
        // PNG stores 16-bit samples big-endian. The picture is written without transformations, so
        // the rows have to arrive in exactly the form of the file.
        s.rows.push_back(packRow(samples, recipe.depth, false));
    }
    // The pointers are taken once all rows are in place, so that the vector no longer grows or
    // moves its elements.
    for (QByteArray& row : s.rows)
        s.rowPointers.push_back(reinterpret_cast<png_bytep>(row.data()));
    png_set_rows(s.png, s.info, s.rowPointers.data());
    // Writes everything set so far: the header, the chunks before the pixels, the rows (in seven
    // passes when interlaced), and the end.
    png_write_png(s.png, s.info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

// Runs one recipe and gives the file or an empty array. The state belongs to this function and not
// to compressPng(), so it is still whole after a jump.
QByteArray png(const PngRecipe& recipe)
{
    PngState s;
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarned);
    s.info = s.png ? png_create_info_struct(s.png) : nullptr;
    // Evaluated from the left, so the compression is not started without both structures.
    const bool ok = s.info && compressPng(s, recipe);
    png_destroy_write_struct(&s.png, &s.info);
    // After an error `out` may hold the first part of a file, which is thrown away.
    return ok ? s.out : QByteArray();
}

// A PNG as its chunks, to be changed and put together again with
// checksums of their own.
struct PngChunk
{
    // Length and checksum are not kept. pngOf() works them out from the data, so a changed chunk
    // is well formed unless its content is meant not to be.
    QByteArray type;
    QByteArray data;
};

QList<PngChunk> chunksOf(const QByteArray& file)
{
    QList<PngChunk> chunks;
    // Starts behind the eight bytes of signature. A chunk has twelve bytes besides its data:
    // length, type and checksum. The condition makes sure they are there before the length is
    // read.
    for (qsizetype at = 8; at + 12 <= file.size();) {
        const qsizetype length = qsizetype((uchar(file[at]) << 24) | (uchar(file[at + 1]) << 16)
                                           | (uchar(file[at + 2]) << 8) | uchar(file[at + 3]));
        chunks.append({file.mid(at + 4, 4), file.mid(at + 8, length)});
        // The header chunk at 8 holds 13 bytes, so the next chunk starts at 8 + 12 + 13 = 33.
        at += 12 + length;
    }
    return chunks;
}

QByteArray pngOf(const QList<PngChunk>& chunks)
{
    QByteArray file("\x89PNG\r\n\x1A\n", 8);
    for (const PngChunk& chunk : chunks) {
        put(file, quint32(chunk.data.size()), 4, false);
        // The checksum covers type and data but not the length, so these two are joined first.
        const QByteArray body = chunk.type + chunk.data;
        file += body;
        put(file, quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))), 4, false);
    }
    return file;
}

// Finds the first chunk of the type, or gives -1. The callers test for more than 0, which also
// shuts out place 0, where the header belongs.
qsizetype chunkIndex(const QList<PngChunk>& chunks, const char* type)
{
    for (qsizetype i = 0; i < chunks.size(); ++i)
        if (chunks[i].type == type)
            return i;
    return -1;
}

Seeds pngSeeds(const QByteArray& icc)
{
    Seeds seeds;
    const auto add = [&seeds](const QString& name, const QByteArray& bytes) {
        if (!bytes.isEmpty())
            seeds.append({name, bytes});
    };
    const auto with = [](auto change) {
        PngRecipe recipe;
        change(recipe);
        return recipe;
    };
    using S = PngRecipe;

    for (int depth : {1, 2, 4, 8, 16})
        add(QStringLiteral("grey-%1").arg(depth), png(with([&](S& s) { s.colourType = PNG_COLOR_TYPE_GRAY, s.depth = depth; })));
    // Each of these gets a colour key, for which the value 0 is enough; see compressPng().
    for (int depth : {2, 8, 16})
        add(QStringLiteral("grey-%1-trns").arg(depth), png(with([&](S& s) {
                s.colourType = PNG_COLOR_TYPE_GRAY, s.depth = depth, s.transparent = 0;
            })));
    for (int depth : {8, 16}) {
        add(QStringLiteral("grey-alpha-%1").arg(depth), png(with([&](S& s) {
                s.colourType = PNG_COLOR_TYPE_GRAY_ALPHA, s.depth = depth;
            })));
        add(QStringLiteral("rgb-%1").arg(depth), png(with([&](S& s) { s.depth = depth; })));
        add(QStringLiteral("rgb-%1-trns").arg(depth), png(with([&](S& s) { s.depth = depth, s.transparent = 0; })));
        add(QStringLiteral("rgba-%1").arg(depth), png(with([&](S& s) {
                s.colourType = PNG_COLOR_TYPE_RGB_ALPHA, s.depth = depth;
            })));
    }
    for (int depth : {1, 2, 4, 8})
        add(QStringLiteral("palette-%1").arg(depth), png(with([&](S& s) { s.colourType = PNG_COLOR_TYPE_PALETTE, s.depth = depth; })));
    // An alpha for every one of the 256 entries, the most that tRNS may hold here.
    add(QStringLiteral("palette-8-trns-all"), png(with([](S& s) {
            s.colourType = PNG_COLOR_TYPE_PALETTE, s.transparent = 256;
        })));
    // Five of sixteen entries get an alpha, the other eleven are opaque because the chunk ends
    // early.
    add(QStringLiteral("palette-4-trns-some"), png(with([](S& s) {
            s.colourType = PNG_COLOR_TYPE_PALETTE, s.depth = 4, s.transparent = 5;
        })));
    // Seven colours with 8-bit indexes. The pixels stay below 7, so the file is valid although the
    // palette is short.
    add(QStringLiteral("palette-8-short-plte"), png(with([](S& s) {
            s.colourType = PNG_COLOR_TYPE_PALETTE, s.paletteSize = 7;
        })));
    add(QStringLiteral("palette-2-of-3-entries"), png(with([](S& s) {
            s.colourType = PNG_COLOR_TYPE_PALETTE, s.depth = 2, s.paletteSize = 3;
        })));

    // Adam7: the rows arrive in seven passes (read whole by Qt).
    add(QStringLiteral("interlaced-grey-1"), png(with([](S& s) { s.colourType = PNG_COLOR_TYPE_GRAY, s.depth = 1, s.interlaced = true; })));
    add(QStringLiteral("interlaced-palette-4"), png(with([](S& s) {
            s.colourType = PNG_COLOR_TYPE_PALETTE, s.depth = 4, s.interlaced = true, s.transparent = 3;
        })));
    add(QStringLiteral("interlaced-rgba-8"), png(with([](S& s) { s.colourType = PNG_COLOR_TYPE_RGB_ALPHA, s.interlaced = true; })));
    // So small that some passes are empty: of the seven, the second, third and fifth hold no pixel
    // of a 3x2 picture.
    add(QStringLiteral("interlaced-rgb-16-3x2"), png(with([](S& s) { s.depth = 16, s.interlaced = true, s.width = 3, s.height = 2; })));

    // Shapes: a pixel, a column, a row, an odd width at every depth's packing.
    add(QStringLiteral("rgb-1x1"), png(with([](S& s) { s.width = s.height = 1; })));
    // One pixel of four bits leaves half of each row's only byte unused.
    add(QStringLiteral("grey-4-1x40"), png(with([](S& s) { s.colourType = PNG_COLOR_TYPE_GRAY, s.depth = 4, s.width = 1, s.height = 40; })));
    // 1021 pixels of two bits are 2042 bits, so a row takes 256 bytes and the last byte holds a
    // single pixel.
    add(QStringLiteral("palette-2-1021x3"), png(with([](S& s) {
            s.colourType = PNG_COLOR_TYPE_PALETTE, s.depth = 2, s.width = 1021, s.height = 3;
        })));
    // 13 bits need two bytes, and three bits at the end of each row are spare.
    add(QStringLiteral("grey-1-13x7"), png(with([](S& s) { s.colourType = PNG_COLOR_TYPE_GRAY, s.depth = 1, s.width = 13, s.height = 7; })));

    // Each row filter alone; the pixel data over many small IDAT chunks.
    const QList<QPair<const char*, int>> filters = {{"none", PNG_FILTER_NONE}, {"sub", PNG_FILTER_SUB},
                                                   {"up", PNG_FILTER_UP}, {"average", PNG_FILTER_AVG},
                                                   {"paeth", PNG_FILTER_PAETH}};
    for (const auto& named : filters) {
        const int filter = named.second;
        add(QStringLiteral("filter-%1").arg(QLatin1String(named.first)), png(with([filter](S& s) {
                s.colourType = PNG_COLOR_TYPE_RGB_ALPHA, s.filters = filter;
            })));
    }
    // The compressed stream is cut every 16 bytes, wherever that falls, so a decoder has to carry
    // it on from chunk to chunk.
    add(QStringLiteral("idat-16-byte-chunks"), png(with([](S& s) { s.compressionBuffer = 16; })));

    // Ancillary chunks.
    add(QStringLiteral("text-chunks"), png(with([](S& s) {
            s.texts = {{PNG_TEXT_COMPRESSION_NONE, "Title", "A seed"},
                       {PNG_TEXT_COMPRESSION_zTXt, "Description", "Compressed words, compressed words, compressed"},
                       {PNG_ITXT_COMPRESSION_NONE, "Author", "Vellumar"},
                       {PNG_ITXT_COMPRESSION_zTXt, "Comment", "International and compressed text"}};
        })));
    add(QStringLiteral("iccp"), png(with([&](S& s) { s.icc = icc; })));
    add(QStringLiteral("srgb-gama-chrm"), png(with([](S& s) { s.srgb = true; })));
    add(QStringLiteral("gama"), png(with([](S& s) { s.gamma = true; })));
    add(QStringLiteral("gama-chrm-phys"), png(with([](S& s) { s.gamma = s.chromaticities = s.physical = true; })));
    add(QStringLiteral("bkgd-sbit-time-hist-palette"), png(with([](S& s) {
            s.colourType = PNG_COLOR_TYPE_PALETTE, s.depth = 4, s.extras = true;
        })));
    add(QStringLiteral("bkgd-sbit-time-rgba-16"), png(with([](S& s) {
            s.colourType = PNG_COLOR_TYPE_RGB_ALPHA, s.depth = 16, s.extras = true;
        })));
    {
        // libpng writes eXIf both before and after the pixel data; one is kept.
        QList<PngChunk> c = chunksOf(png(with([](S& s) { s.exif = exifOrientation(false, 6).mid(6); })));
        // Walks from the end, so removing a chunk does not shift those still to be looked at, and
        // stops at the first eXIf. Without such a chunk the index is -1, and nothing is removed.
        for (qsizetype i = c.size() - 1; i > chunkIndex(c, "eXIf") && i > 0; --i)
            if (c[i].type == "eXIf")
                c.removeAt(i);
        // Without chunks pngOf() would still write the signature, and the result would not look
        // empty to add().
        if (!c.isEmpty())
            add(QStringLiteral("exif-orientation-6"), pngOf(c));
    }

    // Structures broken on purpose.
    const QByteArray plain = png(with([](S& s) { s.compressionBuffer = 256; }));
    QList<PngChunk> chunks = chunksOf(plain);
    // Most of the changes below go in right before the pixel data, where ancillary chunks and a
    // palette belong.
    const qsizetype idat = chunkIndex(chunks, "IDAT");
    if (idat > 0) {
        QList<PngChunk> c = chunks;
        // The case of the first letter tells what a chunk means to a reader: a small one marks it
        // as ancillary, so an unknown chunk like this is to be passed over.
        c.insert(idat, {QByteArray("prVt"), QByteArray("private ancillary data")});
        add(QStringLiteral("unknown-ancillary-chunk"), pngOf(c));
        c = chunks;
        // The capital first letter makes it critical. A decoder that does not know the chunk has
        // to refuse the file.
        c.insert(idat, {QByteArray("CrIt"), QByteArray("private critical data")});
        add(QStringLiteral("unknown-critical-chunk"), pngOf(c));
        c = chunks;
        // PNG allows IDAT chunks without data. A reader must not take the zero length for the end
        // of the pixels.
        c.insert(idat + 1, {QByteArray("IDAT"), QByteArray()});
        add(QStringLiteral("empty-idat-between"), pngOf(c));
        c = chunks;
        c.append({QByteArray("tEXt"), QByteArray("After\0the end", 13)});
        add(QStringLiteral("chunk-after-iend"), pngOf(c));
        c = chunks;
        c.removeLast();
        add(QStringLiteral("no-iend"), pngOf(c));
        c = chunks;
        // Two colours in an RGB picture, which PNG permits as a suggestion for displays with few
        // colours.
        c.insert(idat, {QByteArray("PLTE"), QByteArray("\0\0\0\xFF\xFF\xFF", 6)});
        add(QStringLiteral("plte-in-rgb"), pngOf(c));
        c = chunks;
        // All four are inserted at the same place, so they stand in the file in reverse: gAMA,
        // iCCP, zTXt, tEXt. The text lacks the zero after its keyword, the two compressed ones
        // hold garbage behind a zlib header, and gAMA has two bytes where four are due.
        c.insert(idat, {QByteArray("tEXt"), QByteArray("no separator")});
        c.insert(idat, {QByteArray("zTXt"), QByteArray("Key\0\0\x78\x9C\xFF\xFF", 9)});
        c.insert(idat, {QByteArray("iCCP"), QByteArray("name\0\0\x78\x9C\x01\x02", 10)});
        c.insert(idat, {QByteArray("gAMA"), QByteArray("\0\0", 2)});
        add(QStringLiteral("broken-ancillary-chunks"), pngOf(c));
        c = chunks;
        c[idat].data.append("\x00\x01\x02\x03");
        add(QStringLiteral("data-after-zlib-end"), pngOf(c));
        c = chunks;
        // The header holds width and height in four bytes each, then depth at 8, colour type at 9,
        // and the interlace method at 12.
        c[0].data[8] = '\x03'; // a depth of 3 bits
        add(QStringLiteral("ihdr-depth-3"), pngOf(c));
        c = chunks;
        c[0].data[12] = '\x01'; // interlace method 1 (there is none)
        add(QStringLiteral("ihdr-interlace-1"), pngOf(c));
        c = chunks;
        // Takes the zlib header away with the chunk, so any data left begin in the middle of the
        // stream.
        c.removeAt(idat);
        add(QStringLiteral("first-idat-missing"), pngOf(c));

        QByteArray badCrc = plain;
        const qsizetype first = badCrc.indexOf("IDAT");
        // Changed in the finished file and not through pngOf(), which would make a new checksum.
        // Four bytes of type and the two of the zlib header are skipped, so the third byte of data
        // is hit. XOR with a nonzero value always changes it.
        badCrc[first + 6] = char(badCrc[first + 6] ^ 0x5A);
        add(QStringLiteral("idat-bad-crc"), badCrc);
        // Leaves the type and 36 bytes after it.
        add(QStringLiteral("cut-in-idat"), plain.left(plain.indexOf("IDAT") + 40));
        // An IEND chunk has no data and is exactly twelve bytes long.
        add(QStringLiteral("cut-before-iend"), plain.left(plain.size() - 12));
    }
    // libpng refuses to write indexes past the palette: the palette is
    // cut short afterwards.
    QList<PngChunk> indexed = chunksOf(png(with([](S& s) { s.colourType = PNG_COLOR_TYPE_PALETTE; })));
    if (const qsizetype plte = chunkIndex(indexed, "PLTE"); plte > 0) {
        // Four colours of three bytes stay, while the pixels still use indexes meant for 256
        // entries.
        indexed[plte].data.truncate(4 * 3);
        add(QStringLiteral("palette-index-past-plte"), pngOf(indexed));
    }
    return seeds;
}

// --- TIFF ----------------------------------------------------------------

struct TiffRecipe
{
    // The default is an uncompressed little-endian RGB picture in strips. Fields at 0 or -1 leave
    // their tag out, or leave the choice to libtiff.
    int width = 24;
    int height = 16;
    int bits = 8;
    // Counts extra samples too, so a picture with alpha has 4 or 2 here and its kind in `extra`.
    int samples = 3;
    int photometric = PHOTOMETRIC_RGB;
    int compression = COMPRESSION_NONE;
    int predictor = 0;
    bool planar = false;
    int rowsPerStrip = 0; // 0: as libtiff chooses
    // TIFF wants tile sides to be multiples of 16.
    int tile = 0;         // the side of square tiles; 0: strips
    int orientation = 0;  // 0: no tag
    int extra = -1;       // the kind of an extra sample (EXTRASAMPLE_...); -1: none
    bool eightBitColourMap = false;
    bool floats = false;
    int faxOptions = -1;
    QByteArray icc;
    bool bigEndian = false;
    bool bigTiff = false;
    // Every second page is replaced by a small grey one in tiff(); see there.
    int pages = 1;
};

// Nothing of libtiff's complaints reaches the terminal: a seed it refuses
// is left out and named.
void tiffQuiet(const char*, const char*, va_list) {}

// One row of samples (all of them, or one plane's) as the file wants them
// handed over: packed at `bits`, 16 and 32 bits in the machine's order.
QByteArray tiffRow(const TiffRecipe& recipe, int y, int plane, int page)
{
    // A plane below 0 asks for all samples of each pixel side by side, otherwise the row holds one
    // channel only.
    const int from = plane < 0 ? 0 : plane;
    const int to = plane < 0 ? recipe.samples : plane + 1;
    if (recipe.floats) {
        QByteArray row;
        for (int x = 0; x < recipe.width; ++x)
            for (int c = from; c < to; ++c) {
                // Spreads 0 to 255 over 0 to 1, the usual range for floating-point pictures.
                const float value = float(sample(x, y, c)) / 255.0f;
                row.append(reinterpret_cast<const char*>(&value), sizeof value);
            }
        return row;
    }
    std::vector<quint32> samples;
    for (int x = 0; x < recipe.width; ++x)
        for (int c = from; c < to; ++c) {
            // Palette pictures hold indexes below 1 << bits instead of the test picture's samples.
            // The page number shifts both kinds, so pages do not repeat each other.
            if (recipe.photometric == PHOTOMETRIC_PALETTE)
                samples.push_back(quint32((x + y + page) % (1 << recipe.bits)));
            else
                samples.push_back(sampleAt(x + page * 5, y, c, recipe.bits));
        }
    // libtiff swaps 16-bit samples itself when the file's order differs from the machine's. Packed
    // in the file's order, they would be swapped twice.
    return packRow(samples, recipe.bits, Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
}

// Writes one directory with its pixels. All tags have to be set before the first strip or tile,
// since libtiff lays out the file by them.
bool writeTiffPage(TIFF* tiff, const TiffRecipe& recipe, int page)
{
    // TIFFSetField() takes variable arguments and cannot convert them, so each value is cast to
    // the type that the tag is read with.
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(recipe.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(recipe.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(recipe.bits));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(recipe.samples));
    // The codec has to be known before the predictor, the fax options and the JPEG settings,
    // because those tags exist only once their codec is set.
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(recipe.compression));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(recipe.photometric));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(recipe.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));
    if (recipe.floats)
        TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, uint16_t(SAMPLEFORMAT_IEEEFP));
    if (recipe.predictor)
        TIFFSetField(tiff, TIFFTAG_PREDICTOR, uint16_t(recipe.predictor));
    if (recipe.orientation)
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, uint16_t(recipe.orientation));
    if (recipe.faxOptions >= 0)
        TIFFSetField(tiff, TIFFTAG_GROUP3OPTIONS, uint32_t(recipe.faxOptions));
    if (recipe.compression == COMPRESSION_JPEG) {
        TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, 60);
        // Lets the rows be handed over as RGB, with the conversion to YCbCr and the reduced chroma
        // left to the library. It also changes the size of a tile in memory, so it must come
        // before TIFFTileSize().
        if (recipe.photometric == PHOTOMETRIC_YCBCR)
            TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    }
    if (recipe.extra >= 0) {
        // The tag takes a count and an array, even for the one extra sample that the recipes use.
        const uint16_t kinds[1] = {uint16_t(recipe.extra)};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(1), kinds);
    }
    if (!recipe.icc.isEmpty())
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, uint32_t(recipe.icc.size()), recipe.icc.constData());
    std::vector<uint16_t> map[3];
    // A TIFF colour map has 16-bit values: 257 times the level maps 255 to 65535. Some files store
    // plain 8-bit levels instead, which `eightBitColourMap` imitates.
    if (recipe.photometric == PHOTOMETRIC_PALETTE) {
        const int entries = 1 << recipe.bits;
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < entries; ++i) {
                // The three colours start 90 levels apart and wrap at 256, and each page shifts
                // them by 40, so a map taken from the wrong page shows.
                const int level = (i * 255 / qMax(entries - 1, 1) + c * 90 + page * 40) & 0xFF;
                map[c].push_back(uint16_t(recipe.eightBitColourMap ? level : level * 257));
            }
        // Three separate arrays with one value for each index. libtiff works out their length from
        // the bits per sample, which therefore must be set already.
        TIFFSetField(tiff, TIFFTAG_COLORMAP, map[0].data(), map[1].data(), map[2].data());
    }
    if (page > 0) {
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, uint32_t(FILETYPE_PAGE));
        TIFFSetField(tiff, TIFFTAG_PAGENUMBER, uint16_t(page), uint16_t(recipe.pages));
    }
    // With separate planes every channel is written on its own, one complete plane after the
    // other.
    const int planes = recipe.planar ? recipe.samples : 1;
    if (recipe.tile) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, uint32_t(recipe.tile));
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, uint32_t(recipe.tile));
        // Depends on the sides of the tile, the bits, the samples and the planes, so it is asked
        // only after all those tags are set.
        const tmsize_t tileBytes = TIFFTileSize(tiff);
        for (int plane = 0; plane < planes; ++plane)
            for (int ty = 0; ty < recipe.height; ty += recipe.tile)
                for (int tx = 0; tx < recipe.width; tx += recipe.tile) {
                    // Made anew and zeroed for each tile. The default picture is 24 wide, so a
                    // second tile of 16 has only 8 columns of picture, and the rest stays 0.
                    QByteArray tileData(qsizetype(tileBytes), '\0');
                    const qsizetype rowBytes = tileBytes / recipe.tile;
                    for (int y = ty; y < qMin(ty + recipe.tile, recipe.height); ++y) {
                        const QByteArray row = tiffRow(recipe, y, recipe.planar ? plane : -1, page);
                        const qsizetype pixelBytes = row.size() / recipe.width; // whole bytes: 8 bits and up
                        // The second tile of an 8-bit RGB row starts at 16 * 3 = 48. Of the 72
                        // bytes 24 are left, fewer than the 48 that a row of the tile takes, and
                        // the smaller number is copied.
                        const QByteArray part = row.mid(tx * pixelBytes, qMin<qsizetype>(rowBytes, row.size() - tx * pixelBytes));
                        tileData.replace((y - ty) * rowBytes, part.size(), part);
                    }
                    if (TIFFWriteTile(tiff, tileData.data(), uint32_t(tx), uint32_t(ty), 0, uint16_t(plane)) < 0)
                        return false;
                }
    } else {
        // libtiff chooses a strip height that suits the codec when the recipe names none.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP,
                     recipe.rowsPerStrip ? uint32_t(recipe.rowsPerStrip) : TIFFDefaultStripSize(tiff, 0));
        for (int plane = 0; plane < planes; ++plane)
            for (int y = 0; y < recipe.height; ++y) {
                // A fresh row that may be changed, since libtiff can swap or difference the buffer
                // in place while it encodes.
                QByteArray row = tiffRow(recipe, y, recipe.planar ? plane : -1, page);
                if (TIFFWriteScanline(tiff, row.data(), uint32_t(y), uint16_t(plane)) < 0)
                    return false;
            }
    }
    // Ends the page. The tags that are set afterwards belong to a new directory, so pages are
    // written by calling this function again.
    return TIFFWriteDirectory(tiff) != 0;
}

// Writes the picture to a temporary file and reads it back. Gives an empty array, and names the
// seed on stderr, when libtiff could not write it.
QByteArray tiff(const TiffRecipe& recipe, const QString& name)
{
    // One folder for the whole run, removed at the end of the program. Every seed uses the same
    // file name and overwrites the one before.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seed.tif"));
    QByteArray mode("w");
    // 'l' and 'b' choose the byte order of the file and '8' makes it a BigTIFF, so a big-endian
    // BigTIFF is opened with "wb8".
    mode += recipe.bigEndian ? 'b' : 'l';
    if (recipe.bigTiff)
        mode += '8';
    TIFF* file = TIFFOpen(QFile::encodeName(path).constData(), mode.constData());
    bool ok = file != nullptr;
    for (int page = 0; ok && page < recipe.pages; ++page) {
        TiffRecipe pageRecipe = recipe;
        // Pages count from 0, so it is the second page that differs. A decoder that keeps sizes or
        // depths from the first page will go wrong there. The compression stays the same.
        if (page % 2 == 1) {
            // Later pages differ from the first: smaller, grey, 4 bits.
            pageRecipe.width = 12, pageRecipe.height = 10, pageRecipe.bits = 4, pageRecipe.samples = 1;
            pageRecipe.photometric = PHOTOMETRIC_MINISBLACK, pageRecipe.extra = -1, pageRecipe.predictor = 0;
        }
        ok = writeTiffPage(file, pageRecipe, page);
    }
    // Has to happen before the file is read, since closing writes out what libtiff still holds.
    if (file)
        TIFFClose(file);
    QFile written(path);
    QByteArray bytes = ok && written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    if (bytes.isEmpty())
        std::fprintf(stderr, "make_decoder_corpus: left out %s\n", qPrintable(name));
    return bytes;
}

// A little-endian file of one strip laid out by hand: `entries` in one
// directory after the pixel data (placed at 8), offsets into `extra` data
// placed before them found by the caller through the returned tiff.
QByteArray handTiff(const std::function<QList<Entry>(HandTiff&, quint32 pixels)>& entries, const QByteArray& pixels,
                    bool little = true)
{
    HandTiff tiff(little);
    const quint32 at = tiff.data(pixels);
    // The callback runs before the directory is written, so data that it appends lands between the
    // pixels and the directory, and its entries can carry the right offsets.
    const QList<Entry> list = entries(tiff, at);
    const quint32 ifd = tiff.directory(list);
    // Offset 8 holds the pixels, so the header has to be pointed at the directory.
    tiff.setFirst(ifd);
    return tiff.bytes();
}

// The entries of an 8x4 grey picture of one strip at `pixels`.
QList<Entry> greyEntries(quint32 pixels, quint32 bytes, int bits = 8)
{
    // Sorted by tag as TIFF asks. At 8 bits the picture needs 8 * 4 = 32 bytes; `bytes` is only
    // what the file claims, and callers pass wrong numbers on purpose.
    return {{0x0100, Short, 1, 8},         {0x0101, Short, 1, 4},
            {0x0102, Short, 1, quint32(bits)}, {0x0103, Short, 1, 1},
            {0x0106, Short, 1, 1},         {0x0111, Long, 1, pixels},
            {0x0115, Short, 1, 1},         {0x0116, Short, 1, 4},
            {0x0117, Long, 1, bytes}};
}

// Works on a copy and keeps the place in the order. Without an entry of that tag the list comes
// back unchanged.
QList<Entry> replaced(QList<Entry> entries, quint16 tag, const Entry& by)
{
    for (Entry& e : entries)
        if (e.tag == tag)
            e = by;
    return entries;
}

QList<Entry> without(QList<Entry> entries, quint16 tag)
{
    entries.removeIf([tag](const Entry& e) { return e.tag == tag; });
    return entries;
}

Seeds tiffSeeds(const QByteArray& icc, const QByteArray& embeddedJpeg)
{
    Seeds seeds;
    // Unlike the other builders' versions this one takes the recipe, because tiff() needs the name
    // to report a seed that it left out.
    const auto add = [&seeds](const QString& name, const TiffRecipe& recipe) {
        const QByteArray bytes = tiff(recipe, name);
        if (!bytes.isEmpty())
            seeds.append({name, bytes});
    };
    const auto with = [](auto change) {
        TiffRecipe recipe;
        change(recipe);
        return recipe;
    };
    using S = TiffRecipe;

    // Grey and palette at every depth the row decoder takes, alternating
    // byte orders.
    bool big = false;
    // The flag flips after each depth and is not reset for the palettes below: grey goes le, be,
    // le, be, le, and the palettes begin with be.
    for (int bits : {1, 2, 4, 8, 16}) {
        add(QStringLiteral("grey-%1-%2").arg(bits).arg(big ? "be" : "le"), with([&](S& s) {
                s.bits = bits, s.samples = 1, s.photometric = PHOTOMETRIC_MINISBLACK, s.bigEndian = big;
            }));
        big = !big;
    }
    add(QStringLiteral("white-is-zero-1"), with([](S& s) { s.bits = 1, s.samples = 1, s.photometric = PHOTOMETRIC_MINISWHITE; }));
    add(QStringLiteral("white-is-zero-8-be"), with([](S& s) {
            s.samples = 1, s.photometric = PHOTOMETRIC_MINISWHITE, s.bigEndian = true;
        }));
    for (int bits : {1, 2, 4, 8}) {
        add(QStringLiteral("palette-%1-%2").arg(bits).arg(big ? "be" : "le"), with([&](S& s) {
                s.bits = bits, s.samples = 1, s.photometric = PHOTOMETRIC_PALETTE, s.bigEndian = big;
            }));
        big = !big;
    }
    add(QStringLiteral("palette-8-eight-bit-colour-map"), with([](S& s) {
            s.samples = 1, s.photometric = PHOTOMETRIC_PALETTE, s.eightBitColourMap = true;
        }));
    add(QStringLiteral("rgb-8-le"), S());
    add(QStringLiteral("rgb-8-be"), with([](S& s) { s.bigEndian = true; }));
    add(QStringLiteral("rgb-16-le"), with([](S& s) { s.bits = 16; }));
    add(QStringLiteral("rgb-16-be"), with([](S& s) { s.bits = 16, s.bigEndian = true; }));
    add(QStringLiteral("rgba-8-unassociated"), with([](S& s) { s.samples = 4, s.extra = EXTRASAMPLE_UNASSALPHA; }));
    add(QStringLiteral("rgba-8-associated-be"), with([](S& s) {
            s.samples = 4, s.extra = EXTRASAMPLE_ASSOCALPHA, s.bigEndian = true;
        }));
    add(QStringLiteral("rgba-16-unassociated"), with([](S& s) { s.samples = 4, s.bits = 16, s.extra = EXTRASAMPLE_UNASSALPHA; }));
    add(QStringLiteral("rgb-extra-of-no-kind"), with([](S& s) { s.samples = 4, s.extra = 0; })); // an extra sample of no stated kind
    add(QStringLiteral("grey-alpha-8"), with([](S& s) {
            s.samples = 2, s.photometric = PHOTOMETRIC_MINISBLACK, s.extra = EXTRASAMPLE_UNASSALPHA;
        }));
    add(QStringLiteral("grey-alpha-16-be"), with([](S& s) {
            s.samples = 2, s.bits = 16, s.photometric = PHOTOMETRIC_MINISBLACK, s.extra = EXTRASAMPLE_ASSOCALPHA,
            s.bigEndian = true;
        }));
    add(QStringLiteral("cmyk-8"), with([](S& s) { s.samples = 4, s.photometric = PHOTOMETRIC_SEPARATED; }));
    // Predictor 3 works on floating-point samples, so depth, sample format and predictor have to
    // be set together.
    add(QStringLiteral("grey-float-32-predictor-3"), with([](S& s) {
            s.samples = 1, s.bits = 32, s.photometric = PHOTOMETRIC_MINISBLACK, s.floats = true,
            s.compression = COMPRESSION_ADOBE_DEFLATE, s.predictor = PREDICTOR_FLOATINGPOINT;
        }));

    // Codecs.
    add(QStringLiteral("lzw-rgb"), with([](S& s) { s.compression = COMPRESSION_LZW; }));
    add(QStringLiteral("lzw-rgb-predictor-2-be"), with([](S& s) {
            s.compression = COMPRESSION_LZW, s.predictor = PREDICTOR_HORIZONTAL, s.bigEndian = true;
        }));
    add(QStringLiteral("lzw-grey-16-predictor-2"), with([](S& s) {
            s.compression = COMPRESSION_LZW, s.predictor = PREDICTOR_HORIZONTAL, s.bits = 16, s.samples = 1,
            s.photometric = PHOTOMETRIC_MINISBLACK;
        }));
    add(QStringLiteral("lzw-palette-4"), with([](S& s) {
            s.compression = COMPRESSION_LZW, s.bits = 4, s.samples = 1, s.photometric = PHOTOMETRIC_PALETTE;
        }));
    add(QStringLiteral("deflate-rgb"), with([](S& s) { s.compression = COMPRESSION_ADOBE_DEFLATE; }));
    add(QStringLiteral("deflate-rgba-predictor-2-be"), with([](S& s) {
            s.compression = COMPRESSION_ADOBE_DEFLATE, s.predictor = PREDICTOR_HORIZONTAL, s.samples = 4,
            s.extra = EXTRASAMPLE_UNASSALPHA, s.bigEndian = true;
        }));
    add(QStringLiteral("deflate-old-code-grey-8"), with([](S& s) {
            s.compression = COMPRESSION_DEFLATE, s.samples = 1, s.photometric = PHOTOMETRIC_MINISBLACK;
        }));
    add(QStringLiteral("packbits-grey-1"), with([](S& s) {
            s.compression = COMPRESSION_PACKBITS, s.bits = 1, s.samples = 1, s.photometric = PHOTOMETRIC_MINISBLACK;
        }));
    add(QStringLiteral("packbits-rgb-be"), with([](S& s) { s.compression = COMPRESSION_PACKBITS, s.bigEndian = true; }));
    // YCbCr is stored with chroma halved both ways, so an MCU is 16 rows high and the strip has to
    // be a multiple of that.
    add(QStringLiteral("jpeg-ycbcr"), with([](S& s) {
            s.compression = COMPRESSION_JPEG, s.photometric = PHOTOMETRIC_YCBCR, s.rowsPerStrip = 16;
        }));
    // Without reduced chroma an MCU is 8 rows high, so strips of 8 are allowed and the 16 rows
    // make two of them.
    add(QStringLiteral("jpeg-rgb-be"), with([](S& s) {
            s.compression = COMPRESSION_JPEG, s.rowsPerStrip = 8, s.bigEndian = true;
        }));
    add(QStringLiteral("jpeg-grey"), with([](S& s) {
            s.compression = COMPRESSION_JPEG, s.samples = 1, s.photometric = PHOTOMETRIC_MINISBLACK, s.rowsPerStrip = 8;
        }));
    add(QStringLiteral("jpeg-ycbcr-tiled"), with([](S& s) {
            s.compression = COMPRESSION_JPEG, s.photometric = PHOTOMETRIC_YCBCR, s.tile = 16;
        }));
    // Gives back a function that changes a recipe. It captures by value because the parameters are
    // gone by the time with() calls it. Options of -1 leave the Group 3 tag out.
    const auto fax = [](int compression, int options, bool bigEndian) {
        return [=](S& s) {
            s.compression = compression, s.bits = 1, s.samples = 1, s.photometric = PHOTOMETRIC_MINISWHITE,
            s.faxOptions = options, s.bigEndian = bigEndian;
        };
    };
    add(QStringLiteral("group3-1d"), with(fax(COMPRESSION_CCITTFAX3, 0, false)));
    add(QStringLiteral("group3-2d-be"), with(fax(COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING, true)));
    add(QStringLiteral("group3-fill-bits"), with(fax(COMPRESSION_CCITTFAX3, GROUP3OPT_FILLBITS, false)));
    add(QStringLiteral("group4"), with(fax(COMPRESSION_CCITTFAX4, -1, false)));
    add(QStringLiteral("group4-be"), with(fax(COMPRESSION_CCITTFAX4, -1, true)));
    add(QStringLiteral("ccitt-rle"), with(fax(COMPRESSION_CCITTRLE, -1, false)));
    const QList<QPair<const char*, int>> codecs = {
        {"lzma", COMPRESSION_LZMA}, {"zstd", COMPRESSION_ZSTD}, {"webp", COMPRESSION_WEBP}};
    for (const auto& named : codecs) {
        const int codec = named.second;
        // Which of these codecs exist depends on how libtiff was built, so the number of seeds can
        // differ between machines.
        if (TIFFIsCODECConfigured(uint16_t(codec)))
            add(QStringLiteral("%1-rgb").arg(QLatin1String(named.first)), with([codec](S& s) { s.compression = codec; }));
    }

    // Layouts: strips of one and three rows, tiles, planes, pages, BigTIFF.
    add(QStringLiteral("strips-of-1-row"), with([](S& s) { s.rowsPerStrip = 1, s.compression = COMPRESSION_LZW; }));
    // 16 rows in strips of 3 make six strips, the last with a single row.
    add(QStringLiteral("strips-of-3-rows-grey-4-be"), with([](S& s) {
            s.rowsPerStrip = 3, s.bits = 4, s.samples = 1, s.photometric = PHOTOMETRIC_MINISBLACK, s.bigEndian = true;
        }));
    add(QStringLiteral("strip-taller-than-picture"), with([](S& s) { s.rowsPerStrip = 1000; }));
    // 24x16 takes two tiles, and the right one is half empty.
    add(QStringLiteral("tiled-rgb"), with([](S& s) { s.tile = 16; }));
    add(QStringLiteral("tiled-grey-16-deflate-be"), with([](S& s) {
            s.tile = 16, s.bits = 16, s.samples = 1, s.photometric = PHOTOMETRIC_MINISBLACK,
            s.compression = COMPRESSION_ADOBE_DEFLATE, s.bigEndian = true;
        }));
    add(QStringLiteral("planar-rgb"), with([](S& s) { s.planar = true; }));
    add(QStringLiteral("planar-rgba-lzw-be"), with([](S& s) {
            s.planar = true, s.samples = 4, s.extra = EXTRASAMPLE_UNASSALPHA, s.compression = COMPRESSION_LZW,
            s.bigEndian = true;
        }));
    // Two tiles for each of three planes, six in all, stored plane after plane.
    add(QStringLiteral("planar-rgb-tiled"), with([](S& s) { s.planar = true, s.tile = 16; }));
    add(QStringLiteral("two-pages"), with([](S& s) { s.pages = 2, s.compression = COMPRESSION_LZW; }));
    // The middle page is the small grey one, and the third is like the first with its picture
    // shifted.
    add(QStringLiteral("three-pages-be"), with([](S& s) { s.pages = 3, s.bigEndian = true; }));
    add(QStringLiteral("bigtiff-rgb"), with([](S& s) { s.bigTiff = true; }));
    add(QStringLiteral("bigtiff-grey-be-lzw"), with([](S& s) {
            s.bigTiff = true, s.bigEndian = true, s.samples = 1, s.photometric = PHOTOMETRIC_MINISBLACK,
            s.compression = COMPRESSION_LZW;
        }));
    add(QStringLiteral("icc-profile"), with([&](S& s) { s.icc = icc; }));
    add(QStringLiteral("rgb-1x1"), with([](S& s) { s.width = s.height = 1; }));
    add(QStringLiteral("grey-1-1000x2"), with([](S& s) {
            s.width = 1000, s.height = 2, s.bits = 1, s.samples = 1, s.photometric = PHOTOMETRIC_MINISBLACK,
            s.compression = COMPRESSION_PACKBITS;
        }));

    // Orientations: a picture that is not square, so a quarter turn shows.
    for (int o = 1; o <= 8; ++o)
        add(QStringLiteral("orientation-%1-%2").arg(o).arg(o % 2 ? "le" : "be"), with([&](S& s) {
                // Odd orientations are little-endian and even ones big-endian, so both orders are
                // covered without doubling the seeds.
                s.width = 20, s.height = 6, s.orientation = o, s.bigEndian = o % 2 == 0,
                s.compression = COMPRESSION_LZW;
            }));
    add(QStringLiteral("orientation-6-palette-2"), with([](S& s) {
            s.width = 20, s.height = 6, s.orientation = 6, s.bits = 2, s.samples = 1,
            s.photometric = PHOTOMETRIC_PALETTE;
        }));
    add(QStringLiteral("orientation-5-tiled"), with([](S& s) { s.orientation = 5, s.tile = 16; }));

    // Hand-made files that break the structure where a reader follows it.
    QByteArray pixels;
    // One byte for each pixel of the 8x4 picture, from 0 to 248 in steps of 8.
    for (int i = 0; i < 32; ++i)
        pixels.append(char(i * 8));
    const auto grey = [](HandTiff&, quint32 at) { return greyEntries(at, 32); };
    // Does not test for empty files, because handTiff() returns at least a header and a directory.
    const auto hand = [&seeds](const QString& name, const QByteArray& bytes) { seeds.append({name, bytes}); };
    hand(QStringLiteral("hand-grey-8"), handTiff(grey, pixels));
    hand(QStringLiteral("hand-grey-8-be"), handTiff(grey, pixels, false));
    // The offset 65536 lies far beyond this file, which is 8 + 32 + 114 = 154 bytes long. The 0
    // given to greyEntries() is overwritten.
    hand(QStringLiteral("hand-strip-past-end"), handTiff([](HandTiff&, quint32) {
             return replaced(greyEntries(0, 32), 0x0111, {0x0111, Long, 1, 0x10000});
         }, pixels));
    hand(QStringLiteral("hand-strip-count-too-large"), handTiff([](HandTiff&, quint32 at) { return greyEntries(at, 0x7FFFFFFF); }, pixels));
    hand(QStringLiteral("hand-strip-count-0"), handTiff([](HandTiff&, quint32 at) { return greyEntries(at, 0); }, pixels));
    // Ten bytes of pixels put the directory at 18. The strip still claims 32 bytes from 8 on, so
    // it runs on into the directory without leaving the file.
    hand(QStringLiteral("hand-strip-short"), handTiff([](HandTiff&, quint32 at) { return greyEntries(at, 32); }, pixels.left(10)));
    hand(QStringLiteral("hand-no-strip-counts"), handTiff([](HandTiff&, quint32 at) { return without(greyEntries(at, 32), 0x0117); }, pixels));
    hand(QStringLiteral("hand-no-photometric"), handTiff([](HandTiff&, quint32 at) { return without(greyEntries(at, 32), 0x0106); }, pixels));
    hand(QStringLiteral("hand-no-width"), handTiff([](HandTiff&, quint32 at) { return without(greyEntries(at, 32), 0x0100); }, pixels));
    hand(QStringLiteral("hand-width-0"), handTiff([](HandTiff&, quint32 at) {
             return replaced(greyEntries(at, 32), 0x0100, {0x0100, Short, 1, 0});
         }, pixels));
    hand(QStringLiteral("hand-rows-per-strip-0"), handTiff([](HandTiff&, quint32 at) {
             return replaced(greyEntries(at, 32), 0x0116, {0x0116, Short, 1, 0});
         }, pixels));
    // A row of eight 3-bit samples takes 3 bytes, so the four rows need 12 of the 32 bytes that
    // are claimed.
    hand(QStringLiteral("hand-grey-3-bits"), handTiff([](HandTiff&, quint32 at) { return greyEntries(at, 32, 3); }, pixels));
    // Eight samples of 12 bits are 12 bytes a row, 48 in all; the doubled pixels supply 64.
    hand(QStringLiteral("hand-grey-12-bits"), handTiff([](HandTiff&, quint32 at) { return greyEntries(at, 48, 12); }, pixels + pixels));
    hand(QStringLiteral("hand-bits-0"), handTiff([](HandTiff&, quint32 at) { return greyEntries(at, 32, 0); }, pixels));
    hand(QStringLiteral("hand-rgb-with-one-sample"), handTiff([](HandTiff&, quint32 at) {
             return replaced(greyEntries(at, 32), 0x0106, {0x0106, Short, 1, 2});
         }, pixels));
    // Five SHORTs do not fit the entry, so the depths are stored as data and referred to by
    // offset. 8 * 4 pixels of five samples make the 160 bytes claimed.
    hand(QStringLiteral("hand-five-samples"), handTiff([](HandTiff& t, quint32 at) {
             const quint32 bits = t.data(t.shorts({8, 8, 8, 8, 8}));
             QList<Entry> e = replaced(greyEntries(at, 160), 0x0115, {0x0115, Short, 1, 5});
             e = replaced(e, 0x0102, {0x0102, Short, 5, bits});
             e = replaced(e, 0x0106, {0x0106, Short, 1, 2});
             e.append({0x0152, Short, 2, 0}); // two extra samples of no stated kind
             return e;
         }, pixels.repeated(5)));
    // At 8 bits a colour map has 3 * 256 = 768 values. This one has six, enough for two colours.
    hand(QStringLiteral("hand-palette-colour-map-short"), handTiff([](HandTiff& t, quint32 at) {
             const quint32 map = t.data(t.shorts({0, 65535, 0, 65535, 0, 65535}));
             QList<Entry> e = replaced(greyEntries(at, 32), 0x0106, {0x0106, Short, 1, 3});
             e.append({0x0140, Short, 6, map});
             return e;
         }, pixels));
    hand(QStringLiteral("hand-palette-no-colour-map"), handTiff([](HandTiff&, quint32 at) {
             return replaced(greyEntries(at, 32), 0x0106, {0x0106, Short, 1, 3});
         }, pixels));
    hand(QStringLiteral("hand-unknown-compression"), handTiff([](HandTiff&, quint32 at) {
             return replaced(greyEntries(at, 32), 0x0103, {0x0103, Short, 1, 0x7777});
         }, pixels));
    // Announces LZW, code 5, for plain pixels, so the decoder reads them as a stream of codes.
    hand(QStringLiteral("hand-lzw-garbage"), handTiff([](HandTiff&, quint32 at) {
             return replaced(greyEntries(at, 32), 0x0103, {0x0103, Short, 1, 5});
         }, pixels));
    hand(QStringLiteral("hand-fax4-garbage"), handTiff([](HandTiff&, quint32 at) {
             QList<Entry> e = replaced(greyEntries(at, 32, 1), 0x0103, {0x0103, Short, 1, 4});
             return e;
         }, pixels));
    hand(QStringLiteral("hand-unknown-entry-type"), handTiff([](HandTiff&, quint32 at) {
             QList<Entry> e = greyEntries(at, 32);
             // TIFF knows no type 99, so a reader cannot tell how large the value is and has to
             // pass over the entry.
             e.append({0x0131, 99, 4, 0});
             e.append({0x8769, Long, 1, 0xFFFFFF00}); // an EXIF directory past the end
             return e;
         }, pixels));
    {
        // A directory whose next directory is itself.
        HandTiff t(true);
        const quint32 at = t.data(pixels);
        const QList<Entry> e = greyEntries(at, 32);
        const quint32 ifd = t.directory(e);
        t.setFirst(ifd);
        // The link field gets the offset of its own directory. A reader that follows the chain
        // without keeping track would not come to an end.
        t.link(ifd, int(e.size()), ifd);
        hand(QStringLiteral("hand-directory-loop"), t.bytes());
    }
    {
        // Four strips of one row, one offset given.
        HandTiff t(false);
        const quint32 at = t.data(pixels);
        // One row for each strip makes four strips of 8 bytes, but offset and byte count still
        // have a count of 1.
        QList<Entry> e = replaced(greyEntries(at, 8), 0x0116, {0x0116, Short, 1, 1});
        const quint32 ifd = t.directory(e);
        t.setFirst(ifd);
        hand(QStringLiteral("hand-strip-offsets-too-few-be"), t.bytes());
    }
    {
        HandTiff t(true);
        t.data(pixels);
        // The pixels are the first data, so they are at 8. Nine entries are real, and the rest of
        // the 65535 claimed ones lie past the end.
        t.setFirst(t.directory(greyEntries(8, 32), 0, 0xFFFF));
        hand(QStringLiteral("hand-entry-count-65535"), t.bytes());
    }
    {
        HandTiff t(true);
        t.data(pixels);
        // The file is 40 bytes long and the offset 39, so only half of the entry count can be
        // read.
        t.setFirst(t.size() - 1);
        hand(QStringLiteral("hand-directory-at-end"), t.bytes());
    }
    if (!embeddedJpeg.isEmpty()) {
        // Old-style JPEG: the whole stream pointed at from the directory.
        HandTiff t(true);
        const quint32 stream = t.data(embeddedJpeg);
        const quint32 bits = t.data(t.shorts({8, 8, 8}));
        const quint32 size = quint32(embeddedJpeg.size());
        // The stream is given twice, as the only strip and through the two old JPEG tags. Width
        // and height of 16 have to match the picture made in main(), and photometric 6 is YCbCr.
        const quint32 ifd = t.directory({{0x0100, Short, 1, 16},
                                         {0x0101, Short, 1, 16},
                                         {0x0102, Short, 3, bits},
                                         {0x0103, Short, 1, 6},
                                         {0x0106, Short, 1, 6},
                                         {0x0111, Long, 1, stream},
                                         {0x0115, Short, 1, 3},
                                         {0x0116, Short, 1, 16},
                                         {0x0117, Long, 1, size},
                                         {0x0201, Long, 1, stream},
                                         {0x0202, Long, 1, size}});
        t.setFirst(ifd);
        hand(QStringLiteral("hand-old-style-jpeg"), t.bytes());
    }
    return seeds;
}

// --- writing -------------------------------------------------------------

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure too, not only a file that cannot be opened.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Empties `folder` of its files and writes `seeds` into it; with
// `selectors`, each file begins with the byte that chooses the size and
// road, the seeds taking the choices in turn (every seventh by file).
bool writeCorpus(const QDir& base, const QString& target, const Seeds& seeds, bool selectors)
{
    QDir dir(base.filePath(target + QStringLiteral("/corpus")));
    // Creates the folder and its parents when they are missing, and succeeds when they are already
    // there.
    if (!dir.mkpath(QStringLiteral(".")))
        return false;
    // Only files are removed, hidden ones included, so that seeds with a name no longer used do
    // not stay behind. Subfolders are left alone.
    for (const QString& old : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(old);
    bool ok = true;
    int index = 0;
    for (const auto& [name, bytes] : seeds) {
        QByteArray content = bytes;
        // The low bits go from 0 to 9 and the top bit is set on every seventh seed: number 6 gets
        // 0x86, number 13 gets 0x83. As 7 and 10 share no factor, 70 seeds meet every pairing. A
        // seed put in between changes the byte of all that follow.
        if (selectors)
            content.prepend(char((index % 10) | (index % 7 == 6 ? 0x80 : 0)));
        ++index;
        // The write stands before `ok`, so the remaining seeds are still written after one has
        // failed.
        ok = writeFile(dir.filePath(name), content) && ok;
    }
    std::printf("%s: %lld seeds\n", qPrintable(target), static_cast<long long>(seeds.size()));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_decoder_corpus <tests/files/fuzz folder>\n");
        return 2;
    }
    // Set before any TIFF is written. The handlers hold for the whole process.
    TIFFSetErrorHandler(tiffQuiet);
    TIFFSetWarningHandler(tiffQuiet);
    const QDir base(QString::fromLocal8Bit(argv[1]));
    // The one profile used for all three picture formats, so the seeds need no profile file beside
    // them.
    const QByteArray icc = QColorSpace(QColorSpace::SRgb).iccProfile();
    // The stream for the old-style JPEG seed. Its 16x16 pixels are repeated as numbers in
    // tiffSeeds(), so both places have to change together.
    JpegRecipe small;
    small.width = small.height = 16;
    small.jfif = false;
    const QByteArray embeddedJpeg = jpeg(small);

    // Gets no selector byte, so its files are the bare blocks. Each call below stands before `&&
    // ok`, so all four corpora are written even when one fails.
    bool ok = writeCorpus(base, QStringLiteral("exif"), exifSeeds(), false);
    ok = writeCorpus(base, QStringLiteral("image_jpeg"), jpegSeeds(icc), true) && ok;
    ok = writeCorpus(base, QStringLiteral("image_png_rows"), pngSeeds(icc), true) && ok;
    ok = writeCorpus(base, QStringLiteral("image_tiff_rows"), tiffSeeds(icc, embeddedJpeg), true) && ok;

    // The inputs of crashes found and fixed, replayed by every test run:
    // the EXIF block alone, and inside a JPEG (selector 0).
    ok = base.mkpath(QStringLiteral("exif/crashes")) && base.mkpath(QStringLiteral("image_jpeg/crashes")) && ok;
    // Saved under `crashes`, which writeCorpus() does not empty; only the file of this name is
    // overwritten.
    ok = writeFile(base.filePath(QStringLiteral("exif/crashes/exif-count-past-block")), exifCountPastBlock()) && ok;
    JpegRecipe carrier;
    // The same shape as the EXIF orientation seeds: a small picture without a JFIF segment, so the
    // block is the first segment after the start marker.
    carrier.width = 24, carrier.height = 8, carrier.jfif = false;
    carrier.markers = {{JPEG_APP0 + 1, exifCountPastBlock()}};
    ok = writeFile(base.filePath(QStringLiteral("image_jpeg/crashes/exif-count-past-block")),
                   QByteArray(1, '\0') + jpeg(carrier)) && ok;
    // 1 reports that a folder or file could not be written. Seeds that a library refused are only
    // named on stderr and do not change the result.
    return ok ? 0 : 1;
}
