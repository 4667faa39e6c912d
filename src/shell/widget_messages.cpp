/*
 * Shows the program's messages as modal Qt dialogs and turns what the user did into the program's
 * own answers. The button set and the icon are translated on the way in, the pressed button on the
 * way out. Each dialog is made for one call, over the window active at that moment, and the call
 * returns when it is closed; nothing is kept from one call to the next.
 */
#include "shell/widget_messages.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The switch has no default label, so a compiler can warn when a new button set is not handled; a
// value outside the enumeration gets a single OK button.
QMessageBox::StandardButtons Standard_Buttons(Msg_Buttons buttons)
{
    switch (buttons) {
    case Msg_Buttons::OK: return QMessageBox::Ok;
    case Msg_Buttons::OK_Cancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Msg_Buttons::Yes_No: return QMessageBox::Yes | QMessageBox::No;
    case Msg_Buttons::Yes_No_Cancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Msg_Buttons::Retry_Cancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon Standard_Icon(Msg_Icon icon)
{
    switch (icon) {
    case Msg_Icon::None: return QMessageBox::NoIcon;
    case Msg_Icon::Critical: return QMessageBox::Critical;
    case Msg_Icon::Question: return QMessageBox::Question;
    case Msg_Icon::Exclamation: return QMessageBox::Warning;
    case Msg_Icon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// Closing the box with the window's close button counts as its last (cancelling) button.
Msg_Answer Answer_Of(int button, Msg_Buttons buttons)
{
    switch (button) {
    case QMessageBox::Ok: return Msg_Answer::OK;
    case QMessageBox::Cancel: return Msg_Answer::Cancel;
    case QMessageBox::Yes: return Msg_Answer::Yes;
    case QMessageBox::No: return Msg_Answer::No;
    case QMessageBox::Retry: return Msg_Answer::Retry;
    default: break;
    }
    // Reached only when no known button was reported. Yes_No has no Cancel button and so answers
    // No; the sets that fall to the default all contain Cancel.
    switch (buttons) {
    case Msg_Buttons::OK: return Msg_Answer::OK;
    case Msg_Buttons::Yes_No: return Msg_Answer::No;
    default: return Msg_Answer::Cancel;
    }
}

// The reverse of the first switch in Answer_Of. The pairs must agree, or the default button would
// report a different answer from the one asked for.
QMessageBox::StandardButton Standard_Button(Msg_Answer answer)
{
    switch (answer) {
    case Msg_Answer::OK: return QMessageBox::Ok;
    case Msg_Answer::Cancel: return QMessageBox::Cancel;
    case Msg_Answer::Yes: return QMessageBox::Yes;
    case Msg_Answer::No: return QMessageBox::No;
    case Msg_Answer::Retry: return QMessageBox::Retry;
    }
    return QMessageBox::NoButton;
}

}

Msg_Answer clsWidget_Messages::Msg_Box(const QString& text, Msg_Buttons buttons, Msg_Icon icon, const QString& title)
{
    // While the program has no active window, as early in the start-up, the parent is null and the
    // box stands on its own.
    QMessageBox box(Standard_Icon(icon), title, text, Standard_Buttons(buttons), QApplication::activeWindow());
    return Answer_Of(box.exec(), buttons);
}

QString clsWidget_Messages::Input_Box(const QString& text, const QString& title, const QString& preset)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(QApplication::activeWindow(), title, text, QLineEdit::Normal, preset, &ok);
    // Cancelling gives a null string, whatever was preset or typed.
    return ok ? answer : QString();
}

QString clsWidget_Messages::Folder_Box(const QString& title, const QString& start_folder)
{
    // Returns an empty string when the user cancels.
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, start_folder,
                                             QFileDialog::ShowDirsOnly);
}

QString clsWidget_Messages::File_Box(const QString& title, const QString& suggested, File_Kind kind)
{
    QWidget* parent = QApplication::activeWindow();
    // The dialog would ask about the name as typed, before the suffix is added: the question
    // about replacing a file is Choose_File's, about the file that is really written.
    if (kind == File_Kind::Xlsx_To_Write)
        return QFileDialog::getSaveFileName(parent, title, suggested, QStringLiteral("Книга Excel (*.xlsx)"), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    // The open dialog accepts only files that exist, whereas the save dialog above also takes a
    // new name. Both return an empty string on cancelling.
    return QFileDialog::getOpenFileName(parent, title, suggested,
                                        QStringLiteral("Таблицы (*.xlsx *.ods *.xls *.csv);;Все файлы (*)"));
}

Msg_Answer clsWidget_Messages::Msg_Box_Default(const QString& text, Msg_Buttons buttons, Msg_Icon icon,
                                               const QString& title, Msg_Answer default_answer)
{
    QMessageBox box(Standard_Icon(icon), title, text, Standard_Buttons(buttons), QApplication::activeWindow());
    // Enter presses this button, so default_answer should belong to the set shown, as No belongs
    // to Yes_No.
    box.setDefaultButton(Standard_Button(default_answer));
    return Answer_Of(box.exec(), buttons);
}

int clsWidget_Messages::Choice_Box(const QString& text, const QStringList& choices, Msg_Icon icon, const QString& title)
{
    QMessageBox box(Standard_Icon(icon), title, text, QMessageBox::NoButton, QApplication::activeWindow());
    QList<QAbstractButton*> buttons;
    for (const QString& choice : choices)
        buttons << box.addButton(choice, QMessageBox::ActionRole);
    if (!buttons.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
        // Esc and the window's close button take the last choice, the way out.
        box.setEscapeButton(buttons.last());
    }
    box.exec();
    // The position counts from 0: with three choices, Esc gives 2. With an empty list Qt adds an
    // OK button of its own, which is not in buttons, and the result is -1.
    return int(buttons.indexOf(box.clickedButton()));
}
