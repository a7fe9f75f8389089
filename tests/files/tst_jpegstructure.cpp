// What the image road reads of a JPEG's own structure before libjpeg sees
// it: the EXIF orientation, and the walk over its markers that counts the
// scans and the least data their blocks need. Both parse what the file's
// writer put there, so each is tried on blocks that lie.
#include "files/IQExif.h"
#include "files/IQImageStructure.h"

#include "HostileImageFiles.h"
#include "ImageFixtures.h"

#include <QtTest>

namespace {

// An EXIF block: the header, a TIFF header of the byte order given, then
// `body` (whose offsets count from the TIFF header).
QByteArray exifBlock(bool little, quint32 directoryAt, const QByteArray& body)
{
    QByteArray tiff = little ? QByteArray("II*\0", 4) : QByteArray("MM\0*", 4);
    const auto put = [little, &tiff](quint32 value, int bytes) {
        if (little)
            ImageFixtures::appendLittleEndian(tiff, value, bytes);
        else
            ImageFixtures::appendBigEndian(tiff, value, bytes);
    };
    put(directoryAt, 4);
    return QByteArray("Exif\0\0", 6) + tiff + body;
}

// A directory of `entries` (tag, type, count, value) in the order given.
QByteArray directory(bool little, const QList<std::array<quint32, 4>>& entries, quint32 claimedCount = 0)
{
    QByteArray out;
    const auto put = [little, &out](quint32 value, int bytes) {
        if (little)
            ImageFixtures::appendLittleEndian(out, value, bytes);
        else
            ImageFixtures::appendBigEndian(out, value, bytes);
    };
    put(claimedCount ? claimedCount : quint32(entries.size()), 2);
    for (const auto& e : entries) {
        put(e[0], 2);
        put(e[1], 2);
        put(e[2], 4);
        // A SHORT value sits in the first two bytes of the field.
        if (e[1] == 3) {
            put(e[3], 2);
            put(0, 2);
        } else {
            put(e[3], 4);
        }
    }
    put(0, 4); // no next directory
    return out;
}

int orientationOf(const QByteArray& block)
{
    return IQExif::orientation(reinterpret_cast<const uchar*>(block.constData()), block.size());
}

IQImageStructure::JpegScans scansOf(const QByteArray& jpeg)
{
    return IQImageStructure::jpegScans(reinterpret_cast<const uchar*>(jpeg.constData()), jpeg.size());
}

} // namespace

class TestJpegStructure : public QObject
{
    Q_OBJECT

private slots:
    void orientationIsRead_data();
    void orientationIsRead();
    void malformedExifCountsAsNone_data();
    void malformedExifCountsAsNone();
    void scansAndTheirLeastData_data();
    void scansAndTheirLeastData();
};

void TestJpegStructure::orientationIsRead_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("orientation");
    const quint32 dateTag = 0x0132;
    for (bool little : {true, false}) {
        const QString order = little ? QStringLiteral("II") : QStringLiteral("MM");
        for (int value = 1; value <= 8; ++value)
            QTest::addRow("%s, %d", qPrintable(order), value)
                << exifBlock(little, 8, directory(little, {{0x0112, 3, 1, quint32(value)}})) << value;
        // Behind other tags, and with the directory further on.
        QTest::addRow("%s, third entry", qPrintable(order))
            << exifBlock(little, 8,
                         directory(little, {{0x010F, 2, 4, 0x414243}, {dateTag, 2, 4, 0}, {0x0112, 3, 1, 6}}))
            << 6;
        QTest::addRow("%s, directory after a gap", qPrintable(order))
            << exifBlock(little, 20, QByteArray(12, '\0') + directory(little, {{0x0112, 3, 1, 8}})) << 8;
        QTest::addRow("%s, no orientation tag", qPrintable(order))
            << exifBlock(little, 8, directory(little, {{dateTag, 2, 4, 0}})) << 1;
    }
}

void TestJpegStructure::orientationIsRead()
{
    QFETCH(QByteArray, block);
    QFETCH(int, orientation);
    QCOMPARE(orientationOf(block), orientation);
}

