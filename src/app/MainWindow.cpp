/*
 * Hosts the workflow's appliances in one window, offering them a place for a scene and top, bottom
 * and right bars that show only while they hold widgets. The constructor builds style, form and
 * menus first and the workflow last, since the first appliance already uses those places. Copy,
 * Paste and Select All from key or menu meet in one action each, which tries the general handler
 * and then searches the window's widgets. Closing asks the workflow for consent, and the
 * destructor stores the geometry for the next start.
 */
#include "app/MainWindow.h"
#include "ui_MainWindow.h"

#include "home/HomeAppliance.h"
#include "appframe/IQEnvironment.h"
#include "appframe/Settings.h"
#include "appframe/Workflow.h"
#include "appframe/WindowSettle.h"
#include "app/DefaultWorkflowCreators.h"
#include "app/initLanguage.h"
#include "online/OVEnv.h"
#include "online/OVURL.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

namespace {

const QString geometryKey = QStringLiteral("Collage/Geometry");

// These sizes are also forced on the widgets placed in the bars, so bar and content stay equal.
constexpr int topBarHeight = 32;
constexpr int rightBarWidth = 240;
constexpr int bottomBarHeight = 52;

// The edit key a key event stands for, if any.
bool editKey(QKeyEvent* event, MacOSUI::EditAction* action)
{
    // Matching against the standard keys covers each binding the platform has for an action, not
    // just one. The action is written only when the result is true, so callers must test that
    // before reading it.
    if (event->matches(QKeySequence::Copy))
        *action = MacOSUI::EditAction::Copy;
    else if (event->matches(QKeySequence::Paste))
        *action = MacOSUI::EditAction::Paste;
    else if (event->matches(QKeySequence::SelectAll))
        *action = MacOSUI::EditAction::SelectAll;
    else
        return false;
    return true;
}

void openPage(const QString& address)
{
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : PlugGui::Container(parent)
    , m_ui(new Ui::MainWindow)
{
    applianceSetTitle(QString());
    setMinimumSize(960, 640);
    setLayoutDirection(Qt::LeftToRight);

    initStyle();
    // Creates the widgets reached through m_ui. The menu goes into one of them, so initMenu() has
    // to follow.
    m_ui->setupUi(this);
    initMenu();

    MacOSUI::SetUpWindowTitleBar(this, false);

    m_ui->topBar->setFixedHeight(topBarHeight);
    // Stays hidden until applianceSetTopbar() receives at least one widget.
    m_ui->topBar->hide();
    m_ui->applianceToolBar->setFixedWidth(rightBarWidth);
    m_ui->bottomBar->setFixedHeight(bottomBarHeight);
    m_ui->bottomBar->setMinimumHeight(bottomBarHeight);

    // A missing key yields an empty array, which restoreGeometry() rejects, so a first start takes
    // the other branch.
    if (restoreGeometry(Settings::defaultSettings()->value(geometryKey).toByteArray())) {
        show();
    } else {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            // The size for when the user leaves the maximized state: two thirds of the free area,
            // so 1920 x 1050 gives 1280 x 700.
            resize(available.width() * 2 / 3, available.height() * 2 / 3);
        }
        showMaximized();
    }
    WindowSettle::watch(this);

    Workflow::Creators creators;
    registerDefaultWorkflowCreators(creators);
    creators.home = [] { return new HomeAppliance(nullptr); };
    // Registers itself as App::workflow and attaches the first appliance.
    new Workflow(this, nullptr, creators);
}

MainWindow::~MainWindow()
{
    Settings* settings = Settings::defaultSettings();
    // Nothing is stored for a maximized or full-screen window. With the key gone, the next start
    // finds no geometry and opens maximized.
    if (isMaximized() || isFullScreen())
        settings->remove(geometryKey);
    else
        settings->setValue(geometryKey, saveGeometry());
    settings->sync();

    // The workflow goes before the form, so the layouts that the appliance methods reach through
    // m_ui are still valid while it is torn down.
    delete App::workflow;
    delete m_ui;
}

void MainWindow::initStyle()
{
    QFile file(QStringLiteral(":/qss/psblack.css"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    // Stops at the first null byte, or at the end of the data if there is none. The palette line
    // below reads the seven characters of a #rrggbb colour from position 20, so edits to the start
    // of the sheet must keep that position.
    const QString sheet = QString::fromLatin1(bytes.constData(), int(qstrnlen(bytes.constData(), bytes.size())));
    // The first rule carries the palette colour at a fixed place.
    QApplication::setPalette(QPalette(QColor(sheet.mid(20, 7))));
    qApp->setStyleSheet(sheet);
}

void MainWindow::initMenu()
{
    m_menuBar = new QMenuBar(this);
    // The bar sits in the strip the form keeps for it.
    auto* menuLayout = new QHBoxLayout(m_ui->menuWidget);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->setSpacing(0);
    menuLayout->addWidget(m_menuBar);

    QMenu* edit = m_menuBar->addMenu(tr("Edit"));
    // The edit actions are kept as members because keyPressEvent() triggers them directly.
    m_copyAction = edit->addAction(QCoreApplication::translate("QCocoaMenuItem", "Copy"));
    m_copyAction->setShortcut(QKeySequence::Copy);
    connect(m_copyAction, &QAction::triggered, this, &MainWindow::editCopy);
    m_pasteAction = edit->addAction(QCoreApplication::translate("QCocoaMenuItem", "Paste"));
    m_pasteAction->setShortcut(QKeySequence::Paste);
    connect(m_pasteAction, &QAction::triggered, this, &MainWindow::editPaste);
    m_selectAllAction = edit->addAction(QCoreApplication::translate("QCocoaMenuItem", "Select All"));
    m_selectAllAction->setShortcut(QKeySequence::SelectAll);
    connect(m_selectAllAction, &QAction::triggered, this, &MainWindow::editSelectAll);

    QMenu* help = m_menuBar->addMenu(tr("Help"));
    QMenu* languages = initLanguageOptions();
    // Help takes ownership of the menu. Passing the flags on is needed because setParent() without
    // them resets them, and the menu would stop being a popup.
    languages->setParent(help, languages->windowFlags());
    help->addMenu(languages);
    help->addSeparator();
    QAction* onlineHelp = help->addAction(tr("IDS_MENU_ONLINE_HELP"));
    onlineHelp->setShortcut(QKeySequence::HelpContents);
    connect(onlineHelp, &QAction::triggered, this, &MainWindow::onlineHelp);
    connect(help->addAction(tr("IDS_MENU_FAQ")), &QAction::triggered, this, &MainWindow::faq);
    connect(help->addAction(tr("IDS_MENU_CCS")), &QAction::triggered, this, &MainWindow::ccs);
    help->addSeparator();
    QAction* about = help->addAction(tr("IDS_ABOUT"));
    // On macOS this role moves the entry into the application menu.
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, &MainWindow::about);
}

QMenu* MainWindow::initLanguageOptions()
{
    // The entry of the language the interface shows, English under a
    // locale such as C that names no language of ours.
    const int current = interfaceLanguage();

    auto* menu = new QMenu(tr("Language"));
    m_languageGroup = new QActionGroup(this);
    m_languageGroup->setExclusive(true);
    const QMap<QLocale::Language, QString> languages = IQOEM::languageMap();
    // The map hands out its keys in ascending order of the QLocale value, so the entries are not
    // sorted by name.
    for (auto it = languages.keyBegin(); it != languages.keyEnd(); ++it) {
        QAction* action = menu->addAction(IQOEM::languageName(*it));
        action->setData(int(*it));
        action->setCheckable(true);
        action->setChecked(int(*it) == current);
        m_languageGroup->addAction(action);
    }
    // This signal comes from a user's choice and not from setChecked(), so building the menu
    // neither stores a language nor shows the message.
    connect(m_languageGroup, &QActionGroup::triggered, this, [this](QAction* action) {
        Settings::defaultSettings()->setLanguage(action->data().toInt());
        QMessageBox::information(this, QGuiApplication::applicationDisplayName(),
            tr("The language is switched successfully, please restart your application."), QMessageBox::Ok);
    });
    return menu;
}

void MainWindow::onlineHelp()
{
    openPage(IQEnvironment::env()->url()->helpURL());
}

void MainWindow::faq()
{
    openPage(IQEnvironment::env()->url()->faqURL());
}

void MainWindow::ccs()
{
    openPage(IQEnvironment::env()->url()->cssURL());
}

void MainWindow::about()
{
    MacOSUI::about();
}

// The window is searched only when the general handler reports that nothing took the action; Paste
// and Select All work the same way.
void MainWindow::editCopy()
{
    if (!MacOSUI::copy())
        offerToWindow(MacOSUI::EditAction::Copy);
}

void MainWindow::editPaste()
{
    if (!MacOSUI::paste())
        offerToWindow(MacOSUI::EditAction::Paste);
}

void MainWindow::editSelectAll()
{
    // Item views, the list views among them, answer selectAll() themselves.
    if (!MacOSUI::selectAll())
        offerToWindow(MacOSUI::EditAction::SelectAll);
}

void MainWindow::offerToWindow(MacOSUI::EditAction action)
{
    // Nothing on the focus chain took it (a button of a panel had the focus,
    // say). The key still reaches what the window binds to it, as a window
    // shortcut would: the shown scene first, the document the user works on.
    QList<QWidget*> candidates {m_ui->sceneWidget};
    // The order decides who wins: the scene widget, its descendants, all descendants of the
    // window, and the window itself last. Scene widgets appear twice, which merely asks again one
    // that has already declined.
    candidates += m_ui->sceneWidget->findChildren<QWidget*>();
    candidates += findChildren<QWidget*>();
    candidates += this;
    for (QWidget* widget : std::as_const(candidates)) {
        // The Edit menu's own entries are what brought the action here.
        if (qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget) || !widget->isVisible())
            continue;
        // The first widget that takes the action ends the search, so one key press does not set
        // off several bindings.
        if (MacOSUI::triggerBoundEditAction(action, widget))
            return;
    }
}

bool MainWindow::event(QEvent* event)
{
    // Qt sends this event before it consults the shortcuts. Accepting it makes the key arrive as
    // an ordinary key press, which keyPressEvent() turns into the menu action.
    if (event->type() == QEvent::ShortcutOverride) {
        MacOSUI::EditAction action;
        // No child claimed the key: take it from the shortcut map, where the
        // Edit menu and a scene view would both match and neither fire.
        if (editKey(static_cast<QKeyEvent*>(event), &action)) {
            event->accept();
            return true;
        }
    }
    return PlugGui::Container::event(event);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    MacOSUI::EditAction action;
    if (!editKey(event, &action)) {
        PlugGui::Container::keyPressEvent(event);
        return;
    }
    // Triggering the action runs the same slot as choosing the menu entry, so key and menu cannot
    // drift apart.
    switch (action) {
    case MacOSUI::EditAction::Copy: m_copyAction->trigger(); break;
    case MacOSUI::EditAction::Paste: m_pasteAction->trigger(); break;
    case MacOSUI::EditAction::SelectAll: m_selectAllAction->trigger(); break;
    }
    event->accept();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Without a workflow the window closes at once; otherwise a false answer from requestExit()
    // keeps it open.
    if (!App::workflow || App::workflow->requestExit())
        event->accept();
    else
        event->ignore();
}

void MainWindow::applianceSetTitle(const QString& title)
{
    if (title.isEmpty())
        setWindowTitle(QCoreApplication::applicationName());
    else
        setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" - ") + title);
}

