// The product requirement of a day of 300 dishes with 20 lines each (3 variants of 100, 200
// products with a delivery each): read from the stored menu and summed per product, against
// plain sqlite3 reading the same rows and units and summing them; and its workbook through the
// office (stored as .xlsx and .pdf), against a bare UNO loop writing the same cells by blocks
// into the same template and storing it the same way.
//
// Targets: the requirement within 2 times the plain reads; the workbook within 1.15 times the
// block loop, as the card's.

#include "bench_cards_uno.h"
#include "bench_support.h"

#include "data/connection_layer.h"
#include "data/tables.h"
#include "export/calc_card.h"
#include "export/office.h"
#include "menu/menu_storage.h"
#include "model/shared_values.h"
#include "model/workspace.h"
#include "requirement/requirement_book.h"
#include "requirement/requirement_store.h"

#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XLoadable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/table/TableBorder2.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/document/XActionLockable.hpp>

#include <QDir>

#include <sqlite3.h>

#include <cstdio>
#include <unordered_map>

namespace {

namespace css = ::com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

constexpr int Variants = 3;
constexpr int Dishes_Per_Variant = 100;
constexpr int Lines_Per_Dish = 20;
constexpr int Products = 200;
const QDate Day(2024, 3, 5);

clsCounting_Messages Messages_Sink;
sqlite3* g_Db = nullptr;
QString Bare_Folder;
clsRequirement g_Requirement;
const clsRequirement_Heading Heading{QStringLiteral("ООО \"Столовая\""), QStringLiteral("Буфет"), QStringLiteral("на 05.03.2024")};

int Code(int dish, int line) { return (dish * 7 + line * 13) % Products + 1; }

// Bases_Dir must be set already, which Run_Office_Benchmarks does before it calls Prepare. The
// base files come first, then the units and prices, then the menu, built in the program's shared
// lists and stored through Store_Variants, so both sides read rows the program itself wrote.
bool Make_Day()
{
    const QString data = Bases_Dir + QStringLiteral("/DB");
    Data_Subdir = QStringLiteral("DB");
    Set_Default_Base_Names();
    QString error;
    if (!QDir().mkpath(data) || !Create_Base_Files(data, &error)) {
        std::fprintf(stderr, "bench_requirement: %s\n", qUtf8Printable(error));
        return false;
    }
    clsBase_Writer writer;
    if (!writer.Open(data + u'/' + Calc_Base_File_Name()))
        return false;
    for (const auto& [name, koef] : QList<std::pair<QString, double>>{{"кг", 0.001}, {"шт", 1}, {"л", 0.001}})
        writer.Insert(EDI_Table_Name(), {"Pref", "Koef"}, {name, koef});
    // One delivery a product, priced 10 + kod, so from 11 to 210. kod % 3 + 1 shares the products
    // among unit numbers 1 to 3: product 1 takes 2, product 3 takes 1. ID_Sel is above 0, as the
    // plain query asks.
    for (int kod = 1; kod <= Products; ++kod)
        writer.Insert(Price_Table_Name(), {"KodProd", "ID_Sel", "ID_Real", "Kol", "Price", "Nac", "Date", "EdI"},
                      {kod, 1, 0, 10, 10.0 + kod, 0, "01.03.2024", kod % 3 + 1});
    if (!writer.Commit())
        return false;
    Init_Base_List();
    Connect_Base(Calc_Base_File, Nakl_Table);

    const QStringList names = {"Основное меню", "Диетическое меню", "Банкетное меню"};
    Menu_Variants.clear();
    for (int j = 1; j <= Variants; ++j)
        Menu_Variants.push_back({names[j - 1], QString::number(j)});
    Variant_Dishes.Clear();
    Variant_Dishes.Resize(Variants);
    Menu_Dishes.Clear();
    Menu_Dishes.Resize(Variants * Dishes_Per_Variant);
    // Counts the dishes through all variants, from 1: dish 1 of variant 2 has slot 101. It is both
    // the header's ID and the index of the dish's lines in Menu_Dishes, which ties the two
    // together.
    int slot = 0;
    for (int j = 1; j <= Variants; ++j)
        for (int d = 1; d <= Dishes_Per_Variant; ++d) {
            ++slot;
            const auto header = Variant_Dishes(j)->colBludo()->Add()->clsProds();
            header->FullName = header->ShortName = QStringLiteral("Блюдо %1").arg(d);
            header->out = QStringLiteral("250");
            header->ID = QString::number(slot);
            header->Portions = 50 + d;
            for (int l = 1; l <= Lines_Per_Dish; ++l) {
                const int kod = Code(d, l);
                const auto line = Menu_Dishes(slot)->Add()->clsProds();
                line->Kod = QString::number(kod);
                line->FullName = line->ShortName = QStringLiteral("Продукт %1").arg(kod);
                line->Brutto = 10.5 + l;
                line->En = line->Brutto * (10.0 + kod) * 0.001;
                line->ID = QStringLiteral("Сборник рецептур");
            }
        }
    if (Store_Variants(Day, 1, {1, 2, 3}) != Variants)
        return false;
    return sqlite3_open_v2((data + u'/' + Calc_Base_File_Name()).toUtf8().constData(), &g_Db, SQLITE_OPEN_READONLY, nullptr)
           == SQLITE_OK;
}

clsRequirement Program_Requirement()
{
    // The range starts and ends on Day, and the 1 is the number Make_Day stored the menu under and
    // the plain query binds to ID_Real. The units are looked up for the lines just read, so the
    // two steps cannot change places.
    const std::vector<clsRequirement_Line> lines = Stored_Requirement_Lines({Day, Day, 1});
    return Requirement_Figures(lines, Issue_Units(lines), false);
}

void BM_Requirement(benchmark::State& state)
{
    for (auto _ : state) {
        const clsRequirement requirement = Program_Requirement();
        benchmark::DoNotOptimize(requirement.Total);
    }
}

// The same rows and units read plainly, each product's quantity and sum added up.
void BM_Plain_Requirement(benchmark::State& state)
{
    const std::string date = Day.toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    for (auto _ : state) {
        // Filled anew in each pass, so that reading the units is timed along with the lines. With
        // one delivery a product each key is set once; of several deliveries, the last row read
        // would win.
        std::unordered_map<long long, std::pair<double, QString>> units;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(g_Db, "SELECT p.KodProd, e.Koef, e.Pref FROM dt102 p JOIN dt105 e ON e.ID = p.EdI WHERE p.ID_Sel > 0",
                           -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            units[sqlite3_column_int64(stmt, 0)] = {sqlite3_column_double(stmt, 1),
                                                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)))};
        sqlite3_finalize(stmt);
        struct Sum
        {
            QString Name;
            double Quantity = 0;
            double Money = 0;
        };
        std::unordered_map<long long, Sum> sums;
        sqlite3_prepare_v2(g_Db,
                           "SELECT m.NameMenu, m.KodProd, m.FN, m.Brutto, m.Price, p.Portions FROM Menu m JOIN Menu_Portions p "
                           "ON p.Menu_ID = m.ID WHERE m.Date = ? AND m.ID_Real = ? ORDER BY m.ID",
                           -1, &stmt, nullptr);
        // SQLITE_STATIC makes sqlite3 use the text in place, so date is made outside the loop and
        // outlives each statement.
        sqlite3_bind_text(stmt, 1, date.data(), int(date.size()), SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 2, 1);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const long long kod = sqlite3_column_int64(stmt, 1);
            Sum& sum = sums[kod];
            if (sum.Name.isEmpty())
                sum.Name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)));
            const double portions = double(sqlite3_column_int64(stmt, 5));
            // Quantity is turned into the product's unit, money takes no factor: 51 portions of
            // 11.5 at factor 0.001 add 0.5865 to the quantity. A product absent from units would
            // get a zero factor from operator[] and add nothing to it.
            sum.Quantity += portions * sqlite3_column_double(stmt, 3) * units[kod].first;
            sum.Money += portions * sqlite3_column_double(stmt, 4);
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(sums.size());
    }
}

