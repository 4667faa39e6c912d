#pragma once

#include <QApplication>

#include <memory>

class QTranslator;

// The program's application object. It sets the program's locale and loads Qt's own Russian
// texts (standard buttons, text-box context menus) whatever the desktop's language. An error
// that escapes an event handler is shown in the standard error box and the program goes on.
class clsApplication : public QApplication
{
public:
    clsApplication(int& argc, char** argv);
    ~clsApplication() override;
    bool notify(QObject* receiver, QEvent* event) override;

    // Whether Qt's Russian texts were found and installed.
    bool Qt_Texts_Loaded() const { return m_Qt_Texts_Loaded; }

private:
    std::unique_ptr<QTranslator> m_Qt_Texts;
    bool m_Qt_Texts_Loaded = false;
};
