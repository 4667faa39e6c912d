// The product window's card on a small real base set, driven offscreen: opening, navigation,
// new products, saving, deleting, the seasonal flag, the window menu, the picker, and changes
// that cannot be stored.

#include "product_window_test.h"
#include "support/layout_fault.h"

#include "controls/popup_menu.h"
#include "controls/twips.h"
#include "settings/settings_store.h"

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

namespace {

const QString No_Product = QStringLiteral("-|OK|Vorovededor|Продукт не обнаружен");

// The enabled state of "<<", "<", ">", ">>", "-", "#" and of the menu items 2 to 5, 8 and 10.
QString Commands(const frmProdNew* w)
{
    QString state;
    for (const char* button : {"cmdFirst", "cmdBack", "cmdForw", "cmdEnd", "cmdDel", "cmdUpdate"})
        state += Button(w, button)->isEnabled() ? u'1' : u'0';
    state += u'/';
    for (int item : {2, 3, 4, 5, 8, 10})
        state += Menu(w, "cPMe")->Item_Enabled(item) ? u'1' : u'0';
    return state;
}

QString Card(const frmProdNew* w)
{
    return Line(w, "txtFN")->text() + u'|' + Line(w, "txtSN")->text() + u'|' + Label(w, "lblCodeActProd")->text();
}

}

class tstFrm_Prod_New : public QObject
{
    Q_OBJECT

private slots:
    void Opens_On_The_First_Product()
    {
        clsProduct_Window_Test t;
        QVERIFY2(t.Is_Valid(), qPrintable(t.Error()));
        t.Bases().Connect();
        // F2 in the main window.
        frmProdNew* w = t.Open();
        QVERIFY(w);
        t.Close(w);
        t.Main()->activateWindow();
        QTest::keyClick(t.Main(), Qt::Key_F2);
        w = qobject_cast<frmProdNew*>(t.Main()->Child_Window(Main_Command::Products));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Продукты"));
        QCOMPARE(Card(w), QStringLiteral("Картофель свежий|Картофель|10"));
        QVERIFY(Find<QCheckBox>(w, "chkSez")->isChecked());
        QCOMPARE(Commands(w), QStringLiteral("001110/001110"));
        QCOMPARE(t.Boxes(), QStringList());
        // Opening it again brings it to the front.
        QCOMPARE(t.Main()->Open_Window(Main_Command::Products), w);
        // The controls as the user meets them.
        QCOMPARE(Button(w, "cmdSpis")->toolTip(), QStringLiteral("Поиск продуктов"));
        QCOMPARE(Button(w, "cmdDel")->toolTip(), QStringLiteral("удалить выделенный продукт из базы"));
        QCOMPARE(Label(w, "lblFN")->text(), QStringLiteral("Продукт (&полное наименование)"));
        QCOMPARE(Find<QCheckBox>(w, "chkSez")->text(), QStringLiteral("Се&зонный продукт"));
        QCOMPARE(Label(w, "lblNac")->toolTip(), QStringLiteral("список правил наценки для разных мест реализации"));
        QStringList items;
        for (int i = 1; i <= Menu(w, "cPMe")->Item_Count(); ++i)
            items << Menu(w, "cPMe")->Item_Caption(i);
        QCOMPARE(items, QStringList({"&Список", "В &начало", "&Предыдущий", "С&ледующий", "В &конец", "-", "&Добавить...",
                                     "&Удалить", "-", "&Запомнить"}));
    }

    void Navigation_At_The_Ends()
    {
        clsProduct_Window_Test t;
        QVERIFY2(t.Is_Valid(), qPrintable(t.Error()));
        frmProdNew* w = t.Open();
        Button(w, "cmdForw")->click();
        QCOMPARE(Card(w), QStringLiteral("Молоко 3,2%|Молоко|20"));
        QCOMPARE(Commands(w), QStringLiteral("111110/111110"));
        Button(w, "cmdEnd")->click();
        QCOMPARE(Card(w), QStringLiteral("Сыр \"Российский\"|Сыр|40"));
        QCOMPARE(Commands(w), QStringLiteral("110010/110010"));
        Button(w, "cmdBack")->click();
        QCOMPARE(Card(w), QStringLiteral("Мука пшеничная|Мука|30"));
        // The menu items move as the buttons do.
        Menu(w, "cPMe")->Choose(frmProdNew::Item_First);
        QCOMPARE(Card(w), QStringLiteral("Картофель свежий|Картофель|10"));
        Menu(w, "cPMe")->Choose(frmProdNew::Item_End);
        QCOMPARE(Card(w), QStringLiteral("Сыр \"Российский\"|Сыр|40"));
        QCOMPARE(t.Boxes(), QStringList());
    }

