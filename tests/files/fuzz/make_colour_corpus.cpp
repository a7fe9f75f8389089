// Writes the seeds of the colour_profile fuzz target:
//   make_colour_corpus <folder>     tests/files/fuzz/colour_profile
// Its corpus folder is emptied and written again; the files come out the
// same on every run with the same libraries.
//
// The profiles are real ones made with LittleCMS, small (a few KB at most)
// and of every structure a photograph brings: matrix and curves in ICC
// version 2 (curv, text, desc) and 4 (para, mluc, chad), grey with a kTRC,
// and LUT-based RGB and CMYK (mft1, mft2, mAB, mBA). Each is given to the
// conversion alone, wrapped by the target in a container, or inside a whole
// file written by the format's own library, where the pieces, chunks and
// tags around it are the writers' (EXIF's Adobe RGB and a PNG's gAMA, cHRM
// and sRGB chunks included).
//
// Every seed begins with the target's selector byte (fuzz_colour_profile.cpp
// tells its bits).
#include "ColourWrapping.h"

#include <QByteArray>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <lcms2.h>
#include <tiffio.h>
#include <zlib.h>

namespace {

using Seeds = QList<QPair<QString, QByteArray>>;

// The selector's modes and bits.
enum Mode : char { Raw = 0, WrapJpeg, WrapPng, WrapTiff, WrapWebP, FileJpeg, FilePng, FileTiff, FileWebP, PngNumbers };
// Bits 4-5: a JPEG's piece size, a TIFF's pixels, a lone profile's pixels.
constexpr char pieces256 = 0x20, pieces16 = 0x30;
constexpr char tiffRgb = 0x10, tiffCmyk = 0x20;
constexpr char saidColour = 0x10, saidGrey = 0x20, saidCmyk = 0x30;
constexpr char bigEndian = 0x40, greyCarrier = char(0x80);

using ColourWrapping::pngChunk;
using ColourWrapping::put;

// --- profiles --------------------------------------------------------------

QByteArray saved(cmsHPROFILE profile, double version)
{
    QByteArray bytes;
    if (!profile)
        return bytes;
    cmsSetProfileVersion(profile, version);
    cmsUInt32Number size = 0;
    if (cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(qsizetype(size));
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
            bytes.clear();
    }
    cmsCloseProfile(profile);
    // LittleCMS stamps the header with the time it was made (bytes 24-35);
    // a fixed date keeps the seeds the same from run to run. No profile ID
    // is computed, so none goes stale.
    if (bytes.size() >= 128) {
        const char date[12] = {0x07, char(0xE8), 0, 1, 0, 1, 0, 0, 0, 0, 0, 0}; // 2024-01-01 00:00:00
        bytes.replace(24, 12, QByteArray(date, 12));
    }
    return bytes;
}

void describe(cmsHPROFILE profile, const char* description)
{
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", description);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUsetASCII(text, "en", "US", "No copyright, use freely");
    cmsWriteTag(profile, cmsSigCopyrightTag, text);
    cmsMLUfree(text);
}

// A matrix-and-curves RGB profile of the given white and primaries (x, y).
cmsHPROFILE matrixProfile(const double white[2], const double primaries[6], cmsToneCurve* curve, const char* name)
{
    const cmsCIExyY whitePoint = {white[0], white[1], 1.0};
    const cmsCIExyYTRIPLE triple = {{primaries[0], primaries[1], 1.0},
                                    {primaries[2], primaries[3], 1.0},
                                    {primaries[4], primaries[5], 1.0}};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&whitePoint, &triple, curves);
    cmsFreeToneCurve(curve);
    if (profile)
        describe(profile, name);
    return profile;
}

const double d65[2] = {0.3127, 0.3290};
const double d50[2] = {0.3457, 0.3585};

