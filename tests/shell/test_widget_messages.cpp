/*
 * Drives real modal boxes and checks what they show and return. A modal call blocks in its own
 * event loop, so each such test starts a 10 ms timer first; its handler finds the active modal
 * widget, notes its texts and answers it, and the call then returns for the comparisons. The notes
 * go into locals captured by reference, so they may be read only after the call. The tests need
 * the application object that main creates before running them.
 */
#include "shell/application.h"
#include "shell/widget_messages.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

// The data tables carry these types inside QVariant, from addColumn to QFETCH, which needs them
// known to the metatype system.
Q_DECLARE_METATYPE(Msg_Buttons)
Q_DECLARE_METATYPE(Msg_Answer)

// Qt's own texts in Russian: the real message boxes of the program, shown and answered by
// clicking one of their buttons, and the context menu of a text box.
class tstWidget_Messages : public QObject
{
    Q_OBJECT

    struct Shown
    {
        QStringList Buttons;   // in the box's order, without access-key marks
        QString Text;
        QString Title;
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
    };

    // Shows the box, notes what it shows and clicks the button whose text is `click`.
    static Msg_Answer Show_And_Click(Msg_Buttons buttons, Msg_Icon icon, const QString& click, Shown& shown)
    {
        // The timer goes on firing until the function returns, so this flag keeps a later tick
        // from noting the buttons twice or clicking again.
        bool clicked = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Early ticks find no box, or one not yet visible; they do nothing and the next tick
            // looks again.
            if (!box || !box->isVisible() || clicked)
                return;
            // Set before the click, since the click may run further events while this handler is
            // still active.
            clicked = true;
            shown.Text = box->text();
            shown.Title = box->windowTitle();
            shown.Icon = box->icon();
            QAbstractButton* target = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                // A text such as "&Да" becomes "Да", the form the data rows use; the button itself
                // keeps its mark.
                const QString text = button->text().remove(QLatin1Char('&'));
                shown.Buttons << text;
                if (text == click)
                    target = button;
            }
            // Without a matching button the box is still closed, so the run goes on to its
            // comparisons instead of hanging in the modal loop.
            if (target)
                target->click();
            else
                box->reject();
        });
        // Has to come before Msg_Box, which does not return until the box is answered.
        poll.start();
        clsWidget_Messages messages;
        return messages.Msg_Box(QStringLiteral("Продолжить загрузку?"), buttons, icon, QStringLiteral("Ошибка"));
    }

