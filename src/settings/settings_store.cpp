#include "settings/settings_store.h"

#include "model/error.h"
#include "model/messages.h"
#include "model/shared_values.h"
#include "model/value_reader.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QLocale>
#include <QSettings>

#include <memory>

namespace {

const QString Application_Name = QStringLiteral("Колмирт");

// Numbers such as 4 or 11 have no section, and Section_Name answers them with empty text. Stopping
// here keeps a key from being stored under a nameless group.
QString Group_Of(int section)
{
    const QString name = Section_Name(section);
    if (name.isEmpty())
        throw clsError(Err::Invalid_Argument,
                       QStringLiteral("Раздел настроек с номером %1 не существует").arg(section));
    return name;
}

QString As_Text(const QVariant& value)
{
    // Bool gets the spelling that Read_Flag looks for. Types without a case of their own take
    // QVariant's text, which is empty for a type that has no string form.
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: {
        // Numbers follow the default QLocale, so 1234.5 becomes "1234,5" where the comma is the
        // decimal sign, and never gets a group separator. Fifteen significant digits drop binary
        // noise: 0.1 + 0.2 is stored as three tenths, without the stray digits at the end.
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(value.toDouble(), 'g', 15);
    }
    // The pieces are joined with a comma and a space, so a hand-typed a,b is read as "a, b".
    case QMetaType::QStringList: return value.toStringList().join(QStringLiteral(", "));
    default: return value.toString();
    }
}

QString Read(const QSettings& store, const QString& group, const QString& key, const QString& default_value)
{
    const QVariant value = store.value(group + QLatin1Char('/') + key);
    // Only a missing key gives the default. A key stored with empty text is valid and comes back
    // empty.
    if (!value.isValid())
        return default_value;
    // A hand-edited value with unquoted commas comes back as a list.
    return As_Text(value);
}

// The store a clsSettings_Reading of this thread holds open; none when none lives.
thread_local std::unique_ptr<const QSettings> Held_Store;

QString Read(const QString& group, const QString& key, const QString& default_value)
{
    if (Held_Store)
        return Read(*Held_Store, group, key, default_value);
    const QSettings store(QSettings::IniFormat, QSettings::UserScope, Application_Name);
    return Read(store, group, key, default_value);
}

// Writes the store's changes to its file and says so once per run when they could not be
// written (a read-only folder, a full disk): the program goes on with what it has.
void Store_Written(QSettings& store)
{
    static bool told = false;
    store.sync();
    // A file read with faults is written whole all the same: only a write that failed is told.
    if (store.status() != QSettings::AccessError || told)
        return;
    told = true;
    Msg_Box(QStringLiteral("Настройки не сохранены: ") + QDir::toNativeSeparators(store.fileName()), Msg_Buttons::OK,
            Msg_Icon::Exclamation, Application_Name);
}

void Write(const QString& group, const QString& key, const QVariant& value)
{
    QSettings store(QSettings::IniFormat, QSettings::UserScope, Application_Name);
    // Converting first keeps the file in plain text; a typed QVariant could otherwise be written
    // in Qt's own encoding.
    store.setValue(group + QLatin1Char('/') + key, As_Text(value));
    Store_Written(store);
}

void Remove(const QString& group, const QString& key)
{
    QSettings store(QSettings::IniFormat, QSettings::UserScope, Application_Name);
    store.remove(group + QLatin1Char('/') + key);
    Store_Written(store);
}

// A whole number of at least 1 (rows and columns of the template count from 1).
int Read_Position(const QSettings& store, const QString& key, int default_value)
{
    // The default goes through Read as text and is parsed back like a stored value, so a missing
    // key needs no path of its own.
    const std::optional<long long> value = Text_To_Whole(Read(store, Section_Name(Sections::Menu_Template), key, QString::number(default_value)));
    // Comparing with the cast refuses numbers too large for int: 4294967297 would shrink to 1,
    // which differs from the value read, so the default is returned.
    return value && *value >= 1 && *value == int(*value) ? int(*value) : default_value;
}

bool Read_Flag(const QSettings& store, const QString& key, bool default_value)
{
    // Outer spaces and letter case do not matter. Text that is neither word is tried as a whole
    // number, where 0 means false and anything else true; if that fails too, the default stands.
    const QString text =
        Read(store, Section_Name(Sections::Menu_Template), key, default_value ? QStringLiteral("True") : QStringLiteral("False")).trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    const std::optional<long long> number = Text_To_Whole(text);
    return number ? *number != 0 : default_value;
}

// One line of the settings file as the store writes it: a group "[name]", a setting
// "key=value", a comment or nothing, in UTF-8 without control characters.
enum class Line_Kind { Faulty, Blank, Group, Setting };

