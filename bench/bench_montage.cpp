// A montage over 500 real tile photos (JPEG crops of 2-3 MP) and a
// 4000 x 3000 target, 100 x 75 cells of 40 x 40, against metapixel over the
// same photos and cells, and ImageMagick's thumbnailing of the photos (the
// decoding stage alone). Every run is a child process of its own, so that
// its wall time and peak memory (wait4's maximum resident set) are its
// own; ours reports its decoding and drawing times besides.
//
// BM_WholeRun* time the whole road a user waits for, beside metapixel's
// montage step over the same photos: the target read, the photos decoded,
// the mosaic drawn, handed to the pixmap the steps show and exported as a
// PNG file by the save worker; at 4000 x 3000 from the 500 photos and at
// 8000 x 6000 (200 columns) from 2000. metapixel's library of the photos
// is prepared once, outside the timing, and its montage scales the target
// to the same size. peak_x is the peak resident set over the mosaic's own
// size (width x height x 3 bytes); ours also reports the peak above what
// the process held before the target was read (peak_run_x).
//
// The photos are cut on first use (MontagePhotos.h).
#include "MontagePhotos.h"
#include "ProcessMemory.h"

#include "montage/MTileAppliance.h"
#include "montage/engine/IQZorivuvEngine.h"
#include "files/IQImageIO.h"
#include "files/IQImageLimits.h"
#include "files/SaveImageThread.h"
#include "platform/RandomSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int tileSide = 40;
constexpr int columns = 100;

// --- the child side: one montage, figures on stdout ---------------------

