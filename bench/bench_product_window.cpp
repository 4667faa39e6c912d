// The product window on the large synthetic set (10,000 products with 20 deliveries and 3
// markup rules each), on one of 100,000 products and on one of 1,000,000, each figure against a
// floor measured in the same run, the two taken in turns so that the load of the machine weighs
// on both alike:
//  - opening the window (F2) on its first product, against a bare window in the same area with
//    the same name boxes and grids filled from plain sqlite3 reads of the same rows, at 10,000,
//    100,000 and 1,000,000 products, and the opening at 1,000,000 against the one at 10,000;
//  - showing a product (the card and its three grids filled), against plain sqlite3 reads of
//    the same rows and a bare fill of the same cells, at product 1 and near the end of the
//    table, at 10,000 and at 100,000 products;
//  - opening the product picker on 10,000 products, against a bare QListWidget fill of the same
//    names; each type-ahead key on that list (its time for information);
//  - a price edited in the price grid, stored and shown, against a plain sqlite3 update of the
//    row.
// Prints each ratio with its median and its best; exits with 1 when a median is over its target.

#include "bench/bench_support.h"
#include "bench/large_set.h"

#include "controls/grid_adapter.h"
#include "data/connection_layer.h"
#include "data/product_cursor.h"
#include "data/tables.h"
#include "model/messages.h"
#include "model/shared_values.h"
#include "pricing/price_correction_figures.h"
#include "products/frm_prod_new.h"
#include "widgets/product_picker.h"
#include "settings/program_locale.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <QTableWidget>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// An odd number, so the median is a time that was really measured: the 8th of 15 in order. The
// picker bench also uses it as its number of typing rounds.
constexpr int Samples = 15;

// Needs at least one value, since the result of min_element is dereferenced at once. Measure fills
// both of its vectors with Samples entries.
double Best(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// Each sample runs `count` operations of one side, then of the other.
clsPair Measure(int count, const std::function<void(int)>& measured, const std::function<void(int)>& against)
{
    clsPair pair;
    for (int s = 0; s < Samples; ++s) {
        pair.Measured.push_back(Milliseconds([&] {
                                    for (int i = 0; i < count; ++i)
                                        measured(i);
                                }) / count);
        pair.Floor.push_back(Milliseconds([&] {
                                   for (int i = 0; i < count; ++i)
                                       against(i);
                               }) / count);
    }
    return pair;
}

// Becomes false at the first missed target and stays so, because each result is joined with &&.
// main turns it into the exit code.
bool g_All_Within = true;

// "<text>: <median> ms against <median> ms, median <ratio>, best of each <ratio> (target: at
// most <target>) ok" (or OVER).
void Report(const char* text, const clsPair& pair, double target)
{
    const double median = Median(pair.Measured) / Median(pair.Floor);
    const double best = Best(pair.Measured) / Best(pair.Floor);
    const bool within = median <= target;
    g_All_Within = g_All_Within && within;
    std::printf("%s: %.3f ms against %.3f ms, median %.2f, best of each %.2f (target: at most %.2f) %s\n", text,
                Median(pair.Measured), Median(pair.Floor), median, best, target, within ? "ok" : "OVER");
}

// A set made in its own data folder of the temporary bases folder, connected as the program does.
bool Connect_Set(int products, const QString& data_subdir, int priced_products = 0)
{
    if (Make_Bases_Folder().isEmpty())
        return false;
    Data_Subdir = data_subdir;
    const QString data = Bases_Dir + u'/' + Data_Subdir;
    if (!QDir().mkpath(data))
        return false;
    Large_Set_Size size;
    size.Products = products;
    size.Dishes_Per_Base = 10;
    size.Priced_Products = priced_products;
    if (data.isEmpty() || !Make_Large_Set(data, size))
        return false;
    Init_Base_List();
    Connect_Base(Calc_Base_File, Nakl_Table);
    Connect_Base(Prod_Base_File, Prod_Table);
    Connect_Base(Bl_List_File, Bl_Bases_Table);
    return Product_Cursor().Count() == products;
}

// On failure the engine's message is printed and the null statement returned. The caller owns the
// result and must finalize it before closing the connection; finalizing null does nothing.
sqlite3_stmt* Prepare(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "prepare: %s\n", sqlite3_errmsg(db));
    return stmt;
}

