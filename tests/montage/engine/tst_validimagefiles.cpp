// One table of valid picture files of the kinds users have (JPEG of every
// sampling, progression, restart markers, orientation and colour profile,
// with the stray bytes some cameras leave; PNG of every depth and colour
// type; TIFF of every compression and layout, fax pages included; BMP
// stored either way up; GIF; WebP; photographs of 45 and 96 megapixels)
// run through every road by which the program reads a picture: the whole
// read and its size query, the browser's thumbnail, the montage tile and
// its block, the panorama photo at full, half and quarter size and its size
// query, and for PNG the project's stored preview. No road may refuse any
// of them, and all must show the same picture:
//
// - every size query states the upright size;
// - the whole read is exactly what Qt's own reader makes of the file, with
//   the orientation applied (in ARGB32, alpha included), or, where Qt's
//   reader is wrong (it drops the alpha of a grey TIFF), what was written;
// - a reduced read is that picture averaged over the area each of its
//   pixels covers (see areaAverage) within 2 levels a channel, alpha
//   included where the picture has it; a JPEG's reduced read within 6
//   levels of mean difference (see dctTolerance);
// - every road gives the whole read's colour space.
//
// The roads run in a child process (this program started again), so that
// a road that crashes or never returns costs only the row it was reading:
// the rows after it go to a new child.
#include "panorama/engine/IQPanoramaEngine.h"
#include "montage/engine/IQZorivuvBlock.h"
#include "montage/engine/IQZorivuvTileReader.h"
#include "files/IQImageFileItem.h"
#include "files/IQImageIO.h"
#include "files/IQImageLimits.h"

#include "../../files/ValidImageFiles.h"
#include "support/MemoryProbeMain.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QColorSpace>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace ValidImageFiles;

// Where a row's expected picture comes from.
enum class Reference {
    QtReader, // Qt's own reader, orientation applied
    Written,  // the picture as written: Qt's reader is wrong about the file
    Page,     // white paper with black ink where written
    FlatTwin, // one colour all over: what Qt's reader makes of a small file written alike
};

struct Row
{
    QString tag;
    QString name;   // the file's name in the table's folder
    QSize upright;  // the size every road states, the orientation applied
    std::function<QByteArray()> make;
    Reference reference = Reference::QtReader;
    std::function<QImage()> written; // Written: the picture, ARGB32
    QList<QRect> ink;                // Page
    std::function<QByteArray()> twin; // FlatTwin
    bool dctScaled = false;          // a JPEG: reduced reads are scaled in the DCT
    bool wholeRoads = true;          // false: the reduced roads and size queries only
    // False for the large photographs, each of whose reads costs seconds:
    // of the reduced roads only the thumbnail, the tile and the quarter-size
    // panorama photo read them.
    bool everyReducedRoad = true;
    bool inMemory = false;           // a PNG: the project's stored preview reads it too
    qint64 mostBytes = 0;            // the file is this small, or the row is not what it says
};

// A reduced read of a JPEG is scaled by libjpeg while it decodes (by 1/2,
// 1/4 or 1/8, then smoothly to the size): its pixels come from a smaller
// inverse DCT of each block, and its chroma is upsampled at that scale,
// not from an average of the decoded pixels. On photographic content the
// two differ by a few levels on average (most in the smallest results,
// where sharp edges weigh most); 6 levels of mean absolute difference a
// channel allows that, while a picture turned, mirrored or in the wrong
// colours (tens of levels) still fails.
constexpr double dctTolerance = 6.0;
// A lossless reduced read against the exact area average: rounding, and
// the alpha premultiplied before averaging (at most a level each).
constexpr int areaTolerance = 2;
// A road that keeps no alpha (the tile block, the panorama photo) is
// compared in colour premultiplied by the reference's alpha: the colour it
// keeps was divided by an alpha that may itself be off by areaTolerance,
// which brings that much more, and one rounding.
constexpr int opaqueSlack = areaTolerance + 1;

const QSize thumbnailBox(160, 120);
const QSize tileSize(40, 40);

// --- the table -------------------------------------------------------------

// The grey-with-alpha TIFF's alpha: falling from opaque at the top left to
// clear at the bottom right, with a little grain.
int alphaOfTiff(int x, int y, QSize size)
{
    return qBound(0, 255 - 255 * (x + y) / (size.width() + size.height() - 2) + int(grainAt(x, y, 7) & 7) - 4, 255);
}

// A line of "text" on an A4 page at 600 dpi: words of letters, some with
// ascenders, some with descenders.
QList<QRect> lineOfText()
{
    QList<QRect> letters;
    int x = 600;
    for (int i = 0; i < 40; ++i) {
        const int width = 30 + (i * 37) % 50;
        const int ascender = i % 3 == 0 ? 25 : 0;
        const int descender = i % 4 == 1 ? 22 : 0;
        letters << QRect(x, 940 - ascender, width, 60 + ascender + descender);
        x += width + 12 + (i % 5 == 4 ? 45 : 0);
    }
    return letters;
}

// Rows of 8-bit grey `depth`-bit samples (1, 2, 4, 8 or 16) of `picture`'s
// brightness, packed as PNG stores them.
RowMaker greyPngRows(const QImage& picture, int depth)
{
    return [picture, depth](int y, uchar* row) {
        const int width = picture.width();
        if (depth == 16) {
            for (int x = 0; x < width; ++x) {
                row[2 * x] = uchar(greyAt(picture, x, y));
                row[2 * x + 1] = uchar(grainAt(x, y, 5));
            }
            return;
        }
        std::memset(row, 0, size_t((width * depth + 7) / 8));
        for (int x = 0; x < width; ++x) {
            const int value = greyAt(picture, x, y) >> (8 - depth);
            const int bit = x * depth;
            row[bit >> 3] |= uchar(value << (8 - depth - (bit & 7)));
        }
    };
}

// Rows of `picture` (ARGB32) as PNG stores RGBA at `depth` 8 or 16; the
// low byte of a 16-bit sample is grain, so that 16 bits carry more.
RowMaker rgbaPngRows(const QImage& picture, int depth)
{
    return [picture, depth](int y, uchar* row) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int values[4] = {qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x])};
            for (int c = 0; c < 4; ++c) {
                if (depth == 8) {
                    row[4 * x + c] = uchar(values[c]);
                } else {
                    row[8 * x + 2 * c] = uchar(values[c]);
                    row[8 * x + 2 * c + 1] = uchar(grainAt(x, y, quint32(10 + c)));
                }
            }
        }
    };
}

// A palette of `entries` colours, the first quarter clear to half-clear.
QList<QRgb> paletteWithAlpha(int entries)
{
    QList<QRgb> palette;
    for (int i = 0; i < entries; ++i) {
        const int alpha = i < entries / 8 ? 0 : i < entries / 4 ? 64 + 128 * i / entries : 255;
        palette << qRgba((i * 97) % 256, (i * 53 + 40) % 256, (i * 181 + 90) % 256, alpha);
    }
    return palette;
}