    // With a single product every move is disabled, buttons and menu items alike.
    void A_Single_Product()
    {
        clsProduct_Window_Test t;
        clsBase_Writer writer;
        QVERIFY(writer.Open(t.Prod()));
        QVERIFY(writer.Insert(Prod_Table, {"Код"}, {QVariant(0)}) >= 0);
        QVERIFY(writer.Commit());
        sqlite3* db = nullptr;
        sqlite3_open(t.Prod().toUtf8().constData(), &db);
        sqlite3_exec(db, "DELETE FROM dt010 WHERE \"Код\" <> 40", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        frmProdNew* w = t.Open();
        QCOMPARE(Card(w), QStringLiteral("Сыр \"Российский\"|Сыр|40"));
        QCOMPARE(Commands(w), QStringLiteral("000010/000010"));
    }

    // The cursor moved by another window meanwhile: the card's commands act on the product
    // it shows, and ">" steps from it.
    void The_Cursor_Moved_Elsewhere()
    {
        clsProduct_Window_Test t;
        frmProdNew* w = t.Open();
        Button(w, "cmdForw")->click();
        QVERIFY(Product_Cursor().Find(40));
        Line(w, "txtSN")->selectAll();
        Type_Text(Line(w, "txtSN"), "Молоко цельное");
        Button(w, "cmdUpdate")->click();
        QCOMPARE(File_Rows(t.Prod(), "SELECT \"Код\", \"Имя\" FROM dt010 ORDER BY rowid"),
                 QStringList({"10|Картофель", "20|Молоко цельное", "30|Мука", "40|Сыр"}));
        QVERIFY(Product_Cursor().Find(10));
        Button(w, "cmdForw")->click();
        QCOMPARE(Card(w), QStringLiteral("Мука пшеничная|Мука|30"));
    }

    // "+" then ">": nothing is stored and the product after the one shown before "+" comes.
    void New_Product_Discarded()
    {
        clsProduct_Window_Test t;
        frmProdNew* w = t.Open();
        Button(w, "cmdForw")->click();
        Button(w, "cmdAdd")->click();
        QVERIFY(New_Product_Card(w));
        QCOMPARE(Line(w, "txtFN")->text(), QString());
        QVERIFY(!Find<QTableWidget>(w, "sgrPrice")->isEnabled());
        QVERIFY(!Find<QCheckBox>(w, "chkSez")->isEnabled());
        QCOMPARE(Grid(w, "sgrPrice")->Row_Count(), 0);
        QCOMPARE(Commands(w).mid(4, 2), QStringLiteral("01"));
        Type_Text(Line(w, "txtFN"), "Новый");
        Button(w, "cmdForw")->click();
        QVERIFY(!New_Product_Card(w));
        QCOMPARE(Card(w), QStringLiteral("Мука пшеничная|Мука|30"));
        QCOMPARE(File_Rows(t.Prod(), "SELECT count(*) FROM dt010"), QStringList{"4"});
    }

    void New_Product_Stored_data()
    {
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain names") << "Свекла столовая" << "Свекла";
        QTest::newRow("quotes, stars and percents") << "Сок \"Добрый\" 'яблоко' 100% *" << "Сок 'Д'";
        QTest::newRow("ё and a long name") << QString(300, u'ё') << "ёж";
        QTest::newRow("no short name") << "Соль поваренная" << "";
    }
    void New_Product_Stored()
    {
        QFETCH(QString, full);
        QFETCH(QString, name);
        clsProduct_Window_Test t;
        // A price row of product 77, deleted long ago: the new product must not inherit it.
        t.Bases().Price_Row(77, t.Supplier_1, 1.0, 5.0, 0.0, "01.01.2020", t.Kg);
        frmProdNew* w = t.Open();
        Button(w, "cmdAdd")->click();
        QVERIFY(!Button(w, "cmdUpdate")->isEnabled() || New_Product_Card(w));
        Type_Text(Line(w, "txtFN"), full);
        Type_Text(Line(w, "txtSN"), name);
        Button(w, "cmdUpdate")->click();
        QCOMPARE(t.Boxes(), QStringList());
        QVERIFY(!New_Product_Card(w));
        QCOMPARE(File_Rows(t.Prod(), "SELECT \"Код\", \"Имя\", \"Имя2\", l72, Out, \"Список1\" FROM dt010 WHERE \"Код\" = 78"),
                 QStringList{QStringLiteral("78|%1|%2|null|100.0|null").arg(name, full)});
        QCOMPARE(Card(w), QStringLiteral("%1|%2|78").arg(full, name));
        // It is the last product, shown with its standard processing and enabled grids.
        QCOMPARE(Commands(w), QStringLiteral("110010/110010"));
        QCOMPARE(clsProduct_Window_Test::Rows(Grid(w, "sgrMeh")), QStringList{"(стандартн.)|100,00"});
        QVERIFY(Find<QTableWidget>(w, "sgrPrice")->isEnabled());
        QVERIFY(Label(w, "lblNoPrice")->isVisibleTo(w));
        QCOMPARE(Grid(w, "sgrPrice")->Row_Count(), 0);
    }

    void First_Product_Of_An_Empty_Base()
    {
        clsProduct_Window_Test t;
        sqlite3* db = nullptr;
        sqlite3_open(t.Prod().toUtf8().constData(), &db);
        sqlite3_exec(db, "DELETE FROM dt010", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        sqlite3_open(t.Calc().toUtf8().constData(), &db);
        sqlite3_exec(db, "DELETE FROM dt102", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        frmProdNew* w = t.Open();
        QCOMPARE(t.Boxes(), QStringList{No_Product});
        // Nothing to move to, delete or change; "+" is there.
        QCOMPARE(Commands(w), QStringLiteral("000000/000000"));
        QVERIFY(!Find<QTableWidget>(w, "sgrPrice")->isEnabled());
        QVERIFY(Button(w, "cmdAdd")->isEnabled());
        Button(w, "cmdAdd")->click();
        Type_Text(Line(w, "txtFN"), "Первый продукт");
        Button(w, "cmdUpdate")->click();
        QCOMPARE(File_Rows(t.Prod(), "SELECT \"Код\", \"Имя2\" FROM dt010"), QStringList{"1|Первый продукт"});
        QCOMPARE(Commands(w), QStringLiteral("000010/000010"));
    }

    // Typing enables "#"; the names are stored only then, and the card is the stored one.
    void Names_Saved()
    {
        clsProduct_Window_Test t;
        frmProdNew* w = t.Open();
        Button(w, "cmdEnd")->click();
        QVERIFY(!Button(w, "cmdUpdate")->isEnabled());
        Line(w, "txtFN")->end(false);
        Type_Text(Line(w, "txtFN"), " выдержанный");
        QVERIFY(Button(w, "cmdUpdate")->isEnabled());
        QVERIFY(Menu(w, "cPMe")->Item_Enabled(frmProdNew::Item_Update));
        QCOMPARE(File_Rows(t.Prod(), "SELECT \"Имя2\" FROM dt010 WHERE \"Код\" = 40"), QStringList{"Сыр \"Российский\""});
        Menu(w, "cPMe")->Choose(frmProdNew::Item_Update);
        QCOMPARE(File_Rows(t.Prod(), "SELECT \"Имя2\" FROM dt010 WHERE \"Код\" = 40"),
                 QStringList{"Сыр \"Российский\" выдержанный"});
        QVERIFY(!Button(w, "cmdUpdate")->isEnabled());
    }

    void Deleting_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stays");
        QTest::newRow("the first: the one after it") << 1 << "Молоко 3,2%|Молоко|20" << "20,30,40";
        QTest::newRow("the third: the second") << 3 << "Молоко 3,2%|Молоко|20" << "10,20,40";
        QTest::newRow("the last: the one before") << 4 << "Мука пшеничная|Мука|30" << "10,20,30";
    }
    void Deleting()
    {
        QFETCH(int, position);
        QFETCH(QString, shown);
        QFETCH(QString, stays);
        clsProduct_Window_Test t;
        frmProdNew* w = t.Open();
        for (int i = 1; i < position; ++i)
            Button(w, "cmdForw")->click();
        const QString name = Line(w, "txtFN")->text();
        // No keeps it.
        t.Messages.Answer(Msg_Answer::No);
        Button(w, "cmdDel")->click();
        QCOMPARE(File_Rows(t.Prod(), "SELECT count(*) FROM dt010"), QStringList{"4"});
        t.Messages.Answer(Msg_Answer::Yes);
        Menu(w, "cPMe")->Choose(frmProdNew::Item_Del);
        const QString question = QStringLiteral("Q|Yes_No|Vorovededor|Удалить продукт - '%1' ?").arg(name);
        QCOMPARE(t.Boxes(), QStringList({question, question}));
        QCOMPARE(File_Rows(t.Prod(), "SELECT group_concat(\"Код\") FROM dt010"), QStringList{stays});
        QCOMPARE(Card(w), shown);
        // The price and markup rows of a deleted product stay.
        QCOMPARE(File_Rows(t.Calc(), "SELECT count(*) FROM dt102"), QStringList{"4"});
    }

    void Deleting_The_Only_Product()
    {
        clsProduct_Window_Test t;
        sqlite3* db = nullptr;
        sqlite3_open(t.Prod().toUtf8().constData(), &db);
        sqlite3_exec(db, "DELETE FROM dt010 WHERE \"Код\" <> 20", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        frmProdNew* w = t.Open();
        t.Messages.Answer(Msg_Answer::Yes);
        Button(w, "cmdDel")->click();
        QCOMPARE(t.Boxes(), QStringList({"Q|Yes_No|Vorovededor|Удалить продукт - 'Молоко 3,2%' ?", No_Product}));
        QCOMPARE(Card(w), QStringLiteral("||"));
        QCOMPARE(Grid(w, "sgrNac")->Row_Count(), 0);
        QCOMPARE(Commands(w), QStringLiteral("000000/000000"));
    }

    // Ticking the flag stores it and shows twelve months; clearing it brings the variants back.
    void Seasonal_Flag()
    {
        clsProduct_Window_Test t;
        frmProdNew* w = t.Open();
        Button(w, "cmdForw")->click();
        Button(w, "cmdForw")->click();
        QCOMPARE(clsProduct_Window_Test::Rows(Grid(w, "sgrMeh")), QStringList({"просеивание|98,00", "замес|95,00"}));
        Find<QCheckBox>(w, "chkSez")->click();
        QCOMPARE(File_Rows(t.Prod(), "SELECT l72 FROM dt010 WHERE \"Код\" = 30"), QStringList{"1"});
        const QStringList months = clsProduct_Window_Test::Rows(Grid(w, "sgrMeh"));
        QCOMPARE(months.size(), 12);
        QCOMPARE(months[0], QStringLiteral("январь|98,00"));
        QCOMPARE(months[1], QStringLiteral("февраль|95,00"));
        QCOMPARE(months[11], QStringLiteral("декабрь|"));
        // Month names cannot be edited; the processing menu does not open.
        QVERIFY(!Grid(w, "sgrMeh")->Request_Edit(1, 1, 0));
        Find<QCheckBox>(w, "chkSez")->click();
        QCOMPARE(File_Rows(t.Prod(), "SELECT l72, \"Список1\" FROM dt010 WHERE \"Код\" = 30"), QStringList{"0|просеивание"});
        QCOMPARE(clsProduct_Window_Test::Rows(Grid(w, "sgrMeh")), QStringList({"просеивание|98,00", "замес|95,00"}));
        // Showing a product sets the box without storing anything.
        Button(w, "cmdFirst")->click();
        QVERIFY(Find<QCheckBox>(w, "chkSez")->isChecked());
        QCOMPARE(File_Rows(t.Prod(), "SELECT group_concat(l72) FROM dt010"), QStringList{"1,0"});
    }

    // Alt with a caption's letter: the field of a label, the click of the check box.
    void Access_Keys()
    {
        clsProduct_Window_Test t;
        frmProdNew* w = t.Open();
        const auto alt = [](QChar letter) {
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(letter.unicode()),
                                QString(letter.toLower()), Qt::AltModifier);
        };
        Button(w, "cmdForw")->setFocus();
        QTRY_VERIFY(Button(w, "cmdForw")->hasFocus());
        alt(u'П');
        QVERIFY(Line(w, "txtFN")->hasFocus());
        alt(u'Н');
        QVERIFY(Find<QTableWidget>(w, "sgrNac")->hasFocus());
        alt(u'З');
        QVERIFY(!Find<QCheckBox>(w, "chkSez")->isChecked());
        QCOMPARE(File_Rows(t.Prod(), "SELECT l72 FROM dt010 WHERE \"Код\" = 10"), QStringList{"0"});
    }

    void Window_Menu_Dispatch()
    {
        clsProduct_Window_Test t;
        frmProdNew* w = t.Open();
        // A right click on the window's own surface opens it at the mouse.
        QTimer::singleShot(0, w, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, Qt::Key_Escape);
        });
        QTest::mouseClick(w->Client(), Qt::RightButton, Qt::NoModifier, QPoint(600, 10));
        w->cPMe_Click(6);
        w->cPMe_Click(11);
        QCOMPARE(t.Boxes(), QStringList(2, QStringLiteral("-|OK|Vorovededor|Для данной функции нет ассоциаций")));
        // "&Добавить..." is "+".
        Menu(w, "cPMe")->Choose(frmProdNew::Item_Add);
        QVERIFY(New_Product_Card(w));
        QVERIFY(!Menu(w, "cPMe")->Item_Enabled(frmProdNew::Item_Del));
    }

