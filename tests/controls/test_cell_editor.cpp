/*
 * Types keys into a live grid and checks what is stored, what the cell shows, where the highlight
 * ends and which boxes appeared. A key or double-click makes the adapter emit Edit_Requested; the
 * fixture's handler refuses the cell or opens the number box or the list over it. On commit,
 * Edit_Committed lets the fixture store the checked value or refuse it. Each test builds a fresh
 * fixture and must show and activate the window before typing. The last test uses the number box
 * as a plain field, with no grid.
 */
#include "controls/cell_editor.h"
#include "controls/control_makers.h"
#include "controls/grid_adapter.h"
#include "controls/number_edit.h"
#include "support/test_support.h"
#include "support/typing.h"

#include <QComboBox>
#include <QMap>
#include <QTableWidget>
#include <QTest>

// A grid of a name, a hidden code, a price and an optional markup over a "base" of its own:
// each commit stores the checked number and the cell shows what is stored, as the windows do.
class tstCell_Editor : public QObject
{
    Q_OBJECT

private:
    // The adapter counts rows and columns from 1, so the price is column 3 and the markup 4. Calls
    // made straight to the QTableWidget count from 0 and subtract one.
    enum { Col_Name = 1, Col_Code, Col_Price, Col_Markup, Col_Unit };
    struct Fixture
    {
        clsTest_Messages Messages;
        QTableWidget grid;
        // Members are initialised in the order they are declared: the grid must come before the
        // adapter, and the adapter before the cell editor that takes it.
        clsGrid_Adapter* adapter = new clsGrid_Adapter(&grid);
        clsCell_Editor* cells = new clsCell_Editor(adapter, QStringLiteral("Цены"));
        clsNumber_Edit* number = new clsNumber_Edit(Number_Kind::Price, QStringLiteral("Цена"), &grid);
        QComboBox* list = Make_Editor<QComboBox>(&grid, "cboUnit");
        // row, column → stored value; a missing key is a null.
        QMap<QPair<int, int>, std::optional<double>> base;
        bool refuse_store = false;

