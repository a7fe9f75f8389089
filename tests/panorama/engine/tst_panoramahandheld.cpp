// The panorama engine on hand-held sets of real photographs (rolls, tilts,
// exposure steps, vignetting, barrel distortion, noise, JPEG), as the
// hand-held survey shoots them: sets whose pairs block matching alone put
// 6 to 17 pixels off while their overlaps agreed closely enough to pass,
// sets the ordering of the smallest copies got wrong, and a set of water
// that cannot be placed. Every pair of a stitched set is judged against the
// render's truth.
#include "HandHeldJudge.h"
#include "MovingSubject.h"

#include "panorama/engine/IQPanoramaEngine.h"

#include <QFileInfo>
#include <QMetaMethod>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

class TestPanoramaHandHeld : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stitchesOrRefuses_data();
    void stitchesOrRefuses();
    void findsTheOrder_data();
    void findsTheOrder();
    void subjectDrawsNoWrongJoin_data();
    void subjectDrawsNoWrongJoin();
    void sceneBehindTheSubject_data();
    void sceneBehindTheSubject();
    void guessedPairWithoutFallOff_data();
    void guessedPairWithoutFallOff();
    void pairsOnlyFromLayerAbove_data();
    void pairsOnlyFromLayerAbove();
    void wideColumnsOfBlur_data();
    void wideColumnsOfBlur();
    void endPairsAlongPlanks_data();
    void endPairsAlongPlanks();
    void lengthTheOverlapsTell_data();
    void lengthTheOverlapsTell();
    void fewTwinsAgreeingNowhere_data();
    void fewTwinsAgreeingNowhere();
    void pairARepeatOff_data();
    void pairARepeatOff();
    void secondConsensusARepeat_data();
    void secondConsensusARepeat();
    void stripesAreNoCopy_data();
    void stripesAreNoCopy();
    void twinsAlongARidge_data();
    void twinsAlongARidge();

private:
    // The columns that say which set is rendered: scene, style, cols, rows,
    // overlap and variant.
    static void addSetColumns();
    // Renders the current row's set, hands its views over in the order
    // given (views by number; empty: in order) and stitches them: refused
    // with no picture when the set may be (not joinable), else every photo
    // kept and every pair within 3 pixels of the render's truth. A subject
    // photo moves a cut-out of it (an egg, or the `shape` given) through
    // the overlap of views 1 and 2.
    // The views' corners darker by `vignetting` (0.3, half a stop, as the
    // sets' own; 0 as a phone's corrected photos), and `width` pixels wide
    // (the scene enlarged to keep the survey's 480-pixel views' sight).
    void stitchAndJudge(bool joinable, QList<int> given, const QString& subject, double vignetting = 0.3,
                        int width = 480, MovingSubject::Shape shape = MovingSubject::Shape::Egg);
};

void TestPanoramaHandHeld::addSetColumns()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<int>("style"); // 0 row, 1 column, 3 tile
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("overlap");
    QTest::addColumn<int>("variant"); // where the set's hand starts in the fixed patterns
}

void TestPanoramaHandHeld::initTestCase()
{
    if (const char* missing = MovingSubject::missingPhotoPackage("Dune.jpg", "FallenLeaf"))
        QSKIP(missing);
}

