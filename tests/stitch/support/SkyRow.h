#pragma once

#include "SyntheticViews.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// A row of four views 480 x 360 wide with 35 % overlap, over a scene whose
// left part is clear sky (a smooth gradient with faint grain) and whose
// right part a real photograph: the first two views show sky alone, and so
// does the overlap of the second with the third. Each view is rendered as
// a camera would give it: its own exposure, sensor noise, JPEG at 80.
namespace SkyRow {

// The scene laid on the cylinder, or a null image when the photograph's
// package (mate-backgrounds) is missing.
QImage scene();
SyntheticViews views(const QImage& scene);
QList<SyntheticViews::Camera> cameras(const SyntheticViews& views);
// View i of the row as a packed 24-bit bitmap.
QByteArray render(const SyntheticViews& views, int i);

} // namespace SkyRow
