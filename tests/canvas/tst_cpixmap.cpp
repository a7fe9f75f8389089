// The picture and its effect list: what the pixels are once the newest
// request has landed, and how requests queue. Expected pictures follow the
// rendering rule step by step with Qt and the effect engine directly: a
// 24-bit copy of the source, the engine when a fine-tune value is enabled,
// the mask as alpha channel, the mirror, the pixmap.
#include "canvas/CPixmap.h"
#include "canvas/PictureRenderPool.h"
#include "effects/ZIZuzaVuvovi.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Distinct values in every byte, so that any misplaced pixel shows.
QImage patterned(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    // Built in ARGB32, where setPixel() takes the colour unchanged, and converted afterwards. With
    // qRgb() alpha is 255, so an ARGB32 request gives an opaque picture whose pixels a test can
    // still make transparent. Pixel (1, 0) is (37, 5, 141) and pixel (0, 1) is (11, 53, 47).
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xff, (x * 5 + y * 53) & 0xff, (x * 101 + y * 7 + 40) & 0xff));
    return image.convertToFormat(format);
}

// A photograph-like picture of any size: smooth gradients with some grain.
QImage largePicture(int width, int height)
{
    // In RGB32 a scan line is an array of QRgb, so the rows can be written directly instead of
    // through setPixel() for millions of pixels.
    QImage image(width, height, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The seed is fixed and unsigned arithmetic wraps in a defined way, so the grain is
            // the same on each run and a failure can be repeated.
            seed = seed * 1664525u + 1013904223u;
            // The top three bits of the seed give a grain of 0 to 7.
            const int grain = int(seed >> 29);
            // Red can pass 255 near the right edge: at width 4000 the last column has 254, and a
            // grain of 7 makes 261, which the mask wraps to 5. Blue stays at or below 126 + 64 + 7
            // = 197.
            line[x] = qRgb((x * 255 / width + grain) & 0xff, (y * 255 / height) & 0xff, ((x + y) * 127 / (width + height) + 64 + grain) & 0xff);
        }
    }
    return image;
}

// What a test expects the effect records to amount to. The defaults are the neutral values that
// newPictureRecords() finds in a fresh picture. One test fills this by position, so the order of
// the fields matters.
struct Settings
{
    int saturation = 0, contrast = 0, brightness = 0, sharpness = 0, temperature = 5000, tint = 10;
    // Decides whether expected() calls the engine at all; the six values above have no effect
    // while it is false.
    bool fineTune = false;
    bool flipH = false, flipV = false;
    // A null mask means that the result gets no alpha channel.
    QImage mask;
};

// The rendering rule, synchronously.
QImage expected(const QImage& picture, const Settings& s)
{
    // Going through QPixmap first gives the pixels the same conversion that a picture held as a
    // pixmap has had. BGR888 then drops alpha and leaves the three bytes per pixel that the engine
    // call below works on.
    QImage work = QPixmap::fromImage(picture).toImage().convertToFormat(QImage::Format_BGR888);
    if (s.fineTune) {
        ZIZuzaVuvoviParam p;
        p.saturation = s.saturation;
        p.contrast = s.contrast;
        p.brightness = s.brightness;
        p.sharpness = s.sharpness;
        p.temperature = s.temperature;
        p.tint = s.tint;
        // The engine is built for this size and changes the pixels of work in place. The row
        // length is passed separately because QImage pads rows to a multiple of four bytes: 7
        // pixels take 21 bytes but occupy 24.
        ZIZuzaVuvovi engine(work.width(), work.height());
        engine.setEngineParam(p);
        engine.runLomo(work.bits(), work.width(), work.height(), int(work.bytesPerLine()));
    }
    // This has to follow the engine, since setting an alpha channel moves the image to a format
    // with alpha and no longer three bytes per pixel. It also has to precede the mirror, so that
    // the mask turns together with the colours.
    if (!s.mask.isNull())
        work.setAlphaChannel(s.mask);
    if (s.flipH || s.flipV)
        work = work.mirrored(s.flipH, s.flipV);
    // The result goes through a pixmap once more, so that it carries the same rounding as the
    // picture read back with toImage().
    return QPixmap::fromImage(work).toImage();
}