void TestPanoramaHandHeld::stitchesOrRefuses_data()
{
    addSetColumns();
    QTest::addColumn<bool>("joinable");
    QTest::newRow("row of 4, fallen leaves")
        << MovingSubject::plasmaPhoto("FallenLeaf") << 0 << 4 << 1 << 0.36 << 72 << true;
    // Leaves in blur: the features' twins rounded to whole pixels put the
    // last pair 3.3 pixels off; at the keypoints' own places, 2.1.
    QTest::newRow("row of 4, fallen leaves in blur")
        << MovingSubject::plasmaPhoto("FallenLeaf") << 0 << 4 << 1 << 0.33 << 79 << true;
    // Leaves in bokeh: no block matches the middle overlap, and six feature
    // twins, each a blurred blob placed 2.8 pixels off (median), crowd into
    // its left half; the turn they give put the pair 6 pixels off at the
    // right. The whole overlap's pixels place it.
    QTest::newRow("column of 3, fallen leaves in bokeh")
        << MovingSubject::plasmaPhoto("FallenLeaf") << 1 << 1 << 3 << 0.33 << 74 << true;
    QTest::newRow("row of 5, blinds") << MovingSubject::matePhoto("Blinds.jpg") << 0 << 5 << 1 << 0.35 << 10 << true;
    QTest::newRow("column of 3, garden") << MovingSubject::matePhoto("Garden.jpg") << 1 << 1 << 3 << 0.35 << 92 << true;
    QTest::newRow("column of 3, sand") << MovingSubject::matePhoto("Dune.jpg") << 1 << 1 << 3 << 0.37 << 62 << true;
    QTest::newRow("column of 3, flowers")
        << MovingSubject::matePhoto("YellowFlower.jpg") << 1 << 1 << 3 << 0.37 << 200 << true;
    // A wide lens's slight barrel: fitted as if straight, the focal length
    // came out 4 % long and the far end of one overlap 3.4 pixels off.
    QTest::newRow("column of 3, dandelion seed")
        << MovingSubject::matePhoto("TwoWings.jpg") << 1 << 1 << 3 << 0.36 << 188 << true;
    // The same barrel along a row of petals: the straight lens's turns
    // fitted to each pair's own twins at the bent fit's focal length put
    // the middle pair, whose twins crowd into one end of its overlap, 3.3
    // pixels off at the other.
    QTest::newRow("row of 4, petals") << MovingSubject::matePhoto("Garden.jpg") << 0 << 4 << 1 << 0.35 << 97 << true;
    // Blinds, where block matching found three twins a pair and placed one
    // pair by default: the stripes agree with that place, but the set's fit
    // needs every pair's own evidence. Without it the focal length came
    // out 28 % long and every pair 4.5 to 5.2 pixels off.
    QTest::newRow("row of 4, blinds") << MovingSubject::matePhoto("Blinds.jpg") << 0 << 4 << 1 << 0.34 << 9 << true;
    // A first focal length twice the true one: under it the features'
    // consensus held a fifth of their matches, and the fit on so few put
    // the focal length 35 % long and a pair 9 pixels off.
    QTest::newRow("column of 3, flowers, far first focal length")
        << MovingSubject::matePhoto("YellowFlower.jpg") << 1 << 1 << 3 << 0.33 << 206 << true;
    // Petals in bokeh whose first focal length is several times the true
    // one: fitted from there, the set's focal length came to rest on a far
    // slope of the twins' cost, and the column 7 pixels off.
    QTest::newRow("column of 3, petals in bokeh, far first focal length")
        << MovingSubject::matePhoto("Garden.jpg") << 1 << 1 << 3 << 0.34 << 4006 << true;
    // Petals in bokeh whose twins crowd into a strip of each overlap: they
    // fit a focal length a third long (558 against 416) with every pair
    // seemingly in place, and the column came back 5 pixels off. The whole
    // overlaps agree best near the true length.
    QTest::newRow("column of 3, petals in bokeh, twins' focal length a third long")
        << MovingSubject::matePhoto("Garden.jpg") << 1 << 1 << 3 << 0.34 << 1336 << true;
    // A dandelion seed against bokeh: the twins crowd onto its filaments
    // and fit a straight lens 7 % long (445 against 416), with no bend to
    // trade against; the whole overlaps put it 3 % long. Fitted on the
    // twins the column came back 4.7 pixels off.
    QTest::newRow("column of 3, dandelion seed in bokeh, straight fit's focal length long")
        << MovingSubject::matePhoto("TwoWings.jpg") << 1 << 1 << 3 << 0.33 << 1560 << true;
    // The same seed, its twins fitting a pincushion at a length 7 % long
    // (447 against 416): the column came back 5.1 pixels off. The whole
    // overlaps agree best under a slight barrel, 1.5 % from the true length.
    QTest::newRow("column of 3, dandelion seed in bokeh, twins' pincushion")
        << MovingSubject::matePhoto("TwoWings.jpg") << 1 << 1 << 3 << 0.34 << 3461 << true;
    // Ripples whose twins fit a pincushion and a length 12 % long: the row
    // came back 4.7 pixels off.
    QTest::newRow("row of 4, ripples, twins' pincushion")
        << MovingSubject::plasmaPhoto("ColdRipple") << 0 << 4 << 1 << 0.34 << 6075 << true;
    // Ripples matched a ripple off in every pair fit a focal length 2.7
    // times the true one, and the row came back 213 pixels off. Under the
    // length the whole overlaps give, the twins disagree: refused.
    QTest::newRow("row of 4, water, twins' focal length far off")
        << MovingSubject::plasmaPhoto("BytheWater") << 0 << 4 << 1 << 0.34 << 3047 << false;
    // A corner pair of 8 feature twins, one 7 pixels off: weighed by
    // Huber's rule it drew the corner photo 4.8 pixels off.
    QTest::newRow("tile 3 x 3, garden") << MovingSubject::matePhoto("Garden.jpg") << 3 << 3 << 3 << 0.37 << 94
                                        << true;
    // Leaf veins, the grid guessed upside down: block matching found
    // nothing in one pair of the top row, though its overlap is all veins,
    // and both its photos are held by pairs that stand; placed by them, the
    // pair must not refuse the set.
    QTest::newRow("tile 3 x 3, leaf veins, a pair unmatched")
        << MovingSubject::matePhoto("Blinds.jpg") << 3 << 3 << 3 << 0.33 << 13 << true;
    // Wood grain whose top row is all blur: no pair of that row has twins
    // of its own, each of its photos hangs from the row below, and the
    // straight lens fitted without those overlaps put the row's pairs 2.8
    // and 4.6 pixels off.
    QTest::newRow("tile 3 x 3, wood, top row in blur")
        << MovingSubject::matePhoto("Wood.jpg") << 3 << 3 << 3 << 0.33 << 193 << true;
    // Calm water with a shore: under the first focal length the features'
    // consensus could not confirm its pairs, and the set was refused.
    QTest::newRow("column of 3, water") << MovingSubject::plasmaPhoto("BytheWater") << 1 << 1 << 3 << 0.37 << 20
                                        << true;
    // Ripples with nothing to tell one place from the next: refused, not
    // joined a few ripples off. The last pair's block twins, 198 pixels
    // off, fit their own turn to 2.8 pixels (median); right pairs to 1.7
    // at most.
    QTest::newRow("row of 4, water") << MovingSubject::plasmaPhoto("BytheWater") << 0 << 4 << 1 << 0.37 << 25
                                     << false;
    // Water where the set's fit left out a pair 24 pixels from the rest,
    // which left its photo held by one pair, placed by block matching a
    // ripple off and checked by no loop: it came back 59 pixels off.
    QTest::newRow("tile 3 x 3, water") << MovingSubject::plasmaPhoto("BytheWater") << 3 << 3 << 3 << 0.34 << 22
                                       << false;
    // Ripples along the row: one pair's twelve block twins lie 190 pixels
    // off. Its whole overlap agrees nowhere near, and the best the search
    // reaches lies on its rim, correlating 0.63: it must stay refused, not
    // be moved towards agreeing and spread with twins that no longer
    // disagree.
    QTest::newRow("row of 4, water, a pair far off") << MovingSubject::plasmaPhoto("BytheWater") << 0 << 4 << 1
                                                     << 0.37 << 25 << false;
    // Ripples again: the features fix the first two pairs, which block
    // matching put a ripple off, but make no consensus in the last, and
    // nothing else in a row can place it. Block matching put it two
    // ripples off (191 pixels), where a quarter of its overlap agrees
    // closely: refused, not returned as a panorama.
    QTest::newRow("row of 4, water, the last pair unconfirmed")
        << MovingSubject::plasmaPhoto("BytheWater") << 0 << 4 << 1 << 0.37 << 6050 << false;
    // Leaf veins where block matching gave the middle pair only a place by
    // default, and the features' place, 3 pixels from it, agrees closely
    // over just under half the overlap: left out of the set's fit, the row
    // was not fitted and kept a first focal length 3.15 times the true
    // one, every pair 12 pixels off.
    QTest::newRow("row of 4, leaf veins, the middle pair placed by default")
        << MovingSubject::matePhoto("Blinds.jpg") << 0 << 4 << 1 << 0.33 << 1123 << true;
    // Smooth stripes that match themselves all along their length: its
    // pairs, wrong alike, must not be made to agree by a bent lens.
    QTest::newRow("tile 2 x 2, grey stripes") << MovingSubject::plasmaPhoto("Grey") << 3 << 2 << 2 << 0.33 << 111
                                              << false;
    // The same stripes in a row: the overlaps agree wherever a stripe
    // meets itself, and of the features' many matches none make a
    // consensus. Block matching put the middle pair 17 pixels off.
    QTest::newRow("row of 4, grey stripes") << MovingSubject::plasmaPhoto("Grey") << 0 << 4 << 1 << 0.37 << 115
                                            << false;
    // Petals out of focus: block matching placed one pair by three twins,
    // the features matched it without agreeing on a place, and nothing else
    // in a row checks it; it was joined 7 pixels off.
    QTest::newRow("row of 5, flowers in blur, a pair on three twins")
        << MovingSubject::matePhoto("YellowFlower.jpg") << 0 << 5 << 1 << 0.33 << 958 << false;
    // Six twins on one vein of a leaf in bokeh put the upper pair 7 and 9
    // pixels off, turned, and the set's fit agreed with them; the pair's
    // whole overlap agrees best where it belongs.
    QTest::newRow("column of 3, leaf in bokeh, twins on one vein")
        << MovingSubject::plasmaPhoto("FallenLeaf") << 1 << 1 << 3 << 0.34 << 9185 << true;
    QTest::newRow("column of 3, leaf in bokeh, twins on one vein, another hand")
        << MovingSubject::plasmaPhoto("FallenLeaf") << 1 << 1 << 3 << 0.37 << 12188 << true;
    // Sky over stripes of sand in the top pair: its twins slid along them,
    // 12 and 23 pixels off, and the set's fit closed the loop with a focal
    // length 10 % off. Its loop cannot check where the pair lies.
    QTest::newRow("tile 2 x 2, water, top pair along stripes")
        << MovingSubject::plasmaPhoto("BytheWater") << 3 << 2 << 2 << 0.34 << 3047 << false;
    QTest::newRow("tile 2 x 2, water, top pair along stripes, another hand")
        << MovingSubject::plasmaPhoto("BytheWater") << 3 << 2 << 2 << 0.35 << 9053 << false;
    // A blurred petal over the middle pair's overlap: its few twins put
    // the pair 3.2 and 3.7 pixels off at the overlap's far end, and its
    // whole overlap agrees best 2 pixels from there, under the bent lens
    // the fit found.
    QTest::newRow("row of 4, petal in blur, middle pair's twins off")
        << MovingSubject::matePhoto("Garden.jpg") << 0 << 4 << 1 << 0.34 << 1336 << true;
    QTest::newRow("row of 4, petal in blur, middle pair's twins off, another hand")
        << MovingSubject::matePhoto("Garden.jpg") << 0 << 4 << 1 << 0.33 << 6230 << true;
    // The same in a tile, 3.9 and 4.2 pixels off with the loops closed
    // around the pair; and sky over stripes of sand, joined 8 pixels off.
    QTest::newRow("tile 2 x 2, leaf in bokeh, a pair's twins off")
        << MovingSubject::plasmaPhoto("FallenLeaf") << 3 << 2 << 2 << 0.34 << 1290 << true;
    QTest::newRow("tile 2 x 2, flowers in blur, a pair's twins off")
        << MovingSubject::matePhoto("YellowFlower.jpg") << 3 << 2 << 2 << 0.34 << 6507 << true;
    QTest::newRow("tile 2 x 2, water, a pair along stripes")
        << MovingSubject::plasmaPhoto("BytheWater") << 3 << 2 << 2 << 0.34 << 1152 << false;
    // The twins' length and the whole overlaps' differ by a few per cent,
    // and here the twins' is the farther: a column of a seed in bokeh
    // fitted one 4 % long (the overlaps' 2 %) and came back 3.3 to 3.8
    // pixels off; a row of ripples under a strong barrel one 7 % short
    // (the overlaps' 5 %), 3.8 pixels off. Held midway, both come right.
    QTest::newRow("column of 3, dandelion seed in bokeh, twins' length 4 % long")
        << MovingSubject::matePhoto("TwoWings.jpg") << 1 << 1 << 3 << 0.34 << 27466 << true;
    QTest::newRow("row of 4, ripples under a barrel, twins' length 7 % short")
        << MovingSubject::plasmaPhoto("ColdRipple") << 0 << 4 << 1 << 0.35 << 12071 << true;
    // Petals in blur whose sharp edge lies at one end of the upper pair's
    // overlap: placed by the whole overlap, the pair came back turned about
    // that end, 3.4 and 3.9 pixels off at the other, where the search's
    // steps about the photo's own axes had stalled.
    QTest::newRow("column of 3, flowers in blur, upper pair turned about one end")
        << MovingSubject::matePhoto("YellowFlower.jpg") << 1 << 1 << 3 << 0.33 << 1611 << true;
    QTest::newRow("column of 3, flowers in blur, upper pair turned about one end, another hand")
        << MovingSubject::matePhoto("YellowFlower.jpg") << 1 << 1 << 3 << 0.35 << 27508 << true;
    // A dandelion seed in bokeh, and petals in blur, under focal lengths
    // 8 % long, where no turn fits a whole overlap: placed where its
    // overlap correlated best as a whole, a pair fitted its detailed half
    // and came back 3.7 and 3.9 pixels off at its blurred end.
    QTest::newRow("column of 3, seed in bokeh, overlap's blurred half weighed alike")
        << MovingSubject::matePhoto("TwoWings.jpg") << 1 << 1 << 3 << 0.34 << 1566 << true;
    QTest::newRow("column of 3, flowers in blur, overlap's blurred half weighed alike")
        << MovingSubject::matePhoto("YellowFlower.jpg") << 1 << 1 << 3 << 0.35 << 9513 << true;
    // A leaf in bokeh whose lower pair, along the leaf's smooth edge, block
    // matching placed only on a layer above: the set was never fitted, and
    // its upper pair, all bokeh, came back 6.9 pixels off under a focal
    // length 6 % long.
    QTest::newRow("column of 3, leaf in bokeh, lower pair placed on a layer above")
        << MovingSubject::plasmaPhoto("FallenLeaf") << 1 << 1 << 3 << 0.35 << 27191 << true;
    // Rippled water whose first two pairs block matching placed a ripple
    // or more off (190 to 214 px), where the features found them; the last
    // pair, which the features matched without agreeing on a place, kept
    // its block place and was joined 56 and 32 px off.
    QTest::newRow("row of 4, rippled water, last pair on block matching alone")
        << MovingSubject::plasmaPhoto("BytheWater") << 0 << 4 << 1 << 0.33 << 15051 << false;
    QTest::newRow("row of 4, rippled water, last pair on block matching alone, another hand")
        << MovingSubject::plasmaPhoto("BytheWater") << 0 << 4 << 1 << 0.35 << 27048 << false;
    // Water whose top pair block matching slid 58 pixels along the shore's
    // edge, where the overlap agrees closely over 0.83: the features' place,
    // 57 pixels from it, passes the pair check but agrees over 0.31 only,
    // and nothing in a column of three tells the two apart. It was joined
    // 69 pixels off.
    QTest::newRow("column of 3, water, top pair slid along the shore")
        << MovingSubject::plasmaPhoto("BytheWater") << 1 << 1 << 3 << 0.35 << 63048 << false;
    // A seed's fine hairs whose twins fitted 1.7 times the true focal
    // length under a pincushion; under that lens the overlaps agreed best
    // 13 % long as well, and held there the column came back 6.6 pixels
    // off. Under a barrel bend they agree better, within 2 % of the truth.
    QTest::newRow("column of 3, a seed's hairs, length held under a barrel bend")
        << MovingSubject::matePhoto("TwoWings.jpg") << 1 << 1 << 3 << 0.34 << 225461 << true;
}

