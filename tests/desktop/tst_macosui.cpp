/*
 * Exercises the desktop helpers on live Qt widgets: edit actions, the about box, title bar colour,
 * represented file, window raising, gesture events and the help mail. The edit tests build an
 * EditWindow, wait until it is active and then set the focus, because copy, paste and selectAll
 * find their target through the focused widget. The clipboard, the application name and the list
 * of top-level widgets are shared by the whole process. A test that opens the about box therefore
 * closes it and waits for its deletion before it ends.
 */
#include "desktop/MacOSUI.h"
#include "support/UrlCatcher.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QUrlQuery>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// A window with one widget of each kind the edit actions meet.
struct EditWindow
{
    // Owns everything below: the layout gives the widgets this parent, so the raw pointers need no
    // delete and die with the window.
    QWidget window;
    QLineEdit* edit = new QLineEdit(QStringLiteral("line"));
    QPlainTextEdit* text = new QPlainTextEdit(QStringLiteral("plain"));
    QSpinBox* spin = new QSpinBox;
    QComboBox* combo = new QComboBox;
    QListWidget* list = new QListWidget;
    QWidget* panel = new QWidget;
    // Sits inside the panel, not in the layout, so that a search upwards from the button meets the
    // panel next.
    QPushButton* button = new QPushButton(QStringLiteral("button"), panel);
    QAction* panelPaste = new QAction(QStringLiteral("Paste"), panel);
    // Counts triggers of panelPaste. Zero after a paste proves that an editor took it and not the
    // panel.
    int panelPastes = 0;

    EditWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        // The casts give the braced list one element type, which the range-for needs to deduce it.
        for (QWidget* widget : {static_cast<QWidget*>(edit), static_cast<QWidget*>(text), static_cast<QWidget*>(spin),
                                static_cast<QWidget*>(combo), static_cast<QWidget*>(list), panel})
            layout->addWidget(widget);
        // A spin box stops at 99 by default and would refuse the 4321 that a test pastes.
        spin->setRange(0, 100000);
        // Only an editable combo box has an inner line edit to paste into.
        combo->setEditable(true);
        list->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        // The default single selection could not hold all three items after a select all.
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // The way the scene view carries its paste: an action on the widget,
        // bound to the standard key.
        panelPaste->setShortcut(QKeySequence::Paste);
        // Being the action's parent is not enough: only addAction puts it into the panel's
        // actions() list.
        panel->addAction(panelPaste);
        QObject::connect(panelPaste, &QAction::triggered, [this] { ++panelPastes; });
        // Showing and activating are only requests to the window system, so every test waits with
        // qWaitForWindowActive before it relies on the focus.
        window.show();
        window.activateWindow();
    }
};

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the rows
// for the test of the same name, which then runs once per row.
class TestMacOSUI : public QObject
{
    Q_OBJECT

private slots:
    void titleBarSetUpChangesNothing();
    void copyPasteSelectAllOnLineEdit();
    void pasteReachesEditorsThroughTheirLineEdit_data();
    void pasteReachesEditorsThroughTheirLineEdit();
    void selectAllOnListView();
    void pasteClimbsToAnActionOfAParent();
    void disabledActionDoesNotRespond();
    void nothingRespondsWithoutFocusOrResponder();
    void aboutShowsNameAndVersionOnce();
    void aboutLeavesRoomForItsTitle();
    void nullWidgetsAreIgnored();
    void titleBarColourIsTheWindowsPalette_data();
    void titleBarColourIsTheWindowsPalette();
    void representedFileAndTitle_data();
    void representedFileAndTitle();
    void bringWindowToFrontRestoresAndActivates();
    void gestureEventsAreRead_data();
    void gestureEventsAreRead();
    void helpMailHasRecipientSubjectAndBody();
};

