// Adding a dish of 20 products to the menu (the ">" command, the addition itself and the menu
// tree's node list) against a plain sqlite3 loop that makes the same reads: the header row,
// the product rows, and for each line its price, unit and sale-point rows and its product row.
// Both run on the large synthetic set with 1,000 and with 10,000 products (twenty deliveries a
// product: 200,000 price rows); the cost must not grow with the products, which the indexes the
// bases are made with see to. A third set of 10,000 products is made as bases made elsewhere
// are, without any index, and started on once: the start-up gives it the indexes, and adding the
// dish must then cost what it costs on the program's own set.

#include "bench/large_set.h"
#include "bench/bench_support.h"
#include "data/connection_layer.h"
#include "data/tables.h"
#include "menu/menu_add.h"
#include "menu/menu_tree_nodes.h"
#include "menu/menu_workspace.h"
#include "model/shared_values.h"
#include "model/workspace.h"
#include "pricing/price_lookup.h"

#include "shell/mdi_main.h"
#include "shell/start_up.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The plain loop builds the name of its retention column from this number ("Потери3") and the
// command is handed the same one; the two costs compare only while both use one month.
constexpr int Month = 3;
constexpr long long Sale_Point_Id = 2;
const QString Base_Table = QStringLiteral("bl_large_1");
const QString Base_Name = QStringLiteral("Сборник рецептур №1");

struct clsSet
{
    QString Root;            // the base folder; its data subfolder holds the three files
    QString Dish;            // a dish of Base_Table with 20 product rows
};

std::unique_ptr<QTemporaryDir> g_Dir;
// By products and whether the set was made elsewhere.
std::map<std::pair<int, bool>, clsSet> g_Sets;

QString Data_Of(const QString& root) { return root + QStringLiteral("/DB"); }

