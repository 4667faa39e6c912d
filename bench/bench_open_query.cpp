// Opening the whole product table through the connection layer and reading every field of
// every row, against the same work done with the plain sqlite3 API in the same process.

#include "bench/large_set.h"
#include "bench/bench_support.h"
#include "data/connection_layer.h"
#include "data/tables.h"
#include "model/shared_values.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <string>

namespace {

// Set_Up fills this path and the name list below. The raw loop opens the file itself by this path,
// while the layer loop goes through the connection made in Set_Up and asks for each field by name.
QString g_Prod_File;
QStringList g_Fields;

// Makes the set, connects it and returns false when the folder or the set could not be made, or
// when the connected table does not hold exactly 10,000 rows.
bool Set_Up()
{
    const QString data = Make_Bases_Folder();
    Large_Set_Size size;
    size.Products = 10000;
    size.Bases = 1;
    size.Dishes_Per_Base = 10;
    if (data.isEmpty() || !Make_Large_Set(data, size))
        return false;
    g_Prod_File = data + u'/' + Prod_Base_File;
    // 5 names here and 12 in each loop give 29. The raw loop reads every column of SELECT *, so
    // the two sides do equal work only while this list names all of the table's columns.
    g_Fields = QStringList{"Код", "Имя", "Имя2", "l72", "Out"};
    for (int n = 1; n <= 12; ++n)
        g_Fields << QStringLiteral("Список%1").arg(n);
    for (int n = 1; n <= 12; ++n)
        g_Fields << QStringLiteral("Потери%1").arg(n);
    Init_Base_List();
    Connect_Base(Prod_Base_File, Prod_Table);
    return Rec_Count() == size.Products;
}

// The query is opened again in each pass, so opening is part of the time. One pass makes 10,000 x
// 29 = 290,000 lookups by name.
void BM_Layer_Open_Query_Read_All(benchmark::State& state)
{
    const QString query = QStringLiteral("SELECT * FROM ") + Prod_Table;
    long long rows = 0;
    for (auto _ : state) {
        long long sum = 0;
        Set_Active_Base(QStringLiteral("1"));
        Open_Query(query);
        Move_First();
        const int count = Rec_Count();
        for (int i = 0; i < count; ++i) {
            for (const QString& name : g_Fields) {
                // The field stays in a named local so that it outlives v, which may refer into it.
                const clsField field = Get_Field(name);
                const QVariant& v = field.Value();
                switch (v.typeId()) {
                case QMetaType::QString: {
                    // Reading through constData() avoids making another QString. The cast holds
                    // only because the case has already settled the type. "Имя" adds 3 + 1048 =
                    // 1051; an empty string adds 0, since front() needs a character.
                    const QString& s = *static_cast<const QString*>(v.constData());
                    sum += s.size() + (s.isEmpty() ? 0 : s.front().unicode());
                    break;
                }
                case QMetaType::LongLong: sum += *static_cast<const qlonglong*>(v.constData()); break;
                case QMetaType::Double: sum += static_cast<long long>(*static_cast<const double*>(v.constData())); break;
                default: break;
                }
            }
            Move_Next();
        }
        rows += count;
        benchmark::DoNotOptimize(sum);
    }
    // kAvgIterations divides the total by the number of passes, so the counter shows the rows of
    // one pass.
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

// The file is opened once, outside the timing, but the statement is prepared and finalized in each
// pass to match Open_Query.
void BM_Raw_Sqlite_Read_All(benchmark::State& state)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(g_Prod_File.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the product file");
        return;
    }
    const std::string query = (QStringLiteral("SELECT * FROM ") + Prod_Table).toStdString();
    long long rows = 0;
    for (auto _ : state) {
        long long sum = 0;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, query.c_str(), -1, &stmt, nullptr);
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                // The type is asked before the value is read, because a converting read would
                // leave the reported type undefined.
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER: sum += sqlite3_column_int64(stmt, c); break;
                case SQLITE_FLOAT: sum += static_cast<long long>(sqlite3_column_double(stmt, c)); break;
                case SQLITE_TEXT: {
                    const unsigned char* p = sqlite3_column_text(stmt, c);
                    const int n = sqlite3_column_bytes(stmt, c);
                    sum += n + (n ? p[0] : 0);
                    break;
                }
                default: break;
                }
            }
            ++rows;
        }
        sqlite3_finalize(stmt);
        // Without this the compiler could drop the sum as unused, and some of the reading with it.
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_Layer_Open_Query_Read_All)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Raw_Sqlite_Read_All)->Unit(benchmark::kMillisecond)->MinTime(0.5);

bool Print_Ratio(const clsBest_Time_Reporter& reporter)
{
    // Both names must match the functions registered above, as the results are filed under them.
    return reporter.Print_Ratio("Open_Query + Get_Field(...).Value() / plain sqlite3 loop",
                                "BM_Layer_Open_Query_Read_All", "BM_Raw_Sqlite_Read_All", 2.0);
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return Run_Benchmarks(argc, argv, Set_Up, "the product table could not be made", Print_Ratio);
}
