#include "recipe_editor/frm_import.h"

#include "controls/control_makers.h"
#include "controls/guard.h"
#include "model/busy_pointer.h"
#include "model/messages.h"
#include "product_base/import_products.h"
#include "widgets/product_picker.h"
#include "recipes/dish_check.h"
#include "recipes/import_store.h"
#include "recipes/sheets/office_read.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* Module = "frmImport";
const QString Title = Recipes_Title;

enum Dish_Column { Dish_Row, Dish_Name, Dish_Out, Dish_Action, Dish_Replace, Dish_Products, Dish_Note, Dish_Columns };
enum Line_Column { Line_Row, Line_Code, Line_Name, Line_Gross, Line_Net, Line_Match, Line_Unit, Line_Columns };
enum Missing_Column { Missing_Name, Missing_Unit, Missing_Lines, Missing_Choice_Column, Missing_Columns };

void Refuse(const QString& text) { Msg_Box(text, Msg_Buttons::OK, Msg_Icon::Exclamation, Title); }

QTableWidget* Make_Table(QWidget* parent, const char* name, const QStringList& headers)
{
    auto* table = new QTableWidget(parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setColumnCount(int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// A cell's size worked out once for each look it has: the dish grid sizes its 1000s of rows and
// columns to their contents, most cells of a column read alike ("будет добавлено"), and each
// size is a text layout. What the style measures (the text, the font, the check box, the
// alignment, the wrap width) makes the key; a cell with an icon is measured every time.
struct Cell_Look
{
    QString Text;
    int Features, Check, Alignment, Direction, Width;
    bool operator==(const Cell_Look&) const = default;
};

size_t qHash(const Cell_Look& look, size_t seed = 0)
{
    return qHashMulti(seed, look.Text, look.Features, look.Check, look.Alignment, look.Direction, look.Width);
}

class clsSize_Cache_Delegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void Clear() { m_Sizes.clear(); }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QVariant fixed = index.data(Qt::SizeHintRole);
        if (fixed.isValid())
            return qvariant_cast<QSize>(fixed);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (!opt.icon.isNull())
            return QStyledItemDelegate::sizeHint(option, index);
        // The sizes are those of one font.
        if (opt.font != m_Font) {
            m_Sizes.clear();
            m_Font = opt.font;
        }
        Cell_Look look{opt.text,           int(opt.features),  int(opt.checkState),
                       int(opt.displayAlignment), int(opt.direction), opt.rect.width()};
        const auto found = m_Sizes.constFind(look);
        if (found != m_Sizes.cend())
            return *found;
        const QWidget* widget = opt.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
        m_Sizes.insert(std::move(look), size);
        return size;
    }

private:
    mutable QFont m_Font;
    mutable QHash<Cell_Look, QSize> m_Sizes;
};

QTableWidgetItem* Item(const QString& text, bool right = false)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QString Cell_Shown(const Sheet_Cell& cell)
{
    switch (cell.Type) {
    case Sheet_Cell::Kind::Empty: return {};
    case Sheet_Cell::Kind::Text: return cell.Text;
    case Sheet_Cell::Kind::Number: return Shown_Mass(cell.Number);
    case Sheet_Cell::Kind::Unevaluated: return QStringLiteral("(формула без значения)");
    }
    return {};
}

QString Match_Text(const Import_Line& line)
{
    if (line.Skipped)
        return QStringLiteral("строка исключена");
    switch (line.Match) {
    case Product_Match::By_Code: return QStringLiteral("по коду");
    case Product_Match::By_Name: return QStringLiteral("по наименованию");
    case Product_Match::Remembered: return QStringLiteral("по прошлому выбору");
    case Product_Match::Chosen: return QStringLiteral("выбран");
    case Product_Match::None: break;
    }
    return line.Missing >= 0 ? QStringLiteral("нет в базе") : QStringLiteral("не найден");
}

QString Rows_Text(const QList<int>& rows)
{
    QStringList texts;
    for (const int row : rows)
        texts << QString::number(row);
    return texts.join(QStringLiteral(", "));
}

}

frmImport::frmImport(const Recipe_Base& base, QWidget* parent) : QDialog(parent), m_Base(base)
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Импорт рецептур в базу «%1»").arg(base.Name));
    Build_Controls();
    resize(960, 680);
}

int frmImport::Step() const { return m_Steps->currentIndex(); }

const Sheet_Table& frmImport::Table() const
{
    static const Sheet_Table none;
    return m_Sheet >= 0 && m_Sheet < m_Book.size() ? m_Book[m_Sheet] : none;
}

QString frmImport::Action_Text(const Import_Dish& dish)
{
    if (!dish.Problem.isEmpty())
        return QStringLiteral("не будет добавлено");
    if (dish.Open_Lines > 0)
        return QStringLiteral("ждёт выбора продукта");
    if (dish.Existing.isEmpty())
        return QStringLiteral("будет добавлено");
    return dish.Replace ? QStringLiteral("заменит блюдо базы") : QStringLiteral("останется как в базе");
}

