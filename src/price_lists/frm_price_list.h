#pragma once

#include "price_lists/price_list.h"
#include "recipes/sheets/sheet_file.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class clsDate_Picker;
class clsMissing_Choices;
class clsNumber_Edit;
class clsSheet_Choice;

// The import of a supplier's price list, in two steps. First the supplier (from the list, or
// one added here), the date of the prices (today at first), whether the prices include VAT
// (and the rate for rows that give none), the file, its sheet, the column of each field
// (found from the header row) and the first row of prices. "Далее" checks them and plans the
// list. Then the preview: every row with the product it is, how it was found, the unit, the
// price in the file, the new price, the supplier's current one and the change in percent
// (changes above ±30 % highlighted and counted), the rows recorded already, skipped or refused
// and why; and the rows without a product, to settle each (a product from the picker, a new
// product, or no price), remembered for this supplier. Nothing is written before
// "Импортировать"; then the new products are made and every price in one transaction, a
// summary says how many prices changed, rose, fell, stayed and were skipped, and the dialog
// closes; with "Отчёт об изменении цен" checked, the report is shown then. Every text the user is shown has the title "Импорт прайс-листа".
class frmPrice_List : public QDialog
{
    Q_OBJECT
public:
    // supplier: the one chosen at first ("ID"); the first of the list when 0 or not listed.
    explicit frmPrice_List(qlonglong supplier = 0, QWidget* parent = nullptr);

    static const QString Title;

    bool Open_File(const QString& path);
    void Set_Sheet(int index);
    // Checks the choices and shows the preview; false after the message when one is wrong.
    bool Next();
    void Back();
    // Asks, then stores; false when nothing was stored.
    bool Import();
    // Settles row `row` of the grid of rows without a product.
    void Settle(int row, Line_Choice choice, const Product_Row& product = {});
    void Pick(int row);
    // Adds a supplier by the name the prompt is answered with, and chooses it.
    void Add_Supplier();

    const Price_Plan& Plan() const { return m_Plan; }
    Price_Layout Layout() const;
    qlonglong Supplier() const;
    int Step() const;

    QComboBox* cboSupplier() const { return m_cboSupplier; }
    QPushButton* cmdAddSupplier() const { return m_cmdAddSupplier; }
    clsDate_Picker* dtpDate() const { return m_dtpDate; }
    QCheckBox* chkVat() const { return m_chkVat; }
    clsNumber_Edit* txtVat() const { return m_txtVat; }
    clsSheet_Choice* Sheet_Part() const { return m_Sheet_Part; }
    QLabel* lblSummary() const { return m_lblSummary; }
    QTableWidget* grdPrices() const { return m_grdPrices; }
    clsMissing_Choices* Missing_Part() const { return m_Missing; }
    QPushButton* cmdNext() const { return m_cmdNext; }
    QPushButton* cmdBack() const { return m_cmdBack; }
    QPushButton* cmdImport() const { return m_cmdImport; }
    QCheckBox* chkReport() const { return m_chkReport; }
    // "Отчёт об изменении цен" shown after the import when chkReport is checked; nullptr before
    // it and once it is closed.
    QDialog* Report_Window() const { return m_Report; }

    // The columns of the preview.
    enum Price_Column { Col_Row, Col_Article, Col_Name, Col_Product, Col_Match, Col_Unit, Col_File_Price,
                        Col_New_Price, Col_Current, Col_Change, Col_Note, Price_Columns };

signals:
    void Imported(int written);

private:
    // Reads the file again through the office, for formula cells its reader gives no value of.
    void Read_By_Office();
    void Build_Controls();
    void Fill_Suppliers(qlonglong chosen);
    void Show_Plan();
    void Show_Line(int index);
    void Show_Missing();
    void Show_Summary();
    const Sheet_Table& Table() const;

    QString m_Path;
    QList<Sheet_Table> m_Book;
    bool m_Read_By_Office = false;  // the book came through the office (or that was tried)
    int m_Sheet = 0;
    Price_Base m_Base;
    qlonglong m_Base_Supplier = 0;
    Price_Plan m_Plan;
    // The rows of the plan the grid of rows without a product lists, by their index.
    QList<int> m_Missing_Lines;

    QStackedWidget* m_Steps = nullptr;
    QComboBox* m_cboSupplier = nullptr;
    QPushButton* m_cmdAddSupplier = nullptr;
    clsDate_Picker* m_dtpDate = nullptr;
    QCheckBox* m_chkVat = nullptr;
    clsNumber_Edit* m_txtVat = nullptr;
    clsSheet_Choice* m_Sheet_Part = nullptr;
    QLabel* m_lblSummary = nullptr;
    QCheckBox* m_chkReport = nullptr;
    QPointer<QDialog> m_Report;
    QTableWidget* m_grdPrices = nullptr;
    clsMissing_Choices* m_Missing = nullptr;
    QLabel* m_lblImportReason = nullptr;
    QPushButton* m_cmdBack = nullptr;
    QPushButton* m_cmdNext = nullptr;
    QPushButton* m_cmdImport = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};
