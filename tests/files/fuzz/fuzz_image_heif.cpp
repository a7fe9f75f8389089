// HEIF files (HEIC) through libheif: size from the boxes, whole read and
// reduced read of the primary picture, its rotation, mirror and crop
// applied, alpha and deep samples brought to 8 bits, colours to sRGB. The
// first byte chooses the size rule and the road (FuzzDecoderRoad.h). No
// format is named for the in-memory reads: the content chooses the decoder,
// as it does for a picture kept inside a project file.
#include "FuzzDecoderRoad.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzDecoderRoad::run(data, size, QByteArray(), IQImageStructure::Kind::Heif);
    return 0;
}