cmsToneCurve* srgbCurve()
{
    const cmsFloat64Number parameters[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    return cmsBuildParametricToneCurve(nullptr, 4, parameters);
}

QByteArray adobeRgb()
{
    const double primaries[6] = {0.64, 0.33, 0.21, 0.71, 0.15, 0.06};
    return saved(matrixProfile(d65, primaries, cmsBuildGamma(nullptr, 563.0 / 256.0), "Adobe RGB (1998) compatible"), 2.1);
}

QByteArray displayP3()
{
    const double primaries[6] = {0.680, 0.320, 0.265, 0.690, 0.150, 0.060};
    return saved(matrixProfile(d65, primaries, srgbCurve(), "Display P3 compatible"), 4.3);
}

QByteArray proPhoto()
{
    const double primaries[6] = {0.7347, 0.2653, 0.1596, 0.8404, 0.0366, 0.0001};
    return saved(matrixProfile(d50, primaries, cmsBuildGamma(nullptr, 1.8), "ProPhoto RGB compatible"), 2.1);
}

QByteArray srgb(double version)
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    describe(profile, "sRGB built-in");
    return saved(profile, version);
}

QByteArray greyGamma18()
{
    const cmsCIExyY white = {d50[0], d50[1], 1.0};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 1.8);
    cmsHPROFILE profile = cmsCreateGrayProfile(&white, curve);
    cmsFreeToneCurve(curve);
    describe(profile, "Grey gamma 1.8");
    return saved(profile, 4.3);
}

// A sampler over a transform between Lab (the PCS) and a device space, for
// the CLUTs of the LUT-based profiles.
int sampleThrough(const cmsUInt16Number in[], cmsUInt16Number out[], void* transform)
{
    cmsDoTransform(static_cast<cmsHTRANSFORM>(transform), in, out, 1);
    return 1;
}

// Curves sampled at 33 points (LittleCMS would write 4096): a gentle gamma
// on the device side, the identity (two points) on the Lab side.
cmsToneCurve* deviceCurve(bool inverse)
{
    cmsUInt16Number table[33];
    for (int i = 0; i < 33; ++i)
        table[i] = cmsUInt16Number(65535 * std::pow(i / 32.0, inverse ? 1 / 1.1 : 1.1) + 0.5);
    return cmsBuildTabulatedToneCurve16(nullptr, 33, table);
}

cmsToneCurve* identityCurve()
{
    const cmsUInt16Number table[2] = {0, 65535};
    return cmsBuildTabulatedToneCurve16(nullptr, 2, table);
}

enum class Curve { Identity, Device, InverseDevice };

cmsToneCurve* curveOf(Curve kind)
{
    return kind == Curve::Identity ? identityCurve() : deviceCurve(kind == Curve::InverseDevice);
}

// Curves, a CLUT of `grid` points a side sampled by `sampler`, and curves:
// the A2B and B2A structure of LUT-based profiles (version 4's mAB and mBA
// hold a CLUT only between curves).
cmsPipeline* clutPipeline(int inputs, int outputs, int grid, cmsSAMPLER16 sampler, void* cargo, Curve first, Curve last)
{
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, cmsUInt32Number(inputs), cmsUInt32Number(outputs));
    std::vector<cmsToneCurve*> before(static_cast<size_t>(inputs)), after(static_cast<size_t>(outputs));
    for (auto& c : before)
        c = curveOf(first);
    for (auto& c : after)
        c = curveOf(last);
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, cmsUInt32Number(grid), cmsUInt32Number(inputs),
                                            cmsUInt32Number(outputs), nullptr);
    cmsStageSampleCLut16bit(clut, sampler, cargo, 0);
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, cmsUInt32Number(inputs), before.data()));
    cmsPipelineInsertStage(pipeline, cmsAT_END, clut);
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, cmsUInt32Number(outputs), after.data()));
    for (auto* c : before)
        cmsFreeToneCurve(c);
    for (auto* c : after)
        cmsFreeToneCurve(c);
    return pipeline;
}

// A CLUT sampled through `transform`, with a gentle gamma on the device
// side (`deviceIn` for A2B) and the identity on the Lab side.
cmsPipeline* lutPipeline(cmsHTRANSFORM transform, int inputs, int outputs, int grid, bool deviceIn)
{
    return clutPipeline(inputs, outputs, grid, sampleThrough, transform, deviceIn ? Curve::Device : Curve::Identity,
                        deviceIn ? Curve::Identity : Curve::InverseDevice);
}