// bench_montage --run-once PHOTODIR TARGET THREADS RUNS [OUTPUT]
int runOnce(int argc, char** argv)
{
    if (argc < 6)
        return 2;
    QCoreApplication app(argc, argv);
    IQImageLimits::install();
    const QDir photos(QString::fromLocal8Bit(argv[2]));
    QStringList paths;
    for (const QString& name : photos.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        paths << photos.filePath(name);
    IQZorivuvEngine* engine = IQZorivuvEngine::globalInstance();
    engine->setBackgroundImage(QImage(QString::fromLocal8Bit(argv[3])));
    engine->tilePaths = paths;
    engine->setThreadCount(std::atoi(argv[4]));
    IQZorivuvParam param;
    param.tile = QSize(tileSide, tileSide);
    param.columns = columns;
    const int runs = std::max(1, std::atoi(argv[5]));
    QImage mosaic;
    QImage mask;
    IQZorivuvEngine::RunInfo info;
    int code = -1;
    qint64 runNs = 0;
    for (int run = 0; run < runs; ++run) {
        RandomSource::seed(1);
        QElapsedTimer clock;
        clock.start();
        code = engine->zorivuv(&param, mosaic, mask, &info);
        runNs = clock.nsecsElapsed();
    }
    if (argc > 6 && code == 0)
        mosaic.save(QString::fromLocal8Bit(argv[6]));
    std::printf("%d %lld %lld %lld %d %d %d\n", code, runNs, info.decodeNs, info.drawNs, mosaic.width(),
                mosaic.height(), int(paths.size()));
    return code == 0 ? 0 : 1;
}

// bench_montage --whole-run PHOTODIR TARGET COLUMNS OUTPUT.png
int wholeRun(int argc, char** argv)
{
    if (argc < 6)
        return 2;
    // A pixmap needs a GUI application; no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    IQImageLimits::install();
    const QDir photos(QString::fromLocal8Bit(argv[2]));
    QStringList paths;
    for (const QString& name : photos.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        paths << photos.filePath(name);
    const qint64 startKiB = ProcessMemory::resetPeak();

    QElapsedTimer clock;
    clock.start();
    IQZorivuvEngine* engine = IQZorivuvEngine::globalInstance();
    // Step 1 hands the engine the target rendered as an opaque picture
    // (BGR888), which the engine keeps for step 3.
    engine->setBackgroundImage(
        IQImageIO::readImage(QString::fromLocal8Bit(argv[3])).convertToFormat(QImage::Format_BGR888));
    const qint64 readNs = clock.nsecsElapsed();
    engine->tilePaths = paths;
    IQZorivuvParam param;
    param.tile = QSize(tileSide, tileSide);
    param.columns = std::atoi(argv[4]);
    RandomSource::seed(1);
    QImage mosaic;
    QImage mask;
    IQZorivuvEngine::RunInfo info;
    const int code = engine->zorivuv(&param, mosaic, mask, &info);
    const QSize size = mosaic.size();
    if (code != 0)
        return 1;

    // The export as step 3 makes it: the shown pixmap's own pixels go to the
    // save worker, which writes the format the suffix names.
    const qint64 saveStart = clock.nsecsElapsed();
    QPixmap pixmap = MTileAppliance::adoptMosaic(std::move(mosaic));
    bool written = false;
    {
        SaveImageThread worker(pixmap.toImage(), QString::fromLocal8Bit(argv[5]), false);
        QObject::connect(&worker, &SaveImageThread::saved, &worker,
                         [&written](const QString&, bool succeed) { written = succeed; }, Qt::DirectConnection);
        worker.start();
        worker.wait();
    }
    const qint64 totalNs = clock.nsecsElapsed();
    std::printf("%lld %lld %lld %lld %lld %d %d %lld %lld\n", totalNs, readNs, info.decodeNs, info.drawNs,
                totalNs - saveStart, size.width(), size.height(), startKiB, ProcessMemory::statusKiB("VmHWM:"));
    return written ? 0 : 1;
}

// --- the parent side -------------------------------------------------------

struct Measured
{
    bool ok = false;
    double wallSeconds = 0;
    double peakMB = 0;
    QByteArray output;
};

// Runs `args` as a child with its standard output in a file; wall time from
// the spawn to the reaping, peak memory from the kernel's record.
Measured runMeasured(const QStringList& args)
{
    Measured measured;
    QTemporaryDir dir;
    const QByteArray outPath = QFile::encodeName(dir.filePath(QStringLiteral("out")));
    std::vector<QByteArray> bytes;
    for (const QString& arg : args)
        bytes.push_back(arg.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return measured;
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return measured;
    measured.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    measured.peakMB = usage.ru_maxrss / 1024.0;
    measured.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    QFile out(QString::fromLocal8Bit(outPath));
    if (out.open(QIODevice::ReadOnly))
        measured.output = out.readAll();
    return measured;
}

// The photographs, made on first use.
const QString& data()
{
    static const QString dir = MontagePhotos::folder([](const QString& script, const QString& path) {
        std::fprintf(stderr, "Cutting the montage photos into %s (once)...\n", qPrintable(path));
        runMeasured({QStringLiteral("python3"), script, path});
    });
    return dir;
}

QString selfPath()
{
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    return QString::fromLocal8Bit(self, int(std::max<ssize_t>(length, 0)));
}

// The process's wall time becomes the iteration time unless `manual` says
// the caller sets it.
void report(benchmark::State& state, const Measured& measured, bool manual = false)
{
    if (!manual)
        state.SetIterationTime(measured.wallSeconds);
    state.counters["wall_s"] = measured.wallSeconds;
    state.counters["peak_MB"] = measured.peakMB;
}

// Ours: threads (0 = all), runs in one process (the figures are the last
// run's), the photo folder.
void oursOver(benchmark::State& state, const QString& folder, int runs)
{
    const int threads = int(state.range(0));
    for (auto _ : state) {
        const Measured m = runMeasured({selfPath(), QStringLiteral("--run-once"), data() + folder,
                                        data() + QStringLiteral("/target.jpg"), QString::number(threads),
                                        QString::number(runs), QDir::tempPath() + QStringLiteral("/bench-montage-ours.png")});
        if (!m.ok) {
            state.SkipWithError("our montage failed");
            return;
        }
        int code = 0, width = 0, height = 0, photos = 0;
        long long runNs = 0, decodeNs = 0, drawNs = 0;
        std::sscanf(m.output.constData(), "%d %lld %lld %lld %d %d %d", &code, &runNs, &decodeNs, &drawNs, &width,
                    &height, &photos);
        report(state, m, runs > 1);
        // Of several runs in one process, the time is the last run's alone.
        if (runs > 1)
            state.SetIterationTime(runNs / 1e9);
        state.counters["run_s"] = runNs / 1e9;
        state.counters["decode_s"] = decodeNs / 1e9;
        state.counters["draw_s"] = drawNs / 1e9;
        state.counters["photos"] = photos;
        state.SetLabel(QStringLiteral("%1 x %2 mosaic").arg(width).arg(height).toStdString());
    }
}

void BM_MontageOurs(benchmark::State& state)
{
    oursOver(state, QStringLiteral("/tiles"), 1);
}

void BM_MontageOursSecondRun(benchmark::State& state)
{
    oursOver(state, QStringLiteral("/tiles"), 2);
}

void BM_MontageOurs12MP(benchmark::State& state)
{
    oursOver(state, QStringLiteral("/mp12"), 1);
}

void BM_MontageOurs1MP(benchmark::State& state)
{
    oursOver(state, QStringLiteral("/mp1"), 1);
}

QString metapixelLibrary()
{
    return QDir::tempPath() + QStringLiteral("/bench-montage-metapixel-lib");
}

void BM_MetapixelPrepare(benchmark::State& state)
{
    for (auto _ : state) {
        QDir(metapixelLibrary()).removeRecursively();
        QDir().mkpath(metapixelLibrary());
        const Measured m = runMeasured({QStringLiteral("metapixel-prepare"), QStringLiteral("--width=40"),
                                        QStringLiteral("--height=40"), data() + QStringLiteral("/tiles"),
                                        metapixelLibrary()});
        if (!m.ok) {
            state.SkipWithError("metapixel-prepare failed (install metapixel)");
            return;
        }
        report(state, m);
    }
}

void BM_MetapixelMontage(benchmark::State& state)
{
    for (auto _ : state) {
        const Measured m = runMeasured({QStringLiteral("metapixel"), QStringLiteral("--metapixel"),
                                        QStringLiteral("-l"), metapixelLibrary(), QStringLiteral("-w"),
                                        QStringLiteral("40"), QStringLiteral("-h"), QStringLiteral("40"),
                                        QStringLiteral("-d"), QStringLiteral("1"),
                                        data() + QStringLiteral("/target.jpg"),
                                        QDir::tempPath() + QStringLiteral("/bench-montage-metapixel.png")});
        if (!m.ok) {
            state.SkipWithError("metapixel failed (run BM_MetapixelPrepare first)");
            return;
        }
        report(state, m);
    }
}

// The two sizes of the whole-run comparison: columns of 40-pixel cells
// over the 4000 x 3000 target, and the photo folder.
struct WholeRunSize
{
    int columns;
    QString folder;
};

WholeRunSize wholeRunSize(const benchmark::State& state)
{
    return state.range(0) == 8000 ? WholeRunSize{200, QStringLiteral("/tiles2000")}
                                  : WholeRunSize{100, QStringLiteral("/tiles")};
}

void reportAgainstMosaic(benchmark::State& state, const Measured& m, int width, int height)
{
    report(state, m);
    const double mosaicMB = double(width) * height * 3 / (1024.0 * 1024.0);
    state.counters["mosaic_MB"] = mosaicMB;
    state.counters["peak_x"] = m.peakMB / mosaicMB;
    state.SetLabel(QStringLiteral("%1 x %2").arg(width).arg(height).toStdString());
}

void BM_WholeRunOurs(benchmark::State& state)
{
    const WholeRunSize size = wholeRunSize(state);
    const QString out = QDir::tempPath() + QStringLiteral("/bench-montage-whole-ours.png");
    for (auto _ : state) {
        const Measured m = runMeasured({selfPath(), QStringLiteral("--whole-run"), data() + size.folder,
                                        data() + QStringLiteral("/target.jpg"), QString::number(size.columns), out});
        long long totalNs = 0, readNs = 0, decodeNs = 0, drawNs = 0, saveNs = 0, startKiB = 0, peakKiB = 0;
        int width = 0, height = 0;
        if (!m.ok
            || std::sscanf(m.output.constData(), "%lld %lld %lld %lld %lld %d %d %lld %lld", &totalNs, &readNs,
                           &decodeNs, &drawNs, &saveNs, &width, &height, &startKiB, &peakKiB)
                   != 9) {
            state.SkipWithError("our whole run failed");
            return;
        }
        reportAgainstMosaic(state, m, width, height);
        const double mosaicKiB = double(width) * height * 3 / 1024.0;
        state.counters["peak_run_x"] = (peakKiB - startKiB) / mosaicKiB;
        state.counters["read_s"] = readNs / 1e9;
        state.counters["decode_s"] = decodeNs / 1e9;
        state.counters["draw_s"] = drawNs / 1e9;
        state.counters["save_s"] = saveNs / 1e9;
        state.counters["file_MB"] = QFileInfo(out).size() / (1024.0 * 1024.0);
    }
}

// metapixel's library of the photos of `folder` with 40 x 40 cells, made
// once (outside any timing) and kept in the temporary folder.
QString preparedLibrary(const QString& folder)
{
    const QString library = QDir::tempPath() + QStringLiteral("/bench-montage-whole-metapixel")
                            + QString(folder).replace(QLatin1Char('/'), QLatin1Char('-'));
    if (QFile::exists(library + QStringLiteral("/complete")))
        return library;
    QDir(library).removeRecursively();
    QDir().mkpath(library);
    std::fprintf(stderr, "Preparing metapixel's library of %s (once)...\n", qPrintable(folder));
    const Measured m = runMeasured({QStringLiteral("metapixel-prepare"), QStringLiteral("--width=40"),
                                    QStringLiteral("--height=40"), data() + folder, library});
    if (!m.ok)
        return QString();
    QFile(library + QStringLiteral("/complete")).open(QIODevice::WriteOnly);
    return library;
}

void BM_WholeRunMetapixel(benchmark::State& state)
{
    const WholeRunSize size = wholeRunSize(state);
    const QString library = preparedLibrary(size.folder);
    if (library.isEmpty()) {
        state.SkipWithError("metapixel-prepare failed (install metapixel)");
        return;
    }
    const QString out = QDir::tempPath() + QStringLiteral("/bench-montage-whole-metapixel.png");
    // The 4000 x 3000 target scaled by columns / 100 gives our mosaic's size.
    const QString scale = QString::number(size.columns / 100);
    for (auto _ : state) {
        const Measured m = runMeasured({QStringLiteral("metapixel"), QStringLiteral("--metapixel"),
                                        QStringLiteral("-l"), library, QStringLiteral("-w"), QStringLiteral("40"),
                                        QStringLiteral("-h"), QStringLiteral("40"), QStringLiteral("-s"), scale,
                                        QStringLiteral("-d"), QStringLiteral("1"),
                                        data() + QStringLiteral("/target.jpg"), out});
        const QSize written = QImageReader(out).size();
        if (!m.ok || written.isEmpty()) {
            state.SkipWithError("metapixel failed");
            return;
        }
        reportAgainstMosaic(state, m, written.width(), written.height());
        state.counters["file_MB"] = QFileInfo(out).size() / (1024.0 * 1024.0);
    }
}

void BM_MagickThumbnails(benchmark::State& state)
{
    const QString out = QDir::tempPath() + QStringLiteral("/bench-montage-magick");
    const QDir tiles(data() + QStringLiteral("/tiles"));
    for (auto _ : state) {
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        QStringList args = {QStringLiteral("mogrify"), QStringLiteral("-path"), out, QStringLiteral("-define"),
                            QStringLiteral("jpeg:size=80x80"), QStringLiteral("-thumbnail"), QStringLiteral("40x40^"),
                            QStringLiteral("-gravity"), QStringLiteral("center"), QStringLiteral("-extent"),
                            QStringLiteral("40x40")};
        for (const QString& name : tiles.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
            args << tiles.filePath(name);
        const Measured m = runMeasured(args);
        if (!m.ok) {
            state.SkipWithError("mogrify failed");
            return;
        }
        report(state, m);
    }
}

} // namespace

BENCHMARK(BM_MontageOurs)->Arg(1)->Arg(0)->ArgName("threads")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MontageOursSecondRun)->Arg(0)->ArgName("threads")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MetapixelPrepare)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MetapixelMontage)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MagickThumbnails)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRunOurs)->Arg(4000)->Arg(8000)->ArgName("width")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRunMetapixel)->Arg(4000)->Arg(8000)->ArgName("width")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MontageOurs12MP)->Arg(0)->ArgName("threads")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MontageOurs1MP)->Arg(0)->ArgName("threads")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--run-once") == 0)
        return runOnce(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--whole-run") == 0)
        return wholeRun(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
