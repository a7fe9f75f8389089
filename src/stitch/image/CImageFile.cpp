/*
 * Reads bitmaps from disk or through the host's image callback, and writes them back as bitmap
 * files. A file is validated header first, then read into a separate local image, and only a
 * complete result is moved into this one, which is how a failed load keeps the old bitmap. Images
 * fetched from the host are attached instead of copied. Saving builds fresh headers from the
 * locked block and passes the pieces to the scratch-file writer in file order.
 */
#include "stitch/image/CImage.h"

#include "stitch/image/BitmapLayout.h"
#include "stitch/image/ScratchFile.h"
#include "stitch/job/CStitchOptions.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>
#include <utility>

// Headers are copied byte for byte: both the files and the host's bitmaps
// are little-endian.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "bitmap records are read as they lie");

namespace {

constexpr std::uint16_t kFileType = 0x424D; // the bytes "M" then "B"
constexpr qint64 kFileHeaderBytes = 14;
constexpr qint64 kInfoBytes = 40;

// Palette bytes in a file: the colours-used entries, or the bit count's
// customary palette when that field is 0.
qint64 FilePaletteBytes(const tagBITMAPINFOHEADER& header)
{
    if (header.biClrUsed != 0)
        return 4 * qint64(header.biClrUsed);
    switch (header.biBitCount) {
    case 1: return 8;
    case 4: return 64;
    case 8: return 1024;
    default: return 0;
    }
}

bool ReadExactly(QFile& file, void* into, qint64 bytes)
{
    // A short read and a read error (-1) both compare unequal, so either one counts as failure.
    return file.read(static_cast<char*>(into), bytes) == bytes;
}

} // namespace

int CImage::Load(const QString& path)
{
    // Upper-casing makes the test ignore case; the suffix alone picks the route, not the file's
    // content.
    const QString suffix = QFileInfo(path).suffix().toUpper();
    if (suffix == QLatin1String("JPG") || suffix == QLatin1String("JPEG"))
        return LoadThroughHost(path);
    return LoadBitmapFile(path);
}

int CImage::LoadThroughHost(const QString& path)
{
    auto getImage = CStitchOptions::m_pfnGetImage;
    if (!getImage)
        return ErrorIo;
    void* handle = nullptr;
    // Both a nonzero result and a null handle count as a failed fetch, and the current bitmap is
    // untouched.
    if (getImage(&path, &handle, CStitchOptions::m_pUserData) != 0 || !handle)
        return ErrorIo;
    const int attached = Attach(handle);
    // Attach refused the block, so nothing here holds it; it goes back to the host if a delete
    // callback is set.
    if (attached != 0) {
        if (CStitchOptions::m_pfnDeleteImage)
            CStitchOptions::m_pfnDeleteImage(&handle, CStitchOptions::m_pUserData);
        return attached;
    }
    m_strName = path;
    return 0;
}

