#pragma once

#include "export/office.h"
#include "export/spreadsheet.h"

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>

#include <vector>

// The spreadsheet operations over a document of the program's LibreOffice Calc.
class clsCalc_App : public clsSpreadsheet_App
{
public:
    clsCalc_App(const clsSpreadsheet_Options& options, const clsOffice_Link& link);
    ~clsCalc_App() override;

    void Open_Workbook(const QString& template_path, const QString& kind = {}) override;

    void Set_Range_Value(const QString& address, const QVariant& value) override;
    void Set_Cell_Value(int row, int column, const QVariant& value) override;
    void Set_Cell_Value(int row, const QString& column, const QVariant& value) override;
    QVariant Cell_Value(int row, int column) override;
    QVariant Cell_Value(int row, const QString& column) override;
    QString Cell_Formula(const QString& address) override;

    void Set_Bold(const QString& address, bool bold) override;
    void Set_Italic(const QString& address, bool italic) override;
    void Set_Centred(const QString& address) override;

    QString Cell_Address(int row, int column) override;
    QString Cell_Address(int row, const QString& column) override;

    void Select_Range(const QString& address) override;
    void Set_Selection_Border(Border_Edge edge, int line_style, int weight, int color_index) override;

    void Show() override;

private:
    struct Workbook
    {
        com::sun::star::uno::Reference<com::sun::star::lang::XComponent> Document;
        com::sun::star::uno::Reference<com::sun::star::table::XCellRange> Sheet;
        QString Base_Name;
    };

    void Call(const QString& failure_text, const std::function<void()>& call);
    Workbook& Active();
    com::sun::star::uno::Reference<com::sun::star::table::XCellRange> Range(const QString& address);
    com::sun::star::uno::Reference<com::sun::star::table::XCell> Cell(int row, int column);
    void Write(const com::sun::star::uno::Reference<com::sun::star::table::XCell>& cell, const QVariant& value);
    void Store(const Workbook& workbook);
    void Close(const Workbook& workbook);

    clsSpreadsheet_Options m_Options;
    clsOffice_Link m_Link;
    bool m_Visible;
    // Workbooks opened since the last Show, the active one last.
    std::vector<Workbook> m_Workbooks;
    com::sun::star::uno::Reference<com::sun::star::table::XCellRange> m_Selection;
};