// Indices of a palette of `entries` at `depth` bits: bands and grain.
RowMaker paletteRows(int width, int entries, int depth)
{
    return [width, entries, depth](int y, uchar* row) {
        std::memset(row, 0, size_t((width * depth + 7) / 8));
        for (int x = 0; x < width; ++x) {
            const int index = (x / 13 + (y / 11) * 5 + int(grainAt(x, y, 6) % 3)) % entries;
            const int bit = x * depth;
            row[bit >> 3] |= uchar(index << (8 - depth - (bit & 7)));
        }
    };
}

// 16-bit RGB samples in this machine's order, the low byte grain.
RowMaker rgb16Rows(const QImage& picture)
{
    return [picture](int y, uchar* row) {
        auto* samples = reinterpret_cast<quint16*>(row);
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int values[3] = {qRed(line[x]), qGreen(line[x]), qBlue(line[x])};
            for (int c = 0; c < 3; ++c)
                samples[3 * x + c] = quint16(values[c] << 8 | (grainAt(x, y, quint32(20 + c)) & 0xFF));
        }
    };
}

TiffPage rgbTiffPage(const QImage& picture, int compression)
{
    TiffPage page;
    page.size = picture.size();
    page.compression = compression;
    page.rows = rowsOf(picture);
    return page;
}

// The indices of `picture` on a 256-colour cube (8 reds, 8 greens, 4
// blues); the last index only where `holes` makes holes.
QImage indexedPicture(const QImage& picture, bool holes)
{
    QImage indexed(picture.size(), QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << qRgb((i & 7) * 36, ((i >> 3) & 7) * 36, (i >> 6) * 85);
    indexed.setColorTable(table);
    for (int y = 0; y < picture.height(); ++y) {
        uchar* line = indexed.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            int index = (qRed(p) >> 5) | ((qGreen(p) >> 5) << 3) | ((qBlue(p) >> 6) << 6);
            if (index == 255)
                index = 254;
            if (holes && (x / 10 + y / 10) % 7 == 0)
                index = 255;
            line[x] = uchar(index);
        }
    }
    return indexed;
}

