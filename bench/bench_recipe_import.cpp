// Importing 1,000 dishes of 10 lines each from a generated .xlsx file (read, planned against
// the product base, stored in one transaction), against the same file read by liborcus on its
// own plus plain sqlite3 inserts of the same rows in one transaction; and the import dialog's
// preview of that file (read, columns guessed, planned and listed) against the same read by
// liborcus. Targets: the import at most 2 times its floor, the preview at most 3 times its own.

#include "bench/bench_support.h"
#include "bench/large_set.h"
#include "bench/recipe_bench.h"
#include "data/tables.h"
#include "model/shared_values.h"
#include "recipes/frm_import.h"
#include "recipes/recipe_edit_store.h"
#include "recipes/recipe_export.h"
#include "recipes/recipe_import.h"
#include "recipes/sheet_file.h"

#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableWidget>

#include <sqlite3.h>

#include <memory>
#include <string>

namespace {

namespace ss = orcus::spreadsheet;

constexpr int Dishes = 1000;
constexpr int Lines = 10;

QString g_File;
QString g_Bl_File;
Recipe_Base g_Preview_Base;
QByteArray g_Bytes;
clsFailing_Messages g_Messages;
int g_Next_Base = 0;

// The library's own work: every cell handed over and dropped.
class clsNull_Strings : public ss::iface::import_shared_strings
{
public:
    std::size_t append(std::string_view) override { return m_Count++; }
    std::size_t add(std::string_view) override { return m_Count++; }
    void set_segment_font(std::size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void append_segment(std::string_view) override {}
    std::size_t commit_segments() override { return m_Count++; }

private:
    std::size_t m_Count = 0;
};

class clsNull_Sheet : public ss::iface::import_sheet
{
public:
    void set_auto(ss::row_t, ss::col_t, std::string_view) override { ++Cells; }
    void set_string(ss::row_t, ss::col_t, ss::string_id_t) override { ++Cells; }
    void set_value(ss::row_t, ss::col_t, double) override { ++Cells; }
    void set_bool(ss::row_t, ss::col_t, bool) override { ++Cells; }
    void set_date_time(ss::row_t, ss::col_t, int, int, int, int, int, double) override { ++Cells; }
    void set_format(ss::row_t, ss::col_t, std::size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, std::size_t) override {}
    void fill_down_cells(ss::row_t, ss::col_t, ss::row_t) override {}
    ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }
    long Cells = 0;
};

// The library asks for every cell's A1 address to be resolved: the least that answers it.
class clsPlain_Resolver : public ss::iface::import_reference_resolver
{
public:
    ss::src_address_t resolve_address(std::string_view address) override
    {
        long column = 0, row = 0;
        for (const char c : address) {
            if (c >= 'A' && c <= 'Z')
                column = column * 26 + (c - 'A' + 1);
            else if (c >= '0' && c <= '9')
                row = row * 10 + (c - '0');
        }
        return {0, ss::row_t(row - 1), ss::col_t(column - 1)};
    }
    ss::src_range_t resolve_range(std::string_view range) override
    {
        const std::size_t colon = range.find(':');
        if (colon == std::string_view::npos)
            return {resolve_address(range), resolve_address(range)};
        return {resolve_address(range.substr(0, colon)), resolve_address(range.substr(colon + 1))};
    }
};

class clsNull_Factory : public ss::iface::import_factory
{
public:
    ss::iface::import_shared_strings* get_shared_strings() override { return &m_Strings; }
    ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override { return &m_Resolver; }
    ss::iface::import_sheet* append_sheet(ss::sheet_t, std::string_view) override { return &Sheet; }
    ss::iface::import_sheet* get_sheet(std::string_view) override { return &Sheet; }
    ss::iface::import_sheet* get_sheet(ss::sheet_t) override { return &Sheet; }
    void finalize() override {}
    clsNull_Sheet Sheet;

private:
    clsNull_Strings m_Strings;
    clsPlain_Resolver m_Resolver;
};

bool Set_Up()
{
    Large_Set_Size size;
    size.Products = 2000;
    size.Bases = 1;
    size.Dishes_Per_Base = Dishes;
    size.Min_Lines = Lines;
    size.Max_Lines = Lines;
    size.Price_Rows = 1;
    const QString data = Connect_Recipe_Bench_Bases(size, g_Messages);
    if (data.isEmpty())
        return false;
    g_Bl_File = data + u'/' + Bl_List_File_Name();
    // The generated file: the large set's base written out by the export.
    g_File = QDir(data).filePath(QStringLiteral("cards.xlsx"));
    const QList<Dish> dishes = Load_Dishes(Load_Bases().front().Table);
    if (dishes.size() != Dishes)
        return false;
    Export_Dishes(g_File, QStringLiteral("Карты"), dishes);
    QFile file(g_File);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    g_Bytes = file.readAll();
    g_Preview_Base = Add_Base(QStringLiteral("Просмотр"));
    return true;
}

QString Fresh_Table()
{
    return Add_Base(QStringLiteral("Импорт %1").arg(++g_Next_Base)).Table;
}

void BM_Import(benchmark::State& state)
{
    int stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString table = Fresh_Table();
        state.ResumeTiming();

        const Sheet_Table sheet = Read_Sheet_File(g_File);
        const Import_Plan plan = Plan_Import(sheet, Guess_Layout(sheet), Load_Products(), Dish_Names(table));
        Store_Dishes(table, Dishes_To_Add(plan), Names_To_Replace(plan));

        state.PauseTiming();
        stored = int(Dish_Names(table).size());
        state.ResumeTiming();
    }
    if (stored != Dishes)
        state.SkipWithError("the dishes were not all imported");
    state.counters["dishes"] = stored;
}