// The window is never shown, so the last check also catches a set-up that makes it visible, and
// the flag comparison catches one that alters its type or buttons.
void TestMacOSUI::titleBarSetUpChangesNothing()
{
    MacOSUI::SetUpWindowTitleBar(nullptr, false);
    QWidget window;
    const Qt::WindowFlags flags = window.windowFlags();
    MacOSUI::SetUpWindowTitleBar(&window, false);
    MacOSUI::SetUpWindowTitleBar(&window, true);
    QCOMPARE(window.windowFlags(), flags);
    QVERIFY(!window.isVisible());
}

// Runs the three actions as a chain: selectAll makes the selection, copy puts it on the clipboard,
// and paste reads it back from there.
void TestMacOSUI::copyPasteSelectAllOnLineEdit()
{
    EditWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.edit->setText(QStringLiteral("hello world"));
    w.edit->setFocus();
    QCOMPARE(QApplication::focusWidget(), w.edit);

    QVERIFY(MacOSUI::selectAll());
    QCOMPARE(w.edit->selectedText(), QStringLiteral("hello world"));
    QVERIFY(MacOSUI::copy());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("hello world"));

    // New text makes the paste visible. With the cursor behind ">" and nothing selected, pasting
    // "hello world" must append and give ">hello world".
    w.edit->setText(QStringLiteral(">"));
    w.edit->end(false);
    QVERIFY(MacOSUI::paste());
    QCOMPARE(w.edit->text(), QStringLiteral(">hello world"));
    // The line edit answered first, so the panel's action stayed untouched.
    QCOMPARE(w.panelPastes, 0);
}

void TestMacOSUI::pasteReachesEditorsThroughTheirLineEdit_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("plain text edit") << "text";
    QTest::newRow("spin box") << "spin";
    QTest::newRow("editable combo box") << "combo";
}

// The spin box and the combo box keep the focus themselves, while the paste slot belongs to the
// line edit inside them. The paste has to find that inner editor.
void TestMacOSUI::pasteReachesEditorsThroughTheirLineEdit()
{
    QFETCH(QString, which);
    EditWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    // Digits only, because the spin box accepts nothing else.
    QGuiApplication::clipboard()->setText(QStringLiteral("4321"));
    if (which == "text") {
        w.text->clear();
        w.text->setFocus();
        QVERIFY(MacOSUI::paste());
        QCOMPARE(w.text->toPlainText(), QStringLiteral("4321"));
    } else if (which == "spin") {
        w.spin->setFocus();
        // The box starts at 0. Selecting it first lets the paste replace it; otherwise 4321 would
        // land beside the 0.
        QVERIFY(MacOSUI::selectAll());
        QVERIFY(MacOSUI::paste());
        QCOMPARE(w.spin->text(), QStringLiteral("4321"));
    } else {
        w.combo->setFocus();
        QVERIFY(MacOSUI::paste());
        QCOMPARE(w.combo->currentText(), QStringLiteral("4321"));
    }
    QCOMPARE(w.panelPastes, 0);
}

void TestMacOSUI::selectAllOnListView()
{
    EditWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.list->setFocus();
    QVERIFY(MacOSUI::selectAll());
    QCOMPARE(w.list->selectedItems().size(), 3);
}

// Covers the search upwards: a focused widget that cannot paste hands the request to its parent,
// whose own action bound to the paste key is triggered.
void TestMacOSUI::pasteClimbsToAnActionOfAParent()
{
    EditWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    // The button has nothing to paste into; its parent panel does.
    w.button->setFocus();
    QVERIFY(MacOSUI::paste());
    QCOMPARE(w.panelPastes, 1);
    // Copy has no responder anywhere on that chain.
    QVERIFY(!MacOSUI::copy());
    // Aimed at the panel directly, the trigger fires the same action once more, so the count goes
    // from 1 to 2.
    QVERIFY(MacOSUI::triggerBoundEditAction(MacOSUI::EditAction::Paste, w.panel));
    QCOMPARE(w.panelPastes, 2);
    // Slots are not asked by the bound-action trigger.
    QVERIFY(!MacOSUI::triggerBoundEditAction(MacOSUI::EditAction::Paste, w.edit));
}

