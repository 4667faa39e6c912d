/*
 * Supplies the shared parts of an import dialog: reading a spreadsheet with its errors told to the
 * user, a panel for choosing the sheet, columns and first row, and a panel for names that still
 * need a product. A book that was read goes to clsSheet_Choice through Set_Book and then
 * Show_Sheet; the choices are read back with Column and First_Row. While these two fill the
 * controls, m_Filling holds back the signals that a user's change would send. clsMissing_Choices
 * decides nothing itself: it reports the row and the wish by signal and leaves the rest to its
 * owner.
 */
#include "widgets/import_parts.h"

#include "controls/control_makers.h"
#include "model/busy_pointer.h"
#include "model/error.h"
#include "model/messages.h"
#include "recipes/sheets/office_read.h"
#include "recipes/dish.h"
#include "widgets/product_picker.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

// A read-only list in which one whole row is selected at a time; parent owns it. The headers may
// be empty when the columns are set later, as Show_Rows does.
QTableWidget* Make_Import_Table(QWidget* parent, const char* name, const QStringList& headers)
{
    auto* table = new QTableWidget(parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setColumnCount(int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The row height follows the font: a font 16 pixels high gives rows of 22.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

QTableWidgetItem* Import_Item(const QString& text, bool right)
{
    auto* item = new QTableWidgetItem(text);
    // Leaves out the editable flag, so the cell stays read-only even in a table that allows
    // editing.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Row is made without a parent: the caller has to add it to a layout, which then owns it.
Import_Buttons Make_Import_Buttons(QWidget* dialog, const QString& next_caption)
{
    Import_Buttons b;
    b.Reason = Make_Label(dialog, "lblImportReason", QString());
    b.Reason->setWordWrap(true);
    b.Back = Make_Button(dialog, "cmdBack", QStringLiteral("< &Назад"));
    b.Next = Make_Button(dialog, "cmdNext", next_caption);
    b.Import = Make_Button(dialog, "cmdImport", QStringLiteral("&Импортировать"));
    b.Cancel = Make_Button(dialog, "cmdCancel", QStringLiteral("Отмена"));
    b.Row = new QHBoxLayout;
    // The reason takes all the spare width, which gives its wrapped text room and keeps the
    // buttons at the end of the row.
    b.Row->addWidget(b.Reason, 1);
    for (QPushButton* button : {b.Back, b.Next, b.Import, b.Cancel})
        b.Row->addWidget(button);
    return b;
}

// An empty result means the user has already been told why, so the caller can simply stay where it
// is. Errors with a number other than 0 pass on to the caller.
std::optional<QList<Sheet_Table>> Read_Import_Book(const QString& path, const QString& title)
{
    try {
        // Lives only inside the try block, so the busy pointer is gone before the message box
        // below appears.
        clsBusy_Pointer busy;
        return Read_Sheet_Book(path);
    } catch (const clsError& e) {
        // What is wrong with the file is the user's to know, not the program's fault.
        if (e.Number() != 0)
            throw;
        Msg_Box(e.Description(), Msg_Buttons::OK, Msg_Icon::Exclamation, title);
        return std::nullopt;
    }
}

QString Sheet_Summary(const QList<Sheet_Table>& book, int sheet)
{
    const Sheet_Table& table = book[sheet];
    // The numbers are made strings so that one arg call fills all the places at once: a sheet
    // named "%2" keeps its name.
    QString text = QStringLiteral("Лист «%1»: заполнено строк %2, столбцов %3.")
                       .arg(table.Sheet_Name, QString::number(table.Row_Count()), QString::number(table.Column_Count));
    if (book.size() > 1)
        text += QStringLiteral(" Листов в книге: %1.").arg(book.size());
    return text;
}

// Reads the book a second time, into a list of its own, and replaces book only at the end. On
// every failure book keeps its former contents.
bool Read_Book_By_Office(const QString& path, QList<Sheet_Table>& book, const QString& title)
{
    QList<Sheet_Table> read;
    try {
        clsBusy_Pointer busy;
        read = Read_Sheet_Book_By_Office(path);
    } catch (const clsError& e) {
        if (e.Number() != 0)
            throw;
        Msg_Box(e.Description()
                    + QStringLiteral("\nЗначения формул не прочитаны: откройте файл в табличном редакторе, сохраните "
                                     "его в формате .xlsx и импортируйте снова."),
                Msg_Buttons::OK, Msg_Icon::Exclamation, title);
        return false;
    }
    // With another number of sheets, a sheet position the caller holds could mean a different
    // sheet or none. This case returns false without a message.
    if (read.size() != book.size())
        return false;
    book = std::move(read);
    return true;
}

QString Cell_Shown(const Sheet_Cell& cell)
{
    switch (cell.Type) {
    case Sheet_Cell::Kind::Empty: return {};
    case Sheet_Cell::Kind::Text: return cell.Text;
    case Sheet_Cell::Kind::Number: return Shown_Mass(cell.Number);
    // A formula without a stored result is not shown as an empty cell, so the user can see that a
    // value is lacking there.
    case Sheet_Cell::Kind::Unevaluated: return QStringLiteral("(формула без значения)");
    }
    return {};
}

// Equal looks must give equal hashes, so only fields that take part in comparing two looks may be
// mixed in.
size_t qHash(const clsSize_Cache_Delegate::Look& look, size_t seed)
{
    return qHashMulti(seed, look.Text, look.Features, look.Check, look.Alignment, look.Direction, look.Width);
}

// Measures each distinct look once and takes the size from m_Sizes afterwards, so a text repeated
// down a column of constant width costs one measurement. A size set on the item itself comes first
// and bypasses the cache.
QSize clsSize_Cache_Delegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant fixed = index.data(Qt::SizeHintRole);
    if (fixed.isValid())
        return qvariant_cast<QSize>(fixed);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The icon is not part of the key: two cells with the same text but different icons would
    // share one size, so such cells go to the base class.
    if (!opt.icon.isNull())
        return QStyledItemDelegate::sizeHint(option, index);
    // The sizes are those of one font.
    if (opt.font != m_Font) {
        m_Sizes.clear();
        m_Font = opt.font;
    }
    // The width belongs to the key because wrapped text needs more height in a narrower column.
    Look look{opt.text, int(opt.features), int(opt.checkState), int(opt.displayAlignment), int(opt.direction),
              opt.rect.width()};
    const auto found = m_Sizes.constFind(look);
    if (found != m_Sizes.cend())
        return *found;
    const QWidget* widget = opt.widget;
    // Asks the style directly, as opt is already filled; without a widget the application's style
    // is used.
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
    m_Sizes.insert(std::move(look), size);
    return size;
}

// Each field gets a column box at the same position in m_cboColumn, so the field numbers of Column
// and Set_Column are positions in fields, counted from 0.
clsSheet_Choice::clsSheet_Choice(QWidget* parent, const QStringList& fields, const QString& first_row_caption,
                                 const QString& sheet_tip)
    : QWidget(parent), m_Fields(fields)
{
    m_txtFile = Make_Text(this, "txtFile");
    m_txtFile->setReadOnly(true);
    m_cmdBrowse = Make_Button(this, "cmdBrowse", QStringLiteral("Об&зор..."));
    auto* file_row = new QHBoxLayout;
    file_row->addWidget(new QLabel(QStringLiteral("Файл:"), this));
    file_row->addWidget(m_txtFile, 1);
    file_row->addWidget(m_cmdBrowse);
    m_cboSheet = new QComboBox(this);
    m_cboSheet->setObjectName(QStringLiteral("cboSheet"));
    m_cboSheet->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_cboSheet->setToolTip(sheet_tip);
    m_lblSheet = Make_Label(this, "lblSheet", QString());
    auto* sheet_label = new QLabel(QStringLiteral("&Лист:"), this);
    sheet_label->setBuddy(m_cboSheet);
    auto* sheet_row = new QHBoxLayout;
    sheet_row->addWidget(sheet_label);
    sheet_row->addWidget(m_cboSheet);
    sheet_row->addWidget(m_lblSheet, 1);
    connect(m_cboSheet, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Clearing the box reports the index -1, which is no sheet.
        if (!m_Filling && index >= 0)
            emit Sheet_Chosen(index);
    });

    auto* columns = new QGridLayout;
    for (int f = 0; f < fields.size(); ++f) {
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("cboColumn%1").arg(f + 1));
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        box->setMinimumContentsLength(14);
        box->setToolTip(QStringLiteral("Столбец файла, в котором указано: ") + fields[f].toLower());
        m_cboColumn.push_back(box);
        auto* label = new QLabel(fields[f] + u':', this);
        label->setBuddy(box);
        // Four fields to a grid row, each with a label and a box: field 5 goes to row 1, columns 2
        // and 3.
        columns->addWidget(label, f / 4, (f % 4) * 2);
        columns->addWidget(box, f / 4, (f % 4) * 2 + 1);
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_Filling) {
                Show_Rows();
                emit Layout_Changed();
            }
        });
    }
    m_spnFirstRow = new QSpinBox(this);
    m_spnFirstRow->setObjectName(QStringLiteral("spnFirstRow"));
    // Only a starting range; Show_Sheet widens it when the number of rows is known.
    m_spnFirstRow->setRange(1, 1);
    m_spnFirstRow->setToolTip(QStringLiteral("Строки выше неё (заголовки) не читаются"));
    auto* first_label = new QLabel(first_row_caption, this);
    first_label->setBuddy(m_spnFirstRow);
    // Rounds up to the first row below the fields: 8 fields give 11 / 4 = 2, 9 fields give 12 / 4
    // = 3.
    const int last_row = int(fields.size() + 3) / 4;
    columns->addWidget(first_label, last_row, 0);
    columns->addWidget(m_spnFirstRow, last_row, 1);
    connect(m_spnFirstRow, &QSpinBox::valueChanged, this, [this] {
        if (!m_Filling) {
            Show_Rows();
            emit Layout_Changed();
        }
    });
    m_grdRows = Make_Import_Table(this, "grdRows", {});
    m_grdRows->horizontalHeader()->setStretchLastSection(false);
    // The rows keep the numbers the spreadsheet gives them.
    m_grdRows->verticalHeader()->show();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(file_row);
    layout->addLayout(sheet_row);
    layout->addLayout(columns);
    layout->addWidget(m_grdRows, 1);
}