void BM_Library_Reads_The_File(benchmark::State& state)
{
    long cells = 0;
    for (auto _ : state) {
        clsNull_Factory factory;
        orcus::orcus_xlsx filter(&factory);
        filter.read_stream(std::string_view(g_Bytes.constData(), std::size_t(g_Bytes.size())));
        cells = factory.Sheet.Cells;
    }
    if (cells < Dishes * Lines * 7)
        state.SkipWithError("the library did not hand over every cell");
    state.counters["cells"] = double(cells);
}

void BM_Plain_Inserts(benchmark::State& state)
{
    // The rows the import writes, as texts.
    std::vector<std::vector<std::string>> rows;
    for (int d = 1; d <= Dishes; ++d) {
        const std::string name = "Блюдо " + std::to_string(d);
        rows.push_back({name, "250", std::to_string(d), "0", "", "bld", "", "", "", ""});
        for (int l = 1; l <= Lines; ++l)
            rows.push_back({name, "", "", "", std::to_string(l), "prod", "12.5", "10", "Продукт " + std::to_string(l),
                            "Продукт, артикул " + std::to_string(l)});
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(g_Bl_File.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the recipe-base file");
        return;
    }
    int table_number = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string table = "plain_" + std::to_string(++table_number);
        const std::string create = "CREATE TABLE " + table + " (l1 TEXT, l2 TEXT, l3 TEXT, l13 TEXT, l14 TEXT, l15 TEXT, "
                                   "l17 TEXT, l18 TEXT, l20 TEXT, l21 TEXT); CREATE INDEX " + table + "_l1 ON " + table + " (l1)";
        sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
        const std::string insert = "INSERT INTO " + table
                                   + " (l1, l2, l3, l13, l14, l15, l17, l18, l20, l21) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        state.ResumeTiming();

        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        Plain_Insert_Rows(db, insert, rows);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    state.counters["rows"] = double(rows.size());
}

void BM_Preview(benchmark::State& state)
{
    int listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<frmImport>(g_Preview_Base);
        dialog->show();
        QApplication::processEvents();
        state.ResumeTiming();

        dialog->Open_File(g_File);
        dialog->Next();
        QApplication::processEvents();

        state.PauseTiming();
        listed = dialog->grdDishes()->rowCount();
        dialog.reset();
        state.ResumeTiming();
    }
    if (listed != Dishes)
        state.SkipWithError("the preview did not list the dishes");
    state.counters["dishes"] = listed;
}

BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Repetitions(7)->Iterations(1);
BENCHMARK(BM_Library_Reads_The_File)->Unit(benchmark::kMillisecond)->Repetitions(7)->Iterations(1);
BENCHMARK(BM_Plain_Inserts)->Unit(benchmark::kMillisecond)->Repetitions(7)->Iterations(1);
BENCHMARK(BM_Preview)->Unit(benchmark::kMillisecond)->Repetitions(7)->Iterations(1);

bool Report(const clsRecipe_Reporter& reporter)
{
    const bool import = reporter.Check_Ratio(
        "importing 1000 dishes of 10 lines / the file read by liborcus alone + plain sqlite3 inserts in one transaction",
        {"BM_Import"}, {"BM_Library_Reads_The_File", "BM_Plain_Inserts"}, 2.0);
    // The preview reads and plans every row of the file to list every dish.
    const bool preview = reporter.Check_Ratio("preview of the import of 1000 dishes / the file read by liborcus alone",
                                              {"BM_Preview"}, {"BM_Library_Reads_The_File"}, 3.0);
    reporter.Print_Time("preview of the import of 1000 dishes", "BM_Preview");
    return import && preview;
}

}

int main(int argc, char** argv)
{
    Use_Offscreen_Without_Display();
    QApplication app(argc, argv);
    return Run_Recipe_Benchmarks(argc, argv, Set_Up, "the large set or its file could not be made", Report);
}
