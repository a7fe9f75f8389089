#pragma once

// Picture files of the kinds users have, made inside the tests with the
// formats' own libraries (libjpeg, libpng, libtiff) or written byte by
// byte where a format is simple (BMP, GIF, the EXIF block): every choice a
// real writer makes (sampling, progression, restart markers, colour
// profiles, bit depths, tiles, planes, pages, orientation, fax coding) is
// made here on purpose, so that a test knows exactly what a file holds.

#include "ImageFixtures.h"

#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

namespace ValidImageFiles {

// Fills one row of samples, as the format packs them, for row `y`.
using RowMaker = std::function<void(int y, uchar* row)>;

// --- pictures -------------------------------------------------------------

// A well-mixed 32-bit hash of a position: grain that no reduction can
// mistake for smooth content.
inline quint32 grainAt(int x, int y, quint32 salt)
{
    quint32 h = quint32(x) * 73856093u ^ quint32(y) * 19349663u ^ salt * 83492791u;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

// A photograph-like picture: red rising to the right, green downwards, a
// blue wave across, a bright disc up left and a dark block down right. No
// two corners alike, so a picture turned or mirrored the wrong way differs
// everywhere. With `grain`, every channel carries noise of +-16 levels.
inline QImage photo(int width, int height, bool grain = false)
{
    QImage image(width, height, QImage::Format_RGB32);
    const double discX = 0.3 * width, discY = 0.35 * height, radius = 0.18 * std::min(width, height);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double fy = height > 1 ? double(y) / (height - 1) : 0.0;
        for (int x = 0; x < width; ++x) {
            const double fx = width > 1 ? double(x) / (width - 1) : 0.0;
            int r = int(30 + 190 * fx);
            int g = int(20 + 200 * fy);
            int b = int(120 + 100 * std::sin(2 * M_PI * (1.5 * fx + fy)));
            if (std::hypot(x - discX, y - discY) < radius) {
                r = 230;
                g = 200;
                b = 40;
            } else if (fx > 0.6 && fx < 0.85 && fy > 0.55 && fy < 0.8) {
                r = 15;
                g = 30;
                b = 60;
            }
            if (grain) {
                r += int(grainAt(x, y, 1) & 31) - 16;
                g += int(grainAt(x, y, 2) & 31) - 16;
                b += int(grainAt(x, y, 3) & 31) - 16;
            }
            line[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
        }
    }
    return image;
}

// The grain photo with an alpha that falls from opaque on the left to
// nearly clear on the right, with grain of its own and a clear hole.
inline QImage photoWithAlpha(int width, int height)
{
    QImage image = photo(width, height, true).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            int a = 255 - 235 * x / std::max(1, width - 1) + int(grainAt(x, y, 4) & 15) - 8;
            if (std::hypot(x - 0.75 * width, y - 0.25 * height) < 0.1 * std::min(width, height))
                a = 0;
            const QRgb p = line[x];
            line[x] = qRgba(qRed(p), qGreen(p), qBlue(p), qBound(0, a, 255));
        }
    }
    return image;
}

// The photo's brightness, 0..255.
inline int greyAt(const QImage& photo, int x, int y)
{
    const QRgb p = photo.pixel(x, y);
    return (qRed(p) * 11 + qGreen(p) * 16 + qBlue(p) * 5) / 32;
}

// Rows of 8-bit samples taken from `image` (RGB, or grey when `grey`).
inline RowMaker rowsOf(const QImage& image, bool grey = false)
{
    const QImage packed = image.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    const int bytes = packed.width() * (grey ? 1 : 3);
    return [packed, bytes](int y, uchar* row) { std::memcpy(row, packed.constScanLine(y), size_t(bytes)); };
}

// --- JPEG -----------------------------------------------------------------

// An application segment the writer adds after its own headers.
struct Segment
{
    int marker;      // JPEG_APP0 + n
    QByteArray data; // the payload, without marker and length
};

