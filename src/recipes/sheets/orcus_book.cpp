/*
 * Reads the sheets of an .xlsx or .ods package by giving liborcus a set of import interfaces to
 * fill. Read_Orcus runs the filter over bytes prepared by Readable_Xlsx or Readable_Ods. The
 * filter gets the shared strings, the address resolver and the sheets from clsImport_Factory, and
 * the cells land in raw grids with 0-based positions. Only after the filter has finished does
 * Tables turn the grids into Sheet_Table, because a shared cell holds just an index until then.
 */
#include "recipes/sheets/sheet_readers.h"
#include "recipes/sheets/zip_package.h"

#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

namespace ss = orcus::spreadsheet;

// A cell as the import filters hand it over; shared strings are looked up once all are read.
struct Raw_Cell
{
    // The kind tells which field counts: String for Shared, Text for Text, Number for Number. A
    // cell written twice may keep old data in the other fields, so the kind is to be looked at
    // first.
    enum class Kind : unsigned char { Empty, Shared, Text, Number, Unevaluated };
    Kind Type = Kind::Empty;
    ss::string_id_t String = 0;
    double Number = 0;
    std::string Text;
};

// A grid that grows as cells are touched; its rows may differ in length.
class clsRaw_Sheet
{
public:
    // On an empty grid At(4, 2) makes five rows, the last with three cells and the others with
    // none. The reference holds only until a later call grows the grid, since growing may move the
    // cells.
    Raw_Cell& At(ss::row_t row, ss::col_t col)
    {
        // A negative position gets a spare cell that Rows does not show, so what is written there
        // is dropped.
        if (row < 0 || col < 0)
            return m_Scratch;
        if (std::size_t(row) >= m_Rows.size())
            m_Rows.resize(std::size_t(row) + 1);
        auto& cells = m_Rows[std::size_t(row)];
        if (std::size_t(col) >= cells.size())
            cells.resize(std::size_t(col) + 1);
        return cells[std::size_t(col)];
    }
    const std::vector<std::vector<Raw_Cell>>& Rows() const { return m_Rows; }

private:
    std::vector<std::vector<Raw_Cell>> m_Rows;
    Raw_Cell m_Scratch;
};

class clsShared_Strings : public ss::iface::import_shared_strings
{
public:
    std::size_t append(std::string_view s) override
    {
        // The index returned is the string's position. Equal strings are not merged, as that would
        // shift the indexes of those after them.
        m_Strings.emplace_back(s);
        return m_Strings.size() - 1;
    }
    std::size_t add(std::string_view s) override { return append(s); }
    void set_segment_font(std::size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    // Text with mixed formatting comes in pieces. They are joined here and become one string in
    // commit_segments, while the font calls are ignored.
    void append_segment(std::string_view s) override { m_Segments.append(s); }
    std::size_t commit_segments() override
    {
        m_Strings.push_back(std::move(m_Segments));
        // A moved-from string has no specified content, so it is cleared before the next pieces
        // are added.
        m_Segments.clear();
        return m_Strings.size() - 1;
    }

    // Null for an index past the end. The pointer holds only until another string is added.
    const std::string* Get(ss::string_id_t id) const { return id < m_Strings.size() ? &m_Strings[id] : nullptr; }

private:
    std::vector<std::string> m_Strings;
    std::string m_Segments;
};

// The stored result of a formula cell stands for the cell. A formula without one (openpyxl
// stores none) reaches here with no result or, from an empty value element, as NaN.
class clsFormula : public ss::iface::import_formula
{
public:
    explicit clsFormula(clsRaw_Sheet& sheet) : m_Sheet(sheet) {}
    // Starts a new formula cell: the result of the one before is dropped and the cell counts as
    // unevaluated until a result arrives. The position must therefore be set before the result,
    // and commit comes last.
    void set_position(ss::row_t row, ss::col_t col) override
    {
        m_Row = row;
        m_Col = col;
        m_Result = Raw_Cell();
        m_Result.Type = Raw_Cell::Kind::Unevaluated;
    }
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(std::size_t) override {}
    void set_result_string(std::string_view value) override
    {
        m_Result.Type = Raw_Cell::Kind::Text;
        m_Result.Text = value;
    }
    void set_result_value(double value) override
    {
        m_Result.Type = std::isnan(value) ? Raw_Cell::Kind::Unevaluated : Raw_Cell::Kind::Number;
        m_Result.Number = value;
    }
    // A logical result is kept as the number 1 or 0, as set_bool does for plain cells.
    void set_result_bool(bool value) override { set_result_value(value ? 1 : 0); }
    void set_result_empty() override { m_Result.Type = Raw_Cell::Kind::Unevaluated; }
    // Overwrites the whole cell at the position; until this call the sheet has nothing of the
    // formula.
    void commit() override { m_Sheet.At(m_Row, m_Col) = m_Result; }

private:
    clsRaw_Sheet& m_Sheet;
    // With no position set, -1 sends a commit to the spare cell of the grid.
    ss::row_t m_Row = -1;
    ss::col_t m_Col = -1;
    Raw_Cell m_Result;
};

class clsImport_Sheet : public ss::iface::import_sheet
{
public:
    explicit clsImport_Sheet(std::string_view name) : m_Name(name), m_Formula(m_Sheet) {}

