// A survey of hand-held panoramas: how often the panorama engine's
// automatic stitch comes out right, refuses, or comes out wrong, beside
// OpenCV 4.6's cv::Stitcher (panorama mode, SIFT features, as the other
// stitch benchmarks run it) on the same files. Not a benchmark of Google
// Benchmark's kind and not part of the test run: run it by hand.
//
// The sets. Each real photograph below is laid on a cylinder (rows) or a
// sphere (columns, tiles) and shot by MovingSubject (tests/stitch/support)
// as a hand-held camera would: views 480 x 360, 60 degrees across (tiles
// 40), neighbours sharing 33 to 37 % of a view, every shot rolled by up to
// 2.5 degrees and tilted by up to 0.8, its own exposure (up to 0.35 EV from
// the middle), vignetting, slight barrel distortion, sensor noise and JPEG
// quality 80. Nine sets per photograph: a row of 4, a row of 5, a column
// of 3, tiles of 2 x 2 and 3 x 3, rows of 4 and 5 handed over in shuffled
// order, one more row of 4 (on every second photograph with a subject that
// moved between two shots in their overlap, cut from another photograph
// of the same part of the split) and one more column of 3. Each set has
// its own place in the fixed patterns of roll, tilt, exposure and noise.
// The views are written as PNG files (lossless over the JPEG they went
// through) and both stitchers read those files.
//
// The photographs: the nature set of Debian's mate-backgrounds and those
// of plasma-workspace-wallpapers that are photographs (the drawn and
// rendered ones are left out), 23 in all; other packages' photographs are
// kept for an independent check and never used here. In the order of the
// list below (by name, case aside), every fifth photograph counting from
// the fifth is held out of all tuning: ColorfulCups, FreshFlower, LadyBird
// and summer_1am. By default the survey runs the other 19 (171 sets);
// --held-out runs only the held-out four (36 sets), --all both.
// --independent runs a third group, never looked at while the engine was
// tuned: the photographs of lomiri-wallpapers-16.04 and -20.04 (Debian;
// the drawn and rendered ones left out), 15 in all, 135 sets, the same
// nine kinds, a moving subject cut from the group's next photograph.
//
// The judge works pair by pair against the render's truth. An overlapping
// pair is two views of which at least a fifth of one's pixels truly lie
// in the other (neighbours in a row, column or tile; a tile's diagonals
// share less). For each such pair a grid of the one view's pixels (every
// 8th, those that truly land in the other view) is carried through the
// estimated cameras into the other view; the pair's error is the 90th
// percentile of the distances to where they truly land (lens distortion
// included). A single homography cannot follow the distortion, so the
// bound of a pair is 3 pixels or, when more, 1 pixel over the 90th
// percentile that the best homography for the true correspondences
// leaves. A set is
//   right    when the stitch succeeds, no view is left out and every pair
//            is within its bound;
//   refused  when the stitch fails with a code (ours: the engine's code;
//            OpenCV: its status, or -100 when it threw);
//   wrong    when it succeeds but a pair is beyond its bound or a view was
//            left out (ours: not in the grid, or one of the engine's left-
//            out photos; OpenCV: not in the component it stitched).
// Ours: the engine (IQPanoramaEngine::stitch, original size) in the set's
// style (row horizontal, column vertical, tile), cameras from the job it
// leaves: the focal length and each element's rotation. OpenCV: stitch()
// on the files read in the same order, cameras() afterwards (at the
// views' full size: these views are below its registration resolution).
// Times are each stitch's wall time with reading the files; the ratio is
// ours over OpenCV's, summed over the sets of a kind.
//
// Options: --sample (about ten sets spread over every kind, for a quick
// look), --held-out, --all, --independent, --probes (the extra sets of
// probeSets below), --fresh (freshSets below; --seed <n> draws other
// variants, from n instead of 1100), --only <text> (sets
// whose name contains it), --threads <n> (both stitchers on n threads),
// --no-opencv, --list (the sets of the selection, each with its overlap,
// variant and the order its views are handed over in, nothing stitched),
// --verbose (every pair),
// --views <folder> (the views written there and kept, to look at, with
// our panorama of each set stitched as ours.png).
// One line per set, then the table.
#include "HandHeldJudge.h"
#include "MovingSubject.h"
#include "StitchRoadScene.h"

