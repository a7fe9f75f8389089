/*
 * Builds overlapping synthetic photographs with known geometry, optionally with a subject that
 * stands in different places in two of them, and measures a stitching job against that knowledge.
 * The constructor fixes the order: render fills m_clean with distorted views, pasteSubject draws
 * into two of them and records masks, and finish turns them into m_images with exposure,
 * vignetting, noise and JPEG loss. loadedJob hands those images to a job, and pairMisses and
 * seenInPanorama compare the job or its panorama with the truth that map gives. Points and masks
 * are in pixels of the distorted views.
 */
#include "MovingSubject.h"

#include "LayerAlignment.h"
#include "StitchTestHost.h"

#include "stitch/interface/PSStitch.h"
#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchOptions.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

double grey(QRgb p)
{
    // Green counts twice and the sum is divided by four, so the result stays within 0..255.
    return (qRed(p) + 2.0 * qGreen(p) + qBlue(p)) / 4.0;
}

// Bilinear grey of an RGB32 image; false outside it.
bool greyAt(const QImage& image, QPointF p, double* out)
{
    const double x = p.x(), y = p.y();
    // Written as a negation so that a NaN coordinate is refused as well.
    if (!(x >= 0.0 && y >= 0.0 && x <= image.width() - 1.0 && y <= image.height() - 1.0))
        return false;
    // The cell is held one short of the edge so that x0 + 1 and y0 + 1 exist. On the last column
    // fx becomes 1 and the right-hand pixel takes all the weight. The image must be at least 2 x
    // 2.
    const int x0 = std::min(int(x), image.width() - 2), y0 = std::min(int(y), image.height() - 2);
    const double fx = x - x0, fy = y - y0;
    const auto* top = reinterpret_cast<const QRgb*>(image.constScanLine(y0));
    const auto* bottom = reinterpret_cast<const QRgb*>(image.constScanLine(y0 + 1));
    *out = (grey(top[x0]) * (1 - fx) + grey(top[x0 + 1]) * fx) * (1 - fy)
           + (grey(bottom[x0]) * (1 - fx) + grey(bottom[x0 + 1]) * fx) * fy;
    return true;
}

// Bilinear colour of an RGB32 image, the point kept inside it.
QRgb colourAt(const QImage& image, double x, double y)
{
    // Stopping just short of the last pixel keeps the right and lower neighbours inside the image;
    // points beyond the border repeat the edge colour.
    x = std::clamp(x, 0.0, image.width() - 1.001);
    y = std::clamp(y, 0.0, image.height() - 1.001);
    const int x0 = int(x), y0 = int(y);
    const int x1 = std::min(x0 + 1, image.width() - 1), y1 = std::min(y0 + 1, image.height() - 1);
    const double fx = x - x0, fy = y - y0;
    const QRgb a = image.pixel(x0, y0), b = image.pixel(x1, y0), c = image.pixel(x0, y1), d = image.pixel(x1, y1);
    auto mix = [&](int (*channel)(QRgb)) {
        return int((channel(a) * (1 - fx) + channel(b) * fx) * (1 - fy) + (channel(c) * (1 - fx) + channel(d) * fx) * fy
                   + 0.5);
    };
    return qRgb(mix(qRed), mix(qGreen), mix(qBlue));
}

} // namespace

