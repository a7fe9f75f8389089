// HEIF (a phone's HEIC) through libheif. What the file's boxes claim is
// judged before anything is decoded: libheif's own limit on a side, then the
// upright size against the file and the memory cap like every other format.
// libheif applies the file's rotation, mirror and crop boxes itself; the EXIF
// block inside the file is never read, since it describes the picture before
// those boxes and applying both would turn a portrait twice.
//
// Only the primary picture is read: further pictures of a collection or a
// sequence, depth and other auxiliary pictures are left.
#include "files/IQImageDecoders.h"
#include "files/IQImageLimits.h"

#include <QBuffer>
#include <QFileDevice>
#include <QIODevice>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include <libheif/heif.h>

namespace {

// libheif registers its codecs once for the process.
void initialise()
{
    static std::once_flag once;
    std::call_once(once, [] { heif_init(nullptr); });
}

// The bytes of the file the job reads: mapped where it is a file, the
// buffer's own where it is in memory.
class Bytes
{
public:
    explicit Bytes(const IQImageDecoders::Job& job)
    {
        if (auto* buffer = qobject_cast<QBuffer*>(job.device)) {
            m_data = reinterpret_cast<const uchar*>(buffer->data().constData());
            m_size = buffer->data().size();
            return;
        }
        if (auto* file = qobject_cast<QFileDevice*>(job.device)) {
            if (uchar* mapped = job.bytes > 0 ? file->map(0, job.bytes) : nullptr) {
                m_file = file;
                m_mapped = mapped;
                m_data = mapped;
                m_size = job.bytes;
                return;
            }
        }
        job.device->seek(0);
        m_copy = job.device->readAll();
        m_data = reinterpret_cast<const uchar*>(m_copy.constData());
        m_size = m_copy.size();
    }
    ~Bytes()
    {
        if (m_mapped)
            m_file->unmap(m_mapped);
    }
    Bytes(const Bytes&) = delete;
    Bytes& operator=(const Bytes&) = delete;

