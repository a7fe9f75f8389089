#include "files/IQPngWriter.h"

#include "files/ImageIOText.h"
#include "files/WholeWrite.h"

#include "concurrency/CpuExecutor.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QIODevice>
#include <QImageWriter>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {

using ImageIOText::tr;

// A band may look back this far: deflate's whole window.
const qsizetype DictionaryBytes = 32768;
const qint64 LeastBandBytes = 256 * 1024;
// Bands stay small enough that those in flight (a few per thread) cost
// little memory whatever the picture's size: a band holds its filtered
// bytes and its deflated piece, about twice this while it is made, on
// every thread at once. A picture as large as the memory left
// for saving it (a 48 MP mosaic beside the photo it was made from) must
// not need a tenth of its own size again on eight threads.
const qint64 MostBandBytes = 512 * 1024;
// Qt runs a conversion of more pixels than this on its own thread pool; a
// band already runs on one of ours, so it converts its rows in pieces below.
const int ConvertPixels = 65536;

enum class Pack {
    Bytes,      // the row's bytes as they are
    Swap16,     // 16-bit samples into PNG's big-endian order
    Swap16DropX // RGBX 16-bit into big-endian RGB
};

// How the picture's rows become the bytes of PNG scanlines.
struct Layout
{
    QImage source;                             // whose rows are read
    QImage::Format via = QImage::Format_Invalid;  // a conversion Qt's writer makes first
    QImage::Format rows = QImage::Format_Invalid; // what rows are converted to; invalid: none
    Pack pack = Pack::Bytes;
    int colourType = 2;
    int bitDepth = 8;
    int bpp = 3; // bytes per pixel as the filters count them (at least 1)
    qsizetype rowBytes = 0;
    bool filtered = true;
    bool qtWrites = false; // the picture goes to Qt's writer as it is
    QList<QRgb> palette;
};

bool isDeep(QImage::Format format)
{
    return format == QImage::Format_RGBX64 || format == QImage::Format_RGBA64
        || format == QImage::Format_RGBA64_Premultiplied;
}

bool isFloat(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return true;
    default:
        return false;
    }
}

// Formats Qt turns into 8-bit RGB(A) bytes in one step, exactly.
bool isPlain32(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return true;
    default:
        return false;
    }
}

// True when any pixel is less than fully opaque. Rows are looked at in
// parallel; the first transparent pixel ends the search.
bool anyTransparent(const QImage& image, CpuExecutor& executor)
{
    if (!image.hasAlphaChannel())
        return false;
    const int width = image.width();
    const int step = std::max(1, ConvertPixels / std::max(1, width));
    const int pieces = (image.height() + step - 1) / step;
    std::atomic<bool> found {false};
    const QImage::Format format = image.format();
    executor.forEach(pieces, [&](int piece) {
        if (found.load(std::memory_order_relaxed))
            return;
        const int y0 = piece * step;
        const int y1 = std::min(image.height(), y0 + step);
        bool transparent = false;
        if (format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied) {
            for (int y = y0; y < y1 && !transparent; ++y) {
                const auto* p = reinterpret_cast<const quint32*>(image.constScanLine(y));
                quint32 all = 0xFF000000u;
                for (int x = 0; x < width; ++x)
                    all &= p[x];
                transparent = (all >> 24) != 0xFF;
            }
        } else if (format == QImage::Format_RGBA8888 || format == QImage::Format_RGBA8888_Premultiplied) {
            for (int y = y0; y < y1 && !transparent; ++y) {
                const uchar* p = image.constScanLine(y);
                uchar all = 0xFF;
                for (int x = 0; x < width; ++x)
                    all &= p[4 * x + 3];
                transparent = all != 0xFF;
            }
        } else if (isDeep(format)) {
            for (int y = y0; y < y1 && !transparent; ++y) {
                const auto* p = reinterpret_cast<const quint16*>(image.constScanLine(y));
                quint16 all = 0xFFFF;
                for (int x = 0; x < width; ++x)
                    all &= p[4 * x + 3];
                transparent = all != 0xFFFF;
            }
        } else {
            // The rarer formats: what counts is the alpha written, after
            // the conversion to 8 bits.
            const QImage view(image.constScanLine(y0), width, y1 - y0, image.bytesPerLine(), format);
            const QImage argb = view.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < argb.height() && !transparent; ++y) {
                const auto* p = reinterpret_cast<const quint32*>(argb.constScanLine(y));
                quint32 all = 0xFF000000u;
                for (int x = 0; x < width; ++x)
                    all &= p[x];
                transparent = (all >> 24) != 0xFF;
            }
        }
        if (transparent)
            found.store(true, std::memory_order_relaxed);
    });
    return found.load();
}

