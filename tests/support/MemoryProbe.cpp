/*
 * Starts the running program again as a child process and turns its output, its failure or its
 * overrun into a report. run() hands the scenario name over in the environment, where
 * childScenario() finds it in the child, and keeps the parent's event loop turning through
 * waitUntil() until the child ends or its time is up. Peak serves the code being measured: it
 * takes a baseline when constructed and subtracts it from a later reading.
 */
#include "MemoryProbe.h"

#include "ProcessMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

namespace {

const char scenarioVariable[] = "VELLUMAR_MEMORY_PROBE";

} // namespace

// Tests the condition before entering the loop, so one that already holds returns without handling
// events. The last test after the loop decides the result: a condition that came true just as the
// deadline fired still counts.
bool MemoryProbe::waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    look.start(20);
    deadline.start(timeoutMs);
    if (!done())
        loop.exec();
    return done();
}

QString MemoryProbe::childScenario()
{
    return qEnvironmentVariable(scenarioVariable);
}

MemoryProbe::Peak::Peak()
    : m_idleKiB(ProcessMemory::resetPeak())
{
}

qint64 MemoryProbe::Peak::grownKiB() const
{
    return ProcessMemory::statusKiB("VmHWM:") - m_idleKiB;
}

QString MemoryProbe::Report::value(const QString& key) const
{
    // The space belongs to the prefix, so the key "peak" does not match a line "peakKiB 12". The
    // first matching line wins.
    const QString prefix = key + QLatin1Char(' ');
    for (const QString& line : lines)
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return QString();
}

MemoryProbe::Report MemoryProbe::run(const QString& scenario, const QStringList& arguments, int timeoutMs,
                                     Deadline deadline)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(scenarioVariable), scenario);
    // Under AddressSanitizer freed blocks wait in a quarantine of up to
    // 256 MB before reuse, which would count as the child's growth; a small
    // one keeps the figure the program's own. Without the sanitizer the
    // variable is read by nobody.
    QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    if (!sanitizer.isEmpty())
        sanitizer += QLatin1Char(':');
    environment.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer + QStringLiteral("quarantine_size_mb=4"));

    QProcess child;
    child.setProcessEnvironment(environment);
    QByteArray output;
    QElapsedTimer clock;
    QObject::connect(&child, &QProcess::readyReadStandardOutput, &child, [&] {
        output += child.readAllStandardOutput();
        if (deadline == Deadline::Quiet)
            clock.restart();
    });
    child.start(QCoreApplication::applicationFilePath(), arguments);
    Report report;
    if (!child.waitForStarted(timeoutMs)) {
        report.problem = QStringLiteral("the child did not start: ") + child.errorString();
        return report;
    }
    // Waits with the event loop running, so the parent's server answers;
    // a plain loop, as QTest's waits nap between rounds and would slow it.
    clock.start();
    const auto ended = [&] { return child.state() == QProcess::NotRunning; };
    bool inTime = ended();
    // With Deadline::Quiet the clock restarts at each output, so an expired wait need not be the
    // end. With a timeout of 10000 ms and output at 7000 ms, the first wait gives up with the
    // clock at 3000 and a second one gets 7000 ms. With Deadline::Whole nothing is left after the
    // first.
    for (qint64 left = timeoutMs; !inTime && left > 0; left = timeoutMs - clock.elapsed())
        inTime = waitUntil(ended, int(left));
    if (!inTime) {
        child.kill();
        child.waitForFinished();
        report.problem = QStringLiteral("the child did not end in time");
    }
    // Picks up what arrived after the last readyRead; after a kill this keeps the lines printed so
    // far in the report.
    output += child.readAllStandardOutput();
    report.lines = QString::fromLocal8Bit(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    if (report.problem.isEmpty() && (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0))
        report.problem = QStringLiteral("the child failed (status %1)").arg(child.exitCode());
    report.ran = report.problem.isEmpty();
    if (!report.ran)
        report.problem += QStringLiteral("; its errors: ") + errors.right(4000);
    return report;
}
