/*
 * Carries out window, mail and edit requests through Qt and the session bus. An edit action starts
 * at the focus widget and climbs the parents in sendEditAction(), while sendEditActionTo() tries
 * one widget: first a slot called by name, then an action bound to the standard key. The two
 * functions that trigger a widget directly share one file-scope flag, which refuses a dispatch
 * started inside another.
 */
#include "desktop/MacOSUI.h"

#include "desktop/SupportContact.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaMethod>
#include <QNativeGestureEvent>
#include <QPointer>
#include <QUrlQuery>

#include <cmath>

namespace {

// The strings must be in Qt's normalised form, because indexOfMethod() compares them literally: a
// stray space would make the lookup fail.
const char* slotSignature(MacOSUI::EditAction action)
{
    switch (action) {
    case MacOSUI::EditAction::Copy: return "copy()";
    case MacOSUI::EditAction::Paste: return "paste()";
    case MacOSUI::EditAction::SelectAll: return "selectAll()";
    }
    return "";
}

QKeySequence::StandardKey standardKey(MacOSUI::EditAction action)
{
    switch (action) {
    case MacOSUI::EditAction::Copy: return QKeySequence::Copy;
    case MacOSUI::EditAction::Paste: return QKeySequence::Paste;
    case MacOSUI::EditAction::SelectAll: return QKeySequence::SelectAll;
    }
    return QKeySequence::UnknownKey;
}

// Finds the slot at run time through the meta-object, so a widget class with a matching slot
// answers without a cast to it. False lets the caller go on to the next way of answering.
bool invokeSlot(QWidget* widget, const char* signature)
{
    const QMetaObject* meta = widget->metaObject();
    const int index = meta->indexOfMethod(signature);
    if (index < 0)
        return false;
    const QMetaMethod method = meta->method(index);
    // The meta-object also lists protected and private slots, and a call by index would get past
    // their C++ access. Signals need a test of their own: invoking one would emit it instead of
    // doing the edit.
    if (method.access() != QMetaMethod::Public || method.methodType() == QMetaMethod::Signal)
        return false;
    // The direct connection runs the slot before invoke() returns, so the dispatching flag still
    // covers it. True means that the call was made, not that the slot changed anything: a copy()
    // with nothing selected still takes the action.
    return method.invoke(widget, Qt::DirectConnection);
}

bool triggerBoundAction(QWidget* widget, QKeySequence::StandardKey key)
{
    if (!widget)
        return false;
    // One standard key can have several bindings on a platform, such as Ctrl+C and Ctrl+Insert for
    // Copy, so each binding is looked for among the action's shortcuts.
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
    const QList<QAction*> actions = widget->actions();
    for (QAction* action : actions) {
        // trigger() does nothing on a disabled action, yet it would count as taken here and keep a
        // later action or a parent from answering.
        if (!action->isEnabled())
            continue;
        const QList<QKeySequence> shortcuts = action->shortcuts();
        for (const QKeySequence& binding : bindings) {
            if (shortcuts.contains(binding)) {
                action->trigger();
                return true;
            }
        }
    }
    return false;
}

double unitComponent(double value)
{
    // Comparisons with NaN are false, so a clamp's result would hang on the order of its
    // comparisons; this test settles it first. Otherwise 1.7 becomes 1 and -0.2 becomes 0.
    if (std::isnan(value))
        return 0.0;
    return qBound(0.0, value, 1.0);
}

void openContainingFolder(const QString& absolutePath)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(absolutePath).absolutePath()));
}

// Set while an action travels, so that a responder which calls back into
// the edit actions (a menu action added to a chain widget) cannot loop.
bool dispatching = false;

} // namespace

void MacOSUI::SetUpWindowTitleBar(QWidget* widget, bool keepCollectionBehaviour)
{
    Q_UNUSED(widget);
    Q_UNUSED(keepCollectionBehaviour);
}

