// The roads that read many photographs, timed where they spend their time:
// the montage's tile preparation (500 real JPEG crops of 2-3 MP decoded
// straight to 40 x 40 tiles, on one thread and on all) and the panorama's
// preload of a row of three 12 MP photographs (4000 x 3000 JPEGs) at each
// output size, up to the moment the photos are cached and the stitch
// would begin. Built unchanged on an older tree, it gives the before and
// after of a change to how photos are read.
//
// Also the reduced reads of flat pictures of 300 megapixels in a few
// hundred KB (grey PNG at 8 bits, palette PNG): the thumbnail's time (the
// price of reading every row) and its peak memory above the idle process;
// the whole read of a 12 MP photograph in each EXIF orientation beside
// Qt's reader of the same file; and the thumbnail of progressive JPEGs of
// 45 and 96 megapixels, whose coefficients are all held at full size.
//
// HEIC: a 12 MP photograph read whole and as a thumbnail, beside libheif's
// own decode.
//
// And the price of colour: the 12 MP photograph untagged and tagged with a
// Display P3 and an Adobe RGB profile (made with LittleCMS, embedded in
// APP2), read whole beside Qt's reader converting to sRGB itself, and
// reduced to a 256-pixel thumbnail.
#include "BenchPhoto.h"
#include "MontagePhotos.h"
#include "ProcessMemory.h"

#include "panorama/engine/IQPanoramaEngine.h"
#include "montage/engine/IQZorivuvTilePool.h"
#include "files/IQImageFileItem.h"
#include "files/IQImageIO.h"
#include "files/IQImageLimits.h"

#include <QDir>
#include <QElapsedTimer>
#include <QBuffer>
#include <QColorSpace>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include <jpeglib.h>
#include <libheif/heif.h>
#include <lcms2.h>

namespace {

const QString& data()
{
    static const QString dir = MontagePhotos::folder([](const QString& script, const QString& path) {
        std::fprintf(stderr, "Cutting the montage photos into %s (once)...\n", qPrintable(path));
        QProcess::execute(QStringLiteral("python3"), {script, path});
    });
    return dir;
}

QStringList photosIn(const QString& folder, int most)
{
    const QDir dir(data() + folder);
    QStringList paths;
    for (const QString& name : dir.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
        if (paths.size() == most)
            break;
        paths << dir.filePath(name);
    }
    return paths;
}

void BM_TilePreparation(benchmark::State& state)
{
    const QStringList tiles = photosIn(QStringLiteral("/tiles"), 500);
    if (tiles.size() != 500) {
        state.SkipWithError("the montage photos are missing");
        return;
    }
    const int threads = int(state.range(0));
    int made = 0;
    for (auto _ : state) {
        const IQZorivuvTilePool::Result result = IQZorivuvTilePool::decode(tiles, QSize(40, 40), threads);
        made = int(result.blocks.size());
        benchmark::DoNotOptimize(result.blocks.data());
    }
    state.counters["tiles"] = made;
    state.counters["threads"] = IQZorivuvTilePool::threadsFor(threads, int(tiles.size()));
}
BENCHMARK(BM_TilePreparation)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

// The engine's preload alone: the stitch is cancelled at the report that
// closes the reading stage (10 %), and timed to it.
void BM_PanoramaPreload(benchmark::State& state)
{
    const QStringList row = photosIn(QStringLiteral("/mp12"), 3);
    if (row.size() != 3) {
        state.SkipWithError("the montage photos are missing");
        return;
    }
    const auto outputSize = tagStitchOutputSize(state.range(0));
    for (auto _ : state) {
        IQPanoramaEngine engine(StitchStyleHorizontal, outputSize);
        std::atomic_bool cancel{false};
        engine.setCancelFlag(&cancel);
        const auto start = std::chrono::steady_clock::now();
        double seconds = -1;
        engine.setProgressReceiver([&](int percent) {
            if (percent >= 10 && seconds < 0) {
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                cancel = true;
            }
        });
        QList<QString> ordered;
        int code = 0;
        engine.stitch(row, ordered, nullptr, &code);
        if (seconds < 0) {
            state.SkipWithError("the photos were not read");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_PanoramaPreload)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);

// A flat black picture of 20000 x 15000, written by Qt's writer as a grey
// or palette PNG from an image of one byte a pixel; once a run.
QString flatPicture(QImage::Format format)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("flat-%1.png").arg(int(format)));
    if (QFile::exists(path))
        return path;
    QImage image(20000, 15000, format);
    if (image.isNull())
        return QString();
    if (format == QImage::Format_Indexed8)
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    image.fill(0);
    return image.save(path) ? path : QString();
}