    // The picker placed below "...", typed into, taken into the card; leaving it without a
    // choice shows the first product.
    void Picker_Takes_Into_The_Card()
    {
        clsProduct_Window_Test t;
        frmProdNew* w = t.Open();
        Button(w, "cmdEnd")->click();
        Button(w, "cmdAdd")->click();
        Button(w, "cmdSpis")->click();
        clsProduct_Picker* picker = Open_Child<clsProduct_Picker>(w);
        QVERIFY(picker);
        QVERIFY(picker->y() >= Button(w, "cmdSpis")->mapToGlobal(QPoint(0, Button(w, "cmdSpis")->height())).y());
        QCOMPARE(picker->Item_Count(), 4);
        Type_Text(picker->cboProd(), "ПШЕН");
        QTest::keyClick(picker->cboProd(), Qt::Key_Return);
        QTRY_VERIFY(!Open_Child<clsProduct_Picker>(w));
        QVERIFY(!New_Product_Card(w));
        QCOMPARE(Card(w), QStringLiteral("Мука пшеничная|Мука|30"));
        QCOMPARE(Commands(w), QStringLiteral("111110/111110"));

        Menu(w, "cPMe")->Choose(frmProdNew::Item_List);
        QVERIFY(Open_Child<clsProduct_Picker>(w));
        QTest::keyClick(Open_Child<clsProduct_Picker>(w)->cboProd(), Qt::Key_Escape);
        QTRY_VERIFY(!Open_Child<clsProduct_Picker>(w));
        QCOMPARE(Card(w), QStringLiteral("Картофель свежий|Картофель|10"));
        QCOMPARE(t.Boxes(), QStringList());
    }

