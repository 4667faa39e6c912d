// Every number cell and number field of the product window and its delivery dialog typed into
// as a user types, each with the number cases every number field of the program is typed with
// (support/typing.h), the value read back from the base. A number cell or field added to the
// window joins the tables here.
//
// And the product names typed and stored with "#", and the question on closing with names
// typed and not stored.

#include "product_window_test.h"
#include "support/find_child.h"

#include "controls/date_picker.h"
#include "controls/popup_menu.h"
#include "recipe_editor/frm_nutrient_import.h"
#include "settings/settings_store.h"
#include "support/typing.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>

// Types into the product window and its delivery dialog through real key events, then compares the
// base files, the texts shown and the message boxes with what was expected. Tables of targets are
// crossed with the number cases of their kind, and the test rows carry indices into both. A test
// builds its own fixture, adds rows or settings before opening the window, and queues answers
// before the action that asks for them. Other tests type names, import nutrients, close the window
// and look at the dialog's first choices. The macro lets an optional number travel in a QVariant.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

using T = clsProduct_Window_Test;

// A stored value as the file holds it; nothing for null.
std::optional<double> Stored_Value(const QString& file, const QString& query)
{
    // value(0) gives an empty text when the query finds no row, so a missing row does not crash
    // the test.
    const QString text = File_Rows(file, query).value(0);
    // A missing row and a stored null both come back as no value; a test that must tell them apart
    // has to look at the rows themselves.
    if (text.isEmpty() || text == QLatin1String("null"))
        return std::nullopt;
    return text.toDouble();
}

// Two missing values are equal, and a missing one never equals a number. The tolerance is relative
// above 1 and absolute below: for 125 it is 1.25e-7, for 0.5 it is 1e-9. This absorbs the rounding
// of values computed in a query, such as 10000.0 / Out.
bool Same(std::optional<double> a, std::optional<double> b)
{
    return a.has_value() == b.has_value() && (!a || std::fabs(*a - *b) < 1e-9 * std::max(1.0, std::fabs(*a)));
}

// A number cell of the window: where it is, what it is called in messages, and how its
// value is read back from the base (as the cell shows it: a sale price from its stored
// markup, a gross mass from its stored retention).
struct Cell_Target
{
    const char* Name;
    // The object name by which findChild gets the grid; a grid renamed in the window makes the
    // QVERIFY after the lookup fail.
    const char* Grid;
    // Row and Column count from 1, as Go_To_Cell takes them; the tests subtract 1 before calling
    // QTableWidget::item.
    int Row;
    int Column;
    // Selects the list of number cases the cell is typed with, so it also decides which inputs
    // count as refused.
    Number_Kind Kind;
    // The name a refusal must begin with, set in « »; Title below is the caption of the same
    // message box.
    const char* Field;
    const char* Title;
    // True makes the test switch the loss display to gross mass before the window opens.
    bool Gross_Mode;
    // The steps from the first product to the one the cell is of.
    int Forward;
    // Takes the fixture as a parameter because file paths and row ids exist only once a test has
    // built one, while this table is shared by the tests.
    std::function<std::optional<double>(T&)> Stored;
};

const QList<Cell_Target>& Cells()
{
    // Built once and kept, so the indices in the test rows and the references taken to elements
    // stay valid. Forward and the code in a query must agree: 0, 2 and 3 steps lead to products
    // 10, 30 and 40.
    static const QList<Cell_Target> cells = {
        {"price", "sgrPrice", 1, frmProdNew::Col_Price, Number_Kind::Price, "Цена за 1 ед.", "Vorovededor", false, 0,
         [](T& t) { return Stored_Value(t.Calc(), QStringLiteral("SELECT Price FROM dt102 WHERE ID = %1").arg(t.Potato_Price)); }},
        {"supplier markup", "sgrPrice", 1, frmProdNew::Col_Nac, Number_Kind::Markup, "Наценка, %", "Vorovededor", false, 0,
         [](T& t) { return Stored_Value(t.Calc(), QStringLiteral("SELECT Nac FROM dt102 WHERE ID = %1").arg(t.Potato_Price)); }},
        {"markup rule", "sgrNac", 1, frmProdNew::Col_Markup, Number_Kind::Markup, "Наценка, %", "Vorovededor", false, 0,
         [](T& t) {
             // A markup rule lies in the same table as the deliveries and is found by product and
             // ID_Real, not by a row id.
             return Stored_Value(t.Calc(),
                                 QStringLiteral("SELECT Nac FROM dt102 WHERE KodProd = 10 AND ID_Real = %1").arg(t.Canteen));
         }},
        // On a purchase price of 100 the sale price is the markup and 100.
        {"sale price", "sgrNac", 1, frmProdNew::Col_Sale_Price, Number_Kind::Price, "Цена", "Vorovededor", false, 0,
         [](T& t) {
             // The base keeps the markup, not the sale price. On a purchase price of 100, a typed
             // 130 is stored as 30, and 30 + 100 gives back the 130 that was typed.
             return Stored_Value(t.Calc(), QStringLiteral("SELECT Nac + 100 FROM dt102 WHERE KodProd = 10 AND ID_Real = %1")
                                               .arg(t.Canteen));
         }},
        {"a month's retention", "sgrMeh", 1, frmProdNew::Col_Loss, Number_Kind::Retention, "Сохранность",
         "Механическая обработка", false, 0,
         [](T& t) { return Stored_Value(t.Prod(), QStringLiteral("SELECT \"Потери1\" FROM dt010 WHERE \"Код\" = 10")); }},
        {"a variant's retention", "sgrMeh", 2, frmProdNew::Col_Loss, Number_Kind::Retention, "Сохранность",
         "Механическая обработка", false, 2,
         [](T& t) { return Stored_Value(t.Prod(), QStringLiteral("SELECT \"Потери2\" FROM dt010 WHERE \"Код\" = 30")); }},
        {"the standard retention", "sgrMeh", 1, frmProdNew::Col_Loss, Number_Kind::Retention, "Сохранность",
         "Механическая обработка", false, 3,
         [](T& t) { return Stored_Value(t.Prod(), QStringLiteral("SELECT Out FROM dt010 WHERE \"Код\" = 40")); }},
        {"the gross mass for 100 g", "sgrMeh", 1, frmProdNew::Col_Loss, Number_Kind::Gross_For_100, "Выход, г",
         "Механическая обработка", true, 3,
         [](T& t) { return Stored_Value(t.Prod(), QStringLiteral("SELECT 10000.0 / Out FROM dt010 WHERE \"Код\" = 40")); }},
    };
    return cells;
}

