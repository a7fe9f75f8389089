/*
 * Sets the process-wide cap on decoded images and answers, by arithmetic on sizes alone, whether a
 * picture fits it and whether a file is long enough to hold what its header claims. The cap is not
 * kept here: it lives in QImageReader and is read back when needed, so the verdicts follow
 * whatever install() last put there. The plausibility tests are independent of that cap and weigh
 * only the claim against the file's length.
 */
#include "files/IQImageLimits.h"

#include "files/IQImageIO.h"
#include "platform/MacOSIO.h"

#include <QCoreApplication>
#include <QImageReader>

#include <limits>

namespace {

// Fits readImage() to the decoder signature; the error text is dropped, so a failure reaches the
// platform layer as a null image only.
QImage platformRead(const QString& filePath, const MacOSIO::SizeRule& size)
{
    return IQImageIO::readImage(filePath, size);
}

} // namespace

void IQImageLimits::install()
{
    QImageReader::setAllocationLimit(allocationLimitMB);
    MacOSIO::setDecoder(platformRead);
}

bool IQImageLimits::exceedsLimit(const QSize& size, QImage::Format format, int limitMB)
{
    if (limitMB <= 0)
        limitMB = QImageReader::allocationLimit();
    // Qt takes a limit of 0 as no limit, so nothing exceeds it.
    if (limitMB <= 0 || !size.isValid())
        return false;
    const int depth = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    // Worked in double because the product can pass 32 bits: 30000 x 30000 at 32 bits is 3.6e9
    // bytes, about 3433 MB, which fits under 4096. Depths below 8 count as a byte a pixel.
    const double bytes = double(size.width()) * double(size.height()) * double(qMax(depth, 8)) / 8.0;
    return bytes > double(limitMB) * 1024.0 * 1024.0;
}

QImage::Format IQImageLimits::weighedByReaders(QImage::Format format)
{
    if (format == QImage::Format_Invalid || QImage::toPixelFormat(format).bitsPerPixel() < 32)
        return QImage::Format_ARGB32;
    return format;
}

int IQImageLimits::wholeLimitMB(bool reduced)
{
    const int cap = QImageReader::allocationLimit();
    // No cap becomes the largest int, not 0, since exceedsLimit() reads 0 as "use the cap in
    // force".
    if (!reduced)
        return cap > 0 ? cap : std::numeric_limits<int>::max();
    return cap > 0 ? qMin(cap, reducedWholeLimitMB) : reducedWholeLimitMB;
}

qint64 IQImageLimits::maxPixelsPerByte(IQImageStructure::Kind kind)
{
    using Kind = IQImageStructure::Kind;
    switch (kind) {
    case Kind::Jpeg:
        return 8192;
    case Kind::Png:
        return 8256;
    case Kind::Gif:
        return 10923;
    case Kind::Bmp:
        return 128;
    case Kind::Tiff:
        return 32768;
    case Kind::Vector:
        return 0;
    case Kind::Heif:
        // HEVC skips a flat block of 64 x 64 pixels on a bit or so.
        return 65536;
    case Kind::WebP:
    case Kind::Raw:
    case Kind::Unknown:
        break;
    }
    return 8192;
}

bool IQImageLimits::isPlausible(const QSize& claimed, qint64 fileBytes, IQImageStructure::Kind kind)
{
    if (!claimed.isValid() || claimed.isEmpty())
        return true;
    const qint64 pixels = qint64(claimed.width()) * qint64(claimed.height());
    if (pixels <= plausibleAnywayPixels)
        return true;
    const qint64 perByte = maxPixelsPerByte(kind);
    // Must come before the product, which a bound of 0 would turn into a refusal. For a JPEG
    // claiming 30000 x 30000, the product needs at least 109,864 bytes of file.
    if (perByte == 0)
        return true;
    // Both factors are below 2^31 and 2^15, so the product cannot overflow
    // for any file below 2^48 bytes.
    return pixels <= qMax<qint64>(fileBytes, 0) * perByte;
}

bool IQImageLimits::isPlausible(const QSize& claimed, qint64 fileBytes, IQImageStructure::Kind kind, qint64 leastBytes)
{
    if (leastBytes < 0)
        return isPlausible(claimed, fileBytes, kind);
    if (!claimed.isValid() || claimed.isEmpty())
        return true;
    return leastBytes <= fileBytes;
}

bool IQImageLimits::isPlausibleSamples(quint64 sampleBytes, qint64 fileBytes)
{
    // The floor is 67,108,864 bytes; beyond it a 20,000-byte file passes up to 81,920,000.
    if (sampleBytes <= quint64(plausibleAnywayPixels) * 4)
        return true;
    // Below 2^51 bytes of file the product cannot overflow.
    return sampleBytes <= quint64(qMax<qint64>(fileBytes, 0)) * quint64(tiffBytesPerByte);
}

QString IQImageLimits::tooLargeMessage(const QSize& size, int limitMB)
{
    return QCoreApplication::translate("IQImageLimits",
                                       "The image of %1 x %2 pixels is too large to open "
                                       "(more than %3 MB of memory).")
        .arg(size.width())
        .arg(size.height())
        .arg(limitMB > 0 ? limitMB : QImageReader::allocationLimit());
}

QString IQImageLimits::implausibleMessage(const QSize& claimed, qint64 fileBytes)
{
    return QCoreApplication::translate("IQImageLimits",
                                       "The file claims an image of %1 x %2 pixels, more than its %3 bytes "
                                       "can hold: it is damaged or incomplete.")
        .arg(claimed.width())
        .arg(claimed.height())
        .arg(fileBytes);
}
