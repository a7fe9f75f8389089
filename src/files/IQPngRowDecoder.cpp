// PNG rows through libpng, for reads that want the picture smaller: Qt's
// plug-in reduces while reading only the colour types it decodes to 32 bits,
// and decodes grey, palette and 16-bit pictures whole first. Here every
// type is brought to 8-bit BGRA one row at a time and reduced as it comes.
// Interlaced files deliver their rows in seven passes and are left to Qt.
//
// Ancillary chunks the program never uses (text, suggested palettes, EXIF,
// histograms ...) are never inflated, here or on Qt's road: a 2 MB file of
// compressed text chunks can ask for gigabytes. The colour chunks are kept:
// IQImageIO reads them from the file's bytes, and its conversion into sRGB
// is applied here to every row before it is reduced (16-bit rows before
// they become 8-bit), so a thumbnail is the whole picture's average.
#include "files/IQAreaScaler.h"
#include "files/IQImageDecoders.h"
#include "files/IQImageLimits.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <csetjmp>
#include <memory>
#include <vector>

#include <png.h>

namespace {

// The chunk types no road of the program reads: text, EXIF, suggested
// palettes and the like. Critical chunks, transparency, the colour space
// and what Qt's reader turns into the picture's resolution and offset
// (pHYs, oFFs) are kept.
constexpr char unusedChunks[][5] = {"tEXt", "zTXt", "iTXt", "eXIf", "sPLT", "hIST",
                                    "tIME", "bKGD", "sBIT", "pCAL", "sCAL", "sTER"};

bool isUnused(const uchar* type)
{
    return std::any_of(std::begin(unusedChunks), std::end(unusedChunks),
                       [type](const char* name) { return std::memcmp(type, name, 4) == 0; });
}

// The largest single ancillary chunk libpng will hold (an ICC profile, once
// inflated): profiles of real devices stay below a megabyte.
constexpr png_alloc_size_t chunkLimit = 8 * 1024 * 1024;

struct PngReader
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    QIODevice* device = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colourType = 0;
    int interlace = 0;
    bool alpha = false;
    bool grey = false; // grey without transparency: one byte a pixel
    // The file's colours into sRGB, applied to each row before it is
    // reduced; a 16-bit picture's rows are read at 16 bits (RGBA, or grey)
    // and converted before they become 8-bit (`wide`).
    const IQColorConversion* colour = nullptr;
    bool wideRows = false;
    std::vector<png_byte> row;
    std::vector<quint16> wide;
    std::unique_ptr<IQAreaScaler> scaler;