// A NULL column gives a null pointer and 0 bytes, hence an empty string. Show relies on that to
// pass over variants without a name.
QString Column_Text(sqlite3_stmt* stmt, int c)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)), sqlite3_column_bytes(stmt, c));
}

// The plain engine's way of showing product `rowid`: its record, its price rows and its rules
// read with prepared statements, the same cells made in three bare grids with their headers,
// among the controls of the product window made bare: its eight buttons, its labels, the two
// name boxes, the check box, the cell editors and the four pop-up menus with their items.
class clsBare_Card : public QWidget
{
public:
    explicit clsBare_Card(const QString& data_folder)
    {
        auto* layout = new QVBoxLayout(this);
        for (const char* text : {"...", "<<", "<", ">", ">>", "+", "-", "#"})
            layout->addWidget(new QPushButton(QString::fromUtf8(text), this));
        for (const char* text : {"Продукт (&полное наименование)", "Продукт (&сокращенное наименование)", "&Цены",
                                 "&Мех. обработка", "Правила &наценки"})
            layout->addWidget(new QLabel(QString::fromUtf8(text), this));
        layout->addWidget(new QCheckBox(QStringLiteral("Се&зонный продукт"), this));
        for (QWidget* w : std::initializer_list<QWidget*>{&m_Short, &m_Full, &m_Price_Grid, &m_Rule_Grid, &m_Meh_Grid})
            layout->addWidget(w);
        for (QLineEdit& field : m_Nutrients)
            layout->addWidget(&field);
        for (QTableWidget* grid : {&m_Price_Grid, &m_Rule_Grid, &m_Meh_Grid}) {
            (new QLineEdit(grid))->hide();
            (new QComboBox(grid))->hide();
        }
        const QList<QStringList> menus = {
            {"&Список", "В &начало", "&Предыдущий", "С&ледующий", "В &конец", "-", "&Добавить...", "&Удалить", "-",
             "&Запомнить"},
            {"&Добавить поставку", "&Удалить поставку"},
            {"&Добавить", "&Удалить"},
            {"&Добавить", "&Удалить", "&По-умолчанию"}};
        for (const QStringList& items : menus) {
            auto* menu = new QMenu(this);
            for (const QString& item : items) {
                if (item == u'-')
                    menu->addSeparator();
                else
                    menu->addAction(item);
            }
        }
        sqlite3_open_v2((data_folder + u'/' + Prod_Base_File).toUtf8().constData(), &m_Prod, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_open_v2((data_folder + u'/' + Calc_Base_File).toUtf8().constData(), &m_Calc, SQLITE_OPEN_READONLY, nullptr);
        m_Product = Prepare(m_Prod, QStringLiteral("SELECT * FROM ") + Quote_Ident(Prod_Table) + QStringLiteral(" WHERE rowid = ?"));
        m_Prices = Prepare(m_Calc, QStringLiteral("SELECT p.ID, p.ID_Sel, c.l1, p.Kol, p.Price, p.Nac, p.Date, e.Pref FROM ")
                                       + Quote_Ident(Price_Table) + QStringLiteral(" p, ") + Quote_Ident(Client_Table)
                                       + QStringLiteral(" c, ") + Quote_Ident(EDI_Table)
                                       + QStringLiteral(" e WHERE p.KodProd = ? AND c.ID = p.ID_Sel AND e.ID = p.EdI"));
        m_Nutrient_Row = Prepare(m_Prod, QStringLiteral("SELECT Protein, Fat, Carb, Kcal FROM ") + Quote_Ident(Prod_Nutrients_Table_Name())
                                             + QStringLiteral(" WHERE KodProd = ?"));
        m_Rules = Prepare(m_Calc, QStringLiteral("SELECT p.Nac, r.l1 FROM ") + Quote_Ident(Price_Table) + QStringLiteral(" p, ")
                                      + Quote_Ident(Real_Table)
                                      + QStringLiteral(" r WHERE p.ID_Real = r.ID AND p.KodProd = ? ORDER BY p.ID"));
        m_Price_Grid.setColumnCount(8);
        m_Price_Grid.setHorizontalHeaderLabels({"Поставщик", "Количество", "Цена за 1 ед.", "Наценка, %",
                                                "Дата поступления", "Код продукта", "Код строки", "Ед.изм."});
        m_Rule_Grid.setColumnCount(3);
        m_Rule_Grid.setHorizontalHeaderLabels({"Место реализации", "Наценка, %", "Цена"});
        m_Meh_Grid.setColumnCount(2);
        m_Meh_Grid.setHorizontalHeaderLabels({"Обработка", "Сохранность"});
    }
    ~clsBare_Card()
    {
        for (sqlite3_stmt* s : {m_Product, m_Prices, m_Rules, m_Nutrient_Row})
            sqlite3_finalize(s);
        sqlite3_close(m_Prod);
        sqlite3_close(m_Calc);
    }

    void Show(qlonglong rowid)
    {
        const QLocale locale = Price_Locale();
        sqlite3_bind_int64(m_Product, 1, rowid);
        qlonglong code = 0;
        if (sqlite3_step(m_Product) == SQLITE_ROW) {
            code = sqlite3_column_int64(m_Product, 0);
            m_Short.setText(Column_Text(m_Product, 1));
            m_Full.setText(Column_Text(m_Product, 2));
            // A seasonal product's twelve months, or the named variants, or the standard row.
            m_Meh_Grid.setRowCount(0);
            const bool seasonal = sqlite3_column_int(m_Product, 3) == 1;
            for (int n = 1; n <= 12; ++n) {
                const QString name = seasonal ? QDate(2024, n, 1).toString(QStringLiteral("MMMM")) : Column_Text(m_Product, 4 + n);
                if (name.isEmpty())
                    continue;
                const int row = m_Meh_Grid.rowCount();
                m_Meh_Grid.insertRow(row);
                m_Meh_Grid.setItem(row, 0, new QTableWidgetItem(name));
                m_Meh_Grid.setItem(row, 1, new QTableWidgetItem(locale.toString(sqlite3_column_double(m_Product, 16 + n), 'f', 2)));
            }
            if (m_Meh_Grid.rowCount() == 0) {
                m_Meh_Grid.insertRow(0);
                m_Meh_Grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("(стандартн.)")));
                m_Meh_Grid.setItem(0, 1, new QTableWidgetItem(locale.toString(sqlite3_column_double(m_Product, 4), 'f', 2)));
            }
        }
        sqlite3_reset(m_Product);

