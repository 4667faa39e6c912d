/*
 * Opens a template and fills it with a separate Excel_App call for each value or mark. Card()
 * takes its lines and totals from Card_Figures() for the dish in one workspace slot, while
 * Menu_Sheet() is handed its dishes and has Menu_Sheet_Lines() arrange them. Both move down the
 * sheet with a running row number, so where a later line lands depends on how many came before it.
 * Excel_App must hold a started application before either is called, and Menu_Sheet() also needs
 * the Menu_ row and column variables set.
 */
#pragma once

// The costing card and the menu sheet written one cell and one mark at a time, as the exports
// wrote them before they wrote by blocks: the reference the block writers' workbooks are
// compared with. They write through Excel_App into a workbook of their own, which they finish
// with Show, and they use the settings and the workspace as the exports do; any failure is
// thrown.

#include "export/calc_card.h"
#include "pricing/card_figures.h"
#include "pricing/menu_figures.h"
#include "settings/helpers.h"
#include "settings/settings_store.h"
#include "model/shared_values.h"
#include "model/workspace.h"

#include <QDate>

#include <vector>

namespace Per_Cell {

// The key is decoded as Latin-1, so it must be plain ASCII; the default is decoded as UTF-8
// because several defaults are Cyrillic.
inline QString Setting(const char* key, const char* default_value)
{
    return Reg_Get(Sections::Calc, QString::fromLatin1(key), QString::fromUtf8(default_value));
}

inline QVariant Text(const QString& text)
{
    // A leading equals sign would make a spreadsheet take a name such as "=Соль" for a formula, so
    // such text goes through Text_Formula.
    if (text.startsWith(QLatin1Char('=')))
        return Text_Formula(text);
    return text;
}

// A missing value becomes an invalid QVariant, which keeps it apart from a real 0.
inline QVariant Number(const std::optional<double>& value) { return value ? QVariant(*value) : QVariant(); }

inline void Card(int slot, const QDate& date, double markup, const QString& number)
{
    clsSpreadsheet_App& app = *Excel_App;
    const QString day = Setting("sDay", "C5"), month = Setting("sMonth", "E5"), year = Setting("sYear", "H5");
    const int lNum = Setting("lNum", "1").toInt(), lName = Setting("lName", "2").toInt();
    const int lNorm = Setting("lNorm", "9").toInt(), lFSTr = Setting("lFSTr", "7").toInt();
    const QString lPrice = Setting("lPrice", "J"), lSumm = Setting("lSumm", "L");
    const QString name_org = Reg_Get(Sections::User, QStringLiteral("Name_Org"), QString());
    const QString name_pop = Reg_Get(Sections::User, QStringLiteral("Name_Pop"), QString());
    const clsCard_Figure_Settings settings = Read_Card_Figure_Settings();
    // Stays empty unless recalculation is wanted and a unit is set for it; Card_Figures() gets it
    // either way.
    std::optional<clsPrice_Unit> recalc_unit;
    if (settings.ReCalc_Wanted()) {
        if (const auto unit = settings.ReCalc_Unit())
            recalc_unit = Find_Unit(*unit);
    }
    const clsCard_Figures f = Card_Figures(*Menu_Dishes(slot), markup, settings, recalc_unit, Line_Units(*Menu_Dishes(slot)));

    app.Open_Workbook(Bases_Dir + QLatin1Char('/') + Templates_Subdir + QStringLiteral("/calc.xlt"));
    app.Set_Range_Value(Setting("sNameCard", "F4"), Text(f.Dish_Name));
    // One address for all three parts means the date goes into a single cell: 5 March 2024 gives
    // "05.03.2024". Otherwise the cells get "05", the month's name and "2024 г.", and a shared
    // cell would keep only the last of them.
    if (day == month && month == year) {
        app.Set_Range_Value(day, date.toString(QStringLiteral("dd.MM.yyyy")));
    } else {
        app.Set_Range_Value(day, date.toString(QStringLiteral("dd")));
        app.Set_Range_Value(month, Month_Name(date.toString(QStringLiteral("MM")), false, true));
        app.Set_Range_Value(year, date.toString(QStringLiteral("yyyy")) + QStringLiteral(" г."));
    }
    app.Set_Range_Value(Setting("sTitleCard", "A3"), Text(Setting("sTitle", "КАЛЬКУЛЯЦИОННАЯ КАРТОЧКА № ")));
    // An empty name is not written at all, so the template's own contents stay in that cell. The
    // number further down differs: its cell is written even when there is no number.
    if (!name_pop.isEmpty())
        app.Set_Range_Value(Setting("sNamePOP", "D2"), Text(name_pop));
    if (!name_org.isEmpty())
        app.Set_Range_Value(Setting("sNameOrg", "D1"), Text(name_org));
    app.Set_Range_Value(Setting("sRask", "M4"), number.isEmpty() ? QVariant() : Text(number));

    const int n = int(f.Lines.size());
    for (const clsCard_Line& line : f.Lines) {
        const int r = lFSTr + line.Number;
        app.Set_Cell_Value(r, lNum, line.Number);
        app.Set_Cell_Value(r, lName, Text(line.Name));
        app.Set_Cell_Value(r, lNorm, Number(line.Norm));
        app.Set_Cell_Value(r, lPrice, Number(line.Price));
        // The unit stands in quotes inside the number format, so the cell stays numeric: with a
        // decimal comma, 0.1 and the unit "кг" show as 0,100 кг.
        if (!line.Unit.isEmpty())
            app.Set_Number_Format({{r, lNorm, r, lNorm}}, QStringLiteral("0,000\" ") + line.Unit + QLatin1Char('"'));
        // lSumm and lPrice are column letters while lNum, lName and lNorm are column numbers,
        // hence the address built as text here, such as "L8".
        app.Set_Range_Value(lSumm + QString::number(r), line.Summ);
    }
    // The border calls below act on the current selection, so the table has to be selected first.
    app.Select_Range(app.Cell_Address(lFSTr + 1, lNum) + QLatin1Char(':') + app.Cell_Address(lFSTr + n, lSumm));
    for (const Border_Edge edge : {Border_Edge::Left, Border_Edge::Top, Border_Edge::Bottom, Border_Edge::Right})
        app.Set_Selection_Border(edge, Border::Continuous, Border::Medium, Border::Color_Automatic);
    // A single row has no inner horizontal line to draw.
    if (n > 1)
        app.Set_Selection_Border(Border_Edge::Inside_Horizontal, Border::Continuous, Border::Thin, Border::Color_Automatic);
    app.Set_Centred(app.Cell_Address(lFSTr + 1, lNum) + QLatin1Char(':') + app.Cell_Address(lFSTr + n, lNum));

    // The first row under the table: 7 + 3 + 1 = 11 for three lines. The summary lambda holds row
    // by reference and moves it on by one with each call.
    int row = lFSTr + n + 1;
    const auto summary = [&](const QString& label, double value) {
        app.Set_Cell_Value(row, lNum, Text(label));
        app.Set_Bold(app.Cell_Address(row, lNum), true);
        app.Set_Range_Value(lSumm + QString::number(row), value);
        app.Set_Bold(lSumm + QString::number(row), true);
        ++row;
    };
    summary(Setting("summ100bl", "Общая стоимость сырьевого набора на 100 блюд"), f.Set_100);
    // Without a markup this row is left out and everything below moves up by one. With three lines
    // and a markup the rows are 11 for the set, 12 for the markup, 13 for the sale price and 14
    // for the output.
    if (markup != 0)
        summary(Setting("Nac", "Наценка") + QStringLiteral(" (") + Format_Markup_Percent(markup) + QStringLiteral("%):"),
                f.Markup);
    summary(Setting("sale1bl", "Продажная цена одного блюда"), f.Sale_Price);
    app.Set_Cell_Value(row, lNum, Text(Setting("out", "Выход в готовом виде")));
    app.Set_Bold(app.Cell_Address(row, lNum), true);
    // The output stands in the norm column, not in the sum column the rows above use.
    app.Set_Cell_Value(row, lNorm, Text_Formula(f.Out));
    app.Set_Bold(app.Cell_Address(row, lNorm), true);
    if (!f.No_Price_Note.isEmpty())
        app.Set_Cell_Value(row + 1, lNum, Text(f.No_Price_Note));
    // Steps over the output's row and the one kept for the price note, whether or not there is a
    // note, so the signatures never depend on it.
    row += 2;
    for (const char* key : {"ZavTit", "EconTit", "DirTit"}) {
        // The key's first letter picks the default text, used when the setting has none.
        const char* text = key[0] == 'Z' ? "Зав. производством" : key[0] == 'E' ? "Экономист по ценам" : "УТВЕРЖДАЮ: Директор";
        app.Set_Cell_Value(row, lName, Text(Setting(key, text)));
        app.Set_Bold(app.Cell_Address(row, lName), true);
        app.Set_Italic(app.Cell_Address(row, lName), true);
        ++row;
    }
    app.Show();
}

// A sheet without a date or a sale point: the variant's name alone heads it.
inline void Menu_Sheet(const std::vector<clsMenu_Dish>& dishes, const QString& variant)
{
    clsSpreadsheet_App& app = *Excel_App;
    app.Open_Workbook(Bases_Dir + QLatin1Char('/') + Templates_Subdir + QStringLiteral("/menucalc.xlt"),
                      QStringLiteral("menu"));
    const QString variant_cell =
        Reg_Get(Sections::Menu_Template, QStringLiteral("ЯчейкаВариант"), QStringLiteral("B6")).trimmed();
    // An address setting of nothing but blanks is empty after trimming and switches the heading
    // off.
    if (!variant_cell.isEmpty() && !variant.isEmpty())
        app.Set_Range_Value(variant_cell, Text(variant));
    int r = Menu_First_Row;
    for (const clsMenu_Sheet_Line& line : Menu_Sheet_Lines(dishes)) {
        if (line.Group) {
            app.Set_Cell_Value(r, Menu_Name_Col, Text(line.Name));
            // The mark is set to false as well as to true, so a bold cell of the template does not
            // stay bold when groups are not marked.
            app.Set_Bold(app.Cell_Address(r, Menu_Name_Col), Menu_Mark_Groups);
        } else {
            app.Set_Cell_Value(r, Menu_First_Col, Text_Formula(line.Number));
            app.Set_Cell_Value(r, Menu_Name_Col, Text(line.Name));
            app.Set_Cell_Value(r, Menu_Out_Col, Text(line.Out));
            app.Set_Cell_Value(r, Menu_Price_Col, line.Price);
        }
        ++r;
    }
    // r is already one past the table here. With four lines from row 10, last_row is 13, row 14
    // stays empty and the notes start at 15.
    const int last_row = r - 1;
    ++r;
    for (const QString& note : Menu_Sheet_Notes(dishes))
        app.Set_Cell_Value(r++, Menu_Name_Col, Text(note));
    // The approver's text comes from the same setting as the card's, but its cell comes from the
    // menu template's settings.
    const QString title = Approver_Title(Setting("DirTit", "УТВЕРЖДАЮ: Директор"));
    if (!title.isEmpty())
        app.Set_Range_Value(Reg_Get(Sections::Menu_Template, QStringLiteral("ЯчейкаРуководитель"), QStringLiteral("I6")),
                            Text(title));
    // Each band of columns gets a frame of its own, and no vertical line is drawn inside a band.
    for (const auto& [first, last] : Menu_Table_Bands(Menu_First_Col, Menu_Name_Col, Menu_Out_Col, Menu_Price_Col)) {
        // With no lines last_row is one less than the first row, and the range would turn round
        // and take in the row above the table.
        if (last_row < Menu_First_Row)
            break;
        app.Select_Range(app.Cell_Address(Menu_First_Row, first) + QLatin1Char(':') + app.Cell_Address(last_row, last));
        for (const Border_Edge edge : {Border_Edge::Left, Border_Edge::Top, Border_Edge::Bottom, Border_Edge::Right})
            app.Set_Selection_Border(edge, Border::Continuous, Border::Thin, Border::Color_Automatic);
        if (last_row > Menu_First_Row)
            app.Set_Selection_Border(Border_Edge::Inside_Horizontal, Border::Continuous, Border::Thin, Border::Color_Automatic);
    }
    app.Show();
}

}
