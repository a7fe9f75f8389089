/*
 * Drives a real MainWindow through its public calls, menus and key events, then inspects child
 * widgets, settings, clipboard and opened links. Most tests get a fresh window from makeWindow()
 * and find its parts by object name or menu text. Settings, the global workflow, the desktop link
 * handler and the default locale outlive a single window, so init(), cleanup() and small scope
 * objects put them back. Modal message boxes are answered by a timer that must be running before
 * the call that opens the box. One test starts this same program again as a child process, and
 * main() chooses between that role and the normal test run.
 */
#include "app/MainWindow.h"
#include "app/initLanguage.h"

#include "appframe/AbstractAppliance.h"
#include "appframe/IQEnvironment.h"
#include "appframe/Settings.h"
#include "appframe/Workflow.h"
#include "online/OVEnv.h"
#include "online/OVURL.h"
#include "support/UrlCatcher.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

// Present after a window in normal state is destroyed and absent after a maximised one. Its
// absence makes the next window start maximised.
const QString geometryKey = QStringLiteral("Collage/Geometry");

// Answers the next message box that shows with `button`, keeping its text.
class MessageBoxAnswer : public QObject
{
public:
    // A modal box blocks its caller in a nested event loop, where this timer still fires. The
    // object therefore has to be created before the call that opens the box.
    explicit MessageBoxAnswer(QMessageBox::StandardButton button)
        : m_button(button)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Ticks that find no modal widget, or one that is not a message box, do nothing and
            // the polling goes on.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopping here limits each object to one box, so shown is 0 or 1. Title and text are
            // copied before the click because the box may be gone once it has been answered.
            m_timer.stop();
            title = box->windowTitle();
            text = box->text();
            ++shown;
            // The box must offer the chosen button, since button() returns null for one it does
            // not have.
            box->button(m_button)->click();
        });
        m_timer.start(10);
    }

    // Filled in while the triggering call is still blocked, so tests read these after that call
    // returns.
    QString title;
    QString text;
    int shown = 0;

private:
    QMessageBox::StandardButton m_button;
    // Destroyed with the object, so leaving the scope ends the polling even if no box ever
    // appeared.
    QTimer m_timer;
};

// Claims unsaved changes at all times, which gives the workflow a reason to ask before the window
// closes.
class PendingAppliance : public QObject, public PlugGui::AbstractAppliance
{
public:
    QString applianceName() const override { return QStringLiteral("pending"); }
    bool appliancePendingChanges() const override { return true; }
};

// Compares the title as displayed, so the result depends on the installed catalogue. Returns null
// when no menu has that title.
QMenu* menuTitled(QMenuBar* bar, const QString& title)
{
    for (QAction* action : bar->actions()) {
        if (action->menu() && action->text() == title)
            return action->menu();
    }
    return nullptr;
}

// The text must match exactly; a mnemonic '&' in the action's text would count as a difference.
QAction* actionTitled(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Takes the submenu of the first Help entry. It relies on the title reading "Help"; the one
// initLanguage() call among these tests is made with English stored.
QMenu* languageMenu(MainWindow& window)
{
    QMenu* help = menuTitled(window.menuBar(), QStringLiteral("Help"));
    return help ? help->actions().value(0)->menu() : nullptr;
}

// The language values of the checked entries of the window's language menu.
QList<int> checkedLanguages(MainWindow& window)
{
    // A list lets callers see both kinds of failure: an empty one means nothing is checked, two
    // values mean the entries are not exclusive.
    QList<int> checked;
    if (QMenu* menu = languageMenu(window)) {
        for (QAction* action : menu->actions()) {
            if (action->isChecked())
                checked << action->data().toInt();
        }
    }
    return checked;
}

// Set in the child of languageMenuUnderTheCLocale: the child prints the
// checked entries of a fresh window and ends.
const char childCheckedVariable[] = "VELLUMAR_TEST_CHILD_CHECKED_LANGUAGES";

// Restores the default locale when it goes.
class DefaultLocale
{
public:
    // m_old is constructed before this body runs, and a default-constructed QLocale takes the
    // current default. It therefore holds the previous locale, not the new one.
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

// A fixed height is an equal minimum and maximum, so the check does not depend on a layout pass
// having resized the widget.
bool hasFixedHeight(QWidget* widget, int height)
{
    return widget->minimumHeight() == height && widget->maximumHeight() == height;
}

} // namespace

// makeWindow() is kept out of the slots section, as Qt Test would otherwise take it for a test.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sizeAndTitle();
    void firstStartMaximisedThenGeometryKept();
    void closingMaximisedForgetsGeometry();
    void topBarPlacesWidgetsAndHidesReplacedOnes();
    void rightAndBottomBars();
    void sceneWidgetAttachAndDetach();
    void styleSheetAndPalette();
    void languageMenu_data();
    void languageMenu();
    void languageMenuChecksWhatTheInterfaceShows_data();
    void languageMenuChecksWhatTheInterfaceShows();
    void languageMenuUnderTheCLocale();
    void helpMenuShowsEnglishTexts();
    void helpLinksReachTheDesktop_data();
    void helpLinksReachTheDesktop();
    void editKeysHaveOneOwner();
    void editMenuActsOnTheFocusedWidget();
    void closeAsksTheWorkflow();

private:
    std::unique_ptr<MainWindow> makeWindow();
};

void TestMainWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The name appears in the window titles expected below. The child process does not run this
    // slot, so childPrintsCheckedLanguages() repeats both settings.
    QCoreApplication::setApplicationName(QStringLiteral("Vellumar"));
}

void TestMainWindow::init()
{
    Settings* settings = Settings::defaultSettings();
    // Without a stored geometry each test begins like a first start, whatever the previous window
    // saved when it was destroyed.
    settings->remove(geometryKey);
    settings->setLanguage(0);
    IQEnvironment::env()->url()->setLanguage(QLocale::English);
}

void TestMainWindow::cleanup()
{
    // Runs after a failed check too, which leaves the test function early. The handler must not
    // stay registered once the local catcher it points to is gone.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

// There is no show() here because the constructor already shows the window, as sizeAndTitle()
// verifies. Activation is only requested; tests that send keys wait for it themselves. The caller
// owns the window, and reset() stands for the end of a session.
std::unique_ptr<MainWindow> TestMainWindow::makeWindow()
{
    auto window = std::make_unique<MainWindow>(nullptr);
    window->activateWindow();
    return window;
}

void TestMainWindow::sizeAndTitle()
{
    auto window = makeWindow();
    QCOMPARE(window->minimumSize(), QSize(960, 640));
    QVERIFY(window->isVisible());
    QCOMPARE(window->layoutDirection(), Qt::LeftToRight);
    // The workflow has attached its first appliance.
    QVERIFY(App::workflow);
    QCOMPARE(App::workflow->nodeCount(), 1);

    // An empty title leaves the bare application name, without the " - " separator.
    window->applianceSetTitle(QString());
    QCOMPARE(window->windowTitle(), QStringLiteral("Vellumar"));
    window->applianceSetTitle(QStringLiteral("Collage"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Vellumar - Collage"));

    // The workflow goes away with its window, so App::workflow may only be used while a window
    // exists.
    window.reset();
    QVERIFY(!App::workflow);
}

void TestMainWindow::firstStartMaximisedThenGeometryKept()
{
    auto window = makeWindow();
    QVERIFY(window->isMaximized());

    // The maximised state has to be left before a geometry is set. The 1000 x 700 size lies above
    // the 960 x 640 minimum, so it is not enlarged, and QTRY_COMPARE allows for a window system
    // that applies it late.
    window->showNormal();
    const QRect normal(100, 80, 1000, 700);
    window->setGeometry(normal);
    QTRY_COMPARE(window->geometry(), normal);
    // Destroying the window is what writes the geometry; the next window then reads it back.
    window.reset();
    QVERIFY(Settings::defaultSettings()->contains(geometryKey));

    window = makeWindow();
    QVERIFY(!window->isMaximized());
    QCOMPARE(window->geometry(), normal);
}

void TestMainWindow::closingMaximisedForgetsGeometry()
{
    auto window = makeWindow();
    // A first session in normal state stores a geometry, so its absence later proves that closing
    // maximised removed it rather than that it was never written.
    window->showNormal();
    window.reset();
    QVERIFY(Settings::defaultSettings()->contains(geometryKey));

    window = makeWindow();
    QVERIFY(!window->isMaximized());
    window->showMaximized();
    QVERIFY(window->isMaximized());
    window.reset();
    QVERIFY(!Settings::defaultSettings()->contains(geometryKey));

    window = makeWindow();
    QVERIFY(window->isMaximized());
}

void TestMainWindow::topBarPlacesWidgetsAndHidesReplacedOnes()
{
    auto window = makeWindow();
    // The parts are looked up by object name, so renaming one in the window makes its pointer null
    // and the check below fails.
    auto* topBar = window->findChild<QWidget*>(QStringLiteral("topBar"));
    auto* leftLayout = window->findChild<QHBoxLayout*>(QStringLiteral("applianceLeftBarLayout"));
    auto* rightLayout = window->findChild<QHBoxLayout*>(QStringLiteral("applianceRightBarLayout"));
    auto* barLayout = window->findChild<QHBoxLayout*>(QStringLiteral("horizontalLayout"));
    auto* rightBar = window->findChild<QWidget*>(QStringLiteral("applianceRightBar"));
    QVERIFY(topBar && leftLayout && rightLayout && barLayout && rightBar);
    QVERIFY(hasFixedHeight(topBar, 32));

    // A QPointer becomes null when its widget is deleted, so these can tell a hidden widget from a
    // destroyed one later on.
    QPointer<QWidget> a = new QPushButton(QStringLiteral("a"));
    QPointer<QWidget> b = new QPushButton(QStringLiteral("b"));
    QPointer<QWidget> c = new QPushButton(QStringLiteral("c"));
    // Only a true "@rightBar" property sends a widget to the right. One without the property and
    // one with false both go left, which gives a, c on the left and b on the right.
    b->setProperty("@rightBar", true);
    c->setProperty("@rightBar", false);
    window->applianceSetTopbar({a, b, c});

    // isVisibleTo() ignores whether the window itself is on screen, so it tests the bar's own
    // shown or hidden state.
    QVERIFY(topBar->isVisibleTo(window.get()));
    QCOMPARE(leftLayout->count(), 2);
    QCOMPARE(leftLayout->itemAt(0)->widget(), a.data());
    QCOMPARE(leftLayout->itemAt(1)->widget(), c.data());
    QCOMPARE(rightLayout->count(), 1);
    QCOMPARE(rightLayout->itemAt(0)->widget(), b.data());
    // The right part comes after the expanding spacer.
    QVERIFY(barLayout->itemAt(1)->spacerItem());
    QCOMPARE(barLayout->indexOf(rightBar), 2);
    for (QWidget* widget : {a.data(), b.data(), c.data()}) {
        QVERIFY(hasFixedHeight(widget, 32));
        QVERIFY(widget->isVisibleTo(window.get()));
    }

    QPointer<QWidget> d = new QPushButton(QStringLiteral("d"));
    // Setting a new list replaces the old one on both sides: d carries no property, so the left
    // holds one widget and the right none.
    window->applianceSetTopbar({d});
    QCOMPARE(leftLayout->count(), 1);
    QCOMPARE(rightLayout->count(), 0);
    QVERIFY(d->isVisibleTo(window.get()));
    // Replaced widgets must survive and merely be hidden, so whoever supplied them can use them
    // again.
    for (const QPointer<QWidget>& widget : {a, b, c}) {
        QVERIFY(!widget.isNull());
        QVERIFY(widget->isHidden());
    }

    // An empty list hides the bar as a whole, not just its contents.
    window->applianceSetTopbar({});
    QVERIFY(!topBar->isVisibleTo(window.get()));
    QVERIFY(d && d->isHidden());
}

void TestMainWindow::rightAndBottomBars()
{
    auto window = makeWindow();
    auto* toolBar = window->findChild<QWidget*>(QStringLiteral("applianceToolBar"));
    auto* bottomBar = window->findChild<QWidget*>(QStringLiteral("bottomBar"));
    QVERIFY(toolBar && bottomBar);
    QCOMPARE(toolBar->minimumWidth(), 240);
    QCOMPARE(toolBar->maximumWidth(), 240);
    QVERIFY(hasFixedHeight(bottomBar, 52));

    QPointer<QWidget> panel = new QWidget;
    QPointer<QWidget> second = new QWidget;
    // Several widgets can share the right bar at once. The panel is given the bar's own fixed
    // width of 240.
    window->applianceSetRightbar({panel, second});
    QVERIFY(toolBar->isVisibleTo(window.get()));
    QCOMPARE(panel->minimumWidth(), 240);
    QCOMPARE(panel->maximumWidth(), 240);
    QVERIFY(second->isVisibleTo(window.get()));
    window->applianceSetRightbar({});
    QVERIFY(!toolBar->isVisibleTo(window.get()));
    QVERIFY(panel && panel->isHidden() && second && second->isHidden());

    QPointer<QWidget> strip = new QWidget;
    window->applianceSetBottombar({strip});
    QVERIFY(bottomBar->isVisibleTo(window.get()));
    QVERIFY(hasFixedHeight(strip, 52));
    // Emptying the bar hides it and the strip, but the strip must still exist.
    window->applianceSetBottombar({});
    QVERIFY(!bottomBar->isVisibleTo(window.get()));
    QVERIFY(strip && strip->isHidden());
}

void TestMainWindow::sceneWidgetAttachAndDetach()
{
    auto window = makeWindow();
    auto* layout = window->findChild<QVBoxLayout*>(QStringLiteral("sceneWidgetLayout"));
    QVERIFY(layout);
    // The container is compared by its meta-object name, so the test needs no declaration of that
    // class.
    QCOMPARE(layout->parentWidget()->metaObject()->className(), "FloatingWidgetContainer");
    // The home screen may already have placed a widget here, so the counts below are relative to
    // this one.
    const int before = layout->count();

    // Null is accepted by both calls and changes nothing.
    window->applianceAttachSceneWidget(nullptr);
    window->applianceDetachSceneWidget(nullptr);
    QCOMPARE(layout->count(), before);

    QPointer<QWidget> scene = new QWidget;
    window->applianceAttachSceneWidget(scene);
    QCOMPARE(layout->count(), before + 1);
    QVERIFY(scene->isVisibleTo(window.get()));
    // Detaching takes the widget out of the layout and hides it without deleting it.
    window->applianceDetachSceneWidget(scene);
    QCOMPARE(layout->count(), before);
    QVERIFY(scene && scene->isHidden());
}

void TestMainWindow::styleSheetAndPalette()
{
    auto window = makeWindow();
    QFile file(QStringLiteral(":/qss/psblack.css"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString sheet = QString::fromLatin1(file.readAll());
    // The seven characters from position 20 are the window colour, and the palette must carry the
    // same value. Text inserted ahead of it in the sheet shifts the position and breaks this
    // check.
    QCOMPARE(sheet.mid(20, 7), QStringLiteral("#222222"));
    QCOMPARE(qApp->styleSheet(), sheet);
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0x22, 0x22, 0x22));
    // The zoom read-out's look lives in this sheet.
    QVERIFY(sheet.contains(QStringLiteral("ZoomIndicatorOverlay QLabel")));
    // The images the sheet names are there.
    QRegularExpression url(QStringLiteral("url\\((:/qss/[^)]+)\\)"));
    auto it = url.globalMatch(sheet);
    int images = 0;
    while (it.hasNext()) {
        // The capture is the path without its wrapper: url(:/qss/a.png) yields :/qss/a.png.
        const QString path = it.next().captured(1);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        ++images;
    }
    // Without this, a sheet or pattern that yields no matches would pass the loop unnoticed.
    QVERIFY(images > 0);
}

void TestMainWindow::languageMenu_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("chosen");

    QTest::newRow("German stored, French chosen") << int(QLocale::German) << int(QLocale::French);
    // Choosing the current language again must still show the message and keep the value stored.
    QTest::newRow("the stored one chosen again") << int(QLocale::Japanese) << int(QLocale::Japanese);
}

void TestMainWindow::languageMenu()
{
    QFETCH(int, stored);
    QFETCH(int, chosen);
    Settings::defaultSettings()->setLanguage(stored);
    auto window = makeWindow();
    // The leading :: selects the free helper; inside this class the plain name would find the test
    // slot itself.
    QMenu* menu = ::languageMenu(*window);
    QVERIFY(menu);

    // These are the sixteen language values in menu order. They are written out so that a
    // reordered menu or a changed value fails.
    const QList<int> order {14, 58, 68, 72, 75, 85, 94, 96, 119, 120, 209, 231, 239, 270, 275, 298};
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), 16);
    QAction* toChoose = nullptr;
    for (int i = 0; i < actions.size(); ++i) {
        QAction* action = actions.at(i);
        QCOMPARE(action->data().toInt(), order.at(i));
        QCOMPARE(action->text(), IQOEM::languageName(QLocale::Language(order.at(i))));
        QVERIFY(action->isCheckable());
        QCOMPARE(action->isChecked(), order.at(i) == stored);
        QVERIFY(action->actionGroup() && action->actionGroup()->isExclusive());
        if (order.at(i) == chosen)
            toChoose = action;
    }

    // Must exist before trigger(), which does not return until the message box has been answered.
    MessageBoxAnswer answer(QMessageBox::Ok);
    toChoose->trigger();
    QCOMPARE(answer.shown, 1);
    QCOMPARE(answer.title, QGuiApplication::applicationDisplayName());
    QCOMPARE(answer.text, QStringLiteral("The language is switched successfully, please restart your application."));
    QCOMPARE(Settings::defaultSettings()->language(), chosen);
    // In an exclusive group, triggering the entry that is already checked leaves it checked, so
    // this holds for the second row as well.
    QVERIFY(toChoose->isChecked());
    // Stored for good, not only in memory.
    QSettings file(Settings::defaultSettings()->fileName(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("/app/language")).toInt(), chosen);
}

