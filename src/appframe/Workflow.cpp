/*
 * Keeps the stack of appliances and carries out the commands that change it. Operations such as
 * startCanvas() only append to the queue; slotProcessQueue() later takes the commands in order,
 * and closeDownTo() and createAndPush() change the stack through popNode() and pushNode().
 * Quitting bypasses the queue: requestExit() closes the nodes directly. The flags m_processing and
 * m_exiting keep these two paths from walking the stack at the same time, since both may stop at a
 * question that runs an event loop.
 */
#include "appframe/Workflow.h"

#include "appframe/AbstractAppliance.h"
#include "appframe/AbstractScene.h"
#include "appframe/App.h"
#include "appframe/Container.h"
#include "appframe/Settings.h"
#include "appframe/WindowSettle.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>

Workflow* App::workflow = nullptr;

Workflow::Workflow(PlugGui::Container* container, QObject* parent, const Creators& creators)
    : QObject(parent)
    , m_container(container)
    , m_creators(creators)
{
    // Registered before anything is started, so an appliance made by pushHome() below can already
    // reach the workflow.
    App::workflow = this;

    const QString project = startProject(Settings::defaultSettings()->commandlineUrls());
    if (project.isEmpty()) {
        pushHome();
        return;
    }
    // The project is read into a canvas of the size the user will see, and
    // a refusal is shown over a window laid out, not over one the window
    // manager is still sizing.
    WindowSettle::whenSettled(m_container, this, [this, project] {
        // A refusal has queued nothing, so without the home appliance the stack would stay empty.
        if (!loadCanvas_A(project))
            pushHome();
    });
}

QString Workflow::startProject(const QStringList& commandlineUrls)
{
    if (commandlineUrls.size() == 1 && App::validateCollageUrl(commandlineUrls.first()))
        return commandlineUrls.first();
    return QString();
}

Workflow::~Workflow()
{
    // Without a save popNode() cannot fail, so each pass removes one node and the loop ends.
    while (!m_stack.isEmpty()) {
        qWarning("Workflow::~Workflow: not empty stack. dropping all");
        popNode(false);
    }
    // A workflow made later may have registered itself meanwhile; its entry must stay.
    if (App::workflow == this)
        App::workflow = nullptr;
    m_container = nullptr;
}

void Workflow::scheduleCommand(const Workflow::Command& command)
{
    if (!m_queueTimer) {
        m_queueTimer = new QTimer(this);
        m_queueTimer->setSingleShot(true);
        connect(m_queueTimer, &QTimer::timeout, this, &Workflow::slotProcessQueue);
    }
    m_queue.append(command);
    // The timer fires only after control is back in the event loop, so an appliance can schedule
    // its own closing without being deleted inside its own method. Commands scheduled in one go
    // are run in one pass.
    m_queueTimer->start(0);
}

void Workflow::slotProcessQueue()
{
    // The question of a running command spins an event loop in which the timer may fire. Returning
    // loses nothing: the loop of the outer call tests m_queue again and takes the new commands,
    // unless the current one fails and clears the queue.
    if (m_processing) {
        qWarning("Workflow::slotProcessQueue: nesting detected -FIXME-");
        return;
    }
    if (m_exiting) {
        // requestExit() starts the queue again when the user stays.
        return;
    }
    m_processing = true;
    while (!m_queue.isEmpty()) {
        const Command command = m_queue.takeFirst();
        // Later commands count on the earlier ones. When the user cancels the CloseDownTo of
        // startCanvas(), the OpenCollage behind it must not run over the work just kept.
        if (!processCommand(command))
            m_queue.clear();
    }
    m_processing = false;

    if (m_closeDeferred) {
        m_closeDeferred = false;
        // Queued, so the close arrives after this slot has returned and requestExit() no longer
        // finds m_processing set.
        if (m_container)
            QMetaObject::invokeMethod(m_container.data(), "close", Qt::QueuedConnection);
    }
}