#include "panorama/engine/IQPanoramaEngine.h"
#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchOptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QTemporaryDir>

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

enum class Kind { Row4, Row5, Column3, Tile2x2, Tile3x3, ShuffledRow, SubjectRow4, Count };

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Row4: return "row of 4";
    case Kind::Row5: return "row of 5";
    case Kind::Column3: return "column of 3";
    case Kind::Tile2x2: return "tile 2 x 2";
    case Kind::Tile3x3: return "tile 3 x 3";
    case Kind::ShuffledRow: return "row, shuffled";
    case Kind::SubjectRow4: return "row of 4, moving subject";
    default: return "?";
    }
}

enum class Group { Tuning, HeldOut, Independent };

struct Photo
{
    QString name;
    QString path;
    Group group = Group::Tuning;
};

// The photographs: mate's and plasma's by name (case aside), every fifth
// from the fifth held out; then the independent group, by name, after
// them so that the first two groups' sets keep their variants.
const QList<Photo>& photos()
{
    static const QList<Photo> list = [] {
        auto byName = [](const Photo& a, const Photo& b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; };
        // mate-backgrounds' nature set, and the plasma wallpapers that are
        // photographs.
        static const char* const mate[] = {"Aqua", "Blinds", "Dune", "FreshFlower", "Garden", "GreenMeadow",
                                           "LadyBird", "RainDrops", "Storm", "TwoWings", "Wood", "YellowFlower"};
        static const char* const plasma[] = {"BytheWater", "ColdRipple", "ColorfulCups", "DarkestHour",
                                             "EveningGlow", "FallenLeaf", "Grey", "Kite", "OneStandsOut", "Path",
                                             "summer_1am"};
        QList<Photo> out;
        for (const char* name : mate)
            out << Photo{QLatin1String(name), MovingSubject::matePhoto((std::string(name) + ".jpg").c_str())};
        for (const char* name : plasma)
            out << Photo{QLatin1String(name), MovingSubject::plasmaPhoto(name)};
        std::sort(out.begin(), out.end(), byName);
        for (int i = 0; i < out.size(); ++i)
            out[i].group = i % 5 == 4 ? Group::HeldOut : Group::Tuning;
        // lomiri's wallpapers that are photographs, files named "<name>_by_<author>.jpg".
        static const char* const lomiri[] = {
            "Bridge_by_Sander_Klootwijk", "Dragonfly_by_Bolly",         "Kleiber_by_Lukas_Baubkus",
            "Picture_0B_by_freespace",    "Picture_1A_by_freespace",    "Wine_by_Jakkub_Mede",
            "aitzgorri_by_Aitzol_Berasategi", "analogpattern_by_Peter_Nerlich", "free_by_Peter_Nerlich",
            "friends_by_Aitzol_Berasategi", "greentock_by_Peter_Nerlich", "life_by_Aitzol_Berasategi",
            "picosdeeuropa_by_Aitzol_Berasategi", "seeding_by_Clements_Engelhardt", "sunset_by_Aitzol_Berasategi"};
        QList<Photo> independent;
        for (const char* file : lomiri) {
            const QString name = QLatin1String(file);
            independent << Photo{name.section(QStringLiteral("_by_"), 0, 0),
                                 QStringLiteral("/usr/share/backgrounds/") + name + QStringLiteral(".jpg"),
                                 Group::Independent};
        }
        std::sort(independent.begin(), independent.end(), byName);
        return out + independent;
    }();
    return list;
}

struct SetPlan
{
    QString name;
    Kind kind = Kind::Row4;
    int photo = 0;
    MovingSubject::Setup setup;
    QList<int> order; // the views in the order handed to the stitchers
};

// A kind of set, its grid and the tag its name carries.
struct Shape
{
    Kind kind;
    int style, cols, rows;
    const char* tag;
};

