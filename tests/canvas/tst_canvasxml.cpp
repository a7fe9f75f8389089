/*
 * Checks the XML form of a Canvas: what is written, how missing or odd input is read, and whether
 * a saved canvas reads back the same. Tests build a local canvas, either save it and inspect the
 * elements, or feed it text and inspect its state, with small helpers carrying the canvas to text
 * and back. Photographs are written to a temporary directory that has to outlive the canvas using
 * them. Where reading should complain, the expected warning is registered before the load, since
 * Qt Test matches only messages that come afterwards.
 */
#include "canvas/AbstractContent.h"
#include "canvas/Canvas.h"
#include "canvas/CanvasModeInfo.h"
#include "canvas/FrameFactory.h"
#include "canvas/PictureContent.h"

#include <QDomDocument>
#include <QDomElement>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The canvas inside a fresh "canvas" element, as text.
QString saved(const Canvas& canvas)
{
    // The root is attached to the document before it is filled, because toString() prints only
    // nodes that belong to the tree. The indent of 1 puts elements on their own lines, and round
    // trips compare this text character by character.
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("canvas"));
    doc.appendChild(root);
    canvas.saveToXml(root);
    return doc.toString(1);
}

QDomDocument savedDocument(const Canvas& canvas)
{
    // Goes through text and a second parse instead of handing out the tree that was built, so the
    // checks see what a reader of the file would get, CDATA sections included.
    QDomDocument doc;
    doc.setContent(saved(canvas));
    return doc;
}

// False means only that the text is not well-formed XML. What the canvas dropped or refused is not
// reported here; tests look at the canvas or expect a warning. The root's tag name is not checked
// either.
bool load(Canvas& canvas, const QString& xml)
{
    QDomDocument doc;
    if (!doc.setContent(xml))
        return false;
    QDomElement root = doc.documentElement();
    canvas.loadFromXml(root);
    return true;
}

// Keeps document order and skips text nodes, so a comparison with "top,bottom" fails on a swapped,
// additional or missing child element alike.
QString childNames(const QDomElement& element)
{
    QStringList names;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        names << child.tagName();
    return names.join(QLatin1Char(','));
}

// A missing colour part gives an empty string, not 0: without "green" the result is "1,,3". That
// way an element left out cannot pass for a black one.
QString rgbText(const QDomElement& element)
{
    return QStringLiteral("%1,%2,%3")
        .arg(element.firstChildElement(QStringLiteral("red")).text(),
            element.firstChildElement(QStringLiteral("green")).text(),
            element.firstChildElement(QStringLiteral("blue")).text());
}

// A photograph file of `size`, one colour.
QString writePhoto(const QTemporaryDir& dir, const QString& name, const QSize& size, const QColor& color)
{
    // RGB32 has no alpha channel, so the photograph is fully opaque whatever colour is passed.
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    const QString path = dir.filePath(name);
    // The format follows from the suffix of the name. The callers use ".png", which is lossless
    // and keeps the single colour exact.
    image.save(path);
    return path;
}

// Ends the whole run through qFatal when the photograph cannot be loaded, so callers use the
// returned pointer without a check.
PictureContent* addPicture(Canvas& canvas, const QString& path, const QPoint& pos)
{
    PictureContent* picture = canvas.createPicture(pos, false);
    if (!picture->loadFromFile(path, true, true, false))
        qFatal("test photo %s does not load", qPrintable(path));
    return picture;
}

// Filled with arg(path, x, zvalue), in that order, although the path stands last in the text. The
// rectangle is centred on the content's origin, and y is fixed at 60, so pictures made from it
// differ by x.
const char* const pictureOf = R"(<picture><rect><x>-50</x><y>-40</y><w>100</w><h>80</h></rect>
<pos><x>%2</x><y>60</y></pos><zvalue>%3</zvalue><visible>1</visible><frame>0</frame>
<fileUrl>%1</fileUrl></picture>)";

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// itself; it supplies the rows for the slot of the same name without the ending.
class TestCanvasXml : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void newCanvasSaved();
    void backgroundModeWritten_data();
    void backgroundModeWritten();
    void savingKeepsFlagAndDeselects();
    void roundTrip_data();
    void roundTrip();
    void roundTripWithText();
    void backgroundRead_data();
    void backgroundRead();
    void borderRead_data();
    void borderRead();
    void olderNames();
    void twoBackgrounds();
    void unknownElement();
    void unreadableContents();
    void loadReplacesAndClearsFlag();
    void fixedSizeTakesEffect();
    void fixedSizeHoldsItsContents_data();
    void fixedSizeHoldsItsContents();
};

