#include "files/IQImageIO.h"

#include "files/IQAreaScaler.h"
#include "files/IQColorProfile.h"
#include "files/IQImageDecoders.h"
#include "files/IQImageLimits.h"
#include "files/IQImageStructure.h"
#include "files/IQPngWriter.h"
#include "files/ImageIOText.h"
#include "files/WholeWrite.h"
#include "rawplugin/RawIOHandler.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Decoded = IQImageDecoders::Result;

using ImageIOText::tr;

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

// QFile forgets its name when it is opened on a descriptor, and Qt's
// readers pick a decoder by the name's suffix (camera RAW files by it
// alone): the name is given back here.
class NamedFile : public QFile
{
public:
    explicit NamedFile(const QString& name)
        : m_name(name)
    {
    }
    QString fileName() const override { return m_name; }

private:
    QString m_name;
};

// The picture's bytes, open for reading, with what their start says.
struct Input
{
    std::unique_ptr<QIODevice> device;
    QFileDevice* file = nullptr;   // when reading a file
    QByteArray memory;             // when reading bytes in memory
    QByteArray format;             // a format the bytes must be of, or empty
    qint64 bytes = 0;
    QByteArray head;
    IQImageStructure::Kind kind = IQImageStructure::Kind::Unknown;
};

// Opens `path` only when it is a regular file: the descriptor is opened
// without waiting (a FIFO would wait for a writer for ever) and looked at
// before anything is read, so nothing can be swapped in between.
bool openFile(const QString& path, Input* input, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        setError(error, qt_error_string(errno));
        return false;
    }
    struct stat status{};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        setError(error, IQImageIO::damagedMessage());
        return false;
    }
    // A regular file never waits; its reads may block as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    auto file = std::make_unique<NamedFile>(path);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        setError(error, file->errorString());
        return false;
    }
    input->bytes = qint64(status.st_size);
    input->head = file->peek(16);
    input->kind = IQImageStructure::kind(input->head, path);
    input->file = file.get();
    input->device = std::move(file);
    return true;
}

void openMemory(const QByteArray& bytes, const QByteArray& format, Input* input)
{
    input->memory = bytes;
    input->format = format.toLower();
    auto buffer = std::make_unique<QBuffer>(&input->memory);
    buffer->open(QIODevice::ReadOnly);
    input->device = std::move(buffer);
    input->bytes = bytes.size();
    input->head = bytes.left(16);
    input->kind = IQImageStructure::kind(input->head, QString());
}

// False when bytes that must be of `format` start as another format we know.
bool formatAgrees(const Input& input)
{
    using Kind = IQImageStructure::Kind;
    if (input.format.isEmpty())
        return true;
    const QByteArray& f = input.format;
    switch (input.kind) {
    case Kind::Jpeg:
        return f == "jpeg" || f == "jpg";
    case Kind::Png:
        return f == "png";
    case Kind::Gif:
        return f == "gif";
    case Kind::Bmp:
        return f == "bmp";
    case Kind::Tiff:
        return f == "tiff" || f == "tif";
    case Kind::WebP:
        return f == "webp";
    case Kind::Heif:
        return f == "heic" || f == "heif" || f == "heics" || f == "heifs";
    default:
        return true;
    }
}

// The format a reader's handler names, or Format_Invalid. A handler meeting
// a broken header can answer with a number that is no format at all: take
// it as a number and keep only real formats.
QImage::Format readerFormat(QImageReader& reader)
{
    const int formatNumber = int(reader.imageFormat());
    return formatNumber > QImage::Format_Invalid && formatNumber < QImage::NImageFormats
               ? QImage::Format(formatNumber)
               : QImage::Format_Invalid;
}

// The user's message for a read of `reader` that gave a null image; call it
// right after the read, on the same thread.
QString readFailure(QImageReader& reader, const Input& input)
{
    const QString rawReason = RawIOHandler::takeLastReadError();
    if (!rawReason.isEmpty())
        return QCoreApplication::translate("IQImageIO", "The camera RAW file cannot be read (%1).").arg(rawReason);
    const QSize size = reader.size();
    if (IQImageLimits::exceedsLimit(size, IQImageLimits::weighedByReaders(readerFormat(reader))))
        return IQImageLimits::tooLargeMessage(size);
    // A file that starts as an image of a format we know, with data its
    // decoder could not read: the file is damaged, whatever words the
    // decoder has for it.
    if (reader.error() == QImageReader::InvalidDataError && input.kind != IQImageStructure::Kind::Unknown)
        return IQImageIO::damagedMessage();
    return reader.errorString();
}

