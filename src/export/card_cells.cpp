/*
 * Builds a dish's calculation card and writes it to a spreadsheet. Read_Card_Layout takes
 * addresses, columns and labels from the settings; Card_Sheet combines them with the figures into
 * a clsCard_Sheet without touching the application; Fill_Card then writes that sheet and formats
 * it. Contents are collected first so that they go out in a single Set_Cell_Values call. Within
 * Card_Sheet the lines must be gathered before the summary, which is placed by their count.
 * Unreadable column letters are only noted while gathering and stop the card at the start of
 * Fill_Card.
 */
#include "export/card_cells.h"

#include "export/calc_card.h"
#include "settings/card_texts.h"
#include "settings/helpers.h"
#include "settings/settings_store.h"
#include "model/error.h"
#include "model/value_reader.h"

#include <algorithm>

namespace {

QString Calc_Setting(const char* key, const QString& default_value)
{
    return Reg_Get(Sections::Calc, QString::fromLatin1(key), default_value);
}

// Text that is not a whole number gives the default.
int Calc_Number(const char* key, int default_value)
{
    const std::optional<long long> v = Text_To_Whole(Calc_Setting(key, QString::number(default_value)));
    // The round trip through int catches values too large for it: 4294967297 would be cut to 1, so
    // the default is used instead. Zero and negative numbers pass.
    return v && *v == int(*v) ? int(*v) : default_value;
}

// Texts from the data go in as texts even when they begin with "=".
QVariant Cell_Text(const QString& text)
{
    // A name such as =A becomes the formula ="=A", whose result is the text =A; passed as it is,
    // it would be taken for a formula.
    if (text.startsWith(QLatin1Char('=')))
        return Text_Formula(text);
    return text;
}

// A missing figure leaves the cell empty instead of showing 0.
QVariant Cell_Number(const std::optional<double>& value)
{
    return value ? QVariant(*value) : QVariant();
}

// The norm's format with the unit's name after the figure, as the template shows the norm
// (three decimals); a quote in the name would end the format's text early.
QString Norm_Format(const QString& unit)
{
    // For the unit kg the result is 0,000" kg", so 1.5 shows as 1,500 kg while the cell still
    // holds a number.
    QString name = unit;
    name.remove(QLatin1Char('"'));
    return QStringLiteral("0,000\" ") + name + QLatin1Char('"');
}

clsCell_Area Cell_Area(int row, int column) { return {row, column, row, column}; }

// The cells the settings name: the dish, the date, the title, the names and the card's number.
void Named_Cells(clsCard_Sheet& sheet, const clsCard_Layout& c, const clsCard_Figures& f, const QDate& datDate,
                 const QString& sNumRaskl)
{
    sheet.Named.emplace_back(c.sNameCard, Cell_Text(f.Dish_Name));
    // When all three parts share one address, the date goes in whole. Written separately, the
    // parts would replace one another and only the year would remain.
    if (c.sDay == c.sMonth && c.sMonth == c.sYear) {
        sheet.Named.emplace_back(c.sDay, datDate.toString(QStringLiteral("dd.MM.yyyy")));
    } else {
        sheet.Named.emplace_back(c.sDay, datDate.toString(QStringLiteral("dd")));
        sheet.Named.emplace_back(c.sMonth, Month_Name(datDate.toString(QStringLiteral("MM")), false, true));
        sheet.Named.emplace_back(c.sYear, datDate.toString(QStringLiteral("yyyy")) + QStringLiteral(" г."));
    }
    sheet.Named.emplace_back(c.sTitleCard, Cell_Text(c.sTitle));
    // An empty name adds no write, so whatever the template has there stays. The card's number
    // below is different: when empty, it clears its cell.
    if (!c.Name_Pop.isEmpty())
        sheet.Named.emplace_back(c.sNamePOP, Cell_Text(c.Name_Pop));
    if (!c.Name_Org.isEmpty())
        sheet.Named.emplace_back(c.sNameOrg, Cell_Text(c.Name_Org));
    sheet.Named.emplace_back(c.sRask, sNumRaskl.isEmpty() ? QVariant() : Cell_Text(sNumRaskl));
}

// The cells of the lines, the summary and the signatures, gathered in the card's order.
class clsCell_Gatherer
{
public:
    clsCell_Gatherer(clsCard_Sheet& sheet, const clsCard_Layout& c)
        : m_Sheet(sheet), m_C(c), m_Price_Column(Column_Of(c.lPrice)), m_Summ_Column(Column_Of(c.lSumm))
    {
        sheet.Num_Column = c.lNum;
        sheet.Summ_Column = m_Summ_Column;
    }

