// The norms window on small real bases: the defaults shown until norms are stored, a norm's
// fields typed as a user types them and the norms read back from the base, refusals naming the
// field, adding, deleting, a norm given twice, the defaults back, and closing with changes.

#include "lists_test_bases.h"
#include "support/layout_fault.h"
#include "support/typing.h"

#include "controls/number_edit.h"
#include "lists/f_norms.h"
#include "settings/settings_store.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

// Drives a real fNorms window through its widgets, found by object name, and judges the outcome by
// what Load_Norms gives back, so the tests see what was stored and not just what the window shows.
// Fixtures shared through the members are rebuilt around each test: temporary settings, a catcher
// of message boxes, and connected bases. Typed_Norm takes one field at a time through typing,
// Store and reading back. Add_Delete_And_Defaults is one long sequence in which each step relies
// on the list and selection left by the step before.
class tstF_Norms : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsLists_Test_Bases> m_Bases;
    std::unique_ptr<clsTest_Messages> m_Messages;

    // Callers use the result without a null check, so a missing widget ends the whole run here,
    // with its name in the message.
    template <class T>
    static T* Find(const QObject* w, const char* name)
    {
        T* found = w->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }
    // Selecting everything first makes the keys replace the old text instead of adding to it. A
    // failed QVERIFY returns only from this helper; the calling test runs on, already marked as
    // failed.
    static void Type_Over(QLineEdit* box, const QString& keys)
    {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QVERIFY(Type_Keys(keys));
    }