void BM_Requirement_Book(benchmark::State& state)
{
    const int boxes = Messages_Sink.Boxes;
    for (auto _ : state)
        Preview_Requirement(g_Requirement, Heading);
    if (Messages_Sink.Boxes != boxes)
        state.SkipWithError("the export showed message boxes");
}

template <class T>
void Set_Property(const Reference<T>& range, const char* name, const Any& value)
{
    Reference<css::beans::XPropertySet>(range, UNO_QUERY_THROW)->setPropertyValue(rtl::OUString::createFromAscii(name), value);
}

// The same cells written by blocks into the template loaded unseen, the bold lines and the
// frame set, stored as .xlsx and .pdf.
void Bare_Requirement(const rtl::OUString& url, const QString& base)
{
    const Reference<css::uno::XComponentContext> context = Office_Link().Context;
    // Creating the document component directly and loading it through XLoadable gives a document
    // with no frame or window, so no time goes into showing it.
    const Reference<css::frame::XLoadable> loadable(
        context->getServiceManager()->createInstanceWithContext(rtl::OUString("com.sun.star.sheet.SpreadsheetDocument"), context),
        UNO_QUERY_THROW);
    css::beans::PropertyValue properties[3];
    properties[0].Name = rtl::OUString("URL");
    properties[0].Value <<= url;
    properties[1].Name = rtl::OUString("FilterName");
    properties[1].Value <<= rtl::OUString("MS Excel 97 Vorlage/Template");
    // AsTemplate opens a new untitled document with the template's contents, so storing it does
    // not write over the template.
    properties[2].Name = rtl::OUString("AsTemplate");
    properties[2].Value <<= true;
    loadable->load(css::uno::Sequence<css::beans::PropertyValue>(properties, 3));
    Reference<css::document::XActionLockable>(loadable, UNO_QUERY_THROW)->addActionLock();
    const Reference<css::frame::XModel> model(loadable, UNO_QUERY_THROW);
    const Reference<css::table::XCellRange> sheet(
        Reference<css::container::XIndexAccess>(Reference<css::sheet::XSpreadsheetDocument>(model, UNO_QUERY_THROW)->getSheets(),
                                                UNO_QUERY_THROW)
            ->getByIndex(0),
        UNO_QUERY_THROW);

    const Any heading[] = {Any(To_OUString(Heading.Organisation)), Any(To_OUString(Heading.Sale_Point)),
                           Any(To_OUString(Heading.Period))};
    css::uno::Sequence<css::uno::Sequence<Any>> head(3);
    for (int i = 0; i < 3; ++i)
        head[i] = css::uno::Sequence<Any>(&heading[i], 1);
    // Positions are left, top, right, bottom counted from 0, so this is C3:C5. setDataArray wants
    // an array of exactly the range's size, here three rows of one cell.
    Reference<css::sheet::XCellRangeData>(sheet->getCellRangeByPosition(2, 2, 2, 4), UNO_QUERY_THROW)->setDataArray(head);

    const int count = int(g_Requirement.Rows.size());
    const int first = Requirement_First_Row - 1;
    css::uno::Sequence<css::uno::Sequence<Any>> rows(count);
    int number = 0;
    for (int i = 0; i < count; ++i) {
        const clsRequirement_Row& r = g_Requirement.Rows[std::size_t(i)];
        const bool line = !r.Group && !r.Total;
        // A double makes a numeric cell, a string a text one, and the empty string leaves the cell
        // blank. A price or sum that is not known is thus left blank rather than written as 0, and
        // a product line without a sum gets the note in the last column.
        const Any row[] = {line ? Any(double(++number)) : Any(rtl::OUString()), Any(To_OUString(r.Name)),
                           Any(To_OUString(r.Unit)), line ? Any(r.Quantity) : Any(rtl::OUString()),
                           r.Price ? Any(*r.Price) : Any(rtl::OUString()), r.Sum ? Any(*r.Sum) : Any(rtl::OUString()),
                           Any(To_OUString(line && !r.Sum ? QStringLiteral("нет цены") : QString()))};
        // Copies Requirement_Columns values from row, which holds seven, so a change to the
        // columns has to change both.
        rows[i] = css::uno::Sequence<Any>(row, Requirement_Columns);
    }
    const Reference<css::table::XCellRange> table = sheet->getCellRangeByPosition(0, first, Requirement_Columns - 1, first + count - 1);
    Reference<css::sheet::XCellRangeData>(table, UNO_QUERY_THROW)->setDataArray(rows);
    Set_Property(sheet->getCellRangeByPosition(0, first + count - 1, Requirement_Columns - 1, first + count - 1), "CharWeight",
                 Any(css::awt::FontWeight::BOLD));
    css::table::BorderLine2 thin;
    thin.LineStyle = css::table::BorderLineStyle::SOLID;
    thin.LineWidth = thin.OuterLineWidth = 26;
    css::table::TableBorder2 frame;
    frame.LeftLine = frame.TopLine = frame.BottomLine = frame.RightLine = frame.HorizontalLine = thin;
    // A line of the frame is applied where its flag is set. The vertical inner line has none, so
    // those of the template stay, and the horizontal one needs at least two rows to lie between.
    frame.IsLeftLineValid = frame.IsTopLineValid = frame.IsBottomLineValid = frame.IsRightLineValid = true;
    frame.IsHorizontalLineValid = count > 1;
    Set_Property(table, "TableBorder2", Any(frame));
    Bare_Finish(model, base);
}