// Qt Test calls this before each test function and again before each data row, so the default
// frame class is the same whatever ran earlier.
void TestCanvasXml::init()
{
    FrameFactory::setDefaultFrameClass(1);
}

// Pins down the written form of an untouched canvas: the element names, their order and the
// default values. A change to a default or to the order of writing shows up here first.
void TestCanvasXml::newCanvasSaved()
{
    Canvas canvas(72, 72, nullptr);
    const QDomDocument doc = savedDocument(canvas);
    const QDomElement root = doc.documentElement();
    QCOMPARE(childNames(root), QStringLiteral("mode,background,content,preview"));

    const QDomElement background = root.firstChildElement(QStringLiteral("background"));
    QCOMPARE(childNames(background),
        QStringLiteral("mode,back-properties,background-Gradient-color,background-color,foreground-color,border"));
    QCOMPARE(background.firstChildElement(QStringLiteral("mode")).text(), QStringLiteral("2"));
    QCOMPARE(background.firstChildElement(QStringLiteral("back-properties")).attribute(QStringLiteral("ratio")),
        QStringLiteral("2"));
    const QDomElement gradient = background.firstChildElement(QStringLiteral("background-Gradient-color"));
    QCOMPARE(childNames(gradient), QStringLiteral("top,bottom"));
    QCOMPARE(childNames(gradient.firstChildElement(QStringLiteral("top"))), QStringLiteral("red,green,blue"));
    QCOMPARE(rgbText(gradient.firstChildElement(QStringLiteral("top"))), QStringLiteral("192,192,192"));
    QCOMPARE(rgbText(gradient.firstChildElement(QStringLiteral("bottom"))), QStringLiteral("80,80,80"));
    QCOMPARE(rgbText(background.firstChildElement(QStringLiteral("background-color"))), QStringLiteral("255,255,255"));
    QCOMPARE(rgbText(background.firstChildElement(QStringLiteral("foreground-color"))), QStringLiteral("255,0,0"));

    // The border of a new canvas: opacity 128, width 25, no side drawn.
    const QDomElement border = background.firstChildElement(QStringLiteral("border"));
    QCOMPARE(border.attribute(QStringLiteral("opacity")), QStringLiteral("128"));
    QCOMPARE(border.attribute(QStringLiteral("width")), QStringLiteral("25"));
    for (const char* side : {"top", "left", "bottom", "right"})
        QCOMPARE(border.attribute(QLatin1String(side)), QStringLiteral("0"));

    // An empty canvas still writes the "content" element, just without children. The name list
    // checked above proves it is there; firstChild() on a missing element would be null as well.
    QVERIFY(root.firstChildElement(QStringLiteral("content")).firstChild().isNull());

    // The preview: one CDATA section of Base64 PNG, 48 x 48.
    const QDomNode cdata = root.firstChildElement(QStringLiteral("preview")).firstChild();
    QVERIFY(cdata.isCDATASection());
    const QString text = cdata.toCDATASection().data();
    // The Base64 has to be one unbroken line, although the document around it is indented.
    QVERIFY(!text.contains(QLatin1Char('\n')));
    const QByteArray png = QByteArray::fromBase64(text.toLatin1());
    // The first byte of a PNG file is 0x89. The escape ends after those two digits because P is
    // not a hexadecimal digit.
    QVERIFY(png.startsWith("\x89PNG"));
    const QImage preview = QImage::fromData(png, "PNG");
    // Also proves that the data decodes, since a failed decode gives a null image of size 0 x 0.
    QCOMPARE(preview.size(), QSize(48, 48));
}

void TestCanvasXml::backgroundModeWritten_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("transparent") << 0;
    QTest::newRow("solid") << 1;
    QTest::newRow("gradient") << 2;
}