private slots:
    void initTestCase()
    {
        // The cast holds because main creates a clsApplication as the one application object.
        auto* app = static_cast<clsApplication*>(QCoreApplication::instance());
        // A failure here makes QTest skip the test functions, so missing translations are reported
        // once and not as a string of wrong captions.
        QVERIFY2(app->Qt_Texts_Loaded(), "Qt's Russian translations are not installed");
    }

    void Standard_Buttons_In_Russian_data()
    {
        QTest::addColumn<Msg_Buttons>("buttons");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("click");
        QTest::addColumn<Msg_Answer>("answer");
        QTest::newRow("yes no, yes") << Msg_Buttons::Yes_No << QStringList{"Да", "Нет"} << "Да" << Msg_Answer::Yes;
        QTest::newRow("yes no, no") << Msg_Buttons::Yes_No << QStringList{"Да", "Нет"} << "Нет" << Msg_Answer::No;
        QTest::newRow("yes no cancel") << Msg_Buttons::Yes_No_Cancel << QStringList{"Да", "Нет", "Отмена"}
                                       << "Отмена" << Msg_Answer::Cancel;
        QTest::newRow("ok") << Msg_Buttons::OK << QStringList{"ОК"} << "ОК" << Msg_Answer::OK;
        QTest::newRow("ok cancel") << Msg_Buttons::OK_Cancel << QStringList{"ОК", "Отмена"} << "ОК"
                                   << Msg_Answer::OK;
        QTest::newRow("retry cancel") << Msg_Buttons::Retry_Cancel << QStringList{"Повторить", "Отмена"}
                                      << "Повторить" << Msg_Answer::Retry;
    }
    void Standard_Buttons_In_Russian()
    {
        QFETCH(Msg_Buttons, buttons);
        QFETCH(QStringList, texts);
        QFETCH(QString, click);
        QFETCH(Msg_Answer, answer);
        Shown shown;
        QCOMPARE(Show_And_Click(buttons, Msg_Icon::Critical, click, shown), answer);
        QStringList sorted_shown = shown.Buttons, sorted_wanted = texts;
        // The order of the buttons is the platform's; the set is what matters.
        sorted_shown.sort();
        sorted_wanted.sort();
        // Sorted lists, unlike sets, still differ when a button is missing, extra or repeated.
        QCOMPARE(sorted_shown, sorted_wanted);
        QCOMPARE(shown.Text, QStringLiteral("Продолжить загрузку?"));
        QCOMPARE(shown.Title, QStringLiteral("Ошибка"));
        QCOMPARE(shown.Icon, QMessageBox::Critical);
    }

    // The folder choice: a dialog with the given title, opened in the start folder; choosing a
    // folder gives it, cancelling gives an empty text.
    void Folder_Choice_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("a folder chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void Folder_Choice()
    {
        QFETCH(bool, choose);
        QTemporaryDir start;
        // The subfolder differs from the start folder, so an answer that merely repeats the start
        // folder fails.
        QVERIFY(QDir(start.path()).mkdir(QStringLiteral("Копии")));
        const QString chosen = QDir(start.path()).filePath(QStringLiteral("Копии"));
        QString title;
        QString opened_in;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // A noted title marks the dialog as handled; this works because the title passed below
            // is not empty.
            if (!dialog || !dialog->isVisible() || !title.isEmpty())
                return;
            title = dialog->windowTitle();
            // Read before setDirectory, which would replace the start folder with the chosen one.
            opened_in = dialog->directory().absolutePath();
            if (choose) {
                // Opened in the folder and taken as it is, as the dialog's own button does.
                dialog->setDirectory(chosen);
                // Called by name because accept is protected in QFileDialog.
                QMetaObject::invokeMethod(dialog, "accept");
            } else {
                dialog->reject();
            }
        });
        poll.start();
        clsWidget_Messages messages;
        const QString answer = messages.Folder_Box(QStringLiteral("Папка для копии баз"), start.path());
        QCOMPARE(title, QStringLiteral("Папка для копии баз"));
        QCOMPARE(opened_in, QDir(start.path()).absolutePath());
        // An empty QString equals a null one, so either passes for a cancelled dialog.
        QCOMPARE(answer, choose ? chosen : QString());
    }

    // Enter takes the default button: the question's "Нет" when it is asked with it.
    void Default_Button_data()
    {
        QTest::addColumn<bool>("with_default");
        QTest::addColumn<Msg_Answer>("answer");
        QTest::newRow("no default given") << false << Msg_Answer::Yes;
        QTest::newRow("Нет the default") << true << Msg_Answer::No;
    }
    void Default_Button()
    {
        QFETCH(bool, with_default);
        QFETCH(Msg_Answer, answer);
        QString default_text;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !default_text.isEmpty())
                return;
            // The "-" stands for no default button and also keeps the text non-empty, so the guard
            // above stops later ticks in that case too.
            default_text = box->defaultButton() ? box->defaultButton()->text().remove(QLatin1Char('&')) : QStringLiteral("-");
            // The key goes to the box and not to a button, so the box's own choice of default
            // decides the answer.
            QTest::keyClick(box, Qt::Key_Return);
        });
        poll.start();
        clsWidget_Messages messages;
        const QString text = QStringLiteral("Программа уже запущена! Продолжить загрузку дополнительнй копии?");
        // Both calls pass the same text, buttons, icon and title, so only the given default can
        // turn the answer from Yes to No.
        const Msg_Answer got =
            with_default ? messages.Msg_Box_Default(text, Msg_Buttons::Yes_No, Msg_Icon::Critical, QStringLiteral("Ошибка"), Msg_Answer::No)
                         : messages.Msg_Box(text, Msg_Buttons::Yes_No, Msg_Icon::Critical, QStringLiteral("Ошибка"));
        QCOMPARE(got, answer);
        if (with_default)
            QCOMPARE(default_text, QStringLiteral("Нет"));
    }

    // A box of choices shows them as its buttons in their order; Enter takes the first, Esc the
    // last, a click the one clicked.
    void Choices_data()
    {
        QTest::addColumn<int>("key");     // 0: click the second
        QTest::addColumn<int>("answer");
        // The answers are zero-based positions in the list: of three choices, Enter gives 0, the
        // click 1 and Esc 2.
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << 2;
        QTest::newRow("the second clicked") << 0 << 1;
    }
    void Choices()
    {
        QFETCH(int, key);
        QFETCH(int, answer);
        const QStringList choices{QStringLiteral("Выбрать папку баз…"), QStringLiteral("Создать демонстрационные базы"),
                                  QStringLiteral("Выход")};
        QStringList shown;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !shown.isEmpty())
                return;
            // Access-key marks are left in here, so one added to a choice would make the
            // comparison with the list fail.
            for (QAbstractButton* button : box->buttons())
                shown << button->text();
            if (key != 0)
                QTest::keyClick(box, Qt::Key(key));
            else
                box->buttons().at(1)->click();
        });
        poll.start();
        clsWidget_Messages messages;
        // Runs before the check of the captions, as the handler fills them only while the box is
        // open.
        QCOMPARE(messages.Choice_Box(QStringLiteral("Нет полного комплекта баз"), choices, Msg_Icon::Exclamation,
                                     QStringLiteral("Колмирт")),
                 answer);
        // Compared unsorted, since the order of the choices is part of what is checked.
        QCOMPARE(shown, choices);
    }

    void Text_Box_Menu_In_Russian()
    {
        QLineEdit box(QStringLiteral("1,5"));
        // The caller owns the menu that createStandardContextMenu returns.
        std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        QStringList texts;
        // A text may hold a mark and a shortcut after a tab: "&Копировать\tCtrl+C" is reduced to
        // "Копировать".
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                texts << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        // On failure the message lists the texts the menu did have.
        QVERIFY2(texts.contains(QStringLiteral("Копировать")), qPrintable(texts.join(QStringLiteral(", "))));
        QVERIFY2(texts.contains(QStringLiteral("Вставить")), qPrintable(texts.join(QStringLiteral(", "))));
        QVERIFY2(texts.contains(QStringLiteral("Выделить всё")), qPrintable(texts.join(QStringLiteral(", "))));
    }
};

// The exit code is the result of qExec, which is zero only when no test failed.
int main(int argc, char** argv)
{
    clsApplication app(argc, argv);
    tstWidget_Messages test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_widget_messages.moc"