    // A base that cannot be written: the standard error box, nothing stored, the card showing
    // what is stored; a new product keeps its typed names to be stored later.
    void Unwritable_Base()
    {
        clsProduct_Window_Test t;
        QVERIFY(QFile::setPermissions(t.Prod(), QFile::ReadOwner | QFile::ReadGroup));
        frmProdNew* w = t.Open();
        Line(w, "txtSN")->end(false);
        Type_Text(Line(w, "txtSN"), " молодой");
        Button(w, "cmdUpdate")->click();
        QCOMPARE(t.Boxes().size(), 1);
        QVERIFY2(t.Boxes()[0].startsWith("C|OK|Колмирт|"), qPrintable(t.Boxes()[0]));
        QVERIFY(t.Boxes()[0].endsWith("\nfrmProdNew\ncmdUpdate_Click\nКод: 20008"));
        QCOMPARE(Card(w), QStringLiteral("Картофель свежий|Картофель|10"));
        QCOMPARE(File_Rows(t.Prod(), "SELECT \"Имя\" FROM dt010 WHERE \"Код\" = 10"), QStringList{"Картофель"});

        Find<QCheckBox>(w, "chkSez")->click();
        QVERIFY(Find<QCheckBox>(w, "chkSez")->isChecked());
        QCOMPARE(t.Boxes().size(), 2);

        Button(w, "cmdAdd")->click();
        Type_Text(Line(w, "txtFN"), "Новый");
        Button(w, "cmdUpdate")->click();
        QCOMPARE(t.Boxes().size(), 3);
        QVERIFY(New_Product_Card(w));
        QCOMPARE(Line(w, "txtFN")->text(), QStringLiteral("Новый"));
        QVERIFY(Button(w, "cmdUpdate")->isEnabled());
        QCOMPARE(File_Rows(t.Prod(), "SELECT count(*) FROM dt010"), QStringList{"4"});

        t.Messages.Answer(Msg_Answer::Yes);
        Button(w, "cmdForw")->click();
        Button(w, "cmdDel")->click();
        QCOMPARE(t.Boxes().size(), 5);
        QCOMPARE(Card(w), QStringLiteral("Молоко 3,2%|Молоко|20"));
        QCOMPARE(File_Rows(t.Prod(), "SELECT count(*) FROM dt010"), QStringList{"4"});
    }

