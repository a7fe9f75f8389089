// Pictures whose files say their values are in another colour space than
// sRGB, on every road of the files library that reads a picture: the whole
// read, the reduced read, a picture held in memory (as a project holds
// one) and the browser's thumbnail. A real photograph is brought into
// Adobe RGB, Display P3, ProPhoto RGB, a space of tables only, CMYK and
// grey gamma 1.8 by LittleCMS, written with each container's way of
// embedding a profile, and each road's output, as a colour-managed viewer
// shows it, is held to what LittleCMS makes of the file in sRGB and to what
// the same road makes of the untagged sRGB photograph.
//
// Pictures that say sRGB or nothing keep their values exactly; a profile
// that cannot be used counts as none (read in a child process, so that a
// crash costs only its own row); a written picture says sRGB.
#include "files/IQImageFileItem.h"
#include "files/IQImageIO.h"
#include "files/IQImageLimits.h"

#include "ColourFixtures.h"
#include "support/MemoryProbeMain.h"

#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <functional>

using namespace ColourFixtures;

namespace {

struct Road
{
    const char* name;
    QSize size; // of the output, for the 320 x 240 photograph
    std::function<QImage(const QString& path, const QByteArray& format)> read;
};

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QList<Road>& roads()
{
    static const QList<Road> all = {
        {"whole", QSize(320, 240), [](const QString& path, const QByteArray&) { return IQImageIO::readImage(path); }},
        {"quarter", QSize(80, 60),
         [](const QString& path, const QByteArray&) {
             return IQImageIO::readImage(path, [](const QSize& upright) { return upright / 4; });
         }},
        {"in memory", QSize(320, 240),
         [](const QString& path, const QByteArray& format) {
             return IQImageIO::readImage(fileBytes(path), format, IQImageIO::SizeRule());
         }},
        {"thumbnail", QSize(160, 120),
         [](const QString& path, const QByteArray&) { return IQImageFileItem(path).thumbnail(QSize(160, 120)); }},
    };
    return all;
}

QByteArray formatOf(const QString& path)
{
    const QString suffix = path.section(QLatin1Char('.'), -1);
    if (suffix == QLatin1String("jpg"))
        return "JPEG";
    if (suffix == QLatin1String("tif"))
        return "TIFF";
    return suffix.toUpper().toLatin1();
}

// The same format, size and pixel bytes; what each says of its colour
// space is looked at on its own (see saysSrgbOrNothing).
bool samePixels(const QImage& one, const QImage& two)
{
    if (one.isNull() || two.isNull() || one.format() != two.format() || one.size() != two.size())
        return false;
    const size_t rowBytes = size_t(one.width()) * size_t(one.depth()) / 8;
    for (int y = 0; y < one.height(); ++y)
        if (std::memcmp(one.constScanLine(y), two.constScanLine(y), rowBytes) != 0)
            return false;
    return true;
}

// For a message: the formats, or the largest difference of a channel.
QString howTheyDiffer(const QImage& one, const QImage& two)
{
    if (one.format() != two.format() || one.size() != two.size())
        return QStringLiteral("format %1 against %2").arg(int(one.format())).arg(int(two.format()));
    const QImage a = one.convertToFormat(QImage::Format_RGB32), b = two.convertToFormat(QImage::Format_RGB32);
    int most = 0, count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            most = std::max(most, d);
            count += d > 0;
        }
    return QStringLiteral("%1 pixels differ, by up to %2 levels").arg(count).arg(most);
}

// The profile a written file carries, or "sRGB" for a PNG's sRGB chunk;
// empty when it says nothing.
QByteArray writtenProfile(const QByteArray& file)
{
    if (file.startsWith("\x89PNG")) {
        for (qsizetype at = 8; at + 12 <= file.size();) {
            const quint32 length = qFromBigEndian<quint32>(file.constData() + at);
            const QByteArray type = file.mid(at + 4, 4);
            const QByteArray data = file.mid(at + 8, qsizetype(length));
            if (type == "sRGB")
                return "sRGB";
            if (type == "iCCP") {
                const qsizetype name = data.indexOf('\0');
                const QByteArray packed = data.mid(name + 2);
                QByteArray out(8 * 1024 * 1024, Qt::Uninitialized);
                uLongf size = uLongf(out.size());
                if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                               reinterpret_cast<const Bytef*>(packed.constData()), uLong(packed.size()))
                    != Z_OK)
                    return QByteArray();
                out.resize(qsizetype(size));
                return out;
            }
            if (type == "IDAT")
                break;
            at += 12 + qsizetype(length);
        }
        return QByteArray();
    }
    QByteArray icc;
    for (qsizetype at = 2; at + 4 <= file.size();) {
        const uchar marker = uchar(file[at + 1]);
        if (marker == 0xDA)
            break;
        const int length = qFromBigEndian<quint16>(file.constData() + at + 2);
        const QByteArray payload = file.mid(at + 4, length - 2);
        if (marker == 0xE2 && payload.startsWith(QByteArray("ICC_PROFILE\0", 12)))
            icc += payload.mid(14);
        at += 2 + length;
    }
    return icc;
}