// A naive ink model for the CMYK profile: CMY the complement of RGB, K the
// grey they share, and back.
void rgbToCmyk(const cmsUInt16Number rgb[3], cmsUInt16Number cmyk[4])
{
    const cmsUInt16Number c = 65535 - rgb[0], m = 65535 - rgb[1], y = 65535 - rgb[2];
    const cmsUInt16Number k = std::min(c, std::min(m, y));
    cmyk[0] = c - k, cmyk[1] = m - k, cmyk[2] = y - k, cmyk[3] = k;
}

struct InkSampling
{
    cmsHTRANSFORM rgbToLab;
    cmsHTRANSFORM labToRgb;
};

int sampleCmykToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    const auto* ink = static_cast<const InkSampling*>(cargo);
    cmsUInt16Number rgb[3];
    for (int i = 0; i < 3; ++i)
        rgb[i] = cmsUInt16Number(quint32(65535 - in[i]) * quint32(65535 - in[3]) / 65535);
    cmsDoTransform(ink->rgbToLab, rgb, out, 1);
    return 1;
}

int sampleLabToCmyk(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    const auto* ink = static_cast<const InkSampling*>(cargo);
    cmsUInt16Number rgb[3];
    cmsDoTransform(ink->labToRgb, in, rgb, 1);
    rgbToCmyk(rgb, out);
    return 1;
}

cmsHPROFILE placeholder(cmsProfileClassSignature kind, cmsColorSpaceSignature space, const char* name)
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetDeviceClass(profile, kind);
    cmsSetColorSpace(profile, space);
    cmsSetPCS(profile, cmsSigLabData);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    describe(profile, name);
    return profile;
}

// An RGB input profile of CLUTs in both directions, sampled from sRGB:
// mAB/mBA in version 4, mft2 in version 2.
QByteArray lutRgb(double version)
{
    cmsHPROFILE srgbProfile = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab = cmsCreateTransform(srgbProfile, TYPE_RGB_16, lab, TYPE_Lab_16, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    cmsHTRANSFORM fromLab = cmsCreateTransform(lab, TYPE_Lab_16, srgbProfile, TYPE_RGB_16, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    cmsHPROFILE profile = placeholder(cmsSigInputClass, cmsSigRgbData, "LUT RGB");
    cmsPipeline* a2b = lutPipeline(toLab, 3, 3, 5, true);
    cmsPipeline* b2a = lutPipeline(fromLab, 3, 3, 5, false);
    cmsWriteTag(profile, cmsSigAToB0Tag, a2b);
    cmsWriteTag(profile, cmsSigBToA0Tag, b2a);
    cmsPipelineFree(a2b);
    cmsPipelineFree(b2a);
    cmsDeleteTransform(toLab);
    cmsDeleteTransform(fromLab);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgbProfile);
    return saved(profile, version);
}

// An RGB profile whose A2B0 is a lut8 (mft1), written by hand since
// LittleCMS writes its LUTs at 16 bits: identity matrix, tables that are
// identities too, and a CLUT of 5 points a side sampled from sRGB.
QByteArray lut8Rgb()
{
    cmsHPROFILE srgbProfile = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab2Profile(nullptr);
    cmsHTRANSFORM toLab = cmsCreateTransform(srgbProfile, TYPE_RGB_8, lab, TYPE_LabV2_8, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    const int grid = 5;
    QByteArray tag("mft1", 4);
    put(tag, 0, 4, false);
    tag += char(3), tag += char(3), tag += char(grid), tag += char(0);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            put(tag, row == column ? 0x10000 : 0, 4, false);
    for (int table = 0; table < 3; ++table)
        for (int i = 0; i < 256; ++i)
            tag += char(i);
    for (int r = 0; r < grid; ++r) {
        for (int g = 0; g < grid; ++g) {
            for (int b = 0; b < grid; ++b) {
                const cmsUInt8Number rgb[3] = {cmsUInt8Number(r * 255 / (grid - 1)), cmsUInt8Number(g * 255 / (grid - 1)),
                                               cmsUInt8Number(b * 255 / (grid - 1))};
                cmsUInt8Number out[3];
                cmsDoTransform(toLab, rgb, out, 1);
                tag += QByteArray(reinterpret_cast<const char*>(out), 3);
            }
        }
    }
    for (int table = 0; table < 3; ++table)
        for (int i = 0; i < 256; ++i)
            tag += char(i);
    cmsDeleteTransform(toLab);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgbProfile);

    cmsHPROFILE profile = placeholder(cmsSigDisplayClass, cmsSigRgbData, "LUT8 RGB");
    cmsWriteRawTag(profile, cmsSigAToB0Tag, tag.constData(), cmsUInt32Number(tag.size()));
    return saved(profile, 2.1);
}

// A CMYK output profile of the naive ink model, CLUTs both ways.
QByteArray lutCmyk(double version)
{
    cmsHPROFILE srgbProfile = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    InkSampling ink{
        cmsCreateTransform(srgbProfile, TYPE_RGB_16, lab, TYPE_Lab_16, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE),
        cmsCreateTransform(lab, TYPE_Lab_16, srgbProfile, TYPE_RGB_16, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE)};
    cmsHPROFILE profile = placeholder(cmsSigOutputClass, cmsSigCmykData, "Naive CMYK");
    cmsPipeline* a2b = clutPipeline(4, 3, 5, sampleCmykToLab, &ink, Curve::Identity, Curve::Identity);
    cmsPipeline* b2a = clutPipeline(3, 4, 7, sampleLabToCmyk, &ink, Curve::Identity, Curve::Identity);
    cmsWriteTag(profile, cmsSigAToB0Tag, a2b);
    cmsWriteTag(profile, cmsSigBToA0Tag, b2a);
    cmsPipelineFree(a2b);
    cmsPipelineFree(b2a);
    cmsDeleteTransform(ink.rgbToLab);
    cmsDeleteTransform(ink.labToRgb);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgbProfile);
    return saved(profile, version);
}

