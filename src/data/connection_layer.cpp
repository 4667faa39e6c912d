#include "data/connection_layer.h"

#include "data/connection_handle.h"

#include "data/engine.h"
#include "data/postgres_engine.h"
#include "data/record_set.h"
#include "data/sqlite_connection.h"
#include "data/sqlite_engine.h"
#include "data/tables.h"
#include "model/error.h"
#include "model/messages.h"
#include "model/shared_values.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>

#include <sqlite3.h>

#include <memory>
#include <vector>

namespace {

const QString No_Connection_Text = QStringLiteral("Нет такого подключения к базе");
// Only cell 0 (the file path) and cell 1 (the connection number as text) are filled here; the
// others stay blank.
constexpr int Base_List_Cells = 10;

// One open database file, or one base on a server, with its record set.
class clsConnection
{
public:
    // A file that must not be written is opened read-only.
    clsConnection(const QString& path, bool read_only);
    explicit clsConnection(std::shared_ptr<Engine::clsEngine> server) : m_Engine(std::move(server)) {}
    ~clsConnection();
    clsConnection(const clsConnection&) = delete;
    clsConnection& operator=(const clsConnection&) = delete;

    // None for a base on a server.
    sqlite3* Handle() const { return m_Handle; }
    const std::shared_ptr<Engine::clsEngine>& Engine() const { return m_Engine; }
    Engine::Record_Session Session() const
    {
        return {m_Handle, m_Handle ? nullptr : static_cast<Engine::clsPostgres_Engine*>(m_Engine.get())};
    }
    bool Read_Only() const { return m_Read_Only; }
    std::unique_ptr<clsRecord_Set> Records;

private:
    QString m_Name;
    sqlite3* m_Handle = nullptr;
    bool m_Read_Only = false;
    std::shared_ptr<Engine::clsEngine> m_Engine;
};

// How a base on a server is named in the list of connections.
QString Server_Path(const QString& file_name)
{
    return QStringLiteral("postgresql:") + Engine::Schema_Of_File(file_name);
}

struct clsLayer_State
{
    // Row k (0-based here) is connection k + 1; its objects sit at the same index.
    std::vector<QStringList> Base_List;
    // A slot may be null: Init_Base_List makes one before any file is open, so users test the
    // pointer as well as the index.
    std::vector<std::unique_ptr<clsConnection>> Connections;
    QString Current_Base_Path;
    // The connection that Current_Base_Path named when it was last looked up; cleared
    // whenever the path or the table changes.
    clsConnection* Current = nullptr;
    // 0-based position as last reported by a record set; -1 after a query without rows.
    int Current_Position = 0;
    // Only ever counts up, even when the table is emptied, so that a Qt connection name is not
    // used twice.
    int Serial = 0;
    bool Cleanup_Registered = false;
};

// Never destroyed with the other statics: the connections must be closed while Qt's own
// list of connections still exists, which the application's post routine takes care of.
clsLayer_State& State()
{
    static auto* state = new clsLayer_State;
    return *state;
}

void Close_All()
{
    // The pointer refers into Connections and has to be dropped before its target is destroyed.
    State().Current = nullptr;
    State().Connections.clear();
}

void Set_Current_Path(const QString& path)
{
    State().Current_Base_Path = path;
    State().Current = nullptr;
}

QStringList Blank_Row() { return QStringList(Base_List_Cells, QString()); }

clsConnection::clsConnection(const QString& path, bool read_only)
    : m_Name(QStringLiteral("kolmirt_base_%1").arg(++State().Serial))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_Name);
    db.setDatabaseName(path);
    if (read_only)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    const QString refused = QStringLiteral("Файл базы \"%1\" не открывается как база данных: %2");
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_Name);
        const int code = error.nativeErrorCode().toInt();
        throw clsError(Engine_Error_Offset + (code & 0xff),
                       refused.arg(path, Engine::Sqlite_Description(code, error.databaseText())),
                       QStringLiteral("SQLite"));
    }
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_Handle = *static_cast<sqlite3* const*>(handle.constData());
    try {
        if (!m_Handle)
            Engine::Raise(Engine::Invalid_Argument, QStringLiteral("no SQLite handle"));
        Engine::Prepare_Connection(m_Handle);
        // A file that is no database, or a damaged one, fails here rather than at first use.
        Engine::clsStatement schema(m_Handle, QStringLiteral("SELECT type, name, sql FROM sqlite_master"));
        schema.Run();
        // The operating system may refuse writing only when the file is opened.
        m_Read_Only = read_only || sqlite3_db_readonly(m_Handle, "main") == 1;
        Engine::Keep_Statements(m_Handle);
        m_Engine = std::make_shared<Engine::clsSqlite_Engine>(m_Handle);
    } catch (const clsError& e) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_Name);
        throw clsError(e.Number(), refused.arg(path, e.Description()), e.Source());
    }
}