struct JpegSettings
{
    int quality = 90;
    // The luma's sampling factors; chroma is always 1 x 1. 2 x 2 is 4:2:0,
    // 2 x 1 is 4:2:2, 1 x 1 is 4:4:4.
    int lumaH = 2;
    int lumaV = 2;
    bool grey = false;
    // Four inks stored as given, the rows giving four bytes a pixel; libjpeg
    // adds its Adobe marker, as Photoshop does, and no JFIF segment.
    bool cmyk = false;
    bool progressive = false;
    bool jfif = true;
    int restartInterval = 0; // MCUs between restart markers; 0 for none
    QList<Segment> segments;
};

// Where libjpeg's faults end: a jump back to `jump`, which the caller sets
// where nothing needs destroying; warnings are not printed.
struct JpegFailure
{
    jpeg_error_mgr errors{};
    std::jmp_buf jump{};
};

namespace detail {

[[noreturn]] inline void jpegFailed(j_common_ptr info)
{
    std::longjmp(static_cast<JpegFailure*>(info->client_data)->jump, 1);
}

inline void jpegQuiet(j_common_ptr, int) {}

} // namespace detail

// Sends the faults of `info`, a compressor or a decompressor, to `failure`,
// which must outlive it.
inline void catchJpegFailures(j_common_ptr info, JpegFailure& failure)
{
    info->err = jpeg_std_error(&failure.errors);
    failure.errors.error_exit = detail::jpegFailed;
    failure.errors.emit_message = detail::jpegQuiet;
    info->client_data = &failure;
}

namespace detail {

struct JpegWriter
{
    jpeg_compress_struct info{};
    JpegFailure failure;
    bool created = false;
    unsigned char* memory = nullptr;
    unsigned long size = 0;
};

inline int jpegComponents(const JpegSettings& s)
{
    return s.grey ? 1 : s.cmyk ? 4 : 3;
}

// Everything the library may abandon by a jump happens here, with no
// local that needs destroying.
inline bool compressJpeg(JpegWriter& w, QSize size, const JpegSettings& s, const RowMaker& rows, JSAMPLE* line)
{
    if (setjmp(w.failure.jump))
        return false;
    jpeg_create_compress(&w.info);
    w.created = true;
    jpeg_mem_dest(&w.info, &w.memory, &w.size);
    w.info.image_width = JDIMENSION(size.width());
    w.info.image_height = JDIMENSION(size.height());
    w.info.input_components = jpegComponents(s);
    w.info.in_color_space = s.grey ? JCS_GRAYSCALE : s.cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&w.info);
    jpeg_set_quality(&w.info, s.quality, TRUE);
    if (!s.grey) {
        w.info.comp_info[0].h_samp_factor = s.lumaH;
        w.info.comp_info[0].v_samp_factor = s.lumaV;
        for (int c = 1; c < w.info.num_components; ++c)
            w.info.comp_info[c].h_samp_factor = w.info.comp_info[c].v_samp_factor = 1;
    }
    if (s.progressive)
        jpeg_simple_progression(&w.info);
    w.info.restart_interval = unsigned(s.restartInterval);
    w.info.write_JFIF_header = s.jfif && !s.cmyk ? TRUE : FALSE;
    jpeg_start_compress(&w.info, TRUE);
    for (qsizetype i = 0; i < s.segments.size(); ++i)
        jpeg_write_marker(&w.info, s.segments[i].marker, reinterpret_cast<const JOCTET*>(s.segments[i].data.constData()),
                          unsigned(s.segments[i].data.size()));
    for (int y = 0; y < size.height(); ++y) {
        rows(y, line);
        JSAMPROW row = line;
        jpeg_write_scanlines(&w.info, &row, 1);
    }
    jpeg_finish_compress(&w.info);
    return true;
}

} // namespace detail

