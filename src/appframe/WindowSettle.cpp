/*
 * Works out when a freshly shown window has stopped changing size and runs deferred work at that
 * point. Two single-shot timers drive it: the event filter restarts the quiet timer at each change
 * of the window, while the deadline timer runs once from construction. The quiet timer leads to
 * checkQuiet(), which may decline; the deadline goes straight to settle(). The settled state is
 * final and is announced once through windowSettled().
 */
#include "appframe/WindowSettle.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

WindowSettle::WindowSettle(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietPeriodMs);
    connect(&m_quiet, &QTimer::timeout, this, &WindowSettle::checkQuiet);
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(maximumWaitMs);
    connect(&m_deadline, &QTimer::timeout, this, &WindowSettle::settle);
    window->installEventFilter(this);
    // Exposure is told to the native window only.
    if (QWindow* handle = window->windowHandle())
        handle->installEventFilter(this);
    // Both start here, so a window that sends no further events is still checked after 250 ms.
    m_quiet.start();
    m_deadline.start();
}

WindowSettle* WindowSettle::watch(QWidget* window)
{
    if (!window)
        return nullptr;
    window = window->window();
    if (WindowSettle* existing = of(window))
        return existing;
    return new WindowSettle(window);
}

WindowSettle* WindowSettle::of(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    // Direct children only: a dialog is a child object of its parent window and may have a watcher
    // of its own, which a recursive search could return instead.
    return widget->window()->findChild<WindowSettle*>(QString(), Qt::FindDirectChildrenOnly);
}

bool WindowSettle::isSettled(const QWidget* widget)
{
    if (!widget)
        return false;
    if (const WindowSettle* watcher = of(widget))
        return watcher->settled() && widget->window()->isVisible();
    return widget->window()->isVisible();
}

void WindowSettle::whenSettled(QWidget* widget, QObject* context, std::function<void()> action)
{
    WindowSettle* watcher = of(widget);
    if (!watcher || watcher->settled()) {
        action();
        return;
    }
    // The connection goes with context, so the action may safely use it, and single-shot drops the
    // action after its one run.
    connect(watcher, &WindowSettle::windowSettled, context, std::move(action), Qt::SingleShotConnection);
}

bool WindowSettle::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_settled && m_window && (watched == m_window || watched == m_window->windowHandle())) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::WindowStateChange:
        case QEvent::Expose:
        case QEvent::LayoutRequest:
            // Starting a running timer begins its period anew: events at 0, 200 and 400 ms put the
            // check at 650 ms.
            m_quiet.start();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool WindowSettle::coversItsScreen() const
{
    const QScreen* screen = m_window->screen();
    if (!screen)
        return true;
    // The frame of a maximised window fills the work area; a manager's own
    // strips (panels, a dock) may leave a little, never a third.
    const QRect area = screen->availableGeometry();
    const QRect frame = m_window->frameGeometry();
    // Nine tenths in each direction, in whole numbers: a work area of 1920 x 1040 needs a frame of
    // at least 1728 x 936.
    return frame.width() * 10 >= area.width() * 9 && frame.height() * 10 >= area.height() * 9;
}

void WindowSettle::checkQuiet()
{
    if (m_settled || !m_window)
        return;
    const QWindow* handle = m_window->windowHandle();
    // Returning leaves the quiet timer stopped. The next filtered event starts it again; failing
    // that, the deadline settles the window.
    if (!m_window->isVisible() || !handle || !handle->isExposed())
        return;
    if (m_window->isMaximized() && !coversItsScreen())
        return;
    settle();
}

void WindowSettle::settle()
{
    if (m_settled)
        return;
    // Set before the signal, so a slot that calls whenSettled() again has its action run at once.
    m_settled = true;
    m_quiet.stop();
    m_deadline.stop();
    if (m_window) {
        m_window->removeEventFilter(this);
        if (QWindow* handle = m_window->windowHandle())
            handle->removeEventFilter(this);
    }
    emit windowSettled();
}