    // A line's row comes from its Number, while the count comes from the list's size. The borders,
    // centring and summary therefore rely on numbers running from 1 without gaps.
    void Lines(const std::vector<clsCard_Line>& lines)
    {
        for (const clsCard_Line& line : lines) {
            const int r = m_C.lFSTr + line.Number;
            Put(r, m_C.lNum, line.Number);
            Put(r, m_C.lName, Cell_Text(line.Name));
            Put(r, m_C.lNorm, Cell_Number(line.Norm));
            Put(r, m_Price_Column, Cell_Number(line.Price));
            Put(r, m_Summ_Column, line.Summ);
            // The unit is tested without its quotes, as Norm_Format drops them: a unit of quotes
            // alone gets no format.
            if (!QString(line.Unit).remove(QLatin1Char('"')).isEmpty() && m_C.lNorm >= 1)
                Norm_Cell(Norm_Format(line.Unit), Cell_Area(r, m_C.lNorm));
        }
        m_Sheet.Lines = int(lines.size());
        m_Sheet.First_Line = m_C.lFSTr + 1;
    }

    void Summary(const clsCard_Figures& f, double dDopNac, const QString& nutrition)
    {
        // With lFSTr 7 and three lines, the lines fill rows 8 to 10 and the summary starts at 11.
        // With a markup, the sale price is in row 13 and the output in 14; nutrition then takes
        // 15, the note on missing prices 16 and the signatures 17 to 19. Without nutrition, the
        // note and signatures move up by one row.
        int row = m_C.lFSTr + m_Sheet.Lines + 1;
        const int first_summary = row;
        const auto summary = [&](const QString& text, double value) {
            Put(row, m_C.lNum, Cell_Text(text));
            Put(row, m_Summ_Column, value);
            ++row;
        };
        summary(m_C.summ100bl, f.Set_100);
        if (dDopNac != 0)
            summary(m_C.Nac + QStringLiteral(" (") + Format_Markup_Percent(dDopNac) + QStringLiteral("%):"), f.Markup);
        summary(m_C.sale1bl, f.Sale_Price);
        const int out_row = row;
        Put(out_row, m_C.lNum, Cell_Text(m_C.out));
        // The output goes in as a text formula, so a value that looks like a number or a date is
        // not converted.
        Put(out_row, m_C.lNorm, Text_Formula(f.Out));
        // Lines without a price cost 0 on the card: the empty row before the signatures names
        // them, from the labels' column, as the summary rows are written (a text in the names'
        // column there would be taken for a line to sign).
        // The nutrition of a portion under the output, within the card's page.
        if (!nutrition.isEmpty()) {
            Put(out_row + 1, m_C.lNum, Cell_Text(nutrition));
            ++row;
        }
        if (!f.No_Price_Note.isEmpty())
            Put(row + 1, m_C.lNum, Cell_Text(f.No_Price_Note));
        row += 2;
        const int first_signature = row;
        for (const QString& text : {m_C.ZavTit, m_C.EconTit, m_C.DirTit})
            Put(row++, m_C.lName, Cell_Text(text));

        // The labels are bold down to the output row, but the sums stop one row earlier, because
        // the output's value stands in the norm column and is added separately.
        m_Sheet.Bold.push_back({first_summary, m_C.lNum, out_row, m_C.lNum});
        if (m_Summ_Column >= 1)
            m_Sheet.Bold.push_back({first_summary, m_Summ_Column, out_row - 1, m_Summ_Column});
        m_Sheet.Bold.push_back(Cell_Area(out_row, m_C.lNorm));
        m_Sheet.Signatures = clsCell_Area{first_signature, m_C.lName, row - 1, m_C.lName};
    }

private:
    // Letters that give no column are noted once and return 0, which makes Put skip the cells, so
    // gathering can go on.
    int Column_Of(const QString& letters)
    {
        const int column = Column_Number(letters.trimmed());
        if (column == 0 && !m_Sheet.Bad_Columns.contains(letters))
            m_Sheet.Bad_Columns << letters;
        return column;
    }

