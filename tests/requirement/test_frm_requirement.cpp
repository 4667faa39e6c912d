// The window "Требование на продукты" driven from the keyboard on real SQLite files: its sale
// points, a period the wrong way round, a period without menus with portions.

#include "requirement/frm_requirement.h"

#include "controls/date_picker.h"
#include "data/connection_layer.h"
#include "data/tables.h"
#include "model/shared_values.h"
#include "support/test_bases.h"
#include "support/test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

// Drives the requirement window through real key presses and clicks and reads the outcome from its
// controls and from the collected messages. Each test gets fresh settings, bases and window from
// init(), so a date or sale point changed in one does not reach the next. The bases hold two sale
// points and no menus, which is why a valid period still ends in a message.
class tstFrm_Requirement : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<clsTest_Messages> m_Messages;
    std::unique_ptr<clsTest_Bases> m_Bases;
    std::unique_ptr<frmRequirement> m_Window;

private slots:
    void initTestCase()
    {
        // Set once for the class; init() relies on these names when it asks for the path of the
        // calculation base.
        Set_Default_Base_Names();
        Data_Subdir = QStringLiteral("DB");
    }
    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Messages = std::make_unique<clsTest_Messages>();
        m_Bases = std::make_unique<clsTest_Bases>();
        QVERIFY2(m_Bases->Is_Valid(), qPrintable(m_Bases->Error()));
        Bases_Dir = m_Bases->Root();
        clsBase_Writer writer;
        QVERIFY(writer.Open(m_Bases->File_Path(Calc_Base_File_Name())));
        // The insertion order shows in the window: the list has its own entry at index 0, then
        // these two at 1 and 2.
        for (const char* name : {"Столовая №1", "Буфет"})
            QVERIFY(writer.Insert(Real_Table_Name(), {"l1"}, {QString::fromUtf8(name)}) > 0);
        // Committed before the bases are connected, so that the window finds the rows when it
        // fills its list.
        QVERIFY(writer.Commit());
        Init_Base_List();
        Connect_Base(Calc_Base_File, Nakl_Table);
        m_Window = std::make_unique<frmRequirement>();
        m_Window->show();
        // Key presses and focus need a window that is really on screen, so the tests wait for it.
        QVERIFY(QTest::qWaitForWindowExposed(m_Window.get()));
    }
    void cleanup()
    {
        // The window goes first, while its bases still exist; the base list is reset before the
        // files are removed.
        m_Window.reset();
        Init_Base_List();
        m_Bases.reset();
        m_Messages.reset();
        m_Settings.reset();
    }

    void Sale_Points_And_Today()
    {
        auto* points = m_Window->findChild<QComboBox*>(QStringLiteral("cboReal"));
        // The two inserted points plus the entry for all of them.
        QCOMPARE(points->count(), 3);
        QCOMPARE(points->itemText(0), QStringLiteral("Все точки"));
        QCOMPARE(points->itemText(2), QStringLiteral("Буфет"));
        QCOMPARE(m_Window->findChild<clsDate_Picker*>(QStringLiteral("dtpFrom"))->Value(), QDate::currentDate());
        QCOMPARE(m_Window->findChild<clsDate_Picker*>(QStringLiteral("dtpTo"))->Value(), QDate::currentDate());
    }

    // The day before the start as the end: refused, nothing read.
    void Period_The_Wrong_Way_Round()
    {
        auto* to = m_Window->findChild<clsDate_Picker*>(QStringLiteral("dtpTo"));
        to->setFocus();
        // One press of Down takes the day back by one. The start stays at today, so the end now
        // lies before it.
        QTest::keyClick(to, Qt::Key_Down);
        QCOMPARE(to->Value(), QDate::currentDate().addDays(-1));
        QTest::mouseClick(m_Window->findChild<QPushButton*>(QStringLiteral("cmdExport")), Qt::LeftButton);
        // Comparing the whole list also proves that the refusal is the only message.
        QCOMPARE(m_Messages->Texts(), QStringList{"Начало периода позже его конца."});
        QCOMPARE(m_Messages->Boxes[0].Title, QStringLiteral("Требование на продукты"));
    }

    void Nothing_Stored()
    {
        auto* points = m_Window->findChild<QComboBox*>(QStringLiteral("cboReal"));
        points->setFocus();
        // Moves from index 0 to the first inserted point, so the export runs for a single sale
        // point.
        QTest::keyClick(points, Qt::Key_Down);
        QCOMPARE(points->currentText(), QStringLiteral("Столовая №1"));
        // Both dates are still today, an allowed period, so the export gets past the date check
        // and stops for lack of dishes with portions.
        QTest::mouseClick(m_Window->findChild<QPushButton*>(QStringLiteral("cmdExport")), Qt::LeftButton);
        QCOMPARE(m_Messages->Texts(), QStringList{"Нет блюд с порциями: укажите порции блюд меню и сохраните меню."});
    }
};

QTEST_MAIN(tstFrm_Requirement)
#include "test_frm_requirement.moc"
