// An EXIF block (a JPEG APP1 payload, "Exif\0\0" and a TIFF structure) read
// for its orientation alone: every offset and count in it comes from the
// file, and the answer must be one of the eight orientations.
#include "files/IQExif.h"

#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A buffer of exactly the block's length, so that a read one byte past
    // it is caught also when the replay's buffer has room to spare.
    const std::unique_ptr<uchar[]> block(new uchar[size]);
    if (size)
        std::memcpy(block.get(), data, size);
    const int orientation = IQExif::orientation(block.get(), qint64(size));
    if (orientation < 1 || orientation > 8)
        __builtin_trap();
    return 0;
}