MovingSubject::MovingSubject(const Setup& setup)
    : m_setup(setup)
{
    const QImage photo(setup.scene);
    // An unreadable scene, or a subject photograph that is named but unreadable, ends construction
    // before m_valid is set. An empty subject path is allowed and simply gives a set without a
    // subject.
    if (photo.isNull() || (!setup.subjectPhoto.isEmpty() && QImage(setup.subjectPhoto).isNull()))
        return;
    m_height = setup.width * 3 / 4;
    const bool tile = setup.style == 3;
    // The angle is half the horizontal field of view: a 480-wide view gets a focal length of about
    // 415.7 pixels at 30 degrees and 659.4 at 20.
    m_focal = setup.width / 2.0 / std::tan((tile ? 20 : 30) * M_PI / 180);
    // A lens whose corners come in by 1.2 % of the half-diagonal (4 pixels
    // on a 480-wide view): slight barrel.
    m_barrel = 0.012;
    const double halfDiagonal = std::hypot(setup.width, m_height) / 2.0;
    // The distorted view looks past the ideal frame at its corners, so the source is rendered with
    // a border. For 480 x 360 the half-diagonal is 300, the corner moves 3.6 pixels, and the
    // margin is ceil(4.32) + 4 = 9.
    m_margin = int(std::ceil(m_barrel * halfDiagonal * 1.2)) + 4;
    const auto surface = setup.style == 0 ? SyntheticViews::Surface::Cylinder : SyntheticViews::Surface::Sphere;
    m_views = std::make_unique<SyntheticViews>(photo, surface, setup.width, m_height, m_focal, setup.texels);
    m_wide = std::make_unique<SyntheticViews>(photo, surface, setup.width + 2 * m_margin, m_height + 2 * m_margin,
                                              m_focal, setup.texels);
    switch (setup.style) {
    case 0: m_cameras = m_views->row(setup.cols, setup.overlap); break;
    case 1: m_cameras = m_views->column(setup.rows, setup.overlap); break;
    default: m_cameras = m_views->tile(setup.cols, setup.rows, setup.overlap); break;
    }
    // Held by hand: each shot a little turned about its axis and tilted.
    static const double roll[] = {0.0, 1.0, -0.7, 0.5, -1.0, 0.8, -0.4, 0.3, -0.8};
    static const double tilt[] = {0.0, -0.6, 0.4, 0.8, -0.3, 0.2, -0.7, 0.5, 0.1};
    for (int i = 0; i < m_cameras.size(); ++i) {
        // The variant shifts where the tables are entered, giving another set of small turns for
        // the same layout. The roll entries lie within -1..1, so maxRoll is the largest roll in
        // degrees; the tilts are degrees already.
        const int k = (i + setup.variant) % 9;
        m_cameras[i].roll += roll[k] * setup.maxRoll * M_PI / 180;
        m_cameras[i].pitch += tilt[k] * M_PI / 180;
    }
    // The subject is pasted before finish so that it receives the same exposure, noise and
    // compression as the background around it.
    render();
    if (!setup.subjectPhoto.isEmpty())
        pasteSubject();
    finish();
    m_valid = true;
}

MovingSubject::~MovingSubject() = default;

// Takes a pixel of the distorted view to its place in the ideal pinhole view. r2 is the squared
// distance from the centre as a share of the half-diagonal, so the offset grows by about 1.2 % at
// a corner and by 0.3 % halfway there.
QPointF MovingSubject::undistort(QPointF p) const
{
    const QPointF c((m_setup.width - 1) / 2.0, (m_height - 1) / 2.0);
    const double r2 = (QPointF::dotProduct(p - c, p - c)) / ((m_setup.width * m_setup.width + m_height * m_height) / 4.0);
    return c + (p - c) * (1.0 + m_barrel * r2);
}

QPointF MovingSubject::distort(QPointF p) const
{
    const QPointF c((m_setup.width - 1) / 2.0, (m_height - 1) / 2.0);
    const double norm = (m_setup.width * m_setup.width + m_height * m_height) / 4.0;
    QPointF d = p;
    // The inverse has no simple closed form, so it is found by repeated substitution, starting
    // from the ideal point. Within the frame each round shrinks the error to roughly a fortieth or
    // less, so eight rounds leave nothing that matters at pixel scale.
    for (int k = 0; k < 8; ++k) {
        const double r2 = QPointF::dotProduct(d - c, d - c) / norm;
        d = c + (p - c) / (1.0 + m_barrel * r2);
    }
    return d;
}

QString MovingSubject::matePhoto(const char* name)
{
    return QStringLiteral("/usr/share/backgrounds/mate/nature/") + QLatin1String(name);
}

