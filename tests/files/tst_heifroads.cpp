// HEIF pictures on every road of the files library that reads one: the
// whole read, a picture held in memory, reduced reads and the stated size.
// The files are made by libheif's own encoder from a real photograph, and
// each road is held to what libheif's own converter decodes of the same
// file (brought into sRGB by LittleCMS where the file carries a colour
// space): 8, 10 and 12 bits, alpha, an ICC and an nclx Display P3, the
// rotation and mirror boxes against an EXIF orientation that says
// otherwise, a file of two images, an odd size stored as a grid, a file
// with its own thumbnail. Damaged and lying files are refused in a child
// process that is watched for time and memory.
#include "files/IQImageIO.h"
#include "files/IQImageLimits.h"

#include "ColourFixtures.h"
#include "HeifFixtures.h"
#include "ValidImageFiles.h"
#include "support/MemoryProbeMain.h"
#include "support/TestSupport.h"

#include <QColorSpace>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTransform>
#include <QtTest>

#include <cmath>
#include <functional>
#include <vector>

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// PSNR bounds (dB) against libheif's decode, for the colours and for
// alpha alike. A whole read differs from it only by the colour conversion's
// rounding. A reduced read is held to the decode averaged over areas: a
// road that averages too differs by rounding (about 51 dB here), one that
// samples without averaging, or enlarges a thumbnail smaller than the size
// wanted, falls to 30-35 dB. Where the file's own thumbnail covers the size
// wanted it may be used, a second lossy coding reduced further (35 dB).
constexpr double wholeBound = 40.0;
constexpr double reducedBound = 40.0;
constexpr double thumbnailBound = 30.0;

struct Road
{
    const char* name;
    std::function<QSize(QSize upright)> rule; // invalid: the whole picture
    std::function<QImage(const QString& path, QString* error)> read;
};

QSize quarter(QSize upright)
{
    return (upright / 4).expandedTo(QSize(1, 1));
}

// Larger than the thumbnail a file of 320 x 240 carries (160 x 120), so
// that a road has to decode the image itself.
QSize fiveEighths(QSize upright)
{
    return (upright * 5 / 8).expandedTo(QSize(1, 1));
}

const QList<Road>& roads()
{
    static const QList<Road> all = {
        {"whole", nullptr, [](const QString& path, QString* error) { return IQImageIO::readImage(path, error); }},
        {"in memory", nullptr,
         [](const QString& path, QString* error) {
             return IQImageIO::readImage(fileBytes(path), "heic", IQImageIO::SizeRule(), error);
         }},
        {"quarter", quarter,
         [](const QString& path, QString* error) { return IQImageIO::readImage(path, quarter, error); }},
        {"five eighths", fiveEighths,
         [](const QString& path, QString* error) { return IQImageIO::readImage(path, fiveEighths, error); }},
        {"quarter in memory", quarter,
         [](const QString& path, QString* error) {
             return IQImageIO::readImage(fileBytes(path), "heic", quarter, error);
         }},
    };
    return all;
}

// --- measures -------------------------------------------------------------------

struct Match
{
    double colour = 0; // PSNR of the premultiplied colour channels, dB
    double alpha = 0;  // PSNR of alpha, dB
    bool comparable = false;
};

double psnr(double squares, qint64 count)
{
    if (squares <= 0)
        return 99.0;
    return std::min(99.0, 10.0 * std::log10(255.0 * 255.0 * double(count) / squares));
}

// The pixels of `image` taken as sRGB values whatever it says, with
// straight alpha turned premultiplied.
QImage premultipliedValues(const QImage& image)
{
    QImage plain = image;
    plain.setColorSpace(QColorSpace());
    return plain.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

Match compare(const QImage& out, const QImage& expected)
{
    Match m;
    if (out.isNull() || expected.isNull() || out.size() != expected.size())
        return m;
    const QImage a = premultipliedValues(out), b = premultipliedValues(expected);
    double colour = 0, alpha = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const double dr = qRed(p[x]) - qRed(q[x]), dg = qGreen(p[x]) - qGreen(q[x]),
                         db = qBlue(p[x]) - qBlue(q[x]), da = qAlpha(p[x]) - qAlpha(q[x]);
            colour += dr * dr + dg * dg + db * db;
            alpha += da * da;
        }
    }
    const qint64 pixels = qint64(a.width()) * a.height();
    m.colour = psnr(colour, 3 * pixels);
    m.alpha = psnr(alpha, pixels);
    m.comparable = true;
    return m;
}