    ~PngReader()
    {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

void readData(png_structp png, png_bytep data, size_t length)
{
    auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
    if (r->device->read(reinterpret_cast<char*>(data), qint64(length)) != qint64(length))
        png_error(png, "the file ends too early");
}

[[noreturn]] void onError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void skipUnusedChunks(png_structp png)
{
    std::vector<png_byte> names;
    for (const char* name : unusedChunks)
        names.insert(names.end(), name, name + 5); // with its terminating zero
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, names.data(), int(std::size(unusedChunks)));
    png_set_chunk_malloc_max(png, chunkLimit);
}

bool readPngHeader(PngReader& r)
{
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    png_read_info(r.png, r.info);
    png_get_IHDR(r.png, r.info, &r.width, &r.height, &r.depth, &r.colourType, &r.interlace, nullptr, nullptr);
    r.alpha = (r.colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(r.png, r.info, PNG_INFO_tRNS);
    r.grey = r.colourType == PNG_COLOR_TYPE_GRAY && !r.alpha;
    return true;
}

// Grey to one byte a pixel, every other colour type and depth to 8-bit
// blue, green, red, alpha.
bool setUpRows(PngReader& r)
{
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    png_set_expand(r.png); // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    if (r.wideRows) {
        // Little-endian 16-bit RGBA or grey, as the conversion takes them.
        png_set_swap(r.png);
        if (!r.grey && !r.alpha)
            png_set_filler(r.png, 0xFFFF, PNG_FILLER_AFTER);
        png_read_update_info(r.png, r.info);
        return png_get_rowbytes(r.png, r.info) == size_t(r.width) * (r.grey ? 2 : 8);
    }
    png_set_scale_16(r.png);
    if (!r.grey) {
        png_set_gray_to_rgb(r.png);
        png_set_bgr(r.png);
        if (!r.alpha)
            png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
    }
    png_read_update_info(r.png, r.info);
    return png_get_rowbytes(r.png, r.info) == size_t(r.width) * (r.grey ? 1 : 4);
}

void premultiply(QRgb* pixels, int count)
{
    for (int x = 0; x < count; ++x) {
        const QRgb p = pixels[x];
        const uint a = qAlpha(p);
        if (a == 255)
            continue;
        pixels[x] = qRgba(qRed(p) * a / 255, qGreen(p) * a / 255, qBlue(p) * a / 255, int(a));
    }
}

bool readRows(PngReader& r)
{
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    auto* pixels = reinterpret_cast<QRgb*>(r.row.data());
    for (png_uint_32 y = 0; y < r.height; ++y) {
        if (r.wideRows) {
            png_read_row(r.png, reinterpret_cast<png_bytep>(r.wide.data()), nullptr);
            if (r.grey)
                r.colour->grey16Row(r.wide.data(), r.row.data(), int(r.width));
            else
                r.colour->rgba16Row(r.wide.data(), pixels, int(r.width));
        } else {
            png_read_row(r.png, r.row.data(), nullptr);
            if (r.colour && r.grey)
                r.colour->greyRow(r.row.data(), int(r.width));
            else if (r.colour)
                r.colour->rgbaRow(pixels, int(r.width));
        }
        if (r.grey) {
            r.scaler->addGreyRow(r.row.data());
            continue;
        }
        if (r.alpha)
            premultiply(pixels, int(r.width));
        r.scaler->addRow(pixels);
    }
    // Up to the end chunk: a file cut after its last row is still damaged.
    png_read_end(r.png, nullptr);
    return true;
}

// The format Qt's plug-in would decode the whole picture to, for the
// memory cap: the same file is judged alike on every road.
QImage::Format wholeFormat(const PngReader& r)
{
    if (r.colourType == PNG_COLOR_TYPE_PALETTE)
        return r.depth == 1 ? QImage::Format_Mono : QImage::Format_Indexed8;
    if (r.colourType == PNG_COLOR_TYPE_GRAY && !r.alpha)
        return r.depth == 1 ? QImage::Format_Mono : r.depth == 16 ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8;
    if (r.depth == 16)
        return QImage::Format_RGBA64;
    return r.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
}

quint32 bigEndian32(const uchar* p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

// A PNG as Qt's reader is to see it: the file's bytes without the unused
// chunks, each read served from the ranges of the file that are kept.
class KeptChunks : public QIODevice
{
public:
    struct Range
    {
        qint64 at;     // where the range starts in what this device shows
        qint64 source; // and in the file
        qint64 length;
    };

    KeptChunks(QIODevice* source, std::vector<Range> ranges)
        : m_source(source)
        , m_ranges(std::move(ranges))
    {
        m_size = m_ranges.empty() ? 0 : m_ranges.back().at + m_ranges.back().length;
    }

    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char* data, qint64 wanted) override
    {
        qint64 done = 0;
        qint64 at = pos();
        // The first range that ends past `at`.
        auto range = std::upper_bound(m_ranges.begin(), m_ranges.end(), at,
                                      [](qint64 value, const Range& r) { return value < r.at + r.length; });
        while (done < wanted && range != m_ranges.end()) {
            const qint64 offset = at - range->at;
            const qint64 count = qMin(wanted - done, range->length - offset);
            if (!m_source->seek(range->source + offset))
                return done > 0 ? done : -1;
            const qint64 got = m_source->read(data + done, count);
            if (got <= 0)
                return done > 0 ? done : -1;
            done += got;
            at += got;
            if (got < count)
                break;
            ++range;
        }
        return done;
    }

    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice* m_source;
    std::vector<Range> m_ranges;
    qint64 m_size = 0;
};

} // namespace