QList<Row> table()
{
    QList<Row> rows;
    const QSize size(200, 150);
    const QSize turned = size.transposed();
    const QImage scene = photo(size.width(), size.height());
    const QImage grainy = photo(size.width(), size.height(), true);
    const QImage clear = photoWithAlpha(size.width(), size.height());

    const auto add = [&rows](const QString& tag, const QString& name, QSize upright,
                             std::function<QByteArray()> make) -> Row& {
        Row row;
        row.tag = tag;
        row.name = name;
        row.upright = upright;
        row.make = std::move(make);
        rows << row;
        return rows.last();
    };
    const auto addJpeg = [&](const QString& tag, const QString& name, QSize upright, const JpegSettings& settings) {
        add(tag, name, upright, [scene, settings] { return jpegFile(scene, settings); }).dctScaled = true;
    };

    // Stray bytes cameras and editors leave between the segments: libjpeg
    // warns of "extraneous bytes" and reads every pixel.
    JpegSettings baseline;
    add("JPEG, stray bytes before its end", "stray-end.jpg", size, [scene, baseline] {
        return withStrayBytes(jpegFile(scene, baseline), 0xD9, -1, 20);
    }).dctScaled = true;
    JpegSettings progressive;
    progressive.progressive = true;
    add("progressive JPEG, stray bytes between scans", "stray-scan.jpg", size, [scene, progressive] {
        return withStrayBytes(jpegFile(scene, progressive), 0xDA, 2, 20);
    }).dctScaled = true;

    // Large progressive photographs, sampled 4:4:4: every coefficient of
    // every scan is kept until the last scan, several hundred MB of them.
    // One flat colour keeps the files at about a bit a block, and makes
    // every block decode alike: the expected picture is that colour, as
    // Qt's reader decodes it from a small file written alike (decoding a
    // whole 45.6 MP picture again would cost more than its roads do).
    JpegSettings large;
    large.progressive = true;
    large.lumaH = large.lumaV = 1;
    const QRgb largeColour = qRgb(200, 120, 40);
    const auto twin = [large, largeColour] { return flatJpeg(QSize(64, 64), largeColour, large); };
    Row& mp45 = add("progressive 4:4:4 JPEG, 45.6 MP", "progressive-45mp.jpg", QSize(8300, 5500), [large, largeColour] {
        return flatJpeg(QSize(8300, 5500), largeColour, large);
    });
    mp45.reference = Reference::FlatTwin;
    mp45.twin = twin;
    mp45.dctScaled = true;
    mp45.everyReducedRoad = false;
    mp45.mostBytes = 8 << 20;
    // The whole read of 96 MP would take much of the table's time under
    // the sanitizer: this one is read by the reduced roads only, the 45.6
    // MP one above by the whole ones too.
    Row& mp96 = add("progressive 4:4:4 JPEG, 96 MP", "progressive-96mp.jpg", QSize(12000, 8000), [large, largeColour] {
        return flatJpeg(QSize(12000, 8000), largeColour, large);
    });
    mp96.reference = Reference::FlatTwin;
    mp96.twin = twin;
    mp96.dctScaled = true;
    mp96.wholeRoads = false;
    mp96.everyReducedRoad = false;
    mp96.mostBytes = 16 << 20;

    // Grey with unassociated alpha: Qt's reader drops the alpha, so the
    // expected picture is the samples as written.
    {
        const QImage grey = grainy;
        Row& row = add("grey-with-alpha TIFF", "grey-alpha.tif", size, [grey, size] {
            TiffPage page;
            page.size = size;
            page.samples = 2;
            page.photometric = PHOTOMETRIC_MINISBLACK;
            page.compression = COMPRESSION_ADOBE_DEFLATE;
            page.extraSamples = {EXTRASAMPLE_UNASSALPHA};
            page.rows = [grey, size](int y, uchar* line) {
                for (int x = 0; x < size.width(); ++x) {
                    line[2 * x] = uchar(greyAt(grey, x, y));
                    line[2 * x + 1] = uchar(alphaOfTiff(x, y, size));
                }
            };
            return tiffFile({page});
        });
        row.reference = Reference::Written;
        row.written = [grey, size] {
            QImage image(size, QImage::Format_ARGB32);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    const int g = greyAt(grey, x, y);
                    image.setPixel(x, y, qRgba(g, g, g, alphaOfTiff(x, y, size)));
                }
            return image;
        };
    }

    // An A4 page scanned at 600 dpi as a fax (Group 4): 35 megapixels in a
    // kilobyte or two.
    const QSize a4(4961, 7016);
    for (const bool text : {false, true}) {
        const QList<QRect> ink = text ? lineOfText() : QList<QRect>();
        Row& row = add(text ? "A4 page with a line of text, Group 4 TIFF" : "blank A4 page, Group 4 TIFF",
                       text ? "page-text.tif" : "page-blank.tif", a4,
                       [a4, ink] { return tiffFile({faxPage(a4, ink, 600)}); });
        row.reference = Reference::Page;
        row.ink = ink;
        row.mostBytes = text ? 16384 : 4096;
    }

    // A BMP stored top row first (a negative height): the expected picture
    // is what was written, whatever Qt's reader makes of it.
    {
        const QImage picture = photo(201, 150, true);
        Row& row = add("top-down BMP", "top-down.bmp", picture.size(), [picture] { return topDownBmp(picture); });
        row.reference = Reference::Written;
        row.written = [picture] { return picture.convertToFormat(QImage::Format_ARGB32); };
    }

    // JPEG as cameras and editors write it.
    JpegSettings s422;
    s422.lumaV = 1;
    JpegSettings s444;
    s444.lumaH = s444.lumaV = 1;
    JpegSettings grey;
    grey.grey = true;
    JpegSettings restarts;
    restarts.restartInterval = 3;
    JpegSettings profiled;
    profiled.segments << Segment{JPEG_APP0 + 2, iccSegment(QColorSpace(QColorSpace::AdobeRgb).iccProfile())};
    addJpeg("JPEG, baseline 4:2:0", "baseline-420.jpg", size, baseline);
    addJpeg("JPEG, 4:2:2", "baseline-422.jpg", size, s422);
    addJpeg("JPEG, 4:4:4", "baseline-444.jpg", size, s444);
    addJpeg("JPEG, grey", "grey.jpg", size, grey);
    addJpeg("JPEG, progressive", "progressive.jpg", size, progressive);
    addJpeg("JPEG, restart markers", "restarts.jpg", size, restarts);
    addJpeg("JPEG, Adobe RGB profile", "adobe-rgb.jpg", size, profiled);
    for (const bool bigEndian : {false, true}) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            JpegSettings exif;
            exif.jfif = false; // as cameras write it: EXIF first
            exif.segments << Segment{JPEG_APP0 + 1, exifOrientation(orientation, bigEndian)};
            addJpeg(QStringLiteral("JPEG, EXIF orientation %1, %2").arg(orientation).arg(bigEndian ? "MM" : "II"),
                    QStringLiteral("exif-%1-%2.jpg").arg(orientation).arg(bigEndian ? "mm" : "ii"),
                    orientation >= 5 ? turned : size, exif);
        }
    }

    // PNG of every colour type and depth.
    const auto addPng = [&](const QString& tag, const QString& name, const PngSettings& settings,
                            const RowMaker& pngRows) {
        add(tag, name, size, [size, settings, pngRows] { return pngFile(size, settings, pngRows); }).inMemory = true;
    };
    for (const int depth : {1, 2, 4, 8, 16}) {
        PngSettings settings;
        settings.colourType = PNG_COLOR_TYPE_GRAY;
        settings.depth = depth;
        addPng(QStringLiteral("PNG, grey %1 bit").arg(depth), QStringLiteral("grey-%1.png").arg(depth), settings,
               greyPngRows(grainy, depth));
    }
    for (const int depth : {4, 8}) {
        PngSettings settings;
        settings.colourType = PNG_COLOR_TYPE_PALETTE;
        settings.depth = depth;
        settings.palette = paletteWithAlpha(1 << depth);
        addPng(QStringLiteral("PNG, %1-bit palette with tRNS").arg(depth), QStringLiteral("palette-%1.png").arg(depth),
               settings, paletteRows(size.width(), 1 << depth, depth));
    }
    for (const int depth : {8, 16}) {
        PngSettings settings;
        settings.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
        settings.depth = depth;
        addPng(QStringLiteral("PNG, RGBA %1 bit").arg(depth), QStringLiteral("rgba-%1.png").arg(depth), settings,
               rgbaPngRows(clear, depth));
    }
    {
        PngSettings settings;
        settings.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
        settings.interlaced = true;
        addPng("PNG, interlaced RGBA", "interlaced.png", settings, rgbaPngRows(clear, 8));
        PngSettings rgb;
        settings = rgb;
        settings.iccProfile = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
        addPng("PNG, iCCP chunk", "iccp.png", settings, rowsOf(grainy));
        settings = rgb;
        settings.srgb = true;
        addPng("PNG, sRGB chunk", "srgb.png", settings, rowsOf(grainy));
        settings = rgb;
        settings.gamma = 1.0 / 1.8;
        addPng("PNG, gAMA chunk", "gama.png", settings, rowsOf(grainy));
    }

    // TIFF of every compression and layout.
    {
        TiffPage lzw = rgbTiffPage(grainy, COMPRESSION_LZW);
        lzw.predictor = PREDICTOR_HORIZONTAL;
        add("TIFF, LZW", "lzw.tif", size, [lzw] { return tiffFile({lzw}); });
        const TiffPage deflate = rgbTiffPage(grainy, COMPRESSION_ADOBE_DEFLATE);
        add("TIFF, deflate", "deflate.tif", size, [deflate] { return tiffFile({deflate}); });
        const TiffPage packBits = rgbTiffPage(grainy, COMPRESSION_PACKBITS);
        add("TIFF, PackBits", "packbits.tif", size, [packBits] { return tiffFile({packBits}); });
        TiffPage jpeg = rgbTiffPage(grainy, COMPRESSION_JPEG);
        jpeg.photometric = PHOTOMETRIC_YCBCR;
        add("TIFF, JPEG", "jpeg.tif", size, [jpeg] { return tiffFile({jpeg}); });
        TiffPage deep = rgbTiffPage(grainy, COMPRESSION_ADOBE_DEFLATE);
        deep.bits = 16;
        deep.rows = rgb16Rows(grainy);
        add("TIFF, 16-bit RGB", "rgb16.tif", size, [deep] { return tiffFile({deep}); });
        TiffPage palette;
        palette.size = size;
        palette.samples = 1;
        palette.photometric = PHOTOMETRIC_PALETTE;
        palette.compression = COMPRESSION_LZW;
        palette.rows = paletteRows(size.width(), 256, 8);
        palette.colourMap.resize(3 * 256);
        const QList<QRgb> colours = paletteWithAlpha(256);
        for (int i = 0; i < 256; ++i) {
            palette.colourMap[size_t(i)] = quint16(qRed(colours.at(i)) * 257);
            palette.colourMap[size_t(256 + i)] = quint16(qGreen(colours.at(i)) * 257);
            palette.colourMap[size_t(512 + i)] = quint16(qBlue(colours.at(i)) * 257);
        }
        add("TIFF, palette", "palette.tif", size, [palette] { return tiffFile({palette}); });
        TiffPage tiled = rgbTiffPage(grainy, COMPRESSION_LZW);
        tiled.tile = QSize(32, 32);
        add("TIFF, tiled", "tiled.tif", size, [tiled] { return tiffFile({tiled}); });
        TiffPage planar = rgbTiffPage(grainy, COMPRESSION_ADOBE_DEFLATE);
        planar.planarSeparate = true;
        add("TIFF, planar separate", "planar.tif", size, [planar] { return tiffFile({planar}); });
        // The first page is the picture; a second, smaller and different,
        // follows it.
        QImage other = photo(120, 90, true);
        other.invertPixels();
        const TiffPage second = rgbTiffPage(other, COMPRESSION_LZW);
        add("TIFF, two pages", "pages.tif", size, [lzw, second] { return tiffFile({lzw, second}); });
        for (int orientation = 2; orientation <= 8; ++orientation) {
            TiffPage page = rgbTiffPage(grainy, COMPRESSION_NONE);
            page.orientation = orientation;
            add(QStringLiteral("TIFF, orientation %1").arg(orientation), QStringLiteral("orientation-%1.tif").arg(orientation),
                orientation >= 5 ? turned : size, [page] { return tiffFile({page}); });
        }
    }

    // BMP, GIF and WebP.
    {
        const QImage picture = photo(201, 150, true);
        add("BMP", "plain.bmp", picture.size(), [picture] { return ImageFixtures::encode(picture, "bmp"); });
        const QImage indexed = indexedPicture(grainy, false);
        add("GIF", "plain.gif", size, [indexed] { return gif256(indexed); });
        const QImage holes = indexedPicture(grainy, true);
        add("GIF with a transparent colour", "transparent.gif", size, [holes] { return gif256(holes, 255); });
        add("WebP, lossy", "lossy.webp", size, [scene] { return ImageFixtures::encode(scene, "webp", 75); });
        add("WebP, lossless with alpha", "lossless.webp", size,
            [clear] { return ImageFixtures::encode(clear, "webp", 100); });
    }
    return rows;
}

