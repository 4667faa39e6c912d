#pragma once

#include "recipes/recipe_edit_store.h"
#include "recipes/sheets/sheet_file.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>

#include <optional>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;

// The parts both imports of tables (technological cards, supplier price lists) are built of:
// the file with its sheet, the column of each field and the first row, over the sheet's first
// rows as they are; and the rows without a product in the base, with their three ways out.

// A grid of text rows, never edited in place, one row selected at a time.
QTableWidget* Make_Import_Table(QWidget* parent, const char* name, const QStringList& headers);
// A cell of such a grid, right-aligned for numbers.
QTableWidgetItem* Import_Item(const QString& text, bool right = false);
// A sheet cell as the first rows show it.
QString Cell_Shown(const Sheet_Cell& cell);

// The sheets of the file the user chose; nothing after a box (with `title`) saying in the user's
// words what is wrong with the file. Engine errors are thrown as clsError.
std::optional<QList<Sheet_Table>> Read_Import_Book(const QString& path, const QString& title);
// "Лист «<name>»: заполнено строк <n>, столбцов <m>." and, in a book of several sheets,
// " Листов в книге: <count>." for sheet `sheet` (from 0) of the book.
QString Sheet_Summary(const QList<Sheet_Table>& book, int sheet);

// The file read again through the office, for formula cells its reader gives no value of
// (Needs_Office_Read): true when `book` is replaced by what the office read (the same sheets in
// the same order, so the sheet and columns chosen stand). A failure is said in a box with
// `title`, and the book stays as it was read.
bool Read_Book_By_Office(const QString& path, QList<Sheet_Table>& book, const QString& title);

// A cell's size worked out once for each look it has: a grid of 1000s of rows sized to its
// contents, most cells of a column reading alike, each size a text layout. What the style
// measures (the text, the font, the check box, the alignment, the wrap width) makes the key; a
// cell with an icon is measured every time.
class clsSize_Cache_Delegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void Clear() { m_Sizes.clear(); }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    struct Look
    {
        QString Text;
        int Features, Check, Alignment, Direction, Width;
        bool operator==(const Look&) const = default;
    };

private:
    mutable QFont m_Font;
    mutable QHash<Look, QSize> m_Sizes;
};

size_t qHash(const clsSize_Cache_Delegate::Look& look, size_t seed = 0);

// The foot of an import dialog: why "Импортировать" is not enabled (lblImportReason), and the
// buttons cmdBack, cmdNext (captioned `next_caption`, its letter free of the dialog's others),
// cmdImport and cmdCancel, in a row made in `dialog`.
struct Import_Buttons
{
    QLabel* Reason = nullptr;
    QPushButton* Back = nullptr;
    QPushButton* Next = nullptr;
    QPushButton* Import = nullptr;
    QPushButton* Cancel = nullptr;
    QHBoxLayout* Row = nullptr;
};
Import_Buttons Make_Import_Buttons(QWidget* dialog, const QString& next_caption);

// The file step: "Файл:" with "Обзор...", the sheet ("Лист:") with what it holds, a column
// choice for each field (captions given, "(нет)" or a column by its letters and its heading),
// the first row, and the sheet's first Preview_Rows rows, the headings naming the fields
// chosen, the rows above the first one greyed. The controls keep the names the tests find them
// by: txtFile, cmdBrowse, cboSheet, lblSheet, cboColumn1..n, spnFirstRow, grdRows.
class clsSheet_Choice : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Preview_Rows = 30;

    clsSheet_Choice(QWidget* parent, const QStringList& fields, const QString& first_row_caption,
                    const QString& sheet_tip);

    // Lists the sheets of the file at `path`, the `sheet` chosen.
    void Set_Book(const QString& path, const QList<Sheet_Table>& book, int sheet);
    // Shows the sheet with the columns (of each field; 0 for none) and the first row, the
    // headings offered from the row above the first.
    void Show_Sheet(const Sheet_Table& table, const QString& sheet_text, const std::vector<int>& columns, int first_row);
    // The column chosen for field `field` (from 0); 0 for none.
    int Column(int field) const;
    // Chooses a column; one the file does not have stays chosen, so that the check names it.
    void Set_Column(int field, int column);
    int First_Row() const;
    void Show_Rows();

    QLineEdit* txtFile() const { return m_txtFile; }
    QPushButton* cmdBrowse() const { return m_cmdBrowse; }
    QComboBox* cboSheet() const { return m_cboSheet; }
    QLabel* lblSheet() const { return m_lblSheet; }
    QComboBox* cboColumn(int field) const { return m_cboColumn[std::size_t(field)]; }
    QSpinBox* spnFirstRow() const { return m_spnFirstRow; }
    QTableWidget* grdRows() const { return m_grdRows; }

signals:
    void Sheet_Chosen(int index);
    // A column or the first row was changed by the user.
    void Layout_Changed();

private:
    QStringList m_Fields;
    const Sheet_Table* m_Table = nullptr;
    bool m_Filling = false;
    QLineEdit* m_txtFile = nullptr;
    QPushButton* m_cmdBrowse = nullptr;
    QComboBox* m_cboSheet = nullptr;
    QLabel* m_lblSheet = nullptr;
    std::vector<QComboBox*> m_cboColumn;
    QSpinBox* m_spnFirstRow = nullptr;
    QTableWidget* m_grdRows = nullptr;
};

// The rows without a product in the base (fraMissing): a grid the caller fills, one row of it a
// thing to settle, and the three ways out for the selected one (cmdPickProduct, which opens the
// product picker beside the grid; cmdCreateProduct; cmdSkipLine), each raising its signal with
// the grid's row.
class clsMissing_Choices : public QWidget
{
    Q_OBJECT
public:
    clsMissing_Choices(QWidget* parent, const char* grid_name, const QStringList& headers, const QString& skip_text,
                       const QString& skip_tip);

    QTableWidget* Grid() const { return m_Grid; }
    QPushButton* cmdPickProduct() const { return m_cmdPickProduct; }
    QPushButton* cmdCreateProduct() const { return m_cmdCreateProduct; }
    QPushButton* cmdSkipLine() const { return m_cmdSkipLine; }

    // Opens the picker beside the choice cell (column `column`) of grid row `row`; a product
    // taken raises Product_Chosen. Engine errors are thrown as clsError.
    void Pick(int row, int column);

signals:
    void Pick_Requested(int row);
    void Product_Chosen(int row, const Product_Row& product);
    void Create_Requested(int row);
    void Skip_Requested(int row);

private:
    QTableWidget* m_Grid = nullptr;
    QPushButton* m_cmdPickProduct = nullptr;
    QPushButton* m_cmdCreateProduct = nullptr;
    QPushButton* m_cmdSkipLine = nullptr;
};