    // The window's geometry is restored from its caption's section and stored when resized,
    // not while it opens.
    void Geometry_Kept()
    {
        clsProduct_Window_Test t;
        Reg_Save_Section(frmProdNew::Caption, "Width", "9000");
        Reg_Save_Section(frmProdNew::Caption, "Height", "6000");
        frmProdNew* w = t.Open();
        QCOMPARE(Reg_Get_Section(frmProdNew::Caption, "Width"), QStringLiteral("9000"));
        QCOMPARE(w->width(), Twips_To_Pixels(9000));
        w->resize(Twips_To_Pixels(12000), Twips_To_Pixels(7500));
        QCOMPARE(Reg_Get_Section(frmProdNew::Caption, "Width"), QString::number(Pixels_To_Twips(Twips_To_Pixels(12000))));
        // The layout rules: the names share the width, the grids take their parts.
        const int width = Pixels_To_Twips(w->width());
        QVERIFY(std::abs(Pixels_To_Twips(Line(w, "txtFN")->width()) - (width - 480) / 2) <= 15);
        QVERIFY(std::abs(Pixels_To_Twips(Find<QTableWidget>(w, "sgrPrice")->width()) - (width - 360) / 3 * 2) <= 15);
        QCOMPARE(Find<QTableWidget>(w, "sgrNac")->width(), Find<QTableWidget>(w, "sgrPrice")->width());
        const QTableWidget* prices = Find<QTableWidget>(w, "sgrPrice");
        QVERIFY(Find<QTableWidget>(w, "sgrMeh")->x() > prices->x() + prices->width());
        QCOMPARE(Find<QCheckBox>(w, "chkSez")->x(), Find<QTableWidget>(w, "sgrMeh")->x());
    }