// A set of `kind` rendered from photograph `photo`: views 480 pixels wide,
// rolls of up to 2.5 degrees, handed over in their own order.
SetPlan planSet(int photo, Kind kind, int variant, double overlap, int style, int cols, int rows)
{
    SetPlan plan;
    plan.photo = photo;
    plan.kind = kind;
    MovingSubject::Setup& s = plan.setup;
    s.scene = photos()[photo].path;
    s.width = 480;
    s.overlap = overlap;
    s.maxRoll = 2.5;
    s.variant = variant;
    s.style = style, s.cols = cols, s.rows = rows;
    for (int i = 0; i < cols * rows; ++i)
        plan.order << i;
    return plan;
}

QList<SetPlan> allSets()
{
    // The nine sets of every photograph; the eighth is a row with a moving
    // subject for every second photograph.
    static const Shape shapes[] = {
        {Kind::Row4, 0, 4, 1, "row4"},           {Kind::Row5, 0, 5, 1, "row5"},
        {Kind::Column3, 1, 1, 3, "col3"},        {Kind::Tile2x2, 3, 2, 2, "tile2x2"},
        {Kind::Tile3x3, 3, 3, 3, "tile3x3"},     {Kind::ShuffledRow, 0, 4, 1, "shuffled4"},
        {Kind::ShuffledRow, 0, 5, 1, "shuffled5"}, {Kind::Row4, 0, 4, 1, "row4-b"},
        {Kind::Column3, 1, 1, 3, "col3-b"}};
    QList<SetPlan> out;
    const QList<Photo>& list = photos();
    for (int p = 0; p < list.size(); ++p) {
        for (int k = 0; k < int(std::size(shapes)); ++k) {
            const Shape& shape = shapes[k];
            const bool subject = k == 7 && p % 2;
            SetPlan plan = planSet(p, subject ? Kind::SubjectRow4 : shape.kind, 9 * p + k, 0.33 + 0.01 * ((p + k) % 5),
                                   shape.style, shape.cols, shape.rows);
            MovingSubject::Setup& s = plan.setup;
            if (subject) {
                // The subject comes from the next photograph on the same side of the split.
                int q = (p + 1) % list.size();
                while (list[q].group != list[p].group)
                    q = (q + 1) % list.size();
                s.subjectPhoto = list[q].path;
                s.shape = (p / 2) % 2 ? MovingSubject::Shape::Egg : MovingSubject::Shape::Figure;
                s.pair = 1;
            }
            if (plan.kind == Kind::ShuffledRow) {
                std::mt19937 random(quint32(7919 * (s.variant + 1)));
                while (std::is_sorted(plan.order.begin(), plan.order.end()))
                    std::shuffle(plan.order.begin(), plan.order.end(), random);
            }
            plan.name = list[p].name + QLatin1Char('/') + QLatin1String(subject ? "row4-subject" : shape.tag);
            out << plan;
        }
    }
    return out;
}

