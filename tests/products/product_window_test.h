#pragma once

// What the product window's tests share: a small base set, the window opened from the main
// window as F2 opens it, the boxes it shows, and the cells of its grids.

#include "product_test_bases.h"
#include "support/typing.h"

#include "controls/grid_adapter.h"
#include "controls/number_edit.h"
#include "controls/popup_menu.h"
#include "data/product_cursor.h"
#include "products/delivery_dialog.h"
#include "products/frm_prod_new.h"
#include "widgets/product_picker.h"
#include "shell/mdi_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>

// A control of the window found by its object name; the test stops when there is none.
template <class T>
T* Find(const QObject* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("the window has no %s of that type", name);
    return found;
}
inline QPushButton* Button(const QObject* window, const char* name) { return Find<QPushButton>(window, name); }
inline QLineEdit* Line(const QObject* window, const char* name) { return Find<QLineEdit>(window, name); }
inline QLabel* Label(const QObject* window, const char* name) { return Find<QLabel>(window, name); }
inline clsPopup_Menu* Menu(const QObject* window, const char* name) { return Find<clsPopup_Menu>(window, name); }
// The adapter of the grid of that name.
inline clsGrid_Adapter* Grid(const QObject* window, const char* name)
{
    return Find<QTableWidget>(window, name)->findChild<clsGrid_Adapter*>();
}
// The picker or the delivery dialog while it is open; nullptr when none is.
template <class T>
T* Open_Child(const QObject* window)
{
    return window->findChild<T*>();
}
// The card holds a new product, not stored yet: its names are open to typing, its grids and
// "-" are not, "#" is.
inline bool New_Product_Card(const QObject* window)
{
    return Line(window, "txtFN")->isEnabled() && !Find<QTableWidget>(window, "sgrPrice")->isEnabled()
           && !Button(window, "cmdDel")->isEnabled() && Button(window, "cmdUpdate")->isEnabled();
}

// Products in table order: code, short name, full name.
//   10 Картофель: seasonal; one delivery (Овощебаза, 100 a kilogram); rules Столовая 10 %, Буфет 20 %
//   20 Молоко: no delivery; rule Столовая 5 %
//   30 Мука: variants "просеивание" 98 and "замес" 95, "Out" 80
//   40 Сыр: "Out" 80, nothing else
class clsProduct_Window_Test
{
public:
    clsProduct_Window_Test()
    {
        Use_Russian_Locale();
        m_Bases = std::make_unique<clsProduct_Test_Bases>();
        auto& b = *m_Bases;
        QStringList months{"l72", "Out"};
        QVariantList retention{1, 75.0};
        for (int n = 1; n <= 12; ++n) {
            months << QStringLiteral("Потери%1").arg(n);
            retention << 60.0 + n;
        }
        b.Product(10, "Картофель", "Картофель свежий", months, retention);
        b.Product(20, "Молоко", "Молоко 3,2%");
        b.Product(30, "Мука", "Мука пшеничная", {"Out", "Список1", "Потери1", "Список2", "Потери2"},
                  {80.0, "просеивание", 98.0, "замес", 95.0});
        b.Product(40, "Сыр", "Сыр \"Российский\"", {"Out"}, {80.0});
        Supplier_1 = b.Supplier("Овощебаза");
        Supplier_2 = b.Supplier("Продторг");
        Kg = b.Unit("кг", 0.001);
        Pieces = b.Unit("шт", 1.0);
        Litre = b.Unit("л 'литр'", 0.001);
        Canteen = b.Sale_Point("Столовая");
        Buffet = b.Sale_Point("Буфет");
        School = b.Sale_Point("Школа");
        Potato_Price = b.Price_Row(10, Supplier_1, 50.0, 100.0, 0.0, "01.09.2024", Kg);
        b.Markup_Rule(10, Canteen, 10.0, "01.09.2024");
        b.Markup_Rule(10, Buffet, 20.0, "01.09.2024");
        b.Markup_Rule(20, Canteen, 5.0, "01.09.2024");
    }
    ~clsProduct_Window_Test()
    {
        m_Main.reset();
        Register_Window(Main_Command::Products, {});
    }