// A number field of the delivery dialog; the others are filled in with valid values first.
struct Field_Target
{
    const char* Name;
    // Finds the field in the dialog and, after a refusal, is compared with the name of the widget
    // that has the focus.
    const char* Object;
    Number_Kind Kind;
    const char* Field;
    // The dt102 column the field is stored in; it is put into the query as text, so it must be a
    // plain column name.
    const char* Column;
};

// The list is static, so an element keeps its address; Delivery_Fields relies on this when it
// compares pointers to leave out the field under test.
const QList<Field_Target>& Fields()
{
    static const QList<Field_Target> fields = {
        {"quantity", "txtKol", Number_Kind::Quantity, "Количество", "Kol"},
        {"price", "txtPrice", Number_Kind::Price, "Цена за 1 ед.", "Price"},
        {"supplier markup", "txtNac", Number_Kind::Markup, "Наценка, %", "Nac"},
    };
    return fields;
}

// A nutrient field of the product window and its column in the product base.
struct Nutrient_Target
{
    const char* Object;
    Number_Kind Kind;
    const char* Field;
    // Also used to check the neighbours: after typing into one field, the columns of the others
    // must still hold their seeded value.
    const char* Column;
};

// The one static list makes the pointer comparison in Nutrient_Fields valid. Energy has its own
// kind and so its own number cases.
const QList<Nutrient_Target>& Nutrient_Targets()
{
    static const QList<Nutrient_Target> fields = {
        {"txtProtein", Number_Kind::Nutrient, "Белки", "Protein"},
        {"txtFat", Number_Kind::Nutrient, "Жиры", "Fat"},
        {"txtCarb", Number_Kind::Nutrient, "Углеводы", "Carb"},
        {"txtKcal", Number_Kind::Energy, "Энергия", "Kcal"},
    };
    return fields;
}

// Puts each box on its own line as title|text, so that a failed check shows which messages really
// came.
QString Box_Texts(const clsTest_Messages& messages)
{
    QStringList texts;
    for (const auto& box : messages.Boxes)
        texts << box.Title + u'|' + box.Text;
    return texts.join(u'\n');
}

}

