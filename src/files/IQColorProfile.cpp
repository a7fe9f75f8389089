#include "files/IQColorProfile.h"

#include "concurrency/CpuExecutor.h"
#include "files/IQExif.h"
#include "files/IQImageDecoders.h"

#include <QColorSpace>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cmath>
#include <cstring>
#include <list>
#include <mutex>
#include <vector>

#include <lcms2.h>
#include <zlib.h>

namespace {

using Kind = IQImageStructure::Kind;
using Source = IQColorProfile::Source;

quint32 big32(const uchar* p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

quint32 little32(const uchar* p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

// --- JPEG: APP2 pieces of the profile, APP1 EXIF ------------------------

// The markers before the first scan. A profile larger than one segment is
// split over several APP2 segments, each numbered and giving the count;
// pieces missing, repeated or numbered past the count make no profile.
void findInJpeg(const uchar* data, qint64 size, Source* source)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return;
    static const char iccHeader[12] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', '\0'};
    std::vector<std::pair<const uchar*, qint64>> pieces;
    int count = 0;
    bool broken = false;
    bool exifSeen = false;
    qint64 at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) // not at a marker: stop where the walk is lost
            break;
        const uchar marker = data[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) // the first scan, or the end
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const qint64 length = (qint64(data[at + 2]) << 8) | data[at + 3];
        if (length < 2 || at + 2 + length > size)
            break;
        const uchar* payload = data + at + 4;
        const qint64 bytes = length - 2;
        if (marker == 0xE2 && bytes > 14 && std::memcmp(payload, iccHeader, sizeof iccHeader) == 0) {
            const int sequence = payload[12];
            const int total = payload[13];
            if (total == 0 || sequence == 0 || sequence > total || (count != 0 && total != count))
                broken = true;
            count = total;
            if (!broken) {
                if (pieces.size() < size_t(total))
                    pieces.resize(size_t(total), {nullptr, 0});
                auto& piece = pieces[size_t(sequence - 1)];
                if (piece.first)
                    broken = true;
                piece = {payload + 14, bytes - 14};
            }
        } else if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC
                   && bytes >= 6) {
            // A frame header: its component count says grey, colour or CMYK.
            const int components = payload[5];
            source->pixels = components == 1   ? Source::Pixels::Grey
                             : components == 3 ? Source::Pixels::Colour
                             : components == 4 ? Source::Pixels::Cmyk
                                               : Source::Pixels::Unknown;
        } else if (marker == 0xE1 && !exifSeen && bytes >= 6 && std::memcmp(payload, "Exif\0\0", 6) == 0) {
            exifSeen = true;
            source->exifAdobeRgb = IQExif::saysAdobeRgb(payload, bytes);
        }
        at += 2 + length;
    }
    if (broken || pieces.empty())
        return;
    qint64 total = 0;
    for (const auto& piece : pieces) {
        if (!piece.first)
            return;
        total += piece.second;
    }
    if (total > IQColorProfile::profileLimit)
        return;
    source->icc.reserve(int(total));
    for (const auto& piece : pieces)
        source->icc.append(reinterpret_cast<const char*>(piece.first), int(piece.second));
    // A profile says more than the EXIF colour space.
    source->exifAdobeRgb = false;
}

// --- PNG: iCCP, sRGB, gAMA, cHRM ----------------------------------------

// The zlib stream inflated, up to the profile limit; empty when it does not
// inflate whole or inflates to more.
QByteArray inflated(const uchar* data, qint64 size)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return QByteArray();
    QByteArray out;
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = uInt(qMin<qint64>(size, 0x7FFFFFFF));
    int status = Z_OK;
    char buffer[16384];
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        const qint64 got = qint64(sizeof buffer - stream.avail_out);
        if (out.size() + got > IQColorProfile::profileLimit) {
            status = Z_MEM_ERROR;
            break;
        }
        out.append(buffer, int(got));
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END ? out : QByteArray();
}

