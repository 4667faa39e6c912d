// Saving a menu of 300 dishes in 3 variants (6,000 rows) and reading it back, against the
// same rows inserted in one transaction and read with the plain sqlite3 API (the reading
// floor also fills the workspace) on the same file in the same process.

#include "bench/bench_support.h"
#include "data/connection_layer.h"
#include "data/tables.h"
#include "menu/menu_save.h"
#include "menu/menu_storage.h"
#include "model/messages.h"
#include "model/shared_values.h"
#include "model/workspace.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// 3 variants of 100 dishes with 20 lines each make the 6,000 rows, one row per product line.
constexpr int Variants = 3;
constexpr int Dishes_Per_Variant = 100;
constexpr int Lines_Per_Dish = 20;
// The date and the sale point together pick out the menu: both writers store under them and both
// readers ask for them.
const QDate Menu_Date(2024, 3, 5);
constexpr qlonglong Sale_Point = 1;

// Answers every question with its first button, silently.
class clsQuiet_Messages : public clsMessages
{
public:
    Msg_Answer Msg_Box(const QString&, Msg_Buttons buttons, Msg_Icon, const QString&) override
    {
        return buttons == Msg_Buttons::Yes_No ? Msg_Answer::Yes : Msg_Answer::OK;
    }
    // Accepts the suggested text unchanged, so that a prompt cannot stop the run to wait for
    // input.
    QString Input_Box(const QString&, const QString&, const QString& preset) override { return preset; }
};

clsQuiet_Messages g_Messages;
// A second connection to the file that the connection layer has open, used by the plain floors and
// for emptying the table. Set_Up opens it and Report closes it.
sqlite3* g_Db = nullptr;

const QStringList Products = {"Картофель", "Морковь столовая", "Лук репчатый", "Капуста белокочанная",
                              "Свёкла", "Масло подсолнечное", "Соль поваренная", "Говядина 1 категории",
                              "Сметана 20%", "Мука пшеничная"};

// Rebuilds the whole workspace from nothing, so it can be called again after a read has replaced
// the contents.
void Compose_Menu()
{
    const QStringList names = {"Основное меню", "Диетическое меню", "Банкетное меню"};
    Menu_Variants.clear();
    for (int j = 1; j <= Variants; ++j)
        Menu_Variants.push_back({names[j - 1], QString::number(j)});
    Variant_Dishes.Clear();
    Variant_Dishes.Resize(Variants);
    Menu_Dishes.Clear();
    Menu_Dishes.Resize(Variants * Dishes_Per_Variant);
    int slot = 0;
    for (int j = 1; j <= Variants; ++j) {
        for (int d = 1; d <= Dishes_Per_Variant; ++d) {
            // Slots are numbered through all variants, so variant 2, dish 1 has slot 101. The
            // header's ID carries that number and is the only link from a dish to its lines.
            ++slot;
            const auto header = Variant_Dishes(j)->colBludo()->Add()->clsProds();
            // Names repeat between variants but not within one, so neighbouring dishes of a
            // variant differ. The plain reader relies on that to tell where one dish ends.
            header->FullName = header->ShortName = QStringLiteral("Борщ с говядиной и сметаной №%1").arg(d);
            header->out = QString::number(150 + d);
            header->SV = d % 7;
            header->ID_Price = QStringLiteral("ТК-%1").arg(d);
            header->ID = QString::number(slot);
            for (int l = 1; l <= Lines_Per_Dish; ++l) {
                const auto line = Menu_Dishes(slot)->Add()->clsProds();
                // With 10 products and 20 lines each product comes twice in a dish; the codes 1001
                // to 1020 keep the lines apart.
                line->Kod = QString::number(1000 + l);
                line->FullName = Products[l % Products.size()] + QStringLiteral(" свежий, очищенный");
                line->ShortName = Products[l % Products.size()];
                line->Brutto = 10.5 + l;
                line->Netto = 9.25 + l;
                line->En = 0.37 * l + d;
                line->NameND = header->FullName;
                line->out = header->out;
                // The base depends on the dish alone, so all lines of a dish share one: dish 4
                // gives 4 % 3 + 1 = 2.
                line->ID = QStringLiteral("Сборник рецептур %1").arg(d % 3 + 1);
            }
        }
    }
}