// --- the child that reads malformed profiles ----------------------------------

// Arguments: pairs of a picture with a malformed profile and its untagged
// twin. Prints "<picture> same" when every road but the thumbnail reads
// it exactly as the twin and it says sRGB or nothing, else "<picture>
// refused|differs|says ..." with the first road that did not.
int malformedChild(const QStringList& arguments)
{
    IQImageLimits::install();
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        const QString& picture = arguments.at(i);
        const QString& twin = arguments.at(i + 1);
        QString verdict = QStringLiteral("same");
        for (const Road& road : roads()) {
            if (qstrcmp(road.name, "thumbnail") == 0)
                continue; // the quarter read takes the same reduced road
            const QImage read = road.read(picture, formatOf(picture));
            const QImage expected = road.read(twin, formatOf(twin));
            if (read.isNull()) {
                verdict = QStringLiteral("refused %1").arg(QLatin1String(road.name));
                break;
            }
            if (!samePixels(read, expected)) {
                verdict = QStringLiteral("differs on %1 (%2)").arg(QLatin1String(road.name), howTheyDiffer(read, expected));
                break;
            }
            if (!saysSrgbOrNothing(read)) {
                verdict = QStringLiteral("says %1 on %2").arg(read.colorSpace().description(), QLatin1String(road.name));
                break;
            }
        }
        std::printf("%s %s\n", qPrintable(QFileInfo(picture).fileName()), qPrintable(verdict));
        std::fflush(stdout);
    }
    return 0;
}

// `icc` with the big-endian word at `at` replaced.
QByteArray withWord(QByteArray icc, qsizetype at, quint32 value)
{
    if (at + 4 <= icc.size())
        qToBigEndian(value, icc.data() + at);
    return icc;
}

// `icc` with every tag's offset far past its end.
QByteArray tagsPastTheEnd(QByteArray icc)
{
    const quint32 count = qFromBigEndian<quint32>(icc.constData() + 128);
    for (quint32 i = 0; i < count && 132 + 12 * qsizetype(i) + 12 <= icc.size(); ++i)
        icc = withWord(icc, 132 + 12 * qsizetype(i) + 4, 0x7FFFFF00u);
    return icc;
}

} // namespace

class TestColourProfiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ciede2000MatchesPublishedPairs_data();
    void ciede2000MatchesPublishedPairs();
    void taggedPicturesComeOutInSrgb_data();
    void taggedPicturesComeOutInSrgb();
    void srgbAndUntaggedKeepTheirValues_data();
    void srgbAndUntaggedKeepTheirValues();
    void malformedProfileReadsAsUntagged_data();
    void malformedProfileReadsAsUntagged();
    void writtenPictureSaysSrgb_data();
    void writtenPictureSaysSrgb();
    void damagedTaggedJpegIsRefused_data();
    void damagedTaggedJpegIsRefused();
    void pictureOfAnotherSpaceIsWrittenInSrgb_data();
    void pictureOfAnotherSpaceIsWrittenInSrgb();
    void largePictureIsConvertedWhole_data();
    void largePictureIsConvertedWhole();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Writes `stored` as `name` (its suffix names the container) with
    // `icc`; the untagged sRGB picture of the same container is `twin`.
    void addTagged(const QString& name, const QString& twin, const Samples& stored, const QByteArray& icc);
    void addFile(const QString& name, const QByteArray& bytes);

    QTemporaryDir m_dir;
    Samples m_photo;     // the photograph's sRGB values
    Samples m_grey;      // its brightness as sRGB grey
    QByteArray m_srgb;
    QByteArray m_adobe;
    QByteArray m_grey18;
    QHash<QString, Tagged> m_tagged;
    bool m_ready = false;
};