void findInPng(const uchar* data, qint64 size, Source* source)
{
    static const uchar signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || std::memcmp(data, signature, 8) != 0)
        return;
    qint64 at = 8;
    bool gamma = false;
    bool primaries = false;
    while (at + 12 <= size) {
        const qint64 length = big32(data + at);
        const uchar* type = data + at + 4;
        if (length > 0x7FFFFFFF || at + 12 + length > size)
            break;
        const uchar* payload = data + at + 8;
        // The colour chunks come before the first image data.
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            break;
        if (std::memcmp(type, "IHDR", 4) == 0 && length == 13) {
            // Grey (0) and grey with alpha (4); RGB, palette and RGBA are colour.
            const uchar colourType = payload[9];
            source->pixels = colourType == 0 || colourType == 4 ? Source::Pixels::Grey : Source::Pixels::Colour;
        } else if (std::memcmp(type, "iCCP", 4) == 0 && source->icc.isEmpty()) {
            const uchar* end = static_cast<const uchar*>(std::memchr(payload, 0, size_t(qMin<qint64>(length, 80))));
            // A name of 1 to 79 bytes, its zero, the method (0: zlib), then the stream.
            if (end && end > payload && end + 2 <= payload + length && end[1] == 0)
                source->icc = inflated(end + 2, payload + length - (end + 2));
        } else if (std::memcmp(type, "sRGB", 4) == 0 && length == 1) {
            source->srgbChunk = true;
        } else if (std::memcmp(type, "gAMA", 4) == 0 && length == 4 && !gamma) {
            gamma = true;
            source->gamma = big32(payload) / 100000.0;
        } else if (std::memcmp(type, "cHRM", 4) == 0 && length == 32 && !primaries) {
            primaries = true;
            double* values[8] = {&source->white[0], &source->white[1], &source->red[0],  &source->red[1],
                                 &source->green[0], &source->green[1], &source->blue[0], &source->blue[1]};
            for (int i = 0; i < 8; ++i)
                *values[i] = big32(payload + 4 * i) / 100000.0;
            source->hasPrimaries = true;
        }
        at += 12 + length;
    }
    // The profile speaks first, then the sRGB chunk; gAMA and cHRM only
    // where neither is given (as the format's own rules have it).
    if (!source->icc.isEmpty() || source->srgbChunk) {
        source->gamma = 0;
        source->hasPrimaries = false;
    }
    if (!source->icc.isEmpty())
        source->srgbChunk = false;
    // cHRM alone says nothing of the curve: no conversion without gAMA.
    if (source->gamma <= 0)
        source->hasPrimaries = false;
}

// --- TIFF: tag 34675 of the first directory -----------------------------

void findInTiff(const uchar* data, qint64 size, Source* source)
{
    IQExif::TiffView tiff(data, size);
    quint32 directory = 0;
    if (!tiff.order() || !tiff.firstDirectory(&directory))
        return;
    IQExif::TiffView::Entry entry;
    quint32 photometric = 0;
    // The photometric interpretation, a short held in the entry.
    if (tiff.entry(directory, 262, &entry) && entry.type == 3 && tiff.number(entry.value, 2, &photometric))
        source->pixels = photometric <= 1                                         ? Source::Pixels::Grey
                         : photometric == 2 || photometric == 3 || photometric == 6 ? Source::Pixels::Colour
                         : photometric == 5                                       ? Source::Pixels::Cmyk
                                                                                  : Source::Pixels::Unknown;
    // The profile: UNDEFINED (7) or BYTE (1) values, never under 128
    // bytes, so always at an offset.
    quint32 offset = 0;
    if (!tiff.entry(directory, 34675, &entry) || (entry.type != 7 && entry.type != 1) || entry.count < 128
        || qint64(entry.count) > IQColorProfile::profileLimit || !tiff.number(entry.value, 4, &offset)
        || qint64(offset) + qint64(entry.count) > size)
        return;
    source->icc = QByteArray(reinterpret_cast<const char*>(data + offset), int(entry.count));
}

// --- WebP: the ICCP chunk of an extended file ---------------------------

void findInWebP(const uchar* data, qint64 size, Source* source)
{
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WEBP", 4) != 0)
        return;
    source->pixels = Source::Pixels::Colour;
    const qint64 end = qMin<qint64>(size, qint64(little32(data + 4)) + 8);
    qint64 at = 12;
    while (at + 8 <= end) {
        const qint64 length = little32(data + at + 4);
        if (at + 8 + length > end)
            return;
        if (std::memcmp(data + at, "ICCP", 4) == 0) {
            if (length >= 128 && length <= IQColorProfile::profileLimit)
                source->icc = QByteArray(reinterpret_cast<const char*>(data + at + 8), int(length));
            return;
        }
        // The profile comes before the image data.
        if (std::memcmp(data + at, "VP8 ", 4) == 0 || std::memcmp(data + at, "VP8L", 4) == 0
            || std::memcmp(data + at, "ANIM", 4) == 0)
            return;
        at += 8 + length + (length & 1);
    }
}

// --- LittleCMS ----------------------------------------------------------

void silentErrors(cmsContext, cmsUInt32Number, const char*) {}

// One context for every conversion, its error log silent: a profile from a
// file that LittleCMS refuses is simply not used.
cmsContext context()
{
    static const cmsContext made = [] {
        cmsContext c = cmsCreateContext(nullptr, nullptr);
        cmsSetLogErrorHandlerTHR(c, silentErrors);
        return c;
    }();
    return made;
}