// `look(data, size)` over the whole of the input's bytes. A file is mapped
// where possible: the structural walks touch each byte once, and a large
// file costs no copy.
template <typename Look>
auto overBytes(const Input& input, Look look)
{
    if (!input.file)
        return look(reinterpret_cast<const uchar*>(input.memory.constData()), qint64(input.memory.size()));
    if (uchar* data = input.bytes > 0 ? input.file->map(0, input.bytes) : nullptr) {
        auto seen = look(static_cast<const uchar*>(data), input.bytes);
        input.file->unmap(data);
        return seen;
    }
    const qint64 at = input.file->pos();
    input.file->seek(0);
    const QByteArray all = input.file->readAll();
    input.file->seek(at);
    return look(reinterpret_cast<const uchar*>(all.constData()), qint64(all.size()));
}

// False when the bytes stop before the end their structure announces (the
// formats whose Qt decoders fill what never arrived).
bool isComplete(const Input& input)
{
    if (!IQImageStructure::hasCompletenessCheck(input.kind))
        return true;
    return overBytes(input, [&input](const uchar* data, qint64 size) {
        return IQImageStructure::isComplete(input.kind, data, size);
    });
}

// The JPEG's markers walked. The headers of a photograph (EXIF with its
// thumbnail, XMP, a colour profile) lie in its first hundred KB or so: a
// sequential file, nearly every photograph, is walked on those bytes
// alone, read as the decoder will read them; the whole file is walked
// (mapped) only for a progressive file, whose every scan counts, or when
// the headers run longer.
IQImageStructure::JpegScans walkJpeg(const Input& input)
{
    if (input.file) {
        constexpr qint64 headBytes = 128 * 1024;
        input.device->seek(0);
        const QByteArray head = input.device->read(headBytes);
        input.device->seek(0);
        const IQImageStructure::JpegScans scans =
            IQImageStructure::jpegScans(reinterpret_cast<const uchar*>(head.constData()), head.size());
        if (!scans.ranOut || head.size() >= input.bytes)
            return scans;
    }
    return overBytes(input, IQImageStructure::jpegScans);
}

// `image` (upright) brought down to `target` by averaging areas, in bands
// so that a picture in a compact format is never widened to 32 bits whole;
// enlarged smoothly where the target is larger.
QImage reduced(const QImage& image, QSize target)
{
    if (!target.isValid() || image.size() == target)
        return image;
    const QSize down = target.boundedTo(image.size());
    QImage out = image;
    if (down != image.size()) {
        using Rows = IQAreaScaler::Rows;
        const bool alpha = image.hasAlphaChannel();
        const bool grey = image.format() == QImage::Format_Grayscale8;
        const QImage::Format rows = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        IQAreaScaler scaler(image.size(), down, grey ? Rows::Grey : alpha ? Rows::Alpha : Rows::Opaque);
        if (!scaler.isValid())
            return QImage();
        constexpr int band = 64;
        for (int y = 0; y < image.height(); y += band) {
            const int count = qMin(band, image.height() - y);
            if (grey) {
                for (int row = 0; row < count; ++row)
                    scaler.addGreyRow(image.constScanLine(y + row));
                continue;
            }
            QImage part(image.constScanLine(y), image.width(), count, image.bytesPerLine(), image.format());
            part.setColorTable(image.colorTable());
            const QImage converted = part.format() == rows ? part : part.convertToFormat(rows);
            if (converted.isNull())
                return QImage();
            for (int row = 0; row < count; ++row)
                scaler.addRow(reinterpret_cast<const QRgb*>(converted.constScanLine(row)));
        }
        out = scaler.result();
    }
    return IQImageDecoders::scaledTo(out, target);
}

