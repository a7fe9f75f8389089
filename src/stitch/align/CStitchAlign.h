#pragma once

#include "stitch/image/Rect.h"
#include "stitch/threads/SimdKernel.h"

#include <cstddef>
#include <functional>
#include <vector>

class CImage;
class CStitchElement;
class CStitchOptions;
class SiftCache;
struct NeighbourPair;

// The alignment driver over a loaded, ordered job. The coarse stage aligns
// every neighbour pair of the grid on one pyramid layer and stores the
// result as the pair's single twin ((dx, dy), (0, 0)), its coarse angle and
// score; matching, calibration and motion estimation then refine the pairs
// layer by layer down to the working layer.
class CStitchAlign
{
public:
    explicit CStitchAlign(CStitchOptions* job) : m_pOptions(job) {}

    // The whole alignment: coarse offsets on the top layer, then for each
    // layer from the first matched one down to the working layer matching,
    // calibration (while the method is still to be found) and motion
    // estimation, then (unless fine-tuning) every pair's agreement, then a
    // coarse colour correction. Progress 0 to 100 (never 100 on a failed
    // path). 0, -1 (cancelled), -3 (a layer bitmap cannot be attached), -6
    // (a pair does not show one scene, VerifyPairs) or the first failing
    // stage's code.
    int Run();

    // The matcher's span of each layer from the first matched one down to
    // the working one: 20 to 80, each layer three times the share of the
    // one above it, the ends truncated.
    static void LayerSpans(int layers, int* from, int* to);

    // Coarse alignment of all neighbour pairs on the layer, progress 0 to
    // 20. shift becomes true when some overlap is 13 pixels or less there,
    // and the offsets are then doubled for the layer below (unless the layer
    // is already the working one). 0, -1 (cancelled), -3 (a layer bitmap
    // cannot be attached) or the code of a pair's alignment.
    int StartUpCoarseAlign(int layer, bool& shift);
    // One pair: b is the right (horizontal) or lower neighbour of element.
    int CoarseAlign(CImage* a, CImage* b, bool horizontal, CStitchElement* element, bool& shift);
    // Makes the two paths around each cell of a tile grid agree, trusting
    // the path with the higher coarse scores.
    void ModifyShiftsForTile();

    // Every neighbour pair of the grid must be placed by what its photos
    // show. A pair that block matching matched on some layer is
    // (CStitchElement's measured flags). One left with default twins on
    // every layer rests on the coarse offset alone, and block matching
    // finds nothing there for one of two reasons: the overlap has no detail
    // to match (a blurred background, sky, fog, a plain wall), or the
    // offset is wrong. Along flat sky or fog the coarse search lands
    // anywhere, and the defaults carry that guess down the layers: the
    // photos would be placed, ordered or taken for near-duplicates by
    // chance, and the join would look like a success. Block matching can
    // also pair up noise in such an overlap, and a pair so matched is one
    // the agreement cannot judge (detail under kJudgedDetail). So an
    // unmatched pair, or one matched where the agreement could not judge
    // it, stands only where its place is plainly where the overlap's broad
    // shapes meet (PlacementDip at least kMinimumDip on the agreement
    // layer); any other ends the stitch with StitchPairUnmatched, and its
    // photos' names, each once in grid order, go to the job's
    // m_UnmatchedNames. A guess weighs on every style: a row or column has
    // no other way between the two photos, and a ring or a tile averages
    // every pair's turn into the photos' places. Only in a tile the whole
    // set's fit (BundleAdjust) has re-placed, where the pairs that stand
    // join every photo, do its faint pairs stand too: each then lies where
    // the fit of the whole set puts it (a top row of leaf veins where block
    // matching found nothing in one overlap, a tile's corner of bokeh).
    //
    // Measured (dip): the unmatched pair of the tests that the coarse
    // offset places rightly, an out-of-focus background in a column, 4.2.
    // Rendered camera-like sets of 15 real photographs given in order
    // (rows of 4 and 5, a column of 3, tiles of 2 x 2, 3 x 2 and 3 x 3;
    // exposure steps, vignetting, noise, JPEG at quality 80): 86 pairs in
    // 28 sets that came back as successes were left unmatched; 4 of
    // them joined views that share nothing, 81 lay 5 to 660 pixels from
    // the truth, one 3.5. The rule this one replaced (the column means
    // along the overlap spread by 2 levels or more) let them all pass:
    // vignetting and broad gradients lift flat overlaps over that. The
    // dips of the 135 unmatched pairs the stitch meets in those sets (the
    // order each try takes): 0 to 1.09, median 0.93. A pair of a column of
    // sea and sky matched in an overlap of detail 0.69, 156 pixels off.
    int RequireMatchedPairs();
    static constexpr double kMinimumDip = 2.0;

    // How plainly a pair's model puts the neighbour where the two images'
    // broad shapes meet: on a layer, both images' means over 7 x 7 pixels
    // (the broad band: noise and fine detail gone), the neighbour's
    // exposure matched to the element's over the common pixels, and the
    // root mean square difference of the two compared with the same with
    // the neighbour moved kPlacementShift pixels along and across the pair
    // either way. The smallest moved difference over the one in place
    // (that held to kDifferenceFloor grey levels): well above 1 where the
    // place is a clear minimum, near 1 or below where the overlap is flat
    // or the place is wrong. 0 when the pair cannot be carried or shares
    // fewer than kMinimumSamples pixels in place, or in no moved place.
    // A dip of kMinimumDip or more is also 0 where a nearer move (up to
    // 2 kDipNearStep pixels along and across) or a turn of the neighbour
    // about its axis (up to 2 kDipTurnStep degrees), alone or together,
    // brings the difference under kDipNearShare of the one in place: the
    // shapes meet elsewhere, and a guessed place, which has no turn of its
    // own, lies there only by chance.
    double PlacementDip(int col, int row, bool horizontal, int layer);
    // PlacementDip of every pair (its col, row and horizontal) at once, the
    // pairs side by side.
    std::vector<double> PlacementDips(const std::vector<NeighbourPair>& pairs, int layer);
    static constexpr int kPlacementShift = 8;
    static constexpr int kBroadRadius = 3;
    static constexpr double kDifferenceFloor = 0.5;
    // Moves each guessed pair's model (one block matching did not place,
    // or placed where the agreement could not judge it) to where its
    // overlap's broad shapes meet nearby: a step at a time to the nearer
    // move or turn of PlacementDip that meets more closely, at most
    // kSettleRounds steps. The pairs side by side; true for each pair
    // moved.
    //
    // A pair so moved stands only on a dip of kSettledDip or more. Rendered
    // hand-held sets without vignetting (phones correct it in the camera),
    // 3,000 of them from the survey's tuning photographs: the guessed pairs
    // that stood on a dip of kMinimumDip after moving lay 3.3 to 7.9 pixels
    // from the truth at dips of 2.3 to 6.0 (seven sets, blurred petals)
    // and within 1.9 pixels at 7.7 (a column of bokeh); the out-of-focus
    // column of the tests, listed bottom up, moves a pixel and a degree
    // to a dip of 11.4. Unmoved, none of them was where its shapes meet.
    std::vector<bool> SettleGuessedPlaces(const std::vector<NeighbourPair>& pairs, int layer);
    static constexpr int kSettleRounds = 4;
    static constexpr double kSettledDip = 6.5;
    static constexpr int kDipNearStep = 2;
    static constexpr double kDipTurnStep = 0.5;
    static constexpr double kDipNearShare = 0.9;

