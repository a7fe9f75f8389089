#include "SkyRow.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 360;
constexpr int kViews = 4;
constexpr double kOverlap = 0.35;

double focal()
{
    return kWidth / 2.0 / std::tan(30 * M_PI / 180);
}

} // namespace

QImage SkyRow::scene()
{
    const QString path = SyntheticViews::photoPath(QStringLiteral("GreenMeadow.jpg"));
    if (path.isEmpty())
        return QImage();
    const QImage photo = QImage(path).convertToFormat(QImage::Format_RGB32);
    if (photo.isNull())
        return QImage();
    // One texture pixel per radian of focal length: the row spans four
    // steps of 0.65 of a 60-degree view, some 1290 pixels, and the views'
    // corners reach 180 pixels above and below the horizon.
    const int width = 1400, height = 420;
    // The second view ends some 76 pixels right of the middle and the third
    // starts as far left of it: the sky runs 90 pixels past the middle, then
    // gives way to the photograph over 16.
    const int skyEnd = width / 2 + 90, blend = 16;
    const QImage land = photo.scaledToHeight(height, Qt::SmoothTransformation);
    QImage out(width, height, QImage::Format_RGB32);
    QRandomGenerator grain(2024);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const double t = double(y) / (height - 1);
        for (int x = 0; x < width; ++x) {
            // Deeper blue overhead, paler toward the horizon, a slow swell
            // along the row and a grain of one level.
            const double swell = 1.5 * std::sin(x / 170.0) + (grain.generateDouble() - 0.5) * 2.0;
            const double sky[3] = {70 + 95 * t + swell, 118 + 80 * t + swell, 196 + 40 * t + swell};
            const int lx = std::clamp(x - (skyEnd - blend), 0, land.width() - 1);
            const QRgb l = land.pixel(lx, y);
            const double a = std::clamp(double(x - (skyEnd - blend)) / blend, 0.0, 1.0);
            auto mix = [&](double s, int p) { return int(std::clamp(s * (1 - a) + p * a + 0.5, 0.0, 255.0)); };
            line[x] = qRgb(mix(sky[0], qRed(l)), mix(sky[1], qGreen(l)), mix(sky[2], qBlue(l)));
        }
    }
    return out;
}

SyntheticViews SkyRow::views(const QImage& scene)
{
    return SyntheticViews(scene, SyntheticViews::Surface::Cylinder, kWidth, kHeight, focal(), 1.0);
}

QList<SyntheticViews::Camera> SkyRow::cameras(const SyntheticViews& views)
{
    return views.row(kViews, kOverlap);
}

QByteArray SkyRow::render(const SyntheticViews& views, int i)
{
    const QList<SyntheticViews::Camera> row = cameras(views);
    const SyntheticViews::Hardship hardship{1.0 + 0.06 * ((i * 3) % 5 - 2), 2.5, 80, quint32(710 + i)};
    return views.render(row.at(i), hardship);
}