// The container a file name's suffix names.
static Container containerOf(const QString& name)
{
    if (name.endsWith(QLatin1String(".jpg")))
        return Container::Jpeg;
    if (name.endsWith(QLatin1String(".png")))
        return Container::Png;
    if (name.endsWith(QLatin1String(".tif")))
        return Container::Tiff;
    return Container::WebP;
}

void TestColourProfiles::addTagged(const QString& name, const QString& twin, const Samples& stored,
                                   const QByteArray& icc)
{
    QVERIFY2(!stored.isNull() && !icc.isEmpty(), qPrintable(name));
    const Container container = containerOf(name);
    QVERIFY2(writePicture(path(name), container, stored, icc), qPrintable(name));
    Tagged tagged;
    tagged.path = path(name);
    tagged.twin = path(twin);
    tagged.icc = icc;
    tagged.stored = stored;
    tagged.twinStored = twin.contains(QLatin1String("grey")) ? m_grey : m_photo;
    tagged.jpeg = container == Container::Jpeg;
    m_tagged.insert(name, tagged);
}

void TestColourProfiles::addFile(const QString& name, const QByteArray& bytes)
{
    QVERIFY2(!bytes.isEmpty(), qPrintable(name));
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void TestColourProfiles::initTestCase()
{
    IQImageLimits::install();
    QVERIFY(m_dir.isValid());
    const QImage photo = sourcePhoto();
    if (photo.isNull())
        QSKIP("mate-backgrounds is not installed (scripts/test installs it)");
    m_srgb = srgbProfile();
    m_adobe = adobeRgbProfile();
    m_grey18 = greyProfile(1.8);
    m_photo = samplesOf(photo);
    m_grey = converted(m_photo, m_srgb, srgbGreyProfile(), 1, 8);
    QVERIFY(!m_grey.isNull());

    // The untagged sRGB twins, one a container and depth.
    const Samples photo16 = widened(m_photo);
    const Samples grey16 = widened(m_grey);
    for (const char* suffix : {".jpg", ".png", ".tif", ".webp"})
        QVERIFY(writePicture(path(QStringLiteral("twin") + QLatin1String(suffix)), containerOf(suffix), m_photo, {}));
    QVERIFY(writePicture(path("twin16.png"), Container::Png, photo16, {}));
    QVERIFY(writePicture(path("twin16.tif"), Container::Tiff, photo16, {}));
    for (const char* suffix : {".jpg", ".png", ".tif"})
        QVERIFY(writePicture(path(QStringLiteral("twin-grey") + QLatin1String(suffix)), containerOf(suffix), m_grey, {}));
    QVERIFY(writePicture(path("twin-grey16.png"), Container::Png, grey16, {}));
    QVERIFY(writePicture(path("twin-grey16.tif"), Container::Tiff, grey16, {}));
    // Qt's writer is lossless at quality 100, so that the WebP's values are
    // known exactly.
    QVERIFY(!webpImageChunk(fileBytes(path("twin.webp"))).isEmpty());
    QVERIFY(fileBytes(path("twin.webp")).contains("VP8L"));

    const struct
    {
        const char* key;
        QByteArray icc;
    } spaces[] = {
        {"adobe", m_adobe},
        {"p3", displayP3Profile()},
        {"prophoto", proPhotoProfile()},
        {"tables", lutRgbProfile()},
    };
    for (const auto& space : spaces) {
        QVERIFY2(!space.icc.isEmpty(), space.key);
        const Samples values = converted(m_photo, m_srgb, space.icc, 3, 8);
        const Samples values16 = converted(m_photo, m_srgb, space.icc, 3, 16);
        const QString key = QLatin1String(space.key);
        for (const char* suffix : {"jpg", "png", "tif", "webp"})
            addTagged(key + QLatin1Char('.') + QLatin1String(suffix), QStringLiteral("twin.") + QLatin1String(suffix),
                      values, space.icc);
        addTagged(key + QStringLiteral("16.png"), QStringLiteral("twin16.png"), values16, space.icc);
        addTagged(key + QStringLiteral("16.tif"), QStringLiteral("twin16.tif"), values16, space.icc);
    }

    const Samples grey = converted(m_photo, m_srgb, m_grey18, 1, 8);
    const Samples grey16bits = converted(m_photo, m_srgb, m_grey18, 1, 16);
    for (const char* suffix : {"jpg", "png", "tif"})
        addTagged(QStringLiteral("grey18.") + QLatin1String(suffix), QStringLiteral("twin-grey.") + QLatin1String(suffix),
                  grey, m_grey18);
    addTagged("grey18-16.png", "twin-grey16.png", grey16bits, m_grey18);
    addTagged("grey18-16.tif", "twin-grey16.tif", grey16bits, m_grey18);

    // Over 64 KB: the profile goes in three APP2 markers.
    const QByteArray bigAdobe = padded(m_adobe, 150000);
    QCOMPARE(iccSegments(bigAdobe).size(), 3);
    addTagged("adobe-3-markers.jpg", "twin.jpg", converted(m_photo, m_srgb, m_adobe, 3, 8), bigAdobe);

    // CMYK as Photoshop writes it: Adobe's marker, the samples inverted.
    const QByteArray cmyk = cmykProfile();
    QVERIFY(!cmyk.isEmpty());
    const Samples ink = converted(m_photo, m_srgb, cmyk, 4, 8);
    QVERIFY(!ink.isNull());
    addTagged("cmyk.jpg", "twin.jpg", inverted(ink), cmyk);
    m_tagged["cmyk.jpg"].invertedCmyk = true;

    // Adobe RGB said by EXIF alone, in either byte order.
    const Samples adobeValues = converted(m_photo, m_srgb, m_adobe, 3, 8);
    for (bool bigEndian : {false, true}) {
        const QString name = bigEndian ? QStringLiteral("exif-adobe-mm.jpg") : QStringLiteral("exif-adobe-ii.jpg");
        addFile(name, jpegFile(adobeValues, {{JPEG_APP0 + 1, exifColourSpace(65535, "R03", bigEndian)}}));
        Tagged tagged;
        tagged.path = path(name);
        tagged.twin = path("twin.jpg");
        tagged.icc = m_adobe;
        tagged.jpeg = true;
        m_tagged.insert(name, tagged);
    }

    // PNG chunks without a profile: Adobe RGB's chromaticities under a
    // gamma of 1/2.2 (a power law, as gAMA always is), ProPhoto's under
    // 1/1.8, and a gamma of 1/1.8 alone (sRGB's primaries then).
    const double adobeRed[2] = {0.64, 0.33}, adobeGreen[2] = {0.21, 0.71}, adobeBlue[2] = {0.15, 0.06};
    const double srgbRed[2] = {0.64, 0.33}, srgbGreen[2] = {0.30, 0.60}, srgbBlue[2] = {0.15, 0.06};
    const double proRed[2] = {0.7347, 0.2653}, proGreen[2] = {0.1596, 0.8404}, proBlue[2] = {0.0366, 0.0001};
    const struct
    {
        const char* name;
        double gamma;
        bool chromaticities;
        const double* white;
        const double* primaries[3];
    } chunks[] = {
        {"chrm-adobe.png", 0.45455, true, d65, {adobeRed, adobeGreen, adobeBlue}},
        {"chrm-prophoto.png", 1 / 1.8, true, d50, {proRed, proGreen, proBlue}},
        {"gama-1.8.png", 1 / 1.8, false, d65, {srgbRed, srgbGreen, srgbBlue}},
    };
    for (const auto& c : chunks) {
        const QByteArray space = pngChunkProfile(c.gamma, c.white, c.primaries[0], c.primaries[1], c.primaries[2]);
        const Samples values = converted(m_photo, m_srgb, space, 3, 8);
        QByteArray said = pngChunk("gAMA", gamaPayload(c.gamma));
        if (c.chromaticities)
            said += pngChunk("cHRM", chrmPayload(c.white, c.primaries[0], c.primaries[1], c.primaries[2]));
        addFile(QLatin1String(c.name), pngFile(values, said));
        Tagged tagged;
        tagged.path = path(QLatin1String(c.name));
        tagged.twin = path("twin.png");
        tagged.icc = space;
        tagged.stored = values;
        tagged.twinStored = m_photo;
        m_tagged.insert(QLatin1String(c.name), tagged);
    }
    m_ready = true;
}

void TestColourProfiles::ciede2000MatchesPublishedPairs_data()
{
    QTest::addColumn<QList<double>>("pair"); // L, a, b of each
    QTest::addColumn<double>("expected");
    // From the test data published with the formula (Sharma, Wu and Dalal).
    QTest::newRow("blue, chroma") << QList<double>{50, 2.6772, -79.7751, 50, 0, -82.7485} << 2.0425;
    QTest::newRow("neutral to near-neutral") << QList<double>{50, 0, 0, 50, -1, 2} << 2.3669;
    QTest::newRow("hue across 0/360, mean below") << QList<double>{50, 2.49, -0.001, 50, -2.49, 0.0009} << 7.1792;
    QTest::newRow("hue across 0/360, mean above") << QList<double>{50, 2.49, -0.001, 50, -2.49, 0.0011} << 7.2195;
    QTest::newRow("opposite hues near 90") << QList<double>{50, -0.001, 2.49, 50, 0.0009, -2.49} << 4.8045;
    QTest::newRow("large difference") << QList<double>{50, 2.5, 0, 73, 25, -18} << 27.1492;
    QTest::newRow("greens") << QList<double>{60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387} << 1.2644;
}

void TestColourProfiles::ciede2000MatchesPublishedPairs()
{
    QFETCH(QList<double>, pair);
    QFETCH(double, expected);
    const Lab one{pair[0], pair[1], pair[2]};
    const Lab two{pair[3], pair[4], pair[5]};
    QVERIFY2(qAbs(ciede2000(one, two) - expected) < 5e-5, qPrintable(QString::number(ciede2000(one, two), 'f', 5)));
    QVERIFY2(qAbs(ciede2000(two, one) - expected) < 5e-5, "not symmetric");
}

void TestColourProfiles::taggedPicturesComeOutInSrgb_data()
{
    QTest::addColumn<QString>("name");
    if (!m_ready)
        QSKIP("no fixtures");
    QStringList names = m_tagged.keys();
    names.sort();
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void TestColourProfiles::taggedPicturesComeOutInSrgb()
{
    QFETCH(QString, name);
    const Tagged& tagged = m_tagged[name];
    const QByteArray format = formatOf(tagged.path);
    QStringList faults;
    for (const Road& road : roads()) {
        const Verdict verdict =
            judge(tagged, road.read(tagged.path, format), road.read(tagged.twin, format), road.size);
        qInfo("%-20s %-10s %s", qPrintable(name), road.name, qPrintable(verdict.line()));
        for (const QString& fault : verdict.faults)
            faults << QStringLiteral("%1 on the %2 road: %3").arg(name, QLatin1String(road.name), fault);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("\n   "))));
}