    // How a neighbour pair agrees with its own model. The neighbour's
    // pixels are carried into the element through the pair's model (its
    // rotation, or the telephoto map) on a reduced layer, both in grey,
    // and their detail compared: each image's mean over 5 x 5 pixels less
    // its mean over 17 x 17 (what exposure, colour correction and
    // vignetting change is gone, and most sensor noise), correlated over
    // the pixels both images cover, and over cells of 16 x 16 of them.
    struct PairAgreement
    {
        // Over the whole overlap.
        double correlation = 0.0;
        // The lower quartile of the cells with detail, each counted by its
        // pixels: a quarter of the textured overlap correlates worse.
        double weakest = 0.0;
        // The share of the cells with detail, each counted by its pixels,
        // whose detail correlates at kCellAgreement or better, wherever
        // they lie.
        double agreeing = 0.0;
        // The same at kCellClose: the part that agrees as a right
        // registration does.
        double close = 0.0;
        // The share of the twins block matching found on the last layer
        // that the pair's model kept; -1 when the twins were not filtered
        // (defaults, a coarse or first-layer match).
        double kept = -1.0;
        // The smaller of the two images' standard deviations of the band
        // over the overlap, in grey levels.
        double detail = 0.0;
        int samples = 0;
        // Enough samples and detail for the figures to mean something.
        bool judged = false;
    };
    // The pair of element (col, row) and its right (horizontal; a ring's
    // last column wraps round) or lower neighbour on a layer. 0, or -3 when
    // either is missing or a layer bitmap cannot be had.
    int MeasurePair(int col, int row, bool horizontal, int layer, PairAgreement* out);
    // MeasurePair of every pair at once, the pairs judged side by side:
    // (*codes)[i] and (*out)[i] are what MeasurePair gives for pairs[i]
    // (its col, row and horizontal). `first`, where given, is called with i
    // just before pair i is measured, on the thread that measures it.
    void MeasurePairs(const std::vector<NeighbourPair>& pairs, int layer, std::vector<int>* codes,
                      std::vector<PairAgreement>* out, const std::function<void(size_t)>& first = {});
    // The same figures (all but kept) for neighbour n moved into element e
    // by a plain shift of (dx, dy) pixels of the layer: e's pixel (x + dx,
    // y + dy) against n's (x, y). 0, or -3 when a layer cannot be had.
    static int MeasureShift(CStitchElement* e, CStitchElement* n, int layer, int dx, int dy, PairAgreement* out);
    // The layer pairs are measured on: the working layer, halved while the
    // photos stay longer than kAgreementSize pixels and a deeper layer
    // exists. A few hundred pixels across hold a landscape's detail, and a
    // misalignment of a pixel or two on the full photo stays below one.
    int AgreementLayer() const { return LayerWithin(kAgreementSize); }
    // The first layer from the working one down whose photos are at most
    // `size` pixels long, or the deepest.
    int LayerWithin(int size) const;
    // Whether a judged pair does not show one scene under its alignment
    // (two places, a wrong neighbour, parallax or a near wall no turn of
    // the camera explains). Refused when less than kMinimumAgreeing of its
    // textured overlap agrees, or less than kMinimumClose agrees closely,
    // or less than kMinimumCloseUncorrelated where a quarter of it or more
    // correlates not at all (weakest at most 0): there a textured subject
    // that moved may have drawn the twins onto itself, the blurred rest of
    // the overlap left off.
    // Overlaps whose detail stays under kJudgedDetail (sky, fog, a blurred
    // background) are not judged: noise outweighs what they show, and they
    // would be turned away as often right as wrong.
    //
    // Shares of the overlap, wherever they lie, rather than its worst
    // part: something that moved between the two shots (a person walking,
    // a car, a bowl put elsewhere) disagrees where it stands in either shot
    // and nowhere else, and the rest agrees as closely as in any right
    // pair; a wrong registration disagrees nearly everywhere, or agrees
    // loosely where a wrong model comes near the scene. A quarter of the
    // overlap judged on its own, as this check once did, is outvoted by a
    // subject a quarter of the view high.
    //
    // Measured on the agreement layer (agreeing, close, kept):
    // - pairs that join, without a subject: views of mate-backgrounds and
    //   Plasma photographs in rows, columns, 2 x 2 and 3 x 3 tiles with
    //   exposures up to 0.7 EV apart, vignetting, slight barrel, noise and
    //   JPEG at quality 80, and the rolled and telephoto sets of the
    //   stitching tests: 0.97 to 1.00, 0.78 to 1.00, 0.76 to 1.00.
    // - the pair of such a set that a subject cut from another photograph
    //   moved across, 5 to 10 % of the width between the shots: a figure
    //   0.4 of the view high 0.65, 0.57, 0.64 and 0.67, 0.53, 1.00; a
    //   figure 0.25 to 0.3 high 0.75, 0.65 to 0.73, 0.84 to 0.87; an object
    //   0.25 to 0.3 high 0.75 to 0.77, 0.66 to 0.69, 0.95 to 0.97; an
    //   object 0.4 high and 0.28 wide 0.44, 0.40, 0.48; an object 0.1 high
    //   0.92, 0.90, 0.86. Pairs whose overlap the subject's edge reaches
    //   0.90 and 0.92.
    // - pairs that do not register: two places, two parts of one
    //   photograph that do not overlap, a near band 80 pixels of parallax
    //   from the rest, a flat wall seen from two places 30 degrees apart,
    //   five pairs of different Plasma and mate photographs and a meadow
    //   seen 70 degrees apart: agreeing 0.00 to 0.09, close 0.00 to 0.03
    //   (kept 0.24 to 0.68, or none). The wall as the panorama engine
    //   loads it 0.28, 0.05, 0.50. A pair that an object 0.4 high drew
    //   off by 2.4 pixels (median over its set) 0.37, 0.17, 0.62.
    // - camera-like sets of 15 real photographs (rows, a column, tiles;
    //   no subject), pairs block matching matched: a pair 19 pixels off
    //   in a garden 0.31, 0.17, 1.00; faint overlaps (detail 1.5 to 2)
    //   of pairs 20 to 48 pixels off 0.00 to 0.30, 0.00, and of pairs
    //   0.2 to 8 pixels off 0.91 to 1.00, 0.57 to 0.90.
    // - photographs of another package, never tuned on: an egg a quarter
    //   of the view high moved across a row's blurred autumn trees drew
    //   every twin block matching found, leaving the trees 46 pixels off:
    //   0.32, 0.25 (weakest -0.13); the pairs of its sets that join 0.59
    //   and up, 0.56 and up. Eggs of blinds, planks, raindrops and night
    //   sky moved across rows of blurred leaves, petals, flowers, sand,
    //   wood and meadow (80 sets): a pair drawn 52 pixels off 0.47, 0.31
    //   (weakest -0.22); pairs that join 0.45 and up, 0.45 and up
    //   (weakest 0.11 and up).
    // Kept does not separate them (1.00 and 0.68 on wrong pairs, 0.48 on
    // a right one), and agreeing alone only narrowly (0.31, 0.32 and 0.37
    // off, 0.44 right); closely agreeing cells are what a moving subject
    // leaves and a loose fit lacks.
    //
    // Every neighbour pair of the grid that has a model, measured on the
    // agreement layer: a refused pair ends the stitch with
    // StitchPairMismatch (-6), or -3 when a layer bitmap cannot be had.
    static bool Refused(const PairAgreement& agreement);
    int VerifyPairs();
    static constexpr double kCellAgreement = 0.7;
    static constexpr double kCellClose = 0.9;
    static constexpr double kMinimumAgreeing = 0.4;
    static constexpr double kMinimumClose = 0.25;
    static constexpr double kMinimumCloseUncorrelated = 0.4;
    static constexpr double kMinimumDetail = 2.0;
    static constexpr double kJudgedDetail = 1.5;
    static constexpr int kMinimumSamples = 400;
    static constexpr int kAgreementSize = 256;

