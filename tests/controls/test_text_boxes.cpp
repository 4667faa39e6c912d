/*
 * Checks that Select_All_Text acts on the widget with the keyboard focus: a focused line edit gets
 * its whole text selected, an unfocused one is left alone.
 */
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
        text->setCursorPosition(2);
        QVERIFY(!text->hasSelectedText());
        Select_All_Text();
        QCOMPARE(text->selectionStart(), 0);
        QCOMPARE(text->selectedText(), QStringLiteral("125,50"));

        // The old selection is dropped first, so one found after the call could only come from
        // Select_All_Text reaching past the focused button.
        text->deselect();
        button->setFocus();
        Select_All_Text();
        QVERIFY(!text->hasSelectedText());
    }
};

QTEST_MAIN(tstText_Boxes)
#include "test_text_boxes.moc"