// `judged`: a decoder of ours has judged the header already, knowing the
// file's coding better than the format's bound does.
Decoded readWithQt(Input& input, const IQImageDecoders::Job& job, bool judged)
{
    using Kind = IQImageStructure::Kind;
    input.device->seek(0);
    std::unique_ptr<QIODevice> kept;
    if (input.kind == Kind::Png)
        kept = overBytes(input, [&input](const uchar* data, qint64 size) {
            return IQImageDecoders::pngWithoutUnusedChunks(input.device.get(), data, size);
        });
    QImageReader reader(kept ? kept.get() : input.device.get(), input.format);
    reader.setAutoTransform(true);
    QSize stored = reader.size();
    // A BMP stored top-down states a negative height, and Qt's reader
    // passes it on as the size although it decodes the picture upright.
    if (input.kind == Kind::Bmp && stored.height() < 0 && stored.height() != std::numeric_limits<int>::min())
        stored.setHeight(-stored.height());
    const QSize claimed = IQImageStructure::claimedSize(input.kind, input.head, stored);
    if (!judged && !IQImageLimits::isPlausible(claimed, input.bytes, input.kind))
        return IQImageDecoders::failed(IQImageLimits::implausibleMessage(claimed, input.bytes));

    const auto turn = reader.transformation();
    Decoded result;
    if (job.headerOnly) {
        if (!stored.isValid() || stored.isEmpty()) {
            RawIOHandler::takeLastReadError();
            return IQImageDecoders::failed(input.kind == Kind::Unknown ? reader.errorString()
                                                                       : IQImageIO::damagedMessage());
        }
        result.size = turn & QImageIOHandler::TransformationRotate90 ? stored.transposed() : stored;
        result.status = Decoded::Done;
        return result;
    }
    if (!isComplete(input))
        return IQImageDecoders::failed(IQImageIO::damagedMessage());

    const bool reducedRead = job.rule && *job.rule;
    // RAW files give their camera's preview, vector files render at the
    // size asked: both are asked for the reduced size directly.
    const bool readsScaled = input.kind == Kind::Raw || input.kind == Kind::Vector;
    if (reducedRead && stored.isValid() && !stored.isEmpty()) {
        const QSize target = IQImageDecoders::storedTarget(job, stored, turn);
        if (readsScaled) {
            if (IQImageLimits::exceedsLimit(target, QImage::Format_ARGB32))
                return IQImageDecoders::failed(IQImageLimits::tooLargeMessage(claimed));
            reader.setScaledSize(target);
        } else if (IQImageLimits::exceedsLimit(claimed, IQImageLimits::weighedByReaders(readerFormat(reader)),
                                               int(job.wholeLimit >> 20))) {
            return IQImageDecoders::failed(IQImageLimits::tooLargeMessage(claimed, int(job.wholeLimit >> 20)));
        }
    }

    RawIOHandler::takeLastReadError();
    QImage image = reader.read();
    if (image.isNull())
        return IQImageDecoders::failed(readFailure(reader, input));
    if (reducedRead && job.colour) {
        // Converted before it is reduced: a thumbnail is the average of the
        // picture's sRGB values, as the whole picture reduced would be.
        image = job.colour->apply(std::move(image));
        if (image.isNull())
            return IQImageDecoders::failed(IQImageLimits::tooLargeMessage(claimed, int(job.wholeLimit >> 20)));
        result.coloured = image.colorSpace() == QColorSpace(QColorSpace::SRgb);
    }
    if (reducedRead) {
        const QSize wanted = (*job.rule)(image.size());
        image = reduced(image, wanted.isValid() ? wanted.expandedTo(QSize(1, 1)) : wanted);
        if (image.isNull())
            return IQImageDecoders::failed(IQImageLimits::tooLargeMessage(claimed, int(job.wholeLimit >> 20)));
    }
    result.image = image;
    result.status = Decoded::Done;
    return result;
}

// The one place a picture's colours are brought into sRGB, whichever
// decoder read it. A picture that needs no conversion, or whose file says
// nothing usable of its colours, keeps its values and is given no colour
// space: every picture the road returns holds sRGB values, and a writer
// never takes a tag that came with the file for one that still applies.
Decoded inSrgb(Decoded decoded, const IQColorConversion* colour)
{
    if (decoded.status != Decoded::Done || decoded.image.isNull())
        return decoded;
    if (decoded.coloured) {
        decoded.image.setColorSpace(QColorSpace(QColorSpace::SRgb));
        return decoded;
    }
    if (!colour) {
        decoded.image.setColorSpace(QColorSpace());
        return decoded;
    }
    const QSize size = decoded.image.size();
    decoded.image = colour->apply(std::move(decoded.image));
    if (decoded.image.isNull())
        return IQImageDecoders::failed(IQImageLimits::tooLargeMessage(size));
    // A picture of another model than the profile's was left as it was,
    // and is read as untagged.
    if (decoded.image.colorSpace() != QColorSpace(QColorSpace::SRgb))
        decoded.image.setColorSpace(QColorSpace());
    return decoded;
}