    // A second opinion on every pair block matching placed: SIFT features
    // of both photos on a layer no longer than kSiftSize (each photo's
    // found once, on all the library's threads), each matched to its
    // nearest neighbour where the ratio test passes (squared distances
    // below kSiftRatioPercent per cent), and a rotation of the camera
    // fitted to them by consensus (inliers within
    // kSiftThreshold squared pixels both ways on the working layer). The
    // features' twins and rotation replace the pair's where their overlap
    // is not refused and agrees no less than kSiftCloseSlack less closely
    // than block matching's (or block matching's was refused or could not
    // be judged); the pair then counts as measured. Found on a layer
    // coarser than the working one, they replace a pair block matching
    // placed only where their overlap agrees more than kSiftCloseSlack
    // more closely: their twins are the coarser. Otherwise the pair is
    // left as it was, for VerifyPairs to judge. Block matching searches
    // near the coarse offset only, so a coarse offset a board off along
    // siding, or one led astray in a tile's corner, is never left; features
    // are matched wherever they lie. 0, or -3 when a layer bitmap cannot be
    // had.
    int SecondOpinion(int working);
    // Block matching places a pair in stripes, ripples or faint grain as
    // readily where a stripe meets the wrong stretch of itself as where it
    // meets its own, and the overlap agrees just as well there. Features
    // match distinct spots, so a set whose place rests on them holds. A
    // pair's features are asked where the ratio test keeps at least
    // kSiftMinimumTwins matches (fewer could not make a consensus) and,
    // where they make one, its own place passes the pair check (else they
    // were fooled, by grass for one, and say nothing of the place kept).
    // They confirm the pair where the place kept puts their twins near
    // where they lie (kSiftPlaceSlack pixels of the features' layer,
    // median: on 12 MP photos the features are found on a layer eight
    // times coarser, and there the two places of right pairs lay up to
    // 2.5 of its pixels apart in the synthetic rings of bench_stitchroad).
    // A set where they confirm fewer than half the pairs asked has nothing
    // but its stripes to stand on: the stitch ends with
    // StitchPairUnmatched, the unconfirmed pairs' photos named as
    // RequireMatchedPairs names them. Measured on rendered hand-held sets
    // of 19 real photographs (171 sets): 6 of the 14 sets that came back
    // with a pair over 3 px off (stripes, ripples) fell under half, none of
    // the 86 that came back right; on 36 sets of 4 photographs kept aside,
    // all 5 wrong sets fell under half, the one right set did not. 0 when
    // enough pairs are confirmed or none was asked.
    // Outside a tile (only a tile's fit overrules a pair by the rest), one
    // unconfirmed pair is enough where block matching placed it by fewer
    // than kSiftMinimumTwins twins and the whole set's fit did not re-place
    // it: nothing but those few twins says where it lies (a sunset's haze
    // 28 and 7 px off, petals out of focus 7 px off). Where the set was
    // fitted, the pair's whole overlap has been searched about its place
    // and one that agrees nowhere near refused (BundleAdjust); the rows of
    // that sunset whose fitted pairs stood so came right, 0.9 to 2 px.
    // Nor, outside a tile, is a pair whose features matched but made no
    // consensus, where its overlap agrees closely over less than
    // kSiftAloneClose: in rippled water the end pair of a row lay one and
    // two ripples off (104 and 191 px) with a quarter of its overlap in
    // close agreement and all else in the set in place, and the end pair of
    // a pier's row 720 pixels wide a run of planks off (141 px) agreeing
    // closely over half of it; unconfirmed pairs that lay right agreed over
    // 0.72 or more (2,894 rendered sets).
    // A pair whose features matched too few times to ask (m_PairFewMatched)
    // stands on block matching alone, and is held to what the features' own
    // place must show, kSiftMinimumClose: that pier's other rows lay 105
    // and 132 px off on such pairs agreeing over 0.40 and 0.31. Right ones
    // agreed over 1.0 in the surveys, and over 0.54 in a row of synthetic
    // views 80 pixels wide, with hardly a feature to match.
    // Where the features moved another pair of the set from block
    // matching's place to one a repeat away (kSiftPlaceSlack, as above),
    // block matching has followed a repeating pattern in these photos, and
    // such a pair must agree closely over kSiftRepeatClose both at block
    // matching's place and after the set's fit: rows of rippled water whose
    // first two pairs' block places lay 33 to 214 px off came back with
    // the last pair 3.4, 32 and 56 px off, agreeing over 0.46 to 0.62 at
    // its block place and 0.65 to 1.0 after the fit; the one right
    // unconfirmed pair returned in such a set agreed over 1.0 at both.
    // Nor, outside a tile, a pair with two places (m_PairRivalled): block
    // matching's and the features', a repeat apart, both pass the pair
    // check, and nothing in a row or column tells which is right. A column
    // of water whose top pair block matching slid along the shore's edge
    // (agreeing closely over 0.83) was joined 69 px off; the features'
    // place, 57 px away, agreed over 0.31. In the rendered surveys (some
    // 8,000 sets) no right row or column had such a pair; a right tile
    // did, its loops holding it.
    int RequireConfirmedPairs();
    int SiftLayer() const { return LayerWithin(kSiftSize); }
    static constexpr int kSiftSize = 640;
    static constexpr int kSiftMinimumTwins = 6;
    static constexpr int kSiftMostMatches = 150;
    static constexpr int kSiftRatioPercent = 64;
    static constexpr double kSiftThreshold = 9.0;
    // At most this share of a pair's features' second consensus lying
    // within the box around their first, the first sits on a subject that
    // moved (see SecondOpinion).
    static constexpr double kSubjectHidden = 0.25;
    // The features' place must agree at least this closely to stand,
    // unless block matching's place was refused and theirs agrees
    // kSiftCloseSlack more closely, with three quarters of its detail
    // correlating (PairAgreement::weakest above 0): a subject that moved
    // through the overlap keeps every place's agreement low, the right
    // one's too.
    static constexpr double kSiftMinimumClose = 0.5;
    static constexpr double kSiftRepeatClose = 0.9;
    static constexpr double kSiftAloneClose = 0.6;
    static constexpr double kSiftCloseSlack = 0.1;
    static constexpr double kSiftPlaceSlack = 4.0;
    // Two places of one pair at least this far apart (pixels of the
    // features' layer, median of their twins) are a repeat of a pattern
    // apart, not one place measured twice: the slid pair of water lay 57
    // apart, right pairs whose features' consensus passed without standing
    // 4.1 to 4.6.
    static constexpr double kSiftRivalApart = 16.0;
    // Around every cell of a tile grid the pairs' turns must close: the
    // far photo reached along the top and then down must lie where it lies
    // reached down and then along, within kLoopMismatch pixels of the full
    // photos. A pair that agrees with its own overlap can still be placed
    // a repeat of a pattern off, and the grid's relaxation would spread
    // that over every photo. StitchPairMismatch when a loop does not close.
    int VerifyTileLoops() const;

