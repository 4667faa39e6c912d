/*
 * Takes the program from the second-copy question to the shown main window: folders and settings
 * are put in order, the three bases are checked and opened, the menu table is brought up to date
 * and the window is created. Main takes the instance lock and hands over to Start_Steps, which
 * leaves its outcome in Start_Result; a step that cannot go on sets Exit_Code to 1 and returns
 * with Window empty. The steps share Bases_Dir, from which Base_Path builds each file's path, so
 * the folder has to be settled before the files are checked and connected. File checks, the
 * network warning and the index step are left out when the bases are on a server.
 */
#include "shell/start_up.h"

#include "settings/helpers.h"
#include "settings/menu_names.h"
#include "shell/first_start.h"
#include "shell/mdi_main.h"
#include "settings/settings_store.h"
#include "shell/widget_messages.h"
#include "data/connection_layer.h"
#include "data/network_folder.h"
#include "data/postgres_engine.h"
#include "data/server_choice.h"
#include "data/sqlite_engine.h"
#include "data/tables.h"
#include "model/error.h"
#include "model/messages.h"
#include "model/shared_values.h"
#include "model/workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace Start_UP {

namespace {

// Module and Procedure are given to Show_Error as the place of the error; the start-up's error
// boxes all carry this pair, whichever function found the trouble.
const QString Module = QStringLiteral("Start_UP");
const QString Procedure = QStringLiteral("Main");
const QString Program_Title = QStringLiteral("Колмирт");

// What the messages of a run went to before the start-up; a test's own sink is kept.
const clsMessages* const Default_Messages = &Messages();

// Both slashes count on every platform, since a path may come in Windows or in POSIX form.
bool Is_Separator(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); }

// Looks only at the first two characters, so "C:" passes as well as "C:\Prog".
bool Has_Drive(const QString& path)
{
    return path.size() >= 2 && path[0].isLetter() && path[1] == QLatin1Char(':');
}

// Completes a relative path against program_folder and drops one trailing separator. With the
// program in "C:\Prog", "Bases" becomes "C:\Prog\Bases" and "\Bases\" becomes "C:\Bases"; with
// "/opt/prog", "Bases" becomes "/opt/prog/Bases". Paths such as "D:\x", "\\server\x" and "/x" are
// absolute already and keep their beginning.
QString Normalise_Base_Path(const QString& path, const QString& program_folder)
{
    QString result = path;
    const bool drive = path.size() >= 3 && path[1] == QLatin1Char(':') && Is_Separator(path[2]);
    const bool network = path.startsWith(QLatin1String("\\\\"));
    const bool posix_absolute = path.startsWith(QLatin1Char('/'));
    if (!drive && !network && !posix_absolute) {
        // A single leading backslash means the root of the program's drive, so only "C:" is put
        // before it, not the whole folder. If the program folder has no drive, the path stays as
        // it is.
        if (path.startsWith(QLatin1Char('\\'))) {
            result = (Has_Drive(program_folder) ? program_folder.left(2) : QString()) + path;
        } else {
            // The joining separator follows the style of the program folder. A folder that already
            // ends in a separator gets no second one.
            const bool windows_style = Has_Drive(program_folder) || program_folder.contains(QLatin1Char('\\'));
            const QChar separator = windows_style ? QLatin1Char('\\') : QLatin1Char('/');
            result = program_folder;
            if (!result.isEmpty() && !Is_Separator(result.back()))
                result += separator;
            result += path;
        }
    }
    // Data_Folder adds a slash of its own. A root such as "C:\" is cut to "C:" here and is whole
    // again once that slash follows.
    if (!result.isEmpty() && Is_Separator(result.back()))
        result.chop(1);
    return result;
}

// Built anew at each call, so it follows any later change of Bases_Dir.
QString Data_Folder() { return Bases_Dir + QLatin1Char('/') + Data_Subdir; }

QString Base_Path(const QString& file_name) { return Data_Folder() + QLatin1Char('/') + file_name; }

// For findings of the checks here, where no caught error supplies a number; 0 is passed instead.
void Refuse(const QString& text) { Show_Error(text, Module, Procedure, 0); }

// Turns the list of required tables into the form in which Engine::Find_Missing takes it, keeping
// the order.
QList<Engine::Table_Columns> Layout_Of(Base_File file)
{
    QList<Engine::Table_Columns> layout;
    for (const Required_Table& table : Required_Tables(file))
        layout.append({table.Name, table.Columns});
    return layout;
}

// Compares the 16-byte SQLite signature and asks for at least the 100 bytes of a database header.
// This turns away an empty file, which SQLite itself would accept as a new, empty database. A file
// that cannot be opened for reading fails too.
bool Has_Database_Header(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The length is given because the signature ends in a zero byte: without it QByteArray would
    // stop there and hold 15 bytes.
    static const QByteArray Magic("SQLite format 3\0", 16);
    return file.read(Magic.size()) == Magic && file.size() >= 100;
}

