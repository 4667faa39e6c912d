#pragma once

#include "export/office.h"
#include "export/spreadsheet.h"

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>

#include <QFileInfo>
#include <QSet>

#include <map>
#include <vector>

// The spreadsheet operations over a document of the program's LibreOffice Calc.
class clsCalc_App : public clsSpreadsheet_App
{
public:
    clsCalc_App(const clsSpreadsheet_Options& options, const clsOffice_Link& link);
    ~clsCalc_App() override;

    void Open_Workbook(const QString& template_path, const QString& kind = {}, int store_number = 0) override;

    void Set_Range_Value(const QString& address, const QVariant& value) override;
    void Set_Cell_Value(int row, int column, const QVariant& value) override;
    void Set_Cell_Value(int row, const QString& column, const QVariant& value) override;
    QVariant Cell_Value(int row, int column) override;
    QVariant Cell_Value(int row, const QString& column) override;
    QString Cell_Formula(const QString& address) override;
    void Set_Cell_Values(const std::vector<clsCell_Write>& cells) override;
    clsCell_Area Area(const QString& address) override;

    void Set_Bold(const QString& address, bool bold) override;
    void Set_Italic(const QString& address, bool italic) override;
    void Set_Centred(const QString& address) override;
    void Set_Font(const std::vector<clsCell_Area>& areas, std::optional<bool> bold, std::optional<bool> italic) override;
    void Set_Number_Format(const std::vector<clsCell_Area>& areas, const QString& format) override;

    QString Cell_Address(int row, int column) override;
    QString Cell_Address(int row, const QString& column) override;

    void Select_Range(const QString& address) override;
    void Set_Selection_Border(Border_Edge edge, int line_style, int weight, int color_index) override;
    void Set_Selection_Borders(const std::vector<Border_Edge>& edges, int line_style, int weight,
                               int color_index) override;

    void Show(const std::function<bool()>& pdf_wanted = {}, const std::function<void()>& stored = {}) override;

    void Open_Book(const QString& template_path, const QString& kind) override;
    void Add_Book_Sheet(const QString& name) override;
    void Finish_Book() override;
    bool Book_Open() const override { return m_Book.Document.is(); }

private:
    struct Workbook
    {
        com::sun::star::uno::Reference<com::sun::star::lang::XComponent> Document;
        com::sun::star::uno::Reference<com::sun::star::table::XCellRange> Sheet;
        QString Base_Name;
        // The number its stored files take; 0: the next free one when it is stored.
        int Store_Number = 0;
        // Held from the load to the finish, when nobody sees the workbook.
        bool Action_Locked = false;
        // The sheet's number in the workbook, from 0.
        int Sheet_Index = 0;
        // The cells of the sheet that hold contents a block write must keep: the template's,
        // read at the first block write, and every cell written since.
        bool Contents_Read = false;
        QSet<qint64> Occupied;
        // A book: the name of the template's own sheet, copied for each new sheet and removed
        // before the book is stored, the template's contents, and the sheets made.
        QString Template_Sheet;
        QSet<qint64> Template_Contents;
        int Sheets_Made = 0;
        QSet<QString> Sheet_Names;
    };

    void Call(const QString& failure_text, const std::function<void()>& call);
    Workbook& Active();
    // Loads a template as a new untitled document, hidden unless visible, on its active sheet.
    Workbook Load(const QString& template_path, const QString& kind, bool visible);
    com::sun::star::uno::Reference<com::sun::star::lang::XComponent> Load_Unseen(const QFileInfo& info, const rtl::OUString& url);
    rtl::OUString Spreadsheet_Filter(const rtl::OUString& url);
    void Read_Contents(Workbook& workbook);
    void Write_Area(Workbook& workbook, const clsCell_Area& area, const std::map<std::pair<int, int>, QVariant>& values,
                    bool formulas);
    com::sun::star::uno::Reference<com::sun::star::table::XCellRange> Range(const QString& address);
    com::sun::star::uno::Reference<com::sun::star::table::XCell> Cell(int row, int column);
    void Write(const com::sun::star::uno::Reference<com::sun::star::table::XCell>& cell, const QVariant& value);
    void Store(const Workbook& workbook, const std::function<bool()>& pdf_wanted);
    void Close(const Workbook& workbook);

    clsSpreadsheet_Options m_Options;
    clsOffice_Link m_Link;
    bool m_Visible;
    // Workbooks opened since the last Show, the active one last.
    std::vector<Workbook> m_Workbooks;
    // The book of the command, when there is one, and whether its new sheet takes the writes.
    Workbook m_Book;
    bool m_Writing_Book = false;
    com::sun::star::uno::Reference<com::sun::star::table::XCellRange> m_Selection;
};
