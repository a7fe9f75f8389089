#pragma once

// Pictures whose values are in a colour space other than sRGB, made inside
// the tests: the profiles are built with LittleCMS, the values converted
// with it, and the files written with the formats' own libraries (or byte
// by byte where a writer cannot embed what is wanted: a PNG's colour
// chunks, a WebP's ICCP chunk). LittleCMS is also the reference a road's
// output is held to, and CIEDE2000 the measure.

#include "ImageFixtures.h"
#include "ValidImageFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <lcms2.h>
#include <tiffio.h>
#include <zlib.h>

namespace ColourFixtures {

// --- profiles ----------------------------------------------------------------

struct ProfileCloser
{
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

inline Profile openProfile(const QByteArray& icc)
{
    return Profile(cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())));
}

// The bytes of `profile`, which is closed.
inline QByteArray saved(cmsHPROFILE profile)
{
    QByteArray bytes;
    cmsUInt32Number size = 0;
    if (profile && cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(qsizetype(size));
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
            bytes.clear();
    }
    if (profile)
        cmsCloseProfile(profile);
    return bytes;
}

inline void describe(cmsHPROFILE profile, const char* text)
{
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(mlu, "en", "US", text);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, mlu);
    cmsMLUfree(mlu);
}

inline cmsToneCurve* srgbCurve()
{
    const cmsFloat64Number parameters[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    return cmsBuildParametricToneCurve(nullptr, 4, parameters);
}

// A matrix-shaper profile of white `white`, primaries `r`, `g`, `b` (x, y),
// one curve for all three channels (taken over).
inline QByteArray rgbProfile(const double white[2], const double r[2], const double g[2], const double b[2],
                             cmsToneCurve* curve, const char* text)
{
    const cmsCIExyY whitePoint = {white[0], white[1], 1.0};
    const cmsCIExyYTRIPLE primaries = {{r[0], r[1], 1.0}, {g[0], g[1], 1.0}, {b[0], b[1], 1.0}};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&whitePoint, &primaries, curves);
    cmsFreeToneCurve(curve);
    if (profile)
        describe(profile, text);
    return saved(profile);
}

const double d65[2] = {0.3127, 0.3290};
const double d50[2] = {0.3457, 0.3585};

inline QByteArray srgbProfile()
{
    return saved(cmsCreate_sRGBProfile());
}

inline QByteArray adobeRgbProfile()
{
    const double r[2] = {0.64, 0.33}, g[2] = {0.21, 0.71}, b[2] = {0.15, 0.06};
    return rgbProfile(d65, r, g, b, cmsBuildGamma(nullptr, 563.0 / 256.0), "Adobe RGB (1998)");
}

inline QByteArray displayP3Profile()
{
    const double r[2] = {0.680, 0.320}, g[2] = {0.265, 0.690}, b[2] = {0.150, 0.060};
    return rgbProfile(d65, r, g, b, srgbCurve(), "Display P3");
}

inline QByteArray proPhotoProfile()
{
    const double r[2] = {0.7347, 0.2653}, g[2] = {0.1596, 0.8404}, b[2] = {0.0366, 0.0001};
    return rgbProfile(d50, r, g, b, cmsBuildGamma(nullptr, 1.8), "ProPhoto RGB");
}

// What a PNG's gAMA (`gamma`, the encoding exponent) and cHRM say, as a
// profile; sRGB's primaries and D65 where the PNG has no cHRM.
inline QByteArray pngChunkProfile(double gamma, const double white[2], const double r[2], const double g[2],
                                  const double b[2])
{
    return rgbProfile(white, r, g, b, cmsBuildGamma(nullptr, 1.0 / gamma), "PNG chunks");
}

inline QByteArray greyProfile(double gamma)
{
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
    cmsFreeToneCurve(curve);
    return saved(profile);
}

// Grey under sRGB's curve: what an untagged grey picture is taken to be.
inline QByteArray srgbGreyProfile()
{
    cmsToneCurve* curve = srgbCurve();
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
    cmsFreeToneCurve(curve);
    return saved(profile);
}

namespace detail {

inline cmsInt32Number throughTransform(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    cmsDoTransform(static_cast<cmsHTRANSFORM>(cargo), in, out, 1);
    return TRUE;
}

// Ink to RGB the plain way (each ink takes away its complement, black all
// three), the RGB taken as sRGB: a press that prints exactly sRGB's gamut.
inline cmsInt32Number inkToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    const double black = 1.0 - in[3] / 65535.0;
    cmsUInt16Number rgb[3];
    for (int c = 0; c < 3; ++c)
        rgb[c] = cmsUInt16Number(std::lround((1.0 - in[c] / 65535.0) * black * 65535.0));
    cmsDoTransform(static_cast<cmsHTRANSFORM>(cargo), rgb, out, 1);
    return TRUE;
}