void TestCanvasXml::backgroundModeWritten()
{
    QFETCH(int, mode);
    Canvas canvas(72, 72, nullptr);
    // Starts from the canvas's own colours and changes two fields, so the gradient colours keep
    // their defaults and can be checked below as 80,80,80.
    CanvasBackColor back = canvas.backColor();
    back.mode = mode;
    back.color = QColor(10, 20, 30, 40);
    canvas.setBackColor(back);
    const QDomElement background =
        savedDocument(canvas).documentElement().firstChildElement(QStringLiteral("background"));
    QCOMPARE(background.firstChildElement(QStringLiteral("mode")).text(), QString::number(mode));
    // Every mode writes all colours; alpha is not stored.
    const QDomElement gradient = background.firstChildElement(QStringLiteral("background-Gradient-color"));
    QCOMPARE(rgbText(gradient.firstChildElement(QStringLiteral("bottom"))), QStringLiteral("80,80,80"));
    QCOMPARE(rgbText(background.firstChildElement(QStringLiteral("background-color"))), QStringLiteral("10,20,30"));
}

// Saving has one visible effect on the canvas, the emptied selection, and must leave the
// pending-changes flag alone. If saving cleared the flag, a write that failed later would leave
// the changes looking stored.
void TestCanvasXml::savingKeepsFlagAndDeselects()
{
    QTemporaryDir dir;
    Canvas canvas(72, 72, nullptr);
    canvas.resize(QSize(400, 300));
    PictureContent* picture = addPicture(canvas, writePhoto(dir, QStringLiteral("a.png"), QSize(40, 30), Qt::red),
        QPoint(100, 100));
    picture->setSelected(true);
    QVERIFY(canvas.pendingChanges());
    // The text is not needed; only what saving does to the canvas is looked at.
    saved(canvas);
    // The project writer clears the flag once its file is committed.
    QVERIFY(canvas.pendingChanges());
    QVERIFY(canvas.selectedItems().isEmpty());
}

void TestCanvasXml::roundTrip_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("transparent") << 0;
    QTest::newRow("solid") << 1;
    QTest::newRow("gradient") << 2;
}

// Saves a canvas with many settings off their defaults, reads the text into a second canvas and
// saves that one too. Both texts must be equal, and so must the values read from the second
// canvas.
void TestCanvasXml::roundTrip()
{
    QFETCH(int, mode);
    QTemporaryDir dir;
    Canvas canvas(72, 72, nullptr);
    canvas.setBaseDir(QDir(dir.path()));
    canvas.modeInfo()->setFixedSize(QSizeF(600, 400));
    canvas.modeInfo()->setProjectMode(CanvasModeInfo::ModeExactSize);
    // The requested 10 x 10 is overruled by the fixed size: the scene becomes 600 x 400. Size and
    // mode are set beforehand so that this call already finds them.
    canvas.resize(QSize(10, 10));
    QCOMPARE(canvas.sceneSize(), QSize(600, 400));

    CanvasBackColor back;
    back.mode = mode;
    back.color = QColor(1, 2, 3);
    back.topColor = QColor(200, 100, 0);
    back.bottomColor = QColor(0, 100, 200);
    canvas.setBackColor(back);
    CanvasBorder border;
    border.opacity = 200;
    border.width = 40;
    border.color = QColor(0, 0, 255);
    // Two of the four sides, and not an opposite pair, so that mixed-up or mirrored sides would be
    // noticed.
    border.top = border.right = true;
    canvas.setBorder(border);
    canvas.setBackContentRatio(Qt::KeepAspectRatio);

    PictureContent* a = addPicture(canvas, writePhoto(dir, QStringLiteral("a.png"), QSize(80, 60), Qt::red),
        QPoint(100, 100));
    // Added between two others on purpose: the back content has to come back at index 1, not moved
    // to the front or the end of the list.
    PictureContent* backPicture = addPicture(
        canvas, writePhoto(dir, QStringLiteral("back.png"), QSize(60, 40), Qt::yellow), QPoint(300, 200));
    PictureContent* c = addPicture(canvas, writePhoto(dir, QStringLiteral("c.png"), QSize(50, 50), Qt::green),
        QPoint(450, 250));
    c->setRotation(30);
    c->addEffect(PictureEffect(PictureEffect::Saturation, 40));
    // Frame class 0 differs from the default of 1 set in init(), so a frame that was not stored
    // would come back as another one.
    a->setFrame(FrameFactory::createFrame(0));
    canvas.setBackContent(backPicture);

    const QString first = saved(canvas);
    Canvas reread(72, 72, nullptr);
    reread.setBaseDir(QDir(dir.path()));
    QVERIFY(load(reread, first));
    // As the view does once the layout is asked for.
    reread.resize(QSize(10, 10));
    const QString second = saved(reread);
    // The text contains the preview picture as well, so the two canvases must also render alike.
    QCOMPARE(second, first);

    // Equal texts do not prove enough: a value that is never written is missing from both. The
    // checks from here on ask the reread canvas itself.
    QCOMPARE(reread.contents().size(), 3);
    QCOMPARE(reread.contents().indexOf(reread.backContentItem()), 1);
    QCOMPARE(reread.backContent()->filePaths(), backPicture->filePaths());
    QCOMPARE(qobject_cast<PictureContent*>(reread.contents().at(2))->filePaths(), c->filePaths());
    QCOMPARE(reread.backColor().mode, mode);
    QCOMPARE(reread.border().width, 40);
    QCOMPARE(reread.border().opacity, 200);
    QVERIFY(reread.border().top && reread.border().right && !reread.border().left && !reread.border().bottom);
    QCOMPARE(reread.backContentRatio(), Qt::KeepAspectRatio);
    QCOMPARE(reread.sceneSize(), QSize(600, 400));
    // Neither the resize nor the saving after the load may set the flag again.
    QVERIFY(!reread.pendingChanges());
}