bool Workflow::processCommand(const Workflow::Command& command)
{
    switch (command.type) {
    case CloseDownTo:
        return closeDownTo(command.param.toInt());
    case OpenCollage:
    case OpenZorivuv:
    case OpenZorivuvTiles:
    case OpenPanorama:
        return createAndPush(command);
    case OpenZorivuvResult:
    case OpenPanoramaRetouch: {
        // Exactly the stored type: a QImage converts to a QPixmap and back,
        // and would make the wrong step out of the wrong result.
        const int wanted = command.type == OpenZorivuvResult ? QMetaType::QPixmap : QMetaType::QImage;
        if (command.param.typeId() != wanted) {
            qWarning("Workflow::processCommand: command %d needs a %s, not '%s'", command.type,
                QMetaType(wanted).name(), command.param.typeName() ? command.param.typeName() : "null");
            return false;
        }
        return createAndPush(command);
    }
    default:
        return false;
    }
}

// Asks about each changed node separately, from the top down. A Cancel or a failed save stops
// there, and the nodes above it stay closed. With three nodes and level 0, raised to 1, the third
// and then the second are popped and the bottom one remains.
bool Workflow::closeDownTo(int level)
{
    if (level <= 0)
        level = 1;
    while (m_stack.size() > level) {
        // A copy, because the stack may change while the question is open and a reference into it
        // could dangle.
        const Node top = m_stack.last();
        if (top.home)
            return true;
        bool save = false;
        if (top.appliance->appliancePendingChanges()) {
            const QMessageBox::StandardButton answer = QMessageBox::question(m_container, tr("Closing File"),
                tr("Do you want to save your changes?"),
                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
            if (answer == QMessageBox::Cancel)
                return false;
            // The question ran an event loop; close only what was asked about.
            if (m_stack.isEmpty() || m_stack.last().appliance != top.appliance)
                continue;
            save = answer == QMessageBox::Save;
        }
        if (!popNode(save))
            return false;
    }
    return true;
}

bool Workflow::createAndPush(const Workflow::Command& command)
{
    const auto creator = m_creators.commands.find(command.type);
    // An entry may hold an empty std::function, and calling that would throw.
    if (creator == m_creators.commands.end() || !creator->second) {
        qWarning("Workflow::processCommand: no appliance is known for command %d", command.type);
        return false;
    }
    CreateRequest request;
    request.param = command.param;
    // Without a container the request keeps its default of 72 dpi.
    if (m_container) {
        request.dpiX = m_container->physicalDpiX();
        request.dpiY = m_container->physicalDpiY();
    }
    request.canvasParent = this;
    PlugGui::AbstractAppliance* appliance = creator->second(request);
    if (!appliance) {
        qWarning("Workflow::processCommand: command %d made no appliance", command.type);
        return false;
    }
    pushNode(Node {appliance, false});
    return true;
}

void Workflow::pushHome()
{
    PlugGui::AbstractAppliance* home = m_creators.home ? m_creators.home() : nullptr;
    if (!home) {
        qWarning("Workflow::Workflow: no home appliance to start on");
        return;
    }
    pushNode(Node {home, true});
}

void Workflow::pushNode(const Workflow::Node& node)
{
    if (!node.appliance)
        return;
    // Only the top appliance is attached, so the one being covered leaves the container before the
    // new one enters. popNode() attaches it again.
    if (!m_stack.isEmpty() && m_container)
        m_stack.last().appliance->removeFromApplianceContainer();
    m_stack.append(node);
    if (m_container)
        node.appliance->addToApplianceContainer(m_container);
}

bool Workflow::popNode(bool save)
{
    if (m_stack.isEmpty())
        return true;
    PlugGui::AbstractAppliance* appliance = m_stack.last().appliance;
    // The save comes before any other step, so a failure leaves the node whole, with its scene and
    // still attached.
    if (save && appliance->appliancePendingChanges() && !appliance->applianceSave(QString()))
        return false;

    // The scene is deleted while its appliance still lives but no longer holds it. Deleting it
    // also removes it from the workflow's child objects, so it is not deleted a second time with
    // the workflow. Null gives only a warning, and the pop goes on.
    if (AbstractScene* scene = appliance->takeScene())
        delete scene;
    else
        qWarning("Workflow::popNode: pop of appliance '%s' not handled", qPrintable(appliance->applianceName()));
    if (m_container)
        appliance->removeFromApplianceContainer();
    // Off the stack before it dies, so nothing its destructor reaches sees it.
    m_stack.removeLast();
    delete appliance;
    // When several levels are closed in a row, each uncovered node is attached here and detached
    // again by the next pop.
    if (m_container && !m_stack.isEmpty())
        m_stack.last().appliance->addToApplianceContainer(m_container);
    return true;
}

void Workflow::startCanvas()
{
    scheduleCommand({CloseDownTo, QVariant()});
    scheduleCommand({OpenCollage, QVariant()});
}

void Workflow::startZorivuv()
{
    scheduleCommand({CloseDownTo, QVariant()});
    scheduleCommand({OpenZorivuv, QVariant()});
}

void Workflow::startPanorama(const QStringList& photos)
{
    scheduleCommand({CloseDownTo, QVariant()});
    scheduleCommand({OpenPanorama, photos.isEmpty() ? QVariant() : QVariant(photos)});
}

bool Workflow::loadCanvas_A(const QString& path)
{
    QString file = path;
    if (file.isEmpty() && m_creators.askProjectFile)
        file = m_creators.askProjectFile();
    if (file.isEmpty())
        return false;
    // A file that cannot be opened must not cost the work open now a
    // question about it, or the work itself.
    if (m_creators.checkProjectFile && !m_creators.checkProjectFile(file))
        return false;
    scheduleCommand({CloseDownTo, QVariant()});
    scheduleCommand({OpenCollage, file});
    return true;
}

void Workflow::popCurrentAppliance()
{
    // The level is fixed when scheduled: with three nodes it is 2, and two calls made before the
    // queue runs still close only one node. With one node it is 0, which closeDownTo() raises to
    // 1, so that node stays.
    if (!m_stack.isEmpty())
        scheduleCommand({CloseDownTo, int(m_stack.size() - 1)});
}

void Workflow::slotNodeClicked(uint level)
{
    scheduleCommand({CloseDownTo, level});
}

bool Workflow::anyPendingChanges() const
{
    for (const Node& node : m_stack) {
        if (node.appliance->appliancePendingChanges())
            return true;
    }
    return false;
}

bool Workflow::requestExit()
{
    if (m_processing || m_exiting) {
        // The running command or quit still walks the stack; closing nodes
        // under it would delete what it holds. A running quit closes the
        // window itself; after a command the close is asked again.
        qWarning("Workflow::requestExit: busy, the close waits for the current command");
        if (m_processing)
            m_closeDeferred = true;
        return false;
    }

    m_exiting = true;
    // The flag covers the event loop of the question: a timer firing meanwhile leaves the queue
    // alone, and a second close request is refused.
    const bool done = confirmAndCloseAll();
    m_exiting = false;

    // Commands may have arrived during the question. After a full quit they are dropped, or they
    // would open appliances on the emptied stack; when the user stays, their timer may already
    // have fired in vain and is started again.
    if (done)
        m_queue.clear();
    else if (!m_queue.isEmpty() && m_queueTimer)
        m_queueTimer->start(0);
    return done;
}

bool Workflow::confirmAndCloseAll()
{
    bool save = false;
    // Pending changes are asked about on a lone node too (a project opened
    // from the command line), or quitting would drop them silently.
    if (anyPendingChanges()) {
        const QMessageBox::StandardButton answer = QMessageBox::question(m_container, tr("Quit"),
            tr("Are you sure you want to quit and lose your changes?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        if (answer == QMessageBox::Cancel)
            return false;
        // One answer serves all nodes, unlike in closeDownTo(). popNode() still saves only those
        // with pending changes.
        save = answer == QMessageBox::Save;
    } else if (m_stack.size() >= 2) {
        // Several nodes without changes still get a question, with Cancel as the default; a lone
        // unchanged node closes without one.
        const QMessageBox::StandardButton answer = QMessageBox::question(m_container, tr("Quit"),
            tr("Are you sure you want to quit?"), QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer != QMessageBox::Yes)
            return false;
    }
    while (!m_stack.isEmpty()) {
        // A failed save ends the quit here. The nodes above are already gone, and the program goes
        // on with the rest.
        if (!popNode(save))
            return false;
    }
    return true;
}

QString Workflow::applianceName() const
{
    if (m_stack.isEmpty())
        return QGuiApplication::applicationDisplayName();
    return m_stack.last().appliance->applianceName();
}

bool Workflow::applianceCommand(int command)
{
    if (!m_stack.isEmpty())
        m_stack.last().appliance->applianceCommand(command);
    return false;
}

PlugGui::AbstractAppliance* Workflow::currentAppliance() const
{
    return m_stack.isEmpty() ? nullptr : m_stack.last().appliance;
}
