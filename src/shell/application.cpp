#include "shell/application.h"

#include "settings/helpers.h"
#include "settings/program_locale.h"
#include "model/error.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt's Russian texts, with the standard OK button in Cyrillic letters as Russian boxes read
// (Qt's own translation leaves it in Latin ones).
class clsQt_Russian_Texts : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        if (qstrcmp(context, "QPlatformTheme") == 0 && qstrcmp(source, "OK") == 0)
            return QStringLiteral("ОК");
        return QTranslator::translate(context, source, disambiguation, n);
    }
};

}

clsApplication::clsApplication(int& argc, char** argv)
    : QApplication(argc, argv), m_Qt_Texts(std::make_unique<clsQt_Russian_Texts>())
{
    Use_Program_Locale();
    // Without the translations the program still works, with English standard buttons.
    m_Qt_Texts_Loaded = m_Qt_Texts->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
                        && installTranslator(m_Qt_Texts.get());
    if (!m_Qt_Texts_Loaded)
        qWarning("Qt's Russian translations (qtbase_ru.qm) were not found in %s",
                 qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
}

clsApplication::~clsApplication() = default;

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
