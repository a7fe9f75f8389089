#pragma once

#include <QtGlobal>

// The facts the program takes from a JPEG's EXIF block: how the picture is
// to be turned, and whether the camera says its values are Adobe RGB. A block comes from whoever wrote the file, so every
// offset, count and length in it is checked against the block before it is
// followed; a block that is malformed in any way counts as no block, and
// the picture is shown as stored.
namespace IQExif {

// The orientation (1 to 8) that the first directory of `block` states, or
// 1 (as stored) when it states none or the block cannot be read. `block` is
// an APP1 segment's payload: "Exif\0\0", then a TIFF structure of either
// byte order.
int orientation(const uchar* block, qint64 size);

// True when `block` says Adobe RGB the way cameras do (the DCF rule): the
// EXIF directory's ColorSpace is 65535 (uncalibrated) and the
// interoperability directory's index is "R03".
bool saysAdobeRgb(const uchar* block, qint64 size);

} // namespace IQExif
