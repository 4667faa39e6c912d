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

const QString Engine_Source = QStringLiteral("Engine");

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

// ---- LIKE in the program's dialect: "*" any run, "?" one character, case-insensitive.

struct Like_Pattern
{
    QString Folded;
    QChar Escape;
    bool Has_Escape = false;
};

// Length in UTF-16 units of the character at i.
qsizetype Char_Length(const QString& s, qsizetype i)
{
    return (i + 1 < s.size() && s[i].isHighSurrogate() && s[i + 1].isLowSurrogate()) ? 2 : 1;
}

bool Like_Match(const Like_Pattern& p, const QString& text)
{
    const QString& pat = p.Folded;
    qsizetype pi = 0, ti = 0;
    qsizetype star_p = -1, star_t = 0;
    while (ti < text.size()) {
        if (pi < pat.size()) {
            const QChar c = pat[pi];
            if (p.Has_Escape && c == p.Escape && pi + 1 < pat.size()) {
                const qsizetype len = Char_Length(pat, pi + 1);
                if (QStringView(pat).mid(pi + 1, len) == QStringView(text).mid(ti, len)) {
                    pi += 1 + len;
                    ti += len;
                    continue;
                }
            } else if (c == u'*') {
                star_p = ++pi;
                star_t = ti;
                continue;
            } else if (c == u'?') {
                ti += Char_Length(text, ti);
                ++pi;
                continue;
            } else {
                const qsizetype len = Char_Length(pat, pi);
                if (QStringView(pat).mid(pi, len) == QStringView(text).mid(ti, len)) {
                    pi += len;
                    ti += len;
                    continue;
                }
            }
        }
        if (star_p < 0)
            return false;
        // Let the last star swallow one more character and retry from there.
        star_t += Char_Length(text, star_t);
        ti = star_t;
        pi = star_p;
    }
    while (pi < pat.size() && pat[pi] == u'*')
        ++pi;
    return pi == pat.size();
}

QString Value_Text(sqlite3_value* v)
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(bytes, sqlite3_value_bytes(v));
}

void Free_Pattern(void* p) { delete static_cast<Like_Pattern*>(p); }

