// The controls of the import dialog and what each of them does.

#include "recipe_editor/frm_import.h"

#include "controls/control_makers.h"
#include "controls/guard.h"
#include "model/messages.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Name given to Guarded together with the name of the handler that runs.
constexpr const char* Module = "frmImport";

}

// Builds both steps and the button row, fills the member pointers and wires the signals. The
// widgets get the dialog or one of its children as parent, so Qt deletes them with the dialog and
// the raw pointers need no cleanup.
void frmImport::Build_Controls()
{
    m_Steps = new QStackedWidget(this);

    // The captions are listed in the order of Import_Field, so the box at position f belongs to
    // Import_Field(f). The loop that fills m_cboColumn below and cboColumn() rely on that same
    // order.
    QStringList fields;
    for (int f = 0; f < Import_Field_Count; ++f)
        fields << Field_Caption(Import_Field(f));
    m_Sheet_Part = new clsSheet_Choice(m_Steps, fields, QStringLiteral("Рецептуры со строки:"),
                                       QStringLiteral("Лист книги, на котором записаны рецептуры"));
    // These controls belong to m_Sheet_Part; the dialog only keeps pointers to them, so that its
    // accessors work without knowing the part.
    m_txtFile = m_Sheet_Part->txtFile();
    m_cmdBrowse = m_Sheet_Part->cmdBrowse();
    m_cboSheet = m_Sheet_Part->cboSheet();
    m_lblSheet = m_Sheet_Part->lblSheet();
    m_spnFirstRow = m_Sheet_Part->spnFirstRow();
    m_grdRows = m_Sheet_Part->grdRows();
    for (int f = 0; f < Import_Field_Count; ++f)
        m_cboColumn[std::size_t(f)] = m_Sheet_Part->cboColumn(f);
    connect(m_Sheet_Part, &clsSheet_Choice::Sheet_Chosen, this,
            [this](int index) { Guarded(Module, "cboSheet_Click", [&] { Set_Sheet(index); }); });

    auto* plan_step = new QWidget(m_Steps);
    m_lblSummary = Make_Label(plan_step, "lblSummary", QString());
    m_lblSummary->setWordWrap(true);
    m_chkReplaceAll = new QCheckBox(QStringLiteral("&Заменять блюда, которые уже есть в базе"), plan_step);
    m_chkReplaceAll->setObjectName(QStringLiteral("chkReplaceAll"));
    auto* split = new QSplitter(Qt::Vertical, plan_step);

    // The headings must stay in the order of Missing_Column, whose values index this grid:
    // product, unit, lines, choice. The texts after them are for the button that leaves the line
    // out.
    m_Missing = new clsMissing_Choices(split, "grdMissing",
                                       {QStringLiteral("Нет в базе продуктов"), QStringLiteral("Ед. в файле"),
                                        QStringLiteral("Блюда и строки"), QStringLiteral("Что сделать")},
                                       QStringLiteral("&Без этой строки"),
                                       QStringLiteral("Добавить блюда без строк этого продукта"));
    m_fraMissing = m_Missing;
    m_grdMissing = m_Missing->Grid();
    m_cmdPickProduct = m_Missing->cmdPickProduct();
    m_cmdCreateProduct = m_Missing->cmdCreateProduct();
    m_cmdSkipLine = m_Missing->cmdSkipLine();

    // Headings in the order of Dish_Column. Moving one without the enum would, for example, make
    // the handler of Dish_Replace below listen to another column.
    m_grdDishes = Make_Import_Table(split, "grdDishes",
                             {QStringLiteral("Строка"), QStringLiteral("Блюдо"), QStringLiteral("Выход"),
                              QStringLiteral("Что будет"), QStringLiteral("Заменить"), QStringLiteral("Продукты"),
                              QStringLiteral("Замечание")});
    // A long remark wraps in its row, and is whole in its tooltip.
    m_grdDishes->setWordWrap(true);
    // Without this Qt would cut a text that does not fit and end it with dots instead of showing
    // the wrapped lines.
    m_grdDishes->setTextElideMode(Qt::ElideNone);
    // A view does not own the delegate it is given; the grid as parent is what deletes it.
    m_grdDishes->setItemDelegate(new clsSize_Cache_Delegate(m_grdDishes));
    m_grdLines = Make_Import_Table(split, "grdLines",
                            {QStringLiteral("Строка"), QStringLiteral("Код"), QStringLiteral("Продукт"),
                             QStringLiteral("Брутто"), QStringLiteral("Нетто"), QStringLiteral("Продукт найден"),
                             QStringLiteral("Ед.")});
    // Line_Unit is 6, the last of the seven headings above, so the header item exists by the time
    // the tooltip is set.
    m_grdLines->horizontalHeaderItem(Line_Unit)->setToolTip(
        QStringLiteral("Единица масс продукта в базе, по его цене"));
    // Sets the order from top to bottom. The stretch factors go by these positions: 0 for missing
    // products, 1 for dishes, 2 for lines, with the largest weight on the dishes.
    split->addWidget(m_fraMissing);
    split->addWidget(m_grdDishes);
    split->addWidget(m_grdLines);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    split->setStretchFactor(2, 2);
    auto* plan_layout = new QVBoxLayout(plan_step);
    plan_layout->addWidget(m_lblSummary);
    plan_layout->addWidget(m_chkReplaceAll);
    plan_layout->addWidget(split, 1);

    // The order of adding gives the page numbers that Step() is documented to return: 0 for the
    // file, 1 for the plan.
    m_Steps->addWidget(m_Sheet_Part);
    m_Steps->addWidget(plan_step);

    const Import_Buttons buttons = Make_Import_Buttons(this, QStringLiteral("&Далее >"));
    m_lblImportReason = buttons.Reason;
    m_cmdBack = buttons.Back;
    m_cmdNext = buttons.Next;
    m_cmdImport = buttons.Import;
    m_cmdCancel = buttons.Cancel;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Steps, 1);
    layout->addLayout(buttons.Row);

    // An empty path means no file was chosen, and the book already shown stays as it is.
    connect(m_cmdBrowse, &QPushButton::clicked, this, [this] {
        const QString path = Choose_File(QStringLiteral("Импорт рецептур"), m_Path, File_Kind::Table_To_Read);
        if (!path.isEmpty())
            Open_File(path);
    });
    connect(m_cmdNext, &QPushButton::clicked, this, [this] { Next(); });
    connect(m_cmdBack, &QPushButton::clicked, this, [this] { Back(); });
    connect(m_cmdImport, &QPushButton::clicked, this, [this] { Import(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // toggled also fires when code sets the box. m_Filling keeps such a change from being taken as
    // the user's choice for the whole plan.
    connect(m_chkReplaceAll, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_Filling)
            Set_Replace_All(on);
    });
    connect(m_Missing, &clsMissing_Choices::Pick_Requested, this, [this](int row) { Pick(row); });
    // The row in these signals is a row of the missing products' grid, which is what Settle and
    // Pick expect, not a row of the dishes.
    connect(m_Missing, &clsMissing_Choices::Product_Chosen, this,
            [this](int row, const Product_Row& product) { Settle(row, Missing_Choice::Product, product); });
    connect(m_Missing, &clsMissing_Choices::Create_Requested, this,
            [this](int row) { Settle(row, Missing_Choice::Create); });
    connect(m_Missing, &clsMissing_Choices::Skip_Requested, this, [this](int row) { Settle(row, Missing_Choice::Skip); });
    // Only the first of the signal's four numbers is taken, the new current row. It is -1 when the
    // grid has no current cell, so Show_Dish_Lines can be called with -1.
    connect(m_grdDishes, &QTableWidget::currentCellChanged, this, [this](int row) { Show_Dish_Lines(row); });
    // itemChanged comes for a change in whichever column, whether by the user or by code, hence
    // both tests. The grid row is passed on as the index of the dish, so the rows must stay in the
    // order of the plan's dishes.
    connect(m_grdDishes, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_Filling && item->column() == Dish_Replace)
            Set_Replace(item->row(), item->checkState() == Qt::Checked);
    });
    // Comes last, when the controls and connections are in place. No book has been read yet, so
    // there is no layout to check and Next is disabled after Back().
    Back();
    m_cmdNext->setEnabled(false);
}