// The inverse of inkToLab, black taking half of what all three share.
inline cmsInt32Number labToInk(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    cmsUInt16Number rgb[3];
    cmsDoTransform(static_cast<cmsHTRANSFORM>(cargo), in, rgb, 1);
    const double r = rgb[0] / 65535.0, g = rgb[1] / 65535.0, b = rgb[2] / 65535.0;
    const double black = 0.5 * (1.0 - std::max({r, g, b}));
    const double rest = 1.0 - black;
    const double values[4] = {1.0 - r / rest, 1.0 - g / rest, 1.0 - b / rest, black};
    for (int c = 0; c < 4; ++c)
        out[c] = cmsUInt16Number(std::lround(std::clamp(values[c], 0.0, 1.0) * 65535.0));
    return TRUE;
}

// Identity curves, a table sampled by `sampler`, identity curves: the
// shape of a v4 lutAtoB/lutBtoA tag that LittleCMS writes.
inline bool writeTable(cmsHPROFILE profile, cmsTagSignature tag, int in, int out, int grid,
                       cmsSAMPLER16 sampler, void* cargo)
{
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, cmsUInt32Number(in), cmsUInt32Number(out));
    cmsStage* table = cmsStageAllocCLut16bit(nullptr, cmsUInt32Number(grid), cmsUInt32Number(in),
                                             cmsUInt32Number(out), nullptr);
    bool done = pipeline && table && cmsStageSampleCLut16bit(table, sampler, cargo, 0);
    if (done) {
        cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, cmsUInt32Number(in), nullptr));
        cmsPipelineInsertStage(pipeline, cmsAT_END, table);
        table = nullptr;
        cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, cmsUInt32Number(out), nullptr));
        done = cmsWriteTag(profile, tag, pipeline);
    }
    if (table)
        cmsStageFree(table);
    if (pipeline)
        cmsPipelineFree(pipeline);
    return done;
}

inline cmsHPROFILE tableProfile(cmsProfileClassSignature deviceClass, cmsColorSpaceSignature space, const char* text)
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, deviceClass);
    cmsSetColorSpace(profile, space);
    cmsSetPCS(profile, cmsSigLabData);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, const_cast<cmsCIEXYZ*>(cmsD50_XYZ()));
    describe(profile, text);
    return profile;
}

// One table of a profile: `grid` points a side, each sampled by `sampler`.
struct Table
{
    int grid;
    cmsSAMPLER16 sampler;
};

