#include "stitch/order/CFeatureOrder.h"

#include <QtTest>

using Link = CFeatureOrder::Link;
Q_DECLARE_METATYPE(Link)

// The order the features tell: the displacement most matches agree on, the
// path of a row or a column with the most support, and the cells of a tile
// grid, on hand-made matches and links whose answers are worked out by hand.
class TestFeatureOrder : public QObject
{
    Q_OBJECT

private slots:
    void consensusFindsTheDensestPlace();
    void chain_data();
    void chain();
    void direction_data();
    void direction();
    void tile_data();
    void tile();
};

namespace {
// A link from a to b and the one back.
QList<Link> both(int a, int b, int support, double dx, double dy)
{
    return {Link{a, b, support, dx, dy}, Link{b, a, support, -dx, -dy}};
}

QList<Link> flatten(const QList<QList<Link>>& lists)
{
    QList<Link> out;
    for (const QList<Link>& list : lists)
        out += list;
    return out;
}
} // namespace

void TestFeatureOrder::consensusFindsTheDensestPlace()
{
    // Twelve matches put b's origin at (100, 5) in a, give or take 2; five
    // lie anywhere (two of them together, far from the rest).
    std::vector<double> matches;
    const double jitter[] = {-2, -1, 0, 1, 2, 0, -2, -1, 0, 1, 2, 0};
    for (int i = 0; i < 12; ++i) {
        const double bx = 10.0 * i, by = 7.0 * i;
        matches.insert(matches.end(), {bx + 100 + jitter[i], by + 5 - jitter[11 - i], bx, by});
    }
    const double strays[][4] = {{400, 30, 10, 10}, {402, 31, 11, 10}, {5, 300, 200, 20}, {60, 60, 300, 250},
                                {250, 5, 40, 200}};
    for (const auto& s : strays)
        matches.insert(matches.end(), {s[0], s[1], s[2], s[3]});
    const Link found = CFeatureOrder::Consensus(matches, 8.0);
    QCOMPARE(found.support, 12);
    QCOMPARE(found.dx, 100.0);
    QCOMPARE(found.dy, 5.0);

    // Nothing matched: no support.
    QCOMPARE(CFeatureOrder::Consensus({}, 8.0).support, 0);
}

void TestFeatureOrder::chain_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<Link>>("links");
    QTest::addColumn<bool>("column");
    QTest::addColumn<QList<int>>("expected"); // empty: no order
    // Four photos handed over as 2 0 3 1 along the row.
    const QList<Link> row = flatten({both(2, 0, 50, 300, 4), both(0, 3, 40, 310, -6), both(3, 1, 45, 290, 2)});
    QTest::newRow("row") << 4 << row << false << QList<int>{2, 0, 3, 1};
    // A chance link from the last photo to the first, pointing right too:
    // every path through it (0 3 1 2, 3 1 2 0, 1 2 0 3: at most 107) has
    // less support than the true one (135).
    QTest::newRow("row with a chance link") << 4 << (row + both(1, 2, 12, 280, 0)) << false << QList<int>{2, 0, 3, 1};
    // Under kMinimumSupport a link is chance, and without it no path joins
    // every photo.
    QTest::newRow("a link too weak") << 4 << flatten({both(2, 0, 50, 300, 4), both(0, 3, 9, 310, -6), both(3, 1, 45, 290, 2)})
                                     << false << QList<int>{};
    // A photo no link reaches.
    QTest::newRow("a photo left alone") << 5 << row << false << QList<int>{};
    // The same links read as a column: they point sideways, not to the
    // next row.
    QTest::newRow("row links in a column") << 4 << row << true << QList<int>{};
    // A column of three handed over as 1 2 0: each next photo lies at a
    // larger dy.
    QTest::newRow("column") << 3 << flatten({both(1, 2, 30, 5, 230), both(2, 0, 25, -4, 225)}) << true
                            << QList<int>{1, 2, 0};
    QTest::newRow("one photo") << 1 << QList<Link>{} << false << QList<int>{0};
}

void TestFeatureOrder::chain()
{
    QFETCH(int, count);
    QFETCH(QList<Link>, links);
    QFETCH(bool, column);
    QFETCH(QList<int>, expected);
    const std::vector<int> order =
        CFeatureOrder::Chain(count, std::vector<Link>(links.begin(), links.end()), column);
    QCOMPARE(QList<int>(order.begin(), order.end()), expected);
}