// Groups the product rows of Base_Table by dish and takes the first name, in order, that has
// exactly 20 of them, so one set gives one dish. An empty result stands for every failure: no
// base, no table or no such dish.
QString Dish_Of_20(const QString& data)
{
    sqlite3* bl = nullptr;
    QString name;
    if (sqlite3_open_v2((data + u'/' + Bl_List_File).toUtf8().constData(), &bl, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        const std::string sql = "SELECT l1 FROM " + Base_Table.toStdString()
                                + " WHERE substr(l15, 1, 3) = 'pro' GROUP BY l1 HAVING count(*) = 20 ORDER BY l1 LIMIT 1";
        if (sqlite3_prepare_v2(bl, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(bl);
    return name;
}

// Makes the three sets and enters each in g_Sets for Set_Of. Any failure ends it with false; a set
// is entered only after its files, its dish and, for the one made elsewhere, its start-up have
// succeeded.
bool Set_Up()
{
    g_Dir = std::make_unique<QTemporaryDir>();
    if (!g_Dir->isValid() || Temporary_Settings().isEmpty())
        return false;
    Set_Default_Base_Names();
    Data_Subdir = QStringLiteral("DB");
    for (const auto& [products, elsewhere] : {std::pair{1000, false}, {10000, false}, {10000, true}}) {
        const QString plain = g_Dir->path() + QStringLiteral("/p%1%2").arg(products).arg(elsewhere ? "e" : "");
        Large_Set_Size size;
        size.Products = products;
        size.Indexed = !elsewhere;
        if (!QDir().mkpath(Data_Of(plain)) || !Make_Large_Set(Data_Of(plain), size))
            return false;
        const QString dish = Dish_Of_20(Data_Of(plain));
        if (dish.isEmpty()) {
            std::fprintf(stderr, "bench_add_dish: no dish of 20 products\n");
            return false;
        }
        // The start-up runs here, before any timing, and gets the base folder itself, not its data
        // subfolder. The message sink is a local object, so it is taken out again before the block
        // ends; a start without a window counts as a failure.
        if (elsewhere) {
            clsFailing_Messages messages;
            Set_Messages(&messages);
            Start_UP::Start_Result started;
            Start_UP::Start_Steps({QStringLiteral("/DIR:") + plain}, started);
            Set_Messages(nullptr);
            if (!started.Window)
                return false;
        }
        g_Sets[{products, elsewhere}] = {plain, dish};
    }
    return true;
}

// Turns a benchmark's two arguments into the key of g_Sets: 10000 and 1 become {10000, true}. at()
// throws for a pair Set_Up did not make, so a new Args line needs its set there.
const clsSet& Set_Of(const benchmark::State& state)
{
    return g_Sets.at({int(state.range(0)), state.range(1) != 0});
}

// Points the program's shared state at one set, then times whole passes: a fresh workspace, the
// command, the tree's nodes and the dish's cost. Connecting the bases and filling in the command
// stay outside the timing.
void BM_Add_Dish(benchmark::State& state)
{
    const clsSet& set = Set_Of(state);
    Bases_Dir = set.Root;
    Init_Base_List();
    Connect_Base(Calc_Base_File, Nakl_Table);
    Connect_Base(Prod_Base_File, Prod_Table);
    Connect_Base(Bl_List_File, Bl_Bases_Table);
    clsCounting_Messages messages;
    Set_Messages(&messages);

    clsAdd_Command command;
    command.Menu_Key = QStringLiteral("mmn0001");
    command.Browser_Key = QStringLiteral("blu00010001");
    command.Browser_Text = set.Dish + QStringLiteral("     [200]");
    command.Browser_Parent_Text = Base_Name;
    // Must equal `requested` in the plain loop, or the two would scale the masses differently.
    command.Out_Text = QStringLiteral("150");
    command.Sale_Point = [] { return Sale_Point_Id; };
    command.Month = Month;
    const QStringList variants{QStringLiteral("Основное меню"), QStringLiteral("Диетическое меню"),
                               QStringLiteral("Банкетное меню")};
    double cost = 0;
    for (auto _ : state) {
        // Starting afresh keeps the fixed expectations below true in every pass: five nodes, and
        // 20 products in dish slot 1. The reset is timed with the rest.
        Reset_Menu_Workspace(variants);
        bool added = false;
        Add_Dish_Command(command, &added);
        const clsMenu_Tree tree = Menu_Tree_Nodes();
        if (!added || tree.Nodes.size() != 5 || Menu_Dishes(1)->Count() != 20) {
            state.SkipWithError("the dish was not added");
            break;
        }
        cost = Bludo_Cost(1);
        benchmark::DoNotOptimize(tree);
    }
    if (messages.Boxes != 0)
        state.SkipWithError("messages were shown");
    Set_Messages(nullptr);
    state.counters["cost"] = cost;
    Init_Base_List();
}

// A base opened read-only, closed with the object.
class clsRaw_Base
{
public:
    explicit clsRaw_Base(const QString& path)
    {
        // SQLite usually hands back a handle even when the open fails, and it has to be closed;
        // the null left afterwards is what the caller tests through operator*.
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_Db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(m_Db);
            m_Db = nullptr;
        }
    }
    ~clsRaw_Base() { sqlite3_close(m_Db); }
    clsRaw_Base(const clsRaw_Base&) = delete;
    clsRaw_Base& operator=(const clsRaw_Base&) = delete;
    sqlite3* operator*() const { return m_Db; }

private:
    sqlite3* m_Db = nullptr;
};

// One statement prepared once and reset for each use, as a plain loop does.
class clsRaw_Query
{
public:
    clsRaw_Query(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &m_Stmt, nullptr); }
    ~clsRaw_Query() { sqlite3_finalize(m_Stmt); }
    clsRaw_Query(const clsRaw_Query&) = delete;
    clsRaw_Query& operator=(const clsRaw_Query&) = delete;
    // The reset must come before new values are bound, since SQLite refuses to bind a statement
    // that is mid-run, and several queries here are left after their first row. Old bindings
    // survive it, so each caller binds its parameters again.
    sqlite3_stmt* Fresh() const
    {
        sqlite3_reset(m_Stmt);
        return m_Stmt;
    }

private:
    sqlite3_stmt* m_Stmt = nullptr;
};

// The type is asked first because sqlite3_column_double reads NULL as 0, which would hide the
// difference between no unit factor (taken as 1) and a factor of 0.
std::optional<double> Column_Number(sqlite3_stmt* stmt, int column)
{
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_double(stmt, column);
}

// A stored "dd.mm.yyyy" date as yyyymmdd, -1 when it is none.
long long Day_Of(const unsigned char* text)
{
    int d = 0, m = 0, y = 0;
    if (!text || std::sscanf(reinterpret_cast<const char*>(text), "%d.%d.%d", &d, &m, &y) != 3)
        return -1;
    // "05.03.2024" gives 2024 * 10000 + 3 * 100 + 5 = 20240305, so later dates compare as larger
    // numbers.
    return y * 10000LL + m * 100 + d;
}

struct clsRaw_Line
{
    std::string Kod, Short_Name, Full_Name;
    double Brutto = 0, Netto = 0, En = 0;
};

// The floor for BM_Add_Dish. Each pass reads the header for the dish's output, collects the scaled
// lines, then prices them one at a time: product row, deliveries, unit, sale point. Opening the
// bases and preparing the statements are not timed.
void BM_Raw_Sqlite_Add_Dish(benchmark::State& state)
{
    const clsSet& set = Set_Of(state);
    const QString data = Data_Of(set.Root);
    const clsRaw_Base calc(data + u'/' + Calc_Base_File), prod(data + u'/' + Prod_Base_File), bl(data + u'/' + Bl_List_File);
    if (!*calc || !*prod || !*bl) {
        state.SkipWithError("cannot open the set");
        return;
    }
    const std::string table = Quote_Ident(Base_Table).toStdString();
    const std::string prices = Quote_Ident(Price_Table).toStdString();
    const std::string header_sql = "SELECT l1, l3, l2 FROM " + table + " WHERE l1 = ? AND l2 <> '' AND l13 = '0'";
    // The columns are read by their place in this list: 2 is the code, 4 and 5 the gross and net
    // mass, 6 and 7 the names. A column put in between shifts those numbers.
    const std::string lines_sql = "SELECT l2, l3, l14, l16, l17, l18, l20, l21 FROM " + table
                                  + " WHERE l1 = ? AND substr(l15, 1, 3) = 'pro'";
    const std::string price_sql = "SELECT Price, Nac, EdI, Date, ID FROM " + prices + " WHERE KodProd = ? AND ID_Sel > 0";
    const std::string unit_sql = "SELECT Koef FROM " + Quote_Ident(EDI_Table).toStdString() + " WHERE ID = ?";
    const std::string rule_sql = "SELECT Nac FROM " + prices + " WHERE ID_Real = ? AND KodProd = ?";
    // A column name cannot be bound as a parameter, so the month goes into the statement's text.
    const std::string product_sql = "SELECT l72, " + Quote_Ident(QStringLiteral("Потери%1").arg(Month)).toStdString()
                                    + " FROM " + Quote_Ident(Prod_Table).toStdString() + " WHERE "
                                    + Quote_Ident(QStringLiteral("Код")).toStdString() + " = ?";
    const std::string dish = set.Dish.toStdString();
    const double requested = 150;
    // The bases are closed after the statements.
    const clsRaw_Query header_q(*bl, header_sql), lines_q(*bl, lines_sql), price_q(*calc, price_sql),
        unit_q(*calc, unit_sql), rule_q(*calc, rule_sql), product_q(*prod, product_sql);
    double cost = 0;
    for (auto _ : state) {
        double b = 0;
        {
            sqlite3_stmt* q = header_q.Fresh();
            sqlite3_bind_text(q, 1, dish.c_str(), int(dish.size()), SQLITE_STATIC);
            if (sqlite3_step(q) != SQLITE_ROW) {
                state.SkipWithError("no header row");
                break;
            }
            QString out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 2)));
            // An output may have parts, split at either slash: "200/10" counts as 210. A part that
            // is no number adds 0.
            for (const QString& part : out.split(QRegularExpression(QStringLiteral("[/\\\\]"))))
                b += part.toDouble();
        }
        std::vector<clsRaw_Line> lines;
        {
            sqlite3_stmt* q = lines_q.Fresh();
            sqlite3_bind_text(q, 1, dish.c_str(), int(dish.size()), SQLITE_STATIC);
            while (sqlite3_step(q) == SQLITE_ROW) {
                clsRaw_Line line;
                line.Kod = reinterpret_cast<const char*>(sqlite3_column_text(q, 2));
                line.Brutto = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 4)))
                                  .replace(u',', u'.').toDouble() * requested / b;
                line.Netto = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 5)))
                                 .replace(u',', u'.').toDouble() * requested / b;
                line.Short_Name = reinterpret_cast<const char*>(sqlite3_column_text(q, 6));
                line.Full_Name = reinterpret_cast<const char*>(sqlite3_column_text(q, 7));
                lines.push_back(std::move(line));
            }
        }
        cost = 0;
        for (clsRaw_Line& line : lines) {
            const long long code = std::stoll(line.Kod);
            // A seasonal product is costed at its gross mass of the month.
            {
                sqlite3_stmt* q = product_q.Fresh();
                sqlite3_bind_int64(q, 1, code);
                if (sqlite3_step(q) == SQLITE_ROW && sqlite3_column_int(q, 0) == 1) {
                    // Used as the share kept, in percent: a net mass of 0.08 at 80 gives a gross
                    // mass of 0.08 / 0.8 = 0.1. Zero, which NULL also reads as, leaves the
                    // recipe's gross mass and avoids a division by zero.
                    const double retention = sqlite3_column_double(q, 1);
                    if (retention != 0)
                        line.Brutto = line.Netto / (retention / 100);
                }
            }
            // Of the product's deliveries the newest prices it: the latest date, then the highest
            // "ID"; a date that cannot be read is older than any.
            double p = 0;
            bool priced = false;
            long long unit = -1;
            long long newest_day = -1, newest_id = -1;
            {
                sqlite3_stmt* q = price_q.Fresh();
                sqlite3_bind_int64(q, 1, code);
                while (sqlite3_step(q) == SQLITE_ROW) {
                    const long long day = Day_Of(sqlite3_column_text(q, 3));
                    const long long id = sqlite3_column_int64(q, 4);
                    // `priced` lets the first row in whatever its date. After delivery 5 of
                    // 20240305, delivery 9 of 20240301 is passed over and delivery 7 of 20240305
                    // takes its place.
                    if (priced && (day < newest_day || (day == newest_day && id < newest_id)))
                        continue;
                    priced = true;
                    newest_day = day;
                    newest_id = id;
                    // A missing price counts as 0, and the delivery's own markup is added at once:
                    // 50 with a markup of 20 gives 120 * 50 / 100 = 60. Price, markup and unit
                    // come from the same row.
                    p = Column_Number(q, 0).value_or(0);
                    if (const auto nac = Column_Number(q, 1))
                        p = (100 + *nac) * p / 100;
                    unit = sqlite3_column_type(q, 2) != SQLITE_NULL ? sqlite3_column_int64(q, 2) : -1;
                }
            }
            if (priced) {
                double k = 1;
                // The factor stays 1 for a delivery without a unit (-1), an unknown unit or a NULL
                // factor.
                if (unit >= 0) {
                    sqlite3_stmt* q = unit_q.Fresh();
                    sqlite3_bind_int64(q, 1, unit);
                    if (sqlite3_step(q) == SQLITE_ROW)
                        k = Column_Number(q, 0).value_or(1);
                }
                {
                    // The sale point's markup comes on top of the delivery's: 60 with 10 gives 66.
                    // No row, or a NULL in it, leaves the price as it is.
                    sqlite3_stmt* q = rule_q.Fresh();
                    sqlite3_bind_int64(q, 1, Sale_Point_Id);
                    sqlite3_bind_int64(q, 2, code);
                    if (sqlite3_step(q) == SQLITE_ROW)
                        if (const auto nac = Column_Number(q, 0))
                            p = (100 + *nac) * p / 100;
                }
                p = k * p;
            }
            line.En = p * line.Brutto;
            cost += line.En;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.counters["cost"] = cost;
}