// Thumbnails of `path` for the whole run, with the peak memory of the reads
// above what the process held before them (after writing the file).
void thumbnailsWithPeak(benchmark::State& state, const QString& path)
{
    if (path.isEmpty()) {
        state.SkipWithError("the picture could not be written");
        return;
    }
    IQImageFileItem item(path);
    const qint64 idle = ProcessMemory::resetPeak();
    for (auto _ : state) {
        const QImage thumbnail = item.thumbnail(QSize(160, 120));
        if (thumbnail.isNull()) {
            state.SkipWithError(qPrintable(item.errorString()));
            return;
        }
    }
    state.counters["file_KB"] = QFileInfo(path).size() / 1024.0;
    state.counters["peak_MB"] = (ProcessMemory::statusKiB("VmHWM:") - idle) / 1024.0;
}

void BM_FlatThumbnail(benchmark::State& state)
{
    thumbnailsWithPeak(state, flatPicture(QImage::Format(state.range(0))));
}
BENCHMARK(BM_FlatThumbnail)
    ->Arg(QImage::Format_Grayscale8)
    ->Arg(QImage::Format_Indexed8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The 12 MP photograph as a JPEG (quality 90) whose EXIF block states
// `orientation`; once a run.
QString orientedPhoto(int orientation)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("oriented-%1.jpg").arg(orientation));
    if (QFile::exists(path))
        return path;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    if (!writer.write(BenchPhoto::picture(12)))
        return QString();
    // "Exif\0\0", a little-endian TIFF header, one directory of one entry.
    const char block[] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0,
                          1, 0, 0, 0, char(orientation), 0, 0, 0, 0, 0, 0, 0};
    QByteArray app1("\xFF\xE1", 2);
    app1 += char((sizeof block + 2) >> 8);
    app1 += char((sizeof block + 2) & 0xFF);
    app1 += QByteArray(block, int(sizeof block));
    jpeg.insert(2, app1);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size() ? path : QString();
}

