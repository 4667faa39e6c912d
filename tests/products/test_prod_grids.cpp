// The product window's three grids on a small real base set, driven offscreen: editing with
// Enter and Esc, refusals, the pop-up menus, deliveries, markup rules, processing
// variants and their display modes, and a delivery recorded here costing a dish in the menu
// window.

#include "product_window_test.h"
#include "support/find_child.h"

#include "controls/date_picker.h"
#include "controls/popup_menu.h"
#include "controls/tree_adapter.h"
#include "controls/twips.h"
#include "menu/frm_menu.h"
#include "widgets/recipe_browser.h"
#include "model/workspace.h"
#include "price_lists/frm_price_list.h"
#include "pricing/price_lookup.h"
#include "settings/settings_store.h"

#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

using T = clsProduct_Window_Test;

QString Today() { return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")); }

// A right click on a grid's cell, then the pop-up menu's item chosen with the keyboard.
void Right_Click_Item(QTableWidget* grid, int row, int column, int item)
{
    QTimer::singleShot(0, grid, [item] {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        for (int i = 0; i < item; ++i)
            QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    const QPoint at = grid->visualItemRect(grid->item(row - 1, column - 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier, at);
}

}

class tstProd_Grids : public QObject
{
    Q_OBJECT

private slots:
    void Prices_Shown()
    {
        T t;
        QVERIFY2(t.Is_Valid(), qPrintable(t.Error()));
        frmProdNew* w = t.Open();
        QCOMPARE(T::Rows(Grid(w, "sgrPrice")), QStringList{"Овощебаза|50|100,00|0,00|01.09.2024|кг"});
        QCOMPARE(Grid(w, "sgrPrice")->Column_Count(), 8);
        QVERIFY(!Grid(w, "sgrPrice")->Column_Visible(frmProdNew::Col_Supplier_ID));
        QCOMPARE(Grid(w, "sgrPrice")->Cell_Text(1, frmProdNew::Col_Row_ID), QString::number(t.Potato_Price));
        QCOMPARE(Grid(w, "sgrPrice")->Selected_Row(), 1);
        QVERIFY(!Label(w, "lblNoPrice")->isVisibleTo(w));
        // B = 100: the rules' sale prices.
        QCOMPARE(T::Rows(Grid(w, "sgrNac")), QStringList({"Столовая|10,00|110,00", "Буфет|20,00|120,00"}));
        // Without a delivery the rules show no sale price and the note says why.
        Button(w, "cmdForw")->click();
        QCOMPARE(Grid(w, "sgrPrice")->Row_Count(), 0);
        QVERIFY(Label(w, "lblNoPrice")->isVisibleTo(w));
        QCOMPARE(Label(w, "lblNoPrice")->toolTip(), QStringLiteral("Нет цены: блюда с этим продуктом оцениваются в 0"));
        QCOMPARE(T::Rows(Grid(w, "sgrNac")), QStringList{"Столовая|5,00|"});
        QCOMPARE(t.Boxes(), QStringList());
    }

    // A delivery whose supplier was deleted is not listed, but it still prices the product: no
    // note, and the rules show its sale prices.
    void Unlisted_Delivery_Still_Prices()
    {
        T t;
        t.Bases().Price_Row(40, 99, 1.0, 200.0, 0.0, "01.09.2024", t.Kg);
        t.Bases().Markup_Rule(40, t.Canteen, 10.0);
        frmProdNew* w = t.Open();
        Button(w, "cmdEnd")->click();
        QCOMPARE(Grid(w, "sgrPrice")->Row_Count(), 0);
        QVERIFY(!Label(w, "lblNoPrice")->isVisibleTo(w));
        QCOMPARE(T::Rows(Grid(w, "sgrNac")), QStringList{"Столовая|10,00|220,00"});
    }

    // The sale prices beside the rules, and a sale price typed there, start from the delivery
    // the menu's costing takes (the newest of any supplier), whichever price row is selected:
    // the menu then charges the price typed.
    void Sale_Prices_From_The_Costed_Delivery_data()
    {
        QTest::addColumn<QString>("date");   // of a second delivery at 200, Продторг
        QTest::addColumn<QString>("rules");  // the markup grid with either row selected
        QTest::addColumn<QString>("stored");  // Столовая's markup once 150 is typed as its price
        QTest::newRow("the second delivery newer") << "10.09.2024" << "Столовая|10,00|220,00;Буфет|20,00|240,00" << "-25.0";
        QTest::newRow("the second delivery older") << "01.08.2024" << "Столовая|10,00|110,00;Буфет|20,00|120,00" << "50.0";
        QTest::newRow("the same day: the later row") << "01.09.2024" << "Столовая|10,00|220,00;Буфет|20,00|240,00" << "-25.0";
    }
    void Sale_Prices_From_The_Costed_Delivery()
    {
        QFETCH(QString, date);
        QFETCH(QString, rules);
        QFETCH(QString, stored);
        T t;
        t.Bases().Price_Row(10, t.Supplier_2, 20.0, 200.0, 0.0, date, t.Kg);
        frmProdNew* w = t.Open();
        QCOMPARE(Grid(w, "sgrPrice")->Row_Count(), 2);
        QCOMPARE(Grid(w, "sgrPrice")->Cell_Text(1, frmProdNew::Col_Supplier), QStringLiteral("Овощебаза"));
        for (int row : {1, 2, 1}) {
            Grid(w, "sgrPrice")->Select_Cell(row, frmProdNew::Col_Supplier);
            QCOMPARE(T::Rows(Grid(w, "sgrNac")).join(u';'), rules);
        }
        T::Edit_Cell(Grid(w, "sgrNac"), 1, frmProdNew::Col_Sale_Price, "150");
        QCOMPARE(File_Rows(t.Calc(), QStringLiteral("SELECT Nac FROM dt102 WHERE KodProd = 10 AND ID_Real = %1").arg(t.Canteen)),
                 QStringList{stored});
        QCOMPARE(T::Rows(Grid(w, "sgrNac")).value(0),
                 QStringLiteral("Столовая|%1|150,00").arg(stored == "-25.0" ? "-25,00" : "50,00"));
        // The menu's costing of a kilogram at Столовая.
        QVERIFY(std::fabs(Get_Prod_Price(0, 10, true, t.Canteen, false) - 150.0) < 1e-9);
        QCOMPARE(t.Boxes(), QStringList());
    }

    // A newest delivery stored without a price leaves the product without one, older deliveries
    // or not: the note says so and the rules show no sale price.
    void Newest_Delivery_Without_A_Price()
    {
        T t;
        t.Bases().Price_Row(10, t.Supplier_2, 20.0, QVariant(), 0.0, "10.09.2024", t.Kg);
        frmProdNew* w = t.Open();
        QCOMPARE(Grid(w, "sgrPrice")->Row_Count(), 2);
        QVERIFY(Label(w, "lblNoPrice")->isVisibleTo(w));
        QCOMPARE(T::Rows(Grid(w, "sgrNac")), QStringList({"Столовая|10,00|", "Буфет|20,00|"}));
        QVERIFY(!Find_Prod_Price(0, 10, true, 0, false, 0));
    }

    void Price_Edits_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("stored");  // Kol|Price|Nac|Date|EdI
        QTest::addColumn<QString>("canteen");  // the markup grid's first row after it
        QTest::addColumn<QStringList>("boxes");
        const int enter = Qt::Key_Return;
        QTest::newRow("a price with a comma, shown as stored") << 3 << "120,5" << enter << "120,50"
                                                               << "50.0|120.5|0.0|01.09.2024|1" << "Столовая|10,00|132,55"
                                                               << QStringList();
        QTest::newRow("letters and a minus refused, not dropped")
            << 3 << "8а-0" << enter << "100,00" << "50.0|100.0|0.0|01.09.2024|1" << "Столовая|10,00|110,00"
            << QStringList{"E|OK|Vorovededor|«Цена за 1 ед.»: «8а-0» не является числом (допускаются цифры, запятая или "
                           "точка, пробелы между разрядами)."};
        QTest::newRow("the supplier's markup") << 4 << "5" << enter << "5,00" << "50.0|100.0|5.0|01.09.2024|1"
                                               << "Столовая|10,00|115,50" << QStringList();
        QTest::newRow("Esc stores nothing") << 3 << "999" << int(Qt::Key_Escape) << "100,00"
                                            << "50.0|100.0|0.0|01.09.2024|1" << "Столовая|10,00|110,00" << QStringList();
        QTest::newRow("another unit, quantity and date kept") << 8 << "л 'литр'" << enter << "л 'литр'"
                                                              << "50.0|100.0|0.0|01.09.2024|3" << "Столовая|10,00|110,00"
                                                              << QStringList();
        QTest::newRow("Esc in the unit list") << 8 << "шт" << int(Qt::Key_Escape) << "кг"
                                              << "50.0|100.0|0.0|01.09.2024|1" << "Столовая|10,00|110,00" << QStringList();
    }
    void Price_Edits()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, cell);
        QFETCH(QString, stored);
        QFETCH(QString, canteen);
        QFETCH(QStringList, boxes);
        T t;
        frmProdNew* w = t.Open();
        T::Edit_Cell(Grid(w, "sgrPrice"), 1, column, typed, key);
        QCOMPARE(Grid(w, "sgrPrice")->Cell_Text(1, column), cell);
        QVERIFY(!T::Shown_Editor(Grid(w, "sgrPrice")));
        QCOMPARE(File_Rows(t.Calc(), QStringLiteral("SELECT Kol, Price, Nac, Date, EdI FROM dt102 WHERE ID = %1").arg(t.Potato_Price)),
                 QStringList{stored});
        QCOMPARE(T::Rows(Grid(w, "sgrNac")).value(0), canteen);
        QCOMPARE(t.Boxes(), boxes);
    }

    // An edit stores its own column alone: the others keep their stored figures, which the
    // grid shows rounded, and an empty supplier markup stays empty.
    void Only_The_Edited_Column_Stored_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");  // Price|Nac|EdI, "kg" and "pcs" for the units
        QTest::newRow("the supplier's markup") << 4 << "5" << "12.3456|5.0|pcs";
        QTest::newRow("an empty supplier's markup left empty stays empty") << 4 << "" << "12.3456|null|pcs";
        QTest::newRow("the unit") << 8 << "кг" << "12.3456|null|kg";
        QTest::newRow("the price") << 3 << "13" << "13.0|null|pcs";
    }
    void Only_The_Edited_Column_Stored()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        T t;
        const qint64 id = t.Bases().Price_Row(40, t.Supplier_1, 2.0, 12.3456, QVariant(), "01.09.2024", t.Pieces);
        frmProdNew* w = t.Open();
        Button(w, "cmdEnd")->click();
        QCOMPARE(T::Rows(Grid(w, "sgrPrice")), QStringList{"Овощебаза|2|12,35||01.09.2024|шт"});
        T::Edit_Cell(Grid(w, "sgrPrice"), 1, column, typed);
        stored.replace("pcs", QString::number(t.Pieces)).replace("kg", QString::number(t.Kg));
        QCOMPARE(File_Rows(t.Calc(), QStringLiteral("SELECT Price, Nac, EdI FROM dt102 WHERE ID = %1").arg(id)), QStringList{stored});
        QCOMPARE(t.Boxes(), QStringList());
    }

    // Of two units of one name, the one chosen is stored.
    void Unit_Chosen_Not_Its_Namesake()
    {
        T t;
        const qint64 box = t.Bases().Unit("шт", 10.0);
        frmProdNew* w = t.Open();
        Grid(w, "sgrPrice")->Select_Cell(1, 8);
        QVERIFY(Grid(w, "sgrPrice")->Request_Edit(1, 8, 0));
        QCOMPARE(Find<QComboBox>(w, "cboEDI")->itemText(3), QStringLiteral("шт"));
        Find<QComboBox>(w, "cboEDI")->setCurrentIndex(3);
        QTest::keyClick(Find<QComboBox>(w, "cboEDI"), Qt::Key_Return);
        QCOMPARE(File_Rows(t.Calc(), QStringLiteral("SELECT EdI FROM dt102 WHERE ID = %1").arg(t.Potato_Price)),
                 QStringList{QString::number(box)});
        QCOMPARE(t.Boxes(), QStringList());
    }

    // A price emptied is refused: a delivery without a price would leave the product without
    // one, and dishes costed at 0 without a word.
    void Empty_Price_Refused()
    {
        T t;
        frmProdNew* w = t.Open();
        T::Edit_Cell(Grid(w, "sgrPrice"), 1, 3, "");
        QCOMPARE(t.Boxes(), QStringList{"E|OK|Vorovededor|«Цена за 1 ед.»: значение не указано."});
        QCOMPARE(File_Rows(t.Calc(), QStringLiteral("SELECT Price FROM dt102 WHERE ID = %1").arg(t.Potato_Price)),
                 QStringList{"100.0"});
        QCOMPARE(Grid(w, "sgrPrice")->Cell_Text(1, 3), QStringLiteral("100,00"));
        QCOMPARE(T::Rows(Grid(w, "sgrNac")).value(0), QStringLiteral("Столовая|10,00|110,00"));
    }

    void Price_Edit_Refused()
    {
        T t;
        frmProdNew* w = t.Open();
        // Only the price, the markup and the unit are edited.
        for (int column : {1, 2, 5})
            QVERIFY(!Grid(w, "sgrPrice")->Request_Edit(1, column, 0));
        // Two commas are no number: refused naming the field, nothing stored, the cell as stored.
        T::Edit_Cell(Grid(w, "sgrPrice"), 1, 3, "1,2,3");
        QCOMPARE(t.Boxes(), QStringList{"E|OK|Vorovededor|«Цена за 1 ед.»: «1,2,3» не является числом (допускаются цифры, "
                                        "запятая или точка, пробелы между разрядами)."});
        QCOMPARE(Grid(w, "sgrPrice")->Cell_Text(1, 3), QStringLiteral("100,00"));
        // The unit chosen gone since its list opened.
        t.Messages.Clear();
        Grid(w, "sgrPrice")->Select_Cell(1, 8);
        QVERIFY(Grid(w, "sgrPrice")->Request_Edit(1, 8, 0));
        sqlite3* db = nullptr;
        sqlite3_open(t.Calc().toUtf8().constData(), &db);
        sqlite3_exec(db, "DELETE FROM dt105 WHERE Pref = 'шт'", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        Find<QComboBox>(w, "cboEDI")->setCurrentIndex(Find<QComboBox>(w, "cboEDI")->findText("шт"));
        QTest::keyClick(Find<QComboBox>(w, "cboEDI"), Qt::Key_Return);
        QCOMPARE(t.Boxes(), QStringList{"C|OK|Колмирт|Ошибка поиска ключа системы коэффициентов\nfrmProdNew\nRec_Postav\nКод: 0"});
        QCOMPARE(Grid(w, "sgrPrice")->Cell_Text(1, 8), QStringLiteral("кг"));
    }

    // Leaving the editor for another control cancels the edit: nothing is stored.
    void Leaving_An_Editor_Cancels()
    {
        T t;
        frmProdNew* w = t.Open();
        t.Main()->activateWindow();
        Grid(w, "sgrPrice")->Select_Cell(1, 3);
        QVERIFY(Grid(w, "sgrPrice")->Request_Edit(1, 3, 0));
        QTRY_VERIFY(Find<clsNumber_Edit>(w, "txtEditPrice")->hasFocus());
        Type_Text(Find<clsNumber_Edit>(w, "txtEditPrice"), "7");
        Line(w, "txtFN")->setFocus();
        QTRY_VERIFY(!Grid(w, "sgrPrice")->In_Edit());
        QVERIFY(Find<clsNumber_Edit>(w, "txtEditPrice")->isHidden());
        QCOMPARE(File_Rows(t.Calc(), "SELECT Price FROM dt102 WHERE ID = 1"), QStringList{"100.0"});
    }

    void Deliveries()
    {
        T t;
        frmProdNew* w = t.Open();
        Button(w, "cmdForw")->click();
        // Deleting is offered only with a row selected; "Молоко" has none.
        QTimer::singleShot(0, w, [w] {
            QVERIFY(!Menu(w, "cPPrice")->Item_Enabled(frmProdNew::Delivery_Del));
            if (QWidget* popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, Qt::Key_Escape);
        });
        QTest::mouseClick(Find<QTableWidget>(w, "sgrPrice")->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
        Menu(w, "cPPrice")->Choose(frmProdNew::Delivery_Add);
        clsDelivery_Dialog* dialog = Open_Child<clsDelivery_Dialog>(w);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Поставка"));
        QCOMPARE(Child<clsDate_Picker>(dialog, "dtpDate")->Value(), QDate::currentDate());
        // What is missing or no number is said, and the dialog stays.
        Child<QPushButton>(dialog, "cmdOK")->click();
        QCOMPARE(t.Boxes(), QStringList{"E|OK|Поставка|«Количество»: значение не указано."});
        // Nothing typed is dropped: a letter is refused with the rest.
        Type_Text(Child<clsNumber_Edit>(dialog, "txtKol"), "12,5л");
        QCOMPARE(Child<clsNumber_Edit>(dialog, "txtKol")->text(), QStringLiteral("12,5л"));
        Child<QPushButton>(dialog, "cmdOK")->click();
        QCOMPARE(t.Boxes().last(), QStringLiteral("E|OK|Поставка|«Количество»: «12,5л» не является числом (допускаются "
                                                  "цифры, запятая или точка, пробелы между разрядами)."));
        QCOMPARE(dialog->focusWidget(), Child<clsNumber_Edit>(dialog, "txtKol"));
        QTest::keyClick(Child<clsNumber_Edit>(dialog, "txtKol"), Qt::Key_Backspace);
        Child<QPushButton>(dialog, "cmdOK")->click();
        QCOMPARE(t.Boxes().last(), QStringLiteral("E|OK|Поставка|«Цена за 1 ед.»: значение не указано."));
        Type_Text(Child<clsNumber_Edit>(dialog, "txtPrice"), "64,9");
        Type_Text(Child<clsNumber_Edit>(dialog, "txtNac"), "3");
        Child<QComboBox>(dialog, "cboSupplier")->setCurrentIndex(1);
        Child<QComboBox>(dialog, "cboUnit")->setCurrentIndex(2);
        Child<clsDate_Picker>(dialog, "dtpDate")->Set_Value(QDate(2024, 9, 10));
        Child<QPushButton>(dialog, "cmdOK")->click();
        QTRY_VERIFY(!Open_Child<clsDelivery_Dialog>(w));
        QCOMPARE(File_Rows(t.Calc(), "SELECT KodProd, ID_Sel, ID_Real, Kol, Price, Nac, Date, EdI FROM dt102 WHERE KodProd = 20 "
                                     "AND ID_Sel > 0"),
                 QStringList{QStringLiteral("20|%1|null|12.5|64.9|3.0|10.09.2024|%2").arg(t.Supplier_2).arg(t.Litre)});
        QCOMPARE(T::Rows(Grid(w, "sgrPrice")), QStringList{"Продторг|12,5|64,90|3,00|10.09.2024|л 'литр'"});
        QVERIFY(!Label(w, "lblNoPrice")->isVisibleTo(w));
        QCOMPARE(T::Rows(Grid(w, "sgrNac")), QStringList{"Столовая|5,00|70,19"});

        // A second, newer delivery prices the product.
        Menu(w, "cPPrice")->Choose(frmProdNew::Delivery_Add);
        dialog = Open_Child<clsDelivery_Dialog>(w);
        Type_Text(Child<clsNumber_Edit>(dialog, "txtKol"), "10");
        Type_Text(Child<clsNumber_Edit>(dialog, "txtPrice"), "70");
        Child<clsDate_Picker>(dialog, "dtpDate")->Set_Value(QDate(2024, 9, 20));
        Child<QPushButton>(dialog, "cmdOK")->click();
        QTRY_VERIFY(!Open_Child<clsDelivery_Dialog>(w));
        QCOMPARE(Grid(w, "sgrPrice")->Row_Count(), 2);
        const clsGrid_Adapter* prices = Grid(w, "sgrPrice");
        QCOMPARE(prices->Cell_Text(prices->Selected_Row(), frmProdNew::Col_Date), QStringLiteral("20.09.2024"));

        // Cancel stores nothing.
        Menu(w, "cPPrice")->Choose(frmProdNew::Delivery_Add);
        Type_Text(Child<clsNumber_Edit>(Open_Child<clsDelivery_Dialog>(w), "txtKol"), "1");
        Child<QPushButton>(Open_Child<clsDelivery_Dialog>(w), "cmdCancel")->click();
        QTRY_VERIFY(!Open_Child<clsDelivery_Dialog>(w));
        QCOMPARE(File_Rows(t.Calc(), "SELECT count(*) FROM dt102 WHERE KodProd = 20 AND ID_Sel > 0"), QStringList{"2"});

        // Deleting after the question.
        t.Messages.Clear();
        t.Messages.Answer(Msg_Answer::No);
        Right_Click_Item(Find<QTableWidget>(w, "sgrPrice"), 1, 1, frmProdNew::Delivery_Del);
        t.Messages.Answer(Msg_Answer::Yes);
        Right_Click_Item(Find<QTableWidget>(w, "sgrPrice"), 1, 1, frmProdNew::Delivery_Del);
        const QString question = QStringLiteral("Q|Yes_No|Vorovededor|Удалить поставку поставщика 'Продторг' от 10.09.2024 ?");
        QCOMPARE(t.Boxes(), QStringList({question, question}));
        QCOMPARE(File_Rows(t.Calc(), "SELECT Date FROM dt102 WHERE KodProd = 20 AND ID_Sel > 0"), QStringList{"20.09.2024"});
        QCOMPARE(Grid(w, "sgrPrice")->Row_Count(), 1);
    }

    void Markup_Rules()
    {
        T t;
        frmProdNew* w = t.Open();
        clsGrid_Adapter* nac = Grid(w, "sgrNac");
        // Two of three sale points have rules: the new row offers the third alone.
        Menu(w, "cPNac")->Choose(frmProdNew::Nac_Add_Item);
        QCOMPARE(nac->Row_Count(), 3);
        QCOMPARE(nac->Selected_Row(), 3);
        QVERIFY(nac->Request_Edit(3, 1, 0));
        QCOMPARE(Find<QComboBox>(w, "cboEdit")->count(), 1);
        QCOMPARE(Find<QComboBox>(w, "cboEdit")->itemText(0), QStringLiteral("Школа"));
        QCOMPARE(Find<QComboBox>(w, "cboEdit")->currentIndex(), -1);
        // Enter without a choice does nothing.
        QTest::keyClick(Find<QComboBox>(w, "cboEdit"), Qt::Key_Return);
        QVERIFY(nac->In_Edit());
        Find<QComboBox>(w, "cboEdit")->setCurrentIndex(0);
        QTest::keyClick(Find<QComboBox>(w, "cboEdit"), Qt::Key_Return);
        QCOMPARE(File_Rows(t.Calc(), "SELECT ID_Real, Nac, Date FROM dt102 WHERE KodProd = 10 AND ID_Real IS NOT NULL ORDER BY ID"),
                 QStringList({QStringLiteral("%1|10.0|01.09.2024").arg(t.Canteen), QStringLiteral("%1|20.0|01.09.2024").arg(t.Buffet),
                              QStringLiteral("%1|null|%2").arg(t.School).arg(Today())}));
        QCOMPARE(T::Rows(nac), QStringList({"Столовая|10,00|110,00", "Буфет|20,00|120,00", "Школа||100,00"}));
        // All used now.
        Menu(w, "cPNac")->Choose(frmProdNew::Nac_Add_Item);
        QCOMPARE(t.Boxes(), QStringList{"-|OK|Vorovededor|Все точки реализации уже использованы"});
        QCOMPARE(nac->Row_Count(), 3);
        // With every sale point used, the first column does not open.
        QVERIFY(!nac->Request_Edit(1, 1, 0));

        // A sale price of 110 on B = 100 stores 10; a negative markup; an empty one stores 0.
        T::Edit_Cell(nac, 3, 3, "115");
        QCOMPARE(T::Rows(nac)[2], QStringLiteral("Школа|15,00|115,00"));
        T::Edit_Cell(nac, 2, 2, "-12,5");
        QCOMPARE(T::Rows(nac)[1], QStringLiteral("Буфет|-12,50|87,50"));
        T::Edit_Cell(nac, 1, 2, "");
        QCOMPARE(T::Rows(nac)[0], QStringLiteral("Столовая|0,00|100,00"));
        T::Edit_Cell(nac, 1, 2, "33", Qt::Key_Escape);
        QCOMPARE(T::Rows(nac)[0], QStringLiteral("Столовая|0,00|100,00"));
        QCOMPARE(File_Rows(t.Calc(), "SELECT group_concat(Nac, ';') FROM dt102 WHERE KodProd = 10 AND ID_Real IS NOT NULL"),
                 QStringList{"0.0;-12.5;15.0"});

        // Delete with the cursor in the price column removes that row's rule, at once.
        nac->Select_Cell(2, 3);
        Find<QTableWidget>(w, "sgrNac")->setFocus();
        QTest::keyClick(Find<QTableWidget>(w, "sgrNac"), Qt::Key_Delete);
        QCOMPARE(T::Rows(nac), QStringList({"Столовая|0,00|100,00", "Школа|15,00|115,00"}));
        // From the menu, after the question.
        nac->Select_Cell(2, 1);
        t.Messages.Clear();
        t.Messages.Answer(Msg_Answer::Yes);
        Menu(w, "cPNac")->Choose(frmProdNew::Nac_Del_Item);
        QCOMPARE(t.Boxes(), QStringList{"Q|Yes_No|Vorovededor|Удалить правило реализации для 'Школа' ?"});
        QCOMPARE(T::Rows(nac), QStringList{"Столовая|0,00|100,00"});
        // Another sale point for a rule moves it: its markup stays.
        QVERIFY(nac->Request_Edit(1, 1, 0));
        QCOMPARE(Find<QComboBox>(w, "cboEdit")->count(), 3);
        QCOMPARE(Find<QComboBox>(w, "cboEdit")->currentText(), QStringLiteral("Столовая"));
        Find<QComboBox>(w, "cboEdit")->setCurrentIndex(Find<QComboBox>(w, "cboEdit")->findText("Школа"));
        QTest::keyClick(Find<QComboBox>(w, "cboEdit"), Qt::Key_Return);
        QCOMPARE(T::Rows(nac), QStringList{"Школа|0,00|100,00"});
        QCOMPARE(File_Rows(t.Calc(), "SELECT count(*) FROM dt102 WHERE KodProd = 10 AND ID_Real IS NOT NULL"), QStringList{"1"});
        QCOMPARE(t.Boxes().size(), 1);
    }

    void Markup_Refusals()
    {
        T t;
        frmProdNew* w = t.Open();
        clsGrid_Adapter* nac = Grid(w, "sgrNac");
        // A markup on a row whose sale point is not chosen yet.
        Menu(w, "cPNac")->Choose(frmProdNew::Nac_Add_Item);
        T::Edit_Cell(nac, 3, 2, "7");
        QCOMPARE(t.Boxes(), QStringList{"-|OK|Vorovededor|Ошибка определения точки реализации"});
        QCOMPARE(File_Rows(t.Calc(), "SELECT count(*) FROM dt102"), QStringList{"4"});
        // Deleting that row removes it and stores nothing.
        nac->Select_Cell(3, 1);
        QTest::keyClick(Find<QTableWidget>(w, "sgrNac"), Qt::Key_Backspace);
        QCOMPARE(nac->Row_Count(), 2);
        // A sale price without a purchase price.
        t.Messages.Clear();
        Button(w, "cmdForw")->click();
        T::Edit_Cell(nac, 1, 3, "50");
        QCOMPARE(t.Boxes(), QStringList{"E|OK|Vorovededor|У этого продукта не определена входящая цена!"});
        QCOMPARE(T::Rows(nac), QStringList{"Столовая|5,00|"});
        QCOMPARE(File_Rows(t.Calc(), "SELECT Nac FROM dt102 WHERE KodProd = 20"), QStringList{"5.0"});
        // A sale point gone meanwhile: said when its list opens.
        t.Messages.Clear();
        sqlite3* db = nullptr;
        sqlite3_open(t.Calc().toUtf8().constData(), &db);
        sqlite3_exec(db, "DELETE FROM dt103 WHERE l1 = 'Столовая'", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QVERIFY(nac->Request_Edit(1, 1, 0));
        QCOMPARE(t.Boxes(), QStringList{"-|OK|Vorovededor|Не обнаружена текущая точка реализации"});
        Grid(w, "sgrNac")->Cancel_Edit();
    }

    // Two sale points of one name: each row's rule is edited, moved and deleted by its own sale
    // point, never by the name.
    void Rules_Of_Namesake_Sale_Points()
    {
        T t;
        const qint64 canteen_2 = t.Bases().Sale_Point("Столовая");
        t.Bases().Markup_Rule(10, canteen_2, 30.0, "01.09.2024");
        frmProdNew* w = t.Open();
        clsGrid_Adapter* nac = Grid(w, "sgrNac");
        QCOMPARE(T::Rows(nac), QStringList({"Столовая|10,00|110,00", "Буфет|20,00|120,00", "Столовая|30,00|130,00"}));
        const auto rules = [&t] {
            return File_Rows(t.Calc(), "SELECT ID_Real, Nac FROM dt102 WHERE KodProd = 10 AND ID_Real IS NOT NULL ORDER BY ID");
        };
        T::Edit_Cell(nac, 3, 2, "33");
        T::Edit_Cell(nac, 3, 3, "150");
        QCOMPARE(rules(), QStringList({QStringLiteral("%1|10.0").arg(t.Canteen), QStringLiteral("%1|20.0").arg(t.Buffet),
                                       QStringLiteral("%1|50.0").arg(canteen_2)}));
        // Its list offers the free sale point and its own.
        QVERIFY(nac->Request_Edit(3, 1, 0));
        QCOMPARE(Find<QComboBox>(w, "cboEdit")->count(), 2);
        QCOMPARE(Find<QComboBox>(w, "cboEdit")->currentText(), QStringLiteral("Столовая"));
        Find<QComboBox>(w, "cboEdit")->setCurrentIndex(Find<QComboBox>(w, "cboEdit")->findText("Школа"));
        QTest::keyClick(Find<QComboBox>(w, "cboEdit"), Qt::Key_Return);
        QCOMPARE(rules(), QStringList({QStringLiteral("%1|10.0").arg(t.Canteen), QStringLiteral("%1|20.0").arg(t.Buffet),
                                       QStringLiteral("%1|50.0").arg(t.School)}));
        // Back to the second Столовая, then deleted: the first keeps its rule.
        QVERIFY(nac->Request_Edit(3, 1, 0));
        Find<QComboBox>(w, "cboEdit")->setCurrentIndex(0);
        QCOMPARE(Find<QComboBox>(w, "cboEdit")->currentText(), QStringLiteral("Столовая"));
        QTest::keyClick(Find<QComboBox>(w, "cboEdit"), Qt::Key_Return);
        QCOMPARE(rules().last(), QStringLiteral("%1|50.0").arg(canteen_2));
        nac->Select_Cell(3, 2);
        Find<QTableWidget>(w, "sgrNac")->setFocus();
        QTest::keyClick(Find<QTableWidget>(w, "sgrNac"), Qt::Key_Delete);
        QCOMPARE(rules(), QStringList({QStringLiteral("%1|10.0").arg(t.Canteen), QStringLiteral("%1|20.0").arg(t.Buffet)}));
        QCOMPARE(T::Rows(nac), QStringList({"Столовая|10,00|110,00", "Буфет|20,00|120,00"}));
        QCOMPARE(t.Boxes(), QStringList());
    }

    void Processing_Variants()
    {
        T t;
        frmProdNew* w = t.Open();
        Button(w, "cmdEnd")->click();
        clsGrid_Adapter* meh = Grid(w, "sgrMeh");
        QCOMPARE(T::Rows(meh), QStringList{"(стандартн.)|80,00"});
        // The standard row: its value edits "Out", its name does not open; delete is refused.
        QVERIFY(!meh->Request_Edit(1, 1, 0));
        T::Edit_Cell(meh, 1, 2, "85");
        QCOMPARE(File_Rows(t.Prod(), "SELECT Out FROM dt010 WHERE \"Код\" = 40"), QStringList{"85.0"});
        Menu(w, "cPMeh")->Choose(frmProdNew::Meh_Del);
        QCOMPARE(t.Boxes(), QStringList{"I|OK|Механическая обработка|Удалить единственную обработку невозможно\n"});
        t.Messages.Clear();
        // The first add: "потери" with the old standard value, and "очистка".
        Menu(w, "cPMeh")->Choose(frmProdNew::Meh_Add);
        QCOMPARE(T::Rows(meh), QStringList({"потери|85,00", "очистка|100,00"}));
        Menu(w, "cPMeh")->Choose(frmProdNew::Meh_Add);
        QCOMPARE(meh->Row_Count(), 3);
        T::Edit_Cell(meh, 2, 1, "мойка 'ручная'");
        T::Edit_Cell(meh, 2, 2, "90");
        T::Edit_Cell(meh, 3, 2, "70", Qt::Key_Escape);
        QCOMPARE(File_Rows(t.Prod(), "SELECT \"Список1\", \"Потери1\", \"Список2\", \"Потери2\", \"Список3\", \"Потери3\", Out "
                                     "FROM dt010 WHERE \"Код\" = 40"),
                 QStringList{"потери|85.0|мойка 'ручная'|90.0|очистка|100.0|85.0"});
        // An empty name is refused.
        T::Edit_Cell(meh, 1, 1, "");
        QCOMPARE(t.Boxes(), QStringList{"E|OK|Механическая обработка|«Наименование обработки»: наименование не указано."});
        QCOMPARE(T::Rows(meh)[0], QStringLiteral("потери|85,00"));
        // The second as the standard; then it goes and the third moves up.
        meh->Select_Cell(2, 1);
        Menu(w, "cPMeh")->Choose(frmProdNew::Meh_Default);
        QCOMPARE(File_Rows(t.Prod(), "SELECT Out FROM dt010 WHERE \"Код\" = 40"), QStringList{"90.0"});
        Find<QTableWidget>(w, "sgrMeh")->setFocus();
        QTest::keyClick(Find<QTableWidget>(w, "sgrMeh"), Qt::Key_Delete);
        QCOMPARE(T::Rows(meh), QStringList({"потери|85,00", "очистка|100,00"}));
        // With two, deleting one leaves the standard row with the other's value.
        meh->Select_Cell(1, 1);
        Menu(w, "cPMeh")->Choose(frmProdNew::Meh_Del);
        QCOMPARE(T::Rows(meh), QStringList{"(стандартн.)|100,00"});
        QCOMPARE(t.Boxes().size(), 1);
    }

    void Processing_Menu_Items()
    {
        T t;
        frmProdNew* w = t.Open();
        const auto items_on_right_click = [w] {
            auto state = std::make_shared<QString>(QStringLiteral("closed"));
            QTimer::singleShot(0, w, [w, state] {
                if (QWidget* popup = QApplication::activePopupWidget()) {
                    const clsPopup_Menu* menu = Menu(w, "cPMeh");
                    *state = QStringLiteral("%1%2").arg(int(menu->Item_Enabled(2))).arg(int(menu->Item_Enabled(3)));
                    QTest::keyClick(popup, Qt::Key_Escape);
                }
            });
            QTest::mouseClick(Find<QTableWidget>(w, "sgrMeh")->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
            // Without a menu the look runs only now.
            QTest::qWait(20);
            return *state;
        };
        // A seasonal product: no menu.
        QCOMPARE(items_on_right_click(), QStringLiteral("closed"));
        Button(w, "cmdForw")->click();
        Button(w, "cmdForw")->click();
        QCOMPARE(items_on_right_click(), QStringLiteral("11"));
        Button(w, "cmdForw")->click();
        QCOMPARE(items_on_right_click(), QStringLiteral("00"));
        QStringList captions;
        for (int i = 1; i <= Menu(w, "cPMeh")->Item_Count(); ++i)
            captions << Menu(w, "cPMeh")->Item_Caption(i) + u'=' + Menu(w, "cPMeh")->Item_Help_Text(i);
        QCOMPARE(captions, QStringList({"&Добавить=Добавление механической обработки", "&Удалить=Удаление механической обработки",
                                        "&По-умолчанию=Установка механической обработки по-умолчанию"}));
    }

    // A base filled by hand with a gap between its variants: each row edits its own slot.
    void Variants_With_A_Gap()
    {
        T t;
        t.Bases().Product(50, "Лук", "Лук репчатый", {"Out", "Список1", "Потери1", "Потери2", "Список3", "Потери3"},
                          {90.0, "a", 84.0, 55.0, "b", 80.0});
        frmProdNew* w = t.Open();
        Button(w, "cmdEnd")->click();
        clsGrid_Adapter* meh = Grid(w, "sgrMeh");
        QCOMPARE(T::Rows(meh), QStringList({"a|84,00", "b|80,00"}));
        T::Edit_Cell(meh, 2, 2, "75");
        T::Edit_Cell(meh, 2, 1, "мойка");
        Menu(w, "cPMeh")->Choose(frmProdNew::Meh_Add);
        const QString query = "SELECT \"Список1\", \"Потери1\", \"Список2\", \"Потери2\", \"Список3\", \"Потери3\", "
                              "\"Список4\", \"Потери4\" FROM dt010 WHERE \"Код\" = 50";
        QCOMPARE(File_Rows(t.Prod(), query), QStringList{"a|84.0|null|55.0|мойка|75.0|очистка|100.0"});
        QCOMPARE(T::Rows(meh), QStringList({"a|84,00", "мойка|75,00", "очистка|100,00"}));
        QCOMPARE(t.Boxes(), QStringList());
    }

    // Twelve variants at most.
    void Twelve_Variants()
    {
        T t;
        QStringList columns;
        QVariantList values;
        for (int n = 1; n <= 12; ++n) {
            columns << QStringLiteral("Список%1").arg(n) << QStringLiteral("Потери%1").arg(n);
            values << QStringLiteral("вариант %1").arg(n) << 50.0 + n;
        }
        t.Bases().Product(50, "Рыба", "Рыба", columns, values);
        frmProdNew* w = t.Open();
        Button(w, "cmdEnd")->click();
        QCOMPARE(Grid(w, "sgrMeh")->Row_Count(), 12);
        Menu(w, "cPMeh")->Choose(frmProdNew::Meh_Add);
        QCOMPARE(t.Boxes(), QStringList{"I|OK|Механическая обработка|Максимально может быть 12 вариантов.\nУдалите предыдующие варианты"});
        QCOMPARE(Grid(w, "sgrMeh")->Row_Count(), 12);
    }

    void Gross_Mass_Mode_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("retention") << "True" << "Сохранность" << "80,00" << "64" << "64.0";
        QTest::newRow("gross mass: 80 % is 125 g, 125 typed is 80") << "False" << "Выход, г" << "125,00" << "160" << "62.5";
    }
    void Gross_Mass_Mode()
    {
        QFETCH(QString, setting);
        QFETCH(QString, header);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        T t;
        Reg_Save(15, "boolProcUseInBase", setting);
        frmProdNew* w = t.Open();
        Button(w, "cmdEnd")->click();
        QCOMPARE(Find<QTableWidget>(w, "sgrMeh")->horizontalHeaderItem(1)->text(), header);
        QCOMPARE(T::Rows(Grid(w, "sgrMeh")), QStringList{"(стандартн.)|" + shown});
        T::Edit_Cell(Grid(w, "sgrMeh"), 1, 2, typed);
        QCOMPARE(File_Rows(t.Prod(), "SELECT Out FROM dt010 WHERE \"Код\" = 40"), QStringList{stored});
        Button(w, "cmdFirst")->click();
        Button(w, "cmdEnd")->click();
        T::Edit_Cell(Grid(w, "sgrMeh"), 1, 2, setting == "True" ? "80" : "125");
        QCOMPARE(File_Rows(t.Prod(), "SELECT Out FROM dt010 WHERE \"Код\" = 40"), QStringList{"80.0"});
        QCOMPARE(t.Boxes(), QStringList());
        if (setting == "True")
            return;
        // A typed 0 has no retention: refused with the range; a stored 0 shows empty.
        T::Edit_Cell(Grid(w, "sgrMeh"), 1, 2, "0");
        QCOMPARE(t.Boxes(), QStringList{"E|OK|Механическая обработка|«Выход, г»: значение должно быть от 100 до 10000."});
        QCOMPARE(File_Rows(t.Prod(), "SELECT Out FROM dt010 WHERE \"Код\" = 40"), QStringList{"80.0"});
        sqlite3* db = nullptr;
        sqlite3_open(t.Prod().toUtf8().constData(), &db);
        sqlite3_exec(db, "UPDATE dt010 SET \"Потери1\" = 0 WHERE \"Код\" = 30", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        Product_Cursor().Reload(40);
        Button(w, "cmdBack")->click();
        QCOMPARE(T::Rows(Grid(w, "sgrMeh")), QStringList({"просеивание|", "замес|105,26"}));
        QCOMPARE(t.Boxes().size(), 1);
    }

    // The setting changed in the settings window while this one is open: once the window is
    // active again its values are converted anew, under the header it opened with.
    void Display_Mode_Changed_While_Open()
    {
        T t;
        frmProdNew* w = t.Open();
        Button(w, "cmdEnd")->click();
        QCOMPARE(T::Rows(Grid(w, "sgrMeh")), QStringList{"(стандартн.)|80,00"});
        Reg_Save(15, "boolProcUseInBase", "False");
        auto* other = t.Main()->Mdi_Area()->addSubWindow(new QWidget);
        other->show();
        t.Main()->Mdi_Area()->setActiveSubWindow(other);
        t.Main()->Mdi_Area()->setActiveSubWindow(w);
        Button(w, "cmdFirst")->click();
        Button(w, "cmdEnd")->click();
        QCOMPARE(T::Rows(Grid(w, "sgrMeh")), QStringList{"(стандартн.)|125,00"});
        QCOMPARE(Find<QTableWidget>(w, "sgrMeh")->horizontalHeaderItem(1)->text(), QStringLiteral("Сохранность"));
    }

    // Widths the user gives are kept for the next opening; the markup grid's column order is
    // stored when dragged, and the next opening shows the defined order.
    void Layouts_Kept()
    {
        T t;
        frmProdNew* w = t.Open();
        Find<QTableWidget>(w, "sgrNac")->horizontalHeader()->resizeSection(0, 250);
        Find<QTableWidget>(w, "sgrPrice")->horizontalHeader()->resizeSection(4, 140);
        Find<QTableWidget>(w, "sgrNac")->horizontalHeader()->moveSection(2, 0);
        const QString section = frmProdNew::Caption;
        QCOMPARE(Reg_Get_Section(section, "ncl1"), QString::number(Pixels_To_Twips(250)));
        QCOMPARE(Reg_Get_Section(section, "col5"), QString::number(Pixels_To_Twips(140)));
        QCOMPARE(Reg_Get_Section(section, "sgrNacCol1Order"), QStringLiteral("2"));
        QCOMPARE(Reg_Get_Section(section, "sgrNacCol3Order"), QStringLiteral("1"));
        t.Close(w);
        w = t.Open();
        QCOMPARE(Find<QTableWidget>(w, "sgrNac")->columnWidth(0), Twips_To_Pixels(Pixels_To_Twips(250)));
        QCOMPARE(Find<QTableWidget>(w, "sgrPrice")->columnWidth(4), Twips_To_Pixels(Pixels_To_Twips(140)));
        QCOMPARE(Grid(w, "sgrNac")->Column_Position(3), 3);
        // Columns nobody sized show what they hold.
        const QTableWidget* prices = Find<QTableWidget>(w, "sgrPrice");
        QVERIFY(prices->columnWidth(0) >= prices->fontMetrics().horizontalAdvance("Овощебаза"));
    }

    // A delivery and a rule recorded here price a dish the menu window adds next.
    void Menu_Costs_With_The_New_Delivery()
    {
        T t;
        t.Bases().Base("Бутерброды", "dt_sand");
        t.Bases().Dish("dt_sand", "Бутерброд с сыром", "100");
        t.Bases().Line("dt_sand", "Бутерброд с сыром", 40, "100", "100", "Сыр");
        Menu_Names = QStringList{QStringLiteral("Основное меню")};
        frmProdNew* w = t.Open();
        Button(w, "cmdEnd")->click();
        Menu(w, "cPPrice")->Choose(frmProdNew::Delivery_Add);
        clsDelivery_Dialog* dialog = Open_Child<clsDelivery_Dialog>(w);
        Type_Text(Child<clsNumber_Edit>(dialog, "txtKol"), "5");
        Type_Text(Child<clsNumber_Edit>(dialog, "txtPrice"), "500");
        Child<QComboBox>(dialog, "cboUnit")->setCurrentIndex(0);
        Child<QPushButton>(dialog, "cmdOK")->click();
        Menu(w, "cPNac")->Choose(frmProdNew::Nac_Add_Item);
        T::Edit_Cell(Grid(w, "sgrNac"), 1, 1, "Столовая");
        T::Edit_Cell(Grid(w, "sgrNac"), 1, 2, "10");
        QCOMPARE(T::Rows(Grid(w, "sgrNac")), QStringList{"Столовая|10,00|550,00"});

        Register_Window(Main_Command::Menu, [] { return new frmMenu; });
        auto* menu = qobject_cast<frmMenu*>(t.Main()->Open_Window(Main_Command::Menu));
        QVERIFY(menu);
        auto* sale_points = Find<QComboBox>(menu, "cboReal");
        sale_points->setCurrentIndex(sale_points->findText("Столовая"));
        clsTree_Adapter* browser = Find<clsRecipe_Browser>(menu, "Browser")->Tree();
        browser->Select_Node(browser->Node_By_Key(QStringLiteral("bbl00010001")));
        browser->Select_Node(browser->Node_By_Key(QStringLiteral("blu00010001")));
        auto* menu_tree = Find<clsTree_Adapter>(menu, "trvMenu_Adapter");
        menu_tree->Select_Node(menu_tree->Node_By_Number(1));
        Button(menu, "cmdAdd")->click();
        Register_Window(Main_Command::Menu, {});
        // 500 a kilogram is 0,5 a gram, 10 % on it, 100 g.
        QVERIFY(Menu_Dishes.Has(1));
        QCOMPARE(Menu_Dishes(1)->Count(), 1);
        QVERIFY(std::fabs(Menu_Dishes(1)->Item(1)->clsProds()->En - 55.0) < 1e-9);
        QCOMPARE(t.Boxes(), QStringList());
    }

    // The price grid's "Импорт прайс-листа…" opens the import with the supplier of the selected
    // row; it is offered only once the program has set what it opens.
    void Price_List_From_The_Grid()
    {
        T t;
        frmProdNew* w = t.Open();
        Set_Price_List_Command({});
        QTimer::singleShot(0, w, [w] {
            QVERIFY(!Menu(w, "cPPrice")->Item_Enabled(frmProdNew::Price_List_Import));
            if (QWidget* popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, Qt::Key_Escape);
        });
        QTest::mouseClick(Find<QTableWidget>(w, "sgrPrice")->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
        Set_Price_List_Command([](QWidget* parent, qlonglong supplier) { return new frmPrice_List(supplier, parent); });
        Right_Click_Item(Find<QTableWidget>(w, "sgrPrice"), 1, 1, 3);
        frmPrice_List* dialog = Open_Child<frmPrice_List>(w);
        QVERIFY(dialog);
        QCOMPARE(dialog->Supplier(), t.Supplier_1);
        QCOMPARE(Child<QComboBox>(dialog, "cboSupplier")->currentText(), QStringLiteral("Овощебаза"));
        dialog->reject();
        QTRY_VERIFY(!Open_Child<frmPrice_List>(w));
        QCOMPARE(Grid(w, "sgrPrice")->Row_Count(), 1);
        Set_Price_List_Command({});
    }
};

QTEST_MAIN(tstProd_Grids)
#include "test_prod_grids.moc"
