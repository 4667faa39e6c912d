/*
 * Asks for a file to read or to write, through the chooser that is set or, without one, Qt's file
 * dialog. Reading returns the answer as it comes; writing completes the name, tests whether the
 * file exists and asks before it is replaced, looping until the user agrees, picks a free name or
 * cancels.
 */
#include "recipes/file_choice.h"

#include "model/messages.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

File_Chooser& Chooser()
{
    // Built at first use, so the order in which static objects are set up does not matter.
    static File_Chooser chooser;
    return chooser;
}

QString Ask_For_File(QWidget* parent, const QString& title, const QString& suggested, bool save)
{
    if (Chooser())
        return Chooser()(parent, title, suggested, save);
    // The dialog would ask about the name as typed, before the suffix is added: the question
    // about replacing a file is asked below, about the file that is really written.
    return save ? QFileDialog::getSaveFileName(parent, title, suggested, QStringLiteral("Книга Excel (*.xlsx)"),
                                               nullptr, QFileDialog::DontConfirmOverwrite)
                : QFileDialog::getOpenFileName(parent, title, suggested,
                                               QStringLiteral("Таблицы (*.xlsx *.ods *.xls *.csv);;Все файлы (*)"));
}

}

void Set_File_Chooser(File_Chooser chooser) { Chooser() = std::move(chooser); }

QString Choose_File(QWidget* parent, const QString& title, const QString& suggested, bool save)
{
    if (!save)
        return Ask_For_File(parent, title, suggested, false);
    QString offered = suggested;
    for (;;) {
        QString path = Ask_For_File(parent, title, offered, true);
        if (path.isEmpty())
            return path;
        if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
            path += QStringLiteral(".xlsx");
        if (!QFileInfo::exists(path))
            return path;
        const Msg_Answer answer =
            Msg_Box(QStringLiteral("Файл «%1» уже существует.\nЗаменить его?").arg(QDir::toNativeSeparators(path)),
                    Msg_Buttons::Yes_No, Msg_Icon::Question, title);
        if (answer == Msg_Answer::Yes)
            return path;
        // The completed path is offered next, so the user goes on from the name that was refused.
        offered = path;
    }
}
