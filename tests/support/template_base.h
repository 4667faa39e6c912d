#pragma once

// A base folder of its own for the export tests: made the program's base folder, holding the
// built spreadsheet templates in its templates folder, with the workbooks stored in its "out"
// folder ("Export_Folder" of the settings, which must be set up first).

#include "model/shared_values.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class clsTemplate_Base
{
public:
    clsTemplate_Base()
    {
        Bases_Dir = m_Dir.path();
        Templates_Subdir = QStringLiteral("Шаблоны");
        m_Ready = m_Dir.isValid() && QDir(Bases_Dir).mkpath(Templates_Subdir);
        for (const char* name : {"calc.xlt", "menucalc.xlt", "trebovanie.xlt"})
            m_Ready = QFile::copy(QStringLiteral(KOLMIRT_TEST_TEMPLATES "/") + QLatin1String(name),
                                  Template(QLatin1String(name)))
                      && m_Ready;
        Reg_Save(1, QStringLiteral("Export_Folder"), Out());
    }

    // Whether the folder was made and the templates copied into it.
    bool Is_Ready() const { return m_Ready; }
    QString Path() const { return m_Dir.path(); }
    QString Out() const { return m_Dir.path() + QStringLiteral("/out"); }
    QString Template(const QString& name) const { return m_Dir.path() + QStringLiteral("/Шаблоны/") + name; }

private:
    QTemporaryDir m_Dir;
    bool m_Ready = false;
};