QString frmImport::Note_Text(const Import_Dish& dish, const Import_Plan& plan)
{
    if (!dish.Problem.isEmpty())
        return dish.Problem;
    QStringList notes;
    if (dish.Open_Lines > 0) {
        QStringList names;
        for (const Import_Line& line : dish.Lines)
            if (line.Missing >= 0 && plan.Missing[line.Missing].Choice == Missing_Choice::Open
                && !names.contains(plan.Missing[line.Missing].Caption()))
                names << plan.Missing[line.Missing].Caption();
        notes << QStringLiteral("Нет в базе продуктов: ") + names.join(QStringLiteral(", "))
                     + QStringLiteral(" — выберите в списке выше, что с ними делать.");
    }
    QList<int> skipped;
    for (const Import_Line& line : dish.Lines)
        if (line.Skipped)
            skipped << line.Row;
    if (!skipped.isEmpty())
        notes << QStringLiteral("Добавится без строк: ") + Rows_Text(skipped) + u'.';
    if (!dish.Net_Above_Gross.isEmpty())
        notes << QStringLiteral("Нетто больше брутто в строках: ") + Rows_Text(dish.Net_Above_Gross) + u'.';
    if (!dish.Unit_Doubts.isEmpty())
        notes << QStringLiteral("Единица файла не совпадает с единицей цены продукта в строках: ")
                     + Rows_Text(dish.Unit_Doubts) + QStringLiteral(" — массы будут взяты как в файле.");
    if (!dish.Existing.isEmpty())
        notes << QStringLiteral("В базе уже есть блюдо «") + dish.Existing + QStringLiteral("».");
    return notes.join(u' ');
}

QString frmImport::Choice_Text(const Missing_Product& missing)
{
    switch (missing.Choice) {
    case Missing_Choice::Open: return QStringLiteral("не выбрано");
    case Missing_Choice::Product:
        return QStringLiteral("продукт «") + (missing.Product.Full_Name.isEmpty() ? missing.Product.Short_Name
                                                                                  : missing.Product.Full_Name)
               + QStringLiteral("», код ") + QString::number(missing.Product.Code);
    case Missing_Choice::Create: return QStringLiteral("будет создан новый продукт");
    case Missing_Choice::Skip: return QStringLiteral("без этой строки");
    }
    return {};
}