// A JPEG of `size` whose rows `rows` gives (RGB or grey bytes); empty if
// libjpeg refused.
inline QByteArray jpegFile(QSize size, const JpegSettings& settings, const RowMaker& rows)
{
    detail::JpegWriter w;
    catchJpegFailures(reinterpret_cast<j_common_ptr>(&w.info), w.failure);
    std::vector<JSAMPLE> line(size_t(size.width()) * size_t(detail::jpegComponents(settings)));
    const bool done = detail::compressJpeg(w, size, settings, rows, line.data());
    QByteArray bytes;
    if (done)
        bytes = QByteArray(reinterpret_cast<const char*>(w.memory), qsizetype(w.size));
    if (w.created)
        jpeg_destroy_compress(&w.info);
    std::free(w.memory);
    return bytes;
}

inline QByteArray jpegFile(const QImage& image, const JpegSettings& settings)
{
    return jpegFile(image.size(), settings, rowsOf(image, settings.grey));
}

// One colour all over, each row the same: a photograph of any size in a
// file of little more than a bit a block.
inline QByteArray flatJpeg(QSize size, QRgb colour, const JpegSettings& settings)
{
    QByteArray line(qsizetype(size.width()) * 3, Qt::Uninitialized);
    for (int x = 0; x < size.width(); ++x) {
        line[3 * x] = char(qRed(colour));
        line[3 * x + 1] = char(qGreen(colour));
        line[3 * x + 2] = char(qBlue(colour));
    }
    return jpegFile(size, settings, [line](int, uchar* row) { std::memcpy(row, line.constData(), size_t(line.size())); });
}

// The TIFF structure inside an EXIF block, in either byte order: its
// header (the order's mark and 42) is written on construction, numbers
// then go in by put() in that order.
struct ExifTiff
{
    explicit ExifTiff(bool bigEndianOrder) : bigEndian(bigEndianOrder)
    {
        bytes = bigEndian ? QByteArray("MM", 2) : QByteArray("II", 2);
        put(42, 2);
    }

    // `value`'s low `size` bytes.
    void put(quint32 value, int size)
    {
        if (bigEndian)
            ImageFixtures::appendBigEndian(bytes, value, size);
        else
            ImageFixtures::appendLittleEndian(bytes, value, size);
    }

    QByteArray bytes;
    bool bigEndian;
};

// The payload of an EXIF block holding only an orientation (1 to 8), in
// either byte order: "Exif\0\0", a TIFF header and one directory of one
// SHORT entry, its value left-justified in the entry's value field.
inline QByteArray exifOrientation(int orientation, bool bigEndian)
{
    ExifTiff tiff(bigEndian);
    tiff.put(8, 4);      // the directory right after the header
    tiff.put(1, 2);      // one entry:
    tiff.put(0x0112, 2); //   orientation
    tiff.put(3, 2);      //   SHORT
    tiff.put(1, 4);      //   one value
    tiff.put(quint32(orientation), 2);
    tiff.put(0, 2);      //   the value field's unused half
    tiff.put(0, 4);      // no next directory
    return QByteArray("Exif\0\0", 6) + tiff.bytes;
}

// The payload of an APP2 segment carrying a whole ICC profile.
inline QByteArray iccSegment(const QByteArray& profile)
{
    return QByteArray("ICC_PROFILE\0", 12) + char(1) + char(1) + profile;
}

// `jpeg` with `count` stray bytes (0, 1, 2 ...) put right before the
// `nth` (0 the first, -1 the last) occurrence of the marker `marker` (0xD9
// the end, 0xDA a scan's start); empty when there is no such marker.
// Entropy-coded data never hold 0xFF followed by anything but 0 or a
// restart marker, so the search cannot land inside a scan.
inline QByteArray withStrayBytes(const QByteArray& jpeg, uchar marker, int nth, int count)
{
    const QByteArray pattern = QByteArray(1, char(0xFF)) + char(marker);
    qsizetype at = nth < 0 ? jpeg.lastIndexOf(pattern) : -1;
    for (int i = 0; i <= nth; ++i) {
        at = jpeg.indexOf(pattern, at + 1);
        if (at < 0)
            return QByteArray();
    }
    if (at < 0)
        return QByteArray();
    QByteArray stray;
    for (int i = 0; i < count; ++i)
        stray += char(i);
    QByteArray out = jpeg;
    out.insert(at, stray);
    return out;
}