// --- expected pictures ---------------------------------------------------

bool hasAlpha(const QImage& argb32)
{
    for (int y = 0; y < argb32.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb32.constScanLine(y));
        for (int x = 0; x < argb32.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return true;
    }
    return false;
}

// True when every pixel of `image` (32 bits a pixel) is the first one.
bool isFlat(const QImage& image)
{
    if (image.isNull())
        return false;
    const auto* first = reinterpret_cast<const QRgb*>(image.constScanLine(0));
    for (int x = 1; x < image.width(); ++x)
        if (first[x] != first[0])
            return false;
    const size_t bytes = size_t(image.width()) * 4;
    for (int y = 1; y < image.height(); ++y)
        if (std::memcmp(image.constScanLine(y), first, bytes) != 0)
            return false;
    return true;
}

QImage filled(QSize size, QRgb premultiplied)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(premultiplied);
    return image;
}

// How the source pixels of one axis fall into the target's: a source
// pixel s spans [s*T, (s+1)*T) and a target pixel t spans [t*S, (t+1)*S)
// in units of 1/(S*T) of the picture's length, so every overlap is a whole
// number. Reducing (T <= S), a source pixel meets at most two targets.
struct Share
{
    int target;
    quint64 first;  // the overlap with `target`
    quint64 second; // the overlap with target + 1
};

std::vector<Share> shares(int source, int target)
{
    std::vector<Share> out(static_cast<size_t>(source));
    for (int s = 0; s < source; ++s) {
        const qint64 start = qint64(s) * target;
        const qint64 end = start + target;
        const int t = int(start / source);
        const qint64 boundary = qint64(t + 1) * source;
        const qint64 first = std::min(end, boundary) - start;
        out[size_t(s)] = Share{t, quint64(first), quint64(target - first)};
    }
    return out;
}

// `source` (premultiplied ARGB32) reduced to `target` by the exact average
// of the area each target pixel covers, every source pixel weighed by the
// part of it inside; premultiplied, so that a clear pixel adds nothing to
// its neighbours' colour. Sums are whole numbers, rounded once. Null when
// `target` is larger than the picture.
QImage areaAverage(const QImage& source, QSize target)
{
    const int W = source.width(), H = source.height(), w = target.width(), h = target.height();
    if (w < 1 || h < 1 || w > W || h > H)
        return QImage();
    const std::vector<Share> across = shares(W, w);
    const std::vector<Share> down = shares(H, h);
    std::vector<quint64> sums(size_t(w) * size_t(h) * 4, 0);
    std::vector<quint64> line(size_t(w) * 4);
    for (int y = 0; y < H; ++y) {
        std::fill(line.begin(), line.end(), 0);
        const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < W; ++x) {
            const QRgb p = pixels[x];
            const quint64 channels[4] = {quint64(qRed(p)), quint64(qGreen(p)), quint64(qBlue(p)), quint64(qAlpha(p))};
            const Share& s = across[size_t(x)];
            for (int c = 0; c < 4; ++c) {
                line[size_t(s.target) * 4 + size_t(c)] += s.first * channels[c];
                if (s.second)
                    line[size_t(s.target + 1) * 4 + size_t(c)] += s.second * channels[c];
            }
        }
        const Share& s = down[size_t(y)];
        for (size_t i = 0; i < line.size(); ++i) {
            sums[size_t(s.target) * size_t(w) * 4 + i] += s.first * line[i];
            if (s.second)
                sums[size_t(s.target + 1) * size_t(w) * 4 + i] += s.second * line[i];
        }
    }
    // Each target pixel's weights add up to W (across) times H (down).
    const quint64 whole = quint64(W) * quint64(H);
    QImage out(target, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const quint64* v = &sums[(size_t(y) * size_t(w) + size_t(x)) * 4];
            const auto level = [whole](quint64 sum) { return int((sum + whole / 2) / whole); };
            pixels[x] = qRgba(level(v[0]), level(v[1]), level(v[2]), level(v[3]));
        }
    }
    return out;
}

// Row y of white paper `width` wide with `ink` black (ARGB32). Rows without
// ink are one white row.
std::function<const QRgb*(int)> pageRows(int width, const QList<QRect>& ink)
{
    auto white = std::make_shared<std::vector<QRgb>>(size_t(width), qRgb(255, 255, 255));
    auto inked = std::make_shared<std::vector<QRgb>>(size_t(width));
    return [white, inked, ink](int y) -> const QRgb* {
        bool any = false;
        for (const QRect& r : ink) {
            if (y < r.top() || y > r.bottom())
                continue;
            if (!any)
                *inked = *white;
            any = true;
            std::fill_n(inked->begin() + r.left(), r.width(), qRgb(0, 0, 0));
        }
        return any ? inked->data() : white->data();
    };
}

