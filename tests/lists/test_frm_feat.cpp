// The settings window on a temporary settings store and small real bases: what it shows when
// it opens (and that opening stores nothing), every control in order, each value stored the
// moment it changes, the two number boxes with their filter, reformatting and refusals, the
// up-down control, and the recalculation unit with its check against a changed units table.

#include "lists_test_bases.h"
#include "support/find_child.h"
#include "support/layout_fault.h"
#include "support/typing.h"

#include "controls/number_edit.h"
#include "controls/up_down.h"
#include "lists/frm_feat.h"
#include "model/list_changes.h"
#include "model/value_reader.h"
#include "pricing/price_lookup.h"
#include "settings/settings_store.h"
#include "shell/mdi_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>


namespace {

// The position in this list is the number of the card box, and the same word is both the box's
// object name and its key in the settings. Card_Defaults runs parallel to it, so the two must keep
// the same order.
const QStringList Card_Keys{"summ100bl", "sale1bl", "out", "ZavTit", "EconTit", "DirTit"};
const QStringList Card_Defaults{"Общая стоимость сырьевого набора на 100 блюд", "Продажная цена одного блюда",
                                "Выход в готовом виде", "Зав. производством", "Экономист по ценам",
                                "УТВЕРЖДАЮ: Директор"};

// Section 15 is the one the test data writes as "Calc/". The marker "<нет>" comes back when
// nothing is stored, so a missing value is not mistaken for a stored empty text.
QString Calc(const QString& key) { return Reg_Get(15, key, QStringLiteral("<нет>")); }

// Types the text over what the box holds, as a user does: into the box with the focus, all of
// it selected (Ctrl+A), then the keys; an empty text rubs it out.
void Type_Over(QWidget* box, const QString& text)
{
    // The focus is given with the Tab reason, because a number box treats entry by Tab and by
    // click differently: Tab selects what it holds, a click does not.
    box->setFocus(Qt::TabFocusReason);
    // Lets the events of the focus change be handled before the first key arrives.
    QCoreApplication::processEvents();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // Typing an empty text would send no key and leave the old content in place, so the selection
    // is removed with Backspace.
    if (text.isEmpty()) {
        QTest::keyClick(box, Qt::Key_Backspace);
        return;
    }
    // A line break is the Enter key.
    const QStringList lines = text.split(u'\n');
    // Enter goes between the lines and not before the first: "УТВЕРЖДАЮ:\nДиректор" gives the
    // first line, one Enter, then the second line.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(box, Qt::Key_Return);
        Type_Text(box, lines[i]);
    }
}

}

