/*
 * Writes generated pictures as PNG through IQPngWriter and IQImageIO, then checks the resulting
 * files independently of the code that made them. A picture from pattern() becomes bytes through
 * writePng(); chunksOf() splits and checks the framing, imageData() joins the IDAT payloads and
 * inflated() unpacks them, so that filters and bands can be looked at directly. Pixel values are
 * compared as 16-bit RGBA by difference(), mostly against what Qt's own writer keeps of the same
 * picture. Later tests cover failing devices, a file size limit and the save path by file name.
 * The tests share one four-thread executor but no pictures or files, so their order does not
 * matter.
 */
#include "files/IQImageIO.h"
#include "files/IQPngWriter.h"

#include "concurrency/CpuExecutor.h"
#include "ImageFixtures.h"
#include "support/FileSizeLimit.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QMetaEnum>
#include <QTemporaryDir>
#include <QtTest>

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>

namespace {

// Made on first use and kept until the program ends, so the data rows share one set of threads
// instead of starting new ones. It is also the default executor of writePng().
CpuExecutor& fourThreads()
{
    static CpuExecutor executor(4);
    return executor;
}

// An empty result means that the write failed, with the reason in `error` if one was passed.
// Callers that skip this check fail a step later, since chunksOf() finds no signature in empty
// bytes. A `bandBytes` of 0 leaves the band size to the writer.
QByteArray writePng(const QImage& image, qint64 bandBytes, CpuExecutor& executor = fourThreads(),
                    QString* error = nullptr)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    IQPngWriter::Settings settings;
    settings.executor = &executor;
    settings.bandBytes = bandBytes;
    if (!IQPngWriter::write(image, &buffer, error, settings))
        return QByteArray();
    return bytes;
}

// A picture with smooth gradients, edges and some noise, so that every
// filter wins somewhere. With `alpha` the alpha varies over the whole
// range, fully transparent included; else every pixel is opaque.
QImage pattern(int width, int height, QImage::Format format, bool alpha, quint32 seed = 7)
{
    // Every picture starts as 16-bit RGBA and is narrowed only at the end, so all formats come
    // from the same values. `seed` is passed by value, so equal arguments give equal pictures on
    // each call.
    QImage image(width, height, QImage::Format_RGBA64);
    for (int y = 0; y < height; ++y) {
        auto* p = reinterpret_cast<quint16*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // A linear congruential step, wrapping modulo 2^32 by unsigned arithmetic. The noise
            // is taken from the top byte because the low bits of such a generator repeat after
            // short periods.
            seed = seed * 1664525u + 1013904223u;
            const quint32 noise = seed >> 24;
            // Cells of 9 by 5 pixels, of which every fourth along a row or column of cells is an
            // edge cell. At x = 0, y = 0 the sum is 0, so the picture starts in one.
            const bool edge = ((x / 9) + (y / 5)) % 4 == 0;
            // A ramp over the full width with the noise on top; the mask makes sums past 65535
            // wrap round to dark values. The product x * 65535 is an int and fits for x up to
            // 32768, which bounds the widths to ask for. max() keeps a width of 1 from dividing by
            // zero.
            p[4 * x + 0] = quint16((x * 65535 / std::max(1, width - 1) + noise * 40) & 0xFFFF);
            p[4 * x + 1] = quint16(edge ? 60000 - noise * 20 : (y * 65535 / std::max(1, height - 1)));
            p[4 * x + 2] = quint16(((x + y) * 997 + (noise & 15) * 257) & 0xFFFF);
            // At x = 0, y = 0 the remainder is 0, so the first pixel is fully transparent whenever
            // `alpha` is set. Even a 1x1 picture therefore needs its alpha channel.
            p[4 * x + 3] = alpha ? quint16(((x * 13 + y * 7) % 5) == 0 ? 0 : (x * 4099 + y * 2111 + noise) & 0xFFFF)
                                 : 0xFFFF;
        }
    }
    if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono || format == QImage::Format_MonoLSB) {
        // A small palette made by hand, with translucent entries when asked.
        QList<QRgb> table;
        // The factors keep each component within 0 to 255 up to the last entry: i = 36 gives red
        // 252 and green 75. Of the two entries of a mono picture, only the second can be
        // translucent, with alpha 6.
        for (int i = 0; i < (format == QImage::Format_Indexed8 ? 37 : 2); ++i)
            table << qRgba(i * 7, 255 - i * 5, (i * 91) % 256, alpha && i % 3 == 1 ? i * 6 : 255);
        QImage indexed(width, height, format);
        indexed.setColorTable(table);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                indexed.setPixel(x, y, uint((x * 3 + y * 5 + (x * y) % 7) % table.size()));
        return indexed;
    }
    return image.convertToFormat(format);
}

// One chunk without its length and CRC, which chunksOf() has used up by then. `type` holds the
// four letters.
struct Chunk
{
    QByteArray type;
    QByteArray data;
};

