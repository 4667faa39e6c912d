/*
 * Fills a new dated folder with the databases, templates and settings, and removes it again if the
 * filling fails. The command asks for a parent folder, a free name is claimed there, and errors
 * travel up as exceptions until the command shows a clsError in the error box. Source paths come
 * from the shared folder and file names, which must be set before the command runs.
 */
#include "shell/bases_copy.h"

#include "data/base_copy.h"
#include "model/busy_pointer.h"
#include "model/error.h"
#include "model/messages.h"
#include "model/shared_values.h"
#include "settings/helpers.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString Module = QStringLiteral("mdiMain");
const QString Procedure = QStringLiteral("Save_Bases_Copy");
// Section "Documents": the folder the last copy was made in.
const QString Folder_Key = QStringLiteral("Backup_Folder");

[[noreturn]] void Refuse(const QString& text) { throw clsError(0, text); }

QString Free_Folder(const QString& parent_folder, const QString& name)
{
    const QDir parent(parent_folder);
    QString candidate = parent.filePath(name);
    // With the plain name and "name (2)" both taken, n = 2 is tried and rejected, then "name (3)"
    // is returned. A plain file of that name counts as taken too.
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = parent.filePath(QStringLiteral("%1 (%2)").arg(name, QString::number(n)));
    return candidate;
}

void Copy_File(const QString& source, const QString& target)
{
    // QFile's copy does not overwrite: an existing target makes it fail. The member form leaves
    // the reason in errorString() for the message.
    QFile file(source);
    if (!file.copy(target))
        Refuse(QStringLiteral("Не удалось скопировать файл %1 в %2: %3").arg(source, target, file.errorString()));
}

void Copy_Contents(const QString& target)
{
    const QString data_source = Bases_Dir + QLatin1Char('/') + Data_Subdir;
    const QString data_target = target + QLatin1Char('/') + Data_Subdir;
    if (!QDir().mkpath(data_target))
        Refuse(QStringLiteral("Не удалось создать папку %1").arg(data_target));
    for (const QString& file : {Calc_Base_File, Prod_Base_File, Bl_List_File})
        Engine::Copy_Base(data_source + QLatin1Char('/') + file, data_target + QLatin1Char('/') + file);

    // The templates are never open: a plain copy is consistent.
    const QDir templates(Bases_Dir + QLatin1Char('/') + Templates_Subdir);
    if (templates.exists()) {
        const QString templates_target = target + QLatin1Char('/') + Templates_Subdir;
        if (!QDir().mkpath(templates_target))
            Refuse(QStringLiteral("Не удалось создать папку %1").arg(templates_target));
        for (const QString& name : templates.entryList(QDir::Files))
            Copy_File(templates.filePath(name), templates_target + QLatin1Char('/') + name);
    }

    // Built only to learn the file's path; format, scope and name must match those in
    // settings_store.cpp, or another file would be copied.
    const QString settings = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Колмирт")).fileName();
    if (QFileInfo(settings).isFile())
        Copy_File(settings, target + QLatin1Char('/') + QFileInfo(settings).fileName());
}

}

QString Bases_Copy_Name(const QDateTime& when)
{
    // Exact to the minute, so two copies within one minute ask for the same name and Free_Folder
    // tells them apart.
    return QStringLiteral("Копия баз ") + when.toString(QStringLiteral("yyyy-MM-dd HH-mm"));
}

QString Make_Bases_Copy(const QString& parent_folder, const QDateTime& when)
{
    if (!QFileInfo(parent_folder).isDir())
        Refuse(QStringLiteral("Папка не найдена: %1").arg(parent_folder));
    const QString target = Free_Folder(parent_folder, Bases_Copy_Name(when));
    // Unlike mkpath, mkdir fails on a folder that already exists, so past this point the target
    // was made by this call and the removal below cannot take older data.
    if (!QDir().mkdir(target))
        Refuse(QStringLiteral("Не удалось создать папку %1").arg(target));
    try {
        Copy_Contents(target);
    } catch (...) {
        // A copy that is not whole must not look like one.
        QDir(target).removeRecursively();
        throw;
    }
    return target;
}

void Save_Bases_Copy()
{
    const QString parent =
        Folder_Box(QStringLiteral("Папка для копии баз"), Reg_Get(1, Folder_Key, QDir::homePath()));
    if (parent.isEmpty())
        return;
    QString folder;
    try {
        clsBusy_Pointer busy;
        folder = Make_Bases_Copy(parent, QDateTime::currentDateTime());
    } catch (const clsError& error) {
        Show_Error(QStringLiteral("Копия баз не сохранена.\n") + error.Description(), Module, Procedure,
                   error.Number());
        return;
    }
    // Reached only after a whole copy, so a folder that failed is not remembered. The parent is
    // stored, not the new folder, so the next copy is offered beside this one.
    Reg_Save(1, Folder_Key, QDir::toNativeSeparators(parent));
    Msg_Box(QStringLiteral("Копия баз сохранена в папке\n") + QDir::toNativeSeparators(folder), Msg_Buttons::OK,
            Msg_Icon::Information, QStringLiteral("Колмирт"));
}