// The page's area average worked out from the ink's rectangles: a target
// pixel is white less the part of its area that ink covers, in the same
// whole units as areaAverage.
QImage pageReduced(QSize size, const QList<QRect>& ink, QSize target)
{
    const qint64 W = size.width(), H = size.height(), w = target.width(), h = target.height();
    QImage out = filled(target, qRgb(255, 255, 255));
    const auto overlap = [](qint64 a0, qint64 a1, qint64 b0, qint64 b1) {
        return std::max<qint64>(0, std::min(a1, b1) - std::max(a0, b0));
    };
    for (qint64 ty = 0; ty < h; ++ty) {
        std::map<qint64, qint64> inked; // target column: ink in units of 1/(W*H*w*h)
        for (const QRect& r : ink) {
            // Down: source row y spans [y*h, (y+1)*h), target row ty [ty*H, (ty+1)*H).
            const qint64 down = overlap(qint64(r.top()) * h, qint64(r.bottom() + 1) * h, ty * H, (ty + 1) * H);
            if (!down)
                continue;
            const qint64 left = qint64(r.left()) * w, right = qint64(r.right() + 1) * w;
            for (qint64 tx = left / W; tx < w && tx * W < right; ++tx)
                inked[tx] += down * overlap(left, right, tx * W, (tx + 1) * W);
        }
        auto* pixels = reinterpret_cast<QRgb*>(out.scanLine(int(ty)));
        const qint64 whole = W * H;
        for (const auto& [tx, area] : inked) {
            const int level = int((255 * (whole - area) + whole / 2) / whole);
            pixels[tx] = qRgb(level, level, level);
        }
    }
    return out;
}

struct Expected
{
    QString problem; // why there is none
    QSize size;      // the upright size
    // Row y of the whole picture (ARGB32); null when the row's whole roads
    // are not run. The large pictures are made a row at a time.
    std::function<const QRgb*(int y)> row;
    QImage whole; // the whole picture (ARGB32), where it is small enough to hold
    QColorSpace space;
    // Levels a channel may differ by where the reference was brought into
    // sRGB by Qt's colour engine and the road by LittleCMS: the two round
    // apart, and the road reduces before it converts.
    int colourSlack = 0;
    bool alpha = false;
    std::function<QImage(QSize)> reduce; // premultiplied
};

// True for the colour spaces the road takes as sRGB as they are: sRGB
// itself, and a gamma of 2.2 on sRGB's primaries (what most PNG writers
// store beside sRGB values).
bool meansSrgb(const QColorSpace& space)
{
    if (space == QColorSpace(QColorSpace::SRgb))
        return true;
    return space.primaries() == QColorSpace::Primaries::SRgb
           && space.transferFunction() == QColorSpace::TransferFunction::Gamma && qAbs(space.gamma() - 2.2f) < 0.02f;
}

// Every picture the road gives holds sRGB values: a reference in another
// colour space is converted (by Qt's own engine, apart from the road's) and
// then says sRGB; one that is sRGB already says nothing, as the road's do.
void inSrgb(QImage* picture, Expected* expected)
{
    if (!picture->colorSpace().isValid() || meansSrgb(picture->colorSpace())) {
        picture->setColorSpace(QColorSpace());
        return;
    }
    picture->convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    expected->colourSlack = 3;
}

Expected fromPicture(QImage picture)
{
    Expected expected;
    inSrgb(&picture, &expected);
    expected.size = picture.size();
    expected.space = picture.colorSpace();
    expected.whole = picture.convertToFormat(QImage::Format_ARGB32);
    expected.alpha = hasAlpha(expected.whole);
    const QImage whole = expected.whole;
    expected.row = [whole](int y) { return reinterpret_cast<const QRgb*>(whole.constScanLine(y)); };
    const QImage premultiplied = expected.whole.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (isFlat(premultiplied)) {
        // The average of one colour is that colour.
        const QRgb colour = *reinterpret_cast<const QRgb*>(premultiplied.constScanLine(0));
        expected.reduce = [colour](QSize target) { return filled(target, colour); };
    } else {
        expected.reduce = [premultiplied](QSize target) { return areaAverage(premultiplied, target); };
    }
    return expected;
}

Expected expectedOf(const Row& row, const QString& path)
{
    Expected expected;
    switch (row.reference) {
    case Reference::QtReader: {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage picture = reader.read();
        if (picture.isNull()) {
            expected.problem = QStringLiteral("Qt's reader cannot read it: ") + reader.errorString();
            return expected;
        }
        return fromPicture(picture);
    }
    case Reference::Written:
        return fromPicture(row.written());
    case Reference::Page: {
        expected.size = row.upright;
        if (row.wholeRoads)
            expected.row = pageRows(row.upright.width(), row.ink);
        const QSize size = row.upright;
        const QList<QRect> ink = row.ink;
        expected.reduce = [size, ink](QSize target) { return pageReduced(size, ink, target); };
        return expected;
    }
    case Reference::FlatTwin: {
        QByteArray bytes = row.twin();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        QImage twin = reader.read().convertToFormat(QImage::Format_ARGB32);
        inSrgb(&twin, &expected);
        if (!isFlat(twin) || hasAlpha(twin)) {
            expected.problem = QStringLiteral("Qt's reader does not read the twin file as one opaque colour");
            return expected;
        }
        expected.size = row.upright;
        expected.space = twin.colorSpace();
        const QRgb colour = *reinterpret_cast<const QRgb*>(twin.constScanLine(0));
        if (row.wholeRoads) {
            auto line = std::make_shared<std::vector<QRgb>>(size_t(row.upright.width()), colour);
            expected.row = [line](int) { return line->data(); };
        }
        expected.reduce = [colour](QSize target) { return filled(target, colour); };
        return expected;
    }
    }
    return expected;
}

// --- comparisons ------------------------------------------------------------

QString sizeText(QSize size)
{
    return size.isValid() ? QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()) : QStringLiteral("nothing");
}

QString pixelText(QRgb p)
{
    return QStringLiteral("#%1").arg(p, 8, 16, QLatin1Char('0'));
}

QString spaceText(const QColorSpace& space)
{
    if (!space.isValid())
        return QStringLiteral("none");
    if (!space.description().isEmpty())
        return QLatin1Char('"') + space.description() + QLatin1Char('"');
    return QStringLiteral("primaries %1, transfer %2").arg(int(space.primaries())).arg(int(space.transferFunction()));
}

// Empty when `got` has exactly the pixels of the picture of `size` whose
// rows (ARGB32) `expected` gives. Taken in bands of rows, so that a large
// picture is never widened to 32 bits whole; 32-bit opaque rows are
// compared as they are (RGB32 stores its alpha as 0xFF).
QString sameWhole(const QImage& got, QSize size, const std::function<const QRgb*(int)>& expected, int slack = 0)
{
    const auto near = [slack](QRgb a, QRgb b) {
        return a == b
               || (qAbs(qRed(a) - qRed(b)) <= slack && qAbs(qGreen(a) - qGreen(b)) <= slack
                   && qAbs(qBlue(a) - qBlue(b)) <= slack && qAlpha(a) == qAlpha(b));
    };
    if (got.size() != size)
        return QStringLiteral("gave %1, expected %2").arg(sizeText(got.size()), sizeText(size));
    const bool asIs = got.format() == QImage::Format_ARGB32 || got.format() == QImage::Format_RGB32;
    qint64 differing = 0;
    QPoint first;
    QRgb gave = 0, wanted = 0;
    const size_t bytes = size_t(got.width()) * 4;
    constexpr int band = 64;
    for (int top = 0; top < got.height(); top += band) {
        const int count = std::min(band, got.height() - top);
        QImage rows;
        if (!asIs) {
            QImage part(got.constScanLine(top), got.width(), count, got.bytesPerLine(), got.format());
            part.setColorTable(got.colorTable());
            rows = part.convertToFormat(QImage::Format_ARGB32);
        }
        for (int i = 0; i < count; ++i) {
            const auto* a = reinterpret_cast<const QRgb*>(asIs ? got.constScanLine(top + i) : rows.constScanLine(i));
            const QRgb* b = expected(top + i);
            if (std::memcmp(a, b, bytes) == 0)
                continue;
            for (int x = 0; x < got.width(); ++x) {
                if (near(a[x], b[x]))
                    continue;
                if (differing++ == 0) {
                    first = QPoint(x, top + i);
                    gave = a[x];
                    wanted = b[x];
                }
            }
        }
    }
    if (!differing)
        return QString();
    return QStringLiteral("%1 of %2 pixels differ; the first at (%3, %4): %5 where %6 was expected (ARGB)")
        .arg(differing)
        .arg(qint64(got.width()) * got.height())
        .arg(first.x())
        .arg(first.y())
        .arg(pixelText(gave), pixelText(wanted));
}