// A v4 profile of tables only, of `channels` device channels: A2B0 made by
// `a2b`, whose sampler is handed the transform from the RGB of `rgb` to
// Lab, and B2A0 by `b2a`, handed the transform back; empty when LittleCMS
// fails. `rgb` stays the caller's.
inline QByteArray tablesThrough(const Profile& rgb, cmsProfileClassSignature deviceClass, cmsColorSpaceSignature space,
                                const char* text, int channels, Table a2b, Table b2a)
{
    Profile lab(cmsCreateLab4Profile(nullptr));
    cmsHTRANSFORM toLab = cmsCreateTransform(rgb.get(), TYPE_RGB_16, lab.get(), TYPE_Lab_16,
                                             INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    cmsHTRANSFORM fromLab = cmsCreateTransform(lab.get(), TYPE_Lab_16, rgb.get(), TYPE_RGB_16,
                                               INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    cmsHPROFILE profile = tableProfile(deviceClass, space, text);
    const bool done = toLab && fromLab && writeTable(profile, cmsSigAToB0Tag, channels, 3, a2b.grid, a2b.sampler, toLab)
                      && writeTable(profile, cmsSigBToA0Tag, 3, channels, b2a.grid, b2a.sampler, fromLab);
    if (toLab)
        cmsDeleteTransform(toLab);
    if (fromLab)
        cmsDeleteTransform(fromLab);
    const QByteArray bytes = saved(profile);
    return done ? bytes : QByteArray();
}

} // namespace detail

// An RGB profile made of tables only (A2B0 and B2A0, 17 points a side),
// sampled from a space of its own (wide primaries, gamma 2.0): nothing a
// matrix and curves can stand for.
inline QByteArray lutRgbProfile()
{
    const double r[2] = {0.66, 0.32}, g[2] = {0.23, 0.70}, b[2] = {0.14, 0.05};
    const QByteArray hidden = rgbProfile(d65, r, g, b, cmsBuildGamma(nullptr, 2.0), "hidden");
    const Profile device = openProfile(hidden);
    return detail::tablesThrough(device, cmsSigDisplayClass, cmsSigRgbData, "Tables RGB", 3,
                                 {17, detail::throughTransform}, {17, detail::throughTransform});
}

// A CMYK output profile of tables (A2B0 with 11 points a side, B2A0 with
// 17) over the plain ink model of detail::inkToLab.
inline QByteArray cmykProfile()
{
    const Profile srgb(cmsCreate_sRGBProfile());
    return detail::tablesThrough(srgb, cmsSigOutputClass, cmsSigCmykData, "Plain CMYK", 4, {11, detail::inkToLab},
                                 {17, detail::labToInk});
}

// `icc` with a private tag of `bytes` bytes added: a profile too large for
// one JPEG marker, as some camera and printer profiles are.
inline QByteArray padded(const QByteArray& icc, int bytes)
{
    Profile profile = openProfile(icc);
    if (!profile)
        return QByteArray();
    QByteArray filler(bytes, Qt::Uninitialized);
    for (int i = 0; i < bytes; ++i)
        filler[i] = char((i * 131 + 7) & 0xFF);
    std::memcpy(filler.data(), "vell\0\0\0\0", 8); // a type signature and its reserved word
    if (!cmsWriteRawTag(profile.get(), cmsTagSignature(0x76656c6cu), filler.constData(), cmsUInt32Number(bytes)))
        return QByteArray();
    return saved(profile.release());
}

// --- samples ---------------------------------------------------------------

// A picture's samples as a file stores them: `channels` of 1 (grey), 3
// (RGB) or 4 (CMYK) interleaved, of 8 or 16 bits (in this machine's order).
struct Samples
{
    QSize size;
    int channels = 3;
    int depth = 8;
    QByteArray data;

    int rowBytes() const { return size.width() * channels * depth / 8; }
    const uchar* row(int y) const { return reinterpret_cast<const uchar*>(data.constData()) + y * rowBytes(); }
    bool isNull() const { return data.isEmpty(); }
};

inline cmsUInt32Number lcmsFormat(int channels, int depth)
{
    const bool wide = depth == 16;
    switch (channels) {
    case 1:
        return wide ? TYPE_GRAY_16 : TYPE_GRAY_8;
    case 4:
        return wide ? TYPE_CMYK_16 : TYPE_CMYK_8;
    default:
        return wide ? TYPE_RGB_16 : TYPE_RGB_8;
    }
}

// The 8-bit RGB values of an sRGB picture.
inline Samples samplesOf(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Samples s;
    s.size = rgb.size();
    s.data.resize(qsizetype(s.rowBytes()) * s.size.height());
    for (int y = 0; y < s.size.height(); ++y)
        std::memcpy(s.data.data() + y * s.rowBytes(), rgb.constScanLine(y), size_t(s.rowBytes()));
    return s;
}

// `in` (in the space of `fromIcc`) in the space of `toIcc`, relative
// colorimetric, as `channels` x `depth`; null when LittleCMS refuses.
inline Samples converted(const Samples& in, const QByteArray& fromIcc, const QByteArray& toIcc, int channels,
                         int depth)
{
    Profile from = openProfile(fromIcc);
    Profile to = openProfile(toIcc);
    Samples out;
    if (!from || !to)
        return out;
    cmsHTRANSFORM transform = cmsCreateTransform(from.get(), lcmsFormat(in.channels, in.depth), to.get(),
                                                 lcmsFormat(channels, depth), INTENT_RELATIVE_COLORIMETRIC, 0);
    if (!transform)
        return out;
    out.size = in.size;
    out.channels = channels;
    out.depth = depth;
    out.data.resize(qsizetype(out.rowBytes()) * out.size.height());
    for (int y = 0; y < in.size.height(); ++y)
        cmsDoTransform(transform, in.row(y), out.data.data() + y * out.rowBytes(), cmsUInt32Number(in.size.width()));
    cmsDeleteTransform(transform);
    return out;
}

// What LittleCMS makes of `stored` under `icc` in sRGB, 8 bits, RGB888.
inline QImage srgbReference(const Samples& stored, const QByteArray& icc)
{
    const Samples rgb = converted(stored, icc, srgbProfile(), 3, 8);
    if (rgb.isNull())
        return QImage();
    QImage image(rgb.size, QImage::Format_RGB888);
    for (int y = 0; y < rgb.size.height(); ++y)
        std::memcpy(image.scanLine(y), rgb.row(y), size_t(rgb.rowBytes()));
    return image;
}

// 8-bit grey or RGB samples as a picture (Grayscale8 or RGB888).
inline QImage imageOf(const Samples& s)
{
    QImage image(s.size, s.channels == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    for (int y = 0; y < s.size.height(); ++y)
        std::memcpy(image.scanLine(y), s.row(y), size_t(s.rowBytes()));
    return image;
}

// 8-bit samples widened to 16 (v * 257), the way a 16-bit twin of an 8-bit
// picture holds them.
inline Samples widened(const Samples& in)
{
    Samples out = in;
    out.depth = 16;
    out.data.resize(qsizetype(out.rowBytes()) * out.size.height());
    auto* wide = reinterpret_cast<quint16*>(out.data.data());
    const auto* narrow = reinterpret_cast<const uchar*>(in.data.constData());
    for (qsizetype i = 0; i < in.data.size(); ++i)
        wide[i] = quint16(narrow[i] * 257);
    return out;
}

// --- JPEG ------------------------------------------------------------------

// The APP2 segments of `icc`, at most `pieceBytes` of the profile each,
// numbered as the ICC's embedding rule asks.
inline QList<ValidImageFiles::Segment> iccSegments(const QByteArray& icc, int pieceBytes = 65519)
{
    QList<ValidImageFiles::Segment> segments;
    const int count = int((icc.size() + pieceBytes - 1) / pieceBytes);
    for (int i = 0; i < count; ++i)
        segments.append({JPEG_APP0 + 2, QByteArray("ICC_PROFILE\0", 12) + char(i + 1) + char(count)
                                            + icc.mid(qsizetype(i) * pieceBytes, pieceBytes)});
    return segments;
}

// The payload of an EXIF block that says ColorSpace `colourSpace` (1 sRGB,
// 65535 uncalibrated) in its Exif directory, with an interoperability
// directory of index `index` ("R98", "R03"): IFD0 -> Exif IFD -> Interop IFD.
inline QByteArray exifColourSpace(quint16 colourSpace, const char* index, bool bigEndian)
{
    ValidImageFiles::ExifTiff tiff(bigEndian);
    tiff.put(8, 4);
    // IFD0 at 8: the Exif pointer.
    tiff.put(1, 2);
    tiff.put(0x8769, 2), tiff.put(4, 2), tiff.put(1, 4), tiff.put(26, 4);
    tiff.put(0, 4);
    // The Exif IFD at 26: ColorSpace, the interoperability pointer.
    tiff.put(2, 2);
    tiff.put(0xA001, 2), tiff.put(3, 2), tiff.put(1, 4), tiff.put(colourSpace, 2), tiff.put(0, 2);
    tiff.put(0xA005, 2), tiff.put(4, 2), tiff.put(1, 4), tiff.put(56, 4);
    tiff.put(0, 4);
    // The interoperability IFD at 56: its index, four ASCII bytes in place.
    tiff.put(1, 2);
    tiff.put(0x0001, 2), tiff.put(2, 2), tiff.put(4, 4);
    tiff.bytes += QByteArray(index, 3) + '\0';
    tiff.put(0, 4);
    return QByteArray("Exif\0\0", 6) + tiff.bytes;
}

namespace detail {

struct JpegReader
{
    jpeg_decompress_struct info{};
    ValidImageFiles::JpegFailure failure;
    bool created = false;
};

inline bool decompress(JpegReader& job, const QByteArray& bytes, int denominator, Samples* out)
{
    if (setjmp(job.failure.jump))
        return false;
    jpeg_create_decompress(&job.info);
    job.created = true;
    jpeg_mem_src(&job.info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&job.info, TRUE);
    job.info.scale_num = 1;
    job.info.scale_denom = unsigned(denominator);
    const J_COLOR_SPACE space = job.info.jpeg_color_space;
    job.info.out_color_space = space == JCS_GRAYSCALE                 ? JCS_GRAYSCALE
                               : space == JCS_CMYK || space == JCS_YCCK ? JCS_CMYK
                                                                        : JCS_RGB;
    jpeg_start_decompress(&job.info);
    out->size = QSize(int(job.info.output_width), int(job.info.output_height));
    out->channels = job.info.output_components;
    out->depth = 8;
    out->data.resize(qsizetype(out->rowBytes()) * out->size.height());
    while (job.info.output_scanline < job.info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(out->data.data()) + out->rowBytes() * int(job.info.output_scanline);
        jpeg_read_scanlines(&job.info, &row, 1);
    }
    jpeg_finish_decompress(&job.info);
    return true;
}

} // namespace detail

// A baseline JPEG (quality `quality`, 4:4:4) of 8-bit `samples` (grey, RGB,
// or CMYK stored as given) with `segments` after the writer's own headers.
inline QByteArray jpegFile(const Samples& samples, const QList<ValidImageFiles::Segment>& segments, int quality = 100)
{
    ValidImageFiles::JpegSettings settings;
    settings.quality = quality;
    // 4:4:4: the loss stays well below the colour differences measured.
    settings.lumaH = settings.lumaV = 1;
    settings.grey = samples.channels == 1;
    settings.cmyk = samples.channels == 4;
    settings.segments = segments;
    return ValidImageFiles::jpegFile(samples.size, settings, [&samples](int y, uchar* row) {
        std::memcpy(row, samples.row(y), size_t(samples.rowBytes()));
    });
}

// The samples a JPEG stores (grey, RGB or CMYK as written, not inverted),
// decoded by libjpeg at 1/`denominator` of its size as a reduced read is.
inline Samples jpegSamples(const QByteArray& bytes, int denominator = 1)
{
    detail::JpegReader job;
    ValidImageFiles::catchJpegFailures(reinterpret_cast<j_common_ptr>(&job.info), job.failure);
    Samples out;
    const bool done = detail::decompress(job, bytes, denominator, &out);
    if (job.created)
        jpeg_destroy_decompress(&job.info);
    return done ? out : Samples();
}

// Every byte turned over: CMYK as Adobe's writers store it (255 no ink).
inline Samples inverted(Samples s)
{
    for (qsizetype i = 0; i < s.data.size(); ++i)
        s.data[i] = char(255 - uchar(s.data[i]));
    return s;
}

// --- PNG -------------------------------------------------------------------

inline QByteArray pngChunk(const char type[4], const QByteArray& data)
{
    QByteArray chunk;
    ImageFixtures::appendBigEndian(chunk, quint32(data.size()), 4);
    const QByteArray body = QByteArray(type, 4) + data;
    chunk += body;
    ImageFixtures::appendBigEndian(
        chunk, quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))), 4);
    return chunk;
}