// `image` averaged over areas down to `size`, each output pixel the mean
// of the input it covers (parts of pixels weighed by the part covered), in
// premultiplied values.
QImage areaReduced(const QImage& image, QSize size)
{
    const QImage in = premultipliedValues(image);
    const double sx = double(in.width()) / size.width(), sy = double(in.height()) / size.height();
    // The input pixels each output column or row covers, with their weights.
    const auto spans = [](int outCount, double scale, int inCount) {
        std::vector<std::vector<std::pair<int, double>>> all(static_cast<size_t>(outCount));
        for (int o = 0; o < outCount; ++o) {
            const double from = o * scale, to = std::min(double(inCount), (o + 1) * scale);
            for (int i = int(from); i < inCount && i < to; ++i) {
                const double w = std::min(to, i + 1.0) - std::max(from, double(i));
                if (w > 0)
                    all[size_t(o)].push_back({i, w});
            }
        }
        return all;
    };
    const auto columns = spans(size.width(), sx, in.width());
    const auto rows = spans(size.height(), sy, in.height());
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            double sums[4] = {0, 0, 0, 0}, weight = 0;
            for (const auto& [row, wy] : rows[size_t(y)]) {
                const auto* line = reinterpret_cast<const QRgb*>(in.constScanLine(row));
                for (const auto& [column, wx] : columns[size_t(x)]) {
                    const QRgb p = line[column];
                    const double w = wx * wy;
                    sums[0] += w * qRed(p), sums[1] += w * qGreen(p), sums[2] += w * qBlue(p), sums[3] += w * qAlpha(p);
                    weight += w;
                }
            }
            const auto level = [&](int c) { return int(std::lround(sums[c] / weight)); };
            out.setPixel(x, y, qRgba(level(0), level(1), level(2), level(3)));
        }
    }
    return out;
}

// --- fixtures ----------------------------------------------------------------------

struct Fixture
{
    QString path;
    QImage reference;          // libheif's decode, upright, in sRGB, ARGB32 (straight alpha)
    std::vector<double> exact; // deep files: its colour samples before rounding to 8 bits
    QString problem;           // why the file could not be made
};

// 8-bit RGB or RGBA samples of `image` (alpha when it has any), or 16-bit
// RGB of a 64-bit one, as a PNG; `icc` embedded when not empty.
QByteArray pngOf(const QImage& image, const QByteArray& icc = QByteArray())
{
    ValidImageFiles::PngSettings settings;
    settings.iccProfile = icc;
    if (image.depth() == 64) {
        settings.depth = 16;
        const QImage wide = image.convertToFormat(QImage::Format_RGBX64);
        return ValidImageFiles::pngFile(image.size(), settings, [&wide](int y, uchar* row) {
            const auto* from = reinterpret_cast<const QRgba64*>(wide.constScanLine(y));
            for (int x = 0; x < wide.width(); ++x) {
                qToBigEndian(from[x].red(), row + 6 * x);
                qToBigEndian(from[x].green(), row + 6 * x + 2);
                qToBigEndian(from[x].blue(), row + 6 * x + 4);
            }
        });
    }
    const bool alpha = image.hasAlphaChannel();
    settings.colourType = alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    const QImage rgb = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    return ValidImageFiles::pngFile(image.size(), settings, [&rgb](int y, uchar* row) {
        std::memcpy(row, rgb.constScanLine(y), size_t(rgb.width()) * size_t(rgb.depth() / 8));
    });
}