// SQLite calls like(pattern, text[, escape]) for "text LIKE pattern".
void Like_Function(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    const QString text = Value_Text(argv[1]).toCaseFolded();
    if (const auto* cached = static_cast<const Like_Pattern*>(sqlite3_get_auxdata(ctx, 0))) {
        sqlite3_result_int(ctx, Like_Match(*cached, text) ? 1 : 0);
        return;
    }
    auto pattern = std::make_unique<Like_Pattern>();
    pattern->Folded = Value_Text(argv[0]).toCaseFolded();
    if (argc == 3) {
        const QString escape = Value_Text(argv[2]);
        if (escape.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        pattern->Escape = escape.toCaseFolded()[0];
        pattern->Has_Escape = true;
    }
    const bool match = Like_Match(*pattern, text);
    // The folded pattern is kept for the next rows of the same statement.
    sqlite3_set_auxdata(ctx, 0, pattern.release(), Free_Pattern);
    sqlite3_result_int(ctx, match ? 1 : 0);
}

// ---- A small SQL tokenizer, enough to find the parts of a SELECT at the outer level.

struct Token
{
    enum Kind { Word, Quoted, Literal, Number, Punct } Kind;
    QString Text;
    qsizetype Start;
    qsizetype End;
    int Depth;
    bool Is(const char* word) const
    {
        return Kind == Word && Text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool Is_Punct(char c) const { return Kind == Punct && Text.size() == 1 && Text[0] == QLatin1Char(c); }
};

bool Is_Word_Char(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() >= 0x80; }

std::vector<Token> Tokenize(const QString& sql)
{
    std::vector<Token> tokens;
    int depth = 0;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
            continue;
        }
        const qsizetype start = i;
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            ++i;
            while (i < n) {
                if (sql[i] == close) {
                    if (close != u']' && i + 1 < n && sql[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            tokens.push_back({c == u'\'' ? Token::Literal : Token::Quoted, sql.mid(start, i - start), start, i, depth});
            continue;
        }
        if (c.isDigit()) {
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'.'))
                ++i;
            tokens.push_back({Token::Number, sql.mid(start, i - start), start, i, depth});
            continue;
        }
        if (Is_Word_Char(c)) {
            while (i < n && Is_Word_Char(sql[i]))
                ++i;
            tokens.push_back({Token::Word, sql.mid(start, i - start), start, i, depth});
            continue;
        }
        ++i;
        if (c == u')')
            --depth;
        tokens.push_back({Token::Punct, QString(c), start, i, depth});
        if (c == u'(')
            ++depth;
    }
    return tokens;
}

bool Is_Clause_Word(const Token& t)
{
    static const char* const words[] = {"WHERE", "ORDER", "LIMIT", "GROUP", "HAVING", "UNION", "INTERSECT",
                                        "EXCEPT", "WINDOW", "JOIN", "LEFT", "RIGHT", "FULL", "INNER",
                                        "CROSS", "NATURAL", "OUTER", "ON", "USING", "INDEXED", "NOT"};
    for (const char* w : words)
        if (t.Is(w))
            return true;
    return false;
}

bool Is_Aggregate_Word(const Token& t)
{
    static const char* const words[] = {"COUNT", "SUM", "AVG", "MIN", "MAX", "TOTAL", "GROUP_CONCAT"};
    for (const char* w : words)
        if (t.Is(w))
            return true;
    return false;
}

bool Is_Query_Text(const std::vector<Token>& tokens)
{
    if (tokens.empty())
        return false;
    static const char* const words[] = {"SELECT", "WITH", "VALUES", "PRAGMA", "EXPLAIN"};
    for (const char* w : words)
        if (tokens.front().Is(w))
            return true;
    return false;
}

// Finds the single table of an editable SELECT and the place for the rowid, the start of its
// FROM; false when the rows cannot be traced back to single table rows.
bool Find_Single_Table(const std::vector<Token>& t, qsizetype& insert_at, QString& table, QString& qualifier)
{
    if (t.empty() || !t[0].Is("SELECT"))
        return false;
    std::size_t i = 1;
    if (i < t.size() && t[i].Is("DISTINCT"))
        return false;
    if (i < t.size() && t[i].Is("ALL"))
        ++i;
    std::size_t from = 0;
    for (std::size_t k = i; k < t.size(); ++k) {
        if (t[k].Depth == 0 && t[k].Is("FROM")) {
            from = k;
            break;
        }
        if (t[k].Is("OVER") || (Is_Aggregate_Word(t[k]) && k + 1 < t.size() && t[k + 1].Is_Punct('(')))
            return false;
    }
    if (from == 0 || from == i || from + 1 >= t.size())
        return false;
    insert_at = t[from].Start;
    std::size_t k = from + 1;
    const Token& name = t[k];
    if (name.Kind != Token::Word && name.Kind != Token::Quoted)
        return false;
    if (name.Kind == Token::Word && Is_Clause_Word(name))
        return false;
    table = Unquote_Name(name.Text);
    qualifier = name.Text;
    ++k;
    if (k < t.size() && t[k].Is("AS"))
        ++k;
    if (k < t.size() && (t[k].Kind == Token::Quoted || (t[k].Kind == Token::Word && !Is_Clause_Word(t[k])))) {
        qualifier = t[k].Text;
        ++k;
    }
    if (k < t.size() && !(t[k].Is("WHERE") || t[k].Is("ORDER") || t[k].Is("LIMIT")))
        return false;
    for (; k < t.size(); ++k) {
        if (t[k].Depth != 0)
            continue;
        if (t[k].Is("GROUP") || t[k].Is("HAVING") || t[k].Is("UNION") || t[k].Is("INTERSECT") ||
            t[k].Is("EXCEPT") || t[k].Is("WINDOW"))
            return false;
    }
    return true;
}

}

void Raise(long number) { throw clsError(number, Engine_Text(number), Engine_Source); }

void Raise(long number, const QString& description) { throw clsError(number, description, Engine_Source); }

QString Sqlite_Description(int result_code, const QString& engine_text)
{
    const QString text = Sqlite_Text(result_code, engine_text);
    return engine_text.isEmpty() ? text : text + QStringLiteral(" (") + engine_text + u')';
}

void Raise_Sqlite(sqlite3* db, int result_code)
{
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(result_code));
    // The connection's extended code tells the kind of a constraint or a read-only refusal.
    int code = db ? sqlite3_extended_errcode(db) : result_code;
    if ((code & 0xff) != (result_code & 0xff))
        code = result_code;
    throw clsError(Engine_Error_Offset + (result_code & 0xff), Sqlite_Description(code, text), QStringLiteral("SQLite"));
}

