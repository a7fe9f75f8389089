/*
 * Checks how temp files are named and reserved, and how images, masks and cost graphs are written
 * to them and read back. Most tests draw an id from GetFileID, save or plant a file under it, and
 * load it again through the same manager. All of them share one temp folder and the static id
 * counter, so files and ids pile up from test to test and expectations are set relative to what is
 * already there. The failure tests also check what a refused call leaves behind.
 */
#include "StitchTestHost.h"
#include "support/TestSupport.h"

#include "stitch/image/CImage.h"
#include "stitch/image/CMask.h"
#include "stitch/pyramid/CFileManager.h"

#include <QtTest>

#include <sys/resource.h>

#include <csignal>

namespace {

// Builds a graph file by hand: two little-endian 32-bit sizes, then two bytes per cost. The number
// of costs is given apart from the sizes so that the two can disagree: graphFile(3, 2, 5) is 8 +
// 10 = 18 bytes where 3 x 2 costs need 20.
QByteArray graphFile(qint32 width, qint32 height, qsizetype values)
{
    QByteArray out;
    char field[4];
    qToLittleEndian(width, field);
    out.append(field, 4);
    qToLittleEndian(height, field);
    out.append(field, 4);
    return out + QByteArray(values * 2, '\x02');
}

} // namespace

class TestFileManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void names();
    void idsSkipExistingFiles();
    void idsGiveUpInAMissingFolder();
    void imageAndMaskFiles();
    void graphRoundTrip();
    void fullDiskFailsEverySave();
    void badGraph_data();
    void badGraph();

private:
    // One folder for the whole run, removed with the test object. It is not emptied between tests,
    // so a test has to compare with an earlier listing and not expect an empty folder.
    QTemporaryDir m_dir;
    CFileManager m_files;
};

void TestFileManager::init()
{
    m_files.SetTempDir(m_dir.path());
}

void TestFileManager::names()
{
    QString name;
    m_files.GetTotalTempFileName(42, name);
    QCOMPARE(name, m_dir.path() + QStringLiteral("/Panorama42"));
}

void TestFileManager::idsSkipExistingFiles()
{
    // The counter is static and moves with each id handed out, so the names to block are worked
    // out from its present value.
    const long next = CFileManager::m_lCounter;
    // A file left behind by an earlier job holds the next two names.
    QString taken;
    m_files.GetTotalTempFileName(int(next), taken);
    QVERIFY(TestSupport::writeFile(taken, "left behind"));
    m_files.GetTotalTempFileName(int(next + 1), taken);
    QVERIFY(TestSupport::writeFile(taken, "left behind"));

    // Names next and next + 1 are taken, so the first free one is next + 2.
    const int id = m_files.GetFileID();
    QCOMPARE(id, int(next + 2));
    QString name;
    m_files.GetTotalTempFileName(id, name);
    QVERIFY(QFileInfo::exists(name)); // the name is reserved by an empty file
    QCOMPARE(QFileInfo(name).size(), qint64(0));
    m_files.GetTotalTempFileName(int(next), taken);
    QCOMPARE(QFileInfo(taken).size(), qint64(11)); // untouched
    QCOMPARE(m_files.GetFileID(), id + 1);
}

void TestFileManager::idsGiveUpInAMissingFolder()
{
    // A manager of its own, so that m_files keeps its good folder. No name can be created here, so
    // the search for a free one has to end with -1 and not go on for ever.
    CFileManager files;
    files.SetTempDir(m_dir.filePath(QStringLiteral("gone/away")));
    QCOMPARE(files.GetFileID(), -1);
}

void TestFileManager::imageAndMaskFiles()
{
    StitchTestHost host;
    const int imageId = m_files.GetFileID();
    const int maskId = m_files.GetFileID();
    {
        // This scope destroys the images and masks before the host is asked whether all is clean.
        CImage image(3, 3, 24);
        image.Clear(0x000000FFu);
        QVERIFY(m_files.SaveImageFile(imageId, &image));
        CImage loaded;
        QVERIFY(m_files.LoadImageFile(imageId, &loaded));
        QCOMPARE(loaded.Width(), 3);
        QVERIFY(!m_files.LoadImageFile(maskId, &loaded)); // an empty file is no bitmap
        // The refused load left the earlier image in place.
        QCOMPARE(loaded.Width(), 3);

        CMask mask(9, 2);
        // Row first, then column: (1, 8) is the last pixel of a mask 9 wide and 2 high.
        mask.SetPixel(1, 8, true);
        QVERIFY(m_files.SaveMaskFile(maskId, &mask));
        CMask back;
        QVERIFY(m_files.LoadMaskFile(maskId, &back));
        QVERIFY(back.GetPixel(1, 8));
    }
    QVERIFY2(host.clean(), qPrintable(host.report()));
}