// Pixels compared as non-premultiplied ARGB, whatever the formats.
bool samePixels(const QImage& a, const QImage& b)
{
    // The match is exact: a difference of one level in one channel is enough to fail.
    return a.size() == b.size() && a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

QImage shown(CPixmap& pixmap)
{
    // Without the wait, toImage() could still give the picture from before the newest request. The
    // rendered handler has also run by the time this returns, which applyEffects() relies on when
    // it counts.
    pixmap.waitForRender();
    return pixmap.toImage();
}

// The picture's own alpha as a mask: grey levels, white where opaque.
QImage maskOf(const QImage& image)
{
    // Grayscale8 has one byte per pixel, so byte x of a scan line is pixel x.
    QImage mask(image.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            mask.scanLine(y)[x] = uchar(qAlpha(image.pixel(x, y)));
    return mask;
}

// Alpha levels across, a different colour in every pixel.
const int softAlphas[8] = {0, 1, 64, 100, 128, 200, 254, 255};

QImage softEdged()
{
    // ARGB32 is not premultiplied, so even the pixel with alpha 0 holds a colour, (200, 120, 40)
    // in the top row. All three rows have the same alphas, so a vertical flip leaves the alpha
    // rows as they are.
    QImage image(8, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, qRgba(200 - x * 20, 120 + y * 40, 40 + x * 25, softAlphas[x]));
    return image;
}

QList<int> alphaRow(const QImage& image, int y)
{
    // A whole row is collected so that a test can compare it with a list in one step. Pixels of an
    // image without an alpha channel read as 255.
    QList<int> row;
    for (int x = 0; x < image.width(); ++x)
        row.append(qAlpha(image.pixel(x, y)));
    return row;
}

} // namespace

// QTest runs the private slots in the order declared, and a slot ending in _data supplies the rows
// for the slot it is named after. The tests that need a picture build their own CPixmap, so none
// relies on what an earlier one left behind.
class CPixmapTest : public QObject
{
    Q_OBJECT

private slots:
    void newPictureRecords();
    void fineTuneValueHeldToRange_data();
    void fineTuneValueHeldToRange();
    void flips_data();
    void flips();
    void opacityRendersNothing();
    void laterValueReplacesEarlier();
    void clearAllBeforeAnyRunOnlyDisables();
    void clearAllThenOneValueBringsBackAll();
    void clearAllShowsSourceWithoutMask();
    void softAlphaMask();
    void alphaSurvivesEveryRun_data();
    void alphaSurvivesEveryRun();
    void shownCopyKeepsSoftAlpha();
    void greyMaskGivesSoftAlpha();
    void applyEffects_data();
    void applyEffects();
    void sharedEffectList();
    void outOfRangeValuesInARun();
    void maskUpdateShowsUnprocessedSource();
    void clearCacheKeepsTheSource();
    void nullPictureDoesNothing();
    void shownCopyFollowsRenders();
    void rapidRequestsCoalesce();
    void deletedMidRun();
};

void CPixmapTest::newPictureRecords()
{
    CPixmap pixmap(patterned(4, 3));
    const PictureEffectList list = pixmap.effects();
    // The position in the list is not the code, and other tests index by position: 0 is
    // saturation, 1 contrast, 6 the horizontal flip, 7 the vertical flip and 8 opacity, whose code
    // is 7.
    const int codes[9] = {15, 16, 17, 18, 19, 20, 1, 2, 7};
    const double values[9] = {0, 0, 0, 0, 5000, 10, 0, 0, 1.0};
    QCOMPARE(list.size(), 9);
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(list[i]->effect, codes[i]);
        QCOMPARE(list[i]->param, values[i]);
        QVERIFY(!list[i]->enable);
        QVERIFY(list[i]->rect.isNull());
    }
    QVERIFY(pixmap.mask().isNull());
    QVERIFY(!pixmap.renderPending());
}

