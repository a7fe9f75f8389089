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

    // Every neighbour pair of the grid must be placed by what its photos
    // show. A pair that block matching matched on some layer is
    // (CStitchElement's measured flags). One left with default twins on
    // every layer rests on the coarse offset alone, and that holds only
    // where the overlap changes along the pair: a blurred background still
    // has broad shapes the coarse search lines up, but along flat sky, fog
    // or a plain wall it lands anywhere, and the defaults carry that guess
    // down the layers; the photos would be placed, ordered or taken for
    // near-duplicates by chance, and the join would look like a success.
    // So an unmatched pair whose neighbour's part of the overlap, on the
    // top layer, has column means (row means for a vertical pair) spread
    // by less than kMinimumSpread grey levels ends the stitch with
    // StitchPairUnmatched, and its photos' names, each once in grid order,
    // go to the job's m_UnmatchedNames. A guess weighs on every style: a
    // row or column has no other way between the two photos, and a ring or
    // a tile averages every pair's turn into the photos' places.
    //
    // Measured: sky of a gradient with grain, noise and JPEG at 80 (the
    // mostly-sky row of the tests) 0.07 and 0.51; the unmatched pairs that
    // the tests stitch rightly from the coarse offset, an out-of-focus
    // background 4.95 and 5.12.
    int RequireMatchedPairs();
    static constexpr double kMinimumSpread = 2.0;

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
    // Every neighbour pair of the grid that has a model, measured on the
    // agreement layer. A judged pair whose weakest quarter correlates below
    // kMinimumCorrelation does not show one scene under its alignment (two
    // places, a wrong neighbour, parallax or a near wall no turn of the
    // camera explains): the stitch ends with StitchPairMismatch (-6), or
    // -3 when a layer bitmap cannot be had. A quarter, not the whole: a
    // horizon or one edge the two photos share can line up while the rest
    // of the join does not. Flat overlaps (sky, fog, a blurred background)
    // are not judged: they join as well wrongly as rightly, and refusing
    // them would turn away sets that stitch.
    //
    // Measured (weakest quarter): every neighbour pair of the synthetic sets of
    // the stitching tests (156 judged), of stitch_resultdump (36) and of
    // bench_stitchroad (48) at 0.83 and above; 543 pairs aligned within 2 pixels
    // of the truth, from views of 14 mate-backgrounds and Plasma photographs in
    // rows, columns and 3 x 3 tiles with exposures 0.8 to 1.4, rolls up to 3
    // degrees, noise and JPEG compression, at 0.81 and above (1 % under 0.90).
    // Pairs that do not register: two photographs of different places -0.31 to
    // -0.03; two parts of one photograph that do not overlap -0.47 to 0.14; a near
    // band 80 pixels of parallax from the rest -0.02 and 0.09 (either way up); a
    // flat textured wall seen from two places 30 degrees apart -0.64 to 0.31, and
    // 0.56 where the wall is mostly sky; a parallax growing steadily down the
    // picture, which a roll of the camera nearly explains, -0.41 to 0.54, but once
    // 0.66 (it passes). Of the pairs those real-photograph sets got wrong (a wrong
    // neighbour from the ordering, or placed 8 pixels or more off the truth) 60 of
    // 115 measure under 0.6 and are refused, none that was right; the rest lie on
    // repeating or blurred detail, where a wrong placement correlates too. Detail:
    // 9 (median) on the correct pairs, 2.1 the least; noise and JPEG on flat sky
    // and fog 0.7 (median), 90 % under 1.6.
    int VerifyPairs();
    static constexpr double kMinimumCorrelation = 0.6;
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
