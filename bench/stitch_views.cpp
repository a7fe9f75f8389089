// Not a benchmark: stitches again the view folders that stitch_survey
// --views kept, and prints each set's wall time and code, for profiling the
// stitch alone (the survey's own time also renders and writes the views).
// Usage: stitch_views FOLDER [--threads N] [--only TEXT]
// Each subfolder is one set; its style comes from its name (col: column,
// tile: tile, else row).
#include "panorama/engine/IQPanoramaEngine.h"

#include <QDir>
#include <QGuiApplication>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Before the engine's pool starts.
    for (int i = 2; i + 1 < args.size(); ++i)
        if (args[i] == "--threads")
            qputenv("VELLUMAR_STITCH_THREADS", args[i + 1].toLatin1());
    QGuiApplication app(argc, argv);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: stitch_views FOLDER [--threads N] [--only TEXT]\n");
        return 2;
    }
    const QDir root(args[1]);
    QString only;
    for (int i = 2; i + 1 < args.size(); ++i) {
        if (args[i] == "--only")
            only = args[i + 1];
    }
    double total = 0;
    int sets = 0, joined = 0;
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!only.isEmpty() && !name.contains(only))
            continue;
        const QDir dir(root.filePath(name));
        QStringList files;
        for (const QString& f : dir.entryList({QStringLiteral("view*.png")}, QDir::Files, QDir::Name))
            files << dir.filePath(f);
        const tagStitchStyle style = name.contains(QLatin1String("col")) ? StitchStyleVertical
            : name.contains(QLatin1String("tile"))                        ? StitchStyleTile
                                                                           : StitchStyleHorizontal;
        IQPanoramaEngine engine(style, StitchOutputOriginal);
        QList<QString> ordered;
        tagRECT crop{0, 0, 0, 0};
        int code = -100;
        const auto start = std::chrono::steady_clock::now();
        const QImage result = engine.stitch(files, ordered, &crop, &code);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        total += s;
        ++sets;
        joined += code == 0 && !result.isNull();
        std::printf("%-28s %4d %7.3f s\n", qPrintable(name), code, s);
    }
    std::printf("%d sets, %d joined, %.2f s\n", sets, joined, total);
    return 0;
}