void MacOSUI::setTitleBarColor(QWidget* widget, double red, double green, double blue)
{
    if (!widget)
        return;
    QWidget* window = widget->window();
    // Works on a copy of the window's palette and changes one role, so the other colours stay as
    // they were.
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window,
                     QColor::fromRgbF(float(unitComponent(red)), float(unitComponent(green)), float(unitComponent(blue))));
    window->setPalette(palette);
}

void MacOSUI::setWindowRepresentTitle(QWidget* widget, const QString& filePath, const QString& title)
{
    if (!widget)
        return;
    QWidget* window = widget->window();
    // An empty path is passed on as it is, so that clearing does not depend on how QFileInfo
    // resolves an empty name.
    window->setWindowFilePath(filePath.isEmpty() ? QString() : QFileInfo(filePath).absoluteFilePath());
    if (!title.isEmpty())
        window->setWindowTitle(title);
}

void MacOSUI::revealInFinder(const QString& filePath)
{
    if (filePath.isEmpty())
        return;
    // Made absolute before it leaves the program, because the file manager is another process with
    // a current folder of its own.
    const QString absolute = QFileInfo(filePath).absoluteFilePath();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openContainingFolder(absolute);
        return;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of file URIs and then a startup id, left empty here. Full encoding
    // sends a space as %20.
    message << QStringList{QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded)} << QString();
    // Asynchronous: a file manager that the bus has to start first must not
    // freeze the window meanwhile.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), QCoreApplication::instance());
    // The lambda holds its own copy of the path, since this function has long returned when the
    // reply comes. The watcher is freed with deleteLater() because it is still emitting the signal
    // at that point.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [absolute](QDBusPendingCallWatcher* call) {
        if (call->isError())
            openContainingFolder(absolute);
        call->deleteLater();
    });
}

void MacOSUI::BringWindowToFront(QWidget* widget)
{
    if (!widget)
        return;
    QWidget* window = widget->window();
    window->showNormal();
    window->activateWindow();
    window->raise();
}

QString MacOSUI::helpMailBody()
{
    return QStringList{QStringLiteral("Hello,"), QStringLiteral("Thanks for choosing our products."),
                       QStringLiteral("If you have any question or problem, we will try our best to help you.")}
        .join(QStringLiteral("\r\n"));
}

QUrl MacOSUI::helpMailUrl()
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // A mailto URL has no host part, so the address goes in as the path.
    url.setPath(QString::fromLatin1(SupportContact::mailAddress));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Help"));
    query.addQueryItem(QStringLiteral("body"), helpMailBody());
    url.setQuery(query);
    return url;
}

bool MacOSUI::help()
{
    return QDesktopServices::openUrl(helpMailUrl());
}

NativeGestureInfo MacOSUI::analysisNativeGestureEvent(const QEvent* event)
{
    NativeGestureInfo info;
    // The type test is what makes the cast below valid; a null or other event returns the
    // defaults.
    if (!event || event->type() != QEvent::NativeGesture)
        return info;
    const auto* gesture = static_cast<const QNativeGestureEvent*>(event);
    switch (gesture->gestureType()) {
    case Qt::ZoomNativeGesture:
        info.kind = 30;
        info.magnification = float(gesture->value());
        break;
    case Qt::SwipeNativeGesture:
        info.kind = 31;
        info.deltaX = float(gesture->delta().x());
        info.deltaY = float(gesture->delta().y());
        break;
    case Qt::SmartZoomNativeGesture:
        info.kind = 32;
        break;
    // Gestures such as rotation or pan end here and keep kind -1.
    default:
        break;
    }
    return info;
}

bool MacOSUI::copy()
{
    return sendEditAction(EditAction::Copy, QApplication::focusWidget());
}

bool MacOSUI::paste()
{
    return sendEditAction(EditAction::Paste, QApplication::focusWidget());
}

