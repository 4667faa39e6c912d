#include "menu/costing_commands.h"

#include "model/busy_pointer.h"
#include "export/calc_card.h"

#include "export_workspace.h"
#include "../export/stored_book.h"

#include <QtTest>

// The costing commands of the menu window over a workspace filled by hand, against the
// office, with the cards stored and read back.
class tstCosting_Commands : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsExport_Workspace> m_Menu;
    std::unique_ptr<clsTest_Messages> m_Messages;

    QStringList Cards() const { return Stored_Books(m_Menu->Out(), QStringLiteral("calc")); }

    // Dish name and card number of each stored card, in order.
    QStringList Card_Texts() const
    {
        QStringList texts;
        for (const QString& path : Cards()) {
            clsStored_Book book(path);
            texts << book.Cell(QStringLiteral("F4")).Text + QLatin1Char('|') + book.Cell(QStringLiteral("M4")).Text;
        }
        return texts;
    }

    // Variant 1: two dishes, variant 2: three dishes, variant 3 empty.
    void Fill_Menu()
    {
        m_Menu->Add(1, {QStringLiteral("Борщ"), QStringLiteral("Супы"), {6.0, 1.5}, 10, QStringLiteral("11")});
        m_Menu->Add(1, {QStringLiteral("Компот"), QStringLiteral("Напитки"), {2.0}, 0, QStringLiteral("12")});
        m_Menu->Add(2, {QStringLiteral("Щи"), QStringLiteral("Супы"), {5.0}, 5, QStringLiteral("21")});
        m_Menu->Add(2, {QStringLiteral("Чай"), QStringLiteral("Напитки"), {1.0}, 0, QStringLiteral("22")});
        m_Menu->Add(2, {QStringLiteral("Рассольник"), QStringLiteral("Супы"), {4.0, 1.0}, 20, QStringLiteral("23")});
    }