// The chunks of a PNG, each with its CRC checked; empty with a message on
// any fault of the framing.
QList<Chunk> chunksOf(const QByteArray& file, QString* fault)
{
    QList<Chunk> chunks;
    if (!file.startsWith("\x89PNG\r\n\x1a\n")) {
        *fault = "no signature";
        return {};
    }
    qsizetype at = 8;
    // PNG numbers are big-endian. The cast to uchar stops bytes from 0x80 up from being
    // sign-extended into the higher bits. It does not check the range itself, so the size tests
    // below must come before each use.
    auto u32 = [&file](qsizetype i) {
        return quint32(uchar(file[i])) << 24 | quint32(uchar(file[i + 1])) << 16 | quint32(uchar(file[i + 2])) << 8
             | quint32(uchar(file[i + 3]));
    };
    while (at < file.size()) {
        // Length, type and CRC take 4 bytes each, so 12 is the size of a chunk without data. This
        // must hold before the length may be read.
        if (at + 12 > file.size()) {
            *fault = "a chunk runs past the end";
            return {};
        }
        const quint32 length = u32(at);
        // The length is widened before the addition, so that a huge value is not wrapped to a
        // small one in 32 bits.
        if (at + 12 + qsizetype(length) > file.size()) {
            *fault = "a chunk runs past the end";
            return {};
        }
        Chunk chunk {file.mid(at + 4, 4), file.mid(at + 8, length)};
        // The CRC covers the type and the data but not the length field: it starts at `at` + 4 and
        // runs over `length` + 4 bytes. The stored value follows the data.
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(file.constData() + at + 4), length + 4);
        if (crc != u32(at + 8 + length)) {
            *fault = "bad CRC on " + QString::fromLatin1(chunk.type);
            return {};
        }
        chunks << chunk;
        at += 12 + length;
    }
    if (chunks.isEmpty() || chunks.first().type != "IHDR" || chunks.last().type != "IEND") {
        *fault = "IHDR not first or IEND not last";
        return {};
    }
    return chunks;
}

// The IDAT chunks of a PNG are pieces of a single zlib stream, so their data is joined in file
// order before anything is inflated. `count`, if given, receives the number of pieces, which the
// band tests compare with the number of bands.
QByteArray imageData(const QList<Chunk>& chunks, int* count = nullptr)
{
    QByteArray data;
    int idats = 0;
    for (const Chunk& chunk : chunks)
        if (chunk.type == "IDAT") {
            data += chunk.data;
            ++idats;
        }
    if (count)
        *count = idats;
    return data;
}

// The zlib stream inflated whole; null with a message unless it ends
// exactly at its end with a matching Adler-32.
QByteArray inflated(const QByteArray& stream, qsizetype expected, QString* fault)
{
    // The spare byte lets a stream that is too long show itself: one byte too many still inflates
    // and gives a size of expected + 1, while more than that leaves the output full and inflate()
    // does not report the end of the stream.
    QByteArray out(expected + 1, '\0');
    z_stream z {};
    inflateInit(&z);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData()));
    z.avail_in = uInt(stream.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int status = inflate(&z, Z_FINISH);
    const qsizetype produced = qsizetype(z.total_out);
    // inflate() stops at the end of the zlib stream, so input left over means there are bytes
    // behind the checksum. That counts as a fault even when the status is good.
    const bool whole = z.avail_in == 0;
    inflateEnd(&z);
    if (status != Z_STREAM_END || !whole) {
        *fault = QStringLiteral("inflate: status %1, %2 bytes left").arg(status).arg(z.avail_in);
        return QByteArray();
    }
    out.truncate(produced);
    // A zlib stream ends with the Adler-32 of the uncompressed bytes, big-endian. A stream that
    // reached Z_STREAM_END has these four bytes, so stepping back from its end stays inside the
    // array.
    const uchar* tail = reinterpret_cast<const uchar*>(stream.constData() + stream.size() - 4);
    const quint32 stored = quint32(tail[0]) << 24 | quint32(tail[1]) << 16 | quint32(tail[2]) << 8 | tail[3];
    // The inner call with a null pointer returns the start value of the sum, which is 1 and not 0.
    if (stored != adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(out.constData()), uInt(out.size()))) {
        *fault = "Adler-32 does not match";
        return QByteArray();
    }
    return out;
}

// What readWithLibpng() found. An empty `error` means success; otherwise `pixels` is null. The two
// numbers stay at -1 if reading failed before the header was known.
struct LibpngRead
{
    QImage pixels; // RGBA64
    int colourType = -1;
    int bitDepth = -1;
    QString error;
};

// The read position of libpngRead() in the file's bytes. It only points to them, so the array must
// outlive the reading.
struct LibpngSource
{
    const QByteArray* bytes;
    qsizetype at = 0;
};