// 8-bit values of a decode of `bits` bits that heif-convert wrote as
// 16-bit samples (the value shifted to the top): the nearest of 255 steps,
// and each value before rounding in `exact`.
QImage roundedToEightBits(const QImage& deep, int bits, std::vector<double>* exact)
{
    const double top = double((1 << bits) - 1);
    QImage out(deep.size(), QImage::Format_ARGB32);
    exact->clear();
    for (int y = 0; y < deep.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgba64*>(deep.constScanLine(y));
        for (int x = 0; x < deep.width(); ++x) {
            int levels[3];
            const quint16 samples[3] = {from[x].red(), from[x].green(), from[x].blue()};
            for (int c = 0; c < 3; ++c) {
                const double value = (samples[c] >> (16 - bits)) * 255.0 / top;
                exact->push_back(value);
                levels[c] = int(std::lround(value));
            }
            out.setPixel(x, y, qRgba(levels[0], levels[1], levels[2], qRound(from[x].alpha() / 257.0)));
        }
    }
    return out;
}

// What LittleCMS makes of 8-bit values in the space of `icc` in sRGB.
QImage inSrgb(const QImage& values, const QByteArray& icc)
{
    const QImage converted = ColourFixtures::srgbReference(ColourFixtures::samplesOf(values), icc);
    return converted.convertToFormat(QImage::Format_ARGB32);
}

QImage turned(const QImage& image, int degreesClockwise)
{
    return image.transformed(QTransform().rotate(degreesClockwise));
}

// --- the child that reads hostile files --------------------------------------------

// Arguments: a good HEIF file to warm the decoder with, then the file to
// read. Prints, for every road, "<road> <milliseconds> <message>" (the
// message "-" when it read), "size <w>x<h> <milliseconds> <message>" for
// the stated size, and "grown <KiB>" of peak memory.
int hostileChild(const QStringList& arguments)
{
    if (arguments.size() != 3)
        return 2;
    IQImageLimits::install();
    if (IQImageIO::readImage(arguments.at(1)).isNull())
        return 4;
    const QString& file = arguments.at(2);
    const MemoryProbe::Peak peak;
    QTextStream out(stdout);
    for (const Road& road : roads()) {
        QElapsedTimer clock;
        clock.start();
        QString error;
        const QImage image = road.read(file, &error);
        const qint64 ms = clock.elapsed();
        out << QString::fromLatin1(road.name).replace(QLatin1Char(' '), QLatin1Char('-')) << ' ' << ms << ' '
            << (image.isNull() ? error : QStringLiteral("-")) << '\n';
        out.flush();
    }
    QElapsedTimer clock;
    clock.start();
    QString error;
    const QSize size = IQImageIO::readSize(file, &error);
    const qint64 ms = clock.elapsed();
    out << "size " << size.width() << 'x' << size.height() << ' ' << ms << ' '
        << (error.isEmpty() ? QStringLiteral("-") : error) << '\n';
    out << "grown " << peak.grownKiB() << '\n';
    return 0;
}

} // namespace

class TestHeifRoads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roadsMatchLibheif_data();
    void roadsMatchLibheif();
    void deepPicturesRoundToEightBits_data();
    void deepPicturesRoundToEightBits();
    void boxesTurnThePictureOnce_data();
    void boxesTurnThePictureOnce();
    void hostileFileIsRefusedQuickly_data();
    void hostileFileIsRefusedQuickly();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Encodes `sources` (PNG or JPEG bytes, written first) into "<name>.heic"
    // with heif-enc's `options`, passes the file through `patch`, and
    // decodes it with heif-convert; the primary image's decode is the
    // fixture's reference, `deepBits` > 8 for a file of that depth.
    Fixture make(const QString& name, const QList<QPair<QString, QByteArray>>& sources, const QStringList& options,
                 const std::function<QByteArray(const QByteArray&)>& patch = nullptr, int deepBits = 8);

    QTemporaryDir m_dir;
    QHash<QString, Fixture> m_fixtures;
};