void frmImport::Build_Controls()
{
    m_Steps = new QStackedWidget(this);

    auto* file_step = new QWidget(m_Steps);
    m_txtFile = Make_Text(file_step, "txtFile");
    m_txtFile->setReadOnly(true);
    m_cmdBrowse = Make_Button(file_step, "cmdBrowse", QStringLiteral("Об&зор..."));
    auto* file_row = new QHBoxLayout;
    file_row->addWidget(new QLabel(QStringLiteral("Файл:"), file_step));
    file_row->addWidget(m_txtFile, 1);
    file_row->addWidget(m_cmdBrowse);
    m_cboSheet = new QComboBox(file_step);
    m_cboSheet->setObjectName(QStringLiteral("cboSheet"));
    m_cboSheet->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_cboSheet->setToolTip(QStringLiteral("Лист книги, на котором записаны рецептуры"));
    m_lblSheet = Make_Label(file_step, "lblSheet", QString());
    auto* sheet_label = new QLabel(QStringLiteral("&Лист:"), file_step);
    sheet_label->setBuddy(m_cboSheet);
    auto* sheet_row = new QHBoxLayout;
    sheet_row->addWidget(sheet_label);
    sheet_row->addWidget(m_cboSheet);
    sheet_row->addWidget(m_lblSheet, 1);
    connect(m_cboSheet, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_Filling && index >= 0)
            Guarded(Module, "cboSheet_Click", [&] { Set_Sheet(index); });
    });

    auto* columns = new QGridLayout;
    for (int f = 0; f < Import_Field_Count; ++f) {
        auto* box = new QComboBox(file_step);
        box->setObjectName(QStringLiteral("cboColumn%1").arg(f + 1));
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        box->setMinimumContentsLength(14);
        box->setToolTip(QStringLiteral("Столбец файла, в котором указано: ") + Field_Caption(Import_Field(f)).toLower());
        m_cboColumn[std::size_t(f)] = box;
        auto* label = new QLabel(Field_Caption(Import_Field(f)) + u':', file_step);
        label->setBuddy(box);
        columns->addWidget(label, f / 4, (f % 4) * 2);
        columns->addWidget(box, f / 4, (f % 4) * 2 + 1);
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_Filling)
                Show_Rows();
        });
    }
    m_spnFirstRow = new QSpinBox(file_step);
    m_spnFirstRow->setObjectName(QStringLiteral("spnFirstRow"));
    m_spnFirstRow->setRange(1, 1);
    m_spnFirstRow->setToolTip(QStringLiteral("Строки выше неё (заголовки) не читаются"));
    auto* first_label = new QLabel(QStringLiteral("Рецептуры со строки:"), file_step);
    first_label->setBuddy(m_spnFirstRow);
    columns->addWidget(first_label, 2, 0);
    columns->addWidget(m_spnFirstRow, 2, 1);
    connect(m_spnFirstRow, &QSpinBox::valueChanged, this, [this] {
        if (!m_Filling)
            Show_Rows();
    });
    m_grdRows = Make_Table(file_step, "grdRows", {});
    m_grdRows->horizontalHeader()->setStretchLastSection(false);
    // The rows keep the numbers the spreadsheet gives them.
    m_grdRows->verticalHeader()->show();
    auto* file_layout = new QVBoxLayout(file_step);
    file_layout->addLayout(file_row);
    file_layout->addLayout(sheet_row);
    file_layout->addLayout(columns);
    file_layout->addWidget(m_grdRows, 1);

    auto* plan_step = new QWidget(m_Steps);
    m_lblSummary = Make_Label(plan_step, "lblSummary", QString());
    m_lblSummary->setWordWrap(true);
    m_chkReplaceAll = new QCheckBox(QStringLiteral("&Заменять блюда, которые уже есть в базе"), plan_step);
    m_chkReplaceAll->setObjectName(QStringLiteral("chkReplaceAll"));
    auto* split = new QSplitter(Qt::Vertical, plan_step);

    m_fraMissing = new QWidget(split);
    m_fraMissing->setObjectName(QStringLiteral("fraMissing"));
    m_grdMissing = Make_Table(m_fraMissing, "grdMissing",
                              {QStringLiteral("Нет в базе продуктов"), QStringLiteral("Ед. в файле"),
                               QStringLiteral("Блюда и строки"), QStringLiteral("Что сделать")});
    m_grdMissing->setWordWrap(true);
    m_cmdPickProduct = Make_Button(m_fraMissing, "cmdPickProduct", QStringLiteral("&Выбрать продукт..."));
    m_cmdPickProduct->setToolTip(QStringLiteral("Взять для всех строк этого наименования продукт из базы"));
    m_cmdCreateProduct = Make_Button(m_fraMissing, "cmdCreateProduct", QStringLiteral("&Создать продукт"));
    m_cmdCreateProduct->setToolTip(QStringLiteral("Добавить в базу продуктов новый продукт с этим наименованием"));
    m_cmdSkipLine = Make_Button(m_fraMissing, "cmdSkipLine", QStringLiteral("&Без этой строки"));
    m_cmdSkipLine->setToolTip(QStringLiteral("Добавить блюда без строк этого продукта"));
    auto* missing_buttons = new QHBoxLayout;
    for (QPushButton* button : {m_cmdPickProduct, m_cmdCreateProduct, m_cmdSkipLine})
        missing_buttons->addWidget(button);
    missing_buttons->addStretch(1);
    auto* missing_layout = new QVBoxLayout(m_fraMissing);
    missing_layout->setContentsMargins(0, 0, 0, 0);
    missing_layout->addWidget(m_grdMissing, 1);
    missing_layout->addLayout(missing_buttons);

    m_grdDishes = Make_Table(split, "grdDishes",
                             {QStringLiteral("Строка"), QStringLiteral("Блюдо"), QStringLiteral("Выход"),
                              QStringLiteral("Что будет"), QStringLiteral("Заменить"), QStringLiteral("Продукты"),
                              QStringLiteral("Замечание")});
    // A long remark wraps in its row, and is whole in its tooltip.
    m_grdDishes->setWordWrap(true);
    m_grdDishes->setTextElideMode(Qt::ElideNone);
    m_grdDishes->setItemDelegate(new clsSize_Cache_Delegate(m_grdDishes));
    m_grdLines = Make_Table(split, "grdLines",
                            {QStringLiteral("Строка"), QStringLiteral("Код"), QStringLiteral("Продукт"),
                             QStringLiteral("Брутто"), QStringLiteral("Нетто"), QStringLiteral("Продукт найден"),
                             QStringLiteral("Ед.")});
    m_grdLines->horizontalHeaderItem(Line_Unit)->setToolTip(
        QStringLiteral("Единица масс продукта в базе, по его цене"));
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

    m_Steps->addWidget(file_step);
    m_Steps->addWidget(plan_step);

    m_lblImportReason = Make_Label(this, "lblImportReason", QString());
    m_lblImportReason->setWordWrap(true);
    m_cmdBack = Make_Button(this, "cmdBack", QStringLiteral("< &Назад"));
    m_cmdNext = Make_Button(this, "cmdNext", QStringLiteral("&Далее >"));
    m_cmdImport = Make_Button(this, "cmdImport", QStringLiteral("&Импортировать"));
    m_cmdCancel = Make_Button(this, "cmdCancel", QStringLiteral("Отмена"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_lblImportReason, 1);
    for (QPushButton* button : {m_cmdBack, m_cmdNext, m_cmdImport, m_cmdCancel})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Steps, 1);
    layout->addLayout(buttons);

    connect(m_cmdBrowse, &QPushButton::clicked, this, [this] {
        const QString path = Choose_File(QStringLiteral("Импорт рецептур"), m_Path, File_Kind::Table_To_Read);
        if (!path.isEmpty())
            Open_File(path);
    });
    connect(m_cmdNext, &QPushButton::clicked, this, [this] { Next(); });
    connect(m_cmdBack, &QPushButton::clicked, this, [this] { Back(); });
    connect(m_cmdImport, &QPushButton::clicked, this, [this] { Import(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_chkReplaceAll, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_Filling)
            Set_Replace_All(on);
    });
    connect(m_cmdPickProduct, &QPushButton::clicked, this, [this] { Pick(m_grdMissing->currentRow()); });
    connect(m_cmdCreateProduct, &QPushButton::clicked, this,
            [this] { Settle(m_grdMissing->currentRow(), Missing_Choice::Create); });
    connect(m_cmdSkipLine, &QPushButton::clicked, this,
            [this] { Settle(m_grdMissing->currentRow(), Missing_Choice::Skip); });
    connect(m_grdDishes, &QTableWidget::currentCellChanged, this, [this](int row) { Show_Dish_Lines(row); });
    connect(m_grdDishes, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_Filling && item->column() == Dish_Replace)
            Set_Replace(item->row(), item->checkState() == Qt::Checked);
    });
    Back();
    m_cmdNext->setEnabled(false);
}