// Fills the file name and the list of sheets only. Sheet_Chosen is held back meanwhile, so the
// caller has to call Show_Sheet itself to show the rows.
void clsSheet_Choice::Set_Book(const QString& path, const QList<Sheet_Table>& book, int sheet)
{
    m_txtFile->setText(QDir::toNativeSeparators(path));
    m_Filling = true;
    m_cboSheet->clear();
    for (const Sheet_Table& table : book)
        m_cboSheet->addItem(table.Sheet_Name);
    m_cboSheet->setCurrentIndex(sheet);
    m_cboSheet->setEnabled(book.size() > 1);
    m_Filling = false;
}

void clsSheet_Choice::Show_Sheet(const Sheet_Table& table, const QString& sheet_text, const std::vector<int>& columns,
                                 int first_row)
{
    // Only the address is kept. The table must stay alive and in its place while the panel is in
    // use, because Show_Rows reads it again after each change of a column or of the first row.
    m_Table = &table;
    m_lblSheet->setText(sheet_text);
    m_Filling = true;
    for (std::size_t f = 0; f < m_cboColumn.size(); ++f) {
        QComboBox* box = m_cboColumn[f];
        box->clear();
        // The data of each entry is the column number counted from 1; 0 means that the field has
        // no column.
        box->addItem(QStringLiteral("(нет)"), 0);
        for (int c = 1; c <= table.Column_Count; ++c) {
            // The heading is taken from the row just above the first one read: with first_row 3
            // that is row 2. With first_row 1 there is no such row and the letters stand alone.
            const QString header = first_row > 1 ? Cell_Shown(table.Cell(first_row - 1, c)) : QString();
            box->addItem(header.isEmpty() ? Column_Letters(c) : Column_Letters(c) + QStringLiteral(" — ") + header, c);
        }
        // A column that the sheet lacks is not found; the -1 becomes 0, the entry for no column.
        // Fields beyond the end of columns get the same entry.
        box->setCurrentIndex(std::max(0, box->findData(f < columns.size() ? columns[f] : 0)));
    }
    // The range is set before the value: after a sheet of 10 rows, a first row of 20 would
    // otherwise be cut to 10. An empty sheet still allows row 1, and a first_row past the end
    // becomes the last row.
    m_spnFirstRow->setRange(1, std::max(1, table.Row_Count()));
    m_spnFirstRow->setValue(std::min(first_row, std::max(1, table.Row_Count())));
    m_Filling = false;
    // The boxes' own handlers were held back, so the grid is drawn here, once for all the changes.
    Show_Rows();
}