Fixture TestHeifRoads::make(const QString& name, const QList<QPair<QString, QByteArray>>& sources,
                            const QStringList& options, const std::function<QByteArray(const QByteArray&)>& patch,
                            int deepBits)
{
    Fixture f;
    f.path = path(name + QStringLiteral(".heic"));
    QStringList written;
    for (const auto& [file, bytes] : sources) {
        if (bytes.isEmpty() || !TestSupport::writeFile(path(file), bytes)) {
            f.problem = QStringLiteral("could not write ") + file;
            return f;
        }
        written << path(file);
    }
    const QStringList quality = {QStringLiteral("-q"), QStringLiteral("90")};
    f.problem = HeifFixtures::encode(written, f.path, quality + options);
    if (!f.problem.isEmpty())
        return f;
    if (patch) {
        const QByteArray patched = patch(fileBytes(f.path));
        if (patched.isEmpty() || !TestSupport::writeFile(f.path, patched)) {
            f.problem = QStringLiteral("could not rewrite the boxes of ") + f.path;
            return f;
        }
    }
    const QList<QImage> decoded =
        HeifFixtures::decodeWithLibheif(f.path, path(name + QStringLiteral("-libheif")), &f.problem);
    if (decoded.isEmpty())
        return f;
    // heif-convert writes the images in the file's order, the primary first
    // in every file made here.
    f.reference = deepBits > 8 ? roundedToEightBits(decoded.first(), deepBits, &f.exact) : decoded.first();
    return f;
}

void TestHeifRoads::initTestCase()
{
    IQImageLimits::install();
    QVERIFY(m_dir.isValid());
    if (HeifFixtures::tool("heif-enc").isEmpty() || HeifFixtures::tool("heif-convert").isEmpty())
        QSKIP("libheif-examples (heif-enc, heif-convert) is not installed");
    const QImage photo = ColourFixtures::sourcePhoto(QSize(320, 240));
    if (photo.isNull())
        QSKIP("mate-backgrounds is not installed (scripts/test installs it)");
    const auto png = [](const QString& file, const QImage& image, const QByteArray& icc = QByteArray()) {
        return QPair<QString, QByteArray>(file, pngOf(image, icc));
    };
    using HeifFixtures::withProperty;

    m_fixtures.insert(QStringLiteral("8-bit"), make(QStringLiteral("8-bit"), {png("8-bit.png", photo)}, {}));

    // Sixteen bits from the photograph at twice the size, averaged down, so
    // that the samples hold levels between 8-bit ones.
    const QImage deep = ColourFixtures::sourcePhoto(QSize(640, 480))
                            .convertToFormat(QImage::Format_RGBX64)
                            .scaled(photo.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int bits : {10, 12}) {
        const QString name = QStringLiteral("%1-bit").arg(bits);
        m_fixtures.insert(name, make(name, {png(name + QStringLiteral(".png"), deep)},
                                     {QStringLiteral("-b"), QString::number(bits)}, nullptr, bits));
    }

    // Alpha falling from opaque on the left to clear on the right, with a
    // clear hole and a half-clear band.
    QImage clear = photo.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < clear.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(clear.scanLine(y));
        for (int x = 0; x < clear.width(); ++x) {
            int alpha = 255 - 255 * x / (clear.width() - 1);
            if (std::hypot(x - 80, y - 120) < 30)
                alpha = 0;
            else if (y >= 180 && y < 200)
                alpha = 128;
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), alpha);
        }
    }
    m_fixtures.insert(QStringLiteral("alpha"), make(QStringLiteral("alpha"), {png("alpha.png", clear)}, {}));

    // The photograph's colours in Display P3, said once by an ICC profile
    // and once by the nclx numbers of the same space (primaries 12, sRGB's
    // transfer 13, the encoder's own matrix 6).
    const QByteArray p3 = ColourFixtures::displayP3Profile();
    const QImage p3Values = ColourFixtures::imageOf(
        ColourFixtures::converted(ColourFixtures::samplesOf(photo), ColourFixtures::srgbProfile(), p3, 3, 8));
    Fixture icc = make(QStringLiteral("icc-p3"), {png("icc-p3.png", p3Values, p3)}, {});
    if (icc.problem.isEmpty())
        icc.reference = inSrgb(icc.reference, p3);
    m_fixtures.insert(QStringLiteral("icc-p3"), icc);
    Fixture nclx = make(QStringLiteral("nclx-p3"), {png("nclx-p3.png", p3Values)}, {}, [](const QByteArray& file) {
        return withProperty(file, HeifFixtures::nclxBox(12, 13, 6), false);
    });
    if (nclx.problem.isEmpty())
        nclx.reference = inSrgb(nclx.reference, p3);
    m_fixtures.insert(QStringLiteral("nclx-p3"), nclx);

    // The stored picture is landscape and its EXIF says "turn 90 degrees
    // clockwise"; heif-enc copies the EXIF from the JPEG and writes no box.
    ValidImageFiles::JpegSettings jpeg;
    jpeg.quality = 95;
    jpeg.lumaH = jpeg.lumaV = 1;
    jpeg.segments = {{JPEG_APP0 + 1, ValidImageFiles::exifOrientation(6, false)}};
    const QPair<QString, QByteArray> exif6(QStringLiteral("exif-6.jpg"), ValidImageFiles::jpegFile(photo, jpeg));
    m_fixtures.insert(QStringLiteral("exif-6"), make(QStringLiteral("exif-6"), {exif6}, {}));
    // The same with a rotation box that turns it anti-clockwise: upright it
    // is a portrait, the other way up from what the EXIF would make.
    m_fixtures.insert(QStringLiteral("irot-90-exif-6"),
                      make(QStringLiteral("irot-90-exif-6"), {exif6}, {}, [](const QByteArray& file) {
                          return withProperty(file, HeifFixtures::rotationBox(1), true);
                      }));
    m_fixtures.insert(QStringLiteral("irot-270-imir"),
                      make(QStringLiteral("irot-270-imir"), {png("turned.png", photo)}, {}, [](const QByteArray& file) {
                          return withProperty(withProperty(file, HeifFixtures::rotationBox(3), true),
                                              HeifFixtures::mirrorBox(1), true);
                      }));

    // The second image is larger and mirrored: a road that takes the last
    // or the largest image instead of the primary one shows.
    const QImage second = ColourFixtures::sourcePhoto(QSize(352, 256)).mirrored(true, false);
    m_fixtures.insert(QStringLiteral("two-images"), make(QStringLiteral("two-images"),
                                                         {png("first.png", photo), png("second.png", second)}, {}));

    // HEVC codes even sizes only: heif-enc stores an odd one as a grid of
    // one tile, cut to size.
    m_fixtures.insert(QStringLiteral("odd-101x67"),
                      make(QStringLiteral("odd-101x67"), {png("odd.png", ColourFixtures::sourcePhoto(QSize(101, 67)))},
                           {}));

    m_fixtures.insert(QStringLiteral("thumbnail-160"),
                      make(QStringLiteral("thumbnail-160"), {png("thumbed.png", photo)},
                           {QStringLiteral("-t"), QStringLiteral("160")}));
}

