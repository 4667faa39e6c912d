#pragma once

#include "recipes/recipe_edit_store.h"
#include "recipes/recipe_import.h"
#include "recipes/sheet_file.h"

#include <QDialog>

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

// The import of technological cards into one base, in two steps. First the file: its first
// rows as they are, the column of each field (guessed from a header row) and the row the cards
// begin on. "Далее" checks the layout and plans the import. Then the plan: every dish of the
// file with what will become of it (added, replaced, left, refused and why), the lines of the
// selected dish with how each product was found, and the choice, dish by dish or for all, to
// replace or to leave the dishes the base already has. Nothing is written before "Импортировать";
// then all of it in one transaction, after which Imported is raised and the dialog closes.
// Every text the user is shown has the title "Рецептуры"; the import needs no office.
class frmImport : public QDialog
{
    Q_OBJECT
public:
    frmImport(const Recipe_Base& base, QWidget* parent = nullptr);

    // The rows of the file shown in the first step.
    static constexpr int Preview_Rows = 30;

    // Reads the file and shows its first rows with the guessed layout; false after the
    // message when it cannot be read.
    bool Open_File(const QString& path);
    // Checks the layout and shows the plan; false after the message when the layout is wrong.
    bool Next();
    void Back();
    // Stores what the plan adds, after the question when the plan replaces dishes or adds
    // lines whose net mass is above the gross one; false when nothing was stored.
    bool Import();

    void Set_Column(Import_Field field, int column);
    void Set_First_Row(int row);
    void Set_Replace(int dish, bool replace);
    void Set_Replace_All(bool replace);

    const Sheet_Table& Table() const { return m_Table; }
    Import_Layout Layout() const;
    const Import_Plan& Plan() const { return m_Plan; }

    QLineEdit* txtFile() const { return m_txtFile; }
    QLabel* lblSheet() const { return m_lblSheet; }
    QTableWidget* grdRows() const { return m_grdRows; }
    QComboBox* cboColumn(Import_Field field) const { return m_cboColumn[std::size_t(field)]; }
    QSpinBox* spnFirstRow() const { return m_spnFirstRow; }
    QLabel* lblSummary() const { return m_lblSummary; }
    QTableWidget* grdDishes() const { return m_grdDishes; }
    QTableWidget* grdLines() const { return m_grdLines; }
    QCheckBox* chkReplaceAll() const { return m_chkReplaceAll; }
    QPushButton* cmdBrowse() const { return m_cmdBrowse; }
    QPushButton* cmdNext() const { return m_cmdNext; }
    QPushButton* cmdBack() const { return m_cmdBack; }
    QPushButton* cmdImport() const { return m_cmdImport; }
    // 0: the file, 1: the plan.
    int Step() const;

    // The action shown for a dish of the plan.
    static QString Action_Text(const Import_Dish& dish);

signals:
    void Imported(int added, int replaced);

private:
    void Build_Controls();
    void Show_Rows();
    void Show_Plan();
    void Show_Dish_Lines(int dish);
    void Show_Summary();
    void Show_Action(int dish);

    Recipe_Base m_Base;
    QString m_Path;
    Sheet_Table m_Table;
    Import_Plan m_Plan;
    bool m_Filling = false;

    QStackedWidget* m_Steps = nullptr;
    QLineEdit* m_txtFile = nullptr;
    QPushButton* m_cmdBrowse = nullptr;
    QLabel* m_lblSheet = nullptr;
    QSpinBox* m_spnFirstRow = nullptr;
    std::array<QComboBox*, Import_Field_Count> m_cboColumn{};
    QTableWidget* m_grdRows = nullptr;
    QLabel* m_lblSummary = nullptr;
    QCheckBox* m_chkReplaceAll = nullptr;
    QTableWidget* m_grdDishes = nullptr;
    QTableWidget* m_grdLines = nullptr;
    QPushButton* m_cmdNext = nullptr;
    QPushButton* m_cmdBack = nullptr;
    QPushButton* m_cmdImport = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};
