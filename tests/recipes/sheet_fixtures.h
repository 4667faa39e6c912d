#pragma once

// Spreadsheet files the import tests make: .xlsx written cell by cell with libxlsxwriter,
// .ods converted from it by the office itself, .csv as bytes in a chosen encoding.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <xlsxwriter.h>

#include <iconv.h>

// Rows of cells: a double is written as a number, a text as a text, an invalid value as an
// empty cell; a text beginning with "=" as a formula whose result is the number after "|"
// ("=B2*2|20").
using Fixture_Rows = QList<QVariantList>;

inline bool Write_Xlsx(const QString& path, const Fixture_Rows& rows, const QString& sheet = QStringLiteral("Лист1"))
{
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    lxw_worksheet* ws = workbook_add_worksheet(book, sheet.toUtf8().constData());
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int) {
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr);
            } else if (v.typeId() == QMetaType::QString) {
                const QString text = v.toString();
                if (text.startsWith(u'=')) {
                    const QStringList parts = text.split(u'|');
                    worksheet_write_formula_num(ws, lxw_row_t(r), lxw_col_t(c), parts[0].toUtf8().constData(), nullptr,
                                                parts.value(1).toDouble());
                } else {
                    worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), text.toUtf8().constData(), nullptr);
                }
            }
        }
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

// Converts a workbook with the office, headless, into the same folder under the ending
// `to` ("ods"); returns the new file's path, empty on failure.
inline QString Office_Convert(const QString& path, const QString& to, const QString& profile)
{
    QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        office = QStringLiteral("/usr/lib/libreoffice/program/soffice");
    const QString folder = QFileInfo(path).absolutePath();
    QProcess process;
    process.start(office, {QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                           QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded),
                           QStringLiteral("--convert-to"), to,
                           QStringLiteral("--outdir"), folder, path});
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    if (process.exitCode() != 0)
        return {};
    const QString converted = folder + u'/' + QFileInfo(path).completeBaseName() + u'.' + to;
    return QFile::exists(converted) ? converted : QString();
}

// The text in Windows-1251.
inline QByteArray To_Windows_1251(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open("WINDOWS-1251", "UTF-8");
    QByteArray out(utf8.size() + 4, Qt::Uninitialized);
    char* in = const_cast<char*>(utf8.constData());
    std::size_t in_left = std::size_t(utf8.size());
    char* to = out.data();
    std::size_t out_left = std::size_t(out.size());
    iconv(cd, &in, &in_left, &to, &out_left);
    iconv_close(cd);
    out.resize(out.size() - qsizetype(out_left));
    return out;
}

inline bool Write_Bytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