// Owns a LittleCMS object and frees it with `Free`.
template <typename T, void (*Free)(T)>
class Owned
{
public:
    explicit Owned(T handle = nullptr)
        : handle(handle)
    {
    }
    ~Owned()
    {
        if (handle)
            Free(handle);
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    T handle;
};

void closeProfile(cmsHPROFILE profile)
{
    cmsCloseProfile(profile);
}

using Profile = Owned<cmsHPROFILE, closeProfile>;
using Curve = Owned<cmsToneCurve*, cmsFreeToneCurve>;

cmsToneCurve* srgbCurve()
{
    const cmsFloat64Number parameters[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    return cmsBuildParametricToneCurve(context(), 4, parameters);
}

// An RGB profile of a white point, primaries and curve (taken over).
cmsHPROFILE rgbProfile(const double white[2], const double red[2], const double green[2], const double blue[2],
                       cmsToneCurve* curve)
{
    Curve owned(curve);
    if (!owned.handle)
        return nullptr;
    const cmsCIExyY whitePoint{white[0], white[1], 1.0};
    const cmsCIExyYTRIPLE colorants{{red[0], red[1], 1.0}, {green[0], green[1], 1.0}, {blue[0], blue[1], 1.0}};
    cmsToneCurve* curves[3] = {owned.handle, owned.handle, owned.handle};
    return cmsCreateRGBProfileTHR(context(), &whitePoint, &colorants, curves);
}

cmsToneCurve* gammaCurve(double exponent)
{
    return cmsBuildGamma(context(), exponent);
}

constexpr double d65[2] = {0.3127, 0.3290};
constexpr double srgbRed[2] = {0.64, 0.33};
constexpr double srgbGreen[2] = {0.30, 0.60};
constexpr double srgbBlue[2] = {0.15, 0.06};

bool near(const double a[2], const double b[2], double tolerance)
{
    return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance;
}

// The source profile a PNG's gAMA and cHRM describe: a pure power curve
// on the primaries given, or on sRGB's. Null when they say sRGB (1/2.2
// beside sRGB's primaries or none, which most writers store when they
// mean sRGB and viewers show as sRGB), or cannot make a profile.
cmsHPROFILE pngProfile(const Source& source)
{
    const bool srgbPrimaries = !source.hasPrimaries
                               || (near(source.white, d65, 0.0015) && near(source.red, srgbRed, 0.0015)
                                   && near(source.green, srgbGreen, 0.0015) && near(source.blue, srgbBlue, 0.0015));
    if (srgbPrimaries && std::abs(source.gamma * 2.2 - 1.0) < 0.01)
        return nullptr;
    // An exponent outside what any display or camera encoding uses is no
    // description of the picture.
    const double exponent = 1.0 / source.gamma;
    if (exponent < 0.25 || exponent > 4.0)
        return nullptr;
    if (source.pixels == Source::Pixels::Grey) {
        Curve curve(cmsBuildGamma(context(), exponent));
        return curve.handle ? cmsCreateGrayProfileTHR(context(), cmsD50_xyY(), curve.handle) : nullptr;
    }
    if (!source.hasPrimaries)
        return rgbProfile(d65, srgbRed, srgbGreen, srgbBlue, gammaCurve(exponent));
    const double* points[4] = {source.white, source.red, source.green, source.blue};
    for (const double* p : points)
        if (!(p[0] > 0 && p[0] < 1 && p[1] > 0 && p[1] < 1))
            return nullptr;
    return rgbProfile(source.white, source.red, source.green, source.blue, gammaCurve(exponent));
}

// The profile a HEIF file's code points describe; null where they say
// sRGB, or name what is not a display-referred picture (PQ, HLG) or not
// known here.
cmsHPROFILE nclxProfile(const Source& source)
{
    struct Primaries
    {
        int code;
        double white[2], red[2], green[2], blue[2];
    };
    static const Primaries known[] = {
        {1, {0.3127, 0.3290}, {0.640, 0.330}, {0.300, 0.600}, {0.150, 0.060}},  // BT.709, as sRGB
        {4, {0.310, 0.316}, {0.67, 0.33}, {0.21, 0.71}, {0.14, 0.08}},           // BT.470 M
        {5, {0.3127, 0.3290}, {0.64, 0.33}, {0.29, 0.60}, {0.15, 0.06}},         // BT.601, 625 lines
        {6, {0.3127, 0.3290}, {0.630, 0.340}, {0.310, 0.595}, {0.155, 0.070}},   // BT.601, 525 lines
        {7, {0.3127, 0.3290}, {0.630, 0.340}, {0.310, 0.595}, {0.155, 0.070}},   // SMPTE 240M
        {9, {0.3127, 0.3290}, {0.708, 0.292}, {0.170, 0.797}, {0.131, 0.046}},   // BT.2020
        {11, {0.314, 0.351}, {0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}},    // DCI-P3
        {12, {0.3127, 0.3290}, {0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}},  // Display P3
    };
    // Unspecified (2) primaries are taken as BT.709's, an unspecified
    // curve as sRGB's: what viewers show such a file as.
    const int code = source.nclxPrimaries == 2 ? 1 : source.nclxPrimaries;
    const Primaries* primaries = nullptr;
    for (const Primaries& p : known)
        if (p.code == code)
            primaries = &p;
    if (!primaries)
        return nullptr;
    const int transfer = source.nclxTransfer == 2 ? 13 : source.nclxTransfer;
    if (code == 1 && transfer == 13)
        return nullptr;
    auto profile = [primaries](cmsToneCurve* curve) {
        return rgbProfile(primaries->white, primaries->red, primaries->green, primaries->blue, curve);
    };
    switch (transfer) {
    case 13: // sRGB
        return profile(srgbCurve());
    case 1: // BT.709 and the curves that share its shape
    case 6:
    case 14:
    case 15: {
        const cmsFloat64Number bt709[5] = {1.0 / 0.45, 1.0 / 1.099, 0.099 / 1.099, 1.0 / 4.5, 0.081};
        return profile(cmsBuildParametricToneCurve(context(), 4, bt709));
    }
    case 4:
        return profile(gammaCurve(2.2));
    case 5:
        return profile(gammaCurve(2.8));
    case 8:
        return profile(gammaCurve(1.0));
    default:
        return nullptr;
    }
}

cmsHPROFILE adobeRgbProfile()
{
    const double red[2] = {0.64, 0.33};
    const double green[2] = {0.21, 0.71};
    const double blue[2] = {0.15, 0.06};
    return rgbProfile(d65, red, green, blue, gammaCurve(563.0 / 256.0));
}

cmsHPROFILE greyOutputProfile()
{
    Curve curve(srgbCurve());
    return curve.handle ? cmsCreateGrayProfileTHR(context(), cmsD50_xyY(), curve.handle) : nullptr;
}

cmsHTRANSFORM transform(cmsHPROFILE in, cmsUInt32Number inFormat, cmsHPROFILE out, cmsUInt32Number outFormat,
                        bool copyAlpha)
{
    // No one-pixel cache: a conversion is applied by many threads at once.
    const cmsUInt32Number flags = cmsFLAGS_NOCACHE | (copyAlpha ? cmsFLAGS_COPY_ALPHA : 0);
    return cmsCreateTransformTHR(context(), in, inFormat, out, outFormat, INTENT_RELATIVE_COLORIMETRIC, flags);
}

// Rows of a picture in bands over the cores; small pictures on this thread.
void overRows(int height, qint64 pixels, const std::function<void(int first, int count)>& convert)
{
    constexpr int band = 64;
    const int bands = (height + band - 1) / band;
    if (pixels < 512 * 1024 || bands < 2) {
        convert(0, height);
        return;
    }
    CpuExecutor::shared().forEach(bands, [&](int i) {
        const int first = i * band;
        convert(first, qMin(band, height - first));
    });
}

} // namespace

IQColorProfile::Source IQColorProfile::find(IQImageStructure::Kind kind, const uchar* data, qint64 size)
{
    Source source;
    if (!data || size <= 0)
        return source;
    switch (kind) {
    case Kind::Jpeg:
        findInJpeg(data, size, &source);
        break;
    case Kind::Png:
        findInPng(data, size, &source);
        break;
    case Kind::Tiff:
        findInTiff(data, size, &source);
        break;
    case Kind::WebP:
        findInWebP(data, size, &source);
        break;
    case Kind::Heif:
        source = IQImageDecoders::heifColour(data, size);
        break;
    default:
        break;
    }
    return source;
}

// --- the conversion -----------------------------------------------------

struct IQColorConversion::Transforms
{
    // Rgb: 8-bit BGRA in place (alpha copied), premultiplied BGRA in place,
    // 16-bit RGBA to 8-bit BGRA. Grey: 8 and 16-bit grey to 8-bit grey.
    // Cmyk: CMYK as stored and inverted, to 8-bit BGRA.
    cmsHTRANSFORM eight = nullptr;
    cmsHTRANSFORM premultiplied = nullptr;
    cmsHTRANSFORM sixteen = nullptr;
    cmsHTRANSFORM cmyk = nullptr;
    cmsHTRANSFORM cmykInverted = nullptr;

