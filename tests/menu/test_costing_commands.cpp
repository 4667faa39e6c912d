/*
 * Runs Calc_Prev on single tree nodes and Calc_Prev_All on lists of keys, and judges both by the
 * workbooks, PDFs, messages and progress calls they leave behind. The commands take their dishes
 * from the shared workspace, so a test first fills it, then runs a command, then reads the stored
 * files back through clsStored_Book. Before each test row init() sets up new settings, workspace
 * and message recorder with the same five dishes; Fill_Long_Menu replaces these where the work has
 * to be shared between several offices. Expected texts and figures follow from the costs and
 * markups given in the two filling methods.
 */
#include "menu/costing_commands.h"

#include "model/busy_pointer.h"
#include "export/calc_card.h"
#include "export/office.h"

#include "export_workspace.h"
#include "../export/stored_book.h"

#include <QtTest>

#include <csignal>

// The costing commands of the menu window over a workspace filled by hand, against the
// office, with the cards stored and read back.
class tstCosting_Commands : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;
    // Fills the shared workspace and knows the folder the cards go to. Held by pointer, so that
    // each test row starts with a new one.
    std::unique_ptr<clsExport_Workspace> m_Menu;
    // Held by pointer also because no_display_and_no_folder_told_once puts a derived recorder in
    // its place.
    std::unique_ptr<clsTest_Messages> m_Messages;

    // The folder is listed anew at each call, so a list taken before a command does not show what
    // that command stored.
    QStringList Cards() const { return Stored_Books(m_Menu->Out(), QStringLiteral("calc")); }

    // Dish name and card number of each stored card, in order.
    QStringList Card_Texts() const
    {
        // F4 holds the dish name and M4 the card number. The bar stays when there is no number, so
        // such a card reads "Борщ|".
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
        // Each dish gives its name, its group, the costs of its product lines, its markup in
        // percent and its card number.
        m_Menu->Add(1, {QStringLiteral("Борщ"), QStringLiteral("Супы"), {6.0, 1.5}, 10, QStringLiteral("11")});
        m_Menu->Add(1, {QStringLiteral("Компот"), QStringLiteral("Напитки"), {2.0}, 0, QStringLiteral("12")});
        // Slots go on counting across the variants: Щи is slot 3, and Рассольник is slot 5 with
        // the key blu00020005.
        m_Menu->Add(2, {QStringLiteral("Щи"), QStringLiteral("Супы"), {5.0}, 5, QStringLiteral("21")});
        // Чай stands between two dishes of the group Супы on purpose: the order of adding (Щи,
        // Чай, Рассольник) then differs from the order of the tree (Щи, Рассольник, Чай), and the
        // tests can tell which one a command follows.
        m_Menu->Add(2, {QStringLiteral("Чай"), QStringLiteral("Напитки"), {1.0}, 0, QStringLiteral("22")});
        m_Menu->Add(2, {QStringLiteral("Рассольник"), QStringLiteral("Супы"), {4.0, 1.0}, 20, QStringLiteral("23")});
    }

    // A menu long enough to be shared with helper offices: 16 dishes over two variants, of one
    // to four lines, with and without markups, without card numbers (the whole menu's cards
    // carry none).
    void Fill_Long_Menu()
    {
        // The five dishes of init() have to go, as the tests count exactly Long_Menu cards.
        m_Menu->Reset(2);
        for (int i = 1; i <= Long_Menu; ++i) {
            QList<double> costs;
            // Dish 3, for example, gets four lines costing 4.5, 6, 7.5 and 9; dish 4 gets a single
            // line of 6.
            for (int k = 0; k <= i % 4; ++k)
                costs << 1.5 * (i + k);
            // Even dishes go to variant 1 and odd ones to variant 2, with markups of 0, 5 or 10
            // percent. Every third dish is in the other group, so slot order and tree order differ
            // here too.
            m_Menu->Add(1 + i % 2, {QStringLiteral("Блюдо %1").arg(i), i % 3 ? QStringLiteral("Супы") : QStringLiteral("Напитки"),
                                    costs, double(i % 3) * 5});
        }
    }

    // Has to stay well above the number of cards in work at one time, or a command stopped after
    // three cards could still finish the menu.
    static constexpr int Long_Menu = 16;

    // Whether this machine has the cores for helper offices.
    static bool Helpers_Expected() { return QThread::idealThreadCount() >= 4; }

