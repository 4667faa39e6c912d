#pragma once

#include "nutrition/nutrient_import.h"
#include "recipes/sheets/sheet_file.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class clsMissing_Choices;
class clsSheet_Choice;

// The import of a nutrients file, in two steps. First the file, its sheet, the column of each
// field (found from the header row) and the first row. "Далее" checks them and plans the file.
// Then the preview: every row with the product it is, how it was found, the values in the file,
// the values stored now and what will change (new, changed, the same), the rows refused and
// why; and the rows without a product, to settle each (a product from the picker, a new
// product, or not imported). Nothing is written before "Импортировать" and its question; then
// the new products and every value in one transaction, a summary, and the dialog closes. Every
// text the user is shown has the title "Импорт пищевой ценности".
class frmNutrient_Import : public QDialog
{
    Q_OBJECT
public:
    explicit frmNutrient_Import(QWidget* parent = nullptr);

    static const QString Title;

    bool Open_File(const QString& path);
    void Set_Sheet(int index);
    // Checks the choices and shows the preview; false after the message when one is wrong.
    bool Next();
    void Back();
    // Asks, then stores; false when nothing was stored.
    bool Import();
    // Settles row `row` of the grid of rows without a product.
    void Settle(int row, Nutrient_Choice choice, const Product_Row& product = {});
    void Pick(int row);

    const Nutrient_Plan& Plan() const { return m_Plan; }
    Nutrient_Layout Layout() const;
    int Step() const;

    clsSheet_Choice* Sheet_Part() const { return m_Sheet_Part; }
    QLabel* lblSummary() const { return m_lblSummary; }
    QTableWidget* grdNutrients() const { return m_grdNutrients; }
    clsMissing_Choices* Missing_Part() const { return m_Missing; }
    QPushButton* cmdNext() const { return m_cmdNext; }
    QPushButton* cmdBack() const { return m_cmdBack; }
    QPushButton* cmdImport() const { return m_cmdImport; }

    enum Nutrient_Column { Col_Row, Col_Code, Col_Name, Col_Product, Col_Match, Col_P, Col_F, Col_C, Col_Kcal,
                           Col_Stored, Col_Change, Col_Note, Nutrient_Columns };

signals:
    void Imported(int written);

private:
    void Build_Controls();
    void Read_By_Office();
    void Show_Plan();
    void Show_Line(int index);
    void Show_Missing();
    void Show_Summary();
    const Sheet_Table& Table() const;

    QString m_Path;
    QList<Sheet_Table> m_Book;
    bool m_Read_By_Office = false;
    int m_Sheet = 0;
    Nutrient_Base m_Base;
    Nutrient_Plan m_Plan;
    QList<int> m_Missing_Lines;

    QStackedWidget* m_Steps = nullptr;
    clsSheet_Choice* m_Sheet_Part = nullptr;
    QLabel* m_lblSummary = nullptr;
    QTableWidget* m_grdNutrients = nullptr;
    clsMissing_Choices* m_Missing = nullptr;
    QLabel* m_lblImportReason = nullptr;
    QPushButton* m_cmdBack = nullptr;
    QPushButton* m_cmdNext = nullptr;
    QPushButton* m_cmdImport = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};