    // Every photo's turn and one focal length fitted at once to the twins
    // of every pair the photos themselves placed (Levenberg-Marquardt, the
    // twins weighed by Huber's rule beyond kBundleHuber pixels of the full
    // photos), once every pair of the grid has such twins and they join
    // every photo (a row's or column's pair placed on a layer above but
    // not on the working one brings that layer's turn, spread over its
    // overlap). The fit starts from the focal length, of the one given
    // and a scale kBundleFocalStep apart from a quarter to twenty times the
    // longest side, whose turns fitted alone leave the twins closest.
    // Columns of petals in bokeh whose first guess was up to six times the
    // true one came to rest at three to four times it, 7 to 12 pixels off;
    // from the scan's start one came right, most of the rest about half as
    // far off. Where the pairs form loops (a tile grid) a pair whose
    // twins lie more than kBundleOutlier pixels of the working layer
    // (median) from where the rest of the set puts them is left out, one at
    // a time while the others still close a loop and each of its photos
    // keeps two pairs, and the fit is made again (a pair of a water tile 24
    // pixels from the rest, so left out, would leave its photo held by one
    // pair a ripple off that no loop checks: 59 pixels off); a row or
    // column has no loop, and each pair is its own only witness of its
    // turn, but all of them together witness the focal length. Every
    // pair's model then becomes the one the global turns
    // imply, so a pair that disagreed is re-placed by the set's evidence,
    // and the focal length is the fitted one, with no bound a real lens
    // exceeds. Where every pair agrees with that fit, the focal length is
    // fitted again with a radial bend of the lens as a further unknown: a
    // straight fit of a slightly barrelled lens came out 4 to 8 % long on
    // columns. The straight lens the renderers draw is then fitted, focal
    // length and turns, to twins spread evenly over every overlap under
    // the bent fit (those of pairs placed by the rest alone too), so that
    // it comes nearest the scene over each overlap as a whole (a wood
    // tile's blurred top row, each photo hanging from the row below, came
    // out 4.6 pixels off along the row without its overlaps' share, 2.8
    // with it). Fitted to the pairs' own twins at the bent focal length,
    // as it once was, a pair whose twins crowd into one end of its overlap
    // lay 3 pixels off at the other (a row of petals): the straight lens
    // best over a barrelled overlap is a little longer than the true one.
    // In a row or column the focal length is then checked against the one
    // under which the whole overlaps agree best (kDenseFocalGap), and the
    // set fitted again at that one where they differ: columns of petals
    // whose twins crowd into a strip fitted one a third long, 4 to 10
    // pixels off, and came right at the overlaps' length; a row of
    // ripples matched a ripple off, 213 pixels off, is refused there.
    // Before any pair is left out, a twin lying more than kBundleStray
    // pixels of the working layer from the first fit is dropped (while
    // half its pair's twins and three remain), and the set fitted again: a
    // pair of 8 feature twins, one 7 pixels off, drew a corner photo of a
    // garden tile 4.8 pixels off. StitchPairMismatch when a pair kept
    // still lies more than kBundleDisagree pixels of the working layer
    // (median) from the fit: the photos' own pairs do not make one set.
    // Measured on rendered hand-held sets of 19 real photographs: the pairs
    // of the 104 sets that came back right 0.31 to 1.65 (386 pairs); a pair
    // of rows of ripples 198 pixels off 2.76. -3 when a layer cannot be
    // had. Else 0.
    int BundleAdjust(int working);
    // One fit of the set; `holdBarrel`: a row's or column's length far off,
    // or a tile's length, may be held under a barrel bend its overlaps
    // prefer (kDenseBendStep), or a tile's at its overlaps' length under
    // the bend its twins found (kTileFocalGap); `barrelHeld` says whether
    // either was.
    int BundleAdjustOnce(int working, bool holdBarrel, bool* barrelHeld);
    static constexpr double kBundleHuber = 2.0;
    static constexpr double kBundleOutlier = 2.0;
    static constexpr double kBundleDisagree = 2.2;
    // The lens bend the fit lends the focal length: the share by which a
    // point at half the longest side from the centre lies farther out in
    // the ideal picture, at most kBundleLensBend, and taken only from
    // kBundleLensSignificant up. Measured: views rendered with a slight
    // barrel (0.8 %) 0.002 to 0.009; synthetic sets with a straight lens,
    // 2 and 12 MP rows, rings and tiles, 0.0001 to 0.0015.
    // A bend the twins leave loose (its standard error e) is drawn toward
    // none by the share kBundleLensPrior^2 / (kBundleLensPrior^2 + e^2):
    // the bends of real lenses, a few per cent at most at the long side's
    // edge. Measured: a column of a 0.8 % barrel whose twins crowd came out
    // 0.036 +- 0.017 (focal length 11 % short, 0.020 under the draw and
    // right); well spread twins give errors of a few thousandths, which
    // the draw leaves almost whole.
    static constexpr double kBundleLensBend = 0.3;
    static constexpr double kBundleLensPrior = 0.02;
    static constexpr double kBundleFocalStep = 1.189207115002721; // 2^(1/4)
    static constexpr double kBundleLensSignificant = 0.003;
    // One spread twin every longest side / kBundleSpread pixels.
    static constexpr int kBundleSpread = 32;
    static constexpr double kBundleStray = 4.0;
    // A pair placed by fewer than kDenseBelow twins of its own is turned
    // from the place they give to where the two photos' band (boxes of
    // half-size kDenseFine less kDenseCoarse, every kDenseEvery-th pixel
    // of the first layer from the working one no longer than kDenseSize)
    // correlates best over its whole overlap under the set's lens: a
    // pattern search from kDenseFirstStep down to kDenseLastStep pixels of
    // that layer, at most kDenseReach away. Its twins are then spread over
    // the overlap there. A best place on the rim of the search, or one
    // where the overlap correlates less than kCellAgreement, leaves the
    // pair's own twins. The twins are spread again under each focal length
    // the set's fit then finds, at most kDenseRounds times, until it moves
    // less than the share kDenseSettled. Photos up to kDenseSize are read
    // whole: columns of blur 720 pixels wide, read on the 360-pixel copy,
    // were placed 3 to 15 pixels off, and read whole most came right.
    // Larger ones are halved until they fit, which bounds the pixels read
    // (a 1600-pixel photo is read on its 400-pixel copy).
    static constexpr int kDenseBelow = 16;
    static constexpr int kDenseSize = 768;
    static constexpr int kDenseFine = 1;
    static constexpr int kDenseCoarse = 12;
    static constexpr int kDenseEvery = 3;
    static constexpr double kDenseFirstStep = 1.0;
    static constexpr double kDenseLastStep = 0.25;
    static constexpr double kDenseReach = 8.0;
    static constexpr int kDenseRounds = 8;
    static constexpr double kDenseSettled = 0.005;
    // In a row or column, the focal length under which the pairs' whole
    // overlaps correlate best (each pair turned as above, from its own
    // twins' place; every kDenseFocalEvery-th pixel of the band; the
    // pairs' shares left unexplained, 1 less each correlation, least
    // when multiplied, so that a closely agreeing pair's peak is not
    // drowned by a blurred pair's drift) is walked
    // to from the length the set's fit found, kDenseFocalStride steps of
    // kDenseFocalStep at a time, then one, at most kDenseFocalReach steps
    // away; a peak further than a step is read again on every
    // kDenseEvery-th pixel, kDenseFocalRefine steps to either side. A pair
    // whose overlap correlates under kDenseFocalFloor at the set's length
    // (a subject moved across it: 0.13 and 0.15, where right pairs of
    // blurred columns reach 0.9) has no say. Where the two lengths differ
    // by more than the share kDenseFocalGap, the set is fitted again with
    // the overlaps' length held and a straight lens, unless a pair's
    // overlap correlates less than kCellAgreement at the step nearest that
    // length: then the set is refused (StitchPairMismatch).
    // Measured on rendered hand-held rows and columns of 10 real
    // photographs: in 117 sets returned right the twins' length lay 1.0 %
    // from the true one (median; 4.3 % at the ninetieth percentile), the
    // overlaps' 0.7 % (2.6 %); in 13 returned wrong the twins' lay 9 % off
    // (median; up to 37 %), the overlaps' 4 % (up to 8 %). Held beyond a
    // gap of 4 %, a right column of fallen leaves came 8 pixels off (its
    // twins crowd into a strip, and the held fit has no bend to spread
    // them by); beyond 8 % none of 2,894 sets that came right came out
    // otherwise.
    static constexpr double kDenseFocalStep = 1.0442737824274138; // 2^(1/16)
    static constexpr int kDenseFocalStride = 4;
    static constexpr int kDenseFocalReach = 48;
    static constexpr int kDenseFocalEvery = 8;
    // Where a pair with a say agrees under kCellAgreement at the peak the
    // walk found, the lengths kDenseFocalScan steps (an octave) to either
    // side are read a stride apart as well. A column of a pier whose lower
    // pair's twins slid along the planks' arcs fitted a length 72 % long;
    // there both overlaps agree alike over a wide span (0.58 and 0.81),
    // the walk stopped at once, and the column was joined 36 pixels off.
    // The upper pair's overlap agrees 0.99 at the true length, where the
    // lower one, a repeat of the arcs off, agrees 0.66: the set is refused.
    // Of 9,327 rendered sets (480 and 720 wide) the scan moved the length
    // of 39: this column, 33 sets refused either way and 5 right either way.
    static constexpr int kDenseFocalScan = 16;
    static constexpr double kDenseFocalGap = 0.08;
    // Where the set's fit found no bend of the lens, its length rests on
    // its twins alone (in columns of a dandelion seed against bokeh the
    // twins crowd onto the seed's filaments and fit a length 6 to 9 % long
    // with a bend of about zero; the overlaps' lies 3 to 4 % long): a gap beyond
    // kDenseFocalStraightGap holds such a set at the overlaps' length too,
    // and every pair is then placed by its whole overlap. Of 3,350
    // rendered sets, three that came back 3.6 to 4.7 pixels off came
    // right with it, and none that came right went otherwise.
    static constexpr double kDenseFocalStraightGap = 0.03;
    // Where the fit found a barrel bend and the overlaps' length lies
    // more than kDenseFocalMeanGap from its own (within kDenseFocalGap),
    // the set is held at the two lengths' geometric mean under that bend.
    // Measured on rendered columns that came right with a bend: the
    // twins' length lay 1.0 % from the truth (median; 3.3 % at the
    // ninetieth percentile), the overlaps' 0.6 % (2.8 %); in the ten
    // columns returned 3 to 4.4 pixels off the twins' lay 4 % off (median;
    // up to 10 %), the overlaps' 1.7 % (up to 2.6 %), and in the rows
    // returned wrong either lay as far off. Of 2,432 rows and columns,
    // five that came back 3.0 to 3.8 pixels off came right at the mean,
    // none that came right went otherwise, and of those right either way
    // 101 came nearer the truth and 19 farther.
    static constexpr double kDenseFocalMeanGap = 0.02;
    // A row or column whose fit found no bend or a pincushion, where the
    // overlaps' length lies within kDenseFocalGap of its own but not
    // within kDenseBendGap (there the two confirm each other), has its
    // whole overlaps asked under barrel bends of kDenseBendStep, 2
    // kDenseBendStep and on to kDenseBendSteps steps, each at the length
    // they agree best under it, walked while the agreement (summed over
    // the pairs on every kDenseEvery-th pixel) grows. Where the best beats
    // the fit's own lens by more than kDenseBendGain a pair, the set is
    // fitted with that length and bend held. Measured on columns of a
    // dandelion seed against bokeh: the twins fitted a pincushion or no
    // bend at a length 4 to 12 % long, the overlaps agreed best at a
    // barrel bend 0.6 to 2.3 % from the true length. Of 2,894 rendered sets,
    // 15 that came back 3.1 to 8.3 pixels off came right with it, one
    // (4.1) was refused, and none that came right went otherwise. Beyond
    // kDenseFocalGap the same is asked before the straight lens is held,
    // each length sought from the overlaps' own (columns of the seed's
    // hairs: twins 1.3 to 2 times the true length, the overlaps 7 to 13 %
    // long straight, under a barrel bend 1.2 to 1.7 % from it).
    static constexpr double kDenseBendGap = 0.001;
    // A tile whose fit found a barrel bend is held at the length its whole
    // overlaps agree best under that bend where it lies more than
    // kTileFocalGap shorter than the twins' length, and not more than
    // kDenseFocalStraightGap: tiles of ripples and of a seed against
    // bokeh whose twins' length was 2 to 3 % long, the overlaps' 1.2 % at
    // most, came back 3.1 to 4.0 pixels off and come right held. The
    // overlaps' length is no better where it lies longer (then the bend
    // the twins found is too weak, and both lengths are long) or within a
    // per cent (a tile of ripples held 0.3 % shorter came back 4.0 pixels
    // off: held, its length no longer settles with the pairs placed by
    // their overlaps).
    static constexpr double kTileFocalGap = 0.01;
    static constexpr double kDenseBendStep = 0.005;
    static constexpr int kDenseBendSteps = 4;
    static constexpr double kDenseBendGain = 0.0005;
    static constexpr double kDenseFocalFloor = 0.4;
    // Where the twins' length lies beyond kDenseFocalGap (or a straight
    // fit's kDenseFocalStraightGap) from the overlaps', the overlaps must
    // explain more at theirs than kDenseFocalPeakSteps steps (half an
    // octave) to either side, or the set is refused (StitchPairMismatch).
    static constexpr int kDenseFocalPeakSteps = 8;
    // A length the walk settles on that explains within kDenseFocalFlat
    // (of the log the pairs' unexplained shares multiply to) of the lengths
    // kDenseFocalPeakSteps to either side is no peak the overlaps tell:
    // every length the fit allows is read a stride apart and the walk goes
    // on from the best. A garden column's twins fitted the longest length
    // allowed, 23 times the true one, where the overlaps agree alike half
    // an octave either way (0.002 apart); the walk stayed there and the
    // column came back 19 pixels off. Over all lengths its overlaps agree
    // best within 3 % of the truth (7.48 against 5.75). On 1,602 rendered
    // sets every one that came right but two stood 0.35 or more above
    // both sides, and those two find no better length.
    static constexpr double kDenseFocalFlat = 0.1;
    static constexpr int kDenseFocalRefine = 2;
    // After the set's fit, every pair's whole overlap is turned from where
    // the fit put it to where its band correlates most (kDenseFirstStep
    // down to kDenseLastStep, at most kPolishReach pixels of the dense
    // layer away, every kDenseEvery-th pixel), under the lens the fit
    // found. Where that carries some point of the overlap more than
    // kPolishPlaced pixels of the layer, the pair takes its twins spread
    // from there and the set is fitted again, at most kPolishRounds times;
    // a pair that then still moves more than kPolishMoved refuses the set.
    // Twins that crowd into a blurred overlap, or onto one vein of it,
    // lie off together with the fit agreeing: in columns of a blurred
    // leaf six twins on one vein put the middle pair 7 to 9 pixels off,
    // its overlap correlating 0.85 where the render's truth gives 0.90;
    // a few twins on a blurred petal put a pair 3 to 4 pixels off at the
    // overlap's far end. Under the straight lens a barrelled overlap
    // agrees best up to 3 pixels from the scene's place at its ends, so
    // it is not placed there. A tile grid, whose loops the pair must
    // close too, is refused at once where the straight fit's pair moves
    // more than kPolishMoved (sky over sand stripes, twins slid 8 to 23
    // pixels along them; spread there, the loops closed at a focal length
    // ten times too long). The search that places a pair turns it about
    // its overlap's middle, the one that refuses a tile about the photo's
    // own axes (see SearchAxes).
    // Measured on 2,894 rendered hand-held sets: two rows and three tiles
    // 3.2 to 4.2 pixels off came right, two water tiles 8 and 13 pixels
    // off were refused, and 93 sets that came right came nearer (worst
    // pairs of 2.5 pixels to 1.5), 15 a little farther (0.4 at most);
    // none that came right went otherwise.
    static constexpr double kPolishReach = 24.0;
    static constexpr double kPolishMoved = 3.0;
    // A row's or column's pair whose search for the best place climbs to
    // its rim, the overlap there agreeing kPolishClimb or more above its
    // place, refuses the set: a column's top pair of two rails against a
    // plain sky, 720 pixels wide, lay 37 pixels off along the rails, its
    // overlap agreeing ever better further along them. On 2,829 rendered
    // sets (480 and 720 wide) no other set changed.
    static constexpr double kPolishClimb = 0.05;
    static constexpr double kPolishPlaced = 1.0;
    static constexpr int kPolishRounds = 3;
    // A row's or column's pair whose whole overlap agrees nowhere near
    // its place, placed by a consensus of twins or features, is searched
    // again without the samples whose two bands, each put in standard
    // deviations from its mean, differ by more than kBackgroundCut where
    // the search starts: a subject moved between the shots, which leaves
    // its overlap below a right pair's agreement wherever it is turned.
    // From where that search settles it is searched again so, at most
    // kBackgroundRounds times, until it moves less than kBackgroundSettled
    // pixels of the dense layer (the samples kept at one place favour it).
    // Rows of four over blurred petals, sand and leaves with an egg moved
    // through the middle overlap, 720 pixels wide, came back 3.7 to 6.9
    // pixels off: the middle pair's 6 to 22 twins put it a few pixels off,
    // and its whole overlap, the egg in two places, agreed nowhere. Left
    // without the 9 to 14 % of the samples that disagree, the overlaps
    // agree 0.80 to 0.97 where the search settles, and the rows come right.
    static constexpr double kBackgroundCut = 1.0;
    static constexpr int kBackgroundRounds = 6;
    static constexpr double kBackgroundSettled = 0.25;
    // A row's or column's pair placed by fewer than kSiftMinimumTwins
    // twins of its own (or carried from a layer above) that its features
    // did not confirm refuses the set where its overlap, moved kRidgeShift
    // pixels of the dense layer along either of the photo's axes and
    // searched again (steps of kRidgeFirstStep down to kRidgeLastStep, at
    // most kRidgeReach away), agrees within kRidgeMargin of its place: it
    // lies on a ridge. A column's top photo, 720 pixels wide, slid 191
    // pixels along the blurred arc where water meets sand (0.77 at its
    // place, 0.79 moved). Measured on 4,332 rendered sets at 480 and 720:
    // every such pair of a set that came right agreed 0.57 to 0.84 less
    // moved; every other set with one that agreed within kRidgeMargin (16
    // sets: water's edge, and one of grey haze) was refused by the other
    // checks.
    static constexpr double kRidgeShift = 64.0;
    static constexpr double kRidgeReach = 20.0;
    static constexpr double kRidgeFirstStep = 4.0;
    static constexpr double kRidgeLastStep = 0.5;
    static constexpr double kRidgeMargin = 0.3;
    // Such a pair placed by kSiftMinimumTwins or more twins of its own,
    // its features not confirming them, refuses the set where the pairs
    // have come to rest with its overlap agreeing kRidgeFloor or more at
    // its place and, moved so, within kRidgeTwinsMargin of that or better
    // (below the floor a subject moved across a right overlap spoils it
    // wherever it is turned). A column's pair of 11 twins on a shadow's
    // blurred edge lay 12 pixels along it as a success (0.95 at its place,
    // 0.92 moved), and a pier row's last pair of 18 twins a run of planks
    // off, 168 pixels (0.45 at its place, 0.58 moved). On 5,788 rendered
    // sets at 480 and 720 every such pair of a set that came right agreed
    // 0.2 or more less moved, but one a subject crossed (0.49, 0.40).
    static constexpr double kRidgeFloor = 0.2;
    static constexpr double kRidgeTwinsMargin = 0.05;
    // A row's or column's pair placed by twins of its own whose overlap,
    // moved kRepeatNearest to kRepeatFarthest pixels of the dense layer
    // along either of the photo's axes to where it agrees best and settled
    // there (steps of kRepeatFirstStep down to kDenseLastStep, at most
    // kRepeatSettle away), leaves at most kRepeatShare of the share its
    // place, settled alike, leaves unexplained (1 less the correlation),
    // lies a repeat of a pattern off: it is placed there and the set
    // fitted again; one still found so in the last round refuses the set.
    // A column along a spring, 720 pixels wide, had its lower pair's twins
    // all on the coils, one coil off: the overlap agreed 0.82 there and
    // 0.98 ten pixels along the coils, and the column came back 13.9
    // pixels off as a success.
    static constexpr int kRepeatNearest = 2;
    static constexpr int kRepeatFarthest = 24;
    static constexpr double kRepeatFirstStep = 1.0;
    static constexpr double kRepeatSettle = 8.0;
    static constexpr double kRepeatShare = 0.5;
    // In a row or column the search that places a pair weighs the two
    // halves of its overlap along its length alike, where both correlate
    // at kPolishHalfFloor or better from where the fit put the pair:
    // correlated whole, the detailed half outweighs a blurred one many
    // times over (band variances 135 to 240 against 2 to 14), and under a
    // focal length a few per cent off, where no turn fits both ends, the
    // pair went where the detailed end fits and came back 3 to 4.5 pixels
    // off at the other. A half under the floor (a plain sandbar, 0.43)
    // only adds its noise; right blurred halves start at 0.69 and up. A
    // tile's pairs are weighed whole: its loops and its refusal, judged on
    // whole overlaps, pull back from pairs placed by their halves, and
    // right tiles were refused or came out a little over the bound.
    // Measured on 4,104 rendered hand-held sets (nine draws): six columns
    // 3.1 to 4.5 pixels off came right, none that came right went
    // otherwise, 131 came nearer and 32 a little farther (0.56 at most).
    static constexpr double kPolishHalfFloor = 0.6;
    static constexpr double kLoopMismatch = 6.0;

