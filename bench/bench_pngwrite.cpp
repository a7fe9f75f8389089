// PNG writing of a finished picture: the program's banded writer beside
// Qt's QImageWriter at its defaults (one thread, libpng, zlib level 6), at
// 12, 48 and 100 megapixels. The picture is what a canvas renders for
// output: opaque ARGB32, tagged sRGB. Kinds: 0 the photograph of
// BenchPhoto.h scaled up (smooth, as an upscaled photo is); 1 the same with
// a little sensor-like grain (as a camera's own full-size photo is); 2 that
// grainy picture as RGB32, which Qt too writes without alpha, so that the
// deflate alone is compared.
//
// Run the peers alternating so that the machine's load falls on both:
//   bench_pngwrite --benchmark_enable_random_interleaving=true --benchmark_repetitions=3
// Counters: MPix/s, the file's bytes, cpu_s (CPU seconds of the whole
// process, all threads, per write: beside Qt's it shows what the bands cost
// whatever the machine's load), and for our writer size_vs_qt (its file
// over Qt's for the same picture).
#include "files/IQPngWriter.h"

#include "concurrency/CpuExecutor.h"

#include "BenchPhoto.h"

#include <QBuffer>
#include <QColorSpace>
#include <QGuiApplication>
#include <QImageWriter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>

namespace {

double processCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

QSize sizeOf(int megapixels)
{
    switch (megapixels) {
    case 12:
        return {4000, 3000};
    case 48:
        return {8000, 6000};
    default:
        return {11548, 8660}; // 100.0 MP, 4:3
    }
}

const QImage& picture(int megapixels, int kind)
{
    static std::map<std::pair<int, int>, QImage> pictures;
    QImage& image = pictures[{megapixels, kind}];
    const bool grain = kind != 0;
    if (image.isNull()) {
        QImage& fresh = image;
        static const QImage photo = BenchPhoto::loadPhoto();
        fresh = photo.scaled(sizeOf(megapixels), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32);
        if (grain) {
            quint32 seed = 12345;
            for (int y = 0; y < fresh.height(); ++y) {
                auto* p = reinterpret_cast<QRgb*>(fresh.scanLine(y));
                for (int x = 0; x < fresh.width(); ++x) {
                    seed = seed * 1664525u + 1013904223u;
                    const int n = int(seed >> 29) - 4; // -4 .. 3
                    auto c = [n](int v) { return std::clamp(v + n, 0, 255); };
                    p[x] = qRgb(c(qRed(p[x])), c(qGreen(p[x])), c(qBlue(p[x])));
                }
            }
        }
        if (kind == 2)
            fresh = fresh.convertToFormat(QImage::Format_RGB32);
        fresh.setColorSpace(QColorSpace(QColorSpace::SRgb));
    }
    return image;
}

QByteArray writeWithQt(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

std::map<std::pair<int, int>, qint64>& qtSizes()
{
    static std::map<std::pair<int, int>, qint64> sizes;
    return sizes;
}

void report(benchmark::State& state, const QImage& image, qint64 bytes, double cpuSeconds)
{
    state.counters["cpu_s"] = cpuSeconds / double(state.iterations());
    state.counters["MPix/s"] = benchmark::Counter(double(image.width()) * image.height() / 1e6,
                                                  benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes"] = double(bytes);
}

void BM_QtWriter(benchmark::State& state)
{
    const int megapixels = int(state.range(0));
    const int kind = int(state.range(1));
    const QImage& image = picture(megapixels, kind);
    qint64 size = 0;
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        const QByteArray file = writeWithQt(image);
        size = file.size();
        benchmark::DoNotOptimize(file.constData());
    }
    const double cpu = processCpuSeconds() - cpuStart;
    qtSizes()[{megapixels, kind}] = size;
    report(state, image, size, cpu);
}

void BM_BandedWriter(benchmark::State& state)
{
    const int megapixels = int(state.range(0));
    const int kind = int(state.range(1));
    const int threads = int(state.range(2));
    const QImage& image = picture(megapixels, kind);
    static std::map<int, std::unique_ptr<CpuExecutor>> executors;
    auto& executor = executors[threads];
    if (!executor)
        executor = std::make_unique<CpuExecutor>(threads);
    IQPngWriter::Settings settings;
    settings.executor = executor.get();
    qint64 size = 0;
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!IQPngWriter::write(image, &buffer, nullptr, settings))
            state.SkipWithError("write failed");
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    report(state, image, size, processCpuSeconds() - cpuStart);
    auto& qt = qtSizes()[{megapixels, kind}];
    if (qt == 0) // Qt's peer has not run on this picture yet (outside the timed loop)
        qt = writeWithQt(image).size();
    state.counters["size_vs_qt"] = double(size) / double(qt);
}

void pictures(benchmark::internal::Benchmark* b)
{
    for (int kind : {0, 1, 2})
        for (int mp : {12, 48, 100})
            b->Args({mp, kind});
}

void picturesAndThreads(benchmark::internal::Benchmark* b)
{
    for (int kind : {0, 1, 2})
        for (int mp : {12, 48, 100})
            for (int threads : {1, 6})
                b->Args({mp, kind, threads});
}

} // namespace

BENCHMARK(BM_QtWriter)->Apply(pictures)->ArgNames({"MP", "kind"})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_BandedWriter)
    ->Apply(picturesAndThreads)
    ->ArgNames({"MP", "kind", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
