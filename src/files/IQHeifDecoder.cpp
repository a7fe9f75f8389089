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

#include <array>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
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

// A big-endian unsigned number of `bytes` (0 to 8) bytes at `p`.
quint64 bigNumber(const uchar* p, int bytes)
{
    quint64 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | p[i];
    return value;
}

// Calls `visit(type, payload, payloadSize)` for each box in [data, data +
// size); false when a box runs past the end.
template <typename Visit>
bool forEachBox(const uchar* data, qint64 size, Visit visit)
{
    qint64 at = 0;
    while (at + 8 <= size) {
        qint64 length = qint64(bigNumber(data + at, 4));
        qint64 header = 8;
        if (length == 1) { // a 64-bit size follows the type
            if (at + 16 > size)
                return false;
            length = qint64(bigNumber(data + at + 8, 8));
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

// What the file's item boxes say of its pictures, read before libheif sees
// the file. libheif decodes a grid or an overlay to the size in its own data
// and judges only the size its image box states, so the two are compared
// here: a grid stating 24 x 32792 and laid out as 27000 x 26000 tiles would
// otherwise be decoded for half a minute before its size could be checked.
struct ItemLayout
{
    // Every picture item is coded in HEVC or built of such (a grid, an
    // overlay, a derived copy). libheif also decodes AV1 in the same
    // container, which is an AVIF file: never offered, and libheif's AV1
    // decoders leak on damaged streams, so such a file is not handed over.
    bool onlyHevc = true;
    // A grid or overlay whose data state another size than its image box.
    bool contradicts = false;
    // The largest picture any item states: what a decode of the primary
    // picture, or of anything it is derived from, can come to.
    QSize largest;

    void take(QSize size)
    {
        if (!largest.isValid() || qint64(size.width()) * size.height() > qint64(largest.width()) * largest.height())
            largest = size;
    }
};

// A cursor over a box's payload that refuses to read past its end.
class Reader
{
public:
    Reader(const uchar* data, qint64 size) : m_data(data), m_size(size) {}
    bool take(int bytes, quint64* value)
    {
        if (bytes < 0 || bytes > 8 || m_size - m_at < bytes)
            return false;
        *value = bigNumber(m_data + m_at, bytes);
        m_at += bytes;
        return true;
    }
    bool skip(qint64 bytes)
    {
        if (bytes < 0 || m_size - m_at < bytes)
            return false;
        m_at += bytes;
        return true;
    }

private:
    const uchar* m_data;
    qint64 m_size;
    qint64 m_at = 0;
};

struct Extent
{
    quint64 offset = 0;
    quint64 length = 0;
};
struct Location
{
    int method = 0; // 0: in the file, 1: in the 'idat' box
    std::vector<Extent> extents;
};

// The item locations ('iloc'); false where the box is cut or malformed.
bool readLocations(const uchar* data, qint64 size, std::map<quint32, Location>* locations)
{
    if (size < 4)
        return false;
    const int version = data[0];
    if (version > 2)
        return true; // a later form, left to libheif
    Reader in(data + 4, size - 4);
    quint64 sizes = 0, more = 0, count = 0;
    if (!in.take(1, &sizes) || !in.take(1, &more) || !in.take(version < 2 ? 2 : 4, &count))
        return false;
    const int offsetSize = int(sizes >> 4), lengthSize = int(sizes & 15), baseSize = int(more >> 4);
    const int indexSize = version > 0 ? int(more & 15) : 0;
    for (quint64 i = 0; i < count; ++i) {
        quint64 id = 0, method = 0, reference = 0, base = 0, extents = 0;
        if (!in.take(version < 2 ? 2 : 4, &id))
            return false;
        if (version > 0 && !in.take(2, &method))
            return false;
        if (!in.take(2, &reference) || !in.take(baseSize, &base) || !in.take(2, &extents))
            return false;
        Location location;
        location.method = int(method & 15);
        for (quint64 e = 0; e < extents; ++e) {
            quint64 index = 0;
            Extent extent;
            if (!in.take(indexSize, &index) || !in.take(offsetSize, &extent.offset)
                || !in.take(lengthSize, &extent.length))
                return false;
            extent.offset += base;
            // Only the first bytes of an item are ever looked at here.
            if (location.extents.size() < 4)
                location.extents.push_back(extent);
        }
        (*locations)[quint32(id)] = std::move(location);
    }
    return true;
}

// The first `want` bytes of an item's data, gathered from its extents in
// the file or in 'idat'; fewer when the item is shorter or lies elsewhere.
QByteArray itemStart(const Location& location, const uchar* file, qint64 fileSize, const uchar* idat,
                     qint64 idatSize, int want)
{
    const uchar* space = location.method == 0 ? file : location.method == 1 ? idat : nullptr;
    const qint64 spaceSize = location.method == 0 ? fileSize : idatSize;
    QByteArray start;
    if (!space)
        return start;
    for (const Extent& extent : location.extents) {
        if (start.size() >= want || extent.offset >= quint64(spaceSize))
            break;
        const qint64 available = spaceSize - qint64(extent.offset);
        qint64 length = extent.length == 0 ? available : qint64(qMin<quint64>(extent.length, quint64(available)));
        length = qMin<qint64>(length, want - start.size());
        start.append(reinterpret_cast<const char*>(space + extent.offset), length);
    }
    return start;
}

// The output size a grid's or overlay's data state; invalid when cut.
QSize derivedSize(const QByteArray& data, bool overlay)
{
    Reader in(reinterpret_cast<const uchar*>(data.constData()), data.size());
    quint64 version = 0, flags = 0, width = 0, height = 0;
    if (!in.take(1, &version) || !in.take(1, &flags) || version != 0)
        return QSize();
    // A grid's rows and columns (less one), an overlay's four fill values.
    if (!in.skip(overlay ? 8 : 2))
        return QSize();
    const int bytes = (flags & 1) ? 4 : 2;
    if (!in.take(bytes, &width) || !in.take(bytes, &height))
        return QSize();
    return QSize(int(qMin<quint64>(width, INT_MAX)), int(qMin<quint64>(height, INT_MAX)));
}

ItemLayout itemLayout(const uchar* data, qint64 size)
{
    ItemLayout layout;
    std::map<quint32, std::array<char, 4>> types;
    std::map<quint32, Location> locations;
    std::vector<QSize> propertySizes; // ispe by property index (1-based, 0 unused)
    std::map<quint32, std::vector<int>> associations;
    const uchar* idat = nullptr;
    qint64 idatSize = 0;

    forEachBox(data, size, [&](const uchar* type, const uchar* payload, qint64 bytes) {
        if (std::memcmp(type, "meta", 4) != 0)
            return true;
        if (bytes < 4)
            return false;
        // A full box: version and flags, then its boxes.
        forEachBox(payload + 4, bytes - 4, [&](const uchar* inner, const uchar* list, qint64 listBytes) {
            if (std::memcmp(inner, "iinf", 4) == 0 && listBytes >= 6) {
                const qint64 skip = list[0] == 0 ? 6 : 8; // version 0 counts in 16 bits, else 32
                forEachBox(list + skip, listBytes - skip, [&](const uchar* entry, const uchar* info, qint64 infoBytes) {
                    if (std::memcmp(entry, "infe", 4) != 0 || infoBytes < 4 || info[0] < 2)
                        return true;
                    // Version 2 has a 16-bit item number, 3 a 32-bit one;
                    // then the protection index and the item's type.
                    const int idBytes = info[0] == 2 ? 2 : 4;
                    const qint64 typeAt = 4 + idBytes + 2;
                    if (infoBytes < typeAt + 4)
                        return true;
                    std::array<char, 4> itemType;
                    std::memcpy(itemType.data(), info + typeAt, 4);
                    types[quint32(bigNumber(info + 4, idBytes))] = itemType;
                    return true;
                });
            } else if (std::memcmp(inner, "iloc", 4) == 0) {
                if (!readLocations(list, listBytes, &locations))
                    locations.clear();
            } else if (std::memcmp(inner, "idat", 4) == 0) {
                idat = list;
                idatSize = listBytes;
            } else if (std::memcmp(inner, "iprp", 4) == 0) {
                forEachBox(list, listBytes, [&](const uchar* part, const uchar* body, qint64 bodyBytes) {
                    if (std::memcmp(part, "ipco", 4) == 0) {
                        propertySizes.assign(1, QSize());
                        forEachBox(body, bodyBytes, [&](const uchar* property, const uchar* value, qint64 valueBytes) {
                            QSize stated;
                            if (std::memcmp(property, "ispe", 4) == 0 && valueBytes >= 12)
                                stated = QSize(int(qMin<quint64>(bigNumber(value + 4, 4), INT_MAX)),
                                               int(qMin<quint64>(bigNumber(value + 8, 4), INT_MAX)));
                            propertySizes.push_back(stated);
                            return true;
                        });
                    } else if (std::memcmp(part, "ipma", 4) == 0 && bodyBytes >= 4) {
                        const int version = body[0];
                        const bool wide = body[3] & 1;
                        Reader in(body + 4, bodyBytes - 4);
                        quint64 count = 0;
                        if (!in.take(4, &count))
                            return true;
                        for (quint64 i = 0; i < count; ++i) {
                            quint64 id = 0, listed = 0;
                            if (!in.take(version < 1 ? 2 : 4, &id) || !in.take(1, &listed))
                                break;
                            std::vector<int>& indices = associations[quint32(id)];
                            for (quint64 a = 0; a < listed; ++a) {
                                quint64 entry = 0;
                                if (!in.take(wide ? 2 : 1, &entry))
                                    return true;
                                indices.push_back(int(entry & (wide ? 0x7fff : 0x7f)));
                            }
                        }
                    }
                    return true;
                });
            }
            return true;
        });
        return false;
    });

    for (const auto& [id, type] : types) {
        for (const char* coded : {"av01", "jpeg", "j2k1", "unci", "avc1", "vvc1"})
            if (std::memcmp(type.data(), coded, 4) == 0)
                layout.onlyHevc = false;
        QSize stated;
        for (int index : associations[id])
            if (index > 0 && size_t(index) < propertySizes.size() && propertySizes[size_t(index)].isValid())
                stated = propertySizes[size_t(index)];
        if (stated.isValid())
            layout.take(stated);
        const bool grid = std::memcmp(type.data(), "grid", 4) == 0;
        const bool overlay = std::memcmp(type.data(), "iovl", 4) == 0;
        if (!grid && !overlay)
            continue;
        const auto location = locations.find(id);
        const QSize output = location == locations.end()
                                 ? QSize()
                                 : derivedSize(itemStart(location->second, data, size, idat, idatSize, 32), overlay);
        if (!output.isValid())
            continue; // libheif refuses a grid it cannot read
        layout.take(output);
        if (stated.isValid() && stated != output)
            layout.contradicts = true;
    }
    return layout;
}

// The file's structure read, and its primary picture; null when libheif
// cannot read them (the file is damaged, or no HEIF still picture).
struct Opened
{
    Context context;
    Handle primary;
    QSize largest; // see ItemLayout
};

Opened open(const uchar* data, qint64 size, bool ownThreads)
{
    initialise();
    Opened opened;
    const ItemLayout layout = itemLayout(data, size);
    if (!layout.onlyHevc || layout.contradicts)
        return Opened();
    opened.largest = layout.largest;
    opened.context.reset(heif_context_alloc());
    if (!opened.context || size <= 0)
        return Opened();
    heif_context_set_maximum_image_size_limit(opened.context.get(), sideLimit);
    // A phone's photograph is a grid of dozens of tiles. A whole read is one
    // picture a user waits for, so its tiles are decoded side by side; a
    // reduced read stays on the calling thread, as the browser and the
    // montage run many of those at once already.
    heif_context_set_max_decoding_threads(opened.context.get(),
                                          ownThreads ? int(qBound(1u, std::thread::hardware_concurrency(), 8u)) : 0);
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
    const Opened opened = open(bytes.data(), bytes.size(), !job.rule);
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
    // A derived picture (a grid, an overlay, a copy) is decoded at the size
    // of what it is built from, which its own size does not bound: no
    // picture the file states may exceed what its bytes can hold or the
    // memory cap.
    if (opened.largest.isValid()) {
        if (!IQImageLimits::isPlausible(opened.largest, bytes.size(), IQImageStructure::Kind::Heif))
            return failed(IQImageIO::damagedMessage());
        if (IQImageLimits::exceedsLimit(opened.largest, QImage::Format_ARGB32, IQImageLimits::wholeLimitMB(false)))
            return failed(IQImageLimits::tooLargeMessage(opened.largest));
    }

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
    const Opened opened = open(data, size, false);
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