        Fixture()
        {
            // A child that is not hidden explicitly would appear together with the grid when Show
            // shows it.
            number->hide();
            adapter->Add_Column("name", "Наименование", clsGrid_Adapter::Align::Left, 2000);
            adapter->Add_Column("code", "Код", clsGrid_Adapter::Align::Right, 500, false);
            adapter->Add_Column("price", "Цена", clsGrid_Adapter::Align::Right, 1000);
            adapter->Add_Column("nac", "Наценка", clsGrid_Adapter::Align::Right, 1000);
            adapter->Add_Column("unit", "Ед.", clsGrid_Adapter::Align::Left, 800);
            adapter->Set_Editable(true);
            for (int row = 1; row <= 2; ++row) {
                adapter->Add_Row();
                adapter->Set_Cell_Text(row, Col_Name, QStringLiteral("Продукт %1").arg(row));
                // Row 1 starts as 20|5 and row 2 as 40|5; the expected values in Typed_data and
                // the check of the untouched row rest on these numbers.
                Store(row, Col_Price, 20.0 * row);
                Store(row, Col_Markup, 5);
                adapter->Set_Cell_Text(row, Col_Unit, QStringLiteral("кг"));
            }
            list->addItems({QStringLiteral("кг"), QStringLiteral("шт")});
            cells->Add_Editor(number);
            cells->Add_Editor(list);
            connect(adapter, &clsGrid_Adapter::Edit_Requested, adapter, [this](int row, int column, int key, bool& cancel) {
                // The answer goes back to the adapter through the reference: the name column is
                // never edited, the others open an editor.
                cancel = column == Col_Name;
                if (column == Col_Unit) {
                    // An empty cell is not among the items, so findText gives -1 and the list
                    // opens with nothing chosen.
                    list->setCurrentIndex(list->findText(adapter->Cell_Text(row, column)));
                    cells->Open(list, row, column, key, QString());
                } else if (!cancel) {
                    // One number box serves two columns, so its kind, caption and blank rule are
                    // set before each opening. Left over from the price, they would refuse a
                    // markup of -5 or an emptied one.
                    number->Set_Kind(column == Col_Price ? Number_Kind::Price : Number_Kind::Markup,
                                     column == Col_Price ? QStringLiteral("Цена") : QStringLiteral("Наценка"));
                    number->Set_Blank_Allowed(column == Col_Markup);
                    cells->Open(number, row, column, key, adapter->Cell_Text(row, column));
                }
            });
            connect(adapter, &clsGrid_Adapter::Edit_Committed, adapter, [this](int row, int column) {
                // The refusal is given inside the commit signal, before anything is stored, so the
                // base and the cell both keep the old value.
                if (refuse_store) {
                    cells->Refuse_Commit();
                    return;
                }
                // The list's text lives only in the cell; the base holds numbers alone.
                if (column == Col_Unit)
                    adapter->Set_Cell_Text(row, column, list->currentText());
                else
                    Store(row, column, cells->Number());
            });
        }
        // Writes the base and the cell together so that they agree. A null leaves the cell empty;
        // 1000.5 is shown as 1000,5.
        void Store(int row, int column, std::optional<double> value)
        {
            base[{row, column}] = value;
            adapter->Set_Cell_Text(row, column, value ? Number_Text(*value) : QString());
        }
        QString Stored(int row, int column) const
        {
            // A missing key gives an empty optional, the same as a stored null. Both read "null"
            // here while the cell shows nothing, which is why one row below expects "20|null"
            // stored but "20|" shown.
            const std::optional<double> value = base.value({row, column});
            return value ? Number_Text(*value) : QStringLiteral("null");
        }
        bool Show()
        {
            grid.resize(700, 300);
            grid.show();
            grid.activateWindow();
            return QTest::qWaitForWindowActive(&grid);
        }
        // Row first, then column, while the data rows give a QPoint of column and row; Typed swaps
        // them when it compares.
        QPair<int, int> Current() const { return {adapter->Selected_Row(), adapter->Selected_Column()}; }
    };

private slots:
    void Typed_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored");  // price|markup of row 1 afterwards
        QTest::addColumn<QString>("shown");   // the cells of row 1
        QTest::addColumn<QPoint>("current");  // column, row of the highlight afterwards
        QTest::addColumn<QStringList>("boxes");
        // A box is written as icon letter, title and text joined by bars; the typed text is put in
        // for %1 later.
        const QString not_number = QStringLiteral("E|Цены|«Цена»: «%1» не является числом (допускаются цифры, запятая или "
                                                  "точка, пробелы между разрядами).");
        // Enter stores and moves the highlight one row down in the same column, hence column 3,
        // row 2.
        QTest::newRow("the first key replaces the content") << int(Col_Price) << "30⏎" << "30|5" << "30|5" << QPoint(3, 2)
                                                            << QStringList();
        // The 5 is added to the 20 already there, giving 205.
        QTest::newRow("F2 keeps the content") << int(Col_Price) << "✎5⏎" << "205|5" << "205|5" << QPoint(3, 2)
                                              << QStringList();
        QTest::newRow("a point and groups") << int(Col_Price) << "1 000.5⏎" << "1000,5|5" << "1000,5|5" << QPoint(3, 2)
                                            << QStringList();
        // Tab stores 30 as the price and moves to the markup, where 7 replaces the 5; Enter then
        // goes down to row 2 of column 4.
        QTest::newRow("Tab closes the editor before the move") << int(Col_Price) << "30⇥7⏎" << "30|7" << "30|7"
                                                               << QPoint(4, 2) << QStringList();
        // From column 3 the step back passes over the hidden column 2 and lands on column 1.
        QTest::newRow("Shift+Tab back over the hidden column") << int(Col_Price) << "8⇤" << "8|5" << "8|5"
                                                                << QPoint(1, 1) << QStringList();
        // The cell holds an item of the list, so the editor can close unchanged; the highlight
        // wraps to column 1 of row 2.
        QTest::newRow("Tab off the last column to the next row") << int(Col_Unit) << "✎⇥" << "20|5" << "20|5"
                                                                  << QPoint(1, 2) << QStringList();
        QTest::newRow("Esc restores") << int(Col_Price) << "99⎋" << "20|5" << "20|5" << QPoint(3, 1) << QStringList();
        // A refused entry is dropped and the highlight does not move down: the cell shows 20 again
        // and row 1 stays current.
        QTest::newRow("letters refused") << int(Col_Price) << "abc⏎" << "20|5" << "20|5" << QPoint(3, 1)
                                         << QStringList{not_number.arg("abc")};
        QTest::newRow("a minus refused where the kind has none")
            << int(Col_Price) << "-5⏎" << "20|5" << "20|5" << QPoint(3, 1)
            << QStringList{"E|Цены|«Цена»: отрицательное значение недопустимо."};
        QTest::newRow("a minus where the kind has one") << int(Col_Markup) << "-5⏎" << "20|−5" << "20|−5" << QPoint(4, 2)
                                                        << QStringList();
        // 1001 is the first whole number above the allowed maximum of 1000.
        QTest::newRow("the range named") << int(Col_Markup) << "1001⏎" << "20|5" << "20|5" << QPoint(4, 1)
                                         << QStringList{"E|Цены|«Наценка»: значение должно быть от −99,99 до 1000."};
        // Two backspaces remove the "20". The price may not be blank, so it is refused; the markup
        // of the next row may, and becomes null.
        QTest::newRow("an emptied price refused") << int(Col_Price) << "✎⌫⌫⏎" << "20|5" << "20|5" << QPoint(3, 1)
                                                  << QStringList{"E|Цены|«Цена»: значение не указано."};
        QTest::newRow("an emptied optional markup stored empty") << int(Col_Markup) << "✎⌫⏎" << "20|null" << "20|"
                                                                 << QPoint(4, 2) << QStringList();
    }
    void Typed()
    {
        QFETCH(int, column);
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QPoint, current);
        QFETCH(QStringList, boxes);
        Fixture f;
        QVERIFY(f.Show());
        QVERIFY(Go_To_Cell(&f.grid, 1, column));
        QVERIFY(Type_Keys(keys));
        QCOMPARE(f.Stored(1, Col_Price) + u'|' + f.Stored(1, Col_Markup), stored);
        QCOMPARE(f.adapter->Cell_Text(1, Col_Price) + u'|' + f.adapter->Cell_Text(1, Col_Markup), shown);
        // However the typing ended, stored, refused or escaped, no editor may stay open and the
        // focus must be back on the grid.
        QVERIFY(!f.adapter->In_Edit());
        QVERIFY(!f.cells->Open_Editor());
        QVERIFY(f.number->isHidden());
        QVERIFY(f.grid.hasFocus());
        QCOMPARE(f.Current(), qMakePair(current.y(), current.x()));
        QStringList shown_boxes;
        for (const auto& box : f.Messages.Boxes)
            shown_boxes << Icon_Letter(box.Icon) + u'|' + box.Title + u'|' + box.Text;
        QCOMPARE(shown_boxes, boxes);
        // The other row is untouched.
        QCOMPARE(f.Stored(2, Col_Price) + u'|' + f.Stored(2, Col_Markup), QStringLiteral("40|5"));
    }

    // A store the window refuses leaves the highlight on the cell.
    void Refused_Store_Stays()
    {
        Fixture f;
        QVERIFY(f.Show());
        // Set before typing, since the handler reads it at the commit. Without the refusal Tab
        // would go on to the markup.
        f.refuse_store = true;
        QVERIFY(Go_To_Cell(&f.grid, 1, Col_Price));
        QVERIFY(Type_Keys("30⇥"));
        QVERIFY(!f.adapter->In_Edit());
        QCOMPARE(f.Current(), qMakePair(1, int(Col_Price)));
        QCOMPARE(f.Stored(1, Col_Price), QStringLiteral("20"));
    }

    // A list stores only once an item is chosen.
    void List_Needs_A_Choice()
    {
        Fixture f;
        QVERIFY(f.Show());
        // Row 1's "кг" would be found in the list and accepted at once; the emptied cell opens the
        // list with no item chosen.
        f.adapter->Set_Cell_Text(2, Col_Unit, QString());
        QVERIFY(Go_To_Cell(&f.grid, 2, Col_Unit));
        QVERIFY(Type_Keys("✎⏎"));
        // Enter with nothing chosen stores nothing and leaves the list open, so the same edit can
        // go on once an item is set.
        QVERIFY(f.adapter->In_Edit());
        QVERIFY(f.list->isVisible());
        f.list->setCurrentIndex(1);
        QVERIFY(Type_Keys("⏎"));
        QVERIFY(!f.adapter->In_Edit());
        QCOMPARE(f.adapter->Cell_Text(2, Col_Unit), QStringLiteral("шт"));
    }

    // A letter typed over a list cell chooses the first item it begins.
    void List_Chosen_By_A_Letter()
    {
        Fixture f;
        QVERIFY(f.Show());
        QVERIFY(Go_To_Cell(&f.grid, 1, Col_Unit));
        // The capital letter finds the lower-case "шт": the match ignores case.
        QVERIFY(Type_Keys("Ш"));
        QCOMPARE(f.list->currentText(), QStringLiteral("шт"));
        QVERIFY(Type_Keys("⏎"));
        QCOMPARE(f.adapter->Cell_Text(1, Col_Unit), QStringLiteral("шт"));
    }

    // Leaving the editor for another control cancels; a double-click edits keeping the text.
    void Leaving_And_Double_Click()
    {
        Fixture f;
        QWidget other;
        QVERIFY(f.Show());
        // Row 0, column 2 for the table widget is row 1, column 3 for the adapter.
        f.grid.setCurrentCell(0, Col_Price - 1);
        const QRect cell = f.grid.visualRect(f.grid.model()->index(0, Col_Price - 1));
        // The last argument waits 1000 ms before the event, which keeps the single click apart
        // from the double-click after it.
        QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center(), 1000);
        QTest::mouseDClick(f.grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center(), 1000);
        QVERIFY(f.number->isVisible());
        QCOMPARE(f.number->text(), QStringLiteral("20"));
        // With no text selected the next key is added, 20 becoming 207, instead of replacing the
        // content.
        QVERIFY(!f.number->hasSelectedText());
        QVERIFY(Type_Keys("7"));
        QCOMPARE(f.number->text(), QStringLiteral("207"));
        // The 207 was never committed: once the box loses the focus the edit is cancelled and 20
        // stays in both the base and the cell.
        f.grid.setFocus(Qt::MouseFocusReason);
        QVERIFY(!f.adapter->In_Edit());
        QVERIFY(f.number->isHidden());
        QCOMPARE(f.Stored(1, Col_Price), QStringLiteral("20"));
        QCOMPARE(f.adapter->Cell_Text(1, Col_Price), QStringLiteral("20"));
    }

    // A field: the typed number taken, or refused with its box and the focus back.
    void Field_Take()
    {
        clsTest_Messages messages;
        QWidget window;
        auto* field = new clsNumber_Edit(Number_Kind::Retention, QStringLiteral("Сохранность"), &window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QVERIFY(Type_Keys("0,5"));
        // A number no input here would give, so the check after the refusal shows that Take left
        // the variable alone.
        std::optional<double> value = 7.0;
        QVERIFY(!field->Take(value, QStringLiteral("Продукт")));
        QCOMPARE(value, std::optional<double>(7.0));
        QCOMPARE(messages.Texts(), QStringList{"«Сохранность»: значение должно быть от 1 до 100."});
        QVERIFY(field->hasFocus());
        // Unlike a grid cell, the field keeps the refused text, so three backspaces clear "0,5"
        // before the new number.
        QVERIFY(Type_Keys("⌫⌫⌫80.5"));
        QVERIFY(field->Take(value));
        QCOMPARE(value, std::optional<double>(80.5));
    }
};

QTEST_MAIN(tstCell_Editor)
#include "test_cell_editor.moc"