void CPixmapTest::fineTuneValueHeldToRange_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("param");
    QTest::addColumn<int>("value");
    // NaN compares false with any number, so plain comparisons against the two bounds do not
    // settle it. The rows below expect the neutral value for it, not a bound: 5000 for
    // temperature, where the lower bound is 2000.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Truncation and rounding differ here: -37.9 becomes -37, while rounding or flooring would
    // give -38.
    QTest::newRow("saturation truncated toward zero") << 15 << -37.9 << -37;
    QTest::newRow("saturation above range") << 15 << 250.0 << 100;
    // A double this large has no int counterpart and converting it directly is undefined in C++,
    // so the bound has to apply before the conversion.
    QTest::newRow("contrast beyond int") << 16 << -1e300 << -100;
    QTest::newRow("brightness infinite") << 17 << inf << 100;
    QTest::newRow("sharpness below zero") << 18 << -5.0 << 0;
    QTest::newRow("temperature NaN is neutral") << 19 << nan << 5000;
    QTest::newRow("temperature below range") << 19 << 10.0 << 2000;
    QTest::newRow("tint NaN is neutral") << 20 << nan << 10;
    QTest::newRow("tint above range") << 20 << 151.5 << 150;
    QTest::newRow("not a fine-tune code") << 7 << 0.5 << 0;
}

void CPixmapTest::fineTuneValueHeldToRange()
{
    QFETCH(int, code);
    QFETCH(double, param);
    QFETCH(int, value);
    QCOMPARE(PictureEffect::fineTuneValue(code, param), value);
}

void CPixmapTest::flips_data()
{
    QTest::addColumn<QList<int>>("codes");
    // The two flags give the net state after all the codes, so a code that occurs twice leaves its
    // flag false.
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::newRow("horizontal") << QList<int>{1} << true << false;
    QTest::newRow("vertical") << QList<int>{2} << false << true;
    QTest::newRow("horizontal twice restores") << QList<int>{1, 1} << false << false;
    QTest::newRow("vertical twice restores") << QList<int>{2, 2} << false << false;
    QTest::newRow("both turn by 180 degrees") << QList<int>{1, 2} << true << true;
}

void CPixmapTest::flips()
{
    QFETCH(QList<int>, codes);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    // The sides are odd and unequal, so the middle row and column stay in place under a mirror,
    // and a 24-bit row of 21 bytes has padding behind it.
    const QImage source = patterned(7, 5);
    CPixmap pixmap(source);
    for (int code : codes)
        pixmap.applyEffect(PictureEffect(code, 0.0));
    // The codes were applied without waiting in between. Each one toggles its record, and the
    // toggles must add up even when several requests end in one render.
    const QImage result = shown(pixmap);
    // A turn by 180 degrees takes (x, y) to (w-1-x, h-1-y): both mirrors.
    QVERIFY(samePixels(result, source.mirrored(horizontal, vertical)));
    // The record holds the net direction, so two horizontal flips leave it disabled rather than
    // enabled with a count.
    QCOMPARE(pixmap.effects()[6]->enable, horizontal);
    QCOMPARE(pixmap.effects()[7]->enable, vertical);
}

void CPixmapTest::opacityRendersNothing()
{
    CPixmap pixmap(patterned(6, 4));
    // QPixmap gives changed contents a new cache key, so an equal key later shows that the picture
    // was not replaced.
    const qint64 before = pixmap.cacheKey();
    pixmap.applyEffect(PictureEffect(PictureEffect::Opacity, 0.25, false));
    QVERIFY(!pixmap.renderPending());
    // Nothing is queued at this point, so the wait has to return by itself.
    pixmap.waitForRender();
    QCOMPARE(pixmap.cacheKey(), before);
    QVERIFY(pixmap.effects()[8]->enable); // enabled whatever the incoming flag says
    QCOMPARE(pixmap.effects()[8]->param, 0.25);
}