// How a road's picture is set beside the expected one.
enum class View {
    WithAlpha, // premultiplied, four channels
    Opaque,    // a road that keeps no alpha: its colour premultiplied by the expected alpha, three channels
};

// Empty when `got` is close enough to `expected` (premultiplied): within
// `tolerance` levels a channel everywhere, or, with `dct`, within
// dctTolerance levels of mean difference a channel.
QString closeTo(const QImage& got, const QImage& expected, View view, bool dct, int tolerance)
{
    if (got.size() != expected.size())
        return QStringLiteral("gave %1, expected %2").arg(sizeText(got.size()), sizeText(expected.size()));
    const QImage image =
        got.convertToFormat(view == View::WithAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const int channels = view == View::WithAlpha ? 4 : 3;
    quint64 sums[4] = {0, 0, 0, 0};
    int most = -1;
    QPoint where;
    QRgb gave = 0, wanted = 0;
    const size_t bytes = size_t(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y) {
        if (std::memcmp(image.constScanLine(y), expected.constScanLine(y), bytes) == 0)
            continue;
        const auto* a = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(b[x]);
            const auto seen = [&](int value) { return view == View::WithAlpha ? value : (value * alpha + 127) / 255; };
            const int mine[4] = {seen(qRed(a[x])), seen(qGreen(a[x])), seen(qBlue(a[x])), qAlpha(a[x])};
            const int theirs[4] = {qRed(b[x]), qGreen(b[x]), qBlue(b[x]), alpha};
            for (int c = 0; c < channels; ++c) {
                const int d = std::abs(mine[c] - theirs[c]);
                sums[c] += quint64(d);
                if (d > most) {
                    most = d;
                    where = QPoint(x, y);
                    gave = a[x];
                    wanted = b[x];
                }
            }
        }
    }
    const double count = double(image.width()) * image.height();
    const char* names[4] = {"red", "green", "blue", "alpha"};
    QStringList means;
    bool tooFar = false;
    for (int c = 0; c < channels; ++c) {
        const double mean = double(sums[c]) / count;
        means << QStringLiteral("%1 %2").arg(QLatin1String(names[c])).arg(mean, 0, 'f', 2);
        tooFar = tooFar || (dct && mean > dctTolerance);
    }
    if (!dct)
        tooFar = most > tolerance;
    if (!tooFar)
        return QString();
    const QString kind = view == View::WithAlpha ? QStringLiteral("premultiplied ARGB")
                                                 : QStringLiteral("its RGB premultiplied by the expected alpha");
    return QStringLiteral("%1; mean differences %2 (at most %3 allowed); largest %4 at (%5, %6): %7 where %8 "
                          "was expected (%9)")
        .arg(dct ? QStringLiteral("too far from the area average")
                 : QStringLiteral("differs by more than %1 levels from the area average").arg(tolerance))
        .arg(means.join(QLatin1String(", ")))
        .arg(dct ? QString::number(dctTolerance) : QStringLiteral("-"))
        .arg(most)
        .arg(where.x())
        .arg(where.y())
        .arg(pixelText(gave), pixelText(wanted), kind);
}

// Empty when `got` fits inside `box` touching it on one side, its other
// side within a pixel of the picture's aspect.
QString fitsInside(QSize got, QSize upright, QSize box)
{
    const double exactHeight = double(upright.height()) * box.width() / upright.width();
    const double exactWidth = double(upright.width()) * box.height() / upright.height();
    const bool wide = got.width() == box.width() && got.height() <= box.height() && std::abs(got.height() - exactHeight) < 1;
    const bool tall = got.height() == box.height() && got.width() <= box.width() && std::abs(got.width() - exactWidth) < 1;
    if (wide || tall)
        return QString();
    return QStringLiteral("gave %1, which does not fit %2 as a picture of %3 does")
        .arg(sizeText(got), sizeText(box), sizeText(upright));
}

// Empty when `got` covers `tile`, meeting it on one side, its other side
// within a pixel of the picture's aspect.
QString covers(QSize got, QSize upright, QSize tile)
{
    const double exactHeight = double(upright.height()) * tile.width() / upright.width();
    const double exactWidth = double(upright.width()) * tile.height() / upright.height();
    const bool wide = got.height() == tile.height() && got.width() >= tile.width() && std::abs(got.width() - exactWidth) < 1;
    const bool tall = got.width() == tile.width() && got.height() >= tile.height() && std::abs(got.height() - exactHeight) < 1;
    if (wide || tall)
        return QString();
    return QStringLiteral("gave %1, which does not cover %2 as a picture of %3 does")
        .arg(sizeText(got), sizeText(tile), sizeText(upright));
}

// The cover of `tile` by a picture of `upright`, rounded to nearest.
QSize coverOf(QSize upright, QSize tile)
{
    const double factor = std::max(double(tile.width()) / upright.width(), double(tile.height()) / upright.height());
    return QSize(std::max(tile.width(), int(std::lround(upright.width() * factor))),
                 std::max(tile.height(), int(std::lround(upright.height() * factor))));
}

// The panorama's reduced photo: each side halved once (half) or twice
// (quarter), rounded down, at least 1.
QSize panoramaSize(QSize upright, int halvings)
{
    return QSize(std::max(1, upright.width() >> halvings), std::max(1, upright.height() >> halvings));
}

// --- the child ---------------------------------------------------------------

// Reads one row through every road and prints what is wrong, one line a
// problem ("problem", row, road, text), and the time each road took
// ("read", row, road, milliseconds).
class RowReader
{
public:
    RowReader(QTextStream& out, int index, const Row& row, const QString& path)
        : m_out(out), m_index(index), m_row(row), m_path(path)
    {
    }