        m_Price_Grid.setRowCount(0);
        sqlite3_bind_int64(m_Prices, 1, code);
        double price = 0;
        for (int row = 0; sqlite3_step(m_Prices) == SQLITE_ROW; ++row) {
            m_Price_Grid.insertRow(row);
            price = sqlite3_column_double(m_Prices, 4);
            m_Price_Grid.setItem(row, 0, new QTableWidgetItem(Column_Text(m_Prices, 2)));
            m_Price_Grid.setItem(row, 1, new QTableWidgetItem(locale.toString(sqlite3_column_double(m_Prices, 3))));
            m_Price_Grid.setItem(row, 2, new QTableWidgetItem(locale.toString(price, 'f', 2)));
            m_Price_Grid.setItem(row, 3, new QTableWidgetItem(locale.toString(sqlite3_column_double(m_Prices, 5), 'f', 2)));
            m_Price_Grid.setItem(row, 4, new QTableWidgetItem(Column_Text(m_Prices, 6)));
            m_Price_Grid.setItem(row, 5, new QTableWidgetItem(QString::number(sqlite3_column_int64(m_Prices, 1))));
            m_Price_Grid.setItem(row, 6, new QTableWidgetItem(QString::number(sqlite3_column_int64(m_Prices, 0))));
            m_Price_Grid.setItem(row, 7, new QTableWidgetItem(Column_Text(m_Prices, 7)));
        }
        sqlite3_reset(m_Prices);