void TestColourProfiles::srgbAndUntaggedKeepTheirValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("twin");
    if (!m_ready)
        QSKIP("no fixtures");
    // Each with exactly the stored values of its twin, which says nothing.
    const QByteArray qtSrgb = QColorSpace(QColorSpace::SRgb).iccProfile();
    const QByteArray srgbChunk = pngChunk("sRGB", QByteArray(1, '\0'));
    const Samples photo16 = widened(m_photo);
    addFile("srgb-lcms.png", pngFile(m_photo, pngChunk("iCCP", iccpPayload(m_srgb))));
    addFile("srgb-qt.png", pngFile(m_photo, pngChunk("iCCP", iccpPayload(qtSrgb))));
    addFile("srgb-chunk.png", pngFile(m_photo, srgbChunk));
    addFile("gama-45455.png", pngFile(m_photo, pngChunk("gAMA", gamaPayload(0.45455))));
    addFile("gama-45455-16.png", pngFile(photo16, pngChunk("gAMA", gamaPayload(0.45455))));
    addFile("srgb-lcms16.png", pngFile(photo16, pngChunk("iCCP", iccpPayload(m_srgb))));
    addFile("srgb-lcms.jpg", jpegFile(m_photo, iccSegments(m_srgb)));
    addFile("srgb-3-markers.jpg", jpegFile(m_photo, iccSegments(padded(m_srgb, 150000))));
    addFile("exif-srgb.jpg", jpegFile(m_photo, {{JPEG_APP0 + 1, exifColourSpace(1, "R98", false)}}));
    addFile("exif-uncalibrated-r98.jpg", jpegFile(m_photo, {{JPEG_APP0 + 1, exifColourSpace(65535, "R98", false)}}));
    addFile("srgb-lcms.webp", webpFile(m_photo, m_srgb));
    QVERIFY(writeTiff(path("srgb-lcms.tif"), m_photo, m_srgb));
    QVERIFY(writeTiff(path("srgb-lcms16.tif"), photo16, m_srgb));

    const QStringList rows = {"srgb-lcms.png:twin.png", "srgb-qt.png:twin.png", "srgb-chunk.png:twin.png",
                              "gama-45455.png:twin.png", "gama-45455-16.png:twin16.png",
                              "srgb-lcms16.png:twin16.png", "srgb-lcms.jpg:twin.jpg", "srgb-3-markers.jpg:twin.jpg",
                              "exif-srgb.jpg:twin.jpg", "exif-uncalibrated-r98.jpg:twin.jpg",
                              "srgb-lcms.webp:twin.webp", "srgb-lcms.tif:twin.tif", "srgb-lcms16.tif:twin16.tif"};
    for (const QString& row : rows)
        QTest::newRow(qPrintable(row.section(QLatin1Char(':'), 0, 0))) << row.section(QLatin1Char(':'), 0, 0)
                                                                      << row.section(QLatin1Char(':'), 1, 1);
    // And the untagged pictures themselves hold exactly what was written.
    for (const char* twin : {"twin.png", "twin.tif", "twin.webp", "twin16.png", "twin-grey.png", "twin-grey16.tif"})
        QTest::newRow(twin) << QString() << QString::fromLatin1(twin);
}

