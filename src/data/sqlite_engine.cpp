/*
 * Wraps the SQLite C interface for the connection layer: failures become clsError with Russian
 * texts, and prepared statements are lent out and taken back. Prepare_Connection sets up a
 * connection, and Keep_Statements enters it in the shared store behind Kept(). From then on each
 * clsStatement looks there for its text first, and its destructor returns what was lent.
 * Forget_Statements must run before the connection is closed, since an unfinalized statement holds
 * it open.
 */
#include "data/sqlite_engine.h"

#include "data/connection_layer.h"
#include "data/tables.h"

#include "model/error.h"
#include "model/value_reader.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QDateTime>
#include <QFileInfo>

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

namespace {

// The source given in clsError tells the errors raised here from those of SQLite itself, which
// Raise_Sqlite marks "SQLite".
const QString Engine_Source = QStringLiteral("Engine");

// A number with no case here, such as Too_Few_Parameters, gets the general text; Bind therefore
// passes a description of its own.
QString Engine_Text(long number)
{
    switch (number) {
    case Invalid_Argument: return QStringLiteral("Недопустимый аргумент.");
    case Update_Without_Edit: return QStringLiteral("Запись не переведена в режим изменения или добавления.");
    case No_Current_Record: return QStringLiteral("Нет текущей записи.");
    case Read_Only: return QStringLiteral("Изменение невозможно: база данных или набор записей доступны только для чтения.");
    case Text_After_Statement: return QStringLiteral("После окончания инструкции SQL есть лишний текст.");
    case Field_Not_Updatable: return QStringLiteral("Поле не может быть изменено.");
    case Record_Deleted: return QStringLiteral("Запись удалена.");
    case Invalid_Field_Type: return QStringLiteral("Недопустимый тип данных поля.");
    case Item_Not_Found: return QStringLiteral("Элемент не найден в коллекции.");
    case Data_Type_Conversion: return QStringLiteral("Ошибка преобразования типа данных.");
    default: return QStringLiteral("Ошибка ядра базы данных %1.").arg(number);
    }
}

// The name after an SQLite message's prefix, as in "no such table: dt999".
bool Message_Name(const QString& text, const char* prefix, QString& name)
{
    if (!text.startsWith(QLatin1String(prefix)))
        return false;
    name = text.mid(qsizetype(qstrlen(prefix)));
    return true;
}

// The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067
// & 0xff is 19, SQLITE_CONSTRAINT. The inner checks compare the whole code, so a primary code
// alone gets the general text of its group.
QString Sqlite_Text(int result_code, const QString& engine_text)
{
    QString name;
    switch (result_code & 0xff) {
    case SQLITE_ERROR:
        if (Message_Name(engine_text, "no such table: ", name))
            return QStringLiteral("В базе данных нет таблицы \"%1\"").arg(name);
        if (Message_Name(engine_text, "no such column: ", name))
            return QStringLiteral("Нет поля \"%1\"").arg(name);
        if (Message_Name(engine_text, "duplicate column name: ", name))
            return QStringLiteral("Поле \"%1\" в таблице уже есть").arg(name);
        if (engine_text.contains(QLatin1String("syntax error")))
            return QStringLiteral("Синтаксическая ошибка в запросе");
        return QStringLiteral("Ошибка в запросе к базе данных");
    case SQLITE_PERM: return QStringLiteral("Нет прав доступа к файлу базы данных");
    case SQLITE_ABORT:
    case SQLITE_INTERRUPT: return QStringLiteral("Действие с базой данных прервано");
    case SQLITE_BUSY:
        return QStringLiteral("База данных занята другой программой или копией программы, повторите действие позже");
    case SQLITE_LOCKED: return QStringLiteral("Таблица заблокирована другим действием с той же базой данных");
    case SQLITE_NOMEM: return QStringLiteral("Недостаточно памяти");
    case SQLITE_READONLY:
        if (result_code == SQLITE_READONLY_ROLLBACK)
            return QStringLiteral("Файл базы данных не восстановлен после прерванной записи: он доступен только для чтения");
        return QStringLiteral("База данных доступна только для чтения: изменения не могут быть сохранены");
    case SQLITE_IOERR: return QStringLiteral("Ошибка чтения или записи файла базы данных");
    case SQLITE_CORRUPT: return QStringLiteral("Файл базы данных повреждён");
    case SQLITE_FULL: return QStringLiteral("Диск или база данных переполнены: данные не могут быть записаны");
    case SQLITE_CANTOPEN: return QStringLiteral("Файл базы данных не открывается");
    case SQLITE_PROTOCOL: return QStringLiteral("Ошибка блокировки файла базы данных");
    case SQLITE_TOOBIG: return QStringLiteral("Значение слишком велико для базы данных");
    case SQLITE_CONSTRAINT:
        switch (result_code) {
        case SQLITE_CONSTRAINT_NOTNULL: return QStringLiteral("Нарушено ограничение таблицы: поле не может быть пустым");
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            return QStringLiteral("Нарушено ограничение таблицы: такое значение ключа уже есть");
        case SQLITE_CONSTRAINT_CHECK:
            return QStringLiteral("Нарушено ограничение таблицы: значение не допускается проверкой поля");
        default: return QStringLiteral("Нарушено ограничение таблицы");
        }
    case SQLITE_MISMATCH: return QStringLiteral("Несовпадение типов данных");
    case SQLITE_RANGE: return QStringLiteral("Номер параметра запроса вне допустимых пределов");
    case SQLITE_NOTADB: return QStringLiteral("Файл не является базой данных");
    default: return QStringLiteral("Ошибка базы данных");
    }
}

}

