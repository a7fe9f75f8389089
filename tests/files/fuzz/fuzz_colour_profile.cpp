// The colour a picture file states, from its bytes to its pixels: the walk
// that finds an embedded ICC profile (JPEG APP2 pieces, PNG iCCP, TIFF tag
// 34675, WebP ICCP) or EXIF's Adobe RGB or a PNG's gAMA, cHRM and sRGB
// chunks; the LittleCMS conversion made from what was found; and that
// conversion applied to 8 x 8 pictures of every layout the decoders give.
//
// The first byte chooses what the rest is (any byte is valid):
//   bits 0-3, modulo 10:
//     0    an ICC profile, handed straight to the conversion;
//     1-4  an ICC profile, wrapped here in a JPEG (APP2 pieces), PNG (iCCP),
//          TIFF (tag 34675) or WebP (ICCP) file that is then walked;
//     5-8  a whole JPEG, PNG, TIFF or WebP file, walked as it is;
//     9    a PNG's colour chunks as numbers: a flags byte (1 sRGB chunk,
//          2 cHRM present, bits 2-3 the pixels as bits 4-5 below) and the
//          gAMA, then the cHRM's white, red, green and blue x and y, each a
//          big-endian 32-bit count of 1/100000 as the chunks store them;
//   bits 4-5: for a JPEG, the size of its APP2 pieces (65519, 4096, 256 or
//     16 bytes, enlarged where 255 pieces would not hold the profile); for
//     a TIFF, its pixels (grey, RGB, CMYK, palette); for a profile alone,
//     the pixels it is said to come with (unknown, colour, grey, CMYK);
//   bit 6: a big-endian TIFF;
//   bit 7: a grey JPEG or PNG rather than a colour one.
//
// Beyond the sanitizers, the header's promises are checked: a profile found
// is the one wrapped, one of another model than the file's pixels is not
// used, a converted picture keeps its size and alpha, a grey one stays
// grey, one of another model than the profile's comes back as it was, the
// 16-bit row conversions agree with the whole picture's, and CMYK rows come
// out opaque.
#include "files/IQColorProfile.h"
#include "files/IQImageStructure.h"

#include "ColourWrapping.h"
#include "FuzzImageInput.h"

#include <QByteArray>
#include <QColor>
#include <QColorSpace>
#include <QImage>

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Kind = IQImageStructure::Kind;
using ColourWrapping::put;

quint32 bigEndian(const uchar* at)
{
    return quint32(at[0]) << 24 | quint32(at[1]) << 16 | quint32(at[2]) << 8 | at[3];
}

// An 8 x 8 picture written by Qt's writer of `format`, untagged, colour or
// grey: the file around the colour chunks.
QByteArray carrier(const char* format, bool grey)
{
    QImage image(8, 8, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    image.fill(grey ? qRgb(140, 140, 140) : qRgb(90, 140, 200));
    return ColourWrapping::writtenByQt(image, format);
}

// `profile` in APP2 segments of at most `piece` bytes each, after the SOI
// and the JFIF segment of a small JPEG.
QByteArray inJpeg(const QByteArray& profile, qsizetype piece, bool grey)
{
    static const QByteArray colourBase = carrier("jpeg", false), greyBase = carrier("jpeg", true);
    const QByteArray& base = grey ? greyBase : colourBase;
    piece = std::max(piece, (profile.size() + 254) / 255);
    if (piece > 65519)
        return QByteArray(); // more than 255 segments can hold
    const qsizetype count = std::max<qsizetype>(1, (profile.size() + piece - 1) / piece);
    QByteArray segments;
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArray payload = ColourWrapping::iccPiece(profile.mid(i * piece, piece), int(i + 1), int(count));
        segments += "\xFF\xE2";
        put(segments, quint32(2 + payload.size()), 2, false);
        segments += payload;
    }
    qsizetype at = 2;
    if (base.size() > 6 && uchar(base[2]) == 0xFF && uchar(base[3]) == 0xE0)
        at += 2 + (qsizetype(uchar(base[4])) << 8 | uchar(base[5]));
    QByteArray file = base;
    file.insert(at, segments);
    return file;
}