    // One object serves all formulas of the sheet, which works because set_position resets it.
    ss::iface::import_formula* get_formula() override { return &m_Formula; }

    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override
    {
        // The text is stored as it comes, with no attempt to recognise a number in it.
        Raw_Cell& cell = m_Sheet.At(row, col);
        cell.Type = Raw_Cell::Kind::Text;
        cell.Text = s;
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t sindex) override
    {
        Raw_Cell& cell = m_Sheet.At(row, col);
        cell.Type = Raw_Cell::Kind::Shared;
        cell.String = sindex;
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override
    {
        Raw_Cell& cell = m_Sheet.At(row, col);
        cell.Type = Raw_Cell::Kind::Number;
        cell.Number = value;
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override { set_value(row, col, value ? 1 : 0); }
    // A date becomes text and its time of day is dropped: 5 March 2024, 13:30 gives "05.03.2024".
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int, int, double) override
    {
        Raw_Cell& cell = m_Sheet.At(row, col);
        cell.Type = Raw_Cell::Kind::Text;
        char text[32];
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", day, month, year);
        cell.Text = text;
    }
    // Formats are ignored, so a value that arrives through set_value stays a plain number whatever
    // its format would show.
    void set_format(ss::row_t, ss::col_t, std::size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, std::size_t) override {}
    void fill_down_cells(ss::row_t src_row, ss::col_t src_col, ss::row_t range_size) override
    {
        // Copied by value, because At in the loop may grow the grid and move the source cell. With
        // source row 2 and a size of 3, rows 3, 4 and 5 are filled.
        const Raw_Cell source = m_Sheet.At(src_row, src_col);
        if (source.Type == Raw_Cell::Kind::Empty)
            return;
        for (ss::row_t r = 1; r <= range_size; ++r)
            m_Sheet.At(src_row + r, src_col) = source;
    }
    // Rows and columns; resolve_address refuses addresses beyond the same limits.
    ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

    const std::string& Name() const { return m_Name; }
    const clsRaw_Sheet& Cells() const { return m_Sheet; }

private:
    std::string m_Name;
    clsRaw_Sheet m_Sheet;
    // Holds a reference to m_Sheet of this very object, so m_Sheet is declared before it and the
    // sheet object must stay where it was created.
    clsFormula m_Formula;
};

// Cell addresses in the A1 form ("B7", "$B$7", "Лист1!B7", ranges "A1:G18"), 0-based.
class clsReference_Resolver : public ss::iface::import_reference_resolver
{
public:
    // Letters are read as base-26 digits from A = 1 to Z = 26, so "AA10" gives column 1 * 26 + 1 =
    // 27 and row 10, returned as 26 and 9. A sheet name before the last "!" is cut off, and the
    // sheet in the result is 0 whatever it was.
    ss::src_address_t resolve_address(std::string_view address) override
    {
        const std::size_t sheet_end = address.rfind('!');
        if (sheet_end != std::string_view::npos)
            address.remove_prefix(sheet_end + 1);
        long column = 0, row = 0;
        std::size_t i = 0;
        const auto skip_dollar = [&] {
            if (i < address.size() && address[i] == '$')
                ++i;
        };
        skip_dollar();
        for (; i < address.size() && std::isalpha(static_cast<unsigned char>(address[i])); ++i)
            column = column * 26 + (std::toupper(static_cast<unsigned char>(address[i])) - 'A' + 1);
        skip_dollar();
        const std::size_t digits = i;
        for (; i < address.size() && std::isdigit(static_cast<unsigned char>(address[i])); ++i)
            row = row * 10 + (address[i] - '0');
        // Missing letters or digits leave a zero, so "B", "7" and "A0" are refused; characters
        // left over, as in "B7x", are refused by the comparison with the size.
        if (column == 0 || row == 0 || i == digits || i != address.size() || column > 16384 || row > 1048576)
            throw std::invalid_argument("invalid cell address: " + std::string(address));
        return {0, ss::row_t(row - 1), ss::col_t(column - 1)};
    }
    ss::src_range_t resolve_range(std::string_view range) override
    {
        const std::size_t colon = range.find(':');
        // A single cell is a range whose two corners are the same. Each corner needs both letters
        // and digits, so a whole-column range such as "A:C" throws.
        if (colon == std::string_view::npos) {
            const ss::src_address_t cell = resolve_address(range);
            return {cell, cell};
        }
        return {resolve_address(range.substr(0, colon)), resolve_address(range.substr(colon + 1))};
    }
};

// Keeps the sheets the filter appends, in their order.
class clsImport_Factory : public ss::iface::import_factory
{
public:
    ss::iface::import_shared_strings* get_shared_strings() override { return &m_Strings; }
    ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override
    {
        return &m_Resolver;
    }
    ss::iface::import_sheet* append_sheet(ss::sheet_t, std::string_view name) override
    {
        // The index passed in is not used: a sheet's place is the order of these calls, and
        // get_sheet by index counts the same way. The factory keeps ownership of the sheet it
        // returns.
        m_Sheets.push_back(std::make_unique<clsImport_Sheet>(name));
        return m_Sheets.back().get();
    }
    ss::iface::import_sheet* get_sheet(std::string_view name) override
    {
        for (const auto& sheet : m_Sheets)
            if (sheet->Name() == name)
                return sheet.get();
        return nullptr;
    }
    ss::iface::import_sheet* get_sheet(ss::sheet_t index) override
    {
        return index >= 0 && std::size_t(index) < m_Sheets.size() ? m_Sheets[std::size_t(index)].get() : nullptr;
    }
    void finalize() override {}