void TestMainWindow::languageMenuChecksWhatTheInterfaceShows_data()
{
    // The system locale, the stored choice (0: none) and the one entry
    // expected checked.
    QTest::addColumn<QLocale>("system");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("checked");

    QTest::newRow("C locale: English") << QLocale::c() << 0 << int(QLocale::English);
    QTest::newRow("C locale, French stored") << QLocale::c() << int(QLocale::French) << int(QLocale::French);
    QTest::newRow("German system") << QLocale(QLocale::German, QLocale::Germany) << 0 << int(QLocale::German);
    // Korean has no entry in the menu, so English is both what the interface shows and what is
    // checked.
    QTest::newRow("Korean system, not offered: English") << QLocale(QLocale::Korean) << 0 << int(QLocale::English);
    QTest::newRow("English system") << QLocale(QLocale::English, QLocale::UnitedStates) << 0 << int(QLocale::English);
    // An edited settings file may name any language.
    QTest::newRow("Korean stored: English") << QLocale::c() << int(QLocale::Korean) << int(QLocale::English);
}

void TestMainWindow::languageMenuChecksWhatTheInterfaceShows()
{
    QFETCH(QLocale, system);
    QFETCH(int, stored);
    QFETCH(int, checked);
    // The locale has to be in place before the interface language is asked for and the window is
    // built. Its destructor restores the old default even when a check below fails.
    DefaultLocale locale(system);
    Settings::defaultSettings()->setLanguage(stored);

    // The function and the menu are held to the same value, so they cannot drift apart.
    QCOMPARE(int(interfaceLanguage()), checked);
    auto window = makeWindow();
    QCOMPARE(checkedLanguages(*window), QList<int> {checked});
}

