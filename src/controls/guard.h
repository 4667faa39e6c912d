#pragma once

#include "model/error.h"
#include "settings/helpers.h"

#include <exception>

// Runs the body of an event handler. An error that escapes it is shown in the standard error
// box with the window's module and the handler's name, and the action stops there: Qt's
// event code must never see an exception, and the program goes on with nothing lost.
// False when an error stopped the body: a caller may then leave out what would follow it.
template <class F>
bool Guarded(const char* module, const char* procedure, F&& body)
{
    try {
        body();
        return true;
    } catch (const clsError& e) {
        Show_Error(e.Description(), QString::fromUtf8(module), QString::fromUtf8(procedure), e.Number());
    } catch (const std::exception& e) {
        Show_Error(QString::fromLocal8Bit(e.what()), QString::fromUtf8(module), QString::fromUtf8(procedure), 0);
    }
    return false;
}
