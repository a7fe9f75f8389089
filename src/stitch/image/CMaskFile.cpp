/*
 * Writes a mask as a fixed header followed by its raw bits and reads it back, through Qt for a
 * path and through stdio for an open stream. Both loads drop the old bits first, read the header,
 * and give TakeHeader the number of bytes that follow it. TakeHeader checks the fields and
 * allocates, and the load then fills the new buffer. The stream versions work from the current
 * position, so a mask can sit inside a larger file.
 */
#include "stitch/image/CMask.h"

#include "stitch/image/ScratchFile.h"

#include <QFile>

#include <cstdint>
#include <cstring>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "mask records are read as they lie");

struct CMask::FileHeader
{
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t stride;
    std::uint32_t rect[4];
};

// Takes the header's fields when they describe a mask whose bits the rest of
// the file holds; nothing is allocated for a header that lies.
bool CMask::TakeHeader(const FileHeader& header, long long bytesAfterHeader)
{
    static_assert(sizeof(FileHeader) == 28, "mask file header is 28 bytes");
    if (header.width == 0 || header.height == 0 || header.stride != StrideFor(header.width))
        return false;
    // Multiplied in 64 bits: stride 65536 by height 65536 is 2^32, which would wrap to 0 in 32
    // bits and pass any length check.
    const std::uint64_t size = std::uint64_t(header.stride) * header.height;
    // Bytes beyond the bits are accepted, since a stream may carry more after the mask. A negative
    // count means the length could not be measured.
    if (size > 0xFFFFFFFFu || bytesAfterHeader < 0 || std::uint64_t(bytesAfterHeader) < size)
        return false;
    // The rectangle is either the empty form (width, height, 0, 0) or lies
    // on the mask; anything else would send its users off the bits.
    const tagRECT rect{int(header.rect[0]), int(header.rect[1]), int(header.rect[2]), int(header.rect[3])};
    // Left and top may equal the size, right and bottom may not: for a 100 x 50 mask the empty
    // form (100, 50, 0, 0) passes, while a right of 100 is refused because right is inclusive.
    if (header.rect[0] > header.width || header.rect[1] > header.height || header.rect[2] >= header.width
        || header.rect[3] >= header.height)
        return false;
    if (!Create(header.width, header.height))
        return false;
    m_ObjectRect = rect;
    return true;
}

bool CMask::Save(const QString& path)
{
    if (!m_pBits)
        return false;
    const FileHeader header{m_lWidth, m_lHeight, m_lStride,
                            {std::uint32_t(m_ObjectRect.left), std::uint32_t(m_ObjectRect.top),
                             std::uint32_t(m_ObjectRect.right), std::uint32_t(m_ObjectRect.bottom)}};
    // The masks saved are the job's own scratch.
    return WriteScratchFile(path, [&](QIODevice& file) {
        // A short write of either part gives false, and WriteScratchFile then leaves any earlier
        // file as it was.
        return file.write(reinterpret_cast<const char*>(&header), sizeof header) == qint64(sizeof header)
            && file.write(reinterpret_cast<const char*>(m_pBits), m_lSize) == qint64(m_lSize);
    });
}

bool CMask::Load(const QString& path)
{
    // Released before the file is even opened, so every early return below leaves no stale bits
    // behind.
    Release();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    FileHeader header{};
    if (file.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header))
        return false;
    if (!TakeHeader(header, file.size() - qint64(sizeof header)))
        return false;
    if (file.read(reinterpret_cast<char*>(m_pBits), m_lSize) != qint64(m_lSize)) {
        // A read can still come up short after the length check; a half-filled mask is not kept.
        Release();
        return false;
    }
    return true;
}

bool CMask::Save(FILE* file)
{
    if (!file || !m_pBits)
        return false;
    const FileHeader header{m_lWidth, m_lHeight, m_lStride,
                            {std::uint32_t(m_ObjectRect.left), std::uint32_t(m_ObjectRect.top),
                             std::uint32_t(m_ObjectRect.right), std::uint32_t(m_ObjectRect.bottom)}};
    // True means the stream took the bytes; flushing and closing it stay with the caller.
    return std::fwrite(&header, sizeof header, 1, file) == 1
        && std::fwrite(m_pBits, 1, m_lSize, file) == m_lSize;
}

bool CMask::Load(FILE* file)
{
    Release();
    if (!file)
        return false;
    FileHeader header{};
    if (std::fread(&header, sizeof header, 1, file) != 1)
        return false;
    // What is left of the stream, measured without disturbing the position.
    const long here = std::ftell(file);
    // Stays -1 for a stream that cannot be positioned, such as a pipe, and TakeHeader then refuses
    // the mask.
    long long remaining = -1;
    if (here >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
        const long end = std::ftell(file);
        if (end >= here)
            remaining = end - here;
        // Back to the first byte of the bits, where the read below must start.
        std::fseek(file, here, SEEK_SET);
    }
    if (!TakeHeader(header, remaining))
        return false;
    if (std::fread(m_pBits, 1, m_lSize, file) != m_lSize) {
        Release();
        return false;
    }
    return true;
}