// libpng requires that its error handler does not return. The message goes into the LibpngRead
// registered as the error pointer, and the jump leads back to the setjmp() in readWithLibpng().
void libpngError(png_structp png, png_const_charp message)
{
    static_cast<LibpngRead*>(png_get_error_ptr(png))->error = QString::fromLatin1(message);
    png_longjmp(png, 1);
}

// Warnings do not stop a decode, so they do not fail a test either.
void libpngWarning(png_structp, png_const_charp) {}

void libpngRead(png_structp png, png_bytep to, size_t size)
{
    auto* source = static_cast<LibpngSource*>(png_get_io_ptr(png));
    // png_error() does not return, so the copy below is reached only when all the bytes asked for
    // are there.
    if (source->at + qsizetype(size) > source->bytes->size())
        png_error(png, "read past the end");
    std::memcpy(to, source->bytes->constData() + source->at, size);
    source->at += qsizetype(size);
}

// The file decoded by libpng itself, every colour type expanded to 16-bit
// RGBA (an 8-bit value v becoming v * 257), as Qt's RGBA64 holds it.
LibpngRead readWithLibpng(const QByteArray& file)
{
    LibpngRead result;
    LibpngSource source {&file};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &result, libpngError, libpngWarning);
    png_infop info = png_create_info_struct(png);
    // Declared ahead of setjmp(), so that an error jump does not leave the scope of a vector
    // without destroying it.
    std::vector<png_bytep> rows;
    // setjmp() gives 0 when called directly; a png_error() in any call below comes back here with
    // a nonzero value. The picture is dropped so that a half-read one is not taken for a whole
    // one.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        result.pixels = QImage();
        return result;
    }
    png_set_read_fn(png, &source, libpngRead);
    png_read_info(png, info);
    // Type and depth are taken before the conversions below are set up, because the tests want
    // what the file holds and not what the rows are expanded to.
    result.colourType = png_get_color_type(png, info);
    result.bitDepth = png_get_bit_depth(png, info);
    // Palettes, low bit depths and tRNS entries are expanded first, then samples go to 16 bits and
    // grey to RGB. The opaque filler is added only where the file has given no alpha.
    png_set_expand(png);
    png_set_expand_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
    // PNG stores 16-bit samples with the high byte first, while RGBA64 holds them in the machine's
    // own order.
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        png_set_swap(png);
    png_read_update_info(png, info);
    const int width = int(png_get_image_width(png, info));
    const int height = int(png_get_image_height(png, info));
    // Four samples of two bytes make 8 bytes a pixel. Rows of any other size would not match the
    // lines of the image that libpng is about to write into.
    if (png_get_rowbytes(png, info) != size_t(width) * 8)
        png_error(png, "rows are not 16-bit RGBA");
    result.pixels = QImage(width, height, QImage::Format_RGBA64);
    for (int y = 0; y < height; ++y)
        rows.push_back(result.pixels.scanLine(y));
    png_read_image(png, rows.data());
    // Reads on to IEND, so a fault in the chunks behind the image data is reported as well.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

// Brings a picture to the common form for comparing. The conversion also turns premultiplied
// colours into plain ones; clearing the colour space takes away the tag and leaves the pixel
// values as they are.
QImage rgba64(const QImage& image)
{
    QImage values = image.convertToFormat(QImage::Format_RGBA64);
    values.setColorSpace(QColorSpace());
    return values;
}

// Empty when both hold the same 16-bit RGBA values, else where they first differ.
QString difference(const QImage& a, const QImage& b)
{
    // The loops walk both pictures with the size of `a`, so sizes are settled first. Two null
    // images have equal sizes and count as the same, so a caller has to rule out a null
    // expectation itself.
    if (a.size() != b.size())
        return QStringLiteral("sizes differ: %1x%2 and %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgba64*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgba64*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (p[x] != q[x])
                return QStringLiteral("pixel %1,%2: %3 and %4")
                    .arg(x)
                    .arg(y)
                    .arg(quint64(p[x]), 16, 16, QChar('0'))
                    .arg(quint64(q[x]), 16, 16, QChar('0'));
    }
    return QString();
}

// What Qt's own PNG writer keeps of a picture, as Qt reads it back.
QImage throughQtWriter(const QImage& image)
{
    // The trip through a file applies whatever narrowing Qt does for the format, such as half
    // floats to 8 bits. Compared with the source picture, that loss would look like a fault of the
    // writer under test.
    return rgba64(QImage::fromData(ImageFixtures::encode(image, "png"), "png"));
}

// Refuses every byte past the first `room`, as a full disk would.
class FullDevice : public QIODevice
{
public:
    explicit FullDevice(qint64 room)
        : room(room)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        // A write is taken whole or refused whole: with 5 bytes of room, a write of 8 fails and
        // leaves the room at 5. Accepted bytes are only counted, not kept.
        if (size > room) {
            setErrorString("No space left on the test device");
            return -1;
        }
        room -= size;
        return size;
    }

