/*
 * Imports nutrient values of products from a sheet file in two steps. Open_File reads the book and
 * Set_Sheet shows one sheet with a guessed layout; Next checks the layout as the user left it and
 * builds m_Plan; Import asks, then stores what the plan would write. In between, Settle changes
 * the plan for lines without a product, and the grids are drawn from the plan again.
 * m_Missing_Lines ties the rows of the upper grid to indices in m_Plan.Lines. The main actions run
 * inside Guarded and return a flag that is set only once their work is done.
 */
#include "recipe_editor/frm_nutrient_import.h"

#include "controls/control_makers.h"
#include "controls/guard.h"
#include "model/busy_pointer.h"
#include "model/messages.h"
#include "model/number_rules.h"
#include "widgets/import_parts.h"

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

// Used for the window, the file chooser and the message boxes alike.
const QString frmNutrient_Import::Title = QStringLiteral("Импорт пищевой ценности");

namespace {

constexpr const char* Module = "frmNutrient_Import";
// Colour of the remark on a line that has a Problem.
const QColor Refused_Text(0xb0, 0, 0);

// Columns of the upper grid, in the order of the headings given to clsMissing_Choices in
// Build_Controls. Missing_Choice here is a column number, and Pick passes it on as such.
enum Missing_Column { Missing_Row, Missing_Name, Missing_Code, Missing_Found, Missing_Choice, Missing_Columns };

// For messages about input the user can put right; the callers return after it without changing
// the plan.
void Refuse(const QString& text) { Msg_Box(text, Msg_Buttons::OK, Msg_Icon::Exclamation, frmNutrient_Import::Title); }

// An absent value gives an empty text, while a zero is a value and goes through Number_Text, so
// the two can be told apart in the grid.
QString Value_Shown(const std::optional<double>& value) { return value ? Number_Text(*value) : QString(); }

// A value of the file: read, else the cell as the file gives it (a value refused).
QString File_Value_Shown(const Nutrient_Line& line, int n, const std::optional<double>& value)
{
    // n is the place of the value in Cell_Texts: 0 protein, 1 fat, 2 carbohydrates, 3 energy, as
    // Show_Plan passes it.
    return value ? Number_Text(*value) : line.Cell_Texts[std::size_t(n)];
}

// The energy as the product window shows it: given, or worked out from the three.
QString Kcal_Shown(const clsProduct_Nutrients& values)
{
    // A given energy wins even where it differs from the one worked out.
    if (values.Kcal)
        return Number_Text(*values.Kcal);
    const std::optional<clsNutrients> n = values.Nutrients();
    // Rounds to one decimal: 123.46 becomes 1234.6, rounds to 1235 and is shown as 123.5. The mark
    // after the number tells the user that it was not given. Without a full set from Nutrients()
    // the text is empty.
    return n ? Number_Text(std::round(n->Worked_Out_Kcal() * 10) / 10) + QStringLiteral(" (расчётная)") : QString();
}

QString Stored_Shown(const Nutrient_Line& line)
{
    // Nothing can be stored for a line with no product (code 0) or for a product yet to be
    // created, so the cell stays blank; the same goes for a product whose stored values give no
    // set.
    if (line.Product == 0 || line.Choice == Nutrient_Choice::Create || !line.Stored.Nutrients())
        return {};
    return QStringLiteral("Б %1, Ж %2, У %3, %4 ккал")
        .arg(Value_Shown(line.Stored.P), Value_Shown(line.Stored.F), Value_Shown(line.Stored.C), Kcal_Shown(line.Stored));
}

QString Change_Shown(const Nutrient_Line& line)
{
    // Change() is asked only for a settled line without a problem. The lines left blank here are
    // the ones Note_Of has a remark for, so a row shows either its change or the reason it has
    // none.
    if (line.Skipped() || !line.Problem.isEmpty() || line.Open())
        return {};
    switch (line.Change()) {
    case Nutrient_Change::New: return QStringLiteral("новые");
    case Nutrient_Change::Changed: return QStringLiteral("изменятся");
    case Nutrient_Change::Same: return QStringLiteral("без изменений");
    }
    // Reached only if the value matches none of the cases; it gives the function a result on that
    // path too.
    return {};
}

QString Note_Of(const Nutrient_Line& line)
{
    // The order decides which remark wins: a line that has a problem and is also skipped shows the
    // problem.
    if (!line.Problem.isEmpty())
        return line.Problem;
    if (line.Skipped())
        return QStringLiteral("не записывается");
    // An open line is one still waiting for a choice; the two texts tell several candidates from
    // none.
    if (line.Open())
        return line.Match == Nutrient_Match::Ambiguous
                   ? QStringLiteral("наименование есть у нескольких продуктов — выберите, что делать")
                   : QStringLiteral("продукта нет в базе — выберите, что делать");
    return {};
}

QString Choice_Shown(const Nutrient_Line& line)
{
    // Auto is the state before the user has chosen, hence its text.
    switch (line.Choice) {
    case Nutrient_Choice::Auto: return QStringLiteral("не выбрано");
    case Nutrient_Choice::Product: return QStringLiteral("продукт «%1»").arg(line.Product_Name);
    case Nutrient_Choice::Create: return QStringLiteral("будет создан новый продукт");
    case Nutrient_Choice::Skip: return QStringLiteral("пропустить");
    }
    return {};
}

}

