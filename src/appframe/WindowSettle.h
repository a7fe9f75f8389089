#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

// Tells when a top-level window just shown has the size the window system
// gives it. Under a window manager a window asked to show maximised is
// first laid out at its own size and only later grown, in as many steps as
// the manager likes; what is laid out meanwhile is a size the user never
// sees. The window counts as settled once it is exposed, has stayed still
// for quietPeriodMs and, when maximised was asked, covers most of its
// screen; at the latest maximumWaitMs after it was watched, for a window
// system that never grants the request.
//
// The watcher is a child of the window. GUI thread only.
class WindowSettle : public QObject
{
    Q_OBJECT

public:
    static constexpr int quietPeriodMs = 250;
    static constexpr int maximumWaitMs = 2500;

    // Starts watching a top-level window (call it once shown); a window
    // watched already keeps its watcher.
    static WindowSettle* watch(QWidget* window);
    // The watcher of this widget's window, if any.
    static WindowSettle* of(const QWidget* widget);
    // A watched window once settled; a window nobody watches once visible.
    static bool isSettled(const QWidget* widget);
    // Runs action once the widget's window is settled: at once when it is
    // or when nobody watches it, else later unless context is gone first.
    static void whenSettled(QWidget* widget, QObject* context, std::function<void()> action);

    bool settled() const { return m_settled; }

signals:
    void windowSettled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowSettle(QWidget* window);
    void checkQuiet();
    void settle();
    bool coversItsScreen() const;

    QPointer<QWidget> m_window;
    QTimer m_quiet;
    QTimer m_deadline;
    bool m_settled = false;
};