// `profile` deflated into an iCCP chunk right after the IHDR of a small PNG.
QByteArray inPng(const QByteArray& profile, bool grey)
{
    static const QByteArray colourBase = carrier("png", false), greyBase = carrier("png", true);
    const QByteArray& base = grey ? greyBase : colourBase;
    uLongf packedSize = compressBound(uLong(profile.size()));
    std::vector<Bytef> packed(packedSize);
    if (compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(profile.constData()), uLong(profile.size())) != Z_OK)
        return QByteArray();
    QByteArray payload("ICC Profile", 12); // the name, its terminator, then method 0
    payload += '\0';
    payload += QByteArray(reinterpret_cast<const char*>(packed.data()), qsizetype(packedSize));
    QByteArray file = base;
    file.insert(ColourWrapping::afterPngHeader, ColourWrapping::pngChunk("iCCP", payload));
    return file;
}

using Pixels = IQColorProfile::Source::Pixels;

// The pixels of a TIFF carrier: its photometric interpretation and samples.
struct TiffPixels
{
    quint32 photometric, samples;
    Pixels pixels;
};
constexpr TiffPixels tiffPixels[4] = {{1, 1, Pixels::Grey}, {2, 3, Pixels::Colour}, {5, 4, Pixels::Cmyk},
                                      {3, 1, Pixels::Colour}};

// An 8 x 8 TIFF of `pixels` whose directory holds `profile` as tag 34675;
// a profile of four bytes or fewer sits in the entry itself, as TIFF has
// it. (A palette TIFF without its colour map: no decoder reads it here.)
QByteArray inTiff(const QByteArray& profile, bool little, TiffPixels pixels)
{
    struct Entry { quint16 tag, type; quint32 count, value; };
    const quint32 entries = 10;
    const quint32 pixelsAt = 8 + 2 + entries * 12 + 4;
    const quint32 pixelBytes = 64 * pixels.samples;
    const quint32 profileAt = pixelsAt + pixelBytes;
    const bool inline_ = profile.size() <= 4;
    const Entry directory[entries] = {
        {256, 3, 1, 8}, {257, 3, 1, 8}, {258, 3, 1, 8}, {259, 3, 1, 1}, {262, 3, 1, pixels.photometric},
        {273, 4, 1, pixelsAt}, {277, 3, 1, pixels.samples}, {278, 3, 1, 8}, {279, 4, 1, pixelBytes},
        {34675, 7, quint32(profile.size()), profileAt},
    };
    QByteArray file(little ? "II*\0" : "MM\0*", 4);
    put(file, 8, 4, little);
    put(file, entries, 2, little);
    for (const Entry& e : directory) {
        put(file, e.tag, 2, little);
        put(file, e.type, 2, little);
        put(file, e.count, 4, little);
        if (e.tag == 34675 && inline_)
            file += profile + QByteArray(4 - profile.size(), '\0');
        else if (e.type == 3) // a SHORT sits in the first two bytes of the field
            put(file, e.value << (little ? 0 : 16), 4, little);
        else
            put(file, e.value, 4, little);
    }
    put(file, 0, 4, little);
    for (quint32 i = 0; i < pixelBytes; ++i)
        file += char(i * 4);
    if (!inline_)
        file += profile;
    return file;
}

// An extended WebP of 8 x 8: VP8X with the ICC flag, ICCP, then a lossless
// image chunk (only its header is real; nothing here decodes it).
QByteArray inWebP(const QByteArray& profile)
{
    QByteArray body("WEBP");
    body += "VP8X";
    put(body, 10, 4, true);
    body += char(0x20);
    body += QByteArray(3, '\0');
    put(body, 7, 3, true);
    put(body, 7, 3, true);
    body += "ICCP";
    put(body, quint32(profile.size()), 4, true);
    body += profile;
    if (profile.size() % 2)
        body += '\0';
    const QByteArray lossless("\x2F\x07\xC0\x01\x00\x00\x00\x00", 8); // 8 x 8, no alpha
    body += "VP8L";
    put(body, quint32(lossless.size()), 4, true);
    body += lossless;
    QByteArray file("RIFF");
    put(file, quint32(body.size()), 4, true);
    return file + body;
}

// The pictures the conversion is applied to, one of each layout the
// decoders hand the road: values sweep 0 to full scale, alpha too.
struct Picture
{
    QImage image;
    enum Model { Rgb, Grey, Indexed } model;
};