private slots:
    // Qt Test calls this before each data row too, so every row of Typed_Norm starts with no
    // stored norms and sees the defaults.
    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Messages = std::make_unique<clsTest_Messages>();
        m_Bases = std::make_unique<clsLists_Test_Bases>();
        QVERIFY2(m_Bases->Is_Valid(), qPrintable(m_Bases->Error()));
        m_Bases->Connect();
    }
    void cleanup()
    {
        // The test object outlives the single tests, so the fixtures are dropped here by hand, the
        // bases while the temporary settings still exist.
        m_Messages.reset();
        m_Bases.reset();
        m_Settings.reset();
    }

    void Typed_Norm_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("stored");   // -1: refused, the stored norm kept
        QTest::newRow("energy in groups with a comma") << "txtNormKcal" << "2 400,5" << 2400.5;
        QTest::newRow("proteins with a point") << "txtNormP" << "80.5" << 80.5;
        QTest::newRow("fats, letters") << "txtNormF" << "abc" << -1.0;
        QTest::newRow("carbohydrates, a minus") << "txtNormC" << "-5" << -1.0;
        QTest::newRow("energy out of range") << "txtNormKcal" << "10001" << -1.0;
        QTest::newRow("energy blank") << "txtNormKcal" << "⌫" << -1.0;
    }
    void Typed_Norm()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(double, stored);
        fNorms w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(Layout_Fault(&w), QString());
        // The defaults, the first the day of the youngest group.
        QCOMPARE(w.Norms().size(), Default_Norms().size());
        QCOMPARE(Find<QLineEdit>(&w, "txtGroup")->text(), QStringLiteral("7-11 лет"));
        QCOMPARE(Find<QLineEdit>(&w, "txtNormKcal")->text(), QStringLiteral("2350"));
        Type_Over(Find<QLineEdit>(&w, qPrintable(field)), keys);
        const bool saved = w.Store();
        QCOMPARE(saved, stored >= 0);
        const QList<clsNorm_Row> read = Load_Norms();
        // The day norm of the first group is the one selected when the window opens, so it is the
        // one the keys changed.
        const clsNorm norm = *Find_Norm(read, "7-11 лет", Day_Meal);
        const double values[4] = {norm.Kcal, norm.P, norm.F, norm.C};
        const double defaults[4] = {2350, 77, 79, 335};
        const int n = QStringList{"txtNormKcal", "txtNormP", "txtNormF", "txtNormC"}.indexOf(field);
        // Only the typed field may differ. For "80.5" in txtNormP, n is 1 and the expected values
        // are 2350, 80.5, 79, 335; after a refusal all four are the defaults.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(values[i], i == n && saved ? stored : defaults[i]);
        if (!saved) {
            QCOMPARE(m_Messages->Boxes.size(), 1);
            const char* names[4] = {"Энергия", "Белки", "Жиры", "Углеводы"};
            QVERIFY2(m_Messages->Boxes[0].Text.startsWith(QStringLiteral("«%1»:").arg(QString::fromUtf8(names[n]))),
                     qPrintable(m_Messages->Boxes[0].Text));
            QCOMPARE(w.focusWidget()->objectName(), field);
            // Nothing was stored: the base still has no norms of its own.
            QCOMPARE(m_Bases->Calc_Table(Nutrition_Norms_Table_Name()).size(), 0);
        } else {
            QVERIFY(m_Messages->Boxes.isEmpty());
        }
    }

    void Add_Delete_And_Defaults()
    {
        fNorms w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* list = Find<QListWidget>(&w, "lstNorms");
        const int count = list->count();
        QTest::mouseClick(Find<QPushButton>(&w, "cmdAdd"), Qt::LeftButton);
        QCOMPARE(list->count(), count + 1);
        // The new norm goes right below the selected first one, not to the end of the list.
        QCOMPARE(list->currentRow(), 1);
        // The new norm: the selected one's group, a meal to name, numbers to give.
        QCOMPARE(Find<QLineEdit>(&w, "txtGroup")->text(), QStringLiteral("7-11 лет"));
        QCOMPARE(w.focusWidget()->objectName(), QStringLiteral("txtMeal"));
        QVERIFY(Type_Keys(QStringLiteral("Второй завтрак")));
        for (const char* field : {"txtNormKcal", "txtNormP", "txtNormF", "txtNormC"})
            Type_Over(Find<QLineEdit>(&w, field), QStringLiteral("100"));
        QVERIFY(w.Store());
        // Typed with a capital and looked up without one: the search ignores letter case.
        const auto second = Find_Norm(Load_Norms(), "7-11 лет", "второй завтрак");
        QVERIFY(second);
        QCOMPARE(second->Kcal, 100.0);
        // The first store writes the whole list, defaults included, not just the added norm.
        QCOMPARE(Load_Norms().size(), count + 1);

        // A meal of the group told twice is refused.
        Type_Over(Find<QLineEdit>(&w, "txtMeal"), QStringLiteral("обед"));
        QVERIFY(!w.Store());
        QCOMPARE(m_Messages->Texts().last(), QStringLiteral("Норма «7-11 лет — Обед» задана дважды."));
        // This removes the norm just refused. Its earlier stored form, "Второй завтрак", stays in
        // the base until the next Store.
        QTest::mouseClick(Find<QPushButton>(&w, "cmdDel"), Qt::LeftButton);
        QVERIFY(w.Store());
        QCOMPARE(Load_Norms().size(), count);
        QVERIFY(!Find_Norm(Load_Norms(), "7-11 лет", "Второй завтрак"));

        // The defaults back once stored; closing with a change asks, and Да stores it.
        Type_Over(Find<QLineEdit>(&w, "txtNormKcal"), QStringLiteral("1234"));
        // Drops the refusal told above, so that the closing question is the only text left to
        // compare. The answer must be set before close(), which asks during the call.
        m_Messages->Clear();
        m_Messages->Answer(Msg_Answer::Yes);
        QVERIFY(w.close());
        QCOMPARE(m_Messages->Texts(), QStringList{"Нормы изменены.\nЗапомнить изменения?"});
        // The deleted norm's place in the selection went to the breakfast, so that is where 1234
        // was typed.
        QCOMPARE(Find_Norm(Load_Norms(), "7-11 лет", "Завтрак")->Kcal, 1234.0);
        fNorms again;
        QTest::mouseClick(Find<QPushButton>(&again, "cmdDefaults"), Qt::LeftButton);
        QVERIFY(again.Store());
        // The default breakfast is a share of the day's energy: 2350 * 0.225 = 528.75, replacing
        // the stored 1234.
        QCOMPARE(Find_Norm(Load_Norms(), "7-11 лет", "Завтрак")->Kcal, 2350 * 0.225);
    }
};

QTEST_MAIN(tstF_Norms)
#include "test_f_norms.moc"
