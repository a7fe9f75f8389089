#pragma once

#include "SyntheticViews.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>

#include <memory>

class CStitchOptions;
class StitchTestHost;

// Hand-held-like sets of views of a real photograph (Debian's
// mate-backgrounds or plasma-workspace-wallpapers) with what a camera adds
// (an exposure of its own per shot, vignetting, slight barrel distortion,
// sensor noise, JPEG at quality 80) and a subject that moved between two
// neighbouring shots: a figure- or egg-shaped cut-out of another
// photograph, pasted into their overlap at one place in the first shot and
// further along in the second. The views' ground truth includes the
// distortion, so registration can be judged against it.
class MovingSubject
{
public:
    enum class Shape { Figure, Egg };

    struct Setup
    {
        QString scene;           // photograph path
        int style = 0;           // 0 row, 1 column, 3 tile
        int cols = 3;
        int rows = 1;
        int width = 480;         // of a view; the height is three quarters of it
        double overlap = 0.4;    // share of the width (height) neighbours share
        QString subjectPhoto;    // the photograph the subject is cut from; empty: no subject
        Shape shape = Shape::Figure;
        double subjectHeight = 0.25; // share of the view's height
        double move = 0.08;          // share of the view's width, between the two shots
        int pair = 0;                // the subject's pair: element pair and pair + 1 (horizontal), or pair and the one below
        bool horizontalPair = true;
        // How far each shot is rolled: the largest roll, in degrees (the
        // tests' sets keep to 1), and where in the fixed patterns of roll,
        // tilt, exposure and noise the set's first shot starts (0 for the
        // tests' sets), so that many sets need not repeat one hand.
        double maxRoll = 1.0;
        int variant = 0;
        // How much darker the corners are than the middle (0.3: half a
        // stop); 0 for a camera that corrects its lens's fall-off, as
        // phones do.
        double vignetting = 0.3;
        // Texels of the photograph a view's pixel spans: below 1 the scene
        // is enlarged, so that wider views keep the same scene in sight.
        double texels = 1.0;
        // Views `pixels` wide that keep the present views' scene in sight,
        // the photograph enlarged to fill them.
        void widen(int pixels)
        {
            texels = double(width) / pixels;
            width = pixels;
        }

        // The tests' sets: views 480 wide sharing 40 % (45 % in a column),
        // no subject.
        static Setup views(const QString& scene, int style, int cols, int rows)
        {
            Setup s;
            s.scene = scene;
            s.style = style;
            s.cols = cols;
            s.rows = rows;
            s.width = 480;
            s.overlap = style == 1 ? 0.45 : 0.4;
            return s;
        }
    };

    // A photograph of mate-backgrounds' nature set by file name, and the
    // largest picture of a Plasma wallpaper by its folder name (empty when
    // it is not installed).
    static QString matePhoto(const char* name);
    static QString plasmaPhoto(const char* name);
    // Why a test of both packages' photographs must skip: null when the
    // named photograph of each is installed.
    static const char* missingPhotoPackage(const char* mate, const char* plasma);

    explicit MovingSubject(const Setup& setup);
    ~MovingSubject();

    // False when a photograph is missing.
    bool isValid() const { return m_valid; }
    const Setup& setup() const { return m_setup; }
    int width() const { return m_setup.width; }
    int height() const { return m_height; }
    int count() const { return m_setup.cols * m_setup.rows; }
    double focal() const { return m_focal; }
    const QList<SyntheticViews::Camera>& cameras() const { return m_cameras; }
    // View i as the camera gave it (rows in memory order), and packed.
    const QImage& view(int i) const { return m_images.at(i); }
    QByteArray packed(int i) const;
    // A stitching job in the set's style over the views given by index, in
    // that order, lent through host as "view<i>" (their names in *names):
    // loaded, not ordered. Null when it cannot be made or loaded; the
    // caller releases it (PSReleaseStitch).
    CStitchOptions* loadedJob(StitchTestHost& host, const QList<int>& views, QStringList* names) const;

    // Where pixel p of view `from` truly lies in view `to`, distortion and
    // all; false behind that camera.
    bool map(int from, int to, QPointF p, QPointF* out) const;

    // Every neighbour pair of the job's grid, each model against the
    // truth: the median distance, in view pixels, between where the pair's
    // model puts a grid of the neighbour's pixels in its element and where
    // they truly lie; -1 for a pair whose views share nothing (a wrong
    // neighbour). The grid's elements name their views ("view<i>").
    QList<double> pairMisses(const CStitchOptions* job) const;

    // The subject's two shots: the first view of its pair shows it over
    // mask first() at its place there, the second over mask second().
    int firstView() const { return m_first; }
    int secondView() const { return m_second; }
    // Masks of view size, 255 inside the subject.
    const QImage& firstMask() const { return m_firstMask; }
    const QImage& secondMask() const { return m_secondMask; }

    // Where the job put pixel p of view v in the panorama it rendered: the
    // element's own rotation and the job's focal length (cylinder for a
    // row, upright cylinder for a column, sphere for a tile); pixels of the
    // result bitmap, rows in memory order.
    bool toPanorama(const CStitchOptions* job, int v, QPointF p, QPointF* out) const;

    // The view's pixel p without the lens's distortion, and back.
    QPointF undistort(QPointF p) const;
    QPointF distort(QPointF p) const;

    // How the rendered panorama shows the subject's shot of view `shot`
    // (0 the first, 1 the second): pixel by pixel over its mask (less its
    // outline, and less where the other shot's subject lies too), where
    // the result's grey lies between the subject as that shot shows it (1)
    // and the background there as the other shot shows it (0), both
    // brought to the result's light as measured round the subject. A
    // see-through blend of the two (a ghost) lies near a half.
    struct Seen
    {
        double subject = 0.0; // the median share
        double blended = 1.0; // share of pixels between a quarter and three quarters
        int pixels = 0;       // where subject and background differ enough to tell
    };
    Seen seenInPanorama(const CStitchOptions* job, const QImage& result, int shot) const;

private:
    void render();
    void pasteSubject();
    void finish();

    Setup m_setup;
    bool m_valid = false;
    int m_height = 0;
    double m_focal = 0.0;
    double m_barrel = 0.0; // radial term at the half-diagonal
    int m_margin = 0;
    std::unique_ptr<SyntheticViews> m_views;   // geometry at the view's size
    std::unique_ptr<SyntheticViews> m_wide;    // pixels, a margin wider on every side
    QList<SyntheticViews::Camera> m_cameras;
    QList<QImage> m_images;
    int m_first = -1;
    int m_second = -1;
    QImage m_firstMask;
    QImage m_secondMask;
    QList<QImage> m_clean; // the views before the camera's light and noise
};