// Two families of extra sets from the tuning photographs, outside the
// survey's own count, that measured two of the pair checks' limits:
// eggs cut from four photographs moved through the middle overlap of rows
// of 4 whose own detail is blurred (80 sets), and rows of 4 and 5 and
// columns of 3 rendered anew (192 sets).
QList<SetPlan> probeSets()
{
    const QList<Photo>& list = photos();
    auto photoNamed = [&list](const char* name) {
        for (int i = 0; i < list.size(); ++i)
            if (list[i].name == QLatin1String(name))
                return i;
        return -1;
    };
    QList<SetPlan> out;
    static const char* const blurred[] = {"Garden", "YellowFlower", "TwoWings", "Kite",        "FallenLeaf",
                                          "Dune",   "Path",         "EveningGlow", "GreenMeadow", "Wood"};
    static const char* const subjects[] = {"DarkestHour", "Blinds", "ColdRipple", "RainDrops"};
    for (int p = 0; p < int(std::size(blurred)); ++p)
        for (int v = 0; v < 8; ++v) {
            const int photo = photoNamed(blurred[p]);
            SetPlan plan = planSet(photo, Kind::SubjectRow4, 500 + 17 * p + v, 0.33 + 0.01 * (v % 5), 0, 4, 1);
            MovingSubject::Setup& s = plan.setup;
            s.subjectPhoto = list[photoNamed(subjects[v % 4])].path;
            s.shape = MovingSubject::Shape::Egg;
            s.pair = 1;
            plan.name = list[photo].name + QStringLiteral("/egg-%1-%2").arg(s.variant).arg(subjects[v % 4]);
            out << plan;
        }
    static const char* const plain[] = {"Aqua", "Storm",  "Kite",   "DarkestHour",  "Dune",         "EveningGlow",
                                        "Path", "GreenMeadow", "Garden", "YellowFlower", "OneStandsOut", "Wood"};
    for (int p = 0; p < int(std::size(plain)); ++p)
        for (int v = 0; v < 16; ++v) {
            const int photo = photoNamed(plain[p]);
            const bool column = v % 4 == 3;
            const Kind kind = column ? Kind::Column3 : v % 2 ? Kind::Row5 : Kind::Row4;
            SetPlan plan = planSet(photo, kind, 800 + 17 * p + v, 0.33 + 0.01 * (v % 5), column ? 1 : 0,
                                   column ? 1 : v % 2 ? 5 : 4, column ? 3 : 1);
            plan.name = list[photo].name + QStringLiteral("/probe-%1").arg(plan.setup.variant);
            out << plan;
        }
    return out;
}

// Sets of the tuning photographs that no rule was measured on: rows of 4,
// columns of 3 and 2 x 2 tiles of eight new hand-held variants each, to
// tell what the survey's own sets say from what they were tuned to.
// Another seed gives other variants, for a rule measured on the first.
QList<SetPlan> freshSets(int seed)
{
    static const Shape shapes[] = {{Kind::Row4, 0, 4, 1, "fresh-row4"},
                                   {Kind::Column3, 1, 1, 3, "fresh-col3"},
                                   {Kind::Tile2x2, 3, 2, 2, "fresh-tile2x2"}};
    const QList<Photo>& list = photos();
    QList<SetPlan> out;
    for (const Shape& shape : shapes)
        for (int p = 0; p < list.size(); ++p)
            for (int v = 0; v < 8; ++v) {
                SetPlan plan = planSet(p, shape.kind, seed + 23 * p + v, 0.33 + 0.01 * (v % 5), shape.style,
                                       shape.cols, shape.rows);
                plan.name = list[p].name + QStringLiteral("/%1-%2").arg(QLatin1String(shape.tag)).arg(plan.setup.variant);
                out << plan;
            }
    return out;
}

using HandHeld::Camera;

// An overlapping pair and what it takes to judge it.
struct Pair
{
    HandHeld::PairTruth truth; // pixels of `from`, where they truly lie in `to`
    double bound = 3.0;
    double floor = 0.0;
};

QList<Pair> overlappingPairs(const MovingSubject& set)
{
    QList<Pair> out;
    for (const HandHeld::PairTruth& truth : HandHeld::overlappingPairs(set)) {
        Pair pair;
        pair.truth = truth;
        std::vector<cv::Point2d> src, dst;
        for (size_t i = 0; i < truth.points.size(); ++i) {
            src.emplace_back(truth.points[i].x(), truth.points[i].y());
            dst.emplace_back(truth.truth[i].x(), truth.truth[i].y());
        }
        const cv::Mat H = cv::findHomography(src, dst, 0);
        std::vector<double> misses;
        if (!H.empty()) {
            for (size_t i = 0; i < src.size(); ++i) {
                const double* m = H.ptr<double>();
                const double z = m[6] * src[i].x + m[7] * src[i].y + m[8];
                const double u = (m[0] * src[i].x + m[1] * src[i].y + m[2]) / z;
                const double v = (m[3] * src[i].x + m[4] * src[i].y + m[5]) / z;
                misses.push_back(std::hypot(u - dst[i].x, v - dst[i].y));
            }
        }
        pair.floor = HandHeld::percentile90(misses);
        pair.bound = std::max(3.0, pair.floor + 1.0);
        out << pair;
    }
    return out;
}