int CImage::LoadBitmapFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ErrorIo;

    tagBITMAPFILEHEADER fileHeader{};
    tagBITMAPINFOHEADER header{};
    if (!ReadExactly(file, &fileHeader, kFileHeaderBytes) || fileHeader.bfType != kFileType)
        return ErrorBadFile;
    // Once Check has passed, width and height are positive and biClrUsed is within the bit count,
    // which the size arithmetic and the palette read below rely on.
    if (!ReadExactly(file, &header, kInfoBytes) || BitmapLayout::Check(header) != 0)
        return ErrorBadFile;

    // Everything the header promises must be in the file before anything
    // is allocated for it.
    const qint64 paletteBytes = FilePaletteBytes(header);
    const qint64 rowBytes = BitmapLayout::ImageSize(header.biWidth, header.biHeight, header.biBitCount);
    // A 5 x 2 bitmap of 24 bits has two 16-byte rows and no palette, so the file needs at least 14
    // + 40 + 32 = 86 bytes.
    if (file.size() - kFileHeaderBytes - kInfoBytes < paletteBytes + rowBytes)
        return ErrorBadFile;
    const qint64 block = BitmapLayout::BlockSize(header.biWidth, header.biHeight, header.biBitCount);
    // Check bounds only the pixel rows; with header and palette added, the block can still exceed
    // a 32-bit request.
    if (!BitmapLayout::FitsMemAlloc(block))
        return ErrorMemory;

    CImage loaded;
    if (loaded.Create(header.biWidth, header.biHeight, header.biBitCount) != 0)
        return ErrorMemory;
    if (loaded.Lock() != 0)
        return ErrorMemory;
    header.biSizeImage = std::uint32_t(rowBytes);
    // The file's header replaces the one Create wrote. Its bit count is the same, so the m_pBits
    // set by Lock still points at the rows.
    std::memcpy(loaded.m_pHeader, &header, sizeof header);
    // A file palette may be shorter than the one in memory: with biClrUsed 16, 64 bytes are read
    // and the other 240 entries keep Create's grey ramp. The rows still go to m_pBits, behind the
    // full palette.
    const bool complete = ReadExactly(file, reinterpret_cast<unsigned char*>(loaded.m_pHeader) + kInfoBytes,
                                      paletteBytes)
        && ReadExactly(file, loaded.m_pBits, rowBytes);
    loaded.Unlock();
    if (!complete)
        return ErrorBadFile;
    // An 8-bit file therefore ends up as a 24-bit image, with the palette index used as the grey
    // level and the file's colours ignored.
    if (header.biBitCount == 8) {
        const int converted = loaded.Convert8to24();
        if (converted != 0)
            return converted;
    }

    Release();
    // The stride has to be copied before Detach, which resets it in the local image. After Detach
    // that image is empty, so its destructor frees nothing.
    m_lStride = loaded.m_lStride;
    m_hDib = loaded.Detach();
    m_bAttached = false;
    m_strName = path;
    return 0;
}

int CImage::Save(const QString& path)
{
    if (IsEmpty())
        return ErrorIo;
    const int locked = Lock();
    if (locked != 0)
        return locked;

    // Edits go to a copy, so saving does not alter the header in the block.
    tagBITMAPINFOHEADER header = *m_pHeader;
    const qint64 paletteLimit = 4 * qint64(BitmapLayout::PaletteEntries(header.biBitCount));
    qint64 paletteBytes = FilePaletteBytes(header);
    // Header() hands out a writable pointer, so biClrUsed may have changed since it was checked.
    // Setting it to 0 stands for the customary palette, which is the same size as the limit.
    if (paletteBytes > paletteLimit) {
        // A palette larger than the block holds cannot be written from it.
        header.biClrUsed = 0;
        paletteBytes = paletteLimit;
    }
    const qint64 rowBytes = qint64(m_lStride) * header.biHeight;
    header.biSizeImage = std::uint32_t(rowBytes);
    tagBITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = kFileType;
    fileHeader.bfSize = std::uint32_t(kFileHeaderBytes + kInfoBytes + paletteBytes + rowBytes);
    // The rows start at byte 54 for 24 bits, and at 14 + 40 + 1024 = 1078 for 8 bits with a full
    // palette.
    fileHeader.bfOffBits = std::uint32_t(kFileHeaderBytes + kInfoBytes + paletteBytes);

    const char* palette = reinterpret_cast<const char*>(m_pHeader) + kInfoBytes;
    // The images saved are the job's own scratch (warped photos).
    const bool written = WriteScratchFile(path, [&](QIODevice& file) {
        // The order of these writes is the file format itself, and && stops at the first short
        // one. The block must stay locked until the writer returns, since palette and m_pBits
        // point into it.
        return file.write(reinterpret_cast<const char*>(&fileHeader), kFileHeaderBytes) == kFileHeaderBytes
            && file.write(reinterpret_cast<const char*>(&header), kInfoBytes) == kInfoBytes
            && file.write(palette, paletteBytes) == paletteBytes
            && file.write(reinterpret_cast<const char*>(m_pBits), rowBytes) == rowBytes;
    });
    Unlock();
    return written ? 0 : ErrorIo;
}