// Before the first Show_Sheet the box is empty; its invalid data becomes 0, the same as no column.
int clsSheet_Choice::Column(int field) const { return m_cboColumn[std::size_t(field)]->currentData().toInt(); }

// m_Filling is not set here, so a change counts as the user's: the rows are redrawn and
// Layout_Changed is sent.
void clsSheet_Choice::Set_Column(int field, int column)
{
    QComboBox* box = cboColumn(field);
    const int index = box->findData(column);
    if (index >= 0) {
        box->setCurrentIndex(index);
    } else {
        // A column outside the sheet is added by its letters alone, so that the field can still
        // hold it.
        box->addItem(Column_Letters(column), column);
        box->setCurrentIndex(box->count() - 1);
    }
}

int clsSheet_Choice::First_Row() const { return m_spnFirstRow->value(); }

void clsSheet_Choice::Show_Rows()
{
    static const Sheet_Table none;
    // Without a table an empty one is used, which leaves the grid with no rows or columns.
    const Sheet_Table& table = m_Table ? *m_Table : none;
    // The grid is a preview: rows after the first Preview_Rows are not shown, though the first row
    // may be set beyond them.
    const int rows = std::min(table.Row_Count(), Preview_Rows);
    const int first_row = First_Row();
    m_grdRows->clear();
    m_grdRows->setRowCount(rows);
    m_grdRows->setColumnCount(table.Column_Count);
    QStringList headers;
    for (int c = 1; c <= table.Column_Count; ++c) {
        QString header = Column_Letters(c);
        // Several fields may point to one column; each then adds its name after the letters.
        for (std::size_t f = 0; f < m_cboColumn.size(); ++f)
            if (Column(int(f)) == c)
                header += QStringLiteral(": ") + m_Fields[qsizetype(f)];
        headers << header;
    }
    m_grdRows->setHorizontalHeaderLabels(headers);
    const QBrush skipped = palette().brush(QPalette::Disabled, QPalette::Text);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= table.Column_Count; ++c) {
            const Sheet_Cell& cell = table.Cell(r, c);
            QTableWidgetItem* item = Import_Item(Cell_Shown(cell), cell.Type == Sheet_Cell::Kind::Number);
            if (r < first_row)
                item->setForeground(skipped);
            // The sheet counts rows and columns from 1, the grid from 0. The grid takes ownership
            // of the item.
            m_grdRows->setItem(r - 1, c - 1, item);
        }
    }
    m_grdRows->resizeColumnsToContents();
}

