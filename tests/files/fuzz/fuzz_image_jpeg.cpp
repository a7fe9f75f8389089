// JPEG files through the program's own libjpeg decoder: header, whole read
// and reduced read (scaled while decoding), EXIF orientation applied. The
// first byte chooses the size rule and the road (FuzzDecoderRoad.h).
#include "FuzzDecoderRoad.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzDecoderRoad::run(data, size, QByteArrayLiteral("jpeg"), IQImageStructure::Kind::Jpeg);
    return 0;
}