void TestColourProfiles::srgbAndUntaggedKeepTheirValues()
{
    QFETCH(QString, name);
    QFETCH(QString, twin);
    const QByteArray format = formatOf(twin);
    for (const Road& road : roads()) {
        const QImage expected = road.read(path(twin), format);
        QVERIFY2(!expected.isNull(), road.name);
        if (name.isEmpty()) {
            // Lossless: the values written, reduced by the areas' mean.
            const QImage values = imageOf(twin.contains(QLatin1String("grey")) ? m_grey : m_photo);
            const QImage reference = boxReduced(rgbValues(values), road.size);
            if (qstrcmp(road.name, "whole") == 0 || qstrcmp(road.name, "in memory") == 0) {
                QVERIFY2(rgbValues(expected) == reference, road.name);
            } else {
                // The road's own area averaging rounds as it will: a level.
                const Difference d = difference(expected, reference);
                QVERIFY2(d.comparable && d.worst < 1.0, road.name);
            }
            continue;
        }
        const QImage read = road.read(path(name), format);
        QVERIFY2(!read.isNull(), road.name);
        QCOMPARE(read.format(), expected.format());
        QVERIFY2(samePixels(read, expected), road.name);
        QVERIFY2(saysSrgbOrNothing(read), qPrintable(read.colorSpace().description()));
    }
}