clsMissing_Choices::clsMissing_Choices(QWidget* parent, const char* grid_name, const QStringList& headers,
                                       const QString& skip_text, const QString& skip_tip)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fraMissing"));
    m_Grid = Make_Import_Table(this, grid_name, headers);
    m_Grid->setWordWrap(true);
    m_cmdPickProduct = Make_Button(this, "cmdPickProduct", QStringLiteral("&Выбрать продукт..."));
    m_cmdPickProduct->setToolTip(QStringLiteral("Взять для всех строк этого наименования продукт из базы"));
    m_cmdCreateProduct = Make_Button(this, "cmdCreateProduct", QStringLiteral("&Создать продукт"));
    m_cmdCreateProduct->setToolTip(QStringLiteral("Добавить в базу продуктов новый продукт с этим наименованием"));
    m_cmdSkipLine = Make_Button(this, "cmdSkipLine", skip_text);
    m_cmdSkipLine->setToolTip(skip_tip);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_cmdPickProduct, m_cmdCreateProduct, m_cmdSkipLine})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_Grid, 1);
    layout->addLayout(buttons);
    // With no current row the signals carry -1, so a receiver has to allow for it, as Pick does.
    connect(m_cmdPickProduct, &QPushButton::clicked, this, [this] { emit Pick_Requested(m_Grid->currentRow()); });
    connect(m_cmdCreateProduct, &QPushButton::clicked, this, [this] { emit Create_Requested(m_Grid->currentRow()); });
    connect(m_cmdSkipLine, &QPushButton::clicked, this, [this] { emit Skip_Requested(m_Grid->currentRow()); });
}

// Lets the user pick a product for the given row; column only decides under which cell the picker
// opens. A row outside the grid, -1 included, is ignored, and leaving the picker without a choice
// sends no signal.
void clsMissing_Choices::Pick(int row, int column)
{
    if (row < 0 || row >= m_Grid->rowCount())
        return;
    // visualRect counts from the viewport, not from the whole table with its header, so the
    // viewport also does the conversion to screen coordinates.
    const QRect cell = m_Grid->visualRect(m_Grid->model()->index(row, column));
    const auto picked = Pick_Product(window(), m_Grid->viewport()->mapToGlobal(cell.bottomLeft()));
    if (picked)
        emit Product_Chosen(row, Product_Row{picked->Code, picked->Name, picked->Full_Name});
}
