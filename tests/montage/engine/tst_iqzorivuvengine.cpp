/*
 * Drives a photo mosaic engine from end to end and checks its output pixel by pixel. Most tests
 * write small flat-coloured photos to a shared temporary directory, hand their paths and a target
 * picture to the process-wide engine through one helper, then compare the result code, size,
 * format and colours with values worked out by hand. The engine instance and the random generator
 * outlive each test, so the generator is seeded anew before each one and the engine's inputs are
 * set again for each run. Further tests call the row count, the recolouring and the clipped block
 * copy directly, without a full run.
 */
#include "montage/engine/IQZorivuvEngine.h"
#include "montage/engine/IQZorivuvRecolour.h"
#include "platform/RandomSource.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <set>

namespace {

// Both numbers start at -1, which no test expects, so a value that was never filled in cannot pass
// for success or for zero photos left out.
struct RunResult
{
    int code = -1;
    QImage mosaic;
    QImage mask;
    int leftOut = -1;
};

// Sets the background, the tile paths and the overlay on the shared instance before each run,
// because whatever an earlier test stored there would otherwise take part. The target and paths
// stay in the instance afterwards, until the next call or cleanupTestCase() replaces them.
RunResult runEngine(const QImage& target, const QStringList& paths, const IQZorivuvParam& param)
{
    IQZorivuvEngine* engine = IQZorivuvEngine::globalInstance();
    engine->setBackgroundImage(target);
    engine->tilePaths = paths;
    engine->overlay = QImage();
    RunResult result;
    IQZorivuvEngine::RunInfo info;
    result.code = engine->zorivuv(&param, result.mosaic, result.mask, &info);
    result.leftOut = info.leftOut;
    return result;
}

QImage solid(QSize size, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

// Encodes into memory rather than straight to a file, so that a test can damage the bytes before
// they reach the disk.
QByteArray encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// Returns a null string if the file cannot be opened. Opening write-only truncates, so data rows
// that reuse a name replace the earlier photo. The local QFile closes and flushes as the function
// returns, so the content is complete before the engine reads the path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return path;
}

// PNG is lossless, so a flat colour comes back from the file exactly; the tests that compare
// colours for equality depend on that.
QString writePhoto(const QTemporaryDir& dir, const QString& name, const QImage& image)
{
    return writeFile(dir, name, encode(image, "png"));
}

// The three colour bytes of pixel (x, y) of a BGR888 or 32-bit image.
QRgb rgbAt(const QImage& image, int x, int y)
{
    // The top byte is dropped, so callers mask their expected colour with the same 0xFFFFFF before
    // comparing.
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace

// Qt Test calls the private slots itself: a slot ending in _data fills a table, and the slot of
// the same name without the ending then runs once per row. A new test therefore has to be declared
// among these slots to run at all.
class TestIQZorivuvEngine : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and before each data row, so a row sees the same
    // random sequence whether it runs alone or after others.
    void init();
    void cleanupTestCase();

    void mosaicSize_data();
    void mosaicSize();
    void refusedSettings_data();
    void refusedSettings();
    void unreadablePhotosAreLeftOut_data();
    void unreadablePhotosAreLeftOut();

    void onePhotoFillsEveryCell();
    void twoPhotosAppearAtRandom();
    void threePhotosNeverRepeatANeighbour();
    void offsetRowsCoverEveryPixel_data();
    void offsetRowsCoverEveryPixel();
    void seededRunIsRepeatable();
    void everyPixelTakesItsCellsColour_data();
    void everyPixelTakesItsCellsColour();
    void runKeepsNoShareOfTheTarget();

    void recolourGains_data();
    void recolourGains();
    void tileEqualToItsCellIsUnchanged();

    void targetTransparencyIsTheMask();
    void noAlphaGivesNoMask();
    void givenMaskIsStretched();

    void rowNumber_data();
    void rowNumber();
    void fillIsClipped_data();
    void fillIsClipped();

private:
    // Shared by all tests and deleted with its content along with the test object. Different tests
    // use different file names, so none overwrites a photo of another.
    QTemporaryDir m_dir;
};

void TestIQZorivuvEngine::init()
{
    // A fixed seed makes a failing arrangement of tiles come back on the next run.
    RandomSource::seed(20261210);
}

// Runs once after the last test. The global instance outlives this object, so a null background is
// set to let go of the last target, and the generator leaves its fixed sequence.
void TestIQZorivuvEngine::cleanupTestCase()
{
    IQZorivuvEngine::globalInstance()->setBackgroundImage(QImage());
    RandomSource::reseedFromSystem();
}

// The rows follow one calculation: s = min(columns / width, 65535 / height), each reduced side is
// trunc(side x s + 0.5) but at least 1, and rows = reduced height x columns / reduced width in
// whole numbers. The mosaic then measures columns x tile width by rows x tile height.
void TestIQZorivuvEngine::mosaicSize_data()
{
    QTest::addColumn<QSize>("target");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QSize>("tile");
    QTest::addColumn<QSize>("expected");

    // s = min(100 / 4000, 65535 / 3000) = 0.025: reduced 100 x 75, rows 75.
    QTest::newRow("4000x3000, 100 cells of 20") << QSize(4000, 3000) << 100 << QSize(20, 20) << QSize(2000, 1500);
    // Fewer than 60 columns count as 60: s = 0.015, reduced 60 x 45.
    QTest::newRow("20 columns count as 60") << QSize(4000, 3000) << 20 << QSize(10, 10) << QSize(600, 450);
    // The limit itself gives the same size as 20 columns did, and 61 below gives a larger one, so
    // 60 acts as a floor and not as a fixed step.
    QTest::newRow("60 columns") << QSize(4000, 3000) << 60 << QSize(10, 10) << QSize(600, 450);
    // s = 61 / 4000: 61 x trunc(45.75 + 0.5) = 61 x 46, rows 46.
    QTest::newRow("61 columns") << QSize(4000, 3000) << 61 << QSize(10, 10) << QSize(610, 460);
    // s = 100 / 4001: trunc(100 + 0.5) = 100 across, trunc(74.98 + 0.5) = 75 rows.
    QTest::newRow("4001x3000 keeps its right edge") << QSize(4001, 3000) << 100 << QSize(3, 2) << QSize(300, 150);
    // s = 100 / 6000: height trunc(0.483 + 0.5) = 0, kept at 1; rows 1 x 100 / 100.
    QTest::newRow("6000x29 strip") << QSize(6000, 29) << 100 << QSize(4, 4) << QSize(400, 4);
    // s = min(1, 65535 / 100000) = 0.65535: reduced trunc(66.035) = 66 x 65535,
    // rows 65535 x 100 / 66 = 99295.
    QTest::newRow("100x100000, 1x1 tiles") << QSize(100, 100000) << 100 << QSize(1, 1) << QSize(100, 99295);
    // Odd tile sides: 75 rows of 3.
    QTest::newRow("odd tile") << QSize(4000, 3000) << 100 << QSize(5, 3) << QSize(500, 225);
}

void TestIQZorivuvEngine::mosaicSize()
{
    QFETCH(QSize, target);
    QFETCH(int, columns);
    QFETCH(QSize, tile);
    QFETCH(QSize, expected);

    // The photo is 8 x 6 while most tiles have other proportions; the expected size comes from the
    // tile setting and the target, not from the photo.
    const QString photo = writePhoto(m_dir, QStringLiteral("size.png"), solid(QSize(8, 6), QColor(40, 90, 160)));
    IQZorivuvParam param;
    param.columns = columns;
    param.tile = tile;
    const RunResult result = runEngine(solid(target, QColor(200, 100, 50)), {photo}, param);
    // QCOMPARE leaves the function when it fails, so the image is looked at only after a
    // successful run.
    QCOMPARE(result.code, int(IQZorivuvEngine::Success));
    QCOMPARE(result.mosaic.size(), expected);
    // Without a mask the mosaic is packed at three bytes a pixel; with one it becomes 32-bit
    // premultiplied, as the mask tests check.
    QCOMPARE(result.mosaic.format(), QImage::Format_BGR888);
    QVERIFY(result.mask.isNull());
    QCOMPARE(result.leftOut, 0);
}

// Code 2 stands for a missing target and code 1 for a setting out of range. The usable base is a 4
// x 4 tile, 100 columns, layout 0 and mask mode 0, which the rows then spoil.
void TestIQZorivuvEngine::refusedSettings_data()
{
    QTest::addColumn<bool>("hasTarget");
    QTest::addColumn<QSize>("tile");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("maskMode");
    QTest::addColumn<int>("expected");

    const QSize tile(4, 4);
    QTest::newRow("no target") << false << tile << 100 << 0 << 0 << 2;
    QTest::newRow("tile 0 wide") << true << QSize(0, 4) << 100 << 0 << 0 << 1;
    QTest::newRow("tile 0 high") << true << QSize(4, 0) << 100 << 0 << 0 << 1;
    QTest::newRow("tile negative") << true << QSize(-3, -3) << 100 << 0 << 0 << 1;
    // 65536 is one more than the 65535 that bounds the reduced height in the size calculation.
    QTest::newRow("columns past the index rows") << true << tile << 65536 << 0 << 0 << 1;
    // Other tests run with layouts 0 and 1 and with mask mode 1, so 2 and -1 lie just outside the
    // values in use.
    QTest::newRow("layout 2") << true << tile << 100 << 2 << 0 << 1;
    QTest::newRow("layout -1") << true << tile << 100 << -1 << 0 << 1;
    QTest::newRow("mask mode 2") << true << tile << 100 << 0 << 2 << 1;
    // 100 x 75 cells of 20000 x 20000: 2000000 x 1500000 pixels, far past
    // the allocation cap, refused before anything is allocated.
    QTest::newRow("mosaic past the cap") << true << QSize(20000, 20000) << 100 << 0 << 0 << 1;
    // 65535 x 100000 = 6.6e9 pixels across: more than an int can hold.
    QTest::newRow("mosaic wider than int") << true << QSize(100000, 1) << 65535 << 0 << 0 << 1;
}

// The photo is readable in every row, so a refusal can only come from the target or the settings.
// Both output images must still be null afterwards: a refused run hands back no partial result.
void TestIQZorivuvEngine::refusedSettings()
{
    QFETCH(bool, hasTarget);
    QFETCH(QSize, tile);
    QFETCH(int, columns);
    QFETCH(int, layout);
    QFETCH(int, maskMode);
    QFETCH(int, expected);

    const QString photo = writePhoto(m_dir, QStringLiteral("refused.png"), solid(QSize(8, 6), Qt::green));
    IQZorivuvParam param;
    param.tile = tile;
    param.columns = columns;
    param.layout = layout;
    param.maskMode = maskMode;
    const QImage target = hasTarget ? solid(QSize(400, 300), Qt::gray) : QImage();
    const RunResult result = runEngine(target, {photo}, param);
    QCOMPARE(result.code, expected);
    QVERIFY(result.mosaic.isNull());
    QVERIFY(result.mask.isNull());
}

// Code 4 is the answer when not one photo can be read; a single good one is enough for code 0.
void TestIQZorivuvEngine::unreadablePhotosAreLeftOut_data()
{
    QTest::addColumn<bool>("withGoodPhoto");
    QTest::addColumn<int>("expectedCode");
    QTest::newRow("one good photo among them") << true << 0;
    QTest::newRow("none readable") << false << 4;
}

void TestIQZorivuvEngine::unreadablePhotosAreLeftOut()
{
    QFETCH(bool, withGoodPhoto);
    QFETCH(int, expectedCode);

    const QString empty = writeFile(m_dir, QStringLiteral("zero-bytes.png"), QByteArray());
    const QString text = writeFile(m_dir, QStringLiteral("text.jpg"), QByteArray("not a picture at all\n"));
    // A PNG whose header still tells its size but whose pixel data (the
    // body of its IDAT chunk) is scrambled.
    QImage noisy(64, 64, QImage::Format_RGB32);
    // Varied pixels keep the compressed data long enough to scramble 32 bytes of it; a flat image
    // would shrink to very little. The products stay within a byte, since 63 x 4 = 252.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) & 0xFF));
    QByteArray png = encode(noisy, "png");
    const qsizetype idat = png.indexOf("IDAT");
    // Guards the loop below, which would otherwise write outside the array if the tag were not
    // found or the data were too short.
    QVERIFY(idat > 0 && idat + 40 < png.size());
    // The tag takes four bytes, so the body starts at idat + 4 and its first four bytes are left
    // alone. XOR with a non-zero value changes every byte it touches.
    for (qsizetype i = idat + 8; i < idat + 40; ++i)
        png[i] = char(png[i] ^ 0x5A);
    const QString corrupt = writeFile(m_dir, QStringLiteral("corrupt-pixel-data.png"), png);
    // Proves that the header still reads well: a check of the size alone would accept this photo,
    // so the engine has to notice the failure while decoding.
    QCOMPARE(QImageReader(corrupt).size(), QSize(64, 64));
    const QString missing = m_dir.filePath(QStringLiteral("missing.png"));

    QStringList paths = {empty, text, corrupt, missing};
    const QColor good(30, 160, 90);
    // The good photo goes in the middle, with bad ones before and after it, so its place in the
    // path list differs from its place among the photos that could be read.
    if (withGoodPhoto)
        paths.insert(2, writePhoto(m_dir, QStringLiteral("good.png"), solid(QSize(12, 9), good)));

    IQZorivuvParam param;
    param.tile = QSize(3, 3);
    // Without recolouring the cells show the photo's own colour, which can then be compared
    // directly.
    param.colourise = false;
    const RunResult result = runEngine(solid(QSize(120, 90), Qt::white), paths, param);
    QCOMPARE(result.code, expectedCode);
    // The count must be right in both rows, so it is reported even when the run ends with code 4.
    QCOMPARE(result.leftOut, 4);
    if (!withGoodPhoto) {
        QVERIFY(result.mosaic.isNull());
        return;
    }
    // No solid stand-in tile: every cell shows the one readable photo.
    for (int y = 0; y < result.mosaic.height(); y += 5)
        for (int x = 0; x < result.mosaic.width(); x += 5)
            QCOMPARE(rgbAt(result.mosaic, x, y), good.rgb() & 0xFFFFFF);
}

// The columns stay at their default, and 400 pixels at a tile width of 4 show that to be 100. The
// target reduces to 100 x 75, so the height is 75 x 3 = 225. The red target would show up at once
// if recolouring were applied despite the flag.
void TestIQZorivuvEngine::onePhotoFillsEveryCell()
{
    const QColor colour(10, 200, 30);
    const QString photo = writePhoto(m_dir, QStringLiteral("one.png"), solid(QSize(30, 20), colour));
    IQZorivuvParam param;
    param.tile = QSize(4, 3);
    param.colourise = false;
    const RunResult result = runEngine(solid(QSize(600, 450), Qt::red), {photo}, param);
    QCOMPARE(result.code, 0);
    QCOMPARE(result.mosaic.size(), QSize(400, 225));
    for (int y = 0; y < result.mosaic.height(); ++y)
        for (int x = 0; x < result.mosaic.width(); ++x)
            QCOMPARE(rgbAt(result.mosaic, x, y), colour.rgb() & 0xFFFFFF);
}

// Two photos are too few to avoid both the left and the upper neighbour: where those two differ,
// no choice would be left. The test therefore expects plain random choice here.
void TestIQZorivuvEngine::twoPhotosAppearAtRandom()
{
    const QColor first(250, 0, 0);
    const QColor second(0, 0, 250);
    const QStringList photos = {writePhoto(m_dir, QStringLiteral("a.png"), solid(QSize(10, 10), first)),
                                writePhoto(m_dir, QStringLiteral("b.png"), solid(QSize(10, 10), second))};
    IQZorivuvParam param;
    param.tile = QSize(4, 4);
    param.columns = 60;
    param.colourise = false;
    const RunResult result = runEngine(solid(QSize(600, 450), Qt::white), photos, param);
    QCOMPARE(result.code, 0);

    // 60 x 45 cells, each one photo or the other by a fair coin: the counts
    // lie far inside 1350 +- 300, and without a neighbour rule some cell
    // repeats its left neighbour.
    int firstCount = 0;
    // Counts cells equal to the one on their left. The column > 0 condition below matters because
    // left still holds the last cell of the previous row when a new row starts.
    int repeats = 0;
    QRgb left = 0;
    for (int row = 0; row < 45; ++row) {
        for (int column = 0; column < 60; ++column) {
            // Samples the middle of each 4 x 4 tile, away from its edges.
            const QRgb cell = rgbAt(result.mosaic, column * 4 + 2, row * 4 + 2);
            QVERIFY(cell == (first.rgb() & 0xFFFFFF) || cell == (second.rgb() & 0xFFFFFF));
            firstCount += cell == (first.rgb() & 0xFFFFFF);
            repeats += column > 0 && cell == left;
            left = cell;
        }
    }
    // The standard deviation is sqrt(2700 x 0.25), about 26, so the limit of 300 is more than
    // eleven deviations away and fails only for a lopsided choice.
    QVERIFY2(firstCount > 1050 && firstCount < 1650, qPrintable(QString::number(firstCount)));
    QVERIFY(repeats > 0);
}

// At most two photos are ruled out for a cell, the one on its left and the one above, so from
// three photos upwards a choice always remains. Checking left and above for each cell covers every
// adjoining pair once.
void TestIQZorivuvEngine::threePhotosNeverRepeatANeighbour()
{
    const QList<QColor> colours = {QColor(250, 0, 0), QColor(0, 250, 0), QColor(0, 0, 250)};
    QStringList photos;
    for (int i = 0; i < colours.size(); ++i)
        photos << writePhoto(m_dir, QStringLiteral("three-%1.png").arg(i), solid(QSize(10, 10), colours[i]));
    IQZorivuvParam param;
    param.tile = QSize(4, 4);
    param.columns = 60;
    param.colourise = false;
    const RunResult result = runEngine(solid(QSize(600, 450), Qt::white), photos, param);
    QCOMPARE(result.code, 0);

    std::set<QRgb> seen;
    for (int row = 0; row < 45; ++row) {
        for (int column = 0; column < 60; ++column) {
            const QRgb cell = rgbAt(result.mosaic, column * 4 + 2, row * 4 + 2);
            seen.insert(cell);
            // column x 4 - 2 is the middle of the cell to the left: for column 1 it is 2, the
            // sample point of column 0. The row check below works the same way upwards.
            if (column > 0)
                QVERIFY(cell != rgbAt(result.mosaic, column * 4 - 2, row * 4 + 2));
            if (row > 0)
                QVERIFY(cell != rgbAt(result.mosaic, column * 4 + 2, row * 4 - 2));
        }
    }
    // A pattern of only two alternating photos would also satisfy the neighbour checks, so all
    // three must have been used.
    QCOMPARE(seen.size(), size_t(3));
}

// Offset rows start with half a tile, and tile width / 2 rounds down. The odd widths and width 1,
// where that half is 0, are where a gap could appear.
void TestIQZorivuvEngine::offsetRowsCoverEveryPixel_data()
{
    QTest::addColumn<QSize>("tile");
    QTest::addColumn<bool>("withMask");
    QTest::newRow("even width") << QSize(6, 4) << false;
    QTest::newRow("odd width") << QSize(5, 4) << false;
    QTest::newRow("width 1") << QSize(1, 2) << false;
    QTest::newRow("odd width, mask") << QSize(5, 3) << true;
}

void TestIQZorivuvEngine::offsetRowsCoverEveryPixel()
{
    QFETCH(QSize, tile);
    QFETCH(bool, withMask);

    // Two colours, so that the half tiles at both ends are drawn too; the
    // mosaic starts black, and no pixel may stay so.
    const QStringList photos = {writePhoto(m_dir, QStringLiteral("cover-a.png"), solid(QSize(10, 10), QColor(200, 20, 20))),
                                writePhoto(m_dir, QStringLiteral("cover-b.png"), solid(QSize(10, 10), QColor(20, 200, 20)))};
    IQZorivuvParam param;
    param.tile = tile;
    param.layout = 1;
    param.colourise = false;
    // The ARGB32 target is filled with opaque white, so the run takes the path for targets with an
    // alpha channel while every pixel must still come out opaque.
    QImage target = solid(QSize(600, 450), Qt::white, withMask ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const RunResult result = runEngine(target, photos, param);
    QCOMPARE(result.code, 0);
    QCOMPARE(result.mosaic.width(), 100 * tile.width());
    for (int y = 0; y < result.mosaic.height(); ++y) {
        for (int x = 0; x < result.mosaic.width(); ++x) {
            const QRgb pixel = result.mosaic.pixel(x, y);
            // Both photos have red and green of at least 20, and so has any blend of the two.
            // Black fails, and so does a photo mixed half and half with black, whose weaker
            // channel falls to 10.
            QVERIFY2(qAlpha(pixel) == 255 && (qRed(pixel) >= 20 && qGreen(pixel) >= 20),
                     qPrintable(QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(pixel, 8, 16)));
        }
    }
}

void TestIQZorivuvEngine::seededRunIsRepeatable()
{
    QStringList photos;
    for (int i = 0; i < 4; ++i) {
        QImage photo(40, 30, QImage::Format_RGB32);
        // The values stay within a byte for all four photos: red reaches at most 180 + 39 = 219,
        // and blue goes no lower than 200 - 120 = 80.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                photo.setPixel(x, y, qRgb(60 * i + x, 4 * y, 200 - 40 * i));
        photos << writePhoto(m_dir, QStringLiteral("seeded-%1.png").arg(i), photo);
    }
    QImage target(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            target.setPixel(x, y, qRgb(x % 256, y, (x + y) % 256));
    IQZorivuvParam param;
    param.tile = QSize(7, 5);
    param.layout = 1;

    // The generator advances during a run, so it has to be seeded again before the second one; the
    // seed set in init() would serve only the first.
    RandomSource::seed(77);
    const RunResult first = runEngine(target, photos, param);
    RandomSource::seed(77);
    const RunResult second = runEngine(target, photos, param);
    QCOMPARE(first.code, 0);
    QCOMPARE(second.code, 0);
    // QImage compares by content, so this holds for two separate images with equal pixels.
    QCOMPARE(first.mosaic, second.mosaic);
    // A different seed has to change the picture; otherwise the equality above would also hold for
    // an engine that ignored the generator.
    RandomSource::seed(78);
    QVERIFY(runEngine(target, photos, param).mosaic != first.mosaic);
}

// Tiles are small and their sides differ in most rows, so that swapped sides or an offset wrong by
// one pixel change the result. One row switches recolouring off to check the plain copy as well.
void TestIQZorivuvEngine::everyPixelTakesItsCellsColour_data()
{
    QTest::addColumn<QSize>("tile");
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("withMask");
    QTest::addColumn<bool>("colourise");
    QTest::newRow("grid") << QSize(4, 3) << 0 << false << true;
    QTest::newRow("grid, as read") << QSize(4, 3) << 0 << false << false;
    QTest::newRow("offset, even width") << QSize(6, 2) << 1 << false << true;
    QTest::newRow("offset, odd width") << QSize(5, 3) << 1 << false << true;
    QTest::newRow("offset, width 1") << QSize(1, 2) << 1 << false << true;
    QTest::newRow("grid, mask") << QSize(3, 3) << 0 << true << true;
    QTest::newRow("offset, odd width, mask") << QSize(5, 2) << 1 << true << true;
}

void TestIQZorivuvEngine::everyPixelTakesItsCellsColour()
{
    QFETCH(QSize, tile);
    QFETCH(int, layout);
    QFETCH(bool, withMask);
    QFETCH(bool, colourise);

    // A target of 60 x 45 pixels is its own reduction at 60 columns: cell
    // (x, y) takes target pixel (x, y). One flat photo is every cell's
    // tile, and a flat tile stays flat however the painter scales it, so
    // each pixel of the mosaic is known from the recolouring rule alone.
    // No pixel may keep what the mosaic's memory held before the tiles.
    const int tileRed = 160;
    const int tileGreen = 80;
    const int tileBlue = 40;
    const QString photo = writePhoto(m_dir, QStringLiteral("flat.png"),
                                     solid(QSize(12, 12), QColor(tileRed, tileGreen, tileBlue)));
    QImage target(60, 45, QImage::Format_RGB32);
    // Red grows by 4 per column and green by 5 per row, up to 239 and 230, so neither wraps and
    // the two together identify the cell. Recolouring loses at most 1 by rounding, which keeps
    // neighbouring cells apart.
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 60; ++x)
            target.setPixel(x, y, qRgb(4 * x + 3, 5 * y + 10, (7 * x + 11 * y) % 256));
    IQZorivuvParam param;
    param.tile = tile;
    param.columns = 60;
    param.layout = layout;
    param.colourise = colourise;
    if (withMask) {
        // White everywhere: every pixel stays opaque.
        QImage mask(3, 2, QImage::Format_Grayscale8);
        // A mask switches the mosaic to 32-bit pixels; being white, it leaves the expected colours
        // as they are, so the same comparison serves both formats.
        mask.fill(255);
        param.maskMode = 1;
        param.mask = mask;
    }
    const RunResult result = runEngine(target, {photo}, param);
    QCOMPARE(result.code, 0);
    QCOMPARE(result.mosaic.size(), QSize(60 * tile.width(), 45 * tile.height()));
    QCOMPARE(result.mosaic.format(), withMask ? QImage::Format_ARGB32_Premultiplied : QImage::Format_BGR888);

    // gain = (cell << 10) / mean, out = min((in x gain) >> 10, 255); the
    // flat tile's mean is its colour.
    const auto recoloured = [colourise](int in, int cell) {
        if (!colourise)
            return in;
        // Both divisions round down, so a flat tile may end one below its cell: in 160 and cell 3
        // give gain 3072 / 160 = 19, then 3040 >> 10 = 2. The expected value has to repeat these
        // steps exactly instead of using the cell's colour.
        return std::min((in * ((cell << 10) / in)) >> 10, 255);
    };
    const int tw = tile.width();
    const int th = tile.height();
    for (int y = 0; y < result.mosaic.height(); ++y) {
        const int row = y / th;
        // Rows count from 0, so the first row is never shifted.
        const bool shifted = layout == 1 && row % 2 == 1;
        for (int x = 0; x < result.mosaic.width(); ++x) {
            // An offset row: half a tile of cell 0, whole tiles of cells 1
            // to 59 from tw / 2 on, then the last cell's further half.
            int column = x / tw;
            // With tile width 5 the first half is 2 pixels of cell 0, cell 1 covers x = 2 to 6 and
            // cell 59 covers 292 to 296. The remaining 297 to 299 would come out as column 60, and
            // min() keeps them at 59. With width 1 the first half is empty and the row begins with
            // cell 1.
            if (shifted)
                column = x < tw / 2 ? 0 : std::min((x - tw / 2) / tw + 1, 59);
            const QRgb cell = target.pixel(column, row);
            // pixel() reports alpha 255 for formats without alpha, and premultiplying by 255
            // changes nothing, so one expected value fits both formats.
            const QRgb expected = qRgba(recoloured(tileRed, qRed(cell)), recoloured(tileGreen, qGreen(cell)),
                                        recoloured(tileBlue, qBlue(cell)), 255);
            const QRgb pixel = result.mosaic.pixel(x, y);
            // The message is built only on a mismatch, as this line runs for each pixel of the
            // mosaic.
            if (pixel != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 (cell %3,%4): %5, expected %6")
                                     .arg(x).arg(y).arg(column).arg(row)
                                     .arg(pixel, 8, 16, QLatin1Char('0')).arg(expected, 8, 16, QLatin1Char('0'))));
        }
    }
}

void TestIQZorivuvEngine::runKeepsNoShareOfTheTarget()
{
    // A target already at its reduced size and format is where the run's
    // reduction is the target itself: after the run the engine's copy must
    // be the only one again, so that dropping it frees the photo.
    QImage target(60, 40, QImage::Format_BGR888);
    target.fill(QColor(90, 120, 150));
    const QString photo = writePhoto(m_dir, QStringLiteral("share.png"), solid(QSize(8, 8), Qt::darkCyan));
    IQZorivuvParam param;
    param.tile = QSize(2, 2);
    IQZorivuvEngine* engine = IQZorivuvEngine::globalInstance();
    engine->setBackgroundImage(target);
    // QImage shares its data between copies, so the test has to give up its own reference first;
    // otherwise the check for a single owner would fail because of the test itself.
    target = QImage();
    engine->tilePaths = {photo};
    QImage mosaic;
    QImage mask;
    QCOMPARE(engine->zorivuv(&param, mosaic, mask), 0);
    // isDetached() is true only while a single reference to the pixels exists, so it would reveal
    // a copy still held elsewhere after the run.
    QVERIFY(engine->background.isDetached());
    QVERIFY(mask.isNull());
    // Kept for the next run all the same.
    QCOMPARE(engine->background.size(), QSize(60, 40));
    // The second run sets no target or paths again and passes in the mosaic filled by the first,
    // so stored inputs and a used output image must both be acceptable.
    QCOMPARE(engine->zorivuv(&param, mosaic, mask), 0);
}

// The mean is the divisor, so no row goes below 1; the black pixel row pairs an input of 0 with a
// mean of 1 for that reason.
void TestIQZorivuvEngine::recolourGains_data()
{
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("mean");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("expected");

    // gain = (cell << 10) / mean; out = min((in x gain) >> 10, 255).
    QTest::newRow("mean equals cell") << 100 << 100 << 100 << 100;        // gain 1024
    QTest::newRow("saturates") << 250 << 150 << 255 << 255;               // gain 1740: 435000 >> 10 = 424
    QTest::newRow("brightens below 255") << 50 << 150 << 255 << 84;       // 87000 >> 10 = 84
    QTest::newRow("black cell") << 200 << 1 << 0 << 0;                    // gain 0
    QTest::newRow("black pixel") << 0 << 1 << 255 << 0;
    // The gain of 261120 does not fit in 16 bits. Even with an input of 255 the product is
    // 66585600, which a 32-bit int still holds.
    QTest::newRow("largest gain") << 1 << 1 << 255 << 255;                // 261120 >> 10 = 255
    QTest::newRow("gain rounds down") << 7 << 3 << 2 << 4;                // gain 682: 4774 >> 10 = 4
    QTest::newRow("darkens") << 255 << 200 << 100 << 127;                 // gain 512: 130560 >> 10 = 127
}

void TestIQZorivuvEngine::recolourGains()
{
    QFETCH(int, in);
    QFETCH(int, mean);
    QFETCH(int, cell);
    QFETCH(int, expected);

    // The same rule on every channel, into packed and 32-bit pixels.
    for (const QSize size : {QSize(3, 2), QSize(20, 20)}) {
      // A BGR888 row of 3 pixels takes 9 bytes and is padded to 12, while 20 pixels fill 60 bytes
      // exactly, so the sizes differ in whether rows follow each other without a gap. RGB32 output
      // also makes source and destination steps differ.
      for (const QImage::Format format : {QImage::Format_BGR888, QImage::Format_RGB32}) {
        QImage tile(size, QImage::Format_BGR888);
        tile.fill(QColor(in, in, in));
        QImage out(size, format);
        const uchar means[3] = {uchar(mean), uchar(mean), uchar(mean)};
        const uchar cells[3] = {uchar(cell), uchar(cell), uchar(cell)};
        IQZorivuvRecolour::apply(tile, means, cells, true, &out);
        // The last pixel of the last row is checked because a wrong row step or a loop that ends
        // early shows there first.
        QCOMPARE(out.pixel(size.width() - 1, size.height() - 1), qRgb(expected, expected, expected));
        // With the flag off, the same output image must be overwritten with the tile's own
        // colours, whatever the means and cells say.
        IQZorivuvRecolour::apply(tile, means, cells, false, &out);
        QCOMPARE(out.pixel(0, 0), qRgb(in, in, in));
      }
    }
    // Channels keep to their own gain: red, green and blue differ.
    QImage tile(QSize(2, 1), QImage::Format_BGR888);
    tile.fill(QColor(100, 100, 100));
    QImage out(tile.size(), QImage::Format_BGR888);
    // The entries run red, green, blue, although the pixels in memory are stored blue first; the
    // three different results below would expose a swap.
    const uchar means[3] = {100, 50, 200};
    const uchar cells[3] = {50, 100, 200};
    IQZorivuvRecolour::apply(tile, means, cells, true, &out);
    // red gain 512 -> 50, green 2048 -> 200, blue 1024 -> 100
    QCOMPARE(out.pixel(1, 0), qRgb(50, 200, 100));
}

void TestIQZorivuvEngine::tileEqualToItsCellIsUnchanged()
{
    // Stripes of (90, 140, 190) and (110, 160, 210): mean (100, 150, 200),
    // the target's colour, so every gain is 1024.
    QImage photo(20, 20, QImage::Format_RGB32);
    // Stripes are two pixels wide and each colour takes 10 of the 20 columns, so the mean falls
    // exactly halfway. The tile has the photo's size, so scaling has no reason to blend the
    // stripes.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            photo.setPixel(x, y, (x / 2) % 2 ? qRgb(110, 160, 210) : qRgb(90, 140, 190));
    const QString path = writePhoto(m_dir, QStringLiteral("striped.png"), photo);
    IQZorivuvParam param;
    param.tile = QSize(20, 20);
    const QImage target = solid(QSize(600, 450), QColor(100, 150, 200));
    const RunResult recoloured = runEngine(target, {path}, param);
    param.colourise = false;
    // A gain of 1024 gives (in x 1024) >> 10 = in without rounding loss, so the run without
    // recolouring must match it exactly. With a single photo, random choice cannot make the two
    // runs differ.
    const RunResult plain = runEngine(target, {path}, param);
    QCOMPARE(recoloured.code, 0);
    QCOMPARE(recoloured.mosaic, plain.mosaic);
}

// No mask is given and the mask mode stays at its default, so the transparency has to come from
// the target's alpha channel.
void TestIQZorivuvEngine::targetTransparencyIsTheMask()
{
    // Left half transparent, right half opaque.
    QImage target(600, 450, QImage::Format_ARGB32);
    target.fill(Qt::transparent);
    for (int y = 0; y < 450; ++y)
        for (int x = 300; x < 600; ++x)
            target.setPixel(x, y, qRgba(200, 100, 50, 255));
    const QString photo = writePhoto(m_dir, QStringLiteral("masked.png"), solid(QSize(10, 10), Qt::yellow));
    IQZorivuvParam param;
    param.tile = QSize(4, 4);
    const RunResult result = runEngine(target, {photo}, param);
    QCOMPARE(result.code, 0);
    QCOMPARE(result.mosaic.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(result.mosaic.size(), QSize(400, 300));
    // The returned mask has the target's 600 x 450 pixels, not the mosaic's 400 x 300, so its
    // points are read in target coordinates.
    QCOMPARE(result.mask.size(), target.size());
    QCOMPARE(qGray(result.mask.pixel(10, 10)), 0);
    QCOMPARE(qGray(result.mask.pixel(590, 440)), 255);
    // The edge at x = 300 of 600 falls at x = 200 of 400. Samples at 190 and 210 keep clear of it,
    // where scaling may leave partial alpha. Steps of 7 against a tile height of 4 reach each line
    // within a tile in turn.
    for (int y = 0; y < 300; y += 7) {
        QCOMPARE(qAlpha(result.mosaic.pixel(5, y)), 0);
        QCOMPARE(qAlpha(result.mosaic.pixel(190, y)), 0);
        QCOMPARE(qAlpha(result.mosaic.pixel(210, y)), 255);
        QCOMPARE(qAlpha(result.mosaic.pixel(395, y)), 255);
    }
}

// RGB888 has no alpha channel, so there is nothing to take a mask from, and the mosaic must stay
// in the packed format.
void TestIQZorivuvEngine::noAlphaGivesNoMask()
{
    const QString photo = writePhoto(m_dir, QStringLiteral("plain.png"), solid(QSize(10, 10), Qt::cyan));
    IQZorivuvParam param;
    param.tile = QSize(2, 2);
    const RunResult result = runEngine(solid(QSize(300, 200), Qt::blue, QImage::Format_RGB888), {photo}, param);
    QCOMPARE(result.code, 0);
    QCOMPARE(result.mosaic.format(), QImage::Format_BGR888);
    QVERIFY(result.mask.isNull());
}

void TestIQZorivuvEngine::givenMaskIsStretched()
{
    // A 2 x 1 mask, black then white, over a 200 x 150 mosaic.
    QImage mask(2, 1, QImage::Format_Grayscale8);
    mask.setPixel(0, 0, qRgb(0, 0, 0));
    mask.setPixel(1, 0, qRgb(255, 255, 255));
    const QString photo = writePhoto(m_dir, QStringLiteral("mask1.png"), solid(QSize(10, 10), Qt::magenta));
    IQZorivuvParam param;
    param.tile = QSize(2, 2);
    param.maskMode = 1;
    param.mask = mask;
    const RunResult result = runEngine(solid(QSize(400, 300), Qt::gray), {photo}, param);
    QCOMPARE(result.code, 0);
    QCOMPARE(result.mosaic.size(), QSize(200, 150));
    QCOMPARE(result.mosaic.format(), QImage::Format_ARGB32_Premultiplied);
    // The mask comes back as it was given, at 2 x 1; the stretching shows only in the mosaic's
    // alpha.
    QCOMPARE(result.mask, mask);
    // Each mask pixel covers 100 mosaic columns, with centres at 50 and 150. Smooth scaling would
    // blend only between those centres, so 40 and 160 must be fully transparent and fully opaque
    // with or without it.
    for (int y = 0; y < 150; y += 10) {
        QCOMPARE(qAlpha(result.mosaic.pixel(0, y)), 0);
        QCOMPARE(qAlpha(result.mosaic.pixel(40, y)), 0);
        QCOMPARE(qAlpha(result.mosaic.pixel(160, y)), 255);
        QCOMPARE(qAlpha(result.mosaic.pixel(199, y)), 255);
    }
}

// The row count is height x columns / width, rounded down. A null image has no width to divide by
// and must give 0.
void TestIQZorivuvEngine::rowNumber_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("expected");
    QTest::newRow("null image") << QSize() << 100 << 0;
    QTest::newRow("4000x3000") << QSize(4000, 3000) << 100 << 75;
    QTest::newRow("rounds down") << QSize(66, 65535) << 100 << 99295; // 6553500 / 66
    QTest::newRow("no columns") << QSize(10, 10) << 0 << 0;
}

void TestIQZorivuvEngine::rowNumber()
{
    QFETCH(QSize, size);
    QFETCH(int, columns);
    QFETCH(int, expected);
    // A default QSize is -1 x -1 and therefore invalid, which selects the null image. The pixels
    // are left unset, as the expected count follows from the sides alone.
    const QImage image = size.isValid() ? QImage(size, QImage::Format_Grayscale8) : QImage();
    QCOMPARE(IQZorivuvEngine::zorivuvRowNumber(&image, columns), expected);
    // A null pointer must give 0 rows whatever the number of columns.
    QCOMPARE(IQZorivuvEngine::zorivuvRowNumber(nullptr, columns), 0);
}

// The written area is the rectangle cut to the 10 x 10 destination and to the 4 x 4 block, which
// is placed at the rectangle's top left corner and not repeated. The formats cover packed and
// 32-bit pixels on both sides.
void TestIQZorivuvEngine::fillIsClipped_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("blockFormat");
    QTest::addColumn<QRect>("written");

