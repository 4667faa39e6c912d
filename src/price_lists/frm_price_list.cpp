/*
 * Runs the two-step import dialog for a supplier's prices. Open_File fills m_Book and Set_Sheet
 * guesses a layout for one sheet; Next then turns Table() and Layout() into m_Plan, with m_Base
 * holding the known prices the plan was made from. The preview is drawn from m_Plan, and
 * m_Missing_Lines maps rows of the upper grid to plan lines, so Settle can change a line and
 * redraw everything. Import writes from m_Plan and not from the grids. Going back to the first
 * step keeps the book, but the next Next() builds a new plan.
 */
#include "price_lists/frm_price_list.h"

#include "controls/control_makers.h"
#include "controls/date_picker.h"
#include "controls/guard.h"
#include "controls/number_edit.h"
#include "lists/suppliers_store.h"
#include "model/busy_pointer.h"
#include "model/messages.h"
#include "price_lists/frm_price_report.h"
#include "price_lists/price_list_store.h"
#include "product_base/import_products.h"
#include "product_base/product_store.h"
#include "widgets/import_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

const QString frmPrice_List::Title = QStringLiteral("Импорт прайс-листа");

namespace {

constexpr const char* Module = "frmPrice_List";
// The name handed to the number edit. The visible label in Build_Controls is a separate string
// with a shortcut mark, so the two wordings have to be kept alike by hand.
const QString Vat_Field = QStringLiteral("Ставка НДС для всего файла, %");
const QColor Large_Change_Back(0xff, 0xe0, 0xb0);
const QColor Refused_Text(0xb0, 0, 0);

// The order must match the caption list given to clsMissing_Choices in Build_Controls, because
// cells are placed by these numbers. Missing_Columns stays last, as it is the count.
enum Missing_Column { Missing_Row, Missing_Name, Missing_Article, Missing_Found, Missing_Choice, Missing_Columns };

void Refuse(const QString& text) { Msg_Box(text, Msg_Buttons::OK, Msg_Icon::Exclamation, frmPrice_List::Title); }

// A price that is not set gives an empty cell, while a price of zero is still shown as a number.
QString Price_Shown(const std::optional<double>& price) { return price ? Number_Text(*price) : QString(); }

// The percent rounded to a tenth, with a plus sign for a rise: 12.34 becomes 123.4, then 123, and
// is shown as 12.3 with a plus. An unset change gives an empty text.
QString Change_Shown(const std::optional<double>& change)
{
    if (!change)
        return {};
    const double rounded = std::round(*change * 10) / 10;
    // The sign is taken from the rounded value, so a change of 0.04 rounds to zero and gets no
    // plus.
    return (rounded > 0 ? QStringLiteral("+") : QString()) + Number_Text(rounded);
}

// Gives one remark per line, the first that applies, so the order of the tests is the order of
// importance. A problem hides all the others, and the remarks on the price itself come only after
// those telling why a line is not written.
QString Note_Of(const Price_Line& line)
{
    if (!line.Problem.isEmpty())
        return line.Problem;
    if (line.Skipped())
        return QStringLiteral("не записывается");
    if (line.Recorded)
        return QStringLiteral("уже записана по этой цене на эту дату");
    if (line.Open())
        return line.Match == Price_Match::Ambiguous ? QStringLiteral("наименование есть у нескольких продуктов — выберите, что делать")
                                                    : QStringLiteral("продукта нет в базе — выберите, что делать");
    // Tested before the missing current price, and reached only by lines that have no problem and
    // are not skipped, recorded or open.
    if (line.Large_Change())
        return QStringLiteral("цена изменилась больше чем на 30 %");
    if (!line.Current_Price)
        return QStringLiteral("первая цена этого поставщика");
    return {};
}

// The text for the last column of the upper grid. The switch has no default, so a compiler that
// checks enum switches can point at a Line_Choice added later; the return after it covers a value
// outside the list.
QString Choice_Shown(const Price_Line& line)
{
    switch (line.Choice) {
    case Line_Choice::Auto: return QStringLiteral("не выбрано");
    case Line_Choice::Product: return QStringLiteral("продукт «%1»").arg(line.Product_Name);
    case Line_Choice::Create: return QStringLiteral("будет создан новый продукт");
    case Line_Choice::Skip: return QStringLiteral("пропустить");
    }
    return {};
}

}

