// A collage picture with soft transparency, exported as the user exports a
// collage: its alpha must come out as the file has it, whatever effect,
// mirror or trip through a project file it went through.
//
// The picture is a PNG with a radial alpha ramp over a colour gradient,
// added to a free-size 400 x 300 canvas with a transparent background and no
// frame, so that the export shows the picture's own alpha and nothing else.
#include "canvas/CPixmap.h"
#include "canvas/Canvas.h"
#include "canvas/CanvasBackColor.h"
#include "canvas/FrameFactory.h"
#include "canvas/PictureContent.h"
#include "canvas/PictureEffect.h"
#include "collage/CollageProjectFile.h"
#include "files/IQImageIO.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QSize canvasSize(400, 300);
const QPoint picturePos(200, 150);

// The vignette: alpha 255 at the centre falling linearly to 0 at the radius,
// 0 beyond. Off the picture's centre, so that a mirror or a flip moves it.
// Centre and radius in units of the picture's side, with pixels sampled at
// their centres: at 200 x 200 the centre is the middle of pixel (88, 104)
// and the radius 84 pixels.
const double centreX = 0.4425;
const double centreY = 0.5225;
const double radius = 0.42;

int rampAlpha(double u, double v)
{
    const double r = std::hypot(u - centreX, v - centreY);
    return int(std::lround(255.0 * std::clamp(1.0 - r / radius, 0.0, 1.0)));
}

// The colour under the vignette: red across, green down, blue fixed.
QRgb textureColour(int x, int y, int side)
{
    return qRgb(40 + 180 * x / side, 220 - 160 * y / side, 90);
}

QImage vignette(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const QRgb c = textureColour(x, y, side);
            image.setPixel(x, y, qRgba(qRed(c), qGreen(c), qBlue(c), rampAlpha((x + 0.5) / side, (y + 0.5) / side)));
        }
    }
    return image;
}

struct Effects
{
    bool saturation = false;
    bool mirror = false;
    bool flip = false;
};

} // namespace

class TestTransparentPicture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void alphaKeptInExport_data();
    void alphaKeptInExport();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<Canvas> newCanvas() const;
    QImage exported(Canvas* canvas) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestTransparentPicture::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Vellumar"));
}

void TestTransparentPicture::init()
{
    FrameFactory::setDefaultFrameClass(0);
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestTransparentPicture::cleanup()
{
    m_dir.reset();
}

std::unique_ptr<Canvas> TestTransparentPicture::newCanvas() const
{
    auto canvas = std::make_unique<Canvas>(72, 72, nullptr);
    canvas->resize(canvasSize);
    CanvasBackColor back = canvas->backColor();
    back.mode = 0;
    canvas->setBackColor(back);
    return canvas;
}

// What the collage's export writes: the scene at its own size (sides
// truncated), without editing aids, into a 32-bit image with alpha.
QImage TestTransparentPicture::exported(Canvas* canvas) const
{
    const QRectF scene = canvas->sceneRectangle();
    const QSize size(int(scene.width()), int(scene.height()));
    return canvas->renderedImage(size, Qt::KeepAspectRatio, true, QImage::Format_ARGB32);
}

void TestTransparentPicture::alphaKeptInExport_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("saturation");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<bool>("flip");
    QTest::addColumn<bool>("reopen");

    // A picture of 200 x 200 gets a content rectangle of 200 x 200: shown
    // pixel for pixel. One of 400 x 400 is shown halved.
    QTest::newRow("no effect") << 200 << false << false << false << false;
    QTest::newRow("saturation 60") << 200 << true << false << false << false;
    QTest::newRow("mirror") << 200 << false << true << false << false;
    QTest::newRow("flip") << 200 << false << false << true << false;
    QTest::newRow("saturation 60, mirror and flip") << 200 << true << true << true << false;
    QTest::newRow("saved and reopened") << 200 << false << false << false << true;
    QTest::newRow("saturation 60 and mirror, saved and reopened") << 200 << true << true << false << true;
    QTest::newRow("halved, saturation 60 and mirror") << 400 << true << true << false << false;
    QTest::newRow("halved, saved and reopened") << 400 << false << false << false << true;
}