void TestPanoramaHandHeld::stitchesOrRefuses()
{
    QFETCH(bool, joinable);
    stitchAndJudge(joinable, {}, QString());
}

void TestPanoramaHandHeld::guessedPairWithoutFallOff_data()
{
    addSetColumns();
    QTest::addColumn<bool>("joinable");
    // Photos whose corners are as bright as their middle, in rows and
    // columns where block matching found nothing in one overlap of blur
    // and the pair's place was guessed. The guess stood where the broad
    // shapes were clearly lowest 8 pixels either way, but they met a few
    // pixels and a turn of the camera from it: joined 18, 15 and 10 pixels
    // off. Moved to where they meet, the bokeh of the first comes within 2
    // pixels; the petals of the others meet too loosely to say where.
    QTest::newRow("column of 3, bokeh, a pair guessed")
        << MovingSubject::matePhoto("FreshFlower.jpg") << 1 << 1 << 3 << 0.34 << 83 << true;
    QTest::newRow("column of 3, bokeh, a pair guessed, another hand")
        << MovingSubject::matePhoto("FreshFlower.jpg") << 1 << 1 << 3 << 0.35 << 89 << false;
    QTest::newRow("row of 4, flowers in blur, a pair guessed")
        << MovingSubject::matePhoto("YellowFlower.jpg") << 0 << 4 << 1 << 0.37 << 9510 << false;
}