    ~Transforms()
    {
        for (cmsHTRANSFORM t : {eight, premultiplied, sixteen, cmyk, cmykInverted})
            if (t)
                cmsDeleteTransform(t);
    }
};

IQColorConversion::IQColorConversion(Model model, std::unique_ptr<Transforms> transforms)
    : m_model(model)
    , m_transforms(std::move(transforms))
{
}

IQColorConversion::~IQColorConversion() = default;

namespace {

using Conversion = std::shared_ptr<const IQColorConversion>;

// What an 8-bit grey transform makes of every grey level.
std::array<uchar, 256> greyCurve(cmsHTRANSFORM eight)
{
    std::array<uchar, 256> in;
    std::array<uchar, 256> out;
    for (int i = 0; i < 256; ++i)
        in[size_t(i)] = uchar(i);
    cmsDoTransform(eight, in.data(), out.data(), 256);
    return out;
}

// True when an 8-bit RGB transform moves no value by more than a level, or
// a grey one likewise: the profile is sRGB for what the program computes.
bool isIdentity(cmsHTRANSFORM eight, bool grey)
{
    if (grey) {
        const std::array<uchar, 256> out = greyCurve(eight);
        for (int i = 0; i < 256; ++i)
            if (std::abs(int(out[size_t(i)]) - i) > 1)
                return false;
        return true;
    }
    // A grid of 16 steps on each axis and the whole grey ramp.
    std::vector<QRgb> in;
    in.reserve(16 * 16 * 16 + 256);
    for (int r = 0; r < 256; r += 17)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 17)
                in.push_back(qRgb(r, g, b));
    for (int v = 0; v < 256; ++v)
        in.push_back(qRgb(v, v, v));
    std::vector<QRgb> out(in.size());
    cmsDoTransform(eight, in.data(), out.data(), cmsUInt32Number(in.size()));
    for (size_t i = 0; i < in.size(); ++i) {
        if (std::abs(qRed(in[i]) - qRed(out[i])) > 1 || std::abs(qGreen(in[i]) - qGreen(out[i])) > 1
            || std::abs(qBlue(in[i]) - qBlue(out[i])) > 1)
            return false;
    }
    return true;
}

// False for a profile whose curves make nonsense of a picture: black no
// darker than white, or a grey ramp that runs backwards.
bool isSane(cmsHTRANSFORM eight, bool grey)
{
    std::vector<int> lightness(256);
    if (grey) {
        const std::array<uchar, 256> out = greyCurve(eight);
        std::copy(out.begin(), out.end(), lightness.begin());
    } else {
        QRgb in[256];
        QRgb out[256];
        for (int i = 0; i < 256; ++i)
            in[i] = qRgb(i, i, i);
        cmsDoTransform(eight, in, out, 256);
        for (int i = 0; i < 256; ++i)
            lightness[size_t(i)] = (54 * qRed(out[i]) + 183 * qGreen(out[i]) + 19 * qBlue(out[i])) / 256;
    }
    if (lightness[255] - lightness[0] < 64)
        return false;
    for (int i = 1; i < 256; ++i)
        if (lightness[size_t(i)] < lightness[size_t(i - 1)] - 8)
            return false;
    return true;
}

// The transforms of the model `given` (taken over) describes; null when it
// cannot be used.
std::unique_ptr<IQColorConversion::Transforms> build(cmsHPROFILE given, Source::Pixels pixels,
                                                     IQColorConversion::Model* model)
{
    Profile input(given);
    if (!input.handle)
        return nullptr;
    // The signatures are the file's own four bytes, of any value: they are
    // held as numbers, not as LittleCMS's enumerations, which name only the
    // known ones.
    const cmsUInt32Number deviceClass = cmsUInt32Number(cmsGetDeviceClass(input.handle));
    if (deviceClass == cmsSigLinkClass || deviceClass == cmsSigAbstractClass || deviceClass == cmsSigNamedColorClass)
        return nullptr;
    const cmsUInt32Number space = cmsUInt32Number(cmsGetColorSpace(input.handle));
    const bool fits = pixels == Source::Pixels::Unknown
                      || (pixels == Source::Pixels::Colour && space == cmsSigRgbData)
                      || (pixels == Source::Pixels::Grey && space == cmsSigGrayData)
                      || (pixels == Source::Pixels::Cmyk && space == cmsSigCmykData);
    if (!fits)
        return nullptr;
    auto transforms = std::make_unique<IQColorConversion::Transforms>();
    if (space == cmsSigRgbData) {
        Profile srgb(cmsCreate_sRGBProfileTHR(context()));
        transforms->eight = transform(input.handle, TYPE_BGRA_8, srgb.handle, TYPE_BGRA_8, true);
        if (!transforms->eight || !isSane(transforms->eight, false) || isIdentity(transforms->eight, false))
            return nullptr;
        transforms->premultiplied =
            transform(input.handle, TYPE_BGRA_8_PREMUL, srgb.handle, TYPE_BGRA_8_PREMUL, true);
        transforms->sixteen = transform(input.handle, TYPE_RGBA_16, srgb.handle, TYPE_BGRA_8, true);
        if (!transforms->premultiplied || !transforms->sixteen)
            return nullptr;
        *model = IQColorConversion::Model::Rgb;
    } else if (space == cmsSigGrayData) {
        Profile grey(greyOutputProfile());
        if (!grey.handle)
            return nullptr;
        transforms->eight = transform(input.handle, TYPE_GRAY_8, grey.handle, TYPE_GRAY_8, false);
        if (!transforms->eight || !isSane(transforms->eight, true) || isIdentity(transforms->eight, true))
            return nullptr;
        transforms->sixteen = transform(input.handle, TYPE_GRAY_16, grey.handle, TYPE_GRAY_8, false);
        if (!transforms->sixteen)
            return nullptr;
        *model = IQColorConversion::Model::Grey;
    } else if (space == cmsSigCmykData) {
        Profile srgb(cmsCreate_sRGBProfileTHR(context()));
        transforms->cmyk = transform(input.handle, TYPE_CMYK_8, srgb.handle, TYPE_BGRA_8, false);
        transforms->cmykInverted = transform(input.handle, TYPE_CMYK_8_REV, srgb.handle, TYPE_BGRA_8, false);
        if (!transforms->cmyk || !transforms->cmykInverted)
            return nullptr;
        *model = IQColorConversion::Model::Cmyk;
    } else {
        return nullptr;
    }
    return transforms;
}

// Conversions kept by what describes them (the profile's bytes, or the
// PNG chunks' values), the null answers too, so that a folder of one
// camera's photographs builds one conversion and checks it once.
class Cache
{
public:
    bool find(const QByteArray& key, Conversion* found)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->first == key) {
                *found = it->second;
                m_entries.splice(m_entries.begin(), m_entries, it);
                return true;
            }
        }
        return false;
    }

    void keep(const QByteArray& key, const Conversion& conversion)
    {
        // Profiles of real devices are a few KB; a huge one is not kept.
        if (key.size() > 1024 * 1024)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.emplace_front(key, conversion);
        if (m_entries.size() > 16)
            m_entries.pop_back();
    }