private:
    qint64 room;
};

} // namespace

// Qt Test calls each slot ending in _data first, then runs the slot of the same name once for each
// row of that table. Slots without a table run once.
class TestPngWriter : public QObject
{
    Q_OBJECT

private slots:
    void writesEveryRowAndBand_data();
    void writesEveryRowAndBand();
    void sameAsQtWriterForEveryFormat_data();
    void sameAsQtWriterForEveryFormat();
    void oddPicturesMakeValidFiles_data();
    void oddPicturesMakeValidFiles();
    void rowsFilteredByLeastSumOfMagnitudes();
    void sameBytesWhateverTheThreads();
    void keepsColourSpaceResolutionAndText_data();
    void keepsColourSpaceResolutionAndText();
    void aboutTheSizeOfQtWriter();
    void refusedBytesAreReported_data();
    void refusedBytesAreReported();
    void fullFileSystemIsReportedAndLeavesOldFile();
    void everySaveOfPngComesHere();
};

void TestPngWriter::writesEveryRowAndBand_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<qint64>("bandBytes"); // 0: the writer's choice
    QTest::addColumn<int>("colourType");
    QTest::addColumn<int>("bitDepth");
    QTest::addColumn<int>("bands"); // IDAT chunks, one a band; -1: not checked

    using F = QImage;
    // Bands of `rows` rows of `lineBytes` filtered bytes (a filter byte
    // and the samples) are asked for as rows * lineBytes.
    QTest::newRow("1x1 opaque") << pattern(1, 1, F::Format_ARGB32, false) << qint64(0) << 2 << 8 << 1;
    QTest::newRow("1x1 transparent") << pattern(1, 1, F::Format_ARGB32, true) << qint64(0) << 6 << 8 << 1;
    QTest::newRow("one row") << pattern(517, 1, F::Format_RGB32, false) << qint64(1) << 2 << 8 << 1;
    // A band holds at least one row, so asking for 1 byte gives as many bands as the picture has
    // rows, here 300.
    QTest::newRow("one column, a band a row") << pattern(1, 300, F::Format_ARGB32, true) << qint64(1) << 6 << 8 << 300;
    QTest::newRow("1237x3, a band a row") << pattern(1237, 3, F::Format_RGB888, false) << qint64(1) << 2 << 8 << 3;
    QTest::newRow("1237x3, one band") << pattern(1237, 3, F::Format_RGB888, false) << qint64(0) << 2 << 8 << 1;
    // 301 * 3 + 1 = 904 bytes a row: the 32 KB before a band spans 19 bands.
    QTest::newRow("bands of 2 rows") << pattern(301, 40, F::Format_RGB32, false) << qint64(2 * 904) << 2 << 8 << 20;
    // A row takes 300 * 3 + 1 = 901 bytes. Seven bands of 7 rows cover 49 of the 50 rows, and the
    // eighth holds the one left.
    QTest::newRow("bands of 7 rows, the last of 1")
        << pattern(300, 50, F::Format_RGB32, false) << qint64(7 * 901) << 2 << 8 << 8;
    // A row takes 333 * 4 + 1 = 1333 bytes and 5333 are asked for. The size is rounded up to whole
    // rows, so a band has 5 rows and 77 rows need 16 bands; rounding down to 4 rows would give 20.
    QTest::newRow("band one byte past 4 rows")
        << pattern(333, 77, F::Format_ARGB32_Premultiplied, true) << qint64(4 * 1333 + 1) << 6 << 8 << 16;
    // 11000 * 3 + 1 = 33001 bytes, more than the 32768 that deflate can look back, so a single row
    // already fills the dictionary.
    QTest::newRow("rows wider than the dictionary")
        << pattern(11000, 4, F::Format_RGB32, false) << qint64(1) << 2 << 8 << 4;
    QTest::newRow("opaque ARGB32 photo, default bands")
        << pattern(1600, 1200, F::Format_ARGB32, false) << qint64(0) << 2 << 8 << -1;
    QTest::newRow("ARGB32 with transparency, default bands")
        << pattern(1600, 1200, F::Format_ARGB32, true) << qint64(0) << 6 << 8 << -1;
    QTest::newRow("RGBA8888 opaque") << pattern(99, 20, F::Format_RGBA8888, false) << qint64(1) << 2 << 8 << 20;
    QTest::newRow("RGBA8888 premultiplied")
        << pattern(99, 20, F::Format_RGBA8888_Premultiplied, true) << qint64(1) << 6 << 8 << 20;
    QTest::newRow("16-bit RGBA") << pattern(257, 33, F::Format_RGBA64, true) << qint64(1) << 6 << 16 << 33;
    QTest::newRow("16-bit RGBA, all opaque") << pattern(257, 33, F::Format_RGBA64, false) << qint64(1) << 2 << 16 << 33;
    QTest::newRow("16-bit RGBX") << pattern(257, 33, F::Format_RGBX64, false) << qint64(0) << 2 << 16 << 1;
    // A row takes 257 * 8 + 1 = 2057 bytes, so 3000 rounds up to 2 rows and 33 rows make 17 bands.
    QTest::newRow("16-bit premultiplied")
        << pattern(257, 33, F::Format_RGBA64_Premultiplied, true) << qint64(3000) << 6 << 16 << 17;
    QTest::newRow("grey 8") << pattern(1001, 9, F::Format_Grayscale8, false) << qint64(1) << 0 << 8 << 9;
    QTest::newRow("grey 16") << pattern(999, 9, F::Format_Grayscale16, false) << qint64(1) << 0 << 16 << 9;
    QTest::newRow("palette") << pattern(203, 31, F::Format_Indexed8, false) << qint64(1) << 3 << 8 << 31;
    QTest::newRow("palette with alpha") << pattern(203, 31, F::Format_Indexed8, true) << qint64(0) << 3 << 8 << 1;
    QTest::newRow("mono") << pattern(77, 13, F::Format_Mono, false) << qint64(1) << 3 << 1 << 13;
    QTest::newRow("mono LSB") << pattern(77, 13, F::Format_MonoLSB, false) << qint64(0) << 3 << 1 << 1;
    QTest::newRow("30-bit with alpha") << pattern(65, 17, F::Format_A2BGR30_Premultiplied, true) << qint64(1) << 6 << 8
                                       << 17;
    QTest::newRow("half float, opaque") << pattern(65, 17, F::Format_RGBA16FPx4, false) << qint64(1) << 2 << 8 << 17;
    QTest::newRow("RGB16") << pattern(65, 17, F::Format_RGB16, false) << qint64(1) << 2 << 8 << 17;
}