std::vector<Picture> pictures()
{
    std::vector<Picture> made;
    QImage rgb(8, 8, QImage::Format_RGB32);
    QImage argb(8, 8, QImage::Format_ARGB32);
    QImage grey(8, 8, QImage::Format_Grayscale8);
    QImage deepGrey(8, 8, QImage::Format_Grayscale16);
    QImage wide(8, 8, QImage::Format_RGBA64);
    QImage indexed(8, 8, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 16; ++i)
        table << qRgb(i * 17, 255 - i * 17, (i * 97) & 0xFF);
    indexed.setColorTable(table);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int r = x * 255 / 7, g = y * 255 / 7, b = ((x + y) * 37) & 0xFF;
            const int a = (x * 8 + y) * 255 / 63;
            rgb.setPixel(x, y, qRgb(r, g, b));
            argb.setPixel(x, y, qRgba(r, g, b, a));
            grey.scanLine(y)[x] = uchar((x * 8 + y) * 255 / 63);
            reinterpret_cast<quint16*>(deepGrey.scanLine(y))[x] = quint16((x * 8 + y) * 65535 / 63);
            // Alpha a multiple of 257, so that its 8-bit value is exact.
            wide.setPixelColor(x, y, QColor::fromRgba64(quint16(r * 257 + x), quint16(g * 257 + y), quint16(b * 257),
                                                         quint16(a * 257)));
            indexed.scanLine(y)[x] = uchar((x + y * 3) % 16);
        }
    }
    made.push_back({rgb, Picture::Rgb});
    made.push_back({argb, Picture::Rgb});
    made.push_back({grey, Picture::Grey});
    made.push_back({deepGrey, Picture::Grey});
    made.push_back({wide, Picture::Rgb});
    made.push_back({indexed, Picture::Indexed});
    return made;
}

void check(const IQColorConversion& conversion, const Picture& picture)
{
    const QImage& in = picture.image;
    const QImage out = conversion.apply(in);
    if (out.isNull() || out.size() != in.size())
        __builtin_trap(); // an 8 x 8 picture cannot run out of memory
    for (int y = 0; y < out.height(); ++y) // every pixel read, for the sanitizers
        for (int x = 0; x < out.width(); ++x)
            (void)out.pixel(x, y);

    using Model = IQColorConversion::Model;
    const Model model = conversion.model();
    if (picture.model == Picture::Rgb && model != Model::Rgb) {
        // Another model than the profile's comes back as it was (its values;
        // a 16-bit picture may come back at 8 bits).
        if (out.convertToFormat(QImage::Format_ARGB32) != in.convertToFormat(QImage::Format_ARGB32))
            __builtin_trap();
        return;
    }
    const bool matched = (picture.model == Picture::Rgb && model == Model::Rgb)
        || (picture.model == Picture::Grey && model == Model::Grey);
    if (!matched)
        return;
    if (out.depth() > 32 || out.colorSpace() != QColorSpace(QColorSpace::SRgb))
        __builtin_trap(); // 8 bits a sample out, tagged sRGB
    if (picture.model == Picture::Grey && !out.isGrayscale())
        __builtin_trap(); // a grey picture stays grey
    if (in.hasAlphaChannel()) {
        for (int y = 0; y < in.height(); ++y)
            for (int x = 0; x < in.width(); ++x)
                if (qAlpha(out.pixel(x, y)) != qAlpha(in.pixel(x, y)))
                    __builtin_trap(); // alpha is kept as it was
    }
}

// The row conversions of the decoders that reduce 16-bit rows as they come
// give what the whole picture's conversion gives, so that a thumbnail has
// the colours of the picture.
void checkDeepRows(const IQColorConversion& conversion, const std::vector<Picture>& samples)
{
    using Model = IQColorConversion::Model;
    for (const Picture& picture : samples) {
        const QImage& in = picture.image;
        const bool rgba = in.format() == QImage::Format_RGBA64 && conversion.model() == Model::Rgb;
        const bool grey = in.format() == QImage::Format_Grayscale16 && conversion.model() == Model::Grey;
        if (!rgba && !grey)
            continue;
        const QImage whole = conversion.apply(in).convertToFormat(rgba ? QImage::Format_ARGB32 : QImage::Format_Grayscale8);
        for (int y = 0; y < in.height(); ++y) {
            const auto* row = reinterpret_cast<const quint16*>(in.constScanLine(y));
            if (rgba) {
                QRgb out[8];
                conversion.rgba16Row(row, out, in.width());
                if (std::memcmp(out, whole.constScanLine(y), sizeof out) != 0)
                    __builtin_trap();
            } else {
                uchar out[8];
                conversion.grey16Row(row, out, in.width());
                if (std::memcmp(out, whole.constScanLine(y), sizeof out) != 0)
                    __builtin_trap();
            }
        }
    }
}