void TestHeifRoads::roadsMatchLibheif_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("upright");
    QTest::addColumn<bool>("alpha");
    QTest::addColumn<QSize>("thumbnail"); // the file's own, or invalid
    const QSize none;
    QTest::newRow("8-bit") << "8-bit" << QSize(320, 240) << false << none;
    QTest::newRow("10-bit") << "10-bit" << QSize(320, 240) << false << none;
    QTest::newRow("12-bit") << "12-bit" << QSize(320, 240) << false << none;
    QTest::newRow("alpha") << "alpha" << QSize(320, 240) << true << none;
    QTest::newRow("ICC Display P3") << "icc-p3" << QSize(320, 240) << false << none;
    QTest::newRow("nclx Display P3") << "nclx-p3" << QSize(320, 240) << false << none;
    QTest::newRow("EXIF orientation 6 alone") << "exif-6" << QSize(320, 240) << false << none;
    QTest::newRow("irot 90 against EXIF 6") << "irot-90-exif-6" << QSize(240, 320) << false << none;
    QTest::newRow("irot 270 and imir") << "irot-270-imir" << QSize(240, 320) << false << none;
    QTest::newRow("two images, the first primary") << "two-images" << QSize(320, 240) << false << none;
    QTest::newRow("odd size, a grid") << "odd-101x67" << QSize(101, 67) << false << none;
    QTest::newRow("own thumbnail of 160") << "thumbnail-160" << QSize(320, 240) << false << QSize(160, 120);
}

