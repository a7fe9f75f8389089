/*
 * Drives the fine-tune panel through its real child widgets and checks that the slider and spin
 * box of a row agree and what valueChanged announces. Rows are addressed by type number, 0 to 5,
 * which also indexes the tables of object names. A test builds a panel, attaches a log with
 * record(), acts by call, key, mouse or wheel, and compares the log with the expected pairs. The
 * mouse tests ask the style where the handle is, so they depend on the style that initTestCase()
 * sets before the others run.
 */
#include "canvas/FinetuneWidget.h"

#include "../widgets/SliderEvents.h"
#include "widgets/QContinuesSlider.h"
#include "widgets/QNoMouseWheelSpinbox.h"

#include <QApplication>
#include <QSpinBox>
#include <QtTest>

namespace {

using Log = QList<QPair<int, int>>;

// Every valueChanged of the panel as (type, value).
Log* record(FinetuneWidget* panel)
{
    // The log belongs to the panel: it is deleted when the panel is destroyed, so the caller must
    // neither free it nor read it after that.
    auto* log = new Log;
    QObject::connect(panel, &FinetuneWidget::valueChanged, panel,
                     [log](FinetuneWidget::FinetuneType t, int v) { log->append({int(t), v}); });
    QObject::connect(panel, &QObject::destroyed, [log] { delete log; });
    return log;
}

// Both tables follow the order of FinetuneType, so one index reaches the slider and the spin box
// of the same row.
const char* const kSliders[] = {"saturationSlider", "contrastSlider", "brightnessSlider",
                                "sharpnessSlider", "temperatureSlider", "tintSlider"};
const char* const kSpins[] = {"saturationSpinBox", "contrastSpinBox", "brightnessSpinBox",
                              "sharpnessSpinBox", "temperatureSpinBox", "tintSpinBox"};

QContinuesSlider* slider(FinetuneWidget& w, int t)
{
    // The index is not checked, so t must be 0 to 5. The result is null when the panel has no
    // child of that name and class.
    return w.findChild<QContinuesSlider*>(QString::fromLatin1(kSliders[t]));
}
QSpinBox* spin(FinetuneWidget& w, int t)
{
    return w.findChild<QSpinBox*>(QString::fromLatin1(kSpins[t]));
}

// Where the style puts the handle of `s` (the slider's own option builder is
// protected).
QRect handleRect(QSlider* s)
{
    // The style computes the handle from these fields alone, so range, position and orientation
    // must match the slider as it is now.
    QStyleOptionSlider option;
    option.initFrom(s);
    option.orientation = s->orientation();
    option.minimum = s->minimum();
    option.maximum = s->maximum();
    option.sliderPosition = s->sliderPosition();
    option.sliderValue = s->value();
    option.singleStep = s->singleStep();
    option.pageStep = s->pageStep();
    option.upsideDown = false;
    option.subControls = QStyle::SC_All;
    return s->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, s);
}

// Receives by signature string, as the appliances do.
class Receiver : public QObject
{
    Q_OBJECT
public:
    // Filled by the slot below in the same (type, value) form as record() uses.
    Log got;
public slots:
    // The parameter type is written with its class name because string connections compare
    // signatures as text.
    void slotFinetuneChanged(FinetuneWidget::FinetuneType type, int value) { got.append({int(type), value}); }
};

} // namespace

class TestFinetuneWidget : public QObject
{
    Q_OBJECT

private slots:
    // One fixed style gives the handle the same geometry on each platform, which the drag and
    // groove tests build on.
    void initTestCase() { QApplication::setStyle(QStringLiteral("fusion")); }
    void form_data();
    void form();
    void restoreIsSilent();
    void setValue_data();
    void setValue();
    void typingEmitsEachValue();
    void drag_data();
    void drag();
    void grooveClickEmitsOnce();
    void wheelChangesNothing();
    void signatureConnection();
};

void TestFinetuneWidget::form_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("start");
    QTest::newRow("saturation") << 0 << -100 << 100 << 0;
    QTest::newRow("contrast") << 1 << -100 << 100 << 0;
    QTest::newRow("brightness") << 2 << -100 << 100 << 0;
    QTest::newRow("sharpness") << 3 << 0 << 100 << 0;
    QTest::newRow("temperature") << 4 << 2000 << 12000 << 5000;
    QTest::newRow("tint") << 5 << -150 << 150 << 10;
}