private:
    std::mutex m_mutex;
    std::list<std::pair<QByteArray, Conversion>> m_entries;
};

Cache& cache()
{
    static Cache kept;
    return kept;
}

QByteArray keyOf(const Source& source)
{
    const QByteArray pixels = QByteArray::number(int(source.pixels)) + ':';
    if (!source.icc.isEmpty())
        return pixels + QByteArrayLiteral("icc:") + source.icc;
    if (source.exifAdobeRgb)
        return pixels + QByteArrayLiteral("exif:adobe");
    if (source.nclxPrimaries)
        return pixels + "nclx:" + QByteArray::number(source.nclxPrimaries) + ','
               + QByteArray::number(source.nclxTransfer);
    QByteArray key = pixels + QByteArrayLiteral("png:") + QByteArray::number(source.gamma, 'g', 8);
    if (source.hasPrimaries) {
        for (const double* p : {source.white, source.red, source.green, source.blue})
            key += ',' + QByteArray::number(p[0], 'g', 8) + ',' + QByteArray::number(p[1], 'g', 8);
    }
    return key;
}

} // namespace

std::shared_ptr<const IQColorConversion> IQColorConversion::make(const IQColorProfile::Source& source)
{
    if (source.isEmpty() || (source.icc.isEmpty() && !source.exifAdobeRgb && source.srgbChunk))
        return nullptr;
    const QByteArray key = keyOf(source);
    Conversion found;
    if (cache().find(key, &found))
        return found;

    cmsHPROFILE input = nullptr;
    if (!source.icc.isEmpty())
        input = cmsOpenProfileFromMemTHR(context(), source.icc.constData(), cmsUInt32Number(source.icc.size()));
    else if (source.exifAdobeRgb)
        input = adobeRgbProfile();
    else if (source.nclxPrimaries)
        input = nclxProfile(source);
    else
        input = pngProfile(source);
    Model model = Model::Rgb;
    std::unique_ptr<Transforms> transforms = build(input, source.pixels, &model);
    Conversion conversion;
    if (transforms)
        conversion.reset(new IQColorConversion(model, std::move(transforms)));
    cache().keep(key, conversion);
    return conversion;
}