    // A layer's band (see LayerBands).
    struct Band
    {
        std::vector<float> values;
        int width = 0;
        int height = 0;

        // Bilinear at (x, y), or false within `margin` of the edge.
        bool At(double x, double y, int margin, double* out) const
        {
            if (!(x >= margin && y >= margin && x < width - 1 - margin && y < height - 1 - margin))
                return false;
            const int ix = int(x), iy = int(y);
            const double fx = x - ix, fy = y - iy;
            const float* p = values.data() + size_t(iy) * size_t(width) + size_t(ix);
            const double upper = p[0] + (p[1] - p[0]) * fx, lower = p[width] + (p[width + 1] - p[width]) * fx;
            *out = upper + (lower - upper) * fy;
            return true;
        }
    };

    // The sums a correlation of a band with a neighbour's samples takes:
    // over the samples i that landed (ok[i]) at places (u[i], v[i]) inside
    // the band, its value a there against the sample's b[i], added in
    // sample order. Every kernel gives the same sums.
    struct BandSums
    {
        double sa = 0.0, sb = 0.0, sab = 0.0, saa = 0.0, sbb = 0.0;
        std::size_t in = 0;

        void Add(double a, double b) { sa += a, sb += b, sab += a * b, saa += a * a, sbb += b * b, ++in; }
    };
    static BandSums SumBandAgreement(const Band& band, int margin, const double* u, const double* v,
                                     const unsigned char* ok, const double* b, std::size_t n,
                                     SimdKernel kernel = SimdBestKernel());