bool frmImport::Open_File(const QString& path)
{
    bool read = false;
    Guarded(Module, "Open_File", [&] {
        QList<Sheet_Table> book;
        try {
            clsBusy_Pointer busy;
            book = Read_Sheet_Book(path);
        } catch (const clsError& e) {
            // What is wrong with the file is the user's to know, not the program's place.
            if (e.Number() != 0)
                throw;
            Refuse(e.Description());
            return;
        }
        m_Path = path;
        m_Book = std::move(book);
        m_Read_By_Office = false;
        m_txtFile->setText(QDir::toNativeSeparators(path));
        const int sheet = Guess_Sheet(m_Book);
        m_Filling = true;
        m_cboSheet->clear();
        for (const Sheet_Table& table : m_Book)
            m_cboSheet->addItem(table.Sheet_Name);
        m_cboSheet->setCurrentIndex(sheet);
        m_cboSheet->setEnabled(m_Book.size() > 1);
        m_Filling = false;
        Set_Sheet(sheet);
        // The preview shows the masses formulas give, not cells left empty by the reader.
        if (Read_Again_By_Office(m_Path, Table(), Layout()))
            Read_By_Office();
        read = true;
    });
    return read;
}

void frmImport::Set_Sheet(int index)
{
    if (index < 0 || index >= m_Book.size())
        return;
    m_Sheet = index;
    const Sheet_Table& table = Table();
    QString sheet_text = QStringLiteral("Лист «%1»: заполнено строк %2, столбцов %3.")
                             .arg(table.Sheet_Name, QString::number(table.Row_Count()), QString::number(table.Column_Count));
    if (m_Book.size() > 1)
        sheet_text += QStringLiteral(" Листов в книге: %1.").arg(m_Book.size());
    const Import_Layout layout = Guess_Layout(table);
    if (!layout.Mass_Unit.isEmpty())
        sheet_text += QStringLiteral(" Массы в файле: ") + layout.Mass_Unit + u'.';
    m_lblSheet->setText(sheet_text);
    m_Filling = true;
    if (m_cboSheet->currentIndex() != index)
        m_cboSheet->setCurrentIndex(index);
    for (int f = 0; f < Import_Field_Count; ++f) {
        QComboBox* box = m_cboColumn[std::size_t(f)];
        box->clear();
        box->addItem(QStringLiteral("(нет)"), 0);
        for (int c = 1; c <= table.Column_Count; ++c) {
            const QString header = layout.First_Row > 1 ? Cell_Shown(table.Cell(layout.First_Row - 1, c)) : QString();
            box->addItem(header.isEmpty() ? Column_Letters(c) : Column_Letters(c) + QStringLiteral(" — ") + header, c);
        }
        box->setCurrentIndex(std::max(0, box->findData(layout.Column[std::size_t(f)])));
    }
    m_spnFirstRow->setRange(1, std::max(1, table.Row_Count()));
    m_spnFirstRow->setValue(std::min(layout.First_Row, std::max(1, table.Row_Count())));
    m_Filling = false;
    Back();
    Show_Rows();
    m_cmdNext->setEnabled(true);
}

Import_Layout frmImport::Layout() const
{
    Import_Layout layout;
    for (int f = 0; f < Import_Field_Count; ++f)
        layout.Column[std::size_t(f)] = m_cboColumn[std::size_t(f)]->currentData().toInt();
    layout.First_Row = m_spnFirstRow->value();
    // The unit of the mass headings comes with the header row the columns were guessed from.
    const Import_Layout guessed = Guess_Layout(Table());
    if (layout[Import_Field::Gross] == guessed[Import_Field::Gross] && layout.First_Row == guessed.First_Row)
        layout.Mass_Unit = guessed.Mass_Unit;
    return layout;
}