    void Put(int row, int column, const QVariant& value)
    {
        if (column >= 1)
            m_Sheet.Cells.push_back({row, column, value});
    }

    // Collects cells by format, in order of first appearance, so lines in kg, l and kg give two
    // entries and later two formatting calls, not three.
    void Norm_Cell(const QString& format, const clsCell_Area& cell)
    {
        auto same = std::find_if(m_Sheet.Norm_Formats.begin(), m_Sheet.Norm_Formats.end(),
                                 [&](const auto& entry) { return entry.first == format; });
        if (same == m_Sheet.Norm_Formats.end())
            same = m_Sheet.Norm_Formats.insert(m_Sheet.Norm_Formats.end(), {format, {}});
        same->second.push_back(cell);
    }

    // Must stay declared before the two column numbers. Members are initialised in this order, and
    // Column_Of already writes to m_Sheet while those numbers are being set.
    clsCard_Sheet& m_Sheet;
    const clsCard_Layout& m_C;
    const int m_Price_Column;
    const int m_Summ_Column;
};

// Medium outer border around the current selection. A failure ends the routine and is
// thrown to the caller.
void Set_Box_Border(clsSpreadsheet_App& app)
{
    app.Set_Selection_Borders({Border_Edge::Left, Border_Edge::Top, Border_Edge::Bottom, Border_Edge::Right},
                              Border::Continuous, Border::Medium, Border::Color_Automatic);
}

// Thin lines between the rows of the current selection; failures are ignored.
void Set_Inner_Lines(clsSpreadsheet_App& app)
{
    // A card with a single line has no inner lines, and clsCalc_App throws for it; ignoring that
    // lets the card be finished.
    try {
        app.Set_Selection_Border(Border_Edge::Inside_Horizontal, Border::Continuous, Border::Thin,
                                 Border::Color_Automatic);
    } catch (...) {
    }
}

}

// The number, name and norm columns are read as numbers, price and sum as letters that
// clsCell_Gatherer converts. lFSTr is the row above the first line, so the default 7 starts the
// lines in row 8.
clsCard_Layout Read_Card_Layout()
{
    clsCard_Layout c;
    c.sNameOrg = Calc_Setting("sNameOrg", QStringLiteral("D1"));
    c.sNamePOP = Calc_Setting("sNamePOP", QStringLiteral("D2"));
    c.sNameCard = Calc_Setting("sNameCard", QStringLiteral("F4"));
    c.sTitleCard = Calc_Setting("sTitleCard", QStringLiteral("A3"));
    c.sTitle = Calc_Setting("sTitle", QStringLiteral("КАЛЬКУЛЯЦИОННАЯ КАРТОЧКА № "));
    c.sDay = Calc_Setting("sDay", QStringLiteral("C5"));
    c.sMonth = Calc_Setting("sMonth", QStringLiteral("E5"));
    c.sYear = Calc_Setting("sYear", QStringLiteral("H5"));
    c.sRask = Calc_Setting("sRask", QStringLiteral("M4"));
    c.lNum = Calc_Number("lNum", 1);
    c.lName = Calc_Number("lName", 2);
    c.lNorm = Calc_Number("lNorm", 9);
    c.lPrice = Calc_Setting("lPrice", QStringLiteral("J"));
    c.lSumm = Calc_Setting("lSumm", QStringLiteral("L"));
    c.lFSTr = Calc_Number("lFSTr", 7);
    c.summ100bl = Stored_Card_Text(QStringLiteral("summ100bl"));
    c.Nac = Calc_Setting("Nac", QStringLiteral("Наценка"));
    c.sale1bl = Stored_Card_Text(QStringLiteral("sale1bl"));
    c.out = Stored_Card_Text(QStringLiteral("out"));
    c.ZavTit = Stored_Card_Text(QStringLiteral("ZavTit"));
    c.EconTit = Stored_Card_Text(QStringLiteral("EconTit"));
    c.DirTit = Stored_Card_Text(QStringLiteral("DirTit"));
    c.Name_Org = Reg_Get(Sections::User, QStringLiteral("Name_Org"), QString());
    c.Name_Pop = Reg_Get(Sections::User, QStringLiteral("Name_Pop"), QString());
    return c;
}