namespace {

bool isGreyTable(const QVector<QRgb>& table)
{
    return std::all_of(table.begin(), table.end(),
                       [](QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c); });
}

bool isGreyPicture(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qRed(row[x]) != qGreen(row[x]) || qGreen(row[x]) != qBlue(row[x]))
                return false;
    }
    return true;
}

// `image` through `transform` into a picture of `format`, tagged sRGB: in
// place when that is the picture's own format, else into a new picture that
// keeps its resolution and offset. Rows go by raw pointers, so that the
// threads touch nothing of QImage's own. Null when memory runs out.
QImage throughRows(QImage image, QImage::Format format, cmsHTRANSFORM transform)
{
    const bool inPlace = image.format() == format;
    QImage out = inPlace ? std::move(image) : QImage(image.size(), format);
    if (out.isNull())
        return QImage();
    uchar* to = out.bits(); // the one detach, before the threads start
    const QImage& from = inPlace ? out : image;
    const uchar* source = from.constBits();
    const qsizetype fromStride = from.bytesPerLine();
    const qsizetype toStride = out.bytesPerLine();
    const cmsUInt32Number width = cmsUInt32Number(out.width());
    overRows(out.height(), qint64(out.width()) * out.height(), [&](int first, int count) {
        for (int y = first; y < first + count; ++y)
            cmsDoTransform(transform, source + y * fromStride, to + y * toStride, width);
    });
    if (!inPlace) {
        out.setDotsPerMeterX(image.dotsPerMeterX());
        out.setDotsPerMeterY(image.dotsPerMeterY());
        out.setOffset(image.offset());
    }
    out.setColorSpace(QColorSpace(QColorSpace::SRgb));
    return out;
}

} // namespace