void Raise(long number) { throw clsError(number, Engine_Text(number), Engine_Source); }

void Raise(long number, const QString& description) { throw clsError(number, description, Engine_Source); }

QString Sqlite_Description(int result_code, const QString& engine_text)
{
    const QString text = Sqlite_Text(result_code, engine_text);
    return engine_text.isEmpty() ? text : text + QStringLiteral(" (") + engine_text + u')';
}

// The error number is built from the primary code only, so callers can compare it whatever the
// extended code; the finer kind shows in the description. Without a connection the text is
// SQLite's standard one for the code.
void Raise_Sqlite(sqlite3* db, int result_code)
{
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(result_code));
    // The connection's extended code tells the kind of a constraint or a read-only refusal.
    int code = db ? sqlite3_extended_errcode(db) : result_code;
    // The connection remembers its latest error, which need not be the one passed in; its extended
    // code is used only when both share the primary code.
    if ((code & 0xff) != (result_code & 0xff))
        code = result_code;
    throw clsError(Engine_Error_Offset + (result_code & 0xff), Sqlite_Description(code, text), QStringLiteral("SQLite"));
}

bool Write_Refused(const QString& file_path)
{
    const auto refused = [](const QFileInfo& info) {
        // Asks the system about the current user, so a file that does not exist also counts as
        // refused.
        if (!info.isWritable())
            return true;
        // The permission bit is looked at only when the program's effective user owns the file;
        // for somebody else's file the system's answer above is enough.
        return info.ownerId() == uint(::geteuid()) && !info.permissions().testFlag(QFileDevice::WriteOwner);
    };
    const QFileInfo file(file_path);
    // The folder matters as well, because SQLite creates its journal beside the database file.
    return refused(file) || refused(QFileInfo(file.absolutePath()));
}

QString Unquote_Name(const QString& name)
{
    const QString s = name.trimmed();
    if (s.size() >= 2) {
        const QChar first = s.front(), last = s.back();
        if ((first == u'"' && last == u'"') || (first == u'`' && last == u'`')) {
            QString inner = s.mid(1, s.size() - 2);
            // Inside quotes a doubled quote stands for one, so "a""b" gives a"b; names in brackets
            // have no such escape.
            inner.replace(QString(2, first), QString(first));
            return inner;
        }
        if (first == u'[' && last == u']')
            return s.mid(1, s.size() - 2);
    }
    return s;
}



void Prepare_Connection(sqlite3* db)
{
    // With the fallback on, a misspelled column in double quotes would silently be read as a text.
    // The cast is needed because the argument passes through C varargs, where SQLite reads an int
    // pointer.
    int rc = sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, static_cast<int*>(nullptr));
    if (rc == SQLITE_OK)
        rc = sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, static_cast<int*>(nullptr));
    if (rc == SQLITE_OK)
        rc = Install_Like(db);
    if (rc == SQLITE_OK)
        rc = sqlite3_busy_timeout(db, Busy_Timeout_Ms);
    if (rc != SQLITE_OK)
        Raise_Sqlite(db, rc);
}