// The road every read takes once its bytes are open.
Decoded read(Input& input, const IQImageIO::SizeRule* rule, bool headerOnly)
{
    using Kind = IQImageStructure::Kind;
    if (input.bytes <= 0 || !formatAgrees(input))
        return IQImageDecoders::failed(IQImageIO::damagedMessage());

    IQImageDecoders::Job job;
    job.device = input.device.get();
    job.bytes = input.bytes;
    job.kind = input.kind;
    job.rule = rule && *rule ? rule : nullptr;
    job.headerOnly = headerOnly;
    job.wholeLimit = qint64(IQImageLimits::wholeLimitMB(job.rule != nullptr)) << 20;

    // What the file says of its colours, looked for only when pixels are
    // wanted: a size query never pays for a profile.
    std::shared_ptr<const IQColorConversion> colour;
    if (!headerOnly)
        colour = IQColorConversion::make(overBytes(input, [&input](const uchar* data, qint64 size) {
            return IQColorProfile::find(input.kind, data, size);
        }));
    job.colour = colour.get();

    Decoded decoded;
    decoded.status = Decoded::Declined;
    switch (input.kind) {
    case Kind::Jpeg: {
        const IQImageStructure::JpegScans scans = walkJpeg(input);
        job.jpeg = &scans;
        decoded = IQImageDecoders::readJpeg(job);
        break;
    }
    case Kind::Png:
        decoded = IQImageDecoders::readPngRows(job);
        break;
    case Kind::Tiff:
        decoded = IQImageDecoders::readTiffRows(job);
        break;
    case Kind::Heif:
        decoded = IQImageDecoders::readHeif(job);
        break;
    default:
        break;
    }
    if (decoded.status == Decoded::Declined)
        decoded = readWithQt(input, job, decoded.judged);
    return inSrgb(std::move(decoded), colour.get());
}

QImage finish(const Decoded& decoded, QString* error)
{
    if (decoded.status == Decoded::Done && !decoded.image.isNull())
        return decoded.image;
    setError(error, decoded.error.isEmpty() ? IQImageIO::damagedMessage() : decoded.error);
    return QImage();
}

QSize finishSize(const Decoded& decoded, QString* error)
{
    if (decoded.status == Decoded::Done && decoded.size.isValid())
        return decoded.size;
    setError(error, decoded.error.isEmpty() ? IQImageIO::damagedMessage() : decoded.error);
    return QSize();
}

// What a picture says beside its pixels: colour space, resolution, offset
// and texts.
void copyTags(const QImage& from, QImage* to)
{
    to->setColorSpace(from.colorSpace());
    to->setDotsPerMeterX(from.dotsPerMeterX());
    to->setDotsPerMeterY(from.dotsPerMeterY());
    to->setOffset(from.offset());
    for (const QString& key : from.textKeys())
        to->setText(key, from.text(key));
}

// A view of the same pixels in another format of the same layout, with the
// picture's own tags; null where the pixels cannot be viewed so.
QImage viewAs(const QImage& image, QImage::Format format)
{
    QImage view(const_cast<uchar*>(image.constBits()), image.width(), image.height(), image.bytesPerLine(), format);
    if (!view.isNull())
        copyTags(image, &view);
    return view;
}

// `image` as written: sRGB values, and for the formats that can say so, a
// tag that says it, so that a colour-managed viewer shows exactly them. A
// picture that came with another colour space (not from this road, which
// converts) is converted first.
QImage inSrgbForWriting(const QImage& image, const QByteArray& format)
{
    const QColorSpace srgb(QColorSpace::SRgb);
    const QColorSpace wanted = format == "jpg" || format == "jpeg" || format == "png" ? srgb : QColorSpace();
    if (image.colorSpace().isValid() && image.colorSpace() != srgb) {
        QImage converted = image.convertedToColorSpace(srgb);
        converted.setColorSpace(wanted);
        return converted;
    }
    if (image.colorSpace() == wanted)
        return image;
    // Tagging a picture the caller still holds would copy all its pixels
    // (a large collage's export twice over): the tag goes on a view of
    // them instead, which the writer only reads while `image` lives.
    QImage view = viewAs(image, image.format());
    if (view.isNull())
        return image;
    view.setColorTable(image.colorTable());
    view.setColorSpace(wanted);
    return view;
}