void TestFeatureOrder::direction_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<Link>>("links");
    QTest::addColumn<bool>("column");
    QTest::addColumn<QList<int>>("expected"); // empty: no direction
    // A column of three handed from the top down (rows run up from the
    // bottom in memory): the top photo shows plain sky and joins nothing,
    // the next two lie at a smaller dy each. Handed back to front.
    QTest::newRow("column handed top down") << 3 << both(1, 2, 56, 3, -230) << true << QList<int>{2, 1, 0};
    // The same column handed from the bottom up: as given.
    QTest::newRow("column handed bottom up") << 3 << both(0, 1, 56, -3, 230) << true << QList<int>{0, 1, 2};
    // A row of five with two photos of plain sky, both links pointing left.
    QTest::newRow("row handed right to left")
        << 5 << flatten({both(0, 1, 30, -300, 2), both(3, 4, 20, -310, -4)}) << false << QList<int>{4, 3, 2, 1, 0};
    // Links between photos not next to one another in the given order
    // (a shuffled row) say nothing of its direction.
    QTest::newRow("only links between photos apart") << 4 << both(0, 2, 40, 300, 0) << false << QList<int>{};
    // One link each way: the order given is neither.
    QTest::newRow("links each way")
        << 4 << flatten({both(0, 1, 30, 300, 0), both(2, 3, 30, -300, 0)}) << false << QList<int>{};
    // A link across a column's way: the photos are no column as given.
    QTest::newRow("a link across") << 3 << flatten({both(0, 1, 30, 3, 230), both(1, 2, 30, 300, 5)}) << true
                                   << QList<int>{};
    // A link under kMinimumSupport is chance.
    QTest::newRow("a chance link") << 3 << both(1, 2, 9, 3, -230) << true << QList<int>{};
    QTest::newRow("nothing linked") << 3 << QList<Link>{} << true << QList<int>{};
}

void TestFeatureOrder::direction()
{
    QFETCH(int, count);
    QFETCH(QList<Link>, links);
    QFETCH(bool, column);
    QFETCH(QList<int>, expected);
    const std::vector<int> order =
        CFeatureOrder::Direction(count, std::vector<Link>(links.begin(), links.end()), column);
    QCOMPARE(QList<int>(order.begin(), order.end()), expected);
}

void TestFeatureOrder::tile_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<Link>>("links");
    QTest::addColumn<QList<int>>("expected");
    // A 2 x 2 grid: photo 3 in the first cell, 1 right of it, 0 in the
    // next row under 3 and 2 under 1. The strongest links from photo 0
    // place the rest; a weaker diagonal link agrees.
    const QList<Link> square = flatten({both(3, 1, 40, 300, 4), both(1, 2, 38, 2, 221), both(2, 0, 35, -303, -1),
                                        both(3, 0, 20, -1, 224), both(3, 2, 11, 302, 225)});
    QTest::newRow("2 x 2") << 2 << 2 << square << QList<int>{3, 1, 0, 2};
    // A 3 x 1 tile is a row.
    QTest::newRow("3 x 1") << 3 << 1 << flatten({both(0, 2, 30, 310, 0), both(2, 1, 30, 300, 3)})
                           << QList<int>{0, 2, 1};
    // Photo 2 joined by nothing: no order.
    QTest::newRow("a photo unlinked") << 2 << 2
                                      << flatten({both(3, 1, 40, 300, 4), both(3, 0, 20, -1, 224)})
                                      << QList<int>{};
    // The stronger links place 1 right of 0 (through 2 and 3), but the weak
    // link between them says 1 lies in the next row: the features
    // contradict themselves.
    QTest::newRow("a neighbour the wrong way")
        << 2 << 2
        << flatten({both(0, 2, 40, 0, 220), both(2, 3, 40, 300, 0), both(1, 3, 39, 0, 220), both(0, 1, 15, 10, 200)})
        << QList<int>{};
    // A grid that does not hold the count.
    QTest::newRow("grid too small") << 1 << 3 << square << QList<int>{};
}

void TestFeatureOrder::tile()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(QList<Link>, links);
    QFETCH(QList<int>, expected);
    const int count = expected.isEmpty() ? 4 : int(expected.size());
    const std::vector<int> order =
        CFeatureOrder::Tile(count, cols, rows, std::vector<Link>(links.begin(), links.end()));
    QCOMPARE(QList<int>(order.begin(), order.end()), expected);
}

QTEST_MAIN(TestFeatureOrder)
#include "tst_featureorder.moc"
