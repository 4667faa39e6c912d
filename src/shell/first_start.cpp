#include "shell/first_start.h"

#include "model/messages.h"
#include "model/shared_values.h"
#include "settings/helpers.h"
#include "settings/settings_store.h"
#include "shell/start_up.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace First_Start {

namespace {

const QString Module = QStringLiteral("Start_UP");
const QString Procedure = QStringLiteral("Main");
const QString Title = QStringLiteral("Колмирт");

// The package lays its bases out with the default folder and file names.
const QString Packaged_Data = QStringLiteral("DB");
const QString Packaged_Templates = QStringLiteral("Шаблоны");
const QString Packaged_Calc = QStringLiteral("db101.mdb");
const QString Packaged_Prod = QStringLiteral("db011.MDB");
const QString Packaged_Bl = QStringLiteral("bl_base.mdb");

struct Laid_File
{
    QString Source;
    QString Target;
};

// Every file the user's folder gets: the three bases under the configured data subfolder and
// file names, and each template of the package under the configured templates subfolder.
QList<Laid_File> Files_To_Lay(const QString& packaged, const QString& target)
{
    const QString data = target + QLatin1Char('/') + Data_Subdir + QLatin1Char('/');
    const QString source_data = packaged + QLatin1Char('/') + Packaged_Data + QLatin1Char('/');
    QList<Laid_File> files = {{source_data + Packaged_Calc, data + Calc_Base_File},
                              {source_data + Packaged_Prod, data + Prod_Base_File},
                              {source_data + Packaged_Bl, data + Bl_List_File}};
    const QDir templates(packaged + QLatin1Char('/') + Packaged_Templates);
    for (const QString& name : templates.entryList(QDir::Files, QDir::Name))
        files.append({templates.filePath(name), target + QLatin1Char('/') + Templates_Subdir + QLatin1Char('/') + name});
    return files;
}

// The names of the three bases (the first three files) the folder lacks.
QStringList Missing_Bases(const QList<Laid_File>& files)
{
    QStringList missing;
    for (const Laid_File& file : files.mid(0, 3)) {
        if (!QFileInfo::exists(file.Target))
            missing << QFileInfo(file.Target).fileName();
    }
    return missing;
}

// Copies the files the folder lacks; a file already there is the user's and stays as it is
// (the bases are laid out only into a folder that has none of them, see Prepare).
// Each copy is made under a temporary name and renamed when whole, so that an interrupted
// start never leaves a half file that looks like a base. On failure the files made here are
// removed again and the reason is returned.
QString Lay_Out(const QList<Laid_File>& files)
{
    QStringList made;
    QString error;
    for (const Laid_File& file : files) {
        if (QFileInfo::exists(file.Target))
            continue;
        const QString folder = QFileInfo(file.Target).absolutePath();
        if (!QDir().mkpath(folder)) {
            error = QStringLiteral("Не удалось создать папку %1").arg(folder);
            break;
        }
        const QString part = file.Target + QStringLiteral(".part");
        QFile::remove(part);
        QFile source(file.Source);
        if (!source.copy(part)) {
            error = QStringLiteral("Не удалось скопировать %1 в %2: %3").arg(file.Source, part, source.errorString());
            break;
        }
        // The package's files are read-only; the user's copies are the user's to change.
        QFile::setPermissions(part, QFile::permissions(part) | QFile::ReadOwner | QFile::WriteOwner);
        if (!QFile::rename(part, file.Target)) {
            QFile::remove(part);
            error = QStringLiteral("Не удалось создать файл %1").arg(file.Target);
            break;
        }
        made << file.Target;
    }
    if (!error.isEmpty()) {
        for (const QString& path : made)
            QFile::remove(path);
    }
    return error;
}

}

QString Packaged_Bases(const QString& program_folder)
{
    const QString folder = QDir::cleanPath(program_folder + QStringLiteral("/../share/kolmirt/Kolmirt_Bases"));
    return QFileInfo(folder + QLatin1Char('/') + Packaged_Data).isDir() ? folder : QString();
}

QString User_Bases_Dir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/Колмирт/Kolmirt_Bases");
}

bool Has_Dir_Switch(const QStringList& arguments)
{
    const QString Switch = QStringLiteral("/DIR:");
    for (const QString& piece : arguments) {
        if (piece.size() > Switch.size() && piece.toUpper().startsWith(Switch))
            return true;
    }
    return false;
}

bool Prepare(const QStringList& arguments, const QString& program_folder)
{
    if (Has_Dir_Switch(arguments) || !Reg_Get(0, QStringLiteral("Dir_book")).isEmpty())
        return true;
    const QString packaged = Packaged_Bases(program_folder);
    if (packaged.isEmpty())
        return true;
    // Bases laid beside the program by hand keep working as they always did.
    const QString beside = Default_Bases_Dir(program_folder) + QLatin1Char('/') + Data_Subdir + QLatin1Char('/');
    if (QFileInfo(beside + Calc_Base_File).isFile() && QFileInfo(beside + Prod_Base_File).isFile()
        && QFileInfo(beside + Bl_List_File).isFile())
        return true;

    const QString target = User_Bases_Dir();
    const QList<Laid_File> files = Files_To_Lay(packaged, target);
    const QStringList missing = Missing_Bases(files);
    // The three bases belong together (the prices of one point at the products of another): a
    // folder holding some of them is the user's own and gets no demo base beside them; the
    // check of the base files that follows names what it lacks.
    if (!missing.isEmpty() && missing.size() < 3) {
        Bases_Dir = target;
        return true;
    }
    if (missing.isEmpty()) {
        // The user's bases are all there: only templates the folder lacks come from the package.
        const QString error = Lay_Out(files);
        if (!error.isEmpty()) {
            Show_Error(QStringLiteral("Шаблоны не созданы.\n") + error, Module, Procedure, 0);
            return false;
        }
    } else {
        const Msg_Answer answer =
            Msg_Box(QStringLiteral("Базы программы ещё не созданы.\nСоздать демонстрационные базы и шаблоны в "
                                   "папке\n%1?")
                        .arg(QDir::toNativeSeparators(target)),
                    Msg_Buttons::Yes_No, Msg_Icon::Question, Title);
        // Without bases the check of the base files that follows reports them missing.
        if (answer != Msg_Answer::Yes)
            return true;
        const QString error = Lay_Out(files);
        if (!error.isEmpty()) {
            Show_Error(QStringLiteral("Базы не созданы.\n") + error, Module, Procedure, 0);
            return false;
        }
    }
    Bases_Dir = target;
    Reg_Save(0, QStringLiteral("Dir_book"), target);
    return true;
}

}