    // One pair's share of the bundle fit's normal equations: the products
    // of its Jacobian rows in its own columns (at most eight: its two
    // photos' three, the focal length's and the bend's), sums[i][j] of
    // columns[i] and columns[j] and along[i] of columns[i] with the
    // residuals. AddNormalRows adds rows from .. to - 1 of the Jacobian
    // (n unknowns a row; row k weighs weights[k / 2], its residual r0[k]),
    // each entry's products in row order, a row's zero entries left out.
    // Every kernel gives the same sums.
    struct NormalShare
    {
        int columns[8] = {};
        int count = 0;
        double sums[8][8] = {};
        double along[8] = {};
    };
    static void AddNormalRows(NormalShare& share, const double* jac, std::size_t n, const double* weights,
                              const double* r0, std::size_t from, std::size_t to,
                              SimdKernel kernel = SimdWidestKernel());

private:
    // The layers' bands in grey, one per element: the mean over a box of
    // half-size fine less that over one of half-size coarse, the boxes cut
    // at the edges. False when a layer cannot be had.
    static bool LayerBands(const std::vector<CStitchElement*>& elements, int layer, int fine, int coarse,
                           std::vector<Band>* bands);
    // What the features found for one pair: the number of matches the
    // ratio test kept, and where their consensus holds, its twins on the
    // working layer (element point, neighbour point) and the same twins at
    // the keypoints' own places (see m_FeatureTwins).
    struct SiftFinding
    {
        bool twinned = false;
        int matched = 0;
        std::vector<tagPOINT> twins;
        std::vector<double> exact;
        // The consensus of the matches the first left out: a subject that
        // moved between two shots can hold more matches than the scene
        // behind it, and the scene's place is then the second. Fitted only
        // where block matching's own place was refused.
        std::vector<tagPOINT> rivalTwins;
        std::vector<double> rivalExact;
    };
    // Reads the elements and the cache only, so that every pair's finding
    // can be had on its own thread. The second consensus only `withRival`.
    void SiftTwins(const CStitchElement* e, const CStitchElement* n, int siftLayer, int working,
                   const SiftCache& cache, bool withRival, SiftFinding* found) const;
    // Whether the agreement could judge the pair (enough detail, or nothing
    // in common to judge), as VerifyPairs found it or measured now.
    bool Judged(int col, int row, bool horizontal, int layer);
    size_t PairSlot(int col, int row, bool horizontal) const;
    // The job's m_UnmatchedNames: the photos marked in named (grid order).
    void NameUnmatched(const std::vector<bool>& named);