void CPixmapTest::laterValueReplacesEarlier()
{
    const QImage source = patterned(16, 12);
    CPixmap twice(source);
    twice.toSaturation(30);
    // Sent while the render for 30 may still be running. The value must be applied to the source,
    // not on top of the result for 30, which the comparison with a picture that only ever had 60
    // brings out.
    twice.toSaturation(60);
    CPixmap once(source);
    once.toSaturation(60);
    Settings s;
    s.fineTune = true;
    s.saturation = 60;
    const QImage result = shown(twice);
    QVERIFY(samePixels(result, shown(once)));
    QVERIFY(samePixels(result, expected(source, s)));
    QVERIFY(!samePixels(result, source)); // the value did something
}

void CPixmapTest::clearAllBeforeAnyRunOnlyDisables()
{
    CPixmap pixmap(patterned(5, 5));
    const qint64 before = pixmap.cacheKey();
    const PictureEffectList list = pixmap.effects();
    // The list holds pointers to the picture's own records, so these lines change its settings
    // without asking for a render.
    list[0]->param = 40;
    list[0]->enable = true;
    list[6]->enable = true;
    pixmap.applyEffect(PictureEffect(PictureEffect::ClearAll, 0.0));
    // No render has taken place yet, so the picture already shows its source and clearing has
    // nothing to redraw.
    QVERIFY(!pixmap.renderPending());
    QCOMPARE(pixmap.cacheKey(), before);
    for (const auto& effect : list)
        QVERIFY(!effect->enable);
    // Clearing switches a record off but leaves its value, which
    // clearAllThenOneValueBringsBackAll() builds on.
    QCOMPARE(list[0]->param, 40.0);
}

void CPixmapTest::clearAllThenOneValueBringsBackAll()
{
    const QImage source = patterned(16, 12);
    CPixmap pixmap(source);
    PictureEffectList values;
    const int codes[6] = {15, 16, 17, 18, 19, 20};
    const double params[6] = {40, 20, 10, 30, 6500, 30};
    for (int i = 0; i < 6; ++i)
        values.append(QSharedPointer<PictureEffect>::create(codes[i], params[i], true));
    // All six values go in with one call, and the result is kept as the reference for the run
    // after the clearing.
    pixmap.applyEffects(values);
    const QImage all = shown(pixmap);

    pixmap.clearEffects();
    QVERIFY(samePixels(shown(pixmap), source));

    // Only contrast is sent again, with its old value. The engine takes the six values together,
    // and clearing left the other five in their records, so enabling one brings them all back.
    // Contrast alone would give a different picture from the one kept above.
    pixmap.applyEffect(PictureEffect(PictureEffect::Contrast, 20, true));
    // Filled by position: saturation 40, contrast 20, brightness 10, sharpness 30, temperature
    // 6500, tint 30, then fineTune.
    Settings s{40, 20, 10, 30, 6500, 30, true};
    QVERIFY(samePixels(shown(pixmap), all));
    QVERIFY(samePixels(all, expected(source, s)));
}

void CPixmapTest::clearAllShowsSourceWithoutMask()
{
    QImage source = patterned(8, 6, QImage::Format_ARGB32);
    // The one transparent pixel has a colour of its own, so the test can tell a lost alpha from a
    // lost colour.
    source.setPixel(2, 3, qRgba(10, 20, 30, 0));
    CPixmap pixmap(source);
    pixmap.toBrightness(30);
    // A normal run applies the mask made from the source's alpha, so the pixel is still
    // transparent after the brightness change.
    QVERIFY(shown(pixmap).pixelColor(2, 3).alpha() == 0);
    pixmap.clearEffects();
    const QImage cleared = shown(pixmap);
    // Clearing shows the 24-bit source as it is, so the alpha channel is gone altogether, not
    // merely filled with 255.
    QVERIFY(!cleared.hasAlphaChannel());
    // The source is 24-bit: the transparent pixel keeps only its
    // premultiplied colour, which is black.
    QCOMPARE(cleared.pixel(2, 3), qRgb(0, 0, 0));
    QCOMPARE(cleared.pixel(1, 1), source.pixel(1, 1));
}