namespace First_Start {

namespace {

const QString Choose_Folder = QStringLiteral("Выбрать папку баз…");
const QString Make_Demo = QStringLiteral("Создать демонстрационные базы");
const QString Quit = QStringLiteral("Выход");

// The files of the base folder folder lacks, as paths inside it.
QStringList Missing_Files(const QString& folder)
{
    QStringList missing;
    for (const QString& name : {Calc_Base_File, Prod_Base_File, Bl_List_File}) {
        const QString path = Data_Subdir + QLatin1Char('/') + name;
        if (name.isEmpty() || !QFileInfo(folder + QLatin1Char('/') + path).isFile())
            missing << QDir::toNativeSeparators(path);
    }
    return missing;
}

QString Missing_Text(const QString& folder)
{
    const QString files = Missing_Files(folder).join(QStringLiteral(", "));
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("Нет папки баз\n%1\nВ ней должны быть файлы: %2.").arg(QDir::toNativeSeparators(folder), files);
    return QStringLiteral("Нет полного комплекта баз в папке\n%1\nНет файлов: %2.").arg(QDir::toNativeSeparators(folder), files);
}

// Where the demo bases come from: the package's, or, for a program run from its build folder,
// the fresh ones the build keeps beside it.
QString Demo_Source(const QString& program_folder)
{
    const QString packaged = Packaged_Bases(program_folder);
    if (!packaged.isEmpty())
        return packaged;
    const QString beside = Default_Bases_Dir(program_folder);
    for (const QString& name : {Packaged_Calc, Packaged_Prod, Packaged_Bl})
        if (!QFileInfo(beside + QLatin1Char('/') + Packaged_Data + QLatin1Char('/') + name).isFile())
            return {};
    return beside;
}

// The demo bases in the user's data folder, as the first start lays them out; false, said in a
// box, when they cannot be had there.
bool Lay_Out_Demo(const QString& program_folder)
{
    const QString source = Demo_Source(program_folder);
    if (source.isEmpty()) {
        Msg_Box(QStringLiteral("Демонстрационные базы не найдены: программа установлена без них."), Msg_Buttons::OK,
                Msg_Icon::Exclamation, Title);
        return false;
    }
    const QString target = User_Bases_Dir();
    const QList<Laid_File> files = Files_To_Lay(source, target);
    const QStringList missing = Missing_Bases(files);
    if (!missing.isEmpty() && missing.size() < 3) {
        Msg_Box(QStringLiteral("В папке %1 уже есть базы, но не все: нет %2.\nДемонстрационные базы рядом с ними не "
                               "создаются.")
                    .arg(QDir::toNativeSeparators(target + QLatin1Char('/') + Data_Subdir), missing.join(u", ")),
                Msg_Buttons::OK, Msg_Icon::Exclamation, Title);
        return false;
    }
    // A folder that holds the three bases already is the user's own: only templates it lacks
    // are laid out.
    const QString error = Lay_Out(files);
    if (!error.isEmpty()) {
        Show_Error(QStringLiteral("Базы не созданы.\n") + error, Module, Procedure, 0);
        return false;
    }
    Bases_Dir = target;
    return true;
}

}

bool Choose_Base_Folder(const QString& program_folder, bool folder_lost)
{
    QString text = folder_lost ? QStringLiteral("Папка баз не сохранилась в повреждённых настройках.\nУкажите папку "
                                                "баз или создайте демонстрационные базы.")
                               : Missing_Text(Bases_Dir);
    for (;;) {
        const int choice = Choice_Box(text, {Choose_Folder, Make_Demo, Quit}, Msg_Icon::Exclamation, Title);
        if (choice == 0) {
            // A folder lost with the settings is looked for where the user's bases are laid out,
            // not beside the program.
            const QString near = folder_lost ? User_Bases_Dir() : Bases_Dir;
            const QString start = QFileInfo(near).isDir() ? near : QDir::homePath();
            const QString picked = Folder_Box(QStringLiteral("Папка баз"), start);
            if (picked.isEmpty())
                continue;
            const QString folder = Start_UP::Parse_Command_Line({QStringLiteral("/DIR:") + picked}, program_folder, Bases_Dir);
            if (!Missing_Files(folder).isEmpty()) {
                text = Missing_Text(folder);
                continue;
            }
            Bases_Dir = folder;
        } else if (choice == 1) {
            if (!Lay_Out_Demo(program_folder))
                continue;
        } else {
            return false;
        }
        // Only a complete folder is stored, and it is the user's from now on.
        Reg_Save(0, QStringLiteral("Dir_book"), Bases_Dir);
        return true;
    }
}

}