// Checks one file in layers: header and band count, then the filter byte of each row, then the
// pixels as read by Qt, by libpng and by IQImageIO. Three readers are used so that a file only one
// of them tolerates still fails.
void TestPngWriter::writesEveryRowAndBand()
{
    QFETCH(QImage, image);
    QFETCH(qint64, bandBytes);
    QFETCH(int, colourType);
    QFETCH(int, bitDepth);
    QFETCH(int, bands);

    QString error;
    const QByteArray file = writePng(image, bandBytes, fourThreads(), &error);
    QVERIFY2(!file.isEmpty(), qPrintable(error));

    QString fault;
    const QList<Chunk> chunks = chunksOf(file, &fault);
    QVERIFY2(!chunks.isEmpty(), qPrintable(fault));
    // The IHDR data starts with width and height, 4 bytes each, so byte 8 is the bit depth and
    // byte 9 the colour type.
    QCOMPARE(int(uchar(chunks.first().data[8])), bitDepth);
    QCOMPARE(int(uchar(chunks.first().data[9])), colourType);
    int idats = 0;
    const QByteArray stream = imageData(chunks, &idats);
    if (bands >= 0)
        QCOMPARE(idats, bands);

    const int channels = colourType == 2 ? 3 : colourType == 6 ? 4 : 1;
    // Bits are rounded up to whole bytes, and one is added for the filter byte. The mono picture
    // 77 pixels wide gives (77 + 7) / 8 + 1 = 11.
    const qsizetype lineBytes = (qsizetype(image.width()) * channels * bitDepth + 7) / 8 + 1;
    const QByteArray raw = inflated(stream, lineBytes * image.height(), &fault);
    QVERIFY2(!raw.isNull(), qPrintable(fault));
    QCOMPARE(raw.size(), lineBytes * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const int filter = uchar(raw[y * lineBytes]);
        // Indices and bits below a byte are left unfiltered, as libpng does.
        QVERIFY2(colourType == 3 ? filter == 0 : filter <= 4, qPrintable(QString("row %1: filter %2").arg(y).arg(filter)));
    }

    const QImage expected = throughQtWriter(image);
    // Without this, an expectation that failed to decode would match a result that failed as well.
    QVERIFY(!expected.isNull());
    const QString byQt = difference(rgba64(QImage::fromData(file, "png")), expected);
    QVERIFY2(byQt.isEmpty(), qPrintable("read by Qt: " + byQt));
    const LibpngRead byLibpng = readWithLibpng(file);
    QVERIFY2(byLibpng.error.isEmpty(), qPrintable(byLibpng.error));
    const QString libpngDifference = difference(byLibpng.pixels, expected);
    QVERIFY2(libpngDifference.isEmpty(), qPrintable("read by libpng: " + libpngDifference));
    // The program's own reader takes the sRGB-tagged file as it is.
    const QString ours = difference(rgba64(IQImageIO::readImage(file, "png", {})), expected);
    QVERIFY2(ours.isEmpty(), qPrintable("read by IQImageIO: " + ours));
}