clsConnection::~clsConnection()
{
    Records.reset();
    m_Engine.reset();
    if (!m_Handle)
        return;
    Engine::Forget_Statements(m_Handle);
    {
        QSqlDatabase db = QSqlDatabase::database(m_Name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_Name);
}

// Compares paths as exact text, case included. Blank rows are passed over, so an empty path gives
// -1.
int Row_Of_Path(const QString& path)
{
    const auto& list = State().Base_List;
    for (std::size_t r = 0; r < list.size(); ++r)
        if (!list[r][0].isEmpty() && list[r][0] == path)
            return int(r);
    return -1;
}

// The connection whose path is the current one; says so and gives nothing when there is none.
clsConnection* Current_Connection()
{
    auto& s = State();
    // The cached pointer spares the search through the table on each field access; it is filled at
    // the first successful lookup.
    if (s.Current)
        return s.Current;
    const int row = Row_Of_Path(s.Current_Base_Path);
    if (row >= 0) {
        // Cell 1 counts from 1 and the vector from 0. A blank cell converts to 0 and so to index
        // -1, which the next test rejects.
        const int index = s.Base_List[std::size_t(row)][1].toInt() - 1;
        if (index >= 0 && std::size_t(index) < s.Connections.size() && s.Connections[std::size_t(index)])
            return s.Current = s.Connections[std::size_t(index)].get();
    }
    Show_Base_Error(No_Connection_Text);
    return nullptr;
}

// Takes a connection number or a file path. A number such as "2" only switches to row 1 of the
// table and leaves Current_Position as the former connection set it. A path also moves that
// connection's record set to its last record. False means that the message has been shown and the
// current connection is unchanged.
bool Activate(const QString& connection)
{
    auto& s = State();
    bool numeric = false;
    const int number = connection.trimmed().toInt(&numeric);
    if (numeric) {
        if (number < 1 || std::size_t(number) > s.Base_List.size() || s.Base_List[std::size_t(number - 1)][0].isEmpty()) {
            Show_Base_Error(No_Connection_Text);
            return false;
        }
        Set_Current_Path(s.Base_List[std::size_t(number - 1)][0]);
        return true;
    }
    if (Row_Of_Path(connection) < 0) {
        Show_Base_Error(No_Connection_Text);
        return false;
    }
    Set_Current_Path(connection);
    Move_First();
    // An empty set has no last record; the path is current all the same.
    try {
        Move_Last();
    } catch (const clsError&) {
    }
    return true;
}

bool Open(const QString& query, const QVariantList& params)
{
    clsConnection* c = Current_Connection();
    if (!c)
        return false;
    try {
        c->Records = std::make_unique<clsRecord_Set>(c->Session(), query, params);
        if (c->Records->Is_Empty()) {
            State().Current_Position = -1;
            return true;
        }
        // A new set is on its first record and knows its count: it need not be walked to its
        // last record first, which for a whole table would read all its keys.
        c->Records->Move_First();
        State().Current_Position = c->Records->Absolute_Position();
        return true;
    } catch (const clsError& e) {
        // Opening and the moves over a set just read meet no "no current record": a set without
        // rows is told by its position instead.
        Show_Base_Error(e.Description());
        return false;
    }
}

// Null has two causes: no current connection, which has been reported to the user, or a connection
// without a record set, which passes silently.
clsRecord_Set* Current_Records()
{
    clsConnection* c = Current_Connection();
    return c ? c->Records.get() : nullptr;
}

void Run_Statement(const QString& statement, const QVariantList& params = {})
{
    if (clsConnection* c = Current_Connection()) {
        if (!c->Handle()) {
            c->Engine()->Execute(statement, params);
            return;
        }
        Engine::clsStatement stmt(c->Handle(), statement);
        stmt.Bind(params);
        stmt.Run();
    }
}

// Code 0 yields an empty name, and the column is then declared without a type. Codes not listed,
// such as 13, raise Invalid_Field_Type.
QString Column_Type(int type_code)
{
    switch (type_code) {
    case 0: return {};
    case 1:
    case 2:
    case 3:
    case 4:
    case 16: return QStringLiteral("INTEGER");
    case 5:
    case 6:
    case 7: return QStringLiteral("REAL");
    case 8: return QStringLiteral("DATETIME");
    case 9:
    case 11: return QStringLiteral("BLOB");
    case 10:
    case 12:
    case 15: return QStringLiteral("TEXT");
    case 20: return QStringLiteral("NUMERIC");
    default: Engine::Raise(Engine::Invalid_Field_Type);
    }
}

}