private slots:
    // Runs once. When it fails, Qt Test runs none of the tests, so a missing template shows here
    // and not as a row of failed cards.
    void initTestCase()
    {
        Use_Russian_Locale();
        QVERIFY(QFileInfo::exists(QStringLiteral(KOLMIRT_TEST_TEMPLATES "/calc.xlt")));
    }

    // Qt Test calls this before each data row as well, so no row sees the cards or messages of
    // another.
    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Menu = std::make_unique<clsExport_Workspace>();
        m_Messages = std::make_unique<clsTest_Messages>();
        Fill_Menu();
    }

    // Takes things down in the reverse of init()'s order, so that the workspace and the recorder
    // do not outlive the settings they were made under.
    void cleanup()
    {
        m_Messages.reset();
        m_Menu.reset();
        m_Settings.reset();
    }

    // A key is a three-letter prefix followed by four-digit numbers: mmn0002 is variant 2,
    // blu00020005 is slot 5 in variant 2. The rows that expect no cards expect no message either.
    void cards_of_a_node_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("cards");
        QTest::newRow("dish of the second variant") << QStringLiteral("blu00020005")
                                                    << QStringList{QStringLiteral("Рассольник|23")};
        QTest::newRow("dish of the first variant") << QStringLiteral("blu00010001")
                                                   << QStringList{QStringLiteral("Борщ|11")};
        // The cards of one variant come in the order its dishes were added, Чай before Рассольник;
        // whole_menu expects them the other way round.
        QTest::newRow("variant") << QStringLiteral("mmn0002")
                                 << QStringList{QStringLiteral("Щи|21"), QStringLiteral("Чай|22"),
                                                QStringLiteral("Рассольник|23")};
        QTest::newRow("empty variant") << QStringLiteral("mmn0003") << QStringList{};
        QTest::newRow("variant that does not exist") << QStringLiteral("mmn0009") << QStringList{};
        // Slot 5 exists but belongs to variant 2, so this pair of numbers names no dish.
        QTest::newRow("dish node naming no dish of its variant") << QStringLiteral("blu00010005") << QStringList{};
        QTest::newRow("no node") << QString() << QStringList{};
        QTest::newRow("browser key") << QStringLiteral("mbl0001") << QStringList{};
    }
    void cards_of_a_node()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, cards);
        // Taken before the command, to show that looking up a key such as blu00010005 leaves the
        // number of slots as it was.
        const int slot_count = Menu_Dishes.Upper();
        Calc_Prev(key, QDate(2024, 3, 5));
        QCOMPARE(m_Messages->Texts(), QStringList());
        QCOMPARE(Card_Texts(), cards);
        QCOMPARE(Menu_Dishes.Upper(), slot_count);
        QVERIFY(!Busy_Pointer_Shown());
    }

    // The costs 4 and 1 appear times 100, as 400 and 100. The markup of 20 percent on their sum of
    // 500 gives 100 in L11, and 600 divided by 100 gives the 6 of L12.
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

    // A group is refused with one plain box, and nothing is stored.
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
        // The dishes do have card numbers, 11 to 23, so the empty right halves expected below show
        // that this command leaves them out.
        const QStringList keys = m_Menu->Tree_Keys();
        Calc_Prev_All(keys, QDate(2024, 3, 5));
        QCOMPARE(m_Messages->Texts(), QStringList());
        // In the tree's order (the dishes of a group together), with no card numbers.
        QCOMPARE(Card_Texts(), (QStringList{QStringLiteral("Борщ|"), QStringLiteral("Компот|"), QStringLiteral("Щи|"),
                                            QStringLiteral("Рассольник|"), QStringLiteral("Чай|")}));
        QVERIFY(!Busy_Pointer_Shown());
    }

    // Five keys give two cards. Group and variant keys are passed over and not expanded, as
    // mmn0002 alone would give three, and blu00030001 names slot 1 in a variant it is not in. The
    // cards keep the order of the keys.
    void whole_menu_follows_the_keys_given()
    {
        Calc_Prev_All({QStringLiteral("blu00020004"), QStringLiteral("smn00010001"), QStringLiteral("blu00010001"),
                       QStringLiteral("blu00030001"), QStringLiteral("mmn0002")},
                      QDate(2024, 3, 5));
        QCOMPARE(Card_Texts(), (QStringList{QStringLiteral("Чай|"), QStringLiteral("Борщ|")}));
    }

    // In stop_after -1 means no stop. The total is the number of cards announced, cards the number
    // really made.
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
        // Asked at the steps of the command, so that the busy pointer is checked during the work
        // and not just after it.
        progress.Busy_Probe = [] { return Busy_Pointer_Shown(); };
        if (all)
            Calc_Prev_All(m_Menu->Tree_Keys(), QDate(2024, 3, 5), progress);
        else
            Calc_Prev(QStringLiteral("mmn0002"), QDate(2024, 3, 5), progress);
        QCOMPARE(progress.Total, total);
        QCOMPARE(progress.Title, QStringLiteral("Экспорт калькуляции"));
        // Stopped after two of five, the command still has a Total of 5 but takes 2 steps.
        // Finished is 1 with or without a stop.
        QCOMPARE(progress.Steps, cards);
        QCOMPARE(progress.Finished, 1);
        QCOMPARE(Cards().size(), cards);
        QVERIFY(!progress.Busy_At_Step.contains(false));
        QVERIFY(!Busy_Pointer_Shown());
    }

    // Variant 1 has two dishes, hence the same message twice: the first failure does not end the
    // command.
    void template_missing_reported_by_every_card()
    {
        QVERIFY(QFile::remove(m_Menu->Template(QStringLiteral("calc.xlt"))));
        Calc_Prev(QStringLiteral("mmn0001"), QDate(2024, 3, 5));
        QCOMPARE(m_Messages->Texts(), QStringList(2, QStringLiteral("Нет шаблона калькуляции\nfrmMenu\nPreview_Calc\nКод: 0")));
        QVERIFY(!Busy_Pointer_Shown());
    }

    // A missing export folder concerns the cards alike, so one box is enough for the three dishes
    // of variant 2, and one more for the whole menu.
    void no_display_and_no_folder_told_once()
    {
        Reg_Save(1, QStringLiteral("Export_Folder"), QString());
        // The box is shown with the normal pointer, though the command is busy around it.
        struct clsPointer_Messages : clsTest_Messages
        {
            // The pointer's state at the moment of each box, noted before the box is passed on to
            // the recorder.
            QList<bool> Busy;
            Msg_Answer Msg_Box(const QString& text, Msg_Buttons buttons, Msg_Icon icon, const QString& title) override
            {
                Busy << Busy_Pointer_Shown();
                return clsTest_Messages::Msg_Box(text, buttons, icon, title);
            }
        };
        // Destroys the old recorder before the new one is built; the assignment alone would do it
        // in the opposite order.
        m_Messages.reset();
        auto messages = std::make_unique<clsPointer_Messages>();
        // m_Messages knows just the base type, so this pointer gives access to Busy. It is valid
        // as long as m_Messages owns the object.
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

    // A long command is shared with helper offices; its cards are the ones the dishes get one by
    // one, in the tree's order.
    void cards_side_by_side_as_one_by_one()
    {
        Fill_Long_Menu();
        const QStringList keys = m_Menu->Tree_Keys();
        QStringList single;
        // Each card is moved here as soon as it is made, so that Cards() finds exactly one after
        // the next command.
        const QString singles = m_Menu->Out() + QStringLiteral("/single");
        QVERIFY(QDir().mkpath(singles));
        for (const QString& key : keys) {
            if (!key.startsWith(QLatin1String("blu")))
                continue;
            Calc_Prev(key, QDate(2024, 3, 5));
            const QStringList made = Cards();
            QCOMPARE(made.size(), 1);
            // Numbered by position with leading zeros, 001.xlsx and so on, which keeps the order
            // of the tree.
            single << singles + QStringLiteral("/%1.xlsx").arg(single.size() + 1, 3, 10, QLatin1Char('0'));
            QVERIFY(QFile::rename(made.first(), single.last()));
        }
        QCOMPARE(single.size(), Long_Menu);

        clsTest_Progress progress;
        Calc_Prev_All(keys, QDate(2024, 3, 5), progress);
        QCOMPARE(m_Messages->Texts(), QStringList());
        QCOMPARE(progress.Steps, Long_Menu);
        QCOMPARE(progress.Finished, 1);
        QVERIFY(!Busy_Pointer_Shown());
        // Slot 0 is the program's own office and helpers count from 1. With fewer than four cores
        // no helper is asked for, but the comparison of the cards still holds.
        if (Helpers_Expected())
            QVERIFY(Office_Process_Id(1) > 0);
        const QStringList cards = Cards();
        QCOMPARE(cards.size(), Long_Menu);
        // Paired by position, so a card with the right contents in the wrong place fails as well.
        for (int i = 0; i < Long_Menu; ++i) {
            const clsStored_Book a(single[i]), b(cards[i]);
            QVERIFY(b.Is_Open());
            // The longest card ends on row 19.
            QCOMPARE(Sheet_Differences(a, b, 20, 13), QStringList());
            QVERIFY(QFileInfo::exists(QString(cards[i]).replace(QStringLiteral(".xlsx"), QStringLiteral(".pdf"))));
        }
    }

    // Stopped, the command ends once the cards being written are done: the cards stored are the
    // first ones of the menu.
    void cards_side_by_side_stopped()
    {
        Fill_Long_Menu();
        clsTest_Progress progress;
        progress.Stop_After = 3;
        Calc_Prev_All(m_Menu->Tree_Keys(), QDate(2024, 3, 5), progress);
        // Progress ends at three steps, yet cards already in work elsewhere may still be stored,
        // so the number of files is checked as a range.
        QCOMPARE(progress.Steps, 3);
        QCOMPARE(progress.Finished, 1);
        const QStringList texts = Card_Texts();
        QVERIFY2(texts.size() >= 3 && texts.size() < Long_Menu, qPrintable(texts.join(u',')));
        QStringList first;
        // Collects as many dish names from the front of the tree as there are cards. A gap left by
        // an office that was still behind would make the lists differ.
        for (const QString& key : m_Menu->Tree_Keys())
            if (key.startsWith(QLatin1String("blu")) && first.size() < texts.size())
                first << Menu_Dishes(Key_Last_Num(key))->Item(1)->clsProds()->NameND + QLatin1Char('|');
        QCOMPARE(texts, first);
        QCOMPARE(m_Messages->Texts(), QStringList());
    }

    // The messages of single cards come from every office, each once.
    void cards_side_by_side_tell_each_card()
    {
        Fill_Long_Menu();
        // A title cell that is no cell makes each card complain but does not keep it from being
        // stored: sixteen cards, sixteen boxes.
        Reg_Save(15, QStringLiteral("sTitleCard"), QStringLiteral("не ячейка"));
        Calc_Prev_All(m_Menu->Tree_Keys(), QDate(2024, 3, 5));
        QCOMPARE(Cards().size(), Long_Menu);
        QCOMPARE(m_Messages->Boxes.size(), Long_Menu);
        for (const auto& box : m_Messages->Boxes) {
            QVERIFY2(box.Text.startsWith(QStringLiteral("Возникла ошибка: ")), qPrintable(box.Text));
            QCOMPARE(box.Icon, Msg_Icon::Critical);
            QCOMPARE(box.Title, App_Title);
        }
    }

    // An office lost or hung in the middle: told once, the command ends, and the next command
    // makes every card with new offices.
    void cards_side_by_side_office_lost_data()
    {
        // Slot 0 is the program's own office, 1 the first helper. With hang the process is frozen,
        // otherwise it is ended.
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("hang");
        QTest::addColumn<QString>("text");
        const QString gone = QStringLiteral("Калькуляция не закончена: LibreOffice Calc завершился во время работы, связь с ним "
                                            "потеряна. Повторите команду: LibreOffice Calc будет запущен заново.");
        QTest::newRow("the program's office ends") << 0 << false << gone;
        QTest::newRow("a helper ends") << 1 << false << gone;
        QTest::newRow("a helper stops answering")
            << 1 << true
            << QStringLiteral("Калькуляция не закончена: LibreOffice Calc не ответил за 2 с и был закрыт. Повторите "
                              "команду: LibreOffice Calc будет запущен заново.");
    }
    void cards_side_by_side_office_lost()
    {
        QFETCH(int, slot);
        QFETCH(bool, hang);
        QFETCH(QString, text);
        if (slot > 0 && !Helpers_Expected())
            QSKIP("no helper offices on a machine of fewer than four cores");
        Fill_Long_Menu();
        // Keeps the row with the hung office short; the 2 с in its expected text is this setting.
        Reg_Save(1, QStringLiteral("Office_Wait"), QStringLiteral("2"));
        // A first command starts the helpers, so that the office to lose runs from the first card.
        Calc_Prev_All(m_Menu->Tree_Keys(), QDate(2024, 3, 5));
        // Removes the cards of the first command, so that the counts below are those of the
        // command that loses its office.
        for (const QString& card : Cards())
            QVERIFY(QFile::remove(card));
        QCOMPARE(m_Messages->Texts(), QStringList());
        clsTest_Progress progress;
        pid_t lost = 0;
        // Called from inside the command. Acting on the second step alone loses the office once,
        // with most of the menu still to be made.
        progress.On_Step = [&] {
            if (progress.Steps != 2)
                return;
            // Kept to show at the end that another process has taken this slot.
            lost = Office_Process_Id(slot);
            // A stopped process is alive but answers nothing, so the wait has to run out; an ended
            // one breaks the connection.
            if (hang)
                ::kill(lost, SIGSTOP);
            else
                Kill_Child_Process(lost);
        };
        Calc_Prev_All(m_Menu->Tree_Keys(), QDate(2024, 3, 5), progress);
        // Fails when the second step was not reached or the slot had no process, since then
        // nothing was lost.
        QVERIFY(lost > 0);
        QCOMPARE(m_Messages->Texts(), QStringList{text});
        QCOMPARE(m_Messages->Boxes.first().Icon, Msg_Icon::Critical);
        QCOMPARE(progress.Finished, 1);
        // The other offices go on while the hung one is waited for, and may finish the menu.
        QVERIFY(hang || Cards().size() < Long_Menu);
        QVERIFY(!Busy_Pointer_Shown());

        // The broken command may have stored some cards, which would spoil the count of the
        // repeated one.
        for (const QString& card : Cards())
            QVERIFY(QFile::remove(card));
        m_Messages->Clear();
        Calc_Prev_All(m_Menu->Tree_Keys(), QDate(2024, 3, 5));
        QCOMPARE(m_Messages->Texts(), QStringList());
        QCOMPARE(Cards().size(), Long_Menu);
        QVERIFY(Office_Process_Id(slot) != lost);
    }

    void book_of_all_cards_data()
    {
        QTest::addColumn<QString>("setting");   // "Cards_One_Book", none when empty
        QTest::addColumn<bool>("whole_menu");
        QTest::addColumn<bool>("book");
        QTest::newRow("asked for") << QStringLiteral("1") << true << true;
        QTest::newRow("not asked for") << QString() << true << false;
        QTest::newRow("turned off") << QStringLiteral("0") << true << false;
        QTest::newRow("cards of one variant") << QStringLiteral("1") << false << false;
    }
    void book_of_all_cards()
    {
        QFETCH(QString, setting);
        QFETCH(bool, whole_menu);
        QFETCH(bool, book);
        // An empty column leaves the setting out altogether, which is another case than a stored
        // 0.
        if (!setting.isEmpty())
            Reg_Save(1, QStringLiteral("Cards_One_Book"), setting);
        // A second dish of the same name has a sheet of its own.
        m_Menu->Add(1, {QStringLiteral("Компот"), QStringLiteral("Напитки"), {3.0}, 0, QStringLiteral("13")});
        if (whole_menu)
            Calc_Prev_All(m_Menu->Tree_Keys(), QDate(2024, 3, 5));
        else
            Calc_Prev(QStringLiteral("mmn0001"), QDate(2024, 3, 5));
        QCOMPARE(m_Messages->Texts(), QStringList());
        const QStringList books = Stored_Books(m_Menu->Out(), QStringLiteral("calc_all"));
        // Digits must follow "calc_", which keeps calc_all_001.xlsx out of the single cards.
        const QStringList cards = Stored_Books(m_Menu->Out(), QStringLiteral("calc")).filter(QRegularExpression(QStringLiteral("/calc_\\d+\\.xlsx$")));
        QCOMPARE(cards.size(), whole_menu ? 6 : 3);
        if (!book) {
            QCOMPARE(books, QStringList());
            return;
        }
        QCOMPARE(books, QStringList{m_Menu->Out() + QStringLiteral("/calc_all_001.xlsx")});
        // The sheets in the order of the cards, each as its card's own workbook.
        const QStringList names = {QStringLiteral("Борщ"), QStringLiteral("Компот"), QStringLiteral("Компот (3)"),
                                   QStringLiteral("Щи"), QStringLiteral("Рассольник"), QStringLiteral("Чай")};
        // Sheet names must differ within a workbook, so the second Компот, third in order, is
        // expected as Компот (3).
        QCOMPARE(clsStored_Book(books[0]).Sheet_Names(), names);
        for (int i = 0; i < cards.size(); ++i) {
            // The second argument picks the sheet of the common book, counted from 0 as the cards
            // are.
            const clsStored_Book single(cards[i]), sheet(books[0], i);
            QVERIFY(sheet.Is_Open());
            QCOMPARE(Sheet_Differences(single, sheet, 30, 13), QStringList());
        }
        // One PDF of them all, a page a card.
        QFile pdf(m_Menu->Out() + QStringLiteral("/calc_all_001.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A page object is marked /Type /Page; the [^s] passes over /Type /Pages, the node that
        // groups them. Read as Latin-1, each byte becomes one character, so the binary parts of
        // the file do no harm.
        QCOMPARE(QString::fromLatin1(pdf.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))),
                 int(cards.size()));
    }
};

QTEST_GUILESS_MAIN(tstCosting_Commands)
#include "test_costing_commands.moc"
