// PNG files: a reduced read of a file that is not interlaced goes through
// the libpng row decoder, every colour type and depth brought to 8-bit rows
// and reduced as they come; a whole or interlaced read through Qt. The
// first byte chooses the size rule and the road (FuzzDecoderRoad.h).
#include "FuzzDecoderRoad.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzDecoderRoad::run(data, size, QByteArrayLiteral("png"), IQImageStructure::Kind::Png);
    return 0;
}
