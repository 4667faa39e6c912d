// The progress dialog of long exports, with a window of its own coming up at every item as the
// office's windows do.

#include "controls/progress_dialog.h"

#include "support/test_support.h"

#include <QApplication>
#include <QMainWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

class tstProgress_Dialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<QMainWindow> m_Main;
    std::vector<std::unique_ptr<QWidget>> m_Office_Windows;

    // What an export's item does: it takes a while and shows a window of another program,
    // which takes the keyboard.
    void Item()
    {
        QTest::qWait(250);
        auto window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("Книга %1").arg(m_Office_Windows.size() + 1));
        window->resize(400, 300);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        m_Office_Windows.push_back(std::move(window));
    }

private slots:
    void init()
    {
        m_Main = std::make_unique<QMainWindow>();
        m_Main->resize(800, 600);
        m_Main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_Main.get()));
    }
    void cleanup()
    {
        m_Office_Windows.clear();
        m_Main.reset();
    }

    // After every item the dialog is the active window again, above the others.
    void Stays_In_Sight()
    {
        clsProgress_Dialog progress(m_Main.get());
        progress.Start(5, QStringLiteral("Экспорт калькуляции"));
        QVERIFY(progress.Dialog()->windowFlags() & Qt::WindowStaysOnTopHint);
        for (int item = 1; item <= 4; ++item) {
            Item();
            QVERIFY(progress.Step());
        }
        QVERIFY(progress.Dialog()->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), progress.Dialog());
        QCOMPARE(progress.Dialog()->labelText(), QStringLiteral("Экспорт калькуляции: готово 4 из 5"));
        progress.Finish();
        QVERIFY(!progress.Dialog());
    }

    // A title with placeholders of its own (a menu named by the user) is shown as it is.
    void Title_Shown_As_It_Is()
    {
        clsProgress_Dialog progress(m_Main.get());
        progress.Start(3, QStringLiteral("Меню «%1 и %2»"));
        Item();
        QVERIFY(progress.Step());
        QCOMPARE(progress.Dialog()->labelText(), QStringLiteral("Меню «%1 и %2»: готово 1 из 3"));
        progress.Finish();
    }

    // Esc stops the command after the item in hand, whatever window showed meanwhile.
    void Escape_Cancels()
    {
        clsProgress_Dialog progress(m_Main.get());
        progress.Start(5, QStringLiteral("Экспорт меню"));
        for (int item = 1; item <= 3; ++item) {
            Item();
            QVERIFY(progress.Step());
        }
        QTRY_COMPARE(QApplication::activeWindow(), progress.Dialog());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        Item();
        QVERIFY(!progress.Step());
    }
};

QTEST_MAIN(tstProgress_Dialog)
#include "test_progress_dialog.moc"
