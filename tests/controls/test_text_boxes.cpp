/*
 * Checks when the text of a line edit is selected whole: by Select_All_Text, which takes no
 * argument and works on the box with the focus, and on entry with Tab into boxes made by
 * Make_Text. The windows are made active first, since focus and typing depend on it.
 */
#include "controls/control_makers.h"
#include "controls/text_boxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

class tstText_Boxes : public QObject
{
    Q_OBJECT

private slots:
    void Select_All()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* text = new QLineEdit(QStringLiteral("125,50"), &window);
        auto* button = new QPushButton(QStringLiteral("OK"), &window);
        layout->addWidget(text);
        layout->addWidget(button);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        text->setFocus();
        // Setting the cursor drops a selection the focus may have made, so a later one comes from
        // the call.
        text->setCursorPosition(2);
        QVERIFY(!text->hasSelectedText());
        Select_All_Text();
        QCOMPARE(text->selectionStart(), 0);
        QCOMPARE(text->selectedText(), QStringLiteral("125,50"));

        text->deselect();
        // With the focus on a button the call must leave the box alone.
        button->setFocus();
        Select_All_Text();
        QVERIFY(!text->hasSelectedText());
    }

    // A box clicked keeps the cursor where the click put it; entered with Tab it is selected
    // whole.
    void Clicked_Or_Entered_With_Tab()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QLineEdit* first = Make_Text(&window, "txtFirst");
        QLineEdit* second = Make_Text(&window, "txtSecond");
        first->setText(QStringLiteral("Картофель"));
        second->setText(QStringLiteral("Свекла"));
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Four pixels from the right edge is past the end of the text, so the cursor lands behind
        // the last letter.
        QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(second->width() - 4, second->height() / 2));
        QTRY_VERIFY(second->hasFocus());
        // Gives a selection made late, after the click, time to show up.
        QTest::qWait(20);
        QVERIFY(!second->hasSelectedText());
        // Typed over a selection the letter would replace the word; here it is appended.
        QTest::keyClick(second, Qt::Key_A);
        QCOMPARE(second->text(), QStringLiteral("Свеклаa"));
        QTest::keyClick(second, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(first->hasFocus());
        QCOMPARE(first->selectedText(), QStringLiteral("Картофель"));
    }
};

QTEST_MAIN(tstText_Boxes)
#include "test_text_boxes.moc"