void TestColourProfiles::malformedProfileReadsAsUntagged_data()
{
    QTest::addColumn<QString>("suffix");
    if (!m_ready)
        QSKIP("no fixtures");
    for (const char* suffix : {"jpg", "png", "tif", "webp"})
        QTest::newRow(suffix) << QString::fromLatin1(suffix);
}

void TestColourProfiles::malformedProfileReadsAsUntagged()
{
    QFETCH(QString, suffix);
    const Container container = containerOf(QLatin1Char('.') + suffix);
    const struct
    {
        const char* name;
        QByteArray icc;
        bool greyPicture;
    } cases[] = {
        {"cut-short", m_adobe.left(m_adobe.size() / 2), false},
        {"cut-in-header", m_adobe.left(100), false},
        {"tags-past-end", tagsPastTheEnd(m_adobe), false},
        {"tag-count-2-31", withWord(m_adobe, 128, 0x80000000u), false},
        {"grey-profile-on-rgb", m_grey18, false},
        {"cmyk-profile-on-rgb", cmykProfile(), false},
        {"rgb-profile-on-grey", m_adobe, true},
    };
    QStringList arguments;
    QStringList names;
    for (const auto& c : cases) {
        if (c.greyPicture && container == Container::WebP)
            continue; // WebP has no grey pictures
        const QString name = QStringLiteral("bad-%1.%2").arg(QLatin1String(c.name), suffix);
        QVERIFY2(writePicture(path(name), container, c.greyPicture ? m_grey : m_photo, c.icc), qPrintable(name));
        arguments << path(name) << path((c.greyPicture ? QStringLiteral("twin-grey.") : QStringLiteral("twin.")) + suffix);
        names << name;
    }
    if (container == Container::Jpeg) {
        // The middle one of three markers lost.
        QList<ValidImageFiles::Segment> pieces = iccSegments(padded(m_adobe, 150000));
        pieces.removeAt(1);
        addFile("bad-piece-missing.jpg", jpegFile(m_photo, pieces));
        arguments << path("bad-piece-missing.jpg") << path("twin.jpg");
        names << QStringLiteral("bad-piece-missing.jpg");
    }
    const MemoryProbe::Report report = MemoryProbe::run(QStringLiteral("malformed"), arguments, 120000);
    QVERIFY2(report.ran, qPrintable(report.problem));
    QStringList faults;
    for (const QString& name : names) {
        const QString verdict = report.value(name);
        if (verdict != QLatin1String("same"))
            faults << name + QLatin1String(": ") + (verdict.isEmpty() ? QStringLiteral("never reported") : verdict);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
}

void TestColourProfiles::writtenPictureSaysSrgb_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("source"); // "" the photograph; else a file read by the road first
    QTest::addColumn<bool>("taggedSrgb");
    if (!m_ready)
        QSKIP("no fixtures");
    for (const char* suffix : {"jpg", "png"}) {
        const QString s = QString::fromLatin1(suffix);
        QTest::newRow(qPrintable(s + QLatin1String(", untagged picture"))) << s << QString() << false;
        QTest::newRow(qPrintable(s + QLatin1String(", picture tagged sRGB"))) << s << QString() << true;
        QTest::newRow(qPrintable(s + QLatin1String(", read from Adobe RGB PNG"))) << s << QStringLiteral("adobe.png") << false;
        QTest::newRow(qPrintable(s + QLatin1String(", read from ProPhoto WebP"))) << s << QStringLiteral("prophoto.webp")
                                                                                    << false;
    }
}