class tstProduct_Typing : public QObject
{
    Q_OBJECT

private slots:
    void Number_Cells_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("number");
        // Rows carry two indices instead of the structures themselves, so Cell_Target with its
        // function needs no metatype. Number_Cells looks the same entries up again, which works as
        // long as Number_Cases returns the same order for a kind.
        for (int t = 0; t < Cells().size(); ++t) {
            const QList<Number_Case> cases = Number_Cases(Cells()[t].Kind);
            for (int c = 0; c < cases.size(); ++c)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2 (%3)").arg(QString::fromUtf8(Cells()[t].Name), cases[c].Name,
                                                                            cases[c].Keys)))
                    << t << c;
        }
    }
    void Number_Cells()
    {
        QFETCH(int, target);
        QFETCH(int, number);
        const Cell_Target& cell = Cells()[target];
        const Number_Case typed = Number_Cases(cell.Kind)[number];
        T t;
        // Written before Open, so that the window already finds gross mass as its display mode
        // when it is built.
        if (cell.Gross_Mode)
            Reg_Save(15, "boolProcUseInBase", "False");
        frmProdNew* w = t.Open();
        QVERIFY(w);
        // The window opens on product 10; each click goes one product on, so three clicks reach
        // product 40.
        for (int i = 0; i < cell.Forward; ++i)
            Button(w, "cmdForw")->click();
        auto* grid = w->findChild<QTableWidget*>(QString::fromLatin1(cell.Grid));
        QVERIFY(grid);
        // Needed when nothing is to be stored: the value must then still be this one. It has to
        // exist, because a wrong query would otherwise give no value both before and after, and
        // the comparison would pass.
        const std::optional<double> before = cell.Stored(t);
        QVERIFY(before);
        const QString shown_before = grid->item(cell.Row - 1, cell.Column - 1)->text();

        QVERIFY(Go_To_Cell(grid, cell.Row, cell.Column));
        // The keys include the one that ends the entry, so the value is stored or dropped by the
        // time this returns.
        QVERIFY(Type_Keys(typed.Keys));

        const std::optional<double> after = cell.Stored(t);
        // A case without a stored value, refused or cancelled, must leave the old one in the base.
        QVERIFY2(Same(after, typed.Stored ? typed.Stored : before),
                 qPrintable(QStringLiteral("stored %1").arg(after ? QString::number(*after) : QStringLiteral("null"))));
        // What the cell shows is what is stored.
        const QString shown = grid->item(cell.Row - 1, cell.Column - 1)->text();
        // The cell may show a value rounded to two decimals, at most 0.005 off: 33.3333 shown as
        // 33,33 differs by 0.0033. A text that is no number becomes -1e9 and fails.
        if (typed.Stored)
            QVERIFY2(std::fabs(Written_Number(shown).value_or(-1e9) - *typed.Stored) < 0.006, qPrintable(shown));
        else
            QCOMPARE(shown, shown_before);
        // The editor is closed, the grid has the focus.
        for (QWidget* child : grid->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child))
                QVERIFY2(child->isHidden(), qPrintable(child->objectName()));
        // Focus has to return to the grid itself, or the user's next arrow key or digit would not
        // reach the cells.
        QVERIFY(grid->hasFocus());
        // There are three outcomes: stored, refused with one message, or dropped without a word.
        // The last has no stored value but is not marked as refused, so it goes to the branch that
        // expects no box.
        if (typed.Refused) {
            QCOMPARE(t.Messages.Boxes.size(), 1);
            QCOMPARE(t.Messages.Boxes[0].Title, QString::fromUtf8(cell.Title));
            QCOMPARE(t.Messages.Boxes[0].Icon, Msg_Icon::Exclamation);
            // Only the beginning is compared, so the explanation after the field's name may be
            // worded differently for each reason.
            QVERIFY2(t.Messages.Boxes[0].Text.startsWith(QStringLiteral("«%1»:").arg(QString::fromUtf8(cell.Field))),
                     qPrintable(Box_Texts(t.Messages)));
        } else {
            QVERIFY2(t.Messages.Boxes.isEmpty(), qPrintable(Box_Texts(t.Messages)));
        }
    }

    // Two cells of a row typed one after the other, Tab between them: each stores its own,
    // nothing of the second reaches the first.
    void Tab_Between_Cells_data()
    {
        QTest::addColumn<int>("forward");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("stored");
        // In the key texts ⇥ is Tab, ⇤ Shift+Tab, ⏎ Enter, ⌫ Backspace and ✎ F2. Both columns are
        // read in one query, so a digit landing in the wrong cell shows at once.
        QTest::newRow("price, then the supplier's markup") << 0 << "sgrPrice" << int(frmProdNew::Col_Price) << "30⇥7⏎"
                                                           << "calc" << "SELECT Price, Nac FROM dt102 WHERE ID = 1"
                                                           << "30.0|7.0";
        QTest::newRow("the supplier's markup, Shift+Tab, the price") << 0 << "sgrPrice" << int(frmProdNew::Col_Nac)
                                                                     << "7⇤30⏎" << "calc"
                                                                     << "SELECT Price, Nac FROM dt102 WHERE ID = 1"
                                                                     << "30.0|7.0";
        // Two steps forward lead to product 30. Tab has to pass from the name to the retention of
        // the same variant, so both first columns, Список1 and Потери1, change.
        QTest::newRow("a variant's name, then its retention") << 2 << "sgrMeh" << int(frmProdNew::Col_Processing)
                                                              << "мойка⇥70⏎" << "prod"
                                                              << "SELECT \"Список1\", \"Потери1\" FROM dt010 WHERE \"Код\" = 30"
                                                              << "мойка|70.0";
        // The cell holds 100,00. Three Backspaces leave 100, and the 5 makes it 1005. Had F2
        // opened an empty editor, 5 would be stored instead.
        QTest::newRow("F2 keeps the content, before the main window's F2") << 0 << "sgrPrice" << int(frmProdNew::Col_Price)
                                                                             << "✎⌫⌫⌫5⏎" << "calc"
                                                                             << "SELECT Price, Nac FROM dt102 WHERE ID = 1"
                                                                             << "1005.0|0.0";
        // No key but Enter stands between the two numbers: 30 goes to the first month, and 7 lands
        // in the row below.
        QTest::newRow("Enter moves down: two months") << 0 << "sgrMeh" << int(frmProdNew::Col_Loss) << "30⏎7⏎"
                                                      << "prod"
                                                      << "SELECT \"Потери1\", \"Потери2\" FROM dt010 WHERE \"Код\" = 10"
                                                      << "30.0|7.0";
    }
    void Tab_Between_Cells()
    {
        QFETCH(int, forward);
        QFETCH(QString, grid);
        QFETCH(int, column);
        QFETCH(QString, keys);
        QFETCH(QString, file);
        QFETCH(QString, query);
        QFETCH(QString, stored);
        T t;
        frmProdNew* w = t.Open();
        for (int i = 0; i < forward; ++i)
            Button(w, "cmdForw")->click();
        auto* table = w->findChild<QTableWidget*>(grid);
        // The start is row 1 in each case; only the column differs, and further moves are part of
        // the typed keys.
        QVERIFY(Go_To_Cell(table, 1, column));
        QVERIFY(Type_Keys(keys));
        // The row comes back as one text with | between the columns, so the expected value must
        // follow the column order of the query.
        QCOMPARE(File_Rows(file == "calc" ? t.Calc() : t.Prod(), query), QStringList{stored});
        QCOMPARE(t.Boxes(), QStringList());
    }

    // The nutrients below the grids, each field typed into with every case over a stored value
    // of 12 (the others kept), the value read back from the product base; a blank field stores
    // no value, and an energy left empty is shown as worked out.
    void Nutrient_Fields_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("number");
        // The bound is the length of Nutrient_Targets written out; a field added there also needs
        // this number raised.
        for (int f = 0; f < 4; ++f) {
            // Cases marked Cells_Only are left out below, since these are plain fields and not
            // cells of a grid.
            const QList<Number_Case> cases = Number_Cases(Nutrient_Targets()[f].Kind);
            for (int c = 0; c < cases.size(); ++c)
                if (!cases[c].Cells_Only)
                    QTest::newRow(qPrintable(QStringLiteral("%1: %2 (%3)")
                                                 .arg(QString::fromLatin1(Nutrient_Targets()[f].Object), cases[c].Name,
                                                      cases[c].Keys)))
                        << f << c;
        }
    }
    void Nutrient_Fields()
    {
        QFETCH(int, field);
        QFETCH(int, number);
        const Nutrient_Target& target = Nutrient_Targets()[field];
        const Number_Case typed = Number_Cases(target.Kind)[number];
        T t;
        // Stored before the window opens, so the fields show 12 from the start and any unwanted
        // change to a neighbour can be seen.
        t.Bases().Nutrients(10, 12, 12, 12, 12);
        frmProdNew* w = t.Open();
        auto* box = Find<clsNumber_Edit>(w, target.Object);
        QCOMPARE(box->text(), QStringLiteral("12"));
        box->setFocus(Qt::TabFocusReason);
        // With the whole text selected, the first key replaces the 12; without this, a typed 5
        // would be added to it.
        box->selectAll();
        QVERIFY(Type_Keys(typed.Keys));
        // Reads the file again at each call, so the checks below see the state after typing and
        // not a remembered one.
        const auto stored = [&](const char* column) {
            return Stored_Value(t.Prod(), QStringLiteral("SELECT %1 FROM Prod_Nutrients WHERE KodProd = 10").arg(QLatin1String(column)));
        };
        QVERIFY2(Same(stored(target.Column), typed.Stored ? typed.Stored : std::optional<double>(12)),
                 qPrintable(File_Rows(t.Prod(), "SELECT * FROM Prod_Nutrients").join(u';')));
        // Storing one nutrient must not blank or change the other three, which would happen if the
        // row were written with only the edited column.
        for (const Nutrient_Target& other : Nutrient_Targets())
            if (&other != &target)
                QVERIFY(Same(stored(other.Column), 12.0));
        if (typed.Refused) {
            QCOMPARE(t.Messages.Boxes.size(), 1);
            QVERIFY2(t.Messages.Boxes[0].Text.startsWith(QStringLiteral("«%1»:").arg(QString::fromUtf8(target.Field))),
                     qPrintable(Box_Texts(t.Messages)));
            // After a refusal the focus stays in the field, so the user can correct the number at
            // once.
            QCOMPARE(w->focusWidget(), box);
        } else {
            QVERIFY2(t.Messages.Boxes.isEmpty(), qPrintable(Box_Texts(t.Messages)));
            // What the field shows is what is stored (Esc puts it back).
            if (!typed.Stored)
                QCOMPARE(box->text(), QStringLiteral("12"));
        }
    }

    // "Импорт..." of the nutrients panel: a file naming the potato by its code; its values shown
    // once the dialog closes, the energy worked out (4 · 1,5 + 9 · 0,2 + 4 · 3 = 19,8).
    void Nutrients_Imported_From_The_Panel()
    {
        T t;
        // The old values all differ from those of the file, so a column that the import skips
        // would still read 12.
        t.Bases().Nutrients(10, 12, 12, 12, 12);
        frmProdNew* w = t.Open();
        QTemporaryDir files;
        const QString path = files.filePath(QStringLiteral("состав.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The sample uses semicolons between fields and commas in decimals. The last field is
        // blank, so the file gives no energy for the product.
        file.write(QStringLiteral("Код;Наименование;Белки;Жиры;Углеводы;Ккал\r\n10;Картофель;1,5;0,2;3;\r\n").toUtf8());
        // Closing writes out the buffer; the import would otherwise read a file that may still be
        // empty.
        file.close();
        // Handed over before the click, so the path is already waiting when the import asks for a
        // file.
        t.Messages.Give_File(path);
        Button(w, "cmdNutrientImport")->click();
        // The dialog is looked for under the top-level window, because it need not be a child of
        // the product form itself.
        auto* dialog = w->window()->findChild<frmNutrient_Import*>();
        QVERIFY(dialog);
        QVERIFY(dialog->Next());
        // Queued after the file has been read and before Import, which asks for a confirmation.
        t.Messages.Answer(Msg_Answer::Yes);
        QVERIFY(dialog->Import());
        // The energy is null and no longer 12: a blank in the file replaces the old value, and the
        // computed 19,8 is not stored.
        QCOMPARE(File_Rows(t.Prod(), "SELECT Protein, Fat, Carb, Kcal FROM Prod_Nutrients WHERE KodProd = 10"),
                 QStringList{"1.5|0.2|3.0|null"});
        // Waits, because the fields are refreshed only when the events following the import have
        // been handled.
        QTRY_COMPARE(Find<clsNumber_Edit>(w, "txtProtein")->text(), QStringLiteral("1,5"));
        // The computed energy appears as a placeholder, so it cannot be mistaken for a value that
        // was typed and stored.
        QCOMPARE(Find<clsNumber_Edit>(w, "txtKcal")->placeholderText(), QStringLiteral("19,8"));
    }

    // Energy left blank is worked out from the three and shown so; a blank nutrient stores none.
    void Nutrients_Worked_Out()
    {
        T t;
        t.Bases().Nutrients(10, 12, 12, 12, 12);
        frmProdNew* w = t.Open();
        auto* kcal = Find<clsNumber_Edit>(w, "txtKcal");
        // isVisibleTo asks whether the label would show with the form, so the answer does not
        // depend on the form being on screen. With an energy stored, the label stays hidden.
        QVERIFY(!Label(w, "lblKcalWorked")->isVisibleTo(w));
        kcal->setFocus(Qt::TabFocusReason);
        kcal->selectAll();
        // Backspace deletes the selected 12, and Enter stores the blank field as null.
        QVERIFY(Type_Keys(QStringLiteral("⌫⏎")));
        QCOMPARE(File_Rows(t.Prod(), "SELECT Protein, Fat, Carb, Kcal FROM Prod_Nutrients WHERE KodProd = 10"),
                 QStringList{"12.0|12.0|12.0|null"});
        // 4 · 12 + 9 · 12 + 4 · 12 = 204.
        QCOMPARE(kcal->placeholderText(), QStringLiteral("204"));
        QVERIFY(Label(w, "lblKcalWorked")->isVisibleTo(w));
        // Another product shows its own (none); back on the first, they are there again.
        Button(w, "cmdForw")->click();
        // Product 20 has no nutrients yet, so both the texts and the worked-out energy of product
        // 10 must disappear.
        QCOMPARE(Find<clsNumber_Edit>(w, "txtProtein")->text(), QString());
        QCOMPARE(kcal->placeholderText(), QString());
        auto* fat = Find<clsNumber_Edit>(w, "txtFat");
        fat->setFocus(Qt::TabFocusReason);
        QVERIFY(Type_Keys(QStringLiteral("3,5⏎")));
        // The first number typed creates the row for product 20; the fields left blank are null in
        // it, not 0.
        QCOMPARE(File_Rows(t.Prod(), "SELECT Protein, Fat, Carb, Kcal FROM Prod_Nutrients WHERE KodProd = 20"),
                 QStringList{"null|3.5|null|null"});
        // Without all three, no energy is worked out.
        QCOMPARE(kcal->placeholderText(), QString());
        Button(w, "cmdBack")->click();
        QCOMPARE(Find<clsNumber_Edit>(w, "txtCarb")->text(), QStringLiteral("12"));
        QVERIFY(t.Messages.Boxes.isEmpty());

        // A product deleted takes its nutrients along; the others keep theirs.
        Button(w, "cmdForw")->click();
        // The answer to the delete question is queued before the click that asks it.
        t.Messages.Answer(Msg_Answer::Yes);
        Button(w, "cmdDel")->click();
        // Product 20 got its nutrient row from the fat typed above, so this shows that the row
        // really went, while the one of product 10 stayed.
        QCOMPARE(File_Rows(t.Prod(), "SELECT KodProd FROM Prod_Nutrients"), QStringList{"10"});
    }

    void Delivery_Fields_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("number");
        for (int f = 0; f < Fields().size(); ++f) {
            const QList<Number_Case> cases = Number_Cases(Fields()[f].Kind);
            // As with the nutrients, the cases meant for grid cells alone are skipped.
            for (int c = 0; c < cases.size(); ++c)
                if (!cases[c].Cells_Only)
                    QTest::newRow(qPrintable(QStringLiteral("%1: %2 (%3)")
                                                 .arg(QString::fromUtf8(Fields()[f].Name), cases[c].Name, cases[c].Keys)))
                        << f << c;
        }
    }
    void Delivery_Fields()
    {
        QFETCH(int, target);
        QFETCH(int, number);
        const Field_Target& field = Fields()[target];
        const Number_Case typed = Number_Cases(field.Kind)[number];
        T t;
        frmProdNew* w = t.Open();
        // "Молоко": no delivery yet.
        Button(w, "cmdForw")->click();
        Menu(w, "cPPrice")->Choose(frmProdNew::Delivery_Add);
        clsDelivery_Dialog* dialog = Open_Child<clsDelivery_Dialog>(w);
        QVERIFY(dialog);
        dialog->activateWindow();
        // The window system activates the dialog some time later; keys typed before that would go
        // to another window.
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        // The dialog is stored as a whole, so the other fields need valid numbers, or a refusal
        // could come from one of them. No Enter follows the 12, which keeps the dialog open for
        // the field under test.
        for (const Field_Target& other : Fields()) {
            if (&other == &field)
                continue;
            auto* box = dialog->findChild<QLineEdit*>(QString::fromLatin1(other.Object));
            box->setFocus(Qt::TabFocusReason);
            QVERIFY(Type_Keys(QStringLiteral("12")));
        }
        // The tested field comes last, because its keys end with the one that accepts or leaves
        // the dialog.
        dialog->findChild<QLineEdit*>(QString::fromLatin1(field.Object))->setFocus(Qt::TabFocusReason);
        QVERIFY(Type_Keys(typed.Keys));
        // Product 20 starts without deliveries, so a row found here comes from the dialog. ID_Sel
        // > 0 keeps to rows with a supplier, as dt102 also holds markup rules.
        const QString query = QStringLiteral("SELECT %1 FROM dt102 WHERE KodProd = 20 AND ID_Sel > 0")
                                  .arg(QString::fromLatin1(field.Column));
        const QStringList rows = File_Rows(t.Calc(), query);
        if (typed.Stored) {
            // Exactly one row: Enter must not store the delivery twice.
            QCOMPARE(rows.size(), 1);
            QVERIFY2(Same(rows[0].toDouble(), typed.Stored), qPrintable(rows[0]));
            QTRY_VERIFY(!Open_Child<clsDelivery_Dialog>(w));
        } else {
            // Refused or cancelled, the dialog leaves no row at all, not even one holding the
            // valid fields.
            QCOMPARE(rows, QStringList());
        }
        if (typed.Refused) {
            // Said, and the dialog stays with the field to mend.
            QCOMPARE(t.Messages.Boxes.size(), 1);
            QCOMPARE(t.Messages.Boxes[0].Title, QStringLiteral("Поставка"));
            QVERIFY2(t.Messages.Boxes[0].Text.startsWith(QStringLiteral("«%1»:").arg(QString::fromUtf8(field.Field))),
                     qPrintable(Box_Texts(t.Messages)));
            QVERIFY(Open_Child<clsDelivery_Dialog>(w));
            QCOMPARE(dialog->focusWidget()->objectName(), QString::fromLatin1(field.Object));
            // The field keeps the text as typed. chopped(1) takes off the closing Enter, so a
            // refused case has to consist of plain characters and that one key.
            QCOMPARE(dialog->findChild<QLineEdit*>(QString::fromLatin1(field.Object))->text(), typed.Keys.chopped(1));
            // Closes the dialog that the refusal left open, before the window and the fixture go
            // away.
            dialog->reject();
        } else {
            QVERIFY2(t.Messages.Boxes.isEmpty(), qPrintable(Box_Texts(t.Messages)));
            QTRY_VERIFY(!Open_Child<clsDelivery_Dialog>(w));
        }
    }

    // The names stored with "#", typed into a new product ("+") or over a product's names
    // (entered with Tab, which selects them whole), refused or stored as the name rules say.
    void Product_Names_data()
    {
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("answer");  // to the question about a repeat
        QTest::addColumn<QString>("stored");  // "Имя2|Имя" of the new or renamed product; "" for nothing stored
        QTest::addColumn<QStringList>("boxes");
        // The answers travel as plain numbers, because an int column needs no metatype;
        // Product_Names turns them back into Msg_Answer.
        const int yes = int(Msg_Answer::Yes);
        const int no = int(Msg_Answer::No);
        // Boxes are compared as kind|buttons|title|text, so a changed button set or caption fails
        // just as a changed text does.
        const QString empty = QStringLiteral("E|OK|Vorovededor|«Продукт (полное наименование)»: наименование не указано.");
        // %1 takes the name as it was typed, not as the other product has it: мука ПШЕНИЧНАЯ is
        // quoted in those letters. The code 30 is that of the product already in the base.
        const QString repeat = QStringLiteral("Q|Yes_No|Vorovededor|Продукт «%1» уже есть в базе (код 30).\nЗаписать ещё один "
                                              "продукт с тем же полным наименованием?");
        // Contains both kinds of quote and a semicolon, which would break a statement if the name
        // were pasted into it; it must come back from the base character by character.
        const QString statement = QStringLiteral("O'Brien\"; DROP TABLE dt010;--");
        const QString long_name = QString(500, QChar(u'щ'));
        QTest::newRow("new: plain") << true << "Свекла столовая" << "Свекла" << yes << "Свекла столовая|Свекла"
                                    << QStringList();
        QTest::newRow("new: empty") << true << "" << "Свекла" << yes << "" << QStringList{empty};
        QTest::newRow("new: spaces only") << true << "   " << "Свекла" << yes << "" << QStringList{empty};
        // Blanks go from both ends, while the one inside Перец черный stays.
        QTest::newRow("new: blanks around dropped") << true << "  Перец черный " << " Перец " << yes
                                                    << "Перец черный|Перец" << QStringList();
        // Only the full name is required. The short one shrinks to nothing and is stored empty,
        // hence the text ending in |.
        QTest::newRow("new: no short name") << true << "Соль" << "  " << yes << "Соль|" << QStringList();
        QTest::newRow("new: a repeat, not stored") << true << "Мука пшеничная" << "Мука" << no << ""
                                                   << QStringList{repeat.arg("Мука пшеничная")};
        QTest::newRow("new: a repeat in other letters, stored") << true << "мука ПШЕНИЧНАЯ" << "Мука 2" << yes
                                                                << "мука ПШЕНИЧНАЯ|Мука 2"
                                                                << QStringList{repeat.arg("мука ПШЕНИЧНАЯ")};
        QTest::newRow("new: 500 characters") << true << long_name << "Щ" << yes << long_name + "|Щ" << QStringList();
        QTest::newRow("new: quotes and a statement, literally") << true << statement << statement << yes
                                                                << statement + u'|' + statement << QStringList();
        QTest::newRow("rename: empty") << false << "" << "Картофель" << yes << "" << QStringList{empty};
        QTest::newRow("rename: to another's name, not stored") << false << "Мука пшеничная" << "Картофель" << no << ""
                                                               << QStringList{repeat.arg("Мука пшеничная")};
        // The full name typed again is the product's own, so it is no repeat. The queued answer No
        // would not be used, and the empty list proves that nothing was asked.
        QTest::newRow("rename: the short name alone, no question") << false << "Картофель свежий" << "Картошка" << no
                                                                   << "Картофель свежий|Картошка" << QStringList();
        QTest::newRow("rename: quotes and a statement, literally") << false << statement << "К" << yes
                                                                   << statement + "|К" << QStringList();
    }
    void Product_Names()
    {
        QFETCH(bool, add);
        QFETCH(QString, full);
        QFETCH(QString, name);
        QFETCH(int, answer);
        QFETCH(QString, stored);
        QFETCH(QStringList, boxes);
        T t;
        frmProdNew* w = t.Open();
        // Set before anything is typed, so that it is ready when the store button brings up the
        // question.
        t.Messages.Answer(Msg_Answer(answer));
        if (add)
            Button(w, "cmdAdd")->click();
        // Focus gained as by Tab selects the whole name, so typing replaces the old one instead of
        // adding to it.
        Line(w, "txtFN")->setFocus(Qt::TabFocusReason);
        // Typing an empty text would send no key and leave the old name, so a Backspace clears the
        // selection instead.
        QVERIFY(Type_Keys(full.isEmpty() ? QStringLiteral("⌫") : full));
        Line(w, "txtSN")->setFocus(Qt::TabFocusReason);
        QVERIFY(Type_Keys(name.isEmpty() ? QStringLiteral("⌫") : name));
        Button(w, "cmdUpdate")->click();
        QCOMPARE(t.Boxes(), boxes);
        // The base starts with products 10, 20, 30 and 40, and a new one gets the next code after
        // the largest, 41.
        const QString code = add ? QStringLiteral("41") : QStringLiteral("10");
        const QStringList rows = File_Rows(t.Prod(), "SELECT \"Имя2\", \"Имя\" FROM dt010 WHERE \"Код\" = " + code);
        // The count catches a rename that adds a product, and a refused new one that leaves an
        // empty row: 5 is right only for a new product that was stored.
        QCOMPARE(File_Rows(t.Prod(), "SELECT count(*) FROM dt010"), QStringList{add && !stored.isEmpty() ? "5" : "4"});
        if (stored.isEmpty()) {
            QCOMPARE(rows, add ? QStringList() : QStringList{"Картофель свежий|Картофель"});
            // The names stay as typed, to be mended.
            QCOMPARE(Line(w, "txtFN")->text(), full);
            // The button must stay usable, or the corrected names could not be stored.
            QVERIFY(Button(w, "cmdUpdate")->isEnabled());
        } else {
            // Compared after trimming: the expected text holds the names as the base has them, not
            // as they were typed.
            QCOMPARE(rows, QStringList{stored});
            // The card shows what is stored.
            QCOMPARE(Line(w, "txtFN")->text() + u'|' + Line(w, "txtSN")->text(), stored);
            QCOMPARE(Label(w, "lblCodeActProd")->text(), code);
        }
    }

    // A click into a name leaves the cursor where it is put; Tab selects the whole name.
    void Name_Clicked_Or_Entered_With_Tab()
    {
        T t;
        frmProdNew* w = t.Open();
        QLineEdit* full = Line(w, "txtFN");
        // Four pixels from the right edge lies behind the end of the text, so the click puts the
        // cursor after the last letter.
        QTest::mouseClick(full, Qt::LeftButton, Qt::NoModifier, QPoint(full->width() - 4, full->height() / 2));
        QTRY_VERIFY(full->hasFocus());
        // Gives a selection made a moment after the focus change time to happen; checked at once,
        // the next line could pass too early.
        QTest::qWait(20);
        QVERIFY(!full->hasSelectedText());
        // If the name were selected, the ! would replace it; at the cursor it is added to the end.
        QVERIFY(Type_Keys(QStringLiteral("!")));
        QCOMPARE(full->text(), QStringLiteral("Картофель свежий!"));
        QVERIFY(Type_Keys(QStringLiteral("⇥")));
        QTRY_VERIFY(Line(w, "txtSN")->hasFocus());
        QCOMPARE(Line(w, "txtSN")->selectedText(), QStringLiteral("Картофель"));
    }

    // Closing the window with names typed and not stored asks once, and does as answered.
    void Closing_With_Names_Typed_data()
    {
        QTest::addColumn<bool>("program");
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("stored");  // "Имя2" of product 10, or of the new product 41
        QTest::addColumn<QStringList>("boxes");
        const QString question = QStringLiteral("Q|Yes_No_Cancel|Продукты|Сохранить изменения в продукте «%1»?");
        const int yes = int(Msg_Answer::Yes);
        const int no = int(Msg_Answer::No);
        const int cancel = int(Msg_Answer::Cancel);
        QTest::newRow("nothing typed: no question") << false << false << "" << yes << true << "Картофель свежий"
                                                    << QStringList();
        // The typed text begins with a blank because it is added to the old name: the stored
        // result is Картофель свежий молодой. The question still quotes the old name.
        QTest::newRow("Да stores") << false << false << " молодой" << yes << true << "Картофель свежий молодой"
                                   << QStringList{question.arg("Картофель свежий")};
        QTest::newRow("Нет closes without storing") << false << false << " молодой" << no << true << "Картофель свежий"
                                                    << QStringList{question.arg("Картофель свежий")};
        QTest::newRow("Отмена keeps the window and the names") << false << false << " молодой" << cancel << false
                                                               << "Картофель свежий"
                                                               << QStringList{question.arg("Картофель свежий")};
        // A new product has no stored name yet, so the question quotes the typed one.
        QTest::newRow("a new product, Да") << false << true << "Лук" << yes << true << "Лук" << QStringList{question.arg("Лук")};
        QTest::newRow("the program closed, Да") << true << false << " молодой" << yes << true << "Картофель свежий молодой"
                                                << QStringList{question.arg("Картофель свежий")};
        QTest::newRow("the program closed, Отмена keeps it open") << true << false << " молодой" << cancel << false
                                                                  << "Картофель свежий"
                                                                  << QStringList{question.arg("Картофель свежий")};
    }
    void Closing_With_Names_Typed()
    {
        QFETCH(bool, program);
        QFETCH(bool, add);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(QString, stored);
        QFETCH(QStringList, boxes);
        T t;
        // A guarded pointer, because closing may delete the window; it then turns null, where a
        // plain pointer would dangle in the checks below.
        QPointer<frmProdNew> w = t.Open();
        if (add)
            Button(w, "cmdAdd")->click();
        // The mouse reason avoids selecting the name as Tab would, and end(false) then moves the
        // cursor behind it without marking, so the typed text is added.
        Line(w, "txtFN")->setFocus(Qt::MouseFocusReason);
        Line(w, "txtFN")->end(false);
        QVERIFY(Type_Keys(typed));
        // The question comes up inside close(), so its answer has to be waiting beforehand.
        t.Messages.Answer(Msg_Answer(answer));
        // Closing the main window has to ask the same question as closing the product window, and
        // Отмена must stop either.
        if (program)
            t.Main()->close();
        else
            w->close();
        // Objects released with deleteLater go only when their event is handled. Sending those
        // events here makes the guarded pointer null before it is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(t.Boxes(), boxes);
        // Deleted or just hidden both count as closed; the order matters, as a null pointer must
        // not be asked.
        QCOMPARE(!w || w->isHidden(), closed);
        // A new product has no row until its names are stored, so a cancelled close would find
        // nothing under 41.
        QCOMPARE(File_Rows(t.Prod(), QStringLiteral("SELECT \"Имя2\" FROM dt010 WHERE \"Код\" = %1").arg(add ? 41 : 10)),
                 add && !closed ? QStringList() : QStringList{stored});
        // When the window stays, the field must hold the old name with the typed text after it,
        // ready for more editing.
        if (!closed)
            QCOMPARE(Line(w, "txtFN")->text(), (add ? QString() : QStringLiteral("Картофель свежий")) + typed);
    }

    // The delivery dialog opens on the supplier and the unit of the product's newest delivery
    // (of a supplier and a unit still there), dated today, the quantity to be typed; without
    // a delivery on the first of each list.
    void Delivery_Dialog_Chosen_At_First_data()
    {
        QTest::addColumn<int>("forward");
        QTest::addColumn<QString>("chosen");  // supplier|unit
        QTest::newRow("the newest of the product's deliveries") << 0 << "Продторг|шт";
        QTest::newRow("no delivery") << 1 << "Овощебаза|кг";
        // The delivery of 09.09 has a supplier that does not exist, so the whole row is passed
        // over and the one of 01.09 is used. If only its supplier were replaced, the unit would be
        // кг.
        QTest::newRow("the newest one's supplier gone") << 2 << "Овощебаза|л 'литр'";
    }
    void Delivery_Dialog_Chosen_At_First()
    {
        QFETCH(int, forward);
        QFETCH(QString, chosen);
        T t;
        // The row of 05.09 is added before the one of 02.09, so taking the last row added instead
        // of the latest date would choose the wrong supplier and unit.
        t.Bases().Price_Row(10, t.Supplier_2, 1.0, 90.0, 0.0, "05.09.2024", t.Pieces);
        t.Bases().Price_Row(10, t.Supplier_1, 1.0, 95.0, 0.0, "02.09.2024", t.Litre);
        t.Bases().Price_Row(30, t.Supplier_1, 1.0, 40.0, 0.0, "01.09.2024", t.Litre);
        t.Bases().Price_Row(30, 999, 1.0, 45.0, 0.0, "09.09.2024", t.Kg);
        frmProdNew* w = t.Open();
        for (int i = 0; i < forward; ++i)
            Button(w, "cmdForw")->click();
        Menu(w, "cPPrice")->Choose(frmProdNew::Delivery_Add);
        clsDelivery_Dialog* dialog = Open_Child<clsDelivery_Dialog>(w);
        QVERIFY(dialog);
        // Both choices are compared in one text, so a supplier from one delivery and a unit from
        // another cannot pass.
        QCOMPARE(Child<QComboBox>(dialog, "cboSupplier")->currentText() + u'|' + Child<QComboBox>(dialog, "cboUnit")->currentText(), chosen);
        QCOMPARE(Child<clsDate_Picker>(dialog, "dtpDate")->Value(), QDate::currentDate());
        // The quantity is typed first.
        QCOMPARE(dialog->focusWidget(), Child<clsNumber_Edit>(dialog, "txtKol"));
        // Leaves the dialog without storing; the test is only about what it offers at first.
        dialog->reject();
    }
};

// Creates a full QApplication, which the windows, focus changes and key events need.
QTEST_MAIN(tstProduct_Typing)
#include "test_product_typing.moc"