// Closes whatever is open and leaves one blank row, which the next Connect_Base fills instead of
// appending. The current path is kept but matches nothing until that file is connected again.
void Init_Base_List()
{
    auto& s = State();
    s.Current = nullptr;
    s.Connections.clear();
    s.Connections.resize(1);
    s.Base_List.assign(1, Blank_Row());
}

void Connect_Base(const QString& file_name, const QString& source)
{
    auto& s = State();
    const bool server = Engine::Server_In_Use();
    const QString path = server ? Server_Path(file_name) : Bases_Dir + u'/' + Data_Subdir + u'/' + file_name;
    if (!server && !QFileInfo(path).isFile()) {
        Show_Base_Error(QStringLiteral("Файл базы отсутствует в списке"));
        return;
    }
    if (s.Base_List.empty())
        Init_Base_List();
    std::size_t row = 0;
    if (!s.Base_List[0][0].isEmpty()) {
        if (Row_Of_Path(path) >= 0) {
            Show_Base_Error(QStringLiteral("К этой базе уже подключены"));
            return;
        }
        row = s.Base_List.size();
    }
    if (!s.Cleanup_Registered && QCoreApplication::instance()) {
        qAddPostRoutine(Close_All);
        s.Cleanup_Registered = true;
    }
    // Nothing is registered until the file and the source have opened.
    std::unique_ptr<clsConnection> connection;
    if (server) {
        connection = std::make_unique<clsConnection>(
            std::make_shared<Engine::clsPostgres_Engine>(Engine::Server(), Engine::Schema_Of_File(file_name)));
    } else {
        connection = std::make_unique<clsConnection>(path, Engine::Write_Refused(path));
    }
    connection->Records = std::make_unique<clsRecord_Set>(connection->Session(), source, QVariantList());
    if (row == s.Base_List.size()) {
        s.Base_List.push_back(Blank_Row());
        s.Connections.resize(row + 1);
    }
    s.Base_List[row][0] = path;
    s.Base_List[row][1] = QString::number(row + 1);
    s.Connections[row] = std::move(connection);
    Set_Current_Path(path);
    clsRecord_Set& records = *s.Connections[row]->Records;
    if (!records.Is_Empty())
        records.Move_First();
    s.Current_Position = records.Absolute_Position();
}

// The result can be dropped because Activate has already told the user of a failure.
void Set_Active_Base(const QString& connection) { Activate(connection); }

void Open_Query(const QString& query, const QVariantList& params) { Open(query, params); }

clsField Get_Field(const QString& name)
{
    // Uses the cached connection directly and goes through the lookup, with its message, only when
    // nothing is cached. Without a record set the field holds a null value.
    clsConnection* current = State().Current;
    clsRecord_Set* r = current ? current->Records.get() : Current_Records();
    return r ? clsField(r->Value(name)) : clsField();
}

QStringList Field_Texts(const QString& name)
{
    clsRecord_Set* r = Current_Records();
    return r ? r->Texts(name) : QStringList();
}

void Set_Field(const QString& name, const QVariant& value)
{
    if (clsRecord_Set* r = Current_Records())
        r->Set_Value(name, value);
}

void Rec_Edit()
{
    if (clsRecord_Set* r = Current_Records())
        r->Edit();
}

void Rec_AddNew()
{
    if (clsRecord_Set* r = Current_Records())
        r->Add_New();
}

void Rec_Update()
{
    if (clsRecord_Set* r = Current_Records())
        r->Update();
}

void Rec_Delete()
{
    if (clsRecord_Set* r = Current_Records())
        r->Delete();
}

void Move_First()
{
    clsRecord_Set* r = Current_Records();
    if (!r)
        return;
    try {
        r->Move_First();
        State().Current_Position = r->Absolute_Position();
    } catch (const clsError&) {
        // An empty set has no first record; the position stays as it was.
    }
}

// Unlike Move_First, this lets the error of an empty set through; Activate catches it for that
// reason.
void Move_Last()
{
    if (clsRecord_Set* r = Current_Records()) {
        r->Move_Last();
        State().Current_Position = r->Absolute_Position();
    }
}

void Move_Next()
{
    if (clsRecord_Set* r = Current_Records()) {
        r->Move_Next();
        State().Current_Position = r->Absolute_Position();
    }
}

void Move_Prev()
{
    if (clsRecord_Set* r = Current_Records()) {
        r->Move_Previous();
        State().Current_Position = r->Absolute_Position();
    }
}