void TestJpegStructure::malformedExifCountsAsNone_data()
{
    QTest::addColumn<QByteArray>("block");
    const QByteArray good = exifBlock(true, 8, directory(true, {{0x0112, 3, 1, 6}}));
    // The block met in a file: a TIFF header, the directory's offset, and
    // an entry count of 65535 with nothing after it (17 bytes in all).
    QTest::newRow("count of 65535 in 17 bytes") << QByteArray("Exif\0\0II*\0\x08\0\0\0\xFF\xFF", 16) + '\0';
    QTest::newRow("count of 65535, one entry there")
        << exifBlock(true, 8, directory(true, {{0x0100, 4, 1, 1}}, 0xFFFF));
    QTest::newRow("header only") << QByteArray("Exif\0\0", 6);
    QTest::newRow("TIFF header cut") << QByteArray("Exif\0\0II*\0\x08\0", 12);
    QTest::newRow("directory past the end") << exifBlock(true, 4000, directory(true, {{0x0112, 3, 1, 6}}));
    QTest::newRow("directory offset wrapping") << exifBlock(true, 0xFFFFFFFE, directory(true, {{0x0112, 3, 1, 6}}));
    QTest::newRow("entry cut in its value") << good.left(good.size() - 4 - 3);
    QTest::newRow("orientation as LONG") << exifBlock(true, 8, directory(true, {{0x0112, 4, 1, 6}}));
    QTest::newRow("orientation with no values") << exifBlock(true, 8, directory(true, {{0x0112, 3, 0, 6}}));
    QTest::newRow("orientation 0") << exifBlock(true, 8, directory(true, {{0x0112, 3, 1, 0}}));
    QTest::newRow("orientation 9") << exifBlock(true, 8, directory(true, {{0x0112, 3, 1, 9}}));
    QTest::newRow("byte order unknown") << QByteArray("Exif\0\0XX*\0\x08\0\0\0", 14) + good.mid(14);
    QTest::newRow("magic not 42") << QByteArray("Exif\0\0II+\0\x08\0\0\0", 14) + good.mid(14);
    QTest::newRow("no EXIF header") << QByteArray("Exig\0\0", 6) + good.mid(6);
    QTest::newRow("empty") << QByteArray();
}

void TestJpegStructure::malformedExifCountsAsNone()
{
    QFETCH(QByteArray, block);
    // Copied to a block of its own size, so that the sanitiser sees any
    // read past it.
    std::vector<uchar> exact(block.begin(), block.end());
    QCOMPARE(IQExif::orientation(exact.empty() ? nullptr : exact.data(), qint64(exact.size())), 1);
}