frmNutrient_Import::frmNutrient_Import(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNutrientImport"));
    setWindowTitle(Title);
    Build_Controls();
    resize(1000, 700);
}

// Builds the file page, the plan page and the buttons, then connects them. The order matters at
// the end: Back() uses the stack, the buttons and the reason label, so it can run only after they
// exist.
void frmNutrient_Import::Build_Controls()
{
    m_Steps = new QStackedWidget(this);
    // Listed in the order of Nutrient_Field, because Layout() later reads the column of field f
    // from position f.
    QStringList fields;
    for (int f = 0; f < Nutrient_Field_Count; ++f)
        fields << Nutrient_Field_Caption(Nutrient_Field(f));
    m_Sheet_Part = new clsSheet_Choice(m_Steps, fields, QStringLiteral("Значения со строки:"),
                                       QStringLiteral("Лист книги, на котором записана пищевая ценность продуктов"));

    auto* plan_step = new QWidget(m_Steps);
    m_lblSummary = Make_Label(plan_step, "lblSummary", QString());
    m_lblSummary->setWordWrap(true);
    auto* split = new QSplitter(Qt::Vertical, plan_step);
    m_Missing = new clsMissing_Choices(split, "grdMissing",
                                       {QStringLiteral("Строка"), QStringLiteral("Продукт в файле"), QStringLiteral("Код"),
                                        QStringLiteral("Найдено"), QStringLiteral("Что сделать")},
                                       QStringLiteral("&Пропустить"),
                                       QStringLiteral("Не записывать пищевую ценность этой строки"));
    // The headings must follow the order of the Col_ values by which Show_Plan and Show_Line place
    // their items.
    m_grdNutrients = Make_Import_Table(split, "grdNutrients",
                                       {QStringLiteral("Строка"), QStringLiteral("Код"), QStringLiteral("Продукт в файле"),
                                        QStringLiteral("Продукт"), QStringLiteral("Найден"), QStringLiteral("Белки"),
                                        QStringLiteral("Жиры"), QStringLiteral("Углеводы"), QStringLiteral("Ккал"),
                                        QStringLiteral("Сейчас в базе"), QStringLiteral("Изменение"),
                                        QStringLiteral("Замечание")});
    // Show_Plan casts this grid's delegate to clsSize_Cache_Delegate without a check, so a
    // delegate of another class here would break it.
    m_grdNutrients->setItemDelegate(new clsSize_Cache_Delegate(m_grdNutrients));
    // Explains the energy that Kcal_Shown works out where the file leaves the cell empty.
    m_grdNutrients->horizontalHeaderItem(Col_Kcal)->setToolTip(
        QStringLiteral("Пустая ячейка файла: энергетическая ценность рассчитывается как 4·Б + 9·Ж + 4·У"));
    split->addWidget(m_Missing);
    split->addWidget(m_grdNutrients);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    auto* plan_layout = new QVBoxLayout(plan_step);
    plan_layout->addWidget(m_lblSummary);
    plan_layout->addWidget(split, 1);
    m_Steps->addWidget(m_Sheet_Part);
    m_Steps->addWidget(plan_step);

    m_lblImportReason = Make_Label(this, "lblImportReason", QString());
    m_lblImportReason->setWordWrap(true);
    m_cmdBack = Make_Button(this, "cmdBack", QStringLiteral("< &Назад"));
    m_cmdNext = Make_Button(this, "cmdNext", QStringLiteral("Д&алее >"));
    m_cmdImport = Make_Button(this, "cmdImport", QStringLiteral("&Импортировать"));
    m_cmdCancel = Make_Button(this, "cmdCancel", QStringLiteral("Отмена"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_lblImportReason, 1);
    for (QPushButton* button : {m_cmdBack, m_cmdNext, m_cmdImport, m_cmdCancel})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Steps, 1);
    layout->addLayout(buttons);

    // When no file is chosen the path is empty, and the current book and plan are kept.
    connect(m_Sheet_Part->cmdBrowse(), &QPushButton::clicked, this, [this] {
        const QString path = Choose_File(Title, m_Path, File_Kind::Table_To_Read);
        if (!path.isEmpty())
            Open_File(path);
    });
    // Set_Sheet has no guard of its own, unlike Next, Settle, Pick and Import, so the handler
    // supplies it. Open_File calls it inside its own guard.
    connect(m_Sheet_Part, &clsSheet_Choice::Sheet_Chosen, this,
            [this](int index) { Guarded(Module, "cboSheet_Click", [&] { Set_Sheet(index); }); });
    connect(m_cmdNext, &QPushButton::clicked, this, [this] { Next(); });
    connect(m_cmdBack, &QPushButton::clicked, this, [this] { Back(); });
    connect(m_cmdImport, &QPushButton::clicked, this, [this] { Import(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_Missing, &clsMissing_Choices::Pick_Requested, this, [this](int row) { Pick(row); });
    connect(m_Missing, &clsMissing_Choices::Product_Chosen, this,
            [this](int row, const Product_Row& product) { Settle(row, Nutrient_Choice::Product, product); });
    connect(m_Missing, &clsMissing_Choices::Create_Requested, this, [this](int row) { Settle(row, Nutrient_Choice::Create); });
    connect(m_Missing, &clsMissing_Choices::Skip_Requested, this, [this](int row) { Settle(row, Nutrient_Choice::Skip); });
    // Back() puts the dialog on the file page with Import disabled. Next then waits until
    // Set_Sheet has shown a sheet.
    Back();
    m_cmdNext->setEnabled(false);
}

// 0 is the file page and 1 the plan page, from the order in which Build_Controls adds them.
int frmNutrient_Import::Step() const { return m_Steps->currentIndex(); }

const Sheet_Table& frmNutrient_Import::Table() const
{
    // Stands in for a sheet when the index is out of range, as before the first file, so callers
    // always get a valid reference. A reference to a real sheet lasts only until m_Book is
    // replaced, which is why Table() is called again after Read_By_Office().
    static const Sheet_Table none;
    return m_Sheet >= 0 && m_Sheet < m_Book.size() ? m_Book[m_Sheet] : none;
}

bool frmNutrient_Import::Open_File(const QString& path)
{
    // Set at the very end of the guarded block, so a refusal or an exception on the way leaves it
    // false.
    bool read = false;
    Guarded(Module, "Open_File", [&] {
        // The file is read into a local list first: if that fails, the path, book and plan of the
        // previous file are untouched.
        QList<Sheet_Table> book;
        try {
            clsBusy_Pointer busy;
            book = Read_Sheet_Book(path);
        } catch (const clsError& e) {
            // What is wrong with the file is the user's to know, not the program's fault.
            if (e.Number() != 0)
                throw;
            // An error numbered 0 concerns the file and ends here as a message; others are thrown
            // on to Guarded.
            Refuse(e.Description());
            return;
        }
        m_Path = path;
        m_Book = std::move(book);
        // A new file has not been through the office yet, so the attempt is allowed once more.
        m_Read_By_Office = false;
        const int sheet = Guess_Nutrient_Sheet(m_Book);
        // The sheet box must hold the new book's sheets before Set_Sheet selects one of them.
        m_Sheet_Part->Set_Book(path, m_Book, sheet);
        Set_Sheet(sheet);
        // Layout() reads the controls, so this test has to follow Set_Sheet, which fills them with
        // the guess. The result of the office attempt does not alter what Open_File returns.
        if (Nutrients_Need_Office(m_Path, Table(), Layout()))
            Read_By_Office();
        read = true;
    });
    return read;
}

// Shows a sheet with a freshly guessed layout, replacing columns the user may have set, and
// returns to the file step, since a plan made from another sheet no longer fits. An index outside
// the book is ignored.
void frmNutrient_Import::Set_Sheet(int index)
{
    if (index < 0 || index >= m_Book.size())
        return;
    m_Sheet = index;
    const Sheet_Table& table = Table();
    // The three values go into one arg() call, which fills the places in a single pass: a sheet
    // name that itself contains %2 is not taken for a place.
    QString text = QStringLiteral("Лист «%1»: заполнено строк %2, столбцов %3.")
                       .arg(table.Sheet_Name, QString::number(table.Row_Count()), QString::number(table.Column_Count));
    if (m_Book.size() > 1)
        text += QStringLiteral(" Листов в книге: %1.").arg(m_Book.size());
    const Nutrient_Layout layout = Guess_Nutrient_Layout(table);
    if (m_Sheet_Part->cboSheet()->currentIndex() != index) {
        // When the call comes from code the box has to follow. Its signals are blocked meanwhile,
        // or the move would count as a choice of the user and lead back into this method.
        const QSignalBlocker quiet(m_Sheet_Part->cboSheet());
        m_Sheet_Part->cboSheet()->setCurrentIndex(index);
    }
    m_Sheet_Part->Show_Sheet(table, text, {layout.Column.begin(), layout.Column.end()}, layout.First_Row);
    Back();
    m_cmdNext->setEnabled(true);
}

void frmNutrient_Import::Read_By_Office()
{
    // Set before the attempt and whatever its outcome, so that Next does not repeat it for the
    // same file.
    m_Read_By_Office = true;
    // The layout and the caption are taken from the controls before the sheet is shown again, then
    // handed back, so columns and first row the user has set survive the new reading.
    const Nutrient_Layout layout = Layout();
    const QString sheet_text = m_Sheet_Part->lblSheet()->text();
    // m_Sheet is not changed, so the table shown is the one at the same position in the book. When
    // the reading fails the display is left alone.
    if (Read_Book_By_Office(m_Path, m_Book, Title))
        m_Sheet_Part->Show_Sheet(Table(), sheet_text, {layout.Column.begin(), layout.Column.end()}, layout.First_Row);
}

// Read from the controls at each call instead of being kept in a member, so it includes what the
// user changed after the guess.
Nutrient_Layout frmNutrient_Import::Layout() const
{
    Nutrient_Layout layout;
    for (int f = 0; f < Nutrient_Field_Count; ++f)
        layout.Column[std::size_t(f)] = m_Sheet_Part->Column(f);
    layout.First_Row = m_Sheet_Part->First_Row();
    return layout;
}

// Moves to the plan; false when the layout is refused or something throws before the plan is
// shown. Each call replaces m_Plan with a new one.
bool frmNutrient_Import::Next()
{
    bool planned = false;
    Guarded(Module, "cmdNext_Click", [&] {
        const Nutrient_Layout layout = Layout();
        if (const auto error = Nutrient_Layout_Error(layout, Table())) {
            QString text = *error;
            // With several sheets and no header found on this one, the wrong sheet is a likely
            // cause of the error, so the message adds a hint.
            if (m_Book.size() > 1 && !Has_Nutrient_Header(Table()))
                text += QStringLiteral("\nВ книге листов: %1 — проверьте, что выбран лист с пищевой ценностью.").arg(m_Book.size());
            Refuse(text);
            return;
        }
        // Asked again because the user may have chosen other columns than the guess Open_File
        // tested. Read_By_Office puts the same layout back, so the local copy still holds for
        // planning.
        if (!m_Read_By_Office && Nutrients_Need_Office(m_Path, Table(), layout))
            Read_By_Office();
        {
            clsBusy_Pointer busy;
            m_Plan = Plan_Nutrients_File(Table(), layout, m_Base);
        }
        // The page must change before Show_Plan: Show_Summary enables Import only when Step() is
        // 1.
        m_Steps->setCurrentIndex(1);
        m_cmdBack->setEnabled(true);
        m_cmdNext->setEnabled(false);
        Show_Plan();
        planned = true;
    });
    return planned;
}

// Returns to the file page. m_Plan is left as it was, but Import is disabled, and the way forward
// is Next, which plans anew. Next needs a book, so it stays disabled while m_Book is empty.
void frmNutrient_Import::Back()
{
    m_Steps->setCurrentIndex(0);
    m_cmdBack->setEnabled(false);
    m_cmdNext->setEnabled(!m_Book.isEmpty());
    m_cmdImport->setEnabled(false);
    m_lblImportReason->clear();
}

void frmNutrient_Import::Show_Plan()
{
    // Painting is held back while the rows are filled and released once the columns have their
    // widths.
    m_grdNutrients->setUpdatesEnabled(false);
    // Sizes kept for the previous plan's texts would give wrong widths in resizeColumnsToContents
    // below, so they go first.
    static_cast<clsSize_Cache_Delegate*>(m_grdNutrients->itemDelegate())->Clear();
    m_grdNutrients->clearContents();
    m_grdNutrients->setRowCount(int(m_Plan.Lines.size()));
    // Rebuilt only here, from the lines open when the plan is first shown. A line settled later
    // keeps its row in the upper grid, and its choice can still be changed.
    m_Missing_Lines.clear();
    for (int i = 0; i < m_Plan.Lines.size(); ++i) {
        const Nutrient_Line& line = m_Plan.Lines[i];
        m_grdNutrients->setItem(i, Col_Row, Import_Item(QString::number(line.Row), true));
        m_grdNutrients->setItem(i, Col_Code, Import_Item(line.Code_Text));
        m_grdNutrients->setItem(i, Col_Name, Import_Item(line.Name));
        m_grdNutrients->setItem(i, Col_P, Import_Item(File_Value_Shown(line, 0, line.Values.P), true));
        m_grdNutrients->setItem(i, Col_F, Import_Item(File_Value_Shown(line, 1, line.Values.F), true));
        m_grdNutrients->setItem(i, Col_C, Import_Item(File_Value_Shown(line, 2, line.Values.C), true));
        // A cell with text counts as given even if no number was read from it: the text is then
        // shown as the file has it. Only an empty cell lets Kcal_Shown work the energy out from
        // the other values.
        const bool kcal_given = line.Values.Kcal || !line.Cell_Texts[3].isEmpty();
        m_grdNutrients->setItem(i, Col_Kcal, Import_Item(kcal_given ? File_Value_Shown(line, 3, line.Values.Kcal)
                                                                    : Kcal_Shown(line.Values), true));
        Show_Line(i);
        if (line.Open())
            m_Missing_Lines << i;
    }
    m_grdNutrients->resizeColumnsToContents();
    m_grdNutrients->setUpdatesEnabled(true);
    if (!m_Plan.Lines.isEmpty())
        m_grdNutrients->setCurrentCell(0, Col_Name);
    Show_Missing();
    Show_Summary();
}

// Fills the columns that depend on the product or the choice; those taken from the file are set
// once by Show_Plan. Safe to repeat for a row, as setItem deletes the item it replaces.
void frmNutrient_Import::Show_Line(int i)
{
    const Nutrient_Line& line = m_Plan.Lines[i];
    m_grdNutrients->setItem(i, Col_Product, Import_Item(line.Skipped() ? QString() : line.Product_Name));
    m_grdNutrients->setItem(i, Col_Match, Import_Item(Nutrient_Match_Caption(line)));
    m_grdNutrients->setItem(i, Col_Stored, Import_Item(Stored_Shown(line)));
    m_grdNutrients->setItem(i, Col_Change, Import_Item(Change_Shown(line)));
    QTableWidgetItem* note = Import_Item(Note_Of(line));
    // The column may be narrower than the remark, so the tooltip has it whole.
    note->setToolTip(note->text());
    if (!line.Problem.isEmpty())
        note->setForeground(Refused_Text);
    m_grdNutrients->setItem(i, Col_Note, note);
}

void frmNutrient_Import::Show_Missing()
{
    // With no line to settle the upper part is hidden and the grid of values has the height to
    // itself.
    m_Missing->setVisible(!m_Missing_Lines.isEmpty());
    QTableWidget* grid = m_Missing->Grid();
    // Taken before the row count changes, which can move the current row. Without a current row Qt
    // gives -1, which becomes 0.
    const int current = std::max(0, grid->currentRow());
    grid->setRowCount(int(m_Missing_Lines.size()));
    for (int k = 0; k < m_Missing_Lines.size(); ++k) {
        const Nutrient_Line& line = m_Plan.Lines[m_Missing_Lines[k]];
        grid->setItem(k, Missing_Row, Import_Item(QString::number(line.Row), true));
        grid->setItem(k, Missing_Name, Import_Item(line.Name));
        grid->setItem(k, Missing_Code, Import_Item(line.Code_Text));
        // Rows stay here after they are settled, so this column reads Auto_Match, while Note_Of
        // reads Match for lines still open.
        grid->setItem(k, Missing_Found, Import_Item(line.Auto_Match == Nutrient_Match::Ambiguous
                                                        ? QStringLiteral("несколько продуктов")
                                                        : QStringLiteral("нет в базе")));
        grid->setItem(k, Missing_Choice, Import_Item(Choice_Shown(line)));
    }
    grid->resizeColumnsToContents();
    // Keeps the user's place, within the rows there are: row 7 kept from a longer list becomes row
    // 2 when only three remain.
    if (!m_Missing_Lines.isEmpty())
        grid->setCurrentCell(std::min(current, int(m_Missing_Lines.size()) - 1), Missing_Name);
}

void frmNutrient_Import::Show_Summary()
{
    const Nutrient_Plan::Counts c = m_Plan.Count();
    QString text = QStringLiteral("Строк с пищевой ценностью: %1. Будет записано: %2 — новые: %3, изменятся: %4.")
                       .arg(QString::number(m_Plan.Lines.size()), QString::number(c.Import), QString::number(c.New),
                            QString::number(c.Changed));
    text += QStringLiteral("\nНе будет записано: без изменений %1, пропущены %2, с ошибками %3, без продукта %4.")
                .arg(QString::number(c.Same), QString::number(c.Skipped), QString::number(c.Refused),
                     QString::number(c.Open));
    m_lblSummary->setText(text);
    // Import needs the plan page and at least one line to write. The reason beside it depends on
    // whether open lines remain, since settling one of them may still give something to write.
    m_cmdImport->setEnabled(Step() == 1 && c.Import > 0);
    QString reason;
    if (Step() == 1 && c.Import == 0)
        reason = c.Open > 0 ? QStringLiteral("Записывать пока нечего: выберите, что делать со строками без продукта.")
                            : QStringLiteral("Записывать нечего: новых значений в файле нет.");
    m_lblImportReason->setText(reason);
}

// Applies a choice to a row of the upper grid, which m_Missing_Lines turns into an index of the
// plan; a row outside the grid is ignored.
void frmNutrient_Import::Settle(int row, Nutrient_Choice choice, const Product_Row& product)
{
    if (row < 0 || row >= m_Missing_Lines.size())
        return;
    Guarded(Module, "Settle", [&] {
        const Nutrient_Line& line = m_Plan.Lines[m_Missing_Lines[row]];
        // A new product takes its name from the file, so a line without one can only get an
        // existing product or be skipped.
        if (choice == Nutrient_Choice::Create && line.Name.isEmpty()) {
            Refuse(QStringLiteral("Строка %1: в файле нет наименования, по которому создать продукт — выберите "
                                  "продукт из базы или пропустите строку.")
                       .arg(line.Row));
            return;
        }
        // The values stored for the picked product are loaded before the line is settled, so that
        // the comparison of old and new values has them.
        if (choice == Nutrient_Choice::Product)
            Load_Stored_Nutrients(m_Base, product.Code);
        Settle_Nutrient_Line(m_Plan, m_Base, m_Missing_Lines[row], choice, product);
        // A choice can free or take a product another row has: every row is shown again.
        for (int i = 0; i < m_Plan.Lines.size(); ++i)
            Show_Line(i);
        Show_Missing();
        Show_Summary();
    });
}

// Opens the choice of a product at the Missing_Choice column of the row. The product comes back
// through Product_Chosen, which calls Settle.
void frmNutrient_Import::Pick(int row)
{
    Guarded(Module, "cmdPickProduct_Click", [&] { m_Missing->Pick(row, Missing_Choice); });
}

bool frmNutrient_Import::Import()
{
    bool stored = false;
    Guarded(Module, "cmdImport_Click", [&] {
        // Counted once, before storing: the question and the summary both give these numbers, so
        // they agree with each other.
        const Nutrient_Plan::Counts c = m_Plan.Count();
        // The button is disabled in this case, but the method checks for itself and does not
        // depend on the button's state.
        if (c.Import == 0) {
            Refuse(QStringLiteral("В файле нет значений, которые можно записать."));
            return;
        }
        QString question = QStringLiteral("Записать пищевую ценность продуктов: %1 (новые: %2, изменятся: %3)?")
                               .arg(QString::number(c.Import), QString::number(c.New), QString::number(c.Changed));
        if (c.Create > 0)
            question += QStringLiteral("\nВ базу продуктов будут добавлены новые продукты: %1.").arg(c.Create);
        if (c.Open > 0)
            question += QStringLiteral("\nСтрок без продукта (их значения не будут записаны): %1.").arg(c.Open);
        // Any answer but Yes leaves the base as it was and the dialog open on the plan.
        if (Msg_Box(question, Msg_Buttons::Yes_No, Msg_Icon::Question, Title) != Msg_Answer::Yes)
            return;
        {
            clsBusy_Pointer busy;
            Store_Imported_Nutrients(Nutrient_Writes_Of(m_Plan));
        }
        // Set straight after the write, before the signal and the message, so that a failure in
        // either cannot make stored values look unstored to the caller.
        stored = true;
        emit Imported(c.Import);
        QString summary = QStringLiteral("Записана пищевая ценность продуктов: %1 (новые: %2, изменились: %3).")
                              .arg(QString::number(c.Import), QString::number(c.New), QString::number(c.Changed));
        if (c.Create > 0)
            summary += QStringLiteral("\nДобавлено новых продуктов: %1.").arg(c.Create);
        // The total is the sum of the four groups left out: 2 unchanged, 1 skipped, 3 refused and
        // 1 open give 7.
        summary += QStringLiteral("\nНе записано строк: %1 (без изменений %2, пропущены %3, с ошибками %4, без продукта %5).")
                       .arg(QString::number(c.Same + c.Skipped + c.Refused + c.Open), QString::number(c.Same),
                            QString::number(c.Skipped), QString::number(c.Refused), QString::number(c.Open));
        Msg_Box(summary, Msg_Buttons::OK, Msg_Icon::Information, Title);
        // Closes the dialog as accepted once the user has read the summary; Imported was raised
        // before that.
        accept();
    });
    return stored;
}