namespace {

// Sql is the exact UTF-8 text and serves as the key, so texts differing by one space are kept
// apart. While Lent is set, the statement belongs to a clsStatement and must not be finalized from
// here.
struct clsKept_Statement
{
    QByteArray Sql;
    sqlite3_stmt* Stmt = nullptr;
    bool Lent = false;
};

// How many statements a connection keeps: the texts one command runs again and again, with
// room for the reads that change with each window.
constexpr std::size_t Kept_Per_Connection = 48;

// The kept statements of each connection, the most recently lent last.
std::unordered_map<sqlite3*, std::vector<clsKept_Statement>>& Kept()
{
    // Allocated and not destroyed, so that a clsStatement ending late in the program's exit still
    // finds a valid map.
    static auto* kept = new std::unordered_map<sqlite3*, std::vector<clsKept_Statement>>;
    return *kept;
}

sqlite3_stmt* Prepared(sqlite3* db, const QByteArray& text)
{
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // SQLite compiles only the first statement and points tail at what follows it. The v2 call
    // also keeps the text, so a kept statement is recompiled by SQLite itself when the schema
    // changes.
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, &tail);
    if (rc != SQLITE_OK)
        Raise_Sqlite(db, rc);
    // A text of blanks or comments alone compiles without an error but gives no statement.
    if (!stmt)
        Raise(Invalid_Argument, QStringLiteral("Пустая инструкция SQL."));
    // Semicolons and blanks may follow, so "SELECT 1; ;" passes while "SELECT 1; SELECT 2" is
    // refused.
    for (; tail && *tail; ++tail) {
        if (*tail != ';' && !QChar::isSpace(uchar(*tail))) {
            // Nothing owns the statement yet, so it must be finalized before the throw.
            sqlite3_finalize(stmt);
            Raise(Text_After_Statement);
        }
    }
    return stmt;
}

}

namespace {

bool g_Cleanup_Registered = false;

// Lets go of every kept statement: a kept statement would keep its connection from closing.
void Forget_All_Statements()
{
    for (const auto& [db, kept] : Kept())
        for (const clsKept_Statement& statement : kept)
            if (!statement.Lent)
                sqlite3_finalize(statement.Stmt);
    // Connections still open are no longer kept after this: their new statements are prepared and
    // finalized singly, and lent ones finalize themselves.
    Kept().clear();
    // Qt runs a registered routine once, so a later application object needs it registered anew.
    g_Cleanup_Registered = false;
}

}

void Keep_Statements(sqlite3* db)
{
    // When the application ends, the SQL module may close the connections still open before the
    // program's own clean-up does: the statements go first, in a routine registered after the
    // module's and so run before it; without an application, at exit.
    if (!g_Cleanup_Registered && QCoreApplication::instance()) {
        qAddPostRoutine(Forget_All_Statements);
        g_Cleanup_Registered = true;
    }
    // A static initializer runs once, so the exit routine is registered a single time however many
    // connections are kept.
    static const bool at_exit = std::atexit(Forget_All_Statements) == 0;
    Q_UNUSED(at_exit);
    Kept().try_emplace(db);
}

void Forget_Statements(sqlite3* db)
{
    const auto found = Kept().find(db);
    if (found == Kept().end())
        return;
    // A statement still lent is finalized by its clsStatement, which no longer finds it here.
    for (const clsKept_Statement& kept : found->second)
        if (!kept.Lent)
            sqlite3_finalize(kept.Stmt);
    // The entry must go with the connection: a later one may get the same address and would be
    // lent finalized statements.
    Kept().erase(found);
}

