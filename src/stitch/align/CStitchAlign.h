#pragma once

class CImage;
class CStitchElement;
class CStitchOptions;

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
    // The layer pairs are measured on: the working layer, halved while the
    // photos stay longer than kAgreementSize pixels and a deeper layer
    // exists. A few hundred pixels across hold a landscape's detail, and a
    // misalignment of a pixel or two on the full photo stays below one.
    int AgreementLayer() const;
    // Whether a judged pair does not show one scene under its alignment
    // (two places, a wrong neighbour, parallax or a near wall no turn of
    // the camera explains): less than kMinimumAgreeing of its textured
    // overlap agrees, or less than kSureAgreeing does and the model kept
    // less than kMinimumKept of the twins matched. Flat overlaps (sky,
    // fog, a blurred background) are not judged: they join as well wrongly
    // as rightly, and refusing them would turn away sets that stitch.
    //
    // A share of the overlap, wherever it lies, rather than its worst part:
    // something that moved between the two shots (a person walking, a car,
    // a bowl put elsewhere) disagrees where it stands in either shot and
    // nowhere else, while a wrong registration disagrees nearly
    // everywhere. A quarter of the overlap judged on its own, as this check
    // once did, is outvoted by a subject a quarter of the view high.
    //
    // Measured on the agreement layer (share agreeing; share kept):
    // - pairs that join, without a subject: views of mate-backgrounds and
    //   Plasma photographs in rows, columns, 2 x 2 and 3 x 3 tiles, with
    //   exposures 0.7 EV apart, vignetting, barrel, noise and JPEG at
    //   quality 80, and the telephoto and rolled sets of the stitching
    //   tests: 0.93 to 1.00; kept 0.89 to 1.00.
    // - the pair with a subject that moved 5 to 10 % of the width between
    //   the two shots, on the same sets: a figure 0.4 of the view high 0.60
    //   (kept 1.00 of 3), 0.66 and 0.70; a figure 0.25 high 0.73 (kept
    //   0.78); 0.3 high 0.70 (0.93); an object 0.3 high 0.70 (0.97); 0.1
    //   high 0.92 (0.97). Every other pair of those sets 0.93 or more.
    // - pairs that do not register: two places 0.00 and 0.01 (kept 0.32 or
    //   defaults); two parts of one photograph that do not overlap 0.09 and
    //   0.00 (kept 0.24, 0.25); a near band 80 pixels of parallax from the
    //   rest 0.05 and 0.04; a flat wall seen from two places 30 degrees
    //   apart 0.00 (kept 0.50 or defaults); five pairs of different Plasma
    //   and mate photographs and one meadow seen 70 degrees apart 0.00 to
    //   0.07 (kept 0.36 to 0.68, or defaults). A subject a quarter of the
    //   view high that drew the registration onto itself (the pair placed
    //   by the subject's move) 0.00, kept 0.38.
    // So kMinimumAgreeing sits between 0.1 and 0.6. Kept alone does not
    // separate them (0.68 on a wrong pair, 0.78 on a right one); it only
    // speaks where the overlap is not clearly one scene.
    //
    // Every neighbour pair of the grid that has a model, measured on the
    // agreement layer: a refused pair ends the stitch with
    // StitchPairMismatch (-6), or -3 when a layer bitmap cannot be had.
    static bool Refused(const PairAgreement& agreement);
    int VerifyPairs();
    static constexpr double kCellAgreement = 0.7;
    static constexpr double kMinimumAgreeing = 0.3;
    static constexpr double kSureAgreeing = 0.5;
    static constexpr double kMinimumKept = 0.5;
    static constexpr double kMinimumDetail = 2.0;
    static constexpr int kMinimumSamples = 400;
    static constexpr int kAgreementSize = 256;

private:
    // The fine-tune render on the working layer.
    int RenderFineTune(int working);
    int AlignPair(CImage* a, CImage* b, CStitchElement* first, CStitchElement* second, int layer, bool horizontal,
                  bool& shift);

    CStitchOptions* m_pOptions;
};