void frmImport::Set_Column(Import_Field field, int column)
{
    QComboBox* box = cboColumn(field);
    const int index = box->findData(column);
    // A column the file does not have stays chosen, so that the check names it.
    if (index >= 0) {
        box->setCurrentIndex(index);
    } else {
        box->addItem(Column_Letters(column), column);
        box->setCurrentIndex(box->count() - 1);
    }
}

void frmImport::Show_Rows()
{
    const Sheet_Table& table = Table();
    const Import_Layout layout = Layout();
    const int rows = std::min(table.Row_Count(), Preview_Rows);
    m_grdRows->clear();
    m_grdRows->setRowCount(rows);
    m_grdRows->setColumnCount(table.Column_Count);
    QStringList headers;
    for (int c = 1; c <= table.Column_Count; ++c) {
        QString header = Column_Letters(c);
        for (int f = 0; f < Import_Field_Count; ++f)
            if (layout.Column[std::size_t(f)] == c)
                header += QStringLiteral(": ") + Field_Caption(Import_Field(f));
        headers << header;
    }
    m_grdRows->setHorizontalHeaderLabels(headers);
    const QBrush skipped = palette().brush(QPalette::Disabled, QPalette::Text);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= table.Column_Count; ++c) {
            const Sheet_Cell& cell = table.Cell(r, c);
            QTableWidgetItem* item = Item(Cell_Shown(cell), cell.Type == Sheet_Cell::Kind::Number);
            if (r < layout.First_Row)
                item->setForeground(skipped);
            m_grdRows->setItem(r - 1, c - 1, item);
        }
    }
    m_grdRows->resizeColumnsToContents();
}

bool frmImport::Next()
{
    bool planned = false;
    Guarded(Module, "cmdNext_Click", [&] {
        const Import_Layout layout = Layout();
        if (const auto error = Layout_Error(layout, Table())) {
            QString text = *error;
            // Cards on another sheet are the likeliest reason of a missing column.
            if (m_Book.size() > 1 && !Header_Layout(Table()))
                text += QStringLiteral("\nВ книге листов: %1 — проверьте, что выбран лист с рецептурами.")
                            .arg(m_Book.size());
            Refuse(text);
            return;
        }
        if (!m_Read_By_Office && Read_Again_By_Office(m_Path, Table(), layout))
            Read_By_Office();
        {
            clsBusy_Pointer busy;
            m_Memory = Load_Import_Memory();
            m_Plan = Plan_Import(Table(), layout, Load_Products(), Dish_Names(m_Base.Table), m_Memory);
        }
        m_Filling = true;
        m_chkReplaceAll->setChecked(false);
        m_Filling = false;
        m_Steps->setCurrentIndex(1);
        m_cmdBack->setEnabled(true);
        m_cmdNext->setEnabled(false);
        Show_Plan();
        planned = true;
    });
    return planned;
}

void frmImport::Read_By_Office()
{
    m_Read_By_Office = true;
    QList<Sheet_Table> book;
    try {
        clsBusy_Pointer busy;
        book = Read_Sheet_Book_By_Office(m_Path);
    } catch (const clsError& e) {
        if (e.Number() != 0)
            throw;
        Refuse(e.Description()
               + QStringLiteral("\nЗначения формул не прочитаны: откройте файл в табличном редакторе, сохраните "
                                "его в формате .xlsx и импортируйте снова."));
        return;
    }
    // The same workbook: its sheets in the same order, so the sheet and columns chosen stand.
    if (book.size() != m_Book.size())
        return;
    m_Book = std::move(book);
    Show_Rows();
}

void frmImport::Back()
{
    m_Steps->setCurrentIndex(0);
    m_cmdBack->setEnabled(false);
    m_cmdNext->setEnabled(Table().Row_Count() > 0 || !m_Path.isEmpty());
    m_cmdImport->setEnabled(false);
    m_lblImportReason->clear();
}