// True for the formats whose files hold no transparency, which their Qt
// writers drop by keeping the colour under it.
bool isOpaqueFormat(const QByteArray& format)
{
    static const QByteArray opaque[] = {"jpg", "jpeg", "bmp", "ppm", "pgm", "pbm"};
    return std::find(std::begin(opaque), std::end(opaque), format) != std::end(opaque);
}

// What is written of `image` as `format`. A picture whose every pixel is
// opaque is written without alpha, in any format: its files are smaller and
// faster to write, and a reader has nothing to blend. A translucent one
// written where the format holds no transparency is laid over white, as
// image editors do: the writers would drop the alpha and show colour that
// was hidden under it (a soft shadow or a faint glow as a hard, opaque
// shape). Null when memory runs out.
QImage forWriting(const QImage& image, const QByteArray& format)
{
    if (!image.hasAlphaChannel())
        return image;
    if (!IQPngWriter::hasTransparency(image)) {
        // Opaque 32-bit pixels are already RGB32's, so no copy is made.
        if (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied)
            return viewAs(image, QImage::Format_RGB32);
        return image.convertToFormat(image.depth() > 32 ? QImage::Format_RGBX64 : QImage::Format_RGB32);
    }
    if (!isOpaqueFormat(format))
        return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    if (flat.isNull())
        return flat;
    copyTags(image, &flat);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

} // namespace

QImage IQImageIO::readImage(const QString& path, QString* error)
{
    return readImage(path, SizeRule(), error);
}

QImage IQImageIO::readImage(const QString& path, const SizeRule& size, QString* error)
{
    Input input;
    if (!openFile(path, &input, error))
        return QImage();
    return finish(read(input, &size, false), error);
}

QImage IQImageIO::readImage(const QByteArray& bytes, const QByteArray& format, const SizeRule& size, QString* error)
{
    Input input;
    openMemory(bytes, format, &input);
    return finish(read(input, &size, false), error);
}

QSize IQImageIO::readSize(const QString& path, QString* error)
{
    Input input;
    if (!openFile(path, &input, error))
        return QSize();
    return finishSize(read(input, nullptr, true), error);
}

QSize IQImageIO::readSize(const QByteArray& bytes, const QByteArray& format, QString* error)
{
    Input input;
    openMemory(bytes, format, &input);
    return finishSize(read(input, nullptr, true), error);
}

QString IQImageIO::damagedMessage()
{
    return tr("The file is damaged or incomplete.");
}

bool IQImageIO::writeImage(const QImage& image, const QString& path, QString* error)
{
    if (image.isNull()) {
        setError(error, tr("There is no image to save."));
        return false;
    }
    const QString suffix = QFileInfo(path).suffix();
    const QByteArray format = suffix.toLower().toLatin1();
    if (format.isEmpty()) {
        setError(error, tr("The file name has no suffix to tell the image type."));
        return false;
    }
    if (!QImageWriter::supportedImageFormats().contains(format)) {
        setError(error, tr("Images cannot be saved as \"%1\" files.").arg(suffix));
        return false;
    }

    const QImage flat = forWriting(image, format); // may view the pixels of `image`
    if (flat.isNull()) {
        setError(error, IQImageLimits::tooLargeMessage(image.size()));
        return false;
    }
    const QImage written = inSrgbForWriting(flat, format); // may view the pixels of `image`

    // Qt's encoders do not tell a refused write from their own failure, and
    // the file's own error loses the system's words for a full disk, so
    // they encode into memory and the bytes are written after. Our PNG
    // encoder (which deflates on every core) reports the system's reason
    // itself and streams into the file.
    QByteArray bytes;
    if (format != "png") {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        if (!writer.write(written)) {
            // The encoders leave their reason in the log and report no more
            // than "unknown error".
            setError(error, writer.error() == QImageWriter::UnknownError
                                ? tr("The image could not be encoded as \"%1\".").arg(suffix)
                                : writer.errorString());
            return false;
        }
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        setError(error, file.errorString());
        return false;
    }
    QString reason;
    const bool complete = format == "png" ? IQPngWriter::write(written, &file, &reason)
                                          : WholeWrite::write(file, bytes, &reason);
    if (!complete) {
        setError(error, reason);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}
