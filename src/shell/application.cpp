#include "shell/application.h"

#include "settings/helpers.h"
#include "model/error.h"

clsApplication::clsApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool clsApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const clsError& error) {
        Show_Error(error.Description(), QString(), QString(), error.Number());
    } catch (const std::exception& error) {
        Show_Error(QString::fromLocal8Bit(error.what()), QString(), QString(), 0);
    }
    return false;
}