void TestColourProfiles::writtenPictureSaysSrgb()
{
    QFETCH(QString, suffix);
    QFETCH(QString, source);
    QFETCH(bool, taggedSrgb);
    QImage picture = source.isEmpty() ? imageOf(m_photo).convertToFormat(QImage::Format_RGB32)
                                      : IQImageIO::readImage(path(source));
    QVERIFY(!picture.isNull());
    if (taggedSrgb)
        picture.setColorSpace(QColorSpace::SRgb);
    static int count = 0;
    const QString written = path(QStringLiteral("written-%1.%2").arg(++count).arg(suffix));
    QString error;
    QVERIFY2(IQImageIO::writeImage(picture, written, &error), qPrintable(error));

    const QByteArray bytes = fileBytes(written);
    const QByteArray said = writtenProfile(bytes);
    QVERIFY2(!said.isEmpty(), "the file says nothing of its colours");
    QVERIFY2(said == "sRGB" || isSrgbProfile(said), "the file's profile is not sRGB");

    const QImage back = IQImageIO::readImage(written, &error);
    QVERIFY2(!back.isNull(), qPrintable(error));
    if (suffix == QLatin1String("png")) {
        QVERIFY(rgbValues(back) == rgbValues(picture));
        return;
    }
    // The file's own values, as Qt's reader decodes them without colour
    // management: reading back changes none of them (a level for the
    // decoders' rounding), and they are the picture's within JPEG's loss.
    QImageReader reader(written);
    QImage decoded = reader.read();
    QVERIFY(!decoded.isNull());
    const Difference own = difference(back, decoded);
    const Difference loss = difference(back, picture);
    qInfo("written JPEG read back: %.3f from its own values, %.3f (p95 %.3f) from the picture", own.mean, loss.mean,
          loss.p95);
    QVERIFY2(own.comparable && own.mean < 0.1, qPrintable(QString::number(own.mean)));
    QVERIFY2(loss.comparable && loss.mean < 1.5, qPrintable(QString::number(loss.mean)));
}

int main(int argc, char** argv)
{
    return MemoryProbe::testMain<QGuiApplication, TestColourProfiles>(argc, argv, {{"malformed", malformedChild}});
}

void TestColourProfiles::damagedTaggedJpegIsRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("cut in its first band") << QStringLiteral("cut:0.1");
    QTest::newRow("cut half-way") << QStringLiteral("cut:0.5");
    QTest::newRow("cut before its end marker") << QStringLiteral("cut:0.97");
    QTest::newRow("scan data garbled half-way") << QStringLiteral("garble:0.5");
}