QString MovingSubject::plasmaPhoto(const char* name)
{
    const QDir images(QStringLiteral("/usr/share/wallpapers/%1/contents/images").arg(QLatin1String(name)));
    const QStringList files = images.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.png")}, QDir::Files);
    QString best;
    int width = 0;
    for (const QString& file : files) {
        // The width is read from the file name: "1920x1080.jpg" gives 1920. A name that does not
        // start with a number gives 0 and is never chosen, and a missing directory leaves the
        // result empty.
        const int w = file.section(QLatin1Char('x'), 0, 0).toInt();
        if (w > width)
            width = w, best = images.filePath(file);
    }
    return best;
}

const char* MovingSubject::missingPhotoPackage(const char* mate, const char* plasma)
{
    if (!QFileInfo::exists(matePhoto(mate)))
        return "mate-backgrounds is not installed (scripts/test installs it)";
    if (plasmaPhoto(plasma).isEmpty())
        return "plasma-workspace-wallpapers is not installed (scripts/test installs it)";
    return nullptr;
}

CStitchOptions* MovingSubject::loadedJob(StitchTestHost& host, const QList<int>& views, QStringList* names) const
{
    QStringList loaded;
    QList<tagPOINT> sizes;
    for (int view : views) {
        // Named after the view's number in the whole set, not its place in this list, so
        // LayerAlignment::viewOf still leads to the right camera when only some views are loaded.
        loaded << QStringLiteral("view%1").arg(view);
        sizes << tagPOINT{width(), height()};
        host.addImage(loaded.last(), packed(view));
    }
    if (names)
        *names = loaded;
    tagStitchCallbacks table = host.callbacks();
    CStitchOptions* job =
        PSCreateStitch(tagStitchStyle(m_setup.style), StitchOutputOriginal, StitchMethodCalibrated, &table);
    if (job && PSLoadImages(job, int(loaded.size()), loaded, sizes.data()) != 0) {
        PSReleaseStitch(job);
        return nullptr;
    }
    return job;
}

// Goes through the grid row by row, the right-hand pair of an element before the lower one, and
// gives one median miss in pixels for each pair. Pairs with a missing element add no entry, so
// positions in the list then shift.
QList<double> MovingSubject::pairMisses(const CStitchOptions* job) const
{
    QList<double> out;
    const double f = job->m_dFocalLength;
    const int w = width(), h = height();
    const QPointF centre((w - 1) * 0.5, (h - 1) * 0.5);
    const CStitchMatrix& m = job->m_Matrix;
    for (int row = 0; row < m.m_lRows; ++row)
        for (int col = 0; col < m.m_lCols; ++col)
            for (const bool across : {true, false}) {
                if ((across && col + 1 >= m.m_lCols) || (!across && row + 1 >= m.m_lRows))
                    continue;
                const CStitchElement* e = m.GetElement(col, row);
                const CStitchElement* n = across ? m.GetElement(col + 1, row) : m.GetElement(col, row + 1);
                if (!e || !n)
                    continue;
                const CStitchTransform& model = across ? e->m_RightTransform : e->m_LowerTransform;
                QList<double> misses;
                for (int y = 4; y < h; y += 8)
                    for (int x = 4; x < w; x += 8) {
                        QPointF truth;
                        // Samples are pixels of the neighbour, because the stored pair rotation
                        // takes the neighbour's rays to the element's. Those that truly fall
                        // outside the element are ignored.
                        if (!map(LayerAlignment::viewOf(n), LayerAlignment::viewOf(e), QPointF(x, y), &truth)
                            || truth.x() < 0 || truth.y() < 0 || truth.x() > w - 1 || truth.y() > h - 1)
                            continue;
                        const QPointF d = LayerAlignment::rotate(model.m_Matrix, f, QPointF(x, y), centre, centre)
                                          - truth;
                        misses << std::hypot(d.x(), d.y());
                    }
                std::sort(misses.begin(), misses.end());
                // With an even number of misses this takes the upper of the two middle ones. -1
                // marks a pair whose views share no sample, which a real distance can never be.
                out << (misses.isEmpty() ? -1.0 : misses.at(misses.size() / 2));
            }
    return out;
}