void Exec(const char* sql)
{
    // A failing statement is reported on stderr and the run goes on; callers get no result to
    // test.
    if (sqlite3_exec(g_Db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "bench_menu_storage: %s: %s\n", sql, sqlite3_errmsg(g_Db));
}

bool Set_Up()
{
    const QString data = Make_Bases_Folder();
    QString error;
    if (data.isEmpty() || !Create_Base_Files(data, &error)) {
        std::fprintf(stderr, "bench_menu_storage: %s\n", qUtf8Printable(error));
        return false;
    }
    Set_Messages(&g_Messages);
    Init_Base_List();
    // Save_Menu and Read_Menu work through the connection layer, so the base list and this
    // connection have to be in place before they run.
    Connect_Base(Calc_Base_File, Nakl_Table);
    Compose_Menu();
    const QString file = data + u'/' + Calc_Base_File;
    // Opened without the create flag, so a wrong path fails here instead of making an empty file.
    return sqlite3_open_v2(file.toUtf8().constData(), &g_Db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && Menu_Dishes.Upper() == Variants * Dishes_Per_Variant;
}

void Empty_Menu_Table(benchmark::State& state)
{
    // The delete is kept out of the timing, and each iteration of either writer starts from an
    // empty table.
    state.PauseTiming();
    Exec("DELETE FROM Menu");
    state.ResumeTiming();
}

void BM_Save_Menu(benchmark::State& state)
{
    for (auto _ : state) {
        Empty_Menu_Table(state);
        Save_Menu(Menu_Date, Sale_Point);
    }
    state.counters["rows"] = double(Variants * Dishes_Per_Variant * Lines_Per_Dish);
}

// The same rows written the plain way: one prepared insert in one transaction, each line's
// values taken from the workspace and bound directly.
void BM_Plain_Insert(benchmark::State& state)
{
    // Bound without a copy, so it is declared outside the loop and outlives every statement that
    // uses it.
    const QByteArray date = Menu_Date_Text(Menu_Date).toUtf8();
    long long rows = 0;
    for (auto _ : state) {
        Empty_Menu_Table(state);
        // Takes the write lock at once and holds all 6,000 inserts in one transaction; otherwise
        // each insert would be committed by itself.
        Exec("BEGIN IMMEDIATE");
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(g_Db,
                           "INSERT INTO Menu (Date, ID_Real, NameMenu, BaseName, NameBl, Code_Dish, Out, Kol, KodProd, "
                           "Price, Brutto, Netto, SN, FN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &stmt, nullptr);
        // SQLITE_STATIC tells sqlite not to copy the bytes, so each buffer has to stay alive and
        // unchanged until its row has been stepped.
        auto text = [stmt](int i, const QByteArray& s) {
            sqlite3_bind_text(stmt, i, s.constData(), int(s.size()), SQLITE_STATIC);
        };
        rows = 0;
        for (int j = 1; j <= Variants; ++j) {
            // Each text is converted at the outermost level where it stays the same: the name once
            // per variant, the dish's values once per dish, the rest per row. That keeps the floor
            // low and the buffers alive long enough.
            const QByteArray name = Menu_Variants[std::size_t(j - 1)].Name.toUtf8();
            for (const auto& dish : *Variant_Dishes(j)->colBludo()) {
                const auto h = dish->clsProds();
                const QByteArray dish_name = h->FullName.toUtf8();
                const QByteArray code = h->ID_Price.toUtf8();
                const double out = h->out.toDouble();
                for (const auto& entry : *Menu_Dishes(h->ID.toInt())) {
                    const auto l = entry->clsProds();
                    const QByteArray base = l->ID.toUtf8();
                    const QByteArray sn = l->ShortName.toUtf8();
                    const QByteArray fn = l->FullName.toUtf8();
                    text(1, date);
                    sqlite3_bind_int64(stmt, 2, Sale_Point);
                    text(3, name);
                    text(4, base);
                    text(5, dish_name);
                    text(6, code);
                    sqlite3_bind_double(stmt, 7, out);
                    sqlite3_bind_double(stmt, 8, h->SV);
                    sqlite3_bind_int64(stmt, 9, l->Kod.toLongLong());
                    sqlite3_bind_double(stmt, 10, l->En);
                    sqlite3_bind_double(stmt, 11, l->Brutto);
                    sqlite3_bind_double(stmt, 12, l->Netto);
                    text(13, sn);
                    text(14, fn);
                    sqlite3_step(stmt);
                    // A statement must be reset before it can be bound and stepped again. Reset
                    // keeps the old bindings, but all 14 are set anew for the next row.
                    sqlite3_reset(stmt);
                    ++rows;
                }
            }
        }
        sqlite3_finalize(stmt);
        // The commit belongs to the timing, since it is what makes the rows durable in the file.
        Exec("COMMIT");
    }
    state.counters["rows"] = double(rows);
}

// A fresh save of the menu, to read back.
void Store_Menu()
{
    Exec("DELETE FROM Menu");
    // The repetitions come in random order, so a reader may have replaced the workspace just
    // before; composing it again gives both readers the same stored rows.
    Compose_Menu();
    Save_Menu(Menu_Date, Sale_Point);
}

void BM_Read_Menu(benchmark::State& state)
{
    const QString date = Menu_Date_Text(Menu_Date);
    Store_Menu();
    for (auto _ : state) {
        const Read_Menu_Result result = Read_Menu({date, 0, date, Sale_Point});
        benchmark::DoNotOptimize(result.Replaced);
    }
    // A full read leaves one slot per dish, 300 in all; merged or dropped dishes would give
    // another count.
    if (Menu_Dishes.Upper() != Variants * Dishes_Per_Variant)
        state.SkipWithError("the menu did not read back whole");
}

QString Text(sqlite3_stmt* stmt, int column)
{
    // The copy is needed because sqlite's pointer is valid only until the next step or finalize.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                             sqlite3_column_bytes(stmt, column));
}

// The same rows read the plain way, in one query in stored order: each run of rows of one
// dish becomes a header of its variant with a slot of lines.
void BM_Plain_Read_Fill(benchmark::State& state)
{
    const std::string date = Menu_Date_Text(Menu_Date).toStdString();
    Store_Menu();
    for (auto _ : state) {
        // Clearing and refilling the workspace is timed as part of the floor. Menu_Variants stays,
        // because the rows' variant names are looked up in it.
        Variant_Dishes.Clear();
        Variant_Dishes.Resize(Variants);
        Menu_Dishes.Clear();
        Menu_Dishes.Resize(1);
        sqlite3_stmt* stmt = nullptr;
        // The order by ID keeps the rows of a dish together. The loop compares a row only with the
        // one before it, so scattered rows would split a dish into several headers.
        sqlite3_prepare_v2(g_Db,
                           "SELECT NameMenu, BaseName, NameBl, Code_Dish, Out, Kol, KodProd, Price, Brutto, Netto, SN, "
                           "FN FROM Menu WHERE Date = ? AND ID_Real = ? ORDER BY ID",
                           -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, date.data(), int(date.size()), SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 2, Sale_Point);
        int used_slots = 0;
        QString last_variant;
        std::shared_ptr<colBludo> headers;
        std::shared_ptr<colBludo> lines;
        QString last_dish;
        QString out;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const QString variant = Text(stmt, 0);
            if (!headers || variant != last_variant) {
                for (int j = 1; j <= Variants; ++j)
                    if (Menu_Variants[std::size_t(j - 1)].Name == variant)
                        headers = Variant_Dishes(j)->colBludo();
                last_variant = variant;
                // Dropping the lines forces a new header at a change of variant, even if the next
                // variant began with the same dish name.
                lines.reset();
            }
            const QString dish = Text(stmt, 2);
            // With 20 lines to a dish, rows 1 to 20 fill slot 1 and row 21 opens slot 2. Slot 1
            // exists already, so the collection grows only from the second dish on.
            if (!lines || dish != last_dish) {
                ++used_slots;
                if (used_slots > 1)
                    Menu_Dishes.Resize(used_slots);
                const auto h = headers->Add()->clsProds();
                h->FullName = h->ShortName = dish;
                h->ID_Price = Text(stmt, 3);
                out = QString::number(sqlite3_column_double(stmt, 4));
                h->out = out;
                h->SV = sqlite3_column_double(stmt, 5);
                h->ID = QString::number(used_slots);
                // Fetched after the Resize, and kept so that the dish's other rows are added
                // without looking up the slot again.
                lines = Menu_Dishes(used_slots);
                last_dish = dish;
            }
            const auto l = lines->Add()->clsProds();
            l->ID = Text(stmt, 1);
            l->Kod = qlonglong(sqlite3_column_int64(stmt, 6));
            l->En = sqlite3_column_double(stmt, 7);
            l->Brutto = sqlite3_column_double(stmt, 8);
            l->Netto = sqlite3_column_double(stmt, 9);
            l->ShortName = Text(stmt, 10);
            l->FullName = Text(stmt, 11);
            l->NameND = dish;
            l->out = out;
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(used_slots);
    }
}

BENCHMARK(BM_Save_Menu)->Unit(benchmark::kMillisecond)->Repetitions(10);
BENCHMARK(BM_Plain_Insert)->Unit(benchmark::kMillisecond)->Repetitions(10);
BENCHMARK(BM_Read_Menu)->Unit(benchmark::kMillisecond)->Repetitions(10);
BENCHMARK(BM_Plain_Read_Fill)->Unit(benchmark::kMillisecond)->Repetitions(10);

// Prints the ratios, then closes the file of the plain floors.
bool Report(const clsBest_Time_Reporter& reporter)
{
    const auto print = [&](const char* text, const char* ours, const char* floor, double target) {
        if (!reporter.Print_Ratio(text, ours, floor, target))
            std::printf("%s: not measured\n", text);
    };
    print("Save_Menu / plain sqlite3 inserts in one transaction", "BM_Save_Menu", "BM_Plain_Insert", 1.5);
    print("Read_Menu / plain sqlite3 reads and workspace fill", "BM_Read_Menu", "BM_Plain_Read_Fill", 2.0);
    // Every prepared statement has been finalized inside its own benchmark, which sqlite3_close
    // needs in order to succeed.
    sqlite3_close(g_Db);
    Set_Messages(nullptr);
    return true;
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Repetitions of the four benchmarks run in random turns, so that a floor and the code it
    // bounds meet the same load of the machine; given on the command line, the flag wins.
    std::vector<char*> args(argv, argv + argc);
    // A writable array, because the argument list holds plain char pointers; it lives in main so
    // that it lasts through the run.
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    // Keeps the usual null after the last argument, and the count passed below leaves it out: with
    // no flags given, args holds 3 entries and 2 are counted.
    args.push_back(nullptr);
    return Run_Benchmarks(int(args.size()) - 1, args.data(), Set_Up, "the menu table could not be made", Report);
}
