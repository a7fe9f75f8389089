// HEIF files (HEIC) through libheif: size from the boxes, whole read and
// reduced read of the primary picture, its rotation, mirror and crop
// applied, alpha and deep samples brought to 8 bits, colours to sRGB. The
// first byte chooses the size rule and the road (FuzzDecoderRoad.h). The
// in-memory reads name the format, so that what the fuzzer turns into
// another format is refused at the door and the target stays on HEIF.
#include "FuzzDecoderRoad.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzDecoderRoad::run(data, size, QByteArrayLiteral("heic"), IQImageStructure::Kind::Heif);
    return 0;
}