    QList<Sheet_Table> Tables() const
    {
        QList<Sheet_Table> tables;
        for (const auto& sheet : m_Sheets)
            tables.append(Table(*sheet));
        return tables;
    }

private:
    Sheet_Table Table(const clsImport_Sheet& sheet) const
    {
        // Column_Count stays 0 here; Trim in Read_Sheet_Book sets it.
        Sheet_Table table;
        table.Sheet_Name = QString::fromStdString(sheet.Name());
        const auto& rows = sheet.Cells().Rows();
        table.Rows.resize(rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            auto& out = table.Rows[r];
            out.resize(rows[r].size());
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const Raw_Cell& raw = rows[r][c];
                Sheet_Cell& cell = out[c];
                switch (raw.Type) {
                case Raw_Cell::Kind::Empty: break;
                case Raw_Cell::Kind::Number:
                    cell.Type = Sheet_Cell::Kind::Number;
                    cell.Number = raw.Number;
                    break;
                case Raw_Cell::Kind::Unevaluated: cell.Type = Sheet_Cell::Kind::Unevaluated; break;
                case Raw_Cell::Kind::Text:
                    cell.Type = Sheet_Cell::Kind::Text;
                    cell.Text = QString::fromStdString(raw.Text);
                    break;
                case Raw_Cell::Kind::Shared:
                    // An index with no string behind it leaves the cell empty instead of failing
                    // the whole file.
                    if (const QString* text = Shared_Text(raw.String)) {
                        cell.Type = Sheet_Cell::Kind::Text;
                        cell.Text = *text;
                    }
                    break;
                }
            }
        }
        return table;
    }

    // A shared string as text, converted once however many cells show it (the name of a dish
    // stands on each of its lines).
    const QString* Shared_Text(ss::string_id_t id) const
    {
        const std::string* text = m_Strings.Get(id);
        if (!text)
            return nullptr;
        // The cache grows to the highest index asked for. Growing may move its entries, so the
        // pointer returned is good only until the next call; Table copies the text at once.
        if (m_Texts.size() <= id)
            m_Texts.resize(std::size_t(id) + 1);
        std::optional<QString>& shown = m_Texts[id];
        if (!shown)
            shown = QString::fromStdString(*text);
        return &*shown;
    }

    clsShared_Strings m_Strings;
    // Mutable because the const Tables fills it while converting; two threads must not call Tables
    // on one factory at the same time.
    mutable std::vector<std::optional<QString>> m_Texts;
    clsReference_Resolver m_Resolver;
    // Held by pointer so that a sheet keeps its address as the list grows: the filter has been
    // given that address, and the sheet's formula object refers into it.
    std::vector<std::unique_ptr<clsImport_Sheet>> m_Sheets;
};

}

QList<Sheet_Table> Sheets::Read_Orcus(const QByteArray& bytes, bool xlsx)
{
    // Declared before the filter, which works through a pointer to it, so it outlives the filter.
    // The prepared bytes likewise stay in a variable, as the view passed to read_stream does not
    // own them.
    clsImport_Factory factory;
    if (xlsx) {
        const QByteArray readable = Readable_Xlsx(bytes);
        orcus::orcus_xlsx filter(&factory);
        filter.read_stream(std::string_view(readable.constData(), std::size_t(readable.size())));
    } else {
        const QByteArray readable = Readable_Ods(bytes);
        orcus::orcus_ods filter(&factory);
        filter.read_stream(std::string_view(readable.constData(), std::size_t(readable.size())));
    }
    return factory.Tables();
}
