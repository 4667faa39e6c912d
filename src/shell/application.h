#pragma once

#include <QApplication>

// The program's application object. An error that escapes an event handler is shown in the
// standard error box and the program goes on.
class clsApplication : public QApplication
{
public:
    clsApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