void MainWindow::applianceAttachSceneWidget(QWidget* widget)
{
    if (!widget)
        return;
    // The layout makes the widget a child of the form's widget it belongs to.
    m_ui->sceneWidgetLayout->addWidget(widget);
    widget->show();
}

void MainWindow::applianceDetachSceneWidget(QWidget* widget)
{
    if (!widget)
        return;
    // Taking a widget out of a layout does not change its parent, so without hiding it would stay
    // visible in the window.
    widget->hide();
    m_ui->sceneWidgetLayout->removeWidget(widget);
}

void MainWindow::clearLayout(QLayout* layout)
{
    // takeAt() hands over the layout item, which is deleted here. The widget in it is only hidden
    // and can be placed again later; items such as spacers have none.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->hide();
        delete item;
    }
}

void MainWindow::applianceSetTopbar(const QList<QWidget*>& widgets)
{
    clearLayout(m_ui->applianceLeftBarLayout);
    clearLayout(m_ui->applianceRightBarLayout);
    for (QWidget* widget : widgets) {
        // A widget picks its side through this dynamic property. If it was never set, the value
        // reads as false and the widget goes left.
        if (widget->property("@rightBar").toBool())
            m_ui->applianceRightBarLayout->addWidget(widget);
        else
            m_ui->applianceLeftBarLayout->addWidget(widget);
        widget->setFixedHeight(topBarHeight);
        widget->show();
    }
    m_ui->topBar->setVisible(!widgets.isEmpty());
}

void MainWindow::applianceSetBottombar(const QList<QWidget*>& widgets)
{
    fillBar(m_ui->bottomBar, m_ui->applianceBottomBarLayout, widgets,
            [](QWidget* widget) { widget->setFixedHeight(bottomBarHeight); });
}

void MainWindow::applianceSetRightbar(const QList<QWidget*>& widgets)
{
    fillBar(m_ui->applianceToolBar, m_ui->applianceToolBarLayout, widgets,
            [](QWidget* widget) { widget->setFixedWidth(rightBarWidth); });
}

// The size function is a plain pointer, so the lambdas passed in cannot capture anything and rely
// on the constants above.
void MainWindow::fillBar(QWidget* bar, QLayout* layout, const QList<QWidget*>& widgets, void (*fixSize)(QWidget*))
{
    // Has to come before the loop: a widget in both the old and the new list is hidden here and
    // shown again below.
    clearLayout(layout);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget);
        fixSize(widget);
        widget->show();
    }
    // An empty list thus clears the bar and hides it.
    bar->setVisible(!widgets.isEmpty());
}

// Accepts any key and value without effect.
void MainWindow::applianceSetValue(unsigned int key, const QVariant& value)
{
    Q_UNUSED(key);
    Q_UNUSED(value);
}