void CPixmapTest::softAlphaMask()
{
    const QImage source = softEdged();
    CPixmap pixmap(source);
    // qGray() weighs the channels 11, 16 and 5 out of 32, which add up to one, so a grey of level
    // v reads back as exactly v in the loop below.
    const QImage mask = pixmap.mask();
    QCOMPARE(mask.size(), source.size());
    // One grey level per alpha level: white opaque, black transparent.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x)
            QCOMPARE(qGray(mask.pixel(x, y)), softAlphas[x]);
    // Made before any run, from the image, not from the screen's pixmap.
    QVERIFY(!pixmap.renderPending());
}

void CPixmapTest::alphaSurvivesEveryRun_data()
{
    QTest::addColumn<QList<int>>("codes"); // effects applied one by one
    QTest::addColumn<bool>("emptyList");   // then applyEffects() of no effect
    QTest::addColumn<bool>("dropCache");   // clearCache() and a neutral run last
    QTest::addColumn<int>("saturation");
    QTest::addColumn<int>("temperature");
    QTest::addColumn<bool>("flipH");
    QTest::addColumn<bool>("flipV");
    // With no codes, the empty applyEffects() is what starts the render here. The row needs it,
    // because otherwise the test would look at the picture as constructed.
    QTest::newRow("a reread project's run of no effect") << QList<int>{} << true << false << 0 << 5000 << false << false;
    QTest::newRow("saturation") << QList<int>{15} << false << false << 50 << 5000 << false << false;
    QTest::newRow("mirror") << QList<int>{1} << false << false << 0 << 5000 << true << false;
    QTest::newRow("flip") << QList<int>{2} << false << false << 0 << 5000 << false << true;
    QTest::newRow("saturation, mirror, temperature") << QList<int>{15, 1, 19} << false << false << 50 << 8000 << true << false;
    QTest::newRow("mirror, then cache dropped") << QList<int>{1} << false << true << 0 << 5000 << true << false;
}

void CPixmapTest::alphaSurvivesEveryRun()
{
    QFETCH(QList<int>, codes);
    QFETCH(bool, emptyList);
    QFETCH(bool, dropCache);
    QFETCH(int, saturation);
    QFETCH(int, temperature);
    QFETCH(bool, flipH);
    QFETCH(bool, flipV);

    const QImage source = softEdged();
    CPixmap pixmap(source);
    // Codes 15 and 19 take their value from the row; the flips get 0.0, as in flips().
    for (int code : codes)
        pixmap.applyEffect(PictureEffect(code, code == 15 ? saturation : code == 19 ? temperature : 0.0));
    if (emptyList)
        pixmap.applyEffects({});
    if (dropCache) {
        // The render has to land before the cache is dropped, so that the run after it starts
        // without the cached data of the first one.
        pixmap.waitForRender();
        pixmap.clearCache();
        pixmap.toSaturation(0);
    }
    const QImage result = shown(pixmap);

    // Every alpha level comes through, moved only by the mirror.
    QList<int> alphas(std::begin(softAlphas), std::end(softAlphas));
    // Only the horizontal flip reorders a row of alphas; the vertical one swaps rows that have
    // equal alphas.
    if (flipH)
        std::reverse(alphas.begin(), alphas.end());
    for (int y = 0; y < 3; ++y)
        QCOMPARE(alphaRow(result, y), alphas);

    Settings s;
    // The row that drops the cache ends with toSaturation(0), which counts as untuned here. The
    // comparison below therefore also requires that neutral values leave the pixels unchanged.
    s.fineTune = saturation != 0 || temperature != 5000;
    s.saturation = saturation;
    s.temperature = temperature;
    s.flipH = flipH;
    s.flipV = flipV;
    // The mask is taken from the source before any flip, because expected() mirrors it together
    // with the colours.
    s.mask = maskOf(source);
    QVERIFY(samePixels(result, expected(source, s)));
    if (!s.fineTune) {
        // Untuned, the picture is its file: as premultiplied pixels (all a
        // transparent pixel keeps) within one level of rounding.
        const QImage want = source.mirrored(flipH, flipV).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Premultiplying scales a colour by alpha / 255, which loses most of it at low alpha. Red
        // 180 at alpha 1 becomes 1, and converting that back gives 255, so straight colours would
        // differ where the visible pixels agree.
        const QImage got = result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 8; ++x) {
                const QRgb a = want.pixel(x, y);
                const QRgb b = got.pixel(x, y);
                // Colours may differ by one level, alpha by none. The message prints both pixels
                // in hexadecimal, the one found first and the one wanted second.
                QVERIFY2(std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1
                        && std::abs(qBlue(a) - qBlue(b)) <= 1 && qAlpha(a) == qAlpha(b),
                    qPrintable(QStringLiteral("pixel (%1, %2): %3 for %4").arg(x).arg(y).arg(b, 8, 16).arg(a, 8, 16)));
            }
        }
    }
}