void TestCanvasXml::roundTripWithText()
{
    // A text element alone: whether the canvas can make texts shows in
    // whether one is read back.
    const QString xml = QStringLiteral(
        R"(<canvas><content><text><rect><x>-50</x><y>-20</y><w>100</w><h>40</h></rect>
<pos><x>100</x><y>80</y></pos><zvalue>1</zvalue><visible>1</visible><frame>0</frame>
<html-text>hello</html-text></text></content></canvas>)");
    Canvas canvas(72, 72, nullptr);
    QVERIFY(load(canvas, xml));
    QCOMPARE(canvas.contents().size(), 1);
    // The saved text is the reference for the comparison, not the hand-written one above, which
    // leaves out elements that saving adds, such as the preview.
    const QString first = saved(canvas);
    Canvas reread(72, 72, nullptr);
    QVERIFY(load(reread, first));
    QCOMPARE(saved(reread), first);
    QCOMPARE(reread.contents().size(), 1);
    QCOMPARE(reread.contents().first()->contentName(), canvas.contents().first()->contentName());
}

// Each row gives the inside of a "background" element, the values expected after reading it, and
// the warning expected, empty for none. Rows that omit an element show what its absence does: mode
// and ratio keep the canvas's value, while colours turn black.
void TestCanvasXml::backgroundRead_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("top");
    QTest::addColumn<QString>("warning");

    // A new canvas: mode 2, ratio 2 (by expanding), white, top (192,192,192).
    const QString colors =
        QStringLiteral("<background-Gradient-color><top><red>1</red><green>2</green><blue>3</blue></top></background-"
                       "Gradient-color><background-color><red>4</red><green>5</green><blue>6</blue></background-color>");
    // The + binds tighter than <<, so the pieces of XML are joined into one column value before it
    // is streamed.
    QTest::newRow("all given") << QStringLiteral("<mode>1</mode><back-properties ratio=\"1\"/>") + colors << 1 << 1
                               << QColor(4, 5, 6) << QColor(1, 2, 3) << QString();
    // Missing colour elements read 0, 0, 0: black.
    QTest::newRow("no colours") << QStringLiteral("<mode>1</mode>") << 1 << 2 << QColor(0, 0, 0) << QColor(0, 0, 0)
                                << QString();
    // 300 is beyond the 0 to 255 range of a colour part, so the colour becomes invalid as a whole;
    // it is not clamped. The default-constructed QColor stands for that.
    QTest::newRow("red 300 invalid")
        << QStringLiteral("<background-color><red>300</red><green>5</green><blue>6</blue></background-color>") << 2
        << 2 << QColor() << QColor(0, 0, 0) << QString();
    QTest::newRow("negative invalid")
        << QStringLiteral("<background-color><red>4</red><green>-1</green><blue>6</blue></background-color>") << 2
        << 2 << QColor() << QColor(0, 0, 0) << QString();
    // Only the unreadable part falls back to 0; green 5 and blue 6 are kept, so the colour is (0,
    // 5, 6) and valid.
    QTest::newRow("text not a number") << QStringLiteral(
        "<background-color><red>x</red><green>5</green><blue>6</blue></background-color>")
                                       << 2 << 2 << QColor(0, 5, 6) << QColor(0, 0, 0) << QString();
    // The mode: not a number, or beyond int, reads 0; missing keeps it.
    QTest::newRow("mode abc") << QStringLiteral("<mode>abc</mode>") << 0 << 2 << QColor(0, 0, 0) << QColor(0, 0, 0)
                              << QString();
    QTest::newRow("mode huge") << QStringLiteral("<mode>99999999999</mode>") << 0 << 2 << QColor(0, 0, 0)
                               << QColor(0, 0, 0) << QString();
    QTest::newRow("mode 7 kept as is") << QStringLiteral("<mode>7</mode>") << 7 << 2 << QColor(0, 0, 0)
                                       << QColor(0, 0, 0) << QString();
    // back-properties without ratio: 0, Qt::IgnoreAspectRatio.
    QTest::newRow("ratio missing") << QStringLiteral("<back-properties/>") << 2 << 0 << QColor(0, 0, 0)
                                   << QColor(0, 0, 0) << QString();
    QTest::newRow("ratio not a number") << QStringLiteral("<back-properties ratio=\"wide\"/>") << 2 << 0
                                        << QColor(0, 0, 0) << QColor(0, 0, 0) << QString();
    // A refused ratio leaves the canvas's own 2 in place, unlike a missing or unreadable one,
    // which gives 0.
    QTest::newRow("ratio 3 refused") << QStringLiteral("<back-properties ratio=\"3\"/>") << 2 << 2 << QColor(0, 0, 0)
                                     << QColor(0, 0, 0) << QStringLiteral("Canvas::fromXml: ratio 3 refused");
    QTest::newRow("ratio -1 refused") << QStringLiteral("<back-properties ratio=\"-1\"/>") << 2 << 2
                                      << QColor(0, 0, 0) << QColor(0, 0, 0)
                                      << QStringLiteral("Canvas::fromXml: ratio -1 refused");
}