bool Write_Refused(const QString& file_path)
{
    const auto refused = [](const QFileInfo& info) {
        if (!info.isWritable())
            return true;
        return info.ownerId() == uint(::geteuid()) && !info.permissions().testFlag(QFileDevice::WriteOwner);
    };
    const QFileInfo file(file_path);
    return refused(file) || refused(QFileInfo(file.absolutePath()));
}

QString Unquote_Name(const QString& name)
{
    const QString s = name.trimmed();
    if (s.size() >= 2) {
        const QChar first = s.front(), last = s.back();
        if ((first == u'"' && last == u'"') || (first == u'`' && last == u'`')) {
            QString inner = s.mid(1, s.size() - 2);
            inner.replace(QString(2, first), QString(first));
            return inner;
        }
        if (first == u'[' && last == u']')
            return s.mid(1, s.size() - 2);
    }
    return s;
}


namespace {

// The rows of a one-column query on a schema; the connection's extended result code of the
// first engine error, SQLITE_OK when there is none.
int Read_Names(sqlite3* db, const char* sql, const QString& argument, QStringList& names)
{
    names.clear();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return sqlite3_extended_errcode(db);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> finalizer(stmt, sqlite3_finalize);
    const QByteArray text = argument.toUtf8();
    if (sqlite3_bind_parameter_count(stmt) > 0
        && sqlite3_bind_text(stmt, 1, text.constData(), int(text.size()), SQLITE_STATIC) != SQLITE_OK)
        return sqlite3_extended_errcode(db);
    int step;
    while ((step = sqlite3_step(stmt)) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    return step == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
}

const QString* Find_Name(const QStringList& names, const QString& name)
{
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return &n;
    return nullptr;
}

}

namespace {

Schema_Read Schema_Result(int result_code)
{
    if (result_code == SQLITE_OK)
        return Schema_Read::Read;
    if (result_code == SQLITE_READONLY_ROLLBACK)
        return Schema_Read::Not_Recovered;
    if ((result_code & 0xff) == SQLITE_BUSY || (result_code & 0xff) == SQLITE_LOCKED)
        return Schema_Read::Busy;
    return Schema_Read::Unreadable;
}

int Read_Schema(const QString& path, bool read_only, const QList<Table_Columns>& layout, QString& missing_table,
                QString& missing_column)
{
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                       read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> closer(db, sqlite3_close);
    if (opened != SQLITE_OK)
        return db ? sqlite3_extended_errcode(db) : opened;
    sqlite3_busy_timeout(db, Busy_Timeout_Ms);
    // Reading the schema once up front; the engine's own look-ups then cost nothing. Its names
    // ignore the case of ASCII letters only, so a miss is confirmed over the whole lists.
    QStringList tables;
    if (const int rc = Read_Names(db, "SELECT name FROM sqlite_master WHERE type = 'table'", QString(), tables))
        return rc;
    for (const Table_Columns& table : layout) {
        const QByteArray name = table.Name.toUtf8();
        const bool known = sqlite3_table_column_metadata(db, "main", name.constData(), nullptr, nullptr, nullptr,
                                                         nullptr, nullptr, nullptr)
                           == SQLITE_OK;
        const QString* stored = known ? &table.Name : Find_Name(tables, table.Name);
        if (!stored) {
            missing_table = table.Name;
            return SQLITE_OK;
        }
        QStringList columns;
        bool columns_read = false;
        for (const QString& column : table.Columns) {
            if (known && sqlite3_table_column_metadata(db, "main", name.constData(), column.toUtf8().constData(),
                                                       nullptr, nullptr, nullptr, nullptr, nullptr)
                             == SQLITE_OK)
                continue;
            if (!columns_read) {
                if (const int rc = Read_Names(db, "SELECT name FROM pragma_table_info(?)", *stored, columns))
                    return rc;
                columns_read = true;
            }
            if (!Find_Name(columns, column)) {
                missing_table = table.Name;
                missing_column = column;
                return SQLITE_OK;
            }
        }
    }
    return SQLITE_OK;
}

}

Schema_Read Find_Missing(const QString& path, bool read_only, const QList<Table_Columns>& layout,
                         QString& missing_table, QString& missing_column)
{
    missing_table.clear();
    missing_column.clear();
    const Schema_Read result = Schema_Result(Read_Schema(path, read_only, layout, missing_table, missing_column));
    if (result != Schema_Read::Read) {
        missing_table.clear();
        missing_column.clear();
    }
    return result;
}

void Prepare_Connection(sqlite3* db)
{
    int rc = sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, static_cast<int*>(nullptr));
    if (rc == SQLITE_OK)
        rc = sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, static_cast<int*>(nullptr));
    for (int args = 2; rc == SQLITE_OK && args <= 3; ++args)
        rc = sqlite3_create_function_v2(db, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                        Like_Function, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_busy_timeout(db, Busy_Timeout_Ms);
    if (rc != SQLITE_OK)
        Raise_Sqlite(db, rc);
}