// --- whole files -------------------------------------------------------------

// The test picture: ramps, so that the colours cover the range.
uchar sample(int x, int y, int channel)
{
    return uchar(channel == 0 ? x * 32 : channel == 1 ? y * 32 : (x + y) * 16);
}

// An 8 x 8 JPEG of `components` (3 RGB, 4 CMYK, with libjpeg's Adobe
// marker) with `markers` after its first segments.
QByteArray jpeg(int components, const QList<QPair<int, QByteArray>>& markers, const QByteArray& icc = QByteArray())
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = info.image_height = 8;
    info.input_components = components;
    info.in_color_space = components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    if (!icc.isEmpty())
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(icc.constData()), unsigned(icc.size()));
    for (const auto& [marker, payload] : markers)
        jpeg_write_marker(&info, marker, reinterpret_cast<const JOCTET*>(payload.constData()), unsigned(payload.size()));
    std::vector<JSAMPLE> row(size_t(8 * components));
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < 8; ++x)
            for (int c = 0; c < components; ++c)
                row[size_t(x * components + c)] = sample(x, int(info.next_scanline), c % 3);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

// The APP2 payloads of `icc` in `count` pieces, in sequence order.
QList<QByteArray> iccPieces(const QByteArray& icc, int count)
{
    QList<QByteArray> pieces;
    const qsizetype piece = (icc.size() + count - 1) / count;
    for (int i = 0; i < count; ++i)
        pieces << ColourWrapping::iccPiece(icc.mid(i * piece, piece), i + 1, count);
    return pieces;
}