void TestPanoramaHandHeld::guessedPairWithoutFallOff()
{
    QFETCH(bool, joinable);
    stitchAndJudge(joinable, {}, QString(), 0.0);
}

void TestPanoramaHandHeld::pairsOnlyFromLayerAbove_data()
{
    addSetColumns();
    // A column of a ladybird's blurred leaf, 720 pixels wide, where block
    // matching placed both pairs on a layer above only: nothing measured
    // the focal length, which stayed 5 times the true one, and the column
    // was joined 40 pixels off.
    QTest::newRow("column of 3, blurred leaf, 720 wide")
        << MovingSubject::matePhoto("LadyBird.jpg") << 1 << 1 << 3 << 0.35 << 134;
    // A row of a flower's blurred petals, 720 pixels wide, whose last pair
    // was carried from a layer above a petal off: its whole overlap agreed
    // nowhere near its place (0.01), and the row came back 410 pixels off.
    QTest::newRow("row of 4, blurred petals, last pair carried, 720 wide")
        << MovingSubject::matePhoto("YellowFlower.jpg") << 0 << 4 << 1 << 0.33 << 147506;
}

void TestPanoramaHandHeld::pairsOnlyFromLayerAbove()
{
    stitchAndJudge(false, {}, QString(), 0.3, 720);
}

void TestPanoramaHandHeld::wideColumnsOfBlur_data()
{
    addSetColumns();
    // Columns 720 pixels wide whose overlaps are mostly blur, placed over
    // their whole overlaps: read on the photos' 360-pixel copies they were
    // joined 10.7 and 14.9 pixels off and reported as a success.
    QTest::newRow("column of 3, a seed against bokeh, 720 wide")
        << MovingSubject::matePhoto("TwoWings.jpg") << 1 << 1 << 3 << 0.35 << 182;
    QTest::newRow("column of 3, a garden out of focus, 720 wide")
        << MovingSubject::matePhoto("Garden.jpg") << 1 << 1 << 3 << 0.33 << 1330;
}