// n counts from 1. With mode 1 it is an absolute place, so 5 becomes position 4; any other mode
// passes n - 1 to Move. Current_Position is not refreshed here but by the next Rec_Position or
// Rec_Count.
void Move_To(int n, int mode)
{
    clsRecord_Set* r = Current_Records();
    if (!r)
        return;
    if (mode == 1)
        r->Set_Absolute_Position(n - 1);
    else
        r->Move(n - 1);
}

void Find_First(const QString& criterion, const QVariantList& params)
{
    if (clsRecord_Set* r = Current_Records())
        r->Find_First(criterion, params);
}

bool No_Match()
{
    clsRecord_Set* r = Current_Records();
    return r && r->No_Match();
}

int Rec_Count()
{
    // The shared position is tested before the current set is looked up, so -1 gives 0 whichever
    // connection left it.
    if (State().Current_Position == -1)
        return 0;
    clsRecord_Set* r = Current_Records();
    if (!r)
        return 0;
    State().Current_Position = r->Absolute_Position();
    return r->Record_Count();
}

// Turns the 0-based position into a 1-based one: 0 gives 1, and -1 gives 0. A result of -1 means
// that there is no record set at all.
int Rec_Position()
{
    clsRecord_Set* r = Current_Records();
    if (!r)
        return -1;
    State().Current_Position = r->Absolute_Position();
    return State().Current_Position + 1;
}

int Current_Position() { return State().Current_Position; }

bool Read_Only_Base(int connection)
{
    const auto& s = State();
    return connection >= 1 && std::size_t(connection) <= s.Connections.size()
           && s.Connections[std::size_t(connection - 1)] && s.Connections[std::size_t(connection - 1)]->Read_Only();
}

void Add_Table_Field(const QString& field_name, const QString& table_name, int type_code, bool allow_zero_length)
{
    // An open record set is required, although the statement itself runs on the connection.
    if (!Current_Records())
        return;
    const QString type = Column_Type(type_code);
    const QString column = Quote_Ident(field_name);
    QString sql = QStringLiteral("ALTER TABLE ") + Quote_Ident(table_name) + QStringLiteral(" ADD COLUMN ") + column;
    if (!type.isEmpty())
        sql += u' ' + type;
    // The check refuses empty texts but lets null pass, because SQLite takes a check that
    // evaluates to null as met.
    if (!allow_zero_length && type == QLatin1String("TEXT"))
        sql += QStringLiteral(" CHECK (") + column + QStringLiteral(" <> '')");
    Run_Statement(sql);
}

// Looks at the columns of the open record set, not of a table, and compares names with regard to
// case.
bool flExist(const QString& field_name)
{
    clsRecord_Set* r = Current_Records();
    if (!r)
        return false;
    for (int f = 0; f < r->Field_Count(); ++f)
        if (r->Field_Name(f) == field_name)
            return true;
    return false;
}

void Show_Base_Error(const QString& text) { Msg_Box(text, Msg_Buttons::OK, Msg_Icon::None, App_Title); }

// Searches the list table row by row and returns the first match, or an empty text when nothing
// matches or the query fails. As a side effect connection 3 stays current, with this query as its
// record set, so a caller working on another connection has to switch back.
QString Base_Name_By_Table(const QString& table_name)
{
    if (!Activate(QStringLiteral("3")) || !Open(QStringLiteral("SELECT * FROM ") + Quote_Ident(Bl_Bases_Table_Name()), {}))
        return {};
    Move_First();
    const int count = Rec_Count();
    for (int i = 0; i < count; ++i) {
        if (Get_Field(QStringLiteral("BD_Table")).Value().toString() == table_name)
            return Get_Field(QStringLiteral("BD_Name")).Value().toString();
        Move_Next();
    }
    return {};
}

void Execute_Sql(const QString& statement, const QVariantList& params) { Run_Statement(statement, params); }

namespace {

clsConnection& Numbered(int connection)
{
    auto& s = State();
    if (connection >= 1 && std::size_t(connection) <= s.Connections.size() && s.Connections[std::size_t(connection - 1)])
        return *s.Connections[std::size_t(connection - 1)];
    throw clsError(Engine::Invalid_Argument, No_Connection_Text);
}

}

sqlite3* Connection_Handle(int connection)
{
    sqlite3* handle = Numbered(connection).Handle();
    if (!handle)
        throw clsError(Engine::Invalid_Argument, QStringLiteral("База подключения %1 хранится на сервере, а не в файле").arg(connection));
    return handle;
}

std::shared_ptr<Engine::clsEngine> Engine::Connection_Engine(int connection) { return Numbered(connection).Engine(); }
