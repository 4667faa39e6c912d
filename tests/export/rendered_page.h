#pragma once

// The printed page of a stored PDF as a picture, for tests that check the lines a printed form
// shows.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>

// A page of a PDF rendered by pdftoppm in grey: dark pixels are ink.
struct clsRendered_Page
{
    int Width = 0;
    int Height = 0;
    QByteArray Pixels;
    bool Dark(int x, int y) const { return quint8(Pixels[qsizetype(y) * Width + x]) < 128; }
    // The longest run of dark pixels in row y, and where it starts.
    std::pair<int, int> Longest_Run(int y) const
    {
        int best = 0, best_start = 0, run = 0;
        for (int x = 0; x < Width; ++x) {
            run = Dark(x, y) ? run + 1 : 0;
            if (run > best) {
                best = run;
                best_start = x - run + 1;
            }
        }
        return {best, best_start};
    }
};

// The first page of a PDF at 100 dots per inch; an empty page when it cannot be rendered.
inline clsRendered_Page Render_First_Page(const QString& pdf, const QString& folder)
{
    clsRendered_Page page;
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("100"),
                                              QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                                              folder + QStringLiteral("/page")});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return page;
    QFile file(folder + QStringLiteral("/page.pgm"));
    if (!file.open(QIODevice::ReadOnly))
        return page;
    // "P5", width, height, maximum value, each followed by one blank, then the pixels.
    QList<QByteArray> header;
    QByteArray token;
    while (header.size() < 4 && !file.atEnd()) {
        char c = 0;
        file.getChar(&c);
        if (QChar::isSpace(uchar(c))) {
            if (!token.isEmpty())
                header << token;
            token.clear();
        } else {
            token += c;
        }
    }
    if (header.size() < 4 || header[0] != "P5")
        return page;
    page.Width = header[1].toInt();
    page.Height = header[2].toInt();
    page.Pixels = file.read(qint64(page.Width) * page.Height);
    if (page.Pixels.size() != qsizetype(page.Width) * page.Height)
        page = {};
    return page;
}

// How many rows of ink a horizontal line of the page has at x, counted from its row y up and
// down; more than a line can have where another line crosses it.
inline int Line_Thickness(const clsRendered_Page& page, int x, int y)
{
    if (!page.Dark(x, y))
        return 0;
    int top = y, bottom = y;
    while (top > std::max(0, y - 8) && page.Dark(x, top - 1))
        --top;
    while (bottom < std::min(page.Height - 1, y + 8) && page.Dark(x, bottom + 1))
        ++bottom;
    return bottom - top + 1;
}

// The table of a printed form: the widest thing on its page. Its full-width lines (the first
// pixel row of each, from the top) are the top and bottom of its heading and the line below
// each of its rows, the last of them its bottom; Left is where they start.
struct clsTable_Lines
{
    int Width = 0;
    int Left = 0;
    QList<int> Rows;
};
inline clsTable_Lines Table_Lines(const clsRendered_Page& page)
{
    clsTable_Lines table;
    for (int y = 0; y < page.Height; ++y)
        table.Width = std::max(table.Width, page.Longest_Run(y).first);
    for (int y = 0; y < page.Height; ++y) {
        const auto [run, start] = page.Longest_Run(y);
        if (run < table.Width - 3)
            continue;
        if (table.Rows.isEmpty() || y > table.Rows.last() + 4)
            table.Rows << y;
        table.Left = start;
    }
    return table;
}