// --- PNG ------------------------------------------------------------------

struct PngSettings
{
    int colourType = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    bool interlaced = false;
    QList<QRgb> palette; // with alpha: a tRNS chunk follows the PLTE
    QByteArray iccProfile;
    bool srgb = false;
    double gamma = 0.0; // the file's gamma (gAMA), 0 for none
};

namespace detail {

struct PngWriter
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    QByteArray* out = nullptr;
};

inline void pngWrite(png_structp png, png_bytep data, size_t length)
{
    static_cast<PngWriter*>(png_get_io_ptr(png))->out->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

inline void pngFlush(png_structp) {}

[[noreturn]] inline void pngFailed(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

inline void pngWarned(png_structp, png_const_charp) {}

inline bool compressPng(PngWriter& w, QSize size, const PngSettings& s, png_bytepp rows, const png_color* colours,
                        const png_byte* alphas, int entries, bool anyAlpha)
{
    if (setjmp(png_jmpbuf(w.png)))
        return false;
    png_set_write_fn(w.png, &w, pngWrite, pngFlush);
    png_set_IHDR(w.png, w.info, png_uint_32(size.width()), png_uint_32(size.height()), s.depth, s.colourType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (entries > 0) {
        png_set_PLTE(w.png, w.info, colours, entries);
        if (anyAlpha)
            png_set_tRNS(w.png, w.info, alphas, entries, nullptr);
    }
    if (!s.iccProfile.isEmpty())
        png_set_iCCP(w.png, w.info, "profile", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(s.iccProfile.constData()), png_uint_32(s.iccProfile.size()));
    if (s.srgb)
        png_set_sRGB(w.png, w.info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (s.gamma > 0)
        png_set_gAMA(w.png, w.info, s.gamma);
    png_write_info(w.png, w.info);
    if (s.interlaced)
        png_set_interlace_handling(w.png);
    png_write_image(w.png, rows);
    png_write_end(w.png, w.info);
    return true;
}

} // namespace detail

// Bytes of one PNG row at `settings`' colour type and depth.
inline int pngRowBytes(int width, const PngSettings& settings)
{
    int channels = 1;
    switch (settings.colourType) {
    case PNG_COLOR_TYPE_RGB:
        channels = 3;
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        channels = 4;
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        channels = 2;
        break;
    default:
        break;
    }
    return (width * channels * settings.depth + 7) / 8;
}

// A PNG whose rows `rows` gives, packed as the format stores them (16-bit
// samples big-endian); empty if libpng refused.
inline QByteArray pngFile(QSize size, const PngSettings& settings, const RowMaker& rows)
{
    const int rowBytes = pngRowBytes(size.width(), settings);
    std::vector<std::vector<png_byte>> data(size_t(size.height()), std::vector<png_byte>(size_t(rowBytes)));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < size.height(); ++y) {
        rows(y, data[size_t(y)].data());
        pointers.push_back(data[size_t(y)].data());
    }
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    bool anyAlpha = false;
    for (QRgb entry : settings.palette) {
        colours.push_back(png_color{png_byte(qRed(entry)), png_byte(qGreen(entry)), png_byte(qBlue(entry))});
        alphas.push_back(png_byte(qAlpha(entry)));
        anyAlpha = anyAlpha || qAlpha(entry) != 255;
    }
    QByteArray out;
    detail::PngWriter w;
    w.out = &out;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, detail::pngFailed, detail::pngWarned);
    if (!w.png)
        return QByteArray();
    w.info = png_create_info_struct(w.png);
    const bool done = w.info
                      && detail::compressPng(w, size, settings, pointers.data(), colours.data(), alphas.data(),
                                             int(colours.size()), anyAlpha);
    png_destroy_write_struct(&w.png, &w.info);
    return done ? out : QByteArray();
}

// --- TIFF -----------------------------------------------------------------

struct TiffPage
{
    QSize size;
    int samples = 3;
    int bits = 8;
    int photometric = PHOTOMETRIC_RGB;
    int compression = COMPRESSION_NONE;
    int predictor = 0;         // PREDICTOR_HORIZONTAL with LZW or deflate; 0 for none
    bool planarSeparate = false;
    QSize tile;                // stored in tiles of this size when valid
    int rowsPerStrip = 16;     // 0: the whole picture in one strip
    int orientation = 0;       // 0: no orientation tag
    QList<int> extraSamples;   // EXTRASAMPLE_UNASSALPHA and the like
    std::vector<quint16> colourMap; // red, green, blue entries (2^bits each) of a palette
    double dpi = 0.0;
    RowMaker rows;             // a row of interleaved samples (16-bit ones in this machine's order)
};

namespace detail {

struct TiffMemory
{
    QByteArray data;
    qint64 at = 0;
};

inline tmsize_t tiffRead(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* m = static_cast<TiffMemory*>(handle);
    const qint64 count = qBound<qint64>(0, m->data.size() - m->at, qint64(size));
    std::memcpy(buffer, m->data.constData() + m->at, size_t(count));
    m->at += count;
    return tmsize_t(count);
}

inline tmsize_t tiffWrite(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* m = static_cast<TiffMemory*>(handle);
    if (m->at + qint64(size) > m->data.size())
        m->data.resize(m->at + qint64(size));
    std::memcpy(m->data.data() + m->at, buffer, size_t(size));
    m->at += qint64(size);
    return size;
}

inline toff_t tiffSeek(thandle_t handle, toff_t offset, int whence)
{
    auto* m = static_cast<TiffMemory*>(handle);
    qint64 to = qint64(offset);
    if (whence == SEEK_CUR)
        to += m->at;
    else if (whence == SEEK_END)
        to += m->data.size();
    if (to < 0)
        return toff_t(-1);
    m->at = to; // past the end is fine: a write there fills the gap
    return toff_t(to);
}

inline int tiffClose(thandle_t)
{
    return 0;
}

inline toff_t tiffSize(thandle_t handle)
{
    return toff_t(static_cast<TiffMemory*>(handle)->data.size());
}

inline int tiffMap(thandle_t, void**, toff_t*)
{
    return 0;
}

inline void tiffUnmap(thandle_t, void*, toff_t) {}

inline bool writeTiffPage(TIFF* tiff, const TiffPage& page)
{
    const int width = page.size.width();
    const int height = page.size.height();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(page.bits));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(page.samples));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(page.photometric));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(page.compression));
    if (page.compression == COMPRESSION_JPEG) {
        TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, 90);
        // RGB rows in, YCbCr in the file, as cameras and scanners store it.
        if (page.photometric == PHOTOMETRIC_YCBCR)
            TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    }
    if (page.samples > 1) // of one sample, as most writers leave it out
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(page.planarSeparate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));
    if (page.predictor)
        TIFFSetField(tiff, TIFFTAG_PREDICTOR, uint16_t(page.predictor));
    if (page.orientation)
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, uint16_t(page.orientation));
    if (!page.extraSamples.isEmpty()) {
        std::vector<uint16_t> kinds(page.extraSamples.begin(), page.extraSamples.end());
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(kinds.size()), kinds.data());
    }
    if (!page.colourMap.empty()) {
        const size_t entries = size_t(1) << page.bits;
        std::vector<uint16_t> map(page.colourMap.begin(), page.colourMap.end());
        TIFFSetField(tiff, TIFFTAG_COLORMAP, map.data(), map.data() + entries, map.data() + 2 * entries);
    }
    if (page.dpi > 0) {
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(page.dpi));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(page.dpi));
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
    }

    const size_t rowBytes = (size_t(width) * size_t(page.samples) * size_t(page.bits) + 7) / 8;
    std::vector<uchar> row(rowBytes);
    if (page.tile.isValid()) {
        // Tiles of whole bytes a pixel: the picture is gathered first.
        const int pixelBytes = page.samples * page.bits / 8;
        std::vector<uchar> all(rowBytes * size_t(height));
        for (int y = 0; y < height; ++y)
            page.rows(y, all.data() + rowBytes * size_t(y));
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, uint32_t(page.tile.width()));
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, uint32_t(page.tile.height()));
        std::vector<uchar> tile(size_t(page.tile.width()) * size_t(page.tile.height()) * size_t(pixelBytes));
        for (int ty = 0; ty < height; ty += page.tile.height()) {
            for (int tx = 0; tx < width; tx += page.tile.width()) {
                std::fill(tile.begin(), tile.end(), uchar(0));
                for (int y = 0; y < page.tile.height() && ty + y < height; ++y) {
                    const int count = std::min(page.tile.width(), width - tx);
                    std::memcpy(tile.data() + size_t(y) * size_t(page.tile.width()) * size_t(pixelBytes),
                                all.data() + rowBytes * size_t(ty + y) + size_t(tx) * size_t(pixelBytes),
                                size_t(count) * size_t(pixelBytes));
                }
                if (TIFFWriteTile(tiff, tile.data(), uint32_t(tx), uint32_t(ty), 0, 0) < 0)
                    return false;
            }
        }
        return TIFFWriteDirectory(tiff) == 1;
    }

    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(page.rowsPerStrip > 0 ? page.rowsPerStrip : height));
    if (page.planarSeparate) {
        // One plane a sample, of whole bytes.
        const int sampleBytes = page.bits / 8;
        std::vector<uchar> plane(size_t(width) * size_t(sampleBytes));
        for (int s = 0; s < page.samples; ++s) {
            for (int y = 0; y < height; ++y) {
                page.rows(y, row.data());
                for (int x = 0; x < width; ++x)
                    std::memcpy(plane.data() + size_t(x) * size_t(sampleBytes),
                                row.data() + (size_t(x) * size_t(page.samples) + size_t(s)) * size_t(sampleBytes),
                                size_t(sampleBytes));
                if (TIFFWriteScanline(tiff, plane.data(), uint32_t(y), uint16_t(s)) < 0)
                    return false;
            }
        }
        return TIFFWriteDirectory(tiff) == 1;
    }
    for (int y = 0; y < height; ++y) {
        page.rows(y, row.data());
        if (TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0) < 0)
            return false;
    }
    return TIFFWriteDirectory(tiff) == 1;
}

} // namespace detail