// Whole reads of `path` for the run: by the image road when the second
// argument is 0, by `qtRead` (Qt's reader, set up as the case wants) when
// it is 1.
void wholeReads(benchmark::State& state, const QString& path, QImage (*qtRead)(const QString&))
{
    if (path.isEmpty()) {
        state.SkipWithError("the photograph could not be written");
        return;
    }
    const bool qt = state.range(1) == 1;
    for (auto _ : state) {
        const QImage image = qt ? qtRead(path) : IQImageIO::readImage(path);
        if (image.isNull()) {
            state.SkipWithError("not read");
            return;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Arguments: the orientation, then 0 for the image road, 1 for Qt's reader.
void BM_OrientedWholeRead(benchmark::State& state)
{
    wholeReads(state, orientedPhoto(int(state.range(0))), [](const QString& path) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        return reader.read();
    });
}
BENCHMARK(BM_OrientedWholeRead)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 8, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// A JPEG of `size` written by libjpeg to `path` at quality 90, from rows
// of three samples in `space` that `rowAt` gives; `setUp`, when given,
// makes its choices before the compressor starts, and `icc`, when not
// empty, goes in APP2.
bool writeJpeg(const QString& path, QSize size, J_COLOR_SPACE space,
               const std::function<void(jpeg_compress_struct&)>& setUp, const QByteArray& icc,
               const std::function<JSAMPROW(int y)>& rowAt)
{
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = 3;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (setUp)
        setUp(info);
    jpeg_start_compress(&info, TRUE);
    if (!icc.isEmpty())
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(icc.constData()), unsigned(icc.size()));
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {rowAt(int(info.next_scanline))};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
    return true;
}

// A progressive JPEG of `size` in 4:4:4 (every component at full size, the
// most coefficients a colour photograph holds) with smooth content,
// written once with libjpeg's standard progressive script.
QString progressivePicture(QSize size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("progressive-%1.jpg").arg(size.width()));
    if (QFile::exists(path))
        return path;
    const auto progressive = [](jpeg_compress_struct& info) {
        for (int c = 0; c < 3; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
        jpeg_simple_progression(&info);
    };
    std::vector<JSAMPLE> row(size_t(size.width()) * 3);
    const auto smooth = [&row, size](int y) {
        for (int x = 0; x < size.width(); ++x) {
            row[size_t(x) * 3] = JSAMPLE(x * 255 / size.width());
            row[size_t(x) * 3 + 1] = JSAMPLE(y * 255 / size.height());
            row[size_t(x) * 3 + 2] = 128;
        }
        return row.data();
    };
    return writeJpeg(path, size, JCS_RGB, progressive, QByteArray(), smooth) ? path : QString();
}

// The thumbnail of a progressive JPEG of 45.6 MP (8300 x 5500) or 96 MP
// (12000 x 8000): its time, and its peak above the idle process.
void BM_ProgressiveThumbnail(benchmark::State& state)
{
    thumbnailsWithPeak(state, progressivePicture(state.range(0) == 0 ? QSize(8300, 5500) : QSize(12000, 8000)));
}
BENCHMARK(BM_ProgressiveThumbnail)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The colour spaces a photograph is tagged with in the colour cases.
enum class Tag { None, DisplayP3, AdobeRgb };

// A matrix-and-curves profile of D65 white and the given primaries (x, y),
// as LittleCMS saves it; empty for Tag::None.
QByteArray profileOf(Tag tag)
{
    if (tag == Tag::None)
        return QByteArray();
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const bool p3 = tag == Tag::DisplayP3;
    const cmsCIExyYTRIPLE primaries = p3 ? cmsCIExyYTRIPLE{{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}}
                                         : cmsCIExyYTRIPLE{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    // Display P3 takes sRGB's tone curve, Adobe RGB a gamma of 563/256.
    const cmsFloat64Number srgbCurve[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    cmsToneCurve* curve = p3 ? cmsBuildParametricToneCurve(nullptr, 4, srgbCurve) : cmsBuildGamma(nullptr, 563.0 / 256.0);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    QByteArray bytes;
    cmsUInt32Number size = 0;
    if (profile && cmsSaveProfileToMem(profile, nullptr, &size)) {
        bytes.resize(qsizetype(size));
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
            bytes.clear();
    }
    if (profile)
        cmsCloseProfile(profile);
    return bytes;
}

// The 12 MP photograph as a baseline JPEG (quality 90, 4:2:0) written by
// libjpeg with `tag`'s profile in APP2; once a run. The pixels are the same
// in every file: only the tag differs.
QString taggedPhoto(Tag tag)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tagged-%1.jpg").arg(int(tag)));
    if (QFile::exists(path))
        return path;
    const QByteArray profile = profileOf(tag);
    if (tag != Tag::None && profile.isEmpty())
        return QString();
    const QImage& photo = BenchPhoto::picture(12);
    const auto line = [&photo](int y) { return const_cast<JSAMPROW>(photo.constScanLine(y)); };
    // JCS_EXT_BGR: the photograph's layout.
    return writeJpeg(path, photo.size(), JCS_EXT_BGR, nullptr, profile, line) ? path : QString();
}

// Arguments: the tag, then 0 for the image road, 1 for Qt's reader with
// Qt's own conversion into sRGB (QColorSpace) where the file is tagged.
void BM_ColourWholeRead(benchmark::State& state)
{
    wholeReads(state, taggedPhoto(Tag(state.range(0))), [](const QString& path) {
        QImageReader reader(path);
        QImage image = reader.read();
        if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb))
            image.convertToColorSpace(QColorSpace::SRgb);
        return image;
    });
}
BENCHMARK(BM_ColourWholeRead)
    ->ArgsProduct({{int(Tag::None), int(Tag::DisplayP3), int(Tag::AdobeRgb)}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// The tagged and untagged photograph reduced to 256 pixels on its long side,
// as the browser's thumbnails and the montage's tiles read it.
void BM_ColourReducedRead(benchmark::State& state)
{
    const QString path = taggedPhoto(Tag(state.range(0)));
    if (path.isEmpty()) {
        state.SkipWithError("the photograph could not be written");
        return;
    }
    const IQImageIO::SizeRule thumbnail = [](const QSize& upright) {
        return upright.scaled(256, 256, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    };
    for (auto _ : state) {
        const QImage image = IQImageIO::readImage(path, thumbnail);
        if (image.isNull()) {
            state.SkipWithError("not read");
            return;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ColourReducedRead)
    ->DenseRange(int(Tag::None), int(Tag::AdobeRgb))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// A 12 MP HEIC made by libheif's heif-enc from the bench photograph, with
// (`thumbnail`) or without a 320-pixel thumbnail of its own; empty when
// heif-enc is missing.
QString heicPhoto(bool thumbnail)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(thumbnail ? QStringLiteral("thumbnailed.heic") : QStringLiteral("plain.heic"));
    if (QFile::exists(path))
        return path;
    const QString source = dir.filePath(QStringLiteral("photo.png"));
    if (!QFile::exists(source) && !BenchPhoto::picture(12).save(source))
        return QString();
    QStringList arguments{QStringLiteral("-q"), QStringLiteral("80"), QStringLiteral("-o"), path};
    if (thumbnail)
        arguments << QStringLiteral("-t") << QStringLiteral("320");
    QProcess encoder;
    encoder.start(QStringLiteral("heif-enc"), arguments << source);
    if (!encoder.waitForFinished(300000) || encoder.exitCode() != 0)
        return QString();
    return QFile::exists(path) ? path : QString();
}

// Arguments: 0 the whole picture, 1 a 256-pixel thumbnail decoded whole and
// reduced, 2 the same from the file's own 320-pixel thumbnail, 3 the whole
// picture as libheif alone decodes it to interleaved RGB (the floor); the
// peers on the same file, each a whole program run (its start included):
// 4 libheif's heif-convert to a JPEG, 5 vipsthumbnail to 256 pixels. Run
// with --benchmark_enable_random_interleaving to alternate them.
void BM_HeifRead(benchmark::State& state)
{
    const int road = int(state.range(0));
    const QString path = heicPhoto(road == 2);
    if (path.isEmpty()) {
        state.SkipWithError("heif-enc could not make the photograph");
        return;
    }
    const IQImageIO::SizeRule thumbnail = [](const QSize& upright) {
        return upright.scaled(256, 256, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("not opened");
        return;
    }
    const QByteArray bytes = file.readAll();
    static QTemporaryDir out;
    QStringList peer;
    if (road == 4)
        peer = QStringList{QStringLiteral("heif-convert"), path, out.filePath(QStringLiteral("converted.jpg"))};
    else if (road == 5)
        peer = QStringList{QStringLiteral("vipsthumbnail"), QStringLiteral("-s"), QStringLiteral("256"), QStringLiteral("-o"),
                           out.filePath(QStringLiteral("thumbnail.jpg")), path};
    for (auto _ : state) {
        if (!peer.isEmpty()) {
            QProcess process;
            process.start(peer.first(), peer.mid(1));
            if (!process.waitForFinished(60000) || process.exitCode() != 0) {
                state.SkipWithError("the peer is missing or failed");
                return;
            }
            continue;
        }
        if (road == 3) {
            heif_context* context = heif_context_alloc();
            heif_image_handle* handle = nullptr;
            heif_image* image = nullptr;
            heif_context_read_from_memory_without_copy(context, bytes.constData(), size_t(bytes.size()), nullptr);
            heif_context_get_primary_image_handle(context, &handle);
            heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr);
            int stride = 0;
            benchmark::DoNotOptimize(heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride));
            heif_image_release(image);
            heif_image_handle_release(handle);
            heif_context_free(context);
            continue;
        }
        const QImage image = road == 0 ? IQImageIO::readImage(path) : IQImageIO::readImage(path, thumbnail);
        if (image.isNull()) {
            state.SkipWithError("not read");
            return;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_HeifRead)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);


} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    IQImageLimits::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