void TestPngWriter::sameAsQtWriterForEveryFormat_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("alpha");

    const QMetaEnum formats = QMetaEnum::fromType<QImage::Format>();
    // Starts at Format_Mono to leave out Format_Invalid, which comes before it. Formats added by a
    // later Qt join the test by themselves.
    for (int f = QImage::Format_Mono; f < QImage::NImageFormats; ++f)
        for (bool alpha : {false, true})
            QTest::addRow("%s, %s", formats.valueToKey(f), alpha ? "translucent" : "opaque") << f << alpha;
}

void TestPngWriter::sameAsQtWriterForEveryFormat()
{
    QFETCH(int, format);
    QFETCH(bool, alpha);

    const QImage image = pattern(41, 13, QImage::Format(format), alpha);
    QVERIFY(!image.isNull());
    // An 8-bit RGB row of this picture takes 41 * 3 + 1 = 124 bytes, so 200 splits its 13 rows
    // into several bands.
    const QByteArray file = writePng(image, 200);
    QString fault;
    const QList<Chunk> chunks = chunksOf(file, &fault);
    QVERIFY2(!chunks.isEmpty(), qPrintable(fault));
    const QString byQt = difference(rgba64(QImage::fromData(file, "png")), throughQtWriter(image));
    QVERIFY2(byQt.isEmpty(), qPrintable(byQt));

    // A picture every pixel of which is opaque has no alpha channel, in
    // whatever format it came.
    bool transparent = false;
    // Transparency is looked up in the pixels rather than taken from `alpha`, because formats
    // without an alpha channel turn a translucent pattern opaque.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            transparent |= qAlpha(argb.pixel(x, y)) != 255;
    const int colourType = uchar(chunks.first().data[9]);
    if (!transparent) {
        QVERIFY2(colourType != 4 && colourType != 6, qPrintable(QString("colour type %1").arg(colourType)));
        for (const Chunk& chunk : chunks)
            QVERIFY(chunk.type != "tRNS");
    }
    // Palette pictures and pictures with only grey pixels are left out, as they may rightly have
    // another colour type. All other opaque ones must be plain RGB.
    if (!transparent && image.format() != QImage::Format_Indexed8 && image.format() != QImage::Format_Mono
        && image.format() != QImage::Format_MonoLSB && !image.isGrayscale())
        QCOMPARE(colourType, 2);
}

void TestPngWriter::oddPicturesMakeValidFiles_data()
{
    QTest::addColumn<QImage>("image");

    QImage noTable(9, 4, QImage::Format_Indexed8);
    noTable.fill(3);
    QTest::newRow("indices, no colour table") << noTable;
    QImage shortTable = pattern(30, 7, QImage::Format_Indexed8, false);
    shortTable.setColorTable(shortTable.colorTable().mid(0, 5)); // pixels use up to 36
    QTest::newRow("indices past the colour table") << shortTable;
    QImage monoNoTable(13, 3, QImage::Format_Mono);
    monoNoTable.fill(1);
    monoNoTable.setColorTable({});
    QTest::newRow("mono, no colour table") << monoNoTable;
    QImage wide(40, 3, QImage::Format_ARGB32);
    wide.fill(Qt::transparent);
    QTest::newRow("all transparent") << wide;
    const QImage big = pattern(64, 64, QImage::Format_RGB32, false);
    QTest::newRow("a view with padded rows") << big.copy(3, 5, 17, 11);
    QImage padded(reinterpret_cast<const uchar*>(big.constBits()), 30, 20, big.bytesPerLine(), QImage::Format_RGB32);
    QTest::newRow("a view of another picture's rows") << padded;
}

// Each picture is written twice, with a band for each row and with the writer's own band size.
// Only libpng reads the result, as the strictness about palette indices is what matters here.
void TestPngWriter::oddPicturesMakeValidFiles()
{
    QFETCH(QImage, image);

    for (qint64 bandBytes : {qint64(1), qint64(0)}) {
        QString error;
        const QByteArray file = writePng(image, bandBytes, fourThreads(), &error);
        QVERIFY2(!file.isEmpty(), qPrintable(error));
        const LibpngRead back = readWithLibpng(file);
        QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
        QCOMPARE(back.pixels.size(), image.size());
        QImage expected = rgba64(image.convertToFormat(QImage::Format_ARGB32));
        // For index formats the expectation is built again from the table, so it does not rest on
        // what Qt's conversion makes of an index that has no entry.
        if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono) {
            // Each index past the table stands for opaque black.
            const QList<QRgb> table = image.colorTable();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const int index = image.pixelIndex(x, y);
                    expected.setPixelColor(x, y, QColor::fromRgba(index < table.size() ? table[index] : qRgb(0, 0, 0)));
                }
        }
        QCOMPARE(difference(back.pixels, expected), QString());
    }
}

