#pragma once

#include <QObject>
#include <QString>

// A part or control of a window found by its object name; the test run stops, naming it, when
// there is none of that type, so that a renamed control fails loudly instead of as a null
// pointer.
template <class T>
T* Child(const QObject* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("the window has no %s of that type", name);
    return found;
}