void CPixmapTest::shownCopyKeepsSoftAlpha()
{
    // Alpha constant over each 2 x 2 block, so that the halved copy has
    // each block's level exactly.
    const int levels[4] = {0, 60, 130, 255};
    QImage source(8, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            source.setPixel(x, y, qRgba(30, 160, 220, levels[x / 2]));
    CPixmap pixmap(source);
    // Half of 8 x 4, so each pixel of the copy comes from one 2 x 2 block.
    pixmap.setShownSize(QSize(4, 2));
    // The copy arrives through the event loop, so the test polls for its size, for up to 30
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(pixmap.shownPixmap().size(), QSize(4, 2), 30000);
    QCOMPARE(alphaRow(pixmap.shownPixmap().toImage(), 1), (QList<int>{0, 60, 130, 255}));

    pixmap.applyEffect(PictureEffect(PictureEffect::FlipHorizontally, 0.0));
    // The second request is sent before the first has landed. The copy must keep its size and show
    // both the mirror and the mask.
    pixmap.toSaturation(40);
    QTRY_VERIFY_WITH_TIMEOUT(!pixmap.renderPending(), 30000);
    QCOMPARE(pixmap.shownPixmap().size(), QSize(4, 2));
    for (int y = 0; y < 2; ++y)
        QCOMPARE(alphaRow(pixmap.shownPixmap().toImage(), y), (QList<int>{255, 130, 60, 0}));
}

void CPixmapTest::greyMaskGivesSoftAlpha()
{
    const QImage source = patterned(8, 3);
    CPixmap pixmap(source);
    QImage mask(8, 3, QImage::Format_Grayscale8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x)
            mask.scanLine(y)[x] = uchar(softAlphas[x]);
    // The source is opaque, so the alpha checked from here on comes from this mask alone.
    pixmap.updatePixmapMask(mask);
    QCOMPARE(alphaRow(shown(pixmap), 2), QList<int>(std::begin(softAlphas), std::end(softAlphas)));
    pixmap.toBrightness(20);
    // The rows of the mask are equal, so the vertical flip leaves the expected list unchanged.
    // What is tested is that the given mask lasts through further runs.
    pixmap.applyEffect(PictureEffect(PictureEffect::FlipVertically, 0.0));
    QCOMPARE(alphaRow(shown(pixmap), 0), QList<int>(std::begin(softAlphas), std::end(softAlphas)));
}

void CPixmapTest::applyEffects_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<bool>("changesRecords");
    QTest::newRow("empty list") << QList<int>{} << false;
    // None of these four codes has a record in the picture's list, so they must change nothing,
    // yet the call still renders once.
    QTest::newRow("codes 0, -1 and unknown") << QList<int>{0, -1, 99, 3} << false;
    QTest::newRow("a later entry of a code wins") << QList<int>{15, 15} << true;
}