void TestPngWriter::rowsFilteredByLeastSumOfMagnitudes()
{
    // Each row's filter worked out by hand: the filtered bytes are read as
    // signed, and the first of equal sums wins (None, Sub, Up, Average, Paeth).
    const uchar rows[6][6] = {
        {0, 40, 0, 40, 0, 40},       // None 120, Up 120, Average 160, Sub and Paeth 200: None
        {0, 20, 10, 25, 12, 26},     // each byte the mean of its left and upper: Average 0
        {0, 20, 10, 25, 12, 26},     // the row above again: Up 0 (before Paeth's 0)
        {10, 20, 30, 40, 50, 60},    // Sub 60, Paeth 75, Average 89, Up 117, None 210: Sub
        {255, 255, 255, 255, 255, 255}, // Sub 1 (255 reads as -1) beats None 6
        {255, 0, 255, 0, 255, 0},    // None 3 (signed), Up 3, Paeth 5, Sub 6: None, the first
    };
    QImage image(6, 6, QImage::Format_Grayscale8);
    // Copied row by row, because QImage pads its lines to 4 bytes: six pixels take up 8.
    for (int y = 0; y < 6; ++y)
        std::memcpy(image.scanLine(y), rows[y], 6);

    QString fault;
    const QList<Chunk> chunks = chunksOf(writePng(image, 0), &fault);
    QVERIFY2(!chunks.isEmpty(), qPrintable(fault));
    // Six rows of 7 bytes each, the filter byte and six samples.
    const QByteArray raw = inflated(imageData(chunks), 7 * 6, &fault);
    QVERIFY2(!raw.isNull(), qPrintable(fault));
    QList<int> filters;
    for (int y = 0; y < 6; ++y)
        filters << uchar(raw[y * 7]);
    // The 3 for the second row depends on the mean being rounded down: its fifth sample has 25 to
    // the left and 0 above, and (25 + 0) / 2 gives 12.
    QCOMPARE(filters, (QList<int> {0, 3, 2, 1, 1, 0}));
}

void TestPngWriter::sameBytesWhateverTheThreads()
{
    // Each band is made alone from the picture: the bytes cannot depend on
    // which thread made which band, or when.
    CpuExecutor one(1);
    for (const QImage& image : {pattern(500, 300, QImage::Format_ARGB32, true), pattern(123, 200, QImage::Format_RGB32, false)}) {
        const QByteArray single = writePng(image, 5000, one);
        QVERIFY(!single.isEmpty());
        // Repeated because the threads may finish their bands in another order each time, and one
        // run could match by luck.
        for (int run = 0; run < 3; ++run)
            QCOMPARE(writePng(image, 5000, fourThreads()), single);
    }
}

void TestPngWriter::keepsColourSpaceResolutionAndText_data()
{
    QTest::addColumn<QColorSpace>("space");
    QTest::newRow("sRGB") << QColorSpace(QColorSpace::SRgb);
    QTest::newRow("Adobe RGB") << QColorSpace(QColorSpace::AdobeRgb);
    QTest::newRow("untagged") << QColorSpace();
}

void TestPngWriter::keepsColourSpaceResolutionAndText()
{
    QFETCH(QColorSpace, space);

    QImage image = pattern(40, 30, QImage::Format_RGB32, false);
    image.setColorSpace(space);
    // 300 / 0.0254 is 11811 dots a metre. The vertical value differs, so that swapped axes would
    // show.
    image.setDotsPerMeterX(11811); // 300 dpi
    image.setDotsPerMeterY(5906);
    // One negative coordinate shows that offsets are stored with their sign.
    image.setOffset(QPoint(-3, 17));
    image.setText("Title", "Wood, in Latin-1: \u00e9t\u00e9");
    image.setText("Comment", QString::fromUtf8("\u6728\u76ee")); // needs UTF-8

    const QByteArray file = writePng(image, 0);
    QString fault;
    const QList<Chunk> chunks = chunksOf(file, &fault);
    QVERIFY2(!chunks.isEmpty(), qPrintable(fault));
    QStringList types;
    for (const Chunk& chunk : chunks)
        types << QString::fromLatin1(chunk.type);
    // The two checks together allow at most one kind of tag: sRGB gets its own short chunk, any
    // other valid space a profile, and an untagged picture neither.
    QCOMPARE(types.contains("sRGB"), space == QColorSpace(QColorSpace::SRgb));
    QCOMPARE(types.contains("iCCP"), space.isValid() && space != QColorSpace(QColorSpace::SRgb));

    const QImage back = QImage::fromData(file, "png");
    QCOMPARE(back.colorSpace(), space);
    QCOMPARE(back.dotsPerMeterX(), 11811);
    QCOMPARE(back.dotsPerMeterY(), 5906);
    QCOMPARE(back.offset(), QPoint(-3, 17));
    QCOMPARE(back.text("Title"), image.text("Title"));
    QCOMPARE(back.text("Comment"), image.text("Comment"));
}