void TestHeifRoads::roadsMatchLibheif()
{
    QFETCH(QString, name);
    QFETCH(QSize, upright);
    QFETCH(bool, alpha);
    QFETCH(QSize, thumbnail);
    const Fixture& f = m_fixtures[name];
    QVERIFY2(f.problem.isEmpty(), qPrintable(f.problem));
    // The size worked out by hand: libheif's decode is no reference for a
    // turn it would have missed.
    QCOMPARE(f.reference.size(), upright);

    QStringList faults;
    for (const Road& road : roads()) {
        QString error;
        const QImage out = road.read(f.path, &error);
        const QSize size = road.rule ? road.rule(upright) : upright;
        const QString where = QStringLiteral("%1 road").arg(QLatin1String(road.name));
        if (out.isNull()) {
            faults << QStringLiteral("%1: refused (%2)").arg(where, error);
            continue;
        }
        if (out.size() != size) {
            faults << QStringLiteral("%1: %2 x %3, not %4 x %5")
                          .arg(where)
                          .arg(out.width())
                          .arg(out.height())
                          .arg(size.width())
                          .arg(size.height());
            continue;
        }
        if (!ColourFixtures::saysSrgbOrNothing(out))
            faults << QStringLiteral("%1: says it is in %2").arg(where, out.colorSpace().description());
        if (alpha && !out.hasAlphaChannel())
            faults << where + QStringLiteral(": alpha lost");
        if (alpha && !road.rule && out.format() != QImage::Format_ARGB32)
            faults << QStringLiteral("%1: format %2, not straight ARGB32").arg(where).arg(int(out.format()));
        const QImage expected = road.rule ? areaReduced(f.reference, size) : f.reference;
        const bool thumbnailServes = thumbnail.isValid() && thumbnail.width() >= size.width()
                                     && thumbnail.height() >= size.height();
        const double bound = !road.rule ? wholeBound : thumbnailServes ? thumbnailBound : reducedBound;
        const Match m = compare(out, expected);
        qInfo("%-30s %-18s colour %5.1f dB, alpha %5.1f dB", qPrintable(name), road.name, m.colour, m.alpha);
        if (m.colour < bound || m.alpha < bound)
            faults << QStringLiteral("%1: colour %2 dB, alpha %3 dB from libheif's decode (at least %4)")
                          .arg(where)
                          .arg(m.colour, 0, 'f', 1)
                          .arg(m.alpha, 0, 'f', 1)
                          .arg(bound);
    }
    // The stated size, read from the boxes alone, is the one a read makes.
    QString error;
    const QSize stated = IQImageIO::readSize(f.path, &error);
    if (stated != upright)
        faults << QStringLiteral("readSize: %1 x %2 (%3)").arg(stated.width()).arg(stated.height()).arg(error);
    const QSize statedInMemory = IQImageIO::readSize(fileBytes(f.path), "heic", &error);
    if (statedInMemory != upright)
        faults << QStringLiteral("readSize in memory: %1 x %2 (%3)")
                      .arg(statedInMemory.width())
                      .arg(statedInMemory.height())
                      .arg(error);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
}

void TestHeifRoads::deepPicturesRoundToEightBits_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("10-bit") << "10-bit";
    QTest::newRow("12-bit") << "12-bit";
}

void TestHeifRoads::deepPicturesRoundToEightBits()
{
    // A deep sample v of b bits is the 8-bit level nearest v x 255 / (2^b - 1):
    // within half a level of it (no value falls half-way). Cut off to its
    // top 8 bits it can be three quarters of a level off; rounded as if a
    // level were 2^(b - 8) steps, more than a level near white.
    QFETCH(QString, name);
    const Fixture& f = m_fixtures[name];
    QVERIFY2(f.problem.isEmpty(), qPrintable(f.problem));
    QString error;
    const QImage out = IQImageIO::readImage(f.path, &error);
    QVERIFY2(!out.isNull(), qPrintable(error));
    QCOMPARE(out.size(), f.reference.size());
    const QImage rgb = out.convertToFormat(QImage::Format_RGB32);
    double worst = 0, sum = 0;
    qint64 off = 0;
    size_t at = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            for (int level : {qRed(line[x]), qGreen(line[x]), qBlue(line[x])}) {
                const double d = std::abs(level - f.exact[at++]);
                sum += d;
                worst = std::max(worst, d);
                off += d > 0.5;
            }
        }
    }
    qInfo("%s: %.3f levels from the exact values on average, %.3f at worst", qPrintable(name), sum / double(at), worst);
    QVERIFY2(off == 0, qPrintable(QStringLiteral("%1 of %2 samples not at the nearest level, up to %3 off")
                                      .arg(off)
                                      .arg(at)
                                      .arg(worst, 0, 'f', 3)));
}