// The argument names become part of each benchmark's name, which Print_Ratios spells out again;
// the pairs must be ones Set_Up makes.
BENCHMARK(BM_Add_Dish)
    ->ArgNames({"products", "elsewhere"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.2)
    ->Repetitions(9);
BENCHMARK(BM_Raw_Sqlite_Add_Dish)
    ->ArgNames({"products", "elsewhere"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.2)
    ->Repetitions(9);

// Each ratio against its floor; false when one is over its target or not measured.
bool Print_Ratios(const clsBest_Time_Reporter& reporter)
{
    const auto key = [](const char* function, int products, bool elsewhere) {
        return std::string(function) + "/products:" + std::to_string(products) + "/elsewhere:" + (elsewhere ? "1" : "0");
    };
    // Each later call stands before `&& ok`, so every ratio is measured and printed even after one
    // has failed.
    bool ok = true;
    for (int products : {1000, 10000})
        ok = reporter.Print_Ratio("adding a dish of 20 products, " + std::to_string(products)
                                      + " products / plain sqlite3 making the same reads",
                                  key("BM_Add_Dish", products, false), key("BM_Raw_Sqlite_Add_Dish", products, false), 2.0)
             && ok;
    ok = reporter.Print_Ratio("adding a dish, 10,000 products / 1,000 products (the cost must not grow with the base)",
                              key("BM_Add_Dish", 10000, false), key("BM_Add_Dish", 1000, false), 1.5)
         && ok;
    ok = reporter.Print_Ratio("adding a dish, 10,000 products made elsewhere without indexes, after one start-up / the "
                              "program's own set",
                              key("BM_Add_Dish", 10000, true), key("BM_Add_Dish", 10000, false), 1.2)
         && ok;
    return ok;
}

}

int main(int argc, char** argv)
{
    // The start-up shows its main window; nothing here needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication picks its platform when constructed, so the variable is set first. It also
    // takes Qt's own switches out of argc and argv before the benchmarks read them.
    QApplication app(argc, argv);
    return Run_Benchmarks(argc, argv, Set_Up, "the large sets could not be made", Print_Ratios);
}