void TestJpegStructure::scansAndTheirLeastData_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("progressive");
    QTest::addColumn<int>("scans");
    QTest::addColumn<qint64>("leastBytes");
    // The bytes ended before the walk: no end marker met, nor a sequential
    // file's first scan.
    QTest::addColumn<bool>("ranOut");

    // 800 x 600, in Qt's default sampling (luma 2 x 2, chroma 1 x 1): luma
    // 100 x 75 = 7500 blocks, each chroma component 50 x 38 = 1900 (300
    // rows of chroma make 37.5 block rows). A bit a block of every
    // component a scan codes DC for.
    const QImage picture = HostileImageFiles::detailedPicture(800, 600);
    const QByteArray baseline = ImageFixtures::encode(picture, "jpeg", 90);
    const QByteArray progressive = HostileImageFiles::progressiveJpeg(picture);
    const QByteArray grey = ImageFixtures::encode(picture.convertToFormat(QImage::Format_Grayscale8), "jpeg", 90);
    const QByteArray greyProgressive =
        HostileImageFiles::progressiveJpeg(picture.convertToFormat(QImage::Format_Grayscale8));
    // One sequential scan: 11300 bits.
    QTest::newRow("baseline") << baseline << true << false << 1 << qint64(11300 / 8) << false;
    // libjpeg's standard script for three components: ten scans, two of
    // them (the first and the refinement) over every component's DC.
    QTest::newRow("progressive") << progressive << true << true << 10 << qint64(2 * 11300 / 8) << false;
    // One component: 7500 blocks; six scans, two of them DC.
    QTest::newRow("grey") << grey << true << false << 1 << qint64(7500 / 8) << false;
    QTest::newRow("grey progressive") << greyProgressive << true << true << 6 << qint64(2 * 7500 / 8) << false;
    QTest::newRow("stray bytes before the end")
        << HostileImageFiles::strayBytesBeforeEnd(baseline, 20) << true << false << 1 << qint64(11300 / 8) << false;
    QTest::newRow("stray bytes between scans")
        << HostileImageFiles::strayBytesBetweenScans(progressive, 20) << true << true << 10 << qint64(2 * 11300 / 8) << false;
    // Repeats of the last scan, a refinement of luma AC: no DC.
    QTest::newRow("2000 scans") << HostileImageFiles::scanBomb(progressive, 2000) << true << true << 2000
                                << qint64(2 * 11300 / 8) << false;
    // Only the second scan (luma AC) of the progressive file: no DC scan,
    // yet each component's first one is owed.
    const QList<qsizetype> starts = HostileImageFiles::scanStarts(progressive);
    const QByteArray acOnly =
        progressive.left(starts.at(0)) + progressive.mid(starts.at(1), starts.at(2) - starts.at(1)) + "\xFF\xD9";
    QTest::newRow("an AC scan alone") << acOnly << true << true << 1 << qint64(11300 / 8) << false;
    // Three scans and no end: the walk of the file's start must go on.
    QTest::newRow("progressive cut before its fourth scan")
        << progressive.left(starts.at(3)) << true << true << 3 << qint64(11300 / 8) << true;
    QTest::newRow("cut in its scan") << baseline.left(baseline.size() / 2) << true << false << 1
                                     << qint64(11300 / 8) << false;
    // 65000 x 65000 in 2 x 2 sampling: 8125^2 luma blocks, 4063^2 a chroma.
    QTest::newRow("frame of 65000 x 65000")
        << HostileImageFiles::frameClaiming(baseline, QSize(65000, 65000)) << true << false << 1
        << qint64((8125LL * 8125 + 2 * 4063LL * 4063) / 8) << false;
    const qsizetype firstScan = baseline.indexOf(QByteArray("\xFF\xDA", 2));
    QTest::newRow("cut before its scan") << baseline.left(firstScan) << false << false << 0 << qint64(0) << true;
    QTest::newRow("PNG") << ImageFixtures::encode(picture, "png") << false << false << 0 << qint64(0) << false;
    QTest::newRow("nothing") << QByteArray() << false << false << 0 << qint64(0) << false;
    // A segment length running past the end stops the walk.
    QByteArray longSegment = baseline.left(firstScan);
    longSegment += QByteArray("\xFF\xFE\xFF\xF0", 4);
    QTest::newRow("segment past the end") << longSegment << false << false << 0 << qint64(0) << true;
}

void TestJpegStructure::scansAndTheirLeastData()
{
    QFETCH(QByteArray, jpeg);
    QFETCH(bool, readable);
    QFETCH(bool, progressive);
    QFETCH(int, scans);
    QFETCH(qint64, leastBytes);
    QFETCH(bool, ranOut);
    std::vector<uchar> exact(jpeg.begin(), jpeg.end());
    const IQImageStructure::JpegScans seen =
        IQImageStructure::jpegScans(exact.empty() ? nullptr : exact.data(), qint64(exact.size()));
    QCOMPARE(seen.readable, readable);
    QCOMPARE(seen.scans, scans);
    QCOMPARE(seen.ranOut, ranOut);
    if (!readable)
        return;
    QCOMPARE(seen.progressive, progressive);
    QVERIFY(!seen.arithmetic);
    QCOMPARE(seen.leastBytes, leastBytes);
}

QTEST_MAIN(TestJpegStructure)
#include "tst_jpegstructure.moc"