// The palette a file of indices needs: the colour table, extended (in
// opaque black) to the highest index a pixel uses, so that the file is
// valid even for a picture whose table is short.
QList<QRgb> paletteOf(const QImage& image)
{
    QList<QRgb> palette = image.colorTable();
    int highest = 0;
    if (image.format() == QImage::Format_Indexed8) {
        for (int y = 0; y < image.height() && highest < 255; ++y) {
            const uchar* p = image.constScanLine(y);
            for (int x = 0; x < image.width(); ++x)
                highest = std::max<int>(highest, p[x]);
        }
    } else {
        highest = 1;
    }
    while (palette.size() <= highest)
        palette.append(qRgb(0, 0, 0));
    if (palette.size() > 256)
        palette.resize(256);
    return palette;
}

Layout layoutOf(const QImage& image, CpuExecutor& executor)
{
    Layout layout;
    layout.source = image;
    const QImage::Format format = image.format();
    const qsizetype width = image.width();
    switch (format) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        // Mono's bits are in PNG's order already.
        if (format == QImage::Format_MonoLSB)
            layout.source = image.convertToFormat(QImage::Format_Mono);
        layout.colourType = 3;
        layout.bitDepth = 1;
        layout.bpp = 1;
        layout.rowBytes = (width + 7) / 8;
        layout.filtered = false;
        layout.palette = paletteOf(layout.source);
        return layout;
    case QImage::Format_Indexed8:
        layout.colourType = 3;
        layout.bitDepth = 8;
        layout.bpp = 1;
        layout.rowBytes = width;
        layout.filtered = false;
        layout.palette = paletteOf(image);
        return layout;
    case QImage::Format_Grayscale8:
        layout.colourType = 0;
        layout.bitDepth = 8;
        layout.bpp = 1;
        layout.rowBytes = width;
        return layout;
    case QImage::Format_Grayscale16:
        layout.colourType = 0;
        layout.bitDepth = 16;
        layout.bpp = 2;
        layout.rowBytes = 2 * width;
        layout.pack = Pack::Swap16;
        return layout;
    default:
        break;
    }

    const bool alpha = anyTransparent(image, executor);
    if (isDeep(format)) {
        layout.bitDepth = 16;
        layout.colourType = alpha ? 6 : 2;
        layout.bpp = alpha ? 8 : 6;
        layout.rows = alpha ? QImage::Format_RGBA64 : QImage::Format_RGBX64;
        layout.pack = alpha ? Pack::Swap16 : Pack::Swap16DropX;
    } else {
        layout.bitDepth = 8;
        layout.colourType = alpha ? 6 : 2;
        layout.bpp = alpha ? 4 : 3;
        layout.rows = alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
        // The rarer formats pass through 32-bit ARGB, as Qt's writer takes
        // them, so that their rounding is the same.
        if (!isPlain32(format))
            layout.via = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        // Translucent straight floating-point pixels (which may hold values
        // beyond 0..1) Qt's writer clamps its own way: it writes them.
        layout.qtWrites = alpha && isFloat(format) && format != QImage::Format_RGBA16FPx4_Premultiplied
                       && format != QImage::Format_RGBA32FPx4_Premultiplied;
    }
    if (layout.rows == format && layout.via == QImage::Format_Invalid)
        layout.rows = QImage::Format_Invalid;
    layout.rowBytes = width * layout.bpp;
    return layout;
}

void packRow(const Layout& layout, const uchar* from, uchar* to)
{
    switch (layout.pack) {
    case Pack::Bytes:
        std::memcpy(to, from, size_t(layout.rowBytes));
        break;
    case Pack::Swap16: {
        const auto* samples = reinterpret_cast<const quint16*>(from);
        for (qsizetype i = 0; i < layout.rowBytes / 2; ++i) {
            to[2 * i] = uchar(samples[i] >> 8);
            to[2 * i + 1] = uchar(samples[i]);
        }
        break;
    }
    case Pack::Swap16DropX: {
        const auto* samples = reinterpret_cast<const quint16*>(from);
        const qsizetype pixels = layout.rowBytes / 6;
        for (qsizetype x = 0; x < pixels; ++x) {
            for (int c = 0; c < 3; ++c) {
                to[6 * x + 2 * c] = uchar(samples[4 * x + c] >> 8);
                to[6 * x + 2 * c + 1] = uchar(samples[4 * x + c]);
            }
        }
        break;
    }
    }
}

