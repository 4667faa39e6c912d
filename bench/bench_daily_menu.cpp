// The daily menu file of 30 dishes in three meals, written as the menu window writes it, against
// the floor: the same cells with the same formats written by plain libxlsxwriter calls into a
// file of the same name. Target: a median ratio of at most 1.3, and the file within 0.2 s.

#include "bench_support.h"

#include "nutrition/daily_menu_file.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>

namespace {

// One fixed menu is built in memory and handed to two writers, the program's own and a bare
// libxlsxwriter one. Both run once untimed, then 60 times in turn inside a temporary folder, and
// the timings are judged twice: as a ratio to the floor and against a fixed limit. Either miss
// turns the exit code to 1.
constexpr int Dishes = 30;

clsDaily_Menu Menu()
{
    clsDaily_Menu menu;
    menu.School = QStringLiteral("МБОУ «Средняя общеобразовательная школа №5»");
    menu.Department = QStringLiteral("Корпус 1");
    menu.Date = QDate(2027, 1, 20);
    const QString meals[] = {QStringLiteral("Завтрак"), QStringLiteral("Обед"), QStringLiteral("Полдник")};
    // Integer division splits the dishes into equal runs in meal order: i = 0 to 9 give index 0,
    // 10 to 19 give 1, 20 to 29 give 2. The test i % 10 == 0 puts a product without nutrition data
    // on the first dish of each run.
    for (int i = 0; i < Dishes; ++i)
        menu.Rows.push_back({meals[i * 3 / Dishes], QStringLiteral("гор.блюдо"), QString::number(100 + i),
                             QStringLiteral("Блюдо школьного меню №%1").arg(i + 1), 200.0 + i, 30.5 + i,
                             {5.5 + i, 4.25, 30.0, 180.0 + i, i % 10 == 0 ? QStringList{QStringLiteral("Мята")} : QStringList{}}});
    return menu;
}

// The floor: one sheet, the same heading, formats, rows and totals, written cell by cell.
void Plain_Write(const QString& path, const clsDaily_Menu& menu)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(book, "1");
    // Slot 0 is bold text and slot 1 the date. Slots 2 to 4 are the number formats of dish rows,
    // and each has its bold twin for total rows three places later, so 0.00 is slot 2 and slot 5.
    lxw_format* formats[8];
    const char* numbers[8] = {nullptr, "dd.mm.yyyy", "0.00", "0.0", "0", "0.00", "0.0", "0"};
    for (int i = 0; i < 8; ++i) {
        formats[i] = workbook_add_format(book);
        if (numbers[i])
            format_set_num_format(formats[i], numbers[i]);
        if (i == 0 || i >= 5)
            format_set_bold(formats[i]);
    }
    worksheet_set_column(ws, 0, 2, 12, nullptr);
    worksheet_set_column(ws, 3, 3, 40, nullptr);
    worksheet_set_column(ws, 4, 9, 12, nullptr);
    worksheet_set_column(ws, 10, 10, 40, nullptr);
    // An empty value leaves its cell unwritten, and a null format means the default one.
    const auto text = [&](int row, int col, const QString& value, lxw_format* f = nullptr) {
        if (!value.isEmpty())
            worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(col), value.toUtf8().constData(), f);
    };
    text(0, 0, QStringLiteral("Школа"), formats[0]);
    text(0, 1, menu.School);
    text(0, 3, QStringLiteral("Отд./корп"), formats[0]);
    text(0, 4, menu.Department);
    text(0, 7, QStringLiteral("День"), formats[0]);
    lxw_datetime date{menu.Date.year(), menu.Date.month(), menu.Date.day(), 0, 0, 0};
    // A workbook stores a date as a plain number, so without the format the cell would show a
    // serial number instead of 20.01.2027.
    worksheet_write_datetime(ws, 0, 8, &date, formats[1]);
    for (int col = 0; col < 11; ++col)
        text(2, col, QStringLiteral("Графа"), formats[0]);
    int row = 3;
    // The lambda captures row by reference and writes to the row current at the call, so callers
    // must advance row only afterwards. The formats go in as money, whole, grams, which is not
    // their order in the array.
    const auto figures = [&](double price, const clsNutrition& n, lxw_format* money, lxw_format* whole, lxw_format* grams) {
        worksheet_write_number(ws, lxw_row_t(row), 5, price, money);
        worksheet_write_number(ws, lxw_row_t(row), 6, n.Kcal, whole);
        worksheet_write_number(ws, lxw_row_t(row), 7, n.P, grams);
        worksheet_write_number(ws, lxw_row_t(row), 8, n.F, grams);
        worksheet_write_number(ws, lxw_row_t(row), 9, n.C, grams);
        text(row, 10, No_Nutrition_Text(n.Missing));
    };
    clsNutrition meal;
    for (std::size_t i = 0; i < menu.Rows.size(); ++i) {
        const clsDaily_Row& dish = menu.Rows[i];
        text(row, 0, dish.Meal);
        text(row, 1, dish.Section);
        text(row, 2, dish.Number);
        text(row, 3, dish.Dish);
        worksheet_write_number(ws, lxw_row_t(row), 4, dish.Out, formats[4]);
        figures(dish.Price, dish.Nutrition, formats[2], formats[4], formats[3]);
        ++row;
        meal += dish.Nutrition;
        // The end of the list is tested first, so Rows[i + 1] is never read past the last dish. A
        // meal closes when the next dish names another one, so its dishes must be adjacent: after
        // i = 9 the total lands in row 13, counted from zero.
        if (i + 1 == menu.Rows.size() || menu.Rows[i + 1].Meal != dish.Meal) {
            text(row, 0, dish.Meal, formats[0]);
            text(row, 3, QStringLiteral("Итого"), formats[0]);
            figures(0, meal, formats[5], formats[7], formats[6]);
            ++row;
            meal = {};
        }
    }
    text(row, 3, QStringLiteral("Итого за день"), formats[0]);
    figures(0, meal, formats[5], formats[7], formats[6]);
    // The library assembles and writes the file here, then frees the book with its sheet and
    // formats, so none of these pointers may be used afterwards.
    workbook_close(book);
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    clsFailing_Messages messages;
    Set_Messages(&messages);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_daily_menu: no temporary folder\n");
        return 1;
    }
    const clsDaily_Menu menu = Menu();
    const QString ours = dir.filePath(Daily_File_Name(menu.Date));
    const QString floor = dir.filePath(QStringLiteral("floor-sm.xlsx"));
    // One of each first: the library's first book pays for what it sets up once.
    Write_Daily_Menu_File(ours, menu);
    Plain_Write(floor, menu);
    clsPair pair;
    // The two writers alternate within each pass, so a slow spell of the machine tends to burden
    // both sides of the ratio.
    for (int i = 0; i < 60; ++i) {
        pair.Measured.push_back(Milliseconds([&] { Write_Daily_Menu_File(ours, menu); }));
        // The old file removed first, as the program's replacing does.
        pair.Floor.push_back(Milliseconds([&] {
            QFile::remove(floor);
            Plain_Write(floor, menu);
        }));
    }
    bool ok = Print_Pair("daily menu file of 30 dishes / plain libxlsxwriter", pair, 1.3);
    const double median = Median(pair.Measured);
    // The limit is inclusive: a median of exactly 200 ms passes.
    const bool in_time = median <= 200;
    std::printf("daily menu file of 30 dishes: median %.1f ms (target: at most 200 ms) %s\n", median,
                in_time ? "ok" : "OVER");
    Set_Messages(nullptr);
    return ok && in_time ? 0 : 1;
}
