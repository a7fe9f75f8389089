/*
 * Walks the TIFF directories inside an EXIF block to answer two questions about a picture. Both
 * public functions check and step over the six-byte prefix, then lay a TiffView over the rest, so
 * offsets count from the TIFF header and not from the block. order() must succeed first, because
 * number() combines bytes in the order it stores. A failed read or an unexpected type ends the
 * search with the default answer, 1 or false.
 */
#include "files/IQExif.h"

#include <cstring>

namespace {

constexpr quint16 orientationTag = 0x0112;
constexpr quint16 exifDirectoryTag = 0x8769;
constexpr quint16 colourSpaceTag = 0xA001;
constexpr quint16 interopDirectoryTag = 0xA005;
constexpr quint16 interopIndexTag = 0x0001;
constexpr quint16 asciiType = 2;
constexpr quint16 shortType = 3;
constexpr quint16 longType = 4;
constexpr qint64 entryBytes = 12;

using IQExif::TiffView;

// The directory a pointer tag of `directory` names.
bool subDirectory(const TiffView& tiff, quint32 directory, quint16 tag, quint32* at)
{
    TiffView::Entry entry;
    return tiff.entry(directory, tag, &entry) && (entry.type == longType || entry.type == 13)
           && entry.count == 1 && tiff.number(entry.value, 4, at);
}

} // namespace

IQExif::TiffView::TiffView(const uchar* data, qint64 size)
    : m_data(data)
    , m_size(size)
{
}

bool IQExif::TiffView::order()
{
    if (m_size < 8)
        return false;
    if (m_data[0] == 'I' && m_data[1] == 'I')
        m_little = true;
    else if (m_data[0] == 'M' && m_data[1] == 'M')
        m_little = false;
    else
        return false;
    quint32 magic = 0;
    return number(2, 2, &magic) && magic == 42;
}

bool IQExif::TiffView::number(qint64 at, int bytes, quint32* value) const
{
    // Subtracting on the size side also covers a structure shorter than the read: the bound turns
    // negative and no offset passes. With 8 bytes, a 4-byte read may start at 4 but not at 5.
    if (at < 0 || at > m_size - bytes)
        return false;
    quint32 v = 0;
    // Bytes 01 12 give 0x0112 in big-endian order, where the first byte is shifted by 8, and
    // 0x1201 in little-endian order.
    for (int i = 0; i < bytes; ++i)
        v |= quint32(m_data[at + i]) << (8 * (m_little ? i : bytes - 1 - i));
    *value = v;
    return true;
}

bool IQExif::TiffView::firstDirectory(quint32* at) const
{
    return number(4, 4, at);
}

bool IQExif::TiffView::entry(quint32 directory, quint16 tag, Entry* found) const
{
    quint32 entries = 0;
    if (!number(directory, 2, &entries))
        return false;
    const qint64 first = qint64(directory) + 2;
    // Negative when the directory starts at the very end, hence the floor of 0 below. In 40 bytes
    // with the directory at 8, entries start at 10 and 30 / 12 leaves room for 2, whatever the
    // file claims.
    const qint64 fitting = (m_size - first) / entryBytes;
    const qint64 count = qMin<qint64>(entries, qMax<qint64>(fitting, 0));
    for (qint64 i = 0; i < count; ++i) {
        const qint64 at = first + entryBytes * i;
        quint32 entryTag = 0;
        if (!number(at, 2, &entryTag))
            return false;
        if (entryTag != tag)
            continue;
        if (!number(at + 2, 2, &found->type) || !number(at + 4, 4, &found->count))
            return false;
        // The position of the field, not its content: the caller knows from type and count how to
        // read it.
        found->value = at + 8;
        return true;
    }
    return false;
}

int IQExif::orientation(const uchar* block, qint64 size)
{
    static const char exifHeader[6] = {'E', 'x', 'i', 'f', '\0', '\0'};
    if (!block || size < qint64(sizeof exifHeader) || std::memcmp(block, exifHeader, sizeof exifHeader) != 0)
        return 1;
    TiffView tiff(block + sizeof exifHeader, size - qint64(sizeof exifHeader));
    quint32 directory = 0;
    TiffView::Entry entry;
    quint32 value = 0;
    // A short fills the first two bytes of the four-byte field. Reading all four would turn a
    // big-endian 6 into 6 << 16.
    if (!tiff.order() || !tiff.firstDirectory(&directory) || !tiff.entry(directory, orientationTag, &entry)
        || entry.type != shortType || entry.count < 1 || !tiff.number(entry.value, 2, &value))
        return 1;
    return value >= 1 && value <= 8 ? int(value) : 1;
}

bool IQExif::saysAdobeRgb(const uchar* block, qint64 size)
{
    static const char exifHeader[6] = {'E', 'x', 'i', 'f', '\0', '\0'};
    if (!block || size < qint64(sizeof exifHeader) || std::memcmp(block, exifHeader, sizeof exifHeader) != 0)
        return false;
    TiffView tiff(block + sizeof exifHeader, size - qint64(sizeof exifHeader));
    quint32 first = 0;
    quint32 exif = 0;
    if (!tiff.order() || !tiff.firstDirectory(&first) || !subDirectory(tiff, first, exifDirectoryTag, &exif))
        return false;
    TiffView::Entry space;
    quint32 value = 0;
    if (!tiff.entry(exif, colourSpaceTag, &space) || space.type != shortType || space.count < 1
        || !tiff.number(space.value, 2, &value) || value != 0xFFFF)
        return false;
    // The index is four characters with the terminating zero, held in the
    // entry itself.
    quint32 interop = 0;
    // The comparison below reads raw bytes without number(), so the condition makes sure itself
    // that three bytes remain.
    TiffView::Entry index;
    if (!subDirectory(tiff, exif, interopDirectoryTag, &interop) || !tiff.entry(interop, interopIndexTag, &index)
        || index.type != asciiType || index.count < 3 || index.count > 4 || index.value > tiff.size() - 3)
        return false;
    return std::memcmp(tiff.data() + index.value, "R03", 3) == 0;
}