// The payload of an iCCP chunk holding `icc`, deflated.
inline QByteArray iccpPayload(const QByteArray& icc)
{
    uLongf size = compressBound(uLong(icc.size()));
    QByteArray packed(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(icc.constData()),
              uLong(icc.size()), 9);
    packed.resize(qsizetype(size));
    return QByteArray("profile\0", 8) + char(0) + packed;
}

inline QByteArray gamaPayload(double gamma)
{
    QByteArray data;
    ImageFixtures::appendBigEndian(data, quint32(std::lround(gamma * 100000)), 4);
    return data;
}

inline QByteArray chrmPayload(const double white[2], const double r[2], const double g[2], const double b[2])
{
    QByteArray data;
    for (const double* point : {white, r, g, b})
        for (int i = 0; i < 2; ++i)
            ImageFixtures::appendBigEndian(data, quint32(std::lround(point[i] * 100000)), 4);
    return data;
}

// A PNG of `samples` (grey or RGB, 8 or 16 bits) with `chunks` (whole
// chunks, see pngChunk) right after its header.
inline QByteArray pngFile(const Samples& samples, const QByteArray& chunks = QByteArray())
{
    ValidImageFiles::PngSettings settings;
    settings.colourType = samples.channels == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB;
    settings.depth = samples.depth;
    const QByteArray plain = ValidImageFiles::pngFile(samples.size, settings, [&samples](int y, uchar* row) {
        const uchar* from = samples.row(y);
        if (samples.depth == 8) {
            std::memcpy(row, from, size_t(samples.rowBytes()));
            return;
        }
        const auto* wide = reinterpret_cast<const quint16*>(from);
        for (int i = 0; i < samples.size.width() * samples.channels; ++i)
            qToBigEndian(wide[i], row + 2 * i);
    });
    if (plain.isEmpty())
        return plain;
    constexpr int afterHeader = 8 + 25; // the signature and IHDR
    return plain.left(afterHeader) + chunks + plain.mid(afterHeader);
}