enum class Verdict { Right, Refused, Wrong };

struct Outcome
{
    Verdict verdict = Verdict::Refused;
    int code = 0;
    double seconds = 0;
    double worst = 0;   // the worst pair's error over its bound, pixels
    int badPairs = 0;
    int dropped = 0;
    QString note;
};

// Judges cameras (by view; unknown ones are left-out views) against the truth.
void judge(const QList<Pair>& pairs, const std::vector<Camera>& cameras, bool verbose, const QString& who,
           Outcome* outcome)
{
    outcome->dropped = int(std::count_if(cameras.begin(), cameras.end(), [](const Camera& c) { return !c.known; }));
    for (const Pair& pair : pairs) {
        const double error = HandHeld::pairError(pair.truth, cameras);
        if (error < 0)
            continue;
        if (error > pair.bound)
            ++outcome->badPairs;
        outcome->worst = std::max(outcome->worst, error);
        if (verbose)
            std::printf("    %s pair %d-%d: %.2f px (bound %.2f, homography floor %.2f)\n", qPrintable(who),
                        pair.truth.from, pair.truth.to, std::min(error, 1e6), pair.bound, pair.floor);
    }
    outcome->verdict = outcome->badPairs || outcome->dropped ? Verdict::Wrong : Verdict::Right;
    if (outcome->dropped)
        outcome->note = QStringLiteral("%1 left out").arg(outcome->dropped);
}

tagStitchStyle styleOf(int style)
{
    return style == 1 ? StitchStyleVertical : style == 3 ? StitchStyleTile : StitchStyleHorizontal;
}

Outcome runOurs(const SetPlan& plan, const MovingSubject& set, const QStringList& files, const QList<Pair>& pairs,
                bool verbose, const QString& panorama)
{
    Outcome outcome;
    QHash<QString, int> viewOfFile;
    for (int i = 0; i < plan.order.size(); ++i)
        viewOfFile.insert(files[i], plan.order[i]);
    IQPanoramaEngine engine(styleOf(plan.setup.style), StitchOutputOriginal);
    QList<QString> ordered;
    tagRECT crop{0, 0, 0, 0};
    int code = -100;
    const Clock::time_point start = Clock::now();
    const QImage result = engine.stitch(files, ordered, &crop, &code);
    outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    outcome.code = code;
    if (code != 0 || result.isNull()) {
        outcome.verdict = Verdict::Refused;
        if (verbose && !engine.unmatchedPhotos().isEmpty()) {
            QStringList views;
            for (const QString& name : engine.unmatchedPhotos())
                views << QString::number(viewOfFile.value(name, -1));
            std::printf("    ours refused, views named: %s\n", qPrintable(views.join(QLatin1Char(' '))));
        }
        return outcome;
    }
    if (!panorama.isEmpty())
        result.save(panorama, "PNG");
    const CStitchOptions* job = engine.handle();
    const CStitchMatrix& grid = job->m_Matrix;
    const std::vector<Camera> cameras = HandHeld::engineCameras(job, viewOfFile, set.count(), set.width(),
                                                                set.height(), engine.leftOutPhotos());
    if (verbose) {
        std::printf("    ours grid %dx%d, focal %.1f (true %.1f)\n", grid.m_lCols, grid.m_lRows, job->m_dFocalLength,
                    set.focal());
    }
    judge(pairs, cameras, verbose, QStringLiteral("ours"), &outcome);
    return outcome;
}