bool MacOSUI::selectAll()
{
    return sendEditAction(EditAction::SelectAll, QApplication::focusWidget());
}

bool MacOSUI::sendEditAction(EditAction action, QWidget* first)
{
    for (QWidget* widget = first; widget; widget = widget->parentWidget()) {
        if (sendEditActionTo(action, widget))
            return true;
        // The window itself is still asked, but nothing above it. A dialog can have the main
        // window as its parent, and without this stop a copy in the dialog could act on the main
        // window.
        if (widget->isWindow())
            break;
    }
    return false;
}

bool MacOSUI::sendEditActionTo(EditAction action, QWidget* widget)
{
    if (!widget || dispatching)
        return false;
    // The flag is cleared at one place below. A return added in between would leave it set, and
    // every later edit action would be refused.
    dispatching = true;
    // Their line edit is a private child that never holds the focus itself.
    QWidget* target = widget;
    if (qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QComboBox*>(widget)) {
        if (auto* edit = widget->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
            target = edit;
    }
    // The slot is looked for on the inner line edit, the bound action on the widget itself. The
    // action is tried only when no slot answered, so one request is not carried out twice.
    const bool taken = invokeSlot(target, slotSignature(action)) || triggerBoundAction(widget, standardKey(action));
    dispatching = false;
    return taken;
}

bool MacOSUI::triggerBoundEditAction(EditAction action, QWidget* widget)
{
    if (dispatching)
        return false;
    dispatching = true;
    const bool taken = triggerBoundAction(widget, standardKey(action));
    dispatching = false;
    return taken;
}

namespace {

// A window manager draws the title bold and centred between the window's
// icon and its iconify, maximise and close buttons (openbox's default
// theme needs some 105 pixels beside the title). A message box is only as
// wide as Qt's allowance of some 50 pixels beside a plain title, so a
// longer (translated) title came out cut; a row of that width keeps it
// whole.
void keepTitleWhole(QMessageBox* box)
{
    constexpr int titleBarButtons = 120;
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    // The extra row needs the message box's layout to be a grid; with another layout the box keeps
    // its width.
    if (!grid)
        return;
    QFont font = box->font();
    font.setBold(true);
    const QMargins margins = grid->contentsMargins();
    // The layout adds its margins again, so they come off here. A title 200 pixels wide with
    // margins of 10 at each side gives 200 + 120 - 20 = 300, and the box becomes at least 320
    // wide.
    const int wanted = QFontMetrics(font).horizontalAdvance(box->windowTitle()) + titleBarButtons
        - margins.left() - margins.right();
    // Row rowCount() is the first one below the existing rows. The spacer spans all columns and
    // has no height of its own.
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
        grid->columnCount());
}

} // namespace

void MacOSUI::about()
{
    // The pointer turns null when the closed box deletes itself, so the next call builds a new
    // one.
    static QPointer<QMessageBox> box;
    if (!box) {
        const QString name = QGuiApplication::applicationDisplayName();
        box = new QMessageBox(QApplication::activeWindow());
        box->setObjectName(QStringLiteral("MacOSUIAboutBox"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowTitle(tr("About %1").arg(name));
        box->setTextFormat(Qt::RichText);
        // The text is shown as rich text, so name and version are escaped: a name with "&" or "<"
        // appears as written.
        box->setText(QStringLiteral("<h3>%1</h3><p>%2</p>")
                         .arg(name.toHtmlEscaped(),
                              tr("Version %1").arg(QCoreApplication::applicationVersion()).toHtmlEscaped()));
        const QIcon icon = QApplication::windowIcon();
        if (!icon.isNull())
            box->setIconPixmap(icon.pixmap(64, 64));
        box->setStandardButtons(QMessageBox::Ok);
        box->setModal(false);
        // The title must be set by now, since its width is measured here.
        keepTitleWhole(box);
    }
    box->show();
    box->raise();
    box->activateWindow();
}