void TestPanoramaHandHeld::wideColumnsOfBlur()
{
    stitchAndJudge(true, {}, QString(), 0.3, 720);
}

void TestPanoramaHandHeld::endPairsAlongPlanks_data()
{
    addSetColumns();
    // Rows of a pier 720 pixels wide whose end photos show planks and little
    // else. Block matching put an end pair a run of planks off, and the
    // features, too few to confirm it or matched with no consensus, could
    // not say otherwise: 105 and 132 px off, agreeing closely over 0.40 and
    // 0.31 of the overlap; 141 px off, over half of it.
    QTest::newRow("row of 4, pier, two end pairs off")
        << MovingSubject::plasmaPhoto("ColdRipple") << 0 << 4 << 1 << 0.33 << 1169;
    QTest::newRow("row of 4, pier, last pair off")
        << MovingSubject::plasmaPhoto("ColdRipple") << 0 << 4 << 1 << 0.34 << 165075;
    // A column of the pier listed from the top down: its top pair shows
    // two rails against a plain sky, and came back 37 pixels off along
    // them, the overlap agreeing ever better further along.
    QTest::newRow("column of 3, pier, top pair along rails")
        << MovingSubject::plasmaPhoto("ColdRipple") << 1 << 1 << 3 << 0.35 << 201076;
    // A column of water's edge whose top pair, placed by five twins the
    // features did not confirm, came back 191 pixels off along the blurred
    // arc where water meets sand: its overlap agrees as well 64 pixels
    // along the arc as at its place.
    QTest::newRow("column of 3, water's edge, top pair along its arc")
        << MovingSubject::plasmaPhoto("BytheWater") << 1 << 1 << 3 << 0.34 << 213052;
}

void TestPanoramaHandHeld::endPairsAlongPlanks()
{
    stitchAndJudge(false, {}, QString(), 0.3, 720);
}

void TestPanoramaHandHeld::lengthTheOverlapsTell_data()
{
    addSetColumns();
    QTest::addColumn<bool>("joinable");
    // Columns 720 pixels wide whose twins fit a focal length far too long,
    // so that the length their whole overlaps agree best under is held. A
    // garden out of focus: one pair's overlap peaks at the true length, the
    // other's, blurred, agrees a little better at every longer one, and
    // the column was held at twice the true length and joined 13 pixels
    // off as a success.
    QTest::newRow("column of 3, petals in blur, 720 wide")
        << MovingSubject::matePhoto("Garden.jpg") << 1 << 1 << 3 << 0.36 << 201233 << false;
    // A pier, its twins' length 60 % long: held 3.6 % long, the set was
    // refused; held where the closer pair peaks, 1 % long, it joins right.
    QTest::newRow("column of 3, pier, 720 wide")
        << MovingSubject::plasmaPhoto("ColdRipple") << 1 << 1 << 3 << 0.34 << 189075 << true;
    // A seed's fine hairs, its twins' length 31 % long under a pincushion,
    // the overlaps' under it 11 %: held there, the column came back 6.6
    // pixels off; under a barrel bend the overlaps agree better at 1.7 %.
    QTest::newRow("column of 3, a seed's hairs, 720 wide")
        << MovingSubject::matePhoto("TwoWings.jpg") << 1 << 1 << 3 << 0.36 << 207463 << true;
    // Petals in blur whose overlaps agree nearly alike over a wide span of
    // lengths: under the first barrel bend they peaked 7 % over their
    // length under the straight lens, not under it, and held there the
    // column came back 5.5 pixels off.
    QTest::newRow("column of 3, petals in blur, longer under a barrel, 720 wide")
        << MovingSubject::matePhoto("YellowFlower.jpg") << 1 << 1 << 3 << 0.35 << 231508 << true;
    // Blurred stripes of sand whose twins fitted 22 times the true length:
    // the overlaps agreed ever better toward shorter lengths, too slowly
    // for the walk to see past its sparse samples' wander, and the column
    // was held where the walk tired, at 11 times, and joined 16 pixels off.
    QTest::newRow("column of 3, stripes of sand in blur, no length told, 720 wide")
        << MovingSubject::plasmaPhoto("BytheWater") << 1 << 1 << 3 << 0.35 << 243053 << false;
    // A pier under a wide lens whose lower pair's twins slid along the
    // planks' arcs and fitted a length 72 % long. Both overlaps agree
    // alike over a wide span of lengths there, so the walk never left the
    // twins' length, and the column was joined 36 pixels off as a success;
    // the upper pair's overlap agrees best at the true length.
    QTest::newRow("column of 3, pier's arcs, a wide lens, 720 wide")
        << MovingSubject::plasmaPhoto("ColdRipple") << 1 << 1 << 3 << 0.35 << 249076 << false;
    // A garden column whose twins fitted the longest length allowed, 23
    // times the true one: there every overlap agrees alike half an octave
    // either way, the walk stayed, and the column came back 19 pixels off.
    // Over all lengths the overlaps agree best within 3 % of the truth.
    QTest::newRow("column of 3, garden, twins at the longest length, 720 wide")
        << MovingSubject::matePhoto("Garden.jpg") << 1 << 1 << 3 << 0.37 << 297234 << true;
    // Tiles of petals in blur: the twins crowd onto the sharp petals, find
    // no bend, and fit a length 4 to 5 % long; the tiles came back 3.8 and
    // 4.3 pixels off at the overlaps' far corners. Their overlaps agree
    // best under a barrel bend, at a length within 1.5 %.
    QTest::newRow("tile 2 x 2, petals in blur, 720 wide")
        << MovingSubject::matePhoto("YellowFlower.jpg") << 3 << 2 << 2 << 0.36 << 255509 << true;
    QTest::newRow("tile 2 x 2, petals in blur, another hand, 720 wide")
        << MovingSubject::matePhoto("YellowFlower.jpg") << 3 << 2 << 2 << 0.33 << 225511 << true;
    // Such a tile whose twins lie right: its overlaps agree best 6 % long,
    // and under the first bend at a length still 4 % long, longer than the
    // twins'; held there, it came back 3.5 pixels off.
    QTest::newRow("tile 2 x 2, petals in blur, twins right, 720 wide")
        << MovingSubject::matePhoto("YellowFlower.jpg") << 3 << 2 << 2 << 0.33 << 267506 << true;
    // A tile of a seed against bokeh whose twins found the bend and a length
    // 3 % long came back 4.0 pixels off; under that bend its overlaps agree
    // best 1 % long.
    QTest::newRow("tile 2 x 2, a seed against bokeh, 720 wide")
        << MovingSubject::matePhoto("TwoWings.jpg") << 3 << 2 << 2 << 0.34 << 231461 << true;
}