// A TIFF of one or more pages, little-endian; empty if libtiff refused.
inline QByteArray tiffFile(const QList<TiffPage>& pages)
{
    detail::TiffMemory memory;
    TIFF* out = TIFFClientOpen("memory", "w", &memory, detail::tiffRead, detail::tiffWrite, detail::tiffSeek,
                               detail::tiffClose, detail::tiffSize, detail::tiffMap, detail::tiffUnmap);
    if (!out)
        return QByteArray();
    bool done = true;
    for (const TiffPage& page : pages)
        done = done && detail::writeTiffPage(out, page);
    TIFFClose(out);
    return done ? memory.data : QByteArray();
}

// A page of paper at `dpi`, 1 bit a pixel, 0 white, with `ink` black, coded
// as a fax (Group 4) in one strip, as scanners store documents.
inline TiffPage faxPage(QSize size, const QList<QRect>& ink, double dpi)
{
    TiffPage page;
    page.size = size;
    page.samples = 1;
    page.bits = 1;
    page.photometric = PHOTOMETRIC_MINISWHITE;
    page.compression = COMPRESSION_CCITTFAX4;
    page.rowsPerStrip = 0;
    page.dpi = dpi;
    const int width = size.width();
    page.rows = [ink, width](int y, uchar* row) {
        std::memset(row, 0, size_t((width + 7) / 8));
        for (const QRect& r : ink) {
            if (y < r.top() || y > r.bottom())
                continue;
            for (int x = std::max(0, r.left()); x <= std::min(width - 1, r.right()); ++x)
                row[x >> 3] |= uchar(0x80 >> (x & 7));
        }
    };
    return page;
}

