// Pictures in other colour spaces than sRGB on the engines' own roads: the
// montage's tile (its picture and the mean colour its matching uses) and
// the panorama's photo, whole and at a quarter. Each is held, as a
// colour-managed viewer shows it, to what LittleCMS makes of the file in
// sRGB and to what the same road makes of the untagged sRGB photograph
// (see ColourFixtures::judge). The files library's own roads are checked
// in tests/files/tst_colourprofiles.cpp.
#include "montage/engine/IQZorivuvBlock.h"
#include "panorama/engine/IQPanoramaEngine.h"
#include "files/IQImageLimits.h"

#include "../../files/ColourFixtures.h"

#include <QGuiApplication>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace ColourFixtures;

namespace {

struct Road
{
    const char* name;
    QSize size; // of the output, for the 320 x 240 photograph
    std::function<QImage(const QString& path)> read;
};

// A tile of a quarter of the photograph: covered exactly, nothing cut.
const QSize tileSize(80, 60);

const QList<Road>& roads()
{
    static const QList<Road> all = {
        {"tile", tileSize,
         [](const QString& path) {
             IQZorivuvBlock block(path);
             return block.convert(tileSize) ? block.image : QImage();
         }},
        {"panorama whole", QSize(320, 240),
         [](const QString& path) { return IQPanoramaEngine::readPhoto(path, StitchOutputOriginal); }},
        {"panorama quarter", QSize(80, 60),
         [](const QString& path) { return IQPanoramaEngine::readPhoto(path, StitchOutputQuarter); }},
    };
    return all;
}

} // namespace

class TestColourRoads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void taggedPhotoOnEngineRoads_data();
    void taggedPhotoOnEngineRoads();
    void tileMeanIsTheConvertedColour_data();
    void tileMeanIsTheConvertedColour();

private:
    void addRows();

    QTemporaryDir m_dir;
    QHash<QString, Tagged> m_tagged;
};

void TestColourRoads::initTestCase()
{
    IQImageLimits::install();
    QVERIFY(m_dir.isValid());
    const QImage photo = sourcePhoto();
    if (photo.isNull())
        QSKIP("mate-backgrounds is not installed (scripts/test installs it)");
    const QByteArray srgb = srgbProfile();
    const Samples values = samplesOf(photo);
    const Samples grey = converted(values, srgb, srgbGreyProfile(), 1, 8);
    const QString dir = m_dir.path() + QLatin1Char('/');
    QVERIFY(writePicture(dir + "twin.jpg", Container::Jpeg, values, {}));
    QVERIFY(writePicture(dir + "twin16.png", Container::Png, widened(values), {}));
    QVERIFY(writePicture(dir + "twin16.tif", Container::Tiff, widened(values), {}));
    QVERIFY(writePicture(dir + "twin.webp", Container::WebP, values, {}));
    QVERIFY(writePicture(dir + "twin-grey.png", Container::Png, grey, {}));

    // One of each kind of profile, each in another container.
    const QByteArray cmyk = cmykProfile();
    const QByteArray grey18 = greyProfile(1.8);
    const struct
    {
        const char* name;
        const char* twin;
        Container container;
        QByteArray icc;
        int channels;
        int depth;
    } files[] = {
        {"adobe.jpg", "twin.jpg", Container::Jpeg, adobeRgbProfile(), 3, 8},
        {"p3-16.png", "twin16.png", Container::Png, displayP3Profile(), 3, 16},
        {"prophoto16.tif", "twin16.tif", Container::Tiff, proPhotoProfile(), 3, 16},
        {"tables.webp", "twin.webp", Container::WebP, lutRgbProfile(), 3, 8},
        {"cmyk.jpg", "twin.jpg", Container::Jpeg, cmyk, 4, 8},
        {"grey18.png", "twin-grey.png", Container::Png, grey18, 1, 8},
    };
    for (const auto& f : files) {
        QVERIFY2(!f.icc.isEmpty(), f.name);
        Tagged tagged;
        tagged.path = dir + QLatin1String(f.name);
        tagged.twin = dir + QLatin1String(f.twin);
        tagged.icc = f.icc;
        tagged.stored = converted(values, srgb, f.icc, f.channels, f.depth);
        tagged.twinStored = f.channels == 1 ? grey : values;
        tagged.jpeg = f.container == Container::Jpeg;
        // CMYK as Photoshop writes it: Adobe's marker, the samples inverted.
        tagged.invertedCmyk = f.channels == 4;
        if (tagged.invertedCmyk)
            tagged.stored = inverted(tagged.stored);
        QVERIFY2(writePicture(tagged.path, f.container, tagged.stored, f.icc), f.name);
        m_tagged.insert(QLatin1String(f.name), tagged);
    }
}

void TestColourRoads::addRows()
{
    QTest::addColumn<QString>("name");
    QStringList names = m_tagged.keys();
    names.sort();
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void TestColourRoads::taggedPhotoOnEngineRoads_data()
{
    addRows();
}

void TestColourRoads::taggedPhotoOnEngineRoads()
{
    QFETCH(QString, name);
    const Tagged& tagged = m_tagged[name];
    QStringList faults;
    for (const Road& road : roads()) {
        const Verdict verdict = judge(tagged, road.read(tagged.path), road.read(tagged.twin), road.size);
        qInfo("%-15s %-17s %s", qPrintable(name), road.name, qPrintable(verdict.line()));
        for (const QString& fault : verdict.faults)
            faults << QStringLiteral("%1 on the %2 road: %3").arg(name, QLatin1String(road.name), fault);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("\n   "))));
}

void TestColourRoads::tileMeanIsTheConvertedColour_data()
{
    addRows();
}

void TestColourRoads::tileMeanIsTheConvertedColour()
{
    // The montage matches tiles by their mean colour: it is the mean of
    // LittleCMS's sRGB of the file at the tile's size.
    QFETCH(QString, name);
    const Tagged& tagged = m_tagged[name];
    IQZorivuvBlock block(tagged.path);
    QVERIFY(block.convert(tileSize));
    const QImage reference = tagged.reference(tileSize).convertToFormat(QImage::Format_RGB32);
    double sums[3] = {0, 0, 0};
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x) {
            const QRgb p = reference.pixel(x, y);
            sums[0] += qRed(p);
            sums[1] += qGreen(p);
            sums[2] += qBlue(p);
        }
    const double pixels = double(reference.width()) * reference.height();
    // The engine may round its mean down or to the nearest level.
    const auto deltaAt = [&](double (*round)(double)) {
        const auto level = [&](double sum) { return int(round(sum / pixels)); };
        return ciede2000(labOf(level(sums[0]), level(sums[1]), level(sums[2])),
                         labOf(block.mean[0], block.mean[1], block.mean[2]));
    };
    const double delta = std::min(deltaAt(std::floor), deltaAt(std::round));
    qInfo("%-15s tile mean (%d, %d, %d), LittleCMS (%.1f, %.1f, %.1f): %.3f", qPrintable(name), block.mean[0],
          block.mean[1], block.mean[2], sums[0] / pixels, sums[1] / pixels, sums[2] / pixels, delta);
    QVERIFY2(delta <= meanBound, qPrintable(QString::number(delta, 'f', 3)));
}

QTEST_MAIN(TestColourRoads)

#include "tst_colourroads.moc"
