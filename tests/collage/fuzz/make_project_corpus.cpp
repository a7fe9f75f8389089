// Rewrites the saved-project seeds of the project fuzz targets: canvases
// made and saved by the program's own code, with pictures (effects, frames,
// shadows, a background), texts in rich HTML (formats, a list, a table, a
// curve) and the embedded preview. From the source root:
//   make_project_corpus tests/collage/fuzz
// writes into project_read/corpus and project_preview/corpus there. The
// pictures' files are made in a temporary folder and gone when the seeds
// are read, so the seeds hold placeholders as a moved project would.
#include "collage/CollageProjectFile.h"

#include "canvas/BezierCubicItem.h"
#include "canvas/Canvas.h"
#include "canvas/FrameFactory.h"
#include "canvas/PictureContent.h"
#include "canvas/PictureEffect.h"
#include "canvas/TextContent.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// Works in memory, so one result can be written to several folders.
QByteArray saved(Canvas* canvas, const QString& projectDir)
{
    return CollageProjectFile::bytesOf(CollageProjectFile::toDocument(canvas, projectDir));
}

// A failed load is only reported on stderr. The item is returned all the same and stays on the
// canvas, so callers can go on using the pointer without a check.
PictureContent* picture(Canvas* canvas, const QString& file, const QPoint& pos)
{
    PictureContent* content = canvas->createPicture(pos, false);
    if (!content->loadFromFile(file, true, true, false))
        std::fprintf(stderr, "cannot load %s\n", qPrintable(file));
    return content;
}

TextContent* text(Canvas* canvas, const QString& html, const QPoint& pos)
{
    TextContent* content = canvas->createText(pos, false);
    content->setHtml(html);
    return content;
}

// True only if the file opened and took every byte. Truncating keeps the tail of a longer, older
// seed from surviving. Folders are not created: if the corpus folder is missing, the open fails.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    // Built before the arguments are counted, because Qt takes its own options out of argc and
    // argv. What remains must be the program name and one folder.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <tests/collage/fuzz>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Removed with its contents when main returns, so the pictures are still on disk while every
    // canvas is built and saved.
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("album"));
    // Makes album and pics in one go; saving an image would not create them.
    QDir(dir.path()).mkpath(QStringLiteral("album/pics"));
    // Writes a one-colour picture and returns its path. The result of the save is not looked at
    // here: a missing file shows up later as "cannot load" from picture(). The format has an alpha
    // channel, so the half-clear green of clear.png (alpha 96) is kept.
    const auto png = [&](const QString& name, const QSize& size, const QColor& color) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        const QString path = project + QStringLiteral("/pics/") + name;
        image.save(path);
        return path;
    };
    const QString back = png(QStringLiteral("back.png"), QSize(160, 120), Qt::darkBlue);
    const QString red = png(QStringLiteral("red.png"), QSize(40, 30), Qt::red);
    const QString clear = png(QStringLiteral("clear.png"), QSize(30, 30), QColor(0, 255, 0, 96));

    // The list and the table each hold another inside them, and the entities make the text contain
    // a real & and < that saving has to escape again.
    const QString rich = QStringLiteral(
        "<p>Plain, <b>bold</b>, <i>italic</i>, <u>under</u> and "
        "<span style=\"color:#ff8000; font-size:28pt; font-family:Serif\">orange</span> text.</p>"
        "<ul><li>one</li><li>two<ul><li>two and a half</li></ul></li></ul>"
        "<table border=\"1\"><tr><td>a</td><td><table><tr><td>inner</td></tr></table></td></tr></table>"
        "<p align=\"center\">line<br />break &amp; &lt;escaped&gt;</p>");

    // Each entry fills one empty canvas. The lambdas hold the paths and the HTML by reference,
    // which works because they run in the loop below, while main's locals still live.
    const std::function<void(Canvas*)> builds[] = {
        // Pictures with effects, a frame and a shadow, one as background.
        [&](Canvas* canvas) {
            PictureContent* backPicture = picture(canvas, back, QPoint(200, 150));
            canvas->setBackContent(backPicture);
            PictureContent* a = picture(canvas, red, QPoint(120, 100));
            a->addEffect(PictureEffect(PictureEffect::Saturation, 20, true));
            a->addEffect(PictureEffect(PictureEffect::Opacity, 0.8, true));
            // Takes entry 1 of the frame classes, or the default class if there is no such entry.
            a->setFrame(FrameFactory::createFrame(FrameFactory::classes().value(1, FrameFactory::defaultFrameClass())));
            a->setShadowRadius(6);
            a->setShadowColor(QColor(0, 0, 0, 128));
            a->setShadowEffect();
            PictureContent* b = picture(canvas, clear, QPoint(260, 180));
            b->addEffect(PictureEffect(PictureEffect::FlipHorizontally, 0, true));
            b->setPerspective(QPointF(10, -5));
        },
        // Texts: rich HTML, plain, and one along a curve with a shadow.
        [&](Canvas* canvas) {
            text(canvas, rich, QPoint(150, 100));
            text(canvas, QStringLiteral("<p>plain</p>"), QPoint(300, 250))->setShadowRadius(4);
            TextContent* curved = text(canvas, QStringLiteral("<p><b>along a curve</b></p>"), QPoint(200, 300));
            // Four points, as a cubic curve needs. The middle two lie at y 60 and -60, on opposite
            // sides, so the text line bends both ways.
            curved->shapeEditor()->setControlPoints(
                {QPointF(-120, -40), QPointF(-30, 60), QPointF(60, -60), QPointF(140, 30)});
        },
        // Everything at once.
        [&](Canvas* canvas) {
            // The same picture as in the first build, but left as an ordinary item with a shadow
            // instead of being made the background.
            picture(canvas, back, QPoint(200, 150))->setShadowEffect();
            text(canvas, rich, QPoint(150, 100));
            PictureContent* a = picture(canvas, red, QPoint(120, 100));
            a->addEffect(PictureEffect(PictureEffect::Contrast, 30, true));
            TextContent* curved = text(canvas, QStringLiteral("<p>curve</p>"), QPoint(200, 300));
            curved->shapeEditor()->setControlPoints(
                {QPointF(-100, 0), QPointF(-30, 80), QPointF(30, -80), QPointF(100, 0)});
            curved->setShadowRadius(8);
        },
    };
    // Matched to the builds by index: saved-texts.pmp2 is the second of both. A new build needs a
    // name here at the same place and a higher bound in the loop.
    const char* names[] = {"saved-pictures.pmp2", "saved-texts.pmp2", "saved-all.pmp2"};

    for (int i = 0; i < 3; ++i) {
        // A fresh canvas for each seed, so nothing carries over from the one before.
        Canvas canvas(72, 72, nullptr);
        canvas.resize(QSize(400, 300));
        builds[i](&canvas);
        // Saved once and written twice, so both targets get the same bytes.
        const QByteArray bytes = saved(&canvas, project);
        for (const char* target : {"project_read", "project_preview"}) {
            const QString path = out.filePath(QLatin1String(target) + QStringLiteral("/corpus/") + QLatin1String(names[i]));
            // The first failure ends the run with 1, while wrong usage gives 2. Seeds already
            // written stay in place.
            if (!write(path, bytes)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