void TestPngWriter::aboutTheSizeOfQtWriter()
{
    // The same filters and deflate level: the bands cost their ends only.
    for (const QImage& image : {pattern(1600, 1200, QImage::Format_RGB32, false), pattern(1600, 1200, QImage::Format_ARGB32, true)}) {
        const qsizetype ours = writePng(image, 0).size();
        const qsizetype qt = ImageFixtures::encode(image, "png").size();
        // The bound is two percent over Qt's size. A failed write gives an empty array, which
        // would pass that bound, hence the test for more than 0.
        QVERIFY2(ours > 0 && ours <= qt * 102 / 100, qPrintable(QString("%1 bytes beside Qt's %2").arg(ours).arg(qt)));
    }
}

void TestPngWriter::refusedBytesAreReported_data()
{
    QTest::addColumn<qint64>("room");
    QTest::newRow("nothing") << qint64(0);
    QTest::newRow("within the signature") << qint64(5);
    // The signature takes 8 bytes and IHDR 25, so 40 lets those 33 through and refuses a chunk
    // after them.
    QTest::newRow("within the header chunks") << qint64(40);
    QTest::newRow("within the image data") << qint64(20000);
}

void TestPngWriter::refusedBytesAreReported()
{
    QFETCH(qint64, room);

    FullDevice device(room);
    IQPngWriter::Settings settings;
    settings.executor = &fourThreads();
    settings.bandBytes = 4096;
    QString error;
    // The picture has 200 rows of 1201 filtered bytes, so with bands of 4096 bytes there is work
    // left when the device refuses.
    QVERIFY(!IQPngWriter::write(pattern(300, 200, QImage::Format_ARGB32, true), &device, &error, settings));
    // The text must be the device's own, which shows that the cause is passed on rather than
    // replaced by a general message.
    QCOMPARE(error, QString("No space left on the test device"));
}

void TestPngWriter::fullFileSystemIsReportedAndLeavesOldFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("collage.png");
    const QImage old = pattern(20, 10, QImage::Format_RGB32, false);
    // This first save must succeed, as its bytes are what the failed save has to leave in place.
    QVERIFY(IQImageIO::writeImage(old, target));
    QFile oldFile(target);
    QVERIFY(oldFile.open(QIODevice::ReadOnly));
    const QByteArray before = oldFile.readAll();
    oldFile.close();

    QString error;
    bool written = true;
    {
        // The file system refuses every byte past 64 KB, as a full disk
        // would (with EFBIG rather than ENOSPC).
        FileSizeLimit limit(64 * 1024);
        // The limit lives only in this block, so it is gone before the checks below. The picture
        // has 600 rows of 3201 filtered bytes, nearly 2 MB before compression.
        written = IQImageIO::writeImage(pattern(800, 600, QImage::Format_ARGB32, true), target, &error);
    }
    QVERIFY(!written);
    QCOMPARE(error, qt_error_string(EFBIG));
    // Opened again by name, so it reads whatever now stands at the target, whether or not the file
    // was replaced.
    QVERIFY(oldFile.open(QIODevice::ReadOnly));
    QCOMPARE(oldFile.readAll(), before);
    // Hidden files are listed too, so a leftover temporary file would fail the test.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList {"collage.png"});
}

void TestPngWriter::everySaveOfPngComesHere()
{
    // An opaque ARGB32 picture (what a canvas renders for output) saved
    // through the one write road comes out without alpha and tagged sRGB.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The suffix is in capitals, so the format must be recognised whatever the case of the name.
    const QString target = dir.filePath("out.PNG");
    const QImage image = pattern(120, 80, QImage::Format_ARGB32, false);
    QString error;
    QVERIFY2(IQImageIO::writeImage(image, target, &error), qPrintable(error));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString fault;
    const QList<Chunk> chunks = chunksOf(file.readAll(), &fault);
    QVERIFY2(!chunks.isEmpty(), qPrintable(fault));
    QCOMPARE(int(uchar(chunks.first().data[9])), 2);
    bool tagged = false;
    for (const Chunk& chunk : chunks)
        tagged |= chunk.type == "sRGB";
    // pattern() sets no colour space, so the tag must come from the save path. The writer called
    // directly leaves an untagged picture without one, as keepsColourSpaceResolutionAndText()
    // checks.
    QVERIFY(tagged);
    QCOMPARE(difference(rgba64(QImage(target)), throughQtWriter(image)), QString());
}

// Supplies main(). The moc output is included below because the class with Q_OBJECT is declared in
// this source file and not in a header.
QTEST_MAIN(TestPngWriter)
#include "tst_pngwriter.moc"