void TestFinetuneWidget::form()
{
    QFETCH(int, type);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, start);
    FinetuneWidget w;
    QCOMPARE(w.size(), QSize(213, 306));
    QContinuesSlider* s = slider(w, type);
    QSpinBox* b = spin(w, type);
    QVERIFY(s && b);
    QVERIFY(qobject_cast<QNoMouseWheelSpinbox*>(b));
    QCOMPARE(s->minimum(), minimum);
    QCOMPARE(s->maximum(), maximum);
    QCOMPARE(s->value(), start);
    QCOMPARE(b->minimum(), minimum);
    QCOMPARE(b->maximum(), maximum);
    QCOMPARE(b->value(), start);
    QCOMPARE(b->buttonSymbols(), QAbstractSpinBox::NoButtons);
    // Sized by its widest value, not a width of its own.
    QCOMPARE(b->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    // QWIDGETSIZE_MAX is Qt's default maximum; a fixed width set on the box would have replaced
    // it.
    QCOMPARE(b->maximumWidth(), QWIDGETSIZE_MAX);
}

void TestFinetuneWidget::restoreIsSilent()
{
    FinetuneWidget w;
    // Moves each row off its neutral value, silently: 77, or 2077 for temperature, whose range
    // starts at 2000.
    for (int t = 0; t < 6; ++t)
        w.setValue(FinetuneWidget::FinetuneType(t), 77 + 2000 * (t == 4), true);
    // Attached after the rows were moved, so the log covers restore() alone.
    Log* log = record(&w);
    w.restore();
    const int neutral[] = {0, 0, 0, 0, 5000, 10};
    for (int t = 0; t < 6; ++t) {
        QCOMPARE(slider(w, t)->value(), neutral[t]);
        QCOMPARE(spin(w, t)->value(), neutral[t]);
    }
    QVERIFY(log->isEmpty());
}

void TestFinetuneWidget::setValue_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("block");
    // The value both widgets should show afterwards; -1 marks the rows in which nothing may move.
    QTest::addColumn<int>("shown");
    QTest::addColumn<Log>("expected");
    QTest::newRow("temperature silent") << 4 << 6500 << true << 6500 << Log{};
    QTest::newRow("announced through the slider") << 1 << 40 << false << 40 << Log{{1, 40}};
    // Clamped by the row's range: tint -150 .. 150, sharpness 0 .. 100.
    QTest::newRow("tint above range") << 5 << 400 << true << 150 << Log{};
    QTest::newRow("sharpness below range") << 3 << -5 << true << 0 << Log{};
    QTest::newRow("temperature below range") << 4 << 100 << true << 2000 << Log{};
    // Type outside 0 .. 5: nothing moves, nothing is announced.
    QTest::newRow("type 6 ignored") << 6 << 50 << false << -1 << Log{};
    QTest::newRow("type -1 ignored") << -1 << 50 << false << -1 << Log{};
}

void TestFinetuneWidget::setValue()
{
    QFETCH(int, type);
    QFETCH(int, value);
    QFETCH(bool, block);
    QFETCH(int, shown);
    QFETCH(Log, expected);
    FinetuneWidget w;
    Log* log = record(&w);
    w.setValue(FinetuneWidget::FinetuneType(type), value, block);
    QCOMPARE(*log, expected);
    if (shown < 0) {
        const int neutral[] = {0, 0, 0, 0, 5000, 10};
        for (int t = 0; t < 6; ++t)
            QCOMPARE(slider(w, t)->value(), neutral[t]);
        // Leaves before the lookups below, which would index the name tables with a type outside 0
        // to 5.
        return;
    }
    QCOMPARE(slider(w, type)->value(), shown);
    QCOMPARE(spin(w, type)->value(), shown);
}

void TestFinetuneWidget::typingEmitsEachValue()
{
    FinetuneWidget w;
    w.show();
    Log* log = record(&w);
    QSpinBox* box = spin(w, FinetuneWidget::Contrast);
    box->setFocus();
    // With the old 0 selected, the first digit replaces it instead of being added to it.
    box->selectAll();
    // Each key changes the value, so typing 40 announces 4 and then 40.
    QTest::keyClicks(box, QStringLiteral("40"));
    QCOMPARE(*log, (Log{{1, 4}, {1, 40}}));
    QCOMPARE(slider(w, FinetuneWidget::Contrast)->value(), 40);
    // Stepping announces once.
    log->clear();
    box->stepBy(1);
    QCOMPARE(*log, (Log{{1, 41}}));
}

void TestFinetuneWidget::drag_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("continuous") << true;
    QTest::newRow("release only") << false;
}