// An EXIF block saying Adobe RGB as cameras do: ColorSpace 65535 in the
// EXIF directory, interoperability index "R03".
QByteArray exifAdobe()
{
    QByteArray b("Exif\0\0II*\0", 10);
    put(b, 8, 4, true);
    // IFD0 at 8: the EXIF directory's pointer.
    put(b, 1, 2, true);
    put(b, 0x8769, 2, true), put(b, 4, 2, true), put(b, 1, 4, true), put(b, 26, 4, true);
    put(b, 0, 4, true);
    // The EXIF directory at 26: ColorSpace, the interoperability pointer.
    put(b, 2, 2, true);
    put(b, 0xA001, 2, true), put(b, 3, 2, true), put(b, 1, 4, true), put(b, 0xFFFF, 4, true);
    put(b, 0xA005, 2, true), put(b, 4, 2, true), put(b, 1, 4, true), put(b, 56, 4, true);
    put(b, 0, 4, true);
    // The interoperability directory at 56: its index and version.
    put(b, 2, 2, true);
    put(b, 0x0001, 2, true), put(b, 2, 2, true), put(b, 4, 4, true), b += QByteArray("R03\0", 4);
    put(b, 0x0002, 2, true), put(b, 7, 2, true), put(b, 4, 4, true), b += QByteArray("0100", 4);
    put(b, 0, 4, true);
    return b;
}

// An 8 x 8 PNG written by Qt, untagged, with `chunks` after its IHDR.
QByteArray png(const QByteArray& chunks)
{
    QImage image(8, 8, QImage::Format_RGB888);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, qRgb(sample(x, y, 0), sample(x, y, 1), sample(x, y, 2)));
    QByteArray bytes = ColourWrapping::writtenByQt(image, "png");
    bytes.insert(ColourWrapping::afterPngHeader, chunks);
    return bytes;
}

QByteArray iccpChunk(const QByteArray& icc)
{
    uLongf size = compressBound(uLong(icc.size()));
    std::vector<Bytef> packed(size);
    compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(icc.constData()), uLong(icc.size()), 9);
    return pngChunk("iCCP", QByteArray("Photo\0\0", 7) + QByteArray(reinterpret_cast<const char*>(packed.data()), qsizetype(size)));
}

QByteArray numbers(std::initializer_list<quint32> values)
{
    QByteArray bytes;
    for (quint32 v : values)
        put(bytes, v, 4, false);
    return bytes;
}

// An 8 x 8 TIFF written by libtiff with `icc` in tag 34675: grey or RGB,
// in either byte order.
QByteArray tiff(int samples, bool big, const QByteArray& icc)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seed.tif"));
    TIFF* out = TIFFOpen(QFile::encodeName(path).constData(), big ? "wb" : "wl");
    if (!out)
        return QByteArray();
    TIFFSetField(out, TIFFTAG_IMAGEWIDTH, 8);
    TIFFSetField(out, TIFFTAG_IMAGELENGTH, 8);
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(out, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, 8);
    TIFFSetField(out, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.constData());
    std::vector<uchar> row(size_t(8 * samples));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            for (int c = 0; c < samples; ++c)
                row[size_t(x * samples + c)] = sample(x, y, c);
        TIFFWriteScanline(out, row.data(), uint32_t(y), 0);
    }
    TIFFClose(out);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An 8 x 8 WebP written by Qt with `icc` as its colour space; Qt's writer
// gives it a VP8X chunk and an ICCP chunk.
QByteArray webp(const QByteArray& icc)
{
    QImage image(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, qRgb(sample(x, y, 0), sample(x, y, 1), sample(x, y, 2)));
    image.setColorSpace(QColorSpace::fromIccProfile(icc));
    return ColourWrapping::writtenByQt(image, "webp");
}

// --- writing -------------------------------------------------------------