bool MovingSubject::map(int from, int to, QPointF p, QPointF* out) const
{
    QPointF q;
    // The camera geometry holds only for ideal pixels, so the lens is taken off before it and put
    // back after. The result may lie outside the target view: callers check the bounds themselves.
    if (!m_views->map(m_cameras.at(from), m_cameras.at(to), undistort(p), &q))
        return false;
    *out = distort(q);
    return true;
}

void MovingSubject::render()
{
    const int w = m_setup.width, h = m_height, ww = w + 2 * m_margin, wh = h + 2 * m_margin;
    // Rows are padded to a multiple of four bytes: 498 pixels take 1494 bytes and occupy 1496.
    const int stride = (24 * ww + 31) / 32 * 4;
    for (const SyntheticViews::Camera& camera : m_cameras) {
        const QByteArray wide = m_wide->render(camera);
        // This image only borrows the bytes of wide, starting 40 bytes in, so wide must outlive
        // it. The conversion below makes a copy of its own.
        const QImage source(reinterpret_cast<const uchar*>(wide.constData()) + 40, ww, wh, stride,
                            QImage::Format_BGR888);
        const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
        QImage view(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Works backwards from each output pixel to the place it is seen from, so no holes
                // appear. Adding the margin moves from the view's coordinates to those of the
                // larger render, which has the same focal length and centre.
                const QPointF u = undistort(QPointF(x, y));
                view.setPixel(x, y, colourAt(rgb, u.x() + m_margin, u.y() + m_margin));
            }
        m_clean << view;
    }
}

