#pragma once

#include <QtGlobal>

// The one fact the program takes from a JPEG's EXIF block: how the picture
// is to be turned. A block comes from whoever wrote the file, so every
// offset, count and length in it is checked against the block before it is
// followed; a block that is malformed in any way counts as no block, and
// the picture is shown as stored.
namespace IQExif {

// The orientation (1 to 8) that the first directory of `block` states, or
// 1 (as stored) when it states none or the block cannot be read. `block` is
// an APP1 segment's payload: "Exif\0\0", then a TIFF structure of either
// byte order.
int orientation(const uchar* block, qint64 size);

} // namespace IQExif