namespace {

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
    static auto* kept = new std::unordered_map<sqlite3*, std::vector<clsKept_Statement>>;
    return *kept;
}

sqlite3_stmt* Prepared(sqlite3* db, const QByteArray& text)
{
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, &tail);
    if (rc != SQLITE_OK)
        Raise_Sqlite(db, rc);
    if (!stmt)
        Raise(Invalid_Argument, QStringLiteral("Пустая инструкция SQL."));
    for (; tail && *tail; ++tail) {
        if (*tail != ';' && !QChar::isSpace(uchar(*tail))) {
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
    Kept().clear();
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
    Kept().erase(found);
}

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
        std::rotate(same, same + 1, kept.end());
    } else {
        sqlite3_stmt* stmt = Prepared(db, text);
        const auto oldest = std::find_if(kept.begin(), kept.end(), [](const clsKept_Statement& k) { return !k.Lent; });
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
        switch (Is_Whole_Or_Flag(value) ? QMetaType::LongLong : value.typeId()) {
        case QMetaType::LongLong: rc = sqlite3_bind_int64(m_Stmt, index, value.toLongLong()); break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::Float:
        case QMetaType::Double: rc = sqlite3_bind_double(m_Stmt, index, value.toDouble()); break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(m_Stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate: {
            const QByteArray text = value.toDate().toString(Qt::ISODate).toUtf8();
            rc = sqlite3_bind_text64(m_Stmt, index, text.constData(), sqlite3_uint64(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        case QMetaType::QDateTime: {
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
    Raise_Sqlite(m_Db, rc);
}

void clsStatement::Run()
{
    while (Step()) {
    }
}

namespace {

Source_Plan Make_Plan(const QString& source)
{
    Source_Plan plan;
    QString text = source.trimmed();
    while (text.endsWith(u';'))
        text.chop(1);
    std::vector<Token> tokens = Tokenize(text);
    if (!Is_Query_Text(tokens)) {
        plan.Table = Unquote_Name(text);
        const QString quoted = Quote_Ident(plan.Table);
        plan.Plain_Sql = QStringLiteral("SELECT * FROM ") + quoted;
        plan.Sql = QStringLiteral("SELECT *, ") + quoted + QStringLiteral(".rowid FROM ") + quoted;
        plan.Editable = true;
        plan.Whole_Table = true;
        return plan;
    }
    plan.Plain_Sql = text;
    qsizetype insert_at = 0;
    QString qualifier;
    if (Find_Single_Table(tokens, insert_at, plan.Table, qualifier)) {
        plan.Editable = true;
        plan.Sql = text.left(insert_at) + QStringLiteral(", ") + qualifier + QStringLiteral(".rowid ") + text.mid(insert_at);
        plan.Whole_Table = tokens.size() == 4 && tokens[1].Is_Punct('*') && tokens[2].Is("FROM");
    } else {
        plan.Table.clear();
        plan.Sql = text;
    }
    return plan;
}

}

Source_Plan Plan_Source(const QString& source)
{
    // The plan depends on the text alone; a command opens the same few texts again and again
    // (a price looked up line after line).
    constexpr qsizetype Plans_Kept = 64;
    static QHash<QString, Source_Plan> plans;
    const auto found = plans.constFind(source);
    if (found != plans.constEnd())
        return found.value();
    if (plans.size() >= Plans_Kept)
        plans.clear();
    return plans.insert(source, Make_Plan(source)).value();
}

}