void MovingSubject::pasteSubject()
{
    const int w = m_setup.width, h = m_height;
    const int cols = m_setup.cols;
    m_first = m_setup.pair;
    // The lower neighbour is one full row further on in the row-by-row numbering.
    m_second = m_setup.horizontalPair ? m_setup.pair + 1 : m_setup.pair + cols;
    const int sh = int(m_setup.subjectHeight * h + 0.5);
    // For a subject height of 0.5 in a 360-high view, sh is 180 and sw is 76 for the figure or 126
    // for the oval.
    const int sw = int((m_setup.shape == Shape::Figure ? 0.42 : 0.7) * sh + 0.5);
    const double move = m_setup.move * w;

    // The cut-out: the most detailed part of the subject photograph, its
    // height twice the subject's (a real object is seen at its own
    // detail, not magnified), so the subject can be told from what it hides.
    const QImage source(m_setup.subjectPhoto);
    QRect cut(source.width() / 2 - sw, source.height() / 2 - sh, 2 * sw, 2 * sh);
    double most = -1.0;
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i) {
            // Six by six windows are spread evenly from one edge of the photograph to the other,
            // and the one whose grey values vary most wins. Since most starts below zero, the
            // first window always replaces the central default.
            const QRect at((source.width() - 2 * sw) * i / 5, (source.height() - 2 * sh) * j / 5, 2 * sw, 2 * sh);
            double sum = 0, sum2 = 0;
            int n = 0;
            for (int y = at.top(); y <= at.bottom(); y += 3)
                for (int x = at.left(); x <= at.right(); x += 3) {
                    const double g = grey(source.pixel(x, y));
                    sum += g, sum2 += g * g, ++n;
                }
            const double variance = sum2 / n - (sum / n) * (sum / n);
            if (variance > most)
                most = variance, cut = at;
        }
    const QImage texture = source.copy(cut).scaled(sw, sh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_RGB32);
    QPainterPath outline;
    if (m_setup.shape == Shape::Figure) {
        // A head, shoulders and a body narrowing to the feet.
        outline.addEllipse(QRectF(sw * 0.3, 0, sw * 0.4, sh * 0.2));
        QPainterPath body;
        body.moveTo(sw * 0.1, sh * 0.24);
        body.lineTo(sw * 0.9, sh * 0.24);
        body.lineTo(sw * 0.78, sh * 0.62);
        body.lineTo(sw * 0.7, sh * 1.0);
        body.lineTo(sw * 0.3, sh * 1.0);
        body.lineTo(sw * 0.22, sh * 0.62);
        body.closeSubpath();
        outline = outline.united(body);
        outline.addRect(QRectF(sw * 0.42, sh * 0.17, sw * 0.16, sh * 0.09)); // the neck
    } else {
        outline.addEllipse(QRectF(0, 0, sw, sh));
    }
    QImage shape(sw, sh, QImage::Format_Grayscale8);
    shape.fill(0);
    {
        // The inner block ends the painter before the shape's pixels are read. Antialiasing gives
        // the outline partial values, used below as opacity.
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(outline, Qt::white);
    }

    // The overlap of the pair in the first view, along the pair: where
    // the middle row (column) of the first view is seen by the second.
    const bool across = m_setup.horizontalPair;
    int from = across ? w : h;
    // Walks in from the left or top edge to the first point the second view also sees; the overlap
    // is taken to run from there to the far edge. If no point is shared, from stays at the far
    // edge and the span is zero.
    for (int t = 0; t < (across ? w : h); ++t) {
        QPointF q;
        const QPointF p = across ? QPointF(t, h / 2.0) : QPointF(w / 2.0, t);
        if (map(m_first, m_second, p, &q) && q.x() >= 0 && q.y() >= 0 && q.x() <= w - 1 && q.y() <= h - 1) {
            from = t;
            break;
        }
    }
    // Both places inside the overlap, centred in it.
    QPointF first;
    if (across) {
        const double span = w - from;
        // Centres the stretch covering both places. With from 240 in a 480-wide view, sw 76 and
        // move 48, the first centre is 240 + 58 + 38 = 336 and the moved one 384, leaving 58
        // pixels free at either end.
        first = QPointF(from + (span - (sw + move)) / 2.0 + sw / 2.0, h / 2.0 + 0.05 * h);
    } else {
        const double span = h - from;
        // The subject still moves sideways here, across the overlap, so the two places lie half
        // the move to either side of the middle column.
        first = QPointF(w / 2.0 - move / 2.0, from + span / 2.0);
    }
    QPointF second;
    // The moved place is chosen in the first view's pixels and then carried into the second, so
    // the move is measured against the background.
    map(m_first, m_second, first + QPointF(move, 0), &second);

    auto paste = [&](int view, QPointF centre, QImage* mask) {
        *mask = QImage(w, h, QImage::Format_Grayscale8);
        mask->fill(0);
        const int left = int(std::lround(centre.x() - sw / 2.0)), top = int(std::lround(centre.y() - sh / 2.0));
        QImage& image = m_clean[view];
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x) {
                const int alpha = shape.constScanLine(y)[x];
                const int px = left + x, py = top + y;
                if (alpha == 0 || px < 0 || py < 0 || px >= w || py >= h)
                    continue;
                const QRgb s = texture.pixel(x, y), b = image.pixel(px, py);
                // Opacity-weighted mean, with 127 added for rounding: subject 200 over background
                // 100 at opacity 128 gives 150.
                auto mix = [alpha](int a, int c) { return (a * alpha + c * (255 - alpha) + 127) / 255; };
                image.setPixel(px, py, qRgb(mix(qRed(s), qRed(b)), mix(qGreen(s), qGreen(b)), mix(qBlue(s), qBlue(b))));
                // Only fully covered pixels enter the mask; the soft edge is a mixture and would
                // be false evidence of the subject.
                if (alpha == 255)
                    mask->scanLine(py)[px] = 255;
            }
    };
    paste(m_first, first, &m_firstMask);
    paste(m_second, second, &m_secondMask);
}