    // Left maximised, it opens maximised with the grids sharing the main window's area as the
    // rules say; restored, it comes back to a normal size with every control whole.
    void Maximised_At_Opening()
    {
        clsProduct_Window_Test t;
        Reg_Save_Section(frmProdNew::Caption, "WindowState", "2");
        frmProdNew* w = t.Open();
        QVERIFY(w->isMaximized());
        QCOMPARE(w->size(), t.Main()->Mdi_Area()->viewport()->size());
        QCOMPARE(Layout_Fault(w), QString());
        const int width = Pixels_To_Twips(w->width());
        QVERIFY(std::abs(Pixels_To_Twips(Find<QTableWidget>(w, "sgrPrice")->width()) - (width - 360) / 3 * 2) <= 15);
        QVERIFY(std::abs(Pixels_To_Twips(Line(w, "txtFN")->width()) - (width - 480) / 2) <= 15);
        w->showNormal();
        QVERIFY(!w->isMaximized());
        QCOMPARE(w->height(), Twips_To_Pixels(5595));
        QCOMPARE(Layout_Fault(w), QString());
        QCOMPARE(Reg_Get_Section(frmProdNew::Caption, "WindowState"), QStringLiteral("0"));
    }

    // Nothing stored, or a size too small for the controls stored: the window opens as small as
    // it can be with every control whole and every caption in full, the stored position kept.
    void Opens_Whole_data()
    {
        QTest::addColumn<QStringList>("stored");   // Width, Height, Left, Top; none when empty
        QTest::newRow("nothing stored") << QStringList();
        QTest::newRow("a tiny size stored") << QStringList{"15", "15", "600", "300"};
        QTest::newRow("a narrow size stored") << QStringList{"3000", "6000", "0", "0"};
    }
    void Opens_Whole()
    {
        QFETCH(QStringList, stored);
        clsProduct_Window_Test t;
        if (!stored.isEmpty()) {
            Reg_Save_Section(frmProdNew::Caption, "WindowState", "0");
            const char* keys[] = {"Width", "Height", "Left", "Top"};
            for (int i = 0; i < 4; ++i)
                Reg_Save_Section(frmProdNew::Caption, keys[i], stored[i]);
        }
        frmProdNew* w = t.Open();
        QCOMPARE(Layout_Fault(w), QString());
        // Wider than the size the keys default to, which cuts the names' captions short.
        QVERIFY(Pixels_To_Twips(w->width()) > 5655);
        if (stored.isEmpty()) {
            QCOMPARE(w->height(), Twips_To_Pixels(5595));
        } else {
            QCOMPARE(w->pos(), QPoint(Twips_To_Pixels(stored[2].toInt()), Twips_To_Pixels(stored[3].toInt())));
            // A stored height the grids and the nutrients have room in is kept; a smaller one
            // gives the smallest.
            if (stored[1].toInt() < 5595)
                QVERIFY(w->height() <= Twips_To_Pixels(5595));
            else
                QCOMPARE(w->height(), Twips_To_Pixels(stored[1].toInt()));
        }
        // A product without prices shows its note whole beside the grid's caption.
        Button(w, "cmdForw")->click();
        QCOMPARE(Card(w), QStringLiteral("Молоко 3,2%|Молоко|20"));
        QVERIFY(!Label(w, "lblNoPrice")->isHidden());
        QCOMPARE(Label(w, "lblNoPrice")->text(), QStringLiteral("Нет цены: блюда с этим продуктом оцениваются в 0"));
        // In red, as a warning, where the captions are black.
        const auto reddest = [](QWidget* label) {
            const QImage shown = label->grab().toImage();
            int red = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    const QColor c = shown.pixelColor(x, y);
                    red = std::max(red, c.red() - std::max(c.green(), c.blue()));
                }
            return red;
        };
        QVERIFY(reddest(Label(w, "lblNoPrice")) >= 0xa0);
        QVERIFY(reddest(Label(w, "lblPrice")) < 0x20);
        QCOMPARE(Layout_Fault(w), QString());
        // The price and markup grids show their headings and two rows above a scroll bar.
        for (const QTableWidget* grid : {Find<QTableWidget>(w, "sgrPrice"), Find<QTableWidget>(w, "sgrNac")})
            QVERIFY(grid->height() >= grid->horizontalHeader()->height() + 2 * grid->verticalHeader()->defaultSectionSize()
                                          + grid->horizontalScrollBar()->sizeHint().height());
    }

    // Whatever size at least the smallest the window takes, every control stays whole.
    void No_Control_Cut_Or_Overlapped_data()
    {
        QTest::addColumn<int>("extra_width");   // pixels beyond the smallest size
        QTest::addColumn<int>("extra_height");
        QTest::newRow("smallest") << 0 << 0;
        QTest::newRow("a pixel larger") << 1 << 1;
        QTest::newRow("two pixels wider") << 2 << 0;
        QTest::newRow("wide, low") << 517 << 0;
        QTest::newRow("narrow, high") << 0 << 400;
        QTest::newRow("large") << 640 << 333;
    }
    void No_Control_Cut_Or_Overlapped()
    {
        QFETCH(int, extra_width);
        QFETCH(int, extra_height);
        clsProduct_Window_Test t;
        Reg_Save_Section(frmProdNew::Caption, "Width", "15");
        Reg_Save_Section(frmProdNew::Caption, "Height", "15");
        frmProdNew* w = t.Open();
        Button(w, "cmdForw")->click();
        QVERIFY(!Label(w, "lblNoPrice")->isHidden());
        w->resize(w->size() + QSize(extra_width, extra_height));
        QCOMPARE(Layout_Fault(w), QString());
        QCOMPARE(Label(w, "lblNoPrice")->text(), QStringLiteral("Нет цены: блюда с этим продуктом оцениваются в 0"));
    }
};

QTEST_MAIN(tstFrm_Prod_New)
#include "test_frm_prod_new.moc"