QImage IQColorConversion::apply(QImage image) const
{
    if (image.isNull() || m_model == Model::Cmyk)
        return image;
    const QImage::Format format = image.format();

    // Palettes: the colours of the table.
    if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono || format == QImage::Format_MonoLSB) {
        QVector<QRgb> table = image.colorTable();
        if (m_model == Model::Grey) {
            if (!isGreyTable(table))
                return image;
            std::vector<uchar> in(size_t(table.size()));
            std::vector<uchar> out(size_t(table.size()));
            for (int i = 0; i < table.size(); ++i)
                in[size_t(i)] = uchar(qRed(table[i]));
            cmsDoTransform(m_transforms->eight, in.data(), out.data(), cmsUInt32Number(table.size()));
            for (int i = 0; i < table.size(); ++i)
                table[i] = qRgba(out[size_t(i)], out[size_t(i)], out[size_t(i)], qAlpha(table[i]));
        } else {
            QVector<QRgb> converted(table.size());
            cmsDoTransform(m_transforms->eight, table.constData(), converted.data(), cmsUInt32Number(table.size()));
            table = converted;
        }
        image.setColorTable(table);
        image.setColorSpace(QColorSpace(QColorSpace::SRgb));
        return image;
    }

    if (m_model == Model::Grey) {
        if (format == QImage::Format_Grayscale8)
            return throughRows(std::move(image), QImage::Format_Grayscale8, m_transforms->eight);
        if (format == QImage::Format_Grayscale16)
            return throughRows(std::move(image), QImage::Format_Grayscale8, m_transforms->sixteen);
        // A grey picture decoded to colour (grey with alpha): each channel
        // through the grey curve. A coloured picture under a grey profile
        // is of another model, and left.
        if (!image.hasAlphaChannel() && format != QImage::Format_RGB32)
            image = image.convertToFormat(QImage::Format_RGB32);
        else if (image.hasAlphaChannel() && format != QImage::Format_ARGB32)
            image = image.convertToFormat(QImage::Format_ARGB32);
        if (image.isNull() || !isGreyPicture(image))
            return image;
        const std::array<uchar, 256> curve = greyCurve(m_transforms->eight);
        for (int y = 0; y < image.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const uchar v = curve[size_t(qRed(row[x]))];
                row[x] = qRgba(v, v, v, qAlpha(row[x]));
            }
        }
        image.setColorSpace(QColorSpace(QColorSpace::SRgb));
        return image;
    }

    // RGB under a grey picture's format is of another model.
    if (format == QImage::Format_Grayscale8 || format == QImage::Format_Grayscale16 || format == QImage::Format_Alpha8)
        return image;

    // 16-bit pictures are converted from their 16 bits, straight to 8.
    if (format == QImage::Format_RGBA64_Premultiplied)
        image = image.convertToFormat(QImage::Format_RGBA64);
    if (format == QImage::Format_RGBX64 || format == QImage::Format_RGBA64
        || format == QImage::Format_RGBA64_Premultiplied)
        return image.isNull() ? QImage()
                              : throughRows(std::move(image),
                                            format == QImage::Format_RGBX64 ? QImage::Format_RGB32
                                                                            : QImage::Format_ARGB32,
                                            m_transforms->sixteen);

    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
        && format != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    const QImage::Format eightBits = image.format();
    return throughRows(std::move(image), eightBits,
                       eightBits == QImage::Format_ARGB32_Premultiplied ? m_transforms->premultiplied
                                                                         : m_transforms->eight);
}