void TestPanoramaHandHeld::lengthTheOverlapsTell()
{
    QFETCH(bool, joinable);
    stitchAndJudge(joinable, {}, QString(), 0.3, 720);
}

void TestPanoramaHandHeld::pairARepeatOff_data()
{
    addSetColumns();
    // A column along a spring, 720 pixels wide, whose lower pair's twins
    // all lay on the coils, one coil off: the overlap there agrees 0.82,
    // ten pixels along the coils 0.98 (the rim of a lamp's shade meets
    // there too). It came back 13.9 pixels off as a success.
    const QString spring = QStringLiteral("/usr/share/backgrounds/free_by_Peter_Nerlich.jpg");
    if (!QFileInfo::exists(spring))
        QSKIP("lomiri-wallpapers-16.04 is not installed (scripts/test installs it)");
    QTest::newRow("column of 3, a spring's coils, 720 wide") << spring << 1 << 1 << 3 << 0.37 << 245;
}

void TestPanoramaHandHeld::pairARepeatOff()
{
    stitchAndJudge(true, {}, QString(), 0.3, 720);
}

void TestPanoramaHandHeld::secondConsensusARepeat_data()
{
    addSetColumns();
    // Tiles of wood grain with a pair whose block place and features' place
    // are both refused. The features' second consensus lies among the
    // first, a repeat of the grain too: given to the set's fit as a moved
    // subject's scene is, it drew the tiles 3.7 and 4.1 pixels off.
    QTest::newRow("tile 2 x 2, wood grain") << MovingSubject::matePhoto("Wood.jpg") << 3 << 2 << 2 << 0.34 << 225484;
    QTest::newRow("tile 2 x 2, wood grain, another hand")
        << MovingSubject::matePhoto("Wood.jpg") << 3 << 2 << 2 << 0.34 << 243484;
}

void TestPanoramaHandHeld::secondConsensusARepeat()
{
    stitchAndJudge(false, {}, QString());
}

void TestPanoramaHandHeld::stripesAreNoCopy_data()
{
    addSetColumns();
    // A shore's blurred bands, 720 pixels wide: block matching put a pair
    // a twentieth of the width apart, where the bands still agree 0.78,
    // and the neighbour was left out as a near copy of its photo.
    QTest::newRow("row of 4, a shore's bands, 720 wide")
        << MovingSubject::plasmaPhoto("BytheWater") << 0 << 4 << 1 << 0.36 << 255049;
}

void TestPanoramaHandHeld::stripesAreNoCopy()
{
    stitchAndJudge(false, {}, QString(), 0.3, 720);
}

void TestPanoramaHandHeld::twinsAlongARidge_data()
{
    addSetColumns();
    QTest::addColumn<int>("width");
    // A pair its features did not confirm, placed by a dozen twins along
    // the blurred edge of a shadow: they slid 12 pixels along it, where
    // the overlap agrees 0.95 and as well 64 pixels further along, and the
    // column came back as a success.
    QTest::newRow("column of 3, a shadow's blurred edge")
        << MovingSubject::plasmaPhoto("BytheWater") << 1 << 1 << 3 << 0.35 << 285048 << 480;
    // A pier's last pair placed by 18 twins a run of planks off (168
    // pixels): its overlap agrees 0.45 there and 0.58 along the planks.
    QTest::newRow("row of 4, a pier's planks, last pair a run off, 720 wide")
        << MovingSubject::plasmaPhoto("ColdRipple") << 0 << 4 << 1 << 0.34 << 291075 << 720;
}

void TestPanoramaHandHeld::twinsAlongARidge()
{
    QFETCH(int, width);
    stitchAndJudge(false, {}, QString(), 0.3, width);
}

void TestPanoramaHandHeld::fewTwinsAgreeingNowhere_data()
{
    addSetColumns();
    QTest::addColumn<bool>("joinable");
    QTest::addColumn<QString>("subject"); // empty: none; else a figure cut from it walks through views 1 and 2
    // Rows 720 pixels wide with a pair block matching placed by three twins.
    // Blurred petals, the features too few to say anything: the last pair
    // lay 410 pixels off (the row came back as a success) and its whole
    // overlap agrees nowhere near its place.
    QTest::newRow("row of 4, blurred petals, last pair on three twins, 720 wide")
        << MovingSubject::matePhoto("YellowFlower.jpg") << 0 << 4 << 1 << 0.34 << 177512 << false << QString();
    // Raindrops, a figure walking through the middle overlap: the whole
    // overlap agrees nowhere for the figure, but the features confirm the
    // place, and it is right.
    QTest::newRow("row of 4, raindrops, figure moved, middle pair on three twins, 720 wide")
        << MovingSubject::matePhoto("RainDrops.jpg") << 0 << 4 << 1 << 0.37 << 160 << true
        << MovingSubject::matePhoto("Storm.jpg");
}