// Takes one of three ways: a connection that is not kept gets a statement of its own, a kept text
// that is free is lent, and a new text is prepared and added to the store as lent. m_Kept records
// which way the destructor must go.
clsStatement::clsStatement(sqlite3* db, const QString& sql) : m_Db(db)
{
    const QByteArray text = sql.toUtf8();
    const auto found = Kept().find(db);
    if (found == Kept().end()) {
        m_Stmt = Prepared(db, text);
        return;
    }
    std::vector<clsKept_Statement>& kept = found->second;
    const auto same = std::find_if(kept.begin(), kept.end(), [&text](const clsKept_Statement& k) { return k.Sql == text; });
    if (same != kept.end() && same->Lent) {
        // Already in use: this one is its own.
        m_Stmt = Prepared(db, text);
        return;
    }
    if (same != kept.end()) {
        // Moves the found one to the end and keeps the order of the others: A B C with A found
        // becomes B C A.
        std::rotate(same, same + 1, kept.end());
    } else {
        // Prepared before anything is evicted, so a text that fails to compile leaves the store as
        // it was.
        sqlite3_stmt* stmt = Prepared(db, text);
        const auto oldest = std::find_if(kept.begin(), kept.end(), [](const clsKept_Statement& k) { return !k.Lent; });
        // The first free entry is the one lent longest ago. When all 48 are lent, none can go and
        // the store grows past its limit.
        if (kept.size() >= Kept_Per_Connection && oldest != kept.end()) {
            sqlite3_finalize(oldest->Stmt);
            kept.erase(oldest);
        }
        kept.push_back({text, stmt, false});
    }
    kept.back().Lent = true;
    m_Stmt = kept.back().Stmt;
    m_Kept = true;
}

clsStatement::~clsStatement()
{
    // The store is searched again because Forget_Statements may have dropped the entry meanwhile;
    // then the statement is finalized below like one of its own.
    if (m_Kept) {
        const auto found = Kept().find(m_Db);
        if (found != Kept().end()) {
            for (clsKept_Statement& kept : found->second) {
                if (kept.Stmt == m_Stmt) {
                    sqlite3_reset(m_Stmt);
                    sqlite3_clear_bindings(m_Stmt);
                    kept.Lent = false;
                    return;
                }
            }
        }
    }
    sqlite3_finalize(m_Stmt);
}

int clsStatement::Parameter_Count() const { return sqlite3_bind_parameter_count(m_Stmt); }

void clsStatement::Bind(const QVariantList& values, int first)
{
    // With five placeholders and first = 3, three values are expected, for the places 3, 4 and 5.
    const int expected = Parameter_Count() - first + 1;
    if (values.size() < expected)
        Raise(Too_Few_Parameters, QStringLiteral("Слишком мало параметров запроса: ожидается %1.").arg(expected));
    if (values.size() > expected)
        Raise(Too_Few_Parameters, QStringLiteral("Слишком много параметров запроса: ожидается %1.").arg(expected));
    for (int k = 0; k < values.size(); ++k)
        Bind_Value(first + k, values[k]);
}

bool Is_Whole_Or_Flag(const QVariant& value)
{
    return ::Is_Whole_Type(value) || value.typeId() == QMetaType::Bool;
}

void clsStatement::Bind_Value(int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(m_Stmt, index);
    } else {
        // Whole types and flags are folded into one case, so true is stored as 1.
        switch (Is_Whole_Or_Flag(value) ? QMetaType::LongLong : value.typeId()) {
        case QMetaType::LongLong: rc = sqlite3_bind_int64(m_Stmt, index, value.toLongLong()); break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::Float:
        case QMetaType::Double: rc = sqlite3_bind_double(m_Stmt, index, value.toDouble()); break;
        case QMetaType::QByteArray: {
            // The buffer ends with this case, so SQLITE_TRANSIENT makes SQLite take its own copy;
            // the texts below need it for the same reason. An empty array is bound as a
            // zero-length blob, not as NULL.
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(m_Stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate: {
            // Stored as text such as 2024-03-05, which sorts in date order.
            const QByteArray text = value.toDate().toString(Qt::ISODate).toUtf8();
            rc = sqlite3_bind_text64(m_Stmt, index, text.constData(), sqlite3_uint64(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        case QMetaType::QDateTime: {
            // Gives 2024-03-05T14:30:00 for a local time; milliseconds are dropped.
            const QByteArray text = value.toDateTime().toString(Qt::ISODate).toUtf8();
            rc = sqlite3_bind_text64(m_Stmt, index, text.constData(), sqlite3_uint64(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(m_Stmt, index, text.constData(), sqlite3_uint64(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }
    if (rc != SQLITE_OK)
        Raise_Sqlite(m_Db, rc);
}

bool clsStatement::Step()
{
    const int rc = sqlite3_step(m_Stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Does not return, so no value is needed after it. A lock held past the busy timeout arrives
    // here as SQLITE_BUSY.
    Raise_Sqlite(m_Db, rc);
}

void clsStatement::Run()
{
    // Rows are passed over if the statement gives some. It is not reset at the end; that is left
    // to the destructor or to whoever runs it again.
    while (Step()) {
    }
}

}