// The tests save what they need in the settings store, open the window inside a real main window,
// act on its controls by object name and read the store back. Settings meant to be there on
// opening have to be saved before Open is called.
class tstFrm_Feat : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;
    // Made by init with two units; a test that needs another number calls Make_Units again, which
    // replaces it.
    std::unique_ptr<clsLists_Test_Bases> m_Bases;
    // Most tests expect this to stay empty, which shows that opening and ordinary changes bring up
    // no message.
    std::unique_ptr<clsTest_Messages> m_Messages;
    // Owns the window under test: the pointer Open returns is good until this is reset or Open is
    // called again.
    std::unique_ptr<mdiMain> m_Main;

    // Unit identifiers are ten times their number: a count of 2 gives 10 "ед1" and 20 "ед2". A
    // position in the list can thus not pass for an identifier. A count of 0 leaves the table
    // empty.
    void Make_Units(int count)
    {
        m_Bases = std::make_unique<clsLists_Test_Bases>();
        for (int id = 1; id <= count; ++id)
            m_Bases->Unit(id * 10, QStringLiteral("ед%1").arg(id));
        QVERIFY2(m_Bases->Is_Valid(), qPrintable(m_Bases->Error()));
        m_Bases->Connect();
    }

    // Returns null if the main window does not become active in time or if another kind of window
    // was opened, so the tests check the result before using it.
    frmFeat* Open()
    {
        m_Main = std::make_unique<mdiMain>();
        m_Main->resize(1200, 900);
        m_Main->show();
        // Focus and access keys work in the active window, so the main window is activated and
        // waited for, not merely shown.
        m_Main->activateWindow();
        if (!QTest::qWaitForWindowActive(m_Main.get()))
            return nullptr;
        return qobject_cast<frmFeat*>(m_Main->Open_Window(Main_Command::Settings));
    }

    // Gives the box the focus and then takes it away again, as a user's Tab would.
    static void Leave(QWidget* box, QWidget* next)
    {
        box->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        next->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

private slots:
    // Done once for the whole run: what is registered is a function that makes a new window on
    // each opening, so nothing is carried from one test to the next.
    void initTestCase() { Register_Window(Main_Command::Settings, [] { return new frmFeat; }); }

    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Messages = std::make_unique<clsTest_Messages>();
        // The units must be connected before the window opens, because it may fill its unit list
        // from them straight away.
        Make_Units(2);
    }
    void cleanup()
    {
        // The main window goes first, with the settings window in it, while the messages, the base
        // and the settings it may still use exist.
        m_Main.reset();
        m_Messages.reset();
        m_Bases.reset();
        m_Settings.reset();
    }

    void Opening_With_Nothing_Stored()
    {
        frmFeat* window = Open();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Настройки"));
        // With nothing stored the boxes show the default texts, while the store itself must stay
        // empty, as the last check of this test shows.
        for (int n = 0; n < 6; ++n)
            QCOMPARE(window->Card_Box(n)->toPlainText(), Card_Defaults[n]);
        // The markup is shown with two decimals, the scale in the next line as it is, without
        // decimals.
        QCOMPARE(Child<clsNumber_Edit>(window, "GlobalNac")->text(), QStringLiteral("0,00"));
        QCOMPARE(Child<clsNumber_Edit>(window, "dKoefPrice")->text(), QStringLiteral("1"));
        QVERIFY(!Child<QCheckBox>(window, "chkBrutto")->isChecked());
        QVERIFY(!Child<QCheckBox>(window, "chkReCalc")->isChecked());
        QVERIFY(!Child<QComboBox>(window, "cEDI")->isEnabled());
        QVERIFY(Child<QLineEdit>(window, "tOrgName")->text().isEmpty());
        QVERIFY(Child<QLineEdit>(window, "txtName_Pop")->text().isEmpty());
        QVERIFY(!window->Loading());
        QVERIFY(m_Messages->Boxes.isEmpty());
        // Every control whole and apart, inside the window and in the card's frame.
        QCOMPARE(Layout_Fault(window), QString());
        QCOMPARE(Layout_Fault(window->findChild<QGroupBox*>(QStringLiteral("fraCalc"))), QString());
        // Opening stores nothing, and the window keeps no geometry when it is resized.
        window->resize(window->size() + QSize(100, 50));
        QCOMPARE(m_Settings->Contents(), QStringList{});
    }

    // The expected unit entry also decides which unit is stored: 0 or more saves identifier 20,
    // which is entry 1, and -1 saves 99, which no unit has.
    void Opening_Shows_What_Is_Stored_data()
    {
        QTest::addColumn<QString>("proc_use");
        QTest::addColumn<bool>("brutto");
        QTest::addColumn<QString>("global_nac");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("recalc");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("unit_entry");
        // The stored flag is the reverse of the check box: "False" means that the box is ticked.
        QTest::newRow("brutto, markup with a comma, unit 20")
            << "False" << true << "12,5" << "12,50" << "1" << true << 1;
        // The box takes the point as a decimal sign and shows a comma, and a stored unit that is
        // not in the table leaves the list without a choice.
        QTest::newRow("retention, markup with a point, unit not found")
            << "True" << false << "7.25" << "7,25" << "1" << true << -1;
        // Just "True" unticks the box, so an unknown word counts like "False". A missing flag is
        // different: the test with nothing stored expects the box unticked.
        QTest::newRow("any other flag, empty markup, no recalculation")
            << "да" << true << "" << "0,00" << "0" << false << -1;
        // Two commas make the text no number; the box then shows 0,00 without a message, and the
        // store keeps the text as it was.
        QTest::newRow("markup not a number") << "True" << false << "12,5,1" << "0,00" << "0" << false << -1;
    }
    void Opening_Shows_What_Is_Stored()
    {
        QFETCH(QString, proc_use);
        QFETCH(bool, brutto);
        QFETCH(QString, global_nac);
        QFETCH(QString, shown);
        QFETCH(QString, recalc);
        QFETCH(bool, ticked);
        QFETCH(int, unit_entry);
        Reg_Save(15, QStringLiteral("boolProcUseInBase"), proc_use);
        Reg_Save(15, QStringLiteral("GlobalNac"), global_nac);
        Reg_Save(15, QStringLiteral("bReCalcPrice"), recalc);
        Reg_Save(15, QStringLiteral("lCodeReCalc"), unit_entry >= 0 ? QStringLiteral("20") : QStringLiteral("99"));
        Reg_Save(15, QStringLiteral("summ100bl"), QStringLiteral("Итого\nна сто"));
        Reg_Save(15, QStringLiteral("dKoefPrice"), QStringLiteral("1000"));
        Reg_Save(9, QStringLiteral("Name_Org"), QStringLiteral("ООО \"Колос\""));
        Reg_Save(9, QStringLiteral("Name_Pop"), QStringLiteral("Столовая №1"));
        // Taken after the saves and before opening. The comparison at the end proves that the
        // window does not write its own form back, for instance "12,50" over the stored "12,5".
        const QStringList before = m_Settings->Contents();

        frmFeat* window = Open();
        QVERIFY(window);
        QCOMPARE(Child<QCheckBox>(window, "chkBrutto")->isChecked(), brutto);
        QCOMPARE(Child<clsNumber_Edit>(window, "GlobalNac")->text(), shown);
        QCOMPARE(Child<QCheckBox>(window, "chkReCalc")->isChecked(), ticked);
        QCOMPARE(Child<QComboBox>(window, "cEDI")->isEnabled(), ticked);
        // The list is compared just when recalculation is on; otherwise it is disabled, and its
        // content is left open here.
        if (ticked) {
            QCOMPARE(Child<QComboBox>(window, "cEDI")->count(), 2);
            QCOMPARE(Child<QComboBox>(window, "cEDI")->itemText(0), QStringLiteral("ед1"));
            QCOMPARE(Child<QComboBox>(window, "cEDI")->currentIndex(), unit_entry);
        }
        QCOMPARE(window->Card_Box(0)->toPlainText(), QStringLiteral("Итого\nна сто"));
        QCOMPARE(Child<clsNumber_Edit>(window, "dKoefPrice")->text(), QStringLiteral("1000"));
        QCOMPARE(Child<QLineEdit>(window, "tOrgName")->text(), QStringLiteral("ООО \"Колос\""));
        QCOMPARE(Child<QLineEdit>(window, "txtName_Pop")->text(), QStringLiteral("Столовая №1"));
        QCOMPARE(m_Settings->Contents(), before);
        QVERIFY(m_Messages->Boxes.isEmpty());
    }

    void Controls_In_Order_With_Their_Captions()
    {
        frmFeat* window = Open();
        QVERIFY(window);
        QWidget* client = window->widget();
        // The card boxes lie inside a frame, so their own coordinates start at its corner. Mapping
        // the point to the client widget makes the heights comparable.
        const auto top = [client](QWidget* w) { return w->mapTo(client, QPoint(0, 0)).y(); };
        // A caption belongs to a box when it is the label's buddy, which is also what makes its
        // access key work. A box without such a label gives an empty text and fails the
        // comparison.
        const auto caption = [](QWidget* box) {
            for (QLabel* label : box->window()->findChildren<QLabel*>())
                if (label->buddy() == box)
                    return label->text();
            return QString();
        };
        QCOMPARE(Child<QCheckBox>(window, "chkBrutto")->text(), QStringLiteral("Использовать вместо сохранности массу &брутто в базе продуктов"));
        QCOMPARE(Child<QGroupBox>(window, "fraCalc")->title(), QStringLiteral("Шаблон калькуляции"));
        const QStringList card_captions{"Строка - '&Общая стоимость 100 блюд':", "Строка '&Продажная цена 1 блюда':",
                                        "Строка - 'В&ыход в готовом виде':", "Строка - '&Зав. производством':",
                                        "Строка - '&Экономист по ценам':", "Строка - '&Директор':"};
        // The order is collected from top to bottom as the checks go along and compared at the
        // end.
        QList<QWidget*> order{Child<QCheckBox>(window, "chkBrutto")};
        for (int n = 0; n < 6; ++n) {
            QCOMPARE(window->Card_Box(n)->objectName(), Card_Keys[n]);
            QCOMPARE(caption(window->Card_Box(n)), card_captions[n]);
            QCOMPARE(window->Card_Box(n)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            // One line high.
            QVERIFY(window->Card_Box(n)->height() < 2 * window->Card_Box(n)->fontMetrics().lineSpacing());
            order << window->Card_Box(n);
        }
        QCOMPARE(caption(Child<clsNumber_Edit>(window, "GlobalNac")), QStringLiteral("Общая на&ценка"));
        QVERIFY(Child<clsNumber_Edit>(window, "GlobalNac")->alignment() & Qt::AlignRight);
        QCOMPARE(Child<clsUp_Down>(window, "udGlobalNac")->Minimum(), 0);
        // Within the markups the box takes.
        QCOMPARE(Child<clsUp_Down>(window, "udGlobalNac")->Maximum(), 1000);
        QCOMPARE(Child<QCheckBox>(window, "chkReCalc")->text(), QStringLiteral("Пересчитывать стоимость"));
        QCOMPARE(Child<QCheckBox>(window, "chkReCalc")->toolTip(), QStringLiteral("Пересчитывать стоимость за 1 ед. в калькуляции из базовых единиц"));
        QVERIFY(!Child<QComboBox>(window, "cEDI")->isEditable());
        QCOMPARE(caption(Child<QLineEdit>(window, "tOrgName")), QStringLiteral("Название организации"));
        QCOMPARE(caption(Child<QLineEdit>(window, "txtName_Pop")), QStringLiteral("Название предприятия"));
        order << Child<clsNumber_Edit>(window, "GlobalNac") << Child<QCheckBox>(window, "chkReCalc") << Child<clsNumber_Edit>(window, "dKoefPrice") << Child<QLineEdit>(window, "tOrgName")
              << Child<QLineEdit>(window, "txtName_Pop");
        // Starts at 1 because each control is compared with the one before it. The heights must
        // rise strictly, so two controls in one row would fail.
        for (int i = 1; i < order.size(); ++i)
            QVERIFY2(top(order[i - 1]) < top(order[i]), qPrintable(order[i]->objectName()));
        // The unit list and the up-down control stand beside their boxes.
        QCOMPARE(top(Child<QComboBox>(window, "cEDI")) / 10, top(Child<QCheckBox>(window, "chkReCalc")) / 10);
        QVERIFY(Child<clsUp_Down>(window, "udGlobalNac")->geometry().left() >= Child<clsNumber_Edit>(window, "GlobalNac")->geometry().right());
        // Mapped again to the client, because a box inside the frame would otherwise be measured
        // from the frame's corner.
        for (QWidget* control : order)
            QVERIFY2(client->rect().contains(QRect(control->mapTo(client, QPoint(0, 0)), control->size())),
                     qPrintable(control->objectName()));
    }

    void Access_Keys_data()
    {
        // The letters are the Cyrillic ones marked with & in the captions, in capitals; the test
        // sends each with Alt.
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("target");
        // б, П and Д are also the letters of the main window's menus "&Базы", "С&правка" and
        // "&Действия": inside this window its own controls are meant.
        QTest::newRow("брутто") << "Б" << "chkBrutto";
        QTest::newRow("Общая стоимость") << "О" << "summ100bl";
        QTest::newRow("Продажная цена") << "П" << "sale1bl";
        QTest::newRow("Выход") << "Ы" << "out";
        QTest::newRow("Зав. производством") << "З" << "ZavTit";
        QTest::newRow("Экономист") << "Э" << "EconTit";
        QTest::newRow("Директор") << "Д" << "DirTit";
        QTest::newRow("наценка") << "Ц" << "GlobalNac";
    }
    void Access_Keys()
    {
        QFETCH(QString, letter);
        QFETCH(QString, target);
        frmFeat* window = Open();
        QVERIFY(window);
        // The focus starts in a field that is not among the targets, so a key that does nothing
        // cannot pass for one that worked.
        Child<QLineEdit>(window, "tOrgName")->setFocus();
        QCoreApplication::processEvents();
        auto* control = window->findChild<QWidget*>(target);
        QVERIFY(control);
        const bool was_checked = Child<QCheckBox>(window, "chkBrutto")->isChecked();
        // Qt has no named key for a Cyrillic letter: its key value is the Unicode number of the
        // capital. The text goes in small letters, as typed without Shift, and the event goes to
        // the widget with the focus, as from the keyboard.
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(letter.at(0).unicode()), letter.toLower(),
                            Qt::AltModifier);
        // Seven letters move the focus to a box. The letter of the check box is the exception, as
        // it also changes a value.
        if (control == Child<QCheckBox>(window, "chkBrutto")) {
            // The check box's letter ticks it, and the tick is stored.
            QCOMPARE(Child<QCheckBox>(window, "chkBrutto")->isChecked(), !was_checked);
            QCOMPARE(Calc(QStringLiteral("boolProcUseInBase")), QStringLiteral("False"));
        } else {
            QCOMPARE(QApplication::focusWidget(), control);
        }
        // No menu of the main window opened.
        QVERIFY(!QApplication::activePopupWidget());
    }

    void Check_Boxes_Store_At_Once()
    {
        frmFeat* window = Open();
        QVERIFY(window);
        // The box starts unticked, so the first click ticks it and stores "False". The value is
        // read right after the click, with the window still open and the focus unmoved.
        Child<QCheckBox>(window, "chkBrutto")->click();
        QCOMPARE(Calc(QStringLiteral("boolProcUseInBase")), QStringLiteral("False"));
        Child<QCheckBox>(window, "chkBrutto")->click();
        QCOMPARE(Calc(QStringLiteral("boolProcUseInBase")), QStringLiteral("True"));
    }

    void Texts_Store_At_Once_data()
    {
        QTest::addColumn<int>("box");   // 0..5 the card boxes, 6 organisation, 7 enterprise
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        // The key is written as section and name: the part before the slash picks section 15 or 9
        // below, the part after it is the name in the store.
        QTest::newRow("summ100bl") << 0 << QStringLiteral("Стоимость на 100 порций") << QStringLiteral("Calc/summ100bl");
        QTest::newRow("summ100bl cleared") << 0 << QString() << QStringLiteral("Calc/summ100bl");
        QTest::newRow("DirTit on two lines") << 5 << QStringLiteral("УТВЕРЖДАЮ:\nДиректор") << QStringLiteral("Calc/DirTit");
        QTest::newRow("organisation") << 6 << QStringLiteral("ООО \"Колос\"; 'Юг'") << QStringLiteral("User/Name_Org");
        QTest::newRow("enterprise cleared") << 7 << QString() << QStringLiteral("User/Name_Pop");
    }
    void Texts_Store_At_Once()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QString, key);
        // Gives the enterprise a name to lose: clearing a field that was empty already would
        // change nothing and send no signal.
        Reg_Save(9, QStringLiteral("Name_Pop"), QStringLiteral("Было"));
        frmFeat* window = Open();
        QVERIFY(window);
        // Made after opening, so that it records just what the typing causes.
        QSignalSpy changed(&clsList_Changes::Instance(), &clsList_Changes::Setting_Changed);
        if (box < 6)
            Type_Over(window->Card_Box(box), text);
        else
            Type_Over(box == 6 ? Child<QLineEdit>(window, "tOrgName") : Child<QLineEdit>(window, "txtName_Pop"), text);
        // "Calc/DirTit" gives section 15 and the name "DirTit", and "User/Name_Org" gives 9 and
        // "Name_Org".
        const int section = key.startsWith(QLatin1String("Calc")) ? 15 : 9;
        // An empty text is stored as it is: the costing card then shows it, not the default.
        QCOMPARE(Reg_Get(section, key.section(u'/', 1), QStringLiteral("<нет>")), text);
        QVERIFY(!changed.isEmpty());
        // Typing a text may send a signal for several keys, so the last one is looked at; its
        // second argument is the name of the setting.
        QCOMPARE(changed.last().at(1).toString(), key.section(u'/', 1));
    }

    // The two number boxes typed as a user types them, entered with Tab (which selects what
    // they hold, to be typed over): the cases every number field is typed with, the value read
    // back from the settings store. Enter takes the typed number, Esc brings the stored one back.
    void Typed_Numbers_data()
    {
        QTest::addColumn<bool>("markup");  // GlobalNac; else dKoefPrice
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("stored");
        QTest::addColumn<bool>("refused");
        // Both boxes go through the shared cases, each with the set for its own kind of number.
        for (const bool markup : {true, false}) {
            for (const Number_Case& c : Number_Cases(markup ? Number_Kind::Markup : Number_Kind::Scale)) {
                // These cases are meant for table cells, and this window has none.
                if (c.Cells_Only)
                    continue;
                // A case without a stored value leaves the number that was there before, 12 or 2.
                // These must match the two values Typed_Numbers saves before it opens the window.
                QTest::addRow("%s, %s", markup ? "markup" : "scale", qPrintable(c.Name))
                    << markup << c.Keys << c.Stored.value_or(markup ? 12.0 : 2.0) << c.Refused;
            }
        }
    }
    void Typed_Numbers()
    {
        QFETCH(bool, markup);
        QFETCH(QString, keys);
        QFETCH(double, stored);
        QFETCH(bool, refused);
        Reg_Save(15, QStringLiteral("GlobalNac"), QStringLiteral("12,00"));
        Reg_Save(15, QStringLiteral("dKoefPrice"), QStringLiteral("2"));
        frmFeat* window = Open();
        QVERIFY(window);
        clsNumber_Edit* box = markup ? Child<clsNumber_Edit>(window, "GlobalNac") : Child<clsNumber_Edit>(window, "dKoefPrice");
        // The window has to be open and the box in focus, because Type_Keys is not told which box
        // to type into.
        box->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QVERIFY(Type_Keys(keys));
        const QString key = markup ? QStringLiteral("GlobalNac") : QStringLiteral("dKoefPrice");
        // Compared as a number and not as text, since the markup is stored as "12,00" and the
        // expected value is 12. A text that cannot be read gives an empty optional and fails the
        // comparison.
        const std::optional<double> read = Text_To_Number(Calc(key));
        QCOMPARE(read, std::optional<double>(stored));
        // The markup is read a second way too, through the function that gives it to other code,
        // so the stored text must be one that function understands.
        if (markup)
            QCOMPARE(Get_Global_Nac(), stored);
        // The box shows what is stored.
        QCOMPARE(Text_To_Number(box->text()), std::optional<double>(stored));
        const QString field = markup ? QStringLiteral("«Общая наценка»: ") : QStringLiteral("«Масштаб нормы и цены»: ");
        // A refusal is told exactly once, even where a case both presses Enter and leaves the box.
        QCOMPARE(m_Messages->Boxes.size(), refused ? 1 : 0);
        if (refused) {
            // Just the beginning is compared: the name of the field is the same for the whole box,
            // the reason after it depends on the case.
            QVERIFY2(m_Messages->Boxes[0].Text.startsWith(field), qPrintable(m_Messages->Boxes[0].Text));
            QCOMPARE(m_Messages->Boxes[0].Icon, Msg_Icon::Exclamation);
            QCOMPARE(m_Messages->Boxes[0].Title, QStringLiteral("Настройки"));
        }
    }

    // A click places the cursor where it points: the next key does not replace the number.
    void Clicked_Box_Is_Not_Selected_Whole()
    {
        Reg_Save(15, QStringLiteral("GlobalNac"), QStringLiteral("12,00"));
        frmFeat* window = Open();
        QVERIFY(window);
        clsNumber_Edit* box = Child<clsNumber_Edit>(window, "GlobalNac");
        // Four pixels from the right edge of a right-aligned box, which puts the cursor behind the
        // last character.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
        QCoreApplication::processEvents();
        QVERIFY(box->hasFocus());
        QCOMPARE(box->selectedText(), QString());
        // From the end of "12,00": two characters rubbed out, one typed.
        QVERIFY(Type_Keys(QStringLiteral("⌫⌫5⏎")));
        // "12,00" loses its two zeros and becomes "12,", and the 5 makes it "12,5". Had the click
        // selected the whole text, the result would be 5.
        QCOMPARE(Get_Global_Nac(), 12.5);
    }

    void Leaving_The_Markup_Box_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("12,5") << "12,5" << "12,50" << "12,50" << QString();
        QTest::newRow("whole number") << "7" << "7,00" << "7,00" << QString();
        // Rounded to two decimals with the half going up: 0,125 becomes 0,13, in the box and in
        // the store alike.
        QTest::newRow("a point pasted") << "0.125" << "0,13" << "0,13" << QString();
        // An empty markup is taken as zero without a message. The scale differs: there an empty
        // box is refused.
        QTest::newRow("empty") << "" << "0,00" << "0,00" << QString();
        // The expected 5,00 is the value held before typing began. It is not the 1,2 that was
        // typed and stored in between.
        QTest::newRow("two commas")
            << "1,2,3" << "5,00" << "5,00"
            << "«Общая наценка»: «1,2,3» не является числом (допускаются цифры, запятая или точка, пробелы между разрядами).";
        // A negative markup is a discount.
        QTest::newRow("a minus pasted") << "-3" << "-3,00" << "-3,00" << QString();
        // The lowest markup accepted is −99,99, so -100 lies just outside. The message writes the
        // limit with the true minus sign, while the typed text has a hyphen.
        QTest::newRow("below the range")
            << "-100" << "5,00" << "5,00" << QString::fromUtf8("«Общая наценка»: значение должно быть от −99,99 до 1000.");
    }
    void Leaving_The_Markup_Box()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        Reg_Save(15, QStringLiteral("GlobalNac"), QStringLiteral("5,00"));
        frmFeat* window = Open();
        QVERIFY(window);
        QLineEdit* box = Child<clsNumber_Edit>(window, "GlobalNac");
        // Typed on its way: "1,2" is a number and is stored meanwhile.
        Type_Over(box, QStringLiteral("1,2"));
        // Replaces the "1,2" typed before it. A refused text must therefore also undo that stored
        // number, which is why Calc is read again at the end.
        Type_Over(box, text);
        // Leaving the box is what rewrites the number with two decimals or refuses it.
        Child<QLineEdit>(window, "tOrgName")->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(box->text(), shown);
        QCOMPARE(Calc(QStringLiteral("GlobalNac")), stored);
        if (message.isEmpty()) {
            QVERIFY(m_Messages->Boxes.isEmpty());
        } else {
            QCOMPARE(m_Messages->Texts(), QStringList{message});
            QCOMPARE(m_Messages->Boxes[0].Icon, Msg_Icon::Exclamation);
            QCOMPARE(m_Messages->Boxes[0].Title, QStringLiteral("Настройки"));
        }
    }

    void Up_Down_Steps_The_Markup_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QString>("shown");
        // Three steps of 1 from 0,00 give 3. The steps show a whole number without decimals,
        // unlike leaving the box, which would show 3,00.
        QTest::newRow("from the opening's 0,00") << "0" << QList<int>{1, 1, 1} << "3";
        QTest::newRow("not below 0") << "0" << QList<int>{-1} << "0";
        // The first step reaches the upper limit of 1000 and the second must not go past it.
        QTest::newRow("from a whole number typed") << "999" << QList<int>{1, 1} << "1000";
    }
    void Up_Down_Steps_The_Markup()
    {
        QFETCH(QString, start);
        QFETCH(QList<int>, steps);
        QFETCH(QString, shown);
        frmFeat* window = Open();
        QVERIFY(window);
        // The rows that start at 0 leave the box as it opened, to see that the arrows work from
        // "0,00" without any typing.
        if (start != QLatin1String("0"))
            Type_Over(Child<clsNumber_Edit>(window, "GlobalNac"), start);
        // Moves the focus away, so that the last checks prove that it is the arrows that bring it
        // back to the box.
        Child<QLineEdit>(window, "tOrgName")->setFocus(Qt::TabFocusReason);
        // A positive step clicks the upper arrow, a negative one the lower.
        for (int step : steps)
            (step > 0 ? Child<clsUp_Down>(window, "udGlobalNac")->Up_Button() : Child<clsUp_Down>(window, "udGlobalNac")->Down_Button())->click();
        QCOMPARE(Child<clsNumber_Edit>(window, "GlobalNac")->text(), shown);
        // Stored as the markup is written.
        QCOMPARE(Calc(QStringLiteral("GlobalNac")), shown + QStringLiteral(",00"));
        // The box has the focus with its text selected, so that typing replaces it.
        QVERIFY(Child<clsNumber_Edit>(window, "GlobalNac")->hasFocus());
        QCOMPARE(Child<clsNumber_Edit>(window, "GlobalNac")->selectedText(), shown);
    }

    void Scale_Of_The_Card_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("refused");
        QTest::newRow("1000") << "1000" << "1000" << false;
        QTest::newRow("a fraction") << "0,001" << "0,001" << false;
        // The expected "1" is really in the store: nothing was there on opening, and Calc would
        // give "<нет>" if the refusal had not left the scale written.
        QTest::newRow("empty") << "" << "1" << true;
        // Zero is a number but lies below the smallest scale, 0,000001, so it gets the message
        // about the range and not the one about the form.
        QTest::newRow("zero") << "0" << "1" << true;
        QTest::newRow("letters pasted") << "тысяча" << "1" << true;
        // A blank between the digit groups is dropped: "1 000" is stored as "1000".
        QTest::newRow("digit groups") << "1 000" << "1000" << false;
    }
    void Scale_Of_The_Card()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(bool, refused);
        frmFeat* window = Open();
        QVERIFY(window);
        QLineEdit* box = Child<clsNumber_Edit>(window, "dKoefPrice");
        Type_Over(box, text);
        Child<QLineEdit>(window, "tOrgName")->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(Calc(QStringLiteral("dKoefPrice")), stored);
        // Box and store hold the same text here: the scale gets no fixed number of decimals, so
        // "0,001" stays as typed.
        QCOMPARE(box->text(), stored);
        if (refused) {
            // There are three reasons for a refusal: nothing typed, a number out of range, and a
            // text that is no number. The last one quotes what was typed.
            const QString message = text.isEmpty() ? QStringLiteral("«Масштаб нормы и цены»: значение не указано.")
                                    : text == QLatin1String("0")
                                        ? QStringLiteral("«Масштаб нормы и цены»: значение должно быть от 0,000001 до 1000000.")
                                        : QStringLiteral("«Масштаб нормы и цены»: «") + text
                                              + QStringLiteral("» не является числом (допускаются цифры, запятая или точка, "
                                                               "пробелы между разрядами).");
            QCOMPARE(m_Messages->Texts(), QStringList{message});
        } else {
            QVERIFY(m_Messages->Boxes.isEmpty());
        }
    }

    void Recalculation_And_Its_Unit()
    {
        frmFeat* window = Open();
        QVERIFY(window);
        Child<QCheckBox>(window, "chkReCalc")->click();
        // This flag is stored as "1" or "0", unlike the one for brutto, which is stored as "True"
        // or "False".
        QCOMPARE(Calc(QStringLiteral("bReCalcPrice")), QStringLiteral("1"));
        QVERIFY(Child<QComboBox>(window, "cEDI")->isEnabled());
        QCOMPARE(Child<QComboBox>(window, "cEDI")->count(), 2);
        // Filling the list chose nothing and stored nothing.
        QCOMPARE(Child<QComboBox>(window, "cEDI")->currentIndex(), -1);
        QCOMPARE(Calc(QStringLiteral("lCodeReCalc")), QStringLiteral("<нет>"));
        // Choosing stores the identifier of the unit and not its position: entry 1 is unit 20.
        Child<QComboBox>(window, "cEDI")->setCurrentIndex(1);
        QCOMPARE(Calc(QStringLiteral("lCodeReCalc")), QStringLiteral("20"));
        Child<QCheckBox>(window, "chkReCalc")->click();
        QCOMPARE(Calc(QStringLiteral("bReCalcPrice")), QStringLiteral("0"));
        QVERIFY(!Child<QComboBox>(window, "cEDI")->isEnabled());
        // Ticked again, the stored unit is chosen.
        Child<QCheckBox>(window, "chkReCalc")->click();
        QCOMPARE(Child<QComboBox>(window, "cEDI")->currentIndex(), 1);
        QVERIFY(m_Messages->Boxes.isEmpty());
    }

    void Recalculation_With_No_Units()
    {
        // Replaces the two units from init. It has to come before Open, so that the window works
        // with the empty table.
        Make_Units(0);
        frmFeat* window = Open();
        QVERIFY(window);
        Child<QCheckBox>(window, "chkReCalc")->click();
        QVERIFY(Child<QComboBox>(window, "cEDI")->isEnabled());
        QCOMPARE(Child<QComboBox>(window, "cEDI")->count(), 0);
        // An empty list must not lead to a stored unit, not even to zero.
        QCOMPARE(Calc(QStringLiteral("lCodeReCalc")), QStringLiteral("<нет>"));
    }

    void Units_Changed_Behind_The_List_data()
    {
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QStringList>("refilled");
        // The two numbers in the message are the units now in the table and the entries in the
        // list: 3 and 2 after one was added.
        QTest::newRow("one more") << true << false << "3-2" << QStringList{"ед1", "ед2", "новая"};
        // Unit 10 goes and 30 comes, so both counts are 2 and the change is still noticed.
        // Comparing the counts would not be enough.
        QTest::newRow("one replaced, same count") << true << true << "2-2" << QStringList{"ед2", "новая"};
    }
    void Units_Changed_Behind_The_List()
    {
        QFETCH(bool, add);
        QFETCH(bool, remove);
        QFETCH(QString, counts);
        QFETCH(QStringList, refilled);
        // With recalculation stored as on, the window fills its list while opening, and the table
        // can then be changed behind it.
        Reg_Save(15, QStringLiteral("bReCalcPrice"), QStringLiteral("1"));
        Reg_Save(15, QStringLiteral("lCodeReCalc"), QStringLiteral("20"));
        frmFeat* window = Open();
        QVERIFY(window);
        QCOMPARE(Child<QComboBox>(window, "cEDI")->count(), 2);
        // The change goes straight to the base, so the open window is not told of it.
        if (add)
            m_Bases->Unit(30, QStringLiteral("новая"));
        if (remove) {
            Set_Active_Base(QStringLiteral("1"));
            Execute_Sql(QStringLiteral("DELETE FROM ") + Quote_Ident(EDI_Table) + QStringLiteral(" WHERE ID = 10"));
        }
        // Entry 0 is unit 10 in the list on the screen. In the second case that unit is gone, so
        // storing the choice would leave a code that no unit has.
        Child<QComboBox>(window, "cEDI")->setCurrentIndex(0);
        QCOMPARE(m_Messages->Boxes.size(), 1);
        QCOMPARE(m_Messages->Boxes[0].Text, QStringLiteral("База ед. измерений была модифицирована!\nПовторите действие\n")
                                                + counts + QStringLiteral("\n\n\nКод: 0"));
        QCOMPARE(m_Messages->Boxes[0].Icon, Msg_Icon::Critical);
        QCOMPARE(m_Messages->Boxes[0].Title, QStringLiteral("Колмирт"));
        // Nothing chosen was stored; the list shows the table as it is, the stored unit chosen.
        QCOMPARE(Calc(QStringLiteral("lCodeReCalc")), QStringLiteral("20"));
        QStringList entries;
        for (int i = 0; i < Child<QComboBox>(window, "cEDI")->count(); ++i)
            entries << Child<QComboBox>(window, "cEDI")->itemText(i);
        QCOMPARE(entries, refilled);
        // Compared by its text because the position moves: "ед2" is entry 1 after one was added,
        // but entry 0 after unit 10 was replaced.
        QCOMPARE(Child<QComboBox>(window, "cEDI")->currentText(), QStringLiteral("ед2"));
    }

    void Activation_Follows_The_Stored_Recalculation()
    {
        frmFeat* window = Open();
        QVERIFY(window);
        // The starting point matters: the box must be seen unticked before the change, or the
        // check after it would prove nothing.
        QVERIFY(!Child<QCheckBox>(window, "chkReCalc")->isChecked());
        // Another window becomes active, the value changes meanwhile, this one is active again.
        auto* other = m_Main->Mdi_Area()->addSubWindow(new QWidget);
        other->show();
        m_Main->Mdi_Area()->setActiveSubWindow(other);
        // Saved past the window, as another part of the program would do, while the other window
        // is active.
        Reg_Save(15, QStringLiteral("bReCalcPrice"), QStringLiteral("1"));
        Reg_Save(15, QStringLiteral("lCodeReCalc"), QStringLiteral("10"));
        // Becoming active again is the moment when the window reads the stored state, with no
        // click on its controls.
        m_Main->Mdi_Area()->setActiveSubWindow(window);
        QVERIFY(Child<QCheckBox>(window, "chkReCalc")->isChecked());
        QVERIFY(Child<QComboBox>(window, "cEDI")->isEnabled());
        // Unit 10 is entry 0, so the stored unit was looked up again and not just the tick.
        QCOMPARE(Child<QComboBox>(window, "cEDI")->currentIndex(), 0);
        // Taking the stored state stored nothing.
        QCOMPARE(Calc(QStringLiteral("bReCalcPrice")), QStringLiteral("1"));
        QCOMPARE(Calc(QStringLiteral("lCodeReCalc")), QStringLiteral("10"));
    }
};

QTEST_MAIN(tstFrm_Feat)
#include "test_frm_feat.moc"
