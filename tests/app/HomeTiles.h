#pragma once

// Starts a mode as a user does: a click on the middle of its tile on the
// home screen of a main window that has come up.

#include "appframe/App.h"
#include "appframe/Workflow.h"
#include "home/HomeScene.h"

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QTest>
#include <QWidget>

// The home screen shows two tiles: the montage first, then the collage.
// False when the home screen does not come up as that.
inline bool clickHomeTile(QWidget* window, int index)
{
    if (!QTest::qWaitFor([] { return App::workflow && App::workflow->nodeCount() == 1; }, 20000))
        return false;
    const auto views = window->findChildren<QGraphicsView*>();
    for (QGraphicsView* view : views) {
        auto* home = qobject_cast<HomeScene*>(view->scene());
        if (!home)
            continue;
        if (home->tiles().size() != 2)
            return false;
        const QPointF centre = home->tiles().at(index)->sceneBoundingRect().center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(centre));
        return true;
    }
    return false;
}