// --- TIFF ------------------------------------------------------------------

// A TIFF of `samples` (grey or RGB, 8 or 16 bits), in strips of 16 rows,
// with `icc` in tag 34675 when not empty; written to `path`.
inline bool writeTiff(const QString& path, const Samples& samples, const QByteArray& icc)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(samples.size.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(samples.size.height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(samples.depth));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples.channels));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(samples.channels == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE));
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(16));
    if (!icc.isEmpty())
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.constData());
    bool done = true;
    for (int y = 0; y < samples.size.height() && done; ++y)
        done = TIFFWriteScanline(tiff, const_cast<uchar*>(samples.row(y)), uint32_t(y), 0) >= 0;
    done = done && TIFFWriteDirectory(tiff) == 1;
    TIFFClose(tiff);
    return done;
}

// --- WebP ------------------------------------------------------------------

// The image chunk ("VP8L" or "VP8 ", header included) of a simple WebP.
inline QByteArray webpImageChunk(const QByteArray& webp)
{
    qsizetype at = 12;
    while (at + 8 <= webp.size()) {
        const QByteArray type = webp.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(webp.constData() + at + 4);
        const qsizetype whole = 8 + qsizetype(size) + (size & 1);
        if (type == "VP8L" || type == "VP8 ")
            return webp.mid(at, whole);
        at += whole;
    }
    return QByteArray();
}

// A lossless WebP of 8-bit RGB `samples`, written by Qt's writer; when
// `icc` is not empty, rewrapped as an extended file whose ICCP chunk holds
// it (Qt's writer embeds only what QColorSpace can model).
inline QByteArray webpFile(const Samples& samples, const QByteArray& icc = QByteArray())
{
    QImage image(samples.size, QImage::Format_RGB888);
    for (int y = 0; y < samples.size.height(); ++y)
        std::memcpy(image.scanLine(y), samples.row(y), size_t(samples.rowBytes()));
    image = image.convertToFormat(QImage::Format_RGB32);
    const QByteArray simple = ImageFixtures::encode(image, "webp", 100);
    if (icc.isEmpty())
        return simple;
    const QByteArray picture = webpImageChunk(simple);
    if (picture.isEmpty())
        return QByteArray();
    QByteArray vp8x;
    vp8x += char(0x20); // an ICC profile follows
    vp8x += QByteArray(3, '\0');
    ImageFixtures::appendLittleEndian(vp8x, quint32(samples.size.width() - 1), 3);
    ImageFixtures::appendLittleEndian(vp8x, quint32(samples.size.height() - 1), 3);
    const auto chunk = [](const char type[4], const QByteArray& data) {
        QByteArray out(type, 4);
        ImageFixtures::appendLittleEndian(out, quint32(data.size()), 4);
        out += data;
        if (data.size() & 1)
            out += '\0';
        return out;
    };
    const QByteArray body = QByteArray("WEBP", 4) + chunk("VP8X", vp8x) + chunk("ICCP", icc) + picture;
    QByteArray riff("RIFF", 4);
    ImageFixtures::appendLittleEndian(riff, quint32(body.size()), 4);
    return riff + body;
}