// A disabled action must count as no responder at all. The result is false, not a true with
// nothing done, and nothing further up the chain takes the paste.
void TestMacOSUI::disabledActionDoesNotRespond()
{
    EditWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.panelPaste->setEnabled(false);
    w.button->setFocus();
    QVERIFY(!MacOSUI::paste());
    QCOMPARE(w.panelPastes, 0);
}

void TestMacOSUI::nothingRespondsWithoutFocusOrResponder()
{
    QVERIFY(!MacOSUI::sendEditAction(MacOSUI::EditAction::Paste, nullptr));
    QVERIFY(!MacOSUI::sendEditActionTo(MacOSUI::EditAction::Copy, nullptr));
    // No parent, no actions and no select-all slot: the search ends here without a responder.
    QWidget plain;
    QVERIFY(!MacOSUI::sendEditAction(MacOSUI::EditAction::SelectAll, &plain));
}

void TestMacOSUI::aboutShowsNameAndVersionOnce()
{
    // The angle brackets tell the two uses apart: the window title is plain text and keeps them,
    // while the box's text is rich text and needs them escaped.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Sample <Product>"));
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));

    MacOSUI::about();
    QMessageBox* box = nullptr;
    // about() returns no pointer, so the box is looked up by its object name among the top-level
    // widgets.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("MacOSUIAboutBox"))
            box = qobject_cast<QMessageBox*>(widget);
    }
    QVERIFY(box);
    QVERIFY(box->isVisible());
    // A modal box would block the rest of the application while it is open.
    QVERIFY(!box->isModal());
    QCOMPARE(box->windowTitle(), QStringLiteral("About Sample <Product>"));
    QVERIFY(box->text().contains(QStringLiteral("Sample &lt;Product&gt;")));
    QVERIFY(box->text().contains(QStringLiteral("Version 9.8.7")));

    // A QPointer turns null when its object is destroyed, which is how the deletion is observed
    // below.
    const QPointer<QMessageBox> first = box;
    MacOSUI::about();
    int boxes = 0;
    // The bool adds 1 for each visible about box, so a second call that opened another one would
    // give 2.
    for (QWidget* widget : QApplication::topLevelWidgets())
        boxes += widget->objectName() == QLatin1String("MacOSUIAboutBox") && widget->isVisible();
    QCOMPARE(boxes, 1);

    box->close();
    // The deletion happens later, in the event loop, so the check is repeated until it holds or
    // times out.
    QTRY_VERIFY(first.isNull());
}

void TestMacOSUI::aboutLeavesRoomForItsTitle()
{
    // A window manager draws the title bold, centred between the window's
    // icon and its three buttons; openbox's default theme needs some 105
    // pixels beside the title. The box's own text is far narrower.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("A Product With A Rather Long Name"));
    MacOSUI::about();
    QMessageBox* box = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // The visibility test skips a closed box that might still be waiting for deletion.
        if (widget->objectName() == QLatin1String("MacOSUIAboutBox") && widget->isVisible())
            box = qobject_cast<QMessageBox*>(widget);
    }
    QVERIFY(box);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    // Measured in bold because that is how the title is drawn, and bold text usually runs wider. A
    // title 300 pixels wide would demand a box of at least 405.
    QFont bold = box->font();
    bold.setBold(true);
    QVERIFY2(box->width() >= QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 105,
        qPrintable(QString::number(box->width())));
    const QPointer<QMessageBox> shown = box;
    box->close();
    QTRY_VERIFY(shown.isNull());
}

