// Importing 1,000 dishes of 10 lines each from a generated file of each kind (read, planned
// against the product base, stored in one transaction), against the same file read by its
// field library on its own (liborcus, FreeXL) plus plain sqlite3 inserts of the same rows in
// one transaction; the import dialog's preview of each file (read, columns guessed, planned and
// listed); and the .xls against the .xlsx. The .xlsx is the export's (libxlsxwriter); the
// office converts it to .ods, .xls and .csv (";", UTF-8), and openpyxl saves it again with its
// absolute part names and inline strings. Targets: each import at most 2 times its floor, each
// preview within 1 s and the .xlsx's at most 3 times liborcus's read, the .xls at most 1.5
// times the .xlsx.

#include "bench/bench_support.h"
#include "bench/large_set.h"
#include "bench/orcus_floor.h"
#include "bench/recipe_bench.h"
#include "data/tables.h"
#include "model/shared_values.h"
#include "recipe_editor/frm_import.h"
#include "recipes/recipe_edit_store.h"
#include "recipes/recipe_export.h"
#include "recipes/recipe_import.h"
#include "recipes/sheets/sheet_file.h"
#include "recipes/sheets/zip_package.h"

#include <freexl.h>
#include <orcus/csv_parser.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTableWidget>
#include <QUrl>

#include <sqlite3.h>

#include <memory>
#include <string>

namespace {

using Orcus_Floor::clsNull_Factory;

// With ten lines to every dish this makes 10,000 lines, and the checks and the plain rows below
// are worked out from the same two numbers.
constexpr int Dishes = 1000;
constexpr int Lines = 10;

// The kinds of file, each with its path and the bytes its library reads.
struct Format
{
    const char* Name;
    QString Path;
    QByteArray Bytes;
};
Format g_Formats[] = {{"xlsx", {}, {}}, {"openpyxl", {}, {}}, {"ods", {}, {}}, {"xls", {}, {}}, {"csv", {}, {}}};

QString g_Bl_File;
Recipe_Base g_Preview_Base;
clsFailing_Messages g_Messages;
// Counts the bases made by Fresh_Table, so that each gets a name of its own.
int g_Next_Base = 0;


class clsNull_Csv
{
public:
    void begin_parse() {}
    void end_parse() {}
    void begin_row() {}
    void end_row() {}
    void cell(const char*, std::size_t, bool) { ++Cells; }
    long Cells = 0;
};

bool Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(300000) && process.exitCode() == 0;
}

// The export's file in the other kinds.
bool Convert(const QString& xlsx)
{
    const QString folder = QFileInfo(xlsx).absolutePath();
    QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        office = QStringLiteral("/usr/lib/libreoffice/program/soffice");
    const QString profile = QUrl::fromLocalFile(folder + QStringLiteral("/office_profile")).toString(QUrl::FullyEncoded);
    const QString converted = folder + QStringLiteral("/converted");
    for (const QString& filter : {QStringLiteral("ods"), QStringLiteral("xls"),
                                  QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1")})
        if (!Run(office, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                          QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--convert-to"), filter,
                          QStringLiteral("--outdir"), converted, xlsx}))
            return false;
    const QString openpyxl = folder + QStringLiteral("/openpyxl.xlsx");
    if (!Run(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"), QStringLiteral("import openpyxl, sys; openpyxl.load_workbook(sys.argv[1]).save(sys.argv[2])"),
              xlsx, openpyxl}))
        return false;
    const QString base = converted + u'/' + QFileInfo(xlsx).completeBaseName();
    g_Formats[0].Path = xlsx;
    g_Formats[1].Path = openpyxl;
    g_Formats[2].Path = base + QStringLiteral(".ods");
    g_Formats[3].Path = base + QStringLiteral(".xls");
    g_Formats[4].Path = base + QStringLiteral(".csv");
    for (Format& format : g_Formats) {
        QFile file(format.Path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        format.Bytes = file.readAll();
    }
    // liborcus 0.17 finds no sheet in openpyxl's package: what it reads is the same package
    // made readable, once, here; making it so is the import's own work.
    g_Formats[1].Bytes = Readable_Xlsx(g_Formats[1].Bytes);
    return true;
}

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
    const QString xlsx = QDir(data).filePath(QStringLiteral("cards.xlsx"));
    const QList<Dish> dishes = Load_Dishes(Load_Bases().front().Table);
    if (dishes.size() != Dishes)
        return false;
    Export_Dishes(xlsx, QStringLiteral("Карты"), dishes);
    if (!Convert(xlsx))
        return false;
    g_Preview_Base = Add_Base(QStringLiteral("Просмотр"));
    return true;
}

// Gives each pass a new base, so an import does not meet the dishes stored by the pass before.
QString Fresh_Table()
{
    return Add_Base(QStringLiteral("Импорт %1").arg(++g_Next_Base)).Table;
}