void TestColourProfiles::damagedTaggedJpegIsRefused()
{
    // A whole tagged photograph is converted in bands beside its decode: a
    // decode that fails part-way must still be told as damage, with no band
    // left converting into a picture that is gone (the sanitizers watch).
    QFETCH(QString, damage);
    if (!m_ready)
        QSKIP("no photograph");
    QFile source(path("adobe-3-markers.jpg"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();
    QVERIFY(!IQImageIO::readImage(source.fileName()).isNull());
    const double at = damage.section(QLatin1Char(':'), 1).toDouble();
    // The scan data start after the start-of-scan header; the damage lies
    // in them.
    const int scan = bytes.indexOf(QByteArray("\xFF\xDA", 2));
    QVERIFY(scan > 0);
    const int place = scan + 16 + int((bytes.size() - scan - 16) * at);
    if (damage.startsWith(QLatin1String("cut"))) {
        bytes.truncate(place);
    } else {
        for (int i = 0; i < 64; ++i)
            bytes[place + i] = char(0xFF - i); // markers no coder writes mid-scan
    }
    addFile(QStringLiteral("damaged.jpg"), bytes);
    QString error;
    QVERIFY(IQImageIO::readImage(path("damaged.jpg"), &error).isNull());
    QCOMPARE(error, IQImageIO::damagedMessage());
}

void TestColourProfiles::pictureOfAnotherSpaceIsWrittenInSrgb_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << QStringLiteral("other.png");
    QTest::newRow("bmp, which says nothing") << QStringLiteral("other.bmp");
}

void TestColourProfiles::pictureOfAnotherSpaceIsWrittenInSrgb()
{
    // A picture that did not come from the road can still carry another
    // colour space: its values are converted before they are written, and
    // the caller's picture is left as it was.
    QFETCH(QString, name);
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(qRgb(40, 200, 60)); // a green beyond sRGB once read as Adobe RGB
    picture.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    const QImage before = picture;
    QString error;
    QVERIFY2(IQImageIO::writeImage(picture, path(name), &error), qPrintable(error));
    QCOMPARE(picture, before);
    QCOMPARE(picture.pixel(0, 0), qRgb(40, 200, 60));
    const QRgb expected = picture.convertedToColorSpace(QColorSpace(QColorSpace::SRgb)).pixel(0, 0);
    QVERIFY(expected != picture.pixel(0, 0));
    const QImage back = IQImageIO::readImage(path(name));
    QCOMPARE(back.pixel(3, 2), expected);
}

void TestColourProfiles::largePictureIsConvertedWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("png, Qt's reader") << QStringLiteral("large-adobe.png");
    QTest::newRow("tiff, Qt's reader") << QStringLiteral("large-adobe.tif");
    QTest::newRow("jpeg, converted beside the decode") << QStringLiteral("large-adobe.jpg");
}

void TestColourProfiles::largePictureIsConvertedWhole()
{
    // Past a megapixel the rows are converted in bands on several threads:
    // every band must be done, the last short one too. Bands of four
    // colours make a wrong or missed band show.
    QFETCH(QString, name);
    const QSize size(1201, 870);
    const QRgb colours[4] = {qRgb(200, 40, 30), qRgb(30, 190, 60), qRgb(40, 60, 210), qRgb(128, 128, 128)};
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(picture.scanLine(y)), size.width(), colours[(y / 50) % 4]);
    const Samples stored = samplesOf(picture);
    QVERIFY(writePicture(path(name), containerOf(name), stored, m_adobe));
    const QImage expected = srgbReference(stored, m_adobe);
    QString error;
    const QImage got = IQImageIO::readImage(path(name), &error).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!got.isNull(), qPrintable(error));
    QCOMPARE(got.size(), size);
    const bool jpeg = name.endsWith(QLatin1String(".jpg"));
    for (int y = 0; y < size.height(); y += 7) {
        // The middle of each band: a JPEG's blocks blur the edges between them.
        if (jpeg && (y % 50 < 8 || y % 50 > 41))
            continue;
        for (int x : {0, 600, 1200}) {
            const QRgb a = got.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            const int slack = jpeg ? 6 : 1;
            QVERIFY2(qAbs(qRed(a) - qRed(b)) <= slack && qAbs(qGreen(a) - qGreen(b)) <= slack
                         && qAbs(qBlue(a) - qBlue(b)) <= slack,
                     qPrintable(QStringLiteral("(%1, %2): %3 where %4").arg(x).arg(y).arg(a, 8, 16).arg(b, 8, 16)));
        }
    }
}

#include "tst_colourprofiles.moc"
