#pragma once

#include "MemoryProbe.h"

#include <QtTest>

#include <initializer_list>

namespace MemoryProbe {

// One scenario a test program can be started again for.
struct Scenario
{
    const char* name;
    int (*child)(const QStringList& arguments);
};

// The main of a test program with child scenarios: under an application
// object of class `App` (set up as QTEST_MAIN does), runs the scenario this
// process was started for with the program's arguments, or else the tests
// of `Test`. A scenario name nobody knows fails at once, so that a typo
// cannot pass as a child that printed nothing.
template <class App, class Test>
int testMain(int argc, char** argv, std::initializer_list<Scenario> scenarios)
{
    App app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const QString wanted = childScenario();
    if (!wanted.isEmpty()) {
        for (const Scenario& scenario : scenarios)
            if (wanted == QLatin1String(scenario.name))
                return scenario.child(QCoreApplication::arguments());
        return 3;
    }
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace MemoryProbe