// The controls have to exist before the suppliers are read, because Fill_Suppliers writes straight
// into the combo box. The reading runs under Guarded, as the other work on stored data here does.
frmPrice_List::frmPrice_List(qlonglong supplier, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPriceList"));
    setWindowTitle(Title);
    Build_Controls();
    Guarded(Module, "Form_Load", [&] { Fill_Suppliers(supplier); });
    resize(1000, 700);
}

// Makes both pages and the button row, then connects them. All controls are children of the dialog
// or of a page, so Qt deletes them with it and the member pointers own nothing.
void frmPrice_List::Build_Controls()
{
    m_Steps = new QStackedWidget(this);
    auto* file_step = new QWidget(m_Steps);
    m_cboSupplier = new QComboBox(file_step);
    m_cboSupplier->setObjectName(QStringLiteral("cboSupplier"));
    m_cboSupplier->setMinimumContentsLength(30);
    m_cmdAddSupplier = Make_Button(file_step, "cmdAddSupplier", QStringLiteral("&Добавить поставщика..."));
    m_dtpDate = new clsDate_Picker(file_step);
    m_dtpDate->setObjectName(QStringLiteral("dtpDate"));
    m_chkVat = new QCheckBox(QStringLiteral("Цены &включают НДС"), file_step);
    m_chkVat->setObjectName(QStringLiteral("chkVat"));
    m_txtVat = new clsNumber_Edit(Number_Kind::Percent, Vat_Field, file_step);
    m_txtVat->setObjectName(QStringLiteral("txtVat"));
    // The rate may stay blank, since it only serves rows that give no rate of their own.
    m_txtVat->Set_Blank_Allowed(true);
    m_txtVat->setToolTip(QStringLiteral("Для строк, в которых ставка НДС не указана"));
    auto* supplier_label = new QLabel(QStringLiteral("&Поставщик:"), file_step);
    supplier_label->setBuddy(m_cboSupplier);
    auto* date_label = new QLabel(QStringLiteral("&Дата цен:"), file_step);
    date_label->setBuddy(m_dtpDate);
    auto* vat_label = new QLabel(QStringLiteral("&Ставка НДС для всего файла, %:"), file_step);
    vat_label->setBuddy(m_txtVat);
    auto* top = new QHBoxLayout;
    top->addWidget(supplier_label);
    top->addWidget(m_cboSupplier, 1);
    top->addWidget(m_cmdAddSupplier);
    top->addWidget(date_label);
    top->addWidget(m_dtpDate);
    auto* vat_row = new QHBoxLayout;
    vat_row->addWidget(m_chkVat);
    vat_row->addWidget(vat_label);
    vat_row->addWidget(m_txtVat);
    vat_row->addStretch(1);
    // Captions go in by field number, so field f has the same index here as in Layout(), which
    // reads the chosen column back with Column(f).
    QStringList fields;
    for (int f = 0; f < Price_Field_Count; ++f)
        fields << Price_Field_Caption(Price_Field(f));
    m_Sheet_Part = new clsSheet_Choice(file_step, fields, QStringLiteral("Цены со строки:"),
                                       QStringLiteral("Лист книги, на котором записан прайс-лист"));
    auto* file_layout = new QVBoxLayout(file_step);
    file_layout->addLayout(top);
    file_layout->addLayout(vat_row);
    file_layout->addWidget(m_Sheet_Part, 1);

    auto* plan_step = new QWidget(m_Steps);
    m_lblSummary = Make_Label(plan_step, "lblSummary", QString());
    m_lblSummary->setWordWrap(true);
    m_chkReport = new QCheckBox(QStringLiteral("&Отчёт об изменении цен"), plan_step);
    m_chkReport->setObjectName(QStringLiteral("chkReport"));
    m_chkReport->setToolTip(QStringLiteral("После импорта показать продукты, цены которых выросли больше всего, и "
                                           "себестоимость блюд с ними"));
    auto* split = new QSplitter(Qt::Vertical, plan_step);
    m_Missing = new clsMissing_Choices(split, "grdMissing",
                                       {QStringLiteral("Строка"), QStringLiteral("Наименование в файле"),
                                        QStringLiteral("Артикул"), QStringLiteral("Найдено"), QStringLiteral("Что сделать")},
                                       QStringLiteral("&Пропустить"),
                                       QStringLiteral("Не записывать цену этой строки; в следующий раз она будет "
                                                      "пропущена сама"));
    // The captions stand in the order of Price_Column. A column added or moved in one place has to
    // be changed in the other, or the cells land under the wrong heading.
    m_grdPrices = Make_Import_Table(split, "grdPrices",
                                    {QStringLiteral("Строка"), QStringLiteral("Артикул"), QStringLiteral("Наименование в файле"),
                                     QStringLiteral("Продукт"), QStringLiteral("Найден"), QStringLiteral("Ед."),
                                     QStringLiteral("Цена в файле"), QStringLiteral("Новая цена"),
                                     QStringLiteral("Текущая цена"), QStringLiteral("Изменение, %"),
                                     QStringLiteral("Замечание")});
    // Show_Plan casts the grid's delegate back to clsSize_Cache_Delegate without a check, so no
    // other kind of delegate may be set on this grid.
    m_grdPrices->setItemDelegate(new clsSize_Cache_Delegate(m_grdPrices));
    m_grdPrices->horizontalHeaderItem(Col_Unit)->setToolTip(
        QStringLiteral("Единица, за которую записывается цена: единица продукта в базе, иначе единица файла"));
    split->addWidget(m_Missing);
    split->addWidget(m_grdPrices);
    // The stretch factors go by position in the splitter, so they depend on the order of the two
    // addWidget calls: spare height is shared one part to the rows without a product and three to
    // the prices.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    auto* plan_layout = new QVBoxLayout(plan_step);
    plan_layout->addWidget(m_lblSummary);
    plan_layout->addWidget(m_chkReport);
    plan_layout->addWidget(split, 1);
    m_Steps->addWidget(file_step);
    m_Steps->addWidget(plan_step);

    const Import_Buttons buttons = Make_Import_Buttons(this, QStringLiteral("Д&алее >"));
    m_lblImportReason = buttons.Reason;
    m_cmdBack = buttons.Back;
    m_cmdNext = buttons.Next;
    m_cmdImport = buttons.Import;
    m_cmdCancel = buttons.Cancel;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Steps, 1);
    layout->addLayout(buttons.Row);

    // An empty path means that no file was chosen, and the book already open stays as it is.
    connect(m_Sheet_Part->cmdBrowse(), &QPushButton::clicked, this, [this] {
        const QString path = Choose_File(Title, m_Path, File_Kind::Table_To_Read);
        if (!path.isEmpty())
            Open_File(path);
    });
    connect(m_Sheet_Part, &clsSheet_Choice::Sheet_Chosen, this,
            [this](int index) { Guarded(Module, "cboSheet_Click", [&] { Set_Sheet(index); }); });
    connect(m_cmdAddSupplier, &QPushButton::clicked, this, [this] { Add_Supplier(); });
    connect(m_cmdNext, &QPushButton::clicked, this, [this] { Next(); });
    connect(m_cmdBack, &QPushButton::clicked, this, [this] { Back(); });
    connect(m_cmdImport, &QPushButton::clicked, this, [this] { Import(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The upper grid only reports what the user asks for. The row it sends is its own row and not
    // a plan index; Settle does the translation through m_Missing_Lines.
    connect(m_Missing, &clsMissing_Choices::Pick_Requested, this, [this](int row) { Pick(row); });
    connect(m_Missing, &clsMissing_Choices::Product_Chosen, this,
            [this](int row, const Product_Row& product) { Settle(row, Line_Choice::Product, product); });
    connect(m_Missing, &clsMissing_Choices::Create_Requested, this, [this](int row) { Settle(row, Line_Choice::Create); });
    connect(m_Missing, &clsMissing_Choices::Skip_Requested, this, [this](int row) { Settle(row, Line_Choice::Skip); });
    // Puts the dialog into its starting state. It touches the buttons and the reason label, so it
    // can only be called once they have been assigned.
    Back();
    m_cmdNext->setEnabled(false);
}

// Rebuilds the list with each supplier's ID as item data, which is what Supplier() reads back.
void frmPrice_List::Fill_Suppliers(qlonglong chosen)
{
    m_cboSupplier->clear();
    for (const clsNamed_Row& supplier : Read_Suppliers())
        m_cboSupplier->addItem(supplier.Name, supplier.ID);
    // findData gives -1 for an ID that is not listed, and max turns that into the first entry.
    // With an empty list Qt keeps the index at -1, Supplier() then returns 0, and Next refuses to
    // go on.
    m_cboSupplier->setCurrentIndex(std::max(0, m_cboSupplier->findData(chosen)));
}

qlonglong frmPrice_List::Supplier() const { return m_cboSupplier->currentData().toLongLong(); }

int frmPrice_List::Step() const { return m_Steps->currentIndex(); }

// Returns a reference, so the empty table for "no book yet" has to be static to outlive the call.
// A reference into m_Book must not be kept across a change of the book; call Table() again after
// it.
const Sheet_Table& frmPrice_List::Table() const
{
    static const Sheet_Table none;
    return m_Sheet >= 0 && m_Sheet < m_Book.size() ? m_Book[m_Sheet] : none;
}

// A blank or cancelled prompt changes nothing. The supplier is stored first and the list read
// afterwards, so the new ID is already among the entries when it is selected.
void frmPrice_List::Add_Supplier()
{
    Guarded(Module, "cmdAddSupplier_Click", [&] {
        const QString name = Input_Box(QStringLiteral("Наименование нового поставщика:"), Title);
        if (name.trimmed().isEmpty())
            return;
        // The :: is needed because the member of the same name hides the free function that stores
        // the supplier and returns its ID.
        Fill_Suppliers(::Add_Supplier(name));
    });
}

// Returns true only when the whole sequence has run. The path and book are replaced only after a
// successful read, so a file that can't be read leaves the previous one in place.
bool frmPrice_List::Open_File(const QString& path)
{
    bool read = false;
    Guarded(Module, "Open_File", [&] {
        std::optional<QList<Sheet_Table>> book = Read_Import_Book(path, Title);
        if (!book)
            return;
        m_Path = path;
        m_Book = std::move(*book);
        // The flag belongs to the book and not to a sheet, so it is reset here and not in
        // Set_Sheet.
        m_Read_By_Office = false;
        const int sheet = Guess_Price_Sheet(m_Book);
        m_Sheet_Part->Set_Book(path, m_Book, sheet);
        // Comes before the office check below, because that check uses Table() and Layout(), and
        // both depend on the sheet chosen here.
        Set_Sheet(sheet);
        // The rows shown hold the prices formulas give, not cells left empty by the reader.
        if (Price_List_Needs_Office(m_Path, Table(), Layout()))
            Read_By_Office();
        read = true;
    });
    return read;
}

// Makes a sheet current and offers a freshly guessed layout for it, replacing the column choices
// and the VAT mark of the sheet before. An index outside the book is ignored.
void frmPrice_List::Set_Sheet(int index)
{
    if (index < 0 || index >= m_Book.size())
        return;
    m_Sheet = index;
    const Sheet_Table& table = Table();
    const QString text = Sheet_Summary(m_Book, index);
    const Price_Layout layout = Guess_Price_Layout(table);
    if (m_Sheet_Part->cboSheet()->currentIndex() != index) {
        // Without the blocker, moving the combo box from code would report a chosen sheet and lead
        // back into this method. It lasts only to the end of this block.
        const QSignalBlocker quiet(m_Sheet_Part->cboSheet());
        m_Sheet_Part->cboSheet()->setCurrentIndex(index);
    }
    m_Sheet_Part->Show_Sheet(table, text, {layout.Column.begin(), layout.Column.end()}, layout.First_Row);
    m_chkVat->setChecked(layout.Includes_Vat);
    // A plan made from the previous sheet no longer fits, so the dialog returns to the first step,
    // where Import is disabled.
    Back();
    m_cmdNext->setEnabled(true);
}

// Replaces the cells but keeps the user's choices: layout and summary text are taken before the
// read and given back to the sheet part with the new table.
void frmPrice_List::Read_By_Office()
{
    // Set before the attempt, so a failed read is not tried again by every Next on the same book.
    m_Read_By_Office = true;
    const Price_Layout layout = Layout();
    const QString sheet_text = m_Sheet_Part->lblSheet()->text();
    if (Read_Book_By_Office(m_Path, m_Book, Title))
        m_Sheet_Part->Show_Sheet(Table(), sheet_text, {layout.Column.begin(), layout.Column.end()}, layout.First_Row);
}

// Collects what the first page shows now. File_Vat is not filled here; Next takes it from the
// number edit, which can refuse the entry.
Price_Layout frmPrice_List::Layout() const
{
    Price_Layout layout;
    for (int f = 0; f < Price_Field_Count; ++f)
        layout.Column[std::size_t(f)] = m_Sheet_Part->Column(f);
    layout.First_Row = m_Sheet_Part->First_Row();
    layout.Includes_Vat = m_chkVat->isChecked();
    return layout;
}

// Checks in the order supplier, VAT rate, layout, and stops at the first that fails with the
// dialog still on the first step. Only when all pass is the plan built and shown.
bool frmPrice_List::Next()
{
    bool planned = false;
    Guarded(Module, "cmdNext_Click", [&] {
        if (Supplier() <= 0) {
            Refuse(QStringLiteral("Не выбран поставщик: выберите его в списке или добавьте нового."));
            m_cboSupplier->setFocus();
            return;
        }
        Price_Layout layout = Layout();
        if (!m_txtVat->Take(layout.File_Vat, Title))
            return;
        if (const auto error = Price_Layout_Error(layout, Table())) {
            QString text = *error;
            // The hint about other sheets is added only when the book has more than one and no
            // price header is recognised on this one, as the wrong sheet may be the cause.
            if (m_Book.size() > 1 && !Price_Header_Layout(Table()))
                text += QStringLiteral("\nВ книге листов: %1 — проверьте, что выбран лист с ценами.").arg(m_Book.size());
            Refuse(text);
            return;
        }
        // Checked again here because the user may have changed the sheet or the columns since the
        // file was opened. The layout taken above stays valid, as only the cells are read anew.
        if (!m_Read_By_Office && Price_List_Needs_Office(m_Path, Table(), layout))
            Read_By_Office();
        {
            clsBusy_Pointer busy;
            // The supplier is fixed together with the plan. Settle and Import use this value, so
            // prices are loaded and stored for the supplier the plan was made for.
            m_Base_Supplier = Supplier();
            m_Plan = Plan_With_Prices(Table(), layout, m_Base_Supplier, m_dtpDate->Value(), m_Base);
        }
        // The page is switched before Show_Plan, because Show_Summary enables Import only when
        // Step() is 1.
        m_Steps->setCurrentIndex(1);
        m_cmdBack->setEnabled(true);
        m_cmdNext->setEnabled(false);
        Show_Plan();
        planned = true;
    });
    return planned;
}

// Also serves as a reset for Build_Controls and Set_Sheet. Next depends on a book being loaded,
// and the plan is left in memory but can't be imported from the first page.
void frmPrice_List::Back()
{
    m_Steps->setCurrentIndex(0);
    m_cmdBack->setEnabled(false);
    m_cmdNext->setEnabled(!m_Book.isEmpty());
    m_cmdImport->setEnabled(false);
    m_lblImportReason->clear();
}

// Redraws the preview from nothing after a new plan. Updates are off while the cells are filled,
// so the grid is not repainted for each one, and the delegate's cached sizes are dropped because
// they belong to the old texts.
void frmPrice_List::Show_Plan()
{
    m_grdPrices->setUpdatesEnabled(false);
    static_cast<clsSize_Cache_Delegate*>(m_grdPrices->itemDelegate())->Clear();
    m_grdPrices->clearContents();
    m_grdPrices->setRowCount(int(m_Plan.Lines.size()));
    m_Missing_Lines.clear();
    for (int i = 0; i < m_Plan.Lines.size(); ++i) {
        const Price_Line& line = m_Plan.Lines[i];
        m_grdPrices->setItem(i, Col_Row, Import_Item(QString::number(line.Row), true));
        m_grdPrices->setItem(i, Col_Article, Import_Item(line.Article));
        m_grdPrices->setItem(i, Col_Name, Import_Item(line.Name));
        // Show_Line colours cells of the whole row, so the three cells it does not make itself
        // have to be in place first.
        Show_Line(i);
        if (line.Open() || line.Choice != Line_Choice::Auto)
            m_Missing_Lines << i;
    }
    m_grdPrices->resizeColumnsToContents();
    m_grdPrices->setUpdatesEnabled(true);
    if (!m_Plan.Lines.isEmpty())
        m_grdPrices->setCurrentCell(0, Col_Name);
    Show_Missing();
    Show_Summary();
}

// Fills the columns that can change when a line is settled; row number, article and file name come
// from Show_Plan. setItem deletes the item it replaces, so no pointer to an old cell may be kept.
void frmPrice_List::Show_Line(int i)
{
    const Price_Line& line = m_Plan.Lines[i];
    m_grdPrices->setItem(i, Col_Product, Import_Item(line.Skipped() ? QString() : line.Product_Name));
    m_grdPrices->setItem(i, Col_Match, Import_Item(Match_Caption(line)));
    // With a product unit of "кг" and a file unit of "г" the cell reads "кг (в файле г)". Equal
    // units are shown once, and without a product unit the file's own text is used.
    QString unit = line.Unit_Pref;
    if (!line.File_Unit.isEmpty() && line.File_Unit != line.Unit_Pref && !unit.isEmpty())
        unit += QStringLiteral(" (в файле ") + line.File_Unit + u')';
    m_grdPrices->setItem(i, Col_Unit, Import_Item(unit.isEmpty() ? line.Unit_Text : unit));
    QString file_price = Price_Shown(line.File_Price);
    if (line.Vat && *line.Vat > 0)
        file_price += QStringLiteral(" (НДС ") + Number_Text(*line.Vat) + QStringLiteral(" %)");
    m_grdPrices->setItem(i, Col_File_Price, Import_Item(file_price, true));
    m_grdPrices->setItem(i, Col_New_Price, Import_Item(Price_Shown(line.New_Price), true));
    m_grdPrices->setItem(i, Col_Current, Import_Item(Price_Shown(line.Current_Price), true));
    QTableWidgetItem* change = Import_Item(Change_Shown(line.Change), true);
    QTableWidgetItem* note = Import_Item(Note_Of(line));
    note->setToolTip(note->text());
    if (line.Large_Change() && line.Problem.isEmpty() && !line.Skipped()) {
        QFont bold = change->font();
        bold.setBold(true);
        change->setFont(bold);
        // The change and note items are not in the grid yet, so item() would not return them; the
        // local pointers are used for those two columns.
        for (int c = 0; c < Price_Columns; ++c)
            if (QTableWidgetItem* item = c == Col_Change ? change : c == Col_Note ? note : m_grdPrices->item(i, c))
                item->setBackground(Large_Change_Back);
    }
    if (!line.Problem.isEmpty())
        note->setForeground(Refused_Text);
    m_grdPrices->setItem(i, Col_Change, change);
    m_grdPrices->setItem(i, Col_Note, note);
}

// Refills the upper grid from m_Missing_Lines and hides it when there is nothing to settle.
void frmPrice_List::Show_Missing()
{
    m_Missing->setVisible(!m_Missing_Lines.isEmpty());
    QTableWidget* grid = m_Missing->Grid();
    // Read before the row count changes, since shrinking the grid can move the current row. It is
    // limited again below: with row 4 current and three rows left, row 2 is selected.
    const int current = std::max(0, grid->currentRow());
    grid->setRowCount(int(m_Missing_Lines.size()));
    for (int k = 0; k < m_Missing_Lines.size(); ++k) {
        const Price_Line& line = m_Plan.Lines[m_Missing_Lines[k]];
        grid->setItem(k, Missing_Row, Import_Item(QString::number(line.Row), true));
        grid->setItem(k, Missing_Name, Import_Item(line.Name));
        grid->setItem(k, Missing_Article, Import_Item(line.Article));
        // Uses Auto_Match, the result of the automatic search, where Note_Of goes by Match, which
        // Import changes for created products.
        grid->setItem(k, Missing_Found, Import_Item(line.Auto_Match == Price_Match::Ambiguous
                                                        ? QStringLiteral("несколько продуктов")
                                                        : QStringLiteral("нет в базе")));
        grid->setItem(k, Missing_Choice, Import_Item(Choice_Shown(line)));
    }
    grid->resizeColumnsToContents();
    if (!m_Missing_Lines.isEmpty())
        grid->setCurrentCell(std::min(current, int(m_Missing_Lines.size()) - 1), Missing_Name);
}

// Counts the plan anew and decides whether Import is available, so it has to run after every
// change to m_Plan that is shown.
void frmPrice_List::Show_Summary()
{
    const Price_Plan::Counts c = m_Plan.Count();
    QString text = QStringLiteral("Строк с ценами: %1. Будет записано цен: %2 — выросли: %3, снизились: %4, "
                                  "не изменились: %5, новые: %6.")
                       .arg(QString::number(m_Plan.Lines.size()), QString::number(c.Import), QString::number(c.Rose),
                            QString::number(c.Fell), QString::number(c.Stayed), QString::number(c.New));
    text += QStringLiteral(" Изменились больше чем на ±30 %: %1.").arg(c.Large);
    text += QStringLiteral("\nНе будет записано: уже записаны %1, пропущены %2, с ошибками %3, без продукта %4.")
                .arg(QString::number(c.Recorded), QString::number(c.Skipped), QString::number(c.Refused),
                     QString::number(c.Open));
    m_lblSummary->setText(text);
    m_cmdImport->setEnabled(Step() == 1 && c.Import > 0);
    QString reason;
    if (Step() == 1 && c.Import == 0)
        reason = c.Open > 0 ? QStringLiteral("Записывать пока нечего: выберите, что делать со строками без продукта.")
                            : QStringLiteral("Записывать нечего: новых цен в файле нет.");
    m_lblImportReason->setText(reason);
}

// Applies a choice to the plan in memory and redraws it. The row is one of the upper grid, and a
// row outside it is ignored.
void frmPrice_List::Settle(int row, Line_Choice choice, const Product_Row& product)
{
    if (row < 0 || row >= m_Missing_Lines.size())
        return;
    Guarded(Module, "Settle", [&] {
        // A product picked by hand may be one whose prices were not loaded with the plan. They are
        // fetched before Settle_Line, which works from m_Base, and only if neither price map has
        // the product.
        if (choice == Line_Choice::Product && !m_Base.Supplier_Prices.contains(product.Code)
            && !m_Base.Any_Prices.contains(product.Code))
            Load_Known_Prices(m_Base, m_Base_Supplier, {product.Code});
        Settle_Line(m_Plan, m_Base, m_Missing_Lines[row], choice, product);
        // A choice can free or take a product another row has: every row is shown again.
        for (int i = 0; i < m_Plan.Lines.size(); ++i)
            Show_Line(i);
        Show_Missing();
        Show_Summary();
    });
}

void frmPrice_List::Pick(int row)
{
    Guarded(Module, "cmdPickProduct_Click", [&] { m_Missing->Pick(row, Missing_Choice); });
}

// Asks once, creates the missing products, stores the prices, then tells the result and closes.
// Answering anything but yes leaves the plan and the data as they were.
bool frmPrice_List::Import()
{
    bool stored = false;
    Guarded(Module, "cmdImport_Click", [&] {
        // Import can be called without the button, so the empty case is checked here as well.
        // These counts are taken before products are created and also serve the closing summary.
        const Price_Plan::Counts c = m_Plan.Count();
        if (c.Import == 0) {
            Refuse(QStringLiteral("В прайс-листе нет цен, которые можно записать."));
            return;
        }
        const QList<int> created = Lines_To_Create(m_Plan);
        // All three values go in with one arg call, so a supplier name that itself contains "%1"
        // is not taken for a placeholder.
        QString question = QStringLiteral("Записать цены поставщика «%1» на %2: %3?")
                               .arg(m_cboSupplier->currentText(), m_Plan.Date.toString(QStringLiteral("dd.MM.yyyy")),
                                    QString::number(c.Import));
        if (c.Large > 0)
            question += QStringLiteral("\nИз них изменились больше чем на ±30 %: %1.").arg(c.Large);
        if (!created.isEmpty())
            question += QStringLiteral("\nВ базу продуктов будут добавлены новые продукты: %1.").arg(created.size());
        if (c.Open > 0)
            question += QStringLiteral("\nСтрок без продукта (их цены не будут записаны): %1.").arg(c.Open);
        if (Msg_Box(question, Msg_Buttons::Yes_No, Msg_Icon::Question, Title) != Msg_Answer::Yes)
            return;
        clsBusy_Pointer busy;
        // New products come before the prices, because a price line needs the code of its product.
        // names and codes run parallel to created: codes[k] belongs to plan line created[k].
        if (!created.isEmpty()) {
            QStringList names;
            for (const int i : created)
                names << m_Plan.Lines[i].Name;
            const QList<qlonglong> codes = Store_Import_Products(names, {});
            // The products made are the plan's from now on: a second try does not make them again.
            for (int k = 0; k < created.size(); ++k) {
                Settle_Line(m_Plan, m_Base, created[k], Line_Choice::Product, Product_Row{codes[k], names[k], names[k]});
                m_Plan.Lines[created[k]].Match = Price_Match::Created;
            }
        }
        // The report's prices before are read before anything is written.
        QList<qint64> imported;
        QHash<qint64, QString> names;
        QList<Weighed_Dish> dishes;
        Price_Lookup before;
        if (m_chkReport->isChecked()) {
            // Runs after the creation step, so new products already have their codes and are
            // included.
            for (const Price_Line& line : m_Plan.Lines)
                if (line.Will_Import() && line.Product != 0) {
                    imported << line.Product;
                    names.insert(line.Product, line.Product_Name);
                }
            dishes = Read_Weighed_Dishes(imported);
            before = Costing_Prices(dishes, imported);
        }
        const Price_Stored written = Store_Price_List(m_Base_Supplier, m_Plan.Date, Writes_Of(m_Plan));
        // Set right after the prices are stored and ahead of the summary and the report, so the
        // result does not wait for those.
        stored = true;
        emit Imported(written.Written);
        QString summary = QStringLiteral("Записано цен поставщика «%1»: %2. Изменились: %3 (выросли: %4, снизились: %5), "
                                         "не изменились: %6, новые: %7.")
                              .arg(m_cboSupplier->currentText(), QString::number(written.Written),
                                   QString::number(c.Rose + c.Fell), QString::number(c.Rose), QString::number(c.Fell),
                                   QString::number(c.Stayed), QString::number(c.New));
        // Adds the lines the plan left out and those found recorded only while storing: 2
        // recorded, 1 skipped, 0 refused, 3 open and 1 found late give 7.
        summary += QStringLiteral("\nПропущено строк: %1.").arg(c.Recorded + c.Skipped + c.Refused + c.Open + written.Recorded);
        if (written.Recorded > 0)
            summary += QStringLiteral(" Из них записаны другим рабочим местом, пока шёл просмотр: %1.").arg(written.Recorded);
        Msg_Box(summary, Msg_Buttons::OK, Msg_Icon::Information, Title);
        if (m_chkReport->isChecked()) {
            // The report's parent is this dialog's parent, so it stays open after accept() below.
            // The second Costing_Prices call uses the same dishes and products as the first but
            // runs after the store, which gives the prices to compare with.
            m_Report = Make_Price_Report_Window(
                Make_Price_Report(imported, names, dishes, before, Costing_Prices(dishes, imported)), parentWidget());
            m_Report->show();
        }
        accept();
    });
    return stored;
}