void TestCanvasXml::backgroundRead()
{
    QFETCH(QString, background);
    QFETCH(int, mode);
    QFETCH(int, ratio);
    QFETCH(QColor, color);
    QFETCH(QColor, top);
    QFETCH(QString, warning);

    Canvas canvas(72, 72, nullptr);
    // An announced message that does not arrive fails the test, so this demands the warning as
    // well as hiding it.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QVERIFY(load(canvas, QStringLiteral("<canvas><background>%1</background></canvas>").arg(background)));
    QCOMPARE(canvas.backColor().mode, mode);
    QCOMPARE(int(canvas.backContentRatio()), ratio);
    QCOMPARE(canvas.backColor().color, color);
    QCOMPARE(canvas.backColor().color.isValid(), color.isValid());
    QCOMPARE(canvas.backColor().topColor, top);
    QVERIFY(!canvas.pendingChanges());
}

// The sides column lists the drawn sides by first letter, in the fixed order t, l, b, r that
// borderRead() builds. Opacity is held within 0 to 255 and width within 20 to 200: 300 and 999
// become 255 and 200, -5 and 5 become 0 and 20.
void TestCanvasXml::borderRead_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("opacity");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("sides");

    // The canvas starts from opacity 90, width 60, left side only.
    QTest::newRow("no element keeps") << QString() << 90 << 60 << QStringLiteral("l");
    // left="0" switches off the side that was on at the start, so a side given explicitly replaces
    // the old value in both directions.
    QTest::newRow("written form") << QStringLiteral(
        R"(<border opacity="10" width="30" top="1" left="0" bottom="1" right="1"/>)")
                                  << 10 << 30 << QStringLiteral("tbr");
    QTest::newRow("clamped high") << QStringLiteral(R"(<border opacity="300" width="999"/>)") << 255 << 200
                                  << QStringLiteral("l");
    QTest::newRow("clamped low") << QStringLiteral(R"(<border opacity="-5" width="5"/>)") << 0 << 20
                                 << QStringLiteral("l");
    QTest::newRow("not numbers keep") << QStringLiteral(R"(<border opacity="x" width="" left="y"/>)") << 90 << 60
                                      << QStringLiteral("l");
    QTest::newRow("beyond int keeps") << QStringLiteral(R"(<border width="99999999999"/>)") << 90 << 60
                                      << QStringLiteral("l");
}

