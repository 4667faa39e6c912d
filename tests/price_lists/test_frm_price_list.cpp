// The price-list dialog as the user goes through it: the file chosen, the date and the VAT
// rate typed, the preview checked cell by cell (the ±30 % row highlighted), the rows without a
// product settled by the buttons and the picker, the prices read back from the base; a
// supplier added; a typed rate that is no number refused, naming the field.

#include "price_lists/price_list_bases.h"
#include "recipes/sheets/book_writers.h"
#include "support/typing.h"

#include "controls/date_picker.h"
#include "controls/number_edit.h"
#include "price_lists/frm_price_list.h"
#include "widgets/import_parts.h"
#include "widgets/product_picker.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// A cell that has no item reads as empty text, so a missing cell fails the comparison with a
// readable message and does not crash the test.
QString Cell(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Key presses carrying the characters of the text, as the keyboard gives them.
void Send_Text(QWidget* widget, const QString& text)
{
    // The events carry only the character and no key code, which suits Cyrillic letters. sendEvent
    // returns after the widget has handled the press, so the characters arrive in order.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// Ctrl+A selects what the field already holds, so that the typed text replaces it and is not added
// to it.
void Type_Into(QWidget* widget, const QString& text)
{
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    Type_Text(widget, text);
}

}

// The workbook is written once and shared by the tests. Settings, messages, bases and dialog are
// made anew for each test, so the prices one test imports are not there for the next.
class tstFrm_Price_List : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Files;
    QString m_List;
    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsPrice_List_Bases> m_Bases;
    std::unique_ptr<clsTest_Messages> m_Messages;
    std::unique_ptr<frmPrice_List> m_Dialog;

    // A mouse click on a disabled button does nothing and reports nothing, so the state is checked
    // first and the failure names the button.
    void Click(QPushButton* button)
    {
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Opens the list through "Обзор...", types the date and the rate, and goes on to the preview.
    void Preview(const QString& rate)
    {
        // The answer is queued before the click, because the file is asked for while the click is
        // still being handled. The same goes for the other prepared answers below.
        m_Messages->Give_File(m_List);
        Click(m_Dialog->Sheet_Part()->cmdBrowse());
        QCOMPARE(m_Messages->Files.last().Kind, File_Kind::Table_To_Read);
        // The box is already ticked without the test touching it; the list's price column is
        // headed «Цена с НДС».
        QVERIFY(m_Dialog->chkVat()->isChecked());
        Type_Into(m_Dialog->dtpDate(), QStringLiteral("04.01.2027"));
        QCOMPARE(m_Dialog->dtpDate()->Value(), List_Date);
        Type_Into(m_Dialog->txtVat(), rate);
        // The step reached is left to the caller to check: a good rate leads to step 1, a refused
        // one stays at step 0.
        Click(m_Dialog->cmdNext());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_Files.isValid());
        QJsonArray rows;
        for (const QJsonArray& row : List_Rows)
            rows.append(row);
        m_List = m_Files.filePath(QStringLiteral("прайс.xlsx"));
        QString error;
        QVERIFY2(Write_Book(m_List, QStringLiteral("openpyxl"), {{QStringLiteral("Прайс"), rows, {}}}, &error),
                 qPrintable(error));
    }

    // The order matters: the rows are added and checked before the bases are connected, and the
    // dialog comes last because it shows the supplier from the base as soon as it opens.
    // Rows_Valid makes a row that could not be written fail here and not later as a wrong price.
    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Messages = std::make_unique<clsTest_Messages>();
        m_Bases = std::make_unique<clsPrice_List_Bases>();
        // Sugar was 60 per кг: 90 is half as much again.
        m_Bases->Price_Row(102, Supplier, 60.0, 0.0, Unit_Kg, Earlier_Date.toString(QStringLiteral("dd.MM.yyyy")));
        QVERIFY2(m_Bases->Rows_Valid(), qPrintable(m_Bases->Rows_Error()));
        m_Bases->Connect();
        m_Dialog = std::make_unique<frmPrice_List>(Supplier);
        m_Dialog->show();
    }

    // QtTest calls this after a failed test too. The dialog goes first, while the bases and the
    // settings it works with still exist.
    void cleanup()
    {
        m_Dialog.reset();
        m_Bases.reset();
        m_Messages.reset();
        m_Settings.reset();
    }

    // The whole way with every kind of row. Five prices are stored: milk 105,6 / 1,2 = 88, sugar
    // 99 / 1,1 = 90, flour 45, the new pineapple 120 / 1,2 = 100 and the picked peaches 60 / 1,2 =
    // 50.
    void Typed_List_Imported_And_Read_Back()
    {
        QCOMPARE(m_Dialog->cboSupplier()->currentText(), QStringLiteral("ООО «Молочный двор»"));
        Preview(QStringLiteral("20"));
        QCOMPARE(m_Dialog->Step(), 1);
        QCOMPARE(m_Messages->Boxes.size(), 0);

        const QTableWidget* grid = m_Dialog->grdPrices();
        // List_Rows without its header. Refused rows and rows without a product are shown as well,
        // so grid row n is sheet row n + 2.
        QCOMPARE(grid->rowCount(), 7);
        using C = frmPrice_List;
        QCOMPARE(Cell(grid, 0, C::Col_Product), QStringLiteral("Молоко пастеризованное 3,2%"));
        QCOMPARE(Cell(grid, 0, C::Col_Match), QStringLiteral("по коду"));
        QCOMPARE(Cell(grid, 0, C::Col_File_Price), QStringLiteral("105,6 (НДС 20 %)"));
        QCOMPARE(Cell(grid, 0, C::Col_New_Price), QStringLiteral("88"));
        QCOMPARE(Cell(grid, 0, C::Col_Current), QStringLiteral("80"));
        QCOMPARE(Cell(grid, 0, C::Col_Change), QStringLiteral("+10"));
        // Sugar goes from the 60 added in init() to 90, which is over the 30 % limit, while milk's
        // 80 to 88 is not.
        QCOMPARE(Cell(grid, 1, C::Col_Change), QStringLiteral("+50"));
        QCOMPARE(Cell(grid, 1, C::Col_Note), QStringLiteral("цена изменилась больше чем на 30 %"));
        // The backgrounds are only compared with each other, so the highlight's colour may change
        // without breaking the test.
        QVERIFY(grid->item(1, C::Col_Change)->background() != grid->item(0, C::Col_Change)->background());
        QVERIFY(grid->item(1, C::Col_Change)->font().bold());
        // Flour's recorded price, from the other supplier, is per кг, so the file's price per г is
        // converted: 0,054 / 1,2 = 0,045 per г, times 1000 is 45.
        QCOMPARE(Cell(grid, 2, C::Col_Unit), QStringLiteral("кг (в файле г)"));
        QCOMPARE(Cell(grid, 2, C::Col_New_Price), QStringLiteral("45"));
        QCOMPARE(Cell(grid, 6, C::Col_Note), QStringLiteral("Строка 8: «Цена»: цена 0 не записывается."));
        QVERIFY(m_Dialog->lblSummary()->text().contains(QStringLiteral("Изменились больше чем на ±30 %: 1.")));

        // The three rows without a product: a new one, the picker's, none.
        QTableWidget* missing = m_Dialog->Missing_Part()->Grid();
        QCOMPARE(missing->rowCount(), 3);
        QCOMPARE(Cell(missing, 0, 1), QStringLiteral("Ананас консервированный"));
        // The buttons act on the current row, so the keys must place it before each click: Home
        // for the first row, Down for the next ones.
        missing->setFocus();
        QTest::keyClick(missing, Qt::Key_Home);
        Click(m_Dialog->Missing_Part()->cmdCreateProduct());
        QTest::keyClick(missing, Qt::Key_Down);
        QCOMPARE(missing->currentRow(), 1);
        // The picker keeps the click below from returning until it is closed, so its input is
        // prepared beforehand: the timer fires once the picker's own event loop runs and finds it
        // among the top-level windows.
        QTimer::singleShot(0, this, [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* picker = qobject_cast<clsProduct_Picker*>(top)) {
                    Send_Text(picker->cboProd(), QStringLiteral("персики"));
                    QTest::keyClick(picker->cboProd(), Qt::Key_Return);
                }
        });
        Click(m_Dialog->Missing_Part()->cmdPickProduct());
        QCOMPARE(Cell(missing, 1, 4), QStringLiteral("продукт «Персики консервированные»"));
        QTest::keyClick(missing, Qt::Key_Down);
        Click(m_Dialog->Missing_Part()->cmdSkipLine());
        QCOMPARE(Cell(missing, 2, 4), QStringLiteral("пропустить"));

        m_Messages->Answer(Msg_Answer::Yes);
        Click(m_Dialog->cmdImport());
        // New are flour, pineapple and peaches, which this supplier had no price for; milk and
        // sugar rose. The two rows left out are the bags, skipped by the button, and the salt with
        // its price 0.
        QCOMPARE(m_Messages->Texts(),
                 (QStringList{"Записать цены поставщика «ООО «Молочный двор»» на 04.01.2027: 5?\n"
                              "Из них изменились больше чем на ±30 %: 1.\n"
                              "В базу продуктов будут добавлены новые продукты: 1.",
                              "Записано цен поставщика «ООО «Молочный двор»»: 5. Изменились: 2 (выросли: 2, снизились: 0), "
                              "не изменились: 0, новые: 3.\nПропущено строк: 2."}));
        // The new product is the next code after the largest, 107.
        QCOMPARE(m_Bases->Deliveries(QStringLiteral("04.01.2027")),
                 (QStringList{"101 1 ~ 88 5 4", "102 1 ~ 90 0 1", "105 1 ~ 45 0 1", "108 1 ~ 100 0 3", "106 1 ~ 50 0 3"}));
        QCOMPARE(m_Dialog->result(), int(QDialog::Accepted));
    }

    // The report after the import, worked out by hand with the costing's prices per unit of
    // recipe mass (markups and unit coefficients applied): sugar 60 → 90 a кг (0,06 → 0,09 a г),
    // flour 40 → 45 (0,04 → 0,045), milk 80 → 88 a л with 5 % (0,084 → 0,0924 a мл). Блины:
    // 150 г flour and 250 мл milk, 6 + 21 = 27 → 6,75 + 23,1 = 29,85; Какао: 200 мл milk and
    // 20 г sugar, 16,8 + 1,2 = 18 → 18,48 + 1,8 = 20,28; Чай uses none of them.
    void Report_After_Import()
    {
        // These rows are added after init() has already checked and connected the bases, so they
        // are checked again below before the dialog goes on.
        m_Bases->Base(QStringLiteral("Завтраки"), QStringLiteral("bl01"));
        m_Bases->Dish(QStringLiteral("bl01"), QStringLiteral("Какао"), 220);
        m_Bases->Line(QStringLiteral("bl01"), QStringLiteral("Какао"), 101, "200", "200", QStringLiteral("Молоко"));
        m_Bases->Line(QStringLiteral("bl01"), QStringLiteral("Какао"), 102, "20", "20", QStringLiteral("Сахар"));
        m_Bases->Dish(QStringLiteral("bl01"), QStringLiteral("Блины"), 300);
        m_Bases->Line(QStringLiteral("bl01"), QStringLiteral("Блины"), 105, "150", "150", QStringLiteral("Мука"));
        m_Bases->Line(QStringLiteral("bl01"), QStringLiteral("Блины"), 101, "250", "250", QStringLiteral("Молоко"));
        m_Bases->Dish(QStringLiteral("bl01"), QStringLiteral("Чай"), 200);
        m_Bases->Line(QStringLiteral("bl01"), QStringLiteral("Чай"), 107, "5", "5", QStringLiteral("Соль"));
        QVERIFY2(m_Bases->Rows_Valid(), qPrintable(m_Bases->Rows_Error()));
        // The rows without a product stay unsettled here, and the import is possible all the same.
        // Milk, sugar and flour are enough for the report.
        Preview(QStringLiteral("20"));
        // The click is aimed at the box at the left edge: the middle of a wide check box can lie
        // beyond its caption, where a click does not count.
        QTest::mouseClick(m_Dialog->chkReport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, m_Dialog->chkReport()->height() / 2));
        QVERIFY(m_Dialog->chkReport()->isChecked());
        m_Messages->Answer(Msg_Answer::Yes);
        Click(m_Dialog->cmdImport());
        // The report is still open after the click has returned, so it does not hold up the dialog
        // that owns it.
        QDialog* report = m_Dialog->Report_Window();
        QVERIFY(report);
        QCOMPARE(report->windowTitle(), QStringLiteral("Отчёт об изменении цен"));
        // The grids are found by object name. A name that is not found gives an empty list, which
        // fails the comparison below.
        const auto rows = [report](const char* name) {
            const auto* grid = report->findChild<QTableWidget*>(QString::fromLatin1(name));
            QStringList out;
            for (int r = 0; grid && r < grid->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < grid->columnCount(); ++c)
                    cells << Cell(grid, r, c);
                out << cells.join(u'|');
            }
            return out;
        };
        // The largest rise comes first. Flour is a new price for this supplier in the preview but
        // a rise here, since the costing had the other supplier's 40 before.
        QCOMPARE(rows("grdProducts"), (QStringList{"Сахар-песок|0,06|0,09|+50", "Мука пшеничная в/с|0,04|0,045|+12,5",
                                                   "Молоко пастеризованное 3,2%|0,084|0,0924|+10"}));
        QCOMPARE(rows("grdDishes"), (QStringList{"Завтраки|Блины|27|29,85|+2,85", "Завтраки|Какао|18|20,28|+2,28"}));
        report->close();
        // The window may go only after further events are handled, so the check is repeated for a
        // while as they run.
        QTRY_VERIFY(!m_Dialog->Report_Window());
    }

    // The name typed into the prompt becomes a new row after the two existing suppliers, and the
    // dialog selects it at once.
    void Supplier_Added()
    {
        m_Messages->Type(QStringLiteral("ИП Новиков"));
        Click(m_Dialog->cmdAddSupplier());
        QCOMPARE(m_Dialog->cboSupplier()->currentText(), QStringLiteral("ИП Новиков"));
        QStringList names;
        for (const QVariantMap& row : Read_Table(m_Bases->File_Path(Calc_Base_File), Client_Table_Name()))
            names << row.value("l1").toString();
        QCOMPARE(names, (QStringList{"ООО «Молочный двор»", "ИП Зерно", "ИП Новиков"}));
    }

    // A refused rate must leave everything as it was: the dialog stays on its first step, one
    // message names the field, and no price of the list's date is in the base.
    void Typed_Rate_Refused()
    {
        Preview(QStringLiteral("двадцать"));
        QCOMPARE(m_Dialog->Step(), 0);
        QCOMPARE(m_Messages->Boxes.size(), 1);
        // Only the field's caption at the start is fixed; the wording after it is free to change.
        QVERIFY2(m_Messages->Boxes.first().Text.startsWith(QStringLiteral("«Ставка НДС для всего файла, %»:")),
                 qPrintable(m_Messages->Boxes.first().Text));
        QCOMPARE(m_Messages->Boxes.first().Title, QStringLiteral("Импорт прайс-листа"));
        QVERIFY(m_Bases->Deliveries(QStringLiteral("04.01.2027")).isEmpty());
    }
};

// The tests show real widgets, so they need the QApplication this macro creates, unlike the
// guiless tests of the plan and the store.
QTEST_MAIN(tstFrm_Price_List)
#include "test_frm_price_list.moc"