void CPixmapTest::applyEffects()
{
    QFETCH(QList<int>, codes);
    QFETCH(bool, changesRecords);
    const QImage source = patterned(9, 7);
    CPixmap pixmap(source);
    const qint64 before = pixmap.cacheKey();
    int rendered = 0;
    pixmap.setRenderedHandler([&rendered] { ++rendered; });
    PictureEffectList list;
    // Raised by 10 before each use, so the entries get 20, then 30. With code 15 given twice, the
    // later 30 is the value expected below.
    double value = 10;
    for (int code : codes)
        list.append(QSharedPointer<PictureEffect>::create(code, value += 10, true));
    pixmap.applyEffects(list);
    // Always one render; one with nothing to apply may land the very
    // pixels shown before.
    QVERIFY(pixmap.renderPending());
    const QImage result = shown(pixmap);
    QCOMPARE(rendered, 1);
    if (changesRecords)
        QVERIFY(pixmap.cacheKey() != before);
    const PictureEffectList own = pixmap.effects();
    if (!changesRecords) {
        // Unknown codes must not enable a record by accident, whatever its position in the list.
        for (const auto& effect : own)
            QVERIFY(!effect->enable);
        QVERIFY(samePixels(result, source));
    } else {
        QVERIFY(own[0]->enable);
        QCOMPARE(own[0]->param, 30.0);
        Settings s;
        s.fineTune = true;
        s.saturation = 30;
        QVERIFY(samePixels(result, expected(source, s)));
    }
}

void CPixmapTest::sharedEffectList()
{
    const QImage source = patterned(12, 10);
    CPixmap pixmap(source);
    // Taken before the change below, yet it sees the new value, because the list shares its
    // records with the picture.
    const PictureEffectList list = pixmap.effects();
    pixmap.toSaturation(50);
    QCOMPARE(list[0]->param, 50.0);
    QVERIFY(list[0]->enable);

    list[1]->param = -30;
    list[1]->enable = true;
    list[7]->enable = true;
    // The direct writes above ask for nothing themselves. This call renders from the records as
    // they stand, including the saturation set earlier.
    pixmap.runEffect();
    Settings s;
    s.fineTune = true;
    s.saturation = 50;
    s.contrast = -30;
    s.flipV = true;
    QVERIFY(samePixels(shown(pixmap), expected(source, s)));
}

void CPixmapTest::outOfRangeValuesInARun()
{
    // NaN saturation counts as 0; 1e300 brightness as 100.
    const QImage source = patterned(10, 8);
    CPixmap pixmap(source);
    pixmap.toSaturation(std::numeric_limits<double>::quiet_NaN());
    pixmap.toBrightness(1e300);
    // Saturation stays at the default 0, the neutral value that NaN counts as. The engine is still
    // expected to run, because brightness is enabled.
    Settings s;
    s.fineTune = true;
    s.brightness = 100;
    QVERIFY(samePixels(shown(pixmap), expected(source, s)));
}