    bool Is_Valid() const { return m_Bases->Is_Valid(); }
    QString Error() const { return m_Bases->Error(); }
    clsProduct_Test_Bases& Bases() { return *m_Bases; }
    QString Calc() const { return m_Bases->File_Path(Calc_Base_File); }
    QString Prod() const { return m_Bases->File_Path(Prod_Base_File); }

    // Connects the set and opens the window from the main window, with F2.
    frmProdNew* Open()
    {
        m_Bases->Connect();
        if (!m_Main) {
            m_Main = std::make_unique<mdiMain>();
            Register_Window(Main_Command::Products, [] { return new frmProdNew; });
            m_Main->resize(1400, 900);
            m_Main->show();
            m_Main->activateWindow();
            if (!QTest::qWaitForWindowActive(m_Main.get()))
                qWarning("the main window did not become active");
        }
        QMdiSubWindow* window = m_Main->Open_Window(Main_Command::Products);
        return qobject_cast<frmProdNew*>(window);
    }
    mdiMain* Main() const { return m_Main.get(); }
    void Close(frmProdNew* window)
    {
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The boxes shown so far as "<icon>|<buttons>|<title>|<text>", icons -, C, Q, E, I.
    QStringList Boxes() const
    {
        QStringList boxes;
        for (const auto& box : Messages.Boxes) {
            const char* icons = "-CQEI";
            const char* buttons[] = {"OK", "OK_Cancel", "Yes_No", "Yes_No_Cancel", "Retry_Cancel"};
            boxes << QStringLiteral("%1|%2|%3|%4")
                         .arg(QLatin1Char(icons[int(box.Icon)]))
                         .arg(QLatin1String(buttons[int(box.Buttons)]))
                         .arg(box.Title, box.Text);
        }
        return boxes;
    }

    // The rows of a grid, each its visible cells joined by "|".
    static QStringList Rows(const clsGrid_Adapter* grid)
    {
        QStringList rows;
        for (int r = 1; r <= grid->Row_Count(); ++r) {
            QStringList cells;
            for (int c = 1; c <= grid->Column_Count(); ++c)
                if (grid->Column_Visible(c))
                    cells << grid->Cell_Text(r, c);
            rows << cells.join(u'|');
        }
        return rows;
    }

    // Starts an edit of a cell as a double click does, types the text over what the editor
    // holds and ends it with the key (Enter or Esc).
    static void Edit_Cell(clsGrid_Adapter* grid, int row, int column, const QString& text, int key = Qt::Key_Return)
    {
        grid->Select_Cell(row, column);
        if (!grid->Request_Edit(row, column, 0))
            return;
        QWidget* editor = Shown_Editor(grid);
        if (auto* box = qobject_cast<QLineEdit*>(editor)) {
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            Type_Text(box, text);
        } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
            list->setCurrentIndex(list->findText(text));
        }
        if (editor)
            QTest::keyClick(editor, Qt::Key(key));
    }

    // The window's editor shown over a cell of the grid; nullptr when none is.
    static QWidget* Shown_Editor(const clsGrid_Adapter* grid)
    {
        for (QWidget* child : grid->Grid()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!child->isHidden() && (qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child)))
                return child;
        return nullptr;
    }

    clsTemp_Settings Settings;
    clsTest_Messages Messages;
    qint64 Supplier_1 = 0, Supplier_2 = 0, Kg = 0, Pieces = 0, Litre = 0, Canteen = 0, Buffet = 0, School = 0;
    qint64 Potato_Price = 0;

private:
    std::unique_ptr<clsProduct_Test_Bases> m_Bases;
    std::unique_ptr<mdiMain> m_Main;
};