    const uchar* data() const { return m_data; }
    qint64 size() const { return m_size; }

private:
    const uchar* m_data = nullptr;
    qint64 m_size = 0;
    QFileDevice* m_file = nullptr;
    uchar* m_mapped = nullptr;
    QByteArray m_copy;
};

struct ContextFree
{
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleFree
{
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageFree
{
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree
{
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleFree>;
using Image = std::unique_ptr<heif_image, ImageFree>;
using Options = std::unique_ptr<heif_decoding_options, OptionsFree>;

// The largest side libheif is to accept: beyond the memory cap at any
// aspect, so the cap itself (with its message) decides below it.
constexpr int sideLimit = 1 << 20;

quint32 big32(const uchar* p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

// Calls `visit(type, payload, payloadSize)` for each box in [data, data +
// size); false when a box runs past the end.
template <typename Visit>
bool forEachBox(const uchar* data, qint64 size, Visit visit)
{
    qint64 at = 0;
    while (at + 8 <= size) {
        qint64 length = big32(data + at);
        qint64 header = 8;
        if (length == 1) { // a 64-bit size follows the type
            if (at + 16 > size)
                return false;
            length = (qint64(big32(data + at + 8)) << 32) | big32(data + at + 12);
            header = 16;
        } else if (length == 0) { // to the end of the file
            length = size - at;
        }
        if (length < header || length > size - at)
            return false;
        if (!visit(data + at + 4, data + at + header, length - header))
            return true;
        at += length;
    }
    return true;
}

// True when every picture item the file lists is coded in HEVC (or built of
// such: a grid, an overlay, a derived copy). libheif also decodes AV1 in
// the same container, which is an AVIF file: never offered, and libheif's
// AV1 decoders leak on damaged streams, so such a file is not handed over.
bool holdsOnlyHevc(const uchar* data, qint64 size)
{
    bool only = true;
    forEachBox(data, size, [&](const uchar* type, const uchar* payload, qint64 bytes) {
        if (std::memcmp(type, "meta", 4) != 0)
            return true;
        if (bytes < 4)
            return false;
        // A full box: version and flags, then its boxes.
        forEachBox(payload + 4, bytes - 4, [&](const uchar* inner, const uchar* list, qint64 listBytes) {
            if (std::memcmp(inner, "iinf", 4) != 0)
                return true;
            if (listBytes < 6)
                return false;
            const qint64 skip = list[0] == 0 ? 6 : 8; // version 0 counts in 16 bits, else 32
            forEachBox(list + skip, listBytes - skip, [&](const uchar* entry, const uchar* info, qint64 infoBytes) {
                if (std::memcmp(entry, "infe", 4) != 0 || infoBytes < 4 || info[0] < 2)
                    return true;
                // Version 2 has a 16-bit item number, 3 a 32-bit one; then
                // the protection index and the item's type.
                const qint64 typeAt = info[0] == 2 ? 8 : 10;
                if (infoBytes < typeAt + 4)
                    return true;
                const uchar* itemType = info + typeAt;
                for (const char* coded : {"av01", "jpeg", "j2k1", "unci", "avc1", "vvc1"})
                    if (std::memcmp(itemType, coded, 4) == 0)
                        only = false;
                return only;
            });
            return false;
        });
        return false;
    });
    return only;
}

// The file's structure read, and its primary picture; null when libheif
// cannot read them (the file is damaged, or no HEIF still picture).
struct Opened
{
    Context context;
    Handle primary;
};

Opened open(const uchar* data, qint64 size)
{
    initialise();
    Opened opened;
    if (!holdsOnlyHevc(data, size))
        return Opened();
    opened.context.reset(heif_context_alloc());
    if (!opened.context || size <= 0)
        return Opened();
    heif_context_set_maximum_image_size_limit(opened.context.get(), sideLimit);
    // Decoding stays on the calling thread: the road's callers run many
    // reads at once already.
    heif_context_set_max_decoding_threads(opened.context.get(), 0);
    if (heif_context_read_from_memory_without_copy(opened.context.get(), data, size_t(size), nullptr).code
        != heif_error_Ok)
        return Opened();
    heif_image_handle* primary = nullptr;
    if (heif_context_get_primary_image_handle(opened.context.get(), &primary).code != heif_error_Ok || !primary)
        return Opened();
    opened.primary.reset(primary);
    return opened;
}

// The file's own thumbnail of the primary picture when it is at least
// `target` (upright) on both sides, the smallest such; else null.
Handle thumbnailFor(heif_image_handle* primary, QSize target)
{
    const int count = heif_image_handle_get_number_of_thumbnails(primary);
    if (count <= 0 || !target.isValid())
        return Handle();
    std::vector<heif_item_id> ids(static_cast<size_t>(count));
    const int listed = heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
    Handle best;
    for (int i = 0; i < listed; ++i) {
        heif_image_handle* thumbnail = nullptr;
        if (heif_image_handle_get_thumbnail(primary, ids[size_t(i)], &thumbnail).code != heif_error_Ok || !thumbnail)
            continue;
        Handle held(thumbnail);
        const QSize size(heif_image_handle_get_width(thumbnail), heif_image_handle_get_height(thumbnail));
        if (size.width() < target.width() || size.height() < target.height())
            continue;
        if (!best
            || qint64(size.width()) * size.height()
                   < qint64(heif_image_handle_get_width(best.get())) * heif_image_handle_get_height(best.get()))
            best = std::move(held);
    }
    return best;
}

// One row of libheif's interleaved samples (8 bits, or `bits` in 16-bit
// little-endian words) to ARGB, alpha as stored. Wider samples are brought
// to 8 bits with rounding, or, with `colour`, through the file's colour
// profile from their full depth (`wide` a row of 16-bit RGBA).
void convertRow(const uchar* in, int width, int bits, bool alpha, const IQColorConversion* colour,
                std::vector<quint16>& wide, QRgb* out)
{
    const int channels = alpha ? 4 : 3;
    if (bits <= 8) {
        for (int x = 0; x < width; ++x, in += channels)
            out[x] = qRgba(in[0], in[1], in[2], alpha ? in[3] : 255);
        return;
    }
    const auto* samples = reinterpret_cast<const quint16*>(in);
    const quint32 top = (1u << bits) - 1;
    if (colour) {
        // Widened to the full 16 bits, the conversion's own input.
        for (int x = 0; x < width; ++x, samples += channels) {
            quint16* pixel = wide.data() + 4 * size_t(x);
            for (int c = 0; c < 3; ++c)
                pixel[c] = quint16((qMin<quint32>(samples[c], top) * 65535u + top / 2) / top);
            pixel[3] = alpha ? quint16((qMin<quint32>(samples[3], top) * 65535u + top / 2) / top) : 65535;
        }
        colour->rgba16Row(wide.data(), out, width);
        return;
    }
    auto eight = [top](quint32 v) { return int((qMin(v, top) * 255u + top / 2) / top); };
    for (int x = 0; x < width; ++x, samples += channels)
        out[x] = qRgba(eight(samples[0]), eight(samples[1]), eight(samples[2]), alpha ? eight(samples[3]) : 255);
}

} // namespace

IQImageDecoders::Result IQImageDecoders::readHeif(const Job& job)
{
    const Bytes bytes(job);
    const Opened opened = open(bytes.data(), bytes.size());
    if (!opened.primary)
        return failed(IQImageIO::damagedMessage());
    heif_image_handle* primary = opened.primary.get();

    // The size libheif gives is upright: its transformations applied.
    const QSize upright(heif_image_handle_get_width(primary), heif_image_handle_get_height(primary));
    if (upright.width() < 1 || upright.height() < 1)
        return failed(IQImageIO::damagedMessage());
    const bool alpha = heif_image_handle_has_alpha_channel(primary);
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    Result result;
    if (!judgeHeader(job, upright, format, QImageIOHandler::TransformationNone, &result))
        return result;

    const QSize target = storedTarget(job, upright, QImageIOHandler::TransformationNone);
    Handle thumbnail = thumbnailFor(primary, target);
    heif_image_handle* chosen = thumbnail ? thumbnail.get() : primary;
    const bool chosenAlpha = heif_image_handle_has_alpha_channel(chosen);
    const int bits = qMax(8, heif_image_handle_get_luma_bits_per_pixel(chosen));
    if (bits > 16)
        return failed(IQImageIO::damagedMessage());
    const heif_chroma chroma = bits > 8 ? (chosenAlpha ? heif_chroma_interleaved_RRGGBBAA_LE
                                                       : heif_chroma_interleaved_RRGGBB_LE)
                                        : (chosenAlpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);

    // A picture decoded whole only to be reduced is held to the reduced
    // read's allowance, as every format decoded whole is.
    const QSize decodedSize(heif_image_handle_get_width(chosen), heif_image_handle_get_height(chosen));
    if (IQImageLimits::exceedsLimit(decodedSize, QImage::Format_ARGB32, int(job.wholeLimit >> 20)))
        return failed(IQImageLimits::tooLargeMessage(upright, int(job.wholeLimit >> 20)));

    Options options(heif_decoding_options_alloc());
    if (!options)
        return failed(IQImageLimits::tooLargeMessage(upright));
    // Data the decoder cannot make sense of end the read, rather than show
    // grey where they were.
    options->strict_decoding = 1;
    // A grid states its size twice, in its image's box and in its own data,
    // and libheif decodes to the second: no side may be decoded much larger
    // than the size judged above. The margin is a tile's overhang past the
    // picture's edge (writers use tiles of 512 pixels or fewer); the
    // picture is held to its stated size exactly once decoded.
    constexpr int tileMargin = 512;
    heif_context_set_maximum_image_size_limit(opened.context.get(),
                                              qMax(decodedSize.width(), decodedSize.height()) + tileMargin + 1);
    heif_image* decodedImage = nullptr;
    const heif_error decodedError = heif_decode_image(chosen, &decodedImage, heif_colorspace_RGB, chroma, options.get());
    Image decoded(decodedImage);
    // Past the limit above the file contradicts itself: it is damaged.
    const bool memory = decodedError.code == heif_error_Memory_allocation_error
                        && decodedError.subcode != heif_suberror_Security_limit_exceeded;
    if (decodedError.code != heif_error_Ok || !decoded)
        return failed(memory ? IQImageLimits::tooLargeMessage(upright) : IQImageIO::damagedMessage());
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(decoded.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(decoded.get(), heif_channel_interleaved);
    const int bytesPerPixel = (chosenAlpha ? 4 : 3) * (bits > 8 ? 2 : 1);
    if (!plane || QSize(width, height) != decodedSize || stride < width * bytesPerPixel)
        return failed(IQImageIO::damagedMessage());

    const bool premultiplied = chosenAlpha && heif_image_handle_is_premultiplied_alpha(chosen);
    QImage image(width, height,
                 !chosenAlpha ? QImage::Format_RGB32
                 : premultiplied ? QImage::Format_ARGB32_Premultiplied
                                 : QImage::Format_ARGB32);
    if (image.isNull())
        return failed(IQImageLimits::tooLargeMessage(upright));
    // Deep samples go through the colour profile from their full depth
    // (colours not premultiplied: the profile's curves are not linear).
    const IQColorConversion* colour = bits > 8 && !premultiplied && job.colour
                                              && job.colour->model() == IQColorConversion::Model::Rgb
                                          ? job.colour
                                          : nullptr;
    std::vector<quint16> wide(colour ? size_t(width) * 4 : 0);
    for (int y = 0; y < height; ++y)
        convertRow(plane + qsizetype(y) * stride, width, bits, chosenAlpha, colour, wide,
                   reinterpret_cast<QRgb*>(image.scanLine(y)));
    decoded.reset();

    result.image = target.isValid() ? scaledTo(std::move(image), target) : std::move(image);
    if (result.image.isNull())
        return failed(IQImageLimits::tooLargeMessage(upright));
    result.coloured = colour != nullptr;
    result.status = Result::Done;
    return result;
}

IQColorProfile::Source IQImageDecoders::heifColour(const uchar* data, qint64 size)
{
    IQColorProfile::Source source;
    const Opened opened = open(data, size);
    if (!opened.primary)
        return source;
    heif_image_handle* primary = opened.primary.get();
    // libheif decodes every HEIF picture to RGB for us.
    source.pixels = IQColorProfile::Source::Pixels::Colour;
    switch (heif_image_handle_get_color_profile_type(primary)) {
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC: {
        const size_t length = heif_image_handle_get_raw_color_profile_size(primary);
        if (length == 0 || qint64(length) > IQColorProfile::profileLimit)
            break;
        QByteArray icc(qsizetype(length), Qt::Uninitialized);
        if (heif_image_handle_get_raw_color_profile(primary, icc.data()).code == heif_error_Ok)
            source.icc = icc;
        break;
    }
    case heif_color_profile_type_nclx: {
        heif_color_profile_nclx* nclx = nullptr;
        if (heif_image_handle_get_nclx_color_profile(primary, &nclx).code == heif_error_Ok && nclx) {
            source.nclxPrimaries = int(nclx->color_primaries);
            source.nclxTransfer = int(nclx->transfer_characteristics);
        }
        if (nclx)
            heif_nclx_color_profile_free(nclx);
        break;
    }
    default:
        break;
    }
    return source;
}