void TestPanoramaHandHeld::fewTwinsAgreeingNowhere()
{
    QFETCH(bool, joinable);
    QFETCH(QString, subject);
    stitchAndJudge(joinable, {}, subject, 0.3, 720, MovingSubject::Shape::Figure);
}

void TestPanoramaHandHeld::findsTheOrder_data()
{
    addSetColumns();
    QTest::addColumn<QList<int>>("given"); // the views in the order handed over
    QTest::addColumn<QString>("subject");   // empty: none
    QTest::addColumn<int>("width");
    // Planks that repeat, under a plain sky: on the smallest copies the
    // ordering joined the last photo to the first, and the stitch was
    // refused in that order and in the order given.
    QTest::newRow("row of 4 given 3 0 2 1, planks")
        << MovingSubject::plasmaPhoto("ColdRipple") << 0 << 4 << 1 << 0.36 << 32 << QList<int>{3, 0, 2, 1}
        << QString() << 480;
    // Wood grain: the ordering put the middle photo first.
    QTest::newRow("column of 3, wood") << MovingSubject::matePhoto("Wood.jpg") << 1 << 1 << 3 << 0.36 << 191
                                       << QList<int>{0, 1, 2} << QString() << 480;
    // The same planks, a dark egg moved through the middle overlap, given
    // in order: the ordering put the last two photos first. In the right
    // order block matching's place of the middle pair was refused, and the
    // features' place, though it agrees better, agreed too little to stand.
    QTest::newRow("row of 4, planks, subject moved")
        << MovingSubject::plasmaPhoto("ColdRipple") << 0 << 4 << 1 << 0.33 << 34 << QList<int>{0, 1, 2, 3}
        << MovingSubject::plasmaPhoto("DarkestHour") << 480;
    // Planks in fog, given in order: the ordering joined the last photo to
    // the first (2 3 0 1), the features told no order (too few in fog),
    // and the order given, which is right, was never tried.
    QTest::newRow("row of 4, planks in fog, features tell no order")
        << MovingSubject::plasmaPhoto("ColdRipple") << 0 << 4 << 1 << 0.33 << 1169 << QList<int>{0, 1, 2, 3}
        << QString() << 480;
    // A pier whose two ends look alike, given in order, 720 wide: the
    // ordering joined the last photo to the first and parted a true pair
    // (1 2 3 0, 3 0 1 2). Those orders stitched too, the ends joined where
    // their planks meet, and came back as a success with the ends swapped.
    QTest::newRow("row of 4, pier's ends alike, 720 wide")
        << MovingSubject::plasmaPhoto("ColdRipple") << 0 << 4 << 1 << 0.37 << 147073 << QList<int>{0, 1, 2, 3}
        << QString() << 720;
    QTest::newRow("row of 4, pier's ends alike, another hand, 720 wide")
        << MovingSubject::plasmaPhoto("ColdRipple") << 0 << 4 << 1 << 0.34 << 153070 << QList<int>{0, 1, 2, 3}
        << QString() << 720;
    // Rails against a plain sky above planks, handed from the top down
    // (the layers' rows run up from the bottom): the sky photo's features
    // join nothing, so they told no chain, and every order tried put the
    // column upside down and was refused.
    QTest::newRow("column of 3 handed top down, rails against a plain sky")
        << MovingSubject::plasmaPhoto("ColdRipple") << 1 << 1 << 3 << 0.33 << 29 << QList<int>{0, 1, 2} << QString()
        << 480;
    QTest::newRow("column of 3 handed top down, rails against a plain sky, another hand")
        << MovingSubject::plasmaPhoto("ColdRipple") << 1 << 1 << 3 << 0.34 << 35 << QList<int>{0, 1, 2} << QString()
        << 480;
    // The pier in a row listed right to left, as a camera panned leftwards
    // numbers its shots: the ordering joined its ends, which look alike
    // (2 3 0 1), the features chained no order, and the row stitched back
    // to front as listed was refused.
    QTest::newRow("row of 4 listed right to left, pier")
        << MovingSubject::plasmaPhoto("ColdRipple") << 0 << 4 << 1 << 0.35 << 189071 << QList<int>{3, 2, 1, 0}
        << QString() << 480;
    // Given started mid-row, as a camera's file numbers that wrap round
    // sort: the order found is the given one turned round, and the given
    // order, tried first, is refused; the order found then stitches.
    QTest::newRow("row of 4 given 2 3 0 1, blinds") << MovingSubject::matePhoto("Blinds.jpg") << 0 << 4 << 1 << 0.35
                                                     << 10 << QList<int>{2, 3, 0, 1} << QString() << 480;
}

void TestPanoramaHandHeld::findsTheOrder()
{
    QFETCH(QList<int>, given);
    QFETCH(QString, subject);
    QFETCH(int, width);
    stitchAndJudge(true, given, subject, 0.3, width);
}

void TestPanoramaHandHeld::subjectDrawsNoWrongJoin_data()
{
    addSetColumns();
    QTest::addColumn<QString>("subject");
    QTest::addColumn<bool>("joinable"); // false: right or refused
    // An egg cut from the blinds moves through the middle overlap of a row
    // whose own detail is blurred: block matching's twins all sit on the
    // egg, and the pair was joined with the background 45 and 52 pixels
    // off. In the first most of the overlap disagrees; in the second a
    // quarter of it correlates not at all and little agrees closely.
    // In the first the features' second consensus holds the petals behind
    // the egg; the row was refused while only the egg's place was tried.
    QTest::newRow("row of 4, petals in blur") << MovingSubject::matePhoto("Garden.jpg") << 0 << 4 << 1 << 0.34 << 501
                                              << MovingSubject::matePhoto("Blinds.jpg") << true;
    QTest::newRow("row of 4, fallen leaves") << MovingSubject::plasmaPhoto("FallenLeaf") << 0 << 4 << 1 << 0.34
                                             << 569 << MovingSubject::matePhoto("Blinds.jpg") << false;
}

