// The nutrients-import dialog as the user goes through it: the file chosen through "Обзор...",
// a column moved by the keys onto another's and refused, the preview checked cell by cell, the rows without a
// product settled by the buttons and the picker, the question answered, the values read back
// from the base; the question declined writes nothing; the energy column left out by the keys.

#include "nutrition/nutrient_import_bases.h"
#include "recipes/sheets/book_writers.h"
#include "support/typing.h"

#include "recipe_editor/frm_nutrient_import.h"
#include "widgets/import_parts.h"
#include "widgets/product_picker.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

QString Cell(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Key presses carrying the characters of the text, as the keyboard gives them.
void Send_Text(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

}

class tstFrm_Nutrient_Import : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Files;
    QString m_File;
    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsNutrient_Bases> m_Bases;
    std::unique_ptr<clsTest_Messages> m_Messages;
    std::unique_ptr<frmNutrient_Import> m_Dialog;

    void Click(QPushButton* button)
    {
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void Choose_File()
    {
        m_Messages->Give_File(m_File);
        Click(m_Dialog->Sheet_Part()->cmdBrowse());
        QCOMPARE(m_Messages->Files.last().Kind, File_Kind::Table_To_Read);
        QCOMPARE(m_Messages->Files.last().Title, QStringLiteral("Импорт пищевой ценности"));
    }

    // Moves the column choice of the field by a key press in its box.
    void Key_In_Column(Nutrient_Field field, Qt::Key key)
    {
        QComboBox* box = m_Dialog->Sheet_Part()->cboColumn(int(field));
        box->setFocus();
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClick(QApplication::focusWidget(), key);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_Files.isValid());
        QJsonArray rows;
        for (const QJsonArray& row : Nutrient_Rows)
            rows.append(row);
        m_File = m_Files.filePath(QStringLiteral("пищевая ценность.xlsx"));
        QString error;
        QVERIFY2(Write_Book(m_File, QStringLiteral("openpyxl"), {{QStringLiteral("Продукты"), rows, {}}}, &error),
                 qPrintable(error));
    }

    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Messages = std::make_unique<clsTest_Messages>();
        m_Bases = std::make_unique<clsNutrient_Bases>();
        QVERIFY2(m_Bases->Rows_Valid(), qPrintable(m_Bases->Rows_Error()));
        m_Bases->Connect();
        m_Dialog = std::make_unique<frmNutrient_Import>();
        m_Dialog->show();
        m_Dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_Dialog.get()));
    }

    void cleanup()
    {
        m_Dialog.reset();
        m_Bases.reset();
        m_Messages.reset();
        m_Settings.reset();
    }

    void Typed_File_Imported_And_Read_Back()
    {
        Choose_File();
        QCOMPARE(m_Dialog->Sheet_Part()->cboColumn(int(Nutrient_Field::Kcal))->currentText(),
                 QStringLiteral("F — Энергетическая ценность, ккал"));
        QCOMPARE(m_Dialog->Sheet_Part()->spnFirstRow()->value(), 2);

        // The proteins moved onto the fats' column are refused, naming it; nothing is planned.
        Key_In_Column(Nutrient_Field::P, Qt::Key_Down);
        QCOMPARE(m_Dialog->Sheet_Part()->cboColumn(int(Nutrient_Field::P))->currentText(), QStringLiteral("D — Жиры, г"));
        Click(m_Dialog->cmdNext());
        QCOMPARE(m_Dialog->Step(), 0);
        QCOMPARE(m_Messages->Texts(), QStringList{"Столбец D выбран и для «Белки», и для «Жиры»."});
        QCOMPARE(m_Messages->Boxes.first().Title, QStringLiteral("Импорт пищевой ценности"));
        m_Messages->Clear();
        Key_In_Column(Nutrient_Field::P, Qt::Key_Up);
        Click(m_Dialog->cmdNext());
        QCOMPARE(m_Dialog->Step(), 1);
        QCOMPARE(m_Messages->Boxes.size(), 0);

        const QTableWidget* grid = m_Dialog->grdNutrients();
        QCOMPARE(grid->rowCount(), 8);
        using C = frmNutrient_Import;
        QCOMPARE(Cell(grid, 0, C::Col_Product), QStringLiteral("Молоко пастеризованное 3,2%"));
        QCOMPARE(Cell(grid, 0, C::Col_Match), QStringLiteral("по коду"));
        QCOMPARE(Cell(grid, 0, C::Col_P), QStringLiteral("2,8"));
        QCOMPARE(Cell(grid, 0, C::Col_Stored), QStringLiteral("Б 2,9, Ж 3,2, У 4,7, 58 ккал"));
        QCOMPARE(Cell(grid, 0, C::Col_Change), QStringLiteral("изменятся"));
        QCOMPARE(Cell(grid, 1, C::Col_Change), QStringLiteral("без изменений"));
        QCOMPARE(Cell(grid, 2, C::Col_Kcal), QStringLiteral("333,5 (расчётная)"));
        QCOMPARE(Cell(grid, 2, C::Col_Change), QStringLiteral("новые"));
        QCOMPARE(Cell(grid, 3, C::Col_Note), QStringLiteral("Строка 6: «Жиры»: значение должно быть от 0 до 100."));
        // A refused value is shown as the file gives it, never as a worked-out or empty one.
        QCOMPARE(Cell(grid, 3, C::Col_F), QStringLiteral("182,5"));
        QCOMPARE(Cell(grid, 4, C::Col_P), QStringLiteral("н/д"));
        QCOMPARE(Cell(grid, 5, C::Col_Note), QStringLiteral("продукта нет в базе — выберите, что делать"));
        QCOMPARE(m_Dialog->lblSummary()->text(),
                 QStringLiteral("Строк с пищевой ценностью: 8. Будет записано: 2 — новые: 1, изменятся: 1.\n"
                                "Не будет записано: без изменений 1, пропущены 0, с ошибками 2, без продукта 3."));

        // The three rows without a product: a new one, the picker's, none.
        QTableWidget* missing = m_Dialog->Missing_Part()->Grid();
        QCOMPARE(missing->rowCount(), 3);
        QCOMPARE(Cell(missing, 0, 1), QStringLiteral("Ананас консервированный"));
        missing->setFocus();
        QTest::keyClick(missing, Qt::Key_Home);
        Click(m_Dialog->Missing_Part()->cmdCreateProduct());
        QTest::keyClick(missing, Qt::Key_Down);
        QCOMPARE(missing->currentRow(), 1);
        QTimer::singleShot(0, this, [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* picker = qobject_cast<clsProduct_Picker*>(top)) {
                    Send_Text(picker->cboProd(), QStringLiteral("персики"));
                    QTest::keyClick(picker->cboProd(), Qt::Key_Return);
                }
        });
        Click(m_Dialog->Missing_Part()->cmdPickProduct());
        QCOMPARE(Cell(missing, 1, 4), QStringLiteral("продукт «Персики консервированные»"));
        QCOMPARE(Cell(grid, 6, C::Col_Change), QStringLiteral("новые"));
        QTest::keyClick(missing, Qt::Key_Down);
        Click(m_Dialog->Missing_Part()->cmdSkipLine());
        QCOMPARE(Cell(missing, 2, 4), QStringLiteral("пропустить"));
        QCOMPARE(m_Bases->Stored_Nutrients(), (QStringList{"101 2.9 3.2 4.7 58", "102 0 0 99.8 399"}));

        m_Messages->Answer(Msg_Answer::Yes);
        Click(m_Dialog->cmdImport());
        QCOMPARE(m_Messages->Texts(),
                 (QStringList{"Записать пищевую ценность продуктов: 4 (новые: 3, изменятся: 1)?\n"
                              "В базу продуктов будут добавлены новые продукты: 1.",
                              "Записана пищевая ценность продуктов: 4 (новые: 3, изменились: 1).\n"
                              "Добавлено новых продуктов: 1.\n"
                              "Не записано строк: 4 (без изменений 1, пропущены 1, с ошибками 2, без продукта 0)."}));
        QCOMPARE(m_Bases->Stored_Nutrients(), Nutrients_After);
        QCOMPARE(m_Bases->Product_Name(New_Product_Code), QStringLiteral("Ананас консервированный"));
        QCOMPARE(m_Dialog->result(), int(QDialog::Accepted));
    }

    // "Нет" to the question: nothing written, the preview stays.
    void Question_Declined()
    {
        Choose_File();
        Click(m_Dialog->cmdNext());
        m_Messages->Answer(Msg_Answer::No);
        Click(m_Dialog->cmdImport());
        QCOMPARE(m_Messages->Boxes.size(), 1);
        QCOMPARE(m_Bases->Stored_Nutrients(), (QStringList{"101 2.9 3.2 4.7 58", "102 0 0 99.8 399"}));
        QVERIFY(m_Bases->Product_Name(New_Product_Code).isEmpty());
        QCOMPARE(m_Dialog->Step(), 1);
    }

    // The energy column set to "(нет)" by the keys: every energy worked out, the milk's 60 kcal
    // given up for its worked-out one.
    void Energy_Column_Left_Out()
    {
        Choose_File();
        Key_In_Column(Nutrient_Field::Kcal, Qt::Key_Home);
        QCOMPARE(m_Dialog->Sheet_Part()->cboColumn(int(Nutrient_Field::Kcal))->currentText(), QStringLiteral("(нет)"));
        Click(m_Dialog->cmdNext());
        QCOMPARE(m_Dialog->Step(), 1);
        // 4 × 2,8 + 9 × 3,2 + 4 × 4,7 = 58,8.
        QCOMPARE(Cell(m_Dialog->grdNutrients(), 0, frmNutrient_Import::Col_Kcal), QStringLiteral("58,8 (расчётная)"));
        m_Messages->Answer(Msg_Answer::Yes);
        Click(m_Dialog->cmdImport());
        QVERIFY(m_Bases->Stored_Nutrients().contains(QStringLiteral("101 2.8 3.2 4.7 ~")));
        // The sugar's stored 399 differs from none: it changes too.
        QVERIFY(m_Bases->Stored_Nutrients().contains(QStringLiteral("102 0 0 99.8 ~")));
    }
};

QTEST_MAIN(tstFrm_Nutrient_Import)
#include "test_frm_nutrient_import.moc"
