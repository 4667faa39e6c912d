/*
 * Answers the calls liborcus makes while importing a workbook with as little work as it can, so
 * that the time measured is nearly all the library's. The factory hands out pointers to its own
 * members, so it must outlive the import. All sheets of a workbook are one object, whose Cells
 * therefore adds up over the sheets, and over several imports if the factory is used again.
 */
#pragma once

// The floor of the imports' benchmarks: liborcus reading a workbook into a factory that takes
// every cell and keeps nothing but their count.

#include <orcus/spreadsheet/import_interface.hpp>

#include <cstddef>
#include <string_view>

namespace Orcus_Floor {

namespace ss = orcus::spreadsheet;

// The library's own work: every cell handed over and dropped.
class clsNull_Strings : public ss::iface::import_shared_strings
{
public:
    // Gives each string the next number from 0 and drops the text. Equal strings get different
    // numbers, which does no harm here since set_string ignores them.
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

// Counts calls that set a cell's value; formats and filled-down cells are left out of the count.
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
        // Letters build a base-26 number with A as 1, digits the row, and both are made zero-based
        // at the end: "BC12" gives column 2 * 26 + 3 = 55, so 54, and row 11. Other characters are
        // skipped, so "$B$3" reads as "B3"; the address must carry no sheet name.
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
        // "A1:B3" is cut at the colon into its two corners; a single address serves as both.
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
    // The sheet's index and name are ignored, so every lookup finds a sheet.
    ss::iface::import_sheet* append_sheet(ss::sheet_t, std::string_view) override { return &Sheet; }
    ss::iface::import_sheet* get_sheet(std::string_view) override { return &Sheet; }
    ss::iface::import_sheet* get_sheet(ss::sheet_t) override { return &Sheet; }
    void finalize() override {}
    clsNull_Sheet Sheet;

private:
    clsNull_Strings m_Strings;
    clsPlain_Resolver m_Resolver;
};

}