void BM_Requirement_Blocks_Uno(benchmark::State& state)
{
    const rtl::OUString url = Office_Url(Bases_Dir + QLatin1Char('/') + Templates_Subdir + QStringLiteral("/trebovanie.xlt"));
    // Static, because the library calls the function several times; a count that started over
    // would reuse the file names. The first is trebovanie_001.
    static int stored = 0;
    for (auto _ : state)
        Bare_Requirement(url, QStringLiteral("%1/trebovanie_%2").arg(Bare_Folder).arg(++stored, 3, 10, QLatin1Char('0')));
}

BENCHMARK(BM_Requirement)->Unit(benchmark::kMillisecond)->Repetitions(10);
BENCHMARK(BM_Plain_Requirement)->Unit(benchmark::kMillisecond)->Repetitions(10);
// Real time, because the work the office does outside this process is missing from its CPU time,
// which would otherwise set the number of iterations.
BENCHMARK(BM_Requirement_Book)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Requirement_Blocks_Uno)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

bool Print_Ratios(const clsBest_Time_Reporter& reporter)
{
    bool ok = reporter.Print_Ratio("requirement of 300 dishes (6000 lines) / plain sqlite3 reads and sums", "BM_Requirement",
                                   "BM_Plain_Requirement", 2.0);
    // The call stands before && ok, so the second ratio is printed even when the first is over its
    // target.
    ok = reporter.Print_Ratio("requirement workbook of " + std::to_string(g_Requirement.Rows.size())
                                  + " rows (xlsx and pdf), export / block loop",
                              "BM_Requirement_Book", "BM_Requirement_Blocks_Uno", 1.15)
         && ok;
    Excel_App.reset();
    sqlite3_close(g_Db);
    return ok;
}

bool Prepare(const QString& bare_folder)
{
    Bare_Folder = bare_folder;
    if (!Make_Day())
        return false;
    g_Requirement = Program_Requirement();
    // One row a product and one for the total, 201 in all. Another count means that products are
    // missing or that other rows were added, and the workbook would no longer have the size the
    // benchmark is meant to measure.
    if (g_Requirement.Rows.size() != std::size_t(Products) + 1) {
        std::fprintf(stderr, "bench_requirement: %zu rows, %d products expected\n", g_Requirement.Rows.size(), Products);
        return false;
    }
    // The office is started once, before any timing.
    return Preview_Requirement(g_Requirement, Heading) && Excel_App != nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    // The template is copied into the temporary bases under its own file name, which is where
    // BM_Requirement_Blocks_Uno opens it. Prepare runs before the timing and Print_Ratios after
    // it.
    return Run_Office_Benchmarks(argc, argv, Messages_Sink, QStringLiteral(KOLMIRT_BENCH_TEMPLATES "/trebovanie.xlt"),
                                 Prepare, Print_Ratios);
}
