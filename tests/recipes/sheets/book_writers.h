#pragma once

// Workbooks the reader's tests make with the writers kitchens' files come from: openpyxl and
// XlsxWriter (Python, run as the Debian packages install them), the office itself, which
// converts a workbook to its own .xlsx, .ods and .xls (BIFF8), and Gnumeric's converter for
// the .xls of Excel 95 (BIFF5), which the office reads but no longer writes. A strict .xlsx is
// the office's .xlsx with the names of the format's strict form put in, as a writer of that
// form writes them.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QList>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

// A ".csv" as a Russian spreadsheet of old saves it: cells parted by ";", lines by CR LF,
// numbers with the decimal comma, the text in Windows-1251 (written by a byte table of the
// letters, since no writer of ours makes that file).
inline bool Write_Windows_1251_Csv(const QString& path, const QList<QJsonArray>& rows)
{
    const auto bytes_of = [](const QString& text) {
        QByteArray bytes;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 0x80)
                bytes += char(u);
            else if (u >= 0x0410 && u <= 0x044F)
                bytes += char(0xC0 + (u - 0x0410));
            else if (u == 0x0401)
                bytes += char(0xA8);
            else if (u == 0x0451)
                bytes += char(0xB8);
            else
                bytes += '?';
        }
        return bytes;
    };
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QJsonArray& row : rows) {
        QStringList cells;
        for (const QJsonValue& value : row)
            cells << (value.isDouble() ? QString::number(value.toDouble()).replace(u'.', u',') : value.toString());
        file.write(bytes_of(cells.join(u';') + QStringLiteral("\r\n")));
    }
    return file.error() == QFileDevice::NoError;
}

// A sheet: its name, rows of cells and merged ranges ("A2:A3"). A cell is a number, a text,
// null for an empty cell, or {"f": "=E2*0.75", "v": 75} for a formula with its stored value
// ("v" left out: the writer stores none, or what it stores by itself).
struct Book_Sheet
{
    QString Name;
    QJsonArray Rows;
    QStringList Merged;
};

inline const char* Book_Script = R"PY(
import json, sys
sheets, out, writer = json.load(open(sys.argv[1], encoding='utf-8')), sys.argv[2], sys.argv[3]
if writer == 'openpyxl':
    import openpyxl
    book = openpyxl.Workbook()
    book.remove(book.active)
    for sheet in sheets:
        ws = book.create_sheet(sheet['name'])
        for r, row in enumerate(sheet['rows'], 1):
            for c, v in enumerate(row, 1):
                if isinstance(v, dict):
                    v = v['f']
                if v is not None:
                    ws.cell(row=r, column=c, value=v)
        for m in sheet['merged']:
            ws.merge_cells(m)
    book.save(out)
else:
    import xlsxwriter
    book = xlsxwriter.Workbook(out, {'constant_memory': writer == 'xlsxwriter-inline'})
    for sheet in sheets:
        ws = book.add_worksheet(sheet['name'])
        merged = {}
        for m in sheet['merged']:
            first = m.split(':')[0]
            merged[first] = m
        for r, row in enumerate(sheet['rows']):
            for c, v in enumerate(row):
                name = xlsxwriter.utility.xl_rowcol_to_cell(r, c)
                if name in merged:
                    ws.merge_range(merged[name], v)
                elif isinstance(v, dict):
                    if 'v' in v:
                        ws.write_formula(r, c, v['f'], None, v['v'])
                    else:
                        ws.write_formula(r, c, v['f'])
                elif isinstance(v, str):
                    ws.write_string(r, c, v)
                elif v is not None:
                    ws.write_number(r, c, v)
    book.close()
)PY";

inline const char* Strict_Script = R"PY(
import sys, zipfile
names = [
    ('http://schemas.openxmlformats.org/spreadsheetml/2006/main', 'http://purl.oclc.org/ooxml/spreadsheetml/main'),
    ('http://schemas.openxmlformats.org/officeDocument/2006/relationships', 'http://purl.oclc.org/ooxml/officeDocument/relationships'),
    ('http://schemas.openxmlformats.org/drawingml/2006/main', 'http://purl.oclc.org/ooxml/drawingml/main'),
]
with zipfile.ZipFile(sys.argv[1]) as source, zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as target:
    for item in source.infolist():
        data = source.read(item.filename)
        if item.filename.endswith('.xml') or item.filename.endswith('.rels'):
            text = data.decode('utf-8')
            for old, new in names:
                text = text.replace(old, new)
            if item.filename.endswith('workbook.xml'):
                text = text.replace('<workbook ', '<workbook conformance="strict" ', 1)
            data = text.encode('utf-8')
        target.writestr(item, data)
)PY";

inline bool Run_Python(const char* script, const QStringList& arguments, QString* error)
{
    QProcess process;
    // The Debian packages are the system Python's.
    process.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + arguments);
    const bool done = process.waitForFinished(60000);
    if (!done || process.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(process.readAllStandardError());
        return false;
    }
    return true;
}

// Writes the sheets with "openpyxl", "xlsxwriter" or "xlsxwriter-inline" (its constant-memory
// mode, which stores inline strings).
inline bool Write_Book(const QString& path, const QString& writer, const QList<Book_Sheet>& sheets, QString* error)
{
    QJsonArray layout;
    for (const Book_Sheet& sheet : sheets)
        layout.append(QJsonObject{{QStringLiteral("name"), sheet.Name},
                                {QStringLiteral("rows"), sheet.Rows},
                                {QStringLiteral("merged"), QJsonArray::fromStringList(sheet.Merged)}});
    const QString layout_path = path + QStringLiteral(".json");
    QFile file(layout_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(layout).toJson());
    file.close();
    return Run_Python(Book_Script, {layout_path, path, writer}, error);
}

inline bool Make_Strict(const QString& from, const QString& to, QString* error)
{
    return Run_Python(Strict_Script, {from, to}, error);
}

// Converts workbooks with the office, headless, in one run, into `folder` with the filter
// given ("xlsx", "ods", "xls", "xls:MS Excel 95"); the converted files keep the base names.
inline bool Office_Convert_All(const QStringList& paths, const QString& filter, const QString& folder,
                               const QString& profile)
{
    QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        office = QStringLiteral("/usr/lib/libreoffice/program/soffice");
    QDir().mkpath(folder);
    QProcess process;
    process.start(office, QStringList{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                      QStringLiteral("--nologo"),
                                      QStringLiteral("-env:UserInstallation=")
                                          + QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded),
                                      QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), folder}
                              + paths);
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    const QString ending = filter.section(u':', 0, 0);
    for (const QString& path : paths)
        if (!QFile::exists(folder + u'/' + QFileInfo(path).completeBaseName() + u'.' + ending))
            return false;
    return process.exitCode() == 0;
}

// An .xls of Excel 95 (BIFF5/7) written by Gnumeric's converter from another workbook.
inline bool Write_Biff5(const QString& from, const QString& to, QString* error)
{
    QProcess process;
    // Gnumeric writes the texts of an Excel 95 file in the code page of this language.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WINDOWS_LANGUAGE"), QStringLiteral("ru"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("ssconvert"),
                  {QStringLiteral("--export-type=Gnumeric_Excel:excel_biff7"), from, to});
    if (!process.waitForFinished(60000) || process.exitCode() != 0 || !QFile::exists(to)) {
        if (error)
            *error = QString::fromUtf8(process.readAllStandardError());
        return false;
    }
    return true;
}