void TestPanoramaHandHeld::subjectDrawsNoWrongJoin()
{
    QFETCH(QString, subject);
    QFETCH(bool, joinable);
    stitchAndJudge(joinable, {}, subject);
}

void TestPanoramaHandHeld::sceneBehindTheSubject_data()
{
    addSetColumns();
    QTest::addColumn<QString>("subject");
    // Rows 720 pixels wide whose own detail is blurred, an egg moved through
    // the middle overlap: the middle pair's twins put it a few pixels off,
    // and its whole overlap, the egg in two places, agreed nowhere well
    // enough to move it. They came back 6.9, 5.7 and 4.1 pixels off as a
    // success.
    QTest::newRow("row of 4, petals in blur, raindrops' egg, 720 wide")
        << MovingSubject::matePhoto("Garden.jpg") << 0 << 4 << 1 << 0.35 << 507
        << MovingSubject::matePhoto("RainDrops.jpg");
    QTest::newRow("row of 4, sand, a pier's egg, 720 wide")
        << MovingSubject::matePhoto("Dune.jpg") << 0 << 4 << 1 << 0.35 << 587
        << MovingSubject::plasmaPhoto("ColdRipple");
    QTest::newRow("row of 4, fallen leaves, the blinds' egg, 720 wide")
        << MovingSubject::plasmaPhoto("FallenLeaf") << 0 << 4 << 1 << 0.34 << 569
        << MovingSubject::matePhoto("Blinds.jpg");
}

void TestPanoramaHandHeld::sceneBehindTheSubject()
{
    QFETCH(QString, subject);
    stitchAndJudge(true, {}, subject, 0.3, 720);
}

void TestPanoramaHandHeld::stitchAndJudge(bool joinable, QList<int> given, const QString& subject, double vignetting,
                                          int width, MovingSubject::Shape shape)
{
    QFETCH(QString, scene);
    QFETCH(int, style);
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(double, overlap);
    QFETCH(int, variant);
    MovingSubject::Setup setup = MovingSubject::Setup::views(scene, style, cols, rows);
    setup.overlap = overlap;
    setup.maxRoll = 2.5;
    setup.variant = variant;
    setup.vignetting = vignetting;
    setup.widen(width);
    if (!subject.isEmpty()) {
        setup.subjectPhoto = subject;
        setup.shape = shape;
        setup.pair = 1;
    }
    const MovingSubject set(setup);
    QVERIFY(set.isValid());

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (given.isEmpty())
        for (int view = 0; view < set.count(); ++view)
            given << view;
    QCOMPARE(int(given.size()), set.count());
    QStringList files;
    QHash<QString, int> viewOfFile;
    for (int view : given) {
        const QString path = folder.filePath(QStringLiteral("view%1.png").arg(view));
        QVERIFY(set.view(view).save(path, "PNG"));
        files << path;
        viewOfFile.insert(path, view);
    }
    const tagStitchStyle stitchStyle =
        style == 1 ? StitchStyleVertical : style == 3 ? StitchStyleTile : StitchStyleHorizontal;
    IQPanoramaEngine engine(stitchStyle, StitchOutputOriginal);
    QList<QString> ordered;
    tagRECT crop{0, 0, 0, 0};
    int code = -100;
    const QImage result = engine.stitch(files, ordered, &crop, &code);
    if (!joinable) {
        // Refused with a code and no picture, or joined right: never a wrong
        // panorama reported as success.
        if (code != 0) {
            QVERIFY(result.isNull());
            return;
        }
    }
    QCOMPARE(code, 0);
    QVERIFY(!result.isNull());
    QVERIFY(engine.leftOutPhotos().isEmpty());
    const std::vector<HandHeld::Camera> cameras = HandHeld::engineCameras(
        engine.handle(), viewOfFile, set.count(), set.width(), set.height(), engine.leftOutPhotos());
    const QList<HandHeld::PairTruth> pairs = HandHeld::overlappingPairs(set);
    QVERIFY(pairs.size() >= set.count() - 1);
    for (const HandHeld::PairTruth& pair : pairs) {
        const double error = HandHeld::pairError(pair, cameras);
        // 3 pixels: what the best homography leaves of the lens's
        // distortion in these views is under 1.
        QVERIFY2(error >= 0.0 && error < 3.0,
                 qPrintable(QStringLiteral("views %1-%2: %3 px").arg(pair.from).arg(pair.to).arg(error)));
    }
}

// Under the sanitizers the whole run comes near CTest's limit for one test,
// so CTest runs it in two parts: "--part table" runs the large table of sets
// alone, "--part rest" every other test function (found here, so a function
// added later is not left out).
int main(int argc, char* argv[])
{
    QTEST_MAIN_SETUP()
    TestPanoramaHandHeld test;
    QTEST_SET_MAIN_SOURCE_PATH
    QList<QByteArray> args;
    for (int i = 0; i < argc; ++i)
        args << QByteArray(argv[i]);
    const qsizetype part = args.indexOf(QByteArrayLiteral("--part"));
    if (part > 0 && part + 1 < args.size()) {
        const QByteArray which = args[part + 1];
        args.remove(part, 2);
        const QByteArray table = QByteArrayLiteral("stitchesOrRefuses");
        if (which == "table") {
            args << table;
        } else {
            const QMetaObject* meta = test.metaObject();
            for (int m = meta->methodOffset(); m < meta->methodCount(); ++m) {
                const QMetaMethod method = meta->method(m);
                const QByteArray name = method.name();
                if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private ||
                    method.parameterCount() != 0 || name == table || name.endsWith("_data") ||
                    name.startsWith("init") || name.startsWith("cleanup"))
                    continue;
                args << name;
            }
        }
    }
    std::vector<char*> pointers;
    for (QByteArray& arg : args)
        pointers.push_back(arg.data());
    return QTest::qExec(&test, int(pointers.size()), pointers.data());
}
#include "tst_panoramahandheld.moc"