std::unique_ptr<QIODevice> IQImageDecoders::pngWithoutUnusedChunks(QIODevice* source, const uchar* data, qint64 size)
{
    constexpr qint64 signature = 8;
    if (!source || !data || size < signature)
        return nullptr;
    std::vector<KeptChunks::Range> ranges;
    qint64 kept = 0;
    const auto keep = [&ranges, &kept](qint64 from, qint64 length) {
        if (length <= 0)
            return;
        if (!ranges.empty() && ranges.back().source + ranges.back().length == from)
            ranges.back().length += length;
        else
            ranges.push_back({kept, from, length});
        kept += length;
    };
    keep(0, signature);
    qint64 pos = signature;
    bool skipped = false;
    // Chunk by chunk, on the lengths the file states. A chunk whose length
    // runs past the file's end is the file cut short: what follows is left
    // out, so libpng meets the end there and refuses the file, instead of
    // allocating what the length claims.
    bool cut = false;
    while (pos <= size - 12) {
        const qint64 length = bigEndian32(data + pos);
        if (length > size - pos - 12) {
            cut = true;
            break;
        }
        const qint64 chunk = 12 + length;
        if (isUnused(data + pos + 4))
            skipped = true;
        else
            keep(pos, chunk);
        const bool end = std::memcmp(data + pos + 4, "IEND", 4) == 0;
        pos += chunk;
        if (end)
            break;
    }
    if (!cut)
        keep(pos, size - pos);
    if (!skipped && !cut)
        return nullptr;
    auto device = std::make_unique<KeptChunks>(source, std::move(ranges));
    device->open(QIODevice::ReadOnly);
    return device;
}

IQImageDecoders::Result IQImageDecoders::readPngRows(const Job& job)
{
    PngReader r;
    r.device = job.device;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!r.png)
        return failed(IQImageIO::damagedMessage());
    r.info = png_create_info_struct(r.png);
    if (!r.info)
        return failed(IQImageIO::damagedMessage());
    png_set_read_fn(r.png, &r, readData);
    // The header's size is judged below, against the file and the cap.
    png_set_user_limits(r.png, 0x7FFFFFFF, 0x7FFFFFFF);
    skipUnusedChunks(r.png);

    if (!readPngHeader(r))
        return failed(IQImageIO::damagedMessage());
    const QSize stored(int(qMin<png_uint_32>(r.width, 0x7FFFFFFF)), int(qMin<png_uint_32>(r.height, 0x7FFFFFFF)));
    Result result;
    if (!judgeHeader(job, stored, IQImageLimits::weighedByReaders(wholeFormat(r)), QImageIOHandler::TransformationNone,
                     &result))
        return result;
    const QSize target = storedTarget(job, stored, QImageIOHandler::TransformationNone);
    if (r.interlace != PNG_INTERLACE_NONE || !target.isValid()) {
        result.status = Result::Declined;
        return result;
    }

    // Grey with alpha is widened to colour here, which a grey profile does
    // not describe: IQImageIO converts it after the reduction.
    const bool colourType = r.colourType != PNG_COLOR_TYPE_GRAY && r.colourType != PNG_COLOR_TYPE_GRAY_ALPHA;
    if (job.colour
        && ((job.colour->model() == IQColorConversion::Model::Rgb && colourType)
            || (job.colour->model() == IQColorConversion::Model::Grey && r.grey)))
        r.colour = job.colour;
    r.wideRows = r.colour && r.depth == 16;
    if (!setUpRows(r))
        return failed(IQImageIO::damagedMessage());
    if (r.wideRows)
        r.wide.resize(size_t(r.width) * (r.grey ? 1 : 4));
    const QSize reduced = target.boundedTo(stored);
    using Rows = IQAreaScaler::Rows;
    r.scaler = std::make_unique<IQAreaScaler>(stored, reduced, r.grey ? Rows::Grey : r.alpha ? Rows::Alpha : Rows::Opaque);
    if (!r.scaler->isValid())
        return failed(IQImageLimits::tooLargeMessage(stored, int(job.wholeLimit >> 20)));
    r.row.resize(size_t(r.width) * 4); // grey rows use a quarter
    if (!readRows(r))
        return failed(IQImageIO::damagedMessage());
    result.image = scaledTo(r.scaler->result(), target);
    result.coloured = r.colour != nullptr;
    result.status = result.image.isNull() ? Result::Failed : Result::Done;
    if (result.image.isNull())
        result.error = IQImageLimits::tooLargeMessage(stored, int(job.wholeLimit >> 20));
    return result;
}