void TestCanvasXml::borderRead()
{
    QFETCH(QString, element);
    QFETCH(int, opacity);
    QFETCH(int, width);
    QFETCH(QString, sides);

    Canvas canvas(72, 72, nullptr);
    // These values differ from those of a new canvas (128, 25, no side), so a value that was kept
    // can be told from one reset to its default.
    CanvasBorder start;
    start.opacity = 90;
    start.width = 60;
    start.left = true;
    canvas.setBorder(start);
    // The border has no colour of its own in the XML: it takes the "foreground-color" of the
    // background, here (0, 128, 0).
    const QString foreground =
        QStringLiteral("<foreground-color><red>0</red><green>128</green><blue>0</blue></foreground-color>");
    QVERIFY(load(canvas, QStringLiteral("<canvas><background>%1%2</background></canvas>").arg(foreground, element)));
    const CanvasBorder border = canvas.border();
    QCOMPARE(border.opacity, opacity);
    QCOMPARE(border.width, width);
    QCOMPARE(border.color, QColor(0, 128, 0));
    QString drawn;
    if (border.top)
        drawn += QLatin1Char('t');
    if (border.left)
        drawn += QLatin1Char('l');
    if (border.bottom)
        drawn += QLatin1Char('b');
    if (border.right)
        drawn += QLatin1Char('r');
    QCOMPARE(drawn, sides);
}

// Reads the older layout, where "mode" sits inside "project" and the background is called "desk",
// and then checks which name counts when both occur.
void TestCanvasXml::olderNames()
{
    const QString xml = QStringLiteral(R"(<canvas><project><mode><id>1</id><size><w>500</w><h>300</h><dpiX>72</dpiX><dpiY>72</dpiY></size></mode></project>
<desk><mode>1</mode><background-color><red>9</red><green>8</green><blue>7</blue></background-color></desk>
</canvas>)");
    Canvas canvas(72, 72, nullptr);
    QVERIFY(load(canvas, xml));
    QCOMPARE(int(canvas.modeInfo()->projectMode()), 1);
    QCOMPARE(canvas.modeInfo()->fixedSize(), QSizeF(500, 300));
    QCOMPARE(canvas.backColor().mode, 1);
    QCOMPARE(canvas.backColor().color, QColor(9, 8, 7));

    // The newer names win when both are there.
    const QString both = QStringLiteral(R"(<canvas><desk><mode>1</mode></desk><background><mode>0</mode></background>
<project><mode><id>1</id></mode></project><mode><id>0</id></mode></canvas>)");
    QVERIFY(load(canvas, both));
    QCOMPARE(canvas.backColor().mode, 0);
    QCOMPARE(int(canvas.modeInfo()->projectMode()), 0);
}