void TestHeifRoads::boxesTurnThePictureOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("boxTurn"); // degrees clockwise the boxes turn the stored picture
    QTest::newRow("EXIF 6 alone is not applied") << "exif-6" << 0;
    QTest::newRow("irot 90 is applied, EXIF 6 is not") << "irot-90-exif-6" << -90;
}

void TestHeifRoads::boxesTurnThePictureOnce()
{
    // The picture as stored is libheif's decode of the file without a box.
    // Of the ways a road could turn it, only the boxes' own matches; the
    // other two name the fault.
    QFETCH(QString, name);
    QFETCH(int, boxTurn);
    const Fixture& f = m_fixtures[name];
    const Fixture& stored = m_fixtures[QStringLiteral("exif-6")];
    QVERIFY2(f.problem.isEmpty(), qPrintable(f.problem));
    QVERIFY2(stored.problem.isEmpty(), qPrintable(stored.problem));
    const QImage byBoxes = turned(stored.reference, boxTurn);
    QVERIFY(compare(byBoxes, f.reference).colour >= wholeBound); // the boxes do what they say

    const struct
    {
        const char* how;
        QImage picture;
    } ways[] = {
        {"turned by the boxes", byBoxes},
        {"turned by the boxes and then by EXIF", turned(byBoxes, 90)},
        {"turned by EXIF in place of the boxes", turned(stored.reference, 90)},
    };
    for (int r : {0, 1}) { // the whole read, from the file and in memory
        const Road& road = roads().at(r);
        QString error;
        const QImage out = road.read(f.path, &error);
        QVERIFY2(!out.isNull(), qPrintable(error));
        int best = -1;
        double bestPsnr = 0;
        for (int w = 0; w < 3; ++w) {
            const Match m = compare(out, ways[w].picture);
            if (m.comparable && m.colour > bestPsnr)
                best = w, bestPsnr = m.colour;
        }
        QVERIFY2(best == 0 && bestPsnr >= wholeBound,
                 qPrintable(QStringLiteral("%1 road: %2 x %3, %4 (%5 dB)")
                                .arg(QLatin1String(road.name))
                                .arg(out.width())
                                .arg(out.height())
                                .arg(best < 0 ? QStringLiteral("like none of them") : QLatin1String(ways[best].how))
                                .arg(bestPsnr, 0, 'f', 1)));
    }
    QCOMPARE(IQImageIO::readSize(f.path), byBoxes.size());
}

void TestHeifRoads::hostileFileIsRefusedQuickly_data()
{
    // A lying size is refused before anything is decoded: a claim its file
    // cannot hold as any file is (IQImageLimits::isPlausible), one that it
    // could hold but that is past the memory cap as too large. The second
    // file is padded to a size any bound of pixels a byte lets hold 1.2
    // gigapixels (8192 a byte, as formats without a bound of their own).
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QSize>("claimed"); // valid: the stated size written into the file
    QTest::newRow("cut in half") << "half" << QSize();
    QTest::newRow("cut inside its boxes") << "boxes" << QSize();
    QTest::newRow("cut 16 bytes short") << "tail" << QSize();
    QTest::newRow("claims 100000 x 100000 in 39 KB") << "implausible" << QSize(100000, 100000);
    QTest::newRow("claims 40000 x 30000, past the cap") << "too-large" << QSize(40000, 30000);
    // A grid's own data say how large it decodes, and libheif bounds each
    // side only: a grid stating 101 x 30000 (3 megapixels) and laid out as
    // 29000 x 29000 (841) passes any check of its stated size.
    QTest::newRow("a grid stating 101 x 30000 laid out as 29000 x 29000") << "grid" << QSize();
}