        m_Rule_Grid.setRowCount(0);
        sqlite3_bind_int64(m_Rules, 1, code);
        for (int row = 0; sqlite3_step(m_Rules) == SQLITE_ROW; ++row) {
            const double nac = sqlite3_column_double(m_Rules, 0);
            m_Rule_Grid.insertRow(row);
            m_Rule_Grid.setItem(row, 0, new QTableWidgetItem(Column_Text(m_Rules, 1)));
            m_Rule_Grid.setItem(row, 1, new QTableWidgetItem(locale.toString(nac, 'f', 2)));
            m_Rule_Grid.setItem(row, 2, new QTableWidgetItem(locale.toString(price * (nac + 100) / 100, 'f', 2)));
        }
        sqlite3_reset(m_Rules);

        // The nutrients of 100 g, in four fields.
        sqlite3_bind_int64(m_Nutrient_Row, 1, code);
        const bool nutrients = sqlite3_step(m_Nutrient_Row) == SQLITE_ROW;
        for (int n = 0; n < 4; ++n)
            m_Nutrients[n].setText(nutrients && sqlite3_column_type(m_Nutrient_Row, n) != SQLITE_NULL
                                       ? locale.toString(sqlite3_column_double(m_Nutrient_Row, n))
                                       : QString());
        sqlite3_reset(m_Nutrient_Row);
    }

    // Lets Bench_Showing check that the floor really filled its rows.
    int Price_Rows() const { return m_Price_Grid.rowCount(); }

private:
    sqlite3* m_Prod = nullptr;
    sqlite3* m_Calc = nullptr;
    sqlite3_stmt* m_Product = nullptr;
    sqlite3_stmt* m_Prices = nullptr;
    sqlite3_stmt* m_Rules = nullptr;
    sqlite3_stmt* m_Nutrient_Row = nullptr;
    QLineEdit m_Short, m_Full;
    QLineEdit m_Nutrients[4];
    QTableWidget m_Price_Grid, m_Rule_Grid, m_Meh_Grid;
};

struct clsWindow
{
    QMdiArea area;
    frmProdNew* window = new frmProdNew;
    clsWindow()
    {
        // The area takes over the window with its subwindow, so nothing here deletes it.
        area.addSubWindow(window);
        area.resize(1400, 900);
        area.show();
        window->showMaximized();
        // Lets the pending show and layout events run now, so that they do not fall into the first
        // timed sample.
        QApplication::processEvents();
    }
};

// Shows products `first` and `first + 1` in turns, by ">" and "<", as a user steps through them.
clsPair Showing(clsWindow& w, clsBare_Card& bare, int first)
{
    // The cursor has to be placed first, since Show_Act_Prod is not told which product to show.
    // Product first + 1 must exist too, so the last usable start is one before the end: 9,999 of
    // 10,000.
    Product_Cursor().Move_To(first);
    w.window->Show_Act_Prod();
    w.window->Button();
    bool forward = true;
    int bare_row = first;
    return Measure(
        20,
        [&](int) {
            // The first call goes forward and the next back. With 20 calls a sample, each sample
            // ends on the product it began with.
            w.window->Move_Command(forward ? frmProdNew::Item_Forw : frmProdNew::Item_Back);
            forward = !forward;
        },
        [&](int) {
            // Changes before showing, so this side too begins with first + 1 and both sides visit
            // the products in the same order.
            bare_row = bare_row == first ? first + 1 : first;
            bare.Show(bare_row);
        });
}

void Bench_Showing(int products, const char* near_end_text, const char* first_text)
{
    clsWindow w;
    // The folder is read from the shared values, so Connect_Set must have run for this set before.
    clsBare_Card bare(Bases_Dir + u'/' + Data_Subdir);
    const clsPair at_first = Showing(w, bare, 1);
    // If either side shows another number of rows, the ratios compare unequal work. The message
    // goes to stderr and leaves the exit code alone.
    if (w.window->Price_Grid()->Row_Count() != 20 || bare.Price_Rows() != 20)
        std::fprintf(stderr, "the product's twenty deliveries are not shown\n");
    const clsPair near_end = Showing(w, bare, products - 1);
    Report(first_text, at_first, 2.0);
    Report(near_end_text, near_end, 2.0);
    // Weighs the window against itself rather than the floor: a product near the end may take at
    // most 1.3 times as long as the first, which shows whether the cost grows with the position in
    // the table.
    Report(products == 10000 ? "showing product 9,999 / showing product 1 (10,000 products)"
                             : "showing product 99,999 / showing product 1 (100,000 products)",
           {near_end.Measured, at_first.Measured}, 1.3);
}