// --- measuring ---------------------------------------------------------------

struct Lab
{
    double L, a, b;
};

// CIELAB of an 8-bit sRGB value, against sRGB's own white (D65).
inline Lab labOf(int r, int g, int b)
{
    static const std::vector<double> linear = [] {
        std::vector<double> table(256);
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            table[size_t(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return table;
    }();
    const double R = linear[size_t(r)], G = linear[size_t(g)], B = linear[size_t(b)];
    const double X = (0.4124564 * R + 0.3575761 * G + 0.1804375 * B) / 0.95047;
    const double Y = 0.2126729 * R + 0.7151522 * G + 0.0721750 * B;
    const double Z = (0.0193339 * R + 0.1191920 * G + 0.9503041 * B) / 1.08883;
    const auto f = [](double t) {
        constexpr double e = 6.0 / 29.0;
        return t > e * e * e ? std::cbrt(t) : t / (3 * e * e) + 4.0 / 29.0;
    };
    const double fx = f(X), fy = f(Y), fz = f(Z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// CIEDE2000 with kL = kC = kH = 1 (Sharma, Wu and Dalal's formulation).
inline double ciede2000(const Lab& one, const Lab& two)
{
    constexpr double pi = 3.14159265358979323846;
    const auto rad = [](double degrees) { return degrees * pi / 180.0; };
    const auto pow7 = [](double v) { return std::pow(v, 7.0); };
    const double twentyFive7 = pow7(25.0);

    const double cBar = (std::hypot(one.a, one.b) + std::hypot(two.a, two.b)) / 2;
    const double g = 0.5 * (1 - std::sqrt(pow7(cBar) / (pow7(cBar) + twentyFive7)));
    const double a1 = (1 + g) * one.a, a2 = (1 + g) * two.a;
    const double c1 = std::hypot(a1, one.b), c2 = std::hypot(a2, two.b);
    const auto hue = [&](double b, double a) {
        if (a == 0 && b == 0)
            return 0.0;
        const double h = std::atan2(b, a) * 180.0 / pi;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(one.b, a1), h2 = hue(two.b, a2);

    const double dL = two.L - one.L;
    const double dC = c2 - c1;
    double dh = 0;
    if (c1 * c2 != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(c1 * c2) * std::sin(rad(dh / 2));

    const double lBar = (one.L + two.L) / 2;
    const double cBarPrime = (c1 + c2) / 2;
    double hBar = h1 + h2;
    if (c1 * c2 != 0) {
        if (std::abs(h1 - h2) <= 180)
            hBar = (h1 + h2) / 2;
        else if (h1 + h2 < 360)
            hBar = (h1 + h2 + 360) / 2;
        else
            hBar = (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hBar - 30)) + 0.24 * std::cos(rad(2 * hBar))
                     + 0.32 * std::cos(rad(3 * hBar + 6)) - 0.20 * std::cos(rad(4 * hBar - 63));
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double rC = 2 * std::sqrt(pow7(cBarPrime) / (pow7(cBarPrime) + twentyFive7));
    const double sL = 1 + 0.015 * std::pow(lBar - 50, 2) / std::sqrt(20 + std::pow(lBar - 50, 2));
    const double sC = 1 + 0.045 * cBarPrime;
    const double sH = 1 + 0.015 * cBarPrime * t;
    const double rT = -std::sin(rad(2 * dTheta)) * rC;
    const double l = dL / sL, c = dC / sC, h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

struct Difference
{
    double mean = 0;
    double p95 = 0;
    double worst = 0;
    bool comparable = false; // same size, both not null
};

// An image's values as 32-bit RGB; grey replicated into the three channels.
inline QImage rgbValues(const QImage& image)
{
    if (image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Grayscale16) {
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        QImage rgb(grey.size(), QImage::Format_RGB32);
        for (int y = 0; y < grey.height(); ++y) {
            const uchar* from = grey.constScanLine(y);
            auto* to = reinterpret_cast<QRgb*>(rgb.scanLine(y));
            for (int x = 0; x < grey.width(); ++x)
                to[x] = qRgb(from[x], from[x], from[x]);
        }
        return rgb;
    }
    QImage plain = image;
    plain.setColorSpace(QColorSpace());
    return plain.convertToFormat(QImage::Format_RGB32);
}

// CIEDE2000 over every pixel of two pictures whose values are sRGB.
inline Difference difference(const QImage& shown, const QImage& expected)
{
    Difference d;
    if (shown.isNull() || expected.isNull() || shown.size() != expected.size())
        return d;
    const QImage one = rgbValues(shown);
    const QImage two = rgbValues(expected);
    std::vector<double> all;
    all.reserve(size_t(one.width()) * size_t(one.height()));
    for (int y = 0; y < one.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(one.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(two.constScanLine(y));
        for (int x = 0; x < one.width(); ++x)
            all.push_back(p[x] == q[x] ? 0.0
                                       : ciede2000(labOf(qRed(p[x]), qGreen(p[x]), qBlue(p[x])),
                                                   labOf(qRed(q[x]), qGreen(q[x]), qBlue(q[x]))));
    }
    double sum = 0;
    for (double e : all)
        sum += e;
    d.mean = sum / double(all.size());
    const size_t at = size_t(double(all.size() - 1) * 0.95);
    std::nth_element(all.begin(), all.begin() + qsizetype(at), all.end());
    d.p95 = all[at];
    d.worst = *std::max_element(all.begin(), all.end());
    d.comparable = true;
    return d;
}

// `image` averaged over equal blocks down to `size`, whose sides must
// divide the image's: the reduction an area-averaging road makes.
inline QImage boxReduced(const QImage& image, QSize size)
{
    if (image.size() == size)
        return image;
    if (size.isEmpty() || image.width() % size.width() || image.height() % size.height())
        return QImage();
    const QImage rgb = rgbValues(image);
    const int fx = image.width() / size.width(), fy = image.height() / size.height();
    const int n = fx * fy;
    QImage out(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            int sums[3] = {0, 0, 0};
            for (int v = 0; v < fy; ++v) {
                const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y * fy + v)) + x * fx;
                for (int u = 0; u < fx; ++u) {
                    sums[0] += qRed(line[u]);
                    sums[1] += qGreen(line[u]);
                    sums[2] += qBlue(line[u]);
                }
            }
            out.setPixel(x, y, qRgb((sums[0] + n / 2) / n, (sums[1] + n / 2) / n, (sums[2] + n / 2) / n));
        }
    }
    return out;
}

// `image` as a colour-managed viewer shows it, in sRGB: its values as they
// are when it says nothing or says sRGB, else converted by what it says.
inline QImage asShown(const QImage& image)
{
    const QColorSpace space = image.colorSpace();
    if (!space.isValid() || space == QColorSpace(QColorSpace::SRgb))
        return rgbValues(image);
    const QImage rgb = rgbValues(image);
    const QByteArray icc = space.iccProfile();
    if (icc.isEmpty())
        return rgb.convertedToColorSpace(QColorSpace::SRgb);
    return srgbReference(samplesOf(rgb), icc);
}

// True when `icc` is sRGB for 8-bit values: LittleCMS moves no value of a
// cube of 8-bit colours by more than a level on the way to its own sRGB.
inline bool isSrgbProfile(const QByteArray& icc)
{
    Samples cube;
    cube.size = QSize(18 * 18, 18);
    cube.data.resize(qsizetype(cube.rowBytes()) * 18);
    for (int i = 0; i < 18 * 18 * 18; ++i) {
        cube.data[3 * i] = char(15 * (i % 18));
        cube.data[3 * i + 1] = char(15 * (i / 18 % 18));
        cube.data[3 * i + 2] = char(15 * (i / 324));
    }
    const Samples moved = converted(cube, icc, srgbProfile(), 3, 8);
    if (moved.isNull())
        return false;
    for (qsizetype i = 0; i < cube.data.size(); ++i)
        if (std::abs(int(uchar(moved.data[i])) - int(uchar(cube.data[i]))) > 1)
            return false;
    return true;
}

// --- the source photograph and the pictures made of it ---------------------

// A real photograph from Debian's mate-backgrounds, cut to `size` (sides
// that divide by 8, so that every JPEG reduction is exact); null when the
// package is not installed.
inline QImage sourcePhoto(QSize size = QSize(320, 240))
{
    for (const char* name : {"LadyBird.jpg", "FreshFlower.jpg", "Garden.jpg", "GreenMeadow.jpg"}) {
        QImageReader reader(QStringLiteral("/usr/share/backgrounds/mate/nature/") + QLatin1String(name));
        reader.setAutoTransform(false);
        QImage photo = reader.read();
        if (photo.isNull())
            continue;
        photo.setColorSpace(QColorSpace());
        photo = photo.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        return photo.copy((photo.width() - size.width()) / 2, (photo.height() - size.height()) / 2, size.width(),
                          size.height())
            .convertToFormat(QImage::Format_RGB888);
    }
    return QImage();
}

enum class Container { Jpeg, Png, Tiff, WebP };

// `stored` written to `path` as `container` with `icc` embedded the way
// that container embeds a profile (none when empty; a JPEG's in as many
// APP2 markers as it takes); false on failure.
inline bool writePicture(const QString& path, Container container, const Samples& stored, const QByteArray& icc)
{
    QByteArray bytes;
    switch (container) {
    case Container::Jpeg:
        bytes = jpegFile(stored, iccSegments(icc));
        break;
    case Container::Png:
        bytes = pngFile(stored, icc.isEmpty() ? QByteArray() : pngChunk("iCCP", iccpPayload(icc)));
        break;
    case Container::Tiff:
        return writeTiff(path, stored, icc);
    case Container::WebP:
        bytes = webpFile(stored, icc);
        break;
    }
    QFile file(path);
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A picture whose values are in the space of `icc`, however its file says
// so, with what LittleCMS makes of it in sRGB.
struct Tagged
{
    QString path;
    QString twin;          // the untagged sRGB picture it was made from, in the same container
    QByteArray icc;        // the space of the stored values
    Samples stored;        // as written (a JPEG's are decoded from the file)
    Samples twinStored;    // the twin's 8-bit values (a JPEG twin's are decoded from its file)
    bool jpeg = false;
    bool invertedCmyk = false;

    // The sRGB picture at `size`: a JPEG decoded at that scale as a reduced
    // read decodes it, anything else averaged over areas.
    QImage reference(QSize size) const
    {
        if (jpeg) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return QImage();
            const QByteArray bytes = file.readAll();
            const Samples whole = jpegSamples(bytes);
            if (whole.isNull() || size.isEmpty() || whole.size.width() % size.width())
                return QImage();
            const Samples decoded = jpegSamples(bytes, whole.size.width() / size.width());
            return srgbReference(invertedCmyk ? inverted(decoded) : decoded, icc);
        }
        return boxReduced(srgbReference(stored, icc), size);
    }

    // The twin's own values at `size`, made the way reference() is made.
    QImage twinValues(QSize size) const
    {
        if (jpeg) {
            QFile file(twin);
            if (!file.open(QIODevice::ReadOnly) || size.isEmpty())
                return QImage();
            const QByteArray bytes = file.readAll();
            const Samples whole = jpegSamples(bytes);
            return imageOf(jpegSamples(bytes, whole.size.width() / size.width()));
        }
        return boxReduced(imageOf(twinStored), size);
    }
};

// A road's output against its reference: CIEDE2000 mean and 95th
// percentile, the bounds of a difference nobody sees side by side.
constexpr double meanBound = 0.5;
constexpr double p95Bound = 1.5;

// Past the road every value is taken as sRGB: a picture may say so, in
// Qt's words or by an sRGB profile, or say nothing.
inline bool saysSrgbOrNothing(const QImage& image)
{
    const QColorSpace space = image.colorSpace();
    if (!space.isValid() || space == QColorSpace(QColorSpace::SRgb))
        return true;
    const QByteArray icc = space.iccProfile();
    return !icc.isEmpty() && isSrgbProfile(icc);
}

inline bool isGrey(const QImage& image)
{
    return image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Grayscale16;
}

// What one road made of a tagged picture (`out`) and of its twin.
struct Verdict
{
    Difference reference; // from LittleCMS's sRGB of the file
    Difference twin;      // from the road's read of the twin
    Difference apart;     // the two files' own values
    QStringList faults;

    QString line() const
    {
        return QString::asprintf("reference mean %.3f p95 %.3f max %.2f | twin mean %.3f p95 %.3f (files apart "
                                 "%.3f / %.3f)",
                                 reference.mean, reference.p95, reference.worst, twin.mean, twin.p95, apart.mean,
                                 apart.p95);
    }
};

// `out`, as a colour-managed viewer shows it, held to LittleCMS's sRGB of
// the file within the bounds, and to `twinOut` within them over and above
// what the two files' values differ: 8 bits in a wider space round
// differently, and two JPEG files lose differently.
inline Verdict judge(const Tagged& tagged, const QImage& out, const QImage& twinOut, QSize size)
{
    Verdict v;
    if (out.isNull() || twinOut.isNull() || out.size() != size) {
        v.faults << QStringLiteral("not read at %1 x %2").arg(size.width()).arg(size.height());
        return v;
    }
    if (!saysSrgbOrNothing(out))
        v.faults << QStringLiteral("says it is in ") + out.colorSpace().description();
    if (isGrey(twinOut) != isGrey(out))
        v.faults << QStringLiteral("grey came out in colour, or colour in grey");
    const QImage expected = tagged.reference(size);
    v.reference = difference(asShown(out), expected);
    v.twin = difference(asShown(out), asShown(twinOut));
    v.apart = difference(expected, tagged.twinValues(size));
    if (!v.reference.comparable || v.reference.mean > meanBound || v.reference.p95 > p95Bound)
        v.faults << QString::asprintf("%.3f / %.3f from LittleCMS's sRGB (mean / 95th percentile)", v.reference.mean,
                                      v.reference.p95);
    if (!v.twin.comparable || !v.apart.comparable || v.twin.mean > meanBound + v.apart.mean
        || v.twin.p95 > p95Bound + v.apart.p95)
        v.faults << QString::asprintf("%.3f / %.3f from the untagged twin (mean / 95th percentile), whose file is "
                                      "%.3f / %.3f apart",
                                      v.twin.mean, v.twin.p95, v.apart.mean, v.apart.p95);
    return v;
}

} // namespace ColourFixtures