void MovingSubject::finish()
{
    const int w = m_setup.width, h = m_height;
    // Exposures of -0.35 to +0.35 EV: neighbours at most 0.7 EV apart.
    static const double ev[] = {0.0, 0.35, -0.35, 0.2, -0.2, 0.3, -0.1, 0.1, -0.3};
    const double halfDiagonal2 = (w * w + h * h) / 4.0;
    for (int i = 0; i < m_clean.size(); ++i) {
        const double gain = std::pow(2.0, ev[(i + m_setup.variant) % 9]);
        // The seed depends only on the view and the variant, so the same setup repeats its noise
        // while the views of a set differ from each other.
        std::mt19937 random(quint32(4242 + i + 1000 * m_setup.variant));
        std::normal_distribution<double> noise(0.0, 3.0);
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Vignetting: the corners darker by the setup's share.
                const double r2 = ((x - (w - 1) / 2.0) * (x - (w - 1) / 2.0) + (y - (h - 1) / 2.0) * (y - (h - 1) / 2.0))
                                  / halfDiagonal2;
                // r2 is about 1 at the corners, so a vignetting of 0.2 leaves them 80 % of the
                // light at the centre.
                const double light = gain * (1.0 - m_setup.vignetting * r2);
                const QRgb p = m_clean[i].pixel(x, y);
                auto channel = [&](int v) { return std::clamp(int(v * light + noise(random) + 0.5), 0, 255); };
                const int r = channel(qRed(p)), g = channel(qGreen(p)), b = channel(qBlue(p));
                image.setPixel(x, y, qRgb(r, g, b));
            }
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        // Saved and read back so that m_images holds the compression losses too; both the job and
        // the later comparisons use these same pixels.
        image.save(&buffer, "JPEG", 80);
        QImage back;
        back.loadFromData(jpeg, "JPEG");
        m_images << back.convertToFormat(QImage::Format_RGB32);
    }
    m_clean.clear();
}

QByteArray MovingSubject::packed(int i) const
{
    const QImage& image = m_images.at(i);
    return StitchTestHost::packed24(image.width(), image.height(),
                                    [&image](int x, int y) { return unsigned(image.pixel(x, y) & 0xFFFFFF); });
}

bool MovingSubject::toPanorama(const CStitchOptions* job, int v, QPointF p, QPointF* out) const
{
    const CStitchMatrix& grid = job->m_Matrix;
    // The negated comparison refuses a NaN focal length along with zero and negative ones.
    if (!grid.m_pElements || !(job->m_dFocalLength > 0.0))
        return false;
    const CStitchElement* element = nullptr;
    for (int i = 0; i < grid.m_lCols * grid.m_lRows; ++i)
        if (LayerAlignment::viewOf(&grid.m_pElements[i]) == v)
            element = &grid.m_pElements[i];
    if (!element)
        return false;
    // The library's own road for the pixel: its ray under the job's focal
    // length, turned by the element's rotation into the panorama's frame.
    const double* g = element->m_Transform.m_Matrix;
    const double ray[3] = {p.x() - (m_setup.width - 1) / 2.0, p.y() - (m_height - 1) / 2.0, -job->m_dFocalLength};
    double P[3];
    for (int r = 0; r < 3; ++r)
        P[r] = g[3 * r] * ray[0] + g[3 * r + 1] * ray[1] + g[3 * r + 2] * ray[2];
    // The radius is adjusted so that a full turn is a whole number of pixels: a focal length of
    // 415.7 gives a circumference of 2611.9, rounded to 2612, and a radius of about 415.71.
    const double R = std::trunc(job->m_dFocalLength * 2.0 * M_PI + 0.5) / (2.0 * M_PI);
    double X, Y;
    if (m_setup.style == 0) {
        // The view direction is -z, so a ray straight ahead gives X = Y = 0. Style 0 unrolls a
        // cylinder about the y axis, style 1 one about the x axis, and the rest use longitude and
        // latitude on a sphere.
        X = R * std::atan2(P[0], -P[2]);
        Y = R * P[1] / std::hypot(P[0], P[2]);
    } else if (m_setup.style == 1) {
        Y = R * std::atan2(P[1], -P[2]);
        X = R * P[0] / std::hypot(P[1], P[2]);
    } else {
        X = R * std::atan2(P[0], -P[2]);
        // Rounding can push the ratio just past 1, where asin would give NaN; the clamp prevents
        // that.
        Y = R * std::asin(std::clamp(P[1] / std::sqrt(P[0] * P[0] + P[1] * P[1] + P[2] * P[2]), -1.0, 1.0));
    }
    *out = QPointF(X - job->m_LayoutRect.left, Y - job->m_LayoutRect.top);
    return std::isfinite(X) && std::isfinite(Y);
}