// Rows [y0, y1) as scanline bytes, `rowBytes` apart, from `to` on.
void convertRows(const Layout& layout, int y0, int y1, uchar* to)
{
    const QImage& source = layout.source;
    if (layout.rows == QImage::Format_Invalid) {
        for (int y = y0; y < y1; ++y, to += layout.rowBytes)
            packRow(layout, source.constScanLine(y), to);
        return;
    }
    const int width = source.width();
    const int step = std::max(1, ConvertPixels / std::max(1, width));
    for (int y = y0; y < y1; y += step) {
        const int count = std::min(step, y1 - y);
        QImage rows(source.constScanLine(y), width, count, source.bytesPerLine(), source.format());
        if (layout.via != QImage::Format_Invalid)
            rows = rows.convertToFormat(layout.via);
        rows = rows.convertToFormat(layout.rows);
        if (rows.isNull())
            throw std::bad_alloc();
        for (int i = 0; i < count; ++i, to += layout.rowBytes)
            packRow(layout, rows.constScanLine(i), to);
    }
}

inline unsigned magnitude(uchar v)
{
    return v < 128 ? v : 256u - v;
}

inline uchar paeth(int a, int b, int c)
{
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc)
        return uchar(a);
    return uchar(pb <= pc ? b : c);
}

// One scanline filtered into `out` (its type byte first). With `adaptive`
// each of the five filters is tried and the one whose bytes, read as
// signed, have the least sum of magnitudes kept (the first of equals), as
// libpng chooses by default; else the row goes unfiltered. `trial` and
// `best` are scratch rows of `n` bytes.
void filterRow(const uchar* row, const uchar* above, qsizetype n, int bpp, bool adaptive, uchar* out, uchar* trial,
               uchar* best)
{
    if (!adaptive) {
        out[0] = 0;
        std::memcpy(out + 1, row, size_t(n));
        return;
    }
    quint64 least = 0;
    for (qsizetype i = 0; i < n; ++i)
        least += magnitude(row[i]);
    int chosen = 0;
    const qsizetype lead = std::min<qsizetype>(bpp, n);
    for (int type = 1; type <= 4; ++type) {
        quint64 sum = 0;
        switch (type) {
        case 1:
            for (qsizetype i = 0; i < lead; ++i)
                sum += magnitude(trial[i] = row[i]);
            for (qsizetype i = lead; i < n; ++i)
                sum += magnitude(trial[i] = uchar(row[i] - row[i - bpp]));
            break;
        case 2:
            for (qsizetype i = 0; i < n; ++i)
                sum += magnitude(trial[i] = uchar(row[i] - above[i]));
            break;
        case 3:
            for (qsizetype i = 0; i < lead; ++i)
                sum += magnitude(trial[i] = uchar(row[i] - (above[i] >> 1)));
            for (qsizetype i = lead; i < n; ++i)
                sum += magnitude(trial[i] = uchar(row[i] - ((row[i - bpp] + above[i]) >> 1)));
            break;
        default:
            for (qsizetype i = 0; i < lead; ++i)
                sum += magnitude(trial[i] = uchar(row[i] - above[i]));
            for (qsizetype i = lead; i < n; ++i)
                sum += magnitude(trial[i] = uchar(row[i] - paeth(row[i - bpp], above[i], above[i - bpp])));
            break;
        }
        if (sum < least) {
            least = sum;
            chosen = type;
            std::swap(trial, best);
        }
    }
    out[0] = uchar(chosen);
    std::memcpy(out + 1, chosen == 0 ? row : best, size_t(n));
}

// One band's share of the zlib stream: raw deflate data ending on a byte
// boundary (the last band's ending the stream), and the Adler-32 of the
// filtered bytes it holds.
struct Piece
{
    QByteArray bytes;
    uLong adler = 1;
    qint64 length = 0;
};

struct Bands
{
    int rows = 1;  // rows in a band (the last may have fewer)
    int count = 1;
};