void TestMacOSUI::nullWidgetsAreIgnored()
{
    MacOSUI::setTitleBarColor(nullptr, 0.5, 0.5, 0.5);
    MacOSUI::setWindowRepresentTitle(nullptr, QStringLiteral("/tmp/a.jpg"), QStringLiteral("A"));
    MacOSUI::BringWindowToFront(nullptr);
    // The calls must not create a window of their own. This also relies on earlier tests having
    // left no top-level widget alive.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestMacOSUI::titleBarColourIsTheWindowsPalette_data()
{
    QTest::addColumn<double>("red");
    QTest::addColumn<double>("green");
    QTest::addColumn<double>("blue");
    QTest::addColumn<QColor>("expected");
    // 0.2 x 255 = 51, 0.4 x 255 = 102, 0.6 x 255 = 153.
    QTest::newRow("in range") << 0.2 << 0.4 << 0.6 << QColor(51, 102, 153);
    // -1 clamps to 0, 2 to 1 (255), NaN counts as 0.
    QTest::newRow("clamped") << -1.0 << 2.0 << double(NAN) << QColor(0, 255, 0);
}

void TestMacOSUI::titleBarColourIsTheWindowsPalette()
{
    QFETCH(double, red);
    QFETCH(double, green);
    QFETCH(double, blue);
    QFETCH(QColor, expected);
    QWidget window;
    auto* child = new QWidget(&window);
    // Given a child, the colour still goes to its window.
    MacOSUI::setTitleBarColor(child, red, green, blue);
    // QColor equality compares the colour model too, so toRgb puts the result into the same one as
    // the expected value.
    QCOMPARE(window.palette().color(QPalette::Window).toRgb(), expected);
    QCOMPARE(window.palette().color(QPalette::Window).alpha(), 255);
}

void TestMacOSUI::representedFileAndTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expectedPath");
    QTest::addColumn<QString>("expectedTitle");
    QTest::newRow("title given") << "/photos/a.jpg" << "Holiday" << "/photos/a.jpg" << "Holiday";
    QTest::newRow("empty title keeps the title") << "/photos/b.jpg" << "" << "/photos/b.jpg" << "Before";
    // The expected path is worked out from the current directory at run time, so the row holds
    // wherever the test is started.
    QTest::newRow("relative path made absolute")
        << "c.jpg" << "" << QDir::current().absoluteFilePath(QStringLiteral("c.jpg")) << "Before";
}

void TestMacOSUI::representedFileAndTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QFETCH(QString, expectedPath);
    QFETCH(QString, expectedTitle);
    QWidget window;
    // The known starting title lets the rows with an empty title show that it was kept.
    window.setWindowTitle(QStringLiteral("Before"));
    auto* child = new QWidget(&window);
    // Passes a child on purpose: path and title must arrive at the window that contains it.
    MacOSUI::setWindowRepresentTitle(child, path, title);
    QCOMPARE(window.windowFilePath(), expectedPath);
    QCOMPARE(window.windowTitle(), expectedTitle);
}

void TestMacOSUI::bringWindowToFrontRestoresAndActivates()
{
    QWidget other;
    QWidget window;
    auto* child = new QWidget(&window);
    window.showMinimized();
    other.show();
    other.activateWindow();
    // Without this wait the window might become active by itself, and the last check would prove
    // nothing about the call.
    QVERIFY(QTest::qWaitForWindowActive(&other));

    MacOSUI::BringWindowToFront(child);
    QVERIFY(window.isVisible());
    // Restoring must lead to the normal state, not to a maximised or full-screen one.
    QVERIFY(!(window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)));
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