void frmImport::Show_Plan()
{
    m_Filling = true;
    m_grdDishes->setUpdatesEnabled(false);
    // The sizes of the last file's cells are of no more use.
    static_cast<clsSize_Cache_Delegate*>(m_grdDishes->itemDelegate())->Clear();
    m_grdDishes->clearContents();
    m_grdDishes->setRowCount(int(m_Plan.Dishes.size()));
    for (int i = 0; i < m_Plan.Dishes.size(); ++i) {
        const Import_Dish& dish = m_Plan.Dishes[i];
        m_grdDishes->setItem(i, Dish_Row, Item(QString::number(dish.First_Row), true));
        m_grdDishes->setItem(i, Dish_Name, Item(dish.Recipe.Name));
        m_grdDishes->setItem(i, Dish_Out, Item(dish.Recipe.Out));
        Show_Dish(i);
    }
    // The remark takes what the other columns leave (its own width would be thrown away), and
    // its rows grow to show it whole.
    for (int c = 0; c < Dish_Columns; ++c)
        if (c != Dish_Note)
            m_grdDishes->resizeColumnToContents(c);
    m_grdDishes->horizontalHeader()->setSectionResizeMode(Dish_Note, QHeaderView::Stretch);
    m_grdDishes->resizeRowsToContents();
    m_grdDishes->setUpdatesEnabled(true);
    m_Filling = false;
    Show_Missing();
    Show_Summary();
    if (!m_Plan.Dishes.isEmpty())
        m_grdDishes->setCurrentCell(0, Dish_Name);
    // Shown whether or not the current cell changed: it may stand where the last file's did.
    Show_Dish_Lines(m_Plan.Dishes.isEmpty() ? -1 : 0);
}

void frmImport::Show_Dish(int i)
{
    const bool filling = m_Filling;
    m_Filling = true;
    const Import_Dish& dish = m_Plan.Dishes[i];
    QMap<Product_Match, int> found;
    int missing = 0, created = 0, skipped = 0;
    for (const Import_Line& line : dish.Lines) {
        if (line.Skipped)
            ++skipped;
        else if (line.Missing >= 0 && m_Plan.Missing[line.Missing].Choice == Missing_Choice::Create)
            ++created;
        else if (line.Match == Product_Match::None)
            ++missing;
        else
            ++found[line.Match];
    }
    QStringList parts;
    if (found.value(Product_Match::By_Code) > 0)
        parts << QStringLiteral("по коду %1").arg(found.value(Product_Match::By_Code));
    if (found.value(Product_Match::By_Name) > 0)
        parts << QStringLiteral("по наименованию %1").arg(found.value(Product_Match::By_Name));
    const int chosen = found.value(Product_Match::Remembered) + found.value(Product_Match::Chosen);
    if (chosen > 0)
        parts << QStringLiteral("выбрано %1").arg(chosen);
    if (created > 0)
        parts << QStringLiteral("новых %1").arg(created);
    if (missing > 0)
        parts << QStringLiteral("не найдено %1").arg(missing);
    if (skipped > 0)
        parts << QStringLiteral("исключено %1").arg(skipped);
    QString products = QString::number(dish.Recipe.Lines.size());
    if (!parts.isEmpty())
        products += QStringLiteral(": ") + parts.join(QStringLiteral(", "));
    m_grdDishes->setItem(i, Dish_Products, Item(products));
    QTableWidgetItem* replace = Item(QString());
    if (!dish.Existing.isEmpty() && dish.Problem.isEmpty()) {
        replace->setFlags(replace->flags() | Qt::ItemIsUserCheckable);
        replace->setCheckState(dish.Replace ? Qt::Checked : Qt::Unchecked);
        replace->setToolTip(QStringLiteral("В базе уже есть блюдо «%1»").arg(dish.Existing));
    }
    m_grdDishes->setItem(i, Dish_Replace, replace);
    const QString note = Note_Text(dish, m_Plan);
    QTableWidgetItem* note_item = Item(note);
    note_item->setToolTip(note);
    m_grdDishes->setItem(i, Dish_Note, note_item);
    m_grdDishes->setItem(i, Dish_Action, Item(Action_Text(dish)));
    m_Filling = filling;
}

void frmImport::Show_Missing()
{
    m_fraMissing->setVisible(!m_Plan.Missing.isEmpty());
    const int current = std::max(0, m_grdMissing->currentRow());
    m_grdMissing->setRowCount(int(m_Plan.Missing.size()));
    for (int i = 0; i < m_Plan.Missing.size(); ++i) {
        const Missing_Product& missing = m_Plan.Missing[i];
        m_grdMissing->setItem(i, Missing_Name, Item(missing.Caption()));
        m_grdMissing->setItem(i, Missing_Unit, Item(missing.Unit));
        // Each dish once, with the rows of that product in it.
        QStringList dishes;
        for (int k = 0; k < missing.Lines.size();) {
            const int dish = missing.Lines[k].first;
            QList<int> rows;
            for (; k < missing.Lines.size() && missing.Lines[k].first == dish; ++k)
                rows << m_Plan.Dishes[dish].Lines[missing.Lines[k].second].Row;
            dishes << u'«' + m_Plan.Dishes[dish].Recipe.Name
                          + (rows.size() == 1 ? QStringLiteral("» (строка ") : QStringLiteral("» (строки ")) + Rows_Text(rows)
                          + u')';
        }
        QTableWidgetItem* lines = Item(dishes.join(QStringLiteral(", ")));
        lines->setToolTip(lines->text());
        m_grdMissing->setItem(i, Missing_Lines, lines);
        m_grdMissing->setItem(i, Missing_Choice_Column, Item(Choice_Text(missing)));
    }
    m_grdMissing->resizeColumnsToContents();
    if (!m_Plan.Missing.isEmpty())
        m_grdMissing->setCurrentCell(std::min(current, int(m_Plan.Missing.size()) - 1), Missing_Name);
}