    void run()
    {
        m_expected = expectedOf(m_row, m_path);
        if (!m_expected.problem.isEmpty()) {
            problem("reference", m_expected.problem);
            return;
        }
        if (m_expected.size != m_row.upright) {
            problem("reference", QStringLiteral("a picture of %1, though written as %2")
                                     .arg(sizeText(m_expected.size), sizeText(m_row.upright)));
            return;
        }
        if (m_row.wholeRoads)
            wholeRead();
        sizeQuery();
        thumbnail();
        const QSize cover = tile();
        if (m_row.everyReducedRoad)
            tileBlock(cover);
        if (m_row.wholeRoads)
            panoramaWhole();
        if (m_row.everyReducedRoad)
            panoramaReduced("panorama photo, half", StitchOutputHalf, 1);
        panoramaReduced("panorama photo, quarter", StitchOutputQuarter, 2);
        panoramaSizes();
        if (m_row.inMemory)
            storedPreview();
    }

private:
    void problem(const char* road, const QString& text)
    {
        QString flat = text;
        flat.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        m_out << "problem\t" << m_index << '\t' << road << '\t' << flat << '\n';
        m_out.flush();
    }

    template <typename Read>
    auto timed(const char* road, Read read)
    {
        QElapsedTimer clock;
        clock.start();
        auto result = read();
        m_out << "read\t" << m_index << '\t' << road << '\t' << clock.elapsed() << '\n';
        m_out.flush();
        return result;
    }

    QImage reducedTo(QSize size)
    {
        const auto key = std::make_pair(size.width(), size.height());
        auto found = m_reduced.find(key);
        if (found == m_reduced.end())
            found = m_reduced.emplace(key, m_expected.reduce(size)).first;
        return found->second;
    }

    void sameSpace(const char* road, const QImage& got)
    {
        if (got.colorSpace() != m_expected.space)
            problem(road, QStringLiteral("colour space %1 where %2 was expected")
                              .arg(spaceText(got.colorSpace()), spaceText(m_expected.space)));
    }

    void sameSize(const char* road, QSize got, QSize wanted, const QString& error)
    {
        if (!got.isValid())
            problem(road, QStringLiteral("refused: ") + error);
        else if (got != wanted)
            problem(road, QStringLiteral("gave %1, expected %2").arg(sizeText(got), sizeText(wanted)));
    }

    // A reduced read that keeps alpha, at a size already judged right.
    void reducedMatches(const char* road, const QImage& got)
    {
        if (m_expected.alpha && !got.hasAlphaChannel())
            problem(road, QStringLiteral("the alpha is dropped (format %1)").arg(int(got.format())));
        const QString difference =
            closeTo(got, reducedTo(got.size()), View::WithAlpha, m_row.dctScaled, areaTolerance + m_expected.colourSlack);
        if (!difference.isEmpty())
            problem(road, difference);
        sameSpace(road, got);
    }

    void wholeRead()
    {
        QString error;
        const QImage got = timed("whole read", [&] { return IQImageIO::readImage(m_path, &error); });
        if (got.isNull())
            return problem("whole read", QStringLiteral("refused: ") + error);
        const QString difference = sameWhole(got, m_expected.size, m_expected.row, m_expected.colourSlack);
        if (!difference.isEmpty())
            problem("whole read", difference);
        sameSpace("whole read", got);
    }

    void sizeQuery()
    {
        QString error;
        const QSize got = timed("size query", [&] { return IQImageIO::readSize(m_path, &error); });
        sameSize("size query", got, m_row.upright, error);
    }

    void thumbnail()
    {
        IQImageFileItem item(m_path);
        const QImage got = timed("thumbnail", [&] { return item.thumbnail(thumbnailBox); });
        if (got.isNull())
            return problem("thumbnail", QStringLiteral("refused: ") + item.errorString());
        if (!item.errorString().isEmpty())
            problem("thumbnail", QStringLiteral("a picture, yet the message \"%1\"").arg(item.errorString()));
        const QString size = fitsInside(got.size(), m_row.upright, thumbnailBox);
        if (!size.isEmpty())
            return problem("thumbnail", size);
        reducedMatches("thumbnail", got);
    }

    // The tile's cover, as read when it was right, or as it should be.
    QSize tile()
    {
        QString error;
        const QImage got =
            timed("montage tile", [&] { return IQZorivuvTileReader::readCovering(m_path, tileSize, &error); });
        if (got.isNull()) {
            problem("montage tile", QStringLiteral("refused: ") + error);
            return coverOf(m_row.upright, tileSize);
        }
        const QString size = covers(got.size(), m_row.upright, tileSize);
        if (!size.isEmpty()) {
            problem("montage tile", size);
            return coverOf(m_row.upright, tileSize);
        }
        reducedMatches("montage tile", got);
        return got.size();
    }

    // The block cuts the tile from the middle of the cover.
    void tileBlock(QSize cover)
    {
        IQZorivuvBlock block(m_path);
        const bool converted = timed("montage tile block", [&] { return block.convert(tileSize); });
        if (!converted)
            return problem("montage tile block", QStringLiteral("refused"));
        const QImage expected = reducedTo(cover).copy(QRect(QPoint((cover.width() - tileSize.width()) / 2,
                                                                   (cover.height() - tileSize.height()) / 2),
                                                            tileSize));
        const QString difference = closeTo(block.image, expected, View::Opaque, m_row.dctScaled,
                                           areaTolerance + m_expected.colourSlack + (m_expected.alpha ? opaqueSlack : 0));
        if (!difference.isEmpty())
            problem("montage tile block", difference);
        sameSpace("montage tile block", block.image);
    }

    void panoramaWhole()
    {
        const char* road = "panorama photo";
        QString error;
        const QImage got = timed(road, [&] { return IQPanoramaEngine::readPhoto(m_path, StitchOutputOriginal, &error); });
        if (got.isNull())
            return problem(road, QStringLiteral("refused: ") + error);
        // Opaque, exactly the whole picture; with alpha, the colour it
        // keeps within one rounding of the whole picture's.
        const QString difference =
            m_expected.alpha
                ? closeTo(got, m_expected.whole.convertToFormat(QImage::Format_ARGB32_Premultiplied), View::Opaque,
                          false, 1 + m_expected.colourSlack)
                : sameWhole(got, m_expected.size, m_expected.row, m_expected.colourSlack);
        if (!difference.isEmpty())
            problem(road, difference);
        sameSpace(road, got);
    }

    void panoramaReduced(const char* road, tagStitchOutputSize output, int halvings)
    {
        QString error;
        const QImage got = timed(road, [&] { return IQPanoramaEngine::readPhoto(m_path, output, &error); });
        if (got.isNull())
            return problem(road, QStringLiteral("refused: ") + error);
        const QSize wanted = panoramaSize(m_row.upright, halvings);
        if (got.size() != wanted)
            return problem(road, QStringLiteral("gave %1, expected %2").arg(sizeText(got.size()), sizeText(wanted)));
        const QString difference = closeTo(got, reducedTo(wanted), View::Opaque, m_row.dctScaled,
                                           areaTolerance + m_expected.colourSlack + (m_expected.alpha ? opaqueSlack : 0));
        if (!difference.isEmpty())
            problem(road, difference);
        sameSpace(road, got);
    }