Bands bandsOf(const Layout& layout, int height, int threads, qint64 bandBytes)
{
    const qint64 rowBytes = layout.rowBytes + 1;
    const qint64 total = rowBytes * height;
    qint64 target = bandBytes;
    if (target <= 0)
        target = std::clamp(total / (qint64(threads) * 4), LeastBandBytes, MostBandBytes);
    Bands bands;
    bands.rows = int(std::clamp<qint64>((target + rowBytes - 1) / rowBytes, 1, height));
    bands.count = (height + bands.rows - 1) / bands.rows;
    return bands;
}

// Band `index`: its rows filtered after those that make its dictionary
// (the last 32 KB of filtered data before it, filtered again here exactly
// as the band before filtered them), then deflated.
Piece compressBand(const Layout& layout, const Bands& bands, int height, int index, int strategy)
{
    const qsizetype rowBytes = layout.rowBytes;
    const qsizetype lineBytes = rowBytes + 1;
    const int first = index * bands.rows;
    const int end = std::min(height, first + bands.rows);
    const int dictionaryRows = int(std::min<qsizetype>(first, (DictionaryBytes + lineBytes - 1) / lineBytes));
    const int filterFrom = first - dictionaryRows;
    const int convertFrom = std::max(0, filterFrom - 1);

    // Every byte of these is written before it is read: no zero-filling.
    // The rows are converted a piece at a time, behind the last row of the
    // piece before (the one above the next), so that a band holds its
    // filtered bytes but never all its converted rows beside them.
    const int chunk = std::max(1, ConvertPixels / std::max(1, layout.source.width()));
    std::unique_ptr<uchar[]> raw(new uchar[size_t(rowBytes) * size_t(chunk + 1)]);
    uchar* const rows = raw.get() + rowBytes;
    if (convertFrom < filterFrom)
        convertRows(layout, convertFrom, filterFrom, raw.get());
    std::vector<uchar> zeros(filterFrom == 0 ? size_t(rowBytes) : 0, 0);
    std::unique_ptr<uchar[]> scratch(new uchar[2 * size_t(rowBytes)]);
    std::unique_ptr<uchar[]> filtered(new uchar[size_t(lineBytes) * size_t(end - filterFrom)]);
    for (int from = filterFrom; from < end; from += chunk) {
        const int count = std::min(chunk, end - from);
        convertRows(layout, from, from + count, rows);
        for (int i = 0; i < count; ++i) {
            const int y = from + i;
            const uchar* row = rows + size_t(i) * size_t(rowBytes);
            const uchar* above = y == 0 ? zeros.data() : row - rowBytes;
            filterRow(row, above, rowBytes, layout.bpp, layout.filtered,
                      filtered.get() + size_t(y - filterFrom) * size_t(lineBytes), scratch.get(),
                      scratch.get() + rowBytes);
        }
        std::memcpy(raw.get(), rows + size_t(count - 1) * size_t(rowBytes), size_t(rowBytes));
    }
    raw.reset();

    const uchar* data = filtered.get() + size_t(dictionaryRows) * size_t(lineBytes);
    const qsizetype length = qsizetype(end - first) * lineBytes;
    const qsizetype dictionary = std::min(DictionaryBytes, qsizetype(dictionaryRows) * lineBytes);

    z_stream stream {};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, strategy) != Z_OK)
        throw std::bad_alloc();
    struct End
    {
        z_stream* stream;
        ~End() { deflateEnd(stream); }
    } end_ {&stream};
    if (dictionary > 0)
        deflateSetDictionary(&stream, data - dictionary, uInt(dictionary));

    Piece piece;
    piece.length = length;
    piece.adler = adler32(adler32(0, nullptr, 0), data, uInt(length));
    // The bound covers the data; a sync marker and the end of a block come on top.
    piece.bytes = QByteArray(qsizetype(deflateBound(&stream, uLong(length))) + 64, Qt::Uninitialized);
    const bool last = index == bands.count - 1;
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = uInt(length);
    size_t produced = 0;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(piece.bytes.data()) + produced;
        stream.avail_out = uInt(size_t(piece.bytes.size()) - produced);
        const int status = deflate(&stream, flush);
        produced = size_t(piece.bytes.size()) - stream.avail_out;
        if (status == Z_STREAM_ERROR)
            throw std::bad_alloc();
        if (last ? status == Z_STREAM_END : (stream.avail_in == 0 && stream.avail_out != 0))
            break;
        if (stream.avail_out != 0) // no progress with room left: never loop on it
            throw std::bad_alloc();
        piece.bytes.resize(piece.bytes.size() * 2);
    }
    piece.bytes.truncate(qsizetype(produced));
    piece.bytes.squeeze();
    return piece;
}