    // The fine-tune render on the working layer.
    int RenderFineTune(int working);
    int AlignPair(CImage* a, CImage* b, CStitchElement* first, CStitchElement* second, int layer, bool horizontal,
                  bool& shift);

    CStitchOptions* m_pOptions;
    // Per pair (two slots a cell, right then lower) from the last
    // VerifyPairs: 1 judged, 0 too faint to judge, -1 not met.
    std::vector<signed char> m_PairJudged;
    // Per pair from the last VerifyPairs: the share of its overlap that
    // agrees closely (PairAgreement::close), -1 where it was not judged.
    std::vector<double> m_PairClose;
    // Per pair from the last SecondOpinion: 1 the features confirm its
    // place, 0 they do not, -1 not asked.
    std::vector<signed char> m_PairConfirmed;
    // Per pair from the last SecondOpinion: the share of its overlap that
    // agreed closely at block matching's place, before the features and
    // the set's fit; -1 where it was not judged.
    std::vector<double> m_PairBlockClose;
    // Per pair from the last SecondOpinion: block matching's place passed
    // the pair check, and the features made a consensus that passes it too
    // but agrees too little to stand, a repeat away from it (farther than
    // kSiftRivalApart).
    std::vector<bool> m_PairRivalled;
    // Per pair from the last SecondOpinion: block matching placed it and
    // its features matched fewer than kSiftMinimumTwins times, too few to
    // confirm or doubt it.
    std::vector<bool> m_PairFewMatched;
    // Whether the last SecondOpinion moved a pair's place block matching
    // had measured to the features' place, a repeat away from it.
    bool m_bBlocksRepeated = false;
    // Per pair whose features' twins stood in the last SecondOpinion: the
    // twins at the keypoints' sub-pixel places, in pixels of the full
    // photos (element x, y, neighbour x, y a twin), for the set's fit; the
    // element's twin list holds them rounded to whole pixels of the
    // working layer. Empty for the other pairs.
    std::vector<std::vector<double>> m_FeatureTwins;
    // Per pair that block matching gave no place of its own (a place by
    // default, or one it did not measure), where the features made a
    // consensus that the pair check passes but that agrees closely over
    // less than kSiftMinimumClose, so that it did not stand: those twins
    // as above, for the set's fit alone. Without them a row or column
    // with such a pair is not fitted at all and keeps its first focal
    // length: leaf veins came back with one 3.15 times the true one, every
    // pair 12 px off; fitted with them, 1.2 px. Empty for the other pairs.
    std::vector<std::vector<double>> m_UnplacedFeatureTwins;
    // Whether this run's BundleAdjust re-placed every pair from the whole
    // set's fit (cleared where Run starts, with the rest of its state).
    bool m_bSetFitted = false;
};