// Reads only the file's schema, over a connection of its own. A file that can be written is
// opened for writing, so that one left with a hot journal by an interrupted write is rolled
// back to its last stored state here, as the program's own connection would do.
bool Check_Base(const QString& file_name, const QList<Engine::Table_Columns>& layout)
{
    const QString path = Base_Path(file_name);
    const QString damaged = QStringLiteral("Файл не является базой данных программы или повреждён:\n") + path;
    // The header is tested first, so a file of another kind is refused before the database engine
    // is asked to open it.
    if (!Has_Database_Header(path)) {
        Refuse(damaged);
        return false;
    }

    QString missing_table;
    QString missing_column;
    const Engine::Schema_Read result =
        Engine::Find_Missing(path, Engine::Write_Refused(path), layout, missing_table, missing_column);
    // The order of the tests matters. The two names count only after a successful read, and a
    // missing column is tested before a missing table because its message needs both names: asked
    // the other way round, a table that merely lacks a column would be reported as absent.
    QString problem;
    if (result == Engine::Schema_Read::Not_Recovered)
        problem = QStringLiteral("Файл базы не восстановлен после прерванной записи, так как доступен только для "
                                 "чтения:\n")
                  + path;
    else if (result == Engine::Schema_Read::Busy)
        problem = QStringLiteral("Файл базы занят другой программой или копией программы. Повторите запуск "
                                 "позже:\n")
                  + path;
    else if (result != Engine::Schema_Read::Read)
        problem = damaged;
    else if (!missing_column.isEmpty())
        problem = QStringLiteral("В таблице \"%1\" базы %2 нет поля \"%3\"").arg(missing_table, path, missing_column);
    else if (!missing_table.isEmpty())
        problem = QStringLiteral("В базе %1 нет таблицы \"%2\"").arg(path, missing_table);

    if (!problem.isEmpty()) {
        Refuse(problem);
        return false;
    }
    return true;
}

// Bases kept as files on a network filesystem: one warning at start-up.
void Warn_Network_Folder()
{
    // An empty result means there is nothing to warn about; otherwise it is the name of the
    // filesystem shown in the message.
    const QString kind = Network_Filesystem(Data_Folder());
    if (kind.isEmpty())
        return;
    Msg_Box(QStringLiteral("Базы лежат в сетевой папке (%1):\n%2\nВ сетевой папке блокировки файлов ненадёжны: если "
                           "с базами одновременно работают на нескольких компьютерах, базы могут быть повреждены. "
                           "Для общей работы нескольких компьютеров перенесите базы на сервер баз данных: "
                           "«Базы» → «Перенести базы на сервер…».")
                .arg(kind, QDir::toNativeSeparators(Data_Folder())),
            Msg_Buttons::OK, Msg_Icon::Exclamation, Program_Title);
}

// One box for all the bases that are open read-only.
void Warn_Read_Only()
{
    QStringList paths;
    const QStringList files = {Calc_Base_File, Prod_Base_File, Bl_List_File};
    // Connections count from 1 and the list from 0, so connection 2 is files[1], Prod_Base_File.
    // The list must keep the order in which Start_Steps connects the bases.
    for (int connection = 1; connection <= 3; ++connection) {
        if (Read_Only_Base(connection))
            paths << Base_Path(files[connection - 1]);
    }
    if (!paths.isEmpty())
        Msg_Box(QStringLiteral("Базы доступны только для чтения, изменения в них сохранить нельзя:\n")
                    + paths.join(QLatin1Char('\n')),
                Msg_Buttons::OK, Msg_Icon::Exclamation, Program_Title);
}

// Once, before the start goes on: what was damaged, where it is kept and what was lost.
void Tell_Settings_Repair(const clsSettings_Repair& repair)
{
    // The text grows by parts: the fate of the damaged file is always told, lost keys and
    // unreadable lines only when there are some.
    QString text = QStringLiteral("Файл настроек повреждён и прочитан не целиком:\n") + QDir::toNativeSeparators(repair.File);
    if (!repair.Kept_As.isEmpty())
        text += QStringLiteral("\nПовреждённый файл сохранён как\n") + QDir::toNativeSeparators(repair.Kept_As);
    else
        text += QStringLiteral("\nКопию повреждённого файла сохранить не удалось; файл оставлен как есть.");
    if (!repair.Lost_Keys.isEmpty())
        text += QStringLiteral("\nПотеряны настройки: ") + repair.Lost_Keys.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (repair.Unreadable_Lines > 0)
        text += QStringLiteral("\nНечитаемых строк: ") + QString::number(repair.Unreadable_Lines) + QLatin1Char('.');
    text += repair.Anything_Kept ? QStringLiteral("\nПотерянные настройки взяты по умолчанию.")
                                 : QStringLiteral("\nНи одна настройка не прочитана: все взяты по умолчанию.");
    Msg_Box(text, Msg_Buttons::OK, Msg_Icon::Exclamation, Program_Title);
}

}