void TestCanvasXml::twoBackgrounds()
{
    QTemporaryDir dir;
    const QString a = writePhoto(dir, QStringLiteral("a.png"), QSize(20, 20), Qt::red);
    const QString b = writePhoto(dir, QStringLiteral("b.png"), QSize(20, 20), Qt::blue);
    // The mark is inserted by replacing the closing tag, which puts it inside the picture as its
    // last child. Both pictures carry it, at x 50 and 150.
    const QString xml = QStringLiteral("<canvas><content>%1%2</content></canvas>")
                            .arg(QString::fromLatin1(pictureOf).arg(a, QStringLiteral("50"), QStringLiteral("1"))
                                     .replace(QStringLiteral("</picture>"),
                                         QStringLiteral("<set-as-background/></picture>")),
                                QString::fromLatin1(pictureOf).arg(b, QStringLiteral("150"), QStringLiteral("2"))
                                    .replace(QStringLiteral("</picture>"),
                                        QStringLiteral("<set-as-background/></picture>")));
    Canvas canvas(72, 72, nullptr);
    QTest::ignoreMessage(QtWarningMsg, "Canvas::fromXml: only 1 element with <set-as-background/> allowed");
    QVERIFY(load(canvas, xml));
    QCOMPARE(canvas.contents().size(), 2);
    // The first marked picture becomes the back content and its item is hidden, although its XML
    // says visible. The second is kept as an ordinary, visible content.
    QCOMPARE(canvas.backContentItem(), canvas.contents().at(0));
    QVERIFY(!canvas.contents().at(0)->isVisible());
    QVERIFY(canvas.contents().at(1)->isVisible());
    // Saved again, only the back content carries the mark.
    QCOMPARE(saved(canvas).count(QStringLiteral("set-as-background")), 1);
}

void TestCanvasXml::unknownElement()
{
    QTemporaryDir dir;
    const QString a = writePhoto(dir, QStringLiteral("a.png"), QSize(20, 20), Qt::red);
    // The valid picture stands between two unknown elements, so the first must not stop the
    // reading and the second must not undo it.
    const QString xml = QStringLiteral("<canvas><content><image/>%1<Picture/></content></canvas>")
                            .arg(QString::fromLatin1(pictureOf).arg(a, QStringLiteral("50"), QStringLiteral("1")));
    Canvas canvas(72, 72, nullptr);
    QTest::ignoreMessage(QtWarningMsg, "Canvas::fromXml: unknown content type 'image'");
    // Names are compared exactly.
    QTest::ignoreMessage(QtWarningMsg, "Canvas::fromXml: unknown content type 'Picture'");
    QVERIFY(load(canvas, xml));
    QCOMPARE(canvas.contents().size(), 1);
    QCOMPARE(canvas.contents().first()->pos(), QPointF(50, 60));
}

void TestCanvasXml::unreadableContents()
{
    // A picture whose file is missing stays as a placeholder and is written
    // back; one naming no file at all is dropped with a warning.
    const QString xml = QStringLiteral("<canvas><content>%1<picture><frame>0</frame></picture></content></canvas>")
                            .arg(QString::fromLatin1(pictureOf).arg(QStringLiteral("/nonexistent-vellumar/a.png"),
                                QStringLiteral("50"), QStringLiteral("1")));
    Canvas canvas(72, 72, nullptr);
    QTest::ignoreMessage(QtWarningMsg, "Canvas::fromXml: 'picture' content could not be read, dropped");
    QVERIFY(load(canvas, xml));
    QCOMPARE(canvas.contents().size(), 1);
    // The cast gives null for any other kind of content, so the check below tests the pointer
    // before using it.
    auto* picture = qobject_cast<PictureContent*>(canvas.contents().first());
    QVERIFY(picture && picture->isPlaceholder());
    QVERIFY(saved(canvas).contains(QStringLiteral("/nonexistent-vellumar/a.png")));
}