    const int packed = QImage::Format_BGR888;
    const int argb = QImage::Format_ARGB32_Premultiplied;
    const int rgb32 = QImage::Format_RGB32;
    QTest::newRow("inside") << QRect(2, 2, 3, 3) << packed << packed << QRect(2, 2, 3, 3);
    QTest::newRow("wider than the block") << QRect(1, 1, 9, 2) << packed << packed << QRect(1, 1, 4, 2);
    QTest::newRow("past the right and bottom") << QRect(8, 8, 4, 4) << argb << packed << QRect(8, 8, 2, 2);
    // x runs from -2 to 1 and y from -3 to 0, so only columns 0 and 1 of row 0 remain, a 2 x 1
    // area.
    QTest::newRow("above and left") << QRect(-2, -3, 4, 4) << argb << packed << QRect(0, 0, 2, 1);
    // An empty QRect contains no point, so the whole destination must stay untouched.
    QTest::newRow("outside") << QRect(20, 20, 4, 4) << packed << packed << QRect();
    QTest::newRow("32-bit block, packed") << QRect(-1, 7, 4, 4) << packed << rgb32 << QRect(0, 7, 3, 3);
    QTest::newRow("32-bit block, 32-bit") << QRect(7, -1, 4, 4) << argb << rgb32 << QRect(7, 0, 3, 3);
}