void TestHeifRoads::hostileFileIsRefusedQuickly()
{
    QFETCH(QString, damage);
    QFETCH(QSize, claimed);
    const Fixture& good = m_fixtures[damage == QLatin1String("grid") ? QStringLiteral("odd-101x67")
                                                                       : QStringLiteral("8-bit")];
    QVERIFY2(good.problem.isEmpty(), qPrintable(good.problem));
    const QByteArray bytes = fileBytes(good.path);
    const HeifFixtures::Layout layout = HeifFixtures::layoutOf(bytes);
    QVERIFY(layout.isComplete());
    QByteArray hostile;
    QString expected = IQImageIO::damagedMessage();
    if (damage == QLatin1String("half")) {
        hostile = bytes.left(bytes.size() / 2);
    } else if (damage == QLatin1String("boxes")) {
        hostile = bytes.left(layout.ipco.body() + 40);
    } else if (damage == QLatin1String("tail")) {
        hostile = bytes.left(bytes.size() - 16);
    } else if (damage == QLatin1String("grid")) {
        hostile = HeifFixtures::withGridLayout(HeifFixtures::withStatedSize(bytes, QSize(101, 30000)),
                                               QSize(29000, 29000));
    } else if (damage == QLatin1String("implausible")) {
        hostile = HeifFixtures::withStatedSize(bytes, claimed);
        QVERIFY(hostile.size() < 40 * 1024);
        expected = IQImageLimits::implausibleMessage(claimed, hostile.size());
    } else {
        const qint64 least = (qint64(claimed.width()) * claimed.height() + 8191) / 8192;
        hostile = HeifFixtures::withStatedSize(bytes, claimed);
        hostile = HeifFixtures::withPadding(hostile, std::max<qint64>(8, least - hostile.size() + 1024));
        expected = IQImageLimits::tooLargeMessage(claimed);
    }
    const QString file = path(damage + QStringLiteral("-hostile.heic"));
    QVERIFY(!hostile.isEmpty() && TestSupport::writeFile(file, hostile));

    const MemoryProbe::Report report = MemoryProbe::run(QStringLiteral("hostile"), {good.path, file}, 60000);
    QVERIFY2(report.ran, qPrintable(report.problem));

    QStringList faults;
    qint64 totalMs = 0;
    for (const Road& road : roads()) {
        const QString line = report.value(QString::fromLatin1(road.name).replace(QLatin1Char(' '), QLatin1Char('-')));
        const QString ms = line.section(QLatin1Char(' '), 0, 0);
        const QString message = line.section(QLatin1Char(' '), 1);
        totalMs += ms.toLongLong();
        // A reduced read may be told of the lower bound it is held to.
        QStringList allowed = {expected};
        if (road.rule && damage == QLatin1String("too-large"))
            allowed << IQImageLimits::tooLargeMessage(claimed, IQImageLimits::reducedWholeLimitMB);
        if (line.isEmpty())
            faults << QStringLiteral("%1 road: never reported").arg(QLatin1String(road.name));
        else if (!allowed.contains(message))
            faults << QStringLiteral("%1 road: \"%2\"").arg(QLatin1String(road.name), message);
    }
    // The stated size may be read from intact boxes, or refused as a read is.
    const QString size = report.value(QStringLiteral("size"));
    const QString stated = size.section(QLatin1Char(' '), 0, 0);
    const QString sizeMessage = size.section(QLatin1Char(' '), 2);
    totalMs += size.section(QLatin1Char(' '), 1, 1).toLongLong();
    const QSize goodSize = good.reference.size();
    const QString statedOk = claimed.isValid() ? QStringLiteral("%1x%2").arg(claimed.width()).arg(claimed.height())
                                               : QStringLiteral("%1x%2").arg(goodSize.width()).arg(goodSize.height());
    if (!(stated == statedOk && sizeMessage == QLatin1String("-")) && sizeMessage != expected)
        faults << QStringLiteral("readSize: %1 \"%2\"").arg(stated, sizeMessage);

    const qint64 grownKiB = report.value(QStringLiteral("grown")).toLongLong();
    qInfo("%s: %lld ms on every road, peak memory grew by %lld KiB", qPrintable(damage), totalMs, grownKiB);
    if (totalMs > 1000)
        faults << QStringLiteral("took %1 ms").arg(totalMs);
    if (report.value(QStringLiteral("grown")).isEmpty() || grownKiB > 300 * 1024)
        faults << QStringLiteral("peak memory grew by %1 KiB").arg(grownKiB);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
}

int main(int argc, char** argv)
{
    return MemoryProbe::testMain<QGuiApplication, TestHeifRoads>(argc, argv, {{"hostile", hostileChild}});
}

#include "tst_heifroads.moc"