void putU32(uchar* to, quint32 value)
{
    to[0] = uchar(value >> 24);
    to[1] = uchar(value >> 16);
    to[2] = uchar(value >> 8);
    to[3] = uchar(value);
}

QByteArray u32(quint32 value)
{
    QByteArray bytes(4, '\0');
    putU32(reinterpret_cast<uchar*>(bytes.data()), value);
    return bytes;
}

struct Span
{
    const void* data;
    size_t size;
};

// Writes chunks to the device; the first failure is kept and ends the file.
class ChunkSink
{
public:
    explicit ChunkSink(QIODevice* device)
        : device(device)
    {
    }

    bool put(const void* data, size_t size)
    {
        if (failed)
            return false;
        failed = !WholeWrite::write(*device, static_cast<const char*>(data), qint64(size), &reason);
        return !failed;
    }

    bool chunk(const char* type, std::initializer_list<Span> parts)
    {
        size_t length = 0;
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
        for (const Span& part : parts) {
            length += part.size;
            if (part.size > 0)
                crc = crc32_z(crc, static_cast<const Bytef*>(part.data), part.size);
        }
        uchar head[8];
        putU32(head, quint32(length));
        std::memcpy(head + 4, type, 4);
        if (!put(head, 8))
            return false;
        for (const Span& part : parts)
            if (part.size > 0 && !put(part.data, part.size))
                return false;
        uchar tail[4];
        putU32(tail, quint32(crc));
        return put(tail, 4);
    }

    bool chunk(const char* type, const QByteArray& data) { return chunk(type, {Span {data.constData(), size_t(data.size())}}); }

    QIODevice* device;
    bool failed = false;
    QString reason;
};

// The chunks of meaning before the image data: colour, resolution, offset,
// palette and text, as Qt's writer gives them.
bool writeHead(ChunkSink& sink, const QImage& image, const Layout& layout)
{
    QByteArray header = u32(quint32(image.width())) + u32(quint32(image.height()));
    header.append(char(layout.bitDepth)).append(char(layout.colourType)).append(3, '\0');
    sink.put("\x89PNG\r\n\x1a\n", 8);
    sink.chunk("IHDR", header);

    const QColorSpace space = image.colorSpace();
    if (space == QColorSpace(QColorSpace::SRgb)) {
        // The sRGB chunk names the space itself; gAMA and cHRM carry its
        // curve and primaries for readers that predate it.
        sink.chunk("gAMA", u32(45455));
        QByteArray white;
        for (quint32 v : {31270u, 32900u, 64000u, 33000u, 30000u, 60000u, 15000u, 6000u})
            white += u32(v);
        sink.chunk("cHRM", white);
        sink.chunk("sRGB", QByteArray(1, '\0')); // perceptual
    } else if (space.isValid()) {
        const QByteArray icc = space.iccProfile();
        if (!icc.isEmpty()) {
            QByteArray name = space.description().toLatin1().left(79).trimmed();
            if (name.isEmpty())
                name = "ICC profile";
            uLongf packedSize = compressBound(uLong(icc.size()));
            QByteArray packed(qsizetype(packedSize), '\0');
            if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                          reinterpret_cast<const Bytef*>(icc.constData()), uLong(icc.size()), Z_DEFAULT_COMPRESSION)
                == Z_OK) {
                packed.truncate(qsizetype(packedSize));
                sink.chunk("iCCP", name + QByteArray(2, '\0') + packed);
            }
        }
    }
    if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0) {
        QByteArray physical = u32(quint32(std::max(0, image.dotsPerMeterX())))
                            + u32(quint32(std::max(0, image.dotsPerMeterY())));
        sink.chunk("pHYs", physical.append(char(1))); // per metre
    }
    if (!image.offset().isNull()) {
        QByteArray offset = u32(quint32(image.offset().x())) + u32(quint32(image.offset().y()));
        sink.chunk("oFFs", offset.append(char(0))); // in pixels
    }
    if (layout.colourType == 3) {
        QByteArray colours;
        QByteArray alphas;
        int lastTranslucent = -1;
        for (int i = 0; i < layout.palette.size(); ++i) {
            const QRgb c = layout.palette[i];
            colours.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
            alphas.append(char(qAlpha(c)));
            if (qAlpha(c) != 255)
                lastTranslucent = i;
        }
        sink.chunk("PLTE", colours);
        if (lastTranslucent >= 0)
            sink.chunk("tRNS", alphas.left(lastTranslucent + 1));
    }
    for (const QString& key : image.textKeys()) {
        // A keyword is 1 to 79 Latin-1 characters.
        const QString word = key.left(79).trimmed();
        if (word.isEmpty())
            continue;
        const QString value = image.text(key);
        const QByteArray latinWord = word.toLatin1();
        const QByteArray latinValue = value.toLatin1();
        const bool latin = QString::fromLatin1(latinWord) == word && QString::fromLatin1(latinValue) == value;
        if (latin)
            sink.chunk("tEXt", latinWord + QByteArray(1, '\0') + latinValue);
        else
            sink.chunk("iTXt", word.toUtf8().left(79) + QByteArray(5, '\0') + value.toUtf8());
    }
    return !sink.failed;
}

} // namespace