void TestMainWindow::languageMenuUnderTheCLocale()
{
    // The locale as a user's environment sets it, read by a fresh process
    // with a home of its own (no language stored).
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    // Only the presence of the variable matters to main(), not its value.
    environment.insert(QLatin1String(childCheckedVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // LC_ALL and LC_MESSAGES take precedence over LANG, and LANGUAGE can name preferred languages
    // of its own. Left in from the tester's environment, they could hide the C.UTF-8 set above.
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    environment.remove(QStringLiteral("LANGUAGE"));
    child.setProcessEnvironment(environment);
    // Starts this very program again; the variable set above keeps the child from running the
    // tests and starting children of its own.
    child.start(QCoreApplication::applicationFilePath(), {});
    // Also false when the child could not be started or is still running after 60 seconds.
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    // The child separates values with spaces, so two checked entries or none would not equal this
    // single number.
    QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray::number(int(QLocale::English)));
}

void TestMainWindow::helpMenuShowsEnglishTexts()
{
    // English is stored and installed before the window is built, so its menu texts are looked up
    // in that catalogue.
    Settings::defaultSettings()->setLanguage(QLocale::English);
    initLanguage(qApp);
    auto window = makeWindow();

    QMenu* edit = menuTitled(window->menuBar(), QStringLiteral("Edit"));
    QVERIFY(edit);
    QCOMPARE(actionTitled(edit, QStringLiteral("Copy"))->shortcut(), QKeySequence(QKeySequence::Copy));
    QCOMPARE(actionTitled(edit, QStringLiteral("Paste"))->shortcut(), QKeySequence(QKeySequence::Paste));
    QCOMPARE(actionTitled(edit, QStringLiteral("Select All"))->shortcut(), QKeySequence(QKeySequence::SelectAll));

    QMenu* help = menuTitled(window->menuBar(), QStringLiteral("Help"));
    QVERIFY(help);
    QStringList texts;
    for (QAction* action : help->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(texts, QStringList({"Language", "-", "Online Help", "Product FAQ", "Contact Customer Service", "-", "About"}));
    QCOMPARE(actionTitled(help, QStringLiteral("Online Help"))->shortcut(), QKeySequence(QKeySequence::HelpContents));
    // On macOS this role moves the entry into the application menu.
    QCOMPARE(actionTitled(help, QStringLiteral("About"))->menuRole(), QAction::AboutRole);
}

void TestMainWindow::helpLinksReachTheDesktop_data()
{
    // The rows differ only in the host, which follows the language; the three paths stay the same
    // and come in the order in which the test makes its calls.
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("urls");

    QTest::newRow("English") << int(QLocale::English)
                             << QStringList({"https://www.vellumar.example/zorivuv/guide",
                                             "https://www.vellumar.example/faq/zorivuv",
                                             "https://www.vellumar.example/support"});
    QTest::newRow("German") << int(QLocale::German)
                            << QStringList({"https://de.vellumar.example/zorivuv/guide",
                                            "https://de.vellumar.example/faq/zorivuv",
                                            "https://de.vellumar.example/support"});
    QTest::newRow("Chinese") << int(QLocale::Chinese)
                             << QStringList({"https://zh-tw.vellumar.example/zorivuv/guide",
                                             "https://zh-tw.vellumar.example/faq/zorivuv",
                                             "https://zh-tw.vellumar.example/support"});
}

void TestMainWindow::helpLinksReachTheDesktop()
{
    QFETCH(int, language);
    QFETCH(QStringList, urls);
    // Set directly on the link object, so this test does not depend on a stored language or on
    // initLanguage().
    IQEnvironment::env()->url()->setLanguage(QLocale::Language(language));
    UrlCatcher catcher;
    // Qt now calls the catcher's "open" slot for https links instead of starting a browser. The
    // catcher is declared before the window and so outlives it.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");

    auto window = makeWindow();
    window->onlineHelp();
    window->faq();
    window->ccs();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QStringList opened;
    for (const QUrl& url : catcher.urls)
        opened << url.toString();
    QCOMPARE(opened, urls);
}

void TestMainWindow::editKeysHaveOneOwner()
{
    // A paste action on a scene view claims Ctrl+V as the Edit menu does;
    // Qt would fire neither of two claims.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Ambiguous")));
    auto window = makeWindow();
    // The test's view stands in for the appliance's: the home screen's leaves.
    auto* sceneWidget = window->findChild<QWidget*>(QStringLiteral("sceneWidget"));
    QVERIFY(sceneWidget);
    // Only direct children are detached, as those are the attached scene widgets and the rest
    // belongs inside them. findChildren() returns a list of its own, so detaching during the loop
    // does not disturb it.
    for (QWidget* shown : sceneWidget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        window->applianceDetachSceneWidget(shown);
    auto* view = new QGraphicsView;
    int scenePastes = 0;
    auto* viewPaste = new QAction(QStringLiteral("Paste"), view);
    viewPaste->setShortcut(QKeySequence::Paste);
    // A shortcut works only once its action has been added to a widget; having the view as parent
    // is not enough.
    view->addAction(viewPaste);
    connect(viewPaste, &QAction::triggered, [&scenePastes] { ++scenePastes; });
    window->applianceAttachSceneWidget(view);

    auto* panel = new QWidget;
    auto* edit = new QLineEdit(panel);
    auto* button = new QPushButton(QStringLiteral("b"), panel);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(edit);
    panelLayout->addWidget(button);
    window->applianceSetRightbar({panel});
    // A top-bar tool that copies something of its own on Ctrl+C.
    auto* tool = new QPushButton(QStringLiteral("tool"));
    int toolCopies = 0;
    auto* toolCopy = new QAction(QStringLiteral("Copy"), tool);
    toolCopy->setShortcut(QKeySequence::Copy);
    tool->addAction(toolCopy);
    connect(toolCopy, &QAction::triggered, [&toolCopies] { ++toolCopies; });
    window->applianceSetTopbar({tool});
    // Key clicks and focus changes depend on an active window, so the test waits for that before
    // sending any.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    edit->setFocus();
    // The line edit has the focus and pastes for itself, so the scene's counter must stay at 0.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("clip"));
    QCOMPARE(scenePastes, 0);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(edit->selectedText(), QStringLiteral("clip"));

    view->setFocus();
    QCOMPARE(QApplication::focusWidget(), view);
    // Now the view has the focus and its own action fires. The unchanged line edit shows that the
    // key was handled once and not twice.
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(scenePastes, 1);
    QCOMPARE(edit->text(), QStringLiteral("clip"));

    // Nothing on the focus chain pastes: the shown scene takes it.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(scenePastes, 2);
    // Nor copies: the window's action bound to the key does.
    QTest::keyClick(button, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(toolCopies, 1);
    // In the line edit the line edit copies.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(toolCopies, 1);

    // Widgets are taken out of the window before they are deleted. Deleting panel also deletes its
    // children edit and button, and deleting tool and view removes their actions.
    window->applianceSetTopbar({});
    delete tool;
    window->applianceSetRightbar({});
    window->applianceDetachSceneWidget(view);
    delete panel;
    delete view;
}

void TestMainWindow::editMenuActsOnTheFocusedWidget()
{
    auto window = makeWindow();
    auto* edit = new QLineEdit(QStringLiteral("some text"));
    window->applianceSetRightbar({edit});
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    edit->setFocus();

    // The title is translated in the window's own context, so the menu is found whatever catalogue
    // is installed.
    QMenu* menu = menuTitled(window->menuBar(), window->tr("Edit"));
    QVERIFY(menu);
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), 3);
    // With the clipboard emptied first, the text found later can only come from the Copy entry.
    QGuiApplication::clipboard()->clear();
    // The entries are taken by position: Copy, Paste, Select All. Select All goes first because
    // Copy needs a selection.
    actions.at(2)->trigger(); // Select All
    QCOMPARE(edit->selectedText(), QStringLiteral("some text"));
    actions.at(0)->trigger(); // Copy
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("some text"));
    // Moves the cursor to the end and drops the selection. Otherwise Paste would replace the
    // selected text and leave a single "some text".
    edit->end(false);
    actions.at(1)->trigger(); // Paste
    QCOMPARE(edit->text(), QStringLiteral("some textsome text"));

    window->applianceSetRightbar({});
    delete edit;
}

void TestMainWindow::closeAsksTheWorkflow()
{
    auto window = makeWindow();
    // The window starts with one node, so this second one makes two, and it is the one that
    // reports pending changes.
    App::workflow->pushNode({new PendingAppliance, false});
    QCOMPARE(App::workflow->nodeCount(), 2);

    {
        // Each close attempt has its own answer object, since one object handles a single box.
        MessageBoxAnswer answer(QMessageBox::Cancel);
        // After Cancel, close() returns false and neither the window nor the workflow's nodes may
        // change.
        QVERIFY(!window->close());
        QCOMPARE(answer.shown, 1);
    }
    QVERIFY(window->isVisible());
    QCOMPARE(App::workflow->nodeCount(), 2);

    {
        MessageBoxAnswer answer(QMessageBox::Discard);
        // Discard lets the close go through and removes both nodes, not just the one with pending
        // changes.
        QVERIFY(window->close());
        QCOMPARE(answer.shown, 1);
    }
    QVERIFY(!window->isVisible());
    QCOMPARE(App::workflow->nodeCount(), 0);
}

// Child side of languageMenuUnderTheCLocale(). Qt Test is not involved here, so standard output
// carries nothing from it and the parent can compare the text directly.
static int childPrintsCheckedLanguages(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(QStringLiteral("Vellumar"));
    QByteArray line;
    {
        // The inner scope destroys the window before the result is printed and while the
        // application object still exists.
        MainWindow window(nullptr);
        for (const int language : checkedLanguages(window))
            line += QByteArray::number(language) + ' ';
    }
    // For one checked entry of value 75, the line "75 " is trimmed and printed as "75" with a line
    // end.
    std::fputs(line.trimmed().append('\n').constData(), stdout);
    return 0;
}

// Written by hand instead of with QTEST_MAIN because the child role has to be recognised before
// any test runs.
int main(int argc, char** argv)
{
    // Checked before the QApplication below is created, since the child function makes its own and
    // a process may hold only one at a time.
    if (qEnvironmentVariableIsSet(childCheckedVariable))
        return childPrintsCheckedLanguages(argc, argv);

    QApplication app(argc, argv);
    TestMainWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mainwindow.moc"