void Bench_Picker()
{
    QWidget parent;
    parent.resize(800, 600);
    parent.show();
    const QStringList names = Product_Cursor().Column_Texts(QStringLiteral("Имя2"));
    int listed = 0;
    QSize picker_size;
    const clsPair opening = Measure(
        1,
        [&](int) {
            auto* picker = new clsProduct_Picker(&parent);
            picker->Show_At(parent.mapToGlobal(QPoint(10, 10)));
            listed = picker->Item_Count();
            picker_size = picker->size();
            delete picker;
        },
        [&](int) {
            auto* list = new QListWidget(&parent);
            list->setWindowFlags(Qt::Popup);
            list->resize(picker_size);
            list->setUniformItemSizes(true);
            list->addItems(names);
            list->move(parent.mapToGlobal(QPoint(10, 10)));
            list->show();
            delete list;
        });
    if (listed != names.size())
        std::fprintf(stderr, "the picker lists %d products of %lld\n", listed, qlonglong(names.size()));
    Report("opening the picker on 10,000 products / a bare QListWidget fill of the same names", opening, 1.5);

    // Each key of a search typed into the open list, one that finds nothing among them.
    auto* picker = new clsProduct_Picker(&parent);
    picker->Show_At(parent.mapToGlobal(QPoint(10, 10)));
    std::vector<double> keys;
    for (int round = 0; round < Samples; ++round) {
        for (const QChar c : QStringLiteral("артикул 09999щ")) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key(c.toUpper().unicode()), Qt::NoModifier, QString(c));
            keys.push_back(Milliseconds([&] { QApplication::sendEvent(picker->cboProd(), &press); }));
        }
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(picker->cboProd(), &escape);
    }
    const double slowest = *std::max_element(keys.begin(), keys.end());
    std::printf("a type-ahead key on 10,000 products: median %.3f ms, slowest %.3f ms (for information)\n", Median(keys),
                slowest);
    delete picker;
}

// The record set of the product connection made another's, so that the next user of the cursor
// opens the product table again, as on the window's first opening.
void Forget_Product_Table()
{
    Set_Active_Base(QStringLiteral("2"));
    Open_Query(QStringLiteral("SELECT 1 AS x"));
}

// Opening the window as the main window's F2 does, in the area of the main window, until it is
// laid out; against a bare window there of the same size (maximised as the window restores
// itself) filled with the first product's rows.
clsPair Bench_Opening(const char* text)
{
    QMdiArea area;
    area.resize(1400, 900);
    area.show();
    QApplication::processEvents();
    int price_rows = 0;
    int bare_rows = 0;
    clsPair opening;
    for (int s = 0; s < Samples; ++s) {
        Forget_Product_Table();
        QMdiSubWindow* sub = nullptr;
        frmProdNew* window = nullptr;
        opening.Measured.push_back(Milliseconds([&] {
            window = new frmProdNew;
            sub = area.addSubWindow(window);
            sub->show();
            area.setActiveSubWindow(sub);
            QApplication::processEvents();
        }));
        price_rows = window->Price_Grid()->Row_Count();
        const bool maximized = sub->isMaximized();
        const QSize size = sub->size();
        delete sub;
        clsBare_Card* bare = nullptr;
        opening.Floor.push_back(Milliseconds([&] {
            bare = new clsBare_Card(Bases_Dir + u'/' + Data_Subdir);
            sub = area.addSubWindow(bare);
            sub->resize(size);
            if (maximized)
                sub->showMaximized();
            else
                sub->show();
            area.setActiveSubWindow(sub);
            bare->Show(1);
            QApplication::processEvents();
        }));
        bare_rows = bare->Price_Rows();
        delete sub;
    }
    if (price_rows != 20 || bare_rows != 20)
        std::fprintf(stderr, "the first product's twenty deliveries are not shown\n");
    Report(text, opening, 1.5);
    return opening;
}