void TestIQZorivuvEngine::fillIsClipped()
{
    QFETCH(QRect, rect);
    QFETCH(int, format);
    QFETCH(int, blockFormat);
    QFETCH(QRect, written);

    // A 4 x 4 block whose pixel (x, y) is (10 x, 10 y, 7).
    QImage block(4, 4, QImage::Format(blockFormat));
    // Each block pixel carries its own position in red and green, so a copy from the wrong offset
    // is seen. The constant 7 in blue tells pixel (0, 0) of the block from an untouched black one.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            block.setPixel(x, y, qRgb(10 * x, 10 * y, 7));
    QImage destination(10, 10, QImage::Format(format));
    destination.fill(Qt::transparent);
    IQZorivuvEngine::fillZorivuvBlock(rect, destination, block);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const QRgb pixel = destination.pixel(x, y);
            // Clipping at the left or top must also skip that part of the block: with the
            // rectangle at (-2, -3), destination (0, 0) shows block pixel (2, 3), which is (20,
            // 30, 7).
            if (written.contains(x, y))
                QCOMPARE(pixel, qRgb(10 * (x - rect.x()), 10 * (y - rect.y()), 7));
            else
                QCOMPARE(pixel & 0xFFFFFF, 0u);
        }
    }
}

// The class is declared in a .cpp file with Q_OBJECT, so the generated moc code has to be included
// here, after the full class definition.
QTEST_MAIN(TestIQZorivuvEngine)
#include "tst_iqzorivuvengine.moc"