    void panoramaSizes()
    {
        const struct {
            const char* road;
            tagStitchOutputSize output;
            int halvings;
        } sizes[] = {{"panorama size query", StitchOutputOriginal, 0},
                     {"panorama size query, half", StitchOutputHalf, 1},
                     {"panorama size query, quarter", StitchOutputQuarter, 2}};
        for (const auto& s : sizes) {
            const QSize got = timed(s.road, [&] { return IQPanoramaEngine::photoSize(m_path, s.output); });
            sameSize(s.road, got, panoramaSize(m_row.upright, s.halvings), QStringLiteral("(no message)"));
        }
    }

    void storedPreview()
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return problem("project preview", file.errorString());
        const QByteArray bytes = file.readAll();
        QString error;
        const QImage got = timed("project preview",
                                 [&] { return IQImageIO::readImage(bytes, "PNG", IQImageIO::SizeRule(), &error); });
        if (got.isNull()) {
            problem("project preview", QStringLiteral("refused: ") + error);
        } else {
            const QString difference = sameWhole(got, m_expected.size, m_expected.row, m_expected.colourSlack);
            if (!difference.isEmpty())
                problem("project preview", difference);
            sameSpace("project preview", got);
        }
        QString sizeError;
        const QSize size = timed("project preview size", [&] { return IQImageIO::readSize(bytes, "PNG", &sizeError); });
        sameSize("project preview size", size, m_row.upright, sizeError);
    }

    QTextStream& m_out;
    int m_index;
    const Row& m_row;
    QString m_path;
    Expected m_expected;
    std::map<std::pair<int, int>, QImage> m_reduced;
};

// The child of everyRoadReadsEveryValidFile. Its arguments: the table's
// folder, then the rows to read. Prints "begin" and "end" around each row.
int readsChild(const QStringList& arguments)
{
    if (arguments.size() < 3)
        return 2;
    IQImageLimits::install(); // the program's own cap, as main() sets it
    const QDir dir(arguments.at(1));
    const QList<Row> rows = table();
    QTextStream out(stdout);
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const int index = arguments.at(i).toInt();
        if (index < 0 || index >= rows.size())
            return 2;
        out << "begin\t" << index << '\n';
        out.flush();
        QElapsedTimer clock;
        clock.start();
        RowReader(out, index, rows.at(index), dir.filePath(rows.at(index).name)).run();
        out << "end\t" << index << '\t' << clock.elapsed() << '\n';
        out.flush();
    }
    return 0;
}

} // namespace

class TestValidImageFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyRoadReadsEveryValidFile_data();
    void everyRoadReadsEveryValidFile();

private:
    QTemporaryDir m_dir;
    QList<Row> m_rows;
    QHash<int, QStringList> m_problems; // a row's problems, "road: what"
};

void TestValidImageFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_rows = table();
    QElapsedTimer clock;
    clock.start();
    for (const Row& row : std::as_const(m_rows)) {
        const QByteArray bytes = row.make();
        QVERIFY2(!bytes.isEmpty(), qPrintable(row.tag));
        if (row.mostBytes)
            QVERIFY2(bytes.size() <= row.mostBytes, qPrintable(row.tag + QStringLiteral(": %1 bytes").arg(bytes.size())));
        QVERIFY(TestSupport::writeFile(m_dir.filePath(row.name), bytes));
        if (row.mostBytes)
            qInfo("%s: %lld bytes", qPrintable(row.tag), qint64(bytes.size()));
    }
    qInfo("the table's %lld files were made in %lld ms", qint64(m_rows.size()), clock.elapsed());

    // One child reads the table; should one end early, the row it was
    // reading is marked and the rows after it go to a new child.
    clock.restart();
    QList<int> pending;
    for (int i = 0; i < m_rows.size(); ++i)
        pending << i;
    QList<std::pair<qint64, QString>> reads;
    QList<std::pair<qint64, QString>> rowTimes; // with its references and checks
    while (!pending.isEmpty()) {
        QStringList arguments{m_dir.path()};
        for (int i : std::as_const(pending))
            arguments << QString::number(i);
        const MemoryProbe::Report report = MemoryProbe::run(QStringLiteral("reads"), arguments, 300000,
                                                            MemoryProbe::Deadline::Quiet);
        QSet<int> ended;
        int reading = -1;
        for (const QString& line : report.lines) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            const int index = fields.value(1).toInt();
            if (fields.at(0) == QLatin1String("begin")) {
                reading = index;
            } else if (fields.at(0) == QLatin1String("end")) {
                ended << index;
                reading = -1;
                rowTimes << std::make_pair(fields.value(2).toLongLong(), m_rows.value(index).tag);
            } else if (fields.at(0) == QLatin1String("problem") && fields.size() == 4) {
                m_problems[index] << fields.at(2) + QStringLiteral(": ") + fields.at(3);
            } else if (fields.at(0) == QLatin1String("read") && fields.size() == 4) {
                reads << std::make_pair(fields.at(3).toLongLong(), m_rows.value(index).tag + QStringLiteral(", ")
                                                                         + fields.at(2));
            }
        }
        QList<int> rest;
        for (int i : std::as_const(pending))
            if (!ended.contains(i))
                rest << i;
        if (report.ran || reading < 0) {
            for (int i : std::as_const(rest))
                m_problems[i] << QStringLiteral("the child never read it: ") + report.problem;
            break;
        }
        m_problems[reading] << QStringLiteral("the child ended while reading it: ") + report.problem;
        rest.removeAll(reading);
        pending = rest;
    }
    const auto slowest = [](QList<std::pair<qint64, QString>> times, const char* what) {
        std::sort(times.begin(), times.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        qInfo("the slowest %s:", what);
        for (qsizetype i = 0; i < std::min<qsizetype>(5, times.size()); ++i)
            qInfo("  %lld ms  %s", times.at(i).first, qPrintable(times.at(i).second));
    };
    qInfo("the roads read the table in %lld ms", clock.elapsed());
    slowest(rowTimes, "rows");
    slowest(reads, "reads");
}

void TestValidImageFiles::everyRoadReadsEveryValidFile_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < m_rows.size(); ++i)
        QTest::newRow(qPrintable(m_rows.at(i).tag)) << i;
}

void TestValidImageFiles::everyRoadReadsEveryValidFile()
{
    QFETCH(int, row);
    // One line a problem: a message of QVERIFY2 is cut at a kilobyte.
    const QStringList problems = m_problems.value(row);
    for (const QString& problem : problems)
        qWarning("%s", qPrintable(problem));
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 problems, each above").arg(problems.size())));
}

int main(int argc, char** argv)
{
    return MemoryProbe::testMain<QGuiApplication, TestValidImageFiles>(argc, argv, {{"reads", readsChild}});
}
#include "tst_validimagefiles.moc"