Seeds seeds()
{
    const QByteArray srgb4 = srgb(4.3), srgb2 = srgb(2.1), adobe = adobeRgb(), p3 = displayP3(), prophoto = proPhoto(),
                     grey = greyGamma18(), lut4 = lutRgb(4.3), lut2 = lutRgb(2.1), lut8 = lut8Rgb(), cmyk4 = lutCmyk(4.3),
                     cmyk2 = lutCmyk(2.1);
    Seeds s;
    const auto add = [&s](const char* name, char selector, const QByteArray& bytes) {
        s << qMakePair(QString::fromLatin1(name), QByteArray(1, selector) + bytes);
    };
    add("raw-srgb-v4", Raw, srgb4);
    add("raw-srgb-v2", Raw, srgb2);
    add("raw-adobe-rgb-v2", char(Raw | saidColour), adobe);
    add("raw-display-p3-v4", Raw, p3);
    add("raw-prophoto-v2", Raw, prophoto);
    add("raw-grey-gamma-1.8", char(Raw | saidGrey), grey);
    add("raw-lut-rgb-v4", Raw, lut4);
    add("raw-lut-rgb-v2", Raw, lut2);
    add("raw-lut8-rgb", Raw, lut8);
    add("raw-cmyk-v4", char(Raw | saidCmyk), cmyk4);
    add("raw-cmyk-v2", Raw, cmyk2);
    add("raw-header-only", Raw, srgb4.left(128));

    add("wrap-jpeg-grey-pieces-16", char(WrapJpeg | pieces16 | greyCarrier), grey);
    add("wrap-jpeg-lut-rgb-pieces-256", char(WrapJpeg | pieces256), lut2);
    add("wrap-png-display-p3", WrapPng, p3);
    add("wrap-tiff-lut-rgb", char(WrapTiff | tiffRgb), lut4);
    add("wrap-tiff-be-prophoto", char(WrapTiff | tiffRgb | bigEndian), prophoto);
    add("wrap-tiff-cmyk-v4", char(WrapTiff | tiffCmyk), cmyk4);
    add("wrap-webp-srgb-v2", WrapWebP, srgb2);

    add("file-jpeg-display-p3", FileJpeg, jpeg(3, {}, p3));
    QList<QPair<int, QByteArray>> reversed;
    for (const QByteArray& piece : iccPieces(cmyk4, 3))
        reversed.prepend({JPEG_APP0 + 2, piece});
    add("file-jpeg-cmyk-pieces-reversed", FileJpeg, jpeg(4, reversed));
    add("file-jpeg-exif-adobe-r03", FileJpeg, jpeg(3, {{JPEG_APP0 + 1, exifAdobe()}}));
    add("file-png-iccp-adobe-rgb", FilePng, png(iccpChunk(adobe)));
    add("file-png-srgb-gama-chrm", FilePng,
        png(pngChunk("sRGB", QByteArray(1, '\0')) + pngChunk("gAMA", numbers({45455}))
            + pngChunk("cHRM", numbers({31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000}))));
    add("file-png-gama-1.8-chrm-prophoto", FilePng,
        png(pngChunk("gAMA", numbers({55556})) + pngChunk("cHRM", numbers({34570, 35850, 73470, 26530, 15960, 84040, 3660, 10}))));
    add("file-tiff-grey-icc", FileTiff, tiff(1, false, grey));
    add("file-tiff-be-rgb-lut8", FileTiff, tiff(3, true, lut8));
    add("file-webp-display-p3", FileWebP, webp(p3));

    add("numbers-gamma-2.2-adobe-primaries", PngNumbers,
        QByteArray(1, 2) + numbers({45455, 31270, 32900, 64000, 33000, 21000, 71000, 15000, 6000}));
    add("numbers-gamma-only-linear", PngNumbers, QByteArray(1, 0) + numbers({100000}));
    return s;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_colour_corpus <tests/files/fuzz/colour_profile folder>\n");
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/corpus"));
    if (!dir.mkpath(QStringLiteral(".")))
        return 1;
    for (const QString& old : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(old);
    bool ok = true;
    const Seeds all = seeds();
    for (const auto& [name, bytes] : all) {
        // A seed of the selector alone means a profile that was not made.
        if (bytes.size() < 2) {
            std::fprintf(stderr, "%s: not made\n", qPrintable(name));
            ok = false;
            continue;
        }
        ok = writeFile(dir.filePath(name), bytes) && ok;
    }
    std::printf("colour_profile: %lld seeds\n", static_cast<long long>(all.size()));
    return ok ? 0 : 1;
}
