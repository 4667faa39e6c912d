/*
 * Counts the live busy and normal objects in two atomic counters and mirrors them onto Qt's stack
 * of override cursors. Busy_Pointer_Shown reads only the counters, so its answer needs no window
 * system.
 */
#include "model/busy_pointer.h"

#include <QCursor>
#include <QGuiApplication>

#include <atomic>

namespace {

// Busy objects alive, and whether the one shown on top is the busy pointer.
std::atomic<int> Busy_Depth{0};
std::atomic<int> Normal_Depth{0};

bool Has_Gui()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

}

clsBusy_Pointer::clsBusy_Pointer()
{
    ++Busy_Depth;
    if (Has_Gui())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

clsBusy_Pointer::~clsBusy_Pointer()
{
    if (Has_Gui())
        QGuiApplication::restoreOverrideCursor();
    --Busy_Depth;
}

clsNormal_Pointer::clsNormal_Pointer()
{
    // With no busy pointer to cover, nothing is pushed and m_Pushed stays false; the destructor
    // must then pop nothing, or it would take another object's cursor.
    if (Busy_Depth.load() == 0)
        return;
    m_Pushed = true;
    ++Normal_Depth;
    if (Has_Gui())
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
}

clsNormal_Pointer::~clsNormal_Pointer()
{
    if (!m_Pushed)
        return;
    if (Has_Gui())
        QGuiApplication::restoreOverrideCursor();
    --Normal_Depth;
}

bool Busy_Pointer_Shown()
{
    return Busy_Depth.load() > 0 && Normal_Depth.load() == 0;
}
