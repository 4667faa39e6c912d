// A supplier's price list of 1,000 rows against a product base of 10,000 products (20
// deliveries each): the dialog's preview (the file read, the columns found, every row matched,
// priced and listed) and the import (read, planned, every price stored in one transaction),
// against the .xlsx read by liborcus alone plus plain sqlite3 inserts of the same rows in one
// transaction. The list is written by openpyxl, its rows matched by full name, by product code
// and by short name, its prices with VAT. Targets: the preview within 1 s; the import at most
// 2 times its floor.

#include "bench/bench_support.h"
#include "bench/large_set.h"
#include "bench/orcus_floor.h"
#include "bench/recipe_bench.h"
#include "data/tables.h"
#include "price_lists/frm_price_list.h"
#include "price_lists/price_list_store.h"
#include "recipes/recipe_edit_store.h"
#include "recipes/sheets/zip_package.h"

#include <orcus/orcus_xlsx.hpp>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTableWidget>

#include <sqlite3.h>

#include <memory>
#include <string>

namespace {

using Orcus_Floor::clsNull_Factory;

constexpr int List_Rows = 1000;
constexpr qlonglong Supplier = 1;

QString g_List;
QByteArray g_Bytes;
QString g_Calc_File;
QDate g_Date(2030, 1, 1);
clsFailing_Messages g_Messages;


// The list as a supplier's file, written by openpyxl: a title, the header, then 1,000 rows of
// every 10th product.
bool Write_List(const QString& path)
{
    const QList<Product_Row> products = Load_Products();
    if (products.size() < List_Rows * 10)
        return false;
    QJsonArray rows;
    for (int i = 0; i < List_Rows; ++i) {
        const Product_Row& p = products[i * 10];
        // By full name, by code in the article column, by short name, by turns.
        const QString article = i % 3 == 1 ? QString::number(p.Code) : QStringLiteral("П-%1").arg(i);
        rows.append(QJsonArray{article, i % 3 == 2 ? p.Short_Name : p.Full_Name, QStringLiteral("кг"), 120 + i % 50,
                               QStringLiteral("20%")});
    }
    QFile json(path + QStringLiteral(".json"));
    if (!json.open(QIODevice::WriteOnly))
        return false;
    json.write(QJsonDocument(rows).toJson());
    json.close();
    const char* script = "import json, openpyxl, sys\n"
                         "wb = openpyxl.Workbook()\nws = wb.active\nws.title = 'Прайс'\n"
                         "ws.append(['Прайс-лист поставщика'])\n"
                         "ws.append(['Артикул', 'Наименование', 'Ед. изм.', 'Цена с НДС', 'НДС'])\n"
                         "for row in json.load(open(sys.argv[1], encoding='utf-8')): ws.append(row)\n"
                         "wb.save(sys.argv[2])\n";
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"), QString::fromUtf8(script), json.fileName(), path});
    return process.waitForFinished(120000) && process.exitCode() == 0;
}

bool Set_Up()
{
    Large_Set_Size size;
    size.Products = 10000;
    size.Bases = 1;
    size.Dishes_Per_Base = 10;
    size.Price_Rows = 20;
    const QString data = Connect_Recipe_Bench_Bases(size, g_Messages);
    if (data.isEmpty())
        return false;
    g_Calc_File = data + u'/' + Calc_Base_File_Name();
    g_List = QDir(data).filePath(QStringLiteral("прайс.xlsx"));
    if (!Write_List(g_List))
        return false;
    QFile file(g_List);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // liborcus 0.17 finds no sheet in openpyxl's package: what it reads is the same package
    // made readable, once, here; making it so is the import's own work.
    g_Bytes = Readable_Xlsx(file.readAll());
    return true;
}

void BM_Preview(benchmark::State& state)
{
    int listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<frmPrice_List>(Supplier);
        dialog->show();
        QApplication::processEvents();
        state.ResumeTiming();

        dialog->Open_File(g_List);
        dialog->Next();
        QApplication::processEvents();

        state.PauseTiming();
        listed = dialog->Plan().Count().Import;
        dialog.reset();
        state.ResumeTiming();
    }
    if (listed != List_Rows)
        state.SkipWithError("the preview did not match every row");
    state.counters["rows"] = listed;
}

void BM_Import(benchmark::State& state)
{
    int written = 0;
    for (auto _ : state) {
        // Each import of its own date: nothing of it is recorded already.
        g_Date = g_Date.addDays(1);
        const QList<Sheet_Table> book = Read_Sheet_Book(g_List);
        const Sheet_Table& table = book[Guess_Price_Sheet(book)];
        Price_Base base;
        const Price_Plan plan = Plan_With_Prices(table, Guess_Price_Layout(table), Supplier, g_Date, base);
        written = Store_Price_List(Supplier, g_Date, Writes_Of(plan)).Written;
    }
    if (written != List_Rows)
        state.SkipWithError("the prices were not all stored");
    state.counters["prices"] = written;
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
    if (cells < List_Rows * 5)
        state.SkipWithError("the library did not hand over every cell");
    state.counters["cells"] = double(cells);
}

void BM_Plain_Inserts(benchmark::State& state)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(g_Calc_File.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the costing file");
        return;
    }
    const std::string insert = "INSERT INTO " + Price_Table_Name().toStdString()
                               + " (KodProd, ID_Sel, Kol, Price, Nac, Date, EdI) VALUES (?, ?, NULL, ?, ?, ?, ?)";
    int day = 0;
    for (auto _ : state) {
        const std::string date = "01.01." + std::to_string(2100 + ++day);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, insert.c_str(), -1, &stmt, nullptr);
        for (int i = 0; i < List_Rows; ++i) {
            sqlite3_bind_int64(stmt, 1, i * 10 + 1);
            sqlite3_bind_int64(stmt, 2, Supplier);
            sqlite3_bind_double(stmt, 3, 100 + i % 50);
            sqlite3_bind_double(stmt, 4, 5);
            sqlite3_bind_text(stmt, 5, date.c_str(), int(date.size()), SQLITE_STATIC);
            sqlite3_bind_int64(stmt, 6, 1);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

BENCHMARK(BM_Preview)->Unit(benchmark::kMillisecond)->Repetitions(7)->Iterations(1);
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Repetitions(7)->Iterations(1);
BENCHMARK(BM_Library_Reads_The_File)->Unit(benchmark::kMillisecond)->Repetitions(7)->Iterations(1);
BENCHMARK(BM_Plain_Inserts)->Unit(benchmark::kMillisecond)->Repetitions(7)->Iterations(1);

bool Report(const clsRecipe_Reporter& reporter)
{
    bool within = reporter.Check_Ratio("importing a price list of 1000 rows against 10000 products / the file read by "
                                       "liborcus alone + plain sqlite3 inserts in one transaction",
                                       {"BM_Import"}, {"BM_Library_Reads_The_File", "BM_Plain_Inserts"}, 2.0);
    reporter.Print_Time("preview of a price list of 1000 rows against 10000 products", "BM_Preview");
    const auto median = reporter.Median_Time("BM_Preview");
    if (median && *median > 1000)
        std::printf("the preview: OVER 1 s\n");
    return within && median && *median <= 1000;
}

}

int main(int argc, char** argv)
{
    Use_Offscreen_Without_Display();
    QApplication app(argc, argv);
    return Run_Recipe_Benchmarks(argc, argv, Set_Up, "the large set or its price list could not be made", Report);
}