// --- BMP, GIF ---------------------------------------------------------------

// A 24-bit BMP stored top row first, as a negative height in its header
// says; rows padded to four bytes.
inline QByteArray topDownBmp(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    QByteArray bmp("BM", 2);
    ImageFixtures::appendLittleEndian(bmp, quint32(54 + rowBytes * height), 4);
    ImageFixtures::appendLittleEndian(bmp, 0, 4);
    ImageFixtures::appendLittleEndian(bmp, 54, 4);
    ImageFixtures::appendLittleEndian(bmp, 40, 4);
    ImageFixtures::appendLittleEndian(bmp, quint32(width), 4);
    ImageFixtures::appendLittleEndian(bmp, quint32(-height), 4);
    ImageFixtures::appendLittleEndian(bmp, 1, 2);
    ImageFixtures::appendLittleEndian(bmp, 24, 2);
    ImageFixtures::appendLittleEndian(bmp, 0, 4); // plain rows
    ImageFixtures::appendLittleEndian(bmp, quint32(rowBytes * height), 4);
    ImageFixtures::appendLittleEndian(bmp, 2835, 4); // 72 dpi
    ImageFixtures::appendLittleEndian(bmp, 2835, 4);
    ImageFixtures::appendLittleEndian(bmp, 0, 4);
    ImageFixtures::appendLittleEndian(bmp, 0, 4);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        QByteArray row;
        for (int x = 0; x < width; ++x) {
            row += char(qBlue(line[x]));
            row += char(qGreen(line[x]));
            row += char(qRed(line[x]));
        }
        row += QByteArray(rowBytes - row.size(), '\0');
        bmp += row;
    }
    return bmp;
}