void CPixmapTest::maskUpdateShowsUnprocessedSource()
{
    const QImage source = patterned(6, 4);
    CPixmap pixmap(source);
    pixmap.toContrast(45);
    pixmap.applyEffect(PictureEffect(PictureEffect::FlipVertically, 0.0));
    QImage mask(6, 4, QImage::Format_Grayscale8);
    mask.fill(255);
    mask.setPixel(0, 0, 0); // top-left transparent
    // Contrast and the flip stay enabled in their records, but the new mask is first shown on the
    // plain source.
    pixmap.updatePixmapMask(mask);
    QImage masked = shown(pixmap);
    QCOMPARE(masked.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(masked.pixel(5, 3), source.pixel(5, 3)); // unprocessed, unflipped
    // The mask is handed back as it was given, not turned by the vertical flip that is still
    // enabled.
    QCOMPARE(pixmap.mask(), mask);

    // Any later run applies the enabled records again. The flip is not sent a second time, since
    // that would toggle it off.
    pixmap.toContrast(45);
    Settings s;
    s.fineTune = true;
    s.contrast = 45;
    s.flipV = true;
    s.mask = mask;
    masked = shown(pixmap);
    QVERIFY(samePixels(masked, expected(source, s)));
    // With four rows, row 0 moves to row 4 - 1 - 0 = 3.
    QCOMPARE(masked.pixelColor(0, 3).alpha(), 0); // the mask flipped with the picture
}

void CPixmapTest::clearCacheKeepsTheSource()
{
    const QImage source = patterned(7, 5);
    CPixmap pixmap(source);
    pixmap.applyEffect(PictureEffect(PictureEffect::FlipHorizontally, 0.0));
    QVERIFY(samePixels(shown(pixmap), source.mirrored(true, false)));
    // The next run has to start from the source again. If it started from the pixels on show, the
    // mirror that is still enabled would turn them back.
    pixmap.clearCache();
    // Saturation 0 is neutral: the picture stays flipped once, not twice.
    pixmap.toSaturation(0);
    QVERIFY(samePixels(shown(pixmap), source.mirrored(true, false)));
}

void CPixmapTest::nullPictureDoesNothing()
{
    // The braces matter: with parentheses this line would declare a function instead of a picture.
    CPixmap pixmap{QImage()};
    QVERIFY(pixmap.isNull());
    pixmap.toSaturation(40);
    // The mask's pixels are left unset, which does no harm because nothing is rendered from them.
    pixmap.updatePixmapMask(QImage(2, 2, QImage::Format_Grayscale8));
    pixmap.clearEffects();
    pixmap.setShownSize(QSize(10, 10));
    QVERIFY(!pixmap.renderPending());
    // The wait must return at once when no request was ever accepted.
    pixmap.waitForRender();
    QVERIFY(pixmap.isNull());
    QVERIFY(pixmap.shownPixmap().isNull());
}

void CPixmapTest::shownCopyFollowsRenders()
{
    const QImage source = patterned(40, 30);
    CPixmap pixmap(source);
    int rendered = 0;
    pixmap.setRenderedHandler([&] { ++rendered; });
    pixmap.setShownSize(QSize(20, 15));
    QTRY_COMPARE_WITH_TIMEOUT(pixmap.shownPixmap().size(), QSize(20, 15), 30000);
    // The copy is the full picture scaled smoothly to exactly the size asked for, without keeping
    // proportions.
    QVERIFY(samePixels(pixmap.shownPixmap().toImage(), source.scaled(20, 15, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));

    pixmap.applyEffect(PictureEffect(PictureEffect::FlipVertically, 0.0));
    QTRY_VERIFY_WITH_TIMEOUT(!pixmap.renderPending(), 30000);
    // One render came from setting the size and one from the flip.
    QCOMPARE(rendered, 2);
    const QImage flipped = source.mirrored(false, true);
    QVERIFY(samePixels(pixmap.toImage(), flipped));
    QVERIFY(samePixels(pixmap.shownPixmap().toImage(), flipped.scaled(20, 15, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void CPixmapTest::rapidRequestsCoalesce()
{
    // 4000 x 3000: 12 megapixels.
    const QImage source = largePicture(4000, 3000);
    CPixmap pixmap(source);
    int landed = 0;
    bool olderShown = false;
    // Called as a result lands. If a request is still pending at that moment, the picture just
    // shown is already out of date, and the flag remembers it.
    pixmap.setRenderedHandler([&] {
        ++landed;
        olderShown = olderShown || pixmap.renderPending();
    });
    // The loop does not return to the event loop, so no result can land before all 100 requests
    // are in.
    for (int i = 1; i <= 100; ++i)
        pixmap.toSaturation(i);
    QTRY_VERIFY_WITH_TIMEOUT(!pixmap.renderPending(), 300000);
    QCOMPARE(landed, 1); // the first run went on while the rest waited as one
    QVERIFY(!olderShown);
    Settings s;
    s.fineTune = true;
    s.saturation = 100;
    QVERIFY(samePixels(pixmap.toImage(), expected(source, s)));
}

void CPixmapTest::deletedMidRun()
{
    // On the heap, so that the test decides when the picture goes away while work is under way.
    auto* pixmap = new CPixmap(largePicture(3000, 2000));
    int landed = 0;
    pixmap->setRenderedHandler([&] { ++landed; });
    pixmap->toSharpness(60);
    pixmap->toContrast(30); // waits behind the first
    delete pixmap;
    // The order counts: first the pool finishes whatever was running, then the events it may have
    // posted are delivered. The other way round, a late result could arrive after the check and go
    // unnoticed.
    PictureRenderPool::instance().waitUntilIdle();
    QCoreApplication::processEvents();
    QCOMPARE(landed, 0);
}

// The macro supplies main() and the application object that QPixmap needs. The moc include after
// it is required because the test class is declared in a source file.
QTEST_MAIN(CPixmapTest)
#include "tst_cpixmap.moc"