void frmImport::Show_Summary()
{
    int added = 0, replaced = 0, left = 0, refused = 0, waiting = 0;
    for (const Import_Dish& dish : m_Plan.Dishes) {
        if (!dish.Problem.isEmpty())
            ++refused;
        else if (dish.Open_Lines > 0)
            ++waiting;
        else if (dish.Existing.isEmpty())
            ++added;
        else if (dish.Replace)
            ++replaced;
        else
            ++left;
    }
    QString text = QStringLiteral("Блюд в файле: %1. Будет добавлено: %2, заменено: %3, оставлено как в базе: %4, "
                                  "ждут выбора продукта: %5, не будет добавлено из-за ошибок: %6.")
                       .arg(QString::number(m_Plan.Dishes.size()), QString::number(added), QString::number(replaced),
                            QString::number(left), QString::number(waiting), QString::number(refused));
    int open = 0;
    for (const Missing_Product& missing : m_Plan.Missing)
        open += missing.Choice == Missing_Choice::Open ? 1 : 0;
    text += QStringLiteral("\nПродукты найдены по коду: %1, по наименованию: %2, по прошлому выбору: %3, "
                           "нет в базе: %4 (не выбрано: %5).")
                .arg(QString::number(m_Plan.Count(Product_Match::By_Code)),
                     QString::number(m_Plan.Count(Product_Match::By_Name)),
                     QString::number(m_Plan.Count(Product_Match::Remembered)), QString::number(m_Plan.Missing.size()),
                     QString::number(open));
    if (!m_Plan.Stray_Rows.isEmpty())
        text += u'\n' + QStringLiteral("Не прочитаны строки без блюда: ") + m_Plan.Stray_Rows.join(u' ');
    m_lblSummary->setText(text);

    const bool can_import = added + replaced > 0;
    m_cmdImport->setEnabled(Step() == 1 && can_import);
    QString reason;
    if (Step() == 1 && !can_import) {
        if (m_Plan.Dishes.isEmpty())
            reason = QStringLiteral("Импортировать нечего: в файле нет блюд начиная со строки %1.")
                         .arg(m_Plan.Layout.First_Row);
        else if (waiting > 0)
            reason = QStringLiteral("Импортировать пока нечего: выберите, что делать с продуктами, которых нет в базе.");
        else if (left > 0)
            reason = QStringLiteral("Импортировать нечего: блюда файла уже есть в базе — отметьте те, что нужно заменить.");
        else
            reason = QStringLiteral("Импортировать нечего: ни одно блюдо нельзя добавить, причины — в столбце «Замечание».");
    }
    m_lblImportReason->setText(reason);
}

void frmImport::Show_Dish_Lines(int dish)
{
    m_grdLines->setRowCount(0);
    if (dish < 0 || dish >= m_Plan.Dishes.size())
        return;
    const Import_Dish& d = m_Plan.Dishes[dish];
    m_grdLines->setRowCount(int(d.Recipe.Lines.size()));
    for (int i = 0; i < d.Recipe.Lines.size(); ++i) {
        const Dish_Line& line = d.Recipe.Lines[i];
        const Import_Line& info = d.Lines[i];
        m_grdLines->setItem(i, Line_Row, Item(QString::number(info.Row), true));
        m_grdLines->setItem(i, Line_Code, Item(line.Code, true));
        m_grdLines->setItem(i, Line_Name, Item(line.Full_Name.isEmpty() ? line.Short_Name : line.Full_Name));
        m_grdLines->setItem(i, Line_Gross, Item(line.Gross, true));
        m_grdLines->setItem(i, Line_Net, Item(line.Net, true));
        QTableWidgetItem* unit = Item(info.Unit.isEmpty() ? QStringLiteral("—") : info.Unit);
        if (info.Unit_Doubt) {
            unit->setText(unit->text() + QStringLiteral(" (в файле ") + info.File_Unit + QStringLiteral(")"));
            unit->setForeground(QColor(0xb0, 0, 0));
            unit->setToolTip(QStringLiteral("В файле масса в «%1», а цена продукта в базе — за «%2»: проверьте строку.")
                                 .arg(info.File_Unit, info.Unit));
        } else if (info.Unit.isEmpty()) {
            unit->setToolTip(QStringLiteral("У продукта нет цены: единица его масс не известна"));
        }
        m_grdLines->setItem(i, Line_Unit, unit);
        m_grdLines->setItem(i, Line_Match, Item(Match_Text(info)));
    }
    m_grdLines->resizeColumnsToContents();
}