void Bench_Price_Edit()
{
    clsWindow w;
    Product_Cursor().Move_To(5000);
    w.window->Show_Act_Prod();
    w.window->Button();
    clsGrid_Adapter* grid = w.window->Price_Grid();
    const qlonglong row_id = grid->Cell_Text(1, frmProdNew::Col_Row_ID).toLongLong();
    sqlite3* db = nullptr;
    sqlite3_open((Bases_Dir + u'/' + Data_Subdir + u'/' + Calc_Base_File).toUtf8().constData(), &db);
    sqlite3_busy_timeout(db, 3000);
    sqlite3_stmt* update = Prepare(db, QStringLiteral("UPDATE ") + Quote_Ident(Price_Table) + QStringLiteral(" SET Price = ? WHERE ID = ?"));
    int serial = 0;
    const clsPair edit = Measure(
        10,
        [&](int) {
            // Typed as a user types it: the first key over the cell opens its editor.
            grid->Select_Cell(1, frmProdNew::Col_Price);
            const QString typed = QStringLiteral("%1,25").arg(100 + (++serial % 50));
            QWidget* target = grid->Grid();
            for (const QChar c : typed) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key(c.unicode()), Qt::NoModifier, QString(c));
                QApplication::sendEvent(target, &press);
                target = w.window->txtEditPrice();
            }
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
        },
        [&](int) {
            sqlite3_bind_double(update, 1, 100 + (++serial % 50) + 0.25);
            sqlite3_bind_int64(update, 2, row_id);
            sqlite3_step(update);
            sqlite3_reset(update);
        });
    sqlite3_finalize(update);
    sqlite3_close(db);
    if (!grid->Cell_Text(1, frmProdNew::Col_Price).endsWith(QStringLiteral(",25")))
        std::fprintf(stderr, "the edited price is not shown\n");
    Report("a price edited, stored and shown / a plain sqlite3 update of the row", edit, 2.0);
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Use_Program_Locale();
    clsFailing_Messages messages;
    Set_Messages(&messages);
    if (Temporary_Settings().isEmpty())
        return 1;

    if (!Connect_Set(10000, QStringLiteral("DB"))) {
        std::fprintf(stderr, "%s: the large set could not be made\n", argv[0]);
        return 1;
    }
    Bench_Showing(10000, "showing product 9,999 of 10,000 / plain sqlite3 reads + bare grid fill",
                  "showing product 1 of 10,000 / plain sqlite3 reads + bare grid fill");
    Bench_Picker();
    Bench_Price_Edit();
    // After the window and the picker were used, as the other sets' openings are measured.
    const clsPair opening_10000 =
        Bench_Opening("opening the window (F2) on 10,000 products / a bare window filled from plain sqlite3 reads");

    if (!Connect_Set(100000, QStringLiteral("DB100000"))) {
        std::fprintf(stderr, "%s: the set of 100,000 products could not be made\n", argv[0]);
        return 1;
    }
    Bench_Opening("opening the window (F2) on 100,000 products / a bare window filled from plain sqlite3 reads");
    Bench_Showing(100000, "showing product 99,999 of 100,000 / plain sqlite3 reads + bare grid fill",
                  "showing product 1 of 100,000 / plain sqlite3 reads + bare grid fill");

    // Deliveries and rules for the first thousand products only: the same first product.
    if (!Connect_Set(1000000, QStringLiteral("DB1000000"), 1000)) {
        std::fprintf(stderr, "%s: the set of 1,000,000 products could not be made\n", argv[0]);
        return 1;
    }
    const clsPair opening_1000000 =
        Bench_Opening("opening the window (F2) on 1,000,000 products / a bare window filled from plain sqlite3 reads");
    Report("opening the window (F2) on 1,000,000 products / on 10,000", {opening_1000000.Measured, opening_10000.Measured},
           1.3);
    Init_Base_List();
    return g_All_Within ? 0 : 1;
}