clsCard_Sheet Card_Sheet(const clsCard_Layout& c, const clsCard_Figures& f, const QDate& datDate, double dDopNac,
                         const QString& sNumRaskl, const QString& nutrition)
{
    clsCard_Sheet sheet;
    Named_Cells(sheet, c, f, datDate, sNumRaskl);
    clsCell_Gatherer cells(sheet, c);
    cells.Lines(f.Lines);
    cells.Summary(f, dDopNac, nutrition);
    return sheet;
}

void Fill_Card(clsSpreadsheet_App& app, const clsStep& step, const clsCard_Sheet& sheet)
{
    // Thrown inside a step, so that it takes the same path as a failure of any other step, and
    // before anything is written.
    if (!sheet.Bad_Columns.isEmpty())
        step([&] {
            throw clsError(Err::Invalid_Argument,
                           QStringLiteral("Неверное обозначение колонки: \"%1\"").arg(sheet.Bad_Columns.join(QStringLiteral("\", \""))));
        });
    std::vector<clsCell_Write> cells;
    for (const auto& [address, value] : sheet.Named) {
        step([&] {
            // A setting may name a range: each of its cells then gets the value.
            const clsCell_Area area = app.Area(address);
            for (int r = area.First_Row; r <= area.Last_Row; ++r)
                for (int col = area.First_Column; col <= area.Last_Column; ++col)
                    cells.push_back({r, col, value});
        });
    }
    // The card's own cells come after the named ones, so where a setting points into the table,
    // the table's value is the later write and wins in clsCalc_App.
    cells.insert(cells.end(), sheet.Cells.begin(), sheet.Cells.end());
    step([&] { app.Set_Cell_Values(cells); });

    const int n = sheet.Lines;
    // Without lines the range would end a row above its start; without a sum column it would have
    // no right edge.
    if (n > 0 && sheet.Summ_Column >= 1) {
        step([&] {
            // Both border calls below draw on this selection, so it has to come first. With the
            // default columns and three lines it is $A$8:$L$10.
            app.Select_Range(app.Cell_Address(sheet.First_Line, sheet.Num_Column) + QLatin1Char(':') +
                             app.Cell_Address(sheet.First_Line + n - 1, sheet.Summ_Column));
        });
        step([&] { Set_Box_Border(app); });
        Set_Inner_Lines(app);
    }
    if (n > 0) {
        // Only the numbers: the summary labels below them share the column and run on to the right.
        step([&] {
            app.Set_Centred(app.Cell_Address(sheet.First_Line, sheet.Num_Column) + QLatin1Char(':') +
                            app.Cell_Address(sheet.First_Line + n - 1, sheet.Num_Column));
        });
    }
    for (const auto& [format, areas] : sheet.Norm_Formats)
        step([&] { app.Set_Number_Format(areas, format); });
    // Italic is left as the template has it; only the signatures get both.
    step([&] { app.Set_Font(sheet.Bold, true, std::nullopt); });
    if (sheet.Signatures)
        step([&] { app.Set_Font({*sheet.Signatures}, true, true); });
}

// Quotes inside the text are doubled, as a formula's string requires: a"b becomes ="a""b".
QString Text_Formula(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QStringLiteral("=\"") + quoted + QLatin1Char('"');
}