void frmImport::Set_Replace(int dish, bool replace)
{
    if (dish < 0 || dish >= m_Plan.Dishes.size())
        return;
    Import_Dish& d = m_Plan.Dishes[dish];
    if (d.Existing.isEmpty() || !d.Problem.isEmpty())
        return;
    d.Replace = replace;
    Show_Dish(dish);
    Show_Summary();
}

void frmImport::Set_Replace_All(bool replace)
{
    for (int i = 0; i < m_Plan.Dishes.size(); ++i)
        Set_Replace(i, replace);
    m_Filling = true;
    m_chkReplaceAll->setChecked(replace);
    m_Filling = false;
}

void frmImport::Settle(int missing, Missing_Choice choice, const Product_Row& product)
{
    if (missing < 0 || missing >= m_Plan.Missing.size())
        return;
    Settle_Missing(m_Plan, missing, choice, product,
                   choice == Missing_Choice::Product ? m_Memory.Units.value(product.Code) : QString());
    QList<int> dishes;
    for (const auto& [dish, line] : m_Plan.Missing[missing].Lines)
        if (!dishes.contains(dish))
            dishes << dish;
    for (const int dish : dishes)
        Show_Dish(dish);
    m_grdDishes->resizeRowsToContents();
    Show_Missing();
    Show_Summary();
    Show_Dish_Lines(m_grdDishes->currentRow());
}

void frmImport::Pick(int missing)
{
    Guarded(Module, "cmdPickProduct_Click", [&] {
        if (missing < 0 || missing >= m_Plan.Missing.size())
            return;
        const QRect cell = m_grdMissing->visualRect(m_grdMissing->model()->index(missing, Missing_Choice_Column));
        const auto picked = Pick_Product(this, m_grdMissing->viewport()->mapToGlobal(cell.bottomLeft()));
        if (picked)
            Settle(missing, Missing_Choice::Product, Product_Row{picked->Code, picked->Name, picked->Full_Name});
    });
}

bool frmImport::Import()
{
    bool stored = false;
    Guarded(Module, "cmdImport_Click", [&] {
        int adding = 0, above = 0, doubts = 0, skipped = 0;
        for (const Import_Dish& dish : m_Plan.Dishes) {
            if (!dish.Will_Add())
                continue;
            ++adding;
            above += int(dish.Net_Above_Gross.size());
            doubts += int(dish.Unit_Doubts.size());
            skipped += dish.Skipped_Lines();
        }
        if (adding == 0) {
            Refuse(QStringLiteral("В плане импорта нет блюд, которые можно добавить в базу «%1».").arg(m_Base.Name));
            return;
        }
        const QList<int> created = Products_To_Create(m_Plan);
        const QStringList replaced = Names_To_Replace(m_Plan);
        QString question = QStringLiteral("Добавить в базу «%1» блюд: %2?").arg(m_Base.Name, QString::number(adding));
        if (!replaced.isEmpty())
            question += QStringLiteral("\nИз них заменят блюда, которые уже есть в базе: %1.").arg(replaced.size());
        if (!created.isEmpty())
            question += QStringLiteral("\nВ базу продуктов будут добавлены новые продукты (без цены): %1.").arg(created.size());
        if (skipped > 0)
            question += QStringLiteral("\nСтрок, исключённых из блюд: %1.").arg(skipped);
        if (above > 0)
            question += QStringLiteral("\nСтрок с массой нетто больше массы брутто: %1.").arg(above);
        if (doubts > 0)
            question += QStringLiteral("\nСтрок, где единица файла не совпадает с единицей цены продукта (массы будут "
                                       "взяты как в файле): %1.")
                            .arg(doubts);
        if (Msg_Box(question, Msg_Buttons::Yes_No, Msg_Icon::Question, Title) != Msg_Answer::Yes)
            return;
        clsBusy_Pointer busy;
        QStringList names;
        for (const int i : created)
            names << m_Plan.Missing[i].Name;
        QList<std::pair<QString, qlonglong>> chosen;
        for (const Missing_Product& missing : m_Plan.Missing)
            if (missing.Choice == Missing_Choice::Product)
                chosen.append({missing.Memory_Name(), missing.Product.Code});
        if (!names.isEmpty() || !chosen.isEmpty()) {
            const QList<qlonglong> codes = Store_Import_Products(names, chosen);
            // The products made are the plan's from now on: a second try does not make them again.
            for (int k = 0; k < created.size(); ++k)
                Settle_Missing(m_Plan, created[k], Missing_Choice::Product, Product_Row{codes[k], names[k], names[k]});
            Show_Missing();
        }
        const QList<Dish> dishes = Dishes_To_Add(m_Plan);
        Store_Dishes(m_Base.Table, dishes, replaced);
        stored = true;
        emit Imported(int(dishes.size()), int(replaced.size()));
        Msg_Box(QStringLiteral("В базу «%1» добавлено блюд: %2, из них заменено: %3.")
                    .arg(m_Base.Name, QString::number(dishes.size()), QString::number(replaced.size())),
                Msg_Buttons::OK, Msg_Icon::Information, Title);
        accept();
    });
    return stored;
}