void checkCmykRows(const IQColorConversion& conversion)
{
    uchar cmyk[8 * 4];
    for (int i = 0; i < 8 * 4; ++i)
        cmyk[i] = uchar(i * 255 / 31);
    for (const bool inverted : {false, true}) {
        QRgb out[8];
        conversion.cmykRow(cmyk, out, 8, inverted);
        for (const QRgb pixel : out)
            if (qAlpha(pixel) != 255)
                __builtin_trap(); // CMYK rows come out opaque
    }
}

constexpr Pixels pixelChoices[4] = {Pixels::Unknown, Pixels::Colour, Pixels::Grey, Pixels::Cmyk};

IQColorProfile::Source pngNumbers(const uchar* data, std::size_t size)
{
    IQColorProfile::Source source;
    if (size < 1)
        return source;
    source.srgbChunk = data[0] & 1;
    source.hasPrimaries = data[0] & 2;
    source.pixels = pixelChoices[(data[0] >> 2) & 3];
    double values[9] = {};
    for (std::size_t i = 0; i < 9 && 1 + i * 4 + 4 <= size; ++i)
        values[i] = bigEndian(data + 1 + i * 4) / 100000.0;
    source.gamma = values[0];
    double* const fields[8] = {&source.white[0], &source.white[1], &source.red[0], &source.red[1],
                               &source.green[0], &source.green[1], &source.blue[0], &source.blue[1]};
    for (int i = 0; i < 8; ++i)
        *fields[i] = values[i + 1];
    return source;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzImageInput::setUp();
    static const std::vector<Picture> samples = pictures();

    const int mode = (data[0] & 0x0F) % 10;
    const int choice = (data[0] >> 4) & 3;
    static const qsizetype pieces[4] = {65519, 4096, 256, 16};
    const bool bigTiff = data[0] & 0x40;
    const bool greyCarrier = data[0] & 0x80;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    IQColorProfile::Source source;
    Pixels carried = Pixels::Unknown; // what a file made here stores
    if (mode == 0) {
        source.icc = rest;
        source.pixels = pixelChoices[choice];
    } else if (mode == 9) {
        source = pngNumbers(data + 1, size - 1);
    } else {
        static const Kind kinds[4] = {Kind::Jpeg, Kind::Png, Kind::Tiff, Kind::WebP};
        const Kind kind = kinds[(mode - 1) % 4];
        QByteArray file;
        if (mode >= 5) {
            file = rest;
        } else if (kind == Kind::Jpeg) {
            file = inJpeg(rest, pieces[choice], greyCarrier);
            carried = greyCarrier ? Pixels::Grey : Pixels::Colour;
        } else if (kind == Kind::Png) {
            file = inPng(rest, greyCarrier);
            carried = greyCarrier ? Pixels::Grey : Pixels::Colour;
        } else if (kind == Kind::Tiff) {
            file = inTiff(rest, !bigTiff, tiffPixels[choice]);
            carried = tiffPixels[choice].pixels;
        } else {
            file = inWebP(rest);
            carried = Pixels::Colour;
        }
        // A buffer of exactly the file's length, so that a read one byte past
        // it is caught.
        std::vector<uchar> exact(std::size_t(file.size()));
        if (!exact.empty())
            std::memcpy(exact.data(), file.constData(), exact.size());
        source = IQColorProfile::find(kind, exact.data(), qint64(exact.size()));
        if (source.icc.size() > IQColorProfile::profileLimit)
            __builtin_trap();
        // A walk may stop where the profile's header says it ends; it never
        // gives other bytes than the file holds.
        if (mode < 5 && !source.icc.isEmpty() && !rest.startsWith(source.icc))
            __builtin_trap();
    }

    const std::shared_ptr<const IQColorConversion> conversion = IQColorConversion::make(source);
    if (!conversion)
        return 0;
    // A profile of another model than the pixels its file stores is not used.
    using Model = IQColorConversion::Model;
    const Model model = conversion->model();
    if ((carried == Pixels::Colour && model != Model::Rgb) || (carried == Pixels::Grey && model != Model::Grey)
        || (carried == Pixels::Cmyk && model != Model::Cmyk))
        __builtin_trap();
    for (const Picture& picture : samples)
        check(*conversion, picture);
    checkDeepRows(*conversion, samples);
    if (model == Model::Cmyk)
        checkCmykRows(*conversion);
    return 0;
}
