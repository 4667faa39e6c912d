#pragma once

#include <QByteArray>

// An .xlsx package in the form liborcus 0.17 reads. That version
//  - joins every relationship target to the folder of its source part, so that an absolute
//    target ("/xl/worksheets/sheet1.xml", as openpyxl writes them) names no part and the
//    sheet is never read;
//  - drops cells of inline strings (t="inlineStr", written by openpyxl and by the writers'
//    constant-memory modes), which its sheet reader hands to no interface at all;
//  - knows only the transitional names of the format, not the strict ones
//    (http://purl.oclc.org/ooxml/...).
// The package is read with libzip and its parts with liborcus's own SAX parser, which says
// where each tag stands: the tags to change are written anew and the bytes between them kept.
// Absolute targets become relative ones, inline strings move into the shared strings (the part
// made when there is none) and strict names become transitional ones. A package that needs
// none of it is returned as it is, without being packed again. Throws std::exception when the
// package cannot be read.
QByteArray Readable_Xlsx(const QByteArray& bytes);

// An .ods package in the form liborcus 0.17 reads: its content reader skips the cells a merged
// cell covers (table:covered-table-cell) without counting them, so that every cell after them
// in the row lands columns to the left. They become empty cells of the same span.
QByteArray Readable_Ods(const QByteArray& bytes);
