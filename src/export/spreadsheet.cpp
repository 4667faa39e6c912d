/*
 * Turns column letters into numbers and packs a list of cells into a few rectangles. Block_Areas
 * runs Gather twice, over (row, column) pairs and over the same pairs swapped, and keeps the
 * result with fewer areas. Gather joins consecutive lines that hold the same cells into bands,
 * splits a band where a cell must be kept, and finally merges areas of equal span.
 */
#include "export/spreadsheet.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <tuple>

int Column_Number(const QString& letters)
{
    if (letters.isEmpty())
        return 0;
    // The letters act as digits 1 to 26 in base 26: "AB" gives 1 * 26 + 2 = 28. Checking the range
    // after each letter keeps the next multiplication well inside long long, however long the text
    // is.
    long long number = 0;
    for (const QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        number = number * 26 + (u - u'A' + 1);
        if (number > std::numeric_limits<int>::max())
            return 0;
    }
    return int(number);
}

namespace {

// Cells as (major, minor): (row, column) when gathering by rows, (column, row) by columns.
using Line_Cell = std::pair<int, int>;

// A rectangle in Gather's own axes, both ends included; Block_Areas turns it back into rows and
// columns.
struct clsSpan_Area
{
    int First_Major, Last_Major, First_Minor, Last_Minor;
};

std::vector<clsSpan_Area> Gather(const std::vector<Line_Cell>& cells, const std::function<bool(int, int)>& free)
{
    // The map keeps the lines in ascending order, which the search for bands relies on. Sorted
    // minors let two lines be compared as whole vectors, and their front and back give the span.
    std::map<int, std::vector<int>> lines;
    for (const auto& [major, minor] : cells)
        lines[major].push_back(minor);
    for (auto& [major, minors] : lines)
        std::sort(minors.begin(), minors.end());
    const std::set<Line_Cell> written(cells.begin(), cells.end());
    std::set<Line_Cell> covered;
    const auto cover = [&](const clsSpan_Area& a) {
        for (int m = a.First_Major; m <= a.Last_Major; ++m)
            for (int n = a.First_Minor; n <= a.Last_Minor; ++n)
                covered.insert({m, n});
    };
    // Whether every cell of the rectangle is written or free, and none is taken yet.
    const auto usable = [&](int first_major, int last_major, int first_minor, int last_minor) {
        for (int m = first_major; m <= last_major; ++m)
            for (int n = first_minor; n <= last_minor; ++n)
                if (covered.count({m, n}) || (!written.count({m, n}) && !free(m, n)))
                    return false;
        return true;
    };

    // Bands: lines that follow each other with the same minors.
    std::vector<clsSpan_Area> areas;
    // Rows 8 and 9 with columns 1, 2 and 3 make one band; a row 10 with columns 1 and 3 starts
    // another.
    for (auto it = lines.begin(); it != lines.end();) {
        const int first = it->first;
        const std::vector<int>& minors = it->second;
        int last = first;
        auto next = std::next(it);
        while (next != lines.end() && next->first == last + 1 && next->second == minors) {
            last = next->first;
            ++next;
        }
        // That row 10 still becomes one area, columns 1 to 3, if its column 2 is free; if not,
        // columns 1 and 3 become two areas.
        if (usable(first, last, minors.front(), minors.back())) {
            areas.push_back({first, last, minors.front(), minors.back()});
            cover(areas.back());
        } else {
            // Runs of minors whose gaps are free (a group line's empty cells in a column of
            // figures), so that only the cells to keep break them.
            for (std::size_t i = 0; i < minors.size();) {
                std::size_t j = i;
                while (j + 1 < minors.size()
                       && (minors[j + 1] == minors[j] + 1 || usable(first, last, minors[j] + 1, minors[j + 1] - 1)))
                    ++j;
                areas.push_back({first, last, minors[i], minors[j]});
                cover(areas.back());
                i = j + 1;
            }
        }
        it = next;
    }

    // Areas of the same span, one after the other, with nothing to keep between them, become one.
    std::sort(areas.begin(), areas.end(), [](const clsSpan_Area& a, const clsSpan_Area& b) {
        // Puts areas of the same span side by side in line order, so that each needs comparing
        // only with the last merged one.
        return std::tie(a.First_Minor, a.Last_Minor, a.First_Major) < std::tie(b.First_Minor, b.Last_Minor, b.First_Major);
    });
    std::vector<clsSpan_Area> merged;
    for (const clsSpan_Area& a : areas) {
        if (!merged.empty()) {
            clsSpan_Area& last = merged.back();
            if (last.First_Minor == a.First_Minor && last.Last_Minor == a.Last_Minor
                && (a.First_Major == last.Last_Major + 1
                    || usable(last.Last_Major + 1, a.First_Major - 1, a.First_Minor, a.Last_Minor))) {
                // The bridged free cells count as taken from here on, so that an area of another
                // span cannot bridge them too and overlap this one.
                for (int m = last.Last_Major + 1; m < a.First_Major; ++m)
                    for (int n = a.First_Minor; n <= a.Last_Minor; ++n)
                        covered.insert({m, n});
                last.Last_Major = a.Last_Major;
                continue;
            }
        }
        merged.push_back(a);
    }
    return merged;
}

}

std::vector<clsCell_Area> Block_Areas(const std::vector<std::pair<int, int>>& cells,
                                      const std::function<bool(int row, int column)>& free)
{
    std::vector<Line_Cell> by_columns;
    by_columns.reserve(cells.size());
    for (const auto& [row, column] : cells)
        by_columns.push_back({column, row});
    const std::vector<clsSpan_Area> rows = Gather(cells, free);
    const std::vector<clsSpan_Area> columns =
        Gather(by_columns, [&free](int column, int row) { return free(row, column); });
    std::vector<clsCell_Area> areas;
    // Cells (1,1), (2,1), (2,2) and (3,2) with nothing free take three areas by rows but two by
    // columns. On a tie the rows win.
    if (columns.size() < rows.size()) {
        for (const clsSpan_Area& a : columns)
            areas.push_back({a.First_Minor, a.First_Major, a.Last_Minor, a.Last_Major});
    } else {
        for (const clsSpan_Area& a : rows)
            areas.push_back({a.First_Major, a.First_Minor, a.Last_Major, a.Last_Minor});
    }
    return areas;
}
