/*
 * Drives the adapter over a real QTableWidget and checks both what it returns and what it signals.
 * The adapter counts rows and columns from 1, with 0 for none, while direct calls to the widget
 * count from 0, so many checks name one cell in two ways. An edit starts with Edit_Requested,
 * which the receiver may cancel; End_Edit then emits Edit_Committed and Editor_To_Hide, while
 * Cancel_Edit only hides. Just the edit test shows the window, because it needs keys, the mouse
 * and the focus.
 */
#include "controls/grid_adapter.h"
#include "controls/twips.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

class tstGrid_Adapter : public QObject
{
    Q_OBJECT

private:
    // Three columns, the middle one hidden, and two rows.
    struct Fixture
    {
        QTableWidget grid;
        clsGrid_Adapter* adapter = new clsGrid_Adapter(&grid);
        Fixture()
        {
            adapter->Add_Column("Postav", "Поставщик", clsGrid_Adapter::Align::Left, 3000);
            adapter->Add_Column("ID", "", clsGrid_Adapter::Align::Left, 0, false);
            // The last two arguments are whether the column is visible and whether the user may
            // resize it; this one is shown with a fixed width.
            adapter->Add_Column("Price", "Цена", clsGrid_Adapter::Align::Right, 1200, true, false);
            adapter->Add_Row();
            adapter->Add_Row();
            adapter->Set_Cell_Text(1, 1, "Поставщик А");
            adapter->Set_Cell_Text(1, 2, "17");
            adapter->Set_Cell_Text(2, 3, "12,50");
        }
        void Show()
        {
            grid.resize(600, 300);
            grid.show();
            grid.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&grid));
        }
    };