Outcome runOpenCv(const SetPlan& plan, const MovingSubject& set, const QStringList& files, const QList<Pair>& pairs,
                  bool verbose)
{
    Outcome outcome;
    const Clock::time_point start = Clock::now();
    std::vector<cv::Mat> mats;
    for (const QString& file : files)
        mats.push_back(cv::imread(file.toStdString(), cv::IMREAD_COLOR));
    cv::Ptr<cv::Stitcher> stitcher = stitchroad::openCv();
    cv::Mat panorama;
    cv::Stitcher::Status status = cv::Stitcher::ERR_NEED_MORE_IMGS;
    bool threw = false;
    try {
        status = stitcher->stitch(mats, panorama);
    } catch (const cv::Exception& e) {
        threw = true;
        outcome.note = QStringLiteral("threw: ") + QString::fromStdString(e.err).left(60);
    }
    outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    outcome.code = threw ? -100 : int(status);
    if (threw || status != cv::Stitcher::OK) {
        outcome.verdict = Verdict::Refused;
        return outcome;
    }
    std::vector<Camera> cameras(size_t(set.count()));
    const std::vector<cv::detail::CameraParams> params = stitcher->cameras();
    const std::vector<int> used = stitcher->component();
    for (size_t k = 0; k < params.size() && k < used.size(); ++k) {
        Camera& camera = cameras[size_t(plan.order[used[k]])];
        const cv::detail::CameraParams& p = params[k];
        camera.known = true;
        camera.fx = p.focal;
        camera.fy = p.focal * p.aspect;
        camera.cx = p.ppx;
        camera.cy = p.ppy;
        camera.zSign = 1;
        cv::Mat r;
        p.R.convertTo(r, CV_64F);
        for (int i = 0; i < 9; ++i)
            camera.R[i] = r.at<double>(i / 3, i % 3);
    }
    judge(pairs, cameras, verbose, QStringLiteral("opencv"), &outcome);
    return outcome;
}

struct Tally
{
    int counts[3] = {0, 0, 0};
    double seconds = 0;
    std::map<int, int> codes; // refusals by code
    std::vector<double> worst; // of the sets stitched whole, right or not
    void add(const Outcome& o)
    {
        ++counts[int(o.verdict)];
        seconds += o.seconds;
        if (o.verdict == Verdict::Refused)
            ++codes[o.code];
        else if (!o.dropped)
            worst.push_back(o.worst);
    }
    void merge(const Tally& t)
    {
        for (int v = 0; v < 3; ++v)
            counts[v] += t.counts[v];
        seconds += t.seconds;
        for (const auto& [code, count] : t.codes)
            codes[code] += count;
        worst.insert(worst.end(), t.worst.begin(), t.worst.end());
    }
    QString medianWorst() const
    {
        if (worst.empty())
            return QStringLiteral("-");
        std::vector<double> sorted = worst;
        std::sort(sorted.begin(), sorted.end());
        return QString::number(sorted[sorted.size() / 2], 'f', 2);
    }
};

const char* verdictName(Verdict v)
{
    return v == Verdict::Right ? "right" : v == Verdict::Refused ? "refused" : "wrong";
}