bool IQPngWriter::hasTransparency(const QImage& image)
{
    return anyTransparent(image, CpuExecutor::shared());
}

bool IQPngWriter::write(const QImage& image, QIODevice* device, QString* error, const Settings& settings)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (image.isNull())
        return fail(tr("There is no image to save."));
    if (!device || !device->isWritable())
        return fail(tr("The file is not open for writing."));
    CpuExecutor& executor = settings.executor ? *settings.executor : CpuExecutor::shared();

    try {
        const Layout layout = layoutOf(image, executor);
        if (layout.source.isNull())
            throw std::bad_alloc();
        if (layout.qtWrites) {
            QImageWriter writer(device, "png");
            if (!writer.write(image))
                return fail(writer.errorString());
            return true;
        }
        ChunkSink sink(device);
        if (!writeHead(sink, image, layout))
            return fail(sink.reason);

        const int height = image.height();
        const Bands bands = bandsOf(layout, height, executor.threadCount(), settings.bandBytes);
        const int strategy = layout.filtered ? Z_FILTERED : Z_DEFAULT_STRATEGY;

        // Bands finish in any order and are written in theirs, by one
        // thread at a time (whichever finds the next band ready and nobody
        // writing), outside the lock so that the others go on deflating. A
        // band waits to start while it is too far ahead of the bands
        // written, so that however the threads are scheduled no more than a
        // few bands a thread are ever held. (The band next to be written
        // never waits, so every wait ends.)
        const int window = 2 * executor.threadCount() + 1;
        std::mutex mutex;
        std::condition_variable advanced;
        std::map<int, Piece> ready;
        int next = 0;
        bool writing = false;
        uLong adler = adler32(0, nullptr, 0);
        bool stop = false;
        bool outOfMemory = false;
        executor.forEach(bands.count, [&](int index) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                advanced.wait(lock, [&] { return stop || index < next + window; });
                if (stop)
                    return;
            }
            Piece piece;
            try {
                piece = compressBand(layout, bands, height, index, strategy);
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex);
                outOfMemory = stop = true;
                advanced.notify_all();
                return;
            }
            std::unique_lock<std::mutex> lock(mutex);
            if (stop)
                return;
            ready.emplace(index, std::move(piece));
            if (writing)
                return; // the writer finds it
            writing = true;
            for (auto it = ready.find(next); it != ready.end() && !stop; it = ready.find(next)) {
                const Piece written = std::move(it->second);
                ready.erase(it);
                const bool first = next == 0;
                const bool last = next == bands.count - 1;
                adler = adler32_combine(adler, written.adler, z_off_t(written.length));
                uchar check[4];
                putU32(check, quint32(adler));
                lock.unlock();
                static const uchar zlibHeader[2] = {0x78, 0x9C}; // deflate, 32 KB window, default level
                const bool put = sink.chunk("IDAT", {Span {zlibHeader, first ? 2u : 0u},
                                                     Span {written.bytes.constData(), size_t(written.bytes.size())},
                                                     Span {check, last ? 4u : 0u}});
                lock.lock();
                ++next;
                stop = stop || !put;
                advanced.notify_all();
            }
            writing = false;
        });
        if (outOfMemory)
            return fail(tr("There is not enough memory to save the image."));
        if (sink.failed || !sink.chunk("IEND", QByteArray()))
            return fail(sink.reason);
        return true;
    } catch (const std::bad_alloc&) {
        return fail(tr("There is not enough memory to save the image."));
    }
}