// A GIF of one frame with a table of 256 colours, holding the indices of
// `indexed` (Format_Indexed8, at most 256 colours); `transparent` the
// index shown clear, or -1. The LZW codes stay 9 bits wide: each pixel is
// coded on its own and the table is cleared every 200 pixels, long before
// it could reach 512 entries.
inline QByteArray gif256(const QImage& indexed, int transparent = -1)
{
    const int width = indexed.width();
    const int height = indexed.height();
    QByteArray gif("GIF89a", 6);
    ImageFixtures::appendLittleEndian(gif, quint32(width), 2);
    ImageFixtures::appendLittleEndian(gif, quint32(height), 2);
    gif += char(0xF7); // a global table of 256 entries, 8 bits a primary
    gif += char(0);    // background
    gif += char(0);    // square pixels
    const QList<QRgb> table = indexed.colorTable();
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < table.size() ? table.at(i) : qRgb(0, 0, 0);
        gif += char(qRed(c));
        gif += char(qGreen(c));
        gif += char(qBlue(c));
    }
    if (transparent >= 0) {
        gif += QByteArray("\x21\xF9\x04\x01\x00\x00", 6); // graphic control: a transparent index
        gif += char(transparent);
        gif += char(0);
    }
    gif += char(0x2C);
    ImageFixtures::appendLittleEndian(gif, 0, 2);
    ImageFixtures::appendLittleEndian(gif, 0, 2);
    ImageFixtures::appendLittleEndian(gif, quint32(width), 2);
    ImageFixtures::appendLittleEndian(gif, quint32(height), 2);
    gif += char(0); // no local table, not interlaced

    const int clear = 256;
    const int end = 257;
    QByteArray packed;
    quint32 bits = 0;
    int count = 0;
    const auto put = [&](int code) {
        bits |= quint32(code) << count;
        count += 9;
        while (count >= 8) {
            packed += char(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    int sinceClear = 0;
    for (int y = 0; y < height; ++y) {
        const uchar* line = indexed.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            if (sinceClear == 0)
                put(clear);
            put(line[x]);
            sinceClear = (sinceClear + 1) % 200;
        }
    }
    put(end);
    if (count > 0)
        packed += char(bits & 0xFF);
    gif += char(8); // LZW code size
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        gif += char(block.size());
        gif += block;
    }
    gif += char(0);
    gif += char(0x3B);
    return gif;
}

} // namespace ValidImageFiles