void TestFinetuneWidget::drag()
{
    QFETCH(bool, accept);
    FinetuneWidget w;
    w.setAcceptContinuesValue(accept);
    // Widens the panel from its 213 pixels, so that a drag of 90 pixels to the right of the middle
    // has room.
    w.resize(400, 306);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QContinuesSlider* s = slider(w, FinetuneWidget::Contrast);
    QSpinBox* box = spin(w, FinetuneWidget::Contrast);
    Log* log = record(&w);

    // Pressing on the handle starts a drag; a press beside it would count as a groove click and
    // move the value at once.
    const QPoint grab = handleRect(s).center();
    sendMouse(s, QEvent::MouseButtonPress, grab);
    QVERIFY(s->isSliderDown());
    Log expected;
    for (int dx : {20, 50, 90}) {
        sendMouse(s, QEvent::MouseMove, grab + QPoint(dx, 0));
        // In continuous mode each move is announced and the spin box follows. Otherwise the box
        // stays at 0 and the log stays empty until the release.
        if (accept) {
            expected.append({1, s->value()});
            QCOMPARE(box->value(), s->value());
        } else {
            QCOMPARE(box->value(), 0);
        }
    }
    QVERIFY(s->value() > 0);
    QCOMPARE(*log, expected);
    // Released where the last move ended, so the value announced now equals the last one of the
    // drag.
    sendMouse(s, QEvent::MouseButtonRelease, grab + QPoint(90, 0));
    // The final value once more at the release.
    expected.append({1, s->value()});
    QCOMPARE(*log, expected);
    QCOMPARE(box->value(), s->value());
}

void TestFinetuneWidget::grooveClickEmitsOnce()
{
    FinetuneWidget w;
    w.resize(400, 306);
    w.show();
    QContinuesSlider* s = slider(w, FinetuneWidget::Saturation);
    Log* log = record(&w);
    // Groove click at x = 3/4 of the width: 3/4 * 200 - 100 = 50 (the
    // slider maps the widget's width, not the groove's).
    const int x = s->width() * 3 / 4;
    // Computed from x itself, because the integer division above may fall short of 3/4. At a width
    // of 150, x is 112 and the value 49, not 50.
    const int expected = int((double(x) / s->width()) * 200.0 - 100.0);
    // Makes sure that the click misses the handle, since otherwise it would begin a drag.
    QVERIFY(!handleRect(s).contains(QPoint(x, s->height() / 2)));
    sendMouse(s, QEvent::MouseButtonPress, QPointF(x, s->height() / 2));
    sendMouse(s, QEvent::MouseButtonRelease, QPointF(x, s->height() / 2));
    // Press and release together give one announcement, unlike a continuous drag, which repeats
    // the value at the release.
    QCOMPARE(*log, (Log{{0, expected}}));
    QCOMPARE(spin(w, 0)->value(), expected);
}

void TestFinetuneWidget::wheelChangesNothing()
{
    FinetuneWidget w;
    w.show();
    Log* log = record(&w);
    for (int t = 0; t < 6; ++t) {
        for (QWidget* target : {static_cast<QWidget*>(spin(w, t)), static_cast<QWidget*>(slider(w, t))}) {
            const QPointF pos(target->width() / 2, target->height() / 2);
            // An angle delta of 120 is one notch of a common mouse wheel, enough to step an
            // ordinary spin box or slider.
            QWheelEvent wheel(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &wheel);
        }
    }
    QVERIFY(log->isEmpty());
    QCOMPARE(spin(w, 4)->value(), 5000);
}

void TestFinetuneWidget::signatureConnection()
{
    FinetuneWidget w;
    Receiver receiver;
    // String connections are resolved at run time, so a signature that does not match shows up
    // only as a false result here.
    QVERIFY(QObject::connect(&w, SIGNAL(valueChanged(FinetuneWidget::FinetuneType,int)), &receiver,
                             SLOT(slotFinetuneChanged(FinetuneWidget::FinetuneType,int))));
    // Queued too: the type must be known to the meta-type system by name.
    QVERIFY(QMetaType::fromName("FinetuneWidget::FinetuneType").isValid());
    // Changing the spin box directly must announce the value just as moving the slider does.
    spin(w, FinetuneWidget::Tint)->setValue(-20);
    QCOMPARE(receiver.got, (Log{{5, -20}}));
}

// Supplies main() with the QApplication that widgets need. The moc include below serves both
// Receiver and the test class, as both are declared in this source.
QTEST_MAIN(TestFinetuneWidget)
#include "tst_finetunewidget.moc"