// The switch is matched in upper case, so "/dir:" works too, while the path is cut from the piece
// as typed to keep its case. A bare "/DIR:" is passed over and leaves the earlier result:
// "/DIR:D:\A" followed by "/DIR:" gives "D:\A".
QString Parse_Command_Line(const QStringList& pieces, const QString& program_folder, const QString& bases_dir)
{
    const QString Switch = QStringLiteral("/DIR:");
    QString result = bases_dir;
    for (const QString& piece : pieces) {
        if (piece.size() > Switch.size() && piece.toUpper().startsWith(Switch))
            result = Normalise_Base_Path(piece.mid(Switch.size()), program_folder);
    }
    return result;
}

bool Check_Base_Files()
{
    try {
        for (const QString& file_name : {Calc_Base_File, Prod_Base_File, Bl_List_File}) {
            // An empty name is turned away first, because its path would be that of the data
            // folder itself. A folder that bears a base's name does not count as the file.
            if (file_name.isEmpty() || !QFileInfo(Base_Path(file_name)).isFile())
                return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

// The chain stops at the first base that fails, so one start shows at most one refusal.
bool Check_Base_Contents()
{
    return Check_Base(Calc_Base_File, Layout_Of(Base_File::Calc))
           && Check_Base(Prod_Base_File, Layout_Of(Base_File::Prod))
           && Check_Base(Bl_List_File, Layout_Of(Base_File::Bl));
}

void Ensure_Menu_Columns()
{
    // The costing base is the record layer's current connection once the start is over.
    Set_Active_Base(QStringLiteral("1"));
    // Needs connection 1 to be open. An error raised while the columns are looked up or added is
    // not caught here; it reaches the handler in Start_Steps and ends the start.
    const QStringList missing = Missing_Menu_Columns();
    if (missing.isEmpty())
        return;
    if (Read_Only_Base(1)) {
        QStringList names;
        for (const QString& name : missing)
            names << QLatin1Char('"') + name + QLatin1Char('"');
        const QString text = missing.size() == 1
                                 ? QStringLiteral("В таблице \"%1\" нет поля %2, а база %3 доступна только для чтения: "
                                                  "поле не добавлено.")
                                 : QStringLiteral("В таблице \"%1\" нет полей %2, а база %3 доступна только для чтения: "
                                                  "поля не добавлены.");
        // One arg call fills all three places in a single pass, so a "%1" that happens to stand in
        // the path is not replaced in its turn.
        Msg_Box(text.arg(Menu_Table_Name(), names.join(QStringLiteral(", ")), Base_Path(Calc_Base_File)),
                Msg_Buttons::OK, Msg_Icon::Exclamation, Program_Title);
        return;
    }
    Add_Menu_Columns(missing);
}

void Ensure_Indexes()
{
    const QString files[] = {Calc_Base_File, Prod_Base_File, Bl_List_File};
    for (int connection = 1; connection <= 3; ++connection) {
        // A base that cannot be written is used as it is.
        if (Read_Only_Base(connection))
            continue;
        // Each base has its own try block: a failure in one is reported and the loop goes on to
        // the next.
        try {
            Add_Lookup_Indexes(connection);
        } catch (const clsError& error) {
            // The program works without them, only slower on a large base.
            Msg_Box(QStringLiteral("Индексы базы %1 не созданы, поиск в ней будет медленнее:\n%2")
                        .arg(Base_Path(files[connection - 1]), error.Description()),
                    Msg_Buttons::OK, Msg_Icon::Exclamation, Program_Title);
        }
    }
}

// The QSettings object serves only to learn where the user's settings are kept; the lock file is
// placed in the same folder.
QString Instance_Lock_Path()
{
    const QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Колмирт"));
    return QFileInfo(store.fileName()).absolutePath() + QStringLiteral("/kolmirt.lock");
}

Start_Result Main(const QStringList& arguments)
{
    // Static, because Set_Messages is given its address and messages are still shown after Main
    // has returned.
    static clsWidget_Messages widget_messages;
    if (&Messages() == Default_Messages)
        Set_Messages(&widget_messages);

    Start_Result result;

    const QString lock_path = Instance_Lock_Path();
    // QLockFile does not create folders. On a first run the settings folder may not exist yet, and
    // the lock could not be made.
    QDir().mkpath(QFileInfo(lock_path).absolutePath());
    auto lock = std::make_unique<QLockFile>(lock_path);
    // Only a live process keeps the lock; a crashed copy's lock is taken over by its pid.
    lock->setStaleLockTime(0);
    // Does not wait. A lock that is taken moves into result and lasts as long as the caller keeps
    // it. A lock held by another copy leads to the question below. On any other error, such as a
    // folder that cannot be written, the start goes on without a lock and without asking.
    if (lock->tryLock(0)) {
        result.Instance_Lock = std::move(lock);
    } else if (lock->error() == QLockFile::LockFailedError) {
        // One Enter must not start a second copy on the same bases.
        const Msg_Answer answer =
            Msg_Box(QStringLiteral("Программа уже запущена! Продолжить загрузку дополнительнй копии?"),
                    Msg_Buttons::Yes_No, Msg_Icon::Critical, QStringLiteral("Ошибка"), Msg_Answer::No);
        // Declining leaves Window empty and Exit_Code at 0: an ordinary end, not a failure.
        if (answer != Msg_Answer::Yes)
            return result;
    }
    Start_Steps(arguments, result);
    return result;
}

void Start_Steps(const QStringList& arguments, Start_Result& result)
{
    Build_Number = Build;
    // Before anything reads a setting: none may come from the faulty part of a damaged file.
    const clsSettings_Repair repair = Repair_Settings_File();
    if (repair.Damaged)
        Tell_Settings_Repair(repair);
    Resolve_Folders();
    // Bases_Dir is passed in as Resolve_Folders left it and comes back unchanged when the command
    // line has no usable "/DIR:" piece.
    Bases_Dir = Parse_Command_Line(arguments, Program_Folder(), Bases_Dir);
    try {
        // Has to come before Server_In_Use is asked, as that answer decides which of the later
        // steps run.
        Apply_Server_Choice();
    } catch (const clsError& error) {
        Show_Error(error.Description(), Module, Procedure, error.Number());
        result.Exit_Code = 1;
        return;
    }
    // Bases on a server have no files to look for or into.
    const bool server = Engine::Server_In_Use();
    // The stored base folder lost with the settings: the user is asked, never given the bases
    // beside the program or those of the data folder unasked.
    const bool folder_lost = repair.Damaged && !First_Start::Has_Dir_Switch(arguments)
                             && Reg_Get(Sections::Data, QStringLiteral("Dir_book")).isEmpty();
    // With a "/DIR:" switch the folder is known in spite of the damaged settings, so folder_lost
    // is false and Prepare runs as usual.
    if (!folder_lost)
        First_Start::Prepare(arguments, Program_Folder());

    // Read from left to right: with a server nothing is looked for; otherwise the user is asked
    // when the stored folder was lost, even if files are found, or when one of the files is not
    // there. Giving up the choice ends the start.
    if (!server && (folder_lost || !Check_Base_Files()) && !First_Start::Choose_Base_Folder(Program_Folder(), folder_lost)) {
        result.Exit_Code = 1;
        return;
    }
    // Comes after the choice of folder, so that the files examined are the ones that will be
    // connected.
    if (!server && !Check_Base_Contents()) {
        result.Exit_Code = 1;
        return;
    }
    if (!server)
        Warn_Network_Folder();

    Read_Menu_Template_Settings();
    Init_Base_List();

    // Names the base being worked on. It is declared outside the try block so that the handler can
    // put it into the error message.
    QString opening;
    try {
        const QList<std::pair<QString, QString>> connections = {
            {Calc_Base_File, Nakl_Table_Name()}, {Prod_Base_File, Prod_Table_Name()}, {Bl_List_File, Bl_Bases_Table_Name()}};
        // The order of this list gives the connections the numbers 1 to 3 that Read_Only_Base and
        // Ensure_Indexes are called with.
        for (const auto& [file_name, source] : connections) {
            opening = server ? QStringLiteral("\"%1\" (%2)").arg(Engine::Schema_Of_File(file_name), Engine::Server_Name(Engine::Server()))
                             : Base_Path(file_name);
            Connect_Base(file_name, source);
        }
        Warn_Read_Only();
        // After the loop the name is that of the last base, but the next step changes the costing
        // base; an error there must name that file.
        if (!server)
            opening = Base_Path(Calc_Base_File);
        Ensure_Menu_Columns();
    } catch (const clsError& error) {
        // The program cannot work without its three connections.
        Show_Error(QStringLiteral("Ошибка базы данных %1:\n%2").arg(opening, error.Description()), Module,
                   Procedure, error.Number());
        result.Exit_Code = 1;
        return;
    }

    // A server's bases get their indexes when they are made or moved there.
    if (!server)
        Ensure_Indexes();
    Load_Menu_Names();

    // Created after the last step that can return early, so a Window in result means that the
    // checks and connections above succeeded.
    result.Window = std::make_unique<mdiMain>();
    Create_Menu_Dishes();
    result.Window->showMaximized();
}

}