Line_Kind Kind_Of(const QByteArray& bytes, QString* text)
{
    text->clear();
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString line = decode(bytes);
    if (decode.hasError())
        return Line_Kind::Faulty;
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    for (const QChar c : line)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            return Line_Kind::Faulty;
    *text = line.trimmed();
    if (text->isEmpty() || text->startsWith(QLatin1Char(';')) || text->startsWith(QLatin1Char('#')))
        return Line_Kind::Blank;
    if (text->startsWith(QLatin1Char('[')))
        return text->endsWith(QLatin1Char(']')) && text->size() > 2 ? Line_Kind::Group : Line_Kind::Faulty;
    const qsizetype equals = text->indexOf(QLatin1Char('='));
    return equals > 0 && !text->left(equals).trimmed().isEmpty() ? Line_Kind::Setting : Line_Kind::Faulty;
}

// A key as the user finds it in the file: under its group, when the group is known.
QString Key_Name(const QString& group, const QString& key)
{
    return group.isEmpty() ? key : group + QLatin1Char('/') + key;
}

QString Without_Trailing_Separator(QString path)
{
    if (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

}

// These texts are the group names in the file, so changing one would hide the values users have
// already stored under it.
QString Section_Name(int section)
{
    switch (section) {
    case 0: return QStringLiteral("Data");
    case 1: return QStringLiteral("Documents");
    case 2: return QStringLiteral("Bl");
    case 3: return QStringLiteral("Prod");
    case 5: return QStringLiteral("MB");
    case 6: return QStringLiteral("Language");
    case 7: return QStringLiteral("Losses");
    case 8: return QStringLiteral("HelpSystem");
    case 9: return QStringLiteral("User");
    case 10: return QStringLiteral("UserInterface");
    case 15: return QStringLiteral("Calc");
    case 16: return QStringLiteral("ШаблонМеню");
    default: return {};
    }
}

QString Reg_Get(int section, const QString& key, const QString& default_value)
{
    return Read(Group_Of(section), key, default_value);
}

QStringList Reg_Get_Keys(int section, const QStringList& keys, const QString& default_value)
{
    const QString group = Group_Of(section);
    // One reading of the store for all the keys.
    const clsSettings_Reading reading;
    QStringList values;
    values.reserve(keys.size());
    for (const QString& key : keys)
        values << Read(group, key, default_value);
    return values;
}

clsSettings_Reading::clsSettings_Reading() : m_Outer(!Held_Store)
{
    // Another instance on the same file sees what this one, or any other of this process, writes.
    if (m_Outer)
        Held_Store = std::make_unique<const QSettings>(QSettings::IniFormat, QSettings::UserScope, Application_Name);
}

clsSettings_Reading::~clsSettings_Reading()
{
    if (m_Outer)
        Held_Store.reset();
}

void Reg_Save(int section, const QString& key, const QVariant& value) { Write(Group_Of(section), key, value); }

void Reg_Save_Keys(int section, const QStringList& removed, const QList<std::pair<QString, QVariant>>& values)
{
    const QString group = Group_Of(section) + QLatin1Char('/');
    // The store writes its file whole into a new file that then takes the old one's place, so
    // one sync is stored entirely or not at all.
    QSettings store(QSettings::IniFormat, QSettings::UserScope, Application_Name);
    for (const QString& key : removed)
        store.remove(group + key);
    for (const auto& [key, value] : values)
        store.setValue(group + key, As_Text(value));
    store.sync();
    if (store.status() == QSettings::AccessError)
        throw clsError(Err::Settings_Not_Saved, QStringLiteral("Настройки не сохранены: ") + store.fileName());
}

void Reg_Delete(int section, const QString& key) { Remove(Group_Of(section), key); }

// The name skips the check in Group_Of, so an unknown one is no error: reading it gives the
// default.
QString Reg_Get_Section(const QString& section, const QString& key, const QString& default_value)
{
    return Read(section, key, default_value);
}

void Reg_Save_Section(const QString& section, const QString& key, const QVariant& value)
{
    Write(section, key, value);
}

QString Program_Folder() { return QCoreApplication::applicationDirPath(); }

QString Default_Bases_Dir(const QString& program_folder)
{
    // The test avoids a doubled separator: both "/opt/app" and "/opt/app/" give
    // "/opt/app/Kolmirt_Bases".
    if (program_folder.endsWith(QLatin1Char('/')) || program_folder.endsWith(QLatin1Char('\\')))
        return program_folder + QStringLiteral("Kolmirt_Bases");
    return program_folder + QStringLiteral("/Kolmirt_Bases");
}

void Resolve_Folders()
{
    const QSettings store(QSettings::IniFormat, QSettings::UserScope, Application_Name);
    const auto get = [&store](int section, const char* key, const QString& default_value) {
        // Section_Name is called without the check in Group_Of, so a section number used here
        // needs its case in Section_Name; otherwise the key would be looked up under an empty
        // group name.
        return Read(store, Section_Name(section), QString::fromUtf8(key), default_value);
    };
    Bases_Dir = Without_Trailing_Separator(get(Sections::Data, "Dir_book", Default_Bases_Dir(Program_Folder())));
    // This is a name below Bases_Dir, not a full path, and so is Templates_Subdir. With the
    // default names the Calc base is DB/db101.mdb inside Bases_Dir.
    Data_Subdir = get(Sections::Data, "Dir_of_Base", QStringLiteral("DB"));
    Bl_List_File = get(Sections::Bl, "NameBlBase", QStringLiteral("bl_base.mdb"));
    Templates_Subdir = get(Sections::Documents, "Shablon_Folder", QStringLiteral("Шаблоны"));
    Bl_Bases_Table = get(Sections::Bl, "Table_Bl_Bases", QStringLiteral("Base_ID"));
    Calc_Base_File = get(Sections::Calc, "NameBase", QStringLiteral("db101.mdb"));
    Client_Table = get(Sections::Calc, "Table_Client", QStringLiteral("dt101"));
    Prod_Base_File = get(Sections::Prod, "dbProd", QStringLiteral("db011.MDB"));
    Prod_Table = get(Sections::Prod, "tbProd", QStringLiteral("dt010"));
    Price_Table = get(Sections::Prod, "tbProdCalc", QStringLiteral("dt102"));
    // The sale-point table has a key of its own: reading "tbProdCalc" for it too would make
    // one stored name stand for both tables.
    Real_Table = get(Sections::Prod, "tbRealCalc", QStringLiteral("dt103"));
    Nakl_Table = get(Sections::Prod, "tbNakl", QStringLiteral("dt104"));
    Menu_Table = get(Sections::Prod, "tbMenu", QStringLiteral("Menu"));
    EDI_Table = get(Sections::Prod, "tbEDI", QStringLiteral("dt105"));
    Client_Table = get(Sections::Calc, "Table_Client", QStringLiteral("dt101"));
}

void Read_Menu_Template_Settings()
{
    const QSettings store(QSettings::IniFormat, QSettings::UserScope, Application_Name);
    // Each value falls back on its own, so one bad entry leaves the other five as stored.
    Menu_First_Row = Read_Position(store, QStringLiteral("ПерваяСтрока"), 10);
    Menu_First_Col = Read_Position(store, QStringLiteral("ПерваяКолонка"), 1);
    Menu_Name_Col = Read_Position(store, QStringLiteral("КолонкаИмя"), 2);
    Menu_Out_Col = Read_Position(store, QStringLiteral("КолонкаВыход"), 9);
    Menu_Price_Col = Read_Position(store, QStringLiteral("КолонкаЦена"), 10);
    Menu_Mark_Groups = Read_Flag(store, QStringLiteral("ВыделятьЖГруппы"), true);
}

clsSettings_Repair Repair_Settings_File()
{
    clsSettings_Repair repair;
    repair.File = QSettings(QSettings::IniFormat, QSettings::UserScope, Application_Name).fileName();
    QFile file(repair.File);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return repair;
    const QByteArray content = file.readAll();
    file.close();

    // The whole lines before the first faulty one are kept; a last line without its line break
    // was cut.
    QString group;
    qsizetype kept = 0;
    qsizetype at = 0;
    bool faulty = false;
    QString text;
    while (at < content.size()) {
        const qsizetype end = content.indexOf('\n', at);
        const QByteArray line = content.mid(at, end < 0 ? -1 : end - at);
        const Line_Kind kind = Kind_Of(line, &text);
        if (faulty) {
            if (kind == Line_Kind::Group)
                group = text.mid(1, text.size() - 2);
            else if (kind == Line_Kind::Setting)
                repair.Lost_Keys << Key_Name(group, text.section(QLatin1Char('='), 0, 0).trimmed());
            else if (kind == Line_Kind::Faulty && end < 0 && !text.isEmpty() && !text.startsWith(QLatin1Char('[')))
                // A line cut in its key: the part of the name that is left.
                repair.Lost_Keys << Key_Name(group, text + QStringLiteral("…"));
            else if (kind == Line_Kind::Faulty)
                ++repair.Unreadable_Lines;
        } else if ((end < 0 && kind != Line_Kind::Blank) || kind == Line_Kind::Faulty) {
            faulty = true;
            kept = at;
            // The faulty line again, as the first of the part lost.
            continue;
        } else {
            if (kind == Line_Kind::Group)
                group = text.mid(1, text.size() - 2);
            else if (kind == Line_Kind::Setting)
                repair.Anything_Kept = true;
        }
        if (end < 0)
            break;
        at = end + 1;
    }
    if (!faulty)
        return repair;
    repair.Damaged = true;

    const QString base = repair.File + QStringLiteral(".damaged-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QString kept_as = base;
    for (int n = 2; QFileInfo::exists(kept_as); ++n)
        kept_as = base + QLatin1Char('-') + QString::number(n);
    if (!QFile::copy(repair.File, kept_as))
        return repair;
    repair.Kept_As = kept_as;
    QSaveFile rewritten(repair.File);
    if (rewritten.open(QIODevice::WriteOnly) && rewritten.write(content.left(kept)) == kept)
        rewritten.commit();
    return repair;
}