void TestMacOSUI::gestureEventsAreRead_data()
{
    QTest::addColumn<int>("gesture"); // a Qt::NativeGestureType; -1 for a plain event, -2 for none
    QTest::addColumn<int>("kind");
    QTest::addColumn<float>("magnification");
    QTest::addColumn<float>("deltaX");
    QTest::addColumn<float>("deltaY");
    // Every event carries value 0.25 and delta (3, -4); only the kind decides
    // which of them is read.
    QTest::newRow("zoom") << int(Qt::ZoomNativeGesture) << 30 << 0.25f << 0.0f << 0.0f;
    // Only a swipe reads the delta, so (3, -4) comes through with its signs and the magnification
    // stays 0 despite the value 0.25.
    QTest::newRow("swipe") << int(Qt::SwipeNativeGesture) << 31 << 0.0f << 3.0f << -4.0f;
    QTest::newRow("smart zoom") << int(Qt::SmartZoomNativeGesture) << 32 << 0.0f << 0.0f << 0.0f;
    // Gestures that are not handled report kind -1, the same as a plain event or none at all.
    QTest::newRow("rotate") << int(Qt::RotateNativeGesture) << -1 << 0.0f << 0.0f << 0.0f;
    QTest::newRow("pan") << int(Qt::PanNativeGesture) << -1 << 0.0f << 0.0f << 0.0f;
    QTest::newRow("begin") << int(Qt::BeginNativeGesture) << -1 << 0.0f << 0.0f << 0.0f;
    QTest::newRow("not a gesture") << -1 << -1 << 0.0f << 0.0f << 0.0f;
    QTest::newRow("no event") << -2 << -1 << 0.0f << 0.0f << 0.0f;
}

void TestMacOSUI::gestureEventsAreRead()
{
    QFETCH(int, gesture);
    QFETCH(int, kind);
    QFETCH(float, magnification);
    QFETCH(float, deltaX);
    QFETCH(float, deltaY);
    std::unique_ptr<QEvent> event;
    // A gesture of -1 builds a plain event below, while -2 matches neither branch and leaves the
    // pointer null for the "no event" row.
    if (gesture >= 0) {
        // The numbers used, 0.25, 3 and -4, are exact in float and in double, so narrowing them
        // loses nothing.
        const QPointF point(10, 20);
        event = std::make_unique<QNativeGestureEvent>(Qt::NativeGestureType(gesture),
                                                      QPointingDevice::primaryPointingDevice(), 2, point, point,
                                                      point, 0.25, QPointF(3, -4));
    } else if (gesture == -1) {
        // Carries the wheel type but is a bare QEvent, so the reader must check the type before it
        // casts.
        event = std::make_unique<QEvent>(QEvent::Wheel);
    }
    const NativeGestureInfo info = MacOSUI::analysisNativeGestureEvent(event.get());
    QCOMPARE(info.kind, kind);
    QCOMPARE(info.magnification, magnification);
    QCOMPARE(info.deltaX, deltaX);
    QCOMPARE(info.deltaY, deltaY);
}

void TestMacOSUI::helpMailHasRecipientSubjectAndBody()
{
    UrlCatcher catcher;
    // Sends mailto links to the catcher's open slot, so no mail program is started and the URL can
    // be inspected.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    const bool opened = MacOSUI::help();
    // Unset before the first check, because a failing check returns from the test at once and the
    // handler would then outlive the catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QVERIFY(opened);
    QCOMPARE(catcher.urls.size(), 1);

    const QUrl url = catcher.urls.first();
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(), QStringLiteral("support@vellumar.example"));
    const QUrlQuery query(url);
    // Exactly subject and body. An unescaped "&" in either value would split it and raise the
    // count.
    QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 2);
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Help"));
    QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
             QStringLiteral("Hello,\r\nThanks for choosing our products.\r\n"
                            "If you have any question or problem, we will try our best to help you."));
    // Mail programs read line breaks and spaces only percent-encoded.
    const QString encoded = url.toString(QUrl::FullyEncoded);
    QVERIFY2(encoded.contains(QStringLiteral("Hello,%0D%0AThanks%20for")), qPrintable(encoded));
    // In a mailto link a "+" stands for itself and not for a space, so it would show up in the
    // mail.
    QVERIFY(!encoded.contains(QLatin1Char('+')));
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestMacOSUI)
#include "tst_macosui.moc"