void TestCanvasXml::loadReplacesAndClearsFlag()
{
    QTemporaryDir dir;
    Canvas canvas(72, 72, nullptr);
    canvas.resize(QSize(400, 300));
    // An old picture is put in first to set the flag and to prove replacement: after the load
    // there must be 2 contents, not 3.
    addPicture(canvas, writePhoto(dir, QStringLiteral("old.png"), QSize(20, 20), Qt::red), QPoint(10, 10));
    QVERIFY(canvas.pendingChanges());
    const QString a = writePhoto(dir, QStringLiteral("a.png"), QSize(20, 20), Qt::red);
    // Both pictures name the same file, which is allowed. The x positions 50 and 150 tell them
    // apart and show that the order of the XML is kept.
    const QString xml = QStringLiteral("<canvas><content>%1%2</content></canvas>")
                            .arg(QString::fromLatin1(pictureOf).arg(a, QStringLiteral("50"), QStringLiteral("1")),
                                QString::fromLatin1(pictureOf).arg(a, QStringLiteral("150"), QStringLiteral("2")));
    QVERIFY(load(canvas, xml));
    QCOMPARE(canvas.contents().size(), 2);
    QCOMPARE(canvas.contents().at(0)->pos(), QPointF(50, 60));
    QCOMPARE(canvas.contents().at(1)->pos(), QPointF(150, 60));
    QVERIFY(!canvas.pendingChanges());

    // A "canvas" element without "content" leaves no contents.
    QVERIFY(load(canvas, QStringLiteral("<canvas/>")));
    QVERIFY(canvas.contents().isEmpty());
}

void TestCanvasXml::fixedSizeTakesEffect()
{
    Canvas canvas(72, 72, nullptr);
    QVERIFY(load(canvas,
        QStringLiteral(R"(<canvas><mode><id>1</id><size><w>321.6</w><h>123.4</h><dpiX>72</dpiX><dpiY>72</dpiY>
</size></mode></canvas>)")));
    // The 999 x 999 has no effect, as mode id 1 makes the size from the XML count: 321.6 becomes
    // 322 and 123.4 becomes 123.
    canvas.resize(QSize(999, 999));
    // Rounded to the nearest integer.
    QCOMPARE(canvas.sceneSize(), QSize(322, 123));
}

// The sizes lie below and above the project's 4224 x 3168. The last row holds an invalid QSize,
// for which the test skips the resize altogether.
void TestCanvasXml::fixedSizeHoldsItsContents_data()
{
    QTest::addColumn<QSize>("before");
    QTest::newRow("canvas sized 800 x 600") << QSize(800, 600);
    QTest::newRow("canvas sized 5000 x 4000") << QSize(5000, 4000);
    QTest::newRow("canvas never sized") << QSize();
}

// A project of a fixed size larger than the canvas it is read into: every
// content lands where it was saved, however large the canvas was before.
void TestCanvasXml::fixedSizeHoldsItsContents()
{
    QFETCH(QSize, before);
    Canvas canvas(72, 72, nullptr);
    if (before.isValid())
        canvas.resize(before);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString photo = writePhoto(dir, QStringLiteral("red.png"), QSize(120, 90), Qt::red);
    // The picture at (1581, 1181) lies far outside an 800 x 600 scene, so keeping it within the
    // old size would move it. The text at (4200, 3150) reaches to x 4250, past the right edge at
    // 4224, and still has to keep its position.
    QVERIFY(load(canvas,
        QStringLiteral("<canvas><mode><id>1</id><size><w>4224</w><h>3168</h></size></mode><content>"
                       "<picture><rect><x>-60</x><y>-45</y><w>120</w><h>90</h></rect><pos><x>1581</x><y>1181</y></pos>"
                       "<fileUrl>%1</fileUrl></picture>"
                       "<text><rect><x>-50</x><y>-15</y><w>100</w><h>30</h></rect><pos><x>4200</x><y>3150</y></pos>"
                       "<html-text>&lt;p&gt;corner&lt;/p&gt;</html-text></text>"
                       "</content></canvas>")
            .arg(photo)));
    // No resize follows the load here, unlike in fixedSizeTakesEffect(): reading alone must bring
    // the scene to the fixed size.
    QCOMPARE(canvas.sceneSize(), QSize(4224, 3168));
    const QList<AbstractContent*> contents = canvas.contents();
    QCOMPARE(contents.size(), 2);
    QCOMPARE(contents.at(0)->pos(), QPointF(1581, 1181));
    QCOMPARE(contents.at(1)->pos(), QPointF(4200, 3150));
    QVERIFY(!canvas.pendingChanges());
}

// Supplies main() with the application object that the canvas's graphics items and pictures need.
// The moc include after it is required because a class with Q_OBJECT is defined in this .cpp and
// not in a header.
QTEST_MAIN(TestCanvasXml)
#include "tst_canvasxml.moc"