void TestFileManager::graphRoundTrip()
{
    const int id = m_files.GetFileID();
    // Both ends of the 16-bit range are among the costs, so a narrowed or signed value would show.
    const unsigned short costs[6] = {0, 1, 65535, 300, 7, 9};
    QVERIFY(m_files.SaveGraphFile(id, costs, 3, 2));
    QString name;
    m_files.GetTotalTempFileName(id, name);
    // Two 4-byte sizes and six 2-byte costs.
    QCOMPARE(QFileInfo(name).size(), qint64(8 + 12));
    unsigned short* loaded = nullptr;
    int width = 0, height = 0;
    QVERIFY(m_files.LoadGraphFile(id, loaded, width, height));
    QCOMPARE(width, 3);
    QCOMPARE(height, 2);
    QCOMPARE(QList<unsigned short>(loaded, loaded + 6), QList<unsigned short>(costs, costs + 6));
    // The load allocates the array and the caller owns it.
    delete[] loaded;
    QVERIFY(!m_files.SaveGraphFile(id, costs, 0, 2));
}

void TestFileManager::fullDiskFailsEverySave()
{
    // Small files sit in the write buffer until commit; when the disk is
    // full only that last flush fails, and a save that still "succeeds"
    // leaves an empty file where a warped image was expected.
    StitchTestHost host;
    CImage image(8, 4, 24);
    CMask mask(8, 4);
    const unsigned short costs[6] = {1, 2, 3, 4, 5, 6};
    const int ids[3] = {m_files.GetFileID(), m_files.GetFileID(), m_files.GetFileID()};
    QVERIFY(ids[0] >= 0 && ids[1] >= 0 && ids[2] >= 0);
    // Whole files first: a failed save must leave them as they were.
    CImage earlier(5, 3, 24);
    // The earlier files are 5 wide and the later ones 8, so a width read back tells which save is
    // on disk.
    CMask earlierMask(5, 3);
    const unsigned short earlierCosts[2] = {9, 8};
    QVERIFY(m_files.SaveImageFile(ids[0], &earlier));
    QVERIFY(m_files.SaveMaskFile(ids[1], &earlierMask));
    QVERIFY(m_files.SaveGraphFile(ids[2], earlierCosts, 1, 2));
    const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
    // A write past the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write fail with an error, much as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit full = saved;
    // Only the soft limit drops; with the hard limit untouched the process may raise it again.
    full.rlim_cur = 0;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &full), 0);
    // The results are kept and checked only once the limit is back: a failing QVERIFY returns at
    // once and would leave every later test unable to write.
    const bool imageSaved = m_files.SaveImageFile(ids[0], &image);
    const bool maskSaved = m_files.SaveMaskFile(ids[1], &mask);
    const bool graphSaved = m_files.SaveGraphFile(ids[2], costs, 3, 2);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &saved), 0);
    QVERIFY(!imageSaved);
    QVERIFY(!maskSaved);
    QVERIFY(!graphSaved);
    CImage image2;
    QVERIFY(m_files.LoadImageFile(ids[0], &image2));
    QCOMPARE(image2.Width(), 5);
    CMask mask2;
    QVERIFY(m_files.LoadMaskFile(ids[1], &mask2));
    QCOMPARE(mask2.Width(), 5u);
    unsigned short* costs2 = nullptr;
    int width = 0, height = 0;
    QVERIFY(m_files.LoadGraphFile(ids[2], costs2, width, height));
    QCOMPARE(QList<unsigned short>(costs2, costs2 + 2), QList<unsigned short>({9, 8}));
    delete[] costs2;
    // Nothing written aside is left behind.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
    // With room again the same saves go through.
    QVERIFY(m_files.SaveImageFile(ids[0], &image));
    QVERIFY(m_files.SaveMaskFile(ids[1], &mask));
    QVERIFY(m_files.SaveGraphFile(ids[2], costs, 3, 2));
}

void TestFileManager::badGraph_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("zero bytes") << QByteArray();
    QTest::newRow("sizes cut") << graphFile(3, 2, 0).left(6);
    QTest::newRow("costs cut") << graphFile(3, 2, 5);
    QTest::newRow("costs left over") << graphFile(3, 2, 7);
    QTest::newRow("negative width") << graphFile(-3, 2, 6);
    // No costs are needed and none are there, so the length fits and only the zero itself can give
    // the file away.
    QTest::newRow("zero height") << graphFile(3, 0, 0);
    QTest::newRow("huge in a short file") << graphFile(100000, 100000, 4);
    // 0x10000 x 0x10000 is 2^32, which is 0 in 32 bits: a product that wrapped would match a file
    // without costs.
    QTest::newRow("product past 32 bits") << graphFile(0x10000, 0x10000, 0);
}

void TestFileManager::badGraph()
{
    QFETCH(QByteArray, bytes);
    const int id = m_files.GetFileID();
    QString name;
    m_files.GetTotalTempFileName(id, name);
    QVERIFY(TestSupport::writeFile(name, bytes));
    unsigned short* costs = nullptr;
    // Values no load would give, to show that a refused one does not write the width.
    int width = -7, height = -7;
    QVERIFY(!m_files.LoadGraphFile(id, costs, width, height));
    QVERIFY(!costs);
    QCOMPARE(width, -7);
    // No file has this id, so the load fails on opening and not on content.
    QVERIFY(!m_files.LoadGraphFile(id + 100000, costs, width, height));
}

QTEST_APPLESS_MAIN(TestFileManager)
#include "tst_filemanager.moc"
