// TIFF files: a reduced read of interleaved strips goes through the libtiff
// row decoder, a row at a time, orientation tag applied; tiles, planes and
// rarer layouts, and whole reads, through Qt. The first byte chooses the
// size rule and the road (FuzzDecoderRoad.h).
#include "FuzzDecoderRoad.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzDecoderRoad::run(data, size, QByteArrayLiteral("tiff"), IQImageStructure::Kind::Tiff);
    return 0;
}