private slots:
    void initTestCase()
    {
        Use_Russian_Locale();
        QVERIFY(QFileInfo::exists(QStringLiteral(KOLMIRT_TEST_TEMPLATES "/calc.xlt")));
    }

    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Menu = std::make_unique<clsExport_Workspace>();
        m_Messages = std::make_unique<clsTest_Messages>();
        Fill_Menu();
    }

    void cleanup()
    {
        m_Messages.reset();
        m_Menu.reset();
        m_Settings.reset();
    }

    void cards_of_a_node_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("cards");
        QTest::newRow("dish of the second variant") << QStringLiteral("blu00020005")
                                                    << QStringList{QStringLiteral("Рассольник|23")};
        QTest::newRow("dish of the first variant") << QStringLiteral("blu00010001")
                                                   << QStringList{QStringLiteral("Борщ|11")};
        QTest::newRow("variant") << QStringLiteral("mmn0002")
                                 << QStringList{QStringLiteral("Щи|21"), QStringLiteral("Чай|22"),
                                                QStringLiteral("Рассольник|23")};
        QTest::newRow("empty variant") << QStringLiteral("mmn0003") << QStringList{};
        QTest::newRow("variant that does not exist") << QStringLiteral("mmn0009") << QStringList{};
        QTest::newRow("dish node naming no dish of its variant") << QStringLiteral("blu00010005") << QStringList{};
        QTest::newRow("no node") << QString() << QStringList{};
        QTest::newRow("browser key") << QStringLiteral("mbl0001") << QStringList{};
    }
    void cards_of_a_node()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, cards);
        const int slot_count = Menu_Dishes.Upper();
        Calc_Prev(key, QDate(2024, 3, 5));
        QCOMPARE(m_Messages->Texts(), QStringList());
        QCOMPARE(Card_Texts(), cards);
        QCOMPARE(Menu_Dishes.Upper(), slot_count);
        QVERIFY(!Busy_Pointer_Shown());
    }

    void dish_card_has_its_own_figures()
    {
        Calc_Prev(QStringLiteral("blu00020005"), QDate(2024, 3, 5));
        QCOMPARE(Cards().size(), 1);
        clsStored_Book book(Cards().first());
        QCOMPARE(book.Cell(QStringLiteral("B8")).Text, QStringLiteral("Рассольник, продукт 1"));
        QCOMPARE(book.Cell(QStringLiteral("L8")).Value, 400.0);
        QCOMPARE(book.Cell(QStringLiteral("L9")).Value, 100.0);
        QCOMPARE(book.Cell(QStringLiteral("A11")).Text, QStringLiteral("Наценка (20,%):"));
        QCOMPARE(book.Cell(QStringLiteral("L11")).Value, 100.0);
        QCOMPARE(book.Cell(QStringLiteral("L12")).Value, 6.0);
        QCOMPARE(book.Cell(QStringLiteral("C5")).Text, QStringLiteral("05"));
    }

    void group_node()
    {
        Calc_Prev(QStringLiteral("smn00010001"), QDate(2024, 3, 5));
        QCOMPARE(m_Messages->Boxes.size(), 1);
        const auto& box = m_Messages->Boxes.first();
        QCOMPARE(box.Text, QStringLiteral("Просмотр группы недоступен"));
        QCOMPARE(box.Buttons, Msg_Buttons::OK);
        QCOMPARE(box.Icon, Msg_Icon::None);
        QCOMPARE(box.Title, App_Title);
        QVERIFY(Cards().isEmpty());
    }

    void whole_menu()
    {
        const QStringList keys = m_Menu->Tree_Keys();
        Calc_Prev_All(keys, QDate(2024, 3, 5));
        QCOMPARE(m_Messages->Texts(), QStringList());
        // In the tree's order (the dishes of a group together), with no card numbers.
        QCOMPARE(Card_Texts(), (QStringList{QStringLiteral("Борщ|"), QStringLiteral("Компот|"), QStringLiteral("Щи|"),
                                            QStringLiteral("Рассольник|"), QStringLiteral("Чай|")}));
        QVERIFY(!Busy_Pointer_Shown());
    }

    void whole_menu_follows_the_keys_given()
    {
        Calc_Prev_All({QStringLiteral("blu00020004"), QStringLiteral("smn00010001"), QStringLiteral("blu00010001"),
                       QStringLiteral("blu00030001"), QStringLiteral("mmn0002")},
                      QDate(2024, 3, 5));
        QCOMPARE(Card_Texts(), (QStringList{QStringLiteral("Чай|"), QStringLiteral("Борщ|")}));
    }

    void progress_and_stop_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<int>("stop_after");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("cards");
        QTest::newRow("variant, not stopped") << false << -1 << 3 << 3;
        QTest::newRow("variant, stopped after the first card") << false << 1 << 3 << 1;
        QTest::newRow("whole menu, stopped after two cards") << true << 2 << 5 << 2;
    }
    void progress_and_stop()
    {
        QFETCH(bool, all);
        QFETCH(int, stop_after);
        QFETCH(int, total);
        QFETCH(int, cards);
        clsTest_Progress progress;
        progress.Stop_After = stop_after;
        progress.Busy_Probe = [] { return Busy_Pointer_Shown(); };
        if (all)
            Calc_Prev_All(m_Menu->Tree_Keys(), QDate(2024, 3, 5), progress);
        else
            Calc_Prev(QStringLiteral("mmn0002"), QDate(2024, 3, 5), progress);
        QCOMPARE(progress.Total, total);
        QCOMPARE(progress.Title, QStringLiteral("Экспорт калькуляции"));
        QCOMPARE(progress.Steps, cards);
        QCOMPARE(progress.Finished, 1);
        QCOMPARE(Cards().size(), cards);
        QVERIFY(!progress.Busy_At_Step.contains(false));
        QVERIFY(!Busy_Pointer_Shown());
    }

    void template_missing_reported_by_every_card()
    {
        QVERIFY(QFile::remove(m_Menu->Template(QStringLiteral("calc.xlt"))));
        Calc_Prev(QStringLiteral("mmn0001"), QDate(2024, 3, 5));
        QCOMPARE(m_Messages->Texts(), QStringList(2, QStringLiteral("Нет шаблона калькуляции\nfrmMenu\nPreview_Calc\nКод: 0")));
        QVERIFY(!Busy_Pointer_Shown());
    }

    void no_display_and_no_folder_told_once()
    {
        Reg_Save(1, QStringLiteral("Export_Folder"), QString());
        // The box is shown with the normal pointer, though the command is busy around it.
        struct clsPointer_Messages : clsTest_Messages
        {
            QList<bool> Busy;
            Msg_Answer Msg_Box(const QString& text, Msg_Buttons buttons, Msg_Icon icon, const QString& title) override
            {
                Busy << Busy_Pointer_Shown();
                return clsTest_Messages::Msg_Box(text, buttons, icon, title);
            }
        };
        m_Messages.reset();
        auto messages = std::make_unique<clsPointer_Messages>();
        auto* pointer_messages = messages.get();
        m_Messages = std::move(messages);
        Calc_Prev(QStringLiteral("mmn0002"), QDate(2024, 3, 5));
        QCOMPARE(m_Messages->Boxes.size(), 1);
        QVERIFY(m_Messages->Boxes.first().Text.contains(QStringLiteral("\"Export_Folder\"")));
        Calc_Prev_All(m_Menu->Tree_Keys(), QDate(2024, 3, 5));
        QCOMPARE(m_Messages->Boxes.size(), 2);
        QCOMPARE(pointer_messages->Busy, (QList<bool>{false, false}));
        QVERIFY(!Busy_Pointer_Shown());
    }
};

QTEST_GUILESS_MAIN(tstCosting_Commands)
#include "test_costing_commands.moc"
