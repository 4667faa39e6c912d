// The import dialog as the user goes through it: the sheet with the cards chosen, the file's
// errors in plain words, the products the base lacks settled by the buttons and the picker,
// "Импортировать" enabled only when something can be added, the lower grid following the file.

#include "recipes/recipe_test_bases.h"
#include "recipes/sheets/book_writers.h"

#include "recipes/recipe_store.h"
#include "widgets/product_picker.h"
#include "recipe_editor/frm_import.h"

#include <QApplication>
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

const QString Base_Table = QStringLiteral("bl01");
const QJsonArray Header = {"Блюдо", "Выход", "Код продукта", "Продукт", "Брутто", "Нетто"};

// Key presses carrying the characters of the text, as the keyboard gives them.
void Send_Text(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

QString Cell(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

}

class tstFrm_Import : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Files;
    QString m_Error;
    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsRecipe_Test_Bases> m_Bases;
    std::unique_ptr<clsTest_Messages> m_Messages;
    std::unique_ptr<frmImport> m_Dialog;

    QString Book(const QString& name, const QList<Book_Sheet>& sheets)
    {
        const QString path = m_Files.filePath(name);
        if (!QFile::exists(path) && !Write_Book(path, QStringLiteral("xlsxwriter"), sheets, &m_Error))
            return {};
        return path;
    }
    QString Missing_Book()
    {
        return Book(QStringLiteral("нет продукта.xlsx"),
                    {{QStringLiteral("Карты"),
                      {Header, QJsonArray{"Компот", 200, 777, "Сухофрукты", 20, 20}, QJsonArray{QJsonValue(), QJsonValue(), 26, QJsonValue(), 5, 5},
                       QJsonArray{"Морс", 200, QJsonValue(), "Сухофрукты", 30, 30}},
                      {}}});
    }
    QString Tea_Book()
    {
        return Book(QStringLiteral("чай.xlsx"),
                    {{QStringLiteral("Титул"), {QJsonArray{"Технологические карты"}}, {}},
                     {QStringLiteral("Карты"), {Header, QJsonArray{"Чай", 200, 26, QJsonValue(), 1, 1}}, {}}});
    }

    void Click(QPushButton* button)
    {
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
        QTest::mouseClick(button, Qt::LeftButton);
    }

private slots:
    void initTestCase() { QVERIFY(m_Files.isValid()); }

    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Messages = std::make_unique<clsTest_Messages>();
        m_Bases = std::make_unique<clsRecipe_Test_Bases>();
        m_Bases->Row(Prod_Base_File, Prod_Table, {"Код", "Имя", "Имя2", "l72", "Out"},
                     {26, QStringLiteral("Чай"), QStringLiteral("Чай чёрный"), 0, 100.0});
        m_Bases->Row(Prod_Base_File, Prod_Table, {"Код", "Имя", "Имя2", "l72", "Out"},
                     {27, QStringLiteral("Сахар"), QStringLiteral("Сахар-песок"), 0, 100.0});
        m_Bases->Base(QStringLiteral("Напитки"), Base_Table);
        QVERIFY2(m_Bases->Rows_Valid(), qPrintable(m_Bases->Rows_Error()));
        m_Bases->Connect();
        m_Dialog = std::make_unique<frmImport>(Recipe_Base{1, QStringLiteral("Напитки"), Base_Table});
        m_Dialog->show();
    }

    void cleanup()
    {
        m_Dialog.reset();
        m_Bases.reset();
        m_Messages.reset();
        m_Settings.reset();
    }

    // What is wrong with the file is said in the user's words, without the program's.
    void File_Error_In_Plain_Words()
    {
        const QString path = m_Files.filePath(QStringLiteral("испорчен.xlsx"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Борщ;250\n");
        file.close();
        QVERIFY(!m_Dialog->Open_File(path));
        QCOMPARE(int(m_Messages->Boxes.size()), 1);
        const auto& box = m_Messages->Boxes.first();
        QVERIFY2(box.Text.startsWith(QStringLiteral("Файл «испорчен.xlsx» повреждён или не является таблицей .xlsx")),
                 qPrintable(box.Text));
        QVERIFY(!box.Text.contains(QStringLiteral("frmImport")));
        QVERIFY(!box.Text.contains(QStringLiteral("Код:")));
        QCOMPARE(box.Icon, Msg_Icon::Exclamation);
        QCOMPARE(box.Title, QStringLiteral("Рецептуры"));
    }

    // The cards stand on the second sheet: it is chosen, the first one still offered.
    void Sheet_With_The_Cards_Chosen()
    {
        const QString path = Tea_Book();
        QVERIFY2(!path.isEmpty(), qPrintable(m_Error));
        QVERIFY(m_Dialog->Open_File(path));
        QCOMPARE(m_Dialog->cboSheet()->count(), 2);
        QCOMPARE(m_Dialog->cboSheet()->itemText(0), QStringLiteral("Титул"));
        QCOMPARE(m_Dialog->cboSheet()->currentText(), QStringLiteral("Карты"));
        QCOMPARE(m_Dialog->cboColumn(Import_Field::Net)->currentText(), QStringLiteral("F — Нетто"));
        // The title sheet has no cards: going on from it names the sheets.
        m_Dialog->cboSheet()->setFocus();
        QTest::keyClick(m_Dialog->cboSheet(), Qt::Key_Up);
        QCOMPARE(m_Dialog->cboSheet()->currentText(), QStringLiteral("Титул"));
        Click(m_Dialog->cmdNext());
        QCOMPARE(m_Dialog->Step(), 0);
        QVERIFY2(m_Messages->Texts().last().contains(QStringLiteral("В книге листов: 2")), qPrintable(m_Messages->Texts().last()));
        QTest::keyClick(m_Dialog->cboSheet(), Qt::Key_Down);
        Click(m_Dialog->cmdNext());
        QCOMPARE(m_Dialog->Step(), 1);
        QCOMPARE(Cell(m_Dialog->grdDishes(), 0, 1), QStringLiteral("Чай"));
    }

    // A product the base lacks: listed once, the dishes wait, "Импортировать" says why it is
    // not enabled; created with one click, both dishes are stored with it.
    void Missing_Product_Created()
    {
        const QString path = Missing_Book();
        QVERIFY2(!path.isEmpty(), qPrintable(m_Error));
        QVERIFY(m_Dialog->Open_File(path));
        Click(m_Dialog->cmdNext());
        QCOMPARE(m_Dialog->grdMissing()->rowCount(), 1);
        QCOMPARE(Cell(m_Dialog->grdMissing(), 0, 0), QStringLiteral("«Сухофрукты» (код 777)"));
        QCOMPARE(Cell(m_Dialog->grdMissing(), 0, 2), QStringLiteral("«Компот» (строка 2), «Морс» (строка 4)"));
        QCOMPARE(Cell(m_Dialog->grdDishes(), 0, 3), QStringLiteral("ждёт выбора продукта"));
        QVERIFY(!m_Dialog->cmdImport()->isEnabled());
        QCOMPARE(m_Dialog->lblImportReason()->text(),
                 QStringLiteral("Импортировать пока нечего: выберите, что делать с продуктами, которых нет в базе."));

        Click(m_Dialog->cmdCreateProduct());
        QCOMPARE(Cell(m_Dialog->grdMissing(), 0, 3), QStringLiteral("будет создан новый продукт"));
        QCOMPARE(Cell(m_Dialog->grdDishes(), 0, 5), QStringLiteral("2: по коду 1, новых 1"));
        QCOMPARE(Cell(m_Dialog->grdDishes(), 1, 3), QStringLiteral("будет добавлено"));
        QVERIFY(m_Dialog->lblImportReason()->text().isEmpty());
        m_Messages->Answer(Msg_Answer::Yes);
        m_Messages->Answer(Msg_Answer::OK);
        Click(m_Dialog->cmdImport());
        QVERIFY2(m_Messages->Texts().value(0).contains(QStringLiteral("новые продукты (без цены): 1")),
                 qPrintable(m_Messages->Texts().join(u'\n')));
        const auto compote = Read_Recipe_Products(Base_Table, QStringLiteral("Компот"));
        QCOMPARE(int(compote.size()), 2);
        QCOMPARE(compote[0].l14.toString(), QStringLiteral("28"));
        QCOMPARE(compote[0].l21, QStringLiteral("Сухофрукты"));
        QCOMPARE(Read_Recipe_Products(Base_Table, QStringLiteral("Морс"))[0].l14.toString(), QStringLiteral("28"));
    }

    // An .xls's formula cells, which its reader passes over, are read through the office: the
    // mass worked out by a formula is stored, not refused as missing.
    void Xls_Formula_Masses_Read()
    {
        const QString source = Book(QStringLiteral("формулы.xlsx"),
                                    {{QStringLiteral("Карты"),
                                      {Header, QJsonArray{"Чай", 200, 26, QJsonValue(), 2, QJsonObject{{"f", "=E2/4"}}}},
                                      {}}});
        QVERIFY2(!source.isEmpty(), qPrintable(m_Error));
        const QString folder = m_Files.filePath(QStringLiteral("xls"));
        QVERIFY(Office_Convert_All({source}, QStringLiteral("xls"), folder, m_Files.filePath(QStringLiteral("profile"))));
        QVERIFY(m_Dialog->Open_File(folder + QStringLiteral("/формулы.xls")));
        // The rows shown already hold the formula's value.
        QCOMPARE(Cell(m_Dialog->grdRows(), 1, 5), QStringLiteral("0,5"));
        Click(m_Dialog->cmdNext());
        QCOMPARE(m_Dialog->Step(), 1);
        QVERIFY2(m_Messages->Boxes.isEmpty(), qPrintable(m_Messages->Texts().join(u'\n')));
        QCOMPARE(Cell(m_Dialog->grdDishes(), 0, 3), QStringLiteral("будет добавлено"));
        m_Messages->Answer(Msg_Answer::Yes);
        m_Messages->Answer(Msg_Answer::OK);
        Click(m_Dialog->cmdImport());
        const auto tea = Read_Recipe_Products(Base_Table, QStringLiteral("Чай"));
        QCOMPARE(int(tea.size()), 1);
        QCOMPARE(tea[0].l18.toDouble(), 0.5);
    }

    // The picker answered from the keyboard settles every line of the name.
    void Missing_Product_Picked()
    {
        QVERIFY(m_Dialog->Open_File(Missing_Book()));
        Click(m_Dialog->cmdNext());
        QTimer::singleShot(0, this, [] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* picker = qobject_cast<clsProduct_Picker*>(top)) {
                    Send_Text(picker->cboProd(), QStringLiteral("сахар"));
                    QTest::keyClick(picker->cboProd(), Qt::Key_Return);
                }
            }
        });
        Click(m_Dialog->cmdPickProduct());
        QCOMPARE(Cell(m_Dialog->grdMissing(), 0, 3), QStringLiteral("продукт «Сахар-песок», код 27"));
        QCOMPARE(Cell(m_Dialog->grdLines(), 0, 1), QStringLiteral("27"));
        QCOMPARE(Cell(m_Dialog->grdLines(), 0, 5), QStringLiteral("выбран"));
        // Without the line instead: the dish keeps its other line, the other one has none left.
        Click(m_Dialog->cmdSkipLine());
        QCOMPARE(Cell(m_Dialog->grdDishes(), 0, 3), QStringLiteral("будет добавлено"));
        QCOMPARE(Cell(m_Dialog->grdDishes(), 0, 6), QStringLiteral("Добавится без строк: 2."));
        QCOMPARE(Cell(m_Dialog->grdDishes(), 1, 6), QStringLiteral("Блюдо «Морс»: все строки исключены."));
        // The remark wraps and is whole in its tooltip.
        QVERIFY(m_Dialog->grdDishes()->wordWrap());
        QCOMPARE(m_Dialog->grdDishes()->item(1, 6)->toolTip(), QStringLiteral("Блюдо «Морс»: все строки исключены."));
        m_Messages->Answer(Msg_Answer::Yes);
        m_Messages->Answer(Msg_Answer::OK);
        Click(m_Dialog->cmdImport());
        QCOMPARE(Dish_Names(Base_Table), QStringList{QStringLiteral("Компот")});
        QCOMPARE(int(Read_Recipe_Products(Base_Table, QStringLiteral("Компот")).size()), 1);
    }

    // Back to the file and on with another: the lines shown are the new file's.
    void Lines_Follow_The_File()
    {
        QVERIFY(m_Dialog->Open_File(Missing_Book()));
        Click(m_Dialog->cmdNext());
        QCOMPARE(Cell(m_Dialog->grdLines(), 0, 2), QStringLiteral("Сухофрукты"));
        Click(m_Dialog->cmdBack());
        QVERIFY(m_Dialog->Open_File(Tea_Book()));
        Click(m_Dialog->cmdNext());
        QCOMPARE(m_Dialog->grdLines()->rowCount(), 1);
        QCOMPARE(Cell(m_Dialog->grdLines(), 0, 2), QStringLiteral("Чай чёрный"));
        QVERIFY(!m_Dialog->grdMissing()->isVisibleTo(m_Dialog.get()));
        QVERIFY(m_Dialog->cmdImport()->isEnabled());
    }
};

QTEST_MAIN(tstFrm_Import)
#include "test_frm_import.moc"