void BM_Import(benchmark::State& state, const Format* format)
{
    int stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString table = Fresh_Table();
        state.ResumeTiming();

        const Sheet_Table sheet = Read_Sheet_File(format->Path);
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

// Every cell of the file handed over by its library and dropped.
long Library_Cells(const Format& format)
{
    const std::string_view bytes(format.Bytes.constData(), std::size_t(format.Bytes.size()));
    const QString name = QString::fromLatin1(format.Name);
    if (name == u"xls") {
        const void* handle = nullptr;
        if (freexl_open(QFile::encodeName(format.Path).constData(), &handle) != FREEXL_OK)
            return 0;
        long cells = 0;
        unsigned int rows = 0;
        unsigned short columns = 0;
        freexl_select_active_worksheet(handle, 0);
        freexl_worksheet_dimensions(handle, &rows, &columns);
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle, r, c, &value) == FREEXL_OK && value.type != FREEXL_CELL_NULL)
                    ++cells;
            }
        freexl_close(handle);
        return cells;
    }
    if (name == u"csv") {
        clsNull_Csv handler;
        orcus::csv::parser_config config;
        config.delimiters = ";";
        config.text_qualifier = '"';
        orcus::csv_parser<clsNull_Csv> parser(bytes.data(), bytes.size(), handler, config);
        parser.parse();
        return handler.Cells;
    }
    clsNull_Factory factory;
    if (name == u"ods") {
        orcus::orcus_ods filter(&factory);
        filter.read_stream(bytes);
    } else {
        orcus::orcus_xlsx filter(&factory);
        filter.read_stream(bytes);
    }
    return factory.Sheet.Cells;
}

void BM_Library_Reads_The_File(benchmark::State& state, const Format* format)
{
    long cells = 0;
    for (auto _ : state)
        cells = Library_Cells(*format);
    if (cells < Dishes * Lines * 5)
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
        // The same indexes as a dish table of the program's own: by dish name, and by row kind,
        // name and output for the recipe browser; each insert keeps both up to date.
        const std::string create = "CREATE TABLE " + table + " (l1 TEXT, l2 TEXT, l3 TEXT, l13 TEXT, l14 TEXT, l15 TEXT, "
                                   "l17 TEXT, l18 TEXT, l20 TEXT, l21 TEXT); CREATE INDEX " + table + "_l1 ON " + table
                                   + " (l1); CREATE INDEX " + table + "_kind ON " + table + " (l15, l1, l2)";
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

void BM_Preview(benchmark::State& state, const Format* format)
{
    int listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<frmImport>(g_Preview_Base);
        dialog->show();
        QApplication::processEvents();
        state.ResumeTiming();

        dialog->Open_File(format->Path);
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

BENCHMARK(BM_Plain_Inserts)->Unit(benchmark::kMillisecond)->Repetitions(7)->Iterations(1);

void Register()
{
    for (const Format& format : g_Formats) {
        const std::string kind = format.Name;
        for (const auto& [name, run] : {std::pair{"BM_Import_", &BM_Import}, std::pair{"BM_Library_", &BM_Library_Reads_The_File},
                                        std::pair{"BM_Preview_", &BM_Preview}})
            benchmark::RegisterBenchmark((name + kind).c_str(), run, &format)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(7)
                ->Iterations(1);
    }
}

bool Report(const clsRecipe_Reporter& reporter)
{
    bool within = true;
    for (const Format& format : g_Formats) {
        const std::string kind = format.Name;
        within = reporter.Check_Ratio("importing 1000 dishes of 10 lines from the " + kind
                                          + " file / the file read by its library alone + plain sqlite3 inserts in one "
                                            "transaction",
                                      {"BM_Import_" + kind}, {"BM_Library_" + kind, "BM_Plain_Inserts"}, 2.0)
                 && within;
        const std::string preview = "BM_Preview_" + kind;
        reporter.Print_Time("preview of the import of 1000 dishes from the " + kind + " file", preview);
        // Print_Time has said "not measured" when it was not.
        const auto median = reporter.Median_Time(preview);
        if (median && *median > 1000)
            std::printf("the preview of the %s file: OVER 1 s\n", kind.c_str());
        within = within && median && *median <= 1000;
    }
    // The preview reads and plans every row of the file to list every dish.
    within = reporter.Check_Ratio("preview of the import of 1000 dishes from the xlsx file / the file read by liborcus alone",
                                  {"BM_Preview_xlsx"}, {"BM_Library_xlsx"}, 3.0)
             && within;
    within = reporter.Check_Ratio("importing the .xls / importing the .xlsx", {"BM_Import_xls"}, {"BM_Import_xlsx"}, 1.5)
             && within;
    return within;
}

}

int main(int argc, char** argv)
{
    Use_Offscreen_Without_Display();
    QApplication app(argc, argv);
    Register();
    return Run_Recipe_Benchmarks(argc, argv, Set_Up, "the large set or its files could not be made", Report);
}