// Tells how much of one shot's subject survives in the panorama. It first fits a brightness gain
// for each shot from the nearby background, then places each result pixel between the background
// seen by the other shot and the subject seen by this one. If nothing can be judged, the Seen is
// returned with its defaults.
MovingSubject::Seen MovingSubject::seenInPanorama(const CStitchOptions* job, const QImage& result, int shot) const
{
    const int self = shot == 0 ? m_first : m_second, other = shot == 0 ? m_second : m_first;
    const QImage& mask = shot == 0 ? m_firstMask : m_secondMask;
    const QImage& otherMask = shot == 0 ? m_secondMask : m_firstMask;
    auto within = [](const QImage& m, QPoint p, int reach) {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (m.valid(p.x() + dx, p.y() + dy) && m.constScanLine(p.y() + dy)[p.x() + dx] != 0)
                    return true;
        return false;
    };
    // Requires a full 5 x 5 patch of mask, which keeps interpolation and small misalignments from
    // mixing in background near the outline. Patches reaching over the image border fail.
    auto whole = [](const QImage& m, int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (!m.valid(x + dx, y + dy) || m.constScanLine(y + dy)[x + dx] != 255)
                    return false;
        return true;
    };
    // The result's light against each shot's, from the background round
    // the subject, where the two shots agree.
    QRect box;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (mask.constScanLine(y)[x])
                box |= QRect(x, y, 1, 1);
    double selfOO = 0, selfSO = 0, selfSS = 0, otherBO = 0, otherBB = 0;
    const QRect ring = box.adjusted(-24, -24, 24, 24);
    for (int y = ring.top(); y <= ring.bottom(); y += 2)
        for (int x = ring.left(); x <= ring.right(); x += 2) {
            QPointF there, at;
            double s, b, o;
            // The order matters: map fills there and toPanorama fills at before the later tests
            // read them. Staying more than 6 pixels from the subject in both shots leaves only
            // background.
            if (within(mask, QPoint(x, y), 6) || !map(self, other, QPointF(x, y), &there)
                || within(otherMask, there.toPoint(), 6) || !toPanorama(job, self, QPointF(x, y), &at)
                || !greyAt(m_images.at(self), QPointF(x, y), &s) || !greyAt(m_images.at(other), there, &b)
                || !greyAt(result, at, &o))
                continue;
            selfSO += s * o, selfSS += s * s, otherBO += b * o, otherBB += b * b, selfOO += o * o;
        }
    Seen seen;
    if (!(selfSS > 0.0 && otherBB > 0.0))
        return seen;
    // Least-squares factors that best turn each shot's grey into the result's, so exposure
    // differences are not mistaken for blending.
    const double gainSelf = selfSO / selfSS, gainOther = otherBO / otherBB;
    std::vector<double> shares;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            QPointF there, at;
            double s, b, o;
            // Inside the outline, and only where the other shot shows the background.
            if (!whole(mask, x, y) || !map(self, other, QPointF(x, y), &there) || within(otherMask, there.toPoint(), 2)
                || !toPanorama(job, self, QPointF(x, y), &at) || !greyAt(m_images.at(self), QPointF(x, y), &s)
                || !greyAt(m_images.at(other), there, &b) || !greyAt(result, at, &o))
                continue;
            const double subject = gainSelf * s, background = gainOther * b;
            // Where subject and background look alike the result cannot tell them apart.
            if (std::abs(subject - background) < 30.0)
                continue;
            // 1 means pure subject and 0 pure background: with subject 160, background 100 and a
            // result of 130 the share is 0.5. Values outside 0..1 are kept.
            shares.push_back((o - background) / (subject - background));
        }
    seen.pixels = int(shares.size());
    if (shares.empty())
        return seen;
    std::sort(shares.begin(), shares.end());
    // The median keeps a few misplaced pixels from deciding the answer. The blended share shows
    // what a median near 0 or 1 can hide, namely how many pixels are a ghostly mixture.
    seen.subject = shares[shares.size() / 2];
    seen.blended = double(std::count_if(shares.begin(), shares.end(), [](double t) { return t > 0.25 && t < 0.75; }))
                   / double(shares.size());
    return seen;
}