void IQColorConversion::cmykRow(const uchar* cmyk, QRgb* out, int width, bool inverted) const
{
    if (m_model != Model::Cmyk || width <= 0)
        return;
    // The transform writes colour only: alpha is set first.
    std::fill(out, out + width, QRgb(0xFF000000u));
    cmsDoTransform(inverted ? m_transforms->cmykInverted : m_transforms->cmyk, cmyk, out, cmsUInt32Number(width));
}

void IQColorConversion::rgba16Row(const quint16* rgba, QRgb* out, int width) const
{
    if (m_model == Model::Rgb && width > 0)
        cmsDoTransform(m_transforms->sixteen, rgba, out, cmsUInt32Number(width));
}

void IQColorConversion::grey16Row(const quint16* grey, uchar* out, int width) const
{
    if (m_model == Model::Grey && width > 0)
        cmsDoTransform(m_transforms->sixteen, grey, out, cmsUInt32Number(width));
}

void IQColorConversion::rgbaRow(QRgb* pixels, int width) const
{
    if (m_model == Model::Rgb && width > 0)
        cmsDoTransform(m_transforms->eight, pixels, pixels, cmsUInt32Number(width));
}

void IQColorConversion::greyRow(uchar* pixels, int width) const
{
    if (m_model == Model::Grey && width > 0)
        cmsDoTransform(m_transforms->eight, pixels, pixels, cmsUInt32Number(width));
}

// --- converting beside the decode ---------------------------------------

// Shared with the tasks handed to the workers, which may start after the
// pipeline is gone: a task touches the picture only once it has claimed a
// band, and no band can be claimed once the pipeline has finished or gone.
struct IQColorConversion::Pipeline::State
{
    static constexpr int band = 64;
    cmsHTRANSFORM transform = nullptr;
    uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;
    int bands = 0;
    std::atomic<int> ready{0};    // rows decoded
    std::atomic<int> next{0};     // the next band to claim
    std::atomic<int> done{0};     // bands converted
    std::mutex mutex;
    std::condition_variable converted;

    bool isReady(int b) const { return qMin((b + 1) * band, height) <= ready.load(std::memory_order_acquire); }

    // Converts the bands that are ready and not yet claimed.
    void work()
    {
        for (;;) {
            int b = next.load();
            if (b >= bands || !isReady(b))
                return;
            if (!next.compare_exchange_weak(b, b + 1))
                continue;
            const int last = qMin((b + 1) * band, height);
            for (int y = b * band; y < last; ++y)
                cmsDoTransform(transform, bits + y * stride, bits + y * stride, cmsUInt32Number(width));
            {
                std::lock_guard<std::mutex> lock(mutex);
                done.fetch_add(1);
            }
            converted.notify_all();
        }
    }

    // Waits until the bands claimed so far are converted.
    void wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        converted.wait(lock, [this] { return done.load() >= qMin(next.load(), bands); });
    }
};

IQColorConversion::Pipeline::Pipeline(const IQColorConversion& colour, QImage* image)
    : m_state(std::make_shared<State>())
{
    m_state->transform = colour.m_model == Model::Rgb ? colour.m_transforms->eight : nullptr;
    if (!m_state->transform || !image || image->isNull()
        || (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32)) {
        m_state->bands = 0;
        return;
    }
    m_state->bits = image->bits();
    m_state->stride = image->bytesPerLine();
    m_state->width = image->width();
    m_state->height = image->height();
    m_state->bands = (image->height() + State::band - 1) / State::band;
}

IQColorConversion::Pipeline::~Pipeline()
{
    // No band is claimed from here on; those under way are waited for.
    const int claimed = m_state->next.exchange(m_state->bands);
    {
        std::unique_lock<std::mutex> lock(m_state->mutex);
        m_state->converted.wait(lock, [&] { return m_state->done.load() >= qMin(claimed, m_state->bands); });
    }
}

void IQColorConversion::Pipeline::rowsReady(int rows)
{
    State& state = *m_state;
    state.ready.store(qMin(rows, state.height), std::memory_order_release);
    // A task for each band that has come ready: a worker free now takes
    // it, and the decode goes on meanwhile.
    while (m_handedOn < state.bands && state.isReady(m_handedOn)) {
        ++m_handedOn;
        std::shared_ptr<State> shared = m_state;
        CpuExecutor::shared().submit([shared] { shared->work(); });
    }
}

void IQColorConversion::Pipeline::finish()
{
    m_state->ready.store(m_state->height, std::memory_order_release);
    m_state->work();
    m_state->wait();
}