QString codesText(const Tally& t)
{
    QStringList parts;
    for (const auto& [code, count] : t.codes)
        parts << QStringLiteral("%1x%2").arg(count).arg(code);
    return parts.join(QLatin1Char(' '));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bool sample = false, heldOut = false, independent = false, probes = false, fresh = false, all = false,
         listOnly = false,
         verbose = false, withOpenCv = true, vignetting = true;
    QString only, keep;
    int threads = 0, seed = 1100, width = 0;
    double magnify = 0.0;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--sample")
            sample = true;
        else if (arg == "--held-out")
            heldOut = true;
        else if (arg == "--independent")
            independent = true;
        else if (arg == "--probes")
            probes = true;
        else if (arg == "--fresh")
            fresh = true;
        else if (arg == "--all")
            all = true;
        else if (arg == "--list")
            listOnly = true;
        else if (arg == "--verbose")
            verbose = true;
        else if (arg == "--no-opencv")
            withOpenCv = false;
        else if (arg == "--no-vignetting")
            vignetting = false;
        else if (arg == "--only" && i + 1 < argc)
            only = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--views" && i + 1 < argc)
            keep = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--threads" && i + 1 < argc)
            threads = std::atoi(argv[++i]);
        else if (arg == "--seed" && i + 1 < argc)
            seed = std::atoi(argv[++i]);
        else if (arg == "--width" && i + 1 < argc)
            width = std::atoi(argv[++i]);
        else if (arg == "--magnify" && i + 1 < argc)
            magnify = std::atof(argv[++i]);
        else {
            std::fprintf(stderr,
                         "usage: %s [--sample] [--held-out | --all | --independent | --probes | --fresh [--seed N]] [--only TEXT] [--threads N] "
                         "[--no-opencv] [--no-vignetting] [--width PIXELS] [--magnify TIMES] [--list] "
                         "[--verbose] [--views FOLDER]\n",
                         argv[0]);
            return 2;
        }
    }
    if (threads > 0) {
        // Before the library's worker pool is first made.
        qputenv("VELLUMAR_STITCH_THREADS", QByteArray::number(threads));
        cv::setNumThreads(threads);
    }
    QGuiApplication app(argc, argv);

    auto chosen = [&](Group group) {
        if (probes || fresh)
            return group == Group::Tuning;
        if (independent)
            return group == Group::Independent;
        if (all)
            return group != Group::Independent;
        return group == (heldOut ? Group::HeldOut : Group::Tuning);
    };
    for (const Photo& photo : photos())
        if (chosen(photo.group) && (photo.path.isEmpty() || !QFileInfo::exists(photo.path))) {
            std::fprintf(stderr, "missing photograph %s (%s needed)\n", qPrintable(photo.name),
                         photo.group == Group::Independent
                             ? "lomiri-wallpapers-16.04 and lomiri-wallpapers-20.04"
                             : "mate-backgrounds and plasma-workspace-wallpapers");
            return 1;
        }

    QList<SetPlan> sets;
    const QList<SetPlan> every = probes ? probeSets() : fresh ? freshSets(seed) : allSets();
    for (int i = 0; i < every.size(); ++i) {
        const SetPlan& plan = every[i];
        if (!chosen(photos()[plan.photo].group))
            continue;
        if (!only.isEmpty() && !plan.name.contains(only))
            continue;
        sets << plan;
        // As a phone's photos, whose lens fall-off the camera corrects.
        if (!vignetting)
            sets.last().setup.vignetting = 0.0;
        // Wider views keep the same scene in sight, the photograph enlarged
        // (the renderer enlarges it at most 1.5 times, and repeats it
        // mirrored beyond its edges). Enlarged alone, the scene is softer
        // in every pixel, as a photo whose lens or processing blurs it.
        if (width > 0)
            sets.last().setup.widen(width);
        if (magnify > 0.0)
            sets.last().setup.texels = 1.0 / magnify;
    }
    if (sample) {
        // About ten, evenly apart: with nine sets a photograph the steps fall
        // on every kind in turn.
        QList<SetPlan> picked;
        const int step = std::max(1, int(sets.size()) / 10);
        for (int i = 0; i < sets.size(); i += step)
            picked << sets[i];
        sets = picked;
    }
    if (listOnly) {
        // With what a test needs to render one set again.
        for (const SetPlan& plan : sets) {
            QStringList order;
            for (int view : plan.order)
                order << QString::number(view);
            std::printf("%s\t%s\toverlap %.2f\tvariant %d\tgiven %s\n", qPrintable(plan.name), kindName(plan.kind),
                        plan.setup.overlap, plan.setup.variant, qPrintable(order.join(QLatin1Char(' '))));
        }
        return 0;
    }

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    std::printf("%d sets from %s photographs%s\n", int(sets.size()),
                probes       ? "the probes' tuning"
                : fresh       ? "the fresh sets' tuning"
                : independent ? "the independent"
                : all         ? "all"
                : heldOut     ? "the held-out"
                              : "the tuning",
                sample ? " (sample)" : "");
    std::printf("%-28s %-26s | %-8s %6s %8s %7s | %-8s %6s %8s %7s\n", "set", "kind", "ours", "code", "worst_px", "s",
                "opencv", "code", "worst_px", "s");
    Tally ours[int(Kind::Count)], peer[int(Kind::Count)];
    for (const SetPlan& plan : sets) {
        const MovingSubject set(plan.setup);
        if (!set.isValid()) {
            std::fprintf(stderr, "%s: cannot render\n", qPrintable(plan.name));
            return 1;
        }
        QDir dir(keep.isEmpty() ? folder.path() : keep);
        const QString sub = QString(plan.name).replace(QLatin1Char('/'), QLatin1Char('-'));
        dir.mkpath(sub);
        QStringList files;
        for (int view : plan.order) {
            const QString path = dir.filePath(sub + QStringLiteral("/view%1.png").arg(view));
            if (!set.view(view).save(path, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
            files << path;
        }
        const QList<Pair> pairs = overlappingPairs(set);
        const Outcome a = runOurs(plan, set, files, pairs, verbose,
                                  keep.isEmpty() ? QString() : dir.filePath(sub + QStringLiteral("/ours.png")));
        ours[int(plan.kind)].add(a);
        Outcome b;
        if (withOpenCv) {
            b = runOpenCv(plan, set, files, pairs, verbose);
            peer[int(plan.kind)].add(b);
        }
        auto worst = [](const Outcome& o) {
            return o.verdict == Verdict::Refused ? QStringLiteral("-")
                                                 : QString::number(std::min(o.worst, 99999.0), 'f', 2);
        };
        std::printf("%-28s %-26s | %-8s %6d %8s %7.2f | %-8s %6d %8s %7.2f %s%s\n", qPrintable(plan.name),
                    kindName(plan.kind), verdictName(a.verdict), a.code, qPrintable(worst(a)), a.seconds,
                    withOpenCv ? verdictName(b.verdict) : "-", b.code, qPrintable(worst(b)), b.seconds,
                    qPrintable(a.note.isEmpty() ? QString() : QStringLiteral(" ours: ") + a.note),
                    qPrintable(b.note.isEmpty() ? QString() : QStringLiteral(" opencv: ") + b.note));
        std::fflush(stdout);
        if (keep.isEmpty())
            for (const QString& file : files)
                QFile::remove(file);
    }

    std::printf("\n%-26s %5s | %-24s | %-24s | %s\n", "kind", "sets", "ours right/refused/wrong",
                "opencv right/refused/wrong", "time ours/opencv");
    Tally ourSum, peerSum;
    for (int k = 0; k < int(Kind::Count); ++k) {
        const Tally& a = ours[k];
        const Tally& b = peer[k];
        const int n = a.counts[0] + a.counts[1] + a.counts[2];
        if (n == 0)
            continue;
        ourSum.merge(a);
        peerSum.merge(b);
        std::printf("%-26s %5d | %6d %6d %6d      | %6d %6d %6d      | %.2f\n", kindName(Kind(k)), n, a.counts[0],
                    a.counts[1], a.counts[2], b.counts[0], b.counts[1], b.counts[2],
                    b.seconds > 0 ? a.seconds / b.seconds : 0.0);
    }
    const int total = ourSum.counts[0] + ourSum.counts[1] + ourSum.counts[2];
    std::printf("%-26s %5d | %6d %6d %6d      | %6d %6d %6d      | %.2f (%.1f s / %.1f s)\n", "all", total,
                ourSum.counts[0], ourSum.counts[1], ourSum.counts[2], peerSum.counts[0], peerSum.counts[1],
                peerSum.counts[2], peerSum.seconds > 0 ? ourSum.seconds / peerSum.seconds : 0.0, ourSum.seconds,
                peerSum.seconds);
    std::printf("refusal codes, count x code: ours %s; opencv %s\n", qPrintable(codesText(ourSum)),
                qPrintable(codesText(peerSum)));
    std::printf("median worst pair error of the sets stitched whole: ours %s px (%d sets), opencv %s px (%d sets)\n",
                qPrintable(ourSum.medianWorst()), int(ourSum.worst.size()), qPrintable(peerSum.medianWorst()),
                int(peerSum.worst.size()));
    return 0;
}