void TestTransparentPicture::alphaKeptInExport()
{
    QFETCH(int, side);
    QFETCH(bool, saturation);
    QFETCH(bool, mirror);
    QFETCH(bool, flip);
    QFETCH(bool, reopen);

    const QString file = path(QStringLiteral("vignette.png"));
    QVERIFY(vignette(side).save(file, "PNG"));

    // Added as the collage's "add picture" does: read by the program's
    // reader, placed at a point of the canvas, selected.
    std::unique_ptr<Canvas> canvas = newCanvas();
    QString error;
    const QImage read = IQImageIO::readImage(file, &error);
    QVERIFY2(!read.isNull(), qPrintable(error));
    canvas->addPictureContent(file, read, picturePos);
    QCOMPARE(canvas->contents().size(), 1);
    auto* picture = qobject_cast<PictureContent*>(canvas->contents().first());
    QVERIFY(picture && picture->isSelected());
    QCOMPARE(picture->contentRect(), QRect(-100, -100, 200, 200));

    // As the picture's panel and context menu send them.
    if (saturation)
        emit picture->saturation(60);
    if (mirror)
        emit picture->flipHorizontally();
    if (flip)
        emit picture->flipVertically();

    if (reopen) {
        const QString project = path(QStringLiteral("vignette.pmp2"));
        QVERIFY(CollageProjectFile::saveV2(project, canvas.get()));
        canvas = newCanvas();
        QVERIFY(CollageProjectFile::read(project, canvas.get(), false));
        QCOMPARE(canvas->contents().size(), 1);
        picture = qobject_cast<PictureContent*>(canvas->contents().first());
        QVERIFY(picture && picture->photo());
        QCOMPARE(picture->photo()->effects()[0]->enable, saturation);
        QCOMPARE(picture->photo()->effects()[6]->enable, mirror);
    }

    const QImage out = exported(canvas.get());
    QCOMPARE(out.size(), canvasSize);

    // The content rectangle, 200 x 200 about (200, 150), covers x 100..299
    // and y 50..249 of the export. Export pixel (X, Y) shows the picture at
    // (X - 100 + 0.5) / 200 of its side across and (Y - 50 + 0.5) / 200
    // down; a mirror takes u to 1 - u, a flip v to 1 - v. Outside the
    // rectangle nothing is drawn.
    const QRect shown(100, 50, 200, 200);
    int worst = 0;
    QPoint worstAt;
    int worstExpected = 0;
    int colourWorst = 0;
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            const QRgb pixel = out.pixel(x, y);
            int want = 0;
            if (shown.contains(x, y)) {
                double u = (x - shown.left() + 0.5) / shown.width();
                double v = (y - shown.top() + 0.5) / shown.height();
                if (mirror)
                    u = 1.0 - u;
                if (flip)
                    v = 1.0 - v;
                want = rampAlpha(u, v);
                // Where the picture is opaque enough to tell, and no
                // fine-tune changed it, the colour is the file's (at the
                // picture's own size; halved, neighbours mix).
                if (!saturation && side == 200 && qAlpha(pixel) >= 64) {
                    const QRgb c = textureColour(int(u * side), int(v * side), side);
                    colourWorst = std::max({colourWorst, std::abs(qRed(pixel) - qRed(c)),
                        std::abs(qGreen(pixel) - qGreen(c)), std::abs(qBlue(pixel) - qBlue(c))});
                }
            }
            const int off = std::abs(qAlpha(pixel) - want);
            if (off > worst) {
                worst = off;
                worstAt = QPoint(x, y);
                worstExpected = want;
            }
        }
    }
    QVERIFY2(worst <= 2,
        qPrintable(QStringLiteral("alpha %1 at (%2, %3) where the ramp gives %4")
                       .arg(qAlpha(out.pixel(worstAt)))
                       .arg(worstAt.x())
                       .arg(worstAt.y())
                       .arg(worstExpected)));
    // A colour made from alpha 64 and back is within 255 / 64 / 2 of where
    // it started.
    QVERIFY2(colourWorst <= 3, qPrintable(QStringLiteral("colour off by %1").arg(colourWorst)));

    // Probes along the ramp, on the unmirrored picture at its own size: a
    // quarter, half and three quarters of the radius (21, 42 and 63 pixels)
    // right of the vignette's centre, export pixel (188, 154).
    if (side == 200 && !mirror && !flip) {
        const struct {
            int x;
            int alpha;
        } probes[] = {{188 + 21, 191}, {188 + 42, 128}, {188 + 63, 64}}; // 191.25, 127.5, 63.75
        for (const auto& probe : probes)
            QVERIFY2(std::abs(qAlpha(out.pixel(probe.x, 154)) - probe.alpha) <= 2,
                qPrintable(QStringLiteral("alpha %1 at x %2").arg(qAlpha(out.pixel(probe.x, 154))).arg(probe.x)));
    }
}

QTEST_MAIN(TestTransparentPicture)
#include "tst_transparentpicture.moc"
