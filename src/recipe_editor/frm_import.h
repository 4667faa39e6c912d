#pragma once

#include "recipes/recipe_edit_store.h"
#include "recipes/recipe_import.h"
#include "recipes/sheets/sheet_file.h"
#include "widgets/import_parts.h"

#include <QDialog>
#include <QList>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

// The import of technological cards into one base, in two steps. First the file: the sheet
// (the first one whose header names the fields is chosen), its first rows as they are, the
// column of each field (guessed from a header row) and the row the cards begin on. "Далее"
// checks the layout and plans the import. Then the plan: the products the base lacks, each
// once with its dishes and rows, for the user to settle (a product from the picker, a new
// product, or the dish without that line); every dish of the file with what will become of
// it (added, replaced, left, waiting, refused and why); the lines of the selected dish with
// the product found and the unit of its masses in the base; and the choice, dish by dish or
// for all, to replace or to leave the dishes the base already has. "Импортировать" is
// enabled only when some dish can be added, the reason shown beside it otherwise. Nothing is
// written before "Импортировать"; then the new products and the choices are stored, and the
// dishes in one transaction, after which Imported is raised and the dialog closes. Every text
// the user is shown has the title "Рецептуры"; the import needs no office.
class frmImport : public QDialog
{
    Q_OBJECT
public:
    frmImport(const Recipe_Base& base, QWidget* parent = nullptr);

    // The rows of the file shown in the first step.
    static constexpr int Preview_Rows = clsSheet_Choice::Preview_Rows;

    // Reads the file and shows the sheet with the cards with the guessed layout; false after
    // the message when it cannot be read.
    bool Open_File(const QString& path);
    // Shows sheet `index` (from 0) of the file with the layout guessed for it.
    void Set_Sheet(int index);
    // Checks the layout and shows the plan; false after the message when the layout is wrong.
    bool Next();
    void Back();
    // Stores what the plan adds, after the question when the plan replaces dishes, creates
    // products or adds lines to confirm; false when nothing was stored.
    bool Import();

    void Set_Column(Import_Field field, int column);
    void Set_Replace(int dish, bool replace);
    void Set_Replace_All(bool replace);
    // Settles the product of row `missing` of the missing products' grid; Pick opens the
    // product picker beside the grid (cmdPickProduct).
    void Settle(int missing, Missing_Choice choice, const Product_Row& product = {});
    void Pick(int missing);

    const QList<Sheet_Table>& Book() const { return m_Book; }
    const Sheet_Table& Table() const;
    Import_Layout Layout() const;
    const Import_Plan& Plan() const { return m_Plan; }

    QLineEdit* txtFile() const { return m_txtFile; }
    QComboBox* cboSheet() const { return m_cboSheet; }
    QLabel* lblSheet() const { return m_lblSheet; }
    QTableWidget* grdRows() const { return m_grdRows; }
    QComboBox* cboColumn(Import_Field field) const { return m_cboColumn[std::size_t(field)]; }
    QSpinBox* spnFirstRow() const { return m_spnFirstRow; }
    QLabel* lblSummary() const { return m_lblSummary; }
    QTableWidget* grdMissing() const { return m_grdMissing; }
    QPushButton* cmdPickProduct() const { return m_cmdPickProduct; }
    QPushButton* cmdCreateProduct() const { return m_cmdCreateProduct; }
    QPushButton* cmdSkipLine() const { return m_cmdSkipLine; }
    QTableWidget* grdDishes() const { return m_grdDishes; }
    QTableWidget* grdLines() const { return m_grdLines; }
    QCheckBox* chkReplaceAll() const { return m_chkReplaceAll; }
    QLabel* lblImportReason() const { return m_lblImportReason; }
    QPushButton* cmdBrowse() const { return m_cmdBrowse; }
    QPushButton* cmdNext() const { return m_cmdNext; }
    QPushButton* cmdBack() const { return m_cmdBack; }
    QPushButton* cmdImport() const { return m_cmdImport; }
    // 0: the file, 1: the plan.
    int Step() const;

    // The action shown for a dish of the plan.
    static QString Action_Text(const Import_Dish& dish);
    // The remark shown for a dish of the plan.
    static QString Note_Text(const Import_Dish& dish, const Import_Plan& plan);
    // The choice shown for a product the base lacks.
    static QString Choice_Text(const Missing_Product& missing);

signals:
    void Imported(int added, int replaced);

private:
    // The columns of the plan's grids.
    enum Dish_Column { Dish_Row, Dish_Name, Dish_Out, Dish_Action, Dish_Replace, Dish_Products, Dish_Note, Dish_Columns };
    enum Line_Column { Line_Row, Line_Code, Line_Name, Line_Gross, Line_Net, Line_Match, Line_Unit, Line_Columns };
    enum Missing_Column { Missing_Name, Missing_Unit, Missing_Lines, Missing_Choice_Column, Missing_Columns };

    void Build_Controls();
    void Show_Plan();
    void Show_Missing();
    void Show_Dish(int dish);
    void Show_Dish_Lines(int dish);
    void Show_Summary();
    void Read_By_Office();

    Recipe_Base m_Base;
    QString m_Path;
    QList<Sheet_Table> m_Book;
    bool m_Read_By_Office = false;  // the book came through the office (or that was tried)
    int m_Sheet = 0;
    Import_Plan m_Plan;
    Import_Memory m_Memory;
    bool m_Filling = false;

    QStackedWidget* m_Steps = nullptr;
    clsSheet_Choice* m_Sheet_Part = nullptr;
    clsMissing_Choices* m_Missing = nullptr;
    QLineEdit* m_txtFile = nullptr;
    QPushButton* m_cmdBrowse = nullptr;
    QComboBox* m_cboSheet = nullptr;
    QLabel* m_lblSheet = nullptr;
    QSpinBox* m_spnFirstRow = nullptr;
    std::array<QComboBox*, Import_Field_Count> m_cboColumn{};
    QTableWidget* m_grdRows = nullptr;
    QLabel* m_lblSummary = nullptr;
    QWidget* m_fraMissing = nullptr;
    QTableWidget* m_grdMissing = nullptr;
    QPushButton* m_cmdPickProduct = nullptr;
    QPushButton* m_cmdCreateProduct = nullptr;
    QPushButton* m_cmdSkipLine = nullptr;
    QCheckBox* m_chkReplaceAll = nullptr;
    QTableWidget* m_grdDishes = nullptr;
    QTableWidget* m_grdLines = nullptr;
    QLabel* m_lblImportReason = nullptr;
    QPushButton* m_cmdNext = nullptr;
    QPushButton* m_cmdBack = nullptr;
    QPushButton* m_cmdImport = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};