private slots:
    void Columns_Rows_And_Cells()
    {
        Fixture f;
        QCOMPARE(f.adapter->Column_Count(), 3);
        QCOMPARE(f.adapter->Column_Key(3), QStringLiteral("Price"));
        QCOMPARE(f.adapter->Column_By_Key("ID"), 2);
        // Columns start at 1, so 0 can stand for a key that is not found.
        QCOMPARE(f.adapter->Column_By_Key("none"), 0);
        QVERIFY(!f.adapter->Column_Visible(2));
        QVERIFY(f.adapter->Column_Visible(3));
        // Widths are given in twips but kept in whole pixels, so the expected value makes the same
        // round trip instead of being 3000.
        QCOMPARE(f.adapter->Column_Width(1), Pixels_To_Twips(Twips_To_Pixels(3000)));
        // Section 2 of the header is the adapter's column 3.
        QCOMPARE(f.grid.horizontalHeader()->sectionResizeMode(2), QHeaderView::Fixed);
        QCOMPARE(f.adapter->Row_Count(), 2);
        QCOMPARE(f.adapter->Cell_Text(1, 2), QStringLiteral("17"));
        QCOMPARE(f.adapter->Cell_Text(2, 1), QString());
        // There is no row 3 yet: reading outside the grid gives an empty text, the same as an
        // empty cell.
        QCOMPARE(f.adapter->Cell_Text(3, 1), QString());
        QVERIFY(f.grid.item(1, 2)->textAlignment() & Qt::AlignRight);

        // The new row goes to the end and its number is returned. Once row 1 is removed the rows
        // below move up, so the 12,50 of row 2 is read from row 1.
        QCOMPARE(f.adapter->Add_Row(), 3);
        f.adapter->Remove_Row(1);
        QCOMPARE(f.adapter->Row_Count(), 2);
        QCOMPARE(f.adapter->Cell_Text(1, 3), QStringLiteral("12,50"));
        f.adapter->Clear_Rows();
        QCOMPARE(f.adapter->Row_Count(), 0);
        QCOMPARE(f.adapter->Column_Count(), 3);
    }

    // Several columns added at once after those there are: each as Add_Column would make it.
    void Columns_Added_At_Once()
    {
        Fixture f;
        // An empty list adds nothing and returns 0; otherwise the number of the first new column
        // is returned, here 4 after the three there are.
        QCOMPARE(f.adapter->Add_Columns({}), 0);
        QCOMPARE(f.adapter->Add_Columns({{"Kol", "Количество", clsGrid_Adapter::Align::Right, 900},
                                         {"Row", "Код строки", clsGrid_Adapter::Align::Left, 500, false},
                                         {"Unit", "Ед.", clsGrid_Adapter::Align::Left, 700, true, false}}),
                 4);
        QCOMPARE(f.adapter->Column_Count(), 6);
        QCOMPARE(f.adapter->Column_By_Key("Kol"), 4);
        QCOMPARE(f.adapter->Column_Key(6), QStringLiteral("Unit"));
        QCOMPARE(f.grid.horizontalHeaderItem(4)->text(), QStringLiteral("Код строки"));
        QCOMPARE(f.adapter->Column_Width(4), Pixels_To_Twips(Twips_To_Pixels(900)));
        QCOMPARE(f.adapter->Column_Width(6), Pixels_To_Twips(Twips_To_Pixels(700)));
        QVERIFY(!f.adapter->Column_Visible(5));
        QVERIFY(f.adapter->Column_Visible(6));
        // The first new column leaves both flags at their defaults, so the user can resize it; the
        // last one passes false and is fixed.
        QCOMPARE(f.grid.horizontalHeader()->sectionResizeMode(3), QHeaderView::Interactive);
        QCOMPARE(f.grid.horizontalHeader()->sectionResizeMode(5), QHeaderView::Fixed);
        // The rows there are have the new columns; their cells take the column's alignment.
        f.adapter->Set_Cell_Text(2, 4, "12,5");
        f.adapter->Set_Cell_Text(2, 6, "кг");
        QCOMPARE(f.adapter->Cell_Text(2, 4), QStringLiteral("12,5"));
        // The alignment is a set of flags that may also hold a vertical part, so the one flag is
        // tested instead of the whole value.
        QVERIFY(f.grid.item(1, 3)->textAlignment() & Qt::AlignRight);
        QVERIFY(f.grid.item(1, 5)->textAlignment() & Qt::AlignLeft);
        QCOMPARE(f.adapter->Cell_Text(1, 1), QStringLiteral("Поставщик А"));
    }

    void Selection_And_Positions()
    {
        Fixture f;
        QCOMPARE(f.adapter->Selected_Row(), 0);
        QCOMPARE(f.adapter->Selected_Count(), 0);
        // The spy must exist before the cell is selected, as it records only later signals.
        QSignalSpy selected(f.adapter, &clsGrid_Adapter::Selection_Changed);
        f.adapter->Select_Cell(2, 3);
        QCOMPARE(f.adapter->Selected_Row(), 2);
        QCOMPARE(f.adapter->Selected_Column(), 3);
        QCOMPARE(f.adapter->Selected_Count(), 1);
        // Only the last signal is compared, so the test does not fix how many are sent on the way
        // to the cell.
        QCOMPARE(selected.last(), QVariantList({2, 3}));
        // Changing the row alone keeps column 3 selected.
        f.adapter->Set_Selected_Row(1);
        QCOMPARE(f.adapter->Selected_Row(), 1);
        QCOMPARE(f.adapter->Selected_Column(), 3);
        // Zero for both clears the selection.
        f.adapter->Select_Cell(0, 0);
        QCOMPARE(f.adapter->Selected_Row(), 0);
        QCOMPARE(f.adapter->Selected_Count(), 0);

        QSignalSpy moved(f.adapter, &clsGrid_Adapter::Column_Order_Changed);
        // Moving column 3 to the front pushes column 1 to position 2, and the one move is
        // signalled once.
        f.adapter->Set_Column_Position(3, 1);
        QCOMPARE(f.adapter->Column_Position(3), 1);
        QCOMPARE(f.adapter->Column_Position(1), 2);
        QCOMPARE(moved.count(), 1);
        // Columns keep their numbers when they move.
        QCOMPARE(f.adapter->Cell_Text(2, 3), QStringLiteral("12,50"));

        QSignalSpy width(f.adapter, &clsGrid_Adapter::Column_Width_Changed);
        f.adapter->Set_Column_Width(1, 1500);
        QCOMPARE(width.count(), 1);
        QCOMPARE(width[0][0].toInt(), 1);
        // The signal carries the width really set, after rounding to pixels, which need not be
        // exactly 1500.
        QCOMPARE(width[0][1].toInt(), f.adapter->Column_Width(1));
    }

    void Edit_Protocol()
    {
        Fixture f;
        f.Show();
        QList<QVariantList> requests;
        // The handler captures this by reference, so the test can change its answer between edits.
        bool refuse = false;
        connect(f.adapter, &clsGrid_Adapter::Edit_Requested, this, [&](int row, int column, int key, bool& cancel) {
            requests.append({row, column, key});
            cancel = refuse;
        });
        QSignalSpy committed(f.adapter, &clsGrid_Adapter::Edit_Committed);
        QSignalSpy hide(f.adapter, &clsGrid_Adapter::Editor_To_Hide);

        f.adapter->Select_Cell(1, 1);
        f.grid.setFocus();
        // Until Set_Editable is called a key makes no request at all, so the receiver is not even
        // asked.
        QTest::keyClick(&f.grid, Qt::Key_5);
        QCOMPARE(requests.size(), 0);  // not editable yet
        f.adapter->Set_Editable(true);
        QTest::keyClick(&f.grid, Qt::Key_5);
        QCOMPARE(requests.size(), 1);
        // A typed key arrives as its character code; a double-click, further down, arrives as 0.
        QCOMPARE(requests[0], QVariantList({1, 1, int('5')}));
        QVERIFY(f.adapter->In_Edit());
        QCOMPARE(f.adapter->Edit_Row(), 1);
        QCOMPARE(f.adapter->Edit_Column(), 1);
        QVERIFY(f.adapter->Cell_Rect(1, 1).isValid());
        QCOMPARE(f.adapter->Cell_Text(1, 1), QStringLiteral("Поставщик А"));  // the grid types nothing itself
        f.adapter->End_Edit();
        QCOMPARE(committed.count(), 1);
        QCOMPARE(committed[0], QVariantList({1, 1}));
        QCOMPARE(hide.count(), 1);
        QVERIFY(!f.adapter->In_Edit());

        // Item (1, 2) of the widget is row 2, column 3 of the adapter, as the request then
        // reports.
        const QPoint on_cell = f.grid.visualItemRect(f.grid.item(1, 2)).center();
        QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, Qt::NoModifier, on_cell, 1000);
        QTest::mouseDClick(f.grid.viewport(), Qt::LeftButton, Qt::NoModifier, on_cell, 1000);
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[1], QVariantList({2, 3, 0}));
        // Cancelling hides the editor, so that count goes to 2, but the commits stay at 1.
        f.adapter->Cancel_Edit();
        QCOMPARE(committed.count(), 1);
        QCOMPARE(hide.count(), 2);

        // The request is still sent, the third, but its refusal leaves no edit open, and End_Edit
        // then commits nothing.
        refuse = true;
        QTest::keyClick(&f.grid, Qt::Key_F2);
        QCOMPARE(requests.size(), 3);
        QVERIFY(!f.adapter->In_Edit());
        f.adapter->End_Edit();
        QCOMPARE(committed.count(), 1);

        refuse = false;
        f.adapter->Set_Enabled(false);
        // A disabled grid turns the request down itself: the receiver is not asked and the count
        // stays at 3.
        QVERIFY(!f.adapter->Request_Edit(1, 1, 0));
        QCOMPARE(requests.size(), 3);
    }
};

QTEST_MAIN(tstGrid_Adapter)
#include "test_grid_adapter.moc"
